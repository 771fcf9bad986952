// The session commands of the game setup: their members on the wire, who may send them, and what they do on
// every machine.
#include "commands/setupcommands.h"

#include "commands/commandprototypes.h"
#include "commands/lobbyinterface.h"
#include "core/random.h"
#include "country/country.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "net/session.h"
#include "script/id.h"
#include "source/state/statefixtures.h"
#include "support/commandio.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Writes the command and reads it again as a new object owned by the caller, through bytes or
// through script text. The result can be tested for null before use, since a failed read must fail
// the test and not crash it.
std::unique_ptr<CCommand> ReadBack(const CCommand& command, bool binary)
{
  return binary ? FromBytes(WriteCommandBytes(command)) : FromText(TextOf(command));
}

// The controller the commands reach while no application runs: it records what they ask of it.
class CRecordingController : public CInGameIdler
{
public:
  // Keeps the name key and not the pointer, so the record stays valid after the command and its
  // bookmark are gone.
  void SelectBookmark(CBookmark* bookmark) override { selected.push_back(bookmark->GetNameKey().GetStdString()); }
  void ClearBookmark() override { ++cleared; }
  void OnLobbyStartGameCommand() override { ++started; }
  void StartMultiplayerHandler() override { ++playStarted; }
  std::vector<std::string> selected;
  int32_t cleared = 0;
  int32_t started = 0;
  int32_t playStarted = 0;
};

// The in-game lobby as the player-connected command sees it.
class CRecordingLobby : public CIngameLobbyInterface
{
public:
  void PlayerArrived(const CString& name, int32_t machineId) override
  {
    // Name and machine go into one line, such as "arrived Bo 2", so a single comparison checks the
    // members, the count and the order of the calls.
    calls.push_back("arrived " + name.GetStdString() + " " + std::to_string(machineId));
  }
  void PlayerLeft(const CString& name, int32_t machineId) override
  {
    calls.push_back("left " + name.GetStdString() + " " + std::to_string(machineId));
  }
  std::vector<std::string> calls;
};

// The room as the commands see it.
class CRecordingRoom : public CLobbyInterface
{
public:
  // Launching is not recorded, so it never shows up in the lists of calls the tests compare.
  void OnGameLaunched() override {}
  void OnPlayerAdded(const CPlayer& player) override { calls.push_back("added " + player.GetName().GetStdString()); }
  void OnPlayerRemoved(const CPlayer& player) override
  {
    // Only the machine is noted for a removal, giving "removed 2", while an added player is noted
    // by name.
    calls.push_back("removed " + std::to_string(player.GetMachineId()));
  }
  void OnCountryControllerSet(const CPlayer& player) override
  {
    // The country is read from the player at the time of the call, so "set Host EGT" also shows
    // that the player already had the new country when the room was told.
    calls.push_back("set " + player.GetName().GetStdString() + " " + player.GetCountry().GetTag());
  }
  void OnGameReset(bool clear) override { calls.push_back(clear ? "reset clear" : "reset"); }
  void RefreshOptionTexts() override { calls.push_back("options"); }
  std::vector<std::string> calls;
};

// The sample world's countries; "Host" on machine 1 and "Bo" on machine 2, neither with a country yet; this
// machine is machine 1.
class SetupCommandsTest : public StateTest
{
protected:
  // The countries are read into the database before the state takes them over, and the players are
  // added only after that. The tests rely on the host being machine 1, which is also the local
  // machine.
  void SetUp() override
  {
    StateTest::SetUp();
    IdRegistry::SetIdBase(0, CSession::FIRST_MACHINE_ID);
    ReadSampleCountries();
    State().SetCountries(*CCountryDataBase::GetInstance());
    State().AddPlayer(CPlayer("Host", 1));
    State().AddPlayer(CPlayer("Bo", 2));
    // The state is given the address of a fixture member, so TearDown has to take it back before
    // the fixture is destroyed.
    State().SetInGameIdler(&m_Controller);
    RegisterCommandPrototypes();
  }
  // Undoes the set-up while the state still exists: the controller is detached first, then the
  // base class clears up, and the id registry goes last.
  void TearDown() override
  {
    ClearCommandPrototypes();
    State().SetInGameIdler(nullptr);
    StateTest::TearDown();
    IdRegistry::Shutdown();
  }

