// Session messages: the packets of the message channel between a hosting and a joining machine. Each is an
// 8-byte header (type and value, 32-bit little-endian) and, for some types, a payload: data-language
// payloads in the binary token form, or raw application bytes. One packet travels without the header: the
// game name that follows a game-status message.
#pragma once

#include "core/byteblob.h"
#include "core/string.h"
#include "net/command.h"

#include <cstdint>
#include <vector>

class CVersion;

enum ESessionMessageType : int32_t
{
  SESSION_MESSAGE_MACHINE_ID = 0,        // host to a new client: the machine id it is given
  SESSION_MESSAGE_SUCCESSOR_ADDRESS = 1, // host to all: the address of the machine that takes over
  SESSION_MESSAGE_ADD_MACHINE = 2,       // host to a client: a machine id of the session
  SESSION_MESSAGE_MACHINE_LEFT = 3,      // host to all: a machine that left
  SESSION_MESSAGE_TICK_RESET = 4,        // host to a new client: the host's tick
  SESSION_MESSAGE_TICK = 5,              // host to all, every 11th poll: the host's tick
  SESSION_MESSAGE_SUCCESSOR = 7,         // host to all: the machine id that takes over
  SESSION_MESSAGE_CONNECT = 8,           // client to host: connection request
  SESSION_MESSAGE_REJOIN = 9,            // client to host: the machine id it asks to keep
  SESSION_MESSAGE_ENDED = 11,            // host to a client: the session is over
  SESSION_MESSAGE_TYPE_REQUEST = 12,     // client to host
  SESSION_MESSAGE_VERSION_REQUEST = 13,  // client to host
  SESSION_MESSAGE_NAME = 14,             // client to host; payload "name"
  SESSION_MESSAGE_HOT_JOIN_ACCEPTED = 15,
  SESSION_MESSAGE_HOT_JOIN_HELD = 16,
  SESSION_MESSAGE_SESSION_TYPE = 17,     // host to a client: the session type
  SESSION_MESSAGE_GAME_STATE = 18,       // host to a new client; payload "commandlist", or none
  SESSION_MESSAGE_REMOVE_MACHINE = 19,   // host to all
  SESSION_MESSAGE_BANNED = 20,           // host to a client
  SESSION_MESSAGE_APPLICATION = 21,      // host to a client; payload "version", or application bytes
  SESSION_MESSAGE_GAME_STATUS = 23,      // host to a client: the status; the game name packet follows
  SESSION_MESSAGE_GAME_INFO_REQUEST = 24, // client to host
  SESSION_MESSAGE_VERSION_CHECK = 25,
};

// What a message type carries after its header.
enum ESessionPayload
{
  SESSION_PAYLOAD_NONE,
  // The key "name" and a string.
  SESSION_PAYLOAD_NAME,
  // Nothing, or the key "commandlist" and a block of commands.
  SESSION_PAYLOAD_COMMAND_LIST,
  // The key "version" and a version block, or raw application bytes: the receiver knows which by when it
  // comes.
  SESSION_PAYLOAD_VERSION_OR_APPLICATION,
  // Types no end sends (6, 10, 22 and any other): the receivers log and drop them.
  SESSION_PAYLOAD_UNKNOWN,
};

ESessionPayload GetSessionPayload(int32_t type);

struct SessionMessage
{
  static constexpr uint32_t HEADER_SIZE = 8;

  int32_t type = 0;
  int32_t value = 0;
  CByteBlob payload;
};

// The packets, ready to send. A data-language payload whose values cannot be written faithfully gives an
// empty blob (the writer logs why); a packet is never empty otherwise.
CByteBlob MakeSessionMessage(int32_t type, int32_t value);
CByteBlob MakeSessionMessage(int32_t type, int32_t value, const CByteBlob& payload);
CByteBlob MakeNameMessage(const CString& name);
// The bare header when there are no commands.
CByteBlob MakeGameStateMessage(const CommandList& controlCommands);
CByteBlob MakeVersionMessage(const CVersion& version);
CByteBlob MakeApplicationMessage(const CByteBlob& bytes);
// The game name's bytes alone.
CByteBlob MakeGameNamePacket(const CString& gameName);

// The payloads alone, in the binary token form.
CByteBlob WriteNamePayload(const CString& name);
CByteBlob WriteCommandListPayload(const CommandList& commands);
CByteBlob WriteVersionPayload(const CVersion& version);

// Payload readers: each reads its payload whole and alone, and answers false (with a log line, the output
// untouched) for anything else: other keys, bad values, trailing bytes or a payload cut short.
bool ReadNamePayload(const CByteBlob& payload, CString& name);
bool ReadVersionPayload(const CByteBlob& payload, CVersion& version);
// The host's control commands (ReadCommandList), read under the receiving session's name; nothing is
// appended unless the whole list reads.
bool ReadCommandListPayload(const CByteBlob& payload, const CString& sourceName, CommandList& commands);

// Reads the packets of the message channel, peer by peer. A peer that sent a game-status message sends the
// game name next, which is taken whatever its length; any other packet shorter than the header, or a
// payload where its type carries none, is dropped with a log line.
class CSessionMessageReader
{
public:
  // The longest game name taken; the rest of a longer one is dropped.
  static constexpr uint32_t MAX_GAME_NAME = 255;

  enum EResult
  {
    RESULT_DROPPED,
    RESULT_MESSAGE,
    RESULT_GAME_NAME,
  };

  EResult Read(uint32_t address, uint16_t port, const void* data, uint32_t length, SessionMessage& message,
               CString& gameName);
  // A peer that went away is no longer expected to send its game name.
  void Forget(uint32_t address, uint16_t port);
  bool IsExpectingGameName(uint32_t address, uint16_t port) const;

private:
  struct SPeer
  {
    uint32_t address;
    uint16_t port;
  };

  std::vector<SPeer> m_ExpectingGameName;
};
