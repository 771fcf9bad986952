// A UDP or TCP port of the loopback that nobody holds now, for a test's server: tests never take a fixed port
// that a person's game or another test run may hold.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

inline uint16_t FreePort(int type)
{
  const int socket = ::socket(AF_INET, type, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  close(socket);
  return ntohs(address.sin_port);
}

inline uint16_t FreeUdpPort() { return FreePort(SOCK_DGRAM); }
inline uint16_t FreeTcpPort() { return FreePort(SOCK_STREAM); }

// A port for a program the test starts later. FreePort's port is free only when it is asked for: until the program
// binds it, any process's next socket that leaves its port to the system may be given it, and a sanitized program's
// start takes a minute on a loaded machine (its host then cannot bind, and the whole test fails). The system gives
// such ports only from its range (ip_local_port_range), so this one lies below it; the tests that reserve keep each
// other off a number by holding, while the reservation lives, the port of that number of the other protocol, which
// the program does not bind.
class CReservedPort
{
public:
  // type: SOCK_DGRAM or SOCK_STREAM, as the program binds the port.
  explicit CReservedPort(int type = SOCK_DGRAM)
  {
    const int lockType = type == SOCK_DGRAM ? SOCK_STREAM : SOCK_DGRAM;
    const int first = FirstSystemPort();
    const int low = first - CANDIDATES < 1024 ? 1024 : first - CANDIDATES;
    // Tests that start together each begin at a number of their own.
    const int count = first - low;
    for (int step = 0; step < count; ++step)
    {
      const auto port = static_cast<uint16_t>(low + (static_cast<int>(getpid()) * 131 + step) % count);
      const int lock = Bound(lockType, port);
      if (lock < 0)
        continue;
      const int probe = Bound(type, port);
      if (probe >= 0)
      {
        close(probe);
        m_Lock = lock;
        m_Port = port;
        return;
      }
      close(lock);
    }
    // A system that gives out every port there is: the race stays.
    m_Port = FreePort(type);
  }
  ~CReservedPort()
  {
    if (m_Lock >= 0)
      close(m_Lock);
  }
  CReservedPort(const CReservedPort&) = delete;
  CReservedPort& operator=(const CReservedPort&) = delete;

  uint16_t Get() const { return m_Port; }

  // The first port the system gives to a socket that leaves its port to it.
  static int FirstSystemPort()
  {
    int first = 32768;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> first;
    return first;
  }

private:
  static constexpr int CANDIDATES = 8192;

  // A socket bound to the port on every address (where the programs bind), not inherited by them; -1 when the port
  // is held.
  static int Bound(int type, uint16_t port)
  {
    const int socket = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (socket < 0)
      return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
      close(socket);
      return -1;
    }
    return socket;
  }

  int m_Lock = -1;
  uint16_t m_Port = 0;
};

// A UDP port on every address, held while this lives: a host told to listen there cannot.
class CHeldUdpPort
{
public:
  CHeldUdpPort() : m_Socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
  {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof address;
    if (m_Socket >= 0 && bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      m_Port = ntohs(address.sin_port);
  }
  ~CHeldUdpPort()
  {
    if (m_Socket >= 0)
      close(m_Socket);
  }
  CHeldUdpPort(const CHeldUdpPort&) = delete;
  CHeldUdpPort& operator=(const CHeldUdpPort&) = delete;

  // 0 when no port could be taken.
  uint16_t Get() const { return m_Port; }

private:
  int m_Socket;
  uint16_t m_Port = 0;
};