  static CCountryTag Tag(const char* letters) { return CCountryDataBase::GetInstance()->GetCountryByTag(letters); }
  // Does what a delivered command goes through: stamp, check, execute. The sender must be set
  // first because IsValid judges by it. A failed assert leaves only this function, so a refused
  // command is not executed, but the calling test goes on with its next line.
  static void Run(CCommand& command, int32_t sender)
  {
    command.SetSenderMachineId(sender);
    ASSERT_TRUE(command.IsValid());
    command.Execute();
  }
  // Looks the player up anew at each call, so an expectation sees the state after the last
  // command.
  static const CPlayer& Player(int32_t machine) { return State().FindPlayerByMachine(machine); }

  CRecordingController m_Controller;
  RecordingLog m_Log;
};
} // namespace

// Sends one command of each kind through both formats. The loop checks what all kinds share, and
// the casts after it check the members of single kinds.
TEST_F(SetupCommandsTest, EveryKindIsARegisteredControlCommandAndSurvivesBinaryAndText)
{
  CBookmark bookmark;
  {
    auto reader = MakeReader("b = { name = \"START\" desc = \"D\" date = 1938.3.12.5 country = EGT country = DUN }");
    ReadBookmarkFile(GetBookmarkList(), *reader);
    // The bookmark is copied out before the list is deleted, so the command below does not depend
    // on the list and no entry stays behind for other tests.
    bookmark = GetBookmarkList().GetHeadData();
    DeleteBookmarkList();
  }
  CSetCountryControllerCommand controller(Tag("EGT"), Tag("WMA"), 2);
  CAddPlayer player("Bo", 2, false);
  CSelectBookmark select(bookmark);
  CClearBookmark clear;
  CSetRandomSeed seed(-12345, 678);
  // The third number is the AI seed. The two-number form above carries none, and the difference
  // has to survive the trip, as HasAISeed shows further down.
  CSetRandomSeed seeds(5, 6, -7);
  CSetStatisticsCompression rule(false);
  CSetAutomationCommand automation(2, CPlayer::AUTOMATION_PRODUCTION, 1);
  CLobbyStartGame start;
  CSetGamePlayOptions options({4, 1});
  CStartGame play;
  CQuit quit;
  CResetGame reset(true);
  CClearAllControllersCommand uncontrol;
  CRecordingLobby lobby;
  CPlayerConnected connected("Bo", 2, false, &lobby);
  for (const bool binary : {true, false})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    // The pointers refer to the local commands above. The vector owns none of them, and the same
    // objects are used for both formats.
    for (CCommand* command : std::vector<CCommand*>{&controller, &player, &select, &clear, &seed, &seeds, &rule,
                                                    &automation, &start, &options, &play, &quit, &reset, &uncontrol,
                                                    &connected})
    {
      // A number other than the default 0, so that the check below can tell a carried identity
      // from one that was never written.
      command->SetIdentity(9);
      std::unique_ptr<CCommand> back = ReadBack(*command, binary);
      ASSERT_NE(back, nullptr) << command->GetType();
      EXPECT_EQ(back->GetType(), command->GetType());
      EXPECT_TRUE(back->IsControlCommand());
      EXPECT_EQ(back->GetIdentity(), 9u);
      // Writing the read command again must give the same bytes, which covers each member the
      // binary form holds without naming it. A member that is never written would slip through, so
      // the getters below compare values as well.
      EXPECT_EQ(AsString(WriteCommandBytes(*back)), AsString(WriteCommandBytes(*command)));
    }
    const auto back = ReadBack(controller, binary);
    const auto& controllerBack = dynamic_cast<const CSetCountryControllerCommand&>(*back);
    EXPECT_EQ(controllerBack.GetCountry(), Tag("EGT"));
    EXPECT_EQ(controllerBack.GetOther(), Tag("WMA"));
    EXPECT_EQ(controllerBack.GetMachine(), 2);
    const auto playerBack = ReadBack(player, binary);
    EXPECT_EQ(dynamic_cast<const CAddPlayer&>(*playerBack).GetName(), "Bo");
    EXPECT_FALSE(dynamic_cast<const CAddPlayer&>(*playerBack).GetValue());
    const auto seedBack = ReadBack(seed, binary);
    EXPECT_EQ(dynamic_cast<const CSetRandomSeed&>(*seedBack).GetSeed(), -12345);
    EXPECT_EQ(dynamic_cast<const CSetRandomSeed&>(*seedBack).GetCount(), 678);
    // The absence of an AI seed must be read back as absence and not as a seed of 0.
    EXPECT_FALSE(dynamic_cast<const CSetRandomSeed&>(*seedBack).HasAISeed());
    const auto seedsBack = ReadBack(seeds, binary);
    EXPECT_EQ(dynamic_cast<const CSetRandomSeed&>(*seedsBack).GetAISeed(), -7);
    EXPECT_TRUE(dynamic_cast<const CSetRandomSeed&>(*seedsBack).HasAISeed());
    EXPECT_FALSE(dynamic_cast<const CSetStatisticsCompression&>(*ReadBack(rule, binary)).IsOn());
    const auto automationBack = ReadBack(automation, binary);
    const auto& automationRead = dynamic_cast<const CSetAutomationCommand&>(*automationBack);
    EXPECT_EQ(automationRead.GetMachine(), 2);
    EXPECT_EQ(automationRead.GetArea(), CPlayer::AUTOMATION_PRODUCTION);
    EXPECT_EQ(automationRead.GetValue(), 1);
    EXPECT_EQ(dynamic_cast<const CSetGamePlayOptions&>(*ReadBack(options, binary)).GetValues(),
              (std::vector<int32_t>{4, 1}));
    EXPECT_TRUE(dynamic_cast<const CResetGame&>(*ReadBack(reset, binary)).IsClear());
    // Both values of the flag are tried, since a flag that is not carried at all would still match
    // one of them.
    EXPECT_FALSE(dynamic_cast<const CResetGame&>(*ReadBack(CResetGame(false), binary)).IsClear());
    const auto connectedBack = ReadBack(connected, binary);
    const auto& connectedRead = dynamic_cast<const CPlayerConnected&>(*connectedBack);
    EXPECT_EQ(connectedRead.GetName(), "Bo");
    EXPECT_EQ(connectedRead.GetMachine(), 2);
    EXPECT_FALSE(connectedRead.GetValue());
    // The command refers to the lobby and does not contain it, so after reading it must resolve to
    // the very object that is alive in this process.
    EXPECT_EQ(connectedRead.GetLobby().Resolve(), &lobby);
    const auto selectBack = ReadBack(select, binary);
    // This reference points into the command held by selectBack, which has to stay alive until the
    // last check on the bookmark.
    const CBookmark& carried = dynamic_cast<const CSelectBookmark&>(*selectBack).GetBookmark();
    EXPECT_EQ(carried.GetNameKey(), "START");
    EXPECT_EQ(carried.GetDescriptionKey(), "D");
    EXPECT_EQ(carried.GetDate(), CTorDate::FromText("1938.3.12.5"));
    // An assert and not an expectation, because the next line reads the last element and needs the
    // list to be filled.
    ASSERT_EQ(carried.GetCountries().GetSize(), 2);
    EXPECT_EQ(carried.GetCountries().GetTailData(), Tag("DUN"));
  }
  // The null "other" is left out; the kinds' defaults.
  EXPECT_EQ(TextOf(CSetCountryControllerCommand(Tag("EGT"), CCountryTag(), 1)).find("other"), std::string::npos);
  // The same search has to succeed when a second country is given. Otherwise the check above could
  // pass merely because the word is never written.
  EXPECT_NE(TextOf(controller).find("other"), std::string::npos);
  // A default command names no machine but is set to add. Such a pair is refused when it is run,
  // as the "adding no machine" case of the next test shows.
  EXPECT_EQ(CAddPlayer().GetMachine(), -1);
  EXPECT_TRUE(CAddPlayer().GetValue());
  // The lobby's arrival is cloned as a new command: stamp and identity go, the members stay.
  connected.SetTickStamp(17);
  // The copy is made from a command that has a stamp of 17 and an identity of 9, so finding the
  // defaults in it proves that both were dropped.
  const auto copy = connected.Clone("peer");
  EXPECT_EQ(copy->GetTickStamp(), CCommand::NO_TICKSTAMP);
  EXPECT_EQ(copy->GetIdentity(), 0u);
  EXPECT_EQ(dynamic_cast<const CPlayerConnected&>(*copy).GetName(), "Bo");
  EXPECT_EQ(dynamic_cast<const CPlayerConnected&>(*copy).GetLobby().Resolve(), &lobby);
}

