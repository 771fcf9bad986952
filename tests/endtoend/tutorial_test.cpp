// The tutorial as a person meets it: the main menu's Tutorial opens the list of the sample chapters, Play starts the
// first chapter's game with its first page standing over the map, and letting the clock run (the space bar), which
// the page waits for, turns it to the second.
#include "programonscreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace
{
// The main menu's Tutorial button and the tutorial screen's panel and Play (interface/temp_frontend.gui); the page
// window (interface/tutorial.gui).
constexpr SRect TUTORIAL_BUTTON{448, 288, 128, 32};
constexpr SRect TUTORIAL_PANEL{112, 120, 800, 520};
constexpr SRect TUTORIAL_PLAY_BUTTON{784, 596, 128, 32};
constexpr SRect PAGE_WINDOW{32, 96, 320, 240};

class TutorialTest : public CProgramScreenTest
{
protected:
  TutorialTest() : CProgramScreenTest(SScreen{"Bare", 1280, 1024, false}, "tutorial_test") {}
};

TEST_F(TutorialTest, TheFirstChapterStartsAtItsFirstPageWhichTurnsWhenTheClockRuns)
{
  ASSERT_NO_FATAL_FAILURE(StartGame());
  SImage menu;
  ASSERT_NO_FATAL_FAILURE(WaitForTheMenu(std::chrono::seconds(40), menu));
  menu = ExpectWindowBecomes("endtoend/main_menu_" + ScreenSize() + ".png");
  ASSERT_NO_FATAL_FAILURE(ClickButton(TUTORIAL_BUTTON, "Tutorial", Crop(menu, TUTORIAL_BUTTON)));
  m_Display->MovePointer(ScreenX(IDLE_X), ScreenY(IDLE_Y));
  const SImage screen = ExpectWindowBecomes("endtoend/tutorial_screen_" + ScreenSize() + ".png", &TUTORIAL_PANEL);

  ASSERT_NO_FATAL_FAILURE(ClickButton(TUTORIAL_PLAY_BUTTON, "Play", Crop(screen, TUTORIAL_PLAY_BUTTON)));
  m_Display->MovePointer(ScreenX(GAME_IDLE_X), ScreenY(GAME_IDLE_Y));
  ExpectWindowBecomes("endtoend/tutorial_page_1_" + ScreenSize() + ".png", &PAGE_WINDOW, LOADING);

  m_Display->TapKey(XK_space);
  ExpectWindowBecomes("endtoend/tutorial_page_2_" + ScreenSize() + ".png", &PAGE_WINDOW, std::chrono::seconds(60));
  ExpectCleanLogs();
}
} // namespace
