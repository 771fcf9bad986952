/*
 * Listens on an ENet host and serves peers that ask for a machine id, the session type or the
 * version. Poll drains the host's events through HandleEvent, then sends the commands posted since
 * the last send, and announces departures once at the end. Session messages pass through m_Reader
 * and are answered here, while commands are stored unread in m_CommandMessages. A peer counts as
 * joined from the moment HandleConnectionRequest attaches a machine id to it until its disconnect
 * event clears that id.
 */
#include "net/metaserverconnection.h"

#include "core/exception.h"
#include "net/hostaddress.h"
#include "net/net_local.h"
#include "net/session.h"

#include <enet/enet.h>

#include <algorithm>
#include <string>

CMetaserverConnection::CMetaserverConnection(CSession* session, const CString& addressText, uint16_t port,
                                             int32_t peerLimit)
    : CSessionConnection(session)
{
  const std::string where = "\"" + addressText.GetString() + "\" port " + std::to_string(port);
  // "localhost" skips the lookup and keeps this value, so the listener is bound to all interfaces
  // and not just to the loopback one.
  uint32_t address = ENET_HOST_ANY;
  if (addressText != "localhost" && !ResolveAddress(addressText, address))
    throw CException(__LINE__, __FILE__, "Cannot listen on " + where + ": neither a host name nor an address");
  if (!InitializeNetwork())
    throw CException(__LINE__, __FILE__, "Cannot listen on " + where + ": the network does not start");
  ENetAddress bindAddress{};
  bindAddress.host = address;
  bindAddress.port = port;
  // Clamped while still signed: a limit of 0 or -5 becomes 1, whereas a negative number cast to
  // size_t would turn into a huge one.
  const auto peers = static_cast<size_t>(std::clamp(peerLimit, 1, MAX_PEERS));
  // The two zeros leave the bandwidth in both directions unlimited.
  ENetHost* host = enet_host_create(&bindAddress, peers, CHANNEL_COUNT, 0, 0);
  if (host == nullptr)
    throw CException(__LINE__, __FILE__, "Cannot listen on " + where + ": the address or port is not free");
  LimitHost(host);
  SetHost(host);
  SetTimeoutScale(1);
  // Port 0 asks for any free port: the one the host got is the one peers need.
  ENetAddress bound{};
  SetPort(enet_socket_get_address(host->socket, &bound) == 0 ? bound.port : port);
  SERVER_LOG(LOG_KERNEL_RELEASE) << "META SERVER STARTED" << std::endl;
}

CMetaserverConnection::~CMetaserverConnection() = default;

// --- Posting and sending ---

bool CMetaserverConnection::Post(std::unique_ptr<CCommand> command)
{
  if (command == nullptr)
    return false;
  CSession& session = *GetSession();
  // Tick and sender are set before the bytes are written, so the peers get the command as it will
  // run here.
  command->SetTickStamp(TickStampOf(session.GetCurrentTick()));
  command->SetSenderMachineId(session.GetMachineId());
  CByteBlob bytes = WriteCommandBytes(*command);
  if (command->IsTargetAsynchronous())
  {
    // Sent, then freed with the pointer: it runs on its target alone.
    _ENetPeer* peer = PeerAt(FindConnectedPeer(command->GetTargetAddress(), command->GetTargetPort()));
    // Without a peer at that address and port the caller gets false, and the command is freed on
    // return.
    if (peer == nullptr)
    {
      SERVER_LOG(LOG_KESTREL_ERROR) << "Targeted asynchronous command " << command->GetType() << " dropped: no peer at "
                                    << command->GetTargetAddress() << " " << command->GetTargetPort() << std::endl;
      return false;
    }
    return SendPacketTo(peer, COMMAND_CHANNEL, bytes);
  }
  // The bytes had to be written earlier, because this move empties the pointer. Both lists keep
  // the posting order.
  m_DueCommands.push_back(std::move(command));
  m_Outgoing.push_back(std::move(bytes));
  return true;
}

