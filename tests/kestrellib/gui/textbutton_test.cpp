// The buttons of "guiButtonType": the picture each kind of type gives, the sounds of the looks and of the click,
// the hover tooltip on a scripted clock, the plain sprite button, and the names that find nothing.
#include "gui/textbutton.h"

#include "audio/sound.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/inputevent.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "gui/textobject.h"
#include "scene/graphics.h"
#include "scene/sprite.h"
#include "scene/spritetype.h"
#include "scene/textsprite.h"
#include "scene/textspritetype.h"
#include "support/buttonrecorder.h"
#include "support/guiobjectframe.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/samplegui.h"
#include "support/scriptedclock.h"
#include "support/scriptio.h"
#include "support/soundrecorder.h"
#include "system/mouse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr int32_t DOWN = CInputEvent::ACTION_BUTTON_DOWN;
constexpr int32_t UP = CInputEvent::ACTION_BUTTON_UP;
constexpr int32_t LEFT = CInputEvent::BUTTON_LEFT;

// Sound indexes of the names the test types use.
constexpr int32_t OVER = 0;
constexpr int32_t PRESS = 1;
constexpr int32_t RELEASE = 2;
constexpr int32_t CLICK = 3;

class TextButtonTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SetSystem(&m_System);
    m_Sample.Start();
    m_Graphics = m_Sample.graphics.get();
    m_Gui = m_Sample.gui.get();
    for (const char* file : {"interface/fonts.gfx", "interface/buttons.gfx"})
    {
      ScriptReader reader(new TextLexer(file), ScriptReader::FALLBACK_FILE_NAME, true);
      m_Graphics->ReadFile(reader);
    }
    m_Graphics->LoadAllObjectTypes();
    ClearSoundIndex();
    // The place of a name in this list becomes its sound index, which the constants above repeat.
    // The same order is that of the button's own sound slots, so for "noisy" slot and index are
    // equal.
    const char* const names[4] = {"over", "press", "release", "click"};
    for (int32_t index = 0; index < 4; ++index)
      RegisterSoundName(names[index], index);
    SetSoundDevice(new CSoundRecorder(&m_Played));
    // "noisy" names a sound for each slot and both tooltip texts. "quiet" has a sound name that is
    // not registered, and NOTOOLTIP beside a tooltip text that must therefore not show. "ghost"
    // names a sprite type that does not exist, yet a button can still be made from it.
    m_Gui->ReadFile(*MakeReader(R"(guitypes = {
      textBoxType = { name = "tip_box" maxWidth = 200 maxHeight = 40 }
      guiButtonType = { name = "noisy" quadTextureSprite = "GFX_sample_strip" position = { x = 40 y = 60 }
                        oversound = "over" downsound = "press" upsound = "release" clicksound = "click"
                        tooltip = "tip_box" tooltipText = "Tip" delayedTooltipText = "More" }
      guiButtonType = { name = "quiet" quadTextureSprite = "GFX_sample_strip" oversound = "no_such_sound"
                        tooltip = "NOTOOLTIP" tooltipText = "Tip" }
      guiButtonType = { name = "ghost" quadTextureSprite = "GFX_no_such_sprite" }
    })",
                                false, "interface/buttons_test.gui"));
    m_Gui->ResolveAllTypes();
  }
  // The system, the sound index and the sound device are set through free functions and would
  // outlast the fixture, pointing at members about to be destroyed. The sample is stopped first,
  // while the device and the clock are still in place.
  void TearDown() override
  {
    m_Sample.Stop();
    ClearSoundDevice();
    ClearSoundIndex();
    SetSystem(nullptr);
  }

  CTextButton* Make(const char* name)
  {
    // The cast gives null when the type found is not a button type. EXPECT does not end the test,
    // so callers check the returned pointer with ASSERT before they use it.
    auto* type = dynamic_cast<CGuiButtonType*>(m_Gui->GetType(name));
    EXPECT_NE(type, nullptr) << name;
    if (type == nullptr)
      return nullptr;
    CTextButton* button = type->CreateButton(m_Graphics, m_Gui, nullptr, 0, 0);
    Adopt(button);
    return button;
  }
  // Registered, shown, heard, and taken over by the manager's next frame.
  void Adopt(CButton* button)
  {
    m_Gui->AddObject(button);
    button->Show();
    button->AddObserver(&m_Recorder);
    CList<CInputEvent> none;
    m_Gui->Update(&m_Mouse, nullptr, none);
  }
  // The events as the manager offers them, then its object pass.
  void Run(CButton* button, bool over, const std::vector<CInputEvent>& events = {})
  {
    PlayObjectFrame(*m_Gui, *button, m_Mouse, over, events);
  }
  std::vector<int32_t> TakePlayed()
  {
    // The swap leaves the list empty, so each check sees only what was played since the last one.
    // A test can also call this just to throw earlier sounds away.
    std::vector<int32_t> played;
    played.swap(m_Played);
    return played;
  }
  std::vector<std::string> TakeNotes()
  {
    std::vector<std::string> notes;
    notes.swap(m_Notes);
    return notes;
  }

  ScriptedSystem m_System;
  RecordingBackEnd m_BackEnd;
  RecordingLog m_Log{LOG_KESTREL_ERROR};
  SampleGui m_Sample;
  CGraphics* m_Graphics = nullptr;
  CGui* m_Gui = nullptr;
  CNullMouse m_Mouse;
  // This list, the notes and the recorder are declared after m_Sample and so are destroyed before
  // it. By then TearDown has stopped the sample and cleared the sound device that writes here.
  std::vector<int32_t> m_Played;
  std::vector<std::string> m_Notes;
  ButtonRecorder m_Recorder{&m_Notes};
};

