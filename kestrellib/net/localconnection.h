// CLocalConnection: the transport of a single-player game. A posted command goes through the same wire form
// the network uses, and every local connection of the process receives its own copy; the copies become due
// at each connection's next poll, which also advances its session's tick.
#pragma once

#include "net/sessionconnection.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CLocalConnection : public CSessionConnection
{
public:
  explicit CLocalConnection(CSession* session);
  // Leaves the process's list of local connections.
  ~CLocalConnection() override;

  // Null is ignored and an invalid command deleted (false). Otherwise the command is stamped with the tick
  // now, numbered from 1 unless it is target-asynchronous, marked as sent by this machine, and a copy read
  // from its wire form is queued on every live local connection.
  bool Post(std::unique_ptr<CCommand> command) override;
  // The queued copies become due, in order; the tick advances by one.
  void Poll(int32_t rejoinPhase) override;
  // Enters the running state.
  bool Connect(bool rejoin, int32_t argument) override;
  void Disconnect(int32_t argument) override;
  int32_t ConnectAndWait(int32_t secondsFactor) override;
  void CopyQueuedCommands(CommandList& out) const override;
  void SendQueuedCommands() override {}

  // The live local connections, oldest first.
  static const std::vector<CLocalConnection*>& GetConnections();

private:
  // Every producer and consumer runs on the main thread.
  std::deque<std::unique_ptr<CCommand>> m_Queue;
  uint32_t m_NextIdentity = 1;
};
