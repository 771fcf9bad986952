/*
 * Runs one multiplayer session over a transport chosen by the session's kind: commands posted here
 * go to the transport and come back from it to be executed. ExecuteCommands is the regular pass:
 * it polls the transport, then runs due and asynchronous commands as far as m_State allows.
 * Executed control commands collect in m_ControlCommands, and RequestSynch replays that list, with
 * the host's game state added, before a joiner enters the game. m_Executing keeps a running
 * command from starting either of them again. Much of the rest passes calls on to m_Connection,
 * which Start fills during construction.
 */
#include "net/session.h"

#include "core/log.h"
#include "net/localconnection.h"
#include "net/metaserverconnection.h"
#include "net/networkclient.h"
#include "net/networkserver.h"
#include "net/sessionmessage.h"
#include "script/id.h"

#include <algorithm>

namespace
{
constexpr int32_t CONFIGURED_CONNECTION_LIMIT = 10000;
// How long a joiner that cannot read the host's game state waits for its leave to be acknowledged.
constexpr int32_t LEAVE_TIMEOUT = 3000;
// The replay of the host's control commands pumps the transport after this many.
constexpr size_t REPLAY_PUMP_PERIOD = 5;

// A kind not listed here counts as local by type, although MakeConnection gives it a
// COfflineConnection and only SESSION_KIND_LOCAL a CLocalConnection.
int32_t SessionTypeOfKind(int32_t kind)
{
  switch (kind)
  {
  case SESSION_KIND_CLIENT:
    return SESSION_TYPE_CLIENT;
  case SESSION_KIND_HOST:
    return SESSION_TYPE_HOST;
  case SESSION_KIND_METASERVER:
    return SESSION_TYPE_METASERVER;
  default:
    return SESSION_TYPE_LOCAL;
  }
}

// Raised while a command is checked or executed, lowered however the command ends.
class CExecutingScope
{
public:
  explicit CExecutingScope(bool& flag) : m_Flag(flag) { m_Flag = true; }
  // Sets false instead of restoring the earlier value, so two scopes on one flag must not be
  // nested: the inner one would lower it while the outer command still runs.
  ~CExecutingScope() { m_Flag = false; }
  CExecutingScope(const CExecutingScope&) = delete;
  CExecutingScope& operator=(const CExecutingScope&) = delete;

private:
  bool& m_Flag;
};
} // namespace

CSession::CSession(const CString& sessionName, const CString& addressText, int32_t kind, int32_t port,
                   int32_t connectionLimit, uint32_t incomingBandwidth, uint32_t outgoingBandwidth,
                   const CVersion& version)
    : m_Name(sessionName), m_Kind(kind), m_SessionType(SessionTypeOfKind(kind)), m_AddressText(addressText),
      m_Port(port), m_ConnectionLimit(connectionLimit), m_IncomingBandwidth(incomingBandwidth),
      m_OutgoingBandwidth(outgoingBandwidth),
      m_Configuration(sessionName, addressText, port, "Default Game", 0, 0, kind, 1, CVersion()), m_Version(version)
{
  Start();
}

// An empty address text selects the numeric address: m_NumericAddress then makes MakeConnection
// pass m_Address to a client or host transport instead of the text. Only this constructor
// registers the session's name, and m_Registered tells the destructor to take it back.
CSession::CSession(const CSessionConfiguration& configuration)
    : m_Name(configuration.GetSessionName()), m_Kind(configuration.GetBasicType()),
      m_SessionType(configuration.GetType()), m_AddressText(configuration.GetAddressText()),
      m_Address(configuration.GetAddress()), m_Port(configuration.GetPort()),
      m_ConnectionLimit(CONFIGURED_CONNECTION_LIMIT), m_IncomingBandwidth(0), m_OutgoingBandwidth(0),
      m_NumericAddress(configuration.GetAddressText().IsEmpty()), m_Configuration(configuration),
      m_Version(configuration.GetVersion())
{
  IdRegistry::RegisterSession(m_Name, this);
  m_Registered = true;
  try
  {
    Start();
  }
  catch (...)
  {
    // No destructor runs for a constructor that throws: the registry must not keep naming this object.
    IdRegistry::UnregisterName(m_Name, this);
    throw;
  }
}

