/*
 * Checks the commands that steer the session rather than a single country: ticks, client pings,
 * pauses and the move of the start date. Commands are written to bytes or text and read back,
 * given a sender and asked IsValid, or executed against the game state to see what changed. The
 * three checks are separate: Execute is often called without IsValid, so each test sets up just
 * the state its question needs. The fixture fills the prototype table and the state singleton
 * before each test and tears both down afterwards.
 */
#include "commands/controlcommands.h"

#include "commands/commandprototypes.h"
#include "ingame/ingameidler.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Builds the string from a pointer range, so zero bytes inside the blob are kept and two blobs can
// be compared in full.
std::string AsString(const CByteBlob& blob) { return std::string(blob.GetData(), blob.GetData() + blob.GetSize()); }

std::unique_ptr<CCommand> FromBytes(const std::string& bytes)
{
  CommandMessage message;
  message.bytes = CByteBlob(bytes.data(), static_cast<uint32_t>(bytes.size()));
  message.sourceName = "test session";
  return ReadCommandFromMessage(message);
}

// The false given to the writer selects the text form. The writer lives until the function
// returns, so its bytes outlast the reader made from them.
std::unique_ptr<CCommand> FromText(const CCommand& command)
{
  MemoryWriter text(false);
  WriteCommand(text.Writer(), command);
  auto reader = MakeReader(text.Bytes());
  return ReadCommand(*reader);
}

// The kinds registered, and a game state with an in-game controller and two players: Ann on machine 1, Bo
// on machine 2.
class ControlCommandsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    RegisterCommandPrototypes();
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    state.AddPlayer(CPlayer("Ann", 1));
    state.AddPlayer(CPlayer("Bo", 2));
    // The state is handed the address of a fixture member. That holds because gtest destroys the
    // fixture only after TearDown, where the state is destroyed first.
    state.SetInGameIdler(&m_Idler);
  }
  void TearDown() override
  {
    CCurrentGameState::DestroyInstance();
    ClearCommandPrototypes();
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

  CInGameIdler m_Idler;
};
} // namespace

TEST_F(ControlCommandsTest, PrototypesAreRegisteredUnderTheirKeywords)
{
  for (const int32_t type : {KEYWORD_PAUSEGAME, KEYWORD_DAILY_TICK, KEYWORD_CLIENT_PING})
  {
    const CCommand* prototype = GetCommandPrototypeTable().Find(type);
    // A fatal check, since the lines below dereference the prototype.
    ASSERT_NE(prototype, nullptr) << type;
    EXPECT_EQ(prototype->GetType(), type);
    // Of these three kinds only the pause is a control command, so the expected value is true for
    // KEYWORD_PAUSEGAME and false for the tick and the ping.
    EXPECT_EQ(prototype->IsControlCommand(), type == KEYWORD_PAUSEGAME);
  }
}

