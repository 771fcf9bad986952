// The outliner's tests on the sample world launched from the setup room, Eastgate the player: its units and
// battles started between Eastgate's and Dunmere's forces, the rows' texts read from their windows.
#pragma once

#include "combat/combat.h"
#include "combat/combatmanager.h"
#include "config/settings.h"
#include "gui/fixedwindow.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "screens/outliner/outliner.h"
#include "screens/outliner/outlinermembers.h"
#include "screens/topbar.h"
#include "source/screens/screenfixture.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class OutlinerTest : public InGameScreenTest
{
protected:
  static constexpr int32_t EASTGATE = 6;
  static constexpr int32_t DUNMERE = 9;
  static constexpr int32_t GREYWALL = 8;

  void SetUp() override
  {
    InGameScreenTest::SetUp();
    outliner::ClearExpanded();
  }
  void TearDown() override
  {
    outliner::ClearExpanded();
    InGameScreenTest::TearDown();
  }

  // The settings' list as the panel reads it when the top bar builds it.
  void Launch(const std::vector<int32_t>& stored = {4, 5, 6})
  {
    GetSettings()->SetOutliner(stored);
    m_Screen = &LaunchFromTheSetupRoom();
    Frame();
  }
  CInGameScreen& Screen() const { return *m_Screen; }
  COutLiner* Panel() const { return m_Screen->GetTopBar() != nullptr ? m_Screen->GetTopBar()->GetOutLiner() : nullptr; }

  static CUnit* Named(const char* owner, const char* name)
  {
    for (CUnit* unit : Tag(owner).GetCountry()->GetUnits())
      if (unit != nullptr && unit->GetName().GetString() == name)
        return unit;
    return nullptr;
  }
  static CUnit* First(const char* owner, bool (CUnit::*kind)() const)
  {
    for (CUnit* unit : Tag(owner).GetCountry()->GetUnits())
      if (unit != nullptr && (unit->*kind)() && !unit->GetSubUnits().empty())
        return unit;
    return nullptr;
  }
  static CCombat* Start(int32_t province, int32_t kind, CUnit* attacker, CUnit* defender)
  {
    EXPECT_NE(attacker, nullptr);
    EXPECT_NE(defender, nullptr);
    if (attacker == nullptr || defender == nullptr)
      return nullptr;
    CCombat* battle = State().GetCombatManager().CreateCombat(State().GetProvince(province), kind, attacker, defender);
    EXPECT_NE(battle, nullptr);
    return battle;
  }
  // The entry window's text element of the name, else the row window's.
  static std::string RowText(const COutLinerMember& row, const char* name)
  {
    if (row.GetEntryWindow() != nullptr && row.GetEntryWindow()->GetInstantTextBox(name) != nullptr)
      return Text(row.GetEntryWindow(), name);
    return Text(row.GetWindow(), name);
  }
  static bool IsShownText(const CFixedWindow* window, const char* name)
  {
    const CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(name) : nullptr;
    return box != nullptr && box->IsVisible();
  }

  CInGameScreen* m_Screen = nullptr;
};

// "§" and a colour letter.
inline std::string Colour(char letter) { return std::string("\xA7") + letter; }
