/*
 * Runs the client's end of a connection to one game host over ENet, and a search for games on the
 * local subnet. Connect opens the lasting connection, while ConnectAndWait opens a brief one to
 * ask for version and type. Poll then takes the host's events, turns session messages into changes
 * of the session's state, and sorts commands by that state into due, held or asynchronous ones.
 * Posted commands wait in m_Queue until they are stamped and sent. The search uses the same ENet
 * host with a reader of its own, so Poll stands still while it is active.
 */
#include "net/networkclient.h"

#include "net/hostaddress.h"
#include "net/net_local.h"
#include "net/session.h"

#include <enet/enet.h>

#include <iostream>
#include <vector>

namespace
{
// The client's host takes the connection to its server and, for the local game search, attempts to others.
constexpr size_t CLIENT_PEERS = 255;
// Connect sleeps this long after each event and each round of its first wait, and between updates of the
// second.
constexpr uint32_t CONNECT_STEP = 35;
// Pause between two looks at the session's state while Connect waits for the host's answer.
constexpr uint32_t JOIN_STEP = 30;
// ConnectAndWait's service time-out and its limit per unit of its factor.
constexpr uint32_t QUERY_STEP = 20;
// A factor of 2 gives the query 10 seconds.
constexpr double QUERY_SECONDS_PER_FACTOR = 5.0;

// The host's answers to a connection request that end the wait of Connect: the game state came, or this
// machine is banned, held (the game already runs) or of another version. The state tells the caller which.
bool IsAnswer(int32_t state)
{
  // SESSION_CONNECTED is absent on purpose of the wait: it means that the id has come, but the
  // game state has not. Connect tests SESSION_IN_GAME separately.
  return state == SESSION_AWAITING_GAME_STATE || state == SESSION_BANNED || state == SESSION_HELD ||
         state == SESSION_VERSION_DIFFERS;
}
} // namespace

// A failed lookup is logged and the object is still built. The name is kept, because
// ConnectAndWait resolves it again at each call.
CNetworkClient::CNetworkClient(CSession* session, const CString& server, uint16_t port, uint32_t incomingBandwidth,
                               uint32_t outgoingBandwidth)
    : CSessionConnection(session), m_ServerName(server)
{
  // An address that does not resolve stays 0: connecting to it fails.
  if (!ResolveAddress(server, m_ServerAddress))
    SERVER_LOG(LOG_KESTREL_ERROR) << "\"" << server << "\" is neither a host name nor an address" << std::endl;
  SetPort(port);
  CreateHost(incomingBandwidth, outgoingBandwidth);
}

// Leaves m_ServerName empty and puts the address into the session, which is where ConnectAndWait
// then takes it from.
CNetworkClient::CNetworkClient(CSession* session, uint32_t serverAddress, uint16_t port, uint32_t incomingBandwidth,
                               uint32_t outgoingBandwidth)
    : CSessionConnection(session), m_ServerAddress(serverAddress)
{
  session->SetAddress(serverAddress);
  SetPort(port);
  CreateHost(incomingBandwidth, outgoingBandwidth);
}

CNetworkClient::~CNetworkClient() = default;

// A failure here does not throw. SetHost is then not reached, and the methods that need the host
// test GetHost for null.
void CNetworkClient::CreateHost(uint32_t incomingBandwidth, uint32_t outgoingBandwidth)
{
  SetServiceTimeout(CLIENT_SERVICE_TIMEOUT);
  if (!InitializeNetwork())
    return;
  // No address to bind is given, since this side opens connections and needs no port known to
  // others.
  ENetHost* host = enet_host_create(nullptr, CLIENT_PEERS, CHANNEL_COUNT, incomingBandwidth, outgoingBandwidth);
  if (host == nullptr)
  {
    SERVER_LOG(LOG_KESTREL_ERROR) << "Failed to create the client's network host" << std::endl;
    return;
  }
  LimitHost(host);
  SetHost(host);
  SetTimeoutScale(1);
}

// Delivers the next event of m_ServerPeer alone: positive with the event filled in, 0 when there
// is none, negative on failure or without a host. Events of other peers, such as those a search
// contacted, are consumed here. While m_ServerPeer is null all events count as foreign, so late
// news from a dropped host goes no further. A packet in a delivered event belongs to the caller,
// who must destroy it.
int CNetworkClient::ServiceServer(_ENetEvent& event, uint32_t timeout)
{
  ENetHost* host = GetHost();
  if (host == nullptr)
    return -1;
  int result = enet_host_service(host, &event, timeout);
  for (int32_t foreign = 0; result > 0 && event.peer != m_ServerPeer; ++foreign)
  {
    if (event.type == ENET_EVENT_TYPE_RECEIVE)
      enet_packet_destroy(event.packet);
    else if (event.type == ENET_EVENT_TYPE_CONNECT)
    {
      SERVER_LOG(LOG_KESTREL_ERROR) << "Ignored a connection from " << event.peer->address.host << " "
                                    << event.peer->address.port << std::endl;
      enet_peer_reset(event.peer);
    }
    // Bounds the work when foreign events keep coming: the caller sees this as "nothing arrived".
    if (foreign >= MAX_EVENTS_PER_POLL)
      return 0;
    // The first call alone may wait. After a foreign event the host is asked with time-out 0, so
    // other peers cannot stretch the caller's wait.
    result = enet_host_service(host, &event, 0);
  }
  return result;
}

