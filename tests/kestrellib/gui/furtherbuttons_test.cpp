// The further buttons of a button type and the 3D button: the tooltip button's states, tooltip and window flag,
// the multi-sprite button's grid of extra sprites and their looks, and the 3D button's looks, tooltip texts and
// placement; each built from its element type, and as a window's children.
#include "gui/3dbutton.h"
#include "gui/3dbuttontype.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/inputevent.h"
#include "gui/listbox.h"
#include "gui/multispritebutton.h"
#include "gui/overlappingelementsbox.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "gui/tooltipbutton.h"
#include "scene/2dobject.h"
#include "scene/3dobject.h"
#include "scene/graphics.h"
#include "support/buttonrecorder.h"
#include "support/guiobjectframe.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/samplegui.h"
#include "support/scriptedclock.h"
#include "support/scriptio.h"
#include "system/mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// A mouse whose left button and position are plain fields, so a test sets them between frames and
// the next frame or poll reads the new values. Everything else is answered by CNullMouse.
class HeldMouse : public CNullMouse
{
public:
  bool IsLeftDown() override { return left; }
  CPoint<int32_t> GetPosition() override { return position; }
  bool left = false;
  CPoint<int32_t> position;
};

class FurtherButtonsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The scripted system goes in before the sample starts, so whatever the sample and the manager
    // ask of the system comes from the test's own clock from the beginning.
    SetSystem(&m_System);
    m_Sample.Start();
    // Borrowed pointers: the sample's smart pointers own both objects, so neither may be deleted
    // here or used once the sample has stopped.
    m_Graphics = m_Sample.graphics.get();
    m_Gui = m_Sample.gui.get();
    ScriptReader objects(new TextLexer("interface/core.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(objects);
    // Sprites and object types are loaded before the GUI types are read, because the block below
    // names them through spriteType and buttonMesh.
    m_Graphics->LoadAllObjectTypes();
    m_Gui->ReadFile(*MakeReader(R"(guitypes = {
      textBoxType = { name = "tip_box" maxWidth = 200 maxHeight = 40 }
      guiButtonType = { name = "tipped" spriteType = "GFX_sample_strip" position = { x = 40 y = 60 }
                        tooltip = "tip_box" tooltipText = "Tip" delayedTooltipText = "More" }
      guiButtonType = { name = "untipped" spriteType = "GFX_sample_strip" tooltip = "NOTOOLTIP" }
      guiButtonType = { name = "card" spriteType = "GFX_sample_block" }
      3dButtonType = { name = "shield" buttonMesh = "cube" position = { x = 100 y = 200 }
                       3dposition = { 1.0 2.0 3.0 } tooltip = "tip_box" tooltipText = "Near"
                       delayedTooltipText = "Far" }
      3dButtonType = { name = "plain_shield" buttonMesh = "cube" }
      listBoxType = { name = "rows" size = { x = 100 y = 50 } }
      instantTextBoxType = { name = "label" maxWidth = 100 maxHeight = 20 }
      OverlappingElementsBoxType = { name = "hand" size = { x = 200 y = 40 } }
      iconType = { name = "mark" spriteType = "GFX_sample_block" }
      windowType = { name = "panel" size = { x = 300 y = 200 }
        multiSpriteButtonType = { name = "cards" spriteType = "GFX_sample_block" }
        3dButtonType = { name = "badge" buttonMesh = "cube" }
      }
    })",
                                false, "interface/further_test.gui"));
    // Resolved only after the whole block is read, so a type may name another wherever the two
    // stand in the text.
    m_Gui->ResolveAllTypes();
  }
  void TearDown() override
  {
    // The sample stops while the scripted system is still set. The global pointer is cleared
    // afterwards, because m_System is a member and dies with the fixture.
    m_Sample.Stop();
    SetSystem(nullptr);
  }

  CGuiButtonType* ButtonType(const char* name) const
  {
    // Null for an unknown name and also for a type of another kind. The callers dereference the
    // result at once, so the name must be one that SetUp defines as a guiButtonType.
    return dynamic_cast<CGuiButtonType*>(m_Gui->GetType(name));
  }
  // Registered with the manager unless it is already.
  template <typename T> T* Adopt(T* button)
  {
    if (!m_Gui->IsKnownObject(button))
      m_Gui->AddObject(button);
    button->Show();
    // One recorder watches every adopted button, so notes from several buttons land in the same
    // m_Notes in the order they arrive.
    button->AddObserver(&m_Recorder);
    return button;
  }
  // The events offered as the manager offers them to what is under the mouse, then its object pass.
  void Run(CButton* button, bool over, const std::vector<CInputEvent>& events = {})
  {
    PlayObjectFrame(*m_Gui, *button, m_Mouse, over, events);
  }
  // Hands over the notes and leaves the list empty, so a call whose result is ignored serves to
  // discard what came before.
  std::vector<std::string> TakeNotes() { return std::exchange(m_Notes, {}); }
  static std::pair<int32_t, int32_t> At(const C2dObject* sprite)
  {
    int32_t x = 0;
    int32_t y = 0;
    sprite->GetPixelPosition(x, y);
    return {x, y};
  }

  // Members are built in this order and destroyed in reverse. m_Notes has to stay above
  // m_Recorder, which is given its address.
  ScriptedSystem m_System;
  RecordingBackEnd m_BackEnd;
  RecordingLog m_Log{LOG_KESTREL_ERROR};
  SampleGui m_Sample;
  CGraphics* m_Graphics = nullptr;
  CGui* m_Gui = nullptr;
  HeldMouse m_Mouse;
  std::vector<std::string> m_Notes;
  ButtonRecorder m_Recorder{&m_Notes};
};
} // namespace

