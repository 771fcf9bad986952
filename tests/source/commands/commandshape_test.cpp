/*
 * Writes test commands, reads them back and asks whether they are valid, to pin down how
 * countries, references, provinces and indexes travel and who may send what. The fixture sets up a
 * small world in process-wide state: countries, two players and three registered test kinds.
 * Received takes a command through its bytes and returns null when it doesn't arrive as the
 * expected kind. A verdict depends on the command's members and on its sender, so the tests set
 * the sender before they ask for one.
 */
#include "commands/commandshape.h"

#include "ingame/ingameidler.h"
#include "net/session.h"
#include "script/version.h"
#include "source/commands/testkinds.h"
#include "source/state/statefixtures.h"
#include "state/idcounters.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "unit/leader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// As a machine receives the command.
template <typename Kind> std::unique_ptr<Kind> Received(const CCommand& command)
{
  CommandMessage message;
  message.bytes = WriteCommandBytes(command);
  message.sourceName = "received";
  std::unique_ptr<CCommand> read = ReadCommandFromMessage(message);
  // A dropped message comes back as null, and the cast keeps it null, so callers can test the
  // result for both a lost command and a wrong kind.
  return std::unique_ptr<Kind>(dynamic_cast<Kind*>(read.release()));
}

// The sample world's countries in a game state of 14 provinces, the test kinds registered, and the players:
// "Host" on machine 1 playing WMA, "Bo" on machine 2 playing LKL; machine 3 has no player.
class CommandShapeTest : public StateTest
{
protected:
  static constexpr int32_t PROVINCE_COUNT = 14;

  void SetUp() override
  {
    StateTest::SetUp();
    IdRegistry::SetIdBase(0, CSession::FIRST_MACHINE_ID);
    ReadSampleCountries();
    State().SetCountries(Table());
    // The entries are null because only their number matters here: with 14 of them, the provinces
    // a command may name are 1 to 13.
    State().SetProvinces(std::vector<CProvince*>(PROVINCE_COUNT, nullptr));
    // Comes after the countries are read, since the letters are looked up in their table.
    AddPlayer("Host", 1, "WMA");
    AddPlayer("Bo", 2, "LKL");
    GetCommandPrototypeTable().Register(std::make_unique<CCountryTestCommand>());
    GetCommandPrototypeTable().Register(std::make_unique<CUnitTestCommand>());
    GetCommandPrototypeTable().Register(std::make_unique<CSessionTestCommand>());
  }
  void TearDown() override
  {
    GetCommandPrototypeTable().DeleteAll();
    // The units go while the state and the id registry still stand, because a unit's end also ends
    // what its id resolves to.
    m_Units.clear();
    StateTest::TearDown();
    IdRegistry::Shutdown();
  }

  static CCountryDataBase& Table() { return *CCountryDataBase::GetInstance(); }
  static CCountryTag Tag(const char* letters) { return Table().GetCountryByTag(letters); }
  static void AddPlayer(const char* name, int32_t machine, const char* country)
  {
    CPlayer player(name, machine);
    player.SetCountry(Tag(country));
    State().AddPlayer(player);
  }

  // The reference stays good while more units are made, as the vector moves only pointers when it
  // grows. It ends when the unit is popped or the vector cleared.
  CUnit& MakeUnit(const char* owner)
  {
    m_Units.push_back(std::make_unique<CUnit>(CUnit::KIND_DIVISION, Tag(owner)));
    m_Units.back()->RegisterId(NewUnitId());
    return *m_Units.back();
  }

  // The other members keep their defaults, which must lie in range: the sender test sets only the
  // country and expects valid commands.
  static CCountryTestCommand ForCountry(const char* letters)
  {
    CCountryTestCommand command;
    command.country = Tag(letters);
    return command;
  }

  std::vector<std::unique_ptr<CUnit>> m_Units;
};
} // namespace