void CMetaserverConnection::SendQueuedCommands()
{
  if (m_Outgoing.empty())
    return;
  SERVER_LOG(LOG_KERNEL_RELEASE) << "Sending " << m_Outgoing.size() << " commands" << std::endl;
  for (const CByteBlob& bytes : m_Outgoing)
    SendToMembers(COMMAND_CHANNEL, bytes);
  m_Outgoing.clear();
}

bool CMetaserverConnection::SendMessage(_ENetPeer* peer, int32_t type, int32_t value)
{
  return SendPacketTo(peer, MESSAGE_CHANNEL, MakeSessionMessage(type, value));
}

uint32_t CMetaserverConnection::GetMachineAddress(int32_t machineId)
{
  const ClientRecord* record = FindClient(machineId);
  return record != nullptr ? record->address : NO_MACHINE_ADDRESS;
}

// --- Polling ---

void CMetaserverConnection::Poll(int32_t rejoinPhase)
{
  // Cleared before the events are taken, because HandleEvent sets it: two departures in one poll
  // lead to a single SESSION_EVENT_CLIENT_LEFT.
  m_ClientLeft = false;
  if (ServiceHostEvents([this](_ENetEvent& event) { HandleEvent(event); }) < 0)
    SERVER_LOG(LOG_KESTREL_ERROR) << "Error while updating" << std::endl;
  // Runs after the events, so joins and departures of this poll are already settled when the
  // commands go out.
  SendQueuedCommands();
  Flush();
  if (m_ClientLeft)
    GetSession()->Tell(SESSION_EVENT_CLIENT_LEFT);
}

void CMetaserverConnection::HandleEvent(_ENetEvent& event)
{
  _ENetPeer* peer = event.peer;
  const uint32_t address = peer->address.host;
  const uint16_t port = peer->address.port;
  switch (event.type)
  {
  case ENET_EVENT_TYPE_CONNECT:
    // What the reader holds for this address and port belongs to an earlier connection and must
    // not mix with the new one's messages.
    m_Reader.Forget(address, port);
    OnConnectEvent(event);
    break;
  case ENET_EVENT_TYPE_DISCONNECT:
  {
    // The id is copied out before the cell is cleared. It is 0 for a peer that connected but never
    // joined, for example to ask for the version, and such a peer leaves without an announcement.
    const int32_t* cell = GetPeerMachineId(peer);
    const int32_t machineId = cell != nullptr ? *cell : 0;
    ClearPeerMachineId(peer);
    m_Reader.Forget(address, port);
    if (machineId == 0)
      break;
    CSession& session = *GetSession();
    session.RemoveMachine(machineId);
    // The departed client's address and port come from its record, so this must happen before
    // ForgetClient.
    if (const ClientRecord* record = FindClient(machineId))
      session.AddDepartedClient(machineId, record->address, record->port);
    ForgetClient(machineId);
    SERVER_LOG(LOG_KERNEL_RELEASE) << "Client Dissconnneced" << std::endl;
    m_ClientLeft = true;
    break;
  }
  case ENET_EVENT_TYPE_RECEIVE:
  {
    const ENetPacket& packet = *event.packet;
    const auto length = static_cast<uint32_t>(packet.dataLength);
    if (event.channelID == MESSAGE_CHANNEL)
      HandleMessage(peer, packet.data, length);
    else if (event.channelID == COMMAND_CHANNEL)
    {
      SERVER_LOG(LOG_KERNEL_RELEASE) << "COMMAND RECEIVED" << std::endl;
      // The owner reads the bytes and judges them by the sender, which is the connection's, whatever they
      // claim; a peer that has not joined (or is banned) has no say.
      if (GetPeerMachineId(peer) == nullptr || GetSession()->IsBanned(address))
        SERVER_LOG(LOG_KESTREL_ERROR) << "Dropped a command from " << address << " " << port << ": not a member"
                                      << std::endl;
      else
      {
        CommandMessage message;
        message.senderAddress = address;
        message.senderPort = port;
        message.bytes = CByteBlob(packet.data, length);
        message.sourceName = GetSession()->GetName();
        m_CommandMessages.push_back(std::move(message));
      }
    }
    // ENet hands a received packet over to the receiver, so it is destroyed here whichever branch
    // was taken, also for other channels.
    enet_packet_destroy(event.packet);
    break;
  }
  default:
    break;
  }
}

