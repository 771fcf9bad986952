// Command kinds of the tests: a game command that adds to a counter, a control command, a target-asynchronous
// command, one with a member of every value kind and one that records its runs. SRegisteredCommands puts
// their prototypes in the process's table for one test.
#pragma once

#include "core/byteblob.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "support/testcommand.h"

#include <functional>
#include <set>
#include <vector>

// Adds its amount to a counter that all of its kind share.
class CCounterCommand : public TTestCommand<CCounterCommand, KEYWORD_DUMMY>
{
public:
  static inline int32_t s_Counter = 0;
  int32_t amount = 1;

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

class CControlCommand : public TTestCommand<CControlCommand, KEYWORD_STARTGAME, true>
{
};

// Delivered at once to the peer it names.
class CAsynchronousCommand : public TTestCommand<CAsynchronousCommand, KEYWORD_KEEPALIVE>
{
public:
  CAsynchronousCommand(uint32_t address = 0, uint16_t port = 0) : TTestCommand(true, address, port) {}
};

// One member of each token kind.
class CEveryMemberCommand : public TTestCommand<CEveryMemberCommand, KEYWORD_MESSAGE>
{
public:
  int32_t count = 0;
  uint32_t value = 0;
  bool flag = false;
  CString text;
  CByteBlob data;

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

// Records every execution in order. Its validity is decided when asked (a value in s_Refused is invalid, and
// so is any sender but s_OnlySender when that is set), so a command can be valid when posted and invalid
// when it is due; s_OnExecute runs inside Execute.
class CRecordingCommand : public TValueCommand<CRecordingCommand, KEYWORD_EVENT>
{
public:
  struct SRun
  {
    int32_t value;
    uint16_t stamp;
    uint32_t identity;
    int32_t sender;
    CString source;
  };
  static inline std::vector<SRun> s_Runs;
  static inline std::set<int32_t> s_Refused;
  static inline int32_t s_OnlySender = 0;
  static inline std::function<void(const CRecordingCommand&)> s_OnExecute;

  explicit CRecordingCommand(int32_t value = 0, bool asynchronous = false) : TValueCommand(value, asynchronous) {}
  bool IsValid() const override
  {
    return !s_Refused.contains(value) && (s_OnlySender == 0 || GetSenderMachineId() == s_OnlySender);
  }
  void Execute() override
  {
    s_Runs.push_back({value, GetTickStamp(), GetIdentity(), GetSenderMachineId(), GetSourceName()});
    if (s_OnExecute)
      s_OnExecute(*this);
  }

  // The values run so far, in order.
  static std::vector<int32_t> Values()
  {
    std::vector<int32_t> values;
    for (const SRun& run : s_Runs)
      values.push_back(run.value);
    return values;
  }
  static void Reset()
  {
    s_Runs.clear();
    s_Refused.clear();
    s_OnlySender = 0;
    s_OnExecute = nullptr;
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
    table.Register(std::make_unique<CRecordingCommand>());
    CRecordingCommand::Reset();
  }
  ~SRegisteredCommands()
  {
    GetCommandPrototypeTable().DeleteAll();
    CRecordingCommand::Reset();
  }
  SRegisteredCommands(const SRegisteredCommands&) = delete;
  SRegisteredCommands& operator=(const SRegisteredCommands&) = delete;
};