TEST_F(FurtherButtonsTest, TheTooltipButtonShowsItsTipAfterHalfASecondOfRestAndKeepsIt)
{
  // The factory method decides the class, not the type: "untipped" gives a tooltip button here
  // through kind A and a multi-sprite button through kind B in a later test.
  CTooltipButton* button = Adopt(ButtonType("tipped")->CreateButtonKindAFromType(m_Graphics, m_Gui, nullptr));
  CTextBox* box = button->GetTooltipBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetText(), CString("Tip"));
  // The box stands 30 right of and 10 below the button's own position: 40 + 30 = 70 and 60 + 10 =
  // 70. The 3D button uses the same offset.
  EXPECT_EQ(box->GetPosition(), PackPosition(70, 70));
  EXPECT_EQ(button->GetDelayedTooltipText(), CString("More"));
  // The wait counts from the first frame over the button. From 10.0, the frame at 10.4 is too
  // early and 10.6 shows the box. Leaving at 13.1 hides it and starts the count afresh, so 13.2
  // shows nothing and 13.8 does, 0.6 later. The rows place the limit between 0.4 and 0.6 seconds,
  // and they build on each other, so their order matters.
  const struct
  {
    double now;
    bool over;
    bool shown;
  } frames[] = {
      // Shown with the button; the first look off it hides it.
      {9.0, false, false}, {10.0, true, false}, {10.4, true, false}, {10.6, true, true}, {13.0, true, true},
      {13.1, false, false}, {13.2, true, false}, {13.8, true, true},
  };
  for (const auto& f : frames)
  {
    // The clock is set before the frame runs, since the frame compares the current time with the
    // moment the mouse arrived.
    m_System.now = f.now;
    // The mouse moves over it, then rests.
    Run(button, f.over, f.over ? std::vector<CInputEvent>{CInputEvent()} : std::vector<CInputEvent>{});
    EXPECT_EQ(button->GetState(), f.over ? BUTTON_STATE_OVER : BUTTON_STATE_UP) << f.now;
    EXPECT_EQ(box->IsVisible(), f.shown) << f.now;
    EXPECT_EQ(button->GetSprite()->GetState(), 1) << "the over look is the up look" << f.now;
  }
  // Disabling wins over the mouse: the button is still under it and is offered an event, yet the
  // sprite goes to look 4.
  button->Disable();
  Run(button, true, {CInputEvent()});
  EXPECT_EQ(button->GetSprite()->GetState(), 4);

  CTooltipButton* quiet = Adopt(ButtonType("untipped")->CreateButtonKindAFromType(m_Graphics, m_Gui, nullptr));
  // The name NOTOOLTIP gives no box at all rather than a hidden one, so users of GetTooltipBox
  // have to expect null.
  EXPECT_EQ(quiet->GetTooltipBox(), nullptr);
  EXPECT_FALSE(quiet->IsWindow());
  quiet->SetWindowFlag(true);
  EXPECT_TRUE(quiet->IsWindow());
  quiet->SetPosition(PackPosition(5, 6));
  EXPECT_EQ(At(quiet->GetSprite()), std::make_pair(5, 6));
  quiet->SetSize(30, 20);
  EXPECT_EQ(quiet->GetSpriteSize(), PackPosition(30, 20));
}

