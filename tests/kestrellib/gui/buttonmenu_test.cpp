// Button menus: the opening and closing steps, the offsets of the seven layouts, entries and the pooled buttons,
// clicks that keep or close a menu, and the manager's release that closes them.
#include "gui/buttonmenu.h"

#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/inputevent.h"
#include "gui/packedposition.h"
#include "gui/textbutton.h"
#include "support/buttonrecorder.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/samplegui.h"
#include "support/scriptio.h"
#include "system/mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using Offset = std::pair<int32_t, int32_t>;

// Each test starts with the menus set up on a running sample interface and reads the outcome from
// the menu, its buttons, the manager and m_Ran. The menus are reached through free functions
// rather than held here, so the state they keep has to be cleared again after each test.
class ButtonMenuTest : public ::testing::Test
{
protected:
  // The order matters: the two types are read and resolved before SetupButtonMenus receives their
  // names, so that the menu can build its window and buttons from them.
  void SetUp() override
  {
    m_Sample.Start();
    m_Gui = m_Sample.gui.get();
    // The strip's frames are 16 by 16.
    m_Gui->ReadFile(*MakeReader(R"(guitypes = {
      guiButtonType = { name = "menu_button" spriteType = "GFX_sample_strip" }
      windowType = { name = "menu_window" size = { x = 10 y = 10 } }
    })",
                                false, "interface/menus_test.gui"));
    m_Gui->ResolveAllTypes();
    SetupButtonMenus("menu_button", "menu_window", m_Gui);
  }
  // The menus are shut down while the manager still runs, because their window and buttons are
  // objects of that manager.
  void TearDown() override
  {
    ShutdownButtonMenus(nullptr);
    m_Sample.Stop();
  }

  // Makes an entry whose action notes "text:value" in m_Ran. The value is the entry count before
  // the entry is added plus 7, so a menu's first entry carries 7 and its second 8. The action
  // keeps the text as a bare pointer, so pass a literal or something that outlives the menu. The
  // result is null when the menu can make no button.
  CTextButton* Add(CButtonMenu* menu, const char* text, bool closeLeft = false, bool closeRight = false)
  {
    return menu->AddButton([this, text](intptr_t value) { m_Ran.push_back(std::string(text) + ":" + std::to_string(value)); },
                           static_cast<intptr_t>(menu->GetEntryCount() + 7), text, closeLeft, CString(), 1, 0, closeRight);
  }
  // A pair can be compared and printed by the test macros without further help, so offsets are
  // turned into pairs before they are checked.
  static Offset At(const CPoint<int32_t>& p) { return {p.x, p.y}; }

  RecordingBackEnd m_BackEnd;
  RecordingLog m_Log{LOG_KESTREL_ERROR};
  SampleGui m_Sample;
  // Borrowed from m_Sample, and valid from its Start in SetUp to its Stop in TearDown.
  CGui* m_Gui = nullptr;
  std::vector<std::string> m_Ran;
};
} // namespace

// The expected values follow a step of 0.7 - |0.5 - progress| for an Update of 0.1: small at both
// ends, largest at one half. The distance from one half keeps the step above zero at progress 0,
// so an opening menu can leave its start.
TEST_F(ButtonMenuTest, OpeningStepsFastestHalfwayAndStaysBetweenNothingAndWhole)
{
  CButtonMenu* menu = GetButtonMenu();
  ASSERT_NE(menu->GetWindow(), nullptr);
  CTextButton* button = Add(menu, "a");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->IsVisible());
  menu->OpenAt({300, 200});
  // The window takes its place at once, before an Update. The button's positions below do not
  // contain 300 or 200, since they count from the window.
  EXPECT_EQ(menu->GetWindow()->GetPosition(), PackPosition(300, 200));
  // From 0: (0.7 - 0.5) x 1 = 0.2; then 0.2 + 0.4 = 0.6, 0.6 + 0.6 = 1.2, held at 1.
  const float opening[] = {0.2f, 0.6f, 1.0f, 1.0f};
  // With a width of 16 the button's x runs -5, 1, 8, 8: 16 x 0.2 = 3.2 is cut to 3 before the 8 is
  // taken off. The repeated last value proves that progress stays at 1.
  for (const float t : opening)
  {
    menu->Update(0.1f);
    EXPECT_FLOAT_EQ(menu->GetProgress(), t);
    // Placed from the first step by its whole size: (16 x t) - 8, -8.
    EXPECT_EQ(button->GetPosition(), PackPosition(static_cast<int32_t>(16.0f * t) - 8, -8)) << t;
  }
  EXPECT_TRUE(button->IsVisible());
  menu->CloseMenu();
  // Closing uses the same steps downwards: 1 - 0.2 = 0.8, then 0.8 - 0.4 = 0.4, then 0.4 - 0.6 =
  // -0.2, held at 0. The second 0 shows that a closed menu stays there.
  const float closing[] = {0.8f, 0.4f, 0.0f, 0.0f};
  for (const float t : closing)
  {
    menu->Update(0.1f);
    EXPECT_FLOAT_EQ(menu->GetProgress(), t);
  }
  EXPECT_FALSE(button->IsVisible()) << "closed: every button hidden";
}

