// The lobby's replies on the client: each travels in the binary wire form and reaches the handler it names (the
// login handler by its run-time id, the channel and chat windows by their fixed ids); an unreadable result digit
// and an unregistered handler reach nobody; a channel list carries no password and, with no channel, no list.
#include "lobby/channelcommands.h"
#include "lobby/chatreplies.h"
#include "lobby/logincommands.h"
#include "lobby/metaserverchannel.h"

#include "core/log.h"
#include "script/keywords.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Takes a run-time id on construction, which Reference() hands to the replies so that they can
// find this object again. Each callback adds one line to calls, so a test can check the arguments
// and the order in one comparison.
class TestLoginHandler : public TLoginInterface
{
public:
  TestLoginHandler() { AssignNewId(); }
  void OnLoginResult(uint8_t result, int32_t userId, uint8_t userType) override
  {
    // std::to_string turns the uint8_t values into decimal text; streamed or appended directly
    // they would be taken as characters.
    calls.push_back("login " + std::to_string(result) + " " + std::to_string(userId) + " " + std::to_string(userType));
  }
  void OnRegisterResult(uint8_t result) override { calls.push_back("register " + std::to_string(result)); }
  CHandlerReference Reference() const { return {0, GetId(), CString()}; }
  std::vector<std::string> calls;
};

// Unlike the login handler it asks for no id of its own, since channel replies look for a fixed
// one. A channel is recorded as name/type/password, so one without a password ends in a slash, as
// in "war/0/".
class TestChannelHandler : public TChannelHandlerInterface
{
public:
  void OnChannelList(const std::vector<std::shared_ptr<CMetaserverChannel>>& channels) override
  {
    // The leading word is recorded even for an empty list, so a call without channels can be told
    // from no call at all.
    std::string text = "channels";
    for (const std::shared_ptr<CMetaserverChannel>& channel : channels)
      text += " " + channel->GetName().GetString() + "/" + std::to_string(channel->GetChannelType()) + "/" +
              channel->GetPassword().GetString();
    calls.push_back(text);
  }
  void OnChannelUsers(const std::vector<CString>& users, const CString& channel) override
  {
    std::string text = "users " + channel.GetString();
    for (const CString& user : users)
      text += " " + user.GetString();
    calls.push_back(text);
  }
  void OnChatUsersChange(const CString& user, const CString& channel, bool joined) override
  {
    calls.push_back((joined ? "joined " : "left ") + user.GetString() + " " + channel.GetString());
  }
  std::vector<std::string> calls;
};

class TestChatHandler : public CMessageHandlerInterface
{
public:
  void OnChatMessage(const CChatMessage& message, bool notice) override
  {
    calls.push_back((notice ? "notice " : "chat ") + message.text.GetString());
  }
  std::vector<std::string> calls;
};

// Writes the whole command in binary, the form Arrive reads.
std::string Bytes(const CCommand& command)
{
  MemoryWriter writer(true);
  WriteCommand(writer.Writer(), command);
  return writer.Bytes();
}

// The reply as the client reads it from the wire, executed; false when it did not read.
bool Arrive(const std::string& bytes)
{
  std::unique_ptr<ScriptReader> reader = MakeReader(bytes, true, "wire");
  std::unique_ptr<CCommand> command = ReadCommand(*reader);
  // A null command means the bytes gave none. True says only that the reply was read and executed,
  // not that a handler was called, so tests also look at the recorded calls.
  if (command == nullptr)
    return false;
  command->Execute();
  return true;
}

// Sets up what the replies need to travel: the keywords, the id registry and a prototype of each
// reply type used here. A new reply type has to be registered in SetUp as well before Arrive can
// read it.
class LobbyRepliesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    // Comes before the test body, where TestLoginHandler takes its id on construction.
    IdRegistry::SetIdBase(1, 0);
    GetCommandPrototypeTable().Register(std::make_unique<CLoginResponse>());
    GetCommandPrototypeTable().Register(std::make_unique<CRegisterResponse>());
    GetCommandPrototypeTable().Register(std::make_unique<CChannelListReply>());
    GetCommandPrototypeTable().Register(std::make_unique<CChannelUserList>());
    GetCommandPrototypeTable().Register(std::make_unique<CChatUsersChange>());
    GetCommandPrototypeTable().Register(std::make_unique<CDistributeChat>());
  }
  void TearDown() override
  {
    // The prototypes and the registry are shared by the whole process, so they are emptied for the
    // next test. Handlers are locals of the test body and are already destroyed at this point.
    GetCommandPrototypeTable().Clear();
    IdRegistry::Shutdown();
  }
};
} // namespace

