/*
 * Tests the network client against real ENet traffic on the loopback address. The other end is a
 * real host session pumped on its own thread (SHost), a scripted CFakeHost or a raw peer, while
 * the clients run on the test's thread and advance only when the test pumps them. Each command
 * that runs is entered in CRunLog under the name of its session, and the tests compare these logs
 * between machines. A client joins in two steps: Connect brings it to the state awaiting the game,
 * and RequestSynch replays the game state and sets it running. Host state is read or changed
 * through the host's thread, so tests wait for conditions instead of counting frames.
 */
#include "net/networkclient.h"

#include "kestrellib/net/networktesting.h"
#include "kestrellib/net/sessiontesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace nettest;

namespace
{
// Keeps the order of the runs but drops identity and sender, for tests that care only about what
// ran and when.
std::vector<int32_t> Values(const std::vector<SRun>& runs)
{
  std::vector<int32_t> values;
  for (const SRun& run : runs)
    values.push_back(run.value);
  return values;
}

// Looks the value up in the log of the session with this name. It is false both when the command
// has not arrived yet and when it was refused, so a negative check needs something else to wait
// for first.
bool Ran(const std::string& machine, int32_t value)
{
  const std::vector<int32_t> values = Values(CRunLog::Get().Of(machine));
  return std::find(values.begin(), values.end(), value) != values.end();
}

// A host session pumped on its own thread.
struct SHost
{
  // Members are initialized in the order they are declared: the port is read before the thread
  // starts, while no one else can touch the session.
  explicit SHost(const CVersion& version = CVersion("test"), std::function<void(CSession&)> everyUpdate = {})
      : session(MakeHost("host", version)), port(session->GetPort()),
        thread(std::make_unique<CSessionThread>(session.get(), std::move(everyUpdate)))
  {
  }
  // The thread must stop before the session it pumps is destroyed.
  ~SHost() { thread.reset(); }

  // Something of the host's, read on its thread.
  template <typename Read> auto Get(Read read)
  {
    // The result starts as an empty value and is filled in by the host's thread, so its type must
    // be default constructible and assignable. If Run fails, the empty value is returned along
    // with a test failure.
    decltype(read(*session)) value{};
    EXPECT_TRUE(thread->Run([&](CSession& host) { value = read(host); }));
    return value;
  }

  // The declaration order matters: port and thread are initialized from session, and destruction
  // in reverse order takes the session last.
  std::unique_ptr<CSession> session;
  uint16_t port;
  std::unique_ptr<CSessionThread> thread;
};

class NetworkClientTest : public ::testing::Test
{
protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs without a working
  // network.
  void SetUp() override { ASSERT_TRUE(InitializeNetwork()); }

  // A client that has joined and replayed the game state: running.
  std::unique_ptr<CSession> Join(const CString& name, uint16_t port)
  {
    // EXPECT is used because ASSERT returns without a value and so does not compile in a function
    // that returns one. A failed join therefore shows up here and the test goes on.
    std::unique_ptr<CSession> client = MakeClient(name, port);
    EXPECT_TRUE(client->Connect(0));
    EXPECT_EQ(client->GetState(), SESSION_AWAITING_GAME_STATE);
    client->RequestSynch();
    EXPECT_EQ(client->GetState(), SESSION_IN_GAME);
    return client;
  }

  // Clients have no thread of their own: one that is left out of the list neither receives nor
  // runs anything while this waits. Each round gives every listed client one ExecuteCommands, in
  // list order.
  static bool PumpUntil(std::initializer_list<CSession*> clients, const std::function<bool()>& done)
  {
    return WaitUntil(done,
                     [&]
                     {
                       for (CSession* client : clients)
                         client->ExecuteCommands();
                     });
  }
  // Only sleeps between checks, so it suits conditions that another thread brings about, such as
  // the host's. One that depends on a client would never come true here, because nothing pumps it.
  static bool WaitFor(const std::function<bool()>& done)
  {
    return WaitUntil(done, [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
  }

  // Hosts log from their own threads at the same time. Keeping only the lines of the calling
  // thread makes the client's lines comparable as an exact list.
  std::vector<std::string> MainLines() const { return m_Log.TextsOf(std::this_thread::get_id()); }

  SNetworkCommands m_Commands;
  CClockSystem m_System;
  CThreadLog m_Log;
};
} // namespace

TEST_F(NetworkClientTest, ClientsJoinAndEveryMachineRunsTheSameCommandsInTheSameOrder)
{
  SHost host;
  std::unique_ptr<CSession> a = Join("a", host.port);
  std::unique_ptr<CSession> b = Join("b", host.port);
  // The host is machine 1, so joiners are numbered from 2. The first of them becomes the
  // successor, and a later one does not take that from it.
  EXPECT_EQ(a->GetMachineId(), 2);
  EXPECT_TRUE(a->IsSuccessor());
  EXPECT_EQ(b->GetMachineId(), 3);
  EXPECT_FALSE(b->IsSuccessor());
  EXPECT_EQ(b->GetMachines(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(b->GetAddress(), Loopback());
  // a joined before b, so it learns of machine 3 from a later message and has to be pumped to take
  // it.
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return a->GetMachines() == std::vector<int32_t>{1, 2, 3}; }));
  EXPECT_EQ(host.Get([](CSession& h) { return h.GetMachines(); }), (std::vector<int32_t>{1, 2, 3}));
  // The host's view of where a is, read on its thread; the targeted command below needs this
  // address and port.
  const uint32_t aAddress = host.Get([](CSession& h) { return h.GetMachineAddress(2); });
  const uint16_t aPort = host.Get([](CSession& h) { return h.GetMachinePort(2); });

