// The stream endpoints on the loopback address: the announcement, messages in pieces, the connection table and
// what a peer may not do.
#include "net/tcpsocket.h"

#include "core/exception.h"
#include "kestrellib/net/networktesting.h"
#include "posix/socketlayer.h"
#include "support/recordinglog.h"
#include "system/sockets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace nettest;

namespace
{
// The system's sockets, keeping the length of every send per socket.
class CRecordingSockets : public PosixSockets
{
public:
  int32_t Send(int32_t socket, const uint8_t* data, int32_t length, int32_t& error) override
  {
    const int32_t sent = PosixSockets::Send(socket, data, length, error);
    if (sent > 0)
      sends[socket].push_back(sent);
    return sent;
  }
  std::map<int32_t, std::vector<int32_t>> sends;
};

std::unique_ptr<CByteBlob> Blob(uint32_t size)
{
  auto blob = std::make_unique<CByteBlob>();
  for (uint32_t i = 0; i < size; ++i)
    blob->Append(static_cast<uint8_t>(i * 7 + 3));
  return blob;
}

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

// A plain listening socket on a free port of the loopback, for a server that speaks only what the test says.
class CRawServer
{
public:
  explicit CRawServer(SocketInterface& sockets) : m_Sockets(sockets)
  {
    int32_t error = 0;
    m_Listening = sockets.CreateStreamSocket(error);
    EXPECT_TRUE(sockets.Bind(m_Listening, Loopback(), 0, error));
    EXPECT_TRUE(sockets.Listen(m_Listening, 1, error));
    EXPECT_TRUE(sockets.SetNonBlocking(m_Listening, error));
  }
  ~CRawServer()
  {
    m_Sockets.Close(m_Peer);
    m_Sockets.Close(m_Listening);
  }
  uint16_t GetPort() { return m_Sockets.GetLocalPort(m_Listening); }
  bool TryAccept()
  {
    int32_t error = 0;
    uint32_t address = 0;
    uint16_t port = 0;
    if (m_Peer == SocketInterface::NO_SOCKET)
      m_Peer = m_Sockets.Accept(m_Listening, address, port, error);
    return m_Peer != SocketInterface::NO_SOCKET;
  }
  void Send(const std::string& bytes)
  {
    int32_t error = 0;
    EXPECT_EQ(m_Sockets.Send(m_Peer, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()),
                             error),
              static_cast<int32_t>(bytes.size()));
  }

private:
  SocketInterface& m_Sockets;
  int32_t m_Listening = SocketInterface::NO_SOCKET;
  int32_t m_Peer = SocketInterface::NO_SOCKET;
};

std::string LittleEndian(int32_t value)
{
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i)
    bytes[static_cast<size_t>(i)] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i) & 0xFF);
  return bytes;
}

class TcpSocketTest : public ::testing::Test
{
protected:
  void SetUp() override { SetSockets(&m_Sockets); }
  void TearDown() override { SetSockets(nullptr); }

  // A server on a free port, listening.
  std::unique_ptr<CTcpServer> OpenServer()
  {
    auto server = std::make_unique<CTcpServer>(0);
    EXPECT_TRUE(server->Open());
    EXPECT_TRUE(server->IsActive());
    return server;
  }
  std::unique_ptr<CTcpClient> OpenClient(int32_t port, int32_t id)
  {
    auto client = std::make_unique<CTcpClient>(Loopback(), id, port);
    EXPECT_TRUE(client->Open());
    return client;
  }
  static bool PumpUntil(CTcpServer& server, std::initializer_list<CTcpClient*> clients,
                        const std::function<bool()>& done)
  {
    return WaitUntil(done,
                     [&]
                     {
                       server.Poll();
                       for (CTcpClient* client : clients)
                         client->Poll();
                       Pause();
                     });
  }
  // Waits until the server has the client's announcement: a send to its id is taken.
  static void Deliver(CTcpServer& server, std::initializer_list<CTcpClient*> clients, int32_t id,
                      std::unique_ptr<CByteBlob> blob)
  {
    ASSERT_TRUE(PumpUntil(server, clients, [&] { return server.Send(blob, id); })) << id;
  }

  CRecordingSockets m_Sockets;
};
} // namespace

