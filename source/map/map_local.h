// Helpers of the map's readers.
#pragma once

#include "core/exception.h"
#include "core/string.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

// A file the loading cannot do without: "default.map" must name it, or CFileException says which key.
inline void RequireMapFileName(const CString& path, const char* key)
{
  if (path.GetLength() == 0)
    throw CFileException(__LINE__, __FILE__, std::string("default.map names no \"") + key + "\" file");
}

// The element itself (a list member) as a province id, plain decimal: from 0 to the map's last id, or to the
// largest id the bitmap holds while there is no map. Outside, the reader records it as malformed.
bool ReadProvinceId(ScriptReader& reader, int32_t& id);

// A serial no map of the process had before (CMap::GetGraphSerial).
uint64_t NextGraphSerial();

// Moves with every centre a template computes: a map's copy of the centres holds while it is unchanged.
inline std::atomic<uint64_t> g_ProvinceCentreSerial{1};

// A member on its own in a list: no "=" after it.
inline bool IsListElement(const ScriptReader& reader) { return reader.GetEqualsToken().IsType(TOKEN_NONE); }

// The leading decimal integer of a token's text: blanks, one sign and digits; 0 without digits.
inline int32_t LenientInt(const ScriptToken& token) { return token.ToInt(); }