  // Ten frames: two commands of the host, two of the first client, one of the second.
  for (int32_t frame = 0; frame < 10; ++frame)
  {
    // Frame n uses the values 5n to 5n+4, so each value tells its poster. Frame 3 has 15 and 16
    // from the host, 17 and 18 from a, and 19 from b.
    const int32_t first = frame * 5;
    ASSERT_TRUE(host.thread->Run(
        [&](CSession& h)
        {
          h.PostCommand(std::make_unique<CLoggedCommand>(first));
          h.PostCommand(std::make_unique<CLoggedCommand>(first + 1));
        }));
    a->PostCommand(std::make_unique<CLoggedCommand>(first + 2));
    a->PostCommand(std::make_unique<CLoggedCommand>(first + 3));
    b->PostCommand(std::make_unique<CLoggedCommand>(first + 4));
    a->ExecuteCommands();
    b->ExecuteCommands();
  }
  // Target-asynchronous: the host's to the first client, the second client's to the host.
  ASSERT_TRUE(host.thread->Run([&](CSession& h) { h.PostCommand(std::make_unique<CDirectCommand>(1000, aAddress, aPort)); }));
  // Posted by a client without a target, a direct command goes to the host alone and is not passed
  // on to a.
  b->PostCommand(std::make_unique<CDirectCommand>(2000));
  // Ten frames of five commands give 50 on every machine. The host has 2000 on top and a has 1000,
  // hence 51 for both, while b stays at 50.
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [] {
    return CRunLog::Get().CountOf("host") == 51 && CRunLog::Get().CountOf("a") == 51 &&
           CRunLog::Get().CountOf("b") == 50;
  }));
  // Nothing runs twice.
  for (int frame = 0; frame < 3; ++frame)
  {
    a->ExecuteCommands();
    b->ExecuteCommands();
  }
  EXPECT_EQ(CRunLog::Get().CountOf("a"), 51u);
  EXPECT_EQ(CRunLog::Get().CountOf("b"), 50u);

  // The host's log is the reference for the clients. The two direct commands are left out, since
  // each ran on one machine only.
  std::vector<SRun> expected;
  for (const SRun& run : CRunLog::Get().Of("host"))
    if (run.value < 1000)
      expected.push_back(run);
  ASSERT_EQ(expected.size(), 50u);
  for (size_t i = 0; i < expected.size(); ++i)
  {
    SCOPED_TRACE(i);
    // Numbered by the host in the order all run; sent by who posted it.
    EXPECT_EQ(expected[i].identity, i + 1);
    // The remainder gives the poster: 17 % 5 is 2, so machine 2 sent it; 0 and 1 stand for the
    // host, 4 for machine 3.
    const int32_t slot = expected[i].value % 5;
    EXPECT_EQ(expected[i].sender, slot < 2 ? 1 : slot < 4 ? 2 : 3);
  }
  // How the posts of the three machines interleave depends on timing, so the values are sorted
  // first; this shows that each of 0 to 49 ran exactly once.
  std::vector<int32_t> values = Values(expected);
  std::sort(values.begin(), values.end());
  for (int32_t i = 0; i < 50; ++i)
    EXPECT_EQ(values[static_cast<size_t>(i)], i);
  for (const char* machine : {"a", "b"})
  {
    SCOPED_TRACE(machine);
    std::vector<SRun> runs;
    for (const SRun& run : CRunLog::Get().Of(machine))
      if (run.value < 1000)
        runs.push_back(run);
    // Compares whole runs, so value, identity and sender must agree at every position, not just
    // the set of values.
    EXPECT_EQ(runs, expected);
  }
  EXPECT_TRUE(Ran("a", 1000));
  EXPECT_FALSE(Ran("host", 1000) || Ran("b", 1000));
  EXPECT_TRUE(Ran("host", 2000));
  EXPECT_FALSE(Ran("a", 2000) || Ran("b", 2000));
  // The clients follow the host's tick.
  EXPECT_GT(a->GetCurrentTick(), 0);
}

