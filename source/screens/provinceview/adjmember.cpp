/*
 * Fills one row of the neighbour list: the row's fixed index picks an adjacency of the given
 * province, and its neighbour supplies the name and, with the border's kind, the icon.
 */
#include "screens/provinceview/adjmember.h"

#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "screens/elements.h"
#include "state/currentgamestate.h"

namespace
{
CString IconType(int32_t kind, bool landNeighbour)
{
  switch (kind)
  {
  case ADJACENCY_SEA:
    return CString("GFX_provinceview_strait");
  case ADJACENCY_RIVER:
    return CString("GFX_provinceview_river");
  case ADJACENCY_IMPASSABLE:
    return CString("GFX_provinceview_impassable");
  // Only a border of no special kind asks what the neighbour is; a strait keeps its icon either
  // way.
  default:
    return CString(landNeighbour ? "GFX_provinceview_passable" : "GFX_provinceview_ocean");
  }
}
} // namespace

void CAdjMember::SetProvince(const CProvince* province)
{
  m_Province = province;
  const CProvinceTemplate* map = province != nullptr ? province->GetTemplate() : nullptr;
  // An index at or past the count must not reach GetAdjacency.
  if (map == nullptr || m_Index >= map->GetAdjacencyCount())
    return;
  const CAdjacency& adjacency = map->GetAdjacency(m_Index);
  m_Neighbour = adjacency.neighbour;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* neighbour = state != nullptr ? state->GetProvince(m_Neighbour) : nullptr;
  CFixedWindow* window = GetWindow();
  if (window == nullptr || neighbour == nullptr)
    return;
  SetElementText(window, "adj_text", neighbour->GetName());
  const CProvinceTemplate* other = neighbour->GetTemplate();
  // A neighbour without a template counts as not land, so a plain border to it gets the ocean
  // icon.
  m_IconType = IconType(adjacency.kind, other != nullptr && other->IsLand());
  if (CIcon* icon = window->GetIcon("adj_icon"))
    icon->SetSpriteType(m_IconType);
}
