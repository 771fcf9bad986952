/*
 * Exercises the part of a session connection that works directly on an ENet host: finding peers by
 * address and port, preparing new ones, sending, and keeping machine ids, clients and received
 * command messages. A fixture connects two plain ENet clients to the transport's host over
 * loopback, and the tests pump all three hosts by hand in one thread. Packets the clients receive
 * are copied into lists, which are compared with the expected channel and bytes. A last test needs
 * no network and checks the client table and the base class's answers without a host.
 */
#include "net/sessionconnection.h"

#include "kestrellib/net/sessiontesting.h"
#include "kestrellib/net/testcommands.h"
#include "net/sessionmessage.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <enet/enet.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// A transport over an ENet host that the test makes.
class CTestTransport : public CSessionConnection
{
public:
  using CSessionConnection::CSessionConnection;
  using CSessionConnection::SetHost;

  // These four overrides do nothing, so what the tests see comes from the base class alone.
  bool Post(std::unique_ptr<CCommand> command) override { return false; }
  void Poll(int32_t rejoinPhase) override {}
  int32_t ConnectAndWait(int32_t secondsFactor) override { return 0; }
  void SendQueuedCommands() override {}

  // Puts a message straight into the base's list, so that taking messages can be tested without a
  // sender.
  void AddCommandMessage(CommandMessage message) { m_CommandMessages.push_back(std::move(message)); }
};

std::string AsString(const CByteBlob& blob) { return std::string(blob.GetData(), blob.GetData() + blob.GetSize()); }

struct SPacket
{
  int channel;
  std::string bytes;
  bool operator==(const SPacket&) const = default;
};

// The client's side of one connection. Pump sets connected and fills received; port is the
// client's own local port, by which the transport's host can tell the two clients apart.
struct SClient
{
  ENetHost* host = nullptr;
  uint16_t port = 0;
  bool connected = false;
  std::vector<SPacket> received;
};

// One transport's host and two plain ENet clients on the loopback address, connected by SetUp. Every wait
// is a bounded number of service rounds.
class SessionConnectionTest : public ::testing::Test
{
protected:
  // With two hosts of clients and one server, each waiting up to 1 ms when idle, 5000 rounds bound
  // a failing wait to roughly 15 seconds.
  static constexpr int MAX_ROUNDS = 5000;
  static constexpr int SLOTS = 4;

  void SetUp() override
  {
    ASSERT_TRUE(InitializeNetwork());
    m_Session = MakeLocalSession("host");
    m_Transport = std::make_unique<CTestTransport>(m_Session.get());

    // The port stays 0, so the system picks a free one and parallel runs do not collide. The
    // chosen port is read back from the socket below and put into the address the clients connect
    // to.
    ENetAddress address{};
    ASSERT_EQ(enet_address_set_host_ip(&address, "127.0.0.1"), 0);
    m_Loopback = address.host;
    ENetHost* server = enet_host_create(&address, SLOTS, 2, 0, 0);
    ASSERT_NE(server, nullptr);
    m_Transport->SetHost(server);
    ENetAddress bound{};
    ASSERT_EQ(enet_socket_get_address(server->socket, &bound), 0);
    address.port = bound.port;

    for (SClient& client : m_Clients)
    {
      client.host = enet_host_create(nullptr, 1, 2, 0, 0);
      ASSERT_NE(client.host, nullptr);
      ASSERT_NE(enet_host_connect(client.host, &address, 2, 0), nullptr);
    }
    // ENet connects by exchanging packets, so both sides must be serviced until the clients and
    // the server have each seen the connection. The tests may then rely on two connected slots.
    ASSERT_TRUE(PumpUntil([&] { return m_Clients[0].connected && m_Clients[1].connected && m_Connects == 2; }));
    for (SClient& client : m_Clients)
    {
      // The client hosts were made without an address, so their ports are also chosen by the
      // system and must be asked for.
      ENetAddress own{};
      ASSERT_EQ(enet_socket_get_address(client.host->socket, &own), 0);
      client.port = own.port;
    }
  }

  void TearDown() override
  {
    // TearDown also runs when an assertion ended SetUp early, so a client may still have no host.
    for (SClient& client : m_Clients)
      if (client.host != nullptr)
        enet_host_destroy(client.host);
    m_Transport.reset();
  }