CString SpriteTypeName(const C2dObject* picture)
{
  // A null picture, an object of another class and one without a sprite type all give the empty
  // string, so a wrong picture fails the comparison instead of being dereferenced.
  const auto* visible = dynamic_cast<const C2dVisibleObject*>(picture);
  return visible != nullptr && visible->GetSpriteType() != nullptr ? visible->GetSpriteType()->GetName() : CString();
}
} // namespace

TEST_F(TextButtonTest, AWindowsButtonsTakeTheirPictureFromTheKeysOfTheirType)
{
  std::ifstream file(std::string(KESTREL_FIXTURES_DIR) + "/gui/buttons.gui", std::ios::binary);
  m_Gui->ReadFile(*MakeReader(std::string(std::istreambuf_iterator<char>(file), {}), false, "interface/buttons.gui"));
  m_Gui->ResolveAllTypes();
  CFixedWindow* window = m_Gui->CreateWindow("buttons_window");
  ASSERT_NE(window, nullptr);

  // Sprite type, text and font: a text sprite of the type drawing the text.
  auto* both = dynamic_cast<CTextButton*>(window->GetButton("sprite_and_text"));
  ASSERT_NE(both, nullptr);
  const auto* sprite = dynamic_cast<const CTextSprite*>(both->GetSprite());
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(SpriteTypeName(sprite), CString("GFX_button_text"));
  EXPECT_EQ(sprite->GetText(), CString("OK"));
  EXPECT_EQ(sprite->GetFontName(), CString("ui_font"));
  EXPECT_NE(both->GetFont(), nullptr);
  // Text and font alone: a text object.
  auto* text = dynamic_cast<CTextButton*>(window->GetButton("text_only"));
  ASSERT_NE(text, nullptr);
  const auto* object = dynamic_cast<const CTextObject*>(text->GetSprite());
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetText(), CString("Text"));
  // A sprite type alone: its plain sprite.
  auto* plain = dynamic_cast<CTextButton*>(window->GetButton("sprite_only"));
  ASSERT_NE(plain, nullptr);
  EXPECT_NE(dynamic_cast<const CSprite*>(plain->GetSprite()), nullptr);
  EXPECT_EQ(SpriteTypeName(plain->GetSprite()), CString("GFX_sample_block"));
  for (CTextButton* button : {both, text, plain})
    EXPECT_EQ(button->GetSprite()->GetParent(), plain->GetSprite()->GetParent()) << "all under the window's node";

  // A new sprite type keeps the text on a text sprite; an unknown one changes nothing.
  EXPECT_TRUE(both->SetSpriteType("GFX_button_text"));
  ASSERT_NE(dynamic_cast<const CTextSprite*>(both->GetSprite()), nullptr);
  EXPECT_EQ(dynamic_cast<const CTextSprite*>(both->GetSprite())->GetText(), CString("OK"));
  EXPECT_FALSE(both->SetSpriteType("GFX_no_such_sprite"));
  // The refused name shows in the return value and not as this error. SetUp has also read and
  // resolved "ghost" by now, so the search shows too that its error waits until a button is made
  // from the type.
  for (const std::string& line : m_Log.TrimmedTexts(LOG_KESTREL_ERROR))
    EXPECT_EQ(line.find("no such sprite"), std::string::npos) << line;
}

