// What the in-game screen does after the game's day and month: the map mode's objects brought up to date, and, with
// the developers' log on, the counts of units, deployments and military constructions.
#include "screens/ingamescreen.h"

#include "core/log.h"
#include "country/country.h"
#include "economy/construction.h"
#include "graphics/provincemanager.h"
#include "graphics/torgraphicalmap.h"
#include "log/logcategories.h"
#include "screens/console/console.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"

namespace
{
// Totals over all countries of the game, not the player's alone.
struct SForceCounts
{
  int32_t units = 0;
  int32_t pool = 0;
  int32_t queue = 0;
};

// Walks the live country list on each call and keeps nothing between calls. It needs a game state,
// and empty places in the list are skipped. Of the constructions only the military ones reach the
// queue count.
SForceCounts CountForces()
{
  SForceCounts counts;
  for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
  {
    if (country == nullptr)
      continue;
    counts.units += country->GetUnits().GetSize();
    counts.pool += static_cast<int32_t>(country->GetDeployments().size());
    for (const CConstruction* construction : country->GetConstructions())
      if (construction != nullptr && construction->IsMilitary())
        ++counts.queue;
  }
  return counts;
}
} // namespace

void CInGameScreen::OnDayPassed()
{
  // Mode 4 is selected again as a whole, while mode 6 only has its radar station objects created
  // anew, and only when there is a graphical map.
  if (m_MapMode == 4)
    SelectMapMode(4);
  else if (m_MapMode == 6 && m_GraphicalMap != nullptr)
    m_GraphicalMap->GetProvinceManager().CreateRadarStationObjects();
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    if (CConsole* console = GetConsole())
    {
      const SForceCounts counts = CountForces();
      // The lines are cleared first, so the console holds just the latest day's counts.
      console->ClearLines();
      console->AddLine("Units: " + CString(counts.units));
      console->AddLine("Pool: " + CString(counts.pool));
      console->AddLine("Queue: " + CString(counts.queue));
    }
  CInGameIdler::OnDayPassed();
}

// Unlike the daily console lines, these go to the log with the date in each, so the months can be
// compared later. The base class's own month handling runs whether or not the log category is on.
void CInGameScreen::OnMonthPassed()
{
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
  {
    const SForceCounts counts = CountForces();
    const CString date = CCurrentGameState::GetInstance()->GetCurrentDate().ToFileNameText();
    KLOG(LOG_VAK_DEBUG) << "Unit count " << date << " " << counts.units << std::endl;
    KLOG(LOG_VAK_DEBUG) << "Pool count " << date << " " << counts.pool << std::endl;
    KLOG(LOG_VAK_DEBUG) << "Queue count " << date << " " << counts.queue << std::endl;
  }
  CInGameIdler::OnMonthPassed();
}