// A send waits for the client's announcement; a message then goes out as its size and pieces of at most 1500
// bytes, reaches only the client it is for, whole, and is taken once.
TEST_F(TcpSocketTest, AMessageGoesToTheAnnouncedClientInPiecesAndIsTakenOnce)
{
  std::unique_ptr<CTcpServer> server = OpenServer();
  std::unique_ptr<CTcpClient> first = OpenClient(server->GetListeningPort(), 2);
  std::unique_ptr<CTcpClient> second = OpenClient(server->GetListeningPort(), 3);
  std::unique_ptr<CByteBlob> early = Blob(10);
  EXPECT_FALSE(server->Send(early, 3)) << "no client has announced itself yet";
  ASSERT_NE(early, nullptr) << "a refused blob stays the caller's";

  // Only for the connection from the address given.
  ASSERT_TRUE(PumpUntil(*server, {first.get(), second.get()}, [&] { return server->Send(early, 3, Loopback()); }));
  std::unique_ptr<CByteBlob> elsewhere = Blob(3001);
  EXPECT_FALSE(server->Send(elsewhere, 3, Loopback() + 1));
  EXPECT_TRUE(server->Send(elsewhere, 3, Loopback())) << "replaces what waited";
  EXPECT_EQ(server->GetConnectionCount(), 2);
  CByteBlob* message = nullptr;
  ASSERT_TRUE(PumpUntil(*server, {first.get(), second.get()},
                        [&] { return (message = second->TakeMessage()) != nullptr; }));
  EXPECT_EQ(message->GetBytes(), Blob(3001)->GetBytes());
  EXPECT_EQ(second->GetReceivedBytes(), 3001);
  EXPECT_EQ(second->TakeMessage(), nullptr) << "taken once";
  EXPECT_EQ(first->TakeMessage(), nullptr);
  EXPECT_EQ(first->GetReceivedBytes(), 0);

  // The server's sends to the second client: its size, then the pieces.
  std::vector<std::vector<int32_t>> serverSends;
  for (const auto& [socket, lengths] : m_Sockets.sends)
    if (lengths.size() > 1)
      serverSends.push_back(lengths);
  EXPECT_EQ(serverSends, (std::vector<std::vector<int32_t>>{{4, 1500, 1500, 1}}));
}

// A message of no bytes is never complete: the next four bytes are the size of the next one.
TEST_F(TcpSocketTest, AnEmptyMessageIsNeverCompleteAndTheNextOneIs)
{
  std::unique_ptr<CTcpServer> server = OpenServer();
  std::unique_ptr<CTcpClient> client = OpenClient(server->GetListeningPort(), 5);
  Deliver(*server, {client.get()}, 5, Blob(0));
  std::vector<uint32_t> taken;
  const auto take = [&]
  {
    if (CByteBlob* message = client->TakeMessage())
      taken.push_back(message->GetSize());
  };
  for (int32_t poll = 0; poll < 20; ++poll)
  {
    server->Poll();
    client->Poll();
    take();
    Pause();
  }
  Deliver(*server, {client.get()}, 5, Blob(5));
  ASSERT_TRUE(PumpUntil(*server, {client.get()}, [&] { return take(), !taken.empty(); }));
  EXPECT_EQ(taken, std::vector<uint32_t>{5});
}

// The table holds 32 connections: a 33rd is accepted and closed at once, the others stay.
TEST_F(TcpSocketTest, AThirtyThirdConnectionIsClosedAtOnce)
{
  RecordingLog log{LOG_KERNEL_RELEASE};
  std::unique_ptr<CTcpServer> server = OpenServer();
  const auto accepted = [&]
  {
    const std::vector<std::string> lines = log.TrimmedTexts();
    return std::count(lines.begin(), lines.end(), "TCP: Accepting connection.");
  };
  // One after the other: the listening backlog is short.
  std::vector<std::unique_ptr<CTcpClient>> clients;
  for (int32_t id = 1; id <= CTcpServer::CONNECTION_COUNT + 1; ++id)
  {
    clients.push_back(OpenClient(server->GetListeningPort(), id));
    ASSERT_TRUE(WaitUntil([&] { return accepted() == id; }, [&] { server->Poll(), Pause(); })) << id;
  }
  EXPECT_EQ(server->GetConnectionCount(), 32);
  // The one closed sees its connection end before any message; the others announce themselves.
  CTcpClient& last = *clients.back();
  ASSERT_TRUE(WaitUntil(
      [&]
      {
        const std::vector<std::string> lines = log.TrimmedTexts();
        return std::count(lines.begin(), lines.end(), "TCP: Received no message.") > 0;
      },
      [&]
      {
        server->Poll();
        try
        {
          last.Poll();
        }
        catch (const CTcpException&)
        {
          // Its announcement may meet the closed connection.
        }
        Pause();
      }));
  for (int32_t id = 1; id <= CTcpServer::CONNECTION_COUNT; ++id)
  {
    SCOPED_TRACE(id);
    Deliver(*server, {clients[static_cast<size_t>(id - 1)].get()}, id, Blob(1));
  }
  std::unique_ptr<CByteBlob> blob = Blob(1);
  EXPECT_FALSE(server->Send(blob, CTcpServer::CONNECTION_COUNT + 1));
  EXPECT_EQ(server->GetConnectionCount(), 32);
}

// A server that goes while a message is under way is lost: "TCP_SERVER_LOST" with code 666.
TEST_F(TcpSocketTest, AServerThatClosesDuringAMessageIsLost)
{
  std::unique_ptr<CTcpServer> server = OpenServer();
  std::unique_ptr<CTcpClient> client = OpenClient(server->GetListeningPort(), 2);
  Deliver(*server, {client.get()}, 2, Blob(1000000));
  ASSERT_TRUE(PumpUntil(*server, {client.get()}, [&] { return client->GetReceivedBytes() > 0; }));
  server->Close();
  EXPECT_EQ(server->GetConnectionCount(), 0);
  try
  {
    ASSERT_FALSE(WaitUntil([] { return false; },
                           [&]
                           {
                             client->Poll();
                             Pause();
                           }));
    FAIL() << "no exception";
  }
  catch (const CTcpException& exception)
  {
    EXPECT_EQ(exception.GetDescription(), "TCP_SERVER_LOST");
    EXPECT_EQ(exception.GetError(), CTcpSocket::SERVER_LOST);
  }
  EXPECT_EQ(client->TakeMessage(), nullptr);
}