// Starts the handshake without waiting for it. True means that an attempt is under way; the
// connection stands once ENET_EVENT_TYPE_CONNECT arrives for m_ServerPeer.
bool CNetworkClient::ConnectTo(uint32_t address)
{
  ENetAddress serverAddress{};
  serverAddress.host = address;
  serverAddress.port = GetPort();
  // A fresh reader keeps remains of an earlier connection out of this one's messages.
  m_Reader = CSessionMessageReader();
  m_ServerPeer = GetHost() != nullptr ? enet_host_connect(GetHost(), &serverAddress, CHANNEL_COUNT, 0) : nullptr;
  if (m_ServerPeer == nullptr)
    return false;
  // ENet reuses its peer slots, so an id from an earlier use of this slot is removed.
  ClearPeerMachineId(m_ServerPeer);
  ApplyTimeoutScale(m_ServerPeer);
  return true;
}

// Leaves without waiting for a confirmation. The flush must stand between the two calls: the
// disconnect is queued first, and the reset throws away whatever has not been sent.
void CNetworkClient::DropServer()
{
  if (m_ServerPeer == nullptr)
    return;
  enet_peer_disconnect(m_ServerPeer, 0);
  Flush();
  enet_peer_reset(m_ServerPeer);
  m_ServerPeer = nullptr;
  m_Requested = false;
}

bool CNetworkClient::SendToServer(uint8_t channel, const CByteBlob& bytes)
{
  return SendPacketTo(m_ServerPeer, channel, bytes);
}

// --- Connecting ---

bool CNetworkClient::Connect(bool rejoin, int32_t argument)
{
  // Blocks through two waits, first for ENet's connect event and then for the host's answer to the
  // request. True means that an answer came, and that includes a ban, a held join or a version
  // difference, so the caller has to look at the session's state. On false the server peer has
  // been dropped.
  CSession& session = *GetSession();
  if (session.GetState() == SESSION_VERSION_DIFFERS)
  {
    SERVER_LOG(LOG_KESTREL_ERROR) << "Not connecting: the host runs another version" << std::endl;
    return false;
  }
  if (m_UpdateStopwatch == nullptr)
    m_UpdateStopwatch = StartStopwatch();
  session.SetHostConnectAddress(m_ServerAddress);
  // The result is not tested: without a server peer no connect event can match, and the attempt
  // ends in the failure path below.
  ConnectTo(m_ServerAddress);
  Flush();

  bool found = false;
  bool joined = false;
  int result = 0;
  const std::unique_ptr<CClock> stopwatch = StartStopwatch();
  const int32_t rounds = RoundsFor(CONNECT_SECONDS, CONNECT_STEP);
  for (int32_t round = 0; round < rounds && stopwatch->GetTime() < CONNECT_SECONDS; ++round)
  {
    ENetEvent event;
    // Takes events until none arrives within one step. Packets that come before the request is
    // sent are discarded.
    for (int32_t handled = 0; handled < MAX_EVENTS_PER_POLL && (result = ServiceServer(event, CONNECT_STEP)) > 0;
         ++handled)
    {
      if (event.type == ENET_EVENT_TYPE_CONNECT)
      {
        if (!found)
          SERVER_LOG(LOG_KERNEL_RELEASE) << "Found server..." << std::endl;
        ApplyTimeoutScale(event.peer);
        // A rejoining machine is not taken for found: it asks for no id.
        found = !rejoin;
      }
      else if (event.type == ENET_EVENT_TYPE_RECEIVE)
        enet_packet_destroy(event.packet);
      GetSystem()->Sleep(CONNECT_STEP);
    }
    Flush();
    GetSystem()->Sleep(CONNECT_STEP);
    if (!found)
      continue;

    SendToServer(MESSAGE_CHANNEL, MakeSessionMessage(SESSION_MESSAGE_CONNECT, 0));
    // From now on HandleCommand holds commands that overtake the host's answer, where it would
    // otherwise drop them in SESSION_NOT_CONNECTED.
    m_Requested = true;
    Flush();
    SERVER_LOG(LOG_KERNEL_RELEASE) << "Requesting machine id" << std::endl;
    const std::unique_ptr<CClock> waiting = StartStopwatch();
    const int32_t steps = RoundsFor(JOIN_SECONDS, JOIN_STEP);
    for (int32_t step = 0; step < steps && session.GetState() != SESSION_IN_GAME; ++step)
    {
      const int32_t state = session.GetState();
      // A host that is gone will not answer.
      if (IsAnswer(state) || m_ServerPeer == nullptr || waiting->GetTime() >= JOIN_SECONDS)
        break;
      // This loop does not service the host itself; it relies on this call to bring the session's
      // state forward.
      session.ExecuteCommands();
      GetSystem()->Sleep(JOIN_STEP);
    }
    // The state is read once more, so an answer taken in the last step before the time ran out
    // still counts.
    joined = session.GetState() == SESSION_IN_GAME || IsAnswer(session.GetState());
    break;
  }
  if (result < 0)
    SERVER_LOG(LOG_KESTREL_ERROR) << "Network service call failed" << std::endl;
  if (joined)
  {
    SERVER_LOG(LOG_KERNEL_RELEASE) << "Connection Succeeded" << std::endl;
    return true;
  }
  SERVER_LOG(LOG_KESTREL_ERROR) << "Connection Failed" << std::endl;
  Flush();
  DropServer();
  return false;
}

