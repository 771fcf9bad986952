// The port a test reserves for a program it starts later: no socket that leaves its port to the system can be given
// it meanwhile, the program can bind it, and two reservations held at once never share a number, whichever protocol
// each is for.
#include "support/freeport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// Bound as the programs bind (every address, no sharing): true when the bind took.
bool Binds(int type, uint16_t port)
{
  const int socket = ::socket(AF_INET, type, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(port);
  const bool bound = bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(socket);
  return bound;
}

struct SProtocol
{
  const char* name;
  int type;
};
constexpr SProtocol PROTOCOLS[] = {{"UDP", SOCK_DGRAM}, {"TCP", SOCK_STREAM}};

TEST(ReservedPortTest, LiesBelowThePortsTheSystemGivesOutAndThePortItselfIsLeftForTheProgram)
{
  for (const SProtocol& protocol : PROTOCOLS)
  {
    SCOPED_TRACE(protocol.name);
    const CReservedPort reserved(protocol.type);
    EXPECT_LT(reserved.Get(), CReservedPort::FirstSystemPort());
    EXPECT_GE(reserved.Get(), 1024);
    EXPECT_TRUE(Binds(protocol.type, reserved.Get())) << std::strerror(errno);
  }
}

TEST(ReservedPortTest, ReservationsHeldTogetherNeverShareANumberAndOneThatEndsFreesItsNumber)
{
  for (const SProtocol& first : PROTOCOLS)
    for (const SProtocol& second : PROTOCOLS)
    {
      SCOPED_TRACE(std::string(first.name) + " then " + second.name);
      auto held = std::make_unique<CReservedPort>(first.type);
      const uint16_t number = held->Get();
      {
        const CReservedPort other(second.type);
        EXPECT_NE(other.Get(), number);
      }
      held.reset();
      EXPECT_TRUE(Binds(SOCK_DGRAM, number) && Binds(SOCK_STREAM, number));
    }
}
} // namespace
