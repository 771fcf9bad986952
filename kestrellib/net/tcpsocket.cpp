/*
 * Carries size-prefixed messages over non-blocking TCP from a server to its clients. A client
 * first announces itself with eight bytes that contain its id; from then on the server only sends
 * to it, each message being a four-byte little-endian size followed by the data. Neither side runs
 * by itself: after Open, repeated Poll calls move the bytes, and partial progress stays in the
 * objects between calls. Send merely queues a blob on a connection, and TakeMessage hands out a
 * message once its last byte is in. Socket errors other than would-block mostly surface as
 * CTcpException.
 */
#include "net/tcpsocket.h"

#include "core/exception.h"
#include "core/log.h"
#include "system/sockets.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr int32_t WOULD_BLOCK = SocketInterface::WOULD_BLOCK;

#define TCP_LOG KLOG(LOG_KERNEL_RELEASE)

void WriteLittleEndian(uint8_t* bytes, int32_t value)
{
  // The unsigned copy makes the shifts well defined for negative values; 300 is stored as 2C 01 00
  // 00.
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<uint8_t>(bits >> (8 * i) & 0xFF);
}

int32_t ReadLittleEndian(const uint8_t* bytes)
{
  // Undoes WriteLittleEndian, taking the highest byte first: 2C 01 00 00 gives 300 again.
  uint32_t bits = 0;
  for (int i = 3; i >= 0; --i)
    bits = bits << 8 | bytes[i];
  return static_cast<int32_t>(bits);
}

// Used on the lists after Select, where being listed is taken to mean that the socket is ready.
bool Contains(const std::vector<int32_t>& sockets, int32_t socket)
{
  return std::find(sockets.begin(), sockets.end(), socket) != sockets.end();
}
} // namespace

// --- Base ---

CTcpSocket::CTcpSocket(int32_t port) : m_Port(port)
{
  int32_t error = 0;
  // The socket exists from construction on, and Open only configures and uses it. The socket
  // system must therefore be ready before an object is created.
  m_Socket = GetSockets()->CreateStreamSocket(error);
  if (m_Socket == SocketInterface::NO_SOCKET)
    Throw(__LINE__, error, " when creating a socket.");
}

void CTcpSocket::Throw(int line, int32_t error, const char* what)
{
  // The text in what begins with a space because it directly follows the number, as in "TCP Error:
  // 98 calling server bind." The line comes from the caller, so the exception names the place that
  // failed.
  throw CTcpException(line, __FILE__, "TCP Error: " + std::to_string(error) + what, error);
}

// --- Client ---

CTcpClient::CTcpClient(uint32_t address, int32_t id, int32_t port) : CTcpSocket(port), m_Address(address), m_Id(id) {}

CTcpClient::~CTcpClient()
{
  // This also ends the life of a blob handed out by TakeMessage.
  m_Message.reset();
  Close();
}

// Failure is reported by exception, so the return value is true whenever the call returns.
bool CTcpClient::Open()
{
  TCP_LOG << "TCP: Connecting to Adress: " << m_Address << " Port: " << m_Port << std::endl;
  SocketInterface& sockets = *GetSockets();
  int32_t error = 0;
  // Set before connecting so that Connect returns at once. The connection then completes in the
  // background, and Poll notices it when the socket becomes writable.
  if (!sockets.SetNonBlocking(m_Socket, error))
    Throw(__LINE__, error, " when setting socket option.");
  // Only the low 16 bits of the port are used: 70000 would become 4464.
  if (sockets.Connect(m_Socket, m_Address, static_cast<uint16_t>(m_Port & 0xFFFF), error))
    TCP_LOG << "TCP: Client connect called." << std::endl;
  else if (error == WOULD_BLOCK)
    TCP_LOG << "TCP: Client connect called. Would block." << std::endl;
  else
    Throw(__LINE__, error, " when calling connect.");
  return true;
}