TEST_F(TextButtonTest, EachLookPlaysItsSoundOnceAndAClickPlaysTheClickAndReachesTheObserverOnce)
{
  CTextButton* button = Make("noisy");
  ASSERT_NE(button, nullptr);
  for (int32_t which = 0; which < 4; ++which)
    EXPECT_EQ(button->GetSoundIndex(which), which);
  Run(button, false);
  EXPECT_EQ(TakePlayed(), std::vector<int32_t>{}) << "up from the start: nothing to play";

  Run(button, true);
  Run(button, true);
  EXPECT_EQ(button->GetLook(), 3);
  EXPECT_EQ(button->GetSprite()->GetState(), 3);
  EXPECT_EQ(TakePlayed(), std::vector<int32_t>{OVER}) << "once as the mouse comes, not in every frame";
  EXPECT_EQ(TakeNotes(), std::vector<std::string>{"reservedB"});

  Run(button, true, {MouseButtonEvent(DOWN, LEFT)});
  EXPECT_EQ(button->GetLook(), 2);
  EXPECT_EQ(TakePlayed(), std::vector<int32_t>{PRESS});
  // The mouse never left, but the look went from 3 to 2 and is now 3 again. Each change of look
  // plays its sound, so the over sound follows the click.
  Run(button, true, {MouseButtonEvent(UP, LEFT)});
  EXPECT_EQ(TakePlayed(), (std::vector<int32_t>{CLICK, OVER})) << "the click, then the mouse is over it again";
  // Other notes may be in the list, so it is counted and not compared as a whole. The count takes
  // whole strings: "click" does not include "click(b)".
  const std::vector<std::string> notes = TakeNotes();
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "click(b)"), 1);
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "click"), 1);

  // The sound named by upsound belongs to look 1, so it plays when the mouse goes away and not
  // when the mouse button is let go over the button.
  Run(button, false);
  EXPECT_EQ(button->GetLook(), 1);
  EXPECT_EQ(TakePlayed(), std::vector<int32_t>{RELEASE}) << "the up look's sound as the mouse leaves";

  // Sounds off (a window hands that to its children): silence.
  button->SetSoundsEnabled(false);
  Run(button, true);
  Run(button, true, {MouseButtonEvent(DOWN, LEFT), MouseButtonEvent(UP, LEFT)});
  EXPECT_EQ(TakePlayed(), std::vector<int32_t>{});
}

TEST_F(TextButtonTest, TheTooltipAfterHalfASecondTheDelayedTextAfterTwoAndNoneForNotooltip)
{
  CTextButton* button = Make("noisy");
  ASSERT_NE(button, nullptr);
  CTextBox* box = button->GetTooltipBox();
  ASSERT_NE(box, nullptr);
  const struct
  {
    // The hover counts from the first frame with the mouse over, at 10.0: after 0.4 seconds
    // nothing shows, after 0.6 and 1.9 the short text, after 2.1 the delayed one. Leaving at 12.2
    // hides the box and ends the count, so a new one runs from 12.3, and at 12.9 (0.6) the short
    // text is back. In hidden frames the text is not compared.
    double now;
    bool over;
    bool shown;
    const char* text;
  } frames[] = {
      {10.0, true, false, "Tip"},  {10.4, true, false, "Tip"}, {10.6, true, true, "Tip"}, {11.9, true, true, "Tip"},
      {12.1, true, true, "More"},  {12.2, false, false, ""},   {12.3, true, false, ""},   {12.7, true, false, ""},
      {12.9, true, true, "Tip"},
  };
  for (const auto& f : frames)
  {
    m_System.now = f.now;
    Run(button, f.over);
    EXPECT_EQ(box->IsVisible(), f.shown) << f.now;
    if (f.shown)
    {
      EXPECT_EQ(box->GetText(), CString(f.text)) << f.now;
      EXPECT_EQ(box->GetPosition(), PackPosition(40 + 30, 60 + 10)) << f.now;
    }
  }

  CTextButton* quiet = Make("quiet");
  ASSERT_NE(quiet, nullptr);
  TakePlayed();
  EXPECT_EQ(quiet->GetTooltipBox(), nullptr);
  EXPECT_EQ(quiet->GetSoundIndex(CTextButton::SOUND_OVER), -1) << "an unknown sound name";
  // Five seconds are past both delays and still there is no box to show. The look becomes 3 as
  // usual, while the index -1 plays nothing.
  m_System.now = 20.0;
  Run(quiet, true);
  m_System.now = 25.0;
  Run(quiet, true);
  EXPECT_EQ(quiet->GetLook(), 3);
  EXPECT_EQ(TakePlayed(), std::vector<int32_t>{});
}

