// Two programs on one machine, each under an X server of its own, meet in the network game's setup room over the
// loopback: one hosts through the network menu, the other joins it by address, on a port reserved for the test. Both list
// both players, a chat line typed on either reaches both, the host kicks and bans, and each side hears of the other's
// end.
#include "programonscreen.h"

#include "support/freeport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{
// The main menu's network button; the network menu's player name, join-by-address and host buttons; the naming
// window's text and its confirming button (interface/temp_frontend.gui).
constexpr SRect NETWORK_BUTTON{448, 244, 128, 32};
constexpr SRect PLAYER_NAME{362, 160, 300, 20};
constexpr SRect JOIN_ADDRESS_BUTTON{448, 428, 128, 32};
constexpr SRect HOST_BUTTON{448, 472, 128, 32};
constexpr SRect NAMING_EDIT{362, 330, 300, 20};
constexpr SRect NAMING_OK_BUTTON{362, 370, 128, 32};
// The connect window's lines.
constexpr SRect CONNECT_LINES{362, 160, 300, 100};
// The setup room: the count and the players' list (rows of 54 pixels, the kick and ban buttons of the second row at
// its right end), the chat log and its line, and the centred dialog of a removed player with its agree button.
constexpr SRect PLAYERS{708, 56, 300, 100};
constexpr SRect KICK_SECOND{968, 144, 16, 16};
constexpr SRect BAN_SECOND{988, 144, 16, 16};
constexpr SRect CHAT_LOG{300, 600, 424, 96};
constexpr SRect CHAT_EDIT{300, 704, 424, 20};
constexpr SRect DIALOG{312, 264, 400, 240};
// The option window (interface/options.gui): the difficulty's and the diplomacy switch's next buttons.
constexpr SRect OPTIONS{12, 400, 292, 168};
constexpr SRect DIFFICULTY_NEXT{288, 404, 16, 16};
constexpr SRect DIPLOMACY_NEXT{288, 452, 16, 16};
// The nation panel, and a point of the map over Eastgate.
constexpr SRect NATION_PANEL{740, 384, 268, 208};
constexpr int EASTGATE_X = 545;
constexpr int EASTGATE_Y = 440;
constexpr SRect DIALOG_AGREE{352, 460, 64, 32};

// A sanitized build's start and its frames on a machine that runs other builds take their time.
constexpr auto START_BOUND = std::chrono::minutes(3);
// A frame of the other program and the loopback's round trip; a peer that ended without a word is given up after
// the transport's longest timeout, half a minute.
constexpr auto SHOWN_BOUND = std::chrono::seconds(60);

class RoomTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (!m_Host.FindProgram() || !m_Client.FindProgram())
      GTEST_SKIP() << "the program is not built";
    ASSERT_NO_FATAL_FAILURE(m_Host.Open());
    ASSERT_NO_FATAL_FAILURE(m_Client.Open());
  }
  void TearDown() override
  {
    m_Client.Close(HasFailure());
    m_Host.Close(HasFailure());
  }

  // The program started and its main menu drawn; menu: its picture.
  void Start(CProgramOnScreen& program, SImage& menu)
  {
    program.StartGame(KESTREL_DATA_DIR, {"-port", std::to_string(m_Port.Get())});
    ASSERT_NO_FATAL_FAILURE(program.WaitForTheMenu(START_BOUND, menu));
  }

  // The pointer onto the box, a click, and the text typed over what it held.
  static void TypeInto(CProgramOnScreen& program, const SRect& box, const std::string& text)
  {
    program.ClickAt(box.x + box.width / 2, box.y + box.height / 2);
    program.m_Display->TapKey(XK_End);
    program.m_Display->EraseBackwards(20);
    program.m_Display->TypeText(text);
  }

  // From the main menu into the network menu, the player's name typed in.
  static void OpenNetworkMenu(CProgramOnScreen& program, const SImage& menu, const std::string& player)
  {
    ASSERT_NO_FATAL_FAILURE(program.ClickButton(NETWORK_BUTTON, "Network", program.Crop(menu, NETWORK_BUTTON)));
    ASSERT_TRUE(program.WaitForChange(HOST_BUTTON, menu)) << "the network menu did not open";
    TypeInto(program, PLAYER_NAME, player);
  }

  // The host's road: the network menu, Host, the game's name, and its room.
  void Host(const SImage& menu)
  {
    ASSERT_NO_FATAL_FAILURE(OpenNetworkMenu(m_Host, menu, "Anna"));
    const SImage network = m_Host.CaptureWindow();
    ASSERT_NO_FATAL_FAILURE(m_Host.ClickButton(HOST_BUTTON, "Host", m_Host.Crop(network, HOST_BUTTON)));
    ASSERT_TRUE(m_Host.WaitForChange(NAMING_OK_BUTTON, network)) << "the naming window did not open";
    m_Host.m_Display->TypeText("Evening");
    const SImage naming = m_Host.CaptureWindow();
    ASSERT_NO_FATAL_FAILURE(m_Host.ClickButton(NAMING_OK_BUTTON, "the naming window's Host",
                                               m_Host.Crop(naming, NAMING_OK_BUTTON)));
    m_Host.m_Display->MovePointer(m_Host.ScreenX(IDLE_X), m_Host.ScreenY(IDLE_Y));
    m_Host.ExpectWindowBecomes("endtoend/room_host_alone.png", &PLAYERS, SHOWN_BOUND);
    // No later step can pass without the room: each of their waits would only sit out its bound.
    ASSERT_FALSE(HasFailure()) << "the host's room did not open";
  }

  // The client's road from the network menu: join by address, the loopback typed in, and the confirming click. Where
  // the connection leads is the caller's to see.
  void Join(const SImage& network)
  {
    ASSERT_NO_FATAL_FAILURE(
        m_Client.ClickButton(JOIN_ADDRESS_BUTTON, "Join by address", m_Client.Crop(network, JOIN_ADDRESS_BUTTON)));
    ASSERT_TRUE(m_Client.WaitForChange(NAMING_OK_BUTTON, network)) << "the naming window did not open";
    TypeInto(m_Client, NAMING_EDIT, "127.0.0.1");
    const SImage naming = m_Client.CaptureWindow();
    ASSERT_NO_FATAL_FAILURE(m_Client.ClickButton(NAMING_OK_BUTTON, "the naming window's Join",
                                                 m_Client.Crop(naming, NAMING_OK_BUTTON)));
    m_Client.m_Display->MovePointer(m_Client.ScreenX(IDLE_X), m_Client.ScreenY(IDLE_Y));
  }

  // Both rooms list both players: the host's row of the client has the kick and ban buttons, the client's rows none.
  // The steps after it need both players there.
  void ExpectBothInTheRoom()
  {
    m_Host.ExpectWindowBecomes("endtoend/room_host_two_players.png", &PLAYERS, SHOWN_BOUND);
    m_Client.ExpectWindowBecomes("endtoend/room_client_two_players.png", &PLAYERS, SHOWN_BOUND);
    ASSERT_FALSE(HasFailure()) << "the rooms do not list both players";
  }

  // Both programs started, one hosting, the other joined as "Bea": both rooms list both players.
  void MeetInTheRoom()
  {
    SImage hostMenu, clientMenu;
    ASSERT_NO_FATAL_FAILURE(Start(m_Host, hostMenu));
    ASSERT_NO_FATAL_FAILURE(Start(m_Client, clientMenu));
    ASSERT_NO_FATAL_FAILURE(Host(hostMenu));
    ASSERT_NO_FATAL_FAILURE(OpenNetworkMenu(m_Client, clientMenu, "Bea"));
    ASSERT_NO_FATAL_FAILURE(Join(m_Client.CaptureWindow()));
    ASSERT_NO_FATAL_FAILURE(ExpectBothInTheRoom());
  }

  // The removed client's dialog agreed to: the room and the network menu close, the main menu is back, and the
  // network menu opens again with the player's name.
  void LeaveThroughTheDialog()
  {
    const SImage dialog = m_Client.CaptureWindow();
    ASSERT_NO_FATAL_FAILURE(
        m_Client.ClickButton(DIALOG_AGREE, "the dialog's agree button", m_Client.Crop(dialog, DIALOG_AGREE)));
    m_Client.m_Display->MovePointer(m_Client.ScreenX(IDLE_X), m_Client.ScreenY(IDLE_Y));
    const SImage menu = m_Client.ExpectWindowBecomes("endtoend/menu_play_1280x1024.png",
                                                     &PLAY_BUTTON_FACE, SHOWN_BOUND);
    ASSERT_NO_FATAL_FAILURE(OpenNetworkMenu(m_Client, menu, "Bea"));
  }

  static void Say(CProgramOnScreen& program, const std::string& text) { program.SayInto(CHAT_EDIT, text); }
  // A person's click on the button as the window shows it now, and the pointer away again.
  static void Press(CProgramOnScreen& program, const SRect& button, const char* name)
  {
    const SImage now = program.CaptureWindow();
    ASSERT_NO_FATAL_FAILURE(program.ClickButton(button, name, program.Crop(now, button)));
    program.m_Display->MovePointer(program.ScreenX(IDLE_X), program.ScreenY(IDLE_Y));
  }

  CProgramOnScreen m_Host{SScreen{"Host", 1280, 1024, false}, "room_host"};
  CProgramOnScreen m_Client{SScreen{"Client", 1280, 1024, false}, "room_client"};
  // For the test's life: the host binds it a minute or more after it was chosen.
  const CReservedPort m_Port;
};
} // namespace

