/*
 * Drives controllers frame by frame over a recording graphics back end and checks what a frame
 * does besides drawing. Two tests reset or lose the device, then look at the cursor, the presented
 * frames and the timed objects. The tooltip tests give a controller a text, or let the element
 * under the mouse supply it, and read the box after an update. Where a wait matters, the time is a
 * variable the test sets before the update, so no real time has to pass.
 */
#include "ingame/toridler.h"

#include "gfx/graphicssettings.h"
#include "ingame/ingameidler.h"
#include "recording/recordingdirect3d.h"
#include "scene/3dobject.h"
#include "scene/graphics.h"
#include "scene/scene.h"
#include "state/currentgamestate.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "scene/renderview.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "support/bareidler.h"
#include "support/guiharness.h"
#include "support/recordingbackend.h"
#include "support/samplegui.h"
#include "support/scriptedclock.h"
#include "support/tipidler.h"
#include "system/mouse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Draws the front end's frame: cleared to black, nothing else.
class CBlackFrameIdler : public CBareIdler
{
public:
  void Update(bool) override { DrawFrame(false, nullptr, nullptr); }
};

class CursorMouse : public CNullMouse
{
public:
  // Keeps the inherited index as well as the list. The list is the test's own, so the index is
  // what the controller has to restore the 3 from after a reset.
  void SetCursor(int32_t index) override
  {
    m_CursorIndex = index;
    cursors.push_back(index);
  }
  std::vector<int32_t> cursors;
};

// Draws a frame of its own.
class CFrameIdler : public CBareIdler
{
public:
  void Update(bool) override { DrawFrame(false, nullptr, nullptr); }
};

class CTimed : public C3dObject
{
public:
  void SetTime(float time) override { times.push_back(time); }
  std::vector<float> times;
};

// An in-game frame makes the game state; the tests after these start without one.
class TorIdler : public ::testing::Test
{
protected:
  void TearDown() override { CCurrentGameState::DestroyInstance(); }
};
} // namespace

TEST_F(TorIdler, TheFirstFrameAfterAResetPutsTheCursorBackAndClearsTheReset)
{
  struct SController
  {
    const char* name;
    std::unique_ptr<CTorIdler> idler;
  };
  SController controllers[2] = {{"front end", std::make_unique<CBlackFrameIdler>()},
                                {"in game", std::make_unique<CInGameIdler>()}};
  RecordingBackEnd backEnd;
  CGraphicsSettings settings(1280, 1024);
  settings.SetFullScreen(false);
  CGraphics graphics(nullptr, &settings);
  for (SController& controller : controllers)
  {
    CursorMouse mouse;
    mouse.SetCursor(3);
    mouse.cursors.clear();
    controller.idler->Init(&mouse, nullptr);
    controller.idler->Update(true);
    EXPECT_TRUE(mouse.cursors.empty()) << controller.name << ": no reset, nothing to put back";

    graphics.ResetDevice({1280, 1024}, 0, false);
    ASSERT_TRUE(graphics.WasDeviceReset());
    backEnd.record->Clear();
    controller.idler->Update(true);
    EXPECT_EQ(mouse.cursors, std::vector<int32_t>{3}) << controller.name;
    EXPECT_FALSE(graphics.WasDeviceReset()) << controller.name;
    EXPECT_EQ(backEnd.LinesStartingWith({"Present("}).size(), 1u) << controller.name;
    controller.idler->Update(true);
    EXPECT_EQ(mouse.cursors.size(), 1u) << controller.name << ": once only";
  }
}

TEST_F(TorIdler, AFrameAdvancesTheTimedObjectsUnlessTheDeviceIsLost)
{
  RecordingBackEnd backEnd;
  CGraphicsSettings settings(1024, 768);
  settings.SetFullScreen(false);
  CGraphics graphics(nullptr, &settings);
  uint32_t now = 0;
  graphics.SetMillisecondClock([&now] { return now; });
  CScene scene;
  auto* object = new CTimed;
  scene.AddObject(object);
  graphics.AddTimedObject(object, &scene);
  CFrameIdler idler;

  now = 500;
  idler.Update(true);
  // The clock counts milliseconds and the object gets seconds: 500 becomes 0.5. The 0.0 before it
  // is the object's starting time.
  EXPECT_EQ(object->times, (std::vector<float>{0.0f, 0.5f}));
  // After the frame was presented.
  const std::vector<std::string> lines = backEnd.LinesStartingWith({"Present("});
  EXPECT_FALSE(lines.empty());

  static_cast<CRecordingDevice*>(graphics.GetDevice())->SimulateLoss();
  now = 900;
  idler.Update(true);
  EXPECT_EQ(object->times.size(), 2u) << "a frame skipped for a lost device skips them too";
}

