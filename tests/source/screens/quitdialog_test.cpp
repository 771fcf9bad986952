// The in-game menu's quit asked again: the dialog over the map, declining goes on playing, agreeing ends the program.
#include "screens/quitdialog.h"

#include "app/exiting.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "screens/topbar.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

namespace
{
using QuitDialogTest = SdlClickTest<InGameScreenTest>;
} // namespace

// The quit path runs twice in one game, declining first because agreeing sets the exit flag that
// the declining half expects to be clear.
TEST_F(QuitDialogTest, DecliningGoesOnPlayingAndAgreeingEndsTheProgram)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  const auto open = [&]
  {
    // The lambda works whether or not the menu is still open after a declined dialog: the top
    // bar's button is clicked only when the menu is closed.
    if (!screen.IsMainMenuOpen())
      ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbar_menubutton")));
    ClickAt(CentreOf(*screen.GetInGameMenu()->GetWindow("menu_panel")->GetButton("menu_quit_button")));
    return FindOpenDialog<CQuitDialog>(screen);
  };
  CQuitDialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetKind(), "QUIT");
  // A frame is drawn first so that the back buffer holds the dialog.
  ASSERT_NO_FATAL_FAILURE(Frame());
  ExpectGoldenImage("screens/quit_dialog.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dialog->GetWindow()->GetButton("DeclineButton"))));
  ASSERT_NO_FATAL_FAILURE(Frame());
  EXPECT_EQ(FindOpenDialog<CQuitDialog>(screen), nullptr);
  EXPECT_FALSE(IsExiting());
  EXPECT_EQ(m_Application->GetIdler(), &screen);

  // Declining took the first dialog away, so the pointer is fetched anew before its window is
  // used.
  dialog = open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dialog->GetWindow()->GetButton("AgreeButton"))));
  EXPECT_TRUE(IsExiting());
}