  // Handles the events of one host until none arrives within 1 ms. A received packet is destroyed
  // right after the handler returns, so a handler must copy the bytes it wants to keep.
  void Service(ENetHost* host, const std::function<void(ENetEvent&)>& handle)
  {
    ENetEvent event;
    while (enet_host_service(host, &event, 1) > 0)
    {
      handle(event);
      if (event.type == ENET_EVENT_TYPE_RECEIVE)
        enet_packet_destroy(event.packet);
    }
  }

  // One round for the server and then both clients. A server connect event is passed on to
  // OnConnectEvent as the transport's own polling is stubbed out; the clients record what they
  // see.
  void Pump()
  {
    Service(m_Transport->GetHost(),
            [&](ENetEvent& event)
            {
              if (event.type == ENET_EVENT_TYPE_CONNECT)
              {
                // What a previous connection of the slot left.
                CSessionConnection::SetPeerMachineId(event.peer, 99);
                m_Transport->OnConnectEvent(event);
                ++m_Connects;
              }
            });
    for (SClient& client : m_Clients)
      Service(client.host,
              [&](ENetEvent& event)
              {
                if (event.type == ENET_EVENT_TYPE_CONNECT)
                  client.connected = true;
                else if (event.type == ENET_EVENT_TYPE_RECEIVE)
                {
                  const ENetPacket& packet = *event.packet;
                  const std::string bytes(packet.data, packet.data + packet.dataLength);
                  client.received.push_back({event.channelID, bytes});
                }
              });
  }

  // The condition is tested before each round and once more at the end, so it also holds when it
  // comes true in the last round, and no round runs if it is true already.
  bool PumpUntil(const std::function<bool()>& done)
  {
    for (int round = 0; round < MAX_ROUNDS && !done(); ++round)
      Pump();
    return done();
  }

  // The slot of a client as the transport's host sees it.
  int32_t SlotOf(const SClient& client) const { return m_Transport->FindConnectedPeer(m_Loopback, client.port); }

  // Built before SetUp runs, so it also catches the lines logged while the clients connect.
  // Members are destroyed in reverse order, which keeps the log and the session alive longer than
  // the transport that points at the session.
  RecordingLog m_Log{LOG_KESTREL_ERROR, LOG_KERNEL_RELEASE};
  SRegisteredCommands m_Commands;
  std::unique_ptr<CSession> m_Session;
  std::unique_ptr<CTestTransport> m_Transport;
  uint32_t m_Loopback = 0;
  int m_Connects = 0;
  SClient m_Clients[2];
};
} // namespace

TEST_F(SessionConnectionTest, ConnectedPeersAreFoundAndPrepared)
{
  // One line per client, both logged during SetUp.
  EXPECT_EQ(m_Log.TrimmedTexts(), (std::vector<std::string>{"CONNECTION DETECTED", "CONNECTION DETECTED"}));
  EXPECT_EQ(m_Log.Lines()[0].file, "server");
  const int32_t first = SlotOf(m_Clients[0]);
  const int32_t second = SlotOf(m_Clients[1]);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(m_Transport->FindPeer(m_Loopback, m_Clients[0].port), first);
  // The address matches but the port does not, which is enough to find nothing.
  EXPECT_EQ(m_Transport->FindConnectedPeer(m_Loopback, 1), -1);
  // An unused slot has no address: found by FindPeer among every slot, never as a connected one.
  EXPECT_GE(m_Transport->FindPeer(0, 0), 0);
  EXPECT_EQ(m_Transport->FindConnectedPeer(0, 0), -1);

  for (const int32_t slot : {first, second})
  {
    ENetPeer& peer = m_Transport->GetHost()->peers[slot];
    // A new connection carries no machine id, whatever the slot held before.
    EXPECT_EQ(CSessionConnection::GetPeerMachineId(&peer), nullptr);
    EXPECT_EQ(peer.timeoutMinimum, 30000u);
    EXPECT_EQ(peer.timeoutMaximum, 60000u);
  }
  // The scale multiplies the base timeouts and reaches peers that are already connected: 30000
  // becomes 90000 and 60000 becomes 180000.
  m_Transport->SetTimeoutScale(3);
  EXPECT_EQ(m_Transport->GetHost()->peers[first].timeoutMinimum, 90000u);
  EXPECT_EQ(m_Transport->GetHost()->peers[second].timeoutMaximum, 180000u);

  // The host frees the machine ids its peers carry.
  CSessionConnection::SetPeerMachineId(&m_Transport->GetHost()->peers[first], 2);
  CSessionConnection::SetPeerMachineId(&m_Transport->GetHost()->peers[first], 3);
  EXPECT_EQ(*CSessionConnection::GetPeerMachineId(&m_Transport->GetHost()->peers[first]), 3);
}

