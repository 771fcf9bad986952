#include "net/networkserver.h"

#include "net/hostaddress.h"
#include "net/net_local.h"
#include "net/session.h"

#include <enet/enet.h>

#include <algorithm>

namespace
{
bool IsAnyAddress(const CString& text) { return text.IsEmpty() || text == "localhost"; }
} // namespace

CNetworkServer::CNetworkServer(CSession* session, const CString& addressText, uint16_t port, int32_t connectionLimit,
                               uint32_t incomingBandwidth, uint32_t outgoingBandwidth)
    : CSessionConnection(session)
{
  uint32_t address = ENET_HOST_ANY;
  if (!IsAnyAddress(addressText) && !ResolveAddress(addressText, address))
  {
    SERVER_LOG(LOG_KESTREL_ERROR) << "Cannot host on \"" << addressText << "\": neither a host name nor an address"
                                  << std::endl;
    return;
  }
  CreateHost(address, port, connectionLimit, incomingBandwidth, outgoingBandwidth, addressText);
}

CNetworkServer::CNetworkServer(CSession* session, uint32_t address, uint16_t port, int32_t connectionLimit,
                               uint32_t incomingBandwidth, uint32_t outgoingBandwidth)
    : CSessionConnection(session)
{
  CreateHost(address, port, connectionLimit, incomingBandwidth, outgoingBandwidth, AddressToText(address));
}

CNetworkServer::~CNetworkServer() = default;

void CNetworkServer::CreateHost(uint32_t address, uint16_t port, int32_t connectionLimit, uint32_t incomingBandwidth,
                                uint32_t outgoingBandwidth, const CString& addressText)
{
  if (!InitializeNetwork())
    return;
  ENetAddress bindAddress{};
  bindAddress.host = address;
  bindAddress.port = port;
  const auto peers = static_cast<size_t>(std::clamp(connectionLimit, 1, MAX_PEERS));
  ENetHost* host = enet_host_create(&bindAddress, peers, CHANNEL_COUNT, incomingBandwidth, outgoingBandwidth);
  if (host == nullptr)
  {
    SERVER_LOG(LOG_KESTREL_ERROR) << "Failed to create the host on " << addressText << " port " << port
                                  << ": the address or port is not free" << std::endl;
    return;
  }
  LimitHost(host);
  SetHost(host);
  SetTimeoutScale(1);
  // Port 0 asks for any free port: the one the host got is the one clients need.
  ENetAddress bound{};
  SetPort(enet_socket_get_address(host->socket, &bound) == 0 ? bound.port : port);
}

// --- Posting and sending ---

bool CNetworkServer::Post(std::unique_ptr<CCommand> command)
{
  if (command == nullptr)
    return false;
  CSession& session = *GetSession();
  command->SetTickStamp(TickStampOf(session.GetCurrentTick()));
  command->SetSenderMachineId(session.GetMachineId());
  // Numbered as it goes out (Poll), after what arrived before it: the numbers follow the order every machine runs.
  if (!command->IsTargetAsynchronous())
  {
    m_Queue.push_back(std::move(command));
    return true;
  }
  // A slot keeps the address of a peer that left: only a connected one is the target.
  const int32_t index = FindConnectedPeer(command->GetTargetAddress(), command->GetTargetPort());
  _ENetPeer* peer = PeerAt(index);
  // Only a member takes commands: a peer that has not joined, or was kicked, gets none.
  if (peer == nullptr || GetPeerMachineId(peer) == nullptr)
  {
    SERVER_LOG(LOG_KESTREL_ERROR) << "Targeted asynchronous command " << command->GetType() << " dropped: no member at "
                                  << command->GetTargetAddress() << " " << command->GetTargetPort() << std::endl;
    return false;
  }
  SERVER_LOG(LOG_KERNEL_RELEASE) << "Sending targeted asynchronous command: " << command->GetType() << std::endl;
  if (!SendPacketTo(peer, COMMAND_CHANNEL, WriteCommandBytes(*command)))
  {
    SERVER_LOG(LOG_KESTREL_ERROR) << "Failed to send message to " << peer->address.host << " " << peer->address.port
                                  << std::endl;
    return false;
  }
  return true;
}