TEST_F(ButtonMenuTest, TheOffsetsOfTheLayoutsFromTheWindowsPosition)
{
  CButtonMenu* menu = GetButtonMenu();
  for (const char* text : {"a", "b", "c", "d"})
    ASSERT_NE(Add(menu, text), nullptr);
  menu->SetSpacing(10.0f);
  menu->OpenAt({500, 300});
  // Three steps already bring the progress to 1. The menu must be wholly open here, because the
  // offsets grow with the progress and the table holds the final ones.
  for (int32_t step = 0; step < 10; ++step)
    menu->Update(0.1f);
  ASSERT_FLOAT_EQ(menu->GetProgress(), 1.0f);
  // Buttons 16 by 16 (halves 8), spacing 10, four entries, wholly open.
  const struct
  {
    // The last case uses 9, a number outside the seven layouts: its entries all lie centred on the
    // window's position, at minus half a button each way.
    int32_t layout;
    // Top left corners, one per entry. A row advances by 16 + 10 = 26, so 8 is followed by 34. The
    // half circle sets four entries 60 degrees apart: the second has its centre at (-5, 8.66),
    // which less 8 gives (-13, 0) once cut to whole numbers. Paired rows advance by 8, and to the
    // left a button's own width counts too: -(18 + 16) = -34.
    std::vector<Offset> offsets;
  } cases[] = {
      {CButtonMenu::LAYOUT_ROW_RIGHT, {{8, -8}, {34, -8}, {60, -8}, {86, -8}}},
      {CButtonMenu::LAYOUT_COLUMN_DOWN, {{-8, 8}, {-8, 34}, {-8, 60}, {-8, 86}}},
      // Clockwise from the top, radius 10.
      {CButtonMenu::LAYOUT_CIRCLE, {{-8, -18}, {2, -8}, {-8, 2}, {-18, -8}}},
      // From the left through the bottom to the right.
      {CButtonMenu::LAYOUT_HALF_CIRCLE_BELOW, {{-18, -8}, {-13, 0}, {-3, 0}, {2, -8}}},
      {CButtonMenu::LAYOUT_TWO_ROWS_RIGHT, {{18, 3}, {26, -8}, {34, 3}, {42, -8}}},
      {CButtonMenu::LAYOUT_TWO_ROWS_LEFT, {{-34, 3}, {-42, -8}, {-50, 3}, {-58, -8}}},
      {CButtonMenu::LAYOUT_TWO_COLUMNS_DOWN, {{3, 18}, {-8, 26}, {3, 34}, {-8, 42}}},
      {9, {{-8, -8}, {-8, -8}, {-8, -8}, {-8, -8}}},
  };
  for (const auto& c : cases)
  {
    // The layout changes on the open menu and the offsets are asked for without another Update, so
    // GetOffset has to work from the current layout rather than from positions stored earlier.
    menu->SetLayout(c.layout);
    for (int32_t i = 0; i < 4; ++i)
      EXPECT_EQ(At(menu->GetOffset(i)), c.offsets[static_cast<size_t>(i)]) << c.layout << " " << i;
  }

  // One entry in a circle sits centred on the window's position.
  menu->Clear();
  ASSERT_NE(Add(menu, "alone"), nullptr);
  menu->OpenAt({500, 300});
  menu->Update(0.1f);
  for (const int32_t layout : {CButtonMenu::LAYOUT_CIRCLE, CButtonMenu::LAYOUT_HALF_CIRCLE_BELOW})
  {
    menu->SetLayout(layout);
    EXPECT_EQ(At(menu->GetOffset(0)), Offset(-8, -8)) << layout;
  }
}

