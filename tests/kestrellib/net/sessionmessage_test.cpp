/*
 * Checks the bytes of session messages and the reader that turns packets back into them. A packet
 * is a header of a type and a value followed by a payload; the reader splits it, and separate
 * functions then decode a name or version payload. The reader also keeps state per sender: after a
 * game status message, the next packet from that address and port is taken as a bare game name.
 * The tests cover exact bytes, round trips, cut and malformed input, and a long random run, and
 * use the log to show that refusals are reported.
 */
#include "net/sessionmessage.h"

#include "script/version.h"
#include "kestrellib/net/testcommands.h"
#include "support/binarytokens.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{
// The loopback address in network byte order as a little-endian machine holds it. As a decimal
// number it is 16777343, the form in which it appears in the log texts.
constexpr uint32_t ADDRESS = 0x0100007F;
constexpr uint16_t PORT = 1634;

std::string AsString(const CByteBlob& blob) { return std::string(blob.GetData(), blob.GetData() + blob.GetSize()); }
CByteBlob AsBlob(const std::string& bytes) { return CByteBlob(bytes.data(), static_cast<uint32_t>(bytes.size())); }


// Fields are set to values unlike those of a fresh version, one of them negative, so a field lost
// on the way shows up.
CVersion SampleVersion()
{
  CVersion version("Halyard 1.2");
  version.SetExecutable(-7);
  version.SetData(0x12345678);
  version.SetMinValue(CFixedPoint::FromRaw(1500));
  return version;
}

// All that one call to the reader gives back, with the message and the game name side by side; the
// result tells which of the two was filled.
struct SRead
{
  CSessionMessageReader::EResult result;
  SessionMessage message;
  CString gameName;
};

// Feeds one packet to the reader from the default sender unless told otherwise. The reader is
// passed in because what it expects next depends on the packets it saw before.
SRead ReadPacket(CSessionMessageReader& reader, const std::string& bytes, uint32_t address = ADDRESS,
                 uint16_t port = PORT)
{
  SRead read;
  read.result = reader.Read(address, port, bytes.data(), static_cast<uint32_t>(bytes.size()), read.message,
                            read.gameName);
  return read;
}

class SessionMessageTest : public ::testing::Test
{
protected:
  SRegisteredCommands m_Commands;
};
} // namespace

TEST_F(SessionMessageTest, GoldenBytes)
{
  // The bytes are spelled out, so a change made alike to writer and reader still fails here, where
  // a round trip would pass. Numbers go low byte first: the tick value 0x01020304 ends as 04 03 02
  // 01. The literals need an explicit length because they contain zero bytes, and the game name
  // goes out with no header at all.
  const struct
  {
    const char* name;
    CByteBlob packet;
    std::string bytes;
  } cases[] = {
      {"game state without commands", MakeGameStateMessage(CommandList()), std::string("\x12\0\0\0\0\0\0\0", 8)},
      {"name", MakeNameMessage("Ann"), std::string("\x0E\0\0\0\0\0\0\0\x19\0\x01\0\x0F\0\x03\0Ann", 19)},
      {"tick", MakeSessionMessage(SESSION_MESSAGE_TICK, 0x01020304), std::string("\x05\0\0\0\x04\x03\x02\x01", 8)},
      {"negative value", MakeSessionMessage(SESSION_MESSAGE_ADD_MACHINE, -2),
       std::string("\x02\0\0\0\xFE\xFF\xFF\xFF", 8)},
      {"application bytes", MakeApplicationMessage(AsBlob(std::string("\0\xFF", 2))),
       std::string("\x15\0\0\0\0\0\0\0\0\xFF", 10)},
      {"game name", MakeGameNamePacket("Go"), "Go"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AsString(c.packet), c.bytes);
  }
}

