/*
 * Runs a real host session on the loopback address against raw ENet peers and checks the messages,
 * commands and machine lists that result. The fixture makes a host for each test, and helpers such
 * as Join and PumpUntil service host and peers in turn until a condition holds, so traffic moves
 * only while a test pumps. Session messages use channel 1 and commands channel 0; what ran at the
 * host is read back from the shared CRunLog under the name "host". To show that something did not
 * happen, tests send a later request or sentinel command, wait for its effect and then inspect the
 * lists.
 */
#include "net/networkserver.h"

#include "kestrellib/net/networktesting.h"
#include "kestrellib/net/sessiontesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace nettest;

namespace
{
using Messages = std::vector<std::pair<int32_t, int32_t>>;

// Copies by length and not as a C string, so zero bytes inside a packet are kept.
std::string AsString(const CByteBlob& blob) { return std::string(blob.GetData(), blob.GetData() + blob.GetSize()); }

// The messages without the tick announcements, which come whenever the poll counter says.
Messages WithoutTicks(const Messages& messages)
{
  // The others keep their order, so a test can compare positions. An index into this list is not
  // an index into the peer's full message list once a tick has come in.
  Messages kept;
  for (const auto& message : messages)
    if (message.first != SESSION_MESSAGE_TICK)
      kept.push_back(message);
  return kept;
}

// Drops identity and sender, for checks that care only about which commands ran and in which
// order.
std::vector<int32_t> Values(const std::vector<SRun>& runs)
{
  std::vector<int32_t> values;
  for (const SRun& run : runs)
    values.push_back(run.value);
  return values;
}

// A host on the loopback address, pumped by the test on its own thread, and raw ENet peers.
class NetworkServerTest : public ::testing::Test
{
protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use m_Host and
  // m_Port without checking them again.
  void SetUp() override
  {
    ASSERT_TRUE(InitializeNetwork());
    m_Host = MakeHost("host");
    ASSERT_EQ(m_Host->GetState(), SESSION_IN_GAME);
    m_Port = m_Host->GetPort();
    ASSERT_NE(m_Port, 0);
  }

  // The cast is unchecked: it relies on MakeHost giving the session a CNetworkServer as its
  // connection. Tests use it for what the session does not offer, such as polling in the rejoin
  // phase.
  CNetworkServer& Server() { return *static_cast<CNetworkServer*>(m_Host->GetConnection()); }

  // One round. The host goes first, so what it sends can be read by the peers in the same round,
  // while their replies wait for the next one.
  void PumpAll(std::initializer_list<CRawPeer*> peers)
  {
    m_Host->ExecuteCommands();
    for (CRawPeer* peer : peers)
      peer->Pump();
  }
  // A peer left out of the list is not serviced meanwhile: it records nothing and acknowledges
  // nothing until it is pumped again. Name every peer whose state the condition reads.
  bool PumpUntil(std::initializer_list<CRawPeer*> peers, const std::function<bool()>& done)
  {
    return WaitUntil(done, [&] { PumpAll(peers); });
  }

  // Makes the ENet connection only. The peer has no machine id until it also sends
  // SESSION_MESSAGE_CONNECT, which lets tests use it as a stranger.
  void Connect(CRawPeer& peer)
  {
    peer.StartConnect(m_Port);
    ASSERT_TRUE(PumpUntil({&peer}, [&] { return peer.m_Connected; }));
  }
  // Connects, asks to join and waits for the game state; the machine id given, 0 when none came.
  int32_t Join(CRawPeer& peer, std::initializer_list<CRawPeer*> others = {})
  {
    // The game state is the last message of a join, so waiting for it means that the whole
    // greeting has arrived and can be compared as a list. Peers already in the session go into
    // others, so that they take the news of the newcomer in the same rounds.
    Connect(peer);
    peer.SendMessage(SESSION_MESSAGE_CONNECT, 0);
    std::vector<CRawPeer*> pumped(others);
    pumped.push_back(&peer);
    WaitUntil(
        [&]
        {
          const Messages messages = peer.Messages();
          return std::any_of(messages.begin(), messages.end(),
                             [](const auto& m) { return m.first == SESSION_MESSAGE_GAME_STATE; });
        },
        [&]
        {
          m_Host->ExecuteCommands();
          for (CRawPeer* each : pumped)
            each->Pump();
        });
    // Takes the first machine id among all messages the peer ever received, so this works for one
    // join per peer.
    for (const auto& message : peer.Messages())
      if (message.first == SESSION_MESSAGE_MACHINE_ID)
        return message.second;
    return 0;
  }
  // Waits until the host has taken everything the peer sent so far on the message channel: it answers a
  // type request after them.
  void Drain(CRawPeer& peer)
  {
    // Counts the answers instead of looking for one, so that a peer can be drained again: with one
    // answer already there, the wait ends at the second.
    const auto answers = [&]
    {
      const Messages messages = peer.Messages();
      return std::count_if(messages.begin(), messages.end(),
                           [](const auto& m) { return m.first == SESSION_MESSAGE_SESSION_TYPE; });
    };
    // Has to be read before the request goes out, or the new answer could already be part of the
    // count.
    const auto before = answers();
    peer.SendMessage(SESSION_MESSAGE_TYPE_REQUEST, 0);
    ASSERT_TRUE(PumpUntil({&peer}, [&] { return answers() > before; }));
  }
  // The same on the command channel, for a member: a command that runs after them.
  void DrainCommands(CRawPeer& peer, int32_t sentinel)
  {
    // ENet keeps order within a channel but not between channels, so Drain says nothing about
    // commands still under way. The sentinel must be a value not yet in the run log, or the wait
    // ends at once.
    peer.Send(0, WriteCommandBytes(CLoggedCommand(sentinel)));
    ASSERT_TRUE(PumpUntil({&peer}, [&] {
      const std::vector<int32_t> values = Values(CRunLog::Get().Of("host"));
      return std::find(values.begin(), values.end(), sentinel) != values.end();
    }));
  }

