// CSessionConnection: the transport a session owns. It takes the commands the session posts, stamps them,
// numbers them, carries them to every machine and hands them back, in one agreed order, as the due commands
// of the session's next update. The network kinds run the session messages over ENet: channel 0 carries
// commands, channel 1 the session messages.
#pragma once

#include "core/byteblob.h"
#include "net/command.h"
#include "net/sessionconfiguration.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct _ENetEvent;
struct _ENetHost;
struct _ENetPeer;

class CSession;

// A client of a hosting transport: its machine id and where it is reached.
struct ClientRecord
{
  int32_t machineId = 0;
  // Network byte order, as ENet reports it.
  uint32_t address = 0;
  uint16_t port = 0;
};

// Starts ENet once per process and registers its shutdown at process exit; false when ENet refused to start
// (logged once).
bool InitializeNetwork();

// The stamp of a command posted at a tick: ticks beyond the 15 bits of a stamp give 0.
uint16_t TickStampOf(int32_t tick);

class CSessionConnection
{
public:
  static constexpr uint32_t CLIENT_BUCKET_COUNT = 511;
  // How long a poll takes events from ENet, in milliseconds.
  static constexpr uint32_t DEFAULT_SERVICE_TIMEOUT = 15;
  static constexpr uint32_t NO_MACHINE_ADDRESS = 0xFFFFFFFFu;
  static constexpr uint16_t NO_MACHINE_PORT = 0xFFFF;
  // The channels of commands and of the session messages.
  static constexpr uint8_t COMMAND_CHANNEL = 0;
  static constexpr uint8_t MESSAGE_CHANNEL = 1;
  static constexpr size_t CHANNEL_COUNT = 2;
  // ENet takes at most this many peers per host.
  static constexpr int32_t MAX_PEERS = 4095;
  // The largest packet a network transport sends or takes, and the data a peer may keep waiting in it:
  // far below ENet's 32 MiB, still enough for the game state of a long lobby.
  static constexpr size_t MAX_PACKET_SIZE = 2 * 1024 * 1024;
  static constexpr size_t MAX_WAITING_DATA = 4 * 1024 * 1024;
  // Events one poll takes from ENet; the rest wait for the next poll.
  static constexpr int32_t MAX_EVENTS_PER_POLL = 1024;

  explicit CSessionConnection(CSession* session);
  CSessionConnection(const CSessionConnection&) = delete;
  CSessionConnection& operator=(const CSessionConnection&) = delete;
  // Destroys the ENet host, which drops every peer without notice; deletes every command still held.
  virtual ~CSessionConnection();

  virtual void Initialize() { InitializeNetwork(); }
  // The transport could not be made (a network host that could not listen): its session is over.
  virtual bool HasFailed() const { return false; }
  virtual bool Connect(bool rejoin, int32_t argument) { return false; }
  virtual void Disconnect(int32_t argument) {}
  // Send to the connected peer with that address and port, reliably; nothing when no connected peer has
  // them.
  virtual void SendTo(const void* data, uint32_t length, uint32_t address, uint16_t port);
  // A copy of the bytes on the message channel: peer index -1 broadcasts to every peer of the host.
  virtual void Send(const void* data, uint32_t length, int32_t peerIndex, bool reliable);
  // Takes the command; stamps, numbers and distributes it. False when it was dropped.
  virtual bool Post(std::unique_ptr<CCommand> command) = 0;
  virtual void Poll(int32_t rejoinPhase) = 0;
  // The commands the session executes at its next update, in order; the session moves them out.
  virtual CommandList& GetDueCommands() { return m_DueCommands; }
  // The session type the other end reports (0 when none).
  virtual int32_t ConnectAndWait(int32_t secondsFactor) = 0;
  virtual std::vector<CSessionConfiguration> GetLocalGames() { return {}; }
  virtual void StartLocalGameSearch() {}
  virtual void StopLocalGameSearch() {}
  virtual const std::vector<CSessionConfiguration>& UpdateLocalGameSearch() { return m_FoundGames; }
  virtual bool IsSearchingLocalGames() { return false; }
  virtual void ClearDueCommands() { m_DueCommands.clear(); }
  virtual void RemoveMachine(int32_t machineId) {}
  virtual uint32_t GetMachineAddress(int32_t machineId) { return NO_MACHINE_ADDRESS; }
  virtual uint16_t GetMachinePort(int32_t machineId) { return NO_MACHINE_PORT; }
  // Commands that arrived while the session was connected but not yet taking part.
  virtual CommandList& GetHeldCommands() { return m_HeldCommands; }
  virtual CommandList& GetAsynchronousCommands() { return m_AsynchronousCommands; }
  virtual bool HasSentCommandsBefore(int32_t tick) { return true; }
  virtual uint32_t GetHostAddress() { return 0; }
  virtual uint16_t GetPort() { return m_Port; }
  // A peer connected: its machine id is not known yet, and the session's time-outs apply to it.
  virtual void OnConnectEvent(_ENetEvent& event);
  // The session's game state to one peer: its control commands.
  virtual void SendGameState(int32_t peerIndex);
  virtual void SendQueuedCommands() = 0;
  // Copies of the commands posted here that have not yet become due, in order: a save keeps them, since they
  // would otherwise be lost between the frame that posted them and the one that runs them.
  virtual void CopyQueuedCommands(CommandList& out) const {}

