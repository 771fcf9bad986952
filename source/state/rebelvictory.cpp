// A rebel faction's victory: the monthly step that frees its nation once the taken provinces were held long
// enough, the demands it enforces on a breaking country and its withdrawal (politics/rebelfaction.h).
#include "politics/rebelfaction.h"

#include "config/defines.h"
#include "core/random.h"
#include "country/country.h"
#include "diplomacy/war.h"
#include "events/eventscope.h"
#include "history/provincehistory.h"
#include "map/areas.h"
#include "politics/governmentdatabase.h"
#include "politics/rebeltype.h"
#include "politics/revoltmanager.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "unit/leader.h"
#include "unit/unit.h"

#include <vector>

namespace
{
// Carries a rebel faction from holding provinces to its end. MonthlyUpdate waits out the holding
// time and draws for victory; WinIndependence hands the provinces and the faction's armies to the
// nation and may start wars; EnforceDemands and LeaveCountry take the faction out of a country.
// They share the faction's armies, its provinces and m_Finished, which marks that its part is
// over.
const char* const SOURCE = "rebelfaction.cpp";
// In percent, and twice certainty: the chance reaches 100 once the defecting provinces number half
// of those collected afterwards.
constexpr int64_t FULL_CHANCE = 200;

CCountry* CountryOf(const CCountryTag& tag) { return tag.IsValid() ? tag.GetCountry() : nullptr; }

CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

// The date of the province's first control by the rebels; the empty date when its history has none.
CTorDate FirstRebelControl(const CProvince& province, const CCountryTag& rebels)
{
  // Returns the first match in list order; the constness is cast away just for reading.
  for (const std::unique_ptr<CHistoryEntry>& entry : const_cast<CProvince&>(province).GetHistory().GetEntries())
    if (entry->GetKeyword() == KEYWORD_CONTROLLER)
      if (const auto* change = dynamic_cast<const CControllerChange*>(entry.get());
          change != nullptr && change->GetTag().GetIndex() == rebels.GetIndex())
        return entry->GetDate();
  return CTorDate();
}
} // namespace

void CRebelFaction::MonthlyUpdate()
{
  // Without a nation to free the provinces could only defect to the country GetDefectionTarget names, and it
  // names none.
  if (m_Independence.GetIndex() == 0)
    return;
  CList<CProvince*> defecting;
  GetDefectingProvinces(defecting);
  if (defecting.IsEmpty())
    return;
  const CDefines* defines = GetDefines();
  // Starting from the game's end date lets an earlier capture replace it, so the waiting time runs
  // from the first province taken, not the last.
  CTorDate due = defines != nullptr ? defines->GetEndDate() : CTorDate();
  for (const CProvince* province : defecting)
    if (const CTorDate taken = FirstRebelControl(*province, m_RebelTag); taken < due)
      due = taken;
  due.AddMonths(m_Type != nullptr ? m_Type->GetDefectDelay() : 0);
  if (State().GetCurrentDate() < due)
    return;
  const int64_t counted = defecting.GetSize();
  defecting.RemoveAll();
  CollectDefectingProvinces(defecting, CCountryTag());
  const int64_t again = defecting.GetSize();
  // Rounded to the nearest percent: 1 province of 3 gives 200000 / 3 = 66666, plus 500 and divided
  // by 1000 makes 67, while 2 of 4 gives 100. An empty second list gives 0 instead of a division
  // by zero.
  const int64_t chance = again > 0 ? (FULL_CHANCE * counted * 1000 / again + 500) / 1000 : 0;
  if (chance <= 0)
    return;
  if (NextRandom(RandomLocation(SOURCE, __LINE__)) % 100 < chance)
    WinIndependence(CCountryTag());
}

