/*
 * Checks that commands survive being written and read back, and that damaged input yields either
 * no command or one that can be written again. The usual path is to write a command with
 * WriteCommandBytes, wrap the bytes and a sender in a CommandMessage, read that with
 * ReadCommandFromMessage and compare the result. Other tests build packets by hand from token
 * helpers, or read the text form. The prototype table that maps a type to its command is tested
 * last, on a local instance.
 */
#include "net/command.h"

#include "kestrellib/net/testcommands.h"
#include "support/binarytokens.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{
std::string AsString(const CByteBlob& blob) { return std::string(blob.GetData(), blob.GetData() + blob.GetSize()); }

// The default address and port are the ones BadMessagesGiveNoCommand expects in the log line, so
// change them together.
CommandMessage Message(const std::string& bytes, uint32_t address = 0x0A000001, uint16_t port = 1634)
{
  CommandMessage message;
  message.senderAddress = address;
  message.senderPort = port;
  message.bytes = CByteBlob(bytes.data(), static_cast<uint32_t>(bytes.size()));
  message.sourceName = "host session";
  return message;
}


std::string Repeated(const std::string& piece, int count)
{
  std::string bytes;
  for (int i = 0; i < count; ++i)
    bytes += piece;
  return bytes;
}

// Wraps the given members as the body of a counter command: type, equals sign, opening brace,
// members, closing brace.
std::string CounterBytes(const std::string& members)
{
  return Id(KEYWORD_DUMMY) + Id(TOKEN_EQUALS) + OPEN + members + CLOSE;
}

// Gives the members values that a narrower or wrongly signed field would lose: 4000000000 and
// 4294967295 do not fit a signed 32-bit integer, and -123456 does not fit 16 bits.
CEveryMemberCommand FullCommand()
{
  CEveryMemberCommand command;
  command.SetTickStamp(31999);
  command.SetIdentity(4000000000u);
  command.SetSenderMachineId(7);
  command.SetTargetAddress(0x7F000001);
  command.SetTargetPort(99);
  command.count = -123456;
  command.value = 4294967295u;
  command.flag = true;
  command.text = "Order of the day";
  // 300 bytes: 400 Base64 characters, more than one piece.
  for (int i = 0; i < 300; ++i)
    command.data.PushBack(static_cast<uint8_t>(i * 7));
  return command;
}

// The target address and port are not compared, because reading from a message replaces them with
// the sender's.
void ExpectSameMembers(const CEveryMemberCommand& read, const CEveryMemberCommand& written)
{
  EXPECT_EQ(read.GetTickStamp(), written.GetTickStamp());
  EXPECT_EQ(read.GetIdentity(), written.GetIdentity());
  EXPECT_EQ(read.GetSenderMachineId(), written.GetSenderMachineId());
  EXPECT_EQ(read.IsTargetAsynchronous(), written.IsTargetAsynchronous());
  EXPECT_EQ(read.count, written.count);
  EXPECT_EQ(read.value, written.value);
  EXPECT_EQ(read.flag, written.flag);
  EXPECT_EQ(read.text, written.text);
  EXPECT_EQ(read.data.GetBytes(), written.data.GetBytes());
}

class CommandTest : public ::testing::Test
{
protected:
  // GoogleTest builds a new fixture for each test, so this member is constructed before the test
  // body and destroyed after it.
  SRegisteredCommands m_Commands;
};
} // namespace

