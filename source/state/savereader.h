// A reader over a save's bytes: a save begins with its date, in the binary form with the two bytes of that
// keyword's id, which no text begins with, so the bytes tell which lexer reads them.
#pragma once

#include "core/byteblob.h"
#include "core/string.h"
#include "script/scriptreader.h"

#include <memory>

// The reader owns the bytes; its file is named name.
std::unique_ptr<ScriptReader> MakeSaveReader(std::unique_ptr<CByteBlob> bytes, const CString& name);
