/*
 * Exercises CSession through its public calls: how kind and configuration shape it, how a frame
 * runs commands, how states notify observers, and how a joiner catches up with the host. Commands
 * reach a session here by PostCommand, which numbers and stamps them for the tick, by the
 * connection's asynchronous list, or by its held list, which RequestSynch works off.
 * ExecuteCommands advances a frame, and the tests then compare what ran, what was logged and what
 * observers heard. The runs, refused values and execution callback of CRecordingCommand are static
 * and so shared by all sessions, which is why loops that go through several sessions and count
 * runs call Reset for each row.
 */
#include "net/session.h"

#include "kestrellib/net/sessiontesting.h"
#include "kestrellib/net/testcommands.h"
#include "net/sessionmessage.h"
#include "script/id.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace
{
// GoogleTest builds a new fixture for each test, so the registration object lives exactly as long
// as one test body and its sessions.
class SessionTest : public ::testing::Test
{
protected:
  SRegisteredCommands m_Commands;
};

// Hands a command to the session's next asynchronous pass, as a network transport does.
void DeliverAsynchronously(CSession& session, std::unique_ptr<CCommand> command)
{
  // Going straight to the list bypasses PostCommand, so the command keeps whatever identity and
  // tick stamp the caller gave it.
  session.GetConnection()->GetAsynchronousCommands().push_back(std::move(command));
}

// Sets identity and stamp by hand, standing in for what PostCommand would assign. That lets a test
// repeat an identity already executed, or use 0, which the double check ignores.
std::unique_ptr<CCommand> Recording(int32_t value, uint32_t identity, uint16_t stamp = 0)
{
  auto command = std::make_unique<CRecordingCommand>(value, true);
  command->SetIdentity(identity);
  command->SetTickStamp(stamp);
  return command;
}

// Compares whole trimmed lines, so a line that merely contains the text does not count.
size_t CountLines(const RecordingLog& log, const std::string& text)
{
  const std::vector<std::string> lines = log.TrimmedTexts();
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
}
} // namespace

// Each row builds a session by kind and checks everything derived from it. Kinds outside the known
// four, 7 and -1, still yield a session: it has the local session type, but is no server and is
// not connected.
TEST_F(SessionTest, KindDecidesStateTypeAndServerFlag)
{
  // A host and a metaserver-facing listener listen: on the loopback address and any free port.
  const struct
  {
    int32_t kind;
    const char* address;
    int32_t port;
    int32_t state;
    int32_t sessionType;
    bool server;
    // Only the host starts with an entry, its own id 1. The other kinds start with an empty list
    // although their GetMachineId answers 1 as well.
    std::vector<int32_t> machines;
  } cases[] = {
      {SESSION_KIND_CLIENT, "10.0.0.1", 1700, SESSION_NOT_CONNECTED, SESSION_TYPE_CLIENT, false, {}},
      {SESSION_KIND_HOST, "127.0.0.1", 0, SESSION_IN_GAME, SESSION_TYPE_HOST, true, {1}},
      {SESSION_KIND_LOCAL, "10.0.0.1", 1700, SESSION_IN_GAME, SESSION_TYPE_LOCAL, true, {}},
      {SESSION_KIND_METASERVER, "127.0.0.1", 0, SESSION_NOT_CONNECTED, SESSION_TYPE_METASERVER, false, {}},
      {7, "10.0.0.1", 1700, SESSION_NOT_CONNECTED, SESSION_TYPE_LOCAL, false, {}},
      {-1, "10.0.0.1", 1700, SESSION_NOT_CONNECTED, SESSION_TYPE_LOCAL, false, {}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.kind);
    CSession session("game", c.address, c.kind, c.port, 8, 100, 200, CVersion("v1"));
    EXPECT_EQ(session.GetState(), c.state);
    EXPECT_EQ(session.GetSessionType(), c.sessionType);
    EXPECT_EQ(session.IsServer(), c.server);
    EXPECT_EQ(session.GetMachines(), c.machines);
    EXPECT_EQ(session.GetMachineId(), 1);
    // Allocation starts at 2 because 1 is the session's own id; a first answer of 1 would give two
    // machines the same id.
    EXPECT_EQ(session.AllocateMachineId(), 2);
    EXPECT_EQ(session.AllocateMachineId(), 3);
    EXPECT_EQ(session.GetCurrentTick(), 0);
    EXPECT_EQ(session.GetVersion().GetName(), "v1");
    EXPECT_EQ(session.GetPeerVersion(), CVersion());
    EXPECT_EQ(session.GetConnectionLimit(), 8);
    EXPECT_EQ(session.GetIncomingBandwidth(), 100u);
    EXPECT_EQ(session.GetOutgoingBandwidth(), 200u);

    const CSessionConfiguration& configuration = session.GetConfiguration();
    EXPECT_EQ(configuration.GetSessionName(), "game");
    EXPECT_EQ(configuration.GetAddressText(), c.address);
    EXPECT_EQ(configuration.GetPort(), c.port);
    EXPECT_EQ(configuration.GetGameName(), "Default Game");
    EXPECT_EQ(configuration.GetAddress(), 0u);
    EXPECT_EQ(configuration.GetType(), 0);
    // The kind lands in the basic type, while the configuration's plain type stays 0. The session
    // type has to be asked of the session, not of this configuration.
    EXPECT_EQ(configuration.GetBasicType(), c.kind);
    EXPECT_EQ(configuration.GetStatus(), 1);
    // The "v1" given to the constructor belongs to the session; its configuration keeps a default
    // version.
    EXPECT_EQ(configuration.GetVersion(), CVersion());

    // The listening kinds are connected from the start; kinds without a transport of their own take nothing
    // and connect nowhere.
    if (c.kind == SESSION_KIND_HOST || c.kind == SESSION_KIND_METASERVER)
    {
      EXPECT_TRUE(session.Connect(0));
      // ConnectAndWait answers a session type rather than a flag, and 0 stands for no connection.
      EXPECT_EQ(session.ConnectAndWait(1), c.kind == SESSION_KIND_HOST ? SESSION_TYPE_HOST : SESSION_TYPE_METASERVER);
    }
    else if (c.kind != SESSION_KIND_LOCAL && c.kind != SESSION_KIND_CLIENT)
    {
      EXPECT_FALSE(session.PostCommand(std::make_unique<CRecordingCommand>(1)));
      EXPECT_FALSE(session.Connect(0));
      EXPECT_EQ(session.ConnectAndWait(1), 0);
    }
  }
}