// Asks the host for a disconnect and waits for the confirmation within the given time: 500 gives a
// limit of 0.5 seconds, while zero or a negative value gives no wait. Whatever happens, no server
// peer is left afterwards.
void CNetworkClient::Disconnect(int32_t milliseconds)
{
  Flush();
  if (m_ServerPeer == nullptr)
    return;
  enet_peer_disconnect(m_ServerPeer, 0);
  const double limit = milliseconds > 0 ? milliseconds / 1000.0 : 0.0;
  const auto timeout = static_cast<uint32_t>(milliseconds > 0 ? milliseconds : 0);
  const std::unique_ptr<CClock> stopwatch = StartStopwatch();
  bool disconnected = false;
  ENetEvent event;
  for (int32_t handled = 0; !disconnected && handled < MAX_EVENTS_PER_POLL && stopwatch->GetTime() < limit; ++handled)
  {
    if (ServiceServer(event, timeout) <= 0)
      break;
    // Data that still arrives while leaving is discarded unread.
    if (event.type == ENET_EVENT_TYPE_RECEIVE)
      enet_packet_destroy(event.packet);
    else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
    {
      std::cout << "Disconnection succeeded." << std::endl;
      GetSession()->SetState(SESSION_NOT_CONNECTED);
      disconnected = true;
    }
  }
  // A reset frees the slot at once and raises no event. After a confirmed disconnect ENet has
  // already done this itself.
  if (!disconnected)
    enet_peer_reset(m_ServerPeer);
  m_ServerPeer = nullptr;
  m_Requested = false;
}

// Returns the host's session type, or 0 when no attempt could be started or no type came in time.
// The connection serves this query alone and is closed before the return. A version difference
// stays behind in the session's state, where a later Connect finds it and refuses to start.
int32_t CNetworkClient::ConnectAndWait(int32_t secondsFactor)
{
  CSession& session = *GetSession();
  uint32_t address = session.GetAddress();
  // A stored name takes precedence over the session's address. If the lookup fails, the address
  // becomes 0 and not the session's old one.
  if (!m_ServerName.IsEmpty() && !ResolveAddress(m_ServerName, address))
    address = 0;
  if (!ConnectTo(address))
    return 0;

  int32_t type = 0;
  bool reached = false;
  const double limit = QUERY_SECONDS_PER_FACTOR * secondsFactor;
  const std::unique_ptr<CClock> stopwatch = StartStopwatch();
  // With factor 2 the limit is 10 seconds, which gives 10000 / 20 + 2 = 502 rounds. The count ends
  // the loop even if the clock stands still.
  const int32_t rounds = RoundsFor(limit, QUERY_STEP);
  for (int32_t round = 0; round < rounds && type == 0 && stopwatch->GetTime() < limit; ++round)
  {
    ENetEvent event;
    for (int32_t handled = 0; handled < MAX_EVENTS_PER_POLL && type == 0 && ServiceServer(event, QUERY_STEP) > 0;
         ++handled)
    {
      if (event.type == ENET_EVENT_TYPE_CONNECT)
      {
        // Decides below whether a proper leave is worth waiting for.
        reached = true;
        ApplyTimeoutScale(event.peer);
        // This one request brings two answers, the version and then the session type; the type
        // ends the loop.
        SendToServer(MESSAGE_CHANNEL, MakeSessionMessage(SESSION_MESSAGE_VERSION_REQUEST, 0));
      }
      else if (event.type == ENET_EVENT_TYPE_RECEIVE)
      {
        SessionMessage message;
        CString gameName;
        const ENetPacket& packet = *event.packet;
        // The channel is tested first, so the reader sees nothing but session messages. Packets of
        // other channels are just destroyed below.
        if (event.channelID == MESSAGE_CHANNEL &&
            m_Reader.Read(event.peer->address.host, event.peer->address.port, packet.data,
                          static_cast<uint32_t>(packet.dataLength), message,
                          gameName) == CSessionMessageReader::RESULT_MESSAGE)
        {
          if (message.type == SESSION_MESSAGE_APPLICATION)
          {
            SERVER_LOG(LOG_KERNEL_RELEASE) << "Version message received" << std::endl;
            CVersion received;
            // A version that does not read is no version of this program.
            if (!ReadVersionPayload(message.payload, received))
              received = CVersion("?");
            CompareVersion(received);
          }
          else if (message.type == SESSION_MESSAGE_SESSION_TYPE)
            type = message.value;
        }
        enet_packet_destroy(event.packet);
      }
      SERVER_LOG(LOG_KERNEL_RELEASE) << "Type received " << type << std::endl;
    }
  }

  Flush();
  // A host that never answered takes no leave: its disconnect would only wait out the leave's whole time.
  if (m_ServerPeer != nullptr && !reached)
  {
    enet_peer_reset(m_ServerPeer);
    m_ServerPeer = nullptr;
  }
  if (m_ServerPeer != nullptr)
  {
    // The host is known to be there, so the leave is given QUERY_LEAVE_SECONDS to be confirmed;
    // data arriving meanwhile is destroyed unread.
    enet_peer_disconnect(m_ServerPeer, 0);
    bool disconnected = false;
    const std::unique_ptr<CClock> leaving = StartStopwatch();
    ENetEvent event;
    for (int32_t handled = 0; !disconnected && handled < MAX_EVENTS_PER_POLL && leaving->GetTime() < QUERY_LEAVE_SECONDS;
         ++handled)
    {
      if (ServiceServer(event, static_cast<uint32_t>(QUERY_LEAVE_SECONDS * 1000)) <= 0)
        break;
      if (event.type == ENET_EVENT_TYPE_RECEIVE)
        enet_packet_destroy(event.packet);
      disconnected = event.type == ENET_EVENT_TYPE_DISCONNECT;
    }
    if (!disconnected)
      enet_peer_reset(m_ServerPeer);
    m_ServerPeer = nullptr;
  }
  return type;
}