  // Members are built in this order and destroyed in reverse, so these three exist before SetUp
  // makes the host and are still there while it is torn down.
  SNetworkCommands m_Commands;
  CClockSystem m_System;
  CThreadLog m_Log;
  std::unique_ptr<CSession> m_Host;
  uint16_t m_Port = 0;
};
} // namespace

TEST_F(NetworkServerTest, NewcomersGetTheirIdsAndTheMachinesInOrder)
{
  CRecordingObserver observer;
  m_Host->AddObserver(&observer);
  CRawPeer first;
  CRawPeer second;
  ASSERT_EQ(Join(first), 2);
  // A message's value is a signed 32-bit number, so the address is compared in that form.
  const auto address = static_cast<int32_t>(Loopback());
  const Messages firstJoin = WithoutTicks(first.Messages());
  ASSERT_EQ(firstJoin.size(), 7u);
  // How many polls the join took is not fixed, so the tick is taken from the message itself. The
  // list then checks its place, and the comparison with the current tick gives it an upper bound.
  const int32_t firstTick = firstJoin[5].second;
  EXPECT_EQ(firstJoin, (Messages{{SESSION_MESSAGE_MACHINE_ID, 2},
                                 {SESSION_MESSAGE_ADD_MACHINE, 1},
                                 {SESSION_MESSAGE_ADD_MACHINE, 2},
                                 {SESSION_MESSAGE_SUCCESSOR, 2},
                                 {SESSION_MESSAGE_SUCCESSOR_ADDRESS, address},
                                 {SESSION_MESSAGE_TICK_RESET, firstTick},
                                 {SESSION_MESSAGE_GAME_STATE, 0}}));
  EXPECT_LT(firstTick, m_Host->GetCurrentTick());
  // No control command ran yet: the game state is the bare header.
  EXPECT_EQ(first.m_Received.back().bytes.size(), SessionMessage::HEADER_SIZE);

  ASSERT_EQ(Join(second, {&first}), 3);
  const Messages secondJoin = WithoutTicks(second.Messages());
  ASSERT_EQ(secondJoin.size(), 8u);
  EXPECT_EQ(secondJoin, (Messages{{SESSION_MESSAGE_MACHINE_ID, 3},
                                  {SESSION_MESSAGE_ADD_MACHINE, 1},
                                  {SESSION_MESSAGE_ADD_MACHINE, 2},
                                  {SESSION_MESSAGE_ADD_MACHINE, 3},
                                  {SESSION_MESSAGE_SUCCESSOR, 2},
                                  {SESSION_MESSAGE_SUCCESSOR_ADDRESS, address},
                                  {SESSION_MESSAGE_TICK_RESET, secondJoin[6].second},
                                  {SESSION_MESSAGE_GAME_STATE, 0}}));
  // Seven messages from its own join and three about the second peer: the new machine, the
  // successor and the successor's address.
  ASSERT_TRUE(PumpUntil({&first, &second}, [&] { return WithoutTicks(first.Messages()).size() == 10; }));
  const Messages firstAll = WithoutTicks(first.Messages());
  const Messages firstLater(firstAll.begin() + 7, firstAll.end());
  EXPECT_EQ(firstLater, (Messages{{SESSION_MESSAGE_ADD_MACHINE, 3},
                                  {SESSION_MESSAGE_SUCCESSOR, 2},
                                  {SESSION_MESSAGE_SUCCESSOR_ADDRESS, address}}));

  EXPECT_EQ(m_Host->GetMachines(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Server().GetSuccessor(), 2);
  EXPECT_EQ(m_Host->GetAddress(), Loopback());
  EXPECT_EQ(m_Host->GetMachineAddress(3), Loopback());
  EXPECT_EQ(m_Host->GetMachinePort(3), second.GetPort());
  EXPECT_EQ(m_Host->GetMachinePort(4), CSessionConnection::NO_MACHINE_PORT);
  // The slot is an index into ENet's peer array. The last joined peer, the peer of a received name
  // and the hot join calls all identify a connection by it.
  const int32_t secondSlot = Server().FindConnectedPeer(Loopback(), second.GetPort());
  EXPECT_EQ(m_Host->GetLastJoinedPeer(), secondSlot);
  // The peers time out as the session's scale says.
  const ENetPeer& secondPeer = Server().GetHost()->peers[secondSlot];
  // The reference points into the host's own array, so the check after SetTimeoutScale sees the
  // new scale on a connection made before the change.
  EXPECT_EQ(secondPeer.timeoutMinimum, 30000u);
  m_Host->SetTimeoutScale(2);
  EXPECT_EQ(secondPeer.timeoutMaximum, 120000u);
  EXPECT_EQ(observer.events, (std::vector<int32_t>{SESSION_EVENT_CLIENT_ACCEPTED, SESSION_EVENT_CLIENT_ACCEPTED}));
  EXPECT_EQ(m_Log.Count("New Client Connected"), 2u);

  // A member names itself; the host keeps the name and the peer.
  observer.events.clear();
  // The two acceptance events were cleared just before, so any event now ends the wait, and it has
  // to be the join info.
  second.Send(1, MakeNameMessage("Ann"));
  ASSERT_TRUE(PumpUntil({&first, &second}, [&] { return !observer.events.empty(); }));
  EXPECT_EQ(observer.events, (std::vector<int32_t>{SESSION_EVENT_JOIN_INFO}));
  EXPECT_EQ(m_Host->GetReceivedName(), "Ann");
  EXPECT_EQ(m_Host->GetReceivedNamePeer(), secondSlot);

  // Admitted into a running game, then held.
  m_Host->AcceptHotJoin(secondSlot);
  m_Host->HoldHotJoin(secondSlot);
  // The join brought eight messages, so the two replies stand at indexes 8 and 9, in the order of
  // the two calls above.
  ASSERT_TRUE(PumpUntil({&first, &second}, [&] { return WithoutTicks(second.Messages()).size() == 10; }));
  EXPECT_EQ(WithoutTicks(second.Messages())[8], std::make_pair(int32_t{SESSION_MESSAGE_HOT_JOIN_ACCEPTED}, 0));
  EXPECT_EQ(WithoutTicks(second.Messages())[9], std::make_pair(int32_t{SESSION_MESSAGE_HOT_JOIN_HELD}, 0));
  EXPECT_TRUE(m_Log.Contains("Accepted hotjoin, sending message"));
  // The host belongs to the fixture and outlives this local observer, so it has to be taken off
  // before the test body ends.
  m_Host->RemoveObserver(&observer);
}

TEST_F(NetworkServerTest, RequestsAreAnsweredToAnyPeerWithoutJoining)
{
  CVersion version("test");
  const struct
  {
    int32_t request;
    // The type -1 stands for a packet without a message header, with its byte count as the value.
    // The game name travels that way: "Default Game" gives {-1, 12}.
    Messages answer;
    std::string log;
  } cases[] = {
      {SESSION_MESSAGE_TYPE_REQUEST, {{SESSION_MESSAGE_SESSION_TYPE, SESSION_TYPE_HOST}}, "Type request received."},
      {SESSION_MESSAGE_VERSION_REQUEST,
       {{SESSION_MESSAGE_APPLICATION, 0}, {SESSION_MESSAGE_SESSION_TYPE, SESSION_TYPE_HOST}},
       "Type request received."},
      {SESSION_MESSAGE_GAME_INFO_REQUEST,
       {{SESSION_MESSAGE_SESSION_TYPE, SESSION_TYPE_HOST},
        {SESSION_MESSAGE_GAME_STATUS, 1},
        {-1, static_cast<int32_t>(std::string("Default Game").size())}},
       "Gameinfo request received."},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.request);
    m_Log.Clear();
    // A new peer for each case, so that answers to an earlier request cannot satisfy the wait.
    CRawPeer peer;
    Connect(peer);
    peer.SendMessage(c.request, 0);
    ASSERT_TRUE(PumpUntil({&peer}, [&] { return peer.Messages().size() >= c.answer.size(); }));
    EXPECT_EQ(WithoutTicks(peer.Messages()), c.answer);
    EXPECT_TRUE(m_Log.Contains(c.log));
    if (c.request == SESSION_MESSAGE_VERSION_REQUEST)
    {
      CVersion received;
      // The application message comes first in this answer, and its version is everything behind
      // the header.
      const std::string& packet = peer.m_Received[0].bytes;
      ASSERT_TRUE(ReadVersionPayload(
          CByteBlob(packet.data() + SessionMessage::HEADER_SIZE,
                    static_cast<uint32_t>(packet.size() - SessionMessage::HEADER_SIZE)),
          received));
      EXPECT_EQ(received, m_Host->GetVersion());
    }
    if (c.request == SESSION_MESSAGE_GAME_INFO_REQUEST)
    {
      EXPECT_EQ(peer.m_Received.back().bytes, "Default Game");
    }
  }
  // Three peers connected and asked, yet the host is still the only machine: an answer makes
  // nobody a member.
  EXPECT_EQ(m_Host->GetMachines(), (std::vector<int32_t>{1}));
}

