/*
 * Moves a file between two handlers that share one id, by either of two routes, and reports the
 * receiver's progress to the session. By commands, Send queues the pieces and posts a start, each
 * SendNextChunk posts one piece, and ReceiveChunk appends it on the other side. By TCP, the server
 * socket takes the whole blob, Update pumps it, and only start and progress travel as commands.
 * Expected and received count chunks on the first route, bytes on the second. Attach must precede
 * Send, because without a session commands are dropped; for TCP it also takes a use of the
 * session's shared endpoint.
 */
#include "net/largefile.h"

#include "core/exception.h"
#include "core/fixedpoint.h"
#include "core/log.h"
#include "files/safename.h"
#include "net/session.h"
#include "net/tcpsocket.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <bzlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#define LARGEFILE_LOG KLOG(LOG_KERNEL_RELEASE)

// --- Observer ---

// A scripted id's type that no data file uses.
const CID CLargefileHandlerInterface::FIXED_ID(KEYWORD_STARTTRANSFER, 1);

CLargefileHandlerInterface* CLargefileHandlerInterface::Find()
{
  return dynamic_cast<CLargefileHandlerInterface*>(IdRegistry::Find(FIXED_ID));
}

namespace
{
CLargefileHandler* FindHandler(const CID& id)
{
  // The id comes out of a command and may name an object of another class; the cast turns that
  // into null, like an unknown id.
  return id.IsNull() ? nullptr : dynamic_cast<CLargefileHandler*>(IdRegistry::Find(id));
}

// --- Shared endpoints ---

struct SEndpoint
{
  // Null after an open that failed, so whoever looks the endpoint up must test it.
  std::unique_ptr<CTcpSocket> socket;
  // The handlers that took this entry in Attach and have not been destroyed yet.
  int32_t uses = 0;
};

// One endpoint per session: the game has one session per machine, and a test may run two machines in one
// process. Nothing of game state depends on the map's order.
std::map<const CSession*, SEndpoint>& Endpoints()
{
  static std::map<const CSession*, SEndpoint> endpoints;
  return endpoints;
}
// While set, the last handler's destructor leaves the entry in the map for the next handler to
// reuse.
bool s_KeepEndpoints = false;
int32_t s_TcpPort = CTcpSocket::DEFAULT_PORT;
} // namespace

void KeepTcpEndpoint() { s_KeepEndpoints = true; }

void ReleaseTcpEndpoint()
{
  s_KeepEndpoints = false;
  // Entries still in use stay; with the flag cleared first, each goes with its last handler.
  std::erase_if(Endpoints(), [](const auto& entry) { return entry.second.uses <= 0; });
}

// --- Command variant ---

CLargefileHandler::CLargefileHandler(const CID& id, int32_t peer) : m_Peer(peer)
{
  if (id.IsNull())
    AssignNewId();
  else
    RegisterId(id);
}

CLargefileHandler::~CLargefileHandler() = default;

float CLargefileHandler::GetProgress() const
{
  // With nothing expected IsComplete holds (0 == 0) while the progress still reads 0, so neither
  // can stand in for the other.
  if (m_Expected <= 0)
    return 0.0f;
  return static_cast<float>(m_Received) / static_cast<float>(m_Expected);
}

void CLargefileHandler::SetNameAndChecksum(const CString& name, int32_t checksum)
{
  m_Name = name;
  m_Checksum = checksum;
}

bool CLargefileHandler::TakeErrorShown()
{
  const bool shown = m_ErrorShown;
  m_ErrorShown = true;
  return shown;
}

void CLargefileHandler::SetError(const CString& text, int32_t code)
{
  // An unchanged text keeps the flag, so an error that every Update raises again stays marked as
  // shown; a new text makes it due for showing.
  if (text != m_ErrorText)
    m_ErrorShown = false;
  m_ErrorText = text;
  m_ErrorCode = code;
}

void CLargefileHandler::PostToPeer(std::unique_ptr<CCommand> command)
{
  if (m_Session == nullptr)
    return;
  command->SetTargetAsynchronous(true);
  command->SetTargetAddress(m_Session->GetMachineAddress(m_Peer));
  command->SetTargetPort(m_Session->GetMachinePort(m_Peer));
  m_Session->PostCommand(std::move(command));
}