// An equal version changes nothing. A different one puts the session into SESSION_VERSION_DIFFERS
// and records the host's version there, so that both can be compared afterwards.
void CNetworkClient::CompareVersion(const CVersion& received)
{
  CSession& session = *GetSession();
  const CVersion& own = session.GetVersion();
  if (received == own)
    return;
  session.SetState(SESSION_VERSION_DIFFERS);
  session.SetPeerVersion(received);
  SERVER_LOG(LOG_KESTREL_ERROR) << "Bad bad version" << std::endl;
  SERVER_LOG(LOG_KESTREL_ERROR) << "Other Version " << received.ToString() << std::endl;
  SERVER_LOG(LOG_KESTREL_ERROR) << "exe: " << received.GetExecutable() << std::endl;
  SERVER_LOG(LOG_KESTREL_ERROR) << "file: " << received.GetData() << std::endl;
  SERVER_LOG(LOG_KESTREL_ERROR) << "My Version " << own.ToString() << std::endl;
  SERVER_LOG(LOG_KESTREL_ERROR) << "exe: " << own.GetExecutable() << std::endl;
  SERVER_LOG(LOG_KESTREL_ERROR) << "file: " << own.GetData() << std::endl;
}

// --- Posting ---

bool CNetworkClient::Post(std::unique_ptr<CCommand> command)
{
  if (command == nullptr)
    return false;
  // The host overwrites it from the connection; it is set here for what this machine does with it meanwhile.
  command->SetSenderMachineId(GetSession()->GetMachineId());
  m_AllSent = false;
  // A target-asynchronous command leaves at once and gets no number. The others are numbered and
  // wait for the next send. Neither kind is put into m_DueCommands here: in this class
  // HandleCommand fills that list with what the host sends.
  if (command->IsTargetAsynchronous())
  {
    const bool sent = SendToServer(COMMAND_CHANNEL, WriteCommandBytes(*command));
    if (!sent)
      SERVER_LOG(LOG_KESTREL_ERROR) << "Failed to post order!" << std::endl;
    Flush();
    return sent;
  }
  // Numbers follow the posting order, and the queue is emptied from the front, so they go out
  // ascending.
  command->SetIdentity(m_NextIdentity++);
  m_Queue.push_back(std::move(command));
  return true;
}

void CNetworkClient::CopyQueuedCommands(CommandList& out) const
{
  // The caller receives clones, because the queue keeps owning the originals until they are sent.
  for (const std::unique_ptr<CCommand>& queued : m_Queue)
    if (std::unique_ptr<CCommand> copy = queued->Clone(GetSession()->GetName()))
      out.push_back(std::move(copy));
}

void CNetworkClient::SendQueuedCommands()
{
  if (m_Queue.empty())
    return;
  CSession& session = *GetSession();
  SERVER_LOG(LOG_KERNEL_RELEASE) << "Sending " << m_Queue.size() << " commands"
                                 << " on tick " << session.GetCurrentTick() << std::endl;
  while (!m_Queue.empty())
  {
    const std::unique_ptr<CCommand> command = std::move(m_Queue.front());
    m_Queue.pop_front();
    // The stamp is that of the send and not of the post: a command posted on tick 40 and sent on
    // tick 41 is stamped for 41. It has to be set before the bytes are written.
    command->SetTickStamp(TickStampOf(session.GetCurrentTick()));
    m_LastSendTick = session.GetCurrentTick();
    m_AllSent = true;
    // The command has already left the queue, so a failed send is logged and not repeated.
    if (!SendToServer(COMMAND_CHANNEL, WriteCommandBytes(*command)))
      SERVER_LOG(LOG_KESTREL_ERROR) << "Error while sending orders." << std::endl;
    Flush();
  }
}

// --- Polling ---

void CNetworkClient::Poll(int32_t rejoinPhase)
{
  // The search needs the events of its own peers. ServiceServer would consume them as foreign and
  // reset the hosts that had just connected.
  if (IsSearchingLocalGames())
    return;
  CSession& session = *GetSession();
  // The clock exists once Connect has been called. A gap of more than a second is logged and has
  // no other effect.
  if (m_UpdateStopwatch != nullptr)
  {
    const double seconds = m_UpdateStopwatch->GetTime();
    if (seconds > 1.0)
      SERVER_LOG(LOG_KESTREL_ERROR) << "Long update! " << seconds << " since last update. " << std::endl;
    m_UpdateStopwatch->Reset();
  }

  // HandleMessage sets this during the loop; it is acted on once the loop is over.
  m_Kicked = false;
  int result = 0;
  ENetEvent event;
  const uint32_t start = Now();
  for (int32_t handled = 0; handled < MAX_EVENTS_PER_POLL; ++handled)
  {
    // All waits are derived from the same start, so a run of events shares one time-out and does
    // not begin a new one per event.
    result = ServiceServer(event, TimeLeft(start, GetServiceTimeout()));
    if (result <= 0)
      break;
    // A banned machine handles nothing further. The packet must be destroyed here, since the break
    // skips the usual place below.
    if (session.GetState() == SESSION_BANNED)
    {
      if (event.type == ENET_EVENT_TYPE_RECEIVE)
        enet_packet_destroy(event.packet);
      break;
    }
    if (event.type == ENET_EVENT_TYPE_DISCONNECT)
    {
      // Everything tied to the old peer is cleared first, so no later call in this class sends to
      // it or waits for it.
      ClearPeerMachineId(event.peer);
      m_ServerPeer = nullptr;
      m_Requested = false;
      // A host that kicked this machine lets it go at once: that is no lost connection.
      if (m_Kicked)
        break;
      SERVER_LOG(LOG_KESTREL_ERROR) << "Server lost!" << std::endl;
      // The return skips SendQueuedCommands, so commands not yet sent stay in m_Queue.
      session.SetConnectionLost();
      return;
    }
    if (event.type == ENET_EVENT_TYPE_RECEIVE)
    {
      const ENetPacket& packet = *event.packet;
      const auto length = static_cast<uint32_t>(packet.dataLength);
      if (event.channelID == MESSAGE_CHANNEL)
        HandleMessage(packet.data, length);
      else if (event.channelID == COMMAND_CHANNEL)
        HandleCommand(packet.data, length);
      // The handlers work on the packet's own memory, so they must not keep the data pointer
      // beyond their return.
      enet_packet_destroy(event.packet);
    }
  }
  if (result < 0)
    SERVER_LOG(LOG_KESTREL_ERROR) << "Error while updating" << std::endl;

  // Runs after the events, so the commands are stamped with the tick that the host's messages have
  // just set.
  SendQueuedCommands();
  if (m_Kicked)
  {
    // Being removed by the host ends in SESSION_DISCONNECTED, as opposed to the SetConnectionLost
    // call made when the server vanishes without such a message.
    session.SetState(SESSION_DISCONNECTED);
    if (m_ServerPeer != nullptr)
      enet_peer_disconnect(m_ServerPeer, 0);
    Flush();
    // Its answer is no news: the host let this machine go.
    m_ServerPeer = nullptr;
    m_Requested = false;
  }
  if (m_UpdateStopwatch != nullptr)
    m_UpdateStopwatch->Start();
}

