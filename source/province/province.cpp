#include "province/province.h"

#include "country/country.h"
#include "economy/economybuildings.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "state/currentgamestate.h"

#include <deque>
#include <vector>

CString CProvince::GetName() const { return m_Template != nullptr ? m_Template->GetName() : m_Name; }

namespace
{
// A province is in the list of its owner (or controller) alone.
void MoveBetweenLists(int32_t id, CList<int32_t>* from, CList<int32_t>* to)
{
  if (from != nullptr)
    from->Remove(id);
  if (to != nullptr)
    to->Append(id);
}
} // namespace

void CProvince::SetOwner(const CCountryTag& tag)
{
  if (tag == m_Owner)
    return;
  CCountry* old = m_Owner.GetCountry();
  CCountry* now = tag.GetCountry();
  MoveBetweenLists(m_Id, old != nullptr && !m_Owner.IsNull() ? &old->GetOwnedProvinces() : nullptr,
                   now != nullptr && !tag.IsNull() ? &now->GetOwnedProvinces() : nullptr);
  m_Owner = tag;
}

void CProvince::SetController(const CCountryTag& tag)
{
  if (tag == m_Controller)
    return;
  CCountry* old = m_Controller.GetCountry();
  CCountry* now = tag.GetCountry();
  MoveBetweenLists(m_Id, old != nullptr && !m_Controller.IsNull() ? &old->GetControlledProvinces() : nullptr,
                   now != nullptr && !tag.IsNull() ? &now->GetControlledProvinces() : nullptr);
  m_Controller = tag;
  if (CMap* map = GetMap())
    map->OnControllerChanged(*this);
}

void CProvince::AddUnit(CUnit* unit)
{
  m_Units.Append(unit);
  if (CMap* map = GetMap())
    map->OnUnitsChanged(*this);
}

void CProvince::RemoveUnit(CUnit* unit)
{
  m_Units.Remove(unit);
  if (CMap* map = GetMap())
    map->OnUnitsChanged(*this);
}

CEconomyBuilding* CProvince::GetSpecialBuilding() const
{
  CEconomyBuilding* building = m_Economy.GetSpecialBuilding();
  if (building == nullptr || building->GetTemplate() == nullptr ||
      building->GetTemplate()->GetKind() != KEYWORD_SPECIAL_BUILDING || !(building->GetCountry() == m_Controller))
    return nullptr;
  return building;
}

CMapProvince::CMapProvince(int32_t id) : CProvince(id, CString())
{
  CMap* map = GetMap();
  m_Template = map != nullptr ? map->GetTemplate(id) : nullptr;
  if (m_Template != nullptr)
    m_Template->SetProvince(this);
}

COwnerArea* CProvince::GetOwnerArea() const
{
  return m_OwnerArea != nullptr ? m_OwnerArea : CNullOwnerArea::GetInstance();
}

void CProvince::SetOwnerArea(COwnerArea* area)
{
  if (area != nullptr)
    m_OwnerArea = area;
}

bool CProvince::HasUsablePort() const { return !m_Owner.IsNull() && HasPort() && m_NavalBaseLevel > 0; }

bool CProvince::IsClosedStrait(const CCountryTag& tag) const
{
  if (m_StraitLandProvince == 0)
    return false;
  const CProvince* land = CCurrentGameState::GetInstance()->GetProvince(m_StraitLandProvince);
  const CCountry* holder = land != nullptr ? land->GetController().GetCountry() : nullptr;
  return holder != nullptr && !land->GetController().IsNull() && holder->IsEnemy(tag);
}

bool CProvince::IsSeaConnected(const CCountryTag& tag, const CProvince* other) const
{
  const CMap* map = GetMap();
  if (map == nullptr || other == nullptr)
    return false;
  auto seaOf = [map](const CProvince* province)
  {
    // A port stands for the sea zone it opens onto, and that for its own when it is a port too.
    for (int32_t step = 0; province != nullptr && step < 4; ++step)
    {
      const CProvinceTemplate* provinceTemplate = province->GetTemplate();
      if (provinceTemplate == nullptr || !provinceTemplate->IsLand())
        return province;
      province = map->GetProvince(provinceTemplate->GetLinkedProvinceId());
    }
    return static_cast<const CProvince*>(nullptr);
  };
  const CProvince* from = seaOf(this);
  const CProvince* to = seaOf(other);
  if (from == nullptr || to == nullptr || !from->GetTemplate() || from->GetTemplate()->IsLand() ||
      !to->GetTemplate() || to->GetTemplate()->IsLand())
    return false;
  std::vector<bool> seen(static_cast<size_t>(map->GetProvinceCount()), false);
  std::deque<const CProvince*> open{from};
  seen[static_cast<size_t>(from->GetId())] = true;
  while (!open.empty())
  {
    const CProvince* at = open.front();
    open.pop_front();
    if (at == to)
      return true;
    for (const CAdjacency& adjacency : at->GetTemplate()->GetAdjacencies())
    {
      const CProvince* next = map->GetProvince(adjacency.neighbour);
      if (next == nullptr || seen[static_cast<size_t>(adjacency.neighbour)] || next->GetTemplate()->IsLand() ||
          adjacency.kind == ADJACENCY_IMPASSABLE || next->IsClosedStrait(tag))
        continue;
      seen[static_cast<size_t>(adjacency.neighbour)] = true;
      open.push_back(next);
    }
  }
  return false;
}

bool CProvince::HasCombat(int32_t kind) const
{
  return kind >= 0 && kind < 32 && (m_Combats & (1u << kind)) != 0;
}

void CProvince::SetCombat(int32_t kind, bool running)
{
  if (kind < 0 || kind >= 32)
    return;
  if (running)
    m_Combats |= 1u << kind;
  else
    m_Combats &= ~(1u << kind);
}

int32_t CProvince::GetIntelLevel(const CCountryTag& tag) const
{
  if (!CCurrentGameState::GetInstance()->IsFogOfWar())
    return 10;
  const auto it = m_IntelLevels.find(tag.GetIndex());
  return it != m_IntelLevels.end() ? it->second : 0;
}

int32_t CProvince::GetDistance(int32_t id) const
{
  const CMap* map = GetMap();
  return map != nullptr ? map->GetProvinceDistance(m_Id, id) : 0;
}

int32_t CProvince::GetDistanceTo(const CProvince* other) const
{
  return other != nullptr ? GetDistance(other->GetId()) : 0;
}