// A failed transport ends the session at once but does not throw, so the caller finds
// SESSION_OVER. A host or local session is in the game immediately; a client whose transport works
// gets no new state here and waits for the joining to set one.
void CSession::Start()
{
  m_Server = m_Kind == SESSION_KIND_HOST || m_Kind == SESSION_KIND_LOCAL;
  MakeConnection();
  if (m_Connection->HasFailed())
  {
    KLOG(LOG_KESTREL_ERROR) << "Session \"" << m_Name << "\" is over: its transport could not be made" << std::endl;
    SetState(SESSION_OVER);
  }
  else if (m_Server)
    SetState(SESSION_IN_GAME);
  if (m_Kind == SESSION_KIND_HOST)
    AddMachine(FIRST_MACHINE_ID);
}

void CSession::MakeConnection()
{
  const bool network =
      m_Kind == SESSION_KIND_CLIENT || m_Kind == SESSION_KIND_HOST || m_Kind == SESSION_KIND_METASERVER;
  // Checked before the cast below, which would otherwise wrap silently: 70000 would become port
  // 4464. Local and offline sessions use no port, so theirs is not checked.
  if (network && (m_Port < 0 || m_Port > 0xFFFF))
  {
    KLOG(LOG_KESTREL_ERROR) << "Session \"" << m_Name << "\": port " << m_Port << " is no port" << std::endl;
    // m_Connection must not stay null even here, because Start asks it HasFailed right afterwards
    // and the forwarding methods use it unchecked.
    m_Connection = std::make_unique<COfflineConnection>(this, true);
    return;
  }
  const auto port = static_cast<uint16_t>(m_Port);
  switch (m_Kind)
  {
  case SESSION_KIND_CLIENT:
    if (m_NumericAddress)
      m_Connection = std::make_unique<CNetworkClient>(this, m_Address, port, m_IncomingBandwidth, m_OutgoingBandwidth);
    else
      m_Connection =
          std::make_unique<CNetworkClient>(this, m_AddressText, port, m_IncomingBandwidth, m_OutgoingBandwidth);
    break;
  case SESSION_KIND_HOST:
    if (m_NumericAddress)
      m_Connection = std::make_unique<CNetworkServer>(this, m_Address, port, m_ConnectionLimit, m_IncomingBandwidth,
                                                      m_OutgoingBandwidth);
    else
      m_Connection = std::make_unique<CNetworkServer>(this, m_AddressText, port, m_ConnectionLimit,
                                                      m_IncomingBandwidth, m_OutgoingBandwidth);
    break;
  case SESSION_KIND_LOCAL:
    m_Connection = std::make_unique<CLocalConnection>(this);
    break;
  case SESSION_KIND_METASERVER:
    // Throws when it cannot listen where it is told.
    m_Connection = std::make_unique<CMetaserverConnection>(this, m_AddressText, port, m_ConnectionLimit);
    break;
  default:
    m_Connection = std::make_unique<COfflineConnection>(this);
    break;
  }
}

CSession::~CSession()
{
  // The transport goes first: a local connection leaves the process's list before the session is gone.
  m_Connection.reset();
  if (m_Registered && !m_Name.IsEmpty())
    IdRegistry::UnregisterName(m_Name, this);
}

// Nothing is executed here. The command belongs to the transport from now on, even if it answers
// false, and runs in a later ExecuteCommands pass; on the hosting machine a command in tick order
// first waits for the next poll to be sent out.
bool CSession::PostCommand(std::unique_ptr<CCommand> command) { return m_Connection->Post(std::move(command)); }

// Returns false only once the session is over or ended by the host, and repeats that event on each
// further call. A held session returns true without polling, so its transport stands still.
bool CSession::ExecuteCommands()
{
  // Lowered before the observers are told, so that a loss is announced once, whatever state the
  // session is in.
  if (m_ConnectionLost)
  {
    m_ConnectionLost = false;
    Tell(SESSION_EVENT_CONNECTION_LOST);
    Tell(SESSION_EVENT_CONNECTION_LOST_AFTER);
  }
  switch (m_State)
  {
  case SESSION_ENDED_BY_HOST:
    Tell(SESSION_EVENT_ENDED_BY_HOST);
    return false;
  case SESSION_OVER:
    Tell(SESSION_EVENT_OVER);
    return false;
  case SESSION_HELD:
    return true;
  default:
    break;
  }
  // A command that leads back here gets nothing done, not even a poll: what a poll made due now would be
  // cleared, unexecuted, when the running pass ends.
  if (m_Executing)
  {
    KLOG(LOG_KESTREL_ERROR) << "Update within execution. Skipping." << std::endl;
    return true;
  }
  m_Connection->Poll(0);
  // The state is read anew because the poll may have changed it. While the game state is awaited
  // only asynchronous commands run; the due ones stay with the transport, since they build on a
  // game that is not there yet.
  switch (m_State)
  {
  case SESSION_REQUEST_SENT:
    break;
  case SESSION_RUNNING:
  case SESSION_IN_GAME:
  case SESSION_JOINED_RUNNING_GAME:
  case SESSION_RUNNING_QUIETLY:
    ExecuteDueCommands();
    ExecuteAsynchronousCommands();
    break;
  case SESSION_AWAITING_GAME_STATE:
    ExecuteAsynchronousCommands();
    break;
  default:
    break;
  }
  return true;
}