void CLargefileHandler::PostProgress(float progress, bool done)
{
  // Not target-asynchronous, unlike the other two commands, so it reaches every machine. It names
  // the local machine, as CChunkReceived::IsValid demands that user and sender agree.
  if (m_Session != nullptr)
    m_Session->PostCommand(std::make_unique<CChunkReceived>(m_Session->GetMachineId(), progress, done));
}

void CLargefileHandler::AnnounceDone() { PostProgress(1.0f, true); }

void CLargefileHandler::Send(const CByteBlob& blob)
{
  const auto size = static_cast<int32_t>(blob.GetSize());
  // Rounds up: 2500 bytes give (2500 + 1023) / 1024 = 3 chunks of 1024, 1024 and 452 bytes. An
  // empty blob gives 0 chunks, and the start command is still posted.
  m_Expected = (size + m_ChunkSize - 1) / m_ChunkSize;
  if (m_Session != nullptr)
    m_Session->ExecuteCommands();
  for (int32_t chunk = 0; chunk < m_Expected; ++chunk)
  {
    const int32_t start = chunk * m_ChunkSize;
    const int32_t length = std::min(m_ChunkSize, size - start);
    LARGEFILE_LOG << "Appending #" << chunk << " size: " << length << std::endl;
    m_Chunks.emplace_back(blob.GetData() + start, static_cast<uint32_t>(length));
  }
  m_Sending = true;
  // The start command's size is a number of chunks here, because the receiver compares it with the
  // chunks it has counted; the 0 selects the command variant.
  PostToPeer(std::make_unique<CStartFileTransfer>(m_Expected, GetId(), m_Checksum, m_Name, 0, m_Peer));
}

void CLargefileHandler::SendNextChunk()
{
  // Posts one chunk per call, so the caller sets the pace; a handler that only receives has an
  // empty queue and posts nothing.
  if (m_Chunks.empty())
    return;
  PostToPeer(std::make_unique<CSendChunk>(m_Chunks.front(), GetId()));
  m_Chunks.pop_front();
}

void CLargefileHandler::ReceiveChunk(const CByteBlob& chunk)
{
  // Completion is an equality test, so counting a surplus chunk would make a whole file look
  // unfinished. A handler with nothing expected counts as complete too, hence the start command
  // must have set the count before the first chunk.
  if (IsComplete())
    return;
  m_Data.Append(chunk);
  ++m_Received;
  SendNextChunk();
  // Even the last chunk reports 1.0 with done false; in this variant done is sent by AnnounceDone
  // alone.
  PostProgress(m_Expected < 1 ? 0.0f : GetProgress(), false);
}

// --- TCP variant ---

void CTcpLargefileHandler::SetTcpPort(int32_t port) { s_TcpPort = port; }

CTcpSocket* CTcpLargefileHandler::GetEndpoint(const CSession* session)
{
  // Looks up without inserting: operator[] would leave an empty entry behind for a session that
  // has no endpoint.
  const auto found = Endpoints().find(session);
  return found != Endpoints().end() ? found->second.socket.get() : nullptr;
}

CTcpLargefileHandler::CTcpLargefileHandler(const CID& id, int32_t peer) : CLargefileHandler(id, peer) {}

CTcpLargefileHandler::~CTcpLargefileHandler()
{
  m_ReceivedFile.reset();
  if (m_Using == nullptr)
    return;
  const auto found = Endpoints().find(m_Using);
  if (found == Endpoints().end())
    return;
  SEndpoint& endpoint = found->second;
  // Must come before the erase below, which destroys the socket. The peer's connection closes even
  // when other handlers still use the endpoint.
  if (endpoint.socket != nullptr)
    endpoint.socket->CloseConnection(m_Peer);
  // With two handlers the first to go takes uses from 2 to 1 and the entry stays; the second
  // reaches 0 and erases it unless endpoints are being kept.
  endpoint.uses = std::max(endpoint.uses - 1, 0);
  if (endpoint.uses == 0 && !s_KeepEndpoints)
    Endpoints().erase(found);
}

void CTcpLargefileHandler::Caught(const CTcpException& exception, const char* line)
{
  LARGEFILE_LOG << line << std::endl;
  LARGEFILE_LOG << exception.GetText() << std::endl;
  SetError(exception.GetDescription().c_str(), exception.GetError());
  // Stays false from here on: neither handler class sets it back, even if a later poll succeeds.
  m_Ok = false;
}