TEST_F(SessionMessageTest, EveryTypeRoundTrips)
{
  CommandList commands;
  commands.push_back(std::make_unique<CControlCommand>());
  commands.push_back(std::make_unique<CRecordingCommand>(7));
  commands[1]->SetIdentity(9);
  // Length 10 takes in the nine characters and the literal's closing zero, so the payload both
  // starts and ends with a zero byte.
  const std::string application("\0\1\2 raw \xFF", 10);
  // Type 21 appears with a version and with raw application bytes: the header does not tell them
  // apart, so the payload must come through untouched for the receiver to decode. Types -3 and
  // 1000 show that an unfamiliar type is passed on rather than refused.
  const struct
  {
    int32_t type;
    int32_t value;
    CByteBlob packet;
    std::string payload;
  } cases[] = {
      {0, 5, MakeSessionMessage(0, 5), ""},
      {1, static_cast<int32_t>(0xC0A80001u), MakeSessionMessage(1, static_cast<int32_t>(0xC0A80001u)), ""},
      {2, 2, MakeSessionMessage(2, 2), ""},
      {3, 4, MakeSessionMessage(3, 4), ""},
      {4, 32767, MakeSessionMessage(4, 32767), ""},
      {5, 2147483647, MakeSessionMessage(5, 2147483647), ""},
      {6, 1, MakeSessionMessage(6, 1), ""},
      {7, 3, MakeSessionMessage(7, 3), ""},
      {8, 0, MakeSessionMessage(8, 0), ""},
      {9, 6, MakeSessionMessage(9, 6), ""},
      {10, 0, MakeSessionMessage(10, 0), ""},
      {11, 0, MakeSessionMessage(11, 0), ""},
      {12, 0, MakeSessionMessage(12, 0), ""},
      {13, 0, MakeSessionMessage(13, 0), ""},
      {14, 0, MakeNameMessage("Ann"), AsString(WriteNamePayload("Ann"))},
      {15, 0, MakeSessionMessage(15, 0), ""},
      {16, 0, MakeSessionMessage(16, 0), ""},
      {17, SESSION_MESSAGE_SESSION_TYPE, MakeSessionMessage(17, SESSION_MESSAGE_SESSION_TYPE), ""},
      {18, 0, MakeGameStateMessage(CommandList()), ""},
      {18, 0, MakeGameStateMessage(commands),
       Member(KEYWORD_COMMANDLIST, OPEN + AsString(WriteCommandBytes(*commands[0])) +
                                       AsString(WriteCommandBytes(*commands[1])) + CLOSE)},
      {19, 8, MakeSessionMessage(19, 8), ""},
      {20, 0, MakeSessionMessage(20, 0), ""},
      {21, 0, MakeVersionMessage(SampleVersion()), AsString(WriteVersionPayload(SampleVersion()))},
      {21, 0, MakeApplicationMessage(AsBlob(application)), application},
      {21, 0, MakeApplicationMessage(CByteBlob()), ""},
      {22, -1, MakeSessionMessage(22, -1), ""},
      {24, 0, MakeSessionMessage(24, 0), ""},
      {25, 0, MakeSessionMessage(25, 0), ""},
      {-3, 0, MakeSessionMessage(-3, 0, AsBlob("any")), "any"},
      {1000, 0, MakeSessionMessage(1000, 0), ""},
  };
  RecordingLog log{LOG_KESTREL_ERROR, LOG_KERNEL_RELEASE};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.payload.size() << " payload bytes");
    // A new reader for each row, since a game status row would otherwise turn the next row's
    // packet into a game name.
    CSessionMessageReader reader;
    const SRead read = ReadPacket(reader, AsString(c.packet));
    ASSERT_EQ(read.result, CSessionMessageReader::RESULT_MESSAGE);
    EXPECT_EQ(read.message.type, c.type);
    EXPECT_EQ(read.message.value, c.value);
    EXPECT_EQ(AsString(read.message.payload), c.payload);
  }
  EXPECT_TRUE(log.Lines().empty());

  CString name;
  // The message keeps its payload as raw bytes, so decoding is a second step and is checked here
  // on its own.
  ASSERT_TRUE(ReadNamePayload(WriteNamePayload("Ann"), name));
  EXPECT_EQ(name, "Ann");
  CVersion version;
  ASSERT_TRUE(ReadVersionPayload(WriteVersionPayload(SampleVersion()), version));
  EXPECT_EQ(version, SampleVersion());
  EXPECT_EQ(version.GetMinValue(), SampleVersion().GetMinValue());

  // The commands of the game state read back as they were written.
  const std::string list = AsString(MakeGameStateMessage(commands)).substr(SessionMessage::HEADER_SIZE);
  CommandMessage second;
  // Cuts the second command out of the list: 6 bytes for the key, the equals sign and the opening
  // brace at two bytes each, then the whole first command.
  second.bytes = AsBlob(list.substr(6 + WriteCommandBytes(*commands[0]).GetSize(),
                                    WriteCommandBytes(*commands[1]).GetSize()));
  std::unique_ptr<CCommand> read = ReadCommandFromMessage(second);
  ASSERT_NE(read, nullptr);
  // Casting to a reference throws if another command type was read, so a wrong type cannot pass
  // unnoticed.
  EXPECT_EQ(dynamic_cast<const CRecordingCommand&>(*read).value, 7);
  EXPECT_EQ(read->GetIdentity(), 9u);
}

