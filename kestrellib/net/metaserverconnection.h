// CMetaserverConnection: the transport of a listener for many peers, run by a lobby-side application. It hands
// out machine ids and the game state and answers type and version requests, but keeps the commands its peers
// send undecoded, as command messages for its owner to read and judge. Its own commands go to every peer that
// joined and become due here. It neither numbers commands nor moves the tick.
#pragma once

#include "core/byteblob.h"
#include "net/sessionconnection.h"
#include "net/sessionmessage.h"

#include <cstdint>
#include <vector>

class CMetaserverConnection : public CSessionConnection
{
public:
  // Listens on the address ("localhost": any local address; else a host name or, failing that, a dotted
  // address) and port, for at most peerLimit peers. An address that is neither, or a port that cannot be
  // bound, throws CException naming both: such a listener could never be reached.
  CMetaserverConnection(CSession* session, const CString& addressText, uint16_t port, int32_t peerLimit);
  ~CMetaserverConnection() override;

  bool Connect(bool rejoin, int32_t argument) override { return true; }
  // A target-asynchronous command goes at once to the connected peer it names and runs nowhere; it is dropped
  // when there is none. Any other becomes due here and goes to the peers with the next send. Stamped, never
  // numbered.
  bool Post(std::unique_ptr<CCommand> command) override;
  void Poll(int32_t rejoinPhase) override;
  int32_t ConnectAndWait(int32_t secondsFactor) override { return 4; }
  uint32_t GetMachineAddress(int32_t machineId) override;
  void SendQueuedCommands() override;

private:
  void HandleEvent(_ENetEvent& event);
  void HandleMessage(_ENetPeer* peer, const uint8_t* data, uint32_t length);
  void HandleConnectionRequest(_ENetPeer* peer);
  bool SendMessage(_ENetPeer* peer, int32_t type, int32_t value);

  // The written form of each command posted since the last send, in posting order.
  std::vector<CByteBlob> m_Outgoing;
  CSessionMessageReader m_Reader;
  bool m_ClientLeft = false;
};
