// The lobby's request base: the digest made once from the password, the credentials on the wire in both forms,
// the sender check against the logged-in users with its "notconnected" answer, and the server notices reaching
// the client's handler.
#include "lobby/metaservercommand.h"
#include "lobby/metaserveruser.h"

#include "core/log.h"
#include "kestrellib/net/networktesting.h"
#include "kestrellib/net/sessiontesting.h"
#include "lobby/servernotices.h"
#include "script/keywords.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// A request of the lobby's shape, as the login request and its kin are.
class TestRequest : public CMetaserverCommand
{
public:
  // All arguments have defaults so that the fixture can register an empty request as the
  // prototype. The password passed in is plain; the base class turns it into the digest.
  TestRequest(const CString& user = CString(), const CString& password = CString(), uint32_t address = 0,
              uint16_t port = 0)
      : CMetaserverCommand(KEYWORD_REQUESTLOGIN, user, password, true, address, port)
  {
  }
  int32_t GetType() const override { return KEYWORD_REQUESTLOGIN; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
};

// The lobby server as the sender check reaches it.
class TestDirectory : public CMetaserverUserDirectory
{
public:
  // Gives a pointer into the map, or null for an unknown name. Entries of a std::map keep their
  // address when others are added, and the lookup tells upper from lower case, so "Ann" does not
  // find "ann".
  CMetaserverUser* FindUser(const CString& name) override
  {
    const auto found = users.find(name.GetString());
    return found != users.end() ? &found->second : nullptr;
  }
  std::map<std::string, CMetaserverUser> users;
};

// Records the notices in the order they come. Constructing it is enough for FindServerHandler to
// return it.
class TestServerHandler : public CServerInterface
{
public:
  void OnNotConnected() override { calls.push_back("notconnected"); }
  void OnMessageOfTheDay(const CString& text) override { calls.push_back("motd " + text.GetString()); }
  std::vector<std::string> calls;
};

std::string Bytes(const CCommand& command, bool binary)
{
  MemoryWriter writer(binary);
  WriteCommand(writer.Writer(), command);
  return writer.Bytes();
}

// Null when the bytes give no command. The reader's name "wire" becomes the source name of the
// command, which is where its answers would be sent.
std::unique_ptr<CCommand> ReadBack(const std::string& bytes, bool binary)
{
  std::unique_ptr<ScriptReader> reader = MakeReader(bytes, binary, "wire");
  return ReadCommand(*reader);
}

// Registers the request and the two notices as prototypes, so that ReadCommand can build them.
// Emptied after each test, as the table and the registry are shared by the process.
class MetaserverCommandTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    IdRegistry::SetIdBase(1, 0);
    GetCommandPrototypeTable().Register(std::make_unique<TestRequest>());
    GetCommandPrototypeTable().Register(std::make_unique<CNotConnected>());
    GetCommandPrototypeTable().Register(std::make_unique<CMotd>());
  }
  void TearDown() override
  {
    GetCommandPrototypeTable().Clear();
    IdRegistry::Shutdown();
  }
};
} // namespace

