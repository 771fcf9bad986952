#include "net/metaserverconnection.h"

#include "core/exception.h"
#include "kestrellib/net/networktesting.h"
#include "kestrellib/net/sessiontesting.h"
#include "script/id.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace nettest;

namespace
{
std::vector<int32_t> Types(const CRawPeer& peer)
{
  std::vector<int32_t> types;
  for (const auto& message : peer.Messages())
    types.push_back(message.first);
  return types;
}

// A listener on the loopback address, pumped by the test, and raw ENet peers.
class MetaserverConnectionTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(InitializeNetwork());
    m_Meta = std::make_unique<CSession>("meta", "127.0.0.1", SESSION_KIND_METASERVER, 0, 10000, 0, 0,
                                        CVersion("test"));
    m_Meta->AddObserver(&m_Events);
    ASSERT_NE(m_Meta->GetPort(), 0);
  }
  void TearDown() override { m_Meta->RemoveObserver(&m_Events); }

  bool PumpUntil(std::initializer_list<CRawPeer*> peers, const std::function<bool()>& done)
  {
    return WaitUntil(done,
                     [&]
                     {
                       m_Meta->ExecuteCommands();
                       for (CRawPeer* peer : peers)
                         peer->Pump();
                     });
  }
  // Connects, asks to join and waits for the game state.
  void Join(CRawPeer& peer)
  {
    peer.StartConnect(m_Meta->GetPort());
    ASSERT_TRUE(PumpUntil({&peer}, [&] { return peer.m_Connected; }));
    peer.SendMessage(SESSION_MESSAGE_CONNECT, 0);
    ASSERT_TRUE(PumpUntil({&peer}, [&] { return Types(peer).size() >= 2; }));
  }
  // Waits until the listener has taken what the peer sent before: it answers a type request after it.
  void Drain(CRawPeer& peer)
  {
    const auto answers = [&]
    {
      const std::vector<int32_t> types = Types(peer);
      return std::count(types.begin(), types.end(), SESSION_MESSAGE_SESSION_TYPE);
    };
    const auto before = answers();
    peer.SendMessage(SESSION_MESSAGE_TYPE_REQUEST, 0);
    ASSERT_TRUE(PumpUntil({&peer}, [&] { return answers() > before; }));
  }

  SNetworkCommands m_Commands;
  CClockSystem m_System;
  std::unique_ptr<CSession> m_Meta;
  CRecordingObserver m_Events;
};
} // namespace

// Each peer that asks to join gets the next machine id and the game state, and nothing of a host's join
// (no machine list, successor or tick); a type or version request is answered with type 4.
TEST_F(MetaserverConnectionTest, PeersGetTheNextIdsAndTheGameStateOnly)
{
  CRawPeer first;
  CRawPeer second;
  Join(first);
  Join(second);
  for (int32_t frame = 0; frame < 20; ++frame)
  {
    m_Meta->ExecuteCommands();
    first.Pump();
    second.Pump();
  }
  for (const auto& [peer, id] : {std::pair{&first, 2}, std::pair{&second, 3}})
  {
    SCOPED_TRACE(id);
    EXPECT_EQ(Types(*peer), (std::vector<int32_t>{SESSION_MESSAGE_MACHINE_ID, SESSION_MESSAGE_GAME_STATE}));
    EXPECT_EQ(peer->Messages().front().second, id);
  }
  EXPECT_EQ(std::count(m_Events.events.begin(), m_Events.events.end(), SESSION_EVENT_CLIENT_ACCEPTED), 2);
  EXPECT_EQ(m_Meta->GetMachineAddress(3), Loopback());
  EXPECT_EQ(m_Meta->GetMachinePort(3), CSessionConnection::NO_MACHINE_PORT);
  EXPECT_EQ(m_Meta->GetMachineAddress(4), CSessionConnection::NO_MACHINE_ADDRESS);
  EXPECT_EQ(m_Meta->ConnectAndWait(1), SESSION_TYPE_METASERVER);

  // A second request of a member takes no second id.
  first.SendMessage(SESSION_MESSAGE_CONNECT, 0);
  first.SendMessage(SESSION_MESSAGE_VERSION_REQUEST, 0);
  ASSERT_TRUE(PumpUntil({&first}, [&] { return Types(first).size() >= 4; }));
  EXPECT_EQ(Types(first), (std::vector<int32_t>{SESSION_MESSAGE_MACHINE_ID, SESSION_MESSAGE_GAME_STATE,
                                                SESSION_MESSAGE_APPLICATION, SESSION_MESSAGE_SESSION_TYPE}));
  EXPECT_EQ(first.Messages().back().second, SESSION_TYPE_METASERVER);
}

