// The chat message kinds: the line each shows, their written forms, and what their readers make of bad input.
#include "gui/chatmessage.h"

#include "script/keywords.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The keyword and block.
std::string Written(const CChatMessage& message)
{
  // WriteMember puts the keyword of the message's type before its block, so the text has the form
  // in which Read takes it back.
  MemoryWriter out(false);
  out.Writer().WriteMember(message.GetType(), message);
  return out.Bytes();
}

// The first member's message, made by its keyword as a chat command makes it.
std::unique_ptr<CChatMessage> Read(const std::string& text)
{
  std::unique_ptr<ScriptReader> reader = MakeReader(text);
  // Text without a token gives null, as does a first keyword that is no chat message kind. Callers
  // that expect a message have to check for it.
  if (!reader->NextToken())
    return nullptr;
  // The kinds are numbered from KEYWORD_STANDARDCHATMESSAGE on, so the difference of two keywords
  // picks the class. The keywords of the chat messages must keep their order and stay together for
  // this to work.
  std::unique_ptr<CChatMessage> message =
      CreateChatMessage(reader->GetKeyToken().GetType() - KEYWORD_STANDARDCHATMESSAGE);
  if (message != nullptr)
    reader->ReadObject(*message);
  return message;
}

// Counts the logged errors that contain the word. An error that contains it several times still
// counts once.
size_t CountErrorsWith(const RecordingLog& log, const std::string& word)
{
  size_t count = 0;
  for (const std::string& text : log.Texts(LOG_KESTREL_ERROR))
    count += text.find(word) != std::string::npos ? 1 : 0;
  return count;
}
} // namespace

TEST(ChatMessageTest, EachKindShowsItsLine)
{
  // Shared by the cases that go to a list. The names in it never show up in a displayed line; just
  // the form of the line tells a list from everybody.
  const std::vector<CString> list{"Bo", "Cy"};
  const struct
  {
    const char* what;
    std::unique_ptr<CChatMessage> message;
    // The star changes its meaning with the form. In a personal message it marks one to everybody,
    // while a country chat with a name carries it when it goes to a list. A country chat without a
    // name falls back to the personal form, and with it to the personal meaning of the star.
    const char* shown;
  } cases[] = {
      {"system", std::make_unique<CSystemChatMessage>("Saved."), "Saved."},
      {"standard", std::make_unique<CStandardChatMessage>("hello", "anna"), "\xA7Y" "anna\xA7!: hello"},
      {"standard without a user", std::make_unique<CStandardChatMessage>("hello", ""), "hello"},
      {"personal to everybody", std::make_unique<CPersonalChatMessage>("hi", true, "anna", list), "anna*> hi"},
      {"personal to a list", std::make_unique<CPersonalChatMessage>("hi", false, "anna", list), "anna> hi"},
      {"personal without a user", std::make_unique<CPersonalChatMessage>("hi", true, "", list), "hi"},
      {"country chat to a list", std::make_unique<CCountryChatMessage>(4, "Wemar", "go", "anna", list, false),
       "anna (Wemar)*: go"},
      {"country chat to everybody", std::make_unique<CCountryChatMessage>(4, "Wemar", "go", "anna", list, true),
       "anna (Wemar): go"},
      {"country chat without a name to a list", std::make_unique<CCountryChatMessage>(4, "", "go", "anna", list, false),
       "anna> go"},
      {"country chat without a name to everybody",
       std::make_unique<CCountryChatMessage>(4, "", "go", "anna", list, true), "anna*> go"},
  };
  for (const auto& test : cases)
  {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(test.message->GetDisplayText(), CString(test.shown));
    EXPECT_EQ(test.message->Clone()->GetDisplayText(), CString(test.shown)) << "a copy shows the same";
  }
}

