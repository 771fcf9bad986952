// The two stream endpoints that carry whole byte blobs from a host to its clients beside the session's channel:
// CTcpServer on the host, CTcpClient on each client. The client announces its id once (8 bytes: 0, then the id);
// the server sends each message as its 32-bit size and the payload, both little-endian, in pieces of at most
// 1500 bytes. Nothing blocks: every socket is non-blocking and every wait returns at once. Failures are thrown
// as CTcpException.
#pragma once

#include "core/byteblob.h"

#include <array>
#include <cstdint>
#include <memory>

class CTcpSocket
{
public:
  static constexpr int32_t DEFAULT_PORT = 1634;
  static constexpr int32_t PIECE_SIZE = 1500;
  // The error code of a lost server.
  static constexpr int32_t SERVER_LOST = 666;
  // The largest message either side takes: a peer's size above it is refused before anything is allocated.
  static constexpr int32_t MAX_MESSAGE_SIZE = 50000000;

  // Makes the socket (throws when it cannot be made). Tests give another port; the game keeps 1634.
  explicit CTcpSocket(int32_t port = DEFAULT_PORT);
  CTcpSocket(const CTcpSocket&) = delete;
  CTcpSocket& operator=(const CTcpSocket&) = delete;
  virtual ~CTcpSocket() = default;

  virtual bool Open() = 0;
  virtual void CloseConnection(int32_t id) = 0;
  virtual void Close() = 0;
  virtual void Poll() = 0;
  virtual int32_t GetConnectionCount() = 0;
  // Queues the blob for the connection with the id, which then owns it (moved out of blob); false, the blob
  // left with the caller, when there is none.
  virtual bool Send(std::unique_ptr<CByteBlob>& blob, int32_t id) { return false; }
  // The completed message, once; it stays the endpoint's until the next poll that begins a message.
  virtual CByteBlob* TakeMessage() { return nullptr; }
  virtual int32_t GetReceivedBytes() { return 0; }

  int32_t GetPort() const { return m_Port; }
  bool IsActive() const { return m_Active == 1; }

protected:
  // Throws CTcpException "TCP Error: " + error + what, the error its code.
  [[noreturn]] static void Throw(int line, int32_t error, const char* what);

  int32_t m_Port;
  int32_t m_Active = 0;
  int32_t m_Socket;
};

class CTcpClient : public CTcpSocket
{
public:
  // The host's address in network byte order; the id this machine announces.
  CTcpClient(uint32_t address, int32_t id, int32_t port = DEFAULT_PORT);
  ~CTcpClient() override;

  // Starts the connection.
  bool Open() override;
  void CloseConnection(int32_t id) override { Close(); }
  void Close() override;
  // Announces the id once the socket is writable; then takes the size and payload of each message.
  void Poll() override;
  int32_t GetConnectionCount() override { return m_Active == 1 ? 1 : 0; }
  CByteBlob* TakeMessage() override;
  // Of the message under way.
  int32_t GetReceivedBytes() override { return m_Expected - m_Remaining; }

  bool IsComplete() const { return m_Complete; }

private:
  // The size of the next message, gathered over as many receives as it takes; false when the poll ends.
  bool ReceiveSize();
  void ReceiveData();

  uint32_t m_Address;
  int32_t m_Expected = 0;
  bool m_Complete = false;
  std::unique_ptr<CByteBlob> m_Message;
  int32_t m_Remaining = 0;
  int32_t m_Id;
  bool m_IdSent = false;
  std::array<uint8_t, 4> m_SizeBytes{};
  int32_t m_SizeReceived = 0;
};

class CTcpServer : public CTcpSocket
{
public:
  static constexpr int32_t CONNECTION_COUNT = 32;
  static constexpr int32_t PIECES_PER_POLL = 100;
  static constexpr int32_t BACKLOG = 5;

  explicit CTcpServer(int32_t port = DEFAULT_PORT);
  ~CTcpServer() override;

  // Listens on every local interface.
  bool Open() override;
  void CloseConnection(int32_t id) override;
  void Close() override;
  // Once open: accepts one connection, sends what is queued and takes the clients' announcements.
  void Poll() override;
  int32_t GetConnectionCount() override;
  bool Send(std::unique_ptr<CByteBlob>& blob, int32_t id) override;
  // The same for a connection from that address alone: any machine can announce any id, and the file is only
  // for the one the session knows under it.
  bool Send(std::unique_ptr<CByteBlob>& blob, int32_t id, uint32_t address);

  // The port the server listens on: its own, or the one the system chose for port 0.
  int32_t GetListeningPort() const;

private:
  struct STcpConnection
  {
    int32_t socket = -1;
    uint32_t address = 0;
    uint16_t port = 0;
    std::unique_ptr<CByteBlob> outgoing;
    int32_t sent = 0;
    bool sizeSent = false;
    int32_t id = -1;
    std::array<uint8_t, 8> announcement{};
    int32_t announced = 0;
  };

  void Accept();
  // False when a send would block: the poll ends there.
  bool SendQueued(STcpConnection& connection);
  void ReceiveAnnouncement(STcpConnection& connection, int32_t index);
  void Free(STcpConnection& connection);

  std::array<STcpConnection, CONNECTION_COUNT> m_Connections;
};
