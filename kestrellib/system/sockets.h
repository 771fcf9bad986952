// SocketInterface: the system's TCP sockets as the network's stream endpoints use them: IPv4, non-blocking,
// every wait a select that returns at once. Addresses are in network byte order, ports in host order. A call
// that fails gives the system's error number; one that would block gives WOULD_BLOCK, whatever the platform
// calls it.
#pragma once

#include <cstdint>
#include <vector>

class SocketInterface
{
public:
  static constexpr int32_t NO_SOCKET = -1;
  static constexpr int32_t WOULD_BLOCK = 10035;

  virtual ~SocketInterface() = default;

  // A new stream socket, or NO_SOCKET.
  virtual int32_t CreateStreamSocket(int32_t& error) = 0;
  virtual bool SetNonBlocking(int32_t socket, int32_t& error) = 0;
  // A connection under way on a non-blocking socket fails with WOULD_BLOCK.
  virtual bool Connect(int32_t socket, uint32_t address, uint16_t port, int32_t& error) = 0;
  // A port just closed may be bound again at once.
  virtual bool Bind(int32_t socket, uint32_t address, uint16_t port, int32_t& error) = 0;
  virtual bool Listen(int32_t socket, int32_t backlog, int32_t& error) = 0;
  // The new socket, or NO_SOCKET; the peer's address and port.
  virtual int32_t Accept(int32_t socket, uint32_t& address, uint16_t& port, int32_t& error) = 0;
  // The bytes taken, or -1. Sending to a peer that went away fails; it never ends the process.
  virtual int32_t Send(int32_t socket, const uint8_t* data, int32_t length, int32_t& error) = 0;
  // The bytes received, 0 when the peer closed the connection, or -1.
  virtual int32_t Receive(int32_t socket, uint8_t* data, int32_t length, int32_t& error) = 0;
  // Keeps in each list the sockets ready for it, at once; the number of ready sockets, or -1.
  virtual int32_t Select(std::vector<int32_t>& readable, std::vector<int32_t>& writable, int32_t& error) = 0;
  virtual void Close(int32_t socket) = 0;
  // The port the socket is bound to; 0 when it has none.
  virtual uint16_t GetLocalPort(int32_t socket) = 0;
};

// The installed sockets; without any, sockets that fail every call.
SocketInterface* GetSockets();
// Installs the sockets (not owned); null installs the failing ones again.
void SetSockets(SocketInterface* sockets);
