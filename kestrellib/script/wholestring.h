// Texts a player types (names) kept whole in saves and commands: the quoted string form has no escapes and
// holds 253 characters, so any other text travels as the bytes of a byte blob.
#pragma once

#include "core/string.h"

#include <cstdint>

class ScriptReader;
class ScriptWriter;

// As ScriptWriter::WriteMember writes a string when the quoted form holds it as it is (no double quote, line
// break or zero byte, at most 253 characters), so that ordinary names keep their bytes; otherwise its bytes
// as WriteMember writes a byte blob. The same choice in both forms.
void WriteWholeString(ScriptWriter& writer, int32_t key, const CString& value);
// The current member's value as WriteWholeString wrote it: a string as ScriptReader::ReadString reads one,
// or a byte blob's bytes, whatever they hold. Answers whether it read; out is unchanged when not.
bool ReadWholeString(ScriptReader& reader, CString& out);
