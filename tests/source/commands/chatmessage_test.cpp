// The chat buffers and their two commands: lines joined as they arrive, items handed to the observers, the wire
// forms read back or refused whole, and the lines (not the items) replayed to a machine that joins later.
#include "commands/chatmessage.h"
#include "commands/commandprototypes.h"
#include "gui/textbuffer.h"
#include "kestrellib/net/sessiontesting.h"
#include "net/sessionmessage.h"
#include "script/keywords.h"
#include "source/state/statefixtures.h"
#include "support/commandio.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A screen's buffer under a scripted id of its own, so that two machines name it alike.
const CID ROOM_BUFFER_ID(KEYWORD_CHATBUFFER, 2);

std::unique_ptr<CChatBuffer> MakeRoomBuffer()
{
  auto target = std::make_unique<CTextBuffer>();
  target->SetMultiLine(true);
  return std::make_unique<CChatBuffer>(std::move(target), ROOM_BUFFER_ID);
}

std::string Shown(const CChatBuffer& buffer) { return buffer.GetTarget()->GetRawText(); }

size_t CountMalformed(const RecordingLog& log)
{
  size_t count = 0;
  for (const std::string& text : log.Texts(LOG_KESTREL_ERROR))
    count += text.find("Malformed") != std::string::npos ? 1 : 0;
  return count;
}

class CItemTrace : public CChatMessageObserver
{
public:
  void OnChatMessage(CChatMessage* message) override { seen.push_back(message); }
  std::vector<CChatMessage*> seen;
};

// The sample world's game state, its default player on machine 1 (the host) and the kinds registered.
class ChatMessageTest : public StateTest
{
protected:
  void SetUp() override
  {
    StateTest::SetUp();
    IdRegistry::SetIdBase(0, CSession::FIRST_MACHINE_ID);
    RegisterCommandPrototypes();
    State().Reset();
  }
  void TearDown() override
  {
    ClearCommandPrototypes();
    StateTest::TearDown();
    IdRegistry::Shutdown();
  }

  // Written, read back from its bytes and run as a received command would be.
  static void Deliver(const CCommand& command)
  {
    std::unique_ptr<CCommand> read = FromBytes(WriteCommandBytes(command));
    ASSERT_NE(read, nullptr) << TextOf(command);
    read->SetSenderMachineId(CSession::FIRST_MACHINE_ID);
    ASSERT_TRUE(read->IsValid()) << TextOf(command);
    read->Execute();
  }
};
} // namespace

TEST_F(ChatMessageTest, LinesAreUserAndTextJoinedByABreakAfterTheFirst)
{
  std::unique_ptr<CChatBuffer> buffer = MakeRoomBuffer();
  Deliver(CChatBuffer::CWriteToChatBuffer(buffer.get(), "hello", "anna"));
  EXPECT_EQ(Shown(*buffer), "anna> hello");
  Deliver(CChatBuffer::CWriteToChatBuffer(buffer.get(), " two  words ", "bo"));
  Deliver(CChatBuffer::CWriteToChatBuffer(buffer.get(), "", ""));
  EXPECT_EQ(Shown(*buffer), "anna> hello\nbo>  two  words \n> ");

  // The game's buffer has no target: its lines go nowhere, and nothing fails.
  Deliver(CChatBuffer::CWriteToChatBuffer(&State().GetChatBuffer(), "hello", "anna"));
  EXPECT_EQ(State().GetChatBuffer().GetTarget(), nullptr);
}

TEST_F(ChatMessageTest, AScreensBufferWithoutAnIdTakesARunTimeOneAndLeavesTheRegistryWhenDeleted)
{
  auto buffer = std::make_unique<CChatBuffer>(nullptr, CID());
  const CID id = buffer->GetId();
  EXPECT_GT(id.GetType(), IdRegistry::SCRIPT_TYPE_LIMIT);
  const CChatBuffer::CWriteToChatBuffer line(buffer.get(), "hello", "anna");
  CChatMessageCommand item(std::make_unique<CStandardChatMessage>("hello", ""), buffer.get(), "s");
  item.SetSenderMachineId(CSession::FIRST_MACHINE_ID);
  EXPECT_TRUE(line.IsValid());
  EXPECT_TRUE(item.IsValid());

  buffer.reset();
  EXPECT_EQ(IdRegistry::Find(id), nullptr);
  EXPECT_FALSE(line.IsValid());
  EXPECT_FALSE(item.IsValid());
  // What the session would not run does nothing when run all the same.
  const std::unique_ptr<CCommand> copy = item.Clone("s");
  copy->Execute();
}