void CTcpLargefileHandler::Attach(CSession* session)
{
  CLargefileHandler::Attach(session);
  // A handler takes one use in its life. A null or repeated Attach changes m_Session alone and
  // leaves m_Using, so the destructor gives back the very use that was taken.
  if (session == nullptr || m_Using != nullptr)
    return;
  // Each handler holds a use of the endpoint, so that the first to go does not take it from the others.
  SEndpoint& endpoint = Endpoints()[session];
  m_Using = session;
  // Counted before the open is tried, so a handler whose open fails still holds a use and the
  // destructor's decrement matches.
  ++endpoint.uses;
  if (endpoint.socket != nullptr)
    return;
  try
  {
    if (session->IsServer())
    {
      endpoint.socket = std::make_unique<CTcpServer>(s_TcpPort);
      endpoint.socket->Open();
    }
    else
    {
      endpoint.socket =
          std::make_unique<CTcpClient>(session->GetHostAddress(), session->GetMachineId(), s_TcpPort);
      endpoint.socket->Open();
      LARGEFILE_LOG << "Large file: Creating client with id " << session->GetMachineId() << std::endl;
    }
  }
  catch (const CTcpException& exception)
  {
    // An endpoint that failed to open is never polled: an unbound server would fail every accept. The next
    // handler's attach tries again.
    endpoint.socket.reset();
    Caught(exception, "Large file: Server connection error.");
  }
}

bool CTcpLargefileHandler::OfferTo(std::unique_ptr<CByteBlob>& blob, uint32_t address)
{
  // Only the server takes files, and only for the peer's own connection.
  auto* server = dynamic_cast<CTcpServer*>(GetEndpoint(m_Using));
  return server != nullptr && server->Send(blob, m_Peer, address);
}

void CTcpLargefileHandler::Send(const CByteBlob& blob)
{
  // The pending queue may have to own the bytes long after this call, so the caller's blob is
  // copied.
  auto copy = std::make_unique<CByteBlob>(blob);
  bool taken = false;
  try
  {
    taken = m_Session != nullptr && OfferTo(copy, m_Session->GetMachineAddress(m_Peer));
  }
  catch (const CTcpException& exception)
  {
    Caught(exception, "Large file: Tcp error error.");
  }
  // An exception leaves taken false as well, so a failed attempt is queued just like a refused
  // one.
  if (!taken && m_Session != nullptr)
  {
    // The peer has not announced itself yet: it goes out in an update after it has.
    SPendingSend pending;
    pending.address = m_Session->GetMachineAddress(m_Peer);
    pending.port = m_Session->GetMachinePort(m_Peer);
    pending.blob = std::move(copy);
    m_Pending.push_back(std::move(pending));
  }
  // Bytes, not chunks: the client sets this against the byte count of its socket.
  m_Expected = static_cast<int32_t>(blob.GetSize());
  m_Sending = true;
  PostToPeer(std::make_unique<CStartFileTransfer>(m_Expected, GetId(), m_Checksum, m_Name, 1, m_Peer));
}

void CTcpLargefileHandler::OfferPending()
{
  try
  {
    // The predicate does the sending: it runs once for each entry, and an entry is removed when
    // the server has taken its blob.
    std::erase_if(m_Pending, [&](SPendingSend& pending) { return OfferTo(pending.blob, pending.address); });
  }
  catch (const CTcpException& exception)
  {
    Caught(exception, "Large file: Tcp error error.");
  }
}

void CTcpLargefileHandler::Update()
{
  CTcpSocket* endpoint = GetEndpoint(m_Using);
  if (endpoint == nullptr || m_Session == nullptr)
    return;
  try
  {
    // Polling comes first so that the offers or the progress below work with what it brought in.
    // The endpoint is shared, so each handler's Update polls it; an error is recorded and the rest
    // still runs.
    endpoint->Poll();
  }
  catch (const CTcpException& exception)
  {
    Caught(exception, "Large file: Tcp error error.");
  }
  if (m_Session->IsServer())
  {
    OfferPending();
    return;
  }
  ReportProgress();
}

