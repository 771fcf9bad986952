// The units standing in a province with their display order, the fleets in its port, its building levels
// and the convoys passing through it.
#include "province/province.h"

#include "core/log.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/convoyroutestamps.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/port.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "province/revoltrisk.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <algorithm>
#include <iterator>

namespace
{
// Log lines of the province's operations name the province's source.
constexpr std::string_view PROVINCE_SOURCE = "province";

// The infrastructure below which a province may have been cut out of its owner areas, and above which it
// joins them.
constexpr CFixedPoint AREA_INFRASTRUCTURE_BELOW = CFixedPoint::FromRaw(200);
constexpr CFixedPoint AREA_INFRASTRUCTURE_ABOVE = CFixedPoint::FromRaw(100);

bool IsBuildingOf(const CBuilding* type, int32_t definition)
{
  return type != nullptr && type->GetModifierDefinition() != nullptr &&
         type->GetModifierDefinition()->GetIndex() == definition;
}

// Whether a comes before b on the province's map stack: the player's units first, air units at their base
// last, an air unit before the army it carries, then the province's own kind of unit first (fleets at
// sea, the others on land), then by unit kind.
bool ComesBefore(const CUnit* a, const CUnit* b, const CCountryTag& player, bool land)
{
  const bool aPlayer = !player.IsNull() && a->GetOwner() == player;
  const bool bPlayer = !player.IsNull() && b->GetOwner() == player;
  if (aPlayer != bPlayer)
    return aPlayer;
  const bool aBased = a->IsAir() && a->IsAtBase();
  const bool bBased = b->IsAir() && b->IsAtBase();
  if (aBased != bBased)
    return bBased;
  if (!aBased)
  {
    bool byFleets = true;
    if (a->IsAir() && b->IsArmy())
    {
      if (b->IsAirTransported())
        return true;
      byFleets = false;
    }
    else if (a->IsArmy() && b->IsAir())
    {
      if (a->IsAirTransported())
        return false;
      byFleets = false;
    }
    if (byFleets && a->IsNavy() != b->IsNavy())
      return land ? !a->IsNavy() : a->IsNavy();
  }
  return a->GetUnitKind() < b->GetUnitKind();
}

// Whether no unit of the stack comes before one ahead of it. A stable sort moves a unit only once it finds it
// coming before one that stands ahead, so it leaves such a stack as it is, even where the order ties
// units that sort apart from a third. Asked only of short stacks: the test weighs every pair.
constexpr size_t MAX_STACK_TESTED_IN_ORDER = 8;
bool IsInStackOrder(const std::vector<CUnit*>& units, const CCountryTag& player, bool land)
{
  for (size_t later = 1; later < units.size(); ++later)
    for (size_t earlier = 0; earlier < later; ++earlier)
      if (ComesBefore(units[later], units[earlier], player, land))
        return false;
  return true;
}
} // namespace

void CProvince::AddUnit(CUnit* unit, bool displayOnly)
{
  if (unit == nullptr)
    return;
  const bool land = m_Template != nullptr && m_Template->IsLand();
  if (!displayOnly)
  {
    m_Units.Append(unit);
    ForgetGarrisons();
    CConvoyRouteStamps::NoteProvince(m_Id);
    CountUnitOwner(unit->GetOwner().GetIndex(), 1, unit->IsArmy());
    if (land && unit->IsNavy())
    {
      if (m_Port != nullptr)
        m_Port->AddUnit(unit);
      else
        KLOG_AT(PROVINCE_SOURCE, __LINE__, LOG_ERROR)
            << "Navalunit" << unit->GetName() << " (" << unit->GetOwner().GetTag() << ") placed in non port "
            << GetName() << " as " << m_Id << " is not a port." << std::endl;
    }
    if (CMap* map = GetMap())
      map->OnUnitsChanged(*this);
  }
  if (!unit->IsInTheField())
  {
    m_UnitOrder2.push_back(unit);
    return;
  }
  m_UnitOrder.push_back(unit);
  // The stack follows the local player: display state only, which no game logic reads.
  CCountryTag player;
  if (m_Idler != nullptr)
    player = CCurrentGameState::GetInstance()->FindPlayerByMachine(m_Idler->GetMachineId()).GetCountry();
  // Most units join a short stack already in order: the sort would take a buffer from the heap to leave it so.
  if (m_UnitOrder.size() <= MAX_STACK_TESTED_IN_ORDER && IsInStackOrder(m_UnitOrder, player, land))
    return;
  std::stable_sort(m_UnitOrder.begin(), m_UnitOrder.end(),
                   [&player, land](const CUnit* a, const CUnit* b) { return ComesBefore(a, b, player, land); });
}