void CSession::ExecuteDueCommands()
{
  m_TickCommands.clear();
  CommandList& due = m_Connection->GetDueCommands();
  // The commands move into m_TickCommands so that the transport's list is not walked while they
  // execute. The clear below removes the null pointers this leaves behind.
  for (std::unique_ptr<CCommand>& command : due)
    m_TickCommands.push_back(std::move(command));
  due.clear();

  for (const std::unique_ptr<CCommand>& command : m_TickCommands)
  {
    if (!command->IsValid())
      continue;
    {
      CExecutingScope executing(m_Executing);
      command->Execute();
    }
    // Due commands are noted too, so that an asynchronous command with the same identity is
    // recognised as a double.
    NoteExecuted(command->GetIdentity());
    // The copy is made after execution, and a command whose Clone gives null is simply not kept
    // for the replay.
    if (command->IsControlCommand())
      if (std::unique_ptr<CCommand> copy = command->Clone(m_Name))
        m_ControlCommands.push_back(std::move(copy));
  }
  m_Connection->ClearDueCommands();
  m_TickCommands.clear();
}

void CSession::ExecuteAsynchronousCommands()
{
  // Taken whole first: whatever the transport adds meanwhile waits for the next pass.
  CommandList commands = std::move(m_Connection->GetAsynchronousCommands());
  // A moved-from list is valid but its content is unspecified, so it is emptied explicitly before
  // the transport adds to it again.
  m_Connection->GetAsynchronousCommands().clear();
  for (const std::unique_ptr<CCommand>& command : commands)
  {
    const uint32_t identity = command->GetIdentity();
    // Identity 0 means no double check: several commands with 0 all run, while a second one with,
    // say, 17 is skipped as long as 17 is still in m_Executed.
    if (identity != 0 && std::find(m_Executed.begin(), m_Executed.end(), identity) != m_Executed.end())
    {
      KLOG(LOG_KESTREL_ERROR) << "Command double! Skipping." << std::endl;
      continue;
    }
    bool valid = false;
    {
      CExecutingScope executing(m_Executing);
      valid = command->IsValid();
      if (valid)
        command->Execute();
    }
    if (valid)
      NoteExecuted(identity);
    else
      KLOG(LOG_KESTREL_ERROR) << "Atempted to execute invalid order with stamp " << command->GetTickStamp()
                              << std::endl;
  }
}

// Keeps the newest EXECUTED_LIMIT identities and drops the oldest first, so a double is recognised
// only within that window. Zeros take up places as well.
void CSession::NoteExecuted(uint32_t identity)
{
  m_Executed.push_back(identity);
  while (m_Executed.size() > static_cast<size_t>(EXECUTED_LIMIT))
    m_Executed.pop_front();
}

// m_State changes before the observers are told, so they see the new state. Most events need a
// real change, but SESSION_DISCONNECTED is told on every call. Going from
// SESSION_JOINED_RUNNING_GAME to SESSION_IN_GAME is a change, so SESSION_EVENT_STARTED is told
// again.
void CSession::SetState(int32_t state)
{
  const int32_t previous = m_State;
  m_State = state;
  switch (state)
  {
  case SESSION_IN_GAME:
  case SESSION_JOINED_RUNNING_GAME:
    if (previous != state)
      Tell(SESSION_EVENT_STARTED);
    break;
  case SESSION_AWAITING_GAME_STATE:
    if (previous != state)
      Tell(SESSION_EVENT_AWAITING_GAME_STATE);
    break;
  case SESSION_DISCONNECTED:
    Tell(SESSION_EVENT_DISCONNECTED);
    break;
  case SESSION_HELD:
    if (previous != state)
      Tell(SESSION_EVENT_HELD);
    break;
  default:
    break;
  }
}

// --- Joining a running game ---