void CMetaserverConnection::HandleMessage(_ENetPeer* peer, const uint8_t* data, uint32_t length)
{
  const uint32_t address = peer->address.host;
  const uint16_t port = peer->address.port;
  SessionMessage message;
  CString gameName;
  if (m_Reader.Read(address, port, data, length, message, gameName) != CSessionMessageReader::RESULT_MESSAGE)
    return;
  // A peer that is already on its way out gets no answer and no machine id.
  if (peer->state != ENET_PEER_STATE_CONNECTED)
    return;
  CSession& session = *GetSession();
  switch (message.type)
  {
  case SESSION_MESSAGE_CONNECT:
    if (const int32_t* machineId = GetPeerMachineId(peer))
    {
      // A second request would take a second id for the same peer.
      SERVER_LOG(LOG_KESTREL_ERROR) << "Ignored message " << message.type << " from machine " << *machineId
                                    << ": it has joined already" << std::endl;
      break;
    }
    // The ban is tested when a peer wants to join; type and version requests are answered without
    // this test.
    if (session.IsBanned(address))
      SendMessage(peer, SESSION_MESSAGE_BANNED, 0);
    else
      HandleConnectionRequest(peer);
    break;
  case SESSION_MESSAGE_TYPE_REQUEST:
    SERVER_LOG(LOG_KERNEL_RELEASE) << "Type requested" << std::endl;
    SendMessage(peer, SESSION_MESSAGE_SESSION_TYPE, session.GetSessionType());
    break;
  case SESSION_MESSAGE_VERSION_REQUEST:
    SERVER_LOG(LOG_KERNEL_RELEASE) << "Sending Version..." << std::endl;
    // The version goes out before the type. A client in CNetworkClient::ConnectAndWait stops
    // reading at the first nonzero type and would miss a version that came after it.
    if (!SendPacketTo(peer, MESSAGE_CHANNEL, MakeVersionMessage(session.GetVersion())))
      SERVER_LOG(LOG_KESTREL_ERROR) << "Failed to send version" << std::endl;
    SERVER_LOG(LOG_KERNEL_RELEASE) << "Sending Type..." << std::endl;
    if (!SendMessage(peer, SESSION_MESSAGE_SESSION_TYPE, session.GetSessionType()))
      SERVER_LOG(LOG_KESTREL_ERROR) << "Failed to send type to " << address << " " << port << std::endl;
    break;
  default:
    break;
  }
}

void CMetaserverConnection::HandleConnectionRequest(_ENetPeer* peer)
{
  CSession& session = *GetSession();
  const int32_t machineId = session.AllocateMachineId();
  // The id has to precede the game state. The client enters SESSION_CONNECTED on the id and
  // SESSION_AWAITING_GAME_STATE on the state; in the reverse order it would end in
  // SESSION_CONNECTED, which does not finish the wait in its Connect.
  SendMessage(peer, SESSION_MESSAGE_MACHINE_ID, machineId);
  SERVER_LOG(LOG_KERNEL_RELEASE) << "Assigning machine id " << machineId << std::endl;
  AddClient({machineId, peer->address.host, peer->address.port});
  session.AddMachine(machineId);
  // From here on the peer's commands are accepted and a second connection request is ignored.
  SetPeerMachineId(peer, machineId);
  Flush();
  SendGameState(PeerIndexOf(peer));
  // Set before the event is told, so whoever handles it can look up which peer joined.
  session.SetLastJoinedPeer(PeerIndexOf(peer));
  session.Tell(SESSION_EVENT_CLIENT_ACCEPTED);
  Flush();
  SERVER_LOG(LOG_KERNEL_RELEASE) << "New Client Connected" << std::endl;
}
