// The game list reply on the client: each list kind reaches its own window through the binary wire form, a
// game's password travels only as whether it has one, and owning and non-owning lists and their copies keep
// the games alive exactly as long as their owners.
#include "lobby/gamelistreply.h"

#include "script/keywords.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
std::string Describe(const CLobbyGameList& games)
{
  std::string text;
  for (const CMetaserverGame* game : games)
  {
    text += " " + game->GetName().GetString() + "/" + game->GetCreator().GetString() + "/" +
            game->GetPassword().GetString() + "/";
    for (const CString& player : game->GetPlayers())
      text += player.GetString() + ",";
  }
  return text;
}

// The three listeners differ in the word put before the list, so a list delivered to the wrong one
// would be seen. None is passed to a command; being alive is what lets Execute reach them.
class TestSavedGames : public CSavedGameHandlerInterface
{
public:
  void OnSavedGameList(const CLobbyGameList& games) override { calls.push_back("saved" + Describe(games)); }
  std::vector<std::string> calls;
};

class TestGameList : public CGameHandlerInterface
{
public:
  void OnGameList(const CLobbyGameList& games) override { calls.push_back("all" + Describe(games)); }
  std::vector<std::string> calls;
};

class TestCollector : public CGameCollectorInterface
{
public:
  void OnUsersGames(const CLobbyGameList& games) override { calls.push_back("users" + Describe(games)); }
  std::vector<std::string> calls;
};

std::string Bytes(const CCommand& command, bool binary = true)
{
  MemoryWriter writer(binary);
  WriteCommand(writer.Writer(), command);
  return writer.Bytes();
}

// Reads the binary form only, while Bytes can write both.
std::unique_ptr<CCommand> Read(const std::string& bytes)
{
  std::unique_ptr<ScriptReader> reader = MakeReader(bytes, true, "wire");
  return ReadCommand(*reader);
}

// The stored form of a game password, as the server keeps it.
constexpr const char* STORED = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA";

// The two games belong to the fixture, and the replies under test merely point to them. They
// differ on purpose: one has a password and two players, the other has neither.
class GameListReplyTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    IdRegistry::SetIdBase(1, 0);
    GetCommandPrototypeTable().Register(std::make_unique<CGameListReply>());
    duel.AddPlayer("ann");
    duel.AddPlayer("bob");
  }
  void TearDown() override
  {
    GetCommandPrototypeTable().Clear();
    IdRegistry::Shutdown();
  }

  CMetaserverGame duel{1, 0x0100007Fu, 1638, "Duel", "ann", true, STORED, {2009, 3, 7, 9, 5}};
  CMetaserverGame open{3, 0x0200007Fu, 1638, "Open", "cid", false, "", {2009, 3, 8, 10, 0}};
};
} // namespace

TEST_F(GameListReplyTest, EachListKindReachesItsOwnWindowAndOtherKindsReachNone)
{
  TestSavedGames saved;
  TestGameList all;
  TestCollector users;
  // Kind 0 goes to the saved games, 1 to the full list and 2 to the user's games. Kind 7 has no
  // receiver: it is still read and executed, but adds no call.
  for (int32_t kind : {0, 1, 2, 7})
  {
    std::unique_ptr<CCommand> arrived = Read(Bytes(CGameListReply(0, 0, {&duel, &open}, false, kind)));
    ASSERT_NE(arrived, nullptr) << kind;
    arrived->Execute();
  }
  const std::string games = " Duel/ann/*/ann,bob, Open/cid//";
  // Comparing the whole vector also proves that the other three kinds left this listener alone.
  EXPECT_EQ(saved.calls, (std::vector<std::string>{"saved" + games}));
  EXPECT_EQ(all.calls, (std::vector<std::string>{"all" + games}));
  EXPECT_EQ(users.calls, (std::vector<std::string>{"users" + games}));
}

