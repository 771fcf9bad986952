// Icons: where the anchor puts the sprite, the look a state gives it, its place among its siblings, the tint,
// and icons built from their element type by name.
#include "gui/icon.h"

#include "gui/gui.h"
#include "gui/guitype.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/samplegui.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Runs a started sample GUI for each test. The back end and the log are declared before the
// sample, so they are built first and outlive it.
class IconTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Sample.Start();
    m_Graphics = m_Sample.graphics.get();
    m_Gui = m_Sample.gui.get();
  }
  void TearDown() override { m_Sample.Stop(); }

  // A strip icon with its reference area's corner at (100, 50), 40 by 20, registered and shown.
  CIcon* Strip(int32_t anchor, C2dObject* parent = nullptr)
  {
    auto* icon = new CIcon(nullptr, m_Graphics, m_Gui, "GFX_sample_strip", parent, &m_Gui->GetScene(),
                           100.0f, 50.0f, 0.0f, true, 1.0f, anchor, 40, 20, 0.0f);
    // The manager takes the icon over here, so the tests delete none themselves; a destroyed icon
    // goes away in the manager's next Update.
    m_Gui->AddObject(icon);
    icon->Show();
    return icon;
  }
  std::vector<std::string> Errors() const { return m_Log.TrimmedTexts(LOG_KESTREL_ERROR); }

  RecordingBackEnd m_BackEnd;
  RecordingLog m_Log{LOG_KESTREL_ERROR};
  SampleGui m_Sample;
  // Both pointers are borrowed from m_Sample and are good only between SetUp and TearDown.
  CGraphics* m_Graphics = nullptr;
  CGui* m_Gui = nullptr;
};
} // namespace

TEST_F(IconTest, TheAnchorPlacesTheSpriteInTheReferenceArea)
{
  struct SCase
  {
    int32_t anchor;
    int32_t x;
    int32_t y;
  };
  // The area runs from (100, 50) to (140, 70). Right anchors add the full width of 40, lower ones
  // the full height of 20, and centred ones half: 100 + 20 = 120 and 50 + 10 = 60.
  const SCase cases[] = {{ORIENTATION_UPPER_LEFT, 100, 50},   {ORIENTATION_UPPER_RIGHT, 140, 50},
                         {ORIENTATION_LOWER_LEFT, 100, 70},   {ORIENTATION_LOWER_RIGHT, 140, 70},
                         {ORIENTATION_CENTER, 120, 60},       {ORIENTATION_CENTER_UP, 120, 50},
                         {ORIENTATION_CENTER_DOWN, 120, 70}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.anchor);
    CIcon* icon = Strip(c.anchor);
    ASSERT_NE(icon->GetSprite(), nullptr);
    EXPECT_EQ(icon->GetSprite()->GetPixelX(), c.x);
    EXPECT_EQ(icon->GetSprite()->GetPixelY(), c.y);
    // The packed position keeps y in the upper 16 bits and x in the lower. For the centre, (60 <<
    // 16) | 120 is 3932280.
    EXPECT_EQ(icon->GetPosition(), (static_cast<uint32_t>(c.y) << 16) | static_cast<uint32_t>(c.x));
  }
  // Odd sizes halve to whole pixels.
  auto* odd = new CIcon(nullptr, m_Graphics, m_Gui, "GFX_sample_strip", nullptr, nullptr, 0.0f, 0.0f,
                        0.0f, true, 1.0f, ORIENTATION_CENTER, 41, 21, 0.0f);
  m_Gui->AddObject(odd);
  // Half of 41 is 20 and half of 21 is 10, the fraction being dropped. The icon has not been
  // shown, so the place is already set when it is built.
  EXPECT_EQ(odd->GetSprite()->GetPixelX(), 20);
  EXPECT_EQ(odd->GetSprite()->GetPixelY(), 10);
}

TEST_F(IconTest, TheSpriteShowsTheStatePlusOneAndKeepsItAcrossTypes)
{
  CIcon* icon = Strip(ORIENTATION_UPPER_LEFT);
  // The sprite counts from 1 where the icon's states count from 0: up is shown as 1, over as 3 and
  // disabled as 4.
  EXPECT_EQ(icon->GetSprite()->GetState(), 1);
  icon->SetState(BUTTON_STATE_DISABLED);
  EXPECT_EQ(icon->GetSprite()->GetState(), 4);
  icon->SetFrame(3);
  EXPECT_EQ(icon->GetFrame(), 3) << "the frame stays apart from the state";
  EXPECT_EQ(icon->GetSprite()->GetState(), 4);
  // The sprite made for the new type has to take over the disabled look, or the icon would appear
  // enabled until its next change of state.
  EXPECT_TRUE(icon->SetSpriteType("GFX_sample_icon"));
  EXPECT_EQ(icon->GetSprite()->GetState(), 4);
  EXPECT_FALSE(icon->SetSpriteType("GFX_no_such_sprite"));
  EXPECT_NE(icon->GetSprite(), nullptr) << "an unknown type keeps the old sprite";
  // The sprite kept after the failed change is still wired to the icon and follows its state.
  icon->SetState(BUTTON_STATE_UP);
  EXPECT_EQ(icon->GetSprite()->GetState(), 1);
}