// With a configuration the two sources are separate: the session type is taken from the configured
// type, while state and server flag follow the kind. Here a metaserver type with a local kind
// gives a server that is in game at once.
TEST_F(SessionTest, ConfigurationGivesKindTypeAndName)
{
  CVersion version("configured");
  version.SetData(12);
  const CSessionConfiguration configuration("lobby", "", 1634, "The Game", 0x0100007F, SESSION_TYPE_METASERVER,
                                            SESSION_KIND_LOCAL, 3, version);
  {
    CSession session(configuration);
    CSession namesake(configuration);
    EXPECT_EQ(session.GetKind(), SESSION_KIND_LOCAL);
    EXPECT_EQ(session.GetSessionType(), SESSION_TYPE_METASERVER);
    EXPECT_TRUE(session.IsServer());
    EXPECT_EQ(session.GetState(), SESSION_IN_GAME);
    // The configuration has no field for the limit or the bandwidths, so the session falls back to
    // 10000 connections and a bandwidth of 0.
    EXPECT_EQ(session.GetConnectionLimit(), 10000);
    EXPECT_EQ(session.GetIncomingBandwidth(), 0u);
    EXPECT_EQ(session.GetVersion(), version);
    EXPECT_EQ(session.GetConfiguration().GetGameName(), "The Game");
    EXPECT_EQ(session.GetName(), "lobby");
    // Two sessions are registered under "lobby" and the lookup answers the one built first.
    EXPECT_EQ(IdRegistry::FindByName("lobby"), &session);

    // Each session takes only its own entry away.
    {
      // This session is destroyed at the end of the block. Removal by name alone could take away
      // the entry of the first session, which the next lookup would show.
      CSession third(configuration);
    }
    EXPECT_EQ(IdRegistry::FindByName("lobby"), &session);
  }
  // Both sessions are gone by now, the namesake first because locals are destroyed in reverse
  // order, so no entry may be left under the name.
  EXPECT_EQ(IdRegistry::FindByName("lobby"), nullptr);
  {
    // A session built by kind stands in no list, and takes no namesake's entry when it goes.
    CSession listed(configuration);
    {
      CSession unlisted("lobby", "", SESSION_KIND_LOCAL, 0, 1, 0, 0, CVersion());
    }
    EXPECT_EQ(IdRegistry::FindByName("lobby"), &listed);
  }
}

TEST_F(SessionTest, RunsCommandsInTheFrameAfterTheirPostInPostingOrder)
{
  std::unique_ptr<CSession> session = MakeLocalSession();
  // Posted while the first frame runs its commands: due in the next frame, after nothing else.
  CRecordingCommand::s_OnExecute = [&](const CRecordingCommand& command)
  {
    // Only command 1 posts more. Without this condition 2, 3 and the newly posted commands would
    // post as well, and the expected lists would not hold.
    if (command.value == 1)
    {
      session->PostCommand(std::make_unique<CRecordingCommand>(10));
      session->PostCommand(std::make_unique<CRecordingCommand>(11));
    }
  };
  session->PostCommand(std::make_unique<CRecordingCommand>(1));
  session->PostCommand(std::make_unique<CRecordingCommand>(2));
  session->PostCommand(std::make_unique<CRecordingCommand>(3));

  ASSERT_TRUE(session->ExecuteCommands());
  // 10 and 11 were posted during this very frame and must not appear yet. A loop that kept
  // draining newly posted commands would run them here.
  EXPECT_EQ(CRecordingCommand::Values(), (std::vector<int32_t>{1, 2, 3}));
  ASSERT_TRUE(session->ExecuteCommands());
  EXPECT_EQ(CRecordingCommand::Values(), (std::vector<int32_t>{1, 2, 3, 10, 11}));
  // Stamped with the tick of their posting: the first frame's poll had advanced it to 1.
  EXPECT_EQ(CRecordingCommand::s_Runs[0].stamp, 0);
  // Index 3 is command 10. It was posted by command 1 when the tick had already moved from 0 to 1,
  // whereas commands 1 to 3 were posted at tick 0.
  EXPECT_EQ(CRecordingCommand::s_Runs[3].stamp, 1);
  ASSERT_TRUE(session->ExecuteCommands());
  // The third frame has nothing to run, yet the tick still advances, so three calls give tick 3.
  EXPECT_EQ(CRecordingCommand::s_Runs.size(), 5u);
  EXPECT_EQ(session->GetCurrentTick(), 3);
}