// Runs on clients only and relies on Update having found an endpoint, as it does not test for null
// itself. Once the byte count matches, the message is taken a single time, and from then on
// GetData is no longer null.
void CTcpLargefileHandler::ReportProgress()
{
  CTcpSocket* endpoint = GetEndpoint(m_Using);
  const int32_t bytes = endpoint->GetReceivedBytes();
  if (bytes != m_Received)
  {
    m_Received = bytes;
    // Reports go out in steps of more than one percent. With 1,000,000 bytes expected and 250,000
    // last reported, 255,000 stays silent (0.005) while 265,000 is reported (0.015) and becomes
    // the new base. Completion is reported whatever the step.
    const float reported = m_Expected > 0 ? static_cast<float>(m_Reported) / static_cast<float>(m_Expected) : 0.0f;
    if (GetProgress() - reported > 0.01f || IsComplete())
    {
      PostProgress(GetProgress(), IsComplete());
      m_Reported = m_Received;
    }
  }
  // Also when the file came whole before its start command said how long it is.
  if (IsComplete() && m_Expected > 0 && m_ReceivedFile == nullptr)
    if (const CByteBlob* message = endpoint->TakeMessage())
      m_ReceivedFile = std::make_unique<CByteBlob>(*message);
}

// --- Commands ---

// Both kinds go straight to one machine: only the host may send them so (clients' are dropped by the host),
// and one that came in tick order, from a client, is refused.
CStartFileTransfer::CStartFileTransfer() : CCommand(KEYWORD_STARTTRANSFER, true, 0, 0) {}

CStartFileTransfer::CStartFileTransfer(int32_t size, const CID& handler, int32_t checksum, const CString& name,
                                       int32_t type, int32_t target)
    : CCommand(KEYWORD_STARTTRANSFER, true, 0, 0), m_Size(size), m_Handler(handler), m_Checksum(checksum),
      m_Name(name), m_Variant(type), m_Target(target)
{
}

int32_t CStartFileTransfer::GetType() const { return KEYWORD_STARTTRANSFER; }

// A null handler id is refused because the receiver would make its handler under a fresh id, where
// the sender's chunks, which are matched by id, could not find it. A message without the "handler"
// key ends here too.
bool CStartFileTransfer::IsValid() const
{
  // The name is only compared with the receiver's own files, but it names one: it must stay in its folder. Files
  // go from the host alone: a client announcing one would act for the host.
  return IsTargetAsynchronous() && GetSenderMachineId() == CSession::FIRST_MACHINE_ID && m_Size >= 0 && m_Size <= CLargefileHandler::MAX_FILE_SIZE &&
         (m_Variant == 0 || m_Variant == 1) &&
         !m_Handler.IsNull() && (m_Name.IsEmpty() || IsSafeFileName(m_Name));
}

void CStartFileTransfer::Execute()
{
  LARGEFILE_LOG << "CStartFileTransfer Name: " << m_Name << " size: " << m_Size << std::endl;
  CLargefileHandlerInterface* observer = CLargefileHandlerInterface::Find();
  // A handler already entered under the id is updated in place, so a repeated start makes no
  // second one.
  if (CLargefileHandler* handler = FindHandler(m_Handler))
  {
    handler->SetNameAndChecksum(m_Name, m_Checksum);
    handler->SetExpected(m_Size);
    if (observer != nullptr)
      observer->OnTransferStarted(handler);
    return;
  }
  // A new handler needs the observer's session, and the observer to own it.
  if (observer == nullptr)
  {
    LARGEFILE_LOG << "Large file: no observer for the transfer of " << m_Name << ": nothing made" << std::endl;
    return;
  }
  // Without a session the handler is still made and handed over, but it posts nothing until one is
  // attached.
  CSession* session = observer->GetSession();
  const int32_t local = session != nullptr ? session->GetMachineId() : 0;
  // Takes the sender's id, by which later chunks find it, and the local machine as its peer.
  CLargefileHandler* handler = m_Variant != 0 ? new CTcpLargefileHandler(m_Handler, local)
                                              : new CLargefileHandler(m_Handler, local);
  // Everything is set before the observer hears of the handler, so it can at once ask for name,
  // checksum and size, and for the error if the TCP endpoint did not open.
  handler->Attach(session);
  handler->SetNameAndChecksum(m_Name, m_Checksum);
  handler->SetExpected(m_Size);
  observer->OnTransferStarted(handler);
}

