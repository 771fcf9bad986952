// PosixSockets: the engine's TCP sockets on BSD sockets.
#pragma once

#include "system/sockets.h"

// Calls that fail return false, NO_SOCKET or a negative number and set error.
class PosixSockets : public SocketInterface
{
public:
  int32_t CreateStreamSocket(int32_t& error) override;
  bool SetNonBlocking(int32_t socket, int32_t& error) override;
  bool Connect(int32_t socket, uint32_t address, uint16_t port, int32_t& error) override;
  bool Bind(int32_t socket, uint32_t address, uint16_t port, int32_t& error) override;
  bool Listen(int32_t socket, int32_t backlog, int32_t& error) override;
  int32_t Accept(int32_t socket, uint32_t& address, uint16_t& port, int32_t& error) override;
  // May take fewer bytes than length; the caller sends the rest again.
  int32_t Send(int32_t socket, const uint8_t* data, int32_t length, int32_t& error) override;
  // For a length above 0, a result of 0 means the peer has closed its side.
  int32_t Receive(int32_t socket, uint8_t* data, int32_t length, int32_t& error) override;
  // Cuts both lists down to the sockets that are ready; after an error they are unchanged.
  int32_t Select(std::vector<int32_t>& readable, std::vector<int32_t>& writable, int32_t& error) override;
  void Close(int32_t socket) override;
  uint16_t GetLocalPort(int32_t socket) override;
};

// The process's one instance.
PosixSockets* GetPosixSockets();
