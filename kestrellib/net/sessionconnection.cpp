/*
 * Manages the ENet host behind a session's transport: its lifetime, its peer slots, sending, event
 * polling and the table of clients. A derived transport hands over a host through SetHost and
 * polls it with ServiceHostEvents; OnConnectEvent then prepares the slot of each new peer. The
 * data pointer of a peer owns a heap-allocated machine id, and carrying one is what makes a
 * connected peer a member for SendToMembers. Sends queue packets in ENet, which go out at the next
 * flush or service call.
 */
#include "net/sessionconnection.h"

#include "net/net_local.h"
#include "net/session.h"
#include "net/sessionmessage.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <random>

namespace
{
constexpr uint32_t TIMEOUT_MINIMUM = 30000;
constexpr uint32_t TIMEOUT_MAXIMUM = 60000;

uint32_t Scaled(uint32_t milliseconds, uint32_t scale)
{
  // Multiplied in 64 bits and capped: 60000 ms at scale 71583 is 4294980000, which would wrap to
  // 12704 ms in 32 bits.
  const uint64_t product = static_cast<uint64_t>(milliseconds) * scale;
  return static_cast<uint32_t>(std::min<uint64_t>(product, std::numeric_limits<uint32_t>::max()));
}
} // namespace

bool InitializeNetwork()
{
  static std::once_flag once;
  static bool started = false;
  // Runs once even when threads race here. The result stays in the static, so a failed start is
  // not tried again and later calls answer false.
  std::call_once(once,
                 []
                 {
                   started = enet_initialize() == 0;
                   if (started)
                     std::atexit(enet_deinitialize);
                   else
                     SERVER_LOG(LOG_KESTREL_ERROR) << "ENet failed to start" << std::endl;
                 });
  return started;
}

uint16_t TickStampOf(int32_t tick)
{
  // 32767 is the last tick that stamps as itself; 32768 and negative ticks give 0, the same stamp
  // as tick 0.
  return tick >= 0 && tick < 0x8000 ? static_cast<uint16_t>(tick) : 0;
}

CSessionConnection::CSessionConnection(CSession* session) : m_Session(session) { InitializeNetwork(); }

CSessionConnection::~CSessionConnection() { DestroyHost(); }

void CSessionConnection::SetHost(_ENetHost* host)
{
  // The old host goes first, so the new one must not be the host already held. Null just tears
  // down.
  DestroyHost();
  m_Host = host;
}

void CSessionConnection::DestroyHost()
{
  if (m_Host == nullptr)
    return;
  // A machine that goes away says so: a destroyed host sends nothing, and its peers would hold it until their
  // time-out (half a minute or more) took it.
  for (size_t i = 0; i < m_Host->peerCount; ++i)
  {
    _ENetPeer* peer = &m_Host->peers[i];
    if (peer->state != ENET_PEER_STATE_DISCONNECTED && peer->state != ENET_PEER_STATE_DISCONNECTING &&
        peer->state != ENET_PEER_STATE_ZOMBIE)
      enet_peer_disconnect_now(peer, 0);
    // ENet does not free a peer's data, so the ids of all slots, connected or not, are deleted
    // before the peer array goes with the host.
    ClearPeerMachineId(peer);
  }
  enet_host_destroy(m_Host);
  m_Host = nullptr;
}

_ENetPeer* CSessionConnection::PeerAt(int32_t peerIndex) const
{
  // The sign is tested before the cast, since a negative index would turn into a huge size_t.
  if (m_Host == nullptr || peerIndex < 0 || static_cast<size_t>(peerIndex) >= m_Host->peerCount)
    return nullptr;
  return &m_Host->peers[peerIndex];
}

