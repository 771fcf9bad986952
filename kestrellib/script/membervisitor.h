// Reading a block, or a whole file, member by member without an object of its own: each member is handed to
// a function with the reader and the member's key token; the reader then holds the member's "=" and value
// when it has them. A block value the function leaves unread is skipped whole; errors are reported at the
// block's end.
#pragma once

#include "script/persistent.h"
#include "script/scriptreader.h"

template <typename Visit> class CMemberVisitor : public CPersistent
{
public:
  explicit CMemberVisitor(Visit& visit) : m_Visit(visit) {}
  void ReadMember(ScriptReader& reader, int32_t) override { m_Visit(reader, reader.GetKeyToken()); }

private:
  Visit& m_Visit;
};

// The block of the current member.
template <typename Visit> void ReadBlockMembers(ScriptReader& reader, Visit&& visit)
{
  CMemberVisitor<Visit> visitor(visit);
  reader.ReadObject(visitor);
}

// The members of a whole file, from the reader's start to the end of its input.
template <typename Visit> void ReadFileMembers(ScriptReader& reader, Visit&& visit)
{
  CMemberVisitor<Visit> visitor(visit);
  visitor.ReadFile(reader);
}

// The elements of the current member's block, each handed over with its place; members with "=" and
// nested blocks are reported and skipped.
template <typename Visit> void ReadListElements(ScriptReader& reader, Visit&& visit)
{
  int32_t place = 0;
  ReadBlockMembers(reader, [&visit, &place](ScriptReader& in, const ScriptToken&)
  {
    const int32_t at = place++;
    if (!in.GetEqualsToken().IsType(TOKEN_NONE) || in.HasUnreadBlock())
      in.ReportMalformed();
    else
      visit(in, at);
  });
}