// Before play a machine acts for its own player, the host for anyone; once play runs the players and their
// countries are the host's alone, as are the start, the bookmarks and the seed at any time.
TEST_F(SetupCommandsTest, SendersActOnlyForTheirOwnMachineAndTheSessionIsTheHosts)
{
  // The host needs a country before the cases run, so that Bo's wish for WMA meets one that
  // another machine's player already plays.
  State().FindPlayerByMachine(1).SetCountry(Tag("WMA"));
  CRecordingLobby lobby;
  // One row is a command, the machine it is said to come from and the expected answer of IsValid.
  // The text names the row when it fails.
  struct SCase
  {
    const char* what;
    std::unique_ptr<CCommand> command;
    int32_t sender;
    bool valid;
  };
  // Many rows come in pairs that differ only in the sender. Bo asking for WMA from machine 2 is
  // refused because the host plays it, while the same command from machine 1 passes. Two rules
  // bind the host too: it cannot announce another machine's arrival, though it can report its
  // leaving, and it cannot add machine -1, though it can remove it.
  SCase cases[] = {
      {"own country", std::make_unique<CSetCountryControllerCommand>(Tag("EGT"), CCountryTag(), 2), 2, true},
      {"the host for another", std::make_unique<CSetCountryControllerCommand>(Tag("EGT"), CCountryTag(), 2), 1, true},
      {"another's country", std::make_unique<CSetCountryControllerCommand>(Tag("EGT"), CCountryTag(), 1), 2, false},
      {"the country another machine's player plays",
       std::make_unique<CSetCountryControllerCommand>(Tag("WMA"), CCountryTag(), 2), 2, false},
      {"the host seats a second player at a country",
       std::make_unique<CSetCountryControllerCommand>(Tag("WMA"), CCountryTag(), 2), 1, true},
      {"no country for a machine without a player",
       std::make_unique<CSetCountryControllerCommand>(CCountryTag(), CCountryTag(), 7), 7, false},
      {"joining", std::make_unique<CAddPlayer>("Cy", 3, true), 3, true},
      {"leaving", std::make_unique<CAddPlayer>("Bo", 2, false), 2, true},
      {"removing another", std::make_unique<CAddPlayer>("Bo", 2, false), 3, false},
      {"the host removes another", std::make_unique<CAddPlayer>("Bo", 2, false), 1, true},
      {"without a name", std::make_unique<CAddPlayer>("", 3, true), 3, false},
      {"adding no machine", std::make_unique<CAddPlayer>("Cy", -1, true), 1, false},
      {"removing no machine", std::make_unique<CAddPlayer>("Cy", -1, false), 1, true},
      {"the host's bookmark", std::make_unique<CSelectBookmark>(), 1, true},
      {"a client's bookmark", std::make_unique<CSelectBookmark>(), 2, false},
      {"a client's clearing", std::make_unique<CClearBookmark>(), 2, false},
      {"the host's seed", std::make_unique<CSetRandomSeed>(1, 2), 1, true},
      {"a client's seed", std::make_unique<CSetRandomSeed>(1, 2), 2, false},
      {"the host's rule", std::make_unique<CSetStatisticsCompression>(false), 1, true},
      {"a client's rule", std::make_unique<CSetStatisticsCompression>(false), 2, false},
      {"the host's start", std::make_unique<CLobbyStartGame>(), 1, true},
      {"a client's start", std::make_unique<CLobbyStartGame>(), 2, false},
      {"the host's options", std::make_unique<CSetGamePlayOptions>(std::vector<int32_t>{0, 1}), 1, true},
      {"a client's options", std::make_unique<CSetGamePlayOptions>(std::vector<int32_t>{0, 1}), 2, false},
      {"a list longer than any settings file's",
       std::make_unique<CSetGamePlayOptions>(std::vector<int32_t>(CSetGamePlayOptions::MAX_VALUES + 1, 1)), 1, false},
      {"the host's play", std::make_unique<CStartGame>(), 1, true},
      {"a client's play", std::make_unique<CStartGame>(), 2, false},
      {"the host's reset", std::make_unique<CResetGame>(false), 1, true},
      {"a client's reset", std::make_unique<CResetGame>(true), 2, false},
      {"the host clears the controllers", std::make_unique<CClearAllControllersCommand>(), 1, true},
      {"a client clears the controllers", std::make_unique<CClearAllControllersCommand>(), 2, false},
      {"a client quits", std::make_unique<CQuit>(), 2, true},
      {"the host quits", std::make_unique<CQuit>(), 1, true},
      {"own arrival", std::make_unique<CPlayerConnected>("Bo", 2, true, &lobby), 2, true},
      {"another's arrival", std::make_unique<CPlayerConnected>("Bo", 2, true, &lobby), 3, false},
      {"the host announces another's arrival", std::make_unique<CPlayerConnected>("Bo", 2, true, &lobby), 1, false},
      {"own leaving", std::make_unique<CPlayerConnected>("Bo", 2, false, &lobby), 2, true},
      {"the host tells of a lost machine", std::make_unique<CPlayerConnected>("Bo", 2, false, &lobby), 1, true},
      {"another's leaving", std::make_unique<CPlayerConnected>("Bo", 2, false, &lobby), 3, false},
      {"no lobby", std::make_unique<CPlayerConnected>("Bo", 2, true, nullptr), 2, false},
  };
  for (SCase& test : cases)
  {
    test.command->SetSenderMachineId(test.sender);
    // The commands are only checked and never executed, so no row changes the state that the next
    // one is judged by.
    EXPECT_EQ(test.command->IsValid(), test.valid) << test.what;
  }

  // A save loaded in the setup room is an active game that has not started: its players still pick and join.
  State().SetActiveFlag(true);
  // The active flag alone must not close the room, so these rows expect the same answers as before
  // it was set.
  SCase loaded[] = {
      {"own country", std::make_unique<CSetCountryControllerCommand>(Tag("EGT"), CCountryTag(), 2), 2, true},
      {"another's country", std::make_unique<CSetCountryControllerCommand>(Tag("EGT"), CCountryTag(), 3), 2, false},
      {"joining", std::make_unique<CAddPlayer>("Cy", 3, true), 3, true},
  };
  for (SCase& test : loaded)
  {
    test.command->SetSenderMachineId(test.sender);
    EXPECT_EQ(test.command->IsValid(), test.valid) << "in the room with a save: " << test.what;
  }

  State().SetGameStarted(true);
  // With the game started, requests that passed above from machine 2 or 3, such as its own
  // country, joining and leaving, are now refused, while the host's still pass. Automation stays
  // open to a player for its own machine, with the area below AUTOMATION_AREA_COUNT and a value of
  // 0 or 1.
  SCase playing[] = {
      {"own automation", std::make_unique<CSetAutomationCommand>(2, 1, 1), 2, true},
      {"the host for another's automation", std::make_unique<CSetAutomationCommand>(2, 1, 0), 1, true},
      {"another's automation", std::make_unique<CSetAutomationCommand>(1, 1, 1), 2, false},
      {"automation of a machine without a player", std::make_unique<CSetAutomationCommand>(7, 1, 1), 7, false},
      {"an area beyond the switches",
       std::make_unique<CSetAutomationCommand>(2, CPlayer::AUTOMATION_AREA_COUNT, 1), 2, false},
      {"a value other than 0 and 1", std::make_unique<CSetAutomationCommand>(2, 1, 2), 2, false},
      {"own country", std::make_unique<CSetCountryControllerCommand>(Tag("EGT"), CCountryTag(), 2), 2, false},
      {"the host for another", std::make_unique<CSetCountryControllerCommand>(Tag("EGT"), CCountryTag(), 2), 1, true},
      {"joining", std::make_unique<CAddPlayer>("Cy", 3, true), 3, false},
      {"leaving", std::make_unique<CAddPlayer>("Bo", 2, false), 2, false},
      {"the host removes another", std::make_unique<CAddPlayer>("Bo", 2, false), 1, true},
  };
  for (SCase& test : playing)
  {
    test.command->SetSenderMachineId(test.sender);
    EXPECT_EQ(test.command->IsValid(), test.valid) << "once play runs: " << test.what;
  }
  State().SetGameStarted(false);
}