// Sends six replies past three handlers that exist side by side, so a reply delivered to the wrong
// one shows up as a missing call in one list and an extra one in another.
TEST_F(LobbyRepliesTest, EachReplyReachesTheHandlerItNames)
{
  TestLoginHandler login;
  TestChannelHandler channels;
  TestChatHandler chat;
  // All replies are turned into bytes before the first one is read. The login replies carry the
  // reference of the handler; the chat replies and the user change name none and go to the fixed
  // ids.
  const std::vector<std::string> replies = {
      Bytes(CLoginResponse(1, login.Reference(), 0, 0, 42, 2)),
      Bytes(CRegisterResponse(4, login.Reference())),
      Bytes(CChannelUserList("main", 0, 0, {"ann", "bob"}, {0, CHANNEL_HANDLER_ID, CString()})),
      Bytes(CChatUsersChange(false, "bob", "main")),
      Bytes(CDistributeChat("Bad password, very bad.", true)),
      Bytes(CDistributeChat("hello", false)),
  };
  for (const std::string& reply : replies)
    EXPECT_TRUE(Arrive(reply));
  // Result 1, user id 42 and user type 2 give "login 1 42 2"; the exact lists also prove that no
  // reply was delivered twice.
  EXPECT_EQ(login.calls, (std::vector<std::string>{"login 1 42 2", "register 4"}));
  EXPECT_EQ(channels.calls, (std::vector<std::string>{"users main ann bob", "left bob main"}));
  EXPECT_EQ(chat.calls, (std::vector<std::string>{"notice Bad password, very bad.", "chat hello"}));
}

// Spoils the result digit of a login and of a register reply, then checks that the handler hears
// nothing and the log tells of it.
TEST_F(LobbyRepliesTest, AnUnreadableResultDigitIsReportedAndReachesNobody)
{
  TestLoginHandler login;
  for (const char* kind : {"loginresponce", "registerresponce"})
  {
    RecordingLog log({});
    // The text form is used here because the digit can be replaced in place by searching for its
    // key.
    MemoryWriter writer(false);
    if (std::string(kind) == "loginresponce")
      WriteCommand(writer.Writer(), CLoginResponse(1, login.Reference(), 0, 0, 42, 0));
    else
      WriteCommand(writer.Writer(), CRegisterResponse(1, login.Reference()));
    std::string text = writer.Bytes();
    const size_t digit = text.find("loginresult=1");
    // Stops the test if the key is not there, since replace would throw on a position of npos.
    ASSERT_NE(digit, std::string::npos) << text;
    // Thirteen is the length of "loginresult=1", so exactly the key and its digit are exchanged.
    text.replace(digit, 13, "loginresult=x");
    std::unique_ptr<ScriptReader> reader = MakeReader(text, false, "wire");
    std::unique_ptr<CCommand> command = ReadCommand(*reader);
    // Both outcomes are accepted, a reply that is not read and one that is read but does nothing.
    // What counts is the empty call list and the logged line.
    if (command != nullptr)
      command->Execute();
    EXPECT_TRUE(login.calls.empty()) << kind;
    bool reported = false;
    for (const SLoggedLine& line : log.Lines())
      reported = reported || line.text.find("Malformed") != std::string::npos;
    EXPECT_TRUE(reported) << kind;
  }
}

// Checks the list at both ends: which keys and strings are written, and what the handler receives.
TEST_F(LobbyRepliesTest, AChannelListCarriesNamesAndTypesOnlyAndNoListWhenThereIsNoChannel)
{
  TestChannelHandler channels;
  const std::string empty = Bytes(CChannelListReply());
  MemoryWriter text(false);
  // Writes the members alone, so the search does not meet anything WriteCommand puts around them.
  CChannelListReply().WriteMembers(text.Writer());
  EXPECT_EQ(text.Bytes().find("channellist"), std::string::npos);
  EXPECT_TRUE(Arrive(empty));

  auto ladder = std::make_shared<CMetaserverChannel>("Ladder", 1, false);
  std::unique_ptr<ScriptReader> settings = MakeReader("name = \"Ladder\" type = 1 password = \"door\"");
  settings->ReadObject(*ladder);
  // Makes sure the channel really holds the password. Without this the searches for "door" below
  // would pass even if the settings had not been read.
  ASSERT_EQ(ladder->GetPassword(), "door");
  const CChannelListReply list(0, 0, {ladder, std::make_shared<CMetaserverChannel>("war", 0, true)});
  EXPECT_EQ(WrittenMembers(list).find("door"), std::string::npos) << WrittenMembers(list);
  EXPECT_EQ(Bytes(list).find("door"), std::string::npos);
  EXPECT_TRUE(Arrive(Bytes(list)));
  // The empty reply still calls the handler, with no channels. In the second call the slash after
  // the type is followed by nothing: the password did not arrive.
  EXPECT_EQ(channels.calls, (std::vector<std::string>{"channels", "channels Ladder/1/ war/0/"}));
}

// Covers both ways a handler can be absent: the login handler existed and is gone, while channel
// and chat handlers are never made in this test.
TEST_F(LobbyRepliesTest, AReplyWhoseHandlerIsNotRegisteredIsDropped)
{
  CHandlerReference gone;
  {
    TestLoginHandler login;
    // The reference is a plain value that outlives the handler. The block ends the handler's life,
    // so the id in it names nobody afterwards.
    gone = login.Reference();
  }
  // Nothing to call: the replies read and do nothing.
  EXPECT_TRUE(Arrive(Bytes(CLoginResponse(1, gone, 0, 0, 42, 0))));
  EXPECT_TRUE(Arrive(Bytes(CChatUsersChange(true, "bob", "main"))));
  EXPECT_TRUE(Arrive(Bytes(CDistributeChat("hello", false))));
  EXPECT_TRUE(Arrive(Bytes(CChannelListReply())));
}