TEST_F(FurtherButtonsTest, TheTooltipButtonsPolledStatesAndTheirNotifications)
{
  CTooltipButton* button = Adopt(ButtonType("untipped")->CreateButtonKindAFromType(m_Graphics, m_Gui, nullptr));
  // Each row starts from the state the row before left. Holding the button over it notes reservedA
  // on every poll, and letting go notes it once more. With the mouse off the button but held, the
  // state stays OVER without a note; only when it is also let go does the state fall to UP, with
  // release.
  const struct
  {
    bool over;
    bool held;
    int32_t state;
    std::vector<std::string> notes;
  } polls[] = {
      {true, false, BUTTON_STATE_OVER, {}},
      {true, true, TOOLTIP_BUTTON_STATE_PRESSED, {"reservedA"}},
      {true, true, TOOLTIP_BUTTON_STATE_PRESSED, {"reservedA"}},
      {true, false, BUTTON_STATE_OVER, {"reservedA"}},
      {false, true, BUTTON_STATE_OVER, {}},
      {false, false, BUTTON_STATE_UP, {"release"}},
  };
  for (const auto& p : polls)
  {
    // The manager clears the over flag after each object pass; the poll reads what the pick set.
    CList<CInputEvent> none;
    m_Gui->Update(&m_Mouse, nullptr, none);
    // Stands in for the manager's pick, which would report the button as lying under the mouse.
    if (p.over)
      button->OnCollision(0);
    // Changed after Update, so PollState is the first to meet the new button state.
    m_Mouse.left = p.held;
    // Throws away notes left by Update and OnCollision, so the comparison below sees those of
    // PollState alone.
    TakeNotes();
    button->PollState(&m_Mouse);
    EXPECT_EQ(button->GetState(), p.state) << p.over << p.held;
    EXPECT_EQ(TakeNotes(), p.notes) << p.over << p.held;
  }
}

TEST_F(FurtherButtonsTest, ExtraSpritesFillTheRowsFromTheBottomAndShowTheButtonsLook)
{
  // The picture is 64 by 32, the sprites 16 by 16: two rows, two columns 24 apart.
  CMultiSpriteButton* button =
      Adopt(ButtonType("card")->CreateButtonKindBFromType(m_Graphics, m_Gui, nullptr, 1024, 768));
  button->AddSprites("GFX_sample_icon;GFX_sample_icon;GFX_no_such_sprite;GFX_sample_icon;GFX_sample_icon");
  const std::vector<C2dObject*>& sprites = button->GetExtraSprites();
  ASSERT_EQ(sprites.size(), 4u) << "a name no sprite type has is left out";
  // Placed by their index among the five names: the missing third keeps its place in the grid.
  const std::pair<int32_t, int32_t> expected[] = {{0, 16}, {0, 0}, {24, 0}, {48, 16}};
  for (size_t i = 0; i < sprites.size(); ++i)
  {
    // Even places go to the bottom row at y = 16 and odd ones to the top at y = 0, and each pair
    // moves 24 to the right. The fourth sprite was the fifth name, index 4: 4 / 2 * 24 = 48,
    // bottom row.
    EXPECT_EQ(At(sprites[i]), expected[i]) << i;
    EXPECT_EQ(sprites[i]->GetParent(), button->GetSprite()) << i;
    EXPECT_EQ(sprites[i]->GetState(), 1) << i;
  }

  // The extra sprites follow the button's look when a frame runs, so each change of state is
  // followed by Run before the looks are read.
  Run(button, true);
  EXPECT_EQ(button->GetLook(), 3);
  for (C2dObject* sprite : sprites)
    EXPECT_EQ(sprite->GetState(), 3);
  button->Disable();
  Run(button, false);
  for (C2dObject* sprite : sprites)
    EXPECT_EQ(sprite->GetState(), 4);

  // A new picture takes the extra sprites with it.
  ASSERT_TRUE(button->SetSpriteType("GFX_sample_window_bg"));
  for (C2dObject* sprite : sprites)
    EXPECT_EQ(sprite->GetParent(), button->GetSprite());

  CMultiSpriteButton* empty =
      Adopt(ButtonType("card")->CreateButtonKindBFromType(m_Graphics, m_Gui, nullptr, 1024, 768));
  empty->AddSprites("");
  EXPECT_TRUE(empty->GetExtraSprites().empty());
}