TEST_F(NetworkServerTest, TheTickIsAnnouncedEveryEleventhPollAndStandsInTheRejoinPhase)
{
  CRawPeer peer;
  ASSERT_EQ(Join(peer), 2);
  const auto announced = [&]
  {
    std::vector<int32_t> ticks;
    for (const auto& message : peer.Messages())
      if (message.first == SESSION_MESSAGE_TICK)
        ticks.push_back(message.second);
    return ticks;
  };
  ASSERT_TRUE(PumpUntil({&peer}, [&] { return announced().size() >= 2; }));
  std::vector<int32_t> ticks = announced();
  // An ordinary poll moves the tick by one and every eleventh poll announces it, so two
  // announcements in a row lie 11 ticks apart.
  EXPECT_EQ(ticks[1] - ticks[0], 11);
  // The tick announced is the one before the poll advanced it.
  EXPECT_LT(ticks[1], m_Host->GetCurrentTick());

  // Five polls of the rejoin phase: the tick stands, the poll counter moves.
  const int32_t tick = m_Host->GetCurrentTick();
  // The argument 1 selects the rejoin phase. The wait above ended just after an announcement, so
  // these five polls fit in before the next one is due.
  for (int poll = 0; poll < 5; ++poll)
    Server().Poll(1);
  EXPECT_EQ(m_Host->GetCurrentTick(), tick);
  // Also the index of the first announcement that comes after the five polls.
  const size_t before = ticks.size();
  ASSERT_TRUE(PumpUntil({&peer}, [&] { return announced().size() > before; }));
  ticks = announced();
  // Five of the eleven polls between these announcements did not move the tick, so the difference
  // is 11 - 5 = 6.
  EXPECT_EQ(ticks[before] - ticks[before - 1], 11 - 5);
}