// What members send on the command channel is kept as it came, for the owner to read, whatever kind it
// claims; a peer that has not joined has no say.
TEST_F(MetaserverConnectionTest, ReceivedCommandsAreKeptUndecodedFromMembersOnly)
{
  CRawPeer member;
  CRawPeer stranger;
  Join(member);
  stranger.StartConnect(m_Meta->GetPort());
  ASSERT_TRUE(PumpUntil({&stranger}, [&] { return stranger.m_Connected; }));
  const std::string unknownKind = "no command of any kind";
  stranger.Send(0, "from a stranger");
  member.Send(0, unknownKind);
  member.Send(0, WriteCommandBytes(CLoggedCommand(5)));
  Drain(stranger);
  Drain(member);

  std::vector<CommandMessage> messages;
  m_Meta->TakeCommandMessages(messages);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(std::string(messages[0].bytes.GetData(), messages[0].bytes.GetData() + messages[0].bytes.GetSize()),
            unknownKind);
  EXPECT_EQ(messages[0].senderAddress, Loopback());
  EXPECT_EQ(messages[0].senderPort, member.GetPort());
  EXPECT_EQ(messages[0].sourceName, CString("meta"));
  // Kept, never run here.
  EXPECT_NE(ReadCommandFromMessage(messages[1]), nullptr);
  EXPECT_EQ(CRunLog::Get().CountOf("meta"), 0u);
  messages.clear();
  m_Meta->TakeCommandMessages(messages);
  EXPECT_TRUE(messages.empty()) << "taken once";
}

// Its own commands go to every member and become due here; a targeted one goes to its peer alone and is not due
// here; one aimed where no peer is goes nowhere.
TEST_F(MetaserverConnectionTest, OwnCommandsGoToEveryMemberOrToTheirTargetOnly)
{
  CRawPeer first;
  CRawPeer second;
  Join(first);
  Join(second);
  CSessionConnection& transport = *m_Meta->GetConnection();
  EXPECT_TRUE(m_Meta->PostCommand(std::make_unique<CLoggedCommand>(1)));
  EXPECT_TRUE(m_Meta->PostCommand(std::make_unique<CDirectCommand>(2, Loopback(), second.GetPort())));
  EXPECT_FALSE(m_Meta->PostCommand(std::make_unique<CDirectCommand>(3, Loopback(), 1)));
  ASSERT_EQ(transport.GetDueCommands().size(), 1u);
  EXPECT_EQ(transport.GetDueCommands()[0]->GetType(), KEYWORD_ACTION);
  EXPECT_EQ(transport.GetDueCommands()[0]->GetIdentity(), 0u) << "never numbered";
  transport.Poll(0);
  const auto values = [](const CRawPeer& peer)
  {
    std::vector<int32_t> seen;
    for (const std::unique_ptr<CCommand>& command : peer.Commands())
    {
      if (const auto* logged = dynamic_cast<const CLoggedCommand*>(command.get()))
        seen.push_back(logged->value);
      else if (const auto* direct = dynamic_cast<const CDirectCommand*>(command.get()))
        seen.push_back(direct->value);
    }
    return seen;
  };
  ASSERT_TRUE(PumpUntil({&first, &second},
                        [&] { return values(first).size() == 1 && values(second).size() == 2; }));
  EXPECT_EQ(values(first), std::vector<int32_t>{1});
  std::vector<int32_t> toSecond = values(second);
  std::sort(toSecond.begin(), toSecond.end());
  EXPECT_EQ(toSecond, (std::vector<int32_t>{1, 2}));
}

// A member that goes is recorded as departed and told once as event 5; its address is forgotten.
TEST_F(MetaserverConnectionTest, ADepartingMemberIsRecordedAndToldOnce)
{
  CRawPeer member;
  Join(member);
  member.Disconnect();
  ASSERT_TRUE(PumpUntil({&member}, [&] { return !m_Meta->GetDepartedClients().empty(); }));
  for (int32_t frame = 0; frame < 5; ++frame)
    m_Meta->ExecuteCommands();
  ASSERT_EQ(m_Meta->GetDepartedClients().size(), 1u);
  EXPECT_EQ(m_Meta->GetDepartedClients()[0].machineId, 2);
  EXPECT_EQ(m_Meta->GetDepartedClients()[0].address, Loopback());
  EXPECT_EQ(m_Meta->GetDepartedClients()[0].port, member.GetPort());
  EXPECT_EQ(std::count(m_Events.events.begin(), m_Events.events.end(), SESSION_EVENT_CLIENT_LEFT), 1);
  EXPECT_EQ(m_Meta->GetMachineAddress(2), CSessionConnection::NO_MACHINE_ADDRESS);
}

// A listener that could not be reached is refused at once with the place it was given: an address that neither
// resolves nor parses, or a port another listener holds. The session of a configuration leaves no entry behind.
TEST_F(MetaserverConnectionTest, AListenerThatCannotListenThrowsNamingAddressAndPort)
{
  const int32_t taken = m_Meta->GetPort();
  const struct
  {
    const char* address;
    int32_t port;
    std::string named;
  } cases[] = {
      {"", 4712, "\"\" port 4712"},
      {"127.0.0.1", taken, "\"127.0.0.1\" port " + std::to_string(taken)},
  };
  for (const auto& test : cases)
  {
    SCOPED_TRACE(test.address);
    const std::string& named = test.named;
    try
    {
      CSession session(CSessionConfiguration("lost meta", test.address, test.port, "lobby", 0,
                                             SESSION_TYPE_METASERVER, SESSION_KIND_METASERVER, 1, CVersion("test")));
      ADD_FAILURE() << "no exception";
    }
    catch (const CException& exception)
    {
      EXPECT_NE(exception.GetDescription().find(named), std::string::npos) << exception.GetDescription();
    }
    EXPECT_EQ(IdRegistry::FindByName("lost meta"), nullptr);
  }
}