TEST_F(CommandTest, FreshCommandWritesTheGoldenBytes)
{
  std::ifstream file(std::string(KESTREL_FIXTURES_DIR) + "/net/countercommand.bin", std::ios::binary);
  ASSERT_TRUE(file);
  // The stream iterators copy raw bytes without skipping whitespace. The extra parentheses keep
  // the line from being parsed as a function declaration.
  const std::string golden((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(AsString(WriteCommandBytes(CCounterCommand())), golden);
}

TEST_F(CommandTest, EveryMemberKindSurvivesBinaryAndText)
{
  // Covers zero, the largest unsigned 16-bit value, a value above it and a negative one.
  for (const int32_t count : {0, 65535, 123456, -123456})
  {
    SCOPED_TRACE(count);
    CEveryMemberCommand written = FullCommand();
    written.count = count;

    // Binary, as a message: the target becomes the sender, whatever was written.
    std::unique_ptr<CCommand> fromMessage =
        ReadCommandFromMessage(Message(AsString(WriteCommandBytes(written)), 0xC0A80002, 40000));
    ASSERT_NE(fromMessage, nullptr);
    // A cast to a reference throws on the wrong type, so a command read back as another class
    // fails the test here.
    const auto& binary = dynamic_cast<const CEveryMemberCommand&>(*fromMessage);
    ExpectSameMembers(binary, written);
    EXPECT_EQ(binary.GetTargetAddress(), 0xC0A80002u);
    EXPECT_EQ(binary.GetTargetPort(), 40000);
    EXPECT_EQ(binary.GetSourceName(), "host session");

    // Text, as a stored command list holds it.
    MemoryWriter text(false);
    WriteCommand(text.Writer(), written);
    // The writer is checked first, so that a failed write is not mistaken for a reading fault.
    ASSERT_TRUE(text.Writer().HasNoErrors());
    auto reader = MakeReader(text.Bytes());
    std::unique_ptr<CCommand> fromText = ReadCommand(*reader);
    ASSERT_NE(fromText, nullptr) << text.Bytes();
    ExpectSameMembers(dynamic_cast<const CEveryMemberCommand&>(*fromText), written);
  }
}

TEST_F(CommandTest, ReadCommandsKeepTheirKindAndRun)
{
  CCounterCommand counter;
  counter.amount = 5;
  // The counter is static and may have been raised already, so the test compares the difference:
  // Execute adds the amount, 5.
  const int32_t before = CCounterCommand::s_Counter;
  std::unique_ptr<CCommand> read = ReadCommandFromMessage(Message(AsString(WriteCommandBytes(counter))));
  ASSERT_NE(read, nullptr);
  read->Execute();
  EXPECT_EQ(CCounterCommand::s_Counter, before + 5);

  std::unique_ptr<CCommand> control = ReadCommandFromMessage(Message(AsString(WriteCommandBytes(CControlCommand()))));
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(control->IsControlCommand());

  // The command is built for target 0x01020304 port 5 but arrives from 0x0A0B0C0D port 6, and the
  // sender's pair must win.
  std::unique_ptr<CCommand> asynchronous =
      ReadCommandFromMessage(Message(AsString(WriteCommandBytes(CAsynchronousCommand(0x01020304, 5))), 0x0A0B0C0D, 6));
  ASSERT_NE(asynchronous, nullptr);
  EXPECT_EQ(asynchronous->GetType(), KEYWORD_KEEPALIVE);
  EXPECT_TRUE(asynchronous->IsTargetAsynchronous());
  EXPECT_EQ(asynchronous->GetTargetAddress(), 0x0A0B0C0Du);
  EXPECT_EQ(asynchronous->GetTargetPort(), 6);
}

TEST_F(CommandTest, CloneKeepsWhatRecognisesACommand)
{
  CAsynchronousCommand original(0x01020304, 77);
  original.SetTickStamp(12);
  original.SetIdentity(99);
  original.SetSenderMachineId(3);
  original.SetSourceName("first session");

  // The copy constructor drops the source name and leaves the default keyword. Clone must
  // therefore carry over what identifies the command and take its source name from the argument.
  const CAsynchronousCommand copied(original);
  EXPECT_TRUE(copied.GetSourceName().IsEmpty());
  EXPECT_EQ(copied.GetKeyword(), CPersistent::DEFAULT_KEYWORD);

  std::unique_ptr<CCommand> clone = original.Clone("second session");
  EXPECT_EQ(clone->GetRegisteredType(), KEYWORD_KEEPALIVE);
  EXPECT_EQ(clone->GetTickStamp(), 12);
  EXPECT_EQ(clone->GetIdentity(), 99u);
  EXPECT_EQ(clone->GetSenderMachineId(), 3);
  EXPECT_EQ(clone->GetTargetAddress(), 0x01020304u);
  EXPECT_EQ(clone->GetTargetPort(), 77);
  EXPECT_TRUE(clone->IsTargetAsynchronous());
  EXPECT_EQ(clone->GetSourceName(), "second session");
}

TEST_F(CommandTest, TickStampKeepsItsLowSixteenBits)
{
  // The stamp is the value modulo 65536: 70000 - 65536 = 4464, 123456 - 65536 = 57920, and -1
  // becomes 65535. None of these counts as an error; only text that is no number does, and it
  // leaves 0.
  const struct
  {
    const char* text;
    uint16_t stamp;
    int errors;
  } cases[] = {
      {"70000", 4464, 0}, {"65535", 65535, 0}, {"123456", 57920, 0}, {"-1", 65535, 0}, {"abc", 0, 1},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.text);
    CCounterCommand command;
    auto reader = MakeReader(std::string("dummy = { tickstamp = ") + c.text + " count = 2 }");
    reader->NextToken();
    reader->ReadObject(command);
    EXPECT_EQ(command.GetTickStamp(), c.stamp);
    EXPECT_EQ(reader->GetTotalErrorCount(), c.errors);
    EXPECT_EQ(command.amount, 2); // reading goes on after a bad stamp
    EXPECT_EQ(command.GetSourceName(), "test.txt");
  }
}

TEST_F(CommandTest, UnknownTypeGivesNoCommand)
{
  RecordingLog log;
  std::string bytes = AsString(WriteCommandBytes(CCounterCommand()));
  // The type is the first two bytes of the packet, so replacing them changes the type and leaves
  // the rest valid.
  bytes.replace(0, 2, Id(KEYWORD_PAUSEGAME));
  EXPECT_EQ(ReadCommandFromMessage(Message(bytes)).get(), nullptr);
  EXPECT_TRUE(log.Contains("Couldn't find command " + std::to_string(KEYWORD_PAUSEGAME) + "\n"));
}

TEST_F(CommandTest, BadMessagesGiveNoCommand)
{
  const std::string stamp = Member(KEYWORD_TICKSTAMP, Int(5));
  // Each packet breaks one rule of the format. Cutting two bytes removes the closing brace token
  // whole, and cutting one leaves half of it. The overlong string announces 60000 bytes but
  // supplies two. In the blob of deep braces, the one extra closing brace ends the data block
  // itself. Nesting 20000 deep would exhaust the stack of a reader that recursed without a limit.
  const struct
  {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"type alone", Id(KEYWORD_DUMMY)},
      {"no block", Id(KEYWORD_DUMMY) + Id(TOKEN_EQUALS) + Int(3)},
      {"unknown key", CounterBytes(stamp + Member(KEYWORD_RANK, Int(1)))},
      {"unknown key with a block", CounterBytes(Member(KEYWORD_RANK, OPEN + stamp + CLOSE))},
      {"identity not a number", CounterBytes(Member(KEYWORD_IDENTITY, Str("x")))},
      {"flag not yes or no", CounterBytes(Member(KEYWORD_ISTARGETASYNCHRONOUS, Int(1)))},
      {"no closing brace", CounterBytes(stamp).substr(0, CounterBytes(stamp).size() - 2)},
      {"closing brace cut in half", CounterBytes(stamp).substr(0, CounterBytes(stamp).size() - 1)},
      {"cut inside a nested block",
       Id(KEYWORD_MESSAGE) + Id(TOKEN_EQUALS) + OPEN + Member(KEYWORD_DATA, OPEN + Str("AAAA") + CLOSE)},
      {"bad Base64 length",
       Id(KEYWORD_MESSAGE) + Id(TOKEN_EQUALS) + OPEN + Member(KEYWORD_DATA, OPEN + Str("AAAAA") + CLOSE) + CLOSE},
      {"Base64 outside the alphabet",
       Id(KEYWORD_MESSAGE) + Id(TOKEN_EQUALS) + OPEN + Member(KEYWORD_DATA, OPEN + Str("AA*A") + CLOSE) + CLOSE},
      {"string longer than the packet", CounterBytes(Member(KEYWORD_IDENTITY, Id(TOKEN_STRING) + Id(60000) + "12"))},
      {"deep braces in a blob", Id(KEYWORD_MESSAGE) + Id(TOKEN_EQUALS) + OPEN +
                                    Member(KEYWORD_DATA, OPEN + Repeated(OPEN, 20000) + Repeated(CLOSE, 20001)) +
                                    CLOSE},
      {"end of input inside the block", CounterBytes(stamp + Id(TOKEN_END) + stamp)},
      {"deep unknown block", CounterBytes(Member(KEYWORD_RANK, Repeated(OPEN, 20000) + Repeated(CLOSE, 20000)))},
  };
  RecordingLog log;
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that the last logged line belongs to this packet.
    log.Clear();
    EXPECT_EQ(ReadCommandFromMessage(Message(c.bytes)).get(), nullptr);
    ASSERT_FALSE(log.Lines().empty());
    // Finding the text at position 0 means the line starts with it; the reason that follows is
    // left open. The address is printed in hexadecimal without its leading zero.
    EXPECT_EQ(log.FirstLines().back().rfind("Dropped a command message of " + std::to_string(c.bytes.size()) +
                                                " bytes from address 0xa000001 port 1634: ",
                                            0),
              0u);
  }
}

