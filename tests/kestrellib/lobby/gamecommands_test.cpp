// The lobby's game commands as clients write and read them: an announcement carries its game and its flag, the
// server's answer reaches the client's game launcher with the game as clients are sent it, copies never share a
// game, and a game password travels only as its digest.
#include "lobby/gamecommands.h"

#include "script/keywords.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Binary is the default form. The text form serves where a test searches the output for a key or a
// value.
std::string Bytes(const CCommand& command, bool binary = true)
{
  MemoryWriter writer(binary);
  WriteCommand(writer.Writer(), command);
  return writer.Bytes();
}

// Reading relies on the prototypes that the fixture has registered.
std::unique_ptr<CCommand> Read(const std::string& bytes, bool binary = true)
{
  return ReadCommand(*MakeReader(bytes, binary, "wire"));
}

// No command is handed a launcher: it is enough that one is alive when Execute runs, and after it
// is gone no one is told. The scope of the local object in the test therefore matters.
class TestLauncher : public CGameLaunchInterface
{
public:
  void OnAnnounceDone(const CMetaserverGame& game) override
  {
    games.push_back(game.GetName().GetString() + "/" + std::to_string(game.GetIdentity()) + "/" +
                    game.GetPassword().GetString());
  }
  std::vector<std::string> games;
};

class GameCommandsTest : public ::testing::Test
{
protected:
  // The id base is set before the first command is built. The prototypes are moved out of the
  // temporary vector, so the table becomes their owner.
  void SetUp() override
  {
    BuildKeywordTable();
    IdRegistry::SetIdBase(1, 0);
    for (std::unique_ptr<CCommand>& prototype : MakePrototypes())
      GetCommandPrototypeTable().Register(std::move(prototype));
  }
  void TearDown() override
  {
    // Undone in reverse: the prototypes go before the registry is shut down.
    GetCommandPrototypeTable().Clear();
    IdRegistry::Shutdown();
  }
  static std::vector<std::unique_ptr<CCommand>> MakePrototypes()
  {
    std::vector<std::unique_ptr<CCommand>> prototypes;
    prototypes.push_back(std::make_unique<CAnnounceGame>());
    prototypes.push_back(std::make_unique<CAnnounceDone>());
    prototypes.push_back(std::make_unique<CRemoveGame>());
    prototypes.push_back(std::make_unique<CJoinGame>());
    return prototypes;
  }
  // Builds a new game at each call, owned by the caller. Its password is a digest from the start,
  // and the identity 12 is set by hand so that a test can recognise it.
  static std::unique_ptr<CMetaserverGame> Duel()
  {
    auto game = std::make_unique<CMetaserverGame>(2, 0x0100007Fu, 1638, "Duel", "ann", false,
                                                  MakeGamePasswordDigest("pw"), CLobbyDateTime{2009, 3, 7, 9, 5});
    game->AddPlayer("ann");
    game->SetIdentity(12);
    return game;
  }
};
} // namespace

TEST_F(GameCommandsTest, AnAnnouncementTravelsWithItsGameAndItsFlagAndACopyHasAGameOfItsOwn)
{
  // The flag is sent as false because a new command has it as true: a flag lost on the way would
  // show. The command takes over the game.
  const CAnnounceGame sent(Duel(), false, "ann", "secret");
  const std::unique_ptr<CCommand> read = Read(Bytes(sent));
  const auto* announce = dynamic_cast<const CAnnounceGame*>(read.get());
  ASSERT_NE(announce, nullptr);
  EXPECT_FALSE(announce->IsNewGame());
  EXPECT_EQ(announce->GetVerifiedUser(), "ann");
  EXPECT_EQ(announce->GetVerifiedPassword(), MakePasswordDigest("secret"));
  ASSERT_NE(announce->GetGame(), nullptr);
  EXPECT_EQ(announce->GetGame()->GetName(), "Duel");
  EXPECT_EQ(announce->GetGame()->GetIdentity(), 12);
  EXPECT_EQ(announce->GetGame()->GetPassword(), MakePasswordDigest("pw")) << "the host's digest, not '*'";
  EXPECT_EQ(announce->GetGame()->GetPlayers(), std::vector<CString>{"ann"});
  // Writing the command again also covers the fields that are not compared one by one.
  EXPECT_EQ(Bytes(*read), Bytes(sent)) << "read back equal";

  const std::unique_ptr<CCommand> copy = read->Clone("session");
  const auto* copied = dynamic_cast<const CAnnounceGame*>(copy.get());
  ASSERT_NE(copied->GetGame(), nullptr);
  // A copy sharing the game would have both commands hold the same one, so the pointers must
  // differ.
  EXPECT_NE(copied->GetGame(), announce->GetGame());
  EXPECT_EQ(copied->GetGame()->GetName(), "Duel");

  // The prototype holds no game and writes none; its flag is yes.
  const std::string text = Bytes(CAnnounceGame(), false);
  EXPECT_EQ(text.find("game"), std::string::npos) << text;
  EXPECT_TRUE(dynamic_cast<const CAnnounceGame&>(*Read(text, false)).IsNewGame());
}

TEST_F(GameCommandsTest, TheAnswerReachesTheLauncherWithTheGameAsClientsAreSentIt)
{
  const std::unique_ptr<CMetaserverGame> listed = Duel();
  // The answer gets a plain pointer, and the game stays with the test, which sends it again at the
  // end.
  std::unique_ptr<CCommand> read = Read(Bytes(CAnnounceDone(listed.get())));
  ASSERT_NE(read, nullptr);
  // With no launcher alive this does nothing, and it does not use the command up: the next Execute
  // still delivers the game.
  read->Execute();
  {
    TestLauncher launcher;
    read->Execute();
    // A copy outlives the command it was made from.
    std::unique_ptr<CCommand> copy = read->Clone("session");
    read.reset();
    copy->Execute();
    // An answer without a game tells nobody.
    Read(Bytes(CAnnounceDone()))->Execute();
    // Two entries, one from the command and one from its copy; the answer without a game adds
    // none. The password arrives as "*" although the listed game holds a digest.
    EXPECT_EQ(launcher.games, (std::vector<std::string>{"Duel/12/*", "Duel/12/*"}));
  }
  // No launcher any more: nothing happens.
  Read(Bytes(CAnnounceDone(listed.get())))->Execute();
}

TEST_F(GameCommandsTest, AJoinCarriesTheDigestOfTheTypedGamePasswordAndAWithdrawalItsKey)
{
  struct SCase
  {
    const char* typed;
    // The piece of text to look for: the quoted digest of "pw", while an empty password stays
    // empty and is not turned into a digest.
    std::string sent;
  };
  const SCase cases[] = {{"pw", "\"" + MakePasswordDigest("pw").GetString() + "\""}, {"", "password=\"\""}};
  for (const SCase& c : cases)
  {
    const std::string text = Bytes(CJoinGame("ann", false, c.typed, "bob", "secret"), false);
    EXPECT_NE(text.find(c.sent), std::string::npos) << text;
    EXPECT_EQ(text.find("\"pw\""), std::string::npos) << text;
    EXPECT_NE(text.find("game=\"ann\""), std::string::npos) << text;
    // Equal text also shows that reading does not digest the password a second time.
    EXPECT_EQ(Bytes(*Read(text, false), false), text) << "read back equal";
  }
  EXPECT_NE(Bytes(CRemoveGame(), false).find("game=\"0\""), std::string::npos) << "the prototype's key";
}
