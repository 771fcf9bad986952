// The in-game lobby of a network game: the rows of the players awaited and arrived, the host's start and kick, the
// chat, a joining machine's view, and the permission the in-game screen takes from it.
#include "screens/ingamelobby/ingamelobby.h"

#include "commands/chatmessage.h"
#include "commands/setupcommands.h"
#include "config/settings.h"
#include "frontend/multiplayermenu.h"
#include "ingame/localplayersetup.h"
#include "gui/editbox.h"
#include "gui/textbuffer.h"
#include "net/session.h"
#include "script/version.h"
#include "source/screens/screenfixture.h"
#include "support/freeport.h"
#include "support/goldenimage.h"
#include "support/scriptedclock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class IngameLobbyTest : public NetworkScreenTest
{
protected:
  static CIngameLobby& Lobby(const CInGameScreen& screen) { return *screen.GetIngameLobby(); }
  static CLobbyHumanItem* Row(const CIngameLobby& lobby, int32_t index)
  {
    return dynamic_cast<CLobbyHumanItem*>(lobby.GetWindow()->GetListbox("multiplayer_list")->GetItem(index));
  }
  static int32_t RowCount(const CIngameLobby& lobby)
  {
    return lobby.GetWindow()->GetListbox("multiplayer_list")->GetItemCount();
  }
  static std::vector<std::string> ChatRows(const CIngameLobby& lobby)
  {
    std::vector<std::string> rows;
    const CGuiListbox* chat = lobby.GetWindow()->GetListbox("chatlog");
    for (int32_t index = 0; index < chat->GetItemCount(); ++index)
      rows.push_back(chat->GetItem(index)->GetWindow()->GetTextBox("messagelogtext")->GetText().GetStdString());
    return rows;
  }
  static std::string LastChatRow(const CIngameLobby& lobby)
  {
    const std::vector<std::string> rows = ChatRows(lobby);
    return rows.empty() ? std::string() : rows.back();
  }
  // The rows run together without blanks: without the game's fonts a line may wrap anywhere, and a wrap takes the
  // blank where it breaks.
  static std::string ChatText(const CIngameLobby& lobby)
  {
    std::string text;
    for (const std::string& row : ChatRows(lobby))
      for (const char c : row)
        if (c != ' ')
          text += c;
    return text;
  }
  static bool EndsWith(const std::string& text, const std::string& end)
  {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  }
  static CButton* Start(const CIngameLobby& lobby) { return lobby.GetWindow()->GetButton("start_button"); }
};
} // namespace