// A new sprite type, or a sprite put in the old one's place, takes the icon's look whole: shown while the icon is,
// hidden while it is not.
TEST_F(IconTest, ANewSpriteIsShownWhileTheIconIsAndHiddenWhileItIsNot)
{
  for (const bool shown : {true, false})
  {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    CIcon* icon = Strip(ORIENTATION_UPPER_LEFT);
    if (!shown)
      icon->Hide();
    ASSERT_TRUE(icon->SetSpriteType("GFX_sample_icon"));
    EXPECT_EQ(icon->GetSprite()->IsVisible(), shown);
    C2dObject* replacement = m_Graphics->CreateSprite("GFX_sample_strip", nullptr, false, CString());
    // Shown beforehand so that the hidden pass means something: ReplaceSprite has to hide it. A
    // replacement that was hidden from the start would pass without any work.
    replacement->Show();
    icon->ReplaceSprite(replacement);
    EXPECT_EQ(replacement->IsVisible(), shown);
    icon->Show();
    EXPECT_TRUE(icon->GetSprite()->IsVisible());
    // In the second pass the icon was hidden and then shown again. The new sprite has to follow
    // the icon's present visibility, not the one it had at the earlier change.
    ASSERT_TRUE(icon->SetSpriteType("GFX_sample_strip"));
    EXPECT_TRUE(icon->GetSprite()->IsVisible()) << "shown since";
  }
}