TEST_F(NetworkClientTest, TheClientFollowsTheHostsMessages)
{
  // Session messages carry a signed value; the cast keeps the bits of the address, and the client
  // reads them back as unsigned.
  const int32_t address = static_cast<int32_t>(Loopback());
  // The fake host plays the join from a fixed list. All of it has been applied when Connect
  // returns: id 2, machines 1 and 2, the successor with its address, and tick 40.
  CFakeHost fake({MakeSessionMessage(SESSION_MESSAGE_MACHINE_ID, 2), MakeSessionMessage(SESSION_MESSAGE_ADD_MACHINE, 1),
                  MakeSessionMessage(SESSION_MESSAGE_ADD_MACHINE, 2), MakeSessionMessage(SESSION_MESSAGE_SUCCESSOR, 2),
                  MakeSessionMessage(SESSION_MESSAGE_SUCCESSOR_ADDRESS, address),
                  MakeSessionMessage(SESSION_MESSAGE_TICK_RESET, 40), MakeSessionMessage(SESSION_MESSAGE_GAME_STATE, 0)});
  std::unique_ptr<CSession> client = MakeClient("client", fake.GetPort());
  CRecordingObserver observer;
  client->AddObserver(&observer);
  ASSERT_TRUE(client->Connect(0));
  EXPECT_EQ(client->GetState(), SESSION_AWAITING_GAME_STATE);
  EXPECT_EQ(client->GetMachineId(), 2);
  EXPECT_EQ(client->GetMachines(), (std::vector<int32_t>{1, 2}));
  // The successor message named machine 2, which is this client's own id.
  EXPECT_TRUE(client->IsSuccessor());
  EXPECT_EQ(client->GetAddress(), Loopback());
  EXPECT_EQ(client->GetCurrentTick(), 40);
  EXPECT_EQ(client->GetSynchData(), nullptr);
  const std::vector<std::string> lines = MainLines();
  // Each line only has to be present; neither the order nor further lines matter here.
  for (const char* line : {"Found server...", "Requesting machine id", "ASYNCHRONOUSLY_CONNECTED", "Tick reset to 40",
                           "Reading Game State", "WAITING FOR SYNCHCOMPLETE", "Connection Succeeded"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  client->RequestSynch();
  EXPECT_EQ(client->GetState(), SESSION_IN_GAME);
  EXPECT_EQ(observer.events, (std::vector<int32_t>{SESSION_EVENT_AWAITING_GAME_STATE, SESSION_EVENT_STARTED}));

  CVersion other("other");
  other.SetData(7);
  const CByteBlob otherVersion = MakeVersionMessage(other);
  const CByteBlob appBytes = MakeApplicationMessage(CByteBlob("xyz", 3));
  // The steps build on each other and must stay in this order. The tick was reset to 40, so an
  // announced 40 moves it to 41, and the announced 100 then sets 100. Machines 1 and 2 gain 3 and
  // 4, then lose 3 and 1, which leaves 2 and 4. The version check compares with the version packet
  // of the step before it.
  const struct
  {
    const char* what;
    std::vector<std::pair<int, CByteBlob>> packets;
    std::function<bool()> done;
  } steps[] = {
      {"a tick equal to the last announced advances by one",
       {{1, MakeSessionMessage(SESSION_MESSAGE_TICK, 40)}},
       [&] { return client->GetCurrentTick() == 41; }},
      {"then the tick it named",
       {{1, MakeSessionMessage(SESSION_MESSAGE_TICK, 41)}, {1, MakeSessionMessage(SESSION_MESSAGE_TICK, 100)}},
       [&] { return client->GetCurrentTick() == 100; }},
      {"machines come and go",
       {{1, MakeSessionMessage(SESSION_MESSAGE_ADD_MACHINE, 3)},
        {1, MakeSessionMessage(SESSION_MESSAGE_ADD_MACHINE, 4)},
        {1, MakeSessionMessage(SESSION_MESSAGE_MACHINE_LEFT, 3)},
        {1, MakeSessionMessage(SESSION_MESSAGE_REMOVE_MACHINE, 1)}},
       [&] { return client->GetMachines() == std::vector<int32_t>{2, 4}; }},
      {"another successor", {{1, MakeSessionMessage(SESSION_MESSAGE_SUCCESSOR, 4)}, {1, MakeSessionMessage(SESSION_MESSAGE_SUCCESSOR_ADDRESS, 9)}},
       [&] { return client->GetAddress() == 9u; }},
      {"application data", {{1, otherVersion}, {1, appBytes}}, [&] { return client->GetReceivedData().size() == 2; }},
      {"a version check against the first data", {{1, MakeSessionMessage(SESSION_MESSAGE_VERSION_CHECK, 0)}},
       [&] { return client->GetState() == SESSION_VERSION_DIFFERS; }},
      {"a machine id leaves a session of another version as it is",
       {{1, MakeSessionMessage(SESSION_MESSAGE_MACHINE_ID, 5)}},
       [&] { return client->GetMachineId() == 5 && client->GetState() == SESSION_VERSION_DIFFERS; }},
      {"the end", {{1, MakeSessionMessage(SESSION_MESSAGE_ENDED, 0)}},
       [&] { return client->GetState() == SESSION_ENDED_BY_HOST; }},
  };
  for (const auto& step : steps)
  {
    SCOPED_TRACE(step.what);
    // Session messages travel on channel 1; channel 0 is for commands.
    for (const auto& [channel, bytes] : step.packets)
      fake.Send(channel, bytes);
    // Fatal on purpose: after a step that never completes, the later ones would start from the
    // wrong state.
    ASSERT_TRUE(WaitUntil(step.done, [&] { client->GetConnection()->Poll(0); }));
  }
  // Once raised, the successor flag stays.
  EXPECT_TRUE(client->IsSuccessor());
  EXPECT_EQ(client->GetPeerVersion(), other);
  // The version packet counts as received data too, so there are two notices and "xyz" is the
  // second entry.
  EXPECT_EQ(observer.dataNotices, 2);
  EXPECT_EQ(std::string(client->GetReceivedData()[1]->GetData(), client->GetReceivedData()[1]->GetData() + 3), "xyz");
  // Once the host has ended the session, ExecuteCommands reports false.
  EXPECT_FALSE(client->ExecuteCommands());
  client->RemoveObserver(&observer);
}

TEST_F(NetworkClientTest, CommandsFromTheHostGoWhereTheStateSays)
{
  CFakeHost fake({MakeSessionMessage(SESSION_MESSAGE_MACHINE_ID, 2), MakeSessionMessage(SESSION_MESSAGE_GAME_STATE, 0)});
  std::unique_ptr<CSession> client = MakeClient("client", fake.GetPort());
  ASSERT_TRUE(client->Connect(0));
  CSessionConnection& transport = *client->GetConnection();
  // Where a received command ends up. DROPPED has no list of its own: the log line is its only
  // trace.
  enum EWhere
  {
    DUE,
    HELD,
    ASYNCHRONOUS,
    DROPPED
  };
  // Running states make a command due whether it is asynchronous or not, and SESSION_CONNECTED
  // holds both kinds. Only while awaiting the game state does the flag matter: an ordinary command
  // is held until the replay, an asynchronous one goes to a list of its own. The states after an
  // end drop what comes.
  const struct
  {
    int32_t state;
    bool asynchronous;
    EWhere where;
  } cases[] = {
      {SESSION_RUNNING, false, DUE},          {SESSION_IN_GAME, false, DUE},
      {SESSION_IN_GAME, true, DUE},           {SESSION_REQUEST_SENT, false, DUE},
      {SESSION_JOINED_RUNNING_GAME, false, DUE}, {SESSION_RUNNING_QUIETLY, false, DUE},
      {SESSION_CONNECTED, false, HELD},       {SESSION_CONNECTED, true, HELD},
      {SESSION_AWAITING_GAME_STATE, false, HELD}, {SESSION_AWAITING_GAME_STATE, true, ASYNCHRONOUS},
      {SESSION_DISCONNECTED, false, DROPPED}, {SESSION_VERSION_DIFFERS, false, DROPPED},
      {SESSION_ENDED_BY_HOST, false, DROPPED},
  };
  int32_t value = 0;
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.state << (c.asynchronous ? " asynchronous" : ""));
    // Nothing is executed in this test, so the lists empty only here. Without this the counts of
    // one case would spill into the next.
    transport.GetDueCommands().clear();
    transport.GetHeldCommands().clear();
    transport.GetAsynchronousCommands().clear();
    m_Log.Clear();
    // The state is set directly instead of being reached through messages, so each case depends on
    // the state alone.
    client->SetState(c.state);
    ++value;
    if (c.asynchronous)
      fake.Send(0, WriteCommandBytes(CDirectCommand(value)));
    else
      fake.Send(0, WriteCommandBytes(CLoggedCommand(value)));
    // Counts the drop line as well; a dropped command enters no list, and the wait would otherwise
    // run out.
    const auto landed = [&]
    {
      return transport.GetDueCommands().size() + transport.GetHeldCommands().size() +
                 transport.GetAsynchronousCommands().size() + m_Log.CountStarting("Dropped command") >
             0;
    };
    ASSERT_TRUE(WaitUntil(landed, [&] { transport.Poll(0); }));
    EXPECT_EQ(transport.GetDueCommands().size(), c.where == DUE ? 1u : 0u);
    EXPECT_EQ(transport.GetHeldCommands().size(), c.where == HELD ? 1u : 0u);
    EXPECT_EQ(transport.GetAsynchronousCommands().size(), c.where == ASYNCHRONOUS ? 1u : 0u);
    EXPECT_EQ(m_Log.CountStarting("Dropped command"), c.where == DROPPED ? 1u : 0u);
  }
  // Polling only sorts commands into lists; running them takes ExecuteCommands.
  EXPECT_EQ(CRunLog::Get().Total(), 0u);
}