// Validity is judged when a command is due, not only when it is posted. A refused one leaves no
// log line, unlike a refused asynchronous command, which is reported with its stamp.
TEST_F(SessionTest, InvalidCommandsOfTheTickAreDroppedSilently)
{
  RecordingLog log{LOG_KESTREL_ERROR, LOG_KERNEL_RELEASE};
  std::unique_ptr<CSession> session = MakeLocalSession();
  session->PostCommand(std::make_unique<CRecordingCommand>(1));
  session->PostCommand(std::make_unique<CRecordingCommand>(2));
  session->PostCommand(std::make_unique<CRecordingCommand>(3));
  // Valid when posted, invalid when due.
  CRecordingCommand::s_Refused = {2};
  session->ExecuteCommands();
  EXPECT_EQ(CRecordingCommand::Values(), (std::vector<int32_t>{1, 3}));
  // Identities are given at posting, starting with 1, so the refused command has used up 2 and
  // leaves a gap in the executed list.
  EXPECT_EQ(session->GetExecutedIdentities(), (std::deque<uint32_t>{1, 3}));
  EXPECT_TRUE(log.Lines().empty());
  // The refused command must leave the due list as well, or it would come up again in the next
  // frame.
  EXPECT_TRUE(session->GetConnection()->GetDueCommands().empty());
}

// An asynchronous command is skipped when its identity is among the last 100 executed. The rows
// sit on the edges of that window, and each uses a new session so that posted identities begin at
// 1 again.
TEST_F(SessionTest, AsynchronousCommandsAreCheckedAgainstTheLatestHundredIdentities)
{
  const struct
  {
    const char* name;
    uint32_t identity;
    bool valid;
    bool runs;
    const char* line;
  } cases[] = {
      {"identity of the 1st, dropped from the list", 1, true, true, nullptr},
      {"identity of the 2nd, the oldest kept", 2, true, false, "Command double! Skipping."},
      {"identity of the 101st", 101, true, false, "Command double! Skipping."},
      {"identity never executed", 102, true, true, nullptr},
      {"identity 0", 0, true, true, nullptr},
      {"invalid", 103, false, false, "Atempted to execute invalid order with stamp 321"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    RecordingLog log{LOG_KESTREL_ERROR, LOG_KERNEL_RELEASE};
    // The recorded runs are static, so without this the 101 runs of the previous row would still
    // be counted.
    CRecordingCommand::Reset();
    std::unique_ptr<CSession> session = MakeLocalSession();
    // The commands get identities 1 to 101, one more than the list keeps. Identity 1 therefore
    // drops out and 2 becomes the oldest, so a late command with identity 1 is accepted again
    // while one with 2 is a double.
    for (int32_t value = 1; value <= 101; ++value)
      session->PostCommand(std::make_unique<CRecordingCommand>(value));
    session->ExecuteCommands();
    ASSERT_EQ(CRecordingCommand::s_Runs.size(), 101u);
    ASSERT_EQ(session->GetExecutedIdentities().size(), 100u);
    EXPECT_EQ(session->GetExecutedIdentities().front(), 2u);
    EXPECT_EQ(session->GetExecutedIdentities().back(), 101u);

    if (!c.valid)
      CRecordingCommand::s_Refused = {-1};
    // The value -1 matches none of the posted commands, so refusing it affects this delivery
    // alone. The stamp 321 is there to be found in the log line.
    DeliverAsynchronously(*session, Recording(-1, c.identity, 321));
    session->ExecuteCommands();
    EXPECT_EQ(CRecordingCommand::s_Runs.size(), c.runs ? 102u : 101u);
    if (c.line != nullptr)
      EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{c.line});
    else
      EXPECT_TRUE(log.Lines().empty());
    // The command leaves the list whether it ran, was a double or was invalid; one left behind
    // would be tried again in each later frame.
    EXPECT_TRUE(session->GetConnection()->GetAsynchronousCommands().empty());
    // A command that runs adds its identity to the list, even when that is 1 after 101, so the
    // list follows execution order and is not sorted. A skipped one adds nothing.
    EXPECT_EQ(session->GetExecutedIdentities().back(), c.runs ? c.identity : 101u);

    // Whatever became of it, the next frame runs normally.
    CRecordingCommand::s_Refused.clear();
    session->PostCommand(std::make_unique<CRecordingCommand>(500));
    // Although both are waiting for the same frame, the posted command 500 runs before the
    // asynchronous 501: the tick's commands come first.
    DeliverAsynchronously(*session, Recording(501, 0));
    session->ExecuteCommands();
    EXPECT_EQ(CRecordingCommand::Values().back(), 501);
    EXPECT_EQ(CRecordingCommand::Values().end()[-2], 500);
  }
}