void CProvince::NoteBasedUnitsChanged() const
{
  if (CMap* map = GetMap())
    map->OnBasedUnitsChanged(*this);
}

void CProvince::CountUnitOwner(int32_t countryIndex, int32_t change, bool army)
{
  auto entry = m_UnitOwners.begin();
  while (entry != m_UnitOwners.end() && entry->country != countryIndex)
    ++entry;
  if (entry != m_UnitOwners.end())
  {
    entry->units += change;
    if (army)
      entry->armies += change;
    if (entry->units <= 0)
      m_UnitOwners.erase(entry);
  }
  else if (change > 0)
    m_UnitOwners.push_back({countryIndex, change, army ? change : 0});
  m_SoleUnitOwner = m_UnitOwners.empty()       ? NO_UNIT_OWNER
                    : m_UnitOwners.size() == 1 ? m_UnitOwners.front().country
                                               : MIXED_UNIT_OWNERS;
}

void CProvince::ChangeUnitBranch(int32_t countryIndex, bool army)
{
  for (SUnitOwner& entry : m_UnitOwners)
    if (entry.country == countryIndex)
      entry.armies += army ? 1 : -1;
}

void CProvince::ChangeUnitOwner(int32_t from, int32_t to, bool army)
{
  CountUnitOwner(from, -1, army);
  CountUnitOwner(to, 1, army);
  CConvoyRouteStamps::NoteProvince(m_Id);
  if (CMap* map = GetMap())
    map->OnQuietChanged(*this);
}

void CProvince::RemoveUnit(CUnit* unit, bool displayOnly)
{
  if (unit == nullptr)
    return;
  if (!displayOnly)
  {
    // Whatever the unit's kind now: a port that listed it must forget it.
    if (m_Port != nullptr)
      m_Port->RemoveUnit(unit);
    if (m_Units.Remove(unit))
    {
      ForgetGarrisons();
      CConvoyRouteStamps::NoteProvince(m_Id);
      CountUnitOwner(unit->GetOwner().GetIndex(), -1, unit->IsArmy());
      if (CMap* map = GetMap())
        map->OnUnitsChanged(*this);
    }
  }
  const auto shown = std::find(m_UnitOrder.begin(), m_UnitOrder.end(), unit);
  if (shown != m_UnitOrder.end())
  {
    if (std::distance(m_UnitOrder.begin(), shown) < m_UnitOrderIndex)
      --m_UnitOrderIndex;
    m_UnitOrder.erase(shown);
    return;
  }
  const auto other = std::find(m_UnitOrder2.begin(), m_UnitOrder2.end(), unit);
  if (other != m_UnitOrder2.end())
    m_UnitOrder2.erase(other);
}

int32_t CProvince::SetShownUnit(const CUnit* unit)
{
  if (unit == nullptr || !unit->IsInTheField())
    return 0;
  const auto found = std::find(m_UnitOrder.begin(), m_UnitOrder.end(), unit);
  if (found != m_UnitOrder.end())
    m_UnitOrderIndex = static_cast<int32_t>(std::distance(m_UnitOrder.begin(), found));
  return static_cast<int32_t>(m_UnitOrder.size());
}

void CProvince::BuildBuilding(CBuilding* type, CFixedPoint level, bool update)
{
  CProvinceBuilding* record = GetBuilding(type);
  if (record == nullptr)
    return;
  if (IsBuildingOf(type, MODIFIER_NAVAL_CAPACITY) && m_Port == nullptr)
  {
    KLOG_AT(PROVINCE_SOURCE, __LINE__, LOG_ERROR) << "Attempt to build " << type->GetName() << " in " << GetName()
                                                   << " [" << m_Id << "]. The province has no port!" << std::endl;
    return;
  }
  record->SetLevels(level, level);
  if (IsBuildingOf(type, MODIFIER_INFRASTRUCTURE))
  {
    const CFixedPoint old = m_Infrastructure;
    m_Infrastructure = level * type->GetModifierValue();
    if (update && old < AREA_INFRASTRUCTURE_BELOW && m_Infrastructure > AREA_INFRASTRUCTURE_ABOVE)
      COwnerArea::UpdateForProvince(this, m_Controller, m_Controller);
  }
  if (update)
    UpdateModifiers();
}

void CProvince::RemoveConvoy(CConvoy* convoy)
{
  CConvoyLists::NoteChange();
  std::erase(m_Convoys, convoy);
}