TEST_F(NetworkClientTest, AKickedClientEndsDisconnectedAndNothingItSendsRuns)
{
  SHost host;
  std::unique_ptr<CSession> a = Join("a", host.port);
  std::unique_ptr<CSession> b = Join("b", host.port);
  CRecordingObserver observer;
  a->AddObserver(&observer);
  ASSERT_TRUE(host.thread->Run([](CSession& h) { h.KickMachine(2); }));
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return a->GetState() == SESSION_DISCONNECTED; }));
  // The observer was added after the join, so the kick is all it saw, told once.
  EXPECT_EQ(observer.events, (std::vector<int32_t>{SESSION_EVENT_DISCONNECTED}));

  // 7 is posted from the kicked client before 8 from the remaining one. The wait for 8 on both the
  // host and b gives the test a point at which to look for 7.
  a->PostCommand(std::make_unique<CLoggedCommand>(7));
  b->PostCommand(std::make_unique<CLoggedCommand>(8));
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [] { return Ran("b", 8) && Ran("host", 8); }));
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return b->GetMachines() == std::vector<int32_t>{1, 3}; }));
  EXPECT_EQ(Values(CRunLog::Get().Of("host")), std::vector<int32_t>{8});
  EXPECT_TRUE(CRunLog::Get().Of("a").empty());
  // The host forgets the address on its own thread, so this is waited for and not read once.
  EXPECT_TRUE(WaitFor([&] { return host.Get([](CSession& h) { return h.GetMachineAddress(2); }) == CSessionConnection::NO_MACHINE_ADDRESS; }));
  a->RemoveObserver(&observer);
}

// A machine whose session ends says so: its peers lose it at once, not after their time-out of half a minute and
// more, which is three times the wait here.
TEST_F(NetworkClientTest, AMachineWhoseSessionEndsIsLostToItsPeersAtOnce)
{
  // Held by pointer so that the host can be ended in the middle of the test.
  auto host = std::make_unique<SHost>();
  std::unique_ptr<CSession> a = Join("a", host->port);
  std::unique_ptr<CSession> b = Join("b", host->port);
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return b->GetMachines() == std::vector<int32_t>{1, 2, 3}; }));

  // No Disconnect is called first: destroying the session is what has to tell the peers.
  a.reset();
  ASSERT_TRUE(PumpUntil({b.get()}, [&] { return b->GetMachines() == std::vector<int32_t>{1, 3}; }));
  EXPECT_EQ(host->Get([](CSession& h) { return h.GetMachines(); }), (std::vector<int32_t>{1, 3}));
  // The host also keeps the ids of machines it lost, for its owner to collect.
  EXPECT_EQ(host->Get([](CSession& h) { return h.TakeLostMachines(); }), std::vector<int32_t>{2});

  CRecordingObserver observer;
  b->AddObserver(&observer);
  // Stops the host's thread first and then destroys its session, which tells b that it is gone.
  host.reset();
  ASSERT_TRUE(PumpUntil({b.get()}, [&] { return !observer.events.empty(); }));
  // The wait ends after the first round that brings any event, so both have to be raised within
  // one round, in this order.
  EXPECT_EQ(observer.events, (std::vector<int32_t>{SESSION_EVENT_CONNECTION_LOST, SESSION_EVENT_CONNECTION_LOST_AFTER}));
  b->RemoveObserver(&observer);
}

TEST_F(NetworkClientTest, BannedOtherVersionsAndClosedPortsDoNotJoin)
{
  // Banned: message 20 answers the request.
  {
    SHost host;
    std::unique_ptr<CSession> a = Join("a", host.port);
    ASSERT_TRUE(host.thread->Run([](CSession& h) { h.BanMachine(2); }));
    std::unique_ptr<CSession> banned = MakeClient("banned", host.port);
    // The request is answered, so Connect returns true although the client is refused; the state
    // carries the outcome.
    EXPECT_TRUE(banned->Connect(0));
    EXPECT_EQ(banned->GetState(), SESSION_BANNED);
    // The ban keeps the new session out but does not remove machine 2, which was banned while
    // already a member.
    EXPECT_EQ(host.Get([](CSession& h) { return h.GetMachines(); }), (std::vector<int32_t>{1, 2}));
  }
  // Another version: the query tells, and the session does not connect.
  {
    CVersion hostVersion("one");
    hostVersion.SetExecutable(3);
    SHost host(hostVersion);
    // Both clients only ask. With the host's own version the state stays not connected, because
    // the query is not a join; with another version it changes to say so.
    const struct
    {
      CVersion version;
      int32_t state;
    } cases[] = {{hostVersion, SESSION_NOT_CONNECTED}, {CVersion("two"), SESSION_VERSION_DIFFERS}};
    for (const auto& c : cases)
    {
      SCOPED_TRACE(c.version.GetName().GetString());
      std::unique_ptr<CSession> client = MakeClient("asking", host.port, c.version);
      // The lines are compared as a whole list below, so those logged before the query must go.
      m_Log.Clear();
      EXPECT_EQ(client->ConnectAndWait(1), SESSION_TYPE_HOST);
      EXPECT_EQ(client->GetState(), c.state);
      std::vector<std::string> expected{"Type received 0", "Version message received"};
      if (c.state == SESSION_VERSION_DIFFERS)
      {
        EXPECT_EQ(client->GetPeerVersion(), hostVersion);
        // The host's version comes first with the executable number 3 set above, then the client's
        // own with 0. These lines stand between the version message and the repeated type lines.
        for (const std::string& line : std::vector<std::string>{
                 "Bad bad version", "Other Version " + hostVersion.ToString().GetString(), "exe: 3", "file: 0",
                 "My Version " + c.version.ToString().GetString(), "exe: 0", "file: 0"})
          expected.push_back(line);
      }
      expected.push_back("Type received 0");
      expected.push_back("Type received 3");
      EXPECT_EQ(MainLines(), expected);
    }
    // The query comes first and finds the difference. Connect then returns false, and the host's
    // machine list shows that no join took place.
    std::unique_ptr<CSession> other = MakeClient("other", host.port, CVersion("two"));
    other->ConnectAndWait(1);
    EXPECT_FALSE(other->Connect(0));
    EXPECT_EQ(other->GetState(), SESSION_VERSION_DIFFERS);
    EXPECT_TRUE(m_Log.Contains("Not connecting: the host runs another version"));
    EXPECT_EQ(host.Get([](CSession& h) { return h.GetMachines(); }), (std::vector<int32_t>{1}));
  }
  // A closed port: no answer within the time-out.
  {
    // The zeroed address has port 0, so the system picks a free port. It is read from the socket
    // and the host destroyed again, which leaves a port number that was just free and has no
    // listener.
    ENetAddress address{};
    address.host = Loopback();
    ENetHost* reserved = enet_host_create(&address, 1, 2, 0, 0);
    ASSERT_NE(reserved, nullptr);
    ENetAddress bound{};
    enet_socket_get_address(reserved->socket, &bound);
    enet_host_destroy(reserved);
    std::unique_ptr<CSession> client = MakeClient("alone", bound.port);
    m_Log.Clear();
    EXPECT_FALSE(client->Connect(0));
    EXPECT_EQ(client->GetState(), SESSION_NOT_CONNECTED);
    EXPECT_TRUE(m_Log.Contains("Connection Failed"));
  }
}