namespace
{
class PlacedMouse : public CNullMouse
{
public:
  CPoint<int32_t> GetPosition() override { return at; }
  CPoint<int32_t> at;
};

// The sample GUI with its fonts and a 1024 × 768 render view.
class TorIdlerTooltip : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // This mouse state is static and outlives a controller, so a rest counted in one test could
    // otherwise show the second text too early in the next.
    CTorIdler::ForgetTooltipMouse();
    ASSERT_NO_FATAL_FAILURE(m_Sample.Start());
    ScriptReader fonts(new TextLexer("interface/fonts.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Sample.graphics->ReadFile(fonts);
    // The last argument packs the view's size, height in the upper 16 bits and width in the lower:
    // 768 and 1024. The box is kept inside these bounds.
    view = m_Sample.graphics->CreateRenderView({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false,
                                               0.8f, 1.0f, 0.1f, 100.0f, true, 0, (768u << 16) | 1024u);
  }
  void TearDown() override
  {
    CTorIdler::ForgetTooltipMouse();
    m_Sample.Stop();
  }
  CGui* Gui() const { return m_Sample.gui.get(); }

  CRenderView* view = nullptr;
  double now = 0.0;
  PlacedMouse mouse;

private:
  RecordingBackEnd m_BackEnd;
  SampleGui m_Sample;
};
} // namespace

TEST_F(TorIdlerTooltip, WithoutTheToolTipTypeAControllerHasNoBox)
{
  // The layout core.gui is not read here, so the box's type is unknown, and the update leaves the
  // last text empty although a title is set.
  CTipIdler idler(Gui(), view, &now);
  idler.Init(&mouse, nullptr);
  idler.Start();
  EXPECT_EQ(idler.GetTooltipBox(), nullptr);
  idler.tip.title = "Shown nowhere";
  idler.UpdateTooltip();
  EXPECT_TRUE(idler.GetLastTooltipText().IsEmpty());
  idler.Stop();
}

TEST_F(TorIdlerTooltip, TheSecondAndThirdTextsWaitForTheMouseToRestAndTheBoxStaysInsideTheView)
{
  ASSERT_TRUE(Gui()->ReadLayoutFile("interface/core.gui"));
  Gui()->ResolveAllTypes();
  CTipIdler idler(Gui(), view, &now);
  idler.Init(&mouse, nullptr);
  idler.Start();
  CTextBox* box = idler.GetTooltipBox();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->IsVisible()) << "hidden until there is a text";

  idler.tip.title = "First";
  idler.tip.text = "Second";
  idler.tip.number = static_cast<int32_t>(PackPosition(100, 120));
  // The rest is counted from the last frame on which the mouse was found elsewhere. First seen at
  // 0.5, it has rested 0.5 seconds at 1.0, which is too short, and 1.0 at 1.5, which is enough.
  // One pixel of movement at 2.25 starts the count again, and by 3.5 it has reached 1.25.
  const struct
  {
    double time;
    CPoint<int32_t> mouse;
    const char* text;
  } frames[] = {
      {0.5, {100, 100}, "First"},
      {1.0, {100, 100}, "First"},
      {1.5, {100, 100}, "First\n--------------\nSecond"},
      {2.25, {101, 100}, "First"},
      {3.5, {101, 100}, "First\n--------------\nSecond"},
  };
  for (const auto& f : frames)
  {
    now = f.time;
    mouse.at = f.mouse;
    idler.UpdateTooltip();
    EXPECT_EQ(idler.GetLastTooltipText(), f.text) << f.time;
    EXPECT_TRUE(box->IsVisible()) << f.time;
  }
  EXPECT_EQ(box->GetPosition(), PackPosition(100, 120));

  // Wrapped to the box's width less three borders.
  idler.tip.title = "A tooltip of many short words that cannot fit on one line of the box";
  // With no second text there is no separator, so a line break in the box can only come from
  // wrapping.
  idler.tip.text = CString();
  idler.UpdateTooltip();
  EXPECT_NE(box->GetText().Find('\n'), -1) << box->GetText().GetCharPtr();
  EXPECT_LE(box->GetTextWidth(box->GetText()), box->GetMaxWidth() - 3 * box->GetBorder().x);