  // Index of the first peer slot of the host with that address and port, whatever its state; -1 when none.
  int32_t FindPeer(uint32_t address, uint16_t port) const;
  // The same among connected peers only.
  int32_t FindConnectedPeer(uint32_t address, uint16_t port) const;

  void AddClient(const ClientRecord& record);
  // Null when no client has the machine id.
  const ClientRecord* FindClient(int32_t machineId) const;
  void ForgetClient(int32_t machineId);

  // An application message (its bytes raw) to one peer.
  void SendApplicationMessage(int32_t peerIndex, const CByteBlob& blob);
  // Moves the command messages received so far into out, in order.
  void TakeCommandMessages(std::vector<CommandMessage>& out);

  // Peers are dropped when a reliable packet waits scale x 60 seconds, or scale x 30 seconds once its
  // retransmissions reached their limit. Applies to the host's peers now and to those that connect later.
  void SetTimeoutScale(uint32_t scale);
  uint32_t GetTimeoutScale() const { return m_TimeoutScale; }
  uint32_t GetServiceTimeout() const { return m_ServiceTimeout; }
  // How long a poll waits for events, in milliseconds. A headless game that runs its frames back to back
  // shortens it; a frame of the real game is as long as the wait.
  void SetServiceTimeout(uint32_t milliseconds) { m_ServiceTimeout = milliseconds; }

  CSession* GetSession() const { return m_Session; }
  _ENetHost* GetHost() const { return m_Host; }

  // The machine id a peer carries (null until one is assigned).
  static const int32_t* GetPeerMachineId(const _ENetPeer* peer);
  static void SetPeerMachineId(_ENetPeer* peer, int32_t machineId);
  static void ClearPeerMachineId(_ENetPeer* peer);
  // Draws the host's connection ids from the system's random source. ENet seeds them from the host's address
  // and the second: a host made where the last one was freed, within the second, offers the same ids, and a
  // host that still holds the old peer refuses a new one from the same port, by chance the same, until it times
  // out.
  static void SeedConnectionIds(_ENetHost* host);

protected:
  // Takes the host; a previous one is destroyed.
  void SetHost(_ENetHost* host);
  void SetPort(uint16_t port) { m_Port = port; }
  // Sends what the host queued.
  void Flush();
  // The peer slot of an index; null outside the host's slots.
  _ENetPeer* PeerAt(int32_t peerIndex) const;
  void ApplyTimeoutScale(_ENetPeer* peer) const;
  // False when ENet refused the packet; nothing is logged.
  bool SendPacket(const void* data, uint32_t length, int32_t peerIndex, bool reliable);
  // A reliable packet on a channel to one peer; false when ENet refused it (nothing is logged).
  bool SendPacketTo(_ENetPeer* peer, uint8_t channel, const void* data, uint32_t length);
  bool SendPacketTo(_ENetPeer* peer, uint8_t channel, const CByteBlob& bytes)
  {
    return SendPacketTo(peer, channel, bytes.GetData(), bytes.GetSize());
  }
  // A reliable packet on a channel to every connected peer that carries a machine id.
  void SendToMembers(uint8_t channel, const CByteBlob& bytes);
  int32_t PeerIndexOf(const _ENetPeer* peer) const;
  // The packet and waiting-data limits on a host the transport made.
  static void LimitHost(_ENetHost* host);
  // What is left, in milliseconds, of a wait of the time-out that began at start (ENet's clock). A poll waits
  // for events until its service time-out has passed, however many come meanwhile: a stream of packets that
  // never pauses cannot keep it from ending.
  static uint32_t TimeLeft(uint32_t start, uint32_t timeout);
  static uint32_t Now();
  // Hands the host's events to handle, at most MAX_EVENTS_PER_POLL within the service time-out; answers the
  // last service call's result (below 0: the call failed).
  int ServiceHostEvents(const std::function<void(_ENetEvent&)>& handle);

  std::vector<CSessionConfiguration> m_FoundGames;
  CommandList m_HeldCommands;
  CommandList m_AsynchronousCommands;
  std::vector<CommandMessage> m_CommandMessages;
  CommandList m_DueCommands;

private:
  void DestroyHost();

  uint16_t m_Port = 0;
  _ENetHost* m_Host = nullptr;
  CSession* m_Session;
  uint32_t m_ServiceTimeout = DEFAULT_SERVICE_TIMEOUT;
  uint32_t m_TimeoutScale = 1;
  // Bucket = machine id modulo the bucket count.
  std::array<std::vector<ClientRecord>, CLIENT_BUCKET_COUNT> m_Clients;
};

// The transport of a session whose transport could not be made, or of a kind that has none: it connects
// nowhere, deletes what is posted and never has commands due.
class COfflineConnection : public CSessionConnection
{
public:
  // A failed one stands for a transport that could not be made.
  explicit COfflineConnection(CSession* session, bool failed = false) : CSessionConnection(session), m_Failed(failed)
  {
  }

  bool HasFailed() const override { return m_Failed; }

  bool Post(std::unique_ptr<CCommand> command) override { return false; }
  void Poll(int32_t rejoinPhase) override {}
  int32_t ConnectAndWait(int32_t secondsFactor) override { return 0; }
  void SendQueuedCommands() override {}

private:
  bool m_Failed;
};
