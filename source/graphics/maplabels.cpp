// The graphical map's names: country and region names over connected groups of provinces, built once until the
// provinces are refreshed, and the single province names the province manager's labels draw.
#include "graphics/torgraphicalmap.h"

#include "country/country.h"
#include "country/countryoperations.h"
#include "gfx/device.h"
#include "gfx/primitivescontainer.h"
#include "graphics/torgraphics.h"
#include "map/continent.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "politics/faction.h"
#include "province/province.h"
#include "scene/bitmapfont.h"
#include "state/currentgamestate.h"
#include "ingame/mapcamera.h"
#include "text/localisedtext.h"

#include <array>
#include <cstring>
#include <utility>

namespace
{
constexpr float NAME_SET_ALPHA = 0.75f;

// False only for the listed continents that count as joined. The comparison is ordered, hence both
// directions in the table. Two equal tags give true, so the caller has to rule out the same
// continent beforehand.
bool IsOtherContinentPair(const CString& capital, const CString& province)
{
  static const std::array<std::pair<const char*, const char*>, 4> joined = {
      {{"europe", "asia"}, {"asia", "europe"}, {"north_america", "south_america"}, {"south_america", "north_america"}}};
  for (const auto& [first, second] : joined)
    if (capital == first && province == second)
      return false;
  return true;
}
} // namespace

SMapNameContext CTorGraphicalMap::MakeNameContext() const
{
  SMapNameContext context;
  context.map = m_Map;
  context.device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  context.set = m_NameSetSelector;
  // Only the country names, set 0, choose a font by the owner's faction; the region names keep the
  // font passed to CreateMapNames.
  if (m_NameSetSelector == 0)
  {
    const CProvinceManager* manager = m_ProvinceManager.get();
    // The lambda holds a bare pointer to the province manager, so a context must not outlive it. A
    // null result at any step makes PlaceMapName keep its default font.
    context.fontFor = [manager](const CMapNameEntry& entry) -> CBitmapFont*
    {
      if (entry.province == nullptr)
        return nullptr;
      const CCountry* owner = entry.province->GetOwner().GetCountry();
      const CFaction* faction = owner != nullptr ? owner->GetFaction() : nullptr;
      if (faction == nullptr || !faction->IsValid())
        return nullptr;
      return dynamic_cast<CBitmapFont*>(manager->GetFactionFont(faction->GetIcon()));
    };
  }
  return context;
}

// Flood fill over the adjacencies: out is both the result and the queue, beginning with start. It
// gathers provinces whose key equals that of the start; a start with key -1 belongs to no group
// and yields 0.
int32_t CTorGraphicalMap::CollectConnectedProvinces(int32_t start,
                                                     const std::function<int32_t(const CProvince&)>& key,
                                                     std::vector<int32_t>& out) const
{
  out.clear();
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CProvince* first = state.GetProvince(start);
  if (first == nullptr || m_Map == nullptr)
    return 0;
  const int32_t group = key(*first);
  if (group == -1)
    return 0;
  const int32_t count = m_Map->GetProvinceCount();
  std::vector<uint8_t> seen(static_cast<size_t>(std::max(count, start + 1)), 0);
  out.push_back(start);
  seen[static_cast<size_t>(start)] = 1;
  // Walks by index because push_back inside the loop may move the vector's storage, which would
  // invalidate iterators.
  for (size_t i = 0; i < out.size(); ++i)
  {
    const CProvinceTemplate* place = m_Map->GetTemplate(out[i]);
    if (place == nullptr)
      continue;
    for (const CAdjacency& adjacency : place->GetAdjacencies())
    {
      const int32_t next = adjacency.neighbour;
      if (next < 0 || next >= static_cast<int32_t>(seen.size()) || seen[static_cast<size_t>(next)] != 0)
        continue;
      // Marked before the key is tested, so a neighbour is examined once even if it is rejected,
      // and cycles in the adjacencies end.
      seen[static_cast<size_t>(next)] = 1;
      const CProvince* province = state.GetProvince(next);
      if (province != nullptr && key(*province) == group)
        out.push_back(next);
    }
  }
  return static_cast<int32_t>(out.size());
}

