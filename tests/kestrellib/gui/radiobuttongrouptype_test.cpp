// The radio button group and drop-down menu element types: their keys, their own button types, inheritance
// through parent chains (loops of any length end), and a group built over a window's check boxes.
#include "gui/radiobuttongrouptype.h"

#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/radiobuttongroup.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/samplegui.h"
#include "support/scriptedclock.h"
#include "support/scriptio.h"
#include "system/systeminterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Starts the sample interface under a scripted system and records errors, so that each test can
// add its own types from script text.
class RadioButtonGroupTypeTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SetSystem(&m_System);
    m_Sample.Start();
    m_Gui = m_Sample.gui.get();
  }
  void TearDown() override
  {
    m_Sample.Stop();
    SetSystem(nullptr);
  }
  // Reads the text as if it were a file of that name, which then appears in logged errors, and
  // resolves the types at once. Parents may therefore be named before they are defined, as long as
  // both are in the text.
  void Read(const char* text)
  {
    m_Gui->ReadFile(*MakeReader(text, false, "interface/groups.gui"));
    m_Gui->ResolveAllTypes();
  }
  // Gives null both for an unknown name and for a type of another class, so a non-null result
  // proves the class too.
  template <typename T> T* Type(const char* name) const { return dynamic_cast<T*>(m_Gui->GetType(name)); }

  ScriptedSystem m_System;
  RecordingBackEnd m_BackEnd;
  RecordingLog m_Log{LOG_KESTREL_ERROR};
  SampleGui m_Sample;
  CGui* m_Gui = nullptr;
};
} // namespace

TEST_F(RadioButtonGroupTypeTest, KeysAndOwnButtonTypesAreRead)
{
  Read(R"(guitypes = {
    radioButtonGroupType = {
      name = "modes"
      radioButton = "land"
      radioButton = ""
      radioButton = "sea"
      priority = 7
      guiButtonType = { name = "land" quadTextureSprite = "GFX_sample_strip" position = { x = 4 y = 6 } }
      windowType = { name = "inner" }
      wrongKey = 3
    }
    dropDownMenuType = {
      name = "menu"
      position = { x = 10 y = 20 }
      size = { x = 100 y = 30 }
      background = "menu_bg"
      dropDown = "menu_list"
      heading = "menu_head"
      priority = 2.5
      orientation = "LOWER_RIGHT"
    }
  })");
  auto* group = Type<CRadioButtonGroupType>("modes");
  ASSERT_NE(group, nullptr);
  // Three radioButton keys are read and two names kept, in the order of the script.
  EXPECT_EQ(group->GetKeys().buttons, (std::vector<CString>{"land", "sea"})) << "an empty name is no button";
  EXPECT_EQ(group->GetKeys().priority, 7);
  // The button type is found through the group, while the manager, asked for the same name, has
  // none.
  EXPECT_NE(group->FindChildType("land"), nullptr);
  EXPECT_EQ(m_Gui->GetType("land"), nullptr) << "the group's button types are its own";
  // A windowType is not accepted inside a group, so its block makes no type anywhere.
  EXPECT_EQ(m_Gui->GetType("inner"), nullptr);

  auto* menu = Type<CDropDownMenuType>("menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetPosition().x, 10);
  EXPECT_EQ(menu->GetKeys().size.y, 30);
  EXPECT_EQ(menu->GetKeys().background, CString("menu_bg"));
  EXPECT_EQ(menu->GetKeys().dropDown, CString("menu_list"));
  EXPECT_EQ(menu->GetKeys().heading, CString("menu_head"));
  // The menu's priority keeps its fraction, unlike the whole number of the group above.
  EXPECT_EQ(menu->GetKeys().priority, 2.5f);
  EXPECT_EQ(menu->GetOrientation(), ORIENTATION_LOWER_RIGHT);

  const std::vector<std::string> lines = m_Log.TrimmedTexts(LOG_KESTREL_ERROR);
  // The rejected window block gives a single line, and reading goes on after it, so the wrong key
  // is reported separately. The numbers 9 and 10 are the lines within the text, counted from
  // guitypes as 1.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Unknown gui statement 'windowType = {' in interface/groups.gui #9");
  EXPECT_EQ(lines[1], "Unknown gui statement 'wrongKey = 3' in interface/groups.gui #10");
}