namespace
{
// A command a hostile message produced must at least write and read back as itself.
void ExpectNoneOrWellFormed(const std::string& bytes)
{
  std::unique_ptr<CCommand> command = ReadCommandFromMessage(Message(bytes));
  if (command == nullptr)
    return;
  // Whatever the bytes were, the type must be a registered one.
  ASSERT_NE(GetCommandPrototypeTable().Find(command->GetType()), nullptr);
  const CByteBlob again = WriteCommandBytes(*command);
  std::unique_ptr<CCommand> reread = ReadCommandFromMessage(Message(AsString(again)));
  ASSERT_NE(reread, nullptr);
  // The second writing is compared with the first and not with the input, since a damaged packet
  // can be readable without being in the form the writer produces.
  EXPECT_EQ(AsString(WriteCommandBytes(*reread)), AsString(again));
}
} // namespace

TEST_F(CommandTest, DamagedPacketsGiveNoCommandOrAWellFormedOne)
{
  RecordingLog log;
  CEveryMemberCommand sample = FullCommand();
  // Three bytes replace the 300 of the full command, because the loop below reads 256 variants for
  // every byte of the packet.
  sample.data = CByteBlob("xyz", 3);
  const std::string valid = AsString(WriteCommandBytes(sample));
  // The undamaged packet must read, or the checks below would pass for the wrong reason.
  ASSERT_NE(ReadCommandFromMessage(Message(valid)), nullptr);

  // A prefix always lacks the closing brace.
  for (size_t length = 0; length < valid.size(); ++length)
    ASSERT_EQ(ReadCommandFromMessage(Message(valid.substr(0, length))).get(), nullptr) << length;

  for (size_t at = 0; at < valid.size(); ++at)
    for (int byte = 0; byte < 256; ++byte)
    {
      // Starts from the valid packet each time, so only one byte differs.
      std::string changed = valid;
      changed[at] = static_cast<char>(byte);
      SCOPED_TRACE(testing::Message() << "byte " << at << " = " << byte);
      ExpectNoneOrWellFormed(changed);
      // A fatal assertion in a called function leaves only that function, so the loop has to stop
      // itself.
      if (HasFatalFailure())
        return;
    }
}

