// The developer console of the in-game screen and of the placement tool, opened, typed into and walked through
// its history with keys pushed into SDL's queue: the trimmed and split line, the help and unknown-command texts,
// the multiplayer rule, the line and history limits, the history file, and "paintres" showing the resource
// toolbar.
#include "screens/console/console.h"

#include "files/virtualfilesystem.h"
#include "graphics/torgraphics.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "screens/resourcebar/resourcebar.h"
#include "source/screens/screenfixture.h"
#include "state/currentgamestate.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/sdlqueuewindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::filesystem::path HistoryPath()
{
  return std::filesystem::path(VirtualFileSystem::GetWriteFolder().GetCharPtr()) / CConsole::HISTORY_FILE;
}

std::string HistoryFile()
{
  std::ifstream in(HistoryPath(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Strings(const std::vector<CString>& texts)
{
  std::vector<std::string> result;
  for (const CString& text : texts)
    result.push_back(text.GetString());
  return result;
}

std::vector<std::string> Strings(const std::deque<CString>& texts)
{
  return Strings(std::vector<CString>(texts.begin(), texts.end()));
}

class ConsoleTest : public SdlClickTest<InGameScreenTest>
{
protected:
  void TearDown() override
  {
    State().SetMultiplayer(false);
    SdlClickTest<InGameScreenTest>::TearDown();
  }
  // Characters as SDL's text input hands them on, then a pass of the main loop.
  void Type(const char* text)
  {
    ASSERT_TRUE(CSdlQueueWindows::PushText(text)) << SDL_GetError();
    ASSERT_TRUE(m_Application->RunPass());
  }
  void Press(SDL_Scancode key)
  {
    ASSERT_TRUE(CSdlQueueWindows::PushKey(key)) << SDL_GetError();
    ASSERT_TRUE(m_Application->RunPass());
  }
  // A line typed into the shown console and confirmed.
  void Enter(const char* line)
  {
    if (*line != '\0')
    {
      ASSERT_NO_FATAL_FAILURE(Type(line));
    }
    ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_RETURN));
  }
  CConsole& Open(CInGameScreen& screen)
  {
    CConsole* console = screen.GetConsole();
    EXPECT_NE(console, nullptr);
    EXPECT_FALSE(console->IsVisible()) << "made hidden";
    Type("`");
    EXPECT_TRUE(console->IsVisible());
    return *console;
  }
};
} // namespace

TEST_F(ConsoleTest, TypedLinesAreTrimmedSplitAtBlanksAndAnsweredByTheirCommandOrTheUnknownCommandText)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CConsole& console = Open(screen);
  ASSERT_NE(console.GetEditLine(), nullptr);
  EXPECT_EQ(screen.GetGui()->GetFocus(), console.GetEditLine()) << "the edit line has the keyboard";

  ASSERT_NO_FATAL_FAILURE(Enter("help"));
  ASSERT_NO_FATAL_FAILURE(Enter("   help   "));
  ASSERT_NO_FATAL_FAILURE(Enter("HELP"));
  ASSERT_NO_FATAL_FAILURE(Enter(""));
  ASSERT_NO_FATAL_FAILURE(Enter("nosuch 1 2"));
  EXPECT_EQ(Strings(console.GetLines()),
            (std::vector<std::string>{"No help for you!", "No help for you!", "Unknown command 'HELP'.",
                                      "Unknown command ''.", "Unknown command 'nosuch'."}));
  EXPECT_EQ(console.GetEditLine()->GetText(), "") << "emptied after each line";
  EXPECT_EQ(HistoryFile(), "help\nhelp\nHELP\n\nnosuch 1 2\n") << "trimmed, one line each, the empty one too";
  EXPECT_EQ(Strings(console.GetHistory()), (std::vector<std::string>{"nosuch 1 2", "", "HELP", "help", "help"}));

  // The toggle characters never reach the line; typed again, the grave accent hides the console.
  ASSERT_NO_FATAL_FAILURE(Type("he`"));
  EXPECT_FALSE(console.IsVisible());
  ASSERT_NO_FATAL_FAILURE(Type("\xC2\xA7"));
  EXPECT_TRUE(console.IsVisible()) << "the section sign shows it";
  EXPECT_EQ(console.GetEditLine()->GetText(), "he");
  ExpectGoldenImage("screens/console.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  struct SCase
  {
    const char* line;
    std::vector<std::string> tokens;
  };
  for (const SCase& c : {SCase{"money", {"money"}}, SCase{"money  5", {"money", "", "5"}}, SCase{"", {""}},
                         SCase{"a b ", {"a", "b", ""}}})
    EXPECT_EQ(Strings(CConsole::Tokenise(c.line)), c.tokens) << '"' << c.line << '"';
}