TEST_F(SessionTest, IdentityZeroIsNeverADouble)
{
  std::unique_ptr<CSession> session = MakeLocalSession();
  // Three commands share identity 0 within one pass, and a fourth follows in a later pass, so both
  // ways of meeting an earlier 0 are covered.
  for (int i = 0; i < 3; ++i)
    DeliverAsynchronously(*session, Recording(i, 0));
  session->ExecuteCommands();
  DeliverAsynchronously(*session, Recording(3, 0));
  session->ExecuteCommands();
  EXPECT_EQ(CRecordingCommand::Values(), (std::vector<int32_t>{0, 1, 2, 3}));
  // Zeros are exempt from the check but not from the recording: each takes up a place in the list
  // of executed identities.
  EXPECT_EQ(session->GetExecutedIdentities(), (std::deque<uint32_t>{0, 0, 0, 0}));
}

// While the session waits for the game state, posted commands are held back but asynchronous ones
// still run. Running the posted ones early would apply them to a state that has not arrived.
TEST_F(SessionTest, AwaitingTheGameStateRunsAsynchronousCommandsOnly)
{
  std::unique_ptr<CSession> session = MakeLocalSession();
  session->SetState(SESSION_AWAITING_GAME_STATE);
  session->PostCommand(std::make_unique<CRecordingCommand>(1));
  DeliverAsynchronously(*session, Recording(2, 0));
  EXPECT_TRUE(session->ExecuteCommands());
  EXPECT_EQ(CRecordingCommand::Values(), std::vector<int32_t>{2});

  // What became due meanwhile waits for the first running frame.
  session->SetState(SESSION_IN_GAME);
  EXPECT_TRUE(session->ExecuteCommands());
  EXPECT_EQ(CRecordingCommand::Values(), (std::vector<int32_t>{2, 1}));
}

// A nested ExecuteCommands logs a line and returns true, because false would mean that the session
// has ended. The outer frame then carries on with its remaining commands.
TEST_F(SessionTest, AnUpdateInsideACommandDoesNothing)
{
  RecordingLog log{LOG_KESTREL_ERROR, LOG_KERNEL_RELEASE};
  std::unique_ptr<CSession> session = MakeLocalSession();
  bool inner = true;
  CRecordingCommand::s_OnExecute = [&](const CRecordingCommand& command)
  {
    if (command.value == 1)
    {
      session->PostCommand(std::make_unique<CRecordingCommand>(3));
      inner = session->ExecuteCommands();
    }
  };
  session->PostCommand(std::make_unique<CRecordingCommand>(1));
  session->PostCommand(std::make_unique<CRecordingCommand>(2));
  session->ExecuteCommands();
  EXPECT_TRUE(inner);
  EXPECT_EQ(CountLines(log, "Update within execution. Skipping."), 1u);
  EXPECT_EQ(CRecordingCommand::Values(), (std::vector<int32_t>{1, 2}));
  // One frame counts once: the nested call must not poll, or the tick would stand at 2 and command
  // 3 could become due too early.
  EXPECT_EQ(session->GetCurrentTick(), 1);

  // The command posted inside is not lost: it runs in the next frame.
  session->ExecuteCommands();
  EXPECT_EQ(CRecordingCommand::Values(), (std::vector<int32_t>{1, 2, 3}));

  // Nor does an asynchronous command's update get anywhere.
  log.Clear();
  // No check of the value is needed here, since the nested call is skipped and cannot start the
  // command again.
  CRecordingCommand::s_OnExecute = [&](const CRecordingCommand& command) { session->ExecuteCommands(); };
  DeliverAsynchronously(*session, Recording(4, 0));
  session->ExecuteCommands();
  EXPECT_EQ(CountLines(log, "Update within execution. Skipping."), 1u);
}

