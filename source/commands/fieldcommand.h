// Command kinds whose own members are a table of fields: each kind lists its members once, with their keys and
// how each is read, and the base writes them after the base members in that order and reads them by key. A read
// of a province or an index outside its range is reported malformed and leaves the member as it was.
#pragma once

#include "commands/commandshape.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "net/command.h"
#include "script/integerlist.h"
#include "script/id.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

// How a whole number is bounded when it is read.
enum class EFieldBound : int32_t
{
  NONE,
  // A province id, or one of the values the field's EProvinceMember flags allow besides.
  PROVINCE,
  // A number within the field's minimum and maximum.
  RANGE,
};

template <class Kind, class Value> struct TCommandField
{
  int32_t key;
  Value Kind::*member;
  EFieldBound bound = EFieldBound::NONE;
  uint32_t allowed = PROVINCE_ONLY;
  int32_t minimum = 0;
  int32_t maximum = 0;
};

template <class Kind, class Value> constexpr TCommandField<Kind, Value> Field(int32_t key, Value Kind::*member)
{
  return {key, member};
}

template <class Kind> constexpr TCommandField<Kind, int32_t> ProvinceField(int32_t key, int32_t Kind::*member,
                                                                           uint32_t allowed)
{
  return {key, member, EFieldBound::PROVINCE, allowed};
}

template <class Kind> constexpr TCommandField<Kind, int32_t> RangeField(int32_t key, int32_t Kind::*member,
                                                                        int32_t minimum, int32_t maximum)
{
  return {key, member, EFieldBound::RANGE, PROVINCE_ONLY, minimum, maximum};
}

// --- Writing and reading one field by its value's type ---

inline void WriteField(ScriptWriter& writer, int32_t key, int32_t value) { writer.WriteMember(key, value); }
inline void WriteField(ScriptWriter& writer, int32_t key, bool value) { writer.WriteMember(key, value); }
inline void WriteField(ScriptWriter& writer, int32_t key, const CFixedPoint& value) { writer.WriteMember(key, value); }
inline void WriteField(ScriptWriter& writer, int32_t key, const CID& value) { writer.WriteMember(key, value); }
inline void WriteField(ScriptWriter& writer, int32_t key, const CString& value) { writer.WriteMember(key, value); }
inline void WriteField(ScriptWriter& writer, int32_t key, const CCountryTag& value)
{
  WriteCountryMember(writer, key, value);
}
// A list of whole numbers as a block.
inline void WriteField(ScriptWriter& writer, int32_t key, const std::vector<int32_t>& values)
{
  WriteIntegerList(writer, key, values);
}
// A reference as the id's block alone.
template <class Object> void WriteField(ScriptWriter& writer, int32_t key, const TObjectRef<Object>& value)
{
  value.Write(writer, key);
}

template <class Kind> void ReadField(ScriptReader& reader, const TCommandField<Kind, int32_t>& field, int32_t& value)
{
  if (field.bound == EFieldBound::PROVINCE)
    ReadProvinceMember(reader, value, field.allowed);
  else if (field.bound == EFieldBound::RANGE)
    reader.ReadInt(value, field.minimum, field.maximum);
  else
    reader.ReadInt(value);
}
template <class Kind> void ReadField(ScriptReader& reader, const TCommandField<Kind, bool>&, bool& value)
{
  reader.ReadBool(value);
}
template <class Kind> void ReadField(ScriptReader& reader, const TCommandField<Kind, CFixedPoint>&, CFixedPoint& value)
{
  reader.ReadFixedPoint(value);
}
template <class Kind> void ReadField(ScriptReader& reader, const TCommandField<Kind, CID>&, CID& value)
{
  reader.ReadId(value);
}
template <class Kind> void ReadField(ScriptReader& reader, const TCommandField<Kind, CString>&, CString& value)
{
  reader.ReadString(value);
}
template <class Kind> void ReadField(ScriptReader& reader, const TCommandField<Kind, CCountryTag>&, CCountryTag& value)
{
  ReadCountryMember(reader, value);
}
// Read afresh: the block's numbers replace what the list held.
template <class Kind>
void ReadField(ScriptReader& reader, const TCommandField<Kind, std::vector<int32_t>>&, std::vector<int32_t>& values)
{
  values.clear();
  ReadIntegerList(reader, values);
}
template <class Kind, class Object>
void ReadField(ScriptReader& reader, const TCommandField<Kind, TObjectRef<Object>>&, TObjectRef<Object>& value)
{
  value.Read(reader);
}

// The base of a kind of the type keyword: not a control command, cloned with a fresh base. Kind gives its table
// as "static constexpr auto Fields()", a tuple of fields in write order.
template <class Kind, int32_t type> class TFieldCommand : public CCommand
{
public:
  TFieldCommand() : CCommand(type, false, 0, 0) {}
  int32_t GetType() const override { return type; }
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override
  {
    return CloneWithFreshBase(static_cast<const Kind&>(*this), sourceName);
  }
  void WriteMembers(ScriptWriter& writer) const override
  {
    CCommand::WriteMembers(writer);
    const Kind& self = static_cast<const Kind&>(*this);
    std::apply([&](const auto&... field) { (WriteField(writer, field.key, self.*field.member), ...); }, Kind::Fields());
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    Kind& self = static_cast<Kind&>(*this);
    bool taken = false;
    std::apply(
        [&](const auto&... field)
        {
          [[maybe_unused]] const auto take = [&](const auto& one)
          {
            if (taken || one.key != key)
              return;
            ReadField(reader, one, self.*one.member);
            taken = true;
          };
          (take(field), ...);
        },
        Kind::Fields());
    if (!taken)
      CCommand::ReadMember(reader, key);
  }
};