// Follows the digest through construction, cloning, writing and reading. Hashing it a second time
// anywhere on that way would give another value than the one expected.
TEST_F(MetaserverCommandTest, TheDigestIsMadeOnceAndTravelsUnchangedInBothForms)
{
  struct SCase
  {
    const char* password;
    const char* digest;
  };
  // The digests are written out and not computed with MakePasswordDigest, so a change in how they
  // are made fails here and does not slip through on both sides.
  const SCase cases[] = {
      {PREENTRY, "201a5b6905c4aed61f31b941097b8e4e"},
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"pw", "8fe4c11451281c094a6578e6ddbf5eed"},
  };
  for (const SCase& c : cases)
  {
    const TestRequest request(PREENTRY, c.password, 0x7F000001, 1635);
    EXPECT_EQ(request.GetVerifiedUser().GetString(), PREENTRY);
    EXPECT_EQ(request.GetVerifiedPassword().GetString(), c.digest) << c.password;
    EXPECT_TRUE(request.IsTargetAsynchronous());
    EXPECT_EQ(request.GetTickStamp(), CCommand::NO_TICKSTAMP);
    EXPECT_EQ(request.GetIdentity(), 0u);
    const std::unique_ptr<CCommand> clone = request.Clone("copy");
    // The clone copies the digest as it stands and does not pass it through the constructor that
    // hashes.
    EXPECT_EQ(static_cast<const TestRequest&>(*clone).GetVerifiedPassword().GetString(), c.digest);
    for (const bool binary : {false, true})
    {
      const std::unique_ptr<CCommand> read = ReadBack(Bytes(request, binary), binary);
      ASSERT_NE(read, nullptr) << binary;
      const auto& back = static_cast<const TestRequest&>(*read);
      EXPECT_EQ(back.GetVerifiedUser().GetString(), PREENTRY);
      EXPECT_EQ(back.GetVerifiedPassword().GetString(), c.digest) << "read, not hashed again";
      EXPECT_EQ(back.GetSourceName().GetString(), "wire");
    }
  }
  const std::string text = Bytes(TestRequest("ann", "pw"), false);
  // Compares positions in the text: the user has to be written before the digest.
  EXPECT_LT(text.find("verifieduser"), text.find("verifiedpass")) << text;
  // A string stands in quotes in the text form, so the password is searched for with its quotes.
  EXPECT_EQ(text.find("\"pw\""), std::string::npos) << "the plain password never travels";
}

namespace
{
// The lobby's session on the loopback address, entered under its name as the server's is, and a client that has
// joined it.
class SenderCheckTest : public MetaserverCommandTest
{
protected:
  // The base part comes first, as the session and the client already exchange messages below. When
  // an ASSERT fails here, the test body is skipped but TearDown still runs.
  void SetUp() override
  {
    MetaserverCommandTest::SetUp();
    ASSERT_TRUE(InitializeNetwork());
    m_Session = std::make_unique<CSession>("lobby", "127.0.0.1", SESSION_KIND_METASERVER, 0, 10000, 0, 0,
                                           CVersion("test"));
    // An answer finds its session by the source name of the request, so the session has to be
    // known to the registry as "lobby".
    IdRegistry::RegisterSession("lobby", m_Session.get());
    m_Client.StartConnect(m_Session->GetPort());
    ASSERT_TRUE(Pump([&] { return m_Client.m_Connected; }));
    // The connect message can go out only once the connection stands, hence the wait before it.
    // The second wait lets the session's messages to the client come in before a test starts
    // sending.
    m_Client.SendMessage(SESSION_MESSAGE_CONNECT, 0);
    ASSERT_TRUE(Pump([&] { return m_Client.Messages().size() >= 2; }));
  }
  void TearDown() override
  {
    // The registry holds a bare pointer to the session, so the name is taken out while the session
    // still exists. The base part goes last because it shuts the registry down.
    IdRegistry::UnregisterName("lobby", m_Session.get());
    m_Session.reset();
    MetaserverCommandTest::TearDown();
  }

  // Lets both ends work in turn until the condition holds, and answers false if it never does.
  // Driving only one end would leave the other's messages lying.
  bool Pump(const std::function<bool()>& done)
  {
    return nettest::WaitUntil(done, [&]
    {
      m_Session->ExecuteCommands();
      m_Client.Pump();
    });
  }
  // The request as the server takes it from its session: read, its target the connection it came by.
  std::unique_ptr<CCommand> Arrive(const CByteBlob& bytes)
  {
    EXPECT_TRUE(m_Client.Send(0, bytes));
    std::vector<CommandMessage> messages;
    // The condition itself takes the messages, so they land in the vector during the wait. If none
    // comes the check fails and null is returned, which callers test with ASSERT_NE.
    EXPECT_TRUE(Pump([&] { m_Session->TakeCommandMessages(messages); return !messages.empty(); }));
    return messages.empty() ? nullptr : ReadCommandFromMessage(messages[0]);
  }
  // Answers reach the client in order: a "motd" posted after the check, known to come, marks that nothing else
  // came before it.
  std::vector<int32_t> AnswersAfter(const CMetaserverCommand& request, const std::function<void()>& check)
  {
    // The client keeps the commands of earlier cases, so only those from this index on belong to
    // the present check.
    const size_t before = m_Client.Commands().size();
    check();
    EXPECT_TRUE(request.PostAnswer(std::make_unique<CMotd>("marker")));
    const auto marked = [&]
    {
      // The size has to grow as well: the last command of the case before is a "motd" too, and
      // would end the wait at once.
      const std::vector<std::unique_ptr<CCommand>> commands = m_Client.Commands();
      return commands.size() > before && commands.back()->GetType() == KEYWORD_MOTD;
    };
    EXPECT_TRUE(Pump(marked));
    std::vector<int32_t> types;
    const std::vector<std::unique_ptr<CCommand>> commands = m_Client.Commands();
    // Stops one short of the end to leave out the marker. With 3 commands before and 5 now, only
    // index 3 is an answer to the check; with 4 now, there was none.
    for (size_t i = before; i + 1 < commands.size(); ++i)
      types.push_back(commands[i]->GetType());
    return types;
  }