// One run of moves in which each step builds on the last, so the order matters: host to EGT, Bo to
// WMA, Bo to EGT, host to DUN. Controller 0 stands for the AI and other numbers for the machine.
TEST_F(SetupCommandsTest, AControllerCommandHandsTheCountryToThePlayerAndTheOldOneToTheAI)
{
  // A room makes itself known by being constructed, so it has to exist before the first command
  // for the calls to be recorded.
  CRecordingRoom room;
  // This machine's player takes Eastgate: local control, the primary flag.
  CSetCountryControllerCommand take(Tag("EGT"), CCountryTag(), 1);
  Run(take, 1);
  EXPECT_EQ(Player(1).GetCountry(), Tag("EGT"));
  EXPECT_TRUE(Player(1).IsFirst());
  EXPECT_EQ(State().GetController(Tag("EGT")), 1);
  EXPECT_EQ(State().GetLocalCountry(), Tag("EGT"));
  // Bo on the other machine takes Westmarch: remote control.
  CSetCountryControllerCommand remote(Tag("WMA"), CCountryTag(), 2);
  Run(remote, 2);
  EXPECT_EQ(State().GetController(Tag("WMA")), 2);
  // The host seats Bo at Eastgate too: Westmarch goes back to the AI; the host stays Eastgate's primary player.
  m_Log.Clear();
  // The second tag is the country given up. Nobody else holds WMA, so its controller falls from 2
  // to 0.
  CSetCountryControllerCommand move(Tag("EGT"), Tag("WMA"), 2);
  Run(move, 1);
  EXPECT_EQ(State().GetController(Tag("WMA")), 0);
  EXPECT_EQ(Player(2).GetCountry(), Tag("EGT"));
  // Bo joins a country that already has a primary player, so he holds it without the flag, and the
  // log gets one line about it.
  EXPECT_FALSE(Player(2).IsFirst());
  EXPECT_EQ(m_Log.FirstLines(LOG_GAME), (std::vector<std::string>{"Human Bo unset as primary local"}));
  // The host leaves Eastgate for Dunmere naming Eastgate as its old country: Bo still holds it, so the AI does
  // not take it.
  CSetCountryControllerCommand leave(Tag("DUN"), Tag("EGT"), 1);
  Run(leave, 1);
  // Here the country given up is still held by another player. The controller passes from machine
  // 1 to machine 2 and not to 0.
  EXPECT_EQ(State().GetController(Tag("EGT")), 2) << "Bo's";
  EXPECT_EQ(Player(1).GetCountry(), Tag("DUN"));
  // The host is alone at DUN and so is primary there too.
  EXPECT_TRUE(Player(1).IsFirst());
  EXPECT_EQ(room.calls, (std::vector<std::string>{"set Host EGT", "set Bo WMA", "set Bo EGT", "set Host DUN"}));

  // A machine without a player: logged, no player changed, the room not told; the "other" part still acts.
  m_Log.Clear();
  // Gives LKL a controller other than the AI beforehand, so that the 0 expected below is a real
  // change.
  State().SetController(Tag("LKL"), 2);
  CSetCountryControllerCommand stranger(Tag("WMA"), Tag("LKL"), 7);
  stranger.SetSenderMachineId(1);
  // Executed directly and not through Run, whose validity assert would come first. This shows what
  // Execute itself does when machine 7 has no player.
  stranger.Execute();
  EXPECT_EQ(m_Log.FirstLines(LOG_ERROR), (std::vector<std::string>{"Attempted to assign WMA to nonextistant human 7"}));
  EXPECT_EQ(State().GetController(Tag("LKL")), 0);
  EXPECT_EQ(State().GetController(Tag("WMA")), 0);
  EXPECT_EQ(Player(1).GetCountry(), Tag("DUN"));
  // Four calls were recorded before this command, so an unchanged count means the room heard
  // nothing of it.
  EXPECT_EQ(room.calls.size(), 4u);
}