TEST_F(NetworkServerTest, CommandsAreNumberedHereAndSentToMembersInOrder)
{
  CRawPeer member;
  CRawPeer stranger;
  ASSERT_EQ(Join(member), 2);
  Connect(stranger);
  // Commands are the only traffic on channel 0, so counting its packets counts commands without
  // decoding them.
  const auto commandCount = [](const CRawPeer& peer)
  {
    return std::count_if(peer.m_Received.begin(), peer.m_Received.end(),
                         [](const SPacket& packet) { return packet.channel == 0; });
  };

  m_Host->PostCommand(std::make_unique<CLoggedCommand>(10));
  m_Host->PostCommand(std::make_unique<CLoggedCommand>(11, true));
  ASSERT_TRUE(PumpUntil({&member, &stranger}, [&] { return commandCount(member) == 2; }));
  // The member claims another machine and an identity of its own: the host decides both.
  CLoggedCommand claimed(20);
  claimed.SetSenderMachineId(1);
  claimed.SetIdentity(99);
  member.Send(0, WriteCommandBytes(claimed));
  // The member's command comes back to it once the host has numbered it. Waiting for that before
  // posting the next one fixes the order: 20 gets number 3 and 12 gets number 4.
  ASSERT_TRUE(PumpUntil({&member, &stranger}, [&] { return commandCount(member) == 3; }));
  m_Host->PostCommand(std::make_unique<CLoggedCommand>(12));
  ASSERT_TRUE(PumpUntil({&member, &stranger}, [&] { return commandCount(member) == 4; }));

  // Each entry is value, identity and sender. The member sent 20 with identity 99 and sender 1;
  // the host replaced them with its next number, 3, and the member's own id, 2.
  const std::vector<SRun> expected{{10, 1, 1}, {11, 2, 1}, {20, 3, 2}, {12, 4, 1}};
  EXPECT_EQ(CRunLog::Get().Of("host"), expected);
  std::vector<SRun> received;
  // The member must receive the same four commands in the same order and under the same numbers as
  // the host ran them, its own included.
  for (const std::unique_ptr<CCommand>& command : member.Commands())
  {
    ASSERT_NE(command, nullptr);
    received.push_back({static_cast<CLoggedCommand&>(*command).value, command->GetIdentity(),
                        command->GetSenderMachineId()});
  }
  EXPECT_EQ(received, expected);
  EXPECT_EQ(m_Log.Count("New Command to all: " + std::to_string(KEYWORD_ACTION)), 1u);

  // A target-asynchronous command goes to its member target alone and does not run here; a member's one of a
  // kind that may travel so runs here alone.
  EXPECT_TRUE(m_Host->PostCommand(std::make_unique<CDirectCommand>(30, Loopback(), member.GetPort())));
  // The stranger has a connection but no machine id, so it is no valid target, and the call says
  // so by returning false.
  EXPECT_FALSE(m_Host->PostCommand(std::make_unique<CDirectCommand>(31, Loopback(), stranger.GetPort())));
  member.Send(0, WriteCommandBytes(CDirectCommand(40)));
  // Five runs are 10, 11, 20, 12 and 40. Command 30 is not among them, as it went to the member
  // alone.
  ASSERT_TRUE(PumpUntil({&member, &stranger}, [&] { return CRunLog::Get().CountOf("host") == 5; }));
  DrainCommands(member, 50);
  EXPECT_EQ(Values(CRunLog::Get().Of("host")), (std::vector<int32_t>{10, 11, 20, 12, 40, 50}));
  // It carries identity 0 and none from the host's count, but its sender is still set to the
  // member's id.
  EXPECT_EQ(CRunLog::Get().Of("host")[4], (SRun{40, 0, 2}));
  const std::vector<std::unique_ptr<CCommand>> commands = member.Commands();
  // The four numbered commands, then 30 and the sentinel 50. The member's own 40 is not sent back
  // to it.
  ASSERT_EQ(commands.size(), 6u);
  EXPECT_EQ(commands[4]->GetType(), KEYWORD_TRIGGER);
  EXPECT_EQ(static_cast<CDirectCommand&>(*commands[4]).value, 30);
  EXPECT_EQ(static_cast<CLoggedCommand&>(*commands[5]).value, 50);
  EXPECT_EQ(commandCount(stranger), 0);
}

TEST_F(NetworkServerTest, ANewcomerGetsTheGameStateAndTheCommandsDueInItsPoll)
{
  m_Host->PostCommand(std::make_unique<CLoggedCommand>(1, true));
  // Runs the control command before anybody asks to join, so that it is part of the state a
  // newcomer gets.
  m_Host->ExecuteCommands();
  ASSERT_EQ(m_Host->GetControlCommands().size(), 1u);

  CRawPeer peer;
  Connect(peer);
  peer.SendMessage(SESSION_MESSAGE_CONNECT, 0);
  // Posted before the poll that takes the request: due in it, sent before the newcomer was a member.
  m_Host->PostCommand(std::make_unique<CLoggedCommand>(2, true));
  m_Host->PostCommand(std::make_unique<CLoggedCommand>(3));
  m_Host->ExecuteCommands();
  ASSERT_EQ(m_Host->GetMachines(), (std::vector<int32_t>{1, 2}));
  // Only 2 and 3 arrive as commands; 1 already came inside the game state.
  ASSERT_TRUE(PumpUntil({&peer}, [&] { return peer.Commands().size() == 2; }));

  const auto state = std::find_if(peer.m_Received.begin(), peer.m_Received.end(),
                                  [](const SPacket& packet)
                                  { return packet.channel == 1 && packet.bytes[0] == SESSION_MESSAGE_GAME_STATE; });
  ASSERT_NE(state, peer.m_Received.end());
  CommandList list;
  ASSERT_TRUE(ReadCommandListPayload(CByteBlob(state->bytes.data() + SessionMessage::HEADER_SIZE,
                                               static_cast<uint32_t>(state->bytes.size() - SessionMessage::HEADER_SIZE)),
                                     "joiner", list));
  // Command 2 is a control command as well, but it had not run when the state was written. If the
  // list held it too, the newcomer would get it twice.
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(static_cast<CLoggedCommand&>(*list[0]).value, 1);
  const std::vector<std::unique_ptr<CCommand>> due = peer.Commands();
  EXPECT_EQ(static_cast<CLoggedCommand&>(*due[0]).value, 2);
  // The newcomer sees the host's own number: 1 went to the command run before it joined.
  EXPECT_EQ(due[0]->GetIdentity(), 2u);
  EXPECT_EQ(static_cast<CLoggedCommand&>(*due[1]).value, 3);
  EXPECT_EQ(Values(CRunLog::Get().Of("host")), (std::vector<int32_t>{1, 2, 3}));
}