TEST_F(ChatMessageTest, EachItemKeywordMakesItsKindAndTheObserversGetTheBuffersCopy)
{
  std::unique_ptr<CChatBuffer> buffer = MakeRoomBuffer();
  CItemTrace trace;
  buffer->AddObserver(&trace);
  const struct
  {
    const char* keyword;
    int32_t kind;
  } cases[] = {
      {"standardchatmessage", KEYWORD_STANDARDCHATMESSAGE},
      {"systemmessage", KEYWORD_STANDARDCHATMESSAGE},
      {"personalmessage", KEYWORD_PERSONALMESSAGE},
      {"countrychat", KEYWORD_COUNTRYCHAT},
  };
  for (const auto& test : cases)
  {
    SCOPED_TRACE(test.keyword);
    const std::string text = std::string("chatmessage = { client = 1 chatbuffer = { type = ") +
                             std::to_string(KEYWORD_CHATBUFFER) + " id = 2 } " + test.keyword +
                             " = { message = \"hi\" } }";
    const std::unique_ptr<CCommand> read = FromText(text);
    ASSERT_NE(read, nullptr) << text;
    const CChatMessage* item = dynamic_cast<const CChatMessageCommand&>(*read).GetItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetType(), test.kind);
    EXPECT_EQ(item->text, "hi");
    ASSERT_TRUE(read->IsValid());
    read->Execute();
    ASSERT_FALSE(trace.seen.empty());
    EXPECT_EQ(trace.seen.back(), buffer->GetItems().back().get());
    EXPECT_NE(trace.seen.back(), item) << "the buffer keeps a copy of its own";
  }
  EXPECT_EQ(buffer->GetItems().size(), std::size(cases));

  buffer->RemoveObserver(&trace);
  Deliver(CChatMessageCommand(std::make_unique<CStandardChatMessage>("more", ""), buffer.get(), "s"));
  EXPECT_EQ(trace.seen.size(), std::size(cases));
  EXPECT_EQ(buffer->GetItems().back()->text, "more");
}

TEST_F(ChatMessageTest, ASecondItemReplacesTheFirstAndBaseKeysAfterTheItemLeaveIt)
{
  const std::string buffer = "chatbuffer = { type = " + std::to_string(KEYWORD_CHATBUFFER) + " id = 2 } ";
  const std::unique_ptr<CCommand> read =
      FromText("chatmessage = { " + buffer +
               "personalmessage = { message = \"first\" user = \"\" userslist = { \"bo\" } } "
               "systemmessage = { message = \"second\" } tickstamp = 7 identity = 9 }");
  ASSERT_NE(read, nullptr);
  const CChatMessage* item = dynamic_cast<const CChatMessageCommand&>(*read).GetItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetType(), KEYWORD_STANDARDCHATMESSAGE);
  EXPECT_EQ(item->text, "second");
  EXPECT_EQ(read->GetTickStamp(), 7);
  EXPECT_EQ(read->GetIdentity(), 9u);
}

