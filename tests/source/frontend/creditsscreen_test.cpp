// The credits screen: the file's lines as plain and bold entries, the boxes scrolling up at 20 pixels a
// second and taking the next line above the top, parking once the lines run out, the next visit going on.
#include "frontend/creditsscreen.h"

#include "files/virtualfilesystem.h"
#include "frontend/frontend.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/textbox.h"
#include "messages/messagehandler.h"
#include "state/currentgamestate.h"
#include "support/scriptedclock.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Both text box types are 20 pixels high, the same as the step between two boxes, so neighbouring
// lines touch without overlapping.
const char* const LAYOUT = R"(guitypes = {
  windowType = { name = "CreditsWindow" size = { x = 128 y = 40 } guiButtonType = { name = "back_button" } }
  textBoxType = { name = "CreditsText" maxWidth = 600 maxHeight = 20 }
  textBoxType = { name = "CreditsTextBold" maxWidth = 600 maxHeight = 20 }
})";

// A click as the button reports it to its observers.
struct SClickAccess : CButton
{
  // Naming the member through the derived struct meets the language's rule for protected members.
  // The resulting pointer still has the type of a CButton member, so it can be called on a button
  // that is no SClickAccess.
  static void Click(CButton* button)
  {
    void (CButton::*notify)() = &SClickAccess::NotifyClick;
    (button->*notify)();
  }
};

// The credits view of a front end without graphics, over a folder holding "interface/credits.txt", with the
// clocks the test sets.
class CreditsScreenTest : public ::testing::Test
{
protected:
  // The order counts: the clock is in place before anything reads it, the file system points at
  // the folder before the screen looks for its text, and the window types are read and resolved
  // before the screen can make windows from them.
  void SetUp() override
  {
    SetSystem(&m_System);
    // The process id keeps test processes running side by side out of each other's folder.
    m_Folder = std::filesystem::path(testing::TempDir()) / ("credits_" + std::to_string(getpid()));
    std::filesystem::create_directories(m_Folder / "interface");
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString folder(m_Folder.string());
    VirtualFileSystem::SetSearchPath(&folder, 1, nullptr, false, false);
    m_Gui.ReadFile(*MakeReader(LAYOUT, false, "interface/credits.gui"));
    m_Gui.ResolveAllTypes();
    m_FrontEnd = std::make_unique<CFrontEnd>(nullptr, &m_Gui, nullptr, SFrontEndHooks{});
    m_Credits = std::make_unique<CCreditsScreen>(m_FrontEnd.get(), &m_Gui, nullptr);
  }
  // Goes backwards through the set-up: the screen was given the front end's address and leaves
  // first. The clock is unhooked because it is a member that dies with the fixture, and the two
  // singletons go so that the next test starts from new ones.
  void TearDown() override
  {
    m_Credits.reset();
    m_FrontEnd.reset();
    VirtualFileSystem::Shutdown();
    std::filesystem::remove_all(m_Folder);
    SetSystem(nullptr);
    CMessageHandler::DestroyInstance();
    CCurrentGameState::DestroyInstance();
  }
  // Replaces an earlier file. Binary mode keeps a "\r\n" as it was given, and the temporary stream
  // closes at the end of the statement, so the text is complete when the screen reads it.
  void WriteCredits(const std::string& text) const
  {
    std::ofstream(m_Folder / "interface" / "credits.txt", std::ios::binary) << text;
  }
  // n lines "line 0" … "line n-1".
  static std::string Lines(int count)
  {
    std::string text;
    for (int line = 0; line < count; ++line)
      text += "line " + std::to_string(line) + "\n";
    return text;
  }
  // One frame a second after the last.
  void Second()
  {
    m_System.now += 1.0;
    m_Credits->Update();
  }

  ScriptedSystem m_System;
  std::filesystem::path m_Folder;
  CGui m_Gui{nullptr};
  std::unique_ptr<CFrontEnd> m_FrontEnd;
  std::unique_ptr<CCreditsScreen> m_Credits;
};
} // namespace

TEST(CreditsEntry, ALeadingSectionSignMakesABoldLineBetweenTheColourCodes)
{
  // Some literals are split after the section sign because a hex escape swallows every hex digit
  // that follows: in "\xA7" "CDesign" the C would otherwise become part of the number.
  const struct
  {
    std::string line;
    std::string text;
    bool bold;
  } cases[] = {{"\xA7" "Design", "\xA7" "CDesign\xA7" "W", true},
               {"Design", "\xA7" "WDesign", false},
               {"", "\xA7" "W", false},
               {"A \xA7 inside", "\xA7" "WA \xA7 inside", false}};
  for (const auto& c : cases)
  {
    const CCreditsScreen::SEntry entry = CCreditsScreen::MakeEntry(c.line);
    EXPECT_EQ(entry.text.GetString(), c.text) << c.line;
    EXPECT_EQ(entry.bold, c.bold) << c.line;
  }
}

