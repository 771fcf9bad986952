/*
 * Carries the engine's socket calls over to BSD sockets, for TCP over IPv4, with plain descriptors
 * as the handles. Where a method takes an error argument, it is written only on failure, from
 * errno by way of LastError. Addresses pass through in network byte order, as sin_addr holds them,
 * while ports are in host order outside and are converted here. The methods keep nothing between
 * calls, so the state of a connection lives in its descriptor.
 */
#include "posix/socketlayer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace
{
// The error of the call that just failed, would-block in the engine's number.
int32_t LastError()
{
  const int code = errno;
  // EINPROGRESS is a non-blocking connect still under way. It counts as would-block, so Connect
  // returns false with that code, and the socket turns up as writable in Select once the attempt
  // has ended.
  if (code == EWOULDBLOCK || code == EAGAIN || code == EINPROGRESS)
    return SocketInterface::WOULD_BLOCK;
  return code;
}

sockaddr_in MakeAddress(uint32_t address, uint16_t port)
{
  sockaddr_in socketAddress{};
  socketAddress.sin_family = AF_INET;
  socketAddress.sin_addr.s_addr = address;
  socketAddress.sin_port = htons(port);
  return socketAddress;
}
} // namespace

int32_t PosixSockets::CreateStreamSocket(int32_t& error)
{
  const int created = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (created < 0)
    error = LastError();
  return created < 0 ? NO_SOCKET : created;
}

bool PosixSockets::SetNonBlocking(int32_t socket, int32_t& error)
{
  const int flags = ::fcntl(socket, F_GETFL, 0);
  if (flags < 0 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) < 0)
  {
    error = LastError();
    return false;
  }
  return true;
}

bool PosixSockets::Connect(int32_t socket, uint32_t address, uint16_t port, int32_t& error)
{
  const sockaddr_in target = MakeAddress(address, port);
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0)
    return true;
  error = LastError();
  return false;
}

bool PosixSockets::Bind(int32_t socket, uint32_t address, uint16_t port, int32_t& error)
{
  // A listener that closed leaves its port waiting a while; the next one takes it at once.
  const int on = 1;
  ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // Port 0 lets the system choose a free port, which GetLocalPort then tells.
  const sockaddr_in local = MakeAddress(address, port);
  if (::bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0)
    return true;
  error = LastError();
  return false;
}

bool PosixSockets::Listen(int32_t socket, int32_t backlog, int32_t& error)
{
  if (::listen(socket, backlog) == 0)
    return true;
  error = LastError();
  return false;
}

int32_t PosixSockets::Accept(int32_t socket, uint32_t& address, uint16_t& port, int32_t& error)
{
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  // On Linux the accepted descriptor does not take over O_NONBLOCK from the listener; it needs its
  // own SetNonBlocking call.
  const int accepted = ::accept4(socket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
  if (accepted < 0)
  {
    error = LastError();
    return NO_SOCKET;
  }
  address = peer.sin_addr.s_addr;
  port = ntohs(peer.sin_port);
  return accepted;
}

int32_t PosixSockets::Send(int32_t socket, const uint8_t* data, int32_t length, int32_t& error)
{
  // Without the flag a peer that went away would end the process with SIGPIPE.
  const ssize_t sent = ::send(socket, data, static_cast<size_t>(std::max(length, 0)), MSG_NOSIGNAL);
  if (sent < 0)
    error = LastError();
  return static_cast<int32_t>(sent);
}

int32_t PosixSockets::Receive(int32_t socket, uint8_t* data, int32_t length, int32_t& error)
{
  const ssize_t received = ::recv(socket, data, static_cast<size_t>(std::max(length, 0)), 0);
  if (received < 0)
    error = LastError();
  return static_cast<int32_t>(received);
}

int32_t PosixSockets::Select(std::vector<int32_t>& readable, std::vector<int32_t>& writable, int32_t& error)
{
  // poll rather than select: a descriptor above FD_SETSIZE would overrun a descriptor set.
  std::vector<pollfd> entries;
  entries.reserve(readable.size() + writable.size());
  for (const int32_t socket : readable)
    entries.push_back({socket, POLLIN, 0});
  for (const int32_t socket : writable)
    entries.push_back({socket, POLLOUT, 0});
  // The timeout of 0 makes this a test of the present state that returns at once.
  const int ready = ::poll(entries.data(), entries.size(), 0);
  if (ready < 0)
  {
    error = LastError();
    return -1;
  }
  // A closed or failed connection counts as ready: the next call on it tells what happened.
  const auto isReady = [](const pollfd& entry) { return (entry.revents & (entry.events | POLLHUP | POLLERR)) != 0; };
  std::vector<int32_t> read;
  std::vector<int32_t> write;
  // The entries stand in the order they were added, so the index tells the list: with 2 readable
  // and 3 writable sockets, 0 and 1 go to read, 2 to 4 to write.
  for (size_t i = 0; i < entries.size(); ++i)
    if (isReady(entries[i]))
      (i < readable.size() ? read : write).push_back(entries[i].fd);
  readable = std::move(read);
  writable = std::move(write);
  // A socket that is ready in both lists counts twice.
  return static_cast<int32_t>(readable.size() + writable.size());
}

void PosixSockets::Close(int32_t socket)
{
  if (socket >= 0)
    ::close(socket);
}

uint16_t PosixSockets::GetLocalPort(int32_t socket)
{
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
    return 0;
  return ntohs(local.sin_port);
}

PosixSockets* GetPosixSockets()
{
  static PosixSockets sockets;
  return &sockets;
}