TEST_F(CommandShapeTest, ACountryTravelsAsItsLettersAndUnknownLettersReadAsTheNullTag)
{
  // Letters match in either case. Unknown or too few letters give the null tag, and this counts as
  // a successful read, not an error.
  const struct
  {
    const char* written;
    const char* read;
  } cases[] = {{"WMA", "WMA"}, {"lkl", "LKL"}, {"Egt", "EGT"}, {"XYZ", "---"}, {"---", "---"}, {"W", "---"}};
  for (const auto& test : cases)
  {
    auto reader = MakeReader(std::string("country = \"") + test.written + "\"");
    // Moves onto the member's name, the place from which ReadCountryMember is called.
    reader->NextToken();
    // Starts from a real country, so a read that left the tag untouched would show in the rows
    // that expect another one.
    CCountryTag tag = Tag("WMA");
    ReadCountryMember(*reader, tag);
    EXPECT_STREQ(tag.GetTag(), test.read) << test.written;
    EXPECT_EQ(tag.GetIndex(), Tag(test.read).GetIndex()) << test.written;
    EXPECT_TRUE(reader->HasNoErrors()) << test.written;
  }
  const std::string written = WrittenMembers(ForCountry("LKL"));
  // The semicolons on both sides make the match cover the whole member and not the tail of a
  // longer name.
  EXPECT_NE(written.find(";country=\"LKL\";"), std::string::npos) << written;
  const std::unique_ptr<CCountryTestCommand> back = Received<CCountryTestCommand>(ForCountry("LKL"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->country, Tag("LKL"));
}

TEST_F(CommandShapeTest, AReferenceFindsOnlyALiveObjectOfItsClass)
{
  CUnit& unit = MakeUnit("LKL");
  CLeader leader(7, 1, 0);
  // A typed null pointer picks the constructor that takes a unit.
  const CUnit* none = nullptr;
  EXPECT_EQ(TObjectRef<CUnit>(&unit).Resolve(), &unit);
  EXPECT_EQ(TObjectRef<CUnit>(none).Resolve(), nullptr);
  EXPECT_EQ(TObjectRef<CUnit>(leader.GetId()).Resolve(), nullptr) << "a leader is no unit";
  EXPECT_EQ(TObjectRef<CLeader>(leader.GetId()).Resolve(), &leader);
  EXPECT_EQ(TObjectRef<CUnit>(CID(UNIT_ID_TYPE, 5000)).Resolve(), nullptr) << "an id nothing holds";
  EXPECT_EQ(TObjectRef<CUnit>(CID(0, 3)).Resolve(), nullptr) << "a province's number is no id";

  // Only the id travels; the receiving machine finds the unit itself, and names the reference by its source.
  CUnitTestCommand command;
  command.unit = TObjectRef<CUnit>(&unit);
  const std::string written = WrittenMembers(command);
  // Searching backwards from position 0 can match only at the start, so the unit must be the first
  // member and the tick stamp must follow it. For a unit numbered 12 the text begins
  // "unit=;{;id=12;type=41;};tickstamp=".
  EXPECT_EQ(written.rfind("unit=;{;id=" + std::to_string(unit.GetId().GetNumber()) + ";type=41;};tickstamp=", 0), 0u)
      << written;
  const std::unique_ptr<CUnitTestCommand> back = Received<CUnitTestCommand>(command);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->unit.GetId(), unit.GetId());
  EXPECT_EQ(back->unit.GetName(), "received");
  EXPECT_EQ(back->unit.Resolve(), &unit);

  // Copied before the units are destroyed, since the unit can't be asked afterwards.
  const CID id = unit.GetId();
  m_Units.clear();
  // The reference asks by id each time, so it answers null for a destroyed unit where a kept
  // pointer would dangle.
  EXPECT_EQ(back->unit.Resolve(), nullptr) << "the unit is gone";
  EXPECT_EQ(TObjectRef<CUnit>(id).Resolve(), nullptr);
}

