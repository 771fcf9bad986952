/*
 * Builds session packets as byte blobs and takes received ones apart. Outgoing values pass through
 * a ScriptWriter into a blob that is placed behind the header; when the writer reports errors, the
 * payload and the packet built from it both come out empty. For incoming packets,
 * CSessionMessageReader::Read only splits header from payload, and parsing the payload is left to
 * the separate payload readers. Those parse into a local and fill the caller's output once the
 * whole payload is accepted. The only state kept between packets is the list of peers whose next
 * packet is a bare game name.
 */
#include "net/sessionmessage.h"

#include "script/version.h"
#include "core/exception.h"
#include "files/memoryfile.h"
#include "net/net_local.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

namespace
{
// The name every payload reader gives its source.

void AppendLittleEndian(CByteBlob& blob, int32_t value)
{
  // Shifting the unsigned copy keeps negative values well defined: -2 is appended as FE FF FF FF,
  // and 21 as 15 00 00 00.
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8)
    blob.Append(static_cast<uint8_t>(bits >> shift & 0xFF));
}

int32_t ReadLittleEndian(const uint8_t* bytes)
{
  uint32_t bits = 0;
  // Starts at the most significant byte, so each step pushes the earlier ones up: 2C 01 00 00
  // gives 300. The caller must provide four readable bytes.
  for (int i = 3; i >= 0; --i)
    bits = bits << 8 | bytes[i];
  return static_cast<int32_t>(bits);
}

// A payload in the binary token form; empty when the writer refused a value.
template <typename WriteMembers> CByteBlob WritePayload(WriteMembers write)
{
  CByteBlob bytes;
  bool written = false;
  {
    // The file works on a pointer to bytes, so the inner scope ends both file and writer before
    // the blob is cleared or returned. The verdict has to be fetched inside it, while the writer
    // still exists.
    MemoryFile file(&bytes, true, FileStream::TYPE_BINARY, false);
    ScriptWriter writer(&file, false);
    write(writer);
    written = writer.HasNoErrors();
  }
  if (!written)
    bytes.Clear();
  return bytes;
}

// A packet of a header and a payload; empty when the payload could not be written.
CByteBlob WithPayload(int32_t type, const CByteBlob& payload)
{
  // An empty blob means failure here. A packet that is meant to have no payload must be built with
  // MakeSessionMessage directly.
  if (payload.IsEmpty())
    return CByteBlob();
  return MakeSessionMessage(type, 0, payload);
}

// Reads one payload over a copy of its bytes; read answers whether its part read cleanly. Everything else
// counts against it: a reader error, a payload cut short, bytes after the part.
template <typename Read>
bool ReadPayload(const CByteBlob& payload, const char* what, Read read, const CString& sourceName = ScriptReader::FALLBACK_FILE_NAME)
{
  std::string failure;
  try
  {
    // MemoryFile is given a pointer to a non-const blob, so the caller's const payload cannot be
    // passed itself.
    CByteBlob bytes(payload);
    MemoryFile file(&bytes, false, FileStream::TYPE_BINARY, false);
    BinaryLexer lexer(&file, false);
    ScriptReader reader(&lexer, sourceName, false);
    // The tests run in order and the first that fails names the reason. A read callback may answer
    // true although a value inside was bad, which is why the reader's error counts are checked as
    // well.
    if (!read(reader))
      failure = "not the expected member";
    else if (reader.GetTotalErrorCount() != 0 || !reader.HasNoErrors())
      failure = "a value does not read";
    else if (reader.PeekType() != TOKEN_END)
      failure = "bytes after the payload";
    else if (reader.IsBad())
      failure = "it holds what no writer produces";
    else if (file.GetPosition() != static_cast<int32_t>(bytes.GetSize()))
      failure = "its last record is cut short"; // the lexer takes a cut record for the end
    else
      return true;
  }
  catch (const CException& exception)
  {
    // An exception during parsing becomes an ordinary refusal with a log line, so the caller sees
    // the same false as for any other bad payload.
    failure = exception.GetText();
  }
  catch (const std::exception& exception)
  {
    failure = exception.what();
  }
  SERVER_LOG(LOG_KESTREL_ERROR) << "Dropped a " << what << " payload of " << payload.GetSize() << " bytes: " << failure
                                << std::endl;
  return false;
}
} // namespace