void CNetworkServer::CopyQueuedCommands(CommandList& out) const
{
  for (const std::unique_ptr<CCommand>& queued : m_Queue)
    if (std::unique_ptr<CCommand> copy = queued->Clone(GetSession()->GetName()))
      out.push_back(std::move(copy));
}

void CNetworkServer::SendQueuedCommands()
{
  if (m_Queue.empty())
    return;
  SERVER_LOG(LOG_KERNEL_RELEASE) << "Sending " << m_Queue.size() << " commands" << std::endl;
  while (!m_Queue.empty())
  {
    const std::unique_ptr<CCommand> command = std::move(m_Queue.front());
    m_Queue.pop_front();
    SendToMembers(COMMAND_CHANNEL, WriteCommandBytes(*command));
  }
}

bool CNetworkServer::SendMessage(_ENetPeer* peer, int32_t type, int32_t value)
{
  const CByteBlob packet = MakeSessionMessage(type, value);
  return SendPacketTo(peer, MESSAGE_CHANNEL, packet);
}

void CNetworkServer::SendMessageToMembers(int32_t type, int32_t value)
{
  SendToMembers(MESSAGE_CHANNEL, MakeSessionMessage(type, value));
}

// --- Polling ---

void CNetworkServer::Poll(int32_t rejoinPhase)
{
  CSession& session = *GetSession();
  // What the clients sent is taken before this machine's own commands go out: a client's answer to one of them
  // could otherwise arrive within the same service and be judged on a game that has not run it yet, though every
  // machine runs it first. What arrives now answers only what this machine has run.
  m_ClientLeft = false;
  ENetHost* host = GetHost();
  if (host != nullptr &&
      ServiceHostEvents([this, rejoinPhase](_ENetEvent& event) { HandleEvent(event, rejoinPhase != 0); }) < 0)
    SERVER_LOG(LOG_KESTREL_ERROR) << "Network service call failed" << std::endl;
  for (const std::unique_ptr<CCommand>& queued : m_Queue)
  {
    queued->SetIdentity(m_NextIdentity++);
    if (std::unique_ptr<CCommand> due = queued->Clone(session.GetName()))
    {
      due->SetIdentity(queued->GetIdentity());
      m_DueCommands.push_back(std::move(due));
    }
  }
  SendQueuedCommands();
  if (host != nullptr)
    Flush();

  if (rejoinPhase == 0)
  {
    if (m_PollCounter == TICK_ANNOUNCE_PERIOD)
      SendMessageToMembers(SESSION_MESSAGE_TICK, session.GetCurrentTick());
    session.AdvanceTick();
  }
  m_PollCounter = m_PollCounter == TICK_ANNOUNCE_PERIOD ? 0 : m_PollCounter + 1;
  if (m_ClientLeft)
    session.Tell(SESSION_EVENT_CLIENT_LEFT);
}

void CNetworkServer::HandleEvent(_ENetEvent& event, bool rejoinPhase)
{
  switch (event.type)
  {
  case ENET_EVENT_TYPE_CONNECT:
    m_Reader.Forget(event.peer->address.host, event.peer->address.port);
    std::erase_if(m_Kicked, [&](const SKickedPeer& entry) { return entry.peer == event.peer; });
    OnConnectEvent(event);
    break;
  case ENET_EVENT_TYPE_DISCONNECT:
    HandleDisconnect(event.peer);
    break;
  case ENET_EVENT_TYPE_RECEIVE:
  {
    const ENetPacket& packet = *event.packet;
    const auto length = static_cast<uint32_t>(packet.dataLength);
    if (event.channelID == MESSAGE_CHANNEL)
      HandleMessage(event.peer, packet.data, length, rejoinPhase);
    else if (event.channelID == COMMAND_CHANNEL)
      HandleCommand(event.peer, packet.data, length);
    enet_packet_destroy(event.packet);
    break;
  }
  default:
    SERVER_LOG(LOG_KESTREL_ERROR) << "Unhandled network event" << std::endl;
    break;
  }
}