// Values a kind cannot use do not read: the command is dropped where it arrives, so no machine runs it; made
// on the spot with them, it is invalid.
TEST_F(CommandShapeTest, ProvincesAndIndexesOutsideTheirRangesMakeTheCommandInvalid)
{
  const int32_t countries = Table().GetCountryCount();
  // Each refused row has one wrong member, so a failure points at it. With 14 provinces, 1 and 13
  // are the last good values on either side and 0 and 14 the first bad ones; an index runs from 0
  // to one below the number of countries.
  const struct
  {
    int32_t province;
    int32_t index;
    bool reads;
  } cases[] = {
      {1, 0, true},
      {PROVINCE_COUNT - 1, countries - 1, true},
      {0, 0, false},
      {-1, 0, false},
      {PROVINCE_COUNT, 0, false},
      {std::numeric_limits<int32_t>::max(), 0, false},
      {std::numeric_limits<int32_t>::min(), 0, false},
      {1, countries, false},
      {1, -1, false},
  };
  RecordingLog log;
  for (const auto& test : cases)
  {
    SCOPED_TRACE(std::to_string(test.province) + " " + std::to_string(test.index));
    CCountryTestCommand command = ForCountry("WMA");
    command.province = test.province;
    command.index = test.index;
    // Machine 1 plays WMA, so the sender is in order and the ranges alone decide the verdict.
    command.SetSenderMachineId(1);
    EXPECT_EQ(command.IsValid(), test.reads);
    // Cleared after IsValid and before the read, so that only lines written on arrival are
    // searched.
    log.Clear();
    const std::unique_ptr<CCountryTestCommand> back = Received<CCountryTestCommand>(command);
    EXPECT_EQ(back != nullptr, test.reads);
    if (back != nullptr)
    {
      EXPECT_TRUE(back->IsValid());
    }
    bool dropped = false;
    for (const std::string& line : log.FirstLines())
      dropped = dropped || line.rfind("Dropped a command message", 0) == 0;
    EXPECT_EQ(dropped, !test.reads);
  }

  // Where a kind allows them, 0 and -1 read.
  const struct
  {
    const char* text;
    uint32_t allowed;
    bool reads;
  } provinces[] = {
      {"0", PROVINCE_OR_ZERO, true},         {"-1", PROVINCE_OR_MINUS_ONE, true},
      {"0", PROVINCE_OR_MINUS_ONE, false},   {"-1", PROVINCE_OR_ZERO, false},
      {"-1", PROVINCE_OR_ZERO | PROVINCE_OR_MINUS_ONE, true},
      {"14", PROVINCE_OR_ZERO | PROVINCE_OR_MINUS_ONE, false},
      {"2147483648", PROVINCE_ONLY, false},  {"x", PROVINCE_ONLY, false},
  };
  // Each flag lets in its own value and not the other's, and both together still refuse 14. The
  // number 2147483648 is one above the largest int32_t, so it must be refused and not wrap round.
  for (const auto& test : provinces)
  {
    auto reader = MakeReader(std::string("province = ") + test.text);
    reader->NextToken();
    // No row writes 5, so finding it afterwards shows that a refused read left the member alone.
    int32_t id = 5;
    EXPECT_EQ(ReadProvinceMember(*reader, id, test.allowed), test.reads) << test.text;
    EXPECT_EQ(reader->HasNoErrors(), test.reads) << test.text;
    // The text is converted only for rows that read; std::stoi would throw on "x".
    EXPECT_EQ(id, test.reads ? std::stoi(test.text) : 5) << test.text;
  }
}

