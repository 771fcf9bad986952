// A persistent object with one member of each value kind, counting its ReadMember and AfterRead calls, and
// holding children of its own type under "location".
#pragma once

#include "core/byteblob.h"
#include "core/date.h"
#include "script/id.h"
#include "script/keywords.h"
#include "script/persistent.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <memory>
#include <vector>

// Dispatches by keyword number to one typed read per member. Reading recurses: a "location" block
// becomes a new CSample whose own ReadMember handles the keys inside it. WriteMembers sends the
// same members back under the same keywords, so a new member needs a field, a case and a write.
class CSample : public CPersistent
{
public:
  int32_t a = 0;
  bool b = false;
  CFixedPoint value;
  CFixedPoint64 amount;
  float money = 0.0f;
  CID id;
  CByteBlob data;
  CString name;
  CTorDate date;
  CPoint<int32_t> size;
  std::vector<std::unique_ptr<CSample>> children;

  // Counts calls on this object alone, as each child has counters of its own.
  int readMembers = 0;
  int afterReads = 0;

  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    // Counted ahead of the switch, so a key that falls through to the base class counts too.
    ++readMembers;
    switch (key)
    {
    case KEYWORD_A:
      reader.ReadInt(a);
      break;
    case KEYWORD_B:
      reader.ReadBool(b);
      break;
    case KEYWORD_VALUE:
      reader.ReadFixedPoint(value);
      break;
    case KEYWORD_AMOUNT:
      reader.ReadFixedPoint64(amount);
      break;
    case KEYWORD_MONEY:
      reader.ReadFloat(money);
      break;
    case KEYWORD_ID:
      reader.ReadId(id);
      break;
    case KEYWORD_DATA:
      reader.ReadByteBlob(data);
      break;
    case KEYWORD_NAME:
      // The true lets the name contain line feeds, which ReadString otherwise refuses.
      reader.ReadString(name, true);
      break;
    case KEYWORD_DATE:
      reader.ReadDate(date);
      break;
    case KEYWORD_SIZE:
      reader.ReadIntPoint(size);
      break;
    case KEYWORD_LOCATION:
      // Appended before it is read, so repeated "location" keys add children instead of
      // overwriting one, and a child whose read fails still stays in the list.
      children.push_back(std::make_unique<CSample>());
      reader.ReadObject(*children.back());
      break;
    default:
      CPersistent::ReadMember(reader, key);
      break;
    }
  }

  void AfterRead() override { ++afterReads; }

  void WriteMembers(ScriptWriter& writer) const override
  {
    writer.WriteMember(KEYWORD_A, a);
    writer.WriteMember(KEYWORD_B, b);
    writer.WriteMember(KEYWORD_VALUE, value);
    writer.WriteMember(KEYWORD_AMOUNT, amount);
    writer.WriteMember(KEYWORD_MONEY, money);
    writer.WriteMember(KEYWORD_ID, id);
    writer.WriteMember(KEYWORD_DATA, data);
    writer.WriteMember(KEYWORD_NAME, name);
    writer.WriteMember(KEYWORD_DATE, date);
    writer.WriteSize(size);
    // One "location" member per child, in the order in which reading appended them.
    for (const auto& child : children)
      writer.WriteMember(KEYWORD_LOCATION, *child);
  }
};