void CNetworkServer::HandleDisconnect(_ENetPeer* peer)
{
  int32_t machineId = 0;
  if (const int32_t* cell = GetPeerMachineId(peer))
    machineId = *cell;
  const auto kicked =
      std::find_if(m_Kicked.begin(), m_Kicked.end(), [&](const SKickedPeer& entry) { return entry.peer == peer; });
  const bool wasKicked = kicked != m_Kicked.end();
  if (wasKicked)
  {
    machineId = kicked->machineId;
    m_Kicked.erase(kicked);
  }
  ClearPeerMachineId(peer);
  m_Reader.Forget(peer->address.host, peer->address.port);
  // A peer that never joined leaves silently.
  if (machineId != 0)
    ClientLeaves(machineId, wasKicked);
}

void CNetworkServer::ClientLeaves(int32_t machineId, bool kicked)
{
  CSession& session = *GetSession();
  session.RemoveMachine(machineId);
  if (const ClientRecord* record = FindClient(machineId))
    session.AddDepartedClient(machineId, record->address, record->port);
  if (machineId == m_Successor)
  {
    // The first machine left that is a client takes over; without one, the next newcomer does. The host
    // itself has no client record and so never names itself.
    m_Successor = 0;
    for (const int32_t candidate : session.GetMachines())
      if (const ClientRecord* record = FindClient(candidate))
      {
        AnnounceSuccessor(record->address, candidate);
        break;
      }
  }
  SendMessageToMembers(SESSION_MESSAGE_MACHINE_LEFT, machineId);
  ForgetClient(machineId);
  SERVER_LOG(LOG_KERNEL_RELEASE) << "Client Dissconnneced" << std::endl;
  // A kicked machine was removed on purpose: whoever kicked it has said so already.
  if (!kicked)
    session.AddLostMachine(machineId);
  m_ClientLeft = true;
}

// --- Session messages ---

void CNetworkServer::HandleMessage(_ENetPeer* peer, const uint8_t* data, uint32_t length, bool rejoinPhase)
{
  const uint32_t address = peer->address.host;
  const uint16_t port = peer->address.port;
  SessionMessage message;
  CString gameName;
  const CSessionMessageReader::EResult read = m_Reader.Read(address, port, data, length, message, gameName);
  if (read == CSessionMessageReader::RESULT_GAME_NAME)
    SERVER_LOG(LOG_KESTREL_ERROR) << "Dropped a game name from " << address << " " << port << ": hosts take none"
                                  << std::endl;
  if (read != CSessionMessageReader::RESULT_MESSAGE)
    return;
  // A kicked peer on its way out is no one's to answer.
  if (peer->state != ENET_PEER_STATE_CONNECTED)
    return;

  CSession& session = *GetSession();
  const int32_t* machineId = GetPeerMachineId(peer);
  switch (message.type)
  {
  case SESSION_MESSAGE_CONNECT:
  case SESSION_MESSAGE_REJOIN:
    if (machineId != nullptr)
    {
      SERVER_LOG(LOG_KESTREL_ERROR) << "Ignored message " << message.type << " from machine " << *machineId
                                    << ": it has joined already" << std::endl;
      break;
    }
    if (session.IsBanned(address))
    {
      SERVER_LOG(LOG_KESTREL_ERROR) << "Banned client attempt" << std::endl;
      if (!SendMessage(peer, SESSION_MESSAGE_BANNED, 0))
        SERVER_LOG(LOG_KESTREL_ERROR) << "Failed to send ban to " << address << " " << port << std::endl;
      break;
    }
    if (message.type == SESSION_MESSAGE_CONNECT)
    {
      SERVER_LOG(LOG_KERNEL_RELEASE) << "Connection request received" << std::endl;
      HandleConnectionRequest(peer);
    }
    else if (rejoinPhase && MayRejoinAs(peer, message.value))
      HandleRejoinRequest(peer, message.value);
    else
    {
      if (rejoinPhase)
        SERVER_LOG(LOG_KESTREL_ERROR) << "Rejoin as machine " << message.value << " refused" << std::endl;
      SendMessage(peer, SESSION_MESSAGE_ENDED, 0);
    }
    break;
  case SESSION_MESSAGE_TYPE_REQUEST:
    SERVER_LOG(LOG_KERNEL_RELEASE) << "Type request received." << std::endl;
    if (!SendMessage(peer, SESSION_MESSAGE_SESSION_TYPE, session.GetSessionType()))
      SERVER_LOG(LOG_KESTREL_ERROR) << "Failed to send type to " << address << " " << port << std::endl;
    break;
  case SESSION_MESSAGE_VERSION_REQUEST:
    if (!SendPacketTo(peer, MESSAGE_CHANNEL, MakeVersionMessage(session.GetVersion())))
      SERVER_LOG(LOG_KESTREL_ERROR) << "Failed to send version" << std::endl;
    SERVER_LOG(LOG_KERNEL_RELEASE) << "Type request received." << std::endl;
    if (!SendMessage(peer, SESSION_MESSAGE_SESSION_TYPE, session.GetSessionType()))
      SERVER_LOG(LOG_KESTREL_ERROR) << "Failed to send type to " << address << " " << port << std::endl;
    break;
  case SESSION_MESSAGE_NAME:
  {
    // Only a member names itself.
    CString name;
    if (machineId == nullptr)
      SERVER_LOG(LOG_KESTREL_ERROR) << "Dropped a name from " << address << " " << port << ": it has not joined"
                                    << std::endl;
    else if (ReadNamePayload(message.payload, name))
    {
      session.SetReceivedName(name, PeerIndexOf(peer));
      session.Tell(SESSION_EVENT_JOIN_INFO);
    }
    break;
  }
  case SESSION_MESSAGE_GAME_INFO_REQUEST:
  {
    SERVER_LOG(LOG_KERNEL_RELEASE) << "Gameinfo request received." << std::endl;
    const CSessionConfiguration& configuration = session.GetConfiguration();
    if (!SendMessage(peer, SESSION_MESSAGE_SESSION_TYPE, session.GetSessionType()))
      SERVER_LOG(LOG_KESTREL_ERROR) << "Failed to send game info to " << address << " " << port << std::endl;
    const bool sent = SendMessage(peer, SESSION_MESSAGE_GAME_STATUS, configuration.GetStatus()) &&
                      SendPacketTo(peer, MESSAGE_CHANNEL, MakeGameNamePacket(configuration.GetGameName()));
    if (!sent)
      SERVER_LOG(LOG_KESTREL_ERROR) << "Failed to send game info to " << address << " " << port << std::endl;
    break;
  }
  default:
    SERVER_LOG(LOG_KESTREL_ERROR) << "Unknown message received" << std::endl;
    break;
  }
}