TEST_F(CommandTest, RandomPacketsGiveNoCommandOrAWellFormedOne)
{
  RecordingLog log;
  // Pieces that make the reader go deep, mixed with raw noise.
  const std::vector<std::string> pieces = {
      Id(KEYWORD_DUMMY), Id(KEYWORD_MESSAGE), Id(KEYWORD_STARTGAME), Id(TOKEN_EQUALS), OPEN, CLOSE,
      Id(KEYWORD_TICKSTAMP), Id(KEYWORD_IDENTITY), Id(KEYWORD_CLIENT), Id(KEYWORD_COUNT), Id(KEYWORD_DATA),
      Id(KEYWORD_TEXT), Int(-1), Int(70000), Str("QUJD"), Str("no"), Id(TOKEN_BOOL) + '\x01',
      Id(TOKEN_UNSIGNED) + "\xFF\xFF\xFF\xFF", Id(TOKEN_STRING) + "\xFF\x7F", Id(TOKEN_FIXEDPOINT64) + "1234"};
  // The fixed seed gives the same number sequence on each run, so a failing packet can be found
  // again by its index.
  std::mt19937 random(20240611u);
  for (int packet = 0; packet < 20000; ++packet)
  {
    const std::string bytes = RandomPacket(random, pieces, 24);
    SCOPED_TRACE(packet);
    ExpectNoneOrWellFormed(bytes);
    if (HasFatalFailure())
      return;
  }
}

TEST(CommandPrototypeTableTest, FindsTheLatestPrototypeOfItsType)
{
  // A local table starts empty and does not touch the one the other tests read through.
  CCommandPrototypeTable table;
  EXPECT_EQ(table.Find(KEYWORD_DUMMY), nullptr);

  auto first = std::make_unique<CCounterCommand>();
  first->amount = 1;
  auto second = std::make_unique<CCounterCommand>();
  second->amount = 2;
  table.Register(std::move(first));
  table.Register(std::make_unique<CControlCommand>());
  table.Register(std::move(second));
  // A second prototype of the same type does not replace the first: all three count, and Find
  // returns the later one, with amount 2.
  EXPECT_EQ(table.GetCount(), 3);
  ASSERT_NE(table.Find(KEYWORD_DUMMY), nullptr);
  EXPECT_EQ(dynamic_cast<const CCounterCommand&>(*table.Find(KEYWORD_DUMMY)).amount, 2);
  EXPECT_EQ(table.Find(KEYWORD_STARTGAME)->GetRegisteredType(), KEYWORD_STARTGAME);
  // Same bucket, other type.
  EXPECT_EQ(table.Find(KEYWORD_DUMMY + static_cast<int32_t>(CCommandPrototypeTable::BUCKET_COUNT)), nullptr);

  table.DeleteAll();
  EXPECT_EQ(table.GetCount(), 0);
  // The earlier counter prototype must not reappear once the later one is gone.
  EXPECT_EQ(table.Find(KEYWORD_DUMMY), nullptr);
  EXPECT_EQ(table.Find(KEYWORD_STARTGAME), nullptr);
}