// Applies one session message of the host to the session. m_ServerPeer must not be null; Poll
// ensures this by calling it for events that ServiceServer has matched to that peer.
void CNetworkClient::HandleMessage(const uint8_t* data, uint32_t length)
{
  SessionMessage message;
  CString gameName;
  if (m_Reader.Read(m_ServerPeer->address.host, m_ServerPeer->address.port, data, length, message, gameName) !=
      CSessionMessageReader::RESULT_MESSAGE)
    return;
  CSession& session = *GetSession();
  const int32_t value = message.value;
  switch (message.type)
  {
  case SESSION_MESSAGE_MACHINE_ID:
    session.SetMachineId(value);
    // The next free id follows the newest known one: with id 5 received it becomes 6, and
    // SESSION_MESSAGE_ADD_MACHINE moves it on in the same way.
    session.SetNextMachineId(value + 1);
    // A machine of another version takes no part, whatever the host answers.
    if (session.GetState() != SESSION_VERSION_DIFFERS)
      session.SetState(SESSION_CONNECTED);
    SERVER_LOG(LOG_KERNEL_RELEASE) << "ASYNCHRONOUSLY_CONNECTED" << std::endl;
    break;
  case SESSION_MESSAGE_SUCCESSOR_ADDRESS:
    // The address travels in the message's signed value and is turned back into its unsigned form.
    // ConnectAndWait uses it when no server name is stored.
    session.SetAddress(static_cast<uint32_t>(value));
    break;
  case SESSION_MESSAGE_ADD_MACHINE:
    session.AddMachine(value);
    session.SetNextMachineId(value + 1);
    break;
  case SESSION_MESSAGE_MACHINE_LEFT:
    session.RemoveMachine(value);
    break;
  case SESSION_MESSAGE_TICK_RESET:
    if (session.GetState() == SESSION_RUNNING)
      session.SetState(SESSION_IN_GAME);
    session.SetCurrentTick(value);
    // Recorded as announced too, so that a following tick message with the same number advances
    // the tick by one.
    m_LastAnnouncedTick = value;
    SERVER_LOG(LOG_KERNEL_RELEASE) << "Tick reset to " << value << std::endl;
    break;
  case SESSION_MESSAGE_TICK:
    // In SESSION_RUNNING a tick message is not counted but ends the game. A tick reset moves the
    // session to SESSION_IN_GAME first, after which ticks count.
    if (session.GetState() == SESSION_RUNNING)
    {
      session.SetState(SESSION_ENDED_BY_HOST);
      break;
    }
    // After a reset to 100, tick message 100 matches and advances the session to 101, and message
    // 101 then leads to 102. If 105 comes instead, the session jumps to 105, and a further 105
    // advances it from there.
    if (m_LastAnnouncedTick == value)
      session.AdvanceTick();
    else
      session.SetCurrentTick(value);
    m_LastAnnouncedTick = session.GetCurrentTick();
    break;
  case SESSION_MESSAGE_SUCCESSOR:
    // The message names one machine by its id; the others ignore it.
    if (value == session.GetMachineId())
      session.RaiseSuccessorFlag();
    break;
  case SESSION_MESSAGE_ENDED:
    session.SetState(SESSION_ENDED_BY_HOST);
    break;
  case SESSION_MESSAGE_HOT_JOIN_ACCEPTED:
    // The flag is set before the event is told, so its receiver can tell an accepted join from a
    // held one. The held case below keeps the same order.
    session.SetJoinedRunningGame(true);
    session.Tell(SESSION_EVENT_JOIN_INFO);
    session.SetState(SESSION_JOINED_RUNNING_GAME);
    break;
  case SESSION_MESSAGE_HOT_JOIN_HELD:
    session.SetState(SESSION_HELD);
    session.SetJoinedRunningGame(false);
    session.Tell(SESSION_EVENT_JOIN_INFO);
    break;
  case SESSION_MESSAGE_GAME_STATE:
    SERVER_LOG(LOG_KERNEL_RELEASE) << "Reading Game State" << std::endl;
    // An empty payload leaves the synch data the session already has.
    if (!message.payload.IsEmpty())
      session.SetSynchData(std::make_unique<CByteBlob>(message.payload));
    // This state ends the wait in Connect. A version difference found earlier is kept, and it ends
    // that wait as well.
    if (session.GetState() != SESSION_VERSION_DIFFERS)
      session.SetState(SESSION_AWAITING_GAME_STATE);
    SERVER_LOG(LOG_KERNEL_RELEASE) << "WAITING FOR SYNCHCOMPLETE" << std::endl;
    break;
  case SESSION_MESSAGE_REMOVE_MACHINE:
    // This machine's own removal is merely noted here, because Poll is still working through
    // events of the server peer; Poll carries it out after its loop.
    if (value == session.GetMachineId())
      m_Kicked = true;
    else
      session.RemoveMachine(value);
    break;
  case SESSION_MESSAGE_BANNED:
    session.SetState(SESSION_BANNED);
    break;
  case SESSION_MESSAGE_APPLICATION:
    SERVER_LOG(LOG_KERNEL_RELEASE) << "Application Message received" << std::endl;
    // CheckVersion later reads the first entry of this list, so a version from the host has to be
    // delivered this way before the check is requested.
    session.AddReceivedData(std::make_unique<CByteBlob>(message.payload));
    break;
  case SESSION_MESSAGE_VERSION_CHECK:
    CheckVersion();
    break;
  default:
    break;
  }
}