void CNetworkServer::HandleConnectionRequest(_ENetPeer* peer)
{
  CSession& session = *GetSession();
  // The game state does not travel with a join yet: a machine admitted now would run the coming hours on
  // the start-date world. It is held, and never becomes a member: it gets no id, no commands and no say.
  if (session.IsGameUnderway())
  {
    session.HoldHotJoin(PeerIndexOf(peer));
    Flush();
    return;
  }
  const int32_t machineId = session.AllocateMachineId();
  SendMessage(peer, SESSION_MESSAGE_MACHINE_ID, machineId);
  for (const int32_t member : session.GetMachines())
    SendMessage(peer, SESSION_MESSAGE_ADD_MACHINE, member);
  AddClient({machineId, peer->address.host, peer->address.port});
  session.AddMachine(machineId);
  MakeMember(peer, machineId);
  SendJoinState(peer);
  session.SetLastJoinedPeer(PeerIndexOf(peer));
  session.Tell(SESSION_EVENT_CLIENT_ACCEPTED);
  Flush();
  SERVER_LOG(LOG_KERNEL_RELEASE) << "New Client Connected" << std::endl;
}

void CNetworkServer::MakeMember(_ENetPeer* peer, int32_t machineId)
{
  // A member from here on: what goes to every member reaches it too, and nothing sent before did.
  SetPeerMachineId(peer, machineId);
  SendMessageToMembers(SESSION_MESSAGE_ADD_MACHINE, machineId);
  if (m_Successor != 0)
  {
    SendMessageToMembers(SESSION_MESSAGE_SUCCESSOR, m_Successor);
    SendMessageToMembers(SESSION_MESSAGE_SUCCESSOR_ADDRESS, static_cast<int32_t>(GetSession()->GetAddress()));
  }
  else
    AnnounceSuccessor(peer->address.host, machineId);
  SendMessage(peer, SESSION_MESSAGE_TICK_RESET, GetSession()->GetCurrentTick());
  Flush();
}