TEST_F(SessionMessageTest, TheGameNameFollowsTheStatusWhateverItsLength)
{
  RecordingLog log{LOG_KESTREL_ERROR, LOG_KERNEL_RELEASE};
  CSessionMessageReader reader;
  const std::string status = AsString(MakeSessionMessage(SESSION_MESSAGE_GAME_STATUS, 1));
  const uint32_t other = ADDRESS + (1u << 24);


  // Right after a status the length and content of a packet do not matter. The 13-byte case starts
  // with a complete tick header and is still taken as a name, which ends at its first zero byte
  // and so is the single byte 5. The 300 characters are cut to MAX_GAME_NAME.
  const struct
  {
    const char* name;
    std::string bytes;
    std::string gameName;
  } cases[] = {
      {"short", "Go", "Go"},
      {"empty", "", ""},
      {"as long as a header", "Twelve c", "Twelve c"},
      {"longer, reading as a tick message", std::string("\x05\0\0\0\x01\0\0\0 late", 13), "\x05"},
      {"a zero byte ends it", std::string("ab\0cd", 5), "ab"},
      {"too long", std::string(300, 'n'), std::string(CSessionMessageReader::MAX_GAME_NAME, 'n')},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Sent again for each case, because the name packet uses up the expectation.
    ASSERT_EQ(ReadPacket(reader, status).result, CSessionMessageReader::RESULT_MESSAGE);
    EXPECT_TRUE(reader.IsExpectingGameName(ADDRESS, PORT));
    // Another peer's short packet is no game name.
    EXPECT_EQ(ReadPacket(reader, "Go", other).result, CSessionMessageReader::RESULT_DROPPED);
    EXPECT_EQ(ReadPacket(reader, "Go", ADDRESS, PORT + 1).result, CSessionMessageReader::RESULT_DROPPED);
    const SRead name = ReadPacket(reader, c.bytes);
    ASSERT_EQ(name.result, CSessionMessageReader::RESULT_GAME_NAME);
    EXPECT_EQ(name.gameName.GetStdString(), c.gameName);
    EXPECT_FALSE(reader.IsExpectingGameName(ADDRESS, PORT));
    // Only the one packet after the status.
    EXPECT_EQ(ReadPacket(reader, c.bytes.substr(0, 4)).result, CSessionMessageReader::RESULT_DROPPED);
  }

  // A peer that went away sends no name.
  ReadPacket(reader, status);
  // Without this a later peer on the same address and port would have its first packet swallowed
  // as a name.
  reader.Forget(ADDRESS, PORT);
  EXPECT_EQ(ReadPacket(reader, "Go").result, CSessionMessageReader::RESULT_DROPPED);
}