TEST_F(SessionTest, ACommandThatThrowsLeavesTheSessionRunning)
{
  RecordingLog log{LOG_KESTREL_ERROR, LOG_KERNEL_RELEASE};
  std::unique_ptr<CSession> session = MakeLocalSession();
  CRecordingCommand::s_OnExecute = [](const CRecordingCommand& command)
  {
    if (command.value == 1)
      throw std::runtime_error("broken command");
  };
  session->PostCommand(std::make_unique<CRecordingCommand>(1));
  EXPECT_THROW(session->ExecuteCommands(), std::runtime_error);
  // The executing flag has to be cleared while the exception unwinds. If it stayed set, each later
  // update would be taken for a nested one and skipped, and command 2 would never run.
  EXPECT_FALSE(session->IsExecuting());
  session->PostCommand(std::make_unique<CRecordingCommand>(2));
  session->ExecuteCommands();
  // Command 1 is in the list although it threw, because the run is recorded before the callback is
  // called.
  EXPECT_EQ(CRecordingCommand::Values(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(CountLines(log, "Update within execution. Skipping."), 0u);
}

// Each row gives the events on entering a state, on setting the same state again and on the next
// update, then the answer of that update and whether it polled.
TEST_F(SessionTest, StatesTellTheirEventsAndEndTheSession)
{
  const struct
  {
    int32_t state;
    std::vector<int32_t> onEntering;
    std::vector<int32_t> onEnteringAgain;
    // The two ending states tell their event here rather than on entering, and the same update
    // answers false without advancing the tick.
    std::vector<int32_t> onUpdate;
    bool updateAnswer;
    // A held session is the odd one: its update answers true, so the session lives on, but the
    // tick stands still.
    bool polls;
  } cases[] = {
      {SESSION_NOT_CONNECTED, {}, {}, {}, true, true},
      {SESSION_RUNNING, {}, {}, {}, true, true},
      {SESSION_OVER, {}, {}, {SESSION_EVENT_OVER}, false, false},
      {SESSION_IN_GAME, {SESSION_EVENT_STARTED}, {}, {}, true, true},
      {SESSION_CONNECTED, {}, {}, {}, true, true},
      {SESSION_AWAITING_GAME_STATE, {SESSION_EVENT_AWAITING_GAME_STATE}, {}, {}, true, true},
      {SESSION_ENDED_BY_HOST, {}, {}, {SESSION_EVENT_ENDED_BY_HOST}, false, false},
      {SESSION_DISCONNECTED, {SESSION_EVENT_DISCONNECTED}, {SESSION_EVENT_DISCONNECTED}, {}, true, true},
      {SESSION_BANNED, {}, {}, {}, true, true},
      {SESSION_REQUEST_SENT, {}, {}, {}, true, true},
      {SESSION_JOINED_RUNNING_GAME, {SESSION_EVENT_STARTED}, {}, {}, true, true},
      {SESSION_RUNNING_QUIETLY, {}, {}, {}, true, true},
      {SESSION_HELD, {SESSION_EVENT_HELD}, {}, {}, true, false},
      {SESSION_VERSION_DIFFERS, {}, {}, {}, true, true},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.state);
    std::unique_ptr<CSession> session = MakeLocalSession();
    // A local session starts in game. Leaving that state before the observer is added makes the
    // in-game row a real change, which is what raises the started event.
    session->SetState(SESSION_NOT_CONNECTED);
    CRecordingObserver observer;
    session->AddObserver(&observer);

    session->SetState(c.state);
    EXPECT_EQ(session->GetState(), c.state);
    EXPECT_EQ(observer.events, c.onEntering);
    observer.events.clear();
    // Setting the current state again is silent except for the disconnected state, which tells its
    // event each time.
    session->SetState(c.state);
    EXPECT_EQ(observer.events, c.onEnteringAgain);
    observer.events.clear();

    EXPECT_EQ(session->ExecuteCommands(), c.updateAnswer);
    EXPECT_EQ(observer.events, c.onUpdate);
    EXPECT_EQ(session->GetCurrentTick(), c.polls ? 1 : 0);
    // The observer is declared after the session and so is destroyed before it; the session must
    // not keep a pointer to it.
    session->RemoveObserver(&observer);
  }
}

TEST_F(SessionTest, ALostConnectionIsToldOnce)
{
  std::unique_ptr<CSession> session = MakeLocalSession();
  CRecordingObserver observer;
  session->AddObserver(&observer);
  // This raises a flag and the next update tells it. Both events come from that one update, which
  // also clears the flag, so the second update adds nothing.
  session->SetConnectionLost();
  EXPECT_TRUE(session->ExecuteCommands());
  EXPECT_EQ(observer.events,
            (std::vector<int32_t>{SESSION_EVENT_CONNECTION_LOST, SESSION_EVENT_CONNECTION_LOST_AFTER}));
  EXPECT_TRUE(session->ExecuteCommands());
  EXPECT_EQ(observer.events.size(), 2u);
  session->RemoveObserver(&observer);
}

// Control commands that run as part of the tick are kept in order, so that the list can be sent to
// a machine that joins later.
TEST_F(SessionTest, ControlCommandsRunInTheTickAreKeptForJoiners)
{
  std::unique_ptr<CSession> session = MakeLocalSession("keeper");
  session->PostCommand(std::make_unique<CControlCommand>());
  session->PostCommand(std::make_unique<CRecordingCommand>(1));
  session->PostCommand(std::make_unique<CControlCommand>());
  session->ExecuteCommands();
  // One that arrives asynchronously runs, but is not kept.
  DeliverAsynchronously(*session, std::make_unique<CControlCommand>());
  session->PostCommand(std::make_unique<CControlCommand>());
  session->ExecuteCommands();

  const CommandList& kept = session->GetControlCommands();
  ASSERT_EQ(kept.size(), 3u);
  // The recording command in between used identity 2, hence the gap. The control command delivered
  // asynchronously has identity 0 and is missing here, yet it ran, as the executed identities
  // below show.
  const uint32_t identities[] = {1, 3, 4};
  for (size_t i = 0; i < kept.size(); ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(kept[i]->GetType(), KEYWORD_STARTGAME);
    EXPECT_EQ(kept[i]->GetIdentity(), identities[i]);
    // The source name of a kept command is the name of the session.
    EXPECT_EQ(kept[i]->GetSourceName(), "keeper");
  }
  EXPECT_EQ(session->GetExecutedIdentities(), (std::deque<uint32_t>{1, 2, 3, 4, 0}));
}

TEST_F(SessionTest, MachinesLeaveAndAreBannedThroughTheTransport)
{
  CSession session("host", "", SESSION_KIND_HOST, 0, 8, 0, 0, CVersion());
  // AddMachine does not filter duplicates, so machine 2 is entered twice.
  for (const int32_t id : {2, 3, 2, 4})
    session.AddMachine(id);
  EXPECT_EQ(session.GetMachines(), (std::vector<int32_t>{1, 2, 3, 2, 4}));

  const struct
  {
    int32_t removed;
    int32_t answer;
    // RemoveMachine takes out every entry of the id and answers the first machine left, or 0 when
    // none is. Removing 2 drops both its entries and answers 1; the unknown 7 changes nothing;
    // removing 1 moves the answer on to 3.
    std::vector<int32_t> left;
  } steps[] = {{2, 1, {1, 3, 4}}, {7, 1, {1, 3, 4}}, {1, 3, {3, 4}}, {3, 4, {4}}, {4, 0, {}}, {4, 0, {}}};
  for (const auto& step : steps)
  {
    SCOPED_TRACE(step.removed);
    EXPECT_EQ(session.RemoveMachine(step.removed), step.answer);
    EXPECT_EQ(session.GetMachines(), step.left);
  }
  // There is one item per entry removed, so 2 stands twice, while 7 and the second removal of 4
  // add nothing. Taking the list empties it, so each departure is handed out once.
  EXPECT_EQ(session.TakeDepartedMachines(), (std::vector<int32_t>{2, 2, 1, 3, 4}));
  EXPECT_TRUE(session.TakeDepartedMachines().empty());

  session.SetMachineId(5);
  EXPECT_EQ(session.GetMachineId(), 5);
  // Without a client table the transport knows no machine's address: nobody is banned.
  session.BanMachine(2);
  // The value for "no address" must not enter the ban list, or each machine whose address is
  // unknown would count as banned.
  EXPECT_FALSE(session.IsBanned(CSessionConnection::NO_MACHINE_ADDRESS));
  EXPECT_EQ(session.GetMachineAddress(2), CSessionConnection::NO_MACHINE_ADDRESS);
  EXPECT_EQ(session.GetMachinePort(2), CSessionConnection::NO_MACHINE_PORT);
}

TEST_F(SessionTest, ReceivedDataOwnedObjectAndSearchFilter)
{
  std::unique_ptr<CSession> session = MakeLocalSession();
  CRecordingObserver observer;
  session->AddObserver(&observer);
  session->AddReceivedData(std::make_unique<CByteBlob>("ab", 2));
  session->AddReceivedData(std::make_unique<CByteBlob>("c", 1));
  // Observers are notified once per blob, not once per frame, and no update is needed.
  EXPECT_EQ(observer.dataNotices, 2);
  ASSERT_EQ(session->GetReceivedData().size(), 2u);
  EXPECT_EQ(session->GetReceivedData()[1]->GetSize(), 1u);
  session->ClearReceivedData();
  EXPECT_TRUE(session->GetReceivedData().empty());
  session->RemoveObserver(&observer);

  // Counts living instances through a pointer to a counter outside, so the count can still be read
  // after the session has destroyed the object.
  struct CCounted : CSessionOwnedObject
  {
    int* alive;
    explicit CCounted(int* alive) : alive(alive) { ++*alive; }
    ~CCounted() override { --*alive; }
  };
  int alive = 0;
  session->SetOwnedObject(std::make_unique<CCounted>(&alive));
  session->SetOwnedObject(std::make_unique<CCounted>(&alive));
  // The session owns the object: setting a second one destroys the first, and destroying the
  // session destroys the last.
  EXPECT_EQ(alive, 1);
  session.reset();
  EXPECT_EQ(alive, 0);

  // The local transport searches nothing.
  std::unique_ptr<CSession> searching = MakeLocalSession();
  // The requested type comes back even though no search starts, so the answer alone does not tell
  // whether a search is running.
  EXPECT_EQ(searching->StartLocalGameSearch(SESSION_TYPE_HOST), SESSION_TYPE_HOST);
  EXPECT_FALSE(searching->IsSearchingLocalGames());
  EXPECT_TRUE(searching->UpdateLocalGameSearch().empty());
  searching->StopLocalGameSearch();
}

namespace
{
// The host's list of control commands as message 18 carries it.
CByteBlob ListOf(const std::vector<int32_t>& values)
{
  CommandList commands;
  for (const int32_t value : values)
    commands.push_back(std::make_unique<CRecordingCommand>(value));
  // The payload holds a serialized form, so the commands can be destroyed on return.
  return WriteCommandListPayload(commands);
}

// A kind that no table holds.
class CUnknownKindCommand : public CCommand
{
public:
  CUnknownKindCommand() : CCommand(KEYWORD_DECISION, false, 0, 0) {}
  int32_t GetType() const override { return KEYWORD_DECISION; }
  bool IsControlCommand() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  // Answers true so that a list holding this command fails because its kind cannot be read, not
  // because a validity check refuses it.
  bool IsValid() const override { return true; }
};

// Marks every update of the session that follows a run: a run raises the connection-lost flag, which the next
// update tells as event 3 (-1 in the trace); entering the running state shows as -2.
class CReplayTrace : public CSessionInfoObserver
{
public:
  // Takes over the static callback, so a test using this trace cannot set one of its own beside
  // it. The session must outlive the trace, whose destructor still calls it.
  explicit CReplayTrace(CSession& session) : m_Session(session)
  {
    session.AddObserver(this);
    CRecordingCommand::s_OnExecute = [this](const CRecordingCommand& command)
    {
      trace.push_back(command.value);
      m_Session.SetConnectionLost();
    };
  }
  ~CReplayTrace() override { m_Session.RemoveObserver(this); }
  void OnSessionInfo(int32_t event) override
  {
    // A lost connection also raises a second event, which is ignored here, so each update that
    // finds the flag set leaves exactly one -1.
    if (event == SESSION_EVENT_CONNECTION_LOST)
      trace.push_back(-1);
    else if (event == SESSION_EVENT_STARTED)
      trace.push_back(-2);
  }

  std::vector<int32_t> trace;

private:
  CSession& m_Session;
};
} // namespace

// RequestSynch replays the host's list, then runs the held commands, then enters the game. During
// the replay it updates the session after every fifth command, so a long list does not starve it.
TEST_F(SessionTest, AJoinerReplaysTheHostsListPumpingAfterEveryFifthThenRunsWhatArrived)
{
  RecordingLog log{LOG_KESTREL_ERROR, LOG_KERNEL_RELEASE};
  std::unique_ptr<CSession> session = MakeLocalSession("joiner");
  session->SetState(SESSION_AWAITING_GAME_STATE);
  session->SetSynchData(std::make_unique<CByteBlob>(ListOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})));
  CommandList& held = session->GetConnection()->GetHeldCommands();
  held.push_back(std::make_unique<CRecordingCommand>(101));
  held.push_back(Recording(102, 0, 77));
  held.push_back(std::make_unique<CControlCommand>());
  // The host's list runs without the check, what arrived meanwhile with it.
  CRecordingCommand::s_Refused = {3, 102};
  CReplayTrace replay(*session);
  // Raising the flag beforehand makes the update at the start of the request visible as the
  // leading -1 of the trace.
  session->SetConnectionLost();

  session->RequestSynch();
  // The flag raised by commands 1 to 5 is told once, by the update after 5, and likewise after 10.
  // Commands 11 and 12 make no full five, so theirs waits until the session is in game (-2) and is
  // told by the closing update. Command 3 runs although it is refused; the held 102 does not.
  EXPECT_EQ(replay.trace, (std::vector<int32_t>{-1, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10, -1, 11, 12, 101, -2, -1}));
  EXPECT_EQ(session->GetState(), SESSION_IN_GAME);
  EXPECT_TRUE(session->GetConnection()->GetHeldCommands().empty());
  // The list holds the host's commands and what arrived of the control kind.
  const CommandList& controls = session->GetControlCommands();
  // Twelve commands come from the host, kept whatever their kind, plus the held control command.
  // The held recording command 101 ran but is not of the control kind, so it is not kept.
  ASSERT_EQ(controls.size(), 13u);
  EXPECT_EQ(static_cast<const CRecordingCommand&>(*controls[11]).value, 12);
  EXPECT_EQ(controls[11]->GetSourceName(), "joiner");
  EXPECT_EQ(controls[12]->GetType(), KEYWORD_STARTGAME);
  const std::vector<std::string> lines = log.TrimmedTexts();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "REQUESTING SYNCH");
  EXPECT_EQ(lines.back(), "REQUESTING SYNCHED");
  EXPECT_EQ(CountLines(log, "Atempted to execute invalid order with stamp 77"), 1u);

  // The list is used up: a second request in a later wait replays nothing.
  replay.trace.clear();
  session->SetState(SESSION_AWAITING_GAME_STATE);
  session->RequestSynch();
  // Entering the running state is all that is left. No command runs, so the flag is not raised and
  // no -1 follows.
  EXPECT_EQ(replay.trace, (std::vector<int32_t>{-2}));
}