void CStartFileTransfer::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  writer.WriteMember(KEYWORD_SIZE, m_Size);
  writer.WriteMember(KEYWORD_HANDLER, m_Handler);
  // The "data" key holds the file's checksum here, but the bytes themselves in CSendChunk.
  writer.WriteMember(KEYWORD_DATA, m_Checksum);
  writer.WriteMember(KEYWORD_NAME, m_Name);
  writer.WriteMember(KEYWORD_TYPE, m_Variant);
}

// Keys may come in any order, and a missing one keeps its default: size 0, checksum -1, an empty
// name, the command variant. The bounds on size and type are the ones IsValid tests again.
void CStartFileTransfer::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_SIZE:
    reader.ReadInt(m_Size, 0, CLargefileHandler::MAX_FILE_SIZE);
    break;
  case KEYWORD_HANDLER:
    reader.ReadId(m_Handler);
    break;
  case KEYWORD_DATA:
    reader.ReadInt(m_Checksum);
    break;
  case KEYWORD_NAME:
    reader.ReadString(m_Name);
    break;
  case KEYWORD_TYPE:
    reader.ReadInt(m_Variant, 0, 1);
    break;
  default:
    CCommand::ReadMember(reader, key);
    break;
  }
}

CSendChunk::CSendChunk() : CCommand(KEYWORD_SENDCHUNK, true, 0, 0) {}

CSendChunk::CSendChunk(const CByteBlob& data, const CID& handler)
    : CCommand(KEYWORD_SENDCHUNK, true, 0, 0), m_Data(data), m_Handler(handler)
{
  LARGEFILE_LOG << "Sening blob size " << data.GetSize() << std::endl;
}

int32_t CSendChunk::GetType() const { return KEYWORD_SENDCHUNK; }

// The receiver counts chunks, not bytes, so an empty one would advance the transfer without
// bringing any data.
bool CSendChunk::IsValid() const
{
  return IsTargetAsynchronous() && GetSenderMachineId() == CSession::FIRST_MACHINE_ID && !m_Data.IsEmpty() &&
         m_Data.GetSize() <= static_cast<uint32_t>(CLargefileHandler::CHUNK_SIZE);
}

void CSendChunk::Execute()
{
  // A chunk whose handler has been deleted or never existed is dropped without an error.
  if (CLargefileHandler* handler = FindHandler(m_Handler))
    handler->ReceiveChunk(m_Data);
}

void CSendChunk::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  writer.WriteMember(KEYWORD_DATA, m_Data);
  writer.WriteMember(KEYWORD_HANDLER, m_Handler);
}

void CSendChunk::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_DATA:
    reader.ReadByteBlob(m_Data);
    break;
  case KEYWORD_HANDLER:
    reader.ReadId(m_Handler);
    break;
  default:
    CCommand::ReadMember(reader, key);
    break;
  }
}

CChunkReceived::CChunkReceived() : CCommand(KEYWORD_CHUNKRECEIVED, false, 0, 0) {}

// Adding half a thousandth before the floor rounds: 2 of 3 chunks give 0.6667, then 667.2, kept as
// 667. The clamp holds the result to 0 to 1000, the range ReadMember accepts.
CChunkReceived::CChunkReceived(int32_t user, float progress, bool done)
    : CCommand(KEYWORD_CHUNKRECEIVED, false, 0, 0), m_User(user),
      m_Progress(std::clamp(static_cast<int32_t>(std::floor((progress + 0.0005f) * 1000.0f)), 0, 1000)),
      m_Done(done)
{
}

int32_t CChunkReceived::GetType() const { return KEYWORD_CHUNKRECEIVED; }

// The user is -1 when the message had no "user" key.
bool CChunkReceived::IsValid() const
{
  // A machine reports only its own progress.
  return m_User != -1 && m_User == GetSenderMachineId();
}

void CChunkReceived::Execute()
{
  if (CLargefileHandlerInterface* observer = CLargefileHandlerInterface::Find())
    observer->OnProgress(m_User, static_cast<float>(m_Progress) / 1000.0f, m_Done);
}