TEST_F(RoomTest, TwoProgramsListBothPlayersShareTheChatAndTheHostKicksAndBans)
{
  ASSERT_NO_FATAL_FAILURE(MeetInTheRoom());

  // A blank line sends nothing: the next line follows the first in both logs.
  ASSERT_NO_FATAL_FAILURE(Say(m_Client, "Hello there"));
  ASSERT_NO_FATAL_FAILURE(Say(m_Client, "   "));
  ASSERT_NO_FATAL_FAILURE(Say(m_Host, "Welcome"));
  m_Host.ExpectWindowBecomes("endtoend/room_host_chat.png", &CHAT_LOG, SHOWN_BOUND);
  m_Client.ExpectWindowBecomes("endtoend/room_client_chat.png", &CHAT_LOG, SHOWN_BOUND);

  // Kicked: the host's list drops the row and its chat says so; the client, cut off, says so in its chat and in a
  // dialog, and stays in the room until the dialog's agree button takes it back to the network menu.
  const SImage both = m_Host.CaptureWindow();
  ASSERT_NO_FATAL_FAILURE(m_Host.ClickButton(KICK_SECOND, "the kick button", m_Host.Crop(both, KICK_SECOND)));
  m_Host.m_Display->MovePointer(m_Host.ScreenX(IDLE_X), m_Host.ScreenY(IDLE_Y));
  m_Host.ExpectWindowBecomes("endtoend/room_host_alone.png", &PLAYERS, SHOWN_BOUND);
  m_Host.ExpectWindowBecomes("endtoend/room_host_kicked.png", &CHAT_LOG, SHOWN_BOUND);
  m_Client.ExpectWindowBecomes("endtoend/room_client_kicked.png", &DIALOG, SHOWN_BOUND);
  m_Client.ExpectWindowBecomes("endtoend/room_client_kicked_chat.png", &CHAT_LOG, SHOWN_BOUND);
  ASSERT_NO_FATAL_FAILURE(LeaveThroughTheDialog());

  // A kicked player may come back; a banned one may not.
  ASSERT_NO_FATAL_FAILURE(Join(m_Client.CaptureWindow()));
  ASSERT_NO_FATAL_FAILURE(ExpectBothInTheRoom());
  const SImage again = m_Host.CaptureWindow();
  const SImage inTheRoom = m_Client.CaptureWindow();
  ASSERT_NO_FATAL_FAILURE(m_Host.ClickButton(BAN_SECOND, "the ban button", m_Host.Crop(again, BAN_SECOND)));
  m_Host.m_Display->MovePointer(m_Host.ScreenX(IDLE_X), m_Host.ScreenY(IDLE_Y));
  m_Host.ExpectWindowBecomes("endtoend/room_host_alone.png", &PLAYERS, SHOWN_BOUND);
  // The client is cut off as a kicked one is; it learns of the ban when it tries again.
  ASSERT_TRUE(m_Client.WaitForChange(DIALOG, inTheRoom, SHOWN_BOUND)) << "no dialog after the ban";
  // The first changed frame may not yet be the whole dialog: the agree button's look is taken from the finished one.
  m_Client.ExpectWindowBecomes("endtoend/room_client_kicked.png", &DIALOG, SHOWN_BOUND);
  ASSERT_NO_FATAL_FAILURE(LeaveThroughTheDialog());
  ASSERT_NO_FATAL_FAILURE(Join(m_Client.CaptureWindow()));
  m_Client.ExpectWindowBecomes("endtoend/room_refused.png", &CONNECT_LINES, SHOWN_BOUND);
  m_Host.ExpectWindowBecomes("endtoend/room_host_alone.png", &PLAYERS, SHOWN_BOUND);
}