// A peer that vanished without a word is held until it times out; the next one made from the same port, as the
// system may hand out again, still gets in at once.
TEST_F(NetworkServerTest, APeerFromTheSamePortAsOneThatVanishedIsLetIn)
{
  uint16_t port = 0;
  {
    CRawPeer gone;
    Connect(gone);
    // Read while the peer still exists; the end of the block destroys it and frees the port for
    // the next one.
    port = gone.GetLocalPort();
    ASSERT_NE(port, 0);
  }
  CRawPeer next(port);
  next.StartConnect(m_Port);
  // Three seconds is far below the minimum time-out of 30000 ms that the first test reads from a
  // peer, so success cannot come from the old peer having expired.
  EXPECT_TRUE(WaitUntil([&] { return next.m_Connected; }, [&] { PumpAll({&next}); }, std::chrono::seconds(3)));
}

TEST_F(NetworkServerTest, HostileInputIsLoggedAndDropped)
{
  const CByteBlob name = MakeNameMessage("Ann");
  const CByteBlob command = WriteCommandBytes(CLoggedCommand(7));
  // The fixed seed makes each run send the same packets, so a failure can be repeated.
  std::mt19937 random(20240601);
  const auto randomPackets = [&](int channel)
  {
    std::vector<std::pair<int, std::string>> packets;
    for (int i = 0; i < 100; ++i)
    {
      // Lengths run from 0 to 47 bytes, so empty packets are among them.
      std::string bytes(random() % 48, '\0');
      for (char& byte : bytes)
        byte = static_cast<char>(random());
      packets.emplace_back(channel, bytes);
    }
    return packets;
  };
  const auto prefixes = [](int channel, const CByteBlob& whole, uint32_t from)
  {
    std::vector<std::pair<int, std::string>> packets;
    // Stops one byte short of the whole packet: from 0, a packet of 10 bytes gives the lengths 0
    // to 9. Starting at the header size instead leaves the header intact, so that the cut falls in
    // the payload.
    for (uint32_t length = from; length < whole.GetSize(); ++length)
      packets.emplace_back(channel, std::string(whole.GetData(), whole.GetData() + length));
    return packets;
  };
  // It claims to come from the host, whose country it acts for.
  CLoggedCommand forTheHost(8, false, 1);
  forTheHost.SetSenderMachineId(1);
  const struct
  {
    const char* what;
    bool member;
    std::vector<std::pair<int, std::string>> packets;
    // Only the beginning of the expected log line, as it is looked up with CountStarting.
    std::string logged;
  } cases[] = {
      {"cut headers", false, prefixes(1, MakeSessionMessage(SESSION_MESSAGE_CONNECT, 0), 0), "Dropped a session"},
      {"cut names", true, prefixes(1, name, SessionMessage::HEADER_SIZE), "Dropped a name payload"},
      {"cut commands", true, prefixes(0, command, 0), "Dropped a command message"},
      {"random messages", true, randomPackets(1), "Dropped a session"},
      {"random commands", true, randomPackets(0), "Dropped a command message"},
      {"a command before joining", false, {{0, AsString(command)}}, "Dropped a command from"},
      {"a name before joining", false, {{1, AsString(name)}}, "Dropped a name from"},
      {"a second connection request",
       true,
       {{1, AsString(MakeSessionMessage(SESSION_MESSAGE_CONNECT, 0))}},
       "Ignored message 8 from machine"},
      {"a command for the host's country", true, {{0, AsString(WriteCommandBytes(forTheHost))}}, "COMMAND LOST! "},
      {"a game command sent asynchronously",
       true,
       {{0, AsString(WriteCommandBytes(*CLoggedCommand::Asynchronous(9)))}},
       "Dropped command " + std::to_string(KEYWORD_ACTION) + " from machine"},
      {"a type no client sends", true, {{1, AsString(MakeSessionMessage(6, 0))}}, "Unknown message received"},
  };
  // Each member case takes the next number from 1001 on. The commands under test carry 7, 8 and 9,
  // so a run with a value of 1000 or less is a packet that got through. New numbers also keep
  // DrainCommands from stopping at an earlier sentinel.
  int32_t sentinel = 1000;
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    m_Log.Clear();
    CRawPeer peer;
    // Read anew in each round, as members from earlier rounds may still be listed. The check below
    // expects this list plus the id given in this round.
    const std::vector<int32_t> machinesBefore = m_Host->GetMachines();
    int32_t id = 0;
    if (c.member)
      ASSERT_GT(id = Join(peer), 0);
    else
      Connect(peer);
    for (const auto& [channel, bytes] : c.packets)
      ASSERT_TRUE(peer.Send(channel, bytes));
    // Works for strangers too, because a type request is answered without joining.
    Drain(peer);
    // A stranger's sentinel would be dropped like any command it sends, so for strangers the log
    // line itself is what to wait for.
    if (c.member)
      DrainCommands(peer, ++sentinel);
    else
      ASSERT_TRUE(PumpUntil({&peer}, [&] { return m_Log.CountStarting(c.logged) > 0; }));
    EXPECT_GT(m_Log.CountStarting(c.logged), 0u);
    // Nothing but the sentinels ran, nobody joined twice, nobody named itself.
    for (const SRun& run : CRunLog::Get().Of("host"))
      EXPECT_GT(run.value, 1000);
    std::vector<int32_t> machines = machinesBefore;
    if (c.member)
      machines.push_back(id);
    EXPECT_EQ(m_Host->GetMachines(), machines);
    EXPECT_EQ(m_Host->GetReceivedName(), "");
    // A member must have been given exactly one id, also after its second connection request, and
    // a stranger none.
    const Messages messages = peer.Messages();
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const auto& m) { return m.first == SESSION_MESSAGE_MACHINE_ID; }),
              c.member ? 1 : 0);
  }

  // A packet beyond the limit never arrives; the host goes on serving its peers.
  CRawPeer big;
  ASSERT_GT(Join(big), 0);
  big.Send(0, std::string(CSessionConnection::MAX_PACKET_SIZE + 1, 'x'));
  CRawPeer after;
  const int32_t id = Join(after);
  EXPECT_GT(id, 0);
  // 2000 lies above the sentinels used in the loop, so the wait cannot end on an old entry, and it
  // still passes the check for values above 1000.
  DrainCommands(after, 2000);
  for (const SRun& run : CRunLog::Get().Of("host"))
    EXPECT_GT(run.value, 1000);
}