TEST_F(FurtherButtonsTest, FourSpritesOnAPictureTwiceTheirHeightMakeTwoRowsAndTwoColumns)
{
  CMultiSpriteButton* button =
      Adopt(ButtonType("card")->CreateButtonKindBFromType(m_Graphics, m_Gui, nullptr, 1024, 768));
  button->AddSprites("GFX_sample_icon;GFX_sample_icon;GFX_sample_icon;GFX_sample_icon");
  const std::vector<C2dObject*>& sprites = button->GetExtraSprites();
  ASSERT_EQ(sprites.size(), 4u);
  // The picture is 32 high and a sprite 16, so there are two rows; four names over two rows make
  // two columns. With no name missing, index 2 starts the second column at the bottom, (24, 16).
  const std::pair<int32_t, int32_t> expected[] = {{0, 16}, {0, 0}, {24, 16}, {24, 0}};
  for (size_t i = 0; i < sprites.size(); ++i)
    EXPECT_EQ(At(sprites[i]), expected[i]) << i;

  // Sprites taller than the picture: no whole row, so one row; nothing divides by zero.
  CMultiSpriteButton* small =
      Adopt(ButtonType("untipped")->CreateButtonKindBFromType(m_Graphics, m_Gui, nullptr, 1024, 768));
  small->AddSprites("GFX_sample_block;GFX_sample_block");
  ASSERT_EQ(small->GetExtraSprites().size(), 2u);
  // Just the height is checked: with a single row both the bottom and the top of the grid are y =
  // 0.
  EXPECT_EQ(At(small->GetExtraSprites()[0]).second, 0);
}

TEST_F(FurtherButtonsTest, TheThreeDButtonShowsItsLooksAndTooltipTextsByTheTimeOfRest)
{
  auto* type = dynamic_cast<C3dButtonType*>(m_Gui->GetType("shield"));
  ASSERT_NE(type, nullptr);
  C3dButton* button = Adopt(m_Gui->Create3dButton("shield"));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->GetObject(), nullptr);
  // True before the test has handed over any box, so having a tooltip and having a box to show it
  // in are separate things.
  EXPECT_TRUE(button->HasTooltip());
  EXPECT_TRUE(button->GetObject()->IsVisible());
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  button->Get3dPosition(x, y, z);
  EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({1.0f, 2.0f, 3.0f}));

  CTextBox* box = m_Gui->CreateTextBox("tip_box");
  ASSERT_NE(box, nullptr);
  // Hidden first, so a box seen in a later frame was shown by the button itself.
  box->Hide();
  button->SetTooltipBox(box);
  // The look changes in the very frame the mouse arrives, while the box waits. Counted from 6.0,
  // nothing shows after 0.4 seconds, the near text shows after 0.6 and the delayed one after 2.1.
  // The texts in the hidden rows are never compared.
  const struct
  {
    double now;
    bool over;
    int32_t look;
    bool shown;
    const char* text;
  } frames[] = {
      {5.0, false, 1, false, ""},  {6.0, true, 3, false, ""},    {6.4, true, 3, false, ""},
      {6.6, true, 3, true, "Near"}, {8.1, true, 3, true, "Far"}, {8.2, false, 1, false, ""},
  };
  for (const auto& f : frames)
  {
    m_System.now = f.now;
    Run(button, f.over);
    EXPECT_EQ(button->GetLook(), f.look) << f.now;
    EXPECT_EQ(button->GetObject()->GetState(), f.look) << f.now;
    EXPECT_EQ(box->IsVisible(), f.shown) << f.now;
    if (f.shown)
    {
      EXPECT_EQ(box->GetText(), CString(f.text)) << f.now;
      EXPECT_EQ(box->GetPosition(), PackPosition(130, 210)) << f.now;
    }
  }

  button->SetPosition(PackPosition(7, 8));
  button->Get3dPosition(x, y, z);
  // A packed position replaces the whole 3D position: x and y are taken over as they are and z
  // goes from 3 back to 0.
  EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({7.0f, 8.0f, 0.0f}));
  button->Hide();
  // The scene object is hidden by the call itself; no frame is run in between.
  EXPECT_FALSE(button->GetObject()->IsVisible());

  C3dButton* plain = m_Gui->Create3dButton("plain_shield");
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->HasTooltip()) << "no tooltip key in the chain: NOTOOLTIP";
  EXPECT_EQ(m_Gui->Create3dButton("no_such_type"), nullptr);
  const std::vector<std::string> lines = m_Log.TrimmedTexts(LOG_KESTREL_ERROR);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "No 3D button type 'no_such_type'");
}