// The host waits for Bea with the start disabled and the game held: no pause by key, no AI; once she is here the
// start is normal; a stranger, or a second machine under her name, is turned away; her departure holds the start
// again.
TEST_F(IngameLobbyTest, TheHostWaitsForEveryListedPlayerAndTurnsStrangersAway)
{
  CInGameScreen& screen = LaunchNetworkGame();
  ASSERT_NE(screen.GetIngameLobby(), nullptr);
  CIngameLobby& lobby = Lobby(screen);
  EXPECT_TRUE(lobby.GetWindow()->IsVisible());
  ASSERT_EQ(RowCount(lobby), 2);
  EXPECT_FALSE(Row(lobby, 0)->GetKickButton()->IsVisible()) << "the host's own row";
  EXPECT_TRUE(Row(lobby, 1)->GetKickButton()->IsVisible());
  EXPECT_EQ(Row(lobby, 0)->GetShield()->GetState(), 0) << "the host is here";
  EXPECT_EQ(Row(lobby, 1)->GetShield()->GetState(), 3) << "Bea is awaited";
  EXPECT_EQ(lobby.GetAwaitedNames(), std::vector<CString>{"Bea"});
  EXPECT_EQ(Start(lobby)->GetState(), CIngameLobby::BUTTON_DISABLED);
  EXPECT_EQ(ChatRows(lobby).front(), "Waiting for the other players...");
  EXPECT_FALSE(screen.IsLobbyPermitting());
  EXPECT_FALSE(screen.IsLocalControlAllowed());
  EXPECT_TRUE(screen.IsPaused());

  Announce(lobby, "Bea", 2, true, 2);
  EXPECT_TRUE(lobby.GetAwaitedNames().empty());
  EXPECT_EQ(Row(lobby, 1)->GetShield()->GetState(), 0);
  EXPECT_EQ(LastChatRow(lobby), "All players are here.");
  Frame();
  EXPECT_EQ(Start(lobby)->GetState(), CIngameLobby::BUTTON_NORMAL);

  m_Log.Clear();
  Announce(lobby, "Bea", 2, true, 2);
  Announce(lobby, "Eve", 3, true, 3);
  Announce(lobby, "Bea", 4, true, 4);
  EXPECT_EQ(Lines(LOG_GAME, "Not valid player"),
            (std::vector<std::string>{"Not valid player Eve 3 arrived", "Not valid player Bea 4 arrived"}))
      << "Bea's own machine again is no stranger";
  EXPECT_EQ(RowCount(lobby), 2);
  EXPECT_EQ(State().FindPlayerByMachine(2).GetName(), "Bea");

  Announce(lobby, "Bea", 2, false, 1);
  EXPECT_EQ(lobby.GetAwaitedNames(), std::vector<CString>{"Bea"});
  EXPECT_FALSE(State().HasPlayerOfMachine(2)) << "a machine that left holds nothing";
  EXPECT_EQ(Row(lobby, 1)->GetShield()->GetState(), 3);
  Frame();
  EXPECT_EQ(Start(lobby)->GetState(), CIngameLobby::BUTTON_DISABLED);
}

// The host kicks Bea, who never came: her row and her entry go, Westmarch is the AI's; the start then runs the game
// on every machine, which closes the lobby and lets the game be played.
TEST_F(IngameLobbyTest, AKickedPlayersCountryGoesToTheAIAndTheStartClosesTheLobby)
{
  CInGameScreen& screen = LaunchNetworkGame();
  CIngameLobby& lobby = Lobby(screen);
  SClickAccess::Click(Row(lobby, 1)->GetKickButton());
  // The next frame removes the row; the removal runs in the frame after, then the host hands the country it freed to
  // the AI.
  Frame();
  EXPECT_EQ(RowCount(lobby), 1);
  EXPECT_TRUE(lobby.GetAwaitedNames().empty());
  EXPECT_EQ(LastChatRow(lobby), "All players are here.");
  Frame();
  EXPECT_FALSE(State().HasPlayerOfMachine(2));
  Frame();
  EXPECT_EQ(State().GetController(Tag("WMA")), 0);
  EXPECT_EQ(Start(lobby)->GetState(), CIngameLobby::BUTTON_NORMAL);

  SClickAccess::Click(Start(lobby));
  Frame();
  EXPECT_TRUE(lobby.IsFinished());
  EXPECT_FALSE(lobby.GetWindow()->IsVisible());
  EXPECT_TRUE(screen.IsLobbyPermitting());
  EXPECT_TRUE(screen.IsLocalControlAllowed());
}

// A line typed into the lobby's entry reaches its log as the player's, trimmed; a blank line is neither sent nor
// cleared. After the start no chat reaches the lobby.
TEST_F(IngameLobbyTest, TheChatShowsTrimmedTypedLinesKeepsBlankOnesAndStopsAtTheStart)
{
  CInGameScreen& screen = LaunchNetworkGame();
  CIngameLobby& lobby = Lobby(screen);
  CEditBox* edit = lobby.GetWindow()->GetEditBox("lobby_chat_edit");
  edit->Clear(" \t ");
  lobby.OnChatEnter();
  Frame();
  EXPECT_EQ(edit->GetBuffer().GetRawText(), " \t ");
  const size_t before = ChatRows(lobby).size();
  edit->Clear("  hello there ");
  lobby.OnChatEnter();
  EXPECT_EQ(edit->GetBuffer().GetRawText(), "");
  Frame();
  EXPECT_GT(ChatRows(lobby).size(), before);
  EXPECT_TRUE(EndsWith(ChatText(lobby), "\xA7Y" + m_PlayerName.GetStdString() + "\xA7!:hellothere")) << ChatText(lobby);

  CChatMessageCommand chat(std::make_unique<CStandardChatMessage>(CString("late"), CString("Bea")),
                           &State().GetChatBuffer(), CString());
  lobby.Finish();
  const size_t finished = ChatRows(lobby).size();
  chat.Execute();
  EXPECT_EQ(ChatRows(lobby).size(), finished);
}

