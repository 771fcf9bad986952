// The radio button group over a window's check boxes: clicks keep one member checked and report one selection
// change, the silent selection tells nobody, and members that are missing, null or disabled.
#include "gui/radiobuttongroup.h"

#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/inputevent.h"
#include "support/buttonrecorder.h"
#include "support/recordingbackend.h"
#include "support/samplegui.h"
#include "support/scriptedclock.h"
#include "support/scriptio.h"
#include "system/mouse.h"
#include "system/systeminterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Writes into the same list as the check box recorders, so the place of the group's report among
// the boxes' notes can be checked.
class GroupRecorder
{
public:
  explicit GroupRecorder(std::vector<std::string>* notes) : m_Notes(notes) {}
  void OnSelectionChanged() { m_Notes->push_back("group:selection"); }

private:
  std::vector<std::string>* m_Notes;
};

// Builds a window with three check boxes and a group over them, with one recorder on the group and
// one on each box, all sharing m_Notes.
class RadioButtonGroupTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The system is set before the sample starts and taken away only after it has stopped, so it
    // is there for the sample's whole life.
    SetSystem(&m_System);
    m_Sample.Start();
    m_Gui = m_Sample.gui.get();
    m_Gui->ReadFile(*MakeReader(R"(guitypes = {
      windowType = {
        name = "modes"
        position = { x = 0 y = 0 }
        size = { x = 300 y = 100 }
        checkboxType = { name = "land" quadTextureSprite = "GFX_sample_strip" position = { x = 0 y = 0 } }
        checkboxType = { name = "sea" quadTextureSprite = "GFX_sample_strip" position = { x = 40 y = 0 } }
        checkboxType = { name = "air" quadTextureSprite = "GFX_sample_strip" position = { x = 80 y = 0 } }
      }
    })",
                                false, "interface/modes.gui"));
    m_Gui->ResolveAllTypes();
    m_Window = m_Gui->CreateWindow("modes");
    ASSERT_NE(m_Window, nullptr);
    // The names include one that the window lacks, to show that it is passed over without
    // disturbing "air" after it. The 3 is the depth checked later.
    m_Group = std::make_unique<CRadioButtonGroup>(nullptr, m_Sample.graphics.get(), m_Gui, m_Window, 3,
                                                  std::vector<CString>{"land", "sea", "no_such_box", "air"});
    m_Group->AddObserver(&m_Glue);
    for (const char* name : {"land", "sea", "air"})
    {
      // These are added after the group was built over the boxes, so the group is the first to
      // hear a click. The order of notes expected after a click depends on it.
      m_Recorders.push_back(std::make_unique<CheckBoxRecorder>(&m_Notes, name));
      Box(name)->AddObserver(m_Recorders.back().get());
    }
  }
  void TearDown() override
  {
    // The group goes first, since it was built from the sample's graphics, manager and window.
    m_Group.reset();
    m_Sample.Stop();
    SetSystem(nullptr);
  }

  CCheckBox* Box(const char* name) const { return dynamic_cast<CCheckBox*>(m_Window->GetCheckBox(name)); }
  // A left press over the box, as the manager hands it on, then the manager's frame.
  void Click(const char* name)
  {
    CCheckBox* box = Box(name);
    box->OnCollision(0);
    CInputEvent event = MouseButtonEvent(CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_LEFT);
    box->HandleEvent(event, &m_Mouse);
    EXPECT_TRUE(event.handled);
    CList<CInputEvent> none;
    m_Gui->Update(&m_Mouse, nullptr, none);
  }
  // One digit for each box in the order land, sea, air: "010" means that only sea is checked.
  std::string Checked() const
  {
    std::string checked;
    for (const char* name : {"land", "sea", "air"})
      checked += Box(name)->IsChecked() ? '1' : '0';
    return checked;
  }

  ScriptedSystem m_System;
  RecordingBackEnd m_BackEnd;
  SampleGui m_Sample;
  CGui* m_Gui = nullptr;
  CFixedWindow* m_Window = nullptr;
  CNullMouse m_Mouse;
  // The order of declaration matters from here: the recorder takes the address of the notes, and
  // the glue that of the recorder.
  std::vector<std::string> m_Notes;
  GroupRecorder m_Recorder{&m_Notes};
  CRadioButtonGroupObserverGlue<GroupRecorder> m_Glue{&m_Recorder, &GroupRecorder::OnSelectionChanged};
  std::vector<std::unique_ptr<CheckBoxRecorder>> m_Recorders;
  std::unique_ptr<CRadioButtonGroup> m_Group;
};
} // namespace

TEST_F(RadioButtonGroupTest, TheWindowsBoxesOfTheNamesBecomeUncheckedMembers)
{
  EXPECT_EQ(m_Group->GetMemberCount(), 3) << "the name the window lacks is skipped";
  EXPECT_EQ(m_Group->GetCheckBox("no_such_box"), nullptr);
  EXPECT_EQ(m_Group->GetCheckBox("SEA"), Box("sea")) << "names are found without regard to case";
  for (const char* name : {"land", "sea", "air"})
    EXPECT_TRUE(Box(name)->IsInGroup()) << name;
  EXPECT_EQ(m_Group->GetDepth(), 3.0f);
  EXPECT_EQ(m_Group->GetSelected(), nullptr);
  // The observer is the glue added in SetUp.
  EXPECT_TRUE(m_Group->HasObservers());

  // A null box is ignored, even with a name given.
  m_Group->AddCheckBox(nullptr, "none");
  EXPECT_EQ(m_Group->GetMemberCount(), 3);
}