TEST(ChatMessageTest, EachKindWritesItsFormAndReadsItBack)
{
  const struct
  {
    const char* what;
    std::unique_ptr<CChatMessage> message;
    // An empty user is left out altogether, but an empty country name is written as name="". A
    // user list has no block of its own: the member userslist is repeated, once for each name.
    const char* written;
  } cases[] = {
      {"a system message", std::make_unique<CSystemChatMessage>("Saved."),
       "systemmessage=\n{\nmessage=\"Saved.\"\n}\n"},
      {"a standard message without a user", std::make_unique<CStandardChatMessage>("hi", ""),
       "standardchatmessage=\n{\nmessage=\"hi\"\n}\n"},
      {"a personal message",
       std::make_unique<CPersonalChatMessage>("hi", false, "anna", std::vector<CString>{"Bo", "Cy"}),
       "personalmessage=\n{\nmessage=\"hi\"\nalluserlist=no\nuser=\"anna\"\nuserslist=\"Bo\"\n"
       "userslist=\"Cy\"\n}\n"},
      {"a country chat without a name",
       std::make_unique<CCountryChatMessage>(7, "", "hi", "", std::vector<CString>(), true),
       "countrychat=\n{\nmessage=\"hi\"\nalluserlist=yes\nidentity=7\nname=\"\"\n}\n"},
  };
  for (const auto& test : cases)
  {
    SCOPED_TRACE(test.what);
    const std::string written = Written(*test.message);
    EXPECT_EQ(written, test.written);
    const std::unique_ptr<CChatMessage> back = Read(written);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetDisplayText(), test.message->GetDisplayText());
    // A system message comes back as a standard one without a user, and is written so from then on.
    const bool system = test.message->GetType() == KEYWORD_SYSTEMMESSAGE;
    EXPECT_EQ(back->GetType(), system ? KEYWORD_STANDARDCHATMESSAGE : test.message->GetType());
    // A system message is left out here because its second writing carries the other keyword. That
    // form is checked on its own after the loop.
    if (!system)
      EXPECT_EQ(Written(*back), written);
  }
  // The result of Read is used without a null check: the loop has read the same text already, and
  // its assertion would have ended the test on a null.
  EXPECT_EQ(Written(*Read(Written(CSystemChatMessage("Saved.")))), "standardchatmessage=\n{\nmessage=\"Saved.\"\n}\n");
  // These are known words of the script language but not chat message kinds, so no message is made
  // from them.
  for (const char* keyword : {"row", "message", "chatbuffer"})
    EXPECT_EQ(Read(std::string(keyword) + " = { message = \"x\" }"), nullptr) << keyword;
}

// Bad members are reported and the rest is read: an identity that is no number keeps the one before, and a
// member a kind does not know is skipped whole.
TEST(ChatMessageTest, BadMembersAreReportedAndTheRestIsRead)
{
  {
    // The block ends this log before the next one starts, so the errors of the two readings are
    // counted apart.
    RecordingLog log{LOG_KESTREL_ERROR};
    const std::unique_ptr<CChatMessage> message =
        Read("countrychat = { message = \"go\" identity = 0x1F identity = WMA name = \"Wemar\" }");
    // A cast to a reference throws when the message is of another kind, so a wrong class fails the
    // test here instead of giving wrong values below.
    const auto& country = dynamic_cast<const CCountryChatMessage&>(*message);
    // 0x1F is 16 + 15 = 31. The second identity, WMA, is no number and is the one "Malformed"
    // error counted below; it does not reset the value to 0.
    EXPECT_EQ(country.GetIdentity(), 31) << "hexadecimal as \"%i\" reads it, and kept";
    EXPECT_EQ(country.name, CString("Wemar"));
    EXPECT_EQ(CountErrorsWith(log, "Malformed"), 1u);
  }
  RecordingLog log{LOG_KESTREL_ERROR};
  const std::unique_ptr<CChatMessage> message =
      Read("standardchatmessage = { message = \"hi\" identity = 4 colour = { r = 1 } user = \"anna\" }");
  ASSERT_NE(message, nullptr);
  // The user comes after the unknown colour block. If the block were not skipped up to its own
  // closing brace, that brace would end the message early and the line would show no user.
  EXPECT_EQ(message->GetDisplayText(), CString("\xA7Y" "anna\xA7!: hi"));
  // At least one, since the number of lines the reader writes about an unknown member is not fixed
  // here.
  EXPECT_GE(CountErrorsWith(log, "Unexpected"), 1u);
}