// With an empty tag the nation gets a war with the countries it was freed from; with a tag given
// no war starts. Returns false before changing anything when there is no nation or no province.
bool CRebelFaction::WinIndependence(const CCountryTag& tag)
{
  CCountry* nation = m_Independence.GetIndex() != 0 ? CountryOf(m_Independence) : nullptr;
  if (nation == nullptr)
    return false;
  CList<CProvince*> provinces;
  CollectDefectingProvinces(provinces, tag);
  if (provinces.IsEmpty())
    return false;
  // The countries the provinces are freed from: their controllers, or their owners where the rebels hold them.
  std::vector<CCountryTag> controllers;
  // Gathered before GrantIndependence, which makes the nation the controller and so hides who held
  // the provinces.
  for (const CProvince* province : provinces)
  {
    const CCountryTag held = IsRebelTag(province->GetController()) ? province->GetOwner() : province->GetController();
    bool known = false;
    for (const CCountryTag& controller : controllers)
      known = known || controller.GetIndex() == held.GetIndex();
    if (!known)
      controllers.push_back(held);
  }
  CRevoltManager::GetInstance()->GrantIndependence(m_Independence, provinces);

  CCurrentGameState& state = State();
  CList<CUnit*> armies;
  GetArmies(armies);
  for (CUnit* army : armies)
  {
    RemoveArmy(army);
    if (army->IsInCombat())
    {
      army->SetRetreating(true);
      army->LeaveAllCombats(true);
    }
    CCountry* old = CountryOf(army->GetOwner());
    // The leader leaves the old country before the army changes owner and then joins the nation,
    // so he does not stay on the old list.
    CLeader* leader = army->GetLeader();
    if (old != nullptr)
    {
      if (leader != nullptr)
        old->RemoveLeader(leader);
      old->RemoveUnit(army);
    }
    army->SetOwner(m_Independence);
    nation->AddUnit(army);
    if (leader != nullptr)
      nation->AddLeader(leader, true);
    army->RebuildMapObject();
    army->MoveTo(army->GetLocation());
    army->UpdateCounterStyle();
  }
  if (m_Government != nullptr)
    nation->SetGovernment(*m_Government);
  if (tag.GetIndex() == 0)
    for (const CCountryTag& controller : controllers)
    {
      // The rebels can be listed here when they own a province as well as control it; they, the
      // nation itself and tags without a country get no war.
      if (CountryOf(controller) == nullptr || IsRebelTag(controller) || controller.GetIndex() == m_Independence.GetIndex())
        continue;
      auto* war = new CWar;
      war->SetDate(state.GetCurrentDate());
      state.GetActiveWars().Append(war);
      war->AddAttacker(m_Independence, true);
      war->AddDefender(controller, true);
      war->SetRevolutionary(true);
      war->MakeName(true);
    }
  m_Finished = true;
  return true;
}

void CRebelFaction::EnforceDemands(const CEventScope& scope)
{
  const CCountryTag country = scope.GetCountry();
  if (!IsActiveIn(country))
    return;
  if (m_Type != nullptr && m_Type->CanEnforce(scope))
  {
    CEventScope running(scope);
    m_Type->ExecuteDemandsEnforcedEffect(running);
  }
  // The faction leaves whether or not the demands could be enforced; a failed trigger just skips
  // the effect.
  LeaveCountry(country);
}

void CRebelFaction::LeaveCountry(const CCountryTag& tag)
{
  CCurrentGameState& state = State();
  CList<CUnit*> armies;
  GetArmies(armies);
  for (CUnit* army : armies)
    if (army->GetLocation() != nullptr && army->GetLocation()->GetController().GetIndex() == tag.GetIndex())
    {
      // Taken off the faction's list first, which would otherwise still point to a deleted unit.
      RemoveArmy(army);
      state.DeleteUnit(army, false, 0);
    }
  // Copied because the loop removes ids from m_Provinces.
  const CList<int32_t> taken = m_Provinces;
  for (const int32_t id : taken)
    if (CProvince* province = state.GetProvince(id); province != nullptr && province->GetController().GetIndex() == tag.GetIndex())
    {
      m_Provinces.Remove(id);
      province->ChangeController(tag, state.GetCurrentDate(), true, false, false);
    }
  COwnerArea::RebuildAlliedAreas();
  COwnerArea::RebuildSupplierAreas();
  // A faction with armies or provinces elsewhere goes on.
  if (m_Armies.IsEmpty() && m_Provinces.IsEmpty())
    m_Finished = true;
}
