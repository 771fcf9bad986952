// Codec throughput of the session: command packets written and read back (ReadCommandFromMessage), a game
// command read, its unit found and its sender checked, and session messages encoded and decoded, on one core.
// Items per second are packets or messages.
#include "benchgame.h"

#include "commands/commandshape.h"
#include "country/country.h"
#include "script/version.h"
#include "net/command.h"
#include "net/sessionmessage.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/testcommand.h"
#include "unit/unit.h"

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

  // Base members go first here, then the three own ones, each under its own keyword. A keyword
  // written here needs a matching case in ReadMember, because a key without one is handed to the
  // base class there.
  void WriteMembers(ScriptWriter& writer) const override
  {
    CCommand::WriteMembers(writer);
    writer.WriteMember(KEYWORD_COUNT, count);
    writer.WriteMember(KEYWORD_VALUE, value);
    writer.WriteMember(KEYWORD_TEXT, text);
  }
  // Handles one member per call, picked by its key. Whatever CCommand::WriteMembers put into the
  // packet comes back through the default branch, so that branch has to stay for the base members
  // to be read.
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

// Fixed values, so that the write, read and round-trip benchmarks work on the same command and
// their figures can be compared.
CBenchCommand SampleCommand()
{
  CBenchCommand command;
  command.SetTickStamp(1234);
  command.SetIdentity(56789);
  command.SetSenderMachineId(3);
  command.count = -42;
  // Above 2147483647, the largest int32_t, so this value fits only the unsigned member and its
  // ReadUInt path, while the negative count takes the signed one.
  command.value = 4000000000u;
  command.text = "Change law: conscription";
  return command;
}

// Registers the prototype for the length of a scope. The destructor empties the whole table and
// not just this entry, so two of these must not overlap, nor may one end while another kind is
// still needed.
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
    // The blob is made and destroyed inside the loop, so both count towards the measured time.
    CByteBlob bytes = WriteCommandBytes(command);
    benchmark::DoNotOptimize(bytes.GetData());
  }
  state.SetItemsProcessed(state.iterations());
  // The size comes from writing the command once more after the loop, where the timer has stopped.
  // The command is const, so this packet stands for the ones written in the loop.
  state.SetBytesProcessed(state.iterations() * WriteCommandBytes(command).GetSize());
}
BENCHMARK(BM_CommandWrite);

void BM_CommandRead(benchmark::State& state)
{
  SRegistered registered;
  CommandMessage message;
  // Encoded once before the loop, which leaves the reading and the destruction of the resulting
  // command as the timed work.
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
    // Only the bytes are replaced on each pass; the message object and its source name are reused.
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
    // The increment comes before the call, so the first packet carries 1 and each later one a new
    // value.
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
    // Decoding takes two steps: the reader fills the message from the packet, then the payload is
    // parsed into the name. This call depends on the Read just before it.
    ReadNamePayload(message.payload, name);
    benchmark::DoNotOptimize(name.GetCharPtr());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NameMessageRoundTrip);

void BM_VersionMessageRoundTrip(benchmark::State& state)
{
  // The version is filled in once outside the loop, so the timing covers the encoding, the message
  // read and the payload read.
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
  // Items here are the commands in the list and not the messages: with an argument of 100, ten
  // iterations count as 1,000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GameStateMessageEncode)->Arg(100);
// An order to a unit of a country, as the unit kinds carry them: the country's letters and the unit's id.
class CBenchUnitCommand : public TTestCommand<CBenchUnitCommand, KEYWORD_TESTMAP>
{
public:
  CCountryTag country;
  TObjectRef<CUnit> unit;

  // The country is checked first, and the unit is resolved only if that check passes. A reference
  // that resolves to null is passed on as it is, which is why the benchmark tests for null before
  // it calls this.
  bool IsValid() const override { return IsSentForCountry(*this, country) && IsSentForUnits(*this, {unit.Resolve()}); }
  // Own members come before the base ones, the reverse of CBenchCommand. ReadMember picks by key,
  // so it does not depend on this order.
  void WriteMembers(ScriptWriter& writer) const override
  {
    WriteCountryMember(writer, KEYWORD_COUNTRY, country);
    unit.Write(writer, KEYWORD_UNIT);
    CCommand::WriteMembers(writer);
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (key == KEYWORD_COUNTRY)
      ReadCountryMember(reader, country);
    else if (key == KEYWORD_UNIT)
      unit.Read(reader);
    else
      CCommand::ReadMember(reader, key);
  }
};

// In the sample world's game, a command of the host for a unit of a computer country, read as it arrives,
// its unit found and its sender judged. Goal: under 5 microseconds a command.
void BM_UnitCommandReadAndCheck(benchmark::State& state)
{
  const std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, false);
  if (!game->IsLoaded())
    return;
  // Registered after the early return above, so that path leaves nothing to remove. The DeleteAll
  // at the end is the counterpart.
  GetCommandPrototypeTable().Register(std::make_unique<CBenchUnitCommand>());
  CBenchUnitCommand command;
  command.country = CCountryDataBase::GetInstance()->GetCountryByTag("EGT");
  auto unit = std::make_unique<CUnit>(CUnit::KIND_DIVISION, command.country);
  // The packet carries the unit's id, so the id has to be registered before the reference is made
  // and the command written. The unit stays owned here and must live through the loop for the
  // reference to resolve.
  unit->RegisterId(NewUnitId());
  command.unit = TObjectRef<CUnit>(unit.get());
  command.SetSenderMachineId(CSession::FIRST_MACHINE_ID);
  CommandMessage message;
  message.bytes = WriteCommandBytes(command);
  message.sourceName = "bench session";
  int64_t valid = 0;
  for (auto _ : state)
  {
    std::unique_ptr<CCommand> read = ReadCommandFromMessage(message);
    // The cast is unchecked and relies on the packet having been written from a CBenchUnitCommand.
    const auto* order = static_cast<const CBenchUnitCommand*>(read.get());
    // Evaluated left to right, so a failed read or an unresolved unit adds 0 before anything is
    // dereferenced.
    valid += order != nullptr && order->unit.Resolve() != nullptr && order->IsValid() ? 1 : 0;
    benchmark::DoNotOptimize(valid);
  }
  // One miss is enough to fail the run: 1,000 iterations with 999 valid commands end in the error.
  if (valid != static_cast<int64_t>(state.iterations()))
    state.SkipWithError("the command did not read or was not valid");
  state.SetItemsProcessed(state.iterations());
  // The unit goes while the game it was registered in still exists.
  unit.reset();
  GetCommandPrototypeTable().DeleteAll();
}
BENCHMARK(BM_UnitCommandReadAndCheck);
} // namespace