TEST_F(SessionMessageTest, ShortPacketsAndStrayPayloadsAreDropped)
{
  RecordingLog log{LOG_KESTREL_ERROR, LOG_KERNEL_RELEASE};
  CSessionMessageReader reader;
  const std::string tick = AsString(MakeSessionMessage(SESSION_MESSAGE_TICK, 9));
  // Tries the lengths 0 to 7, all of them short of the 8-byte header.
  for (size_t length = 0; length < SessionMessage::HEADER_SIZE; ++length)
  {
    SCOPED_TRACE(length);
    log.Clear();
    const SRead read = ReadPacket(reader, tick.substr(0, length));
    EXPECT_EQ(read.result, CSessionMessageReader::RESULT_DROPPED);
    EXPECT_EQ(log.FirstLines(),
              std::vector<std::string>{"Dropped a session message of " + std::to_string(length) +
                                       " bytes from 16777343 1634: shorter than its header"});
    EXPECT_EQ(log.Lines()[0].file, "server");
  }
  SessionMessage message;
  CString name;
  // An empty packet may come with a null pointer, so the length has to be looked at before the
  // data.
  EXPECT_EQ(reader.Read(ADDRESS, PORT, nullptr, 0, message, name), CSessionMessageReader::RESULT_DROPPED);

  // Types that carry nothing carry nothing.
  for (const int32_t type : {0, 5, 8, 17, 23})
  {
    SCOPED_TRACE(type);
    log.Clear();
    // One extra byte after the header is enough for these types to be refused.
    EXPECT_EQ(ReadPacket(reader, AsString(MakeSessionMessage(type, 1, AsBlob("x")))).result,
              CSessionMessageReader::RESULT_DROPPED);
    EXPECT_EQ(log.Lines().size(), 1u);
    // A dropped message must not leave the reader waiting for a game name.
    EXPECT_FALSE(reader.IsExpectingGameName(ADDRESS, PORT));
  }
}

TEST_F(SessionMessageTest, CutPayloadsAreRefused)
{
  RecordingLog log{LOG_KESTREL_ERROR, LOG_KERNEL_RELEASE};
  const struct
  {
    const char* name;
    CByteBlob packet;
  } cases[] = {
      {"name", MakeNameMessage("Ann")},
      {"version", MakeVersionMessage(SampleVersion())},
  };
  for (const auto& c : cases)
  {
    const std::string packet = AsString(c.packet);
    // Stops one byte short of the full packet, so no length tried here holds a complete payload.
    for (size_t length = 0; length < packet.size(); ++length)
    {
      SCOPED_TRACE(testing::Message() << c.name << " cut to " << length);
      log.Clear();
      CSessionMessageReader reader;
      const SRead read = ReadPacket(reader, packet.substr(0, length));
      if (length < SessionMessage::HEADER_SIZE)
      {
        EXPECT_EQ(read.result, CSessionMessageReader::RESULT_DROPPED);
        EXPECT_FALSE(log.Lines().empty());
        continue;
      }
      // With the header whole, the reader accepts the packet: it does not look inside the payload,
      // and the cut is noticed by the decoding functions.
      ASSERT_EQ(read.result, CSessionMessageReader::RESULT_MESSAGE);
      CString name = "before";
      CVersion version("before");
      // Both decoders are tried on both kinds, as a cut payload of either kind must satisfy
      // neither. The old values must survive, so a caller never sees a half-read name or version.
      EXPECT_FALSE(ReadNamePayload(read.message.payload, name));
      EXPECT_FALSE(ReadVersionPayload(read.message.payload, version));
      EXPECT_EQ(name, "before");
      EXPECT_EQ(version, CVersion("before"));
      ASSERT_FALSE(log.Lines().empty());
      // The version is decoded last, so its line is the last one. The size counts the payload
      // alone: a packet cut to 10 bytes is reported as 2.
      EXPECT_EQ(log.FirstLines().back().rfind("Dropped a version payload of " +
                                                  std::to_string(length - SessionMessage::HEADER_SIZE) + " bytes: ",
                                              0),
                0u);
    }
  }
}

