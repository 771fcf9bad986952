// CSession: the lock-step session of a game. Every change that must reach all machines enters through
// PostCommand; once per frame ExecuteCommands pumps the transport and executes, in the same order on every
// machine, the commands whose tick has come. The session keeps the machines taking part, the identities of
// the commands it executed and copies of the control commands for machines that join later.
#pragma once

#include "script/version.h"
#include "core/byteblob.h"
#include "core/string.h"
#include "core/observable.h"
#include "net/sessionconfiguration.h"
#include "net/sessionconnection.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

// What a session is built as; it decides the transport.
enum ESessionKind : int32_t
{
  SESSION_KIND_CLIENT = 0,
  SESSION_KIND_HOST = 1,
  SESSION_KIND_LOCAL = 2,
  SESSION_KIND_METASERVER = 3,
};

// What the host tells its clients it is.
enum ESessionType : int32_t
{
  SESSION_TYPE_CLIENT = 2,
  SESSION_TYPE_HOST = 3,
  SESSION_TYPE_METASERVER = 4,
  SESSION_TYPE_LOCAL = 5,
};

enum ESessionState : int32_t
{
  SESSION_NOT_CONNECTED = 0,
  SESSION_RUNNING = 2,
  SESSION_OVER = 3,
  // Host and local games from the start, clients once synchronised.
  SESSION_IN_GAME = 4,
  SESSION_CONNECTED = 5,
  SESSION_AWAITING_GAME_STATE = 6,
  SESSION_ENDED_BY_HOST = 7,
  SESSION_DISCONNECTED = 8,
  SESSION_BANNED = 9,
  SESSION_REQUEST_SENT = 10,
  SESSION_JOINED_RUNNING_GAME = 11,
  // A second running state that tells nothing on entering.
  SESSION_RUNNING_QUIETLY = 12,
  SESSION_HELD = 13,
  SESSION_VERSION_DIFFERS = 14,
};

// The events a session and its transports tell their observers.
enum ESessionEvent : int32_t
{
  SESSION_EVENT_STARTED = 0, // entered state 4 or 11
  SESSION_EVENT_ENDED_BY_HOST = 2,
  SESSION_EVENT_CONNECTION_LOST = 3,
  SESSION_EVENT_CLIENT_LEFT = 5,
  SESSION_EVENT_CLIENT_ACCEPTED = 6,
  SESSION_EVENT_OVER = 7,
  SESSION_EVENT_AWAITING_GAME_STATE = 8,
  SESSION_EVENT_DISCONNECTED = 9,
  SESSION_EVENT_CONNECTION_LOST_AFTER = 11, // follows event 3
  SESSION_EVENT_JOIN_INFO = 12,             // a name or hot-join message arrived
  SESSION_EVENT_HELD = 13,
};

class CSessionInfoObserver
{
public:
  virtual ~CSessionInfoObserver() = default;
  virtual void OnSessionInfo(int32_t event) = 0;
  // Data from the host arrived (CSession::GetReceivedData).
  virtual void OnSessionData() {}
};

// An object the lobby screens leave with a session.
class CSessionOwnedObject
{
public:
  virtual ~CSessionOwnedObject() = default;
};

struct SDepartedClient
{
  int32_t machineId = 0;
  uint32_t address = 0;
  uint16_t port = 0;
};

class CSession : public CObservable<CSessionInfoObserver>
{
public:
  static constexpr int32_t EXECUTED_LIMIT = 100;
  static constexpr int32_t FIRST_MACHINE_ID = 1;

  // A metaserver-facing session that cannot listen on its address and port throws CException (either form).
  CSession(const CString& sessionName, const CString& addressText, int32_t kind, int32_t port, int32_t connectionLimit,
           uint32_t incomingBandwidth, uint32_t outgoingBandwidth, const CVersion& version);
  // Copies the configuration; its "basic_type" is the kind, its "type" the session type. The session enters
  // itself under its name in the id registry, where the lobby server finds it.
  explicit CSession(const CSessionConfiguration& configuration);
  CSession(const CSession&) = delete;
  CSession& operator=(const CSession&) = delete;
  ~CSession() override;

  // The transport takes the command; false when it was dropped.
  bool PostCommand(std::unique_ptr<CCommand> command);
  // The per-frame update; false once the session has ended (states 3 and 7).
  bool ExecuteCommands();