void CNetworkClient::CheckVersion()
{
  CSession& session = *GetSession();
  CVersion received;
  // The list is tested for emptiness first, since front() on an empty one is undefined. Without a
  // readable version the session's state is left alone.
  if (session.GetReceivedData().empty() || !ReadVersionPayload(*session.GetReceivedData().front(), received))
  {
    SERVER_LOG(LOG_KESTREL_ERROR) << "Version check without a version from the host" << std::endl;
    return;
  }
  if (!(received == session.GetVersion()))
  {
    session.SetState(SESSION_VERSION_DIFFERS);
    session.SetPeerVersion(received);
  }
}

// Reads one command of the host and files it by the session's state: due at once in a running
// game, held while the game state is still to come, dropped elsewhere. Like HandleMessage it needs
// a server peer.
void CNetworkClient::HandleCommand(const uint8_t* data, uint32_t length)
{
  CSession& session = *GetSession();
  CommandMessage message;
  message.senderAddress = m_ServerPeer->address.host;
  message.senderPort = m_ServerPeer->address.port;
  message.bytes = CByteBlob(data, length);
  message.sourceName = session.GetName();
  std::unique_ptr<CCommand> command = ReadCommandFromMessage(message);
  // Bytes that do not read as a command end here.
  if (command == nullptr)
    return;
  switch (session.GetState())
  {
  case SESSION_RUNNING:
  case SESSION_IN_GAME:
  case SESSION_REQUEST_SENT:
  case SESSION_JOINED_RUNNING_GAME:
  case SESSION_RUNNING_QUIETLY:
    m_DueCommands.push_back(std::move(command));
    break;
  case SESSION_AWAITING_GAME_STATE:
    SERVER_LOG(LOG_KERNEL_RELEASE) << "EARLY COMMAND RECEIVED" << std::endl;
    // Asynchronous commands do not wait with the ordered ones, so they go to a list of their own.
    if (command->IsTargetAsynchronous())
    {
      m_AsynchronousCommands.push_back(std::move(command));
      break;
    }
    // After the host's list, in the host's order, as what waited before the game state did.
    m_HeldCommands.push_back(std::move(command));
    break;
  case SESSION_CONNECTED:
    // The id has come but the game state has not: here all commands are held, asynchronous ones
    // included.
    m_HeldCommands.push_back(std::move(command));
    break;
  case SESSION_NOT_CONNECTED:
    // The host's commands may come before its answer to the request does.
    if (m_Requested)
    {
      m_HeldCommands.push_back(std::move(command));
      break;
    }
    // Without a request under way, this state takes no commands, like those of the default case.
    [[fallthrough]];
  default:
    SERVER_LOG(LOG_KESTREL_ERROR) << "Dropped command " << command->GetType() << ": in state " << session.GetState()
                                  << " this machine takes none" << std::endl;
    break;
  }
}

namespace
{
// Answers of the hosts are taken this long per event; a pass of the search waits this long after its last
// contact attempt before it retries the addresses that never answered.
constexpr uint32_t SEARCH_SERVICE_TIMEOUT = 35;
constexpr double SEARCH_RETRY_SECONDS = 5.0;
constexpr int32_t SUBNET_HOSTS = 255;
} // namespace

// Keeps the text up to and including its last dot and appends 1 to 255: a.b.c.7 gives a.b.c.1 to
// a.b.c.255, with a.b.c.7 itself among them. A text without a dot gives an empty list.
std::vector<CString> LocalSubnetAddresses(const CString& addressText)
{
  std::vector<CString> addresses;
  const int lastDot = addressText.ReverseFind('.');
  if (lastDot < 0)
    return addresses;
  const CString prefix = addressText.Mid(0, lastDot + 1);
  for (int32_t host = 1; host <= SUBNET_HOSTS; ++host)
    addresses.push_back(prefix + CString(host));
  return addresses;
}