TEST_F(SessionConnectionTest, BroadcastReachesEveryConnectedPeer)
{
  const CByteBlob tick = MakeSessionMessage(SESSION_MESSAGE_TICK, 12);
  // Peer index -1 means a broadcast; the clients receive it on channel 1.
  m_Transport->Send(tick.GetData(), tick.GetSize(), -1, true);
  ASSERT_TRUE(PumpUntil([&] { return !m_Clients[0].received.empty() && !m_Clients[1].received.empty(); }));
  for (const SClient& client : m_Clients)
    EXPECT_EQ(client.received, (std::vector<SPacket>{SPacket{1, AsString(tick)}}));
}

TEST_F(SessionConnectionTest, SendToReachesOnlyThePeerWithThatAddressAndPort)
{
  m_Log.Clear();
  const uint16_t port = m_Clients[0].port;
  // The address is in network byte order, so on a little-endian machine its last part sits in the
  // top byte: 0x0100007F plus 1 << 24 is 0x0200007F.
  const uint32_t elsewhere = m_Loopback + (1u << 24); // 127.0.0.2
  // Three misses: right port at another address, right address at another port, and the zero
  // address and port that unused slots have. The last must not hit a free slot.
  m_Transport->SendTo("lost", 4, elsewhere, port);
  m_Transport->SendTo("lost", 4, m_Loopback, 1);
  m_Transport->SendTo("lost", 4, 0, 0);
  m_Transport->SendTo("first", 5, m_Loopback, port);
  m_Transport->SendTo("second", 6, m_Loopback, m_Clients[1].port);
  // Packets of one channel arrive in order: what came before each marker is all that was sent.
  ASSERT_TRUE(PumpUntil([&] { return !m_Clients[0].received.empty() && !m_Clients[1].received.empty(); }));
  EXPECT_EQ(m_Clients[0].received, (std::vector<SPacket>{SPacket{1, "first"}}));
  EXPECT_EQ(m_Clients[1].received, (std::vector<SPacket>{SPacket{1, "second"}}));
  EXPECT_TRUE(m_Log.Lines().empty());
}

TEST_F(SessionConnectionTest, SendingToAnAbsentPeerIsLoggedAndLost)
{
  std::vector<int32_t> unused;
  // Four slots and two clients leave two free. They are looked up instead of assumed, as the order
  // in which the clients got theirs is not fixed.
  for (int32_t slot = 0; slot < SLOTS; ++slot)
    if (slot != SlotOf(m_Clients[0]) && slot != SlotOf(m_Clients[1]))
      unused.push_back(slot);
  ASSERT_FALSE(unused.empty());
  m_Log.Clear();
  // Three kinds of absent peer: a slot that exists but is not connected, the first index past the
  // last slot, and a negative index other than the broadcast's -1. The free slot is reported by
  // its zero address and port, the others by index.
  m_Transport->Send("x", 1, unused[0], true);
  m_Transport->Send("x", 1, SLOTS, true);
  m_Transport->Send("x", 1, -2, true);
  m_Transport->SendApplicationMessage(unused[0], CByteBlob("x", 1));
  EXPECT_EQ(m_Log.TrimmedTexts(),
            (std::vector<std::string>{"Failed to send message to 0 0", "Failed to send message to peer 4: no such peer",
                                      "Failed to send message to peer -2: no such peer",
                                      "Failed to send app initmessage"}));

  // A peer that went away is no longer reached.
  const int32_t first = SlotOf(m_Clients[0]);
  // enet_peer_reset drops the connection at once without telling the client, so no rounds need to
  // be pumped before the slot counts as gone.
  enet_peer_reset(&m_Transport->GetHost()->peers[first]);
  m_Log.Clear();
  m_Transport->Send("x", 1, first, true);
  ASSERT_EQ(m_Log.FirstLines().size(), 1u);
  EXPECT_EQ(m_Log.FirstLines()[0].rfind("Failed to send message to ", 0), 0u);
}