TEST_F(SessionMessageTest, PayloadsThatDoNotReadCleanlyAreRefused)
{
  const std::string version = AsString(WriteVersionPayload(SampleVersion()));
  // A payload must be exactly one member with the right key, the right kind of value and nothing
  // after it. Several rows begin with a valid name or version and fail because of what follows, so
  // a decoder that stops at the first good member would not pass.
  const struct
  {
    const char* name;
    std::string payload;
    bool isName;
  } cases[] = {
      {"other key", Member(KEYWORD_VERSION, Str("Ann")), true},
      {"number for a name", Member(KEYWORD_NAME, Int(5)), true},
      {"block for a name", Member(KEYWORD_NAME, OPEN + CLOSE), true},
      {"no equals", Id(KEYWORD_NAME) + Str("Ann"), true},
      {"line break in the name", Member(KEYWORD_NAME, Str("A\nn")), true},
      {"two names", Member(KEYWORD_NAME, Str("Ann")) + Member(KEYWORD_NAME, Str("Bob")), true},
      {"trailing byte", Member(KEYWORD_NAME, Str("Ann")) + "\x01", true},
      {"unknown token id", Member(KEYWORD_NAME, Str("Ann")) + Id(0x7FFF), true},
      {"other key for a version", Member(KEYWORD_NAME, OPEN + CLOSE), false},
      {"version not a block", Member(KEYWORD_VERSION, Int(3)), false},
      {"unknown key in the version", Member(KEYWORD_VERSION, OPEN + Member(KEYWORD_RANK, Int(1)) + CLOSE), false},
      {"bad number in the version", Member(KEYWORD_VERSION, OPEN + Member(KEYWORD_DATA, Str("x")) + CLOSE), false},
      {"version then more", version + Member(KEYWORD_NAME, Str("Ann")), false},
      {"empty", "", true},
      {"empty version", "", false},
  };
  RecordingLog log{LOG_KESTREL_ERROR, LOG_KERNEL_RELEASE};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    log.Clear();
    CString name = "before";
    CVersion read("before");
    if (c.isName)
      EXPECT_FALSE(ReadNamePayload(AsBlob(c.payload), name));
    else
      EXPECT_FALSE(ReadVersionPayload(AsBlob(c.payload), read));
    // The decoder that was not called leaves its value alone anyway, so both can be compared
    // without asking which kind the row is.
    EXPECT_EQ(name, "before");
    EXPECT_EQ(read, CVersion("before"));
    EXPECT_FALSE(log.Lines().empty());
  }
}

TEST_F(SessionMessageTest, RandomPacketsAreReadOrDropped)
{
  RecordingLog log{LOG_KESTREL_ERROR, LOG_KERNEL_RELEASE};
  // Headers and tokens that make sense alone, so random mixes get past the first checks more often
  // than random bytes would. The string token followed by FF 7F claims 32767 characters, far more
  // than follow it.
  const std::vector<std::string> pieces = {AsString(MakeSessionMessage(SESSION_MESSAGE_NAME, 0)),
                                           AsString(MakeSessionMessage(SESSION_MESSAGE_APPLICATION, 0)),
                                           AsString(MakeSessionMessage(SESSION_MESSAGE_GAME_STATUS, 0)),
                                           Id(KEYWORD_NAME),
                                           Id(KEYWORD_VERSION),
                                           Id(KEYWORD_DATA),
                                           Id(TOKEN_EQUALS),
                                           OPEN,
                                           CLOSE,
                                           Str("Ann"),
                                           Int(-1),
                                           Id(TOKEN_STRING) + "\xFF\x7F",
                                           Id(TOKEN_BOOL) + '\x01',
                                           Id(TOKEN_UNSIGNED) + "\xFF\xFF"};
  // A fixed seed starts the generator in the same state each run, so a failure can be repeated by
  // its packet number.
  std::mt19937 random(20240611u);
  // One reader for the whole run: a status in one packet changes how a later one from the same
  // port is taken. Three ports keep such senders mixed.
  CSessionMessageReader reader;
  for (int packet = 0; packet < 20000; ++packet)
  {
    const std::string bytes = RandomPacket(random, pieces, 12);
    SCOPED_TRACE(packet);
    const uint16_t port = static_cast<uint16_t>(random() % 3);
    const SRead read = ReadPacket(reader, bytes, ADDRESS, port);
    if (read.result != CSessionMessageReader::RESULT_MESSAGE)
      continue;
    // A result of RESULT_MESSAGE promises a whole header, and without that the subtraction below
    // would wrap around.
    ASSERT_GE(bytes.size(), SessionMessage::HEADER_SIZE);
    EXPECT_EQ(read.message.payload.GetSize(), bytes.size() - SessionMessage::HEADER_SIZE);
    // Whatever reads must read back the same after writing.
    CString name;
    // A refusal is a fine outcome here. What is accepted must survive being written and read
    // again, which catches a decoder that lets in values the writer cannot express.
    if (ReadNamePayload(read.message.payload, name))
    {
      CString again;
      ASSERT_TRUE(ReadNamePayload(WriteNamePayload(name), again));
      EXPECT_EQ(again, name);
    }
    CVersion version;
    if (ReadVersionPayload(read.message.payload, version))
    {
      CVersion again;
      ASSERT_TRUE(ReadVersionPayload(WriteVersionPayload(version), again));
      EXPECT_EQ(again, version);
    }
  }
}