// Searches the subnet in one blocking call. Each address is contacted and then given at least one
// service wait of up to 35 ms, so 254 silent addresses take about 9 seconds. UpdateLocalGameSearch
// spreads the same work over many calls.
std::vector<CSessionConfiguration> CNetworkClient::GetLocalGames()
{
  std::vector<CSessionConfiguration> games;
  ENetHost* host = GetHost();
  if (host == nullptr)
    return games;
  std::vector<CString> texts =
      LocalSubnetAddresses(m_SearchAddress.IsEmpty() ? GetLocalHostAddressText() : m_SearchAddress);
  // The last of the 255 (a broadcast address) is not tried.
  if (!texts.empty())
    texts.pop_back();
  CSessionMessageReader reader;
  int32_t type = 0;
  int32_t status = 0;
  for (const CString& text : texts)
  {
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, text.GetString().c_str()) != 0)
      continue;
    address.port = GetPort();
    if (ENetPeer* peer = enet_host_connect(host, &address, CHANNEL_COUNT, 0))
      ApplyTimeoutScale(peer);
    ENetEvent event;
    // The events may come from any address contacted so far and not just from the current one, so
    // the sender is taken from the event.
    for (int32_t handled = 0; handled < MAX_EVENTS_PER_POLL; ++handled)
    {
      if (enet_host_service(host, &event, SEARCH_SERVICE_TIMEOUT) <= 0)
        break;
      const uint32_t from = event.peer->address.host;
      const uint16_t port = event.peer->address.port;
      if (event.type == ENET_EVENT_TYPE_CONNECT)
      {
        SERVER_LOG(LOG_KERNEL_RELEASE) << "Found server..." << std::endl;
        SendPacketTo(event.peer, MESSAGE_CHANNEL, MakeSessionMessage(SESSION_MESSAGE_GAME_INFO_REQUEST, 0));
      }
      else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
        reader.Forget(from, port);
      if (event.type != ENET_EVENT_TYPE_RECEIVE)
        continue;
      SessionMessage message;
      CString gameName;
      // A packet of another channel is not shown to the reader and counts as dropped, which none
      // of the branches below accepts.
      const CSessionMessageReader::EResult result =
          event.channelID != MESSAGE_CHANNEL
              ? CSessionMessageReader::RESULT_DROPPED
              : reader.Read(from, port, event.packet->data, static_cast<uint32_t>(event.packet->dataLength), message,
                            gameName);
      enet_packet_destroy(event.packet);
      if (result == CSessionMessageReader::RESULT_MESSAGE && message.type == SESSION_MESSAGE_SESSION_TYPE)
      {
        SERVER_LOG(LOG_KERNEL_RELEASE) << "Got gametype..." << std::endl;
        type = message.value;
      }
      else if (result == CSessionMessageReader::RESULT_MESSAGE && message.type == SESSION_MESSAGE_GAME_STATUS)
      {
        SERVER_LOG(LOG_KERNEL_RELEASE) << "Got gamestatus..." << std::endl;
        status = message.value;
      }
      else if (result == CSessionMessageReader::RESULT_GAME_NAME && status != 0)
      {
        SERVER_LOG(LOG_KERNEL_RELEASE) << "Added game..." << std::endl;
        // The sender's own address: a slow host answers while later addresses are being asked.
        games.emplace_back(GetSession()->GetName(), AddressToText(from), GetPort(), gameName, from, type,
                           SESSION_KIND_CLIENT, status, CVersion());
        // Back to 0, so a further name is listed only after a new status has come.
        status = 0;
      }
    }
  }
  // Closes the connections this search opened and spares the one to the server.
  ResetSearchPeers(false);
  Flush();
  return games;
}

// Prepares the search without contacting anyone: UpdateLocalGameSearch does that, one address per
// call. Results of an earlier search are forgotten.
void CNetworkClient::StartLocalGameSearch()
{
  m_Candidates.clear();
  m_FoundGames.clear();
  m_SearchReader = CSessionMessageReader();
  m_ScanIndex = 0;
  m_Searching = true;
  // The const reference keeps the text alive to the end of the method, even where the chosen
  // operand is a temporary.
  const CString& around = m_SearchAddress.IsEmpty() ? GetLocalHostAddressText() : m_SearchAddress;
  for (const CString& text : LocalSubnetAddresses(around))
  {
    SLocalGameCandidate candidate;
    candidate.text = text;
    // A text that does not parse stays at address 0 and is never answered.
    ENetAddress parsed{};
    if (enet_address_set_host_ip(&parsed, text.GetString().c_str()) == 0)
      candidate.address = parsed.host;
    m_Candidates.push_back(candidate);
  }
}

// The games found so far stay in m_FoundGames. The stopwatch is removed, so the next search starts
// without an old retry time.
void CNetworkClient::StopLocalGameSearch()
{
  m_Searching = false;
  m_SearchStopwatch.reset();
  ResetSearchPeers(false);
  Flush();
}

// Finds the first candidate with this address or appends a new one without a text. The reference
// holds until m_Candidates grows again, so it must not be kept across another call that may
// append.
CNetworkClient::SLocalGameCandidate& CNetworkClient::CandidateOf(uint32_t address)
{
  for (SLocalGameCandidate& candidate : m_Candidates)
    if (candidate.address == address)
      return candidate;
  SLocalGameCandidate candidate;
  candidate.address = address;
  m_Candidates.push_back(candidate);
  return m_Candidates.back();
}

// Frees the slots of the shared ENet host that the search has used; the server's peer is spared.
// With unconnectedOnly, peers that are connected stay as well, so a retry does not cut off hosts
// that have answered.
void CNetworkClient::ResetSearchPeers(bool unconnectedOnly)
{
  ENetHost* host = GetHost();
  if (host == nullptr)
    return;
  for (size_t slot = 0; slot < host->peerCount; ++slot)
  {
    ENetPeer* peer = &host->peers[slot];
    if (peer == m_ServerPeer || (unconnectedOnly && peer->state == ENET_PEER_STATE_CONNECTED))
      continue;
    // Tells the other side at once where there is still a connection or an attempt to end; in the
    // three excluded states there is none.
    if (peer->state != ENET_PEER_STATE_DISCONNECTED && peer->state != ENET_PEER_STATE_DISCONNECTING &&
        peer->state != ENET_PEER_STATE_ZOMBIE)
      enet_peer_disconnect_now(peer, 0);
    m_SearchReader.Forget(peer->address.host, peer->address.port);
    enet_peer_reset(peer);
  }
}

