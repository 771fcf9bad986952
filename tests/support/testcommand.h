// Bases of the command kinds that tests and benchmarks make up: the fixed answers most of them give, and one
// whole number carried under a key.
#pragma once

#include "net/command.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <cstdint>
#include <memory>

// A kind of the given type keyword, a control command or not, always valid, cloned as Kind.
template <class Kind, int32_t type, bool control = false> class TTestCommand : public CCommand
{
public:
  explicit TTestCommand(bool asynchronous = false, uint32_t address = 0, uint16_t port = 0)
      : CCommand(type, asynchronous, address, port)
  {
  }
  int32_t GetType() const override { return type; }
  bool IsControlCommand() const override { return control; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override
  {
    return CloneAs(static_cast<const Kind&>(*this), sourceName);
  }
  bool IsValid() const override { return true; }
};

// A kind that carries value, written and read under valueKey after the base members.
template <class Kind, int32_t type, int32_t valueKey = KEYWORD_VALUE>
class TValueCommand : public TTestCommand<Kind, type>
{
public:
  int32_t value = 0;

  explicit TValueCommand(int32_t value = 0, bool asynchronous = false, uint32_t address = 0, uint16_t port = 0)
      : TTestCommand<Kind, type>(asynchronous, address, port), value(value)
  {
  }

  void WriteMembers(ScriptWriter& writer) const override
  {
    CCommand::WriteMembers(writer);
    writer.WriteMember(valueKey, value);
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (key == valueKey)
      reader.ReadInt(value);
    else
      CCommand::ReadMember(reader, key);
  }
};