TEST_F(NetworkServerTest, AKickedMachineIsDroppedAndNothingItSendsRuns)
{
  CRecordingObserver observer;
  m_Host->AddObserver(&observer);
  CRawPeer kicked;
  CRawPeer staying;
  ASSERT_EQ(Join(kicked), 2);
  ASSERT_EQ(Join(staying, {&kicked}), 3);
  // Marks where the staying peer's messages stood before the kick, so that the later ones can be
  // cut out and compared.
  const size_t heard = WithoutTicks(staying.Messages()).size();

  m_Host->KickMachine(2);
  // The machine leaves the list within the call, before any peer has been told.
  EXPECT_EQ(m_Host->GetMachines(), (std::vector<int32_t>{1, 3}));
  ASSERT_TRUE(PumpUntil({&kicked, &staying}, [&] {
    const Messages messages = kicked.Messages();
    return std::find(messages.begin(), messages.end(), std::make_pair(int32_t{SESSION_MESSAGE_REMOVE_MACHINE}, 2)) !=
           messages.end();
  }));
  // The kicked peer has read its removal but still sends: neither the command may run nor the new
  // request bring it back into the list.
  kicked.Send(0, WriteCommandBytes(CLoggedCommand(5)));
  kicked.SendMessage(SESSION_MESSAGE_CONNECT, 0);
  ASSERT_TRUE(PumpUntil({&kicked, &staying}, [&] { return kicked.m_Disconnected; }));
  // The peer may see the disconnect in an earlier round than the one in which the host forgets the
  // machine, so both are waited for.
  ASSERT_TRUE(PumpUntil({&kicked, &staying}, [&] { return m_Host->GetMachineAddress(2) == CSessionConnection::NO_MACHINE_ADDRESS; }));
  DrainCommands(staying, 1001);

  EXPECT_EQ(Values(CRunLog::Get().Of("host")), (std::vector<int32_t>{1001}));
  EXPECT_EQ(m_Host->GetMachines(), (std::vector<int32_t>{1, 3}));
  ASSERT_EQ(m_Host->GetDepartedClients().size(), 1u);
  EXPECT_EQ(m_Host->GetDepartedClients()[0].machineId, 2);
  EXPECT_EQ(m_Host->GetDepartedClients()[0].port, kicked.GetPort());
  // The departed successor is replaced by the first client left.
  EXPECT_EQ(Server().GetSuccessor(), 3);
  const auto address = static_cast<int32_t>(Loopback());
  const Messages stayingAll = WithoutTicks(staying.Messages());
  // The staying peer hears of the new successor before it is told that machine 2 has left.
  const Messages later(stayingAll.begin() + static_cast<std::ptrdiff_t>(heard), stayingAll.end());
  EXPECT_EQ(later, (Messages{{SESSION_MESSAGE_REMOVE_MACHINE, 2},
                             {SESSION_MESSAGE_SUCCESSOR, 3},
                             {SESSION_MESSAGE_SUCCESSOR_ADDRESS, address},
                             {SESSION_MESSAGE_MACHINE_LEFT, 2}}));
  EXPECT_EQ(observer.events.back(), SESSION_EVENT_CLIENT_LEFT);
  EXPECT_TRUE(m_Host->TakeLostMachines().empty()) << "a kicked machine left on purpose, it is not lost";
  m_Host->RemoveObserver(&observer);
}

TEST_F(NetworkServerTest, WithoutAClientLeftTheNextNewcomerBecomesSuccessor)
{
  CRawPeer first;
  CRawPeer second;
  ASSERT_EQ(Join(first), 2);
  ASSERT_EQ(Join(second, {&first}), 3);
  first.Disconnect();
  ASSERT_TRUE(PumpUntil({&first, &second}, [&] { return Server().GetSuccessor() == 3; }));
  // Each machine that left is handed over once.
  EXPECT_EQ(m_Host->TakeLostMachines(), std::vector<int32_t>{2});
  EXPECT_TRUE(m_Host->TakeLostMachines().empty());
  second.Disconnect();
  ASSERT_TRUE(PumpUntil({&first, &second}, [&] { return m_Host->GetMachines().size() == 1; }));
  // 0 means that there is no successor.
  EXPECT_EQ(Server().GetSuccessor(), 0);
  EXPECT_EQ(m_Host->TakeLostMachines(), std::vector<int32_t>{3});

  CRawPeer third;
  // Ids are not handed out again: 2 and 3 are free by now, but the newcomer gets 4.
  ASSERT_EQ(Join(third), 4);
  const Messages messages = WithoutTicks(third.Messages());
  EXPECT_NE(std::find(messages.begin(), messages.end(), std::make_pair(int32_t{SESSION_MESSAGE_SUCCESSOR}, 4)),
            messages.end());
  EXPECT_EQ(Server().GetSuccessor(), 4);
  // The departed clients are a lasting record. Unlike the lost machines, they are still there
  // after TakeLostMachines has emptied its list.
  std::vector<int32_t> departed;
  for (const SDepartedClient& client : m_Host->GetDepartedClients())
    departed.push_back(client.machineId);
  EXPECT_EQ(departed, (std::vector<int32_t>{2, 3}));
}