void CTcpClient::Close()
{
  // Makes a repeated Close harmless, which matters because the destructor calls it after an
  // explicit one too.
  if (m_Socket == SocketInterface::NO_SOCKET)
    return;
  TCP_LOG << "TCP: Closing client socket." << std::endl;
  GetSockets()->Close(m_Socket);
  m_Socket = SocketInterface::NO_SOCKET;
  m_Active = 0;
}

CByteBlob* CTcpClient::TakeMessage()
{
  if (!m_Complete)
    return nullptr;
  // Clearing the flag hands each message out once. The client still owns the blob and replaces it
  // when it starts on the next size, so the caller must finish with it or copy it before the next
  // Poll.
  m_Complete = false;
  return m_Message.get();
}

void CTcpClient::Poll()
{
  if (m_Socket == SocketInterface::NO_SOCKET)
    return;
  SocketInterface& sockets = *GetSockets();
  std::vector<int32_t> readable;
  // A non-blocking connect shows its completion through writability, so that is awaited until the
  // id is sent. Afterwards only readability matters. One Poll therefore never both sends the id
  // and receives data.
  std::vector<int32_t> writable;
  (m_IdSent ? readable : writable).push_back(m_Socket);
  int32_t error = 0;
  const int32_t ready = sockets.Select(readable, writable, error);
  if (ready < 0 && error != WOULD_BLOCK)
    Throw(__LINE__, error, " calling client select.");
  // The first readiness is what marks the client active, not the call to Open.
  if (ready > 0)
    m_Active = 1;

  if (Contains(writable, m_Socket))
  {
    // The server ignores the first four bytes and reads the id from offset 4. Id 5 goes out as 00
    // 00 00 00 05 00 00 00.
    uint8_t announcement[8];
    WriteLittleEndian(announcement, 0);
    WriteLittleEndian(announcement + 4, m_Id);
    TCP_LOG << "TCP: Client sending id." << std::endl;
    if (sockets.Send(m_Socket, announcement, sizeof announcement, error) < 0)
    {
      if (error != WOULD_BLOCK)
        Throw(__LINE__, error, " when sending id.");
      TCP_LOG << "Client sending id would block" << std::endl;
    }
    // Once, whatever came of it.
    m_IdSent = true;
  }
  if (!Contains(readable, m_Socket))
    return;
  // A positive m_Remaining means a message is half received, so the next bytes are data and must
  // not be taken for a size. Once a size is complete, its data is tried in the same Poll.
  if (m_Remaining <= 0 && !ReceiveSize())
    return;
  if (m_Remaining > 0)
    ReceiveData();
}

bool CTcpClient::ReceiveSize()
{
  SocketInterface& sockets = *GetSockets();
  // A new blob is made only at the start of a size, not when a later Poll continues a partial one.
  if (m_SizeReceived == 0)
    m_Message = std::make_unique<CByteBlob>();
  int32_t error = 0;
  // Asks only for the missing bytes so that no message data is swallowed with the size: after one
  // byte it requests three.
  const int32_t received =
      sockets.Receive(m_Socket, m_SizeBytes.data() + m_SizeReceived, 4 - m_SizeReceived, error);
  if (received < 0)
  {
    // Nothing is reset here, so the bytes of the size received so far still count on the next
    // Poll.
    if (error == WOULD_BLOCK)
      return false;
    TCP_LOG << "TCP: Error " << error << " Reconnecting" << std::endl;
    Open();
    return false;
  }
  if (received == 0)
  {
    // The host closed the connection between two messages: as a message of no bytes.
    TCP_LOG << "TCP: Received no message." << std::endl;
    m_SizeReceived = 0;
    m_Expected = 0;
    m_Remaining = 0;
    return false;
  }
  // A size may come in pieces: it is kept until its four bytes are in.
  m_SizeReceived += received;
  if (m_SizeReceived < 4)
    return false;
  m_SizeReceived = 0;
  const int32_t size = ReadLittleEndian(m_SizeBytes.data());
  // Checked before Resize because the number comes from the network and decides an allocation. A
  // negative one would turn into a huge unsigned size, -1 into 4294967295.
  if (size < 0 || size > MAX_MESSAGE_SIZE)
  {
    KLOG(LOG_KESTREL_ERROR) << "TCP: Refused datasize " << size << ": above " << MAX_MESSAGE_SIZE << std::endl;
    throw CTcpException(__LINE__, __FILE__, "TCP Error: size", 0);
  }
  TCP_LOG << "TCP: Received datasize " << size << std::endl;
  m_Expected = size;
  m_Remaining = size;
  // ReceiveData writes straight into the blob's memory, so the full size must be in place first.
  m_Message->Resize(static_cast<uint32_t>(size));
  return true;
}