TEST_F(RadioButtonGroupTypeTest, ParentChainsGiveWhatIsUnsetAndEndAtALoop)
{
  Read(R"(guitypes = {
    radioButtonGroupType = { name = "base" priority = 5 }
    radioButtonGroupType = { name = "middle" parent = "base" }
    radioButtonGroupType = { name = "leaf" parent = "middle" }
    radioButtonGroupType = { name = "own" parent = "base" priority = 2 }
    radioButtonGroupType = { name = "loop_a" parent = "loop_b" }
    radioButtonGroupType = { name = "loop_b" parent = "loop_c" }
    radioButtonGroupType = { name = "loop_c" parent = "loop_a" }
    radioButtonGroupType = { name = "orphan" parent = "nobody" }
    dropDownMenuType = { name = "menu_base" size = { x = 80 y = 40 } position = { x = 1 y = 2 } background = "bg" }
    dropDownMenuType = { name = "menu" parent = "menu_base" size = { x = 90 y = 50 } orientation = "CENTER" }
    dropDownMenuType = { name = "menu_loop" parent = "menu_loop" }
  })");
  struct SCase
  {
    const char* name;
    uint16_t priority;
  };
  // Leaf finds nothing in middle and gets 5 from base, two steps up, while own keeps its 2. The
  // loop runs from loop_a through loop_b and loop_c back to loop_a; none of them sets a priority,
  // so it stays 0. An unknown parent, as for orphan, also leaves 0.
  const SCase cases[] = {{"leaf", 5}, {"middle", 5}, {"own", 2}, {"loop_a", 0}, {"loop_c", 0}, {"orphan", 0}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto* type = Type<CRadioButtonGroupType>(c.name);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetKeys().priority, c.priority);
  }
  auto* menu = Type<CDropDownMenuType>("menu");
  ASSERT_NE(menu, nullptr);
  // Each key is inherited separately: size and orientation are the menu's own, position and
  // background come from menu_base.
  EXPECT_EQ(menu->GetKeys().size.x, 90) << "its own size stays";
  EXPECT_EQ(menu->GetPosition().y, 2);
  EXPECT_EQ(menu->GetKeys().background, CString("bg"));
  EXPECT_EQ(menu->GetOrientation(), ORIENTATION_CENTER);
  // This type names itself as parent, the shortest loop. It must still exist after resolving, with
  // its background left empty.
  ASSERT_NE(Type<CDropDownMenuType>("menu_loop"), nullptr);
  EXPECT_EQ(Type<CDropDownMenuType>("menu_loop")->GetKeys().background, CString(""));
}

TEST_F(RadioButtonGroupTypeTest, AGroupIsBuiltOverTheWindowsBoxesAndButtonsFromItsTables)
{
  // The names are spread on purpose: "land" has a box in the window and a button type in the
  // group, "air" has only a button type in the parent group, and "space" is listed as a button but
  // defined nowhere.
  Read(R"(guitypes = {
    windowType = {
      name = "modes_window"
      size = { x = 200 y = 100 }
      checkboxType = { name = "land" quadTextureSprite = "GFX_sample_strip" }
      checkboxType = { name = "sea" quadTextureSprite = "GFX_sample_strip" position = { x = 40 y = 0 } }
    }
    radioButtonGroupType = {
      name = "base_modes"
      guiButtonType = { name = "air" quadTextureSprite = "GFX_sample_strip" position = { x = 3 y = 4 } }
    }
    radioButtonGroupType = {
      name = "modes"
      parent = "base_modes"
      radioButton = "land"
      radioButton = "space"
      radioButton = "sea"
      priority = 4
      guiButtonType = { name = "land" quadTextureSprite = "GFX_sample_strip" }
    }
  })");
  CFixedWindow* window = m_Gui->CreateWindow("modes_window");
  ASSERT_NE(window, nullptr);
  auto* type = Type<CRadioButtonGroupType>("modes");
  ASSERT_NE(type, nullptr);
  // The test owns the group, which is destroyed at the end of the test body, before TearDown stops
  // the sample that holds the window.
  std::unique_ptr<CRadioButtonGroup> group(type->CreateRadioButtonGroupFromType(window, m_Gui));
  EXPECT_EQ(group->GetMemberCount(), 2) << "the window has no box 'space'";
  EXPECT_EQ(group->GetType(), type);
  // The priority of 4 in the script becomes the group's depth.
  EXPECT_EQ(group->GetDepth(), 4.0f);
  EXPECT_EQ(group->GetCheckBox("sea"), window->GetCheckBox("sea"));

  // This button is made from the group's own guiButtonType, not taken from the window's box of the
  // same name.
  EXPECT_NE(type->CreateRadioButton("land", m_Gui->GetTypes(), m_Gui), nullptr);
  CCheckBox* air = type->CreateRadioButton("air", m_Gui->GetTypes(), m_Gui);
  ASSERT_NE(air, nullptr) << "found in the parent group type's table";
  // Position packs y above x: y = 4 in the upper 16 bits and x = 3 in the lower.
  EXPECT_EQ(air->GetPosition(), (4u << 16) | 3u);
  // Being listed as a radioButton is not enough. Without a button type of that name in the group
  // or its parent, the result is null.
  EXPECT_EQ(type->CreateRadioButton("space", m_Gui->GetTypes(), m_Gui), nullptr);
}