// Performs one step of the search and is meant to be called repeatedly: it contacts at most one
// candidate and then takes the events that have come. The result refers to the live list, which
// later calls change.
const std::vector<CSessionConfiguration>& CNetworkClient::UpdateLocalGameSearch()
{
  ENetHost* host = GetHost();
  if (host == nullptr)
    return m_FoundGames;
  // The pass is complete. Once more than 5 seconds have gone by since the last contact, unanswered
  // attempts are cleared and the pass starts over.
  if (m_ScanIndex >= m_Candidates.size())
  {
    if (m_SearchStopwatch != nullptr && m_SearchStopwatch->GetTime() > SEARCH_RETRY_SECONDS)
    {
      SERVER_LOG(LOG_KERNEL_RELEASE) << "Local games: Retry..." << std::endl;
      ResetSearchPeers(true);
      m_ScanIndex = 0;
    }
  }
  else
  {
    // The index moves on even if the candidate is skipped. The reference stays valid because
    // nothing is appended before the events are handled further down.
    const SLocalGameCandidate& candidate = m_Candidates[m_ScanIndex++];
    if (candidate.status < SLocalGameCandidate::ASKED && candidate.address != 0)
    {
      ENetAddress address{};
      address.host = candidate.address;
      address.port = GetPort();
      if (ENetPeer* peer = enet_host_connect(host, &address, CHANNEL_COUNT, 0))
        ApplyTimeoutScale(peer);
      if (m_SearchStopwatch == nullptr)
        m_SearchStopwatch = StartStopwatch();
      else
        m_SearchStopwatch->Reset();
      m_SearchStopwatch->Start();
    }
  }
  // After StopLocalGameSearch the host's events are left to Poll.
  if (!m_Searching)
    return m_FoundGames;

  int32_t type = 0;
  ENetEvent event;
  for (int32_t handled = 0; handled < MAX_EVENTS_PER_POLL; ++handled)
  {
    if (enet_host_service(host, &event, SEARCH_SERVICE_TIMEOUT) <= 0)
      break;
    HandleSearchEvent(event, type);
  }
  return m_FoundGames;
}

// Follows one host through its candidate's status: a connection sets ASKED, the host's status
// message replaces that with its own number, and a game name then lists the game if the number is
// 1 or 2. The name therefore has to come after the status.
void CNetworkClient::HandleSearchEvent(_ENetEvent& event, int32_t& type)
{
  ENetPeer* peer = event.peer;
  const uint32_t address = peer->address.host;
  const uint16_t port = peer->address.port;
  switch (event.type)
  {
  case ENET_EVENT_TYPE_CONNECT:
    SERVER_LOG(LOG_KERNEL_RELEASE) << "Local games: Found server..." << std::endl;
    SendPacketTo(peer, MESSAGE_CHANNEL, MakeSessionMessage(SESSION_MESSAGE_GAME_INFO_REQUEST, 0));
    CandidateOf(address).status = SLocalGameCandidate::ASKED;
    break;
  case ENET_EVENT_TYPE_RECEIVE:
  {
    SessionMessage message;
    CString gameName;
    const CSessionMessageReader::EResult result =
        event.channelID != MESSAGE_CHANNEL
            ? CSessionMessageReader::RESULT_DROPPED
            : m_SearchReader.Read(address, port, event.packet->data, static_cast<uint32_t>(event.packet->dataLength),
                                  message, gameName);
    enet_packet_destroy(event.packet);
    // Held through the rest of this case, which is fine as no further lookup can append to the
    // list.
    SLocalGameCandidate& candidate = CandidateOf(address);
    if (result == CSessionMessageReader::RESULT_MESSAGE && message.type == SESSION_MESSAGE_SESSION_TYPE)
    {
      SERVER_LOG(LOG_KERNEL_RELEASE) << "Got gametype..." << std::endl;
      type = message.value;
    }
    else if (result == CSessionMessageReader::RESULT_MESSAGE && message.type == SESSION_MESSAGE_GAME_STATUS)
    {
      SERVER_LOG(LOG_KERNEL_RELEASE) << "Got gamestatus..." << std::endl;
      candidate.status = message.value;
    }
    else if (result == CSessionMessageReader::RESULT_GAME_NAME && (candidate.status == 1 || candidate.status == 2))
    {
      SERVER_LOG(LOG_KERNEL_RELEASE) << "Added game..." << std::endl;
      const CSessionConfiguration game(GetSession()->GetName(), candidate.text, GetPort(), gameName, address, type,
                                       SESSION_KIND_CLIENT, candidate.status, CVersion());
      bool listed = false;
      // A host that is contacted again can report a game already in the list, so it is compared
      // with the listed ones first.
      for (const CSessionConfiguration& found : m_FoundGames)
        listed = listed || found.IsSameGame(game);
      if (!listed)
        m_FoundGames.push_back(game);
      candidate.status = SLocalGameCandidate::LISTED;
    }
    break;
  }
  case ENET_EVENT_TYPE_DISCONNECT:
  {
    // The host is gone: its game leaves the list, and the next pass contacts its address again. Games are
    // found by address, so the positions of the others may shift without harm.
    m_SearchReader.Forget(address, port);
    CandidateOf(address).status = SLocalGameCandidate::NOT_CONTACTED;
    // Both address and port must match, so a peer that leaves from another port does not take the
    // listed game with it.
    std::erase_if(m_FoundGames, [&](const CSessionConfiguration& found)
                  { return found.GetAddress() == address && found.GetPort() == port; });
    break;
  }
  default:
    break;
  }
}