TEST_F(RadioButtonGroupTest, AClickOnTheSecondMemberUnchecksTheFirstAndReportsOneChange)
{
  Click("land");
  EXPECT_EQ(Checked(), "100");
  m_Notes.clear();

  Click("sea");
  EXPECT_EQ(Checked(), "010");
  EXPECT_EQ(m_Group->GetSelected(), Box("sea"));
  // The group heard the click first (it registered first): its own Check and report come inside the click's
  // first round, before the other observers' rounds.
  EXPECT_EQ(m_Notes, (std::vector<std::string>{"sea:checked", "sea:changed", "group:selection", "sea:click-checked",
                                               "sea:checked", "sea:changed"}));
  EXPECT_TRUE(Box("sea")->TakeGroupChange()) << "the group checked it through Check";

  // Sea is already the selected member, so a second click changes nothing and reports nothing.
  m_Notes.clear();
  Click("sea");
  EXPECT_EQ(Checked(), "010") << "a member is not unchecked by a click";
  EXPECT_TRUE(m_Notes.empty());
}

TEST_F(RadioButtonGroupTest, SelectByNameTellsNobody)
{
  struct SCase
  {
    const char* name;
    const char* checked;
    const char* selected;
  };
  // A name is matched without regard to case. One that matches no member, the empty name included,
  // still clears the selection and leaves no box checked.
  const SCase cases[] = {
      {"land", "100", "land"},
      {"AIR", "001", "air"},
      {"no_such_box", "000", nullptr},
      {"", "000", nullptr},
  };
  // Sea is selected before every case, here and again at the end of each pass, so "000" proves
  // that an existing selection was cleared.
  m_Group->Select("sea");
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    m_Notes.clear();
    m_Group->Select(c.name);
    EXPECT_EQ(Checked(), c.checked);
    EXPECT_EQ(m_Group->GetSelected(), c.selected == nullptr ? nullptr : Box(c.selected));
    EXPECT_TRUE(m_Notes.empty());
    m_Group->Select("sea");
  }
}

TEST_F(RadioButtonGroupTest, DisabledMembersKeepTheirStateAndEnableAllSparesDisabledObjects)
{
  Click("air");
  m_Group->DisableAll();
  for (const char* name : {"land", "sea", "air"})
    EXPECT_TRUE(Box(name)->IsInactive()) << name;
  m_Group->Select("land");
  // Air was checked by the click and keeps its mark because it is inactive. Land is inactive as
  // well, yet it is checked as the named member, which gives two marks at once.
  EXPECT_EQ(Checked(), "101") << "the silent pass leaves inactive members alone";

  // This disables the box itself, apart from the group's DisableAll, and EnableAll must respect
  // it.
  Box("sea")->Disable();
  m_Group->EnableAll();
  EXPECT_FALSE(Box("land")->IsInactive());
  EXPECT_FALSE(Box("air")->IsInactive());
  EXPECT_TRUE(Box("sea")->IsInactive()) << "a disabled GUI object stays inactive";

  // Land and air are active again, so the same call now clears air, and "101" becomes "100".
  m_Group->Select("land");
  EXPECT_EQ(Checked(), "100") << "active again, the member is cleared";
}

TEST_F(RadioButtonGroupTest, TheReservedRoundUnchecksMembersNotJustChecked)
{
  m_Group->Select("land");
  // Checked directly and not through Select, which sets the flag that the round below reads. Land
  // was selected silently and has no such flag.
  Box("air")->Check();
  m_Notes.clear();
  m_Group->OnReserved();
  EXPECT_EQ(Checked(), "001");
  EXPECT_FALSE(Box("air")->TakeGroupChange()) << "the round clears the flag it read";
  // Sea was unchecked before the round and still reports both notes, so the round does not skip
  // members that are already clear. Air, kept because of its flag, reports nothing, and neither
  // does the group.
  EXPECT_EQ(m_Notes, (std::vector<std::string>{"land:unchecked", "land:changed", "sea:unchecked", "sea:changed"}));
}

TEST_F(RadioButtonGroupTest, ClearEmptiesTheGroupButTheBoxesStayMembers)
{
  m_Group->Select("sea");
  // Only the group's list and selection are dropped. The box keeps its check mark and its
  // membership flag, as the last two checks show.
  m_Group->Clear();
  EXPECT_EQ(m_Group->GetMemberCount(), 0);
  EXPECT_EQ(m_Group->GetSelected(), nullptr);
  EXPECT_EQ(m_Group->GetCheckBox("sea"), nullptr);
  EXPECT_TRUE(Box("sea")->IsInGroup());
  EXPECT_TRUE(Box("sea")->IsChecked());
}