ESessionPayload GetSessionPayload(int32_t type)
{
  // Listing a type in the first group fixes its packet at exactly eight bytes, because Read drops
  // a longer one. A type that falls to the default is not dropped there: Read returns it as a
  // message with whatever bytes follow the header.
  switch (type)
  {
  case SESSION_MESSAGE_MACHINE_ID:
  case SESSION_MESSAGE_SUCCESSOR_ADDRESS:
  case SESSION_MESSAGE_ADD_MACHINE:
  case SESSION_MESSAGE_MACHINE_LEFT:
  case SESSION_MESSAGE_TICK_RESET:
  case SESSION_MESSAGE_TICK:
  case SESSION_MESSAGE_SUCCESSOR:
  case SESSION_MESSAGE_CONNECT:
  case SESSION_MESSAGE_REJOIN:
  case SESSION_MESSAGE_ENDED:
  case SESSION_MESSAGE_TYPE_REQUEST:
  case SESSION_MESSAGE_VERSION_REQUEST:
  case SESSION_MESSAGE_HOT_JOIN_ACCEPTED:
  case SESSION_MESSAGE_HOT_JOIN_HELD:
  case SESSION_MESSAGE_SESSION_TYPE:
  case SESSION_MESSAGE_REMOVE_MACHINE:
  case SESSION_MESSAGE_BANNED:
  case SESSION_MESSAGE_GAME_STATUS:
  case SESSION_MESSAGE_GAME_INFO_REQUEST:
  case SESSION_MESSAGE_VERSION_CHECK:
    return SESSION_PAYLOAD_NONE;
  case SESSION_MESSAGE_NAME:
    return SESSION_PAYLOAD_NAME;
  case SESSION_MESSAGE_GAME_STATE:
    return SESSION_PAYLOAD_COMMAND_LIST;
  case SESSION_MESSAGE_APPLICATION:
    return SESSION_PAYLOAD_VERSION_OR_APPLICATION;
  default:
    return SESSION_PAYLOAD_UNKNOWN;
  }
}

// --- Writing ---

CByteBlob MakeSessionMessage(int32_t type, int32_t value)
{
  CByteBlob packet(SessionMessage::HEADER_SIZE);
  // Type before value is the order Read relies on when it decodes offsets 0 and 4.
  AppendLittleEndian(packet, type);
  AppendLittleEndian(packet, value);
  return packet;
}

CByteBlob MakeSessionMessage(int32_t type, int32_t value, const CByteBlob& payload)
{
  CByteBlob packet = MakeSessionMessage(type, value);
  // No payload length is written. The receiver takes it from the packet length, so one packet must
  // arrive as one unit.
  packet.Append(payload);
  return packet;
}

CByteBlob WriteNamePayload(const CString& name)
{
  return WritePayload([&](ScriptWriter& writer) { writer.WriteMember(KEYWORD_NAME, name); });
}

CByteBlob WriteCommandListPayload(const CommandList& commands)
{
  // Each entry is dereferenced, so the list must hold no null pointers.
  return WritePayload(
      [&](ScriptWriter& writer)
      {
        writer.WriteKey(KEYWORD_COMMANDLIST);
        writer.BeginBlock();
        for (const std::unique_ptr<CCommand>& command : commands)
          WriteCommand(writer, *command);
        writer.EndBlock();
      });
}

CByteBlob WriteVersionPayload(const CVersion& version)
{
  return WritePayload([&](ScriptWriter& writer) { writer.WriteMember(KEYWORD_VERSION, version); });
}

CByteBlob MakeNameMessage(const CString& name)
{
  return WithPayload(SESSION_MESSAGE_NAME, WriteNamePayload(name));
}

CByteBlob MakeGameStateMessage(const CommandList& controlCommands)
{
  // Having no commands is a normal case and yields a bare header, which keeps it distinct from the
  // empty blob that reports a failed write.
  if (controlCommands.empty())
    return MakeSessionMessage(SESSION_MESSAGE_GAME_STATE, 0);
  return WithPayload(SESSION_MESSAGE_GAME_STATE, WriteCommandListPayload(controlCommands));
}

CByteBlob MakeVersionMessage(const CVersion& version)
{
  // Uses the same type and the same value 0 as MakeApplicationMessage, so nothing in the header
  // tells the two apart.
  return WithPayload(SESSION_MESSAGE_APPLICATION, WriteVersionPayload(version));
}

CByteBlob MakeApplicationMessage(const CByteBlob& bytes)
{
  // Bypasses WithPayload, so empty application bytes still give a valid eight-byte packet.
  return MakeSessionMessage(SESSION_MESSAGE_APPLICATION, 0, bytes);
}

CByteBlob MakeGameNamePacket(const CString& gameName)
{
  // The length is not limited here; the cut to MAX_GAME_NAME happens on the receiving side.
  return CByteBlob(gameName.GetCharPtr(), static_cast<uint32_t>(gameName.GetLength()));
}

// --- Reading ---