TEST_F(SetupCommandsTest, PlayersJoinAndLeaveAndTheRoomIsToldWhenItExists)
{
  CAddPlayer join("Cy", 3, true);
  // No room exists yet, so this also shows that a player can join without one to tell.
  Run(join, 3);
  EXPECT_TRUE(State().HasPlayerOfMachine(3));
  {
    // The inner block sets the lifetime of the room: Find gives it while the block runs and null
    // right after.
    CRecordingRoom room;
    EXPECT_EQ(CLobbyInterface::Find(), &room);
    CAddPlayer leave("Bo", 2, false);
    Run(leave, 2);
    EXPECT_FALSE(State().HasPlayerOfMachine(2));
    EXPECT_EQ(room.calls, std::vector<std::string>{"removed 2"});
    // A second room keeps no id: the first stays the one the commands tell.
    CRecordingRoom second;
    EXPECT_EQ(CLobbyInterface::Find(), &room);
  }
  EXPECT_EQ(CLobbyInterface::Find(), nullptr);
  EXPECT_TRUE(State().HasPlayersChanged());
}

// Fixes the rule that the command's count is the number of draws already taken. With a count of 2
// the next number must be the third of the seed's sequence, fresh[2].
TEST_F(SetupCommandsTest, TheSeedPutsTheGeneratorAtItsDrawAndRecordsItAsTheChecksums)
{
  SetRandomSeed(4242);
  RestoreRandomState();
  std::vector<int32_t> fresh;
  for (int i = 0; i < 4; ++i)
    fresh.push_back(NextRandom(CString("test")));
  // One draw beyond the recorded four moves the generator off its start, so the loop's first
  // command has to put it back to reach fresh[0].
  NextRandom(CString("test"));
  for (const int32_t count : {0, 2})
  {
    SCOPED_TRACE(count);
    CSetRandomSeed seed(4242, count);
    Run(seed, 1);
    EXPECT_EQ(GetRandomSeed(), 4242);
    // The count goes into the first checksum and the seed into the second, so both are found in
    // the state as well as in the generator.
    EXPECT_EQ(State().GetChecksums()[0], count);
    EXPECT_EQ(State().GetChecksums()[1], 4242);
    EXPECT_EQ(NextRandom(CString("test")), fresh[static_cast<size_t>(count)]);
  }
}