void CNetworkServer::SendJoinState(_ENetPeer* peer)
{
  const CByteBlob gameState = MakeGameStateMessage(GetSession()->GetControlCommands());
  if (gameState.IsEmpty() || !SendPacketTo(peer, MESSAGE_CHANNEL, gameState))
    SERVER_LOG(LOG_KESTREL_ERROR) << "Failed to send gamestate to " << peer->address.host << " "
                                  << peer->address.port << std::endl;
  // What is due in this poll runs here after the state just sent, and went out before the newcomer was a
  // member: it follows the state, in due order.
  for (const std::unique_ptr<CCommand>& due : m_DueCommands)
    if (!due->IsTargetAsynchronous() && !SendPacketTo(peer, COMMAND_CHANNEL, WriteCommandBytes(*due)))
      SERVER_LOG(LOG_KESTREL_ERROR) << "Failed to send message to " << peer->address.host << " "
                                    << peer->address.port << std::endl;
}

bool CNetworkServer::MayRejoinAs(const _ENetPeer* peer, int32_t machineId) const
{
  const CSession& session = *GetSession();
  const std::vector<int32_t>& machines = session.GetMachines();
  if (machineId == session.GetMachineId() || std::find(machines.begin(), machines.end(), machineId) == machines.end())
    return false;
  // Any machine could name a free id: only the one that held it takes its place back. Its port is that of
  // a new connection.
  const ClientRecord* record = FindClient(machineId);
  if (record == nullptr || record->address != peer->address.host)
    return false;
  const ENetHost* host = GetHost();
  for (size_t i = 0; i < host->peerCount; ++i)
  {
    const int32_t* held = GetPeerMachineId(&host->peers[i]);
    if (held != nullptr && *held == machineId)
      return false;
  }
  return true;
}

void CNetworkServer::HandleRejoinRequest(_ENetPeer* peer, int32_t machineId)
{
  CSession& session = *GetSession();
  for (const int32_t member : session.GetMachines())
    if (member != session.GetMachineId())
      SendMessage(peer, SESSION_MESSAGE_ADD_MACHINE, member);
  ForgetClient(machineId);
  AddClient({machineId, peer->address.host, peer->address.port});
  MakeMember(peer, machineId);
  ++m_RejoinCount;
}

void CNetworkServer::AnnounceSuccessor(uint32_t address, int32_t machineId)
{
  SendMessageToMembers(SESSION_MESSAGE_SUCCESSOR, machineId);
  m_Successor = machineId;
  GetSession()->SetAddress(address);
  SendMessageToMembers(SESSION_MESSAGE_SUCCESSOR_ADDRESS, static_cast<int32_t>(address));
}

// --- Commands from clients ---

void CNetworkServer::HandleCommand(_ENetPeer* peer, const uint8_t* data, uint32_t length)
{
  SERVER_LOG(LOG_KERNEL_RELEASE) << "COMMAND RECEIVED" << std::endl;
  CSession& session = *GetSession();
  const uint32_t address = peer->address.host;
  const uint16_t port = peer->address.port;
  const int32_t* machineId = GetPeerMachineId(peer);
  if (machineId == nullptr || peer->state != ENET_PEER_STATE_CONNECTED || session.IsBanned(address))
  {
    SERVER_LOG(LOG_KESTREL_ERROR) << "Dropped a command from " << address << " " << port << ": not a member"
                                  << std::endl;
    return;
  }
  CommandMessage message;
  message.senderAddress = address;
  message.senderPort = port;
  message.bytes = CByteBlob(data, length);
  message.sourceName = session.GetName();
  std::unique_ptr<CCommand> command = ReadCommandFromMessage(message);
  if (command == nullptr)
    return;
  // Whatever the client claims, the command is its own.
  command->SetSenderMachineId(*machineId);
  if (command->IsTargetAsynchronous() && !command->CanTravelAsynchronously())
  {
    SERVER_LOG(LOG_KESTREL_ERROR) << "Dropped command " << command->GetType() << " from machine " << *machineId
                                  << ": its kind runs in tick order on every machine" << std::endl;
    return;
  }
  if (!command->IsValid())
  {
    SERVER_LOG(LOG_KESTREL_ERROR) << "COMMAND LOST! " << command->GetType() << "; Sent: " << command->GetTickStamp()
                                  << "; Received: " << session.GetCurrentTick() << std::endl;
    return;
  }
  // A target-asynchronous command runs here alone.
  if (!command->IsTargetAsynchronous())
  {
    command->SetIdentity(m_NextIdentity++);
    SERVER_LOG(LOG_KERNEL_RELEASE) << "New Command to all: " << command->GetType() << std::endl;
    SendToMembers(COMMAND_CHANNEL, WriteCommandBytes(*command));
  }
  m_DueCommands.push_back(std::move(command));
}