// A joining machine shows no kick or start button, looks for the host while its session does not run, and stops
// for good once banned; deleted, it leaves the chat buffer, which goes on without it.
TEST_F(IngameLobbyTest, AJoiningMachineShowsNoHostButtonsAndStopsTryingOnceBanned)
{
  LaunchFromTheSetupRoom();
  State().AddPlayer(CPlayer("Bea", 2));
  CSession session("game", "10.0.0.1", SESSION_KIND_CLIENT, 1700, 8, 100, 200, CVersion("v1"));
  auto lobby = std::make_unique<CIngameLobby>(nullptr, m_Application->GetGui(), nullptr, &session,
                                              &State().GetChatBuffer(), CString("Bea"), nullptr);
  lobby->Open();
  ASSERT_EQ(RowCount(*lobby), 2);
  EXPECT_FALSE(Row(*lobby, 0)->GetKickButton()->IsVisible());
  EXPECT_FALSE(Row(*lobby, 1)->GetKickButton()->IsVisible());
  EXPECT_EQ(ChatText(*lobby), "Connecting...");
  lobby->Update();
  EXPECT_FALSE(Start(*lobby)->IsVisible());
  EXPECT_EQ(ChatText(*lobby), "Connecting...Lookingforthehost...");
  session.SetState(SESSION_BANNED);
  lobby->Update();
  EXPECT_EQ(ChatText(*lobby), "Connecting...Lookingforthehost...Youarebannedfromthisgame.");
  const size_t rows = ChatRows(*lobby).size();
  lobby->Update();
  EXPECT_EQ(ChatRows(*lobby).size(), rows) << "no attempt after the ban";
  lobby.reset();
  CChatMessageCommand chat(std::make_unique<CStandardChatMessage>(CString("still here"), CString("Bea")),
                           &State().GetChatBuffer(), CString());
  chat.Execute();
}

// The host of a network game: its lobby hosts a session of its own, on the in-game port under "ingame_session", which
// the pending game's record takes too; it is the game's session at once, in place of the setup room's, and carries
// the host's own announcement.
TEST_F(IngameLobbyTest, AHostsLobbyHostsTheGameOnASessionOfItsOwn)
{
  const uint16_t port = FreeUdpPort();
  GetSettings()->SetIngamePort(port);
  const CSessionConfiguration host("LobbySession", "localhost", 1638, "Ann's game", 0,
                                   CMultiplayerMenuView::HOSTED_GAME_TYPE, SESSION_KIND_HOST, 1, CVersion());
  CInGameScreen& screen = LaunchNetworkGame(&host);
  CIngameLobby& lobby = Lobby(screen);
  CSession* session = m_Application->GetSession();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(lobby.GetSession(), session);
  EXPECT_EQ(screen.GetSession(), session);
  EXPECT_EQ(session->GetName(), "ingame_session");
  EXPECT_EQ(session->GetKind(), SESSION_KIND_HOST);
  EXPECT_EQ(session->GetPort(), port);
  EXPECT_EQ(screen.GetLocalPlayerSetup().configuration.GetPort(), port);
  EXPECT_EQ(screen.GetLocalPlayerSetup().configuration.GetSessionName(), "ingame_session");
  EXPECT_EQ(Row(lobby, 0)->GetShield()->GetState(), 0) << "the host's announcement ran on its session";
  EXPECT_EQ(lobby.GetAwaitedNames(), std::vector<CString>{"Bea"});
}