// Makes one label per connected group: starts decides which province may open a group, key which
// provinces belong to it, and text names it from the province that opened it.
void CTorGraphicalMap::BuildNameSet(int32_t set, const std::function<bool(const CProvince&)>& starts,
                                    const std::function<int32_t(const CProvince&)>& key,
                                    const std::function<CString(const CProvince&)>& text)
{
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const int32_t count = m_Map != nullptr ? m_Map->GetProvinceCount() : 0;
  std::vector<uint8_t> grouped(static_cast<size_t>(std::max(count, 0)), 0);
  std::vector<CMapNameEntry> entries;
  // The texts stay put while the entries point at them.
  std::deque<CString> texts;
  std::vector<int32_t> group;
  int32_t label = 1;
  for (const CProvince* province : state.GetProvinces())
  {
    if (province == nullptr)
      continue;
    const int32_t id = province->GetId();
    // If 3, 4 and 5 are connected, visited in that order and share a key, but starts refuses 3,
    // then 4 opens the group, which still takes in 3, and 5 is skipped as grouped.
    if (id <= 0 || id >= count || grouped[static_cast<size_t>(id)] != 0 || !starts(*province))
      continue;
    if (CollectConnectedProvinces(id, key, group) == 0)
      continue;
    texts.push_back(text(*province));
    for (int32_t member : group)
    {
      if (member < count)
        grouped[static_cast<size_t>(member)] = 1;
      entries.push_back({member, state.GetProvince(member), label, &texts.back(), true, false});
    }
    // Labels count up from 1 and so never meet the -1 that CreateMapNames uses for no group.
    ++label;
  }
  CreateMapNames(MakeNameContext(), entries, dynamic_cast<CBitmapFont*>(m_ProvinceManager->GetNameFont()),
                 m_NameSets[static_cast<size_t>(set)]);
}

void CTorGraphicalMap::CreateCountryLabels()
{
  if (m_LabelsBuilt[0])
    return;
  // Set before the work, so a build that yields no names is not repeated at each call;
  // ClearLabelsBuilt allows the next one.
  m_LabelsBuilt[0] = true;
  const auto owner = [](const CProvince& province) -> int32_t
  { return province.GetOwner().IsValid() ? province.GetOwner().GetIndex() : -1; };
  // Stricter than the key: an occupied province cannot open a country's label, yet it is gathered
  // into one opened by a neighbour of the same owner. A country split by others' land gets one
  // name per piece.
  const auto starts = [](const CProvince& province)
  {
    const CProvinceTemplate* place = province.GetTemplate();
    const CCountry* country = province.GetOwner().GetCountry();
    return place != nullptr && place->IsLand() && country != nullptr && !country->GetOwnedProvinces().IsEmpty() &&
           std::strcmp(province.GetOwner().GetTag(), "REB") != 0 && province.GetController() == province.GetOwner();
  };
  const auto text = [](const CProvince& province)
  {
    const CCountry* country = province.GetOwner().GetCountry();
    if (country == nullptr)
      return CString();
    // A key without a text shows as itself: the country's own name stands in for a missing map name.
    const CString name = GetMapName(*country);
    return name == CString(province.GetOwner().GetTag()) + "_map" ? country->GetName() : name;
  };
  BuildNameSet(0, starts, owner, text);
}

