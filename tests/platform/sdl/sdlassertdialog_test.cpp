#include "sdl/sdlassertdialog.h"

#include "sdl/sdlboxes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(SdlAssertDialogTest, ButtonsInOrderWithIgnoreAsTheDefault)
{
  const std::vector<SAssertButton> buttons = GetAssertButtons();
  ASSERT_EQ(buttons.size(), 4u);
  const char* labels[] = {"Debug", "Ignore", "Always ignore", "Abort"};
  const EAssertAnswer answers[] = {EAssertAnswer::DEBUG, EAssertAnswer::IGNORE, EAssertAnswer::ALWAYS_IGNORE,
                                   EAssertAnswer::ABORT};
  for (size_t i = 0; i < buttons.size(); ++i)
  {
    EXPECT_EQ(std::string(buttons[i].label), labels[i]);
    EXPECT_EQ(buttons[i].isDefault, i == 1);
    EXPECT_EQ(AssertAnswerOfButton(buttons[i].id), answers[i]);
  }
  EXPECT_EQ(AssertAnswerOfButton(-1), EAssertAnswer::NONE); // closed without a button
}

// SDL's video part, once a window started it, stays up to the end of the process (sdlwindow.cpp): the cases
// before it runs need a process of their own.
void CheckDialogWithoutDisplay()
{
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SdlAssertDialog dialog;
  EXPECT_FALSE(dialog.IsAvailable());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);

  const char* display = std::getenv("DISPLAY");
  const std::string saved = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_FALSE(dialog.IsAvailable());
  setenv("DISPLAY", ":99", 1);
  EXPECT_TRUE(dialog.IsAvailable());
  // A display, but no one to answer.
  setenv(UNATTENDED_VARIABLE, "1", 1);
  EXPECT_FALSE(dialog.IsAvailable());
  setenv(UNATTENDED_VARIABLE, "", 1);
  EXPECT_TRUE(dialog.IsAvailable());
  unsetenv(UNATTENDED_VARIABLE);
  if (display != nullptr)
    setenv("DISPLAY", saved.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

TEST(SdlAssertDialogTest, NoDisplayMeansNoDialog)
{
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, not a copy of this one
  EXPECT_EXIT(
      {
        CheckDialogWithoutDisplay();
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

TEST(SdlAssertDialogTest, InstallMakesItTheEngineDialog)
{
  InstallSdlAssertDialog();
  EXPECT_NE(dynamic_cast<SdlAssertDialog*>(GetAssertDialog()), nullptr);
  SetAssertDialog(nullptr);
}