TEST_F(NetworkServerTest, ABannedAddressGetsMessageTwentyAndNoId)
{
  CRawPeer member;
  ASSERT_EQ(Join(member), 2);
  // A ban goes by address, and all peers here share the loopback address, so it also hits the next
  // one to connect. The banned member keeps its place in the machine list, but its commands are
  // dropped from now on.
  m_Host->BanMachine(2);
  EXPECT_TRUE(m_Host->IsBanned(Loopback()));
  member.Send(0, WriteCommandBytes(CLoggedCommand(5)));

  CRawPeer banned;
  Connect(banned);
  banned.SendMessage(SESSION_MESSAGE_CONNECT, 0);
  ASSERT_TRUE(PumpUntil({&member, &banned}, [&] { return !banned.Messages().empty(); }));
  // Makes sure that anything else the host sent on this channel has arrived before the list is
  // compared. The session type at the end of that list is only the answer to this call.
  Drain(banned);
  EXPECT_EQ(WithoutTicks(banned.Messages()), (Messages{{SESSION_MESSAGE_BANNED, 0}, {SESSION_MESSAGE_SESSION_TYPE, 3}}));
  EXPECT_TRUE(m_Log.Contains("Banned client attempt"));
  EXPECT_EQ(m_Host->GetMachines(), (std::vector<int32_t>{1, 2}));
  ASSERT_TRUE(PumpUntil({&member, &banned}, [&] { return m_Log.CountStarting("Dropped a command from") > 0; }));
  EXPECT_EQ(CRunLog::Get().Total(), 0u);
}

