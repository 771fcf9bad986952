/*
 * Holds the process-wide pointer through which callers reach the sockets. It starts at a built-in
 * object whose fallible calls report one fixed error, so GetSockets never returns null and
 * ordinary error handling covers a missing platform. SetSockets deletes nothing, so an installed
 * object must outlive its use here.
 */
#include "system/sockets.h"

namespace
{
// Without a platform no socket can be made; the number is the system's "network is down".
class CNoSockets : public SocketInterface
{
public:
  static constexpr int32_t NETWORK_DOWN = 10050;

  // The comma runs Fail first for its write to error, then yields the value after it as the
  // result.
  int32_t CreateStreamSocket(int32_t& error) override { return Fail(error), NO_SOCKET; }
  bool SetNonBlocking(int32_t, int32_t& error) override { return Fail(error); }
  bool Connect(int32_t, uint32_t, uint16_t, int32_t& error) override { return Fail(error); }
  bool Bind(int32_t, uint32_t, uint16_t, int32_t& error) override { return Fail(error); }
  bool Listen(int32_t, int32_t, int32_t& error) override { return Fail(error); }
  int32_t Accept(int32_t, uint32_t&, uint16_t&, int32_t& error) override { return Fail(error), NO_SOCKET; }
  int32_t Send(int32_t, const uint8_t*, int32_t, int32_t& error) override { return Fail(error), -1; }
  int32_t Receive(int32_t, uint8_t*, int32_t, int32_t& error) override { return Fail(error), -1; }
  // Both lists keep their contents on failure, so check for -1 before taking their entries as
  // ready.
  int32_t Select(std::vector<int32_t>&, std::vector<int32_t>&, int32_t& error) override { return Fail(error), -1; }
  void Close(int32_t) override {}
  uint16_t GetLocalPort(int32_t) override { return 0; }

private:
  static bool Fail(int32_t& error)
  {
    error = NETWORK_DOWN;
    return false;
  }
};

CNoSockets s_NoSockets;
SocketInterface* s_Sockets = &s_NoSockets;
} // namespace

SocketInterface* GetSockets() { return s_Sockets; }

void SetSockets(SocketInterface* sockets) { s_Sockets = sockets != nullptr ? sockets : &s_NoSockets; }