TEST_F(NetworkClientTest, AClientBuiltFromAConfigurationReachesItsHostByNumber)
{
  SHost host;
  const CSessionConfiguration configuration("configured", "", host.port, "", Loopback(), SESSION_TYPE_CLIENT,
                                            SESSION_KIND_CLIENT, 0, CVersion("test"));
  // Only Connect is called, without RequestSynch, so the client stops at awaiting the game state.
  // Id 2 shows that the host took it as its first joiner.
  CSession client(configuration);
  EXPECT_EQ(client.GetAddress(), Loopback());
  EXPECT_EQ(client.GetHostAddress(), Loopback());
  ASSERT_TRUE(client.Connect(0));
  EXPECT_EQ(client.GetState(), SESSION_AWAITING_GAME_STATE);
  EXPECT_EQ(client.GetMachineId(), 2);
}

TEST_F(NetworkClientTest, AClientIgnoresEveryPeerButItsHost)
{
  SHost host;
  std::unique_ptr<CSession> a = Join("a", host.port);
  // A client has a bound socket as well. Its port is read here so that the raw peer can reach the
  // client directly, past the host.
  ENetAddress own{};
  enet_socket_get_address(a->GetConnection()->GetHost()->socket, &own);
  CRawPeer intruder;
  intruder.StartConnect(own.port);
  ASSERT_TRUE(WaitUntil([&] { return m_Log.CountStarting("Ignored a connection from") > 0; },
                        [&]
                        {
                          // ENet makes progress only while it is serviced, so both ends are pumped
                          // for the connection attempt to get through.
                          a->ExecuteCommands();
                          intruder.Pump();
                        }));
  // One packet for each channel: a command that would run as 66, and a session message that would
  // change the machine id to 9.
  intruder.Send(0, WriteCommandBytes(CLoggedCommand(66)));
  intruder.Send(1, MakeSessionMessage(SESSION_MESSAGE_MACHINE_ID, 9));
  // 5 serves as a marker: it goes by way of the host and runs on a while the intruder is still
  // being pumped, and the checks below follow it.
  a->PostCommand(std::make_unique<CLoggedCommand>(5));
  ASSERT_TRUE(WaitUntil([] { return Ran("a", 5); },
                        [&]
                        {
                          a->ExecuteCommands();
                          intruder.Pump();
                        }));
  EXPECT_EQ(Values(CRunLog::Get().Of("a")), std::vector<int32_t>{5});
  EXPECT_EQ(a->GetMachineId(), 2);
  EXPECT_EQ(a->GetState(), SESSION_IN_GAME);
}

TEST_F(NetworkClientTest, AJoinerReplaysTheHostsControlCommandsThenWhatArrivedMeanwhile)
{
  SHost host;
  // Posted with the flag set, these are control commands. The host keeps them, and a joiner gets
  // them as its game state.
  ASSERT_TRUE(host.thread->Run(
      [](CSession& h)
      {
        for (int32_t value = 1; value <= 12; ++value)
          h.PostCommand(std::make_unique<CLoggedCommand>(value, true));
      }));
  ASSERT_TRUE(WaitFor([] { return CRunLog::Get().CountOf("host") == 12; }));

  std::unique_ptr<CSession> joiner = MakeClient("joiner", host.port);
  ASSERT_TRUE(joiner->Connect(0));
  ASSERT_EQ(joiner->GetState(), SESSION_AWAITING_GAME_STATE);
  // The joiner is connected but has not replayed yet, so these three are held. 14 is not a control
  // command, and it still has to run here because it was sent after the join.
  ASSERT_TRUE(host.thread->Run(
      [](CSession& h)
      {
        h.PostCommand(std::make_unique<CLoggedCommand>(13, true));
        h.PostCommand(std::make_unique<CLoggedCommand>(14));
        h.PostCommand(std::make_unique<CLoggedCommand>(15, true));
      }));
  // Waiting for all three to be held fixes the starting point: nothing has run on the joiner and
  // the whole order is still to come.
  ASSERT_TRUE(PumpUntil({joiner.get()}, [&] { return joiner->GetConnection()->GetHeldCommands().size() == 3; }));
  EXPECT_TRUE(CRunLog::Get().Of("joiner").empty());
  // Replays 1 to 12 first and then the held 13 to 15. Running the held ones first would break the
  // order the host ran them in.
  joiner->RequestSynch();
  EXPECT_EQ(joiner->GetState(), SESSION_IN_GAME);
  EXPECT_EQ(Values(CRunLog::Get().Of("joiner")),
            (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));

  ASSERT_TRUE(host.thread->Run([](CSession& h) { h.PostCommand(std::make_unique<CLoggedCommand>(16)); }));
  // Both: the host sends its command before it runs it, and the joiner may run it first.
  ASSERT_TRUE(PumpUntil({joiner.get()}, [] {
    return CRunLog::Get().CountOf("joiner") == 16 && CRunLog::Get().CountOf("host") == 16;
  }));
  // Whole runs are equal, so replayed commands keep the identity and sender they had on the host.
  EXPECT_EQ(CRunLog::Get().Of("joiner"), CRunLog::Get().Of("host"));
  // 1 to 12 from the replay plus 13 and 15; 14 and 16 were posted without the flag, which gives
  // 14.
  EXPECT_EQ(joiner->GetControlCommands().size(), 14u);
}

namespace
{
// An answer to a logged command: valid on a machine once that machine has run the logged command of the value.
class CAnswerCommand : public TValueCommand<CAnswerCommand, KEYWORD_REQUEST>
{
public:
  using TValueCommand::TValueCommand;
  // The source name is the name of the session that holds the copy, so every machine judges by its
  // own log. The same answer can be valid on the client and not yet valid on the host.
  bool IsValid() const override { return Ran(GetSourceName().GetString(), value); }
  // Logged as the negative value so that it can be told from the command it answers: 7 is answered
  // by -7.
  void Execute() override { CRunLog::Get().Add(GetSourceName().GetString(), {-value, GetIdentity(), GetSenderMachineId()}); }
};
} // namespace