TEST_F(CreditsScreenTest, BoxesStartBelowTheWindowRiseTwentyPixelsASecondAndShowBetweenTheLimits)
{
  WriteCredits("\xA7Title\r\n" + Lines(40));
  m_Credits->Activate();
  // The title and 40 lines make 41 entries: the line break at the end of the text adds no empty
  // one.
  ASSERT_EQ(m_Credits->GetEntries().size(), 41u);
  EXPECT_EQ(m_Credits->GetNextLine(), CCreditsScreen::BOX_COUNT);
  ASSERT_NE(m_Credits->GetWindow(), nullptr);
  EXPECT_TRUE(m_Credits->GetWindow()->IsVisible());
  for (int32_t index = 0; index < CCreditsScreen::BOX_COUNT; ++index)
  {
    ASSERT_NE(m_Credits->GetBox(index), nullptr);
    EXPECT_EQ(m_Credits->GetBoxY(index), 260.0f + 20.0f * index);
    EXPECT_FALSE(m_Credits->GetBox(index)->IsVisible()) << "below the window until it rises";
  }
  EXPECT_EQ(m_Credits->GetBox(0)->GetText().GetString(), "\xA7" "CTitle\xA7" "W");
  EXPECT_EQ(m_Credits->GetBox(1)->GetText().GetString(), "\xA7" "Wline 0");

  Second();
  EXPECT_EQ(m_Credits->GetBoxY(0), 240.0f);
  // Box 34 began at 260 + 34 * 20 = 940 and has risen by the same 20 as the first, so the spacing
  // holds.
  EXPECT_EQ(m_Credits->GetBoxY(34), 920.0f);
  // Two more seconds take the first box above the bottom limit.
  Second();
  Second();
  EXPECT_EQ(m_Credits->GetBoxY(0), 200.0f);
  EXPECT_TRUE(m_Credits->GetBox(0)->IsVisible());
  EXPECT_FALSE(m_Credits->GetBox(1)->IsVisible()) << "at 220, not above the limit";
}

TEST_F(CreditsScreenTest, ABoxAboveTheTopTakesTheNextLineSevenHundredPixelsLowerUntilTheLinesRunOut)
{
  // One line more than the 35 boxes, so exactly one box can be filled again.
  WriteCredits(Lines(36));
  m_Credits->Activate();
  CTextBox* first = m_Credits->GetBox(0);
  // A single long frame: 17 seconds at 20 pixels move the first box from 260 to -80.
  m_System.now += 17.0;
  m_Credits->Update();
  EXPECT_EQ(m_Credits->GetBoxY(0), -80.0f);
  EXPECT_EQ(m_Credits->GetBox(0), first) << "not above the top limit yet";
  EXPECT_TRUE(first->IsVisible());
  Second();
  // 700 is 35 boxes of 20 pixels. Box 34 stands at 940 - 360 = 580 by now, so the refilled box
  // lands right below it at 600 and the column stays unbroken.
  EXPECT_EQ(m_Credits->GetBoxY(0), -100.0f + 700.0f);
  EXPECT_EQ(m_Credits->GetBox(0)->GetText().GetString(), "\xA7" "Wline 35");
  EXPECT_EQ(m_Credits->GetNextLine(), 36);
  // With no line left, a box above the top hides and, 100 pixels above it, parks.
  Second();
  EXPECT_EQ(m_Credits->GetBoxY(1), -100.0f);
  EXPECT_FALSE(m_Credits->GetBox(1)->IsVisible());
  for (int second = 0; second < 6; ++second)
    Second();
  // Without the stop, six more steps of 20 would have taken it from -100 to -220.
  EXPECT_EQ(m_Credits->GetBoxY(1), -186.0f);
  EXPECT_EQ(m_Credits->GetNextLine(), 36);
}

TEST_F(CreditsScreenTest, BackHidesTheScreenAndASecondVisitGoesOnFromTheNextLine)
{
  WriteCredits(Lines(50));
  m_Credits->Activate();
  ASSERT_NE(m_Credits->GetWindow()->GetButton("back_button"), nullptr);
  Second();
  SClickAccess::Click(m_Credits->GetWindow()->GetButton("back_button"));
  EXPECT_FALSE(m_Credits->GetWindow()->IsVisible());
  // The button has already hidden the window; hiding it again must not disturb the place where the
  // next visit goes on.
  m_Credits->Hide();

  m_Credits->Activate();
  EXPECT_EQ(m_Credits->GetEntries().size(), 100u) << "the file once more after the first";
  // The first visit used up entries 0 to 34, the second fills its 35 boxes with 35 to 69, so 70 is
  // next.
  EXPECT_EQ(m_Credits->GetNextLine(), 70);
  EXPECT_EQ(m_Credits->GetBox(0)->GetText().GetString(), "\xA7" "Wline 35");
  EXPECT_EQ(m_Credits->GetBoxY(0), 260.0f);
  EXPECT_TRUE(m_Credits->GetWindow()->IsVisible());
}

TEST_F(CreditsScreenTest, WithoutTheFileThereIsAnEmptyWindowAndFewLinesLeaveTheOtherBoxesBlank)
{
  m_Credits->Activate();
  EXPECT_TRUE(m_Credits->GetEntries().empty());
  EXPECT_EQ(m_Credits->GetBox(0), nullptr);
  ASSERT_NE(m_Credits->GetWindow(), nullptr);
  // A frame must also run while there are no boxes to move.
  Second();

  WriteCredits("only line");
  m_Credits->Activate();
  ASSERT_EQ(m_Credits->GetEntries().size(), 1u);
  EXPECT_EQ(m_Credits->GetBox(0)->GetText().GetString(), "\xA7" "Wonly line");
  EXPECT_EQ(m_Credits->GetBox(34)->GetText().GetString(), "");
  EXPECT_EQ(m_Credits->GetNextLine(), 1);
  // The last box needs 940 + 186 = 1126 pixels to its parking place, a little over 56 seconds, so
  // after 60 it has arrived.
  for (int second = 0; second < 60; ++second)
    Second();
  EXPECT_EQ(m_Credits->GetBoxY(34), -186.0f);
}