TEST_F(IconTest, ReplacedAndRaisedSpritesKeepTheirPlaces)
{
  // A bare sprite serves as the parent, so that its child list holds the sprites of the three
  // icons and nothing else.
  C2dObject* node = m_Graphics->CreateSprite("GFX_sample_block", nullptr, false, CString());
  CIcon* first = Strip(ORIENTATION_UPPER_LEFT, node);
  CIcon* second = Strip(ORIENTATION_CENTER, node);
  CIcon* third = Strip(ORIENTATION_UPPER_LEFT, node);
  // Walks the sibling list afresh at each call, so one helper gives the tree as it stands after
  // each step.
  const auto children = [node] {
    std::vector<CGraphicalObject*> out;
    for (CGraphicalObject* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
      out.push_back(child);
    return out;
  };

  // Made without a parent: ReplaceSprite has to hook it into the tree itself, between its two
  // neighbours and not at an end of the list.
  C2dObject* replacement = m_Graphics->CreateSprite("GFX_sample_icon", nullptr, false, CString());
  second->SetState(BUTTON_STATE_OVER);
  second->ReplaceSprite(replacement);
  EXPECT_EQ(children(), (std::vector<CGraphicalObject*>{first->GetSprite(), replacement, third->GetSprite()}));
  EXPECT_EQ(replacement->GetState(), 3);
  EXPECT_EQ(replacement->GetPixelX(), 120) << "moved to the icon's position";
  // A null replacement is ignored and the present sprite stays.
  second->ReplaceSprite(nullptr);
  EXPECT_EQ(second->GetSprite(), replacement);

  // The front is the head of the sibling list: the third sprite moves to first place and the
  // others keep their order.
  third->BringSpriteToFront();
  EXPECT_EQ(children(), (std::vector<CGraphicalObject*>{third->GetSprite(), first->GetSprite(), replacement}));

  // Destroyed, the icon takes its sprite out of the tree; the manager then deletes both.
  first->Destroy();
  EXPECT_EQ(children(), (std::vector<CGraphicalObject*>{third->GetSprite(), replacement}));
  // Counted after Destroy but before Update, while the detached sprite still exists. The drop of
  // one is that sprite; the icon itself is not among the counted graphical objects.
  const int32_t live = CGraphicalObject::GetLiveCount();
  CList<CInputEvent> none;
  m_Gui->Update(nullptr, nullptr, none);
  EXPECT_EQ(CGraphicalObject::GetLiveCount(), live - 1);
}

TEST_F(IconTest, ATintedIconIsWhiteWhileTheMouseIsOverIt)
{
  CIcon* icon = Strip(ORIENTATION_UPPER_LEFT);
  // Red has a green part of 0 and white one of 1, so the green channel alone tells the two looks
  // apart.
  const CColor red(1.0f, 0.0f, 0.0f, 1.0f);
  icon->SetHighlight(red);
  EXPECT_EQ(icon->GetSprite()->GetColor().GetGreen(), 0.0f);
  CList<CInputEvent> none;
  // A collision counts for one Update only. The first Update turns the sprite white; the second,
  // with no new collision, gives the red back, so the hover has to be reported anew for each one.
  icon->OnCollision(0);
  m_Gui->Update(nullptr, nullptr, none);
  // True while the hover's white is on the sprite, and false again once the highlight colour is
  // back.
  EXPECT_TRUE(icon->IsTintedNow());
  EXPECT_EQ(icon->GetSprite()->GetColor().GetGreen(), 1.0f);
  m_Gui->Update(nullptr, nullptr, none);
  EXPECT_FALSE(icon->IsTintedNow());
  EXPECT_EQ(icon->GetSprite()->GetColor().GetGreen(), 0.0f);
  // Gives the white look without any collision, from the next Update on.
  icon->SetForceUntinted(true);
  m_Gui->Update(nullptr, nullptr, none);
  EXPECT_EQ(icon->GetSprite()->GetColor().GetGreen(), 1.0f);
}

TEST_F(IconTest, IconsByTypeName)
{
  m_Gui->ReadFile(*MakeReader(R"(guitypes = {
    iconType = { name = "strip" spriteType = "GFX_sample_strip" position = { x = 10 y = 20 }
                 orientation = "LOWER_RIGHT" frame = 3 }
    iconType = { name = "lost" spriteType = "GFX_missing" }
    windowType = { name = "not_an_icon" }
  })",
                              false, "interface/icons.gui"));
  m_Gui->ResolveAllTypes();
  CIcon* icon = m_Gui->CreateIcon("strip", nullptr);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetFrame(), 3);
  // The lower right anchor adds 1024 and 768 to the type's own position, which puts the sprite at
  // (1034, 788).
  EXPECT_EQ(icon->GetSprite()->GetPixelX(), 1024 + 10);
  EXPECT_EQ(icon->GetSprite()->GetPixelY(), 768 + 20);
  EXPECT_TRUE(m_Gui->IsKnownObject(icon));
  EXPECT_TRUE(Errors().empty());

  // An unknown name and the name of a type of another kind are treated alike: a null pointer and
  // one line in the log.
  EXPECT_EQ(m_Gui->CreateIcon("no_such_icon", nullptr), nullptr);
  EXPECT_EQ(m_Gui->CreateIcon("not_an_icon", nullptr), nullptr);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"No icon type 'no_such_icon'", "No icon type 'not_an_icon'"}));

  // A missing sprite type does not stop the icon from being built. It then has no sprite, and
  // showing it or changing its state and frame must cope with the null pointer.
  CIcon* lost = m_Gui->CreateIcon("lost", nullptr);
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->GetSprite(), nullptr);
  lost->Show();
  lost->SetState(BUTTON_STATE_OVER);
  lost->SetFrame(2);
  // The two lines from above and one for "lost": the calls on the icon without a sprite add none
  // of their own.
  EXPECT_EQ(Errors().size(), 3u);
}

// The manager's exclusive mode reaches the icon by its name; the icon's sprite carries the flag, new sprites too.
TEST_F(IconTest, AnExclusiveIconsSpriteIsExclusiveAndANewSpriteTakesTheFlag)
{
  CIcon* chosen = Strip(ORIENTATION_UPPER_LEFT);
  // The name has to be set before MakeExclusive, which finds the icon by it.
  chosen->SetName("chosen");
  CIcon* other = Strip(ORIENTATION_UPPER_LEFT);
  other->SetName("other");
  EXPECT_FALSE(chosen->GetSprite()->IsExclusive());
  m_Gui->MakeExclusive("chosen");
  EXPECT_TRUE(chosen->IsExclusive());
  EXPECT_TRUE(chosen->GetSprite()->IsExclusive());
  EXPECT_FALSE(other->GetSprite()->IsExclusive());
  ASSERT_TRUE(chosen->SetSpriteType("GFX_sample_icon"));
  EXPECT_TRUE(chosen->GetSprite()->IsExclusive()) << "a new sprite type";
  C2dObject* replacement = m_Graphics->CreateSprite("GFX_sample_strip", nullptr, false, CString());
  chosen->ReplaceSprite(replacement);
  EXPECT_TRUE(replacement->IsExclusive()) << "a sprite put in the old one's place";
  m_Gui->ClearAllExclusive();
  EXPECT_FALSE(chosen->IsExclusive());
  EXPECT_FALSE(replacement->IsExclusive());
  m_Gui->ClearExclusiveMode();
}