// The client answers the host's command as soon as it has run it, while the host still waits in its service: the
// host judges the answer on a game that has run its own command too, as every machine runs it, instead of losing
// it.
TEST_F(NetworkClientTest, AClientsAnswerToTheHostsCommandIsJudgedAfterTheHostRanItsCommand)
{
  // A received command is read through the prototype of its kind, so the kind must be registered
  // before any answer travels.
  GetCommandPrototypeTable().Register(std::make_unique<CAnswerCommand>());
  SHost host;
  std::unique_ptr<CSession> client = Join("client", host.port);
  // Each of the host's services now waits long for what may come.
  ASSERT_TRUE(host.thread->Run([](CSession& h) { h.GetConnection()->SetServiceTimeout(500); }));
  ASSERT_TRUE(host.thread->Run([](CSession& h) { h.PostCommand(std::make_unique<CLoggedCommand>(7)); }));
  // The client can have run 7 before the host has, because the host sends a command before it runs
  // it. The answer is posted in that gap.
  ASSERT_TRUE(PumpUntil({client.get()}, [] { return Ran("client", 7); }));
  client->PostCommand(std::make_unique<CAnswerCommand>(7));
  // The client runs its own answer only after the host has accepted it and sent it round. Judged
  // on arrival, before 7 had run on the host, it would be invalid and this wait would run out.
  ASSERT_TRUE(PumpUntil({client.get()}, [] { return Ran("client", -7); }));
  ASSERT_TRUE(WaitFor([] { return Ran("host", -7); }));
  EXPECT_EQ(Values(CRunLog::Get().Of("host")), (std::vector<int32_t>{7, -7}));
  EXPECT_EQ(Values(CRunLog::Get().Of("client")), (std::vector<int32_t>{7, -7}));
}

TEST_F(NetworkClientTest, AJoinerWhileOthersPostWithoutPauseEndsWithTheirLog)
{
  // Atomic because the test's thread clears it while the host's thread reads it on each update.
  std::atomic<bool> posting{true};
  int32_t hostValue = 100000; // the host's thread alone touches it
  // The callback holds references to posting and hostValue. Both are declared before the host and
  // so outlive its thread.
  SHost host(CVersion("test"),
             [&](CSession& h)
             {
               if (posting)
                 h.PostCommand(std::make_unique<CLoggedCommand>(hostValue++, true));
             });
  std::unique_ptr<CSession> a = Join("a", host.port);
  // A range apart from the host's, so that no value is posted twice.
  int32_t aValue = 200000;
  // Lets commands of both machines pile up before b joins, so that its replay has something to
  // catch up on.
  for (int frame = 0; frame < 5; ++frame)
  {
    a->PostCommand(std::make_unique<CLoggedCommand>(aValue++, true));
    a->ExecuteCommands();
  }
  std::unique_ptr<CSession> b = MakeClient("b", host.port);
  ASSERT_TRUE(b->Connect(0));
  b->RequestSynch();
  ASSERT_EQ(b->GetState(), SESSION_IN_GAME);
  // b now runs beside the others while both keep posting, which tests the passage from the
  // replayed log to live commands.
  for (int frame = 0; frame < 10; ++frame)
  {
    a->PostCommand(std::make_unique<CLoggedCommand>(aValue++, true));
    a->ExecuteCommands();
    b->ExecuteCommands();
  }
  posting = false;
  // The read runs on the thread that also posts, after posting was cleared, so the count is final:
  // no update can post between this read and the wait below.
  const int32_t hostPosts = host.Get([&](CSession&) { return hostValue; }) - 100000;
  // a posted 5 + 10 = 15 values, so aValue is 200015. With 40 posts of the host the total would be
  // 55.
  const size_t total = static_cast<size_t>(hostPosts + aValue - 200000);
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] {
    return CRunLog::Get().CountOf("host") == total && CRunLog::Get().CountOf("a") == total &&
           CRunLog::Get().CountOf("b") == total;
  }));
  // All posts were control commands, so b received the early ones by replay and its log must match
  // from the first entry, not just from its join.
  const std::vector<SRun> hostRuns = CRunLog::Get().Of("host");
  EXPECT_EQ(CRunLog::Get().Of("a"), hostRuns);
  EXPECT_EQ(CRunLog::Get().Of("b"), hostRuns);
}

TEST_F(NetworkClientTest, AGameStateThatDoesNotReadEndsTheJoin)
{
  // Written as a logged command, with a value the kind does not read.
  class CBadValueCommand : public CCommand
  {
  public:
    CBadValueCommand() : CCommand(KEYWORD_ACTION, false, 0, 0) {}
    int32_t GetType() const override { return KEYWORD_ACTION; }
    bool IsControlCommand() const override { return true; }
    std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
    bool IsValid() const override { return true; }
    void WriteMembers(ScriptWriter& writer) const override
    {
      CCommand::WriteMembers(writer);
      // Writes text where a logged command has a number. Writing succeeds, so the fault comes to
      // light only when the joiner reads the game state.
      writer.WriteMember(KEYWORD_VALUE, CString("many"));
    }
  };
  // The command is built by a function, since the host's list takes ownership of it. The second
  // kind has no log line of its own to look for.
  const struct
  {
    const char* what;
    std::function<std::unique_ptr<CCommand>()> make;
    std::string line;
  } cases[] = {
      {"an unknown kind", [] { return std::make_unique<CUnlistedCommand>(); },
       "Couldn't find command " + std::to_string(KEYWORD_DECISION)},
      {"a command that does not read", [] { return std::make_unique<CBadValueCommand>(); }, ""},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    SHost host;
    ASSERT_TRUE(host.thread->Run(
        [&](CSession& h)
        {
          // Put straight into the list, past PostCommand, so the host neither judges nor runs
          // them. A readable command comes first on purpose.
          h.GetControlCommands().push_back(std::make_unique<CLoggedCommand>(1, true));
          h.GetControlCommands().push_back(c.make());
        }));
    std::unique_ptr<CSession> joiner = MakeClient("joiner", host.port);
    ASSERT_TRUE(joiner->Connect(0));
    // Drops the lines of the join so that those checked below come from the replay.
    m_Log.Clear();
    joiner->RequestSynch();
    EXPECT_EQ(joiner->GetState(), SESSION_OVER);
    // Not even the readable first command ran: the game state is read as a whole before any of it
    // is executed.
    EXPECT_TRUE(CRunLog::Get().Of("joiner").empty());
    EXPECT_TRUE(m_Log.Contains("The game state from the host does not read: leaving the session"));
    if (!c.line.empty())
    {
      EXPECT_TRUE(m_Log.Contains(c.line));
    }
    // A failed read must not be followed by the request that would complete the join.
    EXPECT_FALSE(m_Log.Contains("REQUESTING SYNCHED"));
    EXPECT_FALSE(joiner->ExecuteCommands());
    // The client has really left, and does not just stop on its side: the host takes it off its
    // list, which happens on the host's thread and so needs a wait.
    EXPECT_TRUE(WaitFor([&] { return host.Get([](CSession& h) { return h.GetMachines(); }) == std::vector<int32_t>{1}; }));
  }
}