// A text longer than a token of the text form is never posted; the binary form carries two bytes more, and a
// peer's command with such a text is refused when read. Neither runs anywhere.
TEST_F(ChatMessageTest, ATextLongerThanATokenCarriesIsNeitherPostedNorRead)
{
  std::unique_ptr<CChatBuffer> buffer = MakeRoomBuffer();
  const auto line = [&buffer](const std::string& text) -> std::unique_ptr<CCommand>
  { return std::make_unique<CChatBuffer::CWriteToChatBuffer>(buffer.get(), text.c_str(), "a"); };
  const auto item = [&buffer](const std::string& text) -> std::unique_ptr<CCommand>
  {
    return std::make_unique<CChatMessageCommand>(
        std::make_unique<CPersonalChatMessage>(text.c_str(), 1, "", std::vector<CString>()), buffer.get(), "s");
  };
  const std::string longest(CChatMessage::MAX_TEXT_LENGTH, 'x');
  const std::string longer(CChatMessage::MAX_TEXT_LENGTH + 1, 'x');
  const struct
  {
    const char* what;
    std::unique_ptr<CCommand> command;
    bool valid;
  } cases[] = {
      {"a line of the longest text", line(longest), true},
      {"a line one longer", line(longer), false},
      {"an item of the longest text", item(longest), true},
      {"an item one longer", item(longer), false},
  };
  for (const auto& test : cases)
  {
    SCOPED_TRACE(test.what);
    test.command->SetSenderMachineId(CSession::FIRST_MACHINE_ID);
    EXPECT_EQ(test.command->IsValid(), test.valid);
    RecordingLog log{LOG_KESTREL_ERROR};
    const std::unique_ptr<CCommand> read = FromBytes(WriteCommandBytes(*test.command));
    EXPECT_EQ(read != nullptr, test.valid);
    EXPECT_EQ(CountMalformed(log), test.valid ? 0u : 1u);
    if (test.valid)
      EXPECT_EQ(FromText(TextOf(*test.command)) != nullptr, true);
  }
  EXPECT_TRUE(buffer->GetItems().empty());

  // A keyword among the chat kinds' that names none ("queryresult") refuses the command whole, as any key it does
  // not know.
  const std::string head = "chatmessage = { chatbuffer = { type = " + std::to_string(KEYWORD_CHATBUFFER) + " id = 2 } ";
  EXPECT_NE(FromText(head + "standardchatmessage = { message = \"hi\" } }"), nullptr);
  EXPECT_EQ(FromText(head + "queryresult = { message = \"hi\" } }"), nullptr);
  EXPECT_EQ(FromText(head + "standardchatmessage = { message = \"hi\" } chattext = \"hi\" }"), nullptr);
}

// The host runs three lines and an item; a machine that joins afterwards gets the host's kept control commands
// and shows the three lines, but no item.
TEST_F(ChatMessageTest, AJoinerShowsTheLinesWrittenBeforeItCameButNoItems)
{
  std::unique_ptr<CSession> host = MakeLocalSession("host");
  host->SetMachineId(CSession::FIRST_MACHINE_ID);
  std::unique_ptr<CChatBuffer> buffer = MakeRoomBuffer();
  for (const char* text : {"one", "two", "three"})
    host->PostCommand(std::make_unique<CChatBuffer::CWriteToChatBuffer>(buffer.get(), text, "anna"));
  host->PostCommand(
      std::make_unique<CChatMessageCommand>(std::make_unique<CStandardChatMessage>("hi", ""), buffer.get(), "host"));
  ASSERT_TRUE(host->ExecuteCommands());
  ASSERT_EQ(buffer->GetItems().size(), 1u);
  const std::string lines = "anna> one\nanna> two\nanna> three";
  ASSERT_EQ(Shown(*buffer), lines);
  const CByteBlob list = WriteCommandListPayload(host->GetControlCommands());
  buffer.reset();
  host.reset();

  buffer = MakeRoomBuffer();
  std::unique_ptr<CSession> joiner = MakeLocalSession("joiner");
  joiner->SetMachineId(CSession::FIRST_MACHINE_ID + 1);
  joiner->SetState(SESSION_AWAITING_GAME_STATE);
  joiner->SetSynchData(std::make_unique<CByteBlob>(list));
  joiner->RequestSynch();
  EXPECT_EQ(joiner->GetState(), SESSION_IN_GAME);
  EXPECT_EQ(Shown(*buffer), lines);
  EXPECT_TRUE(buffer->GetItems().empty());
}