  // A third text alone after the rest: no separator line.
  idler.tip = SToolTipText();
  // The time and the mouse have not changed since the last frame of the table, so the rest still
  // counts although the text is new, and the third text shows at once.
  idler.tip.third = "Third";
  idler.UpdateTooltip();
  EXPECT_EQ(idler.GetLastTooltipText(), "Third");
  idler.tip.title = "Title";
  idler.UpdateTooltip();
  EXPECT_EQ(idler.GetLastTooltipText(), "Title\n--------------\nThird");

  // At the bottom-right corner the box is pushed inside the view; placement 0 puts it above its point.
  const uint32_t size = box->GetTextSize();
  // With a height of zero, a box above its point could not be told from one at its point.
  ASSERT_GT(PackedY(size), 0);
  // From this point only 4 by 8 pixels are left to the corner at 1024 × 768, so the box moves left
  // and up by what does not fit.
  idler.tip.number = static_cast<int32_t>(PackPosition(1020, 760));
  idler.UpdateTooltip();
  EXPECT_EQ(box->GetPosition(), PackPosition(1024 - PackedX(size), 768 - PackedY(size)));
  idler.tip.number = static_cast<int32_t>(PackPosition(300, 400));
  idler.tip.flag = 0;
  idler.UpdateTooltip();
  EXPECT_EQ(box->GetPosition(), PackPosition(300, 400 - PackedY(size)));

  // An empty text hides the box once; the same empty text changes nothing on the next frame.
  idler.tip = SToolTipText();
  idler.UpdateTooltip();
  EXPECT_FALSE(box->IsVisible());
  // Shown by hand, so that a second hiding by the controller would be noticed.
  box->Show();
  idler.UpdateTooltip();
  EXPECT_TRUE(box->IsVisible()) << "left as it was";

  idler.Stop();
  EXPECT_EQ(idler.GetTooltipBox(), nullptr);
  // The pointer can still be read because Stop only marks the box; a later update of the GUI may
  // delete it.
  EXPECT_TRUE(box->IsPendingDeletion()) << "killed; the manager deletes it";
}

namespace
{
// Tells its tooltip for the one element it owns.
class CTellingUpdateable : public CUpdateable
{
public:
  explicit CTellingUpdateable(const CGuiObject* element) : m_Element(element) {}
  bool Update() override { return true; }
  bool OwnsGuiObject(const CGuiObject* object) const override { return object == m_Element; }
  // Ignores the element it is asked about, so it relies on the controller checking OwnsGuiObject
  // first; otherwise the other control would show this tip too.
  void GetTooltip(SToolTipText& result, CGuiObject*) override { result.title = "Popup tip"; }

private:
  const CGuiObject* m_Element;
};
} // namespace

TEST_F(TorIdlerTooltip, TheInGameScreenShowsTheTooltipOfTheElementUnderTheMouseBesideTheCursor)
{
  ASSERT_TRUE(Gui()->ReadLayoutFile("interface/core.gui"));
  Gui()->ResolveAllTypes();
  {
    CInGameIdler idler;
    idler.Init(&mouse, nullptr);
    idler.SetRenderView(view);
    idler.Start();
    CTextBox* box = idler.GetTooltipBox();
    ASSERT_NE(box, nullptr) << "the in-game start makes the box";
    CTestControl popup(Gui(), "message_dialog", 0, 0, nullptr);
    CTestControl other(Gui(), "other", 0, 0, nullptr);
    idler.AddUpdateable(std::make_unique<CTellingUpdateable>(&popup));

    mouse.at = {200, 300};
    Gui()->SetHoverObject(&popup);
    idler.Update(true);
    EXPECT_EQ(idler.GetLastTooltipText(), "Popup tip");
    EXPECT_TRUE(box->IsVisible());
    // The box stands 40 to the right of the mouse and 20 below it: 200 + 40 and 300 + 20.
    EXPECT_EQ(box->GetPosition(), PackPosition(240, 320));

    Gui()->SetHoverObject(&other);
    idler.Update(true);
    EXPECT_FALSE(box->IsVisible()) << "an element that tells nothing";
    // The tip returns although its text is the same as before, because the empty text in between
    // became the last one.
    Gui()->SetHoverObject(&popup);
    idler.Update(true);
    EXPECT_TRUE(box->IsVisible());
    Gui()->SetHoverObject(nullptr);
    idler.Update(true);
    EXPECT_FALSE(box->IsVisible()) << "nothing under the mouse";
    idler.Stop();
  }
  // This fixture does not remove the game state in its TearDown, so the test does it, after the
  // controller has gone with the block above.
  CCurrentGameState::DestroyInstance();
}