void CTorGraphicalMap::CreateRegionLabels()
{
  if (m_LabelsBuilt[1])
    return;
  m_LabelsBuilt[1] = true;
  // Only the first region of a province counts. Keying by the hash of its name makes provinces
  // with equally named regions one group where they touch.
  const auto region = [](const CProvince& province) -> int32_t
  {
    if (province.GetRegions().empty() || province.GetRegions().front() == nullptr)
      return -1;
    return static_cast<int32_t>(province.GetRegions().front()->GetName().Hash());
  };
  const auto starts = [](const CProvince& province)
  {
    const CProvinceTemplate* place = province.GetTemplate();
    return !province.GetRegions().empty() && province.GetRegions().front() != nullptr && place != nullptr &&
           place->IsLand() && !province.GetRegions().front()->GetName().IsEmpty();
  };
  const auto text = [](const CProvince& province)
  {
    // front() can be used unchecked because starts has already refused provinces without a first
    // region.
    const CString name = province.GetRegions().front()->GetName();
    const CContinent* here = province.GetContinent();
    const CCountry* owner = province.GetOwner().GetCountry();
    const CProvince* capital = owner != nullptr ? owner->GetCapitalLocation() : nullptr;
    const CContinent* home = capital != nullptr ? capital->GetContinent() : nullptr;
    // With a capital in europe, a region in asia keeps its plain name, while one on a continent
    // not joined to europe gets the owner's adjective in front. Without an owner or a capital the
    // plain name stands too.
    if (here == nullptr || home == nullptr || here == home || !IsOtherContinentPair(home->GetTag(), here->GetTag()))
      return name;
    CString adjective = GetText(TEXT_TAG, CString(province.GetOwner().GetTag()) + "_ADJ").ToString(GetDisplayGrammar());
    return adjective + " " + name;
  };
  BuildNameSet(1, starts, region, text);
}

// Drops only the marks; the names already built stay in m_NameSets until the next Create call
// replaces them.
void CTorGraphicalMap::ClearLabelsBuilt()
{
  m_LabelsBuilt[0] = false;
  m_LabelsBuilt[1] = false;
}

// Places a single name by treating the province as a group of its own, with key 1 and everything
// else at -1.
bool CTorGraphicalMap::PlaceProvinceLabel(int32_t id, const CString& text, CMapName& out)
{
  if (text.IsEmpty() || m_Map == nullptr)
  {
    out = CMapName();
    return false;
  }
  std::vector<int32_t> groupOfProvince(static_cast<size_t>(std::max(m_Map->GetProvinceCount(), id + 1)), -1);
  groupOfProvince[static_cast<size_t>(std::max(id, 0))] = 1;
  const CMapNameEntry entry{id, CCurrentGameState::GetInstance()->GetProvince(id), 1, &text, false, false};
  std::vector<CMapName> placed;
  // The caller's name goes in as slot 0 and comes back out below, so PlaceMapName reuses its glyph
  // container instead of making a new one.
  placed.push_back(std::move(out));
  SMapNameContext context = MakeNameContext();
  // Province labels use the name font even while set 0 is selected, so the faction font choice is
  // taken out.
  context.fontFor = nullptr;
  const bool made = PlaceMapName(context, groupOfProvince, 1,
                                 dynamic_cast<CBitmapFont*>(m_ProvinceManager->GetNameFont()), 0, entry, placed);
  out = std::move(placed.front());
  // PlaceMapName can fail before it touches the slot; without the release the previous text would
  // still be drawn.
  if (!made && out.glyphs)
    out.glyphs->Release();
  return made;
}

void CTorGraphicalMap::DrawNameSet(CMapCamera& camera)
{
  if (m_NameSetSelector != 0 && m_NameSetSelector != 1)
    return;
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device == nullptr || m_View == nullptr)
    return;
  // The origin passed on is cut to whole units, so 103.8 becomes 103.
  const CPoint<float> at = camera.GetPosition();
  // 0.75 * 255 is 191.25, cut to 191 (0xBF), which gives 0xBFFFFFFF: white leaves the font
  // texture's colour alone and the alpha dims it.
  device->SetRenderState(D3DRS_TEXTUREFACTOR, static_cast<DWORD>(NAME_SET_ALPHA * 255.0f) << 24 | 0xFFFFFFu);
  DrawNames(device, m_Graphics->GetTextureHandler(), *m_View, m_NameSets[static_cast<size_t>(m_NameSetSelector)],
            static_cast<float>(static_cast<int32_t>(at.x)), static_cast<float>(static_cast<int32_t>(at.y)));
  // DrawNames leaves depth testing and writing off; both are put back for whatever is drawn next.
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
}