// The list's first number is the difficulty and its second the mode; a number out of range is refused by the
// settings alone. The room shows the result.
TEST_F(SetupCommandsTest, GamePlayOptionsSetTheDifficultyAndModeAndTheRoomShowsThem)
{
  // The rows run one after another on the same settings, so a row also depends on the one before.
  // {0} sets the difficulty and leaves the mode at 1, and {3, 0, 1} ignores its third number. In
  // {9, 1} the 9 is refused, so the difficulty stays 3 while the mode becomes 1, and {-1, 2}
  // changes neither.
  const struct
  {
    std::vector<int32_t> values;
    int32_t difficulty;
    int32_t mode;
  } cases[] = {
      {{4, 1}, 4, 1}, {{0}, 0, 1}, {{}, 0, 1}, {{3, 0, 1}, 3, 0}, {{9, 1}, 3, 1}, {{-1, 2}, 3, 1},
  };
  CRecordingRoom room;
  for (const auto& test : cases)
  {
    CSetGamePlayOptions options(test.values);
    Run(options, 1);
    EXPECT_EQ(State().GetGamePlaySettings().GetDifficulty(), test.difficulty) << test.values.size();
    EXPECT_EQ(State().GetGamePlaySettings().GetMode(), test.mode) << test.values.size();
  }
  // An empty list changes nothing and tells the room nothing.
  EXPECT_EQ(room.calls, std::vector<std::string>(5, "options"));
  // Three numbers of the table are out of range, the 9, the -1 and the mode 2, and each must leave
  // one line in the log.
  const std::vector<std::string> lines = m_Log.TrimmedTexts();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("is outside") != std::string::npos; }),
            3);
}