TEST_F(ButtonMenuTest, TwoRowsToTheLeftTurnIntoTwoColumnsNearTheLeftEdge)
{
  CButtonMenu* menu = GetButtonMenu();
  for (const char* text : {"a", "b", "c"})
    ASSERT_NE(Add(menu, text), nullptr);
  menu->SetLayout(CButtonMenu::LAYOUT_TWO_ROWS_LEFT);
  menu->OpenAt({500, 300});
  menu->Update(0.1f);
  // From x 500 the same fourth button would stand at 500 - 48 = 452, which is on the screen, so
  // the layout asked for is kept.
  EXPECT_EQ(menu->GetLayout(), CButtonMenu::LAYOUT_TWO_ROWS_LEFT);
  // A fourth button would stand at -(16 x 2 + 8) - 8 = -48 from x 20: off the screen.
  menu->OpenAt({20, 300});
  menu->Update(0.1f);
  // 20 - 48 = -28 lies left of the screen. The menu's own layout setting is replaced, which is why
  // GetLayout reports the columns.
  EXPECT_EQ(menu->GetLayout(), CButtonMenu::LAYOUT_TWO_COLUMNS_DOWN);
}

TEST_F(ButtonMenuTest, ClearedButtonsAreUsedAgainBeforeNewOnesAreMade)
{
  CButtonMenu* menu = GetButtonMenu();
  CTextButton* first = Add(menu, "a");
  CTextButton* second = Add(menu, "b");
  ASSERT_NE(second, nullptr);
  CFixedWindow* window = menu->GetWindow();
  // The window finds the buttons under numbered names, counted from 1, while a button's own name
  // stays without the number, as checked below.
  EXPECT_EQ(window->GetButton("ButtonMenuButton1"), first);
  EXPECT_EQ(window->GetButton("ButtonMenuButton2"), second);
  EXPECT_EQ(first->GetName(), CString("ButtonMenuButton"));
  EXPECT_TRUE(m_Gui->IsKnownObject(first));
  EXPECT_EQ(menu->GetEntryText(second), CString("b"));

  menu->Clear();
  EXPECT_EQ(menu->GetEntryCount(), 0);
  // A cleared button still exists in the pool but belongs to no entry, so asking for its text
  // gives an empty string.
  EXPECT_EQ(menu->GetEntryText(second), CString());
  CTextButton* reused = Add(menu, "c");
  // Which of the two pooled buttons comes back first is left open. The next Add takes the other
  // one, so that "e" finds the pool empty and a third button has to be made.
  EXPECT_TRUE(reused == first || reused == second);
  Add(menu, "d");
  CTextButton* made = Add(menu, "e");
  EXPECT_NE(made, first);
  EXPECT_NE(made, second);
  EXPECT_EQ(window->GetButton("ButtonMenuButton3"), made) << "named by the entry count";

  // The sub-menu's entries answer through the root.
  CTextButton* sub = Add(menu->GetSubMenu(), "inner");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(menu->GetEntryText(sub), CString("inner"));
  // Repeated calls answer with one and the same sub-menu, so entries added through one call are
  // there for the next.
  EXPECT_EQ(menu->GetSubMenu(), menu->GetSubMenu());
}