TEST_F(ConsoleTest, TheUpAndDownKeysWalkTheHistoryAndItsFileIsReadAtTheStart)
{
  // The file's last line is the most recent; all thirty are kept, and a typed line drops only the oldest.
  {
    std::ofstream out(HistoryPath(), std::ios::binary);
    for (int32_t line = 1; line <= 30; ++line)
      out << "line" << line << "\n";
  }
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CConsole& console = Open(screen);
  ASSERT_EQ(console.GetHistory().size(), 30u);
  EXPECT_EQ(console.GetHistory().front(), "line30");
  ASSERT_NO_FATAL_FAILURE(Enter("help"));
  ASSERT_EQ(console.GetHistory().size(), 30u);
  EXPECT_EQ(console.GetHistory().front(), "help");
  EXPECT_EQ(console.GetHistory().back(), "line2");

  const auto shown = [&] { return console.GetEditLine()->GetText().GetString(); };
  ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_UP));
  EXPECT_EQ(shown(), "help");
  ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_UP));
  EXPECT_EQ(shown(), "line30");
  ASSERT_NO_FATAL_FAILURE(Type("x"));
  EXPECT_EQ(shown(), "line30x") << "the cursor at the end";
  ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_DOWN));
  EXPECT_EQ(shown(), "help");
  ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_DOWN));
  EXPECT_EQ(shown(), "");
  EXPECT_EQ(console.GetHistoryPosition(), -1);
  ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_DOWN));
  EXPECT_EQ(shown(), "");

  // Eleven lines written: the first is gone from the list.
  for (int32_t line = 1; line <= 11; ++line)
    console.AddLine(CString("out") + CString(line));
  const std::vector<CString> lines = console.GetLines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(CConsole::LINE_LIMIT));
  EXPECT_EQ(lines.front(), "out2");
  EXPECT_EQ(lines.back(), "out11");
}

TEST_F(ConsoleTest, WithoutAHistoryFileElevenTypedLinesKeepTheTenLatestAndUpDoesNothingOnAnEmptyHistory)
{
  std::filesystem::remove(HistoryPath());
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CConsole& console = Open(screen);
  ASSERT_TRUE(console.GetHistory().empty());
  ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_UP));
  EXPECT_EQ(console.GetEditLine()->GetText(), "");
  EXPECT_EQ(console.GetHistoryPosition(), -1);
  for (int32_t line = 1; line <= 11; ++line)
    ASSERT_NO_FATAL_FAILURE(Enter(("c" + std::to_string(line)).c_str()));
  ASSERT_EQ(console.GetHistory().size(), static_cast<size_t>(CConsole::HISTORY_LIMIT));
  EXPECT_EQ(console.GetHistory().front(), "c11");
  EXPECT_EQ(console.GetHistory().back(), "c2");
  const std::string file = HistoryFile();
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 11) << "the file is never shortened";
}

TEST_F(ConsoleTest, PaintresShowsAndHidesTheResourceToolbarOutsideTheCountryScreensAndNotInANetworkGame)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  screen.SelectMapMode(1);
  CConsole& console = Open(screen);
  CResourceBar& bar = *screen.GetResourceBar();
  ASSERT_NO_FATAL_FAILURE(Enter("paintres"));
  EXPECT_TRUE(bar.IsVisible());
  EXPECT_EQ(screen.GetMapMode(), CResourceBar::MAP_MODE);
  EXPECT_TRUE(console.GetLines().empty()) << "no output";
  ASSERT_NO_FATAL_FAILURE(Enter("paintres extra"));
  EXPECT_FALSE(bar.IsVisible());
  EXPECT_EQ(screen.GetMapMode(), 1) << "the mode shown before";

  screen.ShowCountryView(1);
  ASSERT_TRUE(screen.IsAnyCountryViewOpen());
  console.GetEditLine()->Clear("paintres");
  console.HandleLine();
  EXPECT_FALSE(bar.IsVisible()) << "a country screen is open";
  screen.ShowCountryView(1);
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_FALSE(screen.IsAnyCountryViewOpen());

  screen.SetMultiplayer(true);
  ASSERT_TRUE(screen.IsMultiplayer());
  ASSERT_NO_FATAL_FAILURE(Enter("paintres"));
  ASSERT_NO_FATAL_FAILURE(Enter("help"));
  ASSERT_NO_FATAL_FAILURE(Enter("nosuch"));
  EXPECT_FALSE(bar.IsVisible());
  EXPECT_EQ(Strings(console.GetLines()),
            (std::vector<std::string>{"No cheats in MP", "No cheats in MP", "No cheats in MP"}));
  screen.SetMultiplayer(false);
}
