// Helpers of the map's readers.
#pragma once

#include "core/exception.h"
#include "core/string.h"
#include "script/persistent.h"
#include "script/scriptreader.h"

#include <string>
#include <utility>

// A file the loading cannot do without: "default.map" must name it, or CFileException says which key.
inline void RequireMapFileName(const CString& path, const char* key)
{
  if (path.GetLength() == 0)
    throw CFileException(__LINE__, __FILE__, std::string("default.map names no \"") + key + "\" file");
}

// Reads the block of the current member, handing each member in it to visit(reader, keyToken); the
// reader then holds the member's "=" and value when it has them. A block value that visit leaves unread
// is skipped whole; errors are reported at the block's end.
template <typename Visit>
class CMemberVisitor : public CPersistent
{
public:
  explicit CMemberVisitor(Visit& visit) : m_Visit(visit) {}
  void ReadMember(ScriptReader& reader, int32_t) override { m_Visit(reader, reader.GetKeyToken()); }

private:
  Visit& m_Visit;
};

template <typename Visit>
void ReadBlockMembers(ScriptReader& reader, Visit&& visit)
{
  CMemberVisitor<Visit> visitor(visit);
  reader.ReadObject(visitor);
}

// The same over the members of a whole file, from the reader's start to the end of its input.
template <typename Visit>
void ReadFileMembers(ScriptReader& reader, Visit&& visit)
{
  CMemberVisitor<Visit> visitor(visit);
  visitor.ReadFile(reader);
}

// The element itself (a list member) as a province id, plain decimal: from 0 to the map's last id, or to the
// largest id the bitmap holds while there is no map. Outside, the reader records it as malformed.
bool ReadProvinceId(ScriptReader& reader, int32_t& id);

// A member on its own in a list: no "=" after it.
inline bool IsListElement(const ScriptReader& reader) { return reader.GetEqualsToken().IsType(TOKEN_NONE); }

// The leading decimal integer of a token's text: blanks, one sign and digits; 0 without digits.
inline int32_t LenientInt(const ScriptToken& token) { return token.ToInt(); }