// --- The rest of the transport ---

CommandList& CNetworkServer::GetDueCommands()
{
  const CString& name = GetSession()->GetName();
  for (const std::unique_ptr<CCommand>& command : m_DueCommands)
    if (command->GetSourceName() != name)
      command->SetSourceName(name);
  return m_DueCommands;
}

int32_t CNetworkServer::ConnectAndWait(int32_t secondsFactor) { return SESSION_TYPE_HOST; }

void CNetworkServer::Disconnect(int32_t argument)
{
  ENetHost* host = GetHost();
  if (host == nullptr)
    return;
  // A peer that takes the disconnect in the same service as packets still undelivered drops those packets: the
  // start of a game, sent just before the host leaves its setup room, would never run on the clients.
  if (argument > 0)
    AwaitAcknowledgements(static_cast<uint32_t>(argument));
  for (size_t i = 0; i < host->peerCount; ++i)
    if (host->peers[i].state != ENET_PEER_STATE_DISCONNECTED)
      enet_peer_disconnect(&host->peers[i], 0);
  // The notices go out before the peers are dropped.
  Flush();
  for (size_t i = 0; i < host->peerCount; ++i)
  {
    ClearPeerMachineId(&host->peers[i]);
    enet_peer_reset(&host->peers[i]);
  }
  m_Kicked.clear();
  Flush();
}

void CNetworkServer::AwaitAcknowledgements(uint32_t milliseconds)
{
  ENetHost* host = GetHost();
  const auto settled = [host]
  {
    for (size_t i = 0; i < host->peerCount; ++i)
    {
      ENetPeer& peer = host->peers[i];
      if (peer.state == ENET_PEER_STATE_CONNECTED &&
          (!enet_list_empty(&peer.outgoingCommands) || !enet_list_empty(&peer.sentReliableCommands)))
        return false;
    }
    return true;
  };
  Flush();
  const uint32_t start = Now();
  ENetEvent event;
  while (!settled())
  {
    const uint32_t left = TimeLeft(start, milliseconds);
    if (left == 0)
      break;
    if (enet_host_service(host, &event, std::min<uint32_t>(left, 10)) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
      enet_packet_destroy(event.packet);
  }
}

void CNetworkServer::RemoveMachine(int32_t machineId)
{
  SendMessageToMembers(SESSION_MESSAGE_REMOVE_MACHINE, machineId);
  Flush();
  GetSession()->RemoveMachine(machineId);
  ENetHost* host = GetHost();
  if (host == nullptr)
    return;
  for (size_t i = 0; i < host->peerCount; ++i)
  {
    ENetPeer* peer = &host->peers[i];
    const int32_t* held = GetPeerMachineId(peer);
    if (held == nullptr || *held != machineId)
      continue;
    // Nothing it sends from now on is taken; its record goes when its disconnect comes.
    ClearPeerMachineId(peer);
    m_Kicked.push_back({peer, machineId});
    enet_peer_disconnect_later(peer, 0);
  }
}

uint32_t CNetworkServer::GetMachineAddress(int32_t machineId)
{
  const ClientRecord* record = FindClient(machineId);
  return record != nullptr ? record->address : NO_MACHINE_ADDRESS;
}

uint16_t CNetworkServer::GetMachinePort(int32_t machineId)
{
  const ClientRecord* record = FindClient(machineId);
  return record != nullptr ? record->port : NO_MACHINE_PORT;
}

uint32_t CNetworkServer::GetHostAddress()
{
  uint32_t address = 0;
  const CString& text = GetLocalHostAddressText();
  if (text.IsEmpty())
    return 0;
  ENetAddress parsed{};
  if (enet_address_set_host_ip(&parsed, text.GetCharPtr()) == 0)
    address = parsed.host;
  return address;
}