void CTcpClient::ReceiveData()
{
  SocketInterface& sockets = *GetSockets();
  // Reads until the message is complete or the socket has no more for now. In the second case
  // m_Remaining is kept, and the next Poll resumes at the same offset.
  while (m_Remaining > 0)
  {
    int32_t error = 0;
    // The bytes already received give the write position: with 1000 expected and 400 remaining,
    // the next piece goes to offset 600.
    uint8_t* at = m_Message->GetData() + (m_Expected - m_Remaining);
    const int32_t received = sockets.Receive(m_Socket, at, std::min(PIECE_SIZE, m_Remaining), error);
    // A connection closed in the middle of a message is a loss and throws SERVER_LOST, whereas
    // ReceiveSize lets a close between messages pass.
    if (received == 0)
    {
      TCP_LOG << "TCP: Received no message." << std::endl;
      throw CTcpException(__LINE__, __FILE__, "TCP_SERVER_LOST", SERVER_LOST);
    }
    if (received < 0)
    {
      if (error == WOULD_BLOCK)
        return;
      Throw(__LINE__, error, " calling client receiving data.");
    }
    m_Remaining -= received;
  }
  // Reached only with every byte in, so TakeMessage cannot hand out a partial message.
  m_Complete = true;
}

// --- Server ---

CTcpServer::CTcpServer(int32_t port) : CTcpSocket(port) {}

CTcpServer::~CTcpServer() { Close(); }

bool CTcpServer::Open()
{
  SocketInterface& sockets = *GetSockets();
  int32_t error = 0;
  if (!sockets.Bind(m_Socket, 0, static_cast<uint16_t>(m_Port & 0xFFFF), error))
    Throw(__LINE__, error, " calling server bind.");
  if (!sockets.Listen(m_Socket, BACKLOG, error))
    Throw(__LINE__, error, " calling server listen.");
  // Lets Accept answer would-block instead of waiting when there is no client to take.
  if (!sockets.SetNonBlocking(m_Socket, error))
    Throw(__LINE__, error, " setting server option.");
  TCP_LOG << "TCP: Server listening socket setup." << std::endl;
  // Set last, because Poll does nothing while the server is inactive; an exception in an earlier
  // step leaves it that way.
  m_Active = 1;
  return true;
}

int32_t CTcpServer::GetListeningPort() const
{
  // Asks the socket rather than m_Port, since binding to port 0 lets the system choose the actual
  // port.
  return m_Socket == SocketInterface::NO_SOCKET ? 0 : GetSockets()->GetLocalPort(m_Socket);
}

void CTcpServer::Free(STcpConnection& connection)
{
  GetSockets()->Close(connection.socket);
  // Assigning a default record resets the id, the partial announcement and the send progress
  // together, and destroys a queued blob. The next client in this record inherits nothing.
  connection = STcpConnection();
}

