/*
 * Decides which provinces a map tool may mark and recolours them. Qualifies applies the filter,
 * HighlightProvince saves and replaces a colour, UnhighlightProvince puts it back, and PickAt
 * turns a click into these calls for one province, a region or a controller's land. The highlight
 * list decides what counts as marked; a saved colour is read only for a province on it.
 */
#include "graphics/maptools.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "graphics/provincegraphics.h"
#include "graphics/torgraphicalmap.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <algorithm>

namespace
{
// A tag without a country counts as not allied.
bool IsAllied(const CCountryTag& a, const CCountryTag& b)
{
  const CCountry* country = a.GetCountry();
  return country != nullptr && b.GetCountry() != nullptr && country->GetRelation(b).HasAlliance();
}
} // namespace

bool CMapTools::Qualifies(int32_t id, bool candidate) const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* province = state != nullptr ? state->GetProvince(id) : nullptr;
  if (province == nullptr)
    return false;
  if (m_FilterFlags == 0)
    return !candidate && m_HighlightAll > 0;
  const CCountryTag& filter = m_FilterCountry;
  const CCountryTag& owner = province->GetOwner();
  const CCountryTag& controller = province->GetController();
  const bool land = province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
  const bool core = province->IsCoreOf(filter);
  const CCountry* player = state->GetLocalPlayer().GetCountry().GetCountry();
  bool qualifies = false;
  // The bits are alternatives and one match is enough: flags 0x03 take the filter country's cores
  // and also what it owns without a core.
  if ((m_FilterFlags & FILTER_CORE) != 0 && core)
    qualifies = true;
  if ((m_FilterFlags & FILTER_OWNED_NOT_CORE) != 0 && owner == filter && !core)
    qualifies = true;
  if ((m_FilterFlags & FILTER_OWNED_OCCUPIED) != 0 && owner == filter && controller != filter)
    qualifies = true;
  if ((m_FilterFlags & FILTER_FOREIGN_CORE) != 0 && owner != filter && core)
    qualifies = true;
  // War is judged for the local player, not for the filter country, so both matter when they
  // differ.
  if ((m_FilterFlags & FILTER_ENEMY_LAND) != 0 && land && controller != filter && player != nullptr &&
      controller.GetCountry() != nullptr && player->IsAtWarWith(controller))
    qualifies = true;
  if ((m_FilterFlags & FILTER_CONTROLLED_LAND) != 0 && land && controller == filter)
    qualifies = true;
  // The result is overwritten here, not added to. With flags 0x41, core land under the filter
  // country's own control first qualifies and then drops out. For highlighting, 0x01 alone keeps
  // the ordinary core test, while the candidate test already switches on that one bit.
  const bool replaced = candidate ? (m_FilterFlags & (FILTER_CORE | FILTER_CONTROLLED_LAND)) != 0
                                  : m_FilterFlags == (FILTER_CORE | FILTER_CONTROLLED_LAND);
  if (replaced && land)
    qualifies = controller != filter && !IsAllied(controller, filter);
  return qualifies;
}

bool CMapTools::HighlightProvince(int32_t id)
{
  CProvinceGraphics* entry = m_Map.GetProvinceObject(id);
  // The list check also protects the saved colour: a second pass would store the highlight colour
  // as the province's own.
  if (entry == nullptr || IsHighlighted(id) || !Qualifies(id, false))
    return false;
  m_HighlightList.push_back(id);
  m_SavedColours[id] = entry->GetMapColor();
  entry->SetMapColor(m_HighlightColour.ToArgb());
  return true;
}

void CMapTools::UnhighlightProvince(int32_t id)
{
  const auto listed = std::find(m_HighlightList.begin(), m_HighlightList.end(), id);
  if (listed == m_HighlightList.end())
    return;
  m_HighlightList.erase(listed);
  // The record stays in the map and is overwritten when the province is highlighted again.
  const auto saved = m_SavedColours.find(id);
  const uint32_t colour = saved != m_SavedColours.end() ? saved->second : 0;
  if (CProvinceGraphics* entry = m_Map.GetProvinceObject(id))
  {
    entry->SetMapColor(colour);
    entry->SetSecondColor(colour);
  }
}

bool CMapTools::IsHighlightCandidate(int32_t id) const { return Qualifies(id, true); }

bool CMapTools::IsHighlighted(int32_t id) const
{
  return std::find(m_HighlightList.begin(), m_HighlightList.end(), id) != m_HighlightList.end();
}

void CMapTools::AddPickedRegion(CRegion* region)
{
  if (region != nullptr && !IsRegionPicked(region))
    m_PickedRegions.push_back(region);
}

bool CMapTools::RemovePickedRegion(const CRegion* region)
{
  const auto picked = std::find(m_PickedRegions.begin(), m_PickedRegions.end(), region);
  if (picked == m_PickedRegions.end())
    return false;
  m_PickedRegions.erase(picked);
  return true;
}

bool CMapTools::IsRegionPicked(const CRegion* region) const
{
  return std::find(m_PickedRegions.begin(), m_PickedRegions.end(), region) != m_PickedRegions.end();
}

bool CMapTools::PickAt(int32_t id)
{
  if (m_Granularity == GRANULARITY_COUNTRY)
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    const CProvince* province = state != nullptr ? state->GetProvince(id) : nullptr;
    // The clicked province must itself qualify before any other is looked at.
    if (province == nullptr || !Qualifies(id, false))
      return false;
    const CCountryTag controller = province->GetController();
    bool changed = false;
    // HighlightProvince stands left of the || so that it still runs once changed is true; it
    // applies the filter to each province again.
    for (const CProvince* other : state->GetProvinces())
      if (other != nullptr && other->GetController() == controller)
        changed = HighlightProvince(other->GetId()) || changed;
    return changed;
  }
  // Any value other than region or country acts as single provinces.
  if (m_Granularity != GRANULARITY_REGION)
  {
    if (!IsHighlighted(id))
      return HighlightProvince(id);
    if (!m_TogglePicking)
      return false;
    UnhighlightProvince(id);
    return true;
  }
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* province = state != nullptr ? state->GetProvince(id) : nullptr;
  CRegion* region = province != nullptr ? province->GetRegion() : nullptr;
  if (region == nullptr)
    return false;
  if (IsRegionPicked(region))
  {
    if (!m_TogglePicking)
      return false;
    RemovePickedRegion(region);
    // Members that never qualified are not in the list, and the call passes over them.
    for (const int32_t member : region->GetProvinces())
      UnhighlightProvince(member);
    return true;
  }
  // The region counts as picked even when none of its provinces qualifies, so with toggling on the
  // next click releases it.
  AddPickedRegion(region);
  for (const int32_t member : region->GetProvinces())
    HighlightProvince(member);
  return true;
}