// The switch of the player of the command's machine, on every machine alike.
TEST_F(SetupCommandsTest, AnAutomationCommandSetsTheSwitchOfItsMachinesPlayer)
{
  // Bo switches his own production on, and the host switches it off again further down. The checks
  // between them show that neither the other player nor another area is touched.
  CSetAutomationCommand on(2, CPlayer::AUTOMATION_PRODUCTION, 1);
  Run(on, 2);
  EXPECT_EQ(Player(2).GetAutomation(CPlayer::AUTOMATION_PRODUCTION), 1);
  EXPECT_EQ(Player(1).GetAutomation(CPlayer::AUTOMATION_PRODUCTION), 0);
  EXPECT_EQ(Player(2).GetAutomation(CPlayer::AUTOMATION_ECONOMY), 0);
  CSetAutomationCommand off(2, CPlayer::AUTOMATION_PRODUCTION, 0);
  Run(off, 1);
  EXPECT_EQ(Player(2).GetAutomation(CPlayer::AUTOMATION_PRODUCTION), 0);
}

// The set-up's AI seed puts every machine's AI generator at its start; a seed command without one leaves it,
// and the rule on statistics becomes the game's.
TEST_F(SetupCommandsTest, TheSetUpSeedsTheAIGeneratorAndSetsTheGamesStatisticsRule)
{
  // A second generator with the same seed supplies the expected numbers. It is asked once for each
  // number taken from the state, so the two stay in step.
  CSimpleRandom expected;
  expected.Seed(-99);
  CSetRandomSeed seeds(1, 0, -99);
  Run(seeds, 1);
  EXPECT_EQ(State().GetAIRandom(), expected.GetInteger());
  CSetRandomSeed seedOnly(1, 0);
  Run(seedOnly, 1);
  // Fails if a command without an AI seed reset the generator, since the state would then no
  // longer keep pace with the expected one.
  EXPECT_EQ(State().GetAIRandom(), expected.GetInteger());

  // Both values are set in turn, so at least one of the two rounds has to change the rule,
  // whatever it was at the start.
  for (const bool on : {false, true})
  {
    CSetStatisticsCompression rule(on);
    Run(rule, 1);
    EXPECT_EQ(State().GetGamePlaySettings().IsStatisticsCompression(), on);
  }
}