void CTcpServer::CloseConnection(int32_t id)
{
  TCP_LOG << "TCP: Atempting to close socket id " << id << std::endl;
  // The loop does not stop at the first match, so all connections with this id are closed. An id
  // of -1 matches those that have not announced themselves yet.
  for (STcpConnection& connection : m_Connections)
    if (connection.socket != -1 && connection.id == id)
    {
      TCP_LOG << "TCP: Succeded in closing socket " << id << std::endl;
      Free(connection);
    }
}

void CTcpServer::Close()
{
  if (m_Socket != SocketInterface::NO_SOCKET)
    GetSockets()->Close(m_Socket);
  m_Socket = SocketInterface::NO_SOCKET;
  m_Active = 0;
  for (size_t index = 0; index < m_Connections.size(); ++index)
  {
    STcpConnection& connection = m_Connections[index];
    if (connection.socket != -1)
      TCP_LOG << "TCP: Closing socket" << index << std::endl;
    Free(connection);
  }
}

int32_t CTcpServer::GetConnectionCount()
{
  // Counts accepted sockets, including clients whose id has not arrived.
  return static_cast<int32_t>(std::count_if(m_Connections.begin(), m_Connections.end(),
                                            [](const STcpConnection& connection) { return connection.socket != -1; }));
}

bool CTcpServer::Send(std::unique_ptr<CByteBlob>& blob, int32_t id)
{
  for (STcpConnection& connection : m_Connections)
    if (connection.socket != -1 && connection.id == id)
      return Send(blob, id, connection.address);
  return false;
}

bool CTcpServer::Send(std::unique_ptr<CByteBlob>& blob, int32_t id, uint32_t address)
{
  for (STcpConnection& connection : m_Connections)
    if (connection.socket != -1 && connection.id == id && connection.address == address)
    {
      // The blob is moved only when a connection matches; on false the caller still owns it.
      // Nothing is sent here, and the reset progress makes SendQueued begin with the size.
      connection.outgoing = std::move(blob);
      connection.sent = 0;
      connection.sizeSent = false;
      return true;
    }
  return false;
}

void CTcpServer::Poll()
{
  // Only a listening socket takes clients: accept on one whose open failed fails on every poll.
  if (m_Socket == SocketInterface::NO_SOCKET || !IsActive())
    return;
  SocketInterface& sockets = *GetSockets();
  std::vector<int32_t> readable{m_Socket};
  std::vector<int32_t> writable;
  // The id decides what a connection waits for: unannounced ones are watched for input, announced
  // ones for room to send. An announced connection is not read any more.
  for (const STcpConnection& connection : m_Connections)
    if (connection.socket != -1)
      (connection.id == -1 ? readable : writable).push_back(connection.socket);
  int32_t error = 0;
  if (sockets.Select(readable, writable, error) < 0 && error != WOULD_BLOCK)
    Throw(__LINE__, error, " calling server select.");
  // A client accepted here is not in the lists that Select examined, so its announcement is read
  // in a later Poll at the earliest.
  if (Contains(readable, m_Socket))
    Accept();
  for (size_t index = 0; index < m_Connections.size(); ++index)
  {
    STcpConnection& connection = m_Connections[index];
    if (connection.socket == -1)
      continue;
    if (connection.id != -1 && connection.outgoing != nullptr && Contains(writable, connection.socket) &&
        !SendQueued(connection))
      return;
    if (connection.id == -1 && Contains(readable, connection.socket))
      ReceiveAnnouncement(connection, static_cast<int32_t>(index));
  }
}