// The host's difficulty reaches the client's room, where the game's options cannot be changed; each player's
// automation switch is his own. The host's nation shows in his panel and in both players' lists.
TEST_F(RoomTest, TheHostsDifficultyAndNationReachTheClientAndEachPlayerSetsOnlyHisOwnSwitches)
{
  ASSERT_NO_FATAL_FAILURE(MeetInTheRoom());
  m_Client.ExpectWindowBecomes("endtoend/room_client_options.png", &OPTIONS, SHOWN_BOUND);

  ASSERT_NO_FATAL_FAILURE(Press(m_Host, DIFFICULTY_NEXT, "the difficulty's next button"));
  m_Host.ExpectWindowBecomes("endtoend/room_host_hard.png", &OPTIONS, SHOWN_BOUND);
  m_Host.ExpectWindowBecomes("endtoend/room_host_hard_chat.png", &CHAT_LOG, SHOWN_BOUND);
  m_Client.ExpectWindowBecomes("endtoend/room_client_hard.png", &OPTIONS, SHOWN_BOUND);

  ASSERT_NO_FATAL_FAILURE(Press(m_Client, DIPLOMACY_NEXT, "the diplomacy switch's next button"));
  m_Client.ExpectWindowBecomes("endtoend/room_client_hard_computer.png", &OPTIONS, SHOWN_BOUND);
  m_Host.ExpectWindowBecomes("endtoend/room_host_hard.png", &OPTIONS, SHOWN_BOUND);

  m_Host.ClickAt(EASTGATE_X, EASTGATE_Y);
  m_Host.m_Display->MovePointer(m_Host.ScreenX(IDLE_X), m_Host.ScreenY(IDLE_Y));
  m_Host.ExpectWindowBecomes("endtoend/room_host_eastgate_panel.png", &NATION_PANEL, SHOWN_BOUND);
  m_Host.ExpectWindowBecomes("endtoend/room_host_eastgate_players.png", &PLAYERS, SHOWN_BOUND);
  m_Client.ExpectWindowBecomes("endtoend/room_client_host_eastgate.png", &PLAYERS, SHOWN_BOUND);
}

TEST_F(RoomTest, TheHostHearsOfALostPlayerAndThePlayerOfALostHost)
{
  ASSERT_NO_FATAL_FAILURE(MeetInTheRoom());

  // The client's process ends: the host's chat names the lost player once and the row goes.
  ASSERT_NO_FATAL_FAILURE(m_Client.EndGame(SIGTERM));
  m_Host.ExpectWindowBecomes("endtoend/room_host_alone.png", &PLAYERS, SHOWN_BOUND);
  m_Host.ExpectWindowBecomes("endtoend/room_host_lost_player.png", &CHAT_LOG, SHOWN_BOUND);

  // Another player's first start joins (a machine that started before sums its map cache's stamp into the data
  // checksum, which a first start does not), and the host's process ends: that client's chat says so once.
  m_Client.Close(false);
  ASSERT_NO_FATAL_FAILURE(m_Client.Open());
  SImage clientMenu;
  ASSERT_NO_FATAL_FAILURE(Start(m_Client, clientMenu));
  ASSERT_NO_FATAL_FAILURE(OpenNetworkMenu(m_Client, clientMenu, "Bea"));
  ASSERT_NO_FATAL_FAILURE(Join(m_Client.CaptureWindow()));
  ASSERT_NO_FATAL_FAILURE(ExpectBothInTheRoom());
  ASSERT_NO_FATAL_FAILURE(m_Host.EndGame(SIGTERM));
  m_Client.ExpectWindowBecomes("endtoend/room_client_lost_host.png", &CHAT_LOG, SHOWN_BOUND);
}
