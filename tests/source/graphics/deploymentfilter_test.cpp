// The deployment lists' kind filter: the player's presses on its five boxes, what passes, and when the owner is
// told to rebuild its list.
#include "graphics/deploymentfilter.h"

#include "country/country.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "modifier/modifierdefinition.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/buttonrecorder.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/guiobjectframe.h"
#include "support/recordingbackend.h"
#include "support/samplegui.h"
#include "support/scriptedclock.h"
#include "support/scriptio.h"
#include "system/mouse.h"
#include "system/systeminterface.h"
#include "unit/deployment.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The window supplies the five boxes that the filter watches, and the four deployments stand for
// one kind each. No filter is made here; each test binds its own to the window.
class DeploymentFilterTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The scripted system is a member, so it is installed before anything else and taken out as
    // the last step of TearDown, before it is destroyed.
    SetSystem(&m_System);
    ASSERT_NO_FATAL_FAILURE(m_Sample.Start());
    m_Gui = m_Sample.gui.get();
    m_Gui->ReadFile(*MakeReader(R"(guitypes = {
      windowType = { name = "pool" position = { x = 0 y = 0 } size = { x = 400 y = 100 }
        checkboxType = { name = "deploy_land" quadTextureSprite = "GFX_sample_strip" position = { x = 10 y = 10 } }
        checkboxType = { name = "deploy_air" quadTextureSprite = "GFX_sample_strip" position = { x = 50 y = 10 } }
        checkboxType = { name = "deploy_naval" quadTextureSprite = "GFX_sample_strip" position = { x = 90 y = 10 } }
        checkboxType = { name = "deploy_home" quadTextureSprite = "GFX_sample_strip" position = { x = 130 y = 10 } }
        checkboxType = { name = "deploy_all" quadTextureSprite = "GFX_sample_strip" position = { x = 170 y = 10 } }
      }
    })",
                                false, "interface/pool.gui"));
    // The types just read are resolved before a window is created from them.
    m_Gui->ResolveAllTypes();
    m_Window = m_Gui->CreateWindow("pool");
    ASSERT_NE(m_Window, nullptr);
    // Definitions an earlier test may have left are dropped first, so the set is built afresh.
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    MakeCountryTable({"AAA"});
    const CCountryTag tag = CCountryDataBase::GetInstance()->GetCountry(1)->GetCountryTag();
    // The order is part of the contract with Passing, which names deployments by position:
    // division, air, navy and then the building give 0 to 3.
    for (const CUnit::EKind kind : {CUnit::KIND_DIVISION, CUnit::KIND_AIR, CUnit::KIND_NAVY})
    {
      auto deployment = std::make_unique<CUnitDeployment>(tag);
      deployment->SetUnit(std::make_unique<CUnit>(kind, tag));
      m_Deployments.push_back(std::move(deployment));
    }
    m_Deployments.push_back(std::make_unique<CBuildingDeployment>(tag));
  }
  void TearDown() override
  {
    // The deployments go first, while the country and the modifier definitions they were made
    // under still exist.
    m_Deployments.clear();
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    CModifierDefinition::DestroyAll();
    ResetIdCounters();
    m_Sample.Stop();
    SetSystem(nullptr);
  }

  // The name must be one of the window's five boxes, as the cast's result is dereferenced
  // unchecked.
  CCheckBox& Box(const char* name) const { return *dynamic_cast<CCheckBox*>(m_Window->GetCheckBox(name)); }
  // The player's left press on the box, as the manager hands it on.
  void Press(const char* name)
  {
    // The frame holds a button-down event alone. The filter already answers to that, so no release
    // has to be played.
    PlayObjectFrame(*m_Gui, Box(name), m_Mouse, true,
                    {MouseButtonEvent(CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_LEFT)});
  }
  // The passing deployments by kind ("land", "air", "naval", "home"), and the ticked boxes.
  std::string Passing(const CDeploymentFilteredList& filter) const
  {
    static const char* const KINDS[] = {"land", "air", "naval", "home"};
    std::string text;
    for (size_t index = 0; index < m_Deployments.size(); ++index)
      if (filter.Matches(*m_Deployments[index]))
        text += std::string(text.empty() ? "" : " ") + KINDS[index];
    return text;
  }
  std::string Ticked() const
  {
    std::string text;
    // Each name starts with the seven characters "deploy_", so name + 7 turns "deploy_air" into
    // "air". Boxes are listed in this fixed order, not in the order they were pressed.
    for (const char* name : {"deploy_land", "deploy_air", "deploy_naval", "deploy_home", "deploy_all"})
      if (Box(name).IsChecked())
        text += std::string(text.empty() ? "" : " ") + (name + 7);
    return text;
  }

  ScriptedSystem m_System;
  RecordingBackEnd m_BackEnd;
  SampleGui m_Sample;
  CGui* m_Gui = nullptr;
  CFixedWindow* m_Window = nullptr;
  CNullMouse m_Mouse;
  std::vector<std::unique_ptr<CDeployment>> m_Deployments;
};
} // namespace