TEST_F(GameListReplyTest, AGamePasswordTravelsOnlyAsWhetherThereIsOne)
{
  const CGameListReply reply(0, 0, {&duel, &open}, false, CGameListReply::LIST_ALL);
  for (bool binary : {false, true})
  {
    const std::string bytes = Bytes(reply, binary);
    // Two separate pieces of the stored form are searched for, its scheme at the front and its
    // last part, so a form cut at either end would still be found.
    EXPECT_EQ(bytes.find("argon2id"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("aGFzaA"), std::string::npos) << bytes;
  }
  // The text form shows both outcomes: "*" for the game with a password and an empty value for the
  // one without.
  EXPECT_NE(Bytes(reply, false).find("password=\"*\""), std::string::npos) << Bytes(reply, false);
  EXPECT_NE(Bytes(reply, false).find("password=\"\""), std::string::npos) << Bytes(reply, false);
  // The server's own record keeps the stored form.
  EXPECT_EQ(duel.GetPassword(), STORED);
}

TEST_F(GameListReplyTest, AnEmptyListWritesNoListAndHandsTheReceiverAnEmptyOne)
{
  TestGameList all;
  const CGameListReply empty;
  // The command's own key is "gamelist" too: no second one for the list.
  const std::string text = Bytes(empty, false);
  // The search starts at 1 to step over the command's own key at the start of the text. The next
  // check, with one game in the list, shows that a second "gamelist" is found when there is one.
  EXPECT_EQ(text.find("gamelist", 1), std::string::npos) << text;
  EXPECT_NE(Bytes(CGameListReply(0, 0, {&open}), false).find("gamelist", 1), std::string::npos);
  std::unique_ptr<CCommand> arrived = Read(Bytes(empty));
  ASSERT_NE(arrived, nullptr);
  arrived->Execute();
  // The window is called with an empty list, not passed over, so it can clear what it shows. A
  // reply built without arguments goes to the full list.
  EXPECT_EQ(all.calls, (std::vector<std::string>{"all"}));
}

TEST_F(GameListReplyTest, AReadListOwnsItsGamesInOrderAndCopiesOutliveTheirOriginals)
{
  std::unique_ptr<CCommand> arrived = Read(Bytes(CGameListReply(0, 0, {&duel, &open}, false, 2)));
  ASSERT_NE(arrived, nullptr);
  // A cast to a reference throws on the wrong type, so no null check follows.
  auto& read = dynamic_cast<CGameListReply&>(*arrived);
  // The reply was sent as non-owning; reading creates new games, and those belong to the reply
  // that was read.
  EXPECT_TRUE(read.IsOwning());
  EXPECT_EQ(read.GetListKind(), 2);
  EXPECT_EQ(Describe(read.GetGames()), " Duel/ann/*/ann,bob, Open/cid//");
  EXPECT_EQ(read.GetGames()[0]->GetDateTime(), duel.GetDateTime());
  EXPECT_EQ(read.GetGames()[1]->GetType(), 3);

  // An owning reply's copy has games of its own, without their players, and keeps them when the original goes.
  std::unique_ptr<CCommand> copy = arrived->Clone("wire");
  // The original goes before the copy is looked at, so a copy that still pointed to its games
  // would fail here.
  arrived.reset();
  auto& owned = dynamic_cast<CGameListReply&>(*copy);
  EXPECT_TRUE(owned.IsOwning());
  EXPECT_EQ(owned.GetListKind(), 2);
  EXPECT_EQ(Describe(owned.GetGames()), " Duel/ann/*/ Open/cid//");

  // A non-owning reply and its copy leave the table's games alive.
  {
    // The inner block ends the reply and its copy before the player count below is taken.
    const CGameListReply table(0, 0, {&duel}, false, 1);
    std::unique_ptr<CCommand> tableCopy = table.Clone("server");
    EXPECT_FALSE(dynamic_cast<CGameListReply&>(*tableCopy).IsOwning());
    // The copy of a non-owning reply points to the same game: nothing was written out, so the
    // stored password and the players are still there, unlike in the owning copy above.
    EXPECT_EQ(Describe(dynamic_cast<CGameListReply&>(*tableCopy).GetGames()), " Duel/ann/" + std::string(STORED) +
                                                                                 "/ann,bob,");
  }
  // The game can still be used after both replies are gone, so neither of them deleted it.
  EXPECT_EQ(duel.GetPlayers().size(), 2u);
}

TEST_F(GameListReplyTest, AListCutShortOnTheWireIsDroppedAndTheWindowKeepsItsList)
{
  TestGameList window;
  // A complete list comes first, so the window has something to lose.
  std::unique_ptr<CCommand> first = Read(Bytes(CGameListReply(0, 0, {&open}, false, 1)));
  ASSERT_NE(first, nullptr);
  first->Execute();
  const std::string whole = Bytes(CGameListReply(0, 0, {&duel, &open}, false, 1));
  // Cuts at a quarter, half and three quarters, and one that lacks just the last byte: a message
  // must be complete to count, not merely readable for the most part.
  for (const size_t kept : {whole.size() / 4, whole.size() / 2, whole.size() * 3 / 4, whole.size() - 1})
  {
    CommandMessage message;
    message.bytes = CByteBlob(whole.data(), static_cast<uint32_t>(kept));
    message.sourceName = "wire";
    std::unique_ptr<CCommand> cut = ReadCommandFromMessage(message);
    EXPECT_EQ(cut, nullptr) << kept << " of " << whole.size() << " bytes";
    // Should a cut message be read after all, running it would add a call to the window and fail
    // the last check as well.
    if (cut != nullptr)
      cut->Execute();
  }
  EXPECT_EQ(window.calls, std::vector<std::string>{"all Open/cid//"});
}
