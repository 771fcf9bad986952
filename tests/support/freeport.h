// A UDP or TCP port of the loopback that nobody holds now, for a test's server: tests never take a fixed port
// that a person's game or another test run may hold.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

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
