// The user replies on the client: a list or a found user of kind 0 reaches the administration window, of kind 1 the
// game collector, of any other kind nobody, through the binary wire form; entries keep their ladder figures only
// when they have them.
#include "lobby/userlists.h"

#include "script/keywords.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The leading space lets list entries be joined without a separator, so a list of ann and bob
// reads " ann/2/in/0 bob/0/out/1/3/1012/1".
std::string Describe(const CMetaserverUserInfo& user)
{
  std::string text = " " + user.name.GetString() + "/" + std::to_string(user.type) + "/" +
                     (user.loggedIn ? "in" : "out") + "/" + std::to_string(user.status);
  // A score of -1 stands for no ladder figures. ann never gets a score in the fixture, and her
  // text ends after the status.
  if (user.score != -1)
    text += "/" + std::to_string(user.wins) + "/" + std::to_string(user.score) + "/" + std::to_string(user.rank);
  return text;
}

std::string Describe(const CLobbyUserList& users)
{
  std::string text;
  for (const CMetaserverUserInfo& user : users)
    text += Describe(user);
  return text;
}

class TestAdmin : public TAdminHandlerInterface
{
public:
  void OnUserList(const CLobbyUserList& users) override { calls.push_back("admin list" + Describe(users)); }
  void OnFoundUser(const CMetaserverUserInfo& user) override { calls.push_back("admin found" + Describe(user)); }
  std::vector<std::string> calls;
};

class TestCollector : public CGameCollectorInterface
{
public:
  void OnUsersGames(const CLobbyGameList&) override {}
  void OnUserList(const CLobbyUserList& users) override { calls.push_back("collector list" + Describe(users)); }
  void OnFoundUser(const CMetaserverUserInfo& user) override { calls.push_back("collector found" + Describe(user)); }
  std::vector<std::string> calls;
};

// The flag given to the writer and to the reader must agree: true here selects the binary form,
// while the empty list test writes with false to get searchable text.
std::unique_ptr<CCommand> ThroughTheWire(const CCommand& command)
{
  MemoryWriter writer(true);
  WriteCommand(writer.Writer(), command);
  std::unique_ptr<ScriptReader> reader = MakeReader(writer.Bytes(), true, "wire");
  return ReadCommand(*reader);
}

class UserRepliesTest : public ::testing::Test
{
protected:
  // The keyword table and the two command prototypes are set up before a test writes or reads a
  // reply.
  void SetUp() override
  {
    BuildKeywordTable();
    IdRegistry::SetIdBase(1, 0);
    GetCommandPrototypeTable().Register(std::make_unique<CAllUserList>());
    GetCommandPrototypeTable().Register(std::make_unique<CFindUserResponse>());
    ann.name = "ann";
    ann.type = 2;
    ann.loggedIn = true;
    bob.name = "bob";
    bob.status = 1;
    bob.started = bob.finished = bob.wins = bob.losses = bob.draws = 0;
    // Overwrites the zero just given by the chain above; the other four counters stay 0.
    bob.wins = 3;
    bob.score = 1012;
    bob.rank = 1;
  }
  void TearDown() override
  {
    GetCommandPrototypeTable().Clear();
    IdRegistry::Shutdown();
  }

  CMetaserverUserInfo ann;
  CMetaserverUserInfo bob;
};
} // namespace

TEST_F(UserRepliesTest, EachKindReachesItsOwnReceiverAndOtherKindsReachNone)
{
  // Nothing below hands these receivers to the commands; being alive while a command executes is
  // enough for them to be called.
  TestAdmin admin;
  TestCollector collector;
  for (uint8_t kind : {0, 1, 2})
  {
    // The casts give both pointers one type, which the braced list needs. Each pass of the loop
    // takes ownership of its own reply.
    for (const CCommand* reply : {static_cast<const CCommand*>(new CAllUserList(0, 0, {ann, bob}, kind)),
                                  static_cast<const CCommand*>(new CFindUserResponse(bob, 0, 0, kind))})
    {
      std::unique_ptr<const CCommand> owned(reply);
      std::unique_ptr<CCommand> arrived = ThroughTheWire(*reply);
      ASSERT_NE(arrived, nullptr) << int{kind};
      arrived->Execute();
    }
  }
  const std::string users = " ann/2/in/0 bob/0/out/1/3/1012/1";
  // Three kinds with two replies make six executions but four recorded calls, so kind 2 has
  // reached neither receiver.
  EXPECT_EQ(admin.calls, (std::vector<std::string>{"admin list" + users, "admin found bob/0/out/1/3/1012/1"}));
  EXPECT_EQ(collector.calls,
            (std::vector<std::string>{"collector list" + users, "collector found bob/0/out/1/3/1012/1"}));
}

TEST_F(UserRepliesTest, AnEmptyListWritesNoListAndAReceiverIsHandedAnEmptyOne)
{
  TestAdmin admin;
  const CAllUserList empty(0, 0, {}, 0);
  MemoryWriter text(false);
  WriteCommand(text.Writer(), empty);
  // The search needs the text form, where keywords are written as words.
  EXPECT_EQ(text.Bytes().find("userslist"), std::string::npos) << text.Bytes();
  std::unique_ptr<CCommand> arrived = ThroughTheWire(empty);
  ASSERT_NE(arrived, nullptr);
  arrived->Execute();
  // Describe adds nothing for an empty list, so the bare prefix proves the receiver was still
  // called.
  EXPECT_EQ(admin.calls, std::vector<std::string>{"admin list"});
}