  int32_t GetState() const { return m_State; }
  void SetState(int32_t state);
  int32_t GetSessionType() const { return m_SessionType; }
  int32_t GetKind() const { return m_Kind; }
  // Whether this machine acts as the server (host and local games): it issues the ticks.
  bool IsServer() const { return m_Server; }
  const CString& GetName() const { return m_Name; }
  int32_t GetCurrentTick() const { return m_CurrentTick; }
  void SetCurrentTick(int32_t tick) { m_CurrentTick = tick; }
  void AdvanceTick() { m_CurrentTick = static_cast<int32_t>(static_cast<uint32_t>(m_CurrentTick) + 1); }
  bool IsExecuting() const { return m_Executing; }
  // The transport lost its connection; the next update tells the observers.
  void SetConnectionLost() { m_ConnectionLost = true; }

  int32_t GetMachineId() const { return m_MachineId; }
  void SetMachineId(int32_t machineId);
  // The next machine id, for the host to hand out.
  int32_t AllocateMachineId() { return m_NextMachineId++; }
  void SetNextMachineId(int32_t machineId) { m_NextMachineId = machineId; }
  void AddMachine(int32_t machineId) { m_Machines.push_back(machineId); }
  const std::vector<int32_t>& GetMachines() const { return m_Machines; }
  // Removes every entry of the id, noting it as departed once per entry; answers the first machine left in
  // the list, 0 when none.
  int32_t RemoveMachine(int32_t machineId);
  std::vector<int32_t> TakeDepartedMachines();
  void KickMachine(int32_t machineId);
  // Bans the machine's address, when the transport knows it.
  void BanMachine(int32_t machineId);
  bool IsBanned(uint32_t address) const;
  void AddDepartedClient(int32_t machineId, uint32_t address, uint16_t port);
  const std::vector<SDepartedClient>& GetDepartedClients() const { return m_DepartedClients; }

  bool Connect(int32_t argument);
  void Disconnect(int32_t argument);
  int32_t ConnectAndWait(int32_t secondsFactor);

  const CVersion& GetVersion() const { return m_Version; }
  void SetVersion(const CVersion& version);
  const CVersion& GetPeerVersion() const { return m_PeerVersion; }
  void SetPeerVersion(const CVersion& version);
  const CSessionConfiguration& GetConfiguration() const { return m_Configuration; }

  // Deletes the previous object.
  void SetOwnedObject(std::unique_ptr<CSessionOwnedObject> object) { m_OwnedObject = std::move(object); }
  CSessionOwnedObject* GetOwnedObject() const { return m_OwnedObject.get(); }

  // Appends a buffer the host sent and tells the observers.
  void AddReceivedData(std::unique_ptr<CByteBlob> data);
  const std::vector<std::unique_ptr<CByteBlob>>& GetReceivedData() const { return m_ReceivedData; }
  void ClearReceivedData() { m_ReceivedData.clear(); }
  // The host's control commands as they arrived for this joining machine; null when none came.
  const CByteBlob* GetSynchData() const { return m_SynchData.get(); }
  void SetSynchData(std::unique_ptr<CByteBlob> data) { m_SynchData = std::move(data); }

  // Copies of every control command executed so far, in execution order.
  const CommandList& GetControlCommands() const { return m_ControlCommands; }
  CommandList& GetControlCommands() { return m_ControlCommands; }
  // The identities of the latest executed commands, oldest first.
  const std::deque<uint32_t>& GetExecutedIdentities() const { return m_Executed; }

  void TakeCommandMessages(std::vector<CommandMessage>& out);
  void SetTimeoutScale(uint32_t scale);
  void SendApplicationMessage(const CByteBlob& data, int32_t peerIndex);

  // The local-game search of the transport; only found games of the remembered type are handed on.
  int32_t StartLocalGameSearch(int32_t type);
  std::vector<CSessionConfiguration> UpdateLocalGameSearch();
  void StopLocalGameSearch();
  bool IsSearchingLocalGames();

  uint32_t GetHostAddress();
  uint16_t GetPort();
  uint32_t GetMachineAddress(int32_t machineId);
  uint16_t GetMachinePort(int32_t machineId);