int32_t CSessionConnection::FindPeer(uint32_t address, uint16_t port) const
{
  if (m_Host == nullptr)
    return -1;
  for (size_t i = 0; i < m_Host->peerCount; ++i)
  {
    const ENetPeer& peer = m_Host->peers[i];
    // State is ignored, so a slot that still holds the address of a departed peer can match.
    if (peer.address.host == address && peer.address.port == port)
      return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t CSessionConnection::FindConnectedPeer(uint32_t address, uint16_t port) const
{
  if (m_Host == nullptr)
    return -1;
  // The host counts its peers that are connected or leaving: once that many are passed, the rest of the slots
  // (thousands on the lobby server, searched for every reply) hold none.
  size_t passed = 0;
  // With two connected peers in slots 0 and 3 the search ends after slot 3. The count is tested
  // before the body, so the last counted peer is still compared.
  for (size_t i = 0; i < m_Host->peerCount && passed < m_Host->connectedPeers; ++i)
  {
    const ENetPeer& peer = m_Host->peers[i];
    if (peer.state == ENET_PEER_STATE_CONNECTED || peer.state == ENET_PEER_STATE_DISCONNECT_LATER)
      ++passed;
    if (peer.state == ENET_PEER_STATE_CONNECTED && peer.address.host == address && peer.address.port == port)
      return static_cast<int32_t>(i);
  }
  return -1;
}

bool CSessionConnection::SendPacket(const void* data, uint32_t length, int32_t peerIndex, bool reliable)
{
  // -1 means broadcast; another index must name a slot of the host.
  if (m_Host == nullptr || (peerIndex != -1 && PeerAt(peerIndex) == nullptr))
    return false;
  ENetPacket* packet = enet_packet_create(data, length, reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (packet == nullptr)
    return false;
  if (peerIndex == -1)
  {
    // Broadcasting frees a packet that no peer took.
    enet_host_broadcast(m_Host, MESSAGE_CHANNEL, packet);
    return true;
  }
  if (enet_peer_send(PeerAt(peerIndex), MESSAGE_CHANNEL, packet) == 0)
    return true;
  // A refused packet stays with the caller, and is freed here unless a queue still refers to it.
  if (packet->referenceCount == 0)
    enet_packet_destroy(packet);
  return false;
}

bool CSessionConnection::SendPacketTo(_ENetPeer* peer, uint8_t channel, const void* data, uint32_t length)
{
  if (peer == nullptr)
    return false;
  ENetPacket* packet = enet_packet_create(data, length, ENET_PACKET_FLAG_RELIABLE);
  if (packet == nullptr)
    return false;
  if (enet_peer_send(peer, channel, packet) == 0)
    return true;
  if (packet->referenceCount == 0)
    enet_packet_destroy(packet);
  return false;
}

void CSessionConnection::SendToMembers(uint8_t channel, const CByteBlob& bytes)
{
  if (m_Host == nullptr)
    return;
  // One packet shared by every member; none took it when it is left without references.
  ENetPacket* packet = enet_packet_create(bytes.GetData(), bytes.GetSize(), ENET_PACKET_FLAG_RELIABLE);
  if (packet == nullptr)
    return;
  for (size_t i = 0; i < m_Host->peerCount; ++i)
  {
    ENetPeer& peer = m_Host->peers[i];
    // Peers that have connected but have no machine id yet are passed over.
    if (peer.state == ENET_PEER_STATE_CONNECTED && GetPeerMachineId(&peer) != nullptr)
      enet_peer_send(&peer, channel, packet);
  }
  if (packet->referenceCount == 0)
    enet_packet_destroy(packet);
}

int32_t CSessionConnection::PeerIndexOf(const _ENetPeer* peer) const
{
  if (m_Host == nullptr || peer < m_Host->peers || peer >= m_Host->peers + m_Host->peerCount)
    return -1;
  return static_cast<int32_t>(peer - m_Host->peers);
}

void CSessionConnection::LimitHost(_ENetHost* host)
{
  if (host == nullptr)
    return;
  host->maximumPacketSize = MAX_PACKET_SIZE;
  host->maximumWaitingData = MAX_WAITING_DATA;
  SeedConnectionIds(host);
}

void CSessionConnection::SeedConnectionIds(_ENetHost* host)
{
  if (host == nullptr)
    return;
  std::random_device source;
  host->randomSeed = source();
}

uint32_t CSessionConnection::Now() { return enet_time_get(); }

uint32_t CSessionConnection::TimeLeft(uint32_t start, uint32_t timeout)
{
  // Unsigned: the clock's wrap-around gives the right difference.
  const uint32_t elapsed = enet_time_get() - start;
  // The clock may wrap during a wait: start 4294967290 and now 4 give 10 ms elapsed, so 5 remain
  // of 15.
  return elapsed < timeout ? timeout - elapsed : 0;
}

// Needs a host. The result is 0 when time ran out, negative on failure, and positive when the
// event limit ended the loop.
int CSessionConnection::ServiceHostEvents(const std::function<void(_ENetEvent&)>& handle)
{
  ENetEvent event;
  int result = 0;
  const uint32_t start = Now();
  for (int32_t handled = 0; handled < MAX_EVENTS_PER_POLL; ++handled)
  {
    // The wait is worked out anew for each event: if one arrives 10 ms into a 15 ms time-out, the
    // next call waits at most 5. At 0 the call still hands out events that are ready, so the event
    // limit bounds a backlog.
    result = enet_host_service(m_Host, &event, TimeLeft(start, GetServiceTimeout()));
    if (result <= 0)
      break;
    // The handler must destroy the packet of a receive event; nothing here frees it.
    handle(event);
  }
  return result;
}

void CSessionConnection::Send(const void* data, uint32_t length, int32_t peerIndex, bool reliable)
{
  if (SendPacket(data, length, peerIndex, reliable))
    return;
  // Without a host a broadcast fails silently, while a send to index 7 is logged.
  if (const ENetPeer* peer = PeerAt(peerIndex))
    SERVER_LOG(LOG_KESTREL_ERROR) << "Failed to send message to " << peer->address.host << " " << peer->address.port
                                  << std::endl;
  else if (peerIndex != -1 || m_Host != nullptr)
    SERVER_LOG(LOG_KESTREL_ERROR) << "Failed to send message to peer " << peerIndex << ": no such peer" << std::endl;
}

void CSessionConnection::SendTo(const void* data, uint32_t length, uint32_t address, uint16_t port)
{
  const int32_t index = FindConnectedPeer(address, port);
  if (index != -1)
    Send(data, length, index, true);
}

void CSessionConnection::Flush()
{
  // The flush reads the clock for its service time itself.
  if (m_Host != nullptr)
    enet_host_flush(m_Host);
}

void CSessionConnection::SendGameState(int32_t peerIndex)
{
  const CByteBlob packet = MakeGameStateMessage(m_Session->GetControlCommands());
  if (packet.IsEmpty())
    return;
  Send(packet.GetData(), packet.GetSize(), peerIndex, true);
  // Sends the state now instead of leaving it queued until the next service call.
  Flush();
}

void CSessionConnection::SendApplicationMessage(int32_t peerIndex, const CByteBlob& blob)
{
  const CByteBlob packet = MakeApplicationMessage(blob);
  if (!SendPacket(packet.GetData(), packet.GetSize(), peerIndex, true))
  {
    SERVER_LOG(LOG_KESTREL_ERROR) << "Failed to send app initmessage" << std::endl;
    return;
  }
  Flush();
}

void CSessionConnection::OnConnectEvent(_ENetEvent& event)
{
  // Slots are reused: an id left by the previous peer would make the newcomer a member at once.
  ClearPeerMachineId(event.peer);
  // ENet puts its default time-outs back when it resets a slot, so the session's are applied at
  // every connect.
  ApplyTimeoutScale(event.peer);
  SERVER_LOG(LOG_KERNEL_RELEASE) << "CONNECTION DETECTED" << std::endl;
}

void CSessionConnection::SetTimeoutScale(uint32_t scale)
{
  // Scale 0 counts as 1, because ENet reads a zero time-out as a request for its own default.
  m_TimeoutScale = std::max<uint32_t>(scale, 1);
  if (m_Host != nullptr)
    for (size_t i = 0; i < m_Host->peerCount; ++i)
      ApplyTimeoutScale(&m_Host->peers[i]);
}

void CSessionConnection::ApplyTimeoutScale(_ENetPeer* peer) const
{
  // The 0 keeps ENet's default retransmission limit. Scale 3 gives a minimum of 90000 ms and a
  // maximum of 180000 ms.
  if (peer != nullptr)
    enet_peer_timeout(peer, 0, Scaled(TIMEOUT_MINIMUM, m_TimeoutScale), Scaled(TIMEOUT_MAXIMUM, m_TimeoutScale));
}

const int32_t* CSessionConnection::GetPeerMachineId(const _ENetPeer* peer)
{
  return static_cast<const int32_t*>(peer->data);
}

void CSessionConnection::SetPeerMachineId(_ENetPeer* peer, int32_t machineId)
{
  // Frees an earlier id, so assigning twice does not leak. Pointers from GetPeerMachineId to the
  // old id end here.
  ClearPeerMachineId(peer);
  peer->data = new int32_t(machineId);
}

void CSessionConnection::ClearPeerMachineId(_ENetPeer* peer)
{
  delete static_cast<int32_t*>(peer->data);
  // Nulled so that a second clear deletes nothing and the peer no longer counts as a member.
  peer->data = nullptr;
}

// --- Clients ---

void CSessionConnection::AddClient(const ClientRecord& record)
{
  // Ids 1 and 512 share bucket 1, and the unsigned cast keeps a negative id within the array.
  // Duplicates are not checked: a second record for an id stays hidden behind the first.
  m_Clients[static_cast<uint32_t>(record.machineId) % CLIENT_BUCKET_COUNT].push_back(record);
}

const ClientRecord* CSessionConnection::FindClient(int32_t machineId) const
{
  // The pointer handed back lasts until a client is added to or removed from the same bucket.
  for (const ClientRecord& record : m_Clients[static_cast<uint32_t>(machineId) % CLIENT_BUCKET_COUNT])
    if (record.machineId == machineId)
      return &record;
  return nullptr;
}

void CSessionConnection::ForgetClient(int32_t machineId)
{
  std::vector<ClientRecord>& bucket = m_Clients[static_cast<uint32_t>(machineId) % CLIENT_BUCKET_COUNT];
  const auto found = std::find_if(bucket.begin(), bucket.end(),
                                  [&](const ClientRecord& record) { return record.machineId == machineId; });
  // Removes the first record of the id; an unknown id changes nothing.
  if (found != bucket.end())
    bucket.erase(found);
}

void CSessionConnection::TakeCommandMessages(std::vector<CommandMessage>& out)
{
  // Appends, so what out already holds stays in front. The clear then drops the moved-from
  // entries, and each message is handed over once.
  for (CommandMessage& message : m_CommandMessages)
    out.push_back(std::move(message));
  m_CommandMessages.clear();
}