TEST_F(ControlCommandsTest, TickWritesTheGoldenBytesAndReadsBackEqual)
{
  // Opened in binary mode so that no platform translates line ends and alters the bytes compared.
  std::ifstream file(std::string(KESTREL_FIXTURES_DIR) + "/commands/hourlytick.bin", std::ios::binary);
  ASSERT_TRUE(file);
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function instead of a string.
  const std::string golden((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The negative value shows that the sign survives the trip through the bytes.
  const CHourlyTickCommand tick({12, -345});
  EXPECT_EQ(AsString(WriteCommandBytes(tick)), golden);

  std::unique_ptr<CCommand> read = FromBytes(golden);
  ASSERT_NE(read, nullptr);
  // A cast to a reference throws if the command read is of another kind, which fails the test
  // without a separate check.
  const auto& back = dynamic_cast<const CHourlyTickCommand&>(*read);
  EXPECT_EQ(back.GetValues(), tick.GetValues());
  // The tick was never stamped, and reading it back must not invent a stamp.
  EXPECT_EQ(back.GetTickStamp(), CCommand::NO_TICKSTAMP);
  EXPECT_EQ(AsString(WriteCommandBytes(back)), golden);
}

TEST_F(ControlCommandsTest, TickWithoutValuesLeavesTheKeyOut)
{
  const std::string bytes = AsString(WriteCommandBytes(CHourlyTickCommand()));
  // The key as it stands in the byte stream, low byte first: a keyword of 0x1234 would give 0x34,
  // 0x12. The brace form makes a two-character string even if one of the bytes is zero.
  const std::string valueKey = {static_cast<char>(KEYWORD_VALUE & 0xFF), static_cast<char>(KEYWORD_VALUE >> 8)};
  EXPECT_EQ(bytes.find(valueKey), std::string::npos);
  MemoryWriter text(false);
  WriteCommand(text.Writer(), CHourlyTickCommand());
  EXPECT_EQ(text.Bytes().find("value"), std::string::npos) << text.Bytes();
  std::unique_ptr<CCommand> read = FromBytes(bytes);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(dynamic_cast<const CHourlyTickCommand&>(*read).GetValues().empty());
}

// A second "value" in a tick's text replaces the first instead of running the two lists together.
TEST_F(ControlCommandsTest, TickReadsTheLastValueListAlone)
{
  MemoryWriter text(false);
  WriteCommand(text.Writer(), CHourlyTickCommand({11, 22}));
  std::string bytes = text.Bytes();
  const size_t from = bytes.find("value");
  ASSERT_NE(from, std::string::npos) << bytes;
  // One past the closing brace, so the piece cut out is the whole key with its list, and the copy
  // is inserted directly behind it.
  const size_t to = bytes.find('}', from) + 1;
  std::string second = bytes.substr(from, to - from);
  // Numbers of the same width are swapped in, giving a first list of 11 and 22 and a second of 33
  // and 44. Reading must yield 33, 44 and not all four values.
  second.replace(second.find("11"), 2, "33");
  second.replace(second.find("22"), 2, "44");
  bytes.insert(to, " " + second);
  auto reader = MakeReader(bytes);
  std::unique_ptr<CCommand> read = ReadCommand(*reader);
  ASSERT_NE(read, nullptr) << bytes;
  EXPECT_EQ(dynamic_cast<const CHourlyTickCommand&>(*read).GetValues(), (std::vector<int32_t>{33, 44})) << bytes;
}

TEST_F(ControlCommandsTest, EveryKindSurvivesBinaryAndTextWithItsMembers)
{
  CHourlyTickCommand tick({7, 8, 9});
  CClientPingCommand ping(CTorDate::FromText("1936.5.4.3"), 3);
  CPauseGame pause("Ann", true, true);
  // The members common to all commands get values on each of the three, so that the loop at the
  // end can check them whatever the kind.
  for (CCommand* command : std::vector<CCommand*>{&tick, &ping, &pause})
  {
    command->SetTickStamp(321);
    command->SetIdentity(77);
    command->SetSenderMachineId(2);
  }
  for (const bool binary : {true, false})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    auto read = [binary](const CCommand& command)
    { return binary ? FromBytes(AsString(WriteCommandBytes(command))) : FromText(command); };

    std::unique_ptr<CCommand> tickRead = read(tick);
    ASSERT_NE(tickRead, nullptr);
    EXPECT_EQ(dynamic_cast<const CHourlyTickCommand&>(*tickRead).GetValues(), tick.GetValues());

    std::unique_ptr<CCommand> pingRead = read(ping);
    ASSERT_NE(pingRead, nullptr);
    const auto& pingBack = dynamic_cast<const CClientPingCommand&>(*pingRead);
    EXPECT_EQ(pingBack.GetDate().GetHours(), ping.GetDate().GetHours());
    EXPECT_EQ(pingBack.GetMachine(), 3);

    std::unique_ptr<CCommand> pauseRead = read(pause);
    ASSERT_NE(pauseRead, nullptr);
    const auto& pauseBack = dynamic_cast<const CPauseGame&>(*pauseRead);
    EXPECT_EQ(pauseBack.GetPlayerName(), "Ann");
    EXPECT_TRUE(pauseBack.GetValue());
    EXPECT_TRUE(pauseBack.GetOption());

    // Raw pointers are listed because a unique_ptr cannot be copied into an initializer list; the
    // three locals above keep ownership.
    for (const CCommand* back : {tickRead.get(), pingRead.get(), pauseRead.get()})
    {
      EXPECT_EQ(back->GetTickStamp(), 321);
      EXPECT_EQ(back->GetIdentity(), 77u);
      EXPECT_EQ(back->GetSenderMachineId(), 2);
    }
  }
}

TEST_F(ControlCommandsTest, ClonesCopyEveryMember)
{
  CPauseGame pause("Bo", false, true);
  pause.SetIdentity(5);
  // The source name is the one thing the clone takes from the argument; the identity is copied
  // along with the pause's own members.
  std::unique_ptr<CCommand> copy = pause.Clone("elsewhere");
  const auto& clone = dynamic_cast<const CPauseGame&>(*copy);
  EXPECT_EQ(clone.GetPlayerName(), "Bo");
  EXPECT_TRUE(clone.GetOption());
  EXPECT_EQ(clone.GetIdentity(), 5u);
  EXPECT_EQ(clone.GetSourceName(), "elsewhere");
}

// Who may send what: the tick only the issuer (machine 1), a ping only for its own machine, a pause only in
// the name of the sender's player.
TEST_F(ControlCommandsTest, SendersActOnlyForThemselves)
{
  struct SCase
  {
    const char* what;
    std::unique_ptr<CCommand> command;
    int32_t sender;
    bool valid;
  };
  // Machine 9 has no player entry. The empty name is tried for it as well, so that a lookup that
  // finds nobody cannot pass as a match with a nameless player.
  SCase cases[] = {
      {"tick from the issuer", std::make_unique<CHourlyTickCommand>(), 1, true},
      {"tick from a client", std::make_unique<CHourlyTickCommand>(), 2, false},
      {"tick from nobody", std::make_unique<CHourlyTickCommand>(), 0, false},
      {"own ping", std::make_unique<CClientPingCommand>(CTorDate(), 2), 2, true},
      {"ping for another", std::make_unique<CClientPingCommand>(CTorDate(), 1), 2, false},
      {"own player's pause", std::make_unique<CPauseGame>("Bo", false, false), 2, true},
      {"pause in another's name", std::make_unique<CPauseGame>("Ann", false, false), 2, false},
      {"pause from a machine without a player", std::make_unique<CPauseGame>("Ann", false, false), 9, false},
      {"pause in the default player's name from a machine without a player",
       std::make_unique<CPauseGame>("", false, false), 9, false},
  };
  for (SCase& test : cases)
  {
    test.command->SetSenderMachineId(test.sender);
    EXPECT_EQ(test.command->IsValid(), test.valid) << test.what;
  }
}

TEST_F(ControlCommandsTest, OnlyTheHostAndMachinesWithAPlayerMayPause)
{
  // The host plays no country here; Bo plays on machine 2, machine 3 only watches.
  State().ResetPlayers();
  State().AddPlayer(CPlayer("Bo", 2));
  // Machine 1 has no entry here, so it may pause under the empty name but not under Bo's. Machine
  // 2 must use Bo's name, and machine 3 is refused with either.
  const struct
  {
    int32_t sender;
    const char* name;
    bool valid;
  } cases[] = {
      {1, "", true}, {1, "Bo", false}, {2, "Bo", true}, {2, "", false}, {3, "", false}, {3, "Bo", false},
  };
  for (const auto& test : cases)
  {
    CPauseGame pause(test.name, false, false);
    pause.SetSenderMachineId(test.sender);
    EXPECT_EQ(pause.IsValid(), test.valid) << test.sender << " \"" << test.name << "\"";
    // MayPause looks at the machine and not at a name: for machine 1 with "Bo" it is true although
    // the command above is invalid.
    EXPECT_EQ(CPauseGame::MayPause(State(), test.sender), test.sender != 3) << test.sender;
  }
  // Bo's machine left: its entry no longer speaks for any machine.
  State().ForgetMachine(2);
  // Besides the old number, -1 is tried, so that an entry without a machine cannot be claimed by a
  // sender that has no real number either.
  for (const int32_t sender : {2, -1})
  {
    CPauseGame pause("Bo", false, false);
    pause.SetSenderMachineId(sender);
    EXPECT_FALSE(pause.IsValid()) << sender;
  }
}

TEST_F(ControlCommandsTest, PingStoresTheDateInItsPlayersEntry)
{
  const CTorDate date = CTorDate::FromText("1937.2.3.4");
  CClientPingCommand(date, 2).Execute();
  EXPECT_EQ(State().FindPlayerByMachine(2).GetLastPing().GetHours(), date.GetHours());
  // Only the entry of the machine named in the ping may change, so Ann's must still differ.
  EXPECT_NE(State().FindPlayerByMachine(1).GetLastPing().GetHours(), date.GetHours());

  // A machine without an entry, and an entry whose machine left, change nothing.
  CClientPingCommand(date, 5).Execute();
  State().ForgetMachine(1);
  CClientPingCommand(date, -1).Execute();
  EXPECT_NE(State().FindPlayerByMachine(-1).GetLastPing().GetHours(), date.GetHours());
  EXPECT_NE(State().FindPlayerByMachine(5).GetLastPing().GetHours(), date.GetHours());
}

TEST_F(ControlCommandsTest, PauseTogglesUnlessItOnlyPauses)
{
  struct SCase
  {
    bool pausedBefore;
    bool value;
    bool option;
    bool pausedAfter;
  };
  const SCase cases[] = {
      {false, false, false, true},
      {true, false, false, false},
      {false, false, true, true},
      {true, false, true, true},
      // The hard pause pauses.
      {false, true, false, true},
  };
  for (const SCase& test : cases)
  {
    // The idler carries its pause from one case to the next, so it is first brought to the state
    // the case starts from. Toggling only on a difference takes one call at most.
    if (m_Idler.IsPaused() != test.pausedBefore)
      m_Idler.TogglePause(false, "Ann");
    // With the option set, a paused game stays paused; without it, the same command on a paused
    // game resumes it.
    CPauseGame("Ann", test.value, test.option).Execute();
    EXPECT_EQ(m_Idler.IsPaused(), test.pausedAfter)
        << test.pausedBefore << " " << test.value << " " << test.option;
  }
}

// The set-history-date command in its golden text and bytes, read back from each; and who may move the world:
// the host alone, and only before play begins.
TEST_F(ControlCommandsTest, TheHistoryDateWritesItsGoldenFormsAndIsTheHostsBeforePlay)
{
  const CSetHistoryDate command(CTorDate::FromText("1941.6.22.4"));
  MemoryWriter text(false);
  WriteCommand(text.Writer(), command);
  std::ifstream file(std::string(KESTREL_FIXTURES_DIR) + "/commands/sethistorydate.txt", std::ios::binary);
  ASSERT_TRUE(file);
  EXPECT_EQ(text.Bytes(), std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
  for (const bool binary : {false, true})
  {
    const std::unique_ptr<CCommand> read = binary ? FromBytes(AsString(WriteCommandBytes(command))) : FromText(command);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsControlCommand());
    EXPECT_EQ(dynamic_cast<const CSetHistoryDate&>(*read).GetDate(), command.GetDate());
    EXPECT_EQ(AsString(WriteCommandBytes(*read)), AsString(WriteCommandBytes(command)));
  }
  // The default constructor reads the date from the state, so the state's date has to be set
  // before the command is made.
  State().SetCurrentDate(CTorDate::FromText("1936.1.1.1"));
  EXPECT_EQ(CSetHistoryDate().GetDate(), CTorDate::FromText("1936.1.1.1")) << "the current date by default";

  struct SCase
  {
    int32_t sender;
    bool active;
    bool valid;
  };
  // The host before play, a client before play, and the host once play has begun: only the first
  // is valid, so both conditions are tested apart.
  for (const SCase c : {SCase{1, false, true}, SCase{2, false, false}, SCase{1, true, false}})
  {
    SCOPED_TRACE(c.sender);
    State().SetActiveFlag(c.active);
    CSetHistoryDate move(CTorDate::FromText("1940.1.1"));
    move.SetSenderMachineId(c.sender);
    EXPECT_EQ(move.IsValid(), c.valid) << c.active;
    State().SetActiveFlag(false);
  }
}

// Executed while play runs (a control command replayed to a joining machine is not asked IsValid), it changes
// nothing; before play it sets the date.
TEST_F(ControlCommandsTest, TheHistoryDateMovesTheDateOnlyWhilePlayHasNotBegun)
{
  const CTorDate start = CTorDate::FromText("1936.1.1.1");
  const CTorDate later = CTorDate::FromText("1938.3.12");
  for (const bool active : {true, false})
  {
    SCOPED_TRACE(active);
    // The date is put back on each round, so the result of one round cannot be taken for that of
    // the next.
    State().SetCurrentDate(start);
    State().SetActiveFlag(active);
    CSetHistoryDate move(later);
    move.SetSenderMachineId(1);
    move.Execute();
    // With play running the date stays 1936.1.1.1; otherwise it becomes 1938.3.12.
    EXPECT_EQ(State().GetCurrentDate(), active ? start : later);
  }
  State().SetActiveFlag(false);
}