  // Declared first, so it is built before the session and the client and destroyed after them.
  nettest::CClockSystem m_System;
  std::unique_ptr<CSession> m_Session;
  nettest::CRawPeer m_Client;
};
} // namespace

// Each case sends a request with a chosen user and digest over the connection and compares the
// verdict, the answers sent back and the idle time of the user.
TEST_F(SenderCheckTest, TheSenderCheckPassesOnlyTheLoggedInUsersOwnDigest)
{
  // The directory is not handed to the request: VerifySender finds it by itself while it exists.
  TestDirectory server;
  // Builds the user in place inside the map, from the name and the digest, so no user has to be
  // copied or moved.
  server.users.emplace(std::piecewise_construct, std::forward_as_tuple("ann"),
                       std::forward_as_tuple("ann", MakePasswordDigest("pw")));
  const std::string right = MakePasswordDigest("pw").GetString();
  struct SCase
  {
    const char* name;
    const char* user;
    std::string digest;
    bool passes;
    std::vector<int32_t> answers;
  };
  // Only a known user with a wrong digest is told "notconnected"; an unknown name gets no answer
  // at all, and "Ann" counts as unknown. The digest has to match in full and in case, so neither
  // upper-case digits nor its first ten characters pass.
  const SCase cases[] = {
      {"unknown user", "bob", right, false, {}},
      {"upper-case digits", "ann", "8FE4C11451281C094A6578E6DDBF5EED", false, {KEYWORD_NOTCONNECTED}},
      {"ten characters", "ann", "8fe4c11451", false, {KEYWORD_NOTCONNECTED}},
      {"name in another case", "Ann", right, false, {}},
      {"right digest", "ann", right, true, {}},
  };
  for (const SCase& c : cases)
  {
    // Set anew for each case, because a passed check puts the idle time back to 0. A refused one
    // must leave the 40.
    server.users.at("ann").SetIdleSeconds(40);
    std::string wire = Bytes(TestRequest(c.user, "pw"), false);
    // The constructor hashes whatever password it gets, so another digest can only be put in by
    // editing the text form. That text is read back into a command, which is then written as bytes
    // and sent.
    wire.replace(wire.find(right), right.size(), c.digest);
    const std::unique_ptr<CCommand> written = ReadBack(wire, false);
    ASSERT_NE(written, nullptr) << c.name;
    const std::unique_ptr<CCommand> request = Arrive(WriteCommandBytes(*written));
    ASSERT_NE(request, nullptr) << c.name;
    // The request was made without an address or port. Its target is the port of the client, which
    // shows that it is taken from the connection.
    EXPECT_EQ(request->GetTargetPort(), m_Client.GetPort());
    // Starts as the opposite of what is expected, so a check that was never run cannot pass as a
    // right one.
    bool passed = !c.passes;
    const auto& received = static_cast<const CMetaserverCommand&>(*request);
    EXPECT_EQ(AnswersAfter(received, [&] { passed = received.VerifySender(); }), c.answers) << c.name;
    EXPECT_EQ(passed, c.passes) << c.name;
    EXPECT_EQ(server.users.at("ann").GetIdleSeconds(), c.passes ? 0 : 40) << c.name;
  }
}