// The steps are one continuous sequence: each starts from the state the step before left, so a new
// row changes what the rows after it must expect.
TEST_F(DeploymentFilterTest, ThePlayersPressesChooseKindsWhileEverythingAndTheKindBoxesStayApart)
{
  CDeploymentFilteredList filter;
  filter.Bind(m_Window);
  // TakeChanged clears the mark as it answers, so the second call in a row says false.
  EXPECT_TRUE(filter.TakeChanged()) << "a new filter";
  EXPECT_FALSE(filter.TakeChanged());
  EXPECT_EQ(Passing(filter), "land air naval home");
  EXPECT_EQ(Ticked(), "all");
  struct SStep
  {
    const char* press;
    const char* passing;
    const char* ticked;
  };
  const SStep steps[] = {
      // Ticking a kind while everything is chosen leaves that kind alone.
      {"deploy_naval", "naval", "naval"},
      {"deploy_home", "naval home", "naval home"},
      {"deploy_naval", "home", "home"},
      // The only ticked kind unticked: nothing passes.
      {"deploy_home", "", ""},
      {"deploy_all", "land air naval home", "all"},
      {"deploy_all", "", ""},
      {"deploy_air", "air", "air"},
      {"deploy_all", "land air naval home", "all"},
  };
  for (const SStep& step : steps)
  {
    SCOPED_TRACE(std::string("after ") + step.press);
    Press(step.press);
    // Every press in the table alters what passes, so each one has to leave a change to be taken,
    // including those that empty the list.
    EXPECT_TRUE(filter.TakeChanged());
    EXPECT_EQ(Passing(filter), step.passing);
    EXPECT_EQ(Ticked(), step.ticked);
  }
}

// What counts as a change is what passes, not which boxes are ticked: a different mask that lets
// the same deployments through is not reported.
TEST_F(DeploymentFilterTest, SelectingAllChangesTheListOnlyWhenLessPassedAndReleasedBoxesTellNoOne)
{
  CDeploymentFilteredList filter;
  filter.Bind(m_Window);
  // The mark a new filter starts with is used up here; otherwise it would hide whether SelectAll
  // sets one.
  filter.TakeChanged();
  filter.SelectAll();
  EXPECT_FALSE(filter.TakeChanged()) << "everything chosen already";
  // All four kinds let everything through already.
  for (const char* name : {"deploy_land", "deploy_air", "deploy_naval", "deploy_home"})
    Press(name);
  // The first press leaves land alone and the other three add their kinds. The mask now holds the
  // four kinds without the "all" choice, though the same deployments pass.
  EXPECT_EQ(filter.GetMask(), CDeploymentFilteredList::KINDS);
  filter.TakeChanged();
  filter.SelectAll();
  EXPECT_FALSE(filter.TakeChanged());
  EXPECT_EQ(filter.GetMask(), CDeploymentFilteredList::ALL);
  EXPECT_EQ(Ticked(), "all");
  // From "all" this press narrows the list to land, so the SelectAll that follows really widens
  // it.
  Press("deploy_land");
  filter.TakeChanged();
  filter.SelectAll();
  EXPECT_TRUE(filter.TakeChanged()) << "land alone passed less";
  EXPECT_EQ(Ticked(), "all");

  // Once released, the boxes no longer reach the filter, so the press neither marks a change nor
  // touches the mask.
  filter.ReleaseObservers();
  Press("deploy_land");
  EXPECT_FALSE(filter.TakeChanged());
  EXPECT_EQ(filter.GetMask(), CDeploymentFilteredList::ALL);
}