// Whom each kind acts for decides who may send it. Every machine comes to the same verdict, whichever machine
// it is.
TEST_F(CommandShapeTest, AKindIsValidOnlyFromTheMachineThatControlsWhatItActsFor)
{
  CUnit& boUnit = MakeUnit("LKL");
  CUnit& computerUnit = MakeUnit("EGT");
  // Has to be the last unit made, because pop_back destroys the last one. The command made from it
  // keeps just the id.
  CUnit& gone = MakeUnit("LKL");
  CUnitTestCommand goneCommand;
  goneCommand.unit = TObjectRef<CUnit>(&gone);
  m_Units.pop_back();

  struct SCase
  {
    const char* what;
    // Builds a new command for every verdict, so no sender or other state carries over from one
    // machine's round to the next.
    std::function<std::unique_ptr<CCommand>()> make;
    int32_t sender;
    bool valid;
  };
  const auto country = [](const char* letters)
  { return [letters] { return std::make_unique<CCountryTestCommand>(ForCountry(letters)); }; };
  // The inner function captures the pointer by value, as the outer parameter is gone by the time
  // it is called.
  const auto unit = [](CUnit* target)
  {
    return [target]
    {
      auto command = std::make_unique<CUnitTestCommand>();
      command->unit = TObjectRef<CUnit>(target);
      return command;
    };
  };
  const auto session = [] { return std::make_unique<CSessionTestCommand>(); };
  // EGT has no player, so the host on machine 1 acts for it. LKL has one, so even the host is
  // refused there. Sender 0 stands for no machine at all.
  const SCase cases[] = {
      {"the host for its own country", country("WMA"), 1, true},
      {"a client for the host's country", country("WMA"), 2, false},
      {"a client for its own country", country("LKL"), 2, true},
      {"the host for a client's country", country("LKL"), 1, false},
      {"a machine without a player for a client's country", country("LKL"), 3, false},
      {"the host for a computer country", country("EGT"), 1, true},
      {"a client for a computer country", country("EGT"), 2, false},
      {"the host for no country", country("---"), 1, false},
      {"a client for its unit", unit(&boUnit), 2, true},
      {"the host for a client's unit", unit(&boUnit), 1, false},
      {"the host for a computer country's unit", unit(&computerUnit), 1, true},
      {"a client for a computer country's unit", unit(&computerUnit), 2, false},
      {"a client for a unit that is gone", [&goneCommand] { return goneCommand.Clone(""); }, 2, false},
      {"the host for the session", session, 1, true},
      {"a client for the session", session, 2, false},
      {"nobody for the session", session, 0, false},
  };
  for (const int32_t local : {1, 2, 3})
  {
    // Machine 1 judges as host, 2 and 3 as clients, with the same table of expected verdicts.
    CSession machine("machine", "NoAdress", local == 1 ? SESSION_KIND_HOST : SESSION_KIND_CLIENT, 0, 32, 0, 0,
                     CVersion());
    machine.SetMachineId(local);
    CInGameIdler idler(&machine);
    State().SetInGameIdler(&idler);
    for (const SCase& test : cases)
    {
      std::unique_ptr<CCommand> command = test.make();
      command->SetSenderMachineId(test.sender);
      EXPECT_EQ(command->IsValid(), test.valid) << test.what << ", judged on machine " << local;
    }
    // The idler is local to this round, so the state must let go of its pointer before the round
    // ends.
    State().SetInGameIdler(nullptr);
  }

  // Bo's machine left: nobody plays LKL any more, so the host acts for it.
  State().ForgetMachine(2);
  // The reverse of the table above, where LKL took commands from machine 2 and refused machine 1.
  for (const auto& [sender, valid] : {std::pair{1, true}, std::pair{2, false}})
  {
    CCountryTestCommand command = ForCountry("LKL");
    command.SetSenderMachineId(sender);
    EXPECT_EQ(command.IsValid(), valid) << sender;
  }
  // Two players of one country act for it alike.
  AddPlayer("Cy", 4, "WMA");
  // Machine 3 still has no player and stays refused, so the second player widens the right only to
  // machine 4.
  for (const auto& [sender, valid] : {std::pair{1, true}, std::pair{4, true}, std::pair{3, false}})
  {
    CCountryTestCommand command = ForCountry("WMA");
    command.SetSenderMachineId(sender);
    EXPECT_EQ(command.IsValid(), valid) << sender;
  }
}

TEST_F(CommandShapeTest, AFreshBaseCloneKeepsTheMembersAndTheSenderOnly)
{
  // The tick stamp, identity, target and sender are all moved off their defaults, so a value
  // copied by mistake can't pass for a fresh one.
  CCountryTestCommand command = ForCountry("LKL");
  command.money = CFixedPoint::FromRaw(1500);
  command.SetTickStamp(77);
  command.SetIdentity(12);
  command.SetTargetAddress(0x0100007F);
  command.SetTargetPort(1634);
  command.SetTargetAsynchronous(true);
  command.SetSenderMachineId(2);
  const std::unique_ptr<CCommand> copy = CloneWithFreshBase(command, "kept");
  // A cast to a reference throws if the copy is of another class, which fails the test here.
  const auto& clone = dynamic_cast<const CCountryTestCommand&>(*copy);
  EXPECT_EQ(clone.country, Tag("LKL"));
  EXPECT_EQ(clone.money, CFixedPoint::FromRaw(1500));
  EXPECT_EQ(clone.GetTickStamp(), CCommand::NO_TICKSTAMP);
  EXPECT_EQ(clone.GetIdentity(), 0u);
  EXPECT_EQ(clone.GetTargetAddress(), 0u);
  EXPECT_EQ(clone.GetTargetPort(), 0);
  EXPECT_FALSE(clone.IsTargetAsynchronous());
  EXPECT_EQ(clone.GetSenderMachineId(), 2);
  EXPECT_EQ(clone.GetSourceName(), "kept");
}