void CChunkReceived::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  writer.WriteMember(KEYWORD_USER, m_User);
  // The raw value of a fixed-point number is in thousandths, so 667 is written as 0.667 and reads
  // back exactly, with no float in between.
  writer.WriteMember(KEYWORD_UP, CFixedPoint::FromRaw(m_Progress));
  writer.WriteMember(KEYWORD_ANNOUNCEDONE, m_Done);
}

void CChunkReceived::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_USER:
    reader.ReadInt(m_User);
    break;
  case KEYWORD_UP:
  {
    CFixedPoint progress;
    if (!reader.ReadFixedPoint(progress))
      break;
    // A value outside 0.000 to 1.000 is reported and not clamped, and m_Progress keeps what it
    // had.
    if (progress.GetRaw() < 0 || progress.GetRaw() > 1000)
      reader.ReportMalformed();
    else
      m_Progress = progress.GetRaw();
    break;
  }
  case KEYWORD_ANNOUNCEDONE:
    reader.ReadBool(m_Done);
    break;
  default:
    CCommand::ReadMember(reader, key);
    break;
  }
}

// --- Compression ---

namespace
{
// In bzip2's units of 100,000 bytes.
constexpr int32_t BLOCK_SIZE = 9;
constexpr int32_t WORK_FACTOR = 30;

// Shared by both directions; code is a call with bzip2's buffer-to-buffer shape. The result is
// built in a scratch buffer and appended to out only after success, which is why a failure leaves
// out untouched and earlier contents of out stay in front.
template <typename Code> bool Convert(const CByteBlob& in, CByteBlob& out, Code code)
{
  if (in.GetSize() > static_cast<uint32_t>(CLargefileHandler::MAX_FILE_SIZE))
    return false;
  // On the heap: far too large for a stack.
  std::vector<char> scratch(static_cast<size_t>(CLargefileHandler::MAX_FILE_SIZE));
  // Goes in as the room available and comes back as the bytes written. Output that would exceed
  // the room makes bzip2 fail, so a small input cannot expand past MAX_FILE_SIZE.
  auto length = static_cast<unsigned int>(scratch.size());
  // bzip2 takes a non-const source but does not write it.
  std::vector<char> source(in.GetData(), in.GetData() + in.GetSize());
  if (code(scratch.data(), &length, source.data(), static_cast<unsigned int>(source.size())) != BZ_OK)
    return false;
  out.Append(scratch.data(), length);
  return true;
}
} // namespace

bool CompressBlob(const CByteBlob& in, CByteBlob& out)
{
  return Convert(in, out, [](char* to, unsigned int* length, char* from, unsigned int count)
                 { return BZ2_bzBuffToBuffCompress(to, length, from, count, BLOCK_SIZE, 0, WORK_FACTOR); });
}

bool DecompressBlob(const CByteBlob& in, CByteBlob& out)
{
  return Convert(in, out, [](char* to, unsigned int* length, char* from, unsigned int count)
                 { return BZ2_bzBuffToBuffDecompress(to, length, from, count, 0, 0); });
}

// --- Date-time text ---

void ParseDateTime(const CString& text, int32_t& year, int32_t& month, int32_t& day, int32_t& hour, int32_t& minute)
{
  // Each piece up to its separator, converted as atoi does: no digits give 0.
  const std::string& whole = text.GetString();
  // Each separator ends the field at the same index. In "2004-05-17 18:30:45" the second ':'
  // closes the minute at 30 and the 45 is never read; without seconds the minute runs to the end
  // of the text.
  const char separators[] = {'-', '-', ' ', ':', ':'};
  int32_t* fields[] = {&year, &month, &day, &hour, &minute};
  size_t at = 0;
  for (size_t i = 0; i < 5; ++i)
  {
    const size_t end = at < whole.size() ? whole.find(separators[i], at) : std::string::npos;
    *fields[i] = at < whole.size() ? std::atoi(whole.substr(at, end == std::string::npos ? end : end - at).c_str()) : 0;
    // A missing separator uses up the rest of the text: "2004-05" gives year 2004 and month 5,
    // then at equals the size and day, hour and minute become 0. Ranges are not checked, so a
    // month of 13 comes back as 13.
    at = end == std::string::npos ? whole.size() : end + 1;
  }
}