TEST_F(NetworkServerTest, OnceTheGameIsUnderwayAJoinerIsHeldAndNeverBecomesAMember)
{
  CRawPeer early;
  ASSERT_EQ(Join(early), 2);
  m_Host->SetGameUnderway();
  const size_t earlyMessages = WithoutTicks(early.Messages()).size();

  CRawPeer late;
  Connect(late);
  late.SendMessage(SESSION_MESSAGE_CONNECT, 0);
  ASSERT_TRUE(PumpUntil({&early, &late}, [&] { return !late.Messages().empty(); }));
  // Without this, the comparison could run before an unwanted later message arrived. It uses the
  // full list and not WithoutTicks, so a tick sent to the held peer would fail it.
  Drain(late);
  // Held, and nothing else: no id, no machines, no game state, no tick.
  EXPECT_EQ(late.Messages(), (Messages{{SESSION_MESSAGE_HOT_JOIN_HELD, 0}, {SESSION_MESSAGE_SESSION_TYPE, 3}}));
  EXPECT_TRUE(m_Log.Contains("Held hotjoin, sending message"));
  EXPECT_EQ(m_Host->GetMachines(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Server().GetSuccessor(), 2);

  // The members hear of no newcomer, and what the held peer sends is no one's command.
  late.Send(0, WriteCommandBytes(CLoggedCommand(7)));
  ASSERT_TRUE(PumpUntil({&early, &late}, [&] { return m_Log.CountStarting("Dropped a command from") > 0; }));
  // The log already shows the late peer's command as dropped, so when 8 is the only run, 7 was not
  // merely delayed.
  DrainCommands(early, 8);
  EXPECT_EQ(WithoutTicks(early.Messages()).size(), earlyMessages);
  EXPECT_EQ(Values(CRunLog::Get().Of("host")), (std::vector<int32_t>{8}));
}

TEST_F(NetworkServerTest, TheRejoinPhaseGrantsOnlyFreeIdsOfTheSessionToTheAddressThatHeldThem)
{
  // Where the machines were: 5 and 6 here, 7 at another address; of 8 nothing is known.
  uint32_t elsewhere = Loopback();
  // ENet keeps addresses in network byte order, so byte 3 in memory is the last octet whatever the
  // machine's own order. Changing it gives an address other than the one the peers connect from.
  reinterpret_cast<uint8_t*>(&elsewhere)[3] = 2;
  for (const int32_t id : {5, 6, 7, 8})
    m_Host->AddMachine(id);
  // Each entry is id, address and port. Machine 8 is left out on purpose: the session knows its id
  // but has no address to compare.
  Server().AddClient({5, Loopback(), 1000});
  Server().AddClient({6, Loopback(), 1001});
  Server().AddClient({7, elsewhere, 1002});
  const auto ask = [&](CRawPeer& peer, int32_t id, bool rejoinPhase)
  {
    Connect(peer);
    peer.SendMessage(SESSION_MESSAGE_REJOIN, id);
    // Refused with message 11, or granted up to the tick.
    WaitUntil(
        [&]
        {
          const Messages messages = peer.Messages();
          return std::any_of(messages.begin(), messages.end(), [](const auto& m)
                             { return m.first == SESSION_MESSAGE_ENDED || m.first == SESSION_MESSAGE_TICK_RESET; });
        },
              [&]
              {
                // Polls the server directly, because the rejoin phase is chosen by this argument:
                // 1 for the phase, 0 for an ordinary poll.
                Server().Poll(rejoinPhase ? 1 : 0);
                peer.Pump();
              });
    return WithoutTicks(peer.Messages());
  };
  CRawPeer outside;
  // The same id from the same address is granted below, so the phase alone makes the difference
  // here.
  EXPECT_EQ(ask(outside, 5, false), (Messages{{SESSION_MESSAGE_ENDED, 0}}));

  CRawPeer rejoining;
  const Messages granted = ask(rejoining, 5, true);
  ASSERT_EQ(granted.size(), 8u);
  // No machine id message is sent, unlike in a join: the peer asked with the id it already had.
  // The tick cannot be foreseen, so only the place of its message is checked.
  EXPECT_EQ(granted, (Messages{{SESSION_MESSAGE_ADD_MACHINE, 5},
                               {SESSION_MESSAGE_ADD_MACHINE, 6},
                               {SESSION_MESSAGE_ADD_MACHINE, 7},
                               {SESSION_MESSAGE_ADD_MACHINE, 8},
                               {SESSION_MESSAGE_ADD_MACHINE, 5},
                               {SESSION_MESSAGE_SUCCESSOR, 5},
                               {SESSION_MESSAGE_SUCCESSOR_ADDRESS, static_cast<int32_t>(Loopback())},
                               {SESSION_MESSAGE_TICK_RESET, granted[7].second}}));
  EXPECT_EQ(Server().GetRejoinCount(), 1);
  // The port recorded for machine 5 was 1000; the grant replaces it with that of the new
  // connection.
  EXPECT_EQ(m_Host->GetMachinePort(5), rejoining.GetPort());

  // Taken already, the host's own, none of the session's, held at another address, of no known address.
  for (const int32_t id : {5, 1, 77, 7, 8})
  {
    SCOPED_TRACE(id);
    CRawPeer refused;
    EXPECT_EQ(ask(refused, id, true), (Messages{{SESSION_MESSAGE_ENDED, 0}}));
  }
  EXPECT_EQ(Server().GetRejoinCount(), 1);
  EXPECT_EQ(m_Host->GetMachines(), (std::vector<int32_t>{1, 5, 6, 7, 8}));
  // The refused request for 7 came from the loopback address and must not have overwritten the one
  // on record.
  EXPECT_EQ(m_Host->GetMachineAddress(7), elsewhere);
}

TEST_F(NetworkServerTest, AHostThatCannotListenEndsItsSessionAndAConfiguredOneListens)
{
  // The fixture's host already listens on this port, so the bind fails. The constructor still
  // returns, and the failure shows as the state SESSION_OVER and a null ENet host.
  CSession taken("second", "127.0.0.1", SESSION_KIND_HOST, m_Port, 4, 0, 0, CVersion("test"));
  EXPECT_EQ(taken.GetState(), SESSION_OVER);
  EXPECT_EQ(taken.GetConnection()->GetHost(), nullptr);
  // A session that never listened can still be polled; it answers false.
  EXPECT_FALSE(taken.ExecuteCommands());
  EXPECT_GT(m_Log.CountStarting("Failed to create the host on 127.0.0.1 port " + std::to_string(m_Port)), 0u);

  // An address of no machine here.
  CSession nowhere("third", "192.0.2.1", SESSION_KIND_HOST, 0, 4, 0, 0, CVersion("test"));
  EXPECT_EQ(nowhere.GetState(), SESSION_OVER);

  const CSessionConfiguration configuration("configured", "", 0, "Big Game", Loopback(), SESSION_TYPE_HOST,
                                            SESSION_KIND_HOST, 1, CVersion("test"));
  CSession configured(configuration);
  ASSERT_EQ(configured.GetState(), SESSION_IN_GAME);
  EXPECT_EQ(configured.GetConnection()->GetHost()->peerCount, static_cast<size_t>(CSessionConnection::MAX_PEERS));
  CRawPeer peer;
  peer.StartConnect(configured.GetPort());
  // PumpUntil would pump the fixture's host, so this session is pumped by hand.
  ASSERT_TRUE(WaitUntil([&] { return peer.m_Connected; },
                        [&]
                        {
                          configured.ExecuteCommands();
                          peer.Pump();
                        }));
  peer.SendMessage(SESSION_MESSAGE_GAME_INFO_REQUEST, 0);
  // Three packets answer the request, the session type, the game status and last the bare name,
  // which is why the end of the received list is read below.
  ASSERT_TRUE(WaitUntil([&] { return peer.Messages().size() >= 3; },
                        [&]
                        {
                          configured.ExecuteCommands();
                          peer.Pump();
                        }));
  EXPECT_EQ(peer.m_Received.back().bytes, "Big Game");
}

TEST_F(NetworkServerTest, DisconnectTellsEveryPeer)
{
  CRawPeer first;
  CRawPeer second;
  ASSERT_EQ(Join(first), 2);
  ASSERT_EQ(Join(second, {&first}), 3);
  // The host is not pumped after this call, so its disconnects must have gone out before it
  // returned.
  m_Host->Disconnect(0);
  ASSERT_TRUE(WaitUntil([&] { return first.m_Disconnected && second.m_Disconnected; },
                        [&]
                        {
                          first.Pump();
                          second.Pump();
                        }));
}

// A peer that reads a command and the host's disconnect in one service loses the command: the host's leaving waits
// until its members acknowledged what it sent them, so a game's start sent just before it reaches them.
TEST_F(NetworkServerTest, ACommandSentJustBeforeTheHostLeavesReachesAPeerThatReadsBoth)
{
  CRawPeer member;
  ASSERT_EQ(Join(member), 2);
  // Taken before the post, so that the last check counts just what came after it.
  const size_t before = member.Commands().size();
  m_Host->PostCommand(std::make_unique<CLoggedCommand>(40));
  m_Host->ExecuteCommands();
  // The peer looks at its socket only once the host has begun to leave, as a machine busy with a frame does.
  std::thread peer([&member]
  {
    // Leaves the command and the start of the host's leaving waiting on the socket, to be met in
    // the same service. It has to be shorter than the 3000 given to Disconnect.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Bounds the loop, so that a disconnect that never comes fails the check below and does not
    // hang the join.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!member.m_Disconnected && std::chrono::steady_clock::now() < end)
    {
      member.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  // Blocks this thread while the host waits for acknowledgements, which only come if the peer is
  // pumped meanwhile, hence the second thread. Until the join, member belongs to that thread and
  // must not be touched here.
  m_Host->Disconnect(3000);
  peer.join();
  EXPECT_TRUE(member.m_Disconnected);
  ASSERT_EQ(member.Commands().size(), before + 1);
  EXPECT_EQ(static_cast<CLoggedCommand&>(*member.Commands().back()).value, 40);
}