TEST_F(FurtherButtonsTest, AWindowBuildsItsMultiSpriteAndThreeDButtonsAndFindsThemAsButtons)
{
  CFixedWindow* window = m_Gui->CreateWindow("panel");
  ASSERT_NE(window, nullptr);
  // Children are found whatever the case of the name: "Cards" finds cards and "BADGE" finds badge.
  CButton* cards = window->GetButton("Cards");
  EXPECT_NE(dynamic_cast<CMultiSpriteButton*>(cards), nullptr);
  CButton* badge = window->GetButton("BADGE");
  ASSERT_NE(dynamic_cast<C3dButton*>(badge), nullptr);
  EXPECT_EQ(window->FindChild("badge"), badge);
  EXPECT_TRUE(window->Contains(badge));
  EXPECT_TRUE(m_Gui->IsKnownObject(badge));
  // Killing the window takes its 3D button out of the pick and the scene.
  window->KillWindow();
  // The button is marked, not yet freed, which is why the pointer can still be read after the
  // window is killed.
  EXPECT_TRUE(badge->IsPendingDeletion());
  EXPECT_TRUE(m_Log.TrimmedTexts(LOG_KESTREL_ERROR).empty());
}

TEST_F(FurtherButtonsTest, AWindowTakesChildrenOfTheManagersTypesAtRunTimeUnderTheirNames)
{
  CFixedWindow* window = m_Gui->CreateWindow("panel");
  ASSERT_NE(window, nullptr);
  // Entries of a braced list are evaluated from left to right, so in every row the child is added
  // before it is looked up. The lookups spell some names in another case, as "orders" for
  // "Orders".
  const struct
  {
    const char* kind;
    CGuiObject* added;
    CGuiObject* found;
  } cases[] = {
      {"list box", window->AddListbox("rows", "Orders"), window->GetListbox("orders")},
      {"instant text box", window->AddInstantTextBox("label", "Caption"), window->GetInstantTextBox("Caption")},
      {"button", window->AddButton("tipped", "Go"), window->GetButton("go")},
      {"overlapping box", window->AddOverlappingElementsBox("hand", "Cards"),
       window->GetOverlappingElementsBox("cards")},
  };
  for (const auto& c : cases)
  {
    ASSERT_NE(c.added, nullptr) << c.kind;
    EXPECT_EQ(c.found, c.added) << c.kind;
    EXPECT_TRUE(window->Contains(c.added)) << c.kind;
    EXPECT_TRUE(m_Gui->IsKnownObject(c.added)) << c.kind;
  }
  // The child carries the name it was given, not that of its type, "rows".
  EXPECT_EQ(cases[0].added->GetName(), CString("Orders"));

  // A type the manager lacks, or one of another kind, adds nothing and says so.
  m_Log.Clear();
  EXPECT_EQ(window->AddListbox("no_such_rows", "x"), nullptr);
  EXPECT_EQ(window->AddInstantTextBox("rows", "y"), nullptr);
  EXPECT_EQ(window->AddButton("hand", "z"), nullptr);
  EXPECT_EQ(window->AddOverlappingElementsBox("label", "w"), nullptr);
  EXPECT_EQ(m_Log.TrimmedTexts(LOG_KESTREL_ERROR),
            (std::vector<std::string>{"No list box type 'no_such_rows'", "No instant text box type 'rows'",
                                      "No button type 'hand'", "No overlapping elements box type 'label'"}));
  // The refused call left no entry under its name.
  EXPECT_EQ(window->GetListbox("x"), nullptr);

  // An icon answers its sprite's layers; a window has none.
  CIcon* mark = window->AddIcon("mark", "Mark");
  ASSERT_NE(mark, nullptr);
  ASSERT_NE(mark->GetSprite(), nullptr);
  mark->GetSprite()->SetLayerMask(0x104);
  // The mask comes back whole, with both of its bits, and not as the number of a single layer.
  EXPECT_EQ(mark->GetLayer(), 0x104);
  EXPECT_EQ(window->GetLayer(), -1);

  // Killing the window takes the added children with it.
  window->KillWindow();
  // The rows keep raw pointers across the kill; they stay readable because the children are only
  // marked for deletion at this point.
  for (const auto& c : cases)
    EXPECT_TRUE(c.added->IsPendingDeletion()) << c.kind;
  EXPECT_TRUE(mark->IsPendingDeletion());
}
