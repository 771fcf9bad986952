// CNetworkServer: the transport of the hosting machine. It listens for joining machines, hands out machine
// ids, answers version, type and game-info requests and sends newcomers the game state. It is the one place
// that orders commands: its own and the clients' are numbered here, enter its due list and go out to every
// client in that same order. It also advances the session's tick and announces it.
#pragma once

#include "net/sessionconnection.h"
#include "net/sessionmessage.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CNetworkServer : public CSessionConnection
{
public:
  // Message 5 goes out when the poll counter, running from 0, reaches this: every 11th poll.
  static constexpr int32_t TICK_ANNOUNCE_PERIOD = 10;

  // Listens on the address ("localhost" or empty: any local address; else a host name or a dotted address)
  // and port, for at most MAX_PEERS peers. A host that cannot listen there is logged and the transport has
  // failed: it never falls back to a host that listens nowhere.
  CNetworkServer(CSession* session, const CString& addressText, uint16_t port, int32_t connectionLimit,
                 uint32_t incomingBandwidth, uint32_t outgoingBandwidth);
  CNetworkServer(CSession* session, uint32_t address, uint16_t port, int32_t connectionLimit,
                 uint32_t incomingBandwidth, uint32_t outgoingBandwidth);
  ~CNetworkServer() override;

  bool HasFailed() const override { return GetHost() == nullptr; }
  bool Connect(bool rejoin, int32_t argument) override { return true; }
  // Every peer is told and dropped; first, for up to argument ms, the members acknowledge what was sent them.
  void Disconnect(int32_t argument) override;
  // Stamps the command and marks this machine its sender. A command in tick order is numbered and waits for
  // the next poll; a target-asynchronous one goes at once to the member peer it names, and nowhere else.
  bool Post(std::unique_ptr<CCommand> command) override;
  // The commands posted here become due and go out; then the network's events; then the tick advances,
  // unless in the rejoin phase.
  void Poll(int32_t rejoinPhase) override;
  CommandList& GetDueCommands() override;
  int32_t ConnectAndWait(int32_t secondsFactor) override;
  // Kicks the machine: every member hears message 19, and its peer, no longer a member, is dropped once the
  // message has gone out.
  void RemoveMachine(int32_t machineId) override;
  uint32_t GetMachineAddress(int32_t machineId) override;
  uint16_t GetMachinePort(int32_t machineId) override;
  // This machine's own address (GetLocalHostAddressText).
  uint32_t GetHostAddress() override;
  void CopyQueuedCommands(CommandList& out) const override;
  void SendQueuedCommands() override;

  // Tells every member the machine that takes over when the host is lost, and its address.
  void AnnounceSuccessor(uint32_t address, int32_t machineId);
  int32_t GetSuccessor() const { return m_Successor; }
  int32_t GetRejoinCount() const { return m_RejoinCount; }

private:
  // Services the host until no connected peer has a packet unsent or unacknowledged, or the time is up; what
  // arrives meanwhile is dropped.
  void AwaitAcknowledgements(uint32_t milliseconds);

  struct SKickedPeer
  {
    const _ENetPeer* peer;
    int32_t machineId;
  };

  void CreateHost(uint32_t address, uint16_t port, int32_t connectionLimit, uint32_t incomingBandwidth,
                  uint32_t outgoingBandwidth, const CString& addressText);
  void HandleEvent(_ENetEvent& event, bool rejoinPhase);
  void HandleDisconnect(_ENetPeer* peer);
  void HandleMessage(_ENetPeer* peer, const uint8_t* data, uint32_t length, bool rejoinPhase);
  void HandleCommand(_ENetPeer* peer, const uint8_t* data, uint32_t length);
  void HandleConnectionRequest(_ENetPeer* peer);
  void HandleRejoinRequest(_ENetPeer* peer, int32_t machineId);
  // Whether a rejoining peer may have the id: one of the session's, not the host's, held by no member, and
  // asked for from the address whose client record holds it.
  bool MayRejoinAs(const _ENetPeer* peer, int32_t machineId) const;
  // The leave of a member whose peer went away; one that was kicked is not handed over as lost.
  void ClientLeaves(int32_t machineId, bool kicked);
  bool SendMessage(_ENetPeer* peer, int32_t type, int32_t value);
  // A session message to every member.
  void SendMessageToMembers(int32_t type, int32_t value);
  // Gives a peer its id as a member: the members hear of it, the successor is announced, its tick reset.
  void MakeMember(_ENetPeer* peer, int32_t machineId);
  // The game state and the commands due in this poll, to a newcomer.
  void SendJoinState(_ENetPeer* peer);

  std::deque<std::unique_ptr<CCommand>> m_Queue;
  CSessionMessageReader m_Reader;
  std::vector<SKickedPeer> m_Kicked;
  int32_t m_Successor = 0;
  int32_t m_RejoinCount = 0;
  int32_t m_PollCounter = 0;
  uint32_t m_NextIdentity = 1;
  bool m_ClientLeft = false;
};