// What a peer sends arrives in whatever pieces: a size and an announcement are gathered until they are whole; a
// size above the largest message is refused before anything is made for it.
TEST_F(TcpSocketTest, SizesAndAnnouncementsInPiecesAreGatheredAndAHugeSizeIsRefused)
{
  {
    CRawServer raw(m_Sockets);
    std::unique_ptr<CTcpClient> client = OpenClient(raw.GetPort(), 2);
    ASSERT_TRUE(WaitUntil([&] { return raw.TryAccept(); }, [&] { client->Poll(), Pause(); }));
    const std::string size = LittleEndian(3);
    raw.Send(size.substr(0, 2));
    for (int32_t poll = 0; poll < 10; ++poll)
      client->Poll(), Pause();
    raw.Send(size.substr(2) + "abc");
    CByteBlob* message = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (message = client->TakeMessage()) != nullptr; },
                          [&] { client->Poll(), Pause(); }));
    EXPECT_EQ(std::string(message->GetData(), message->GetData() + message->GetSize()), "abc");

    RecordingLog log{LOG_KESTREL_ERROR};
    raw.Send(LittleEndian(60000000));
    try
    {
      WaitUntil([] { return false; }, [&] { client->Poll(), Pause(); });
      FAIL() << "no exception";
    }
    catch (const CTcpException& exception)
    {
      EXPECT_EQ(exception.GetDescription(), "TCP Error: size");
    }
    EXPECT_EQ(client->TakeMessage(), nullptr);
    EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{"TCP: Refused datasize 60000000: above 50000000"});
  }

  // A client that announces itself in two pieces.
  std::unique_ptr<CTcpServer> server = OpenServer();
  int32_t error = 0;
  const int32_t raw = m_Sockets.CreateStreamSocket(error);
  ASSERT_TRUE(m_Sockets.Connect(raw, Loopback(), static_cast<uint16_t>(server->GetListeningPort()), error));
  const std::string announcement = LittleEndian(0) + LittleEndian(9);
  const auto send = [&](const std::string& bytes)
  {
    EXPECT_EQ(m_Sockets.Send(raw, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()),
                             error),
              static_cast<int32_t>(bytes.size()));
  };
  send(announcement.substr(0, 3));
  ASSERT_TRUE(WaitUntil([&] { return server->GetConnectionCount() == 1; }, [&] { server->Poll(), Pause(); }));
  for (int32_t poll = 0; poll < 10; ++poll)
    server->Poll(), Pause();
  std::unique_ptr<CByteBlob> blob = Blob(4);
  EXPECT_FALSE(server->Send(blob, 9));
  send(announcement.substr(3));
  ASSERT_TRUE(WaitUntil([&] { return server->Send(blob, 9); }, [&] { server->Poll(), Pause(); }));
  m_Sockets.Close(raw);
}

// A client whose host does not listen fails when it would announce itself, with the system's error number.
TEST_F(TcpSocketTest, AClientOfAPortNoOneListensOnFailsWithTheSystemsError)
{
  uint16_t closedPort = 0;
  {
    std::unique_ptr<CTcpServer> server = OpenServer();
    closedPort = static_cast<uint16_t>(server->GetListeningPort());
  }
  std::unique_ptr<CTcpClient> client = OpenClient(closedPort, 2);
  try
  {
    WaitUntil([] { return false; }, [&] { client->Poll(), Pause(); });
    FAIL() << "no exception";
  }
  catch (const CTcpException& exception)
  {
    EXPECT_EQ(exception.GetDescription().rfind("TCP Error: ", 0), 0u) << exception.GetDescription();
    EXPECT_NE(exception.GetError(), 0);
    EXPECT_NE(exception.GetError(), SocketInterface::WOULD_BLOCK);
  }
}

// A server whose port another socket listens on fails to open with the bind error and stays inactive; its polls
// then do nothing, where accepting on the unbound socket would fail on every one.
TEST_F(TcpSocketTest, AServerThatFailedToBindIsInactiveAndItsPollsDoNothing)
{
  CRawServer holder(m_Sockets);
  CTcpServer server(holder.GetPort());
  try
  {
    server.Open();
    FAIL() << "the port was free";
  }
  catch (const CTcpException& exception)
  {
    EXPECT_EQ(exception.GetError(), EADDRINUSE) << exception.GetDescription();
    EXPECT_NE(exception.GetDescription().find("calling server bind"), std::string::npos) << exception.GetDescription();
  }
  EXPECT_FALSE(server.IsActive());
  for (int poll = 0; poll < 20; ++poll)
    EXPECT_NO_THROW(server.Poll()) << poll;
  EXPECT_EQ(server.GetConnectionCount(), 0);
}
