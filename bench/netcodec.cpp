// Codec throughput of the session: command packets written and read back (ReadCommandFromMessage), and
// session messages encoded and decoded, on one core. Items per second are packets or messages.
#include "script/version.h"
#include "net/command.h"
#include "net/sessionmessage.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "support/testcommand.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// A command of the size of a typical order: a few numbers and a name besides the base members.
class CBenchCommand : public TTestCommand<CBenchCommand, KEYWORD_DUMMY>
{
public:
  int32_t count = 0;
  uint32_t value = 0;
  CString text;

  void WriteMembers(ScriptWriter& writer) const override
  {
    CCommand::WriteMembers(writer);
    writer.WriteMember(KEYWORD_COUNT, count);
    writer.WriteMember(KEYWORD_VALUE, value);
    writer.WriteMember(KEYWORD_TEXT, text);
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
    case KEYWORD_TEXT:
      reader.ReadString(text);
      break;
    default:
      CCommand::ReadMember(reader, key);
      break;
    }
  }
};

CBenchCommand SampleCommand()
{
  CBenchCommand command;
  command.SetTickStamp(1234);
  command.SetIdentity(56789);
  command.SetSenderMachineId(3);
  command.count = -42;
  command.value = 4000000000u;
  command.text = "Change law: conscription";
  return command;
}

struct SRegistered
{
  SRegistered() { GetCommandPrototypeTable().Register(std::make_unique<CBenchCommand>()); }
  ~SRegistered() { GetCommandPrototypeTable().DeleteAll(); }
};

void BM_CommandWrite(benchmark::State& state)
{
  const CBenchCommand command = SampleCommand();
  for (auto _ : state)
  {
    CByteBlob bytes = WriteCommandBytes(command);
    benchmark::DoNotOptimize(bytes.GetData());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * WriteCommandBytes(command).GetSize());
}
BENCHMARK(BM_CommandWrite);

void BM_CommandRead(benchmark::State& state)
{
  SRegistered registered;
  CommandMessage message;
  message.bytes = WriteCommandBytes(SampleCommand());
  message.sourceName = "bench session";
  for (auto _ : state)
  {
    std::unique_ptr<CCommand> command = ReadCommandFromMessage(message);
    benchmark::DoNotOptimize(command.get());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * message.bytes.GetSize());
}
BENCHMARK(BM_CommandRead);

void BM_CommandRoundTrip(benchmark::State& state)
{
  SRegistered registered;
  const CBenchCommand command = SampleCommand();
  CommandMessage message;
  message.sourceName = "bench session";
  for (auto _ : state)
  {
    message.bytes = WriteCommandBytes(command);
    std::unique_ptr<CCommand> read = ReadCommandFromMessage(message);
    benchmark::DoNotOptimize(read.get());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommandRoundTrip);

// Header-only messages, as the host's tick and machine messages are.
void BM_HeaderMessageRoundTrip(benchmark::State& state)
{
  CSessionMessageReader reader;
  SessionMessage message;
  CString gameName;
  int32_t tick = 0;
  for (auto _ : state)
  {
    const CByteBlob packet = MakeSessionMessage(SESSION_MESSAGE_TICK, ++tick);
    reader.Read(0x0100007F, 1634, packet.GetData(), packet.GetSize(), message, gameName);
    benchmark::DoNotOptimize(message.value);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeaderMessageRoundTrip);

void BM_NameMessageRoundTrip(benchmark::State& state)
{
  CSessionMessageReader reader;
  SessionMessage message;
  CString gameName;
  CString name;
  for (auto _ : state)
  {
    const CByteBlob packet = MakeNameMessage("Player of the north");
    reader.Read(0x0100007F, 1634, packet.GetData(), packet.GetSize(), message, gameName);
    ReadNamePayload(message.payload, name);
    benchmark::DoNotOptimize(name.GetCharPtr());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NameMessageRoundTrip);

void BM_VersionMessageRoundTrip(benchmark::State& state)
{
  CVersion version("Halyard 1.2");
  version.SetExecutable(12);
  version.SetData(0x5A5A5A5A);
  CSessionMessageReader reader;
  SessionMessage message;
  CString gameName;
  CVersion read;
  for (auto _ : state)
  {
    const CByteBlob packet = MakeVersionMessage(version);
    reader.Read(0x0100007F, 1634, packet.GetData(), packet.GetSize(), message, gameName);
    ReadVersionPayload(message.payload, read);
    benchmark::DoNotOptimize(read.GetData());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VersionMessageRoundTrip);

// The game state a joining machine receives: a list of control commands.
void BM_GameStateMessageEncode(benchmark::State& state)
{
  CommandList commands;
  for (int64_t i = 0; i < state.range(0); ++i)
    commands.push_back(std::make_unique<CBenchCommand>(SampleCommand()));
  for (auto _ : state)
  {
    const CByteBlob packet = MakeGameStateMessage(commands);
    benchmark::DoNotOptimize(packet.GetData());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GameStateMessageEncode)->Arg(100);
} // namespace