// A joining machine's lobby tries to reach the host on a session of its own, on the in-game port, once its clock
// shows more than five seconds: no host answers, so "Looking for the host..." follows "Connecting...", the game keeps
// the session it had and the lobby makes a fresh one for the next attempt, five seconds after this one ended.
TEST_F(IngameLobbyTest, AJoiningMachinesLobbyLooksForTheHostEveryFiveSecondsOnASessionOfItsOwn)
{
  LaunchFromTheSetupRoom();
  State().AddPlayer(CPlayer("Bea", 2));
  const uint16_t port = FreeUdpPort();
  GetSettings()->SetIngamePort(port);
  CSession* gameSession = m_Application->GetSession();
  const CString gameSessionName = gameSession->GetName();
  CLocalPlayerSetup pending;
  pending.name = "Bea";
  pending.configuration = CSessionConfiguration("LobbySession", "127.0.0.1", 1638, "Ann's game", 0,
                                                CMultiplayerMenuView::CLIENT_TYPE, SESSION_KIND_CLIENT, 1, CVersion());
  double now = 0.0;
  auto lobby = std::make_unique<CIngameLobby>(nullptr, m_Application->GetGui(), nullptr, gameSession,
                                              &State().GetChatBuffer(), CString("Bea"),
                                              std::make_unique<ScriptedClock>(&now), &pending,
                                              [this](CSession* session) { m_Application->SetSession(session); });
  CSession* own = lobby->GetSession();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, gameSession);
  EXPECT_EQ(own->GetName(), "ingame_session");
  EXPECT_EQ(own->GetKind(), SESSION_KIND_CLIENT);
  EXPECT_EQ(own->GetConfiguration().GetPort(), port);
  EXPECT_EQ(pending.configuration.GetPort(), port);
  now = 5.0;
  lobby->Update();
  EXPECT_EQ(ChatText(*lobby), "Connecting...") << "no attempt before five seconds are past";
  now = 5.5;
  lobby->Update();
  EXPECT_EQ(ChatText(*lobby), "Connecting...Lookingforthehost...");
  EXPECT_FALSE(lobby->IsConnected());
  ASSERT_NE(lobby->GetSession(), nullptr);
  EXPECT_EQ(lobby->GetSession()->GetName(), "ingame_session") << "a fresh session of its own for the next attempt";
  EXPECT_EQ(lobby->GetSession()->GetKind(), SESSION_KIND_CLIENT);
  EXPECT_EQ(m_Application->GetSession(), gameSession);
  EXPECT_EQ(m_Application->GetSession()->GetName(), gameSessionName);
  now = 10.0;
  lobby->Update();
  EXPECT_EQ(ChatText(*lobby), "Connecting...Lookingforthehost...") << "the next attempt waits five seconds";
}

namespace
{
class IngameLobbyGLTest : public SdlClickTest<IngameLobbyTest>
{
};
} // namespace

// What the host sees: the lobby over the map with both rows, a wide chat line over several rows, and the start
// pressed with the mouse through SDL's queue once Bea is here, which leaves the map to play.
TEST_F(IngameLobbyGLTest, TheHostSeesThePlayersAndStartsTheGameWithTheMouse)
{
  CInGameScreen& screen = LaunchNetworkGame();
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/ingame_lobby_waiting.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  // A line wider than the log takes several rows, in order.
  const size_t before = ChatRows(Lobby(screen)).size();
  std::string wide;
  for (int word = 0; word < 30; ++word)
    wide += "word" + std::to_string(word) + " ";
  CChatMessageCommand chat(std::make_unique<CStandardChatMessage>(CString(wide.c_str()), CString("Bea")),
                           &State().GetChatBuffer(), CString());
  chat.Execute();
  const std::vector<std::string> rows = ChatRows(Lobby(screen));
  ASSERT_GT(rows.size(), before + 1);
  EXPECT_NE(rows[before].find("word0 "), std::string::npos);
  EXPECT_NE(rows.back().find("word29"), std::string::npos);
  Announce(Lobby(screen), "Bea", 2, true, 2);
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/ingame_lobby_all_here.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Start(Lobby(screen)))));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_TRUE(screen.IsLobbyPermitting());
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/ingame_lobby_started.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}