void CSession::RequestSynch()
{
  if (m_Executing)
    return;
  KLOG(LOG_KERNEL_RELEASE) << "REQUESTING SYNCH" << std::endl;
  if (m_State != SESSION_AWAITING_GAME_STATE)
    return;
  // Consumed here: a later game state without a list must not replay this one.
  const std::unique_ptr<CByteBlob> data = std::move(m_SynchData);
  if (data == nullptr)
  {
    // The held commands run before the state changes, because from SESSION_IN_GAME on a pass also
    // runs due commands, which must not overtake them.
    ExecuteHeldCommands();
    SetState(SESSION_IN_GAME);
    ExecuteCommands();
    KLOG(LOG_KERNEL_RELEASE) << "Connected with previously empty gamestate" << std::endl;
    return;
  }
  CommandList hostCommands;
  // Read into a separate list, so a payload that does not read leaves m_ControlCommands as it was.
  if (!ReadCommandListPayload(*data, m_Name, hostCommands))
  {
    KLOG(LOG_KESTREL_ERROR) << "The game state from the host does not read: leaving the session" << std::endl;
    // The leave comes before SESSION_OVER, since ExecuteCommands no longer polls the transport in
    // that state.
    m_Connection->Disconnect(LEAVE_TIMEOUT);
    SetState(SESSION_OVER);
    return;
  }
  for (std::unique_ptr<CCommand>& command : hostCommands)
    m_ControlCommands.push_back(std::move(command));

  // The state is still SESSION_AWAITING_GAME_STATE, so this pass and the ones during the replay
  // serve the transport and the asynchronous commands but leave due commands waiting.
  ExecuteCommands();
  // Indexes, not iterators: an update between two commands may add copies to the list.
  const size_t count = m_ControlCommands.size();
  for (size_t i = 0; i < count; ++i)
  {
    {
      CExecutingScope executing(m_Executing);
      m_ControlCommands[i]->Execute();
    }
    // The executing scope has ended by now; within it this call would be skipped. With 12 commands
    // the pump runs after the 5th and the 10th.
    if ((i + 1) % REPLAY_PUMP_PERIOD == 0)
      ExecuteCommands();
  }
  // Only after the replay, on whose result the held commands build. Held control commands are
  // thereby appended behind the replayed ones, which keeps the list in order of execution.
  ExecuteHeldCommands();
  SetState(SESSION_IN_GAME);
  ExecuteCommands();
  KLOG(LOG_KERNEL_RELEASE) << "REQUESTING SYNCHED" << std::endl;
}

void CSession::ExecuteHeldCommands()
{
  CommandList held = std::move(m_Connection->GetHeldCommands());
  m_Connection->GetHeldCommands().clear();
  for (std::unique_ptr<CCommand>& command : held)
  {
    bool valid = false;
    {
      CExecutingScope executing(m_Executing);
      valid = command->IsValid();
      if (valid)
        command->Execute();
    }
    if (!valid)
    {
      KLOG(LOG_KESTREL_ERROR) << "Atempted to execute invalid order with stamp " << command->GetTickStamp()
                              << std::endl;
      continue;
    }
    // The identity is noted before the move below, which leaves the pointer null. The command
    // itself can be kept instead of a clone, as the held list ends with this method.
    NoteExecuted(command->GetIdentity());
    if (command->IsControlCommand())
      m_ControlCommands.push_back(std::move(command));
  }
}

void CSession::AcceptHotJoin(int32_t peerIndex)
{
  KLOG(LOG_KERNEL_RELEASE) << "Accepted hotjoin, sending message" << std::endl;
  const CByteBlob message = MakeSessionMessage(SESSION_MESSAGE_HOT_JOIN_ACCEPTED, 0);
  m_Connection->Send(message.GetData(), message.GetSize(), peerIndex, true);
}

void CSession::HoldHotJoin(int32_t peerIndex)
{
  KLOG(LOG_KERNEL_RELEASE) << "Held hotjoin, sending message" << std::endl;
  const CByteBlob message = MakeSessionMessage(SESSION_MESSAGE_HOT_JOIN_HELD, 0);
  m_Connection->Send(message.GetData(), message.GetSize(), peerIndex, true);
}

void CSession::Tell(int32_t event)
{
  Notify([event](CSessionInfoObserver* observer) { observer->OnSessionInfo(event); });
}

void CSession::SetMachineId(int32_t machineId)
{
  m_MachineId = machineId;
  KLOG(LOG_KERNEL_RELEASE) << "Machine id " << machineId << " assigned" << std::endl;
}

// Returns the first machine still in the list, or 0 when none is left. With 1, 2, 3 in the list,
// removing 1 records it as departed and returns 2; removing an unknown 7 records nothing and
// returns 1. The transport is not told; KickMachine does that.
int32_t CSession::RemoveMachine(int32_t machineId)
{
  const size_t removed = std::erase(m_Machines, machineId);
  m_DepartedMachines.insert(m_DepartedMachines.end(), removed, machineId);
  return m_Machines.empty() ? 0 : m_Machines.front();
}

