// Command kinds of the tests: a game command that adds to a counter, a control command, a target-asynchronous
// command and one with a member of every value kind. SRegisteredCommands puts their prototypes in the
// process's table for one test.
#pragma once

#include "core/byteblob.h"
#include "net/command.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

// Adds its amount to a counter that all of its kind share.
class CCounterCommand : public CCommand
{
public:
  static inline int32_t s_Counter = 0;
  int32_t amount = 1;

  CCounterCommand() : CCommand(KEYWORD_DUMMY, false, 0, 0) {}
  int32_t GetType() const override { return KEYWORD_DUMMY; }
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  bool IsValid() const override { return true; }
  void Execute() override { s_Counter += amount; }

  void WriteMembers(ScriptWriter& writer) const override
  {
    CCommand::WriteMembers(writer);
    writer.WriteMember(KEYWORD_COUNT, amount);
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (key == KEYWORD_COUNT)
      reader.ReadInt(amount);
    else
      CCommand::ReadMember(reader, key);
  }
};

class CControlCommand : public CCommand
{
public:
  CControlCommand() : CCommand(KEYWORD_STARTGAME, false, 0, 0) {}
  int32_t GetType() const override { return KEYWORD_STARTGAME; }
  bool IsControlCommand() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  bool IsValid() const override { return true; }
};

// Delivered at once to the peer it names.
class CAsynchronousCommand : public CCommand
{
public:
  CAsynchronousCommand(uint32_t address = 0, uint16_t port = 0) : CCommand(KEYWORD_KEEPALIVE, true, address, port) {}
  int32_t GetType() const override { return KEYWORD_KEEPALIVE; }
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  bool IsValid() const override { return true; }
};

// One member of each token kind.
class CEveryMemberCommand : public CCommand
{
public:
  int32_t count = 0;
  uint32_t value = 0;
  bool flag = false;
  CString text;
  CByteBlob data;

  CEveryMemberCommand() : CCommand(KEYWORD_MESSAGE, false, 0, 0) {}
  int32_t GetType() const override { return KEYWORD_MESSAGE; }
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  bool IsValid() const override { return true; }

  void WriteMembers(ScriptWriter& writer) const override
  {
    CCommand::WriteMembers(writer);
    writer.WriteMember(KEYWORD_COUNT, count);
    writer.WriteMember(KEYWORD_VALUE, value);
    writer.WriteMember(KEYWORD_FLAG, flag);
    writer.WriteMember(KEYWORD_TEXT, text);
    writer.WriteMember(KEYWORD_DATA, data);
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    switch (key)
    {
    case KEYWORD_COUNT:
      reader.ReadInt(count);
      break;
    case KEYWORD_VALUE:
      reader.ReadUInt(value);
      break;
    case KEYWORD_FLAG:
      reader.ReadBool(flag);
      break;
    case KEYWORD_TEXT:
      reader.ReadString(text);
      break;
    case KEYWORD_DATA:
      reader.ReadByteBlob(data);
      break;
    default:
      CCommand::ReadMember(reader, key);
      break;
    }
  }
};

// The test kinds' prototypes in the process's table while it lives.
struct SRegisteredCommands
{
  SRegisteredCommands()
  {
    CCommandPrototypeTable& table = GetCommandPrototypeTable();
    table.Register(std::make_unique<CCounterCommand>());
    table.Register(std::make_unique<CControlCommand>());
    table.Register(std::make_unique<CAsynchronousCommand>());
    table.Register(std::make_unique<CEveryMemberCommand>());
  }
  ~SRegisteredCommands() { GetCommandPrototypeTable().DeleteAll(); }
  SRegisteredCommands(const SRegisteredCommands&) = delete;
  SRegisteredCommands& operator=(const SRegisteredCommands&) = delete;
};