// A missing list counts as an empty game, so the held commands run and the session enters it. In
// any other state the request logs its first line and changes nothing, and inside a command it
// does not even log.
TEST_F(SessionTest, ARequestRunsWhatArrivedEvenWithoutAListAndOnlyWhileAwaitingIt)
{
  const struct
  {
    const char* what;
    int32_t state;
    bool insideACommand;
    std::vector<int32_t> runs;
    int32_t stateAfter;
    std::vector<std::string> lines;
  } cases[] = {
      {"no list", SESSION_AWAITING_GAME_STATE, false, {101}, SESSION_IN_GAME,
       {"REQUESTING SYNCH", "Connected with previously empty gamestate"}},
      {"not awaiting it", SESSION_CONNECTED, false, {}, SESSION_CONNECTED, {"REQUESTING SYNCH"}},
      {"inside a command", SESSION_AWAITING_GAME_STATE, true, {0}, SESSION_AWAITING_GAME_STATE, {}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    CRecordingCommand::Reset();
    std::unique_ptr<CSession> session = MakeLocalSession();
    session->SetState(c.state);
    session->GetConnection()->GetHeldCommands().push_back(std::make_unique<CRecordingCommand>(101));
    // Created after the state is set, so the exact comparison of lines sees what the request logs
    // and nothing from the setup.
    RecordingLog log{LOG_KERNEL_RELEASE};
    if (c.insideACommand)
    {
      CRecordingCommand::s_OnExecute = [&](const CRecordingCommand&) { session->RequestSynch(); };
      // An asynchronous command is used because posted ones do not run in this state, so the
      // callback would not be reached.
      DeliverAsynchronously(*session, Recording(0, 0));
      session->ExecuteCommands();
    }
    else
      session->RequestSynch();
    EXPECT_EQ(CRecordingCommand::Values(), c.runs);
    EXPECT_EQ(session->GetState(), c.stateAfter);
    EXPECT_EQ(log.TrimmedTexts(), c.lines);
  }
}

// A list must read completely before its first command runs. Any failure puts the session into the
// over state, with nothing executed and nothing kept.
TEST_F(SessionTest, AListThatDoesNotReadEndsTheJoin)
{
  const CByteBlob list = ListOf({1, 2, 3});
  CommandList unknown;
  unknown.push_back(std::make_unique<CRecordingCommand>(1));
  // The unreadable command stands between two readable ones, so running commands while reading
  // would show up as a run of 1.
  unknown.push_back(std::make_unique<CUnknownKindCommand>());
  unknown.push_back(std::make_unique<CRecordingCommand>(2));
  CByteBlob trailing = list;
  // All three commands still read here. The extra byte alone makes the payload invalid, so the
  // reader has to check that it reached the end.
  trailing.Append(uint8_t{0});
  std::vector<std::pair<std::string, CByteBlob>> cases{
      {"an unknown kind", WriteCommandListPayload(unknown)},
      {"a byte after the list", trailing},
      {"another payload", WriteNamePayload("Ann")},
  };
  // Goes through every proper prefix, from the empty payload to one byte short. The full length is
  // left out because it reads correctly.
  for (uint32_t length = 0; length < list.GetSize(); ++length)
    cases.emplace_back("cut at " + std::to_string(length), CByteBlob(list.GetData(), length));
  for (const auto& [what, payload] : cases)
  {
    SCOPED_TRACE(what);
    CRecordingCommand::Reset();
    RecordingLog log{LOG_KESTREL_ERROR, LOG_KERNEL_RELEASE};
    std::unique_ptr<CSession> session = MakeLocalSession();
    session->SetState(SESSION_AWAITING_GAME_STATE);
    session->SetSynchData(std::make_unique<CByteBlob>(payload));
    session->GetConnection()->GetHeldCommands().push_back(std::make_unique<CRecordingCommand>(101));
    session->RequestSynch();
    EXPECT_EQ(session->GetState(), SESSION_OVER);
    // Command 101 in the held list must not run either, since it would act on a game state that
    // was never built.
    EXPECT_TRUE(CRecordingCommand::s_Runs.empty());
    EXPECT_TRUE(session->GetControlCommands().empty());
    EXPECT_EQ(CountLines(log, "The game state from the host does not read: leaving the session"), 1u);
    EXPECT_EQ(CountLines(log, "REQUESTING SYNCHED"), 0u);
    // The over state makes the next update answer false, which tells the caller that the session
    // has ended.
    EXPECT_FALSE(session->ExecuteCommands());
  }
}