// The user is known and the digest is wrong, the case that is normally answered. The source name
// matches no session, so the answer has nowhere to go: PostAnswer says false, and the sender check
// still refuses.
TEST_F(MetaserverCommandTest, AnAnswerWhoseSessionIsGoneIsDropped)
{
  TestDirectory server;
  server.users.emplace(std::piecewise_construct, std::forward_as_tuple("ann"),
                       std::forward_as_tuple("ann", MakePasswordDigest("pw")));
  TestRequest request("ann", "other");
  request.SetSourceName("closed session");
  EXPECT_FALSE(request.VerifySender());
  EXPECT_FALSE(request.PostAnswer(std::make_unique<CMotd>("hello")));
}

// Executes both notices first without a handler and then with one. Each time the command is read
// anew from the same bytes.
TEST_F(MetaserverCommandTest, NoticesReachTheServerHandlerWhenThereIsOne)
{
  // The escape ends at the Y, which is no hexadecimal digit, so this is the single byte 0xA7
  // followed by "Y back". It has to come through unchanged although it lies outside ASCII.
  const std::string motd = Bytes(CMotd("Welcome \xA7Y back"), true);
  const std::string notConnected = Bytes(CNotConnected(), true);
  // Nothing registered under the handler's id: both do nothing.
  ReadBack(motd, true)->Execute();
  ReadBack(notConnected, true)->Execute();

  TestServerHandler handler;
  EXPECT_EQ(FindServerHandler(), &handler);
  std::unique_ptr<CCommand> read = ReadBack(motd, true);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->IsControlCommand());
  EXPECT_TRUE(read->IsValid());
  read->Execute();
  ReadBack(notConnected, true)->Execute();
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"motd Welcome \xA7Y back", "notconnected"}));
  EXPECT_EQ(Bytes(CNotConnected(), false).find("chattext"), std::string::npos);
}

// Sends refused requests and a damaged one through the code that logs and reports, then searches
// everything it put out for the password and for its digest.
TEST_F(MetaserverCommandTest, NeitherAPasswordNorItsDigestReachesTheLogOrStandardError)
{
  // Every category's lines.
  RecordingLog log;
  testing::internal::CaptureStderr();
  TestDirectory server;
  server.users.emplace(std::piecewise_construct, std::forward_as_tuple("ann"),
                       std::forward_as_tuple("ann", MakePasswordDigest("pw")));
  // Gives the refusals a session to be answered through; the source name set below must match its
  // name.
  std::unique_ptr<CSession> session = MakeLocalSession("lobby");
  // The two users take the two ways a request is refused: "ann" is known but has another digest,
  // "bob" is not known.
  for (const char* user : {"ann", "bob"})
  {
    std::unique_ptr<CCommand> read = ReadBack(Bytes(TestRequest(user, "hunter2"), true), true);
    ASSERT_NE(read, nullptr);
    read->SetSourceName("lobby");
    static_cast<CMetaserverCommand&>(*read).VerifySender();
  }
  // A request cut short is reported by the reader, with whatever it held.
  std::string text = Bytes(TestRequest("ann", "hunter2"), false);
  // Without its last three characters the text form is incomplete. The result is not used, since
  // only what the reader prints and logs about it matters.
  ReadBack(text.substr(0, text.size() - 3), false);
  // Comes before the capture ends and the log is searched, so that anything put out while the
  // answers are taken is covered too.
  TakeDueCommands(*session);
  const std::string errors = testing::internal::GetCapturedStderr();
  // This is the digest the requests carried, not the one stored for "ann", which was made from
  // "pw".
  const std::string digest = MakePasswordDigest("hunter2").GetString();
  for (const SLoggedLine& line : log.Lines())
  {
    EXPECT_EQ(line.text.find("hunter2"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(digest), std::string::npos) << line.text;
  }
  EXPECT_EQ(errors.find("hunter2"), std::string::npos);
  EXPECT_EQ(errors.find(digest), std::string::npos);
}