// Each kind must reach its own handler exactly once. The lobby start and the start of play have
// separate counters, so a mix-up between the two would show. The quit comes from machine 2, as any
// machine may send it, and adds to none of the counters.
TEST_F(SetupCommandsTest, TheBookmarkAndStartKindsReachTheCurrentController)
{
  CBookmark bookmark;
  CSelectBookmark select(bookmark);
  Run(select, 1);
  CClearBookmark clear;
  Run(clear, 1);
  CLobbyStartGame start;
  Run(start, 1);
  CStartGame play;
  Run(play, 1);
  CQuit quit;
  Run(quit, 2);
  EXPECT_EQ(m_Controller.selected, std::vector<std::string>{""});
  EXPECT_EQ(m_Controller.cleared, 1);
  EXPECT_EQ(m_Controller.started, 1);
  EXPECT_EQ(m_Controller.playStarted, 1);
}

// The reset reaches the room with its flag, and nothing without a room; clearing the controllers hands every
// country to the AI and leaves every player without one.
TEST_F(SetupCommandsTest, AResetReachesTheRoomAndClearingTheControllersLeavesEveryCountryToTheAI)
{
  // Run before any room exists: the command must still be valid and must do nothing when it finds
  // no one to tell.
  CResetGame alone(true);
  Run(alone, 1);
  {
    CRecordingRoom room;
    // The room is told in both cases and only the flag differs, so the two recorded texts tell
    // whether it was passed on.
    CResetGame keep(false);
    Run(keep, 1);
    CResetGame clear(true);
    Run(clear, 1);
    EXPECT_EQ(room.calls, (std::vector<std::string>{"reset", "reset clear"}));
  }

  CSetCountryControllerCommand host(Tag("EGT"), CCountryTag(), 1);
  Run(host, 1);
  CSetCountryControllerCommand bo(Tag("WMA"), CCountryTag(), 2);
  Run(bo, 2);
  // Makes sure that a country really is in a player's hands, since the zeros checked below would
  // otherwise prove nothing.
  ASSERT_EQ(State().GetController(Tag("WMA")), 2);
  CClearAllControllersCommand clear;
  Run(clear, 1);
  for (const CCountry* country : State().GetCountries())
  {
    // The state's list can hold empty places, so the pointer is tested before its tag is read.
    if (country != nullptr)
      EXPECT_EQ(State().GetController(country->GetCountryTag()), 0) << country->GetCountryTag().GetTag();
  }
  // The players are checked apart from the countries: the controller table and the player's own
  // country are two records, and the command has to clear both.
  EXPECT_FALSE(Player(1).GetCountry().IsValid());
  EXPECT_FALSE(Player(2).GetCountry().IsValid());
}

// Arrivals and departures reach the lobby on every machine; once the lobby is gone the command is refused.
TEST_F(SetupCommandsTest, PlayerConnectedTellsTheLobbyOfArrivalsAndDepartures)
{
  // Held by a pointer so that the test can destroy the lobby halfway and keep the commands.
  // Constructing it is enough for Find to return it.
  auto lobby = std::make_unique<CRecordingLobby>();
  EXPECT_EQ(CIngameLobbyInterface::Find(), lobby.get());
  CPlayerConnected arrived("Bo", 2, true, lobby.get());
  Run(arrived, 2);
  CPlayerConnected lost("Bo", 2, false, lobby.get());
  // The departure is sent by machine 1 on behalf of machine 2, as happens when a machine is lost
  // and cannot speak for itself. An arrival would be refused from that sender.
  Run(lost, 1);
  EXPECT_EQ(lobby->calls, (std::vector<std::string>{"arrived Bo 2", "left Bo 2"}));
  // A command read elsewhere names the lobby of this machine by the fixed id.
  const auto back = FromText(TextOf(arrived));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(dynamic_cast<const CPlayerConnected&>(*back).GetLobby().Resolve(), lobby.get());
  // The command read back only refers to the lobby, so destroying it leaves the command intact but
  // with nothing to resolve to.
  lobby.reset();
  // Machine 2 is the sender that was accepted for this same arrival above, so the missing lobby is
  // the one thing left that can make the command invalid.
  back->SetSenderMachineId(2);
  EXPECT_FALSE(back->IsValid());
}
