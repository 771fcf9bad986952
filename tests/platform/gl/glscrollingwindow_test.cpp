// Scrolling windows drawn on the OpenGL back end at 1024 × 768: a viewport whose children all fit shows no bar; a
// button reaching past the right edge shows "Scroll" and is drawn cut at the edge; moving the bar shifts every
// child; the border pieces the button list names are no children.
#include "gl/gldevice.h"

#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/packedposition.h"
#include "gui/scrollbar.h"
#include "gui/scrollingwindow.h"
#include "gui/textbox.h"
#include "scene/graphics.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/sampleinterface.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

namespace
{
constexpr uint32_t WIDTH = 1024;
constexpr uint32_t HEIGHT = 768;
constexpr uint32_t CLEAR = 0x203040;

using Position = std::pair<int32_t, int32_t>;

// Adds a GUI manager to the base fixture. The manager is built on a raw pointer to the graphics
// object, so it is made after that object and destroyed before it.
class GLScrollingWindowTest : public GLGraphicsTest
{
protected:
  void SetUp() override
  {
    // A failed ASSERT in the base returns from the base's SetUp alone; the wrapper ends this one
    // as well, before m_Graphics is dereferenced.
    ASSERT_NO_FATAL_FAILURE(GLGraphicsTest::SetUp());
    LoadSampleInterface(*m_Graphics);
    m_Gui = std::make_unique<CGui>(m_Graphics.get());
    std::ifstream file(std::string(KESTREL_FIXTURES_DIR) + "/gui/scrolling.gui", std::ios::binary);
    m_Gui->ReadFile(
        *MakeReader(std::string(std::istreambuf_iterator<char>(file), {}), false, "interface/scrolling.gui"));
    m_Gui->ResolveAllTypes();
  }
  void TearDown() override
  {
    m_Gui.reset();
    GLGraphicsTest::TearDown();
  }
  // Runs one GUI update without input before drawing, so the tests look at bars and positions
  // after the manager has had a frame with the shown window.
  SImage Frame()
  {
    CList<CInputEvent> none;
    m_Gui->Update(nullptr, nullptr, none);
    return Draw2dLayerCorner(*m_Graphics, WIDTH, HEIGHT);
  }
  static Position At(const CGuiObject* object) { return {PackedX(object->GetPosition()), PackedY(object->GetPosition())}; }

  std::unique_ptr<CGui> m_Gui;
};
} // namespace

TEST_F(GLScrollingWindowTest, ChildrenThatFitShowNeitherBar)
{
  CScrollingWindow* window = m_Gui->CreateScrollingWindow("scrolled_fit");
  ASSERT_NE(window, nullptr);
  window->Show();
  Frame();
  EXPECT_FALSE(window->NeedsHorizontalScroll());
  EXPECT_FALSE(window->NeedsVerticalScroll());
  // Both bars exist even when neither is needed; they are hidden, not absent.
  ASSERT_NE(window->GetHorizontalScrollbar(), nullptr);
  ASSERT_NE(window->GetVerticalScrollbar(), nullptr);
  EXPECT_FALSE(window->GetHorizontalScrollbar()->IsVisible());
  EXPECT_FALSE(window->GetVerticalScrollbar()->IsVisible());
  EXPECT_EQ(window->ContentWidth(), 64);
  EXPECT_EQ(window->ContentHeight(), 32);
}

TEST_F(GLScrollingWindowTest, AChildPastTheRightEdgeShowsScrollAndIsDrawnCutThere)
{
  CScrollingWindow* window = m_Gui->CreateScrollingWindow("scrolled");
  ASSERT_NE(window, nullptr);
  window->Show();
  const SImage image = Frame();
  EXPECT_TRUE(window->NeedsHorizontalScroll());
  EXPECT_FALSE(window->NeedsVerticalScroll());
  EXPECT_TRUE(window->GetHorizontalScrollbar()->IsVisible());
  EXPECT_FALSE(window->GetVerticalScrollbar()->IsVisible());
  // Measured from the content's left edge, not the viewport's: "past" starts 166 inside the window
  // and is 64 wide, so it ends at 230, and the content starts at 10, which leaves 220. The
  // viewport is 200 wide, so 30 pixels of the button lie outside.
  EXPECT_EQ(window->ContentWidth(), 166 + 64 - 10);
  // The viewport ends at x = 300: the button's last pixels inside it are drawn, nothing of it beyond the right
  // border piece (which stands at 300 to 305).
  const CButton* past = window->GetButton("past");
  ASSERT_NE(past, nullptr);
  // This is the position of the uncut button, 166 right of the viewport's start at 100; the cut
  // affects the drawing, not the layout.
  EXPECT_EQ(At(past), Position(266, 150));
  // Uncut, the button would cover x from 266 to 330, so both probes, at 310 and 325, would hit it.
  EXPECT_EQ(image.At(310, 170) & 0xFFFFFF, CLEAR);
  EXPECT_EQ(image.At(325, 170) & 0xFFFFFF, CLEAR);
  ExpectGoldenImage("gui/scrolling_window_cut.png", image);
}

TEST_F(GLScrollingWindowTest, MovingScrollShiftsEveryChildLeft)
{
  CScrollingWindow* window = m_Gui->CreateScrollingWindow("scrolled");
  ASSERT_NE(window, nullptr);
  window->Show();
  Frame();
  const CButton* inside = window->GetButton("inside");
  const CButton* past = window->GetButton("past");
  const CTextBox* caption = window->GetTextBox("caption");
  ASSERT_NE(inside, nullptr);
  ASSERT_NE(past, nullptr);
  ASSERT_NE(caption, nullptr);
  const Position before[3] = {At(inside), At(past), At(caption)};
  // The bar counts in thousandths of a pixel: 20000 gives an offset of 20.
  window->GetHorizontalScrollbar()->SetValue(20000, true, true);
  EXPECT_EQ(window->GetHorizontalOffset(), 20);
  const Position after[3] = {At(inside), At(past), At(caption)};
  // Child positions already have the offset taken off, so "past" goes from 266 to 246 while its y
  // stays.
  for (int32_t index = 0; index < 3; ++index)
    EXPECT_EQ(after[index], Position(before[index].first - 20, before[index].second)) << index;
  // "inside" now starts 10 pixels before the viewport: it is cut there, and the bar still shows.
  EXPECT_TRUE(window->NeedsHorizontalScroll());
  EXPECT_EQ(window->GetVerticalOffset(), 0);
}

TEST_F(GLScrollingWindowTest, BorderAndBackgroundNamesBuildNoChildAndFindChildReachesTheTextBoxes)
{
  CScrollingWindow* window = m_Gui->CreateScrollingWindow("scrolled");
  ASSERT_NE(window, nullptr);
  for (const char* name : {"scrolled_bg", "scrolled_edge", "scrolled_side"})
  {
    EXPECT_EQ(window->GetButton(name), nullptr) << name;
    EXPECT_EQ(window->FindChild(name), nullptr) << name;
  }
  EXPECT_EQ(window->FindChild("inside"), window->GetButton("inside"));
  // Checked first, as two null pointers would pass the comparison that follows.
  EXPECT_NE(window->FindChild("caption"), nullptr);
  EXPECT_EQ(window->FindChild("caption"), window->GetTextBox("caption"));
  // The extra parentheses keep the comma inside the braces from splitting the macro's argument in
  // two.
  EXPECT_EQ(window->GetWindowSize(), (CPoint<int16_t>{200, 100}));
  EXPECT_EQ(m_Gui->CreateScrollingWindow("no_such_window"), nullptr);
}
