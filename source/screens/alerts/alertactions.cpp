// What the in-game screen does when an alert icon is clicked.
#include "core/log.h"
#include "country/country.h"
#include "province/province.h"
#include "screens/alerts/alertmanager.h"
#include "screens/country/productionview.h"
#include "screens/ingamescreen.h"
#include "screens/unitpanel/multiunitpanel.h"
#include "screens/unitpanel/unitview.h"
#include "screens/victory/victoryview.h"
#include "unit/unit.h"

#include <vector>

namespace
{
// Indices passed to ShowCountryView.
constexpr int32_t DIPLOMACY_VIEW = 0;
constexpr int32_t POLITICS_VIEW = 3;
} // namespace

// Closes the side menus and the orders view whatever the kind, even when the player has no
// country; the kinds differ in what follows.
void CInGameScreen::OnAlertClicked(int32_t kind)
{
  CloseSideMenus();
  CloseOrdersView();
  // The unit walks add to the selection as it stands.
  if (kind != CAlertManager::KIND_LACK_OF_TROOPS && kind != CAlertManager::KIND_BAD_SUPPLY)
    GetSelection().Clear();
  CCountry* country = GetPlayerTag().GetCountry();
  if (country == nullptr)
    return;
  // The next of the player's units that passes the test, after the first unit the multi-unit list shows (from the
  // start without one), round the list at most once.
  const auto selectNext = [this, country](bool (*test)(const CUnit&))
  {
    // Copied into a vector so that the walk can start at any place and wrap round by index.
    std::vector<CUnit*> units;
    for (CUnit* unit : country->GetUnits())
      units.push_back(unit);
    size_t start = 0;
    if (m_MultiUnitPanel != nullptr && m_MultiUnitPanel->GetViewCount() > 0 && m_MultiUnitPanel->GetView(0) != nullptr)
    {
      const CUnit* shown = m_MultiUnitPanel->GetView(0)->GetUnit();
      // With five units and the shown one at place 3, the walk starts at 4 and goes on to 0, 1, 2
      // and 3, so the shown unit is tested last and can be picked again if no other passes. A unit
      // in the last place sends the start back to 0.
      for (size_t place = 0; place < units.size(); ++place)
        if (units[place] == shown && shown != nullptr)
          start = place + 1 < units.size() ? place + 1 : 0;
    }
    for (size_t step = 0; step < units.size(); ++step)
    {
      // With no units the loop body does not run, so the remainder by zero is not reached.
      CUnit* unit = units[(start + step) % units.size()];
      if (unit == nullptr || !test(*unit))
        continue;
      // Panels close once a match is found; if no unit passes, the selection and the map stay
      // where they are.
      CloseTransientPanels();
      GetSelection().Add(*unit);
      CenterOnProvince(unit->GetLocation());
      return;
    }
  };
  switch (kind)
  {
  case CAlertManager::KIND_AT_WAR:
  {
    const CCountryList& enemies = country->GetCurrentAtWarWith();
    const CCountry* enemy = enemies.IsEmpty() ? nullptr : enemies.GetHeadData().GetCountry();
    // Takes the first enemy in the list; with no enemy or no acting capital, the map does not
    // move.
    if (CProvince* capital = enemy != nullptr ? enemy->GetActingCapitalLocation() : nullptr)
    {
      if (!IsSelected(capital))
        GetSelection().Add(*capital);
      CenterOnProvince(capital);
    }
    break;
  }
  case CAlertManager::KIND_DEPLOYABLE_UNITS:
    if (IsAnyCountryViewOpen())
      ShowCountryView(GetCurrentCountryView());
    ToggleSideMenu(CProductionView::DEPLOYMENT_SIDE_MENU);
    if (!IsAnySideMenuOpen())
      KLOG(LOG_KERNEL_RELEASE) << "The deployment side menu is not built yet" << std::endl;
    break;
  case CAlertManager::KIND_INVITE_TO_FACTION:
  case CAlertManager::KIND_INTERNATIONAL_DECISIONS:
  case CAlertManager::KIND_VOTING_POSSIBLE: ShowCountryView(DIPLOMACY_VIEW); break;
  case CAlertManager::KIND_NATIONAL_DECISIONS: ShowCountryView(POLITICS_VIEW); break;
  case CAlertManager::KIND_LACK_OF_TROOPS: selectNext(&CAlertManager::LacksTroops); break;
  case CAlertManager::KIND_BAD_SUPPLY: selectNext(&CAlertManager::HasBadSupply); break;
  case CAlertManager::KIND_VICTORY_CONDITIONS:
    // The call is a toggle, so it is made only while the view is hidden; otherwise a click on the
    // alert would close an open view.
    if (m_VictoryView != nullptr && !m_VictoryView->IsVisible())
      ToggleVictoryConditionsView();
    break;
  default: break;
  }
}