// The two entries have opposite flags for left and right, so the four clicks cover both buttons of
// the mouse with both outcomes.
TEST_F(ButtonMenuTest, AClickRunsTheActionAndTakesBackTheCloseRequestUnlessItsFlagSaysClose)
{
  CButtonMenu* menu = GetButtonMenu();
  CTextButton* stay = Add(menu, "stay", false, true);
  CTextButton* go = Add(menu, "go", true, false);
  const struct
  {
    CTextButton* button;
    bool right;
    // Whether the close request made before the click is still there after it: it stays when the
    // entry's flag for that mouse button says close, and is withdrawn otherwise.
    bool requestLeft;
    const char* ran;
  } clicks[] = {
      {stay, false, false, "stay:7"},
      {stay, true, true, "stay:7"},
      {go, false, true, "go:8"},
      {go, true, false, "go:8"},
  };
  for (const auto& c : clicks)
  {
    // Made anew for each click, since the click before may have withdrawn it. Without a standing
    // request there would be nothing for a click to take back.
    menu->RequestClose();
    if (c.right)
      menu->OnRightClick(c.button);
    else
      menu->OnClick(c.button);
    EXPECT_EQ(menu->IsCloseRequested(), c.requestLeft) << c.ran << c.right;
    EXPECT_EQ(m_Ran.back(), c.ran);
    EXPECT_EQ(menu->GetLastClicked(), c.button);
  }
  // A button of no entry runs nothing and leaves the request.
  menu->RequestClose();
  const size_t ran = m_Ran.size();
  menu->OnClick(static_cast<CButton*>(nullptr));
  EXPECT_TRUE(menu->IsCloseRequested());
  EXPECT_EQ(m_Ran.size(), ran);
}

TEST_F(ButtonMenuTest, AReleaseThatNoElementTakesClosesTheRootMenuAndItsSubMenu)
{
  // Removes the menu SetUp may have left, so that a request found on the root menu after the
  // release must come from the release itself.
  DestroyButtonMenu();
  CList<CInputEvent> events;
  CInputEvent release;
  release.action = CInputEvent::ACTION_BUTTON_UP;
  release.button = CInputEvent::BUTTON_LEFT;
  events.Append(release);
  CNullMouse mouse;
  m_Gui->Update(&mouse, nullptr, events);
  CButtonMenu* menu = GetButtonMenu();
  EXPECT_TRUE(menu->IsCloseRequested()) << "the root menu is made by the release";

  menu->OpenAt({100, 100});
  menu->GetSubMenu()->OpenAt({150, 100});
  menu->Update(0.1f);
  menu->GetSubMenu()->Update(0.1f);
  events.Append(release);
  m_Gui->Update(&mouse, nullptr, events);
  // Only the root is updated after the release, yet the sub-menu is closing too: the root passes
  // its closing on.
  menu->Update(0.1f);
  EXPECT_TRUE(menu->IsClosing());
  EXPECT_TRUE(menu->GetSubMenu()->IsClosing());

  // Without set-up the manager leaves the menus alone.
  ShutdownButtonMenus(nullptr);
  EXPECT_FALSE(AreButtonMenusSetUp());
  events.Append(release);
  m_Gui->Update(&mouse, nullptr, events);
  // Without set-up GetButtonMenu still answers with a menu, but one that has no window. Callers
  // therefore have to check the window or the result of AddButton, not the menu.
  EXPECT_EQ(GetButtonMenu()->GetWindow(), nullptr);
  EXPECT_EQ(Add(GetButtonMenu(), "none"), nullptr) << "no window, no buttons";
}

TEST_F(ButtonMenuTest, TheMenusButtonsAreChildrenOfItsWindowAndGoWithTheMenu)
{
  CButtonMenu* menu = GetButtonMenu();
  CTextButton* button = Add(menu, "a");
  ASSERT_NE(button, nullptr);
  menu->OpenAt({100, 50});
  menu->Update(0.1f);
  EXPECT_EQ(button->GetSprite()->GetParent(), menu->GetWindow()->GetRootObject());
  // The window is fetched before the menu is destroyed, because afterwards the menu can no longer
  // be asked. The button and the window are only marked for deletion by then, so their pointers
  // can still be read until the manager removes them.
  CFixedWindow* window = menu->GetWindow();
  DestroyButtonMenu();
  EXPECT_TRUE(button->IsPendingDeletion());
  EXPECT_TRUE(window->IsPendingDeletion());
  EXPECT_EQ(button->GetSprite()->GetParent(), nullptr) << "out of the window's drawing";

  // Without the button type the menu makes none and says so.
  SetupButtonMenus("no_such_button", "menu_window", m_Gui);
  // Empties the log so that the comparison below sees just the lines the failing Add writes.
  m_Log.Clear();
  EXPECT_EQ(Add(GetButtonMenu(), "b"), nullptr);
  EXPECT_EQ(m_Log.TrimmedTexts(LOG_KESTREL_ERROR),
            std::vector<std::string>{"No button type 'no_such_button'"});
}