void CTcpServer::Accept()
{
  SocketInterface& sockets = *GetSockets();
  int32_t error = 0;
  uint32_t address = 0;
  uint16_t port = 0;
  const int32_t accepted = sockets.Accept(m_Socket, address, port, error);
  if (accepted == SocketInterface::NO_SOCKET)
  {
    // Would-block is no failure: a waiting client may be gone again between Select and this call.
    if (error != WOULD_BLOCK)
      Throw(__LINE__, error, " when accepting a client.");
    return;
  }
  TCP_LOG << "TCP: Accepting connection." << std::endl;
  if (!sockets.SetNonBlocking(accepted, error))
  {
    // No record holds the new socket yet, so it must be closed here before the exception leaves;
    // nothing else could close it later.
    sockets.Close(accepted);
    Throw(__LINE__, error, " setting new server option.");
  }
  for (size_t index = 0; index < m_Connections.size(); ++index)
  {
    STcpConnection& connection = m_Connections[index];
    if (connection.socket != -1)
      continue;
    TCP_LOG << "TCP: Saving socket " << index << std::endl;
    // The id is left at -1, which makes Poll wait for the announcement.
    connection.socket = accepted;
    connection.address = address;
    connection.port = port;
    connection.sent = 0;
    return;
  }
  // Every record is taken.
  sockets.Close(accepted);
}

bool CTcpServer::SendQueued(STcpConnection& connection)
{
  SocketInterface& sockets = *GetSockets();
  const int32_t size = static_cast<int32_t>(connection.outgoing->GetSize());
  int32_t error = 0;
  // Remembered across polls so that a message sent in several rounds carries its size only once.
  if (!connection.sizeSent)
  {
    TCP_LOG << "TCP: Sending datasize " << size << std::endl;
    uint8_t bytes[4];
    WriteLittleEndian(bytes, size);
    const int32_t sent = sockets.Send(connection.socket, bytes, sizeof bytes, error);
    // The size has to go out in one call. Anything but four bytes throws, with error 0 when only
    // some of them were sent.
    if (sent != static_cast<int32_t>(sizeof bytes))
      Throw(__LINE__, sent < 0 ? error : 0, " when sending filesize.");
    connection.sizeSent = true;
  }
  std::array<uint8_t, PIECE_SIZE> scratch;
  // The limit on pieces keeps one large message from holding up the other connections; the rest
  // follows in later polls.
  for (int32_t piece = 0; piece < PIECES_PER_POLL && connection.sent < size; ++piece)
  {
    const int32_t length = std::min(PIECE_SIZE, size - connection.sent);
    std::copy_n(connection.outgoing->GetData() + connection.sent, length, scratch.begin());
    const int32_t sent = sockets.Send(connection.socket, scratch.data(), length, error);
    if (sent < 0)
    {
      if (error == WOULD_BLOCK)
        return false;
      Throw(__LINE__, error, " when sending data.");
    }
    // Advances by what the socket accepted, not by what was offered: if it takes 60 of 100 bytes,
    // the next piece starts 60 further on.
    connection.sent += sent;
  }
  if (connection.sent >= size)
  {
    // A null outgoing blob is how Poll recognises a connection with nothing to send.
    connection.outgoing.reset();
    connection.sent = 0;
    connection.sizeSent = false;
  }
  // True also covers a message that still has pieces left; false is reserved for a socket that
  // would block.
  return true;
}

void CTcpServer::ReceiveAnnouncement(STcpConnection& connection, int32_t index)
{
  int32_t error = 0;
  // Continues behind the bytes already held: with three in, it asks for five at offset 3.
  const int32_t received = GetSockets()->Receive(
      connection.socket, connection.announcement.data() + connection.announced, 8 - connection.announced, error);
  if (received == 0)
  {
    Free(connection);
    TCP_LOG << "Socket " << index << " lost during read. Disconnecting." << std::endl;
    return;
  }
  if (received < 0)
  {
    if (error == WOULD_BLOCK)
      return;
    Throw(__LINE__, error, " calling client receiving data.");
  }
  // An announcement may come in pieces: it counts once its eight bytes are in.
  connection.announced += received;
  if (connection.announced < 8)
    return;
  // Setting the id makes the connection reachable through Send and moves it to the writable list
  // from the next Poll on.
  connection.id = ReadLittleEndian(connection.announcement.data() + 4);
  TCP_LOG << "TCP: Receiving id " << connection.id << " for socket " << index << std::endl;
}