TEST_F(TextButtonTest, AnUnknownSpriteIsLoggedAndTheButtonWithoutPictureStillTakesItsShortcut)
{
  CTextButton* ghost = Make("ghost");
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->GetSprite(), nullptr);
  // The whole error log is compared: the missing sprite is reported once, when the button is made,
  // and the empty frame in Adopt adds nothing.
  EXPECT_EQ(m_Log.TrimmedTexts(LOG_KESTREL_ERROR),
            std::vector<std::string>{"Button type 'ghost' names no such sprite 'GFX_no_such_sprite'"});
  ghost->SetShortcutKey(CKeyEvent('S', 256));
  CInputEvent key;
  key.InitKey('S', 256);
  Run(ghost, false, {key});
  EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"click", "click(b)"}));
  // Nothing is compared after these calls; the test holds if they return with no picture to move,
  // hide or show.
  ghost->SetPosition(PackPosition(5, 5));
  ghost->Hide();
  ghost->Show();
}

TEST_F(TextButtonTest, ThePlainSpriteButtonShowsTheLooksAndMovesItsTooltipWithIt)
{
  auto* type = dynamic_cast<CGuiButtonType*>(m_Gui->GetType("noisy"));
  ASSERT_NE(type, nullptr);
  CPlainSpriteButton* button = type->CreatePlainButton(m_Graphics, m_Gui, nullptr);
  Adopt(button);
  ASSERT_NE(button->GetSprite(), nullptr);
  EXPECT_EQ(SpriteTypeName(button->GetSprite()), CString("GFX_sample_strip"));
  ASSERT_NE(button->GetTooltipBox(), nullptr);
  // No frame runs before the check: the tooltip box moves within this call and keeps its distance
  // of 30 and 10 from the button.
  button->SetPosition(PackPosition(100, 200));
  EXPECT_EQ(button->GetTooltipBox()->GetPosition(), PackPosition(130, 210));

  const struct
  {
    // The looks are 1 up, 2 pressed, 3 under the mouse and, further down, 4 disabled. The sprite's
    // state has to carry the same number as the look after each of these frames.
    bool over;
    std::vector<CInputEvent> events;
    int32_t look;
  } frames[] = {
      {true, {}, 3}, {true, {MouseButtonEvent(DOWN, LEFT)}, 2}, {true, {MouseButtonEvent(UP, LEFT)}, 3}, {false, {}, 1},
  };
  for (const auto& f : frames)
  {
    Run(button, f.over, f.events);
    EXPECT_EQ(button->GetLook(), f.look);
    EXPECT_EQ(button->GetSprite()->GetState(), f.look);
  }
  button->Disable();
  Run(button, false);
  EXPECT_EQ(button->GetLook(), 4);
  EXPECT_EQ(TakePlayed(), std::vector<int32_t>{}) << "the plain button has no sounds";

  // Destroy marks the button without freeing it at once, so it can still be read here: the sprite
  // is kept but hidden, and the tooltip box is given up.
  button->Destroy();
  EXPECT_TRUE(button->IsKilled());
  EXPECT_FALSE(button->GetSprite()->IsVisible());
  EXPECT_EQ(button->GetTooltipBox(), nullptr);
}