// The swap empties the member, so each departure is handed out once.
std::vector<int32_t> CSession::TakeDepartedMachines()
{
  std::vector<int32_t> departed;
  departed.swap(m_DepartedMachines);
  return departed;
}

void CSession::KickMachine(int32_t machineId) { m_Connection->RemoveMachine(machineId); }

// Bans the address, not the id, so IsBanned matches every machine behind it. The machine is not
// dropped by this, and one whose address the transport does not know is not banned: ban first,
// then kick.
void CSession::BanMachine(int32_t machineId)
{
  const uint32_t address = m_Connection->GetMachineAddress(machineId);
  if (address != CSessionConnection::NO_MACHINE_ADDRESS)
    m_Bans.push_back(address);
}

bool CSession::IsBanned(uint32_t address) const
{
  return std::find(m_Bans.begin(), m_Bans.end(), address) != m_Bans.end();
}

void CSession::AddDepartedClient(int32_t machineId, uint32_t address, uint16_t port)
{
  m_DepartedClients.push_back({machineId, address, port});
}

// The false marks a first join, not a rejoin. On the hosting transport this does nothing and
// returns true.
bool CSession::Connect(int32_t argument) { return m_Connection->Connect(false, argument); }

void CSession::Disconnect(int32_t argument) { m_Connection->Disconnect(argument); }

int32_t CSession::ConnectAndWait(int32_t secondsFactor) { return m_Connection->ConnectAndWait(secondsFactor); }

void CSession::SetVersion(const CVersion& version)
{
  m_Version.SetExecutable(version.GetExecutable());
  m_Version.SetData(version.GetData());
  m_Version.SetName(version.GetName());
}

void CSession::SetPeerVersion(const CVersion& version)
{
  m_PeerVersion.SetExecutable(version.GetExecutable());
  m_PeerVersion.SetData(version.GetData());
  m_PeerVersion.SetName(version.GetName());
}

// Stored before the observers are told, because OnSessionData carries no data and they have to
// fetch it from the session. Null is ignored without a notification.
void CSession::AddReceivedData(std::unique_ptr<CByteBlob> data)
{
  if (data == nullptr)
    return;
  m_ReceivedData.push_back(std::move(data));
  Notify([](CSessionInfoObserver* observer) { observer->OnSessionData(); });
}

// Only the latest name is kept; it and the peer it came from are replaced together.
void CSession::SetReceivedName(const CString& name, int32_t peerIndex)
{
  m_ReceivedName = name;
  m_ReceivedNamePeer = peerIndex;
}

void CSession::TakeCommandMessages(std::vector<CommandMessage>& out) { m_Connection->TakeCommandMessages(out); }

void CSession::SetTimeoutScale(uint32_t scale) { m_Connection->SetTimeoutScale(scale); }

void CSession::SendApplicationMessage(const CByteBlob& data, int32_t peerIndex)
{
  m_Connection->SendApplicationMessage(peerIndex, data);
}

// The filter is a session type, as SessionTypeOfKind returns, not a kind. The return value is just
// that type and says nothing about whether the search started.
int32_t CSession::StartLocalGameSearch(int32_t type)
{
  m_Connection->StartLocalGameSearch();
  m_SearchFilter = type;
  return type;
}

// Games of other types are dropped from the result on each call, so the transport's own list may
// be longer than the one returned.
std::vector<CSessionConfiguration> CSession::UpdateLocalGameSearch()
{
  std::vector<CSessionConfiguration> games;
  for (const CSessionConfiguration& found : m_Connection->UpdateLocalGameSearch())
    if (found.GetType() == m_SearchFilter)
      games.push_back(found);
  return games;
}

void CSession::StopLocalGameSearch() { m_Connection->StopLocalGameSearch(); }

bool CSession::IsSearchingLocalGames() { return m_Connection->IsSearchingLocalGames(); }

// The answer depends on the transport: the hosting one gives this machine's own address.
uint32_t CSession::GetHostAddress() { return m_Connection->GetHostAddress(); }

uint16_t CSession::GetPort() { return m_Connection->GetPort(); }

uint32_t CSession::GetMachineAddress(int32_t machineId) { return m_Connection->GetMachineAddress(machineId); }

uint16_t CSession::GetMachinePort(int32_t machineId) { return m_Connection->GetMachinePort(machineId); }
