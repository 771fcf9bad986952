// A stored game fetched back on both engines, over the loopback: the request's game answered with the bytes stored
// under its identity (to start it again, or collected), none for an identity without a row or a text that is no
// Base64, nothing after a database failure.
#include "lobbyclients.h"

#include "core/log.h"
#include "lobby/storedgames.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

constexpr const char* ACCOUNT = "secret";

class StoredGamesTest : public LobbyClientsTest
{
protected:
  void Make()
  {
    MakeApplication();
    m_Application->AddUser(std::make_unique<CMetaserverUser>("ann", MakePasswordDigest(ACCOUNT), 1,
                                                             m_Clients[0].address, m_Clients[0].port));
    Replies();
  }
  void Store(int32_t id, const std::string& text)
  {
    m_Connection->Query(
        {"INSERT INTO corvane_stored_games (id, games) VALUES (?, ?)", {CString(std::to_string(id).c_str()), CString(text.c_str())}});
  }
  static CMetaserverGame Game(int32_t id)
  {
    CMetaserverGame game(1, 0, 1638, "Duel", "ann", true, "*", {2009, 3, 7, 9, 5});
    game.SetIdentity(id);
    return game;
  }
  // The game of the one reply of the kind client A received for the request; null without one.
  template <typename Reply> const CMetaserverGame* Ask(const CCommand& request)
  {
    Send(m_Clients[0], request);
    Replies();
    m_Received = m_Clients[0].peer.Commands();
    const CMetaserverGame* answered = nullptr;
    int count = 0;
    for (size_t i = m_Seen; i < m_Received.size(); ++i)
      if (const auto* reply = dynamic_cast<const Reply*>(m_Received[i].get()))
      {
        answered = &reply->GetGame();
        ++count;
      }
    m_Seen = m_Received.size();
    return count == 1 ? answered : nullptr;
  }
  static std::string Bytes(const CMetaserverGame& game)
  {
    const CByteBlob* data = game.GetGameData();
    return data == nullptr ? "" : std::string(reinterpret_cast<const char*>(data->GetData()), data->GetSize());
  }

  std::vector<std::unique_ptr<CCommand>> m_Received;
  size_t m_Seen = 0;
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, StoredGamesTest, ::testing::ValuesIn(LOBBY_ENGINES));

TEST_P(StoredGamesTest, TheGameIsAnsweredWithTheBytesStoredUnderItsIdentity)
{
  Make();
  Store(5, "c2F2ZWQ=");   // "saved": a last group with one "="
  Store(6, "c2F2ZQ==");   // "save": with two
  Store(7, "not base64!");
  const CMetaserverGame five = Game(5);
  const CMetaserverGame* own = Ask<CStartOwnGame>(CRequestStartOwnGame(&five, "ann", ACCOUNT));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(Bytes(*own), "saved");
  EXPECT_EQ(own->GetName(), "Duel");
  EXPECT_EQ(own->GetCreator(), "ann");
  EXPECT_EQ(own->GetIdentity(), 5);
  EXPECT_TRUE(own->IsLadder());
  EXPECT_EQ(own->GetDateTime(), (CLobbyDateTime{2009, 3, 7, 9, 5}));

  // Collected, with data of its own that the stored bytes replace.
  CMetaserverGame six = Game(6);
  six.SetGameData(std::make_unique<CByteBlob>("mine", 4));
  const CMetaserverGame* collected = Ask<CSendGame>(CRequestGame(&six, "ann", ACCOUNT));
  ASSERT_NE(collected, nullptr);
  EXPECT_EQ(Bytes(*collected), "save");

  // No row, or a text that is no Base64: the game without bytes, the second with one line.
  RecordingLog log({LOG_METASERVER});
  const CMetaserverGame eight = Game(8);
  const CMetaserverGame* none = Ask<CStartOwnGame>(CRequestStartOwnGame(&eight, "ann", ACCOUNT));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(Bytes(*none), "");
  EXPECT_EQ(log.TrimmedTexts(), Lines{});
  const CMetaserverGame seven = Game(7);
  const CMetaserverGame* bad = Ask<CSendGame>(CRequestGame(&seven, "ann", ACCOUNT));
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(Bytes(*bad), "");
  EXPECT_EQ(log.TrimmedTexts(), Lines{"The stored data of game 7 are not Base64 text."});
}

TEST_P(StoredGamesTest, ADatabaseFailureOrAFailedSenderCheckIsAnsweredNothing)
{
  Make();
  const CMetaserverGame five = Game(5);
  EXPECT_EQ(Ask<CStartOwnGame>(CRequestStartOwnGame(&five, "ann", "wrong")), nullptr);
  m_Connection->Query("DROP TABLE corvane_stored_games");
  RecordingLog log({LOG_METASERVER});
  EXPECT_EQ(Ask<CStartOwnGame>(CRequestStartOwnGame(&five, "ann", ACCOUNT)), nullptr);
  EXPECT_EQ(Ask<CSendGame>(CRequestGame(&five, "ann", ACCOUNT)), nullptr);
  EXPECT_EQ(log.TrimmedTexts(), (Lines{"User annFailed to start own game 5",
                                       "Query: SELECT * FROM corvane_stored_games WHERE id = ?",
                                       "User annFailed to collect game 5",
                                       "Query: SELECT * FROM corvane_stored_games WHERE id = ?"}));
}