bool ReadNamePayload(const CByteBlob& payload, CString& name)
{
  // Parsing into a local keeps name unchanged when a later check, such as the one for trailing
  // bytes, refuses the payload.
  CString read;
  const bool good = ReadPayload(payload, "name",
                                [&](ScriptReader& reader)
                                {
                                  // The chain stops at the first mismatch, so ReadString runs only
                                  // on a string token; a number or a block after the key is
                                  // refused before that.
                                  return reader.NextToken() && reader.GetKeyToken().IsType(KEYWORD_NAME) &&
                                         reader.GetEqualsToken().IsType(TOKEN_EQUALS) &&
                                         reader.GetValueToken().IsType(TOKEN_STRING) && reader.ReadString(read);
                                });
  if (good)
    name = read;
  return good;
}

bool ReadVersionPayload(const CByteBlob& payload, CVersion& version)
{
  CVersion read;
  const bool good = ReadPayload(payload, "version",
                                [&](ScriptReader& reader)
                                {
                                  // The key is tested before ReadObject so that application bytes,
                                  // which share the message type, are not parsed as a version
                                  // block.
                                  if (!reader.NextToken() || !reader.GetKeyToken().IsType(KEYWORD_VERSION))
                                    return false;
                                  reader.ReadObject(read);
                                  // A block cut short ends quietly at the end of the input.
                                  return reader.GetLexer()->GetToken().IsType(TOKEN_CLOSE_BLOCK);
                                });
  if (good)
    version = read;
  return good;
}

bool ReadCommandListPayload(const CByteBlob& payload, const CString& sourceName, CommandList& commands)
{
  CommandList read;
  if (!ReadPayload(payload, "command list", [&](ScriptReader& reader) { return ReadCommandList(reader, read); },
                   sourceName))
    return false;
  // Reached only after the full list was read. The commands are moved behind those already in the
  // caller's list, in their original order.
  for (std::unique_ptr<CCommand>& command : read)
    commands.push_back(std::move(command));
  return true;
}

CSessionMessageReader::EResult CSessionMessageReader::Read(uint32_t address, uint16_t port, const void* data,
                                                           uint32_t length, SessionMessage& message,
                                                           CString& gameName)
{
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Null data counts as a packet of no bytes: an empty game name if one is expected, otherwise a
  // packet shorter than its header.
  if (bytes == nullptr)
    length = 0;
  // Must come before the header checks. A game name has no header, and one of eight or more bytes
  // would otherwise be decoded as a type and a value.
  if (IsExpectingGameName(address, port))
  {
    // One status message announces one name, so the peer's next packet is read as a normal message
    // again.
    Forget(address, port);
    // Text without its terminating zero; anything after a zero byte is no part of it, and a name longer
    // than any text box holds is cut.
    const auto* end = std::find(bytes, bytes + std::min(length, MAX_GAME_NAME), uint8_t{0});
    // The four bytes "Ab", zero, "c" give "Ab"; 300 bytes without a zero give the first 255.
    gameName = CString(reinterpret_cast<const char*>(bytes), static_cast<size_t>(end - bytes));
    return RESULT_GAME_NAME;
  }
  // Guards the reads at offsets 0 to 7 and the unsigned subtraction below, which would wrap for a
  // shorter packet: 4 - 8 becomes 4294967292.
  if (length < SessionMessage::HEADER_SIZE)
  {
    SERVER_LOG(LOG_KESTREL_ERROR) << "Dropped a session message of " << length << " bytes from " << address << " "
                                  << port << ": shorter than its header" << std::endl;
    return RESULT_DROPPED;
  }
  const int32_t type = ReadLittleEndian(bytes);
  if (GetSessionPayload(type) == SESSION_PAYLOAD_NONE && length != SessionMessage::HEADER_SIZE)
  {
    SERVER_LOG(LOG_KESTREL_ERROR) << "Dropped a session message of type " << type << " and " << length
                                  << " bytes from " << address << " " << port << ": its type carries no payload"
                                  << std::endl;
    return RESULT_DROPPED;
  }
  // The message is filled only on the way to RESULT_MESSAGE, and a dropped packet leaves both
  // outputs as they were.
  message.type = type;
  message.value = ReadLittleEndian(bytes + 4);
  message.payload = CByteBlob(bytes + SessionMessage::HEADER_SIZE, length - SessionMessage::HEADER_SIZE);
  // Adds no duplicate, since a peer already in the list would have taken the game name branch
  // above.
  if (type == SESSION_MESSAGE_GAME_STATUS)
    m_ExpectingGameName.push_back({address, port});
  return RESULT_MESSAGE;
}

void CSessionMessageReader::Forget(uint32_t address, uint16_t port)
{
  // Address and port must both match, so two peers at one address stay separate. Forgetting a peer
  // that is not listed does nothing.
  std::erase_if(m_ExpectingGameName, [&](const SPeer& peer) { return peer.address == address && peer.port == port; });
}

bool CSessionMessageReader::IsExpectingGameName(uint32_t address, uint16_t port) const
{
  return std::any_of(m_ExpectingGameName.begin(), m_ExpectingGameName.end(),
                     [&](const SPeer& peer) { return peer.address == address && peer.port == port; });
}