TEST_F(NetworkClientTest, AJoinerOfAGameUnderwayIsHeldAndTakesNoPart)
{
  SHost host;
  std::unique_ptr<CSession> a = Join("a", host.port);
  ASSERT_TRUE(host.thread->Run([](CSession& h) { h.SetGameUnderway(); }));
  std::unique_ptr<CSession> late = MakeClient("late", host.port);
  // The host answered: held.
  EXPECT_TRUE(late->Connect(0));
  EXPECT_EQ(late->GetState(), SESSION_HELD);
  EXPECT_FALSE(late->HasJoinedRunningGame());
  EXPECT_EQ(late->GetSynchData(), nullptr);
  // A held joiner is connected but is not entered as a machine.
  EXPECT_EQ(host.Get([](CSession& h) { return h.GetMachines(); }), (std::vector<int32_t>{1, 2}));
  // The game goes on without it.
  a->PostCommand(std::make_unique<CLoggedCommand>(4));
  // late is pumped too, so it had the chance to receive the command; its empty log is not due to
  // its standing still.
  ASSERT_TRUE(PumpUntil({a.get(), late.get()}, [] { return Ran("a", 4); }));
  EXPECT_TRUE(CRunLog::Get().Of("late").empty());
  EXPECT_EQ(late->GetState(), SESSION_HELD);
}

TEST_F(NetworkClientTest, TheHostAdmitsOrHoldsAJoinerOfARunningGame)
{
  SHost host;
  std::unique_ptr<CSession> a = Join("a", host.port);
  CRecordingObserver observer;
  a->AddObserver(&observer);
  // a is already an ordinary member and the last peer to join, so the host's decision can be tried
  // on it without a second client.
  ASSERT_TRUE(host.thread->Run([](CSession& h) { h.AcceptHotJoin(h.GetLastJoinedPeer()); }));
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return a->GetState() == SESSION_JOINED_RUNNING_GAME; }));
  EXPECT_TRUE(a->HasJoinedRunningGame());
  EXPECT_EQ(observer.events, (std::vector<int32_t>{SESSION_EVENT_JOIN_INFO, SESSION_EVENT_STARTED}));
  // A running state: commands run.
  a->PostCommand(std::make_unique<CLoggedCommand>(3));
  ASSERT_TRUE(PumpUntil({a.get()}, [] { return Ran("a", 3); }));

  // The host can go back on its decision: the same peer is now held and loses the mark of having
  // joined a running game.
  ASSERT_TRUE(host.thread->Run([](CSession& h) { h.HoldHotJoin(h.GetLastJoinedPeer()); }));
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return a->GetState() == SESSION_HELD; }));
  EXPECT_FALSE(a->HasJoinedRunningGame());
  // The observer keeps adding to one list. The first two entries are from the admission, and
  // holding adds its own event followed by another join info.
  EXPECT_EQ(observer.events, (std::vector<int32_t>{SESSION_EVENT_JOIN_INFO, SESSION_EVENT_STARTED, SESSION_EVENT_HELD,
                                                   SESSION_EVENT_JOIN_INFO}));
  a->RemoveObserver(&observer);
}

TEST(LocalSubnetTest, TheCandidatesAreTheWholeSlash24AroundTheAddress)
{
  const std::vector<CString> around = LocalSubnetAddresses("192.168.1.20");
  // The last number runs from 1 to 255, so 0 is left out and 255 included. The address for n is at
  // index n - 1, and the machine's own address is among them.
  ASSERT_EQ(around.size(), 255u);
  EXPECT_EQ(around.front(), CString("192.168.1.1"));
  EXPECT_EQ(around.back(), CString("192.168.1.255"));
  EXPECT_EQ(around[19], CString("192.168.1.20"));
  // A machine whose name gives no address searches nowhere.
  EXPECT_TRUE(LocalSubnetAddresses("").empty());
}

namespace
{
// A host on the loopback that the search of a client on its port finds: its game has a name, a type and
// a status.
std::unique_ptr<CSession> MakeLocalGameHost(const CString& gameName, int32_t type, int32_t status)
{
  // Port 0 lets the system choose, so a searching client must be made with the port the host
  // reports afterwards.
  return std::make_unique<CSession>(CSessionConfiguration("host", "127.0.0.1", 0, gameName, 0, type,
                                                          SESSION_KIND_HOST, status, CVersion("test")));
}

CNetworkClient& SearchOfLoopback(CSession& client)
{
  auto* transport = dynamic_cast<CNetworkClient*>(client.GetConnection());
  EXPECT_NE(transport, nullptr);
  transport->SetSearchAddress("127.0.0.1");
  return *transport;
}
} // namespace

TEST_F(NetworkClientTest, ALocalGameSearchListsAHostOnceAndDropsItWhenItLeaves)
{
  std::unique_ptr<CSession> host = MakeLocalGameHost("Evening game", 6, 1);
  CSessionThread thread(host.get());
  std::unique_ptr<CSession> client = MakeClient("scanner", host->GetPort());
  CNetworkClient& search = SearchOfLoopback(*client);

  EXPECT_EQ(client->StartLocalGameSearch(6), 6);
  EXPECT_TRUE(client->IsSearchingLocalGames());
  ASSERT_EQ(search.GetLocalGameCandidates().size(), 255u);
  std::vector<CSessionConfiguration> found;
  // Each update is one step that returns the whole current list, so it has to be called repeatedly
  // until the answer has come.
  ASSERT_TRUE(WaitUntil([&] { return !found.empty(); }, [&] { found = client->UpdateLocalGameSearch(); }));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].GetGameName(), CString("Evening game"));
  EXPECT_EQ(found[0].GetAddressText(), CString("127.0.0.1"));
  EXPECT_EQ(found[0].GetAddress(), Loopback());
  EXPECT_EQ(found[0].GetPort(), host->GetPort());
  EXPECT_EQ(found[0].GetType(), 6);
  EXPECT_EQ(found[0].GetStatus(), 1);
  // The entry is ready for joining: it has the searcher's session name and the client kind, with
  // the address, port, type and status of the host.
  EXPECT_EQ(found[0].GetSessionName(), CString("scanner"));
  EXPECT_EQ(found[0].GetBasicType(), SESSION_KIND_CLIENT);
  EXPECT_EQ(search.GetLocalGameCandidates()[0].status, CNetworkClient::SLocalGameCandidate::LISTED);

  // Further steps do not list it again.
  for (int32_t step = 0; step < 5; ++step)
    EXPECT_EQ(client->UpdateLocalGameSearch().size(), 1u);

  // The host ends its session: the game leaves the list and its address is contacted again next pass.
  EXPECT_TRUE(thread.Run([](CSession& session) { session.GetConnection()->Disconnect(0); }));
  ASSERT_TRUE(WaitUntil([&] { return found.empty(); }, [&] { found = client->UpdateLocalGameSearch(); }));
  EXPECT_EQ(search.GetLocalGameCandidates()[0].status, CNetworkClient::SLocalGameCandidate::NOT_CONTACTED);

  client->StopLocalGameSearch();
  EXPECT_FALSE(client->IsSearchingLocalGames());
}