  // The address text, the numeric address (the successor's, as the host announced it) and the port.
  const CString& GetAddressText() const { return m_AddressText; }
  uint32_t GetAddress() const { return m_Address; }
  void SetAddress(uint32_t address) { m_Address = address; }
  int32_t GetConnectionLimit() const { return m_ConnectionLimit; }
  uint32_t GetIncomingBandwidth() const { return m_IncomingBandwidth; }
  uint32_t GetOutgoingBandwidth() const { return m_OutgoingBandwidth; }
  // The address a client connects to.
  uint32_t GetHostConnectAddress() const { return m_HostConnectAddress; }
  void SetHostConnectAddress(uint32_t address) { m_HostConnectAddress = address; }
  int32_t GetLastJoinedPeer() const { return m_LastJoinedPeer; }
  void SetLastJoinedPeer(int32_t peerIndex) { m_LastJoinedPeer = peerIndex; }
  // The latest name message the host received and the peer it came from.
  const CString& GetReceivedName() const { return m_ReceivedName; }
  int32_t GetReceivedNamePeer() const { return m_ReceivedNamePeer; }
  void SetReceivedName(const CString& name, int32_t peerIndex);
  // Raised when the host names this machine its successor; never lowered.
  bool IsSuccessor() const { return m_Successor; }
  void RaiseSuccessorFlag() { m_Successor = true; }
  bool HasJoinedRunningGame() const { return m_JoinedRunningGame; }
  void SetJoinedRunningGame(bool joined) { m_JoinedRunningGame = joined; }
  // Raised by the game once the host posted its first hour: the control commands no longer rebuild the
  // game, and until the game state travels with a join the host holds every machine that asks to join
  // (HoldHotJoin). Never lowered.
  bool IsGameUnderway() const { return m_GameUnderway; }
  void SetGameUnderway() { m_GameUnderway = true; }

  CSessionConnection* GetConnection() const { return m_Connection.get(); }

  // Tells every observer an event.
  void Tell(int32_t event);

  // The joining machine's replay, in state 6: the host's control commands without their validity check,
  // pumping the transport after every 5th, then every command that reached this machine while it waited,
  // in arrival order, each after its check; then the session runs (state 4). A list from the host that does
  // not read ends the session (state 3) and leaves the host.
  void RequestSynch();
  // The host's answers to a machine that asks to join a running game: admitted (message 15) or held
  // (message 16). The peer is a slot of the host, as GetLastJoinedPeer gives it.
  void AcceptHotJoin(int32_t peerIndex);
  void HoldHotJoin(int32_t peerIndex);

private:
  // The steps both constructors share, once the configuration and the kind are known.
  void Start();
  void MakeConnection();
  // The commands that reached this machine while it waited to join, each once, after its check.
  void ExecuteHeldCommands();
  void NoteExecuted(uint32_t identity);
  void ExecuteDueCommands();
  void ExecuteAsynchronousCommands();

  CString m_Name;
  int32_t m_Kind;
  int32_t m_State = SESSION_NOT_CONNECTED;
  int32_t m_SessionType;
  bool m_Server = false;
  std::unique_ptr<CSessionConnection> m_Connection;
  int32_t m_CurrentTick = 0;
  CommandList m_TickCommands;

  int32_t m_MachineId = FIRST_MACHINE_ID;
  int32_t m_NextMachineId = FIRST_MACHINE_ID + 1;
  std::vector<int32_t> m_Machines;
  std::vector<int32_t> m_DepartedMachines;
  std::vector<uint32_t> m_Bans;
  std::vector<SDepartedClient> m_DepartedClients;

  uint32_t m_HostConnectAddress = 0xFFFFFFFFu;
  int32_t m_LastJoinedPeer = -1;
  CString m_ReceivedName;
  int32_t m_ReceivedNamePeer = -1;

  CString m_AddressText;
  uint32_t m_Address = 0;
  int32_t m_Port;
  int32_t m_ConnectionLimit;
  uint32_t m_IncomingBandwidth;
  uint32_t m_OutgoingBandwidth;
  int32_t m_SearchFilter = 0;
  // A session built from a configuration without address text reaches its host by number.
  bool m_NumericAddress = false;

  CommandList m_ControlCommands;
  CSessionConfiguration m_Configuration;
  CVersion m_Version;
  CVersion m_PeerVersion;
  std::deque<uint32_t> m_Executed;

  bool m_Executing = false;
  bool m_ConnectionLost = false;
  bool m_JoinedRunningGame = false;
  bool m_GameUnderway = false;
  bool m_Successor = false;
  bool m_Registered = false;
  std::vector<std::unique_ptr<CByteBlob>> m_ReceivedData;
  std::unique_ptr<CByteBlob> m_SynchData;
  std::unique_ptr<CSessionOwnedObject> m_OwnedObject;
};