TEST_F(SessionConnectionTest, GameStateAndApplicationMessagesReachTheirPeer)
{
  const int32_t second = SlotOf(m_Clients[1]);
  // Sent once with no commands and once with one, so the same call is seen giving a bare header
  // and then a payload.
  m_Transport->SendGameState(second);
  m_Session->GetControlCommands().push_back(std::make_unique<CControlCommand>());
  m_Transport->SendGameState(second);
  // The explicit length 8 keeps the zero byte in the middle, which a plain C string would stop at.
  const CByteBlob blob(std::string("app\0data", 8).data(), 8);
  m_Transport->SendApplicationMessage(second, blob);
  ASSERT_TRUE(PumpUntil([&] { return m_Clients[1].received.size() == 3; }));

  const std::vector<SPacket> expected = {
      {1, AsString(MakeSessionMessage(SESSION_MESSAGE_GAME_STATE, 0))},
      {1, AsString(MakeGameStateMessage(m_Session->GetControlCommands()))},
      {1, AsString(MakeApplicationMessage(blob))},
  };
  EXPECT_EQ(m_Clients[1].received, expected);
  // Guards the comparison above: were the command missing from the expected message too, both
  // sides would agree on an empty payload.
  EXPECT_GT(expected[1].bytes.size(), SessionMessage::HEADER_SIZE);
  EXPECT_TRUE(m_Clients[0].received.empty());
}

TEST(SessionConnectionBaseTest, ClientTableAndBaseAnswers)
{
  std::unique_ptr<CSession> session = MakeLocalSession();
  CTestTransport transport(session.get());
  // 1 and 512 share a bucket.
  for (const int32_t id : {1, 512, -1})
    transport.AddClient({id, static_cast<uint32_t>(id) * 10, static_cast<uint16_t>(id + 5)});
  ASSERT_NE(transport.FindClient(512), nullptr);
  // Address and port were derived from the id: 512 * 10 is 5120, and -1 + 5 is 4.
  EXPECT_EQ(transport.FindClient(512)->address, 5120u);
  EXPECT_EQ(transport.FindClient(-1)->port, 4);
  // Removing 512 must leave 1 in their shared bucket, and removing 7, which was not added, must do
  // nothing.
  transport.ForgetClient(512);
  transport.ForgetClient(7);
  EXPECT_EQ(transport.FindClient(512), nullptr);
  ASSERT_NE(transport.FindClient(1), nullptr);
  EXPECT_EQ(transport.FindClient(1)->port, 6);

  // The base knows no machine's address, even with clients in its table.
  EXPECT_EQ(transport.GetMachineAddress(1), 0xFFFFFFFFu);
  EXPECT_EQ(transport.GetMachinePort(1), 0xFFFF);
  EXPECT_TRUE(transport.HasSentCommandsBefore(3));
  EXPECT_EQ(transport.GetHostAddress(), 0u);
  EXPECT_EQ(transport.GetPort(), 0);
  EXPECT_FALSE(transport.Connect(false, 0));
  EXPECT_TRUE(transport.GetLocalGames().empty());
  EXPECT_EQ(transport.GetServiceTimeout(), 15u);
  // No host: nothing to find, nothing sent, nothing logged for a broadcast.
  EXPECT_EQ(transport.FindPeer(0, 0), -1);
  RecordingLog log{LOG_KESTREL_ERROR, LOG_KERNEL_RELEASE};
  transport.Send("x", 1, -1, true);
  EXPECT_TRUE(log.Lines().empty());

  CommandMessage message;
  message.senderPort = 8;
  transport.AddCommandMessage(message);
  message.senderPort = 9;
  transport.AddCommandMessage(message);
  std::vector<CommandMessage> taken;
  // Taking empties the list and adds to the caller's vector. The second call finds nothing new, so
  // the vector still holds the two messages in arrival order.
  transport.TakeCommandMessages(taken);
  transport.TakeCommandMessages(taken);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].senderPort, 8);
  EXPECT_EQ(taken[1].senderPort, 9);
}