TEST_F(NetworkClientTest, ALocalGameSearchSkipsGamesThatAreNotUp)
{
  // Apart from its name, this host differs from the one in the test before only in its status of
  // 0, and that keeps it off the list.
  std::unique_ptr<CSession> host = MakeLocalGameHost("Closed game", 6, 0);
  CSessionThread thread(host.get());
  std::unique_ptr<CSession> client = MakeClient("scanner", host->GetPort());
  CNetworkClient& search = SearchOfLoopback(*client);
  client->StartLocalGameSearch(6);
  ASSERT_TRUE(WaitUntil([&] { return search.GetLocalGameCandidates()[0].status == 0; },
                        [&] { client->UpdateLocalGameSearch(); }));
  // Further steps show that the verdict lasts and the game does not turn up later.
  for (int32_t step = 0; step < 5; ++step)
    EXPECT_TRUE(client->UpdateLocalGameSearch().empty());
  EXPECT_EQ(search.GetLocalGameCandidates()[0].status, 0);
  client->StopLocalGameSearch();
}

TEST_F(NetworkClientTest, AHostThatAnswersTwiceIsListedOnceWithItsShortName)
{
  // It answers the game-info request twice over in one burst.
  const CByteBlob status = MakeSessionMessage(SESSION_MESSAGE_GAME_STATUS, 1);
  const CByteBlob name = MakeGameNamePacket("Dup");
  // The third argument-free part of the script is the type, followed by status and name twice, all
  // sent when the game info is requested.
  CFakeHost host({MakeSessionMessage(SESSION_MESSAGE_SESSION_TYPE, 6), status, name, status, name},
                 SESSION_MESSAGE_GAME_INFO_REQUEST);
  std::unique_ptr<CSession> client = MakeClient("scanner", host.GetPort());
  CNetworkClient& search = SearchOfLoopback(*client);
  client->StartLocalGameSearch(6);
  std::vector<CSessionConfiguration> found;
  ASSERT_TRUE(WaitUntil([&] { return search.GetLocalGameCandidates()[0].status == 3; },
                        [&] { found = client->UpdateLocalGameSearch(); }));
  // Gives the second pair of status and name time to be handled before the list is counted.
  for (int32_t step = 0; step < 3; ++step)
    found = client->UpdateLocalGameSearch();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].GetGameName(), CString("Dup"));
  EXPECT_EQ(found[0].GetType(), 6);
  client->StopLocalGameSearch();
}

// The blocking sweep asks every address of the /24 in turn: a host that answers with its type, a status and a
// name padded after a zero byte is listed once, with the name up to the zero.
TEST_F(NetworkClientTest, TheBlockingSweepListsAnAnsweringHostOnceWithItsNameCutAtTheZero)
{
  const char name[] = "Night\0old name";
  // The array's size counts the closing zero, so one is taken off: 5 letters, the zero and 8 more
  // characters make 14 bytes. A length taken by strlen would stop at 5 and never test the cut.
  CFakeHost host({MakeSessionMessage(SESSION_MESSAGE_SESSION_TYPE, 6),
                  MakeSessionMessage(SESSION_MESSAGE_GAME_STATUS, 2), CByteBlob(name, sizeof name - 1)},
                 SESSION_MESSAGE_GAME_INFO_REQUEST);
  std::unique_ptr<CSession> client = MakeClient("sweeper", host.GetPort());
  CNetworkClient& sweep = SearchOfLoopback(*client);
  // The whole sweep happens within this one call, with no updates to pump.
  const std::vector<CSessionConfiguration> found = sweep.GetLocalGames();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].GetGameName(), CString("Night"));
  EXPECT_EQ(found[0].GetAddressText(), CString("127.0.0.1"));
  EXPECT_EQ(found[0].GetAddress(), Loopback());
  EXPECT_EQ(found[0].GetPort(), host.GetPort());
  EXPECT_EQ(found[0].GetType(), 6);
  EXPECT_EQ(found[0].GetStatus(), 2);
  EXPECT_EQ(found[0].GetSessionName(), CString("sweeper"));
  // The sweep leaves no attempt open: the host sees its only caller go.
  EXPECT_TRUE(WaitFor([&] { return host.IsClientGone(); }));
  // Other transports find nothing.
  EXPECT_TRUE(MakeLocalSession()->GetConnection()->GetLocalGames().empty());
}

// An answer that comes while the sweep already asks later addresses is listed under the address it came from.
TEST_F(NetworkClientTest, TheBlockingSweepListsALateAnswerUnderItsSendersAddress)
{
  CFakeHost host({MakeSessionMessage(SESSION_MESSAGE_SESSION_TYPE, 6), MakeSessionMessage(SESSION_MESSAGE_GAME_STATUS, 2),
                  MakeGameNamePacket("Slow")},
                 SESSION_MESSAGE_GAME_INFO_REQUEST);
  host.DelayAnswers(300);
  std::unique_ptr<CSession> client = MakeClient("sweeper", host.GetPort());
  const std::vector<CSessionConfiguration> found = SearchOfLoopback(*client).GetLocalGames();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].GetGameName(), CString("Slow"));
  // Taking the address being asked when the answer arrived would list a later one of the range
  // here.
  EXPECT_EQ(found[0].GetAddressText(), CString("127.0.0.1"));
  EXPECT_EQ(found[0].GetAddress(), Loopback());
}

// While a search runs the client's poll takes nothing from its host; what came meanwhile runs once it stops.
TEST_F(NetworkClientTest, APollWhileASearchRunsTakesNothing)
{
  SHost host;
  std::unique_ptr<CSession> client = Join("c", host.port);
  SearchOfLoopback(*client);
  // The search runs on a client that has already joined, so its connection to the host stays open
  // meanwhile.
  client->StartLocalGameSearch(6);
  ASSERT_TRUE(host.thread->Run([](CSession& h) { h.PostCommand(std::make_unique<CLoggedCommand>(7)); }));
  // The host sends a command before it runs it, so by now 7 is on its way and the polls below
  // could have taken it.
  ASSERT_TRUE(WaitFor([] { return Ran("host", 7); }));
  for (int32_t frame = 0; frame < 20; ++frame)
  {
    client->ExecuteCommands();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(Ran("c", 7));
  // The command was not lost, only left waiting: the next polls after the stop take and run it.
  client->StopLocalGameSearch();
  EXPECT_TRUE(PumpUntil({client.get()}, [] { return Ran("c", 7); }));
}
