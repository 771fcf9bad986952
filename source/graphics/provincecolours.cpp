// The province manager's map-mode colourings: the two colours of every province entry for the map mode shown.
#include "graphics/provincemanager.h"

#include "ai/aistrategy.h"
#include "core/log.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "economy/goodspool.h"
#include "log/logcategories.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/viewstexturemanager.h"
#include "map/map.h"
#include "map/theatre.h"
#include "nuclear/nuclearforces.h"
#include "orders/airorder.h"
#include "orders/order.h"
#include "unit/unit.h"
#include "gfx/color.h"
#include "scene/graphicalobject.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "map/terrain.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "province/supplyvalues.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "state/provinceknowledge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <vector>

namespace
{
// What each colouring reads of every province.
struct SProvinceView
{
  bool land = false;
  CCountryTag owner;
  CCountryTag controller;
};

// An entry without a template reads as sea, and one without a province keeps both default tags, so
// the colourings can use the view without testing those pointers again.
SProvinceView ViewOf(const CProvinceGraphics& entry)
{
  SProvinceView view;
  view.land = entry.GetTemplate() != nullptr && entry.GetTemplate()->IsLand();
  if (const CProvince* province = entry.GetProvince(); province != nullptr)
  {
    view.owner = province->GetOwner();
    view.controller = province->GetController();
  }
  return view;
}

// Without a game state this is a default tag, so code that needs a real country checks IsValid or
// goes through CountryOf.
CCountryTag PlayerTag()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalPlayer().GetCountry() : CCountryTag();
}

// Counts as off without a game state; the colourings that ask then treat every province as known.
bool IsFogOn()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && state->IsFogOfWar();
}

// Opaque white for a tag without country.
CColor CountryColor(const CCountryTag& tag)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountry* country = state != nullptr && tag.IsValid() ? state->GetCountry(tag.GetIndex()) : nullptr;
  return country != nullptr ? country->GetColor() : CColor();
}

// The components are shares of 1 and the alpha is fixed at 1. Colours with another alpha are
// written in this code as plain numbers, such as 0x80808080 and 0.
uint32_t Argb(float red, float green, float blue) { return CColor(red, green, blue, 1.0f).ToArgb(); }

void SetBoth(CProvinceGraphics& entry, uint32_t colour)
{
  entry.SetMapColor(colour);
  entry.SetSecondColor(colour);
}

// What the player's side knows of the entry's province, the level every map mode draws it with: 10 without the
// fog of war and before the knowledge is first computed (the front end's map), 0 for an entry without a province.
int32_t ViewLevel(const CProvinceGraphics& entry)
{
  // The knowledge is fetched only for a running game with the fog on; the two early returns answer
  // the full level for the rest.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || !state->IsFogOfWar())
    return 10;
  const CProvinceKnowledge& knowledge = GetProvinceKnowledge(*state);
  if (!knowledge.HasViews())
    return 10;
  const CProvince* province = entry.GetProvince();
  return province != nullptr ? knowledge.GetViewLevel(province->GetId()) : 0;
}

// The terrain's colour scaled by f; grey without terrain.
uint32_t TerrainColor(const CProvinceGraphics& entry, float f)
{
  const CTerrain* terrain = entry.GetTemplate() != nullptr ? entry.GetTemplate()->GetTerrain() : nullptr;
  // The grey is returned as it is, without the factor, so an entry without terrain looks the same
  // in and out of view.
  return terrain != nullptr ? terrain->GetColor().Scale(f).ToArgb() : CProvinceManager::UNOWNED_COLOR;
}

// The colouring run over the entries from index 1 on (index 0 is the null entry), holes skipped.
template <typename Colouring> void ForEachEntry(const std::vector<CProvinceGraphics*>& entries, Colouring colour)
{
  for (size_t i = 1; i < entries.size(); ++i)
    if (entries[i] != nullptr)
      colour(*entries[i]);
}

// Opaque (r, g, 0) by the first band, from the top, that v reaches: from deep green at 10 down through yellow
// at 5 to near black at 1; black below 1.
uint32_t BandColor(float v)
{
  struct SBand
  {
    float least;
    float red;
    float green;
  };
  // The order from high to low is needed: the search stops at the first limit that is reached, so
  // a low band further up would hide those after it.
  static constexpr std::array<SBand, 10> BANDS = {{{10, 0, 1.0f},
                                                   {9, 0, 0.9f},
                                                   {8, 0, 0.7f},
                                                   {7, 0.2f, 0.6f},
                                                   {6, 0.6f, 0.6f},
                                                   {5, 1.0f, 1.0f},
                                                   {4, 1.0f, 0.3f},
                                                   {3, 0.8f, 0.1f},
                                                   {2, 0.6f, 0},
                                                   {1, 0.1f, 0}}};
  // For 7.9 the limits 10, 9 and 8 fail and 7 holds, which gives (0.2, 0.6, 0). For 0.99 none
  // holds and the result is black.
  const auto band = std::find_if(BANDS.begin(), BANDS.end(), [v](const SBand& b) { return v >= b.least; });
  return band != BANDS.end() ? Argb(band->red, band->green, 0) : Argb(0, 0, 0);
}

} // namespace

// Full brightness from view level 2 on and half below it. RefreshFogFlags uses the same limit for
// the fog tint, so the two have to change together.
float CProvinceManager::VisibilityFactor(const CProvinceGraphics& entry)
{
  return ViewLevel(entry) >= 2 ? 1.0f : 0.5f;
}

// The view level plays no part here: each owned province has its full colour. A missing controller
// counts as the owner, so the two colours differ only where another country holds the province.
void CProvinceManager::ColorDefault()
{
  const auto paint = [&](CProvinceGraphics& entry)
  {
    const SProvinceView view = ViewOf(entry);
    if (!view.owner.IsValid())
    {
      SetBoth(entry, UNOWNED_COLOR);
      return;
    }
    entry.SetMapColor(CountryColor(view.owner).ToArgb());
    entry.SetSecondColor(CountryColor(view.controller.IsValid() ? view.controller : view.owner).ToArgb());
  };
  ForEachEntry(m_Entries, paint);
}

void CProvinceManager::ColorPolitical()
{
  const auto paint = [&](CProvinceGraphics& entry)
  {
    const SProvinceView view = ViewOf(entry);
    const float f = VisibilityFactor(entry);
    // Treating a missing controller as the owner keeps such a province from looking occupied in
    // the comparisons and colours below.
    const CCountryTag& controller = view.controller.IsValid() ? view.controller : view.owner;
    if (!view.owner.IsValid())
      SetBoth(entry, UNOWNED_COLOR);
    else if (view.land)
    {
      // The owner colours the province, an occupier shows in the second colour.
      entry.SetMapColor(CountryColor(view.owner).Scale(f).ToArgb());
      entry.SetSecondColor(CountryColor(controller).Scale(f).ToArgb());
    }
    else
    {
      // At sea the roles are the other way round: the owner goes into the second colour, at half
      // brightness whatever the view level. The map colour is white scaled by f while the owner
      // holds the province too, and otherwise the controller's colour at half.
      entry.SetSecondColor(CountryColor(view.owner).Scale(0.5f).ToArgb());
      entry.SetMapColor(controller == view.owner ? Argb(f, f, f) : CountryColor(controller).Scale(0.5f).ToArgb());
    }
  };
  ForEachEntry(m_Entries, paint);
}

void CProvinceManager::ColorTerrain()
{
  const auto paint = [&](CProvinceGraphics& entry)
  {
    SetBoth(entry, TerrainColor(entry, VisibilityFactor(entry)));
  };
  ForEachEntry(m_Entries, paint);
}

void CProvinceManager::ColorRegions()
{
  const auto paint = [&](CProvinceGraphics& entry)
  {
    const float f = VisibilityFactor(entry);
    // The in-game controller's continent switch is off until that controller keeps one.
    const CProvince* province = entry.GetProvince();
    // A province can lie in several regions; only the first of its list colours it. Without one it
    // becomes grey, 0.5 in view and 0.25 out of view.
    if (province != nullptr && !province->GetRegions().empty() && province->GetRegions().front() != nullptr)
      SetBoth(entry, province->GetRegions().front()->GetColor().Scale(f).ToArgb());
    else
      SetBoth(entry, Argb(f / 2, f / 2, f / 2));
  };
  ForEachEntry(m_Entries, paint);
}

// Up to three steps write over each other: the colour of the risk, the second colour for rebels,
// and the colours for an owned sea province. That last step has to stay at the end, since it
// replaces whatever the first two chose.
void CProvinceManager::ColorRevoltRisk()
{
  const CCountryTag player = PlayerTag();
  const bool fogOff = !IsFogOn();
  const auto paint = [&](CProvinceGraphics& entry)
  {
    const SProvinceView view = ViewOf(entry);
    const CProvince* province = entry.GetProvince();
    const float f = VisibilityFactor(entry);
    // Stays for a province whose risk the player may not know, so that not knowing looks different
    // from the green of no risk.
    uint32_t colour = Argb(0.9f * f, 0.9f * f, 0.9f * f);
    // Three ways to know the risk: the player holds the province, the fog is off, or the view
    // level is at least 3.
    const bool known = (player.IsValid() && view.controller == player) || fogOff || ViewLevel(entry) >= 3;
    if (province != nullptr && known)
    {
      const int32_t risk = province->CalcRevoltRisk().GetRaw();
      // Raw values are thousandths, so 5000 stands for 5 and gives 5 / 15 * 0.3 + 0.7 = 0.8. The
      // value reaches its cap of 1 at a risk of 15, and only the red case below uses it.
      const float l = std::min(1.0f, static_cast<float>(risk) / 1000.0f / 15.0f * 0.3f + 0.7f);
      // Red above 4, orange from 2 up to and including 4, yellow for anything else above 0, and
      // green for the rest. The green is not dimmed by f.
      if (risk > 4000)
        colour = Argb(l * f, 0.3f * f, 0.3f * f);
      else if (risk >= 2000)
        colour = Argb(0.9f * f, 0.6f * f, 0.3f * f);
      else if (risk >= 1)
        colour = Argb(0.9f * f, 0.9f * f, 0.3f * f);
      else
        colour = Argb(0.3f, 0.9f, 0.3f);
    }
    SetBoth(entry, colour);
    // Rebels holding the province show in the second colour, deeper with every unit there.
    if (province != nullptr && IsRebelTag(view.controller) && (fogOff || ViewLevel(entry) >= 3))
    {
      const int32_t units = province->GetUnits().GetSize();
      const float n = units == 0 ? 0.1f : static_cast<float>(units);
      entry.SetSecondColor(Argb(std::min(1.0f, 0.3f * n + 0.7f) * f, 0.3f * f, 0.3f * f));
    }
    if (!view.land && view.owner.IsValid())
    {
      entry.SetMapColor(Argb(0.4f * f, 0.4f * f, 0.5f * f));
      entry.SetSecondColor(Argb(f, f, f));
    }
  };
  ForEachEntry(m_Entries, paint);
}

// Neither the view level nor the fog is asked, so the value shows for each entry that has a
// province.
void CProvinceManager::ColorInfrastructure()
{
  const auto paint = [&](CProvinceGraphics& entry)
  {
    uint32_t colour = Argb(0, 0, 0);
    const CProvince* province = entry.GetProvince();
    if (province != nullptr)
    {
      const int32_t raw = province->GetProvinceModifier().GetValueFlexible(MODIFIER_INFRASTRUCTURE).GetRaw();
      // A modifier of 1.0 reaches the top band at 10; a raw value of 650 gives 6.5 and so the band
      // at 6.
      colour = BandColor(static_cast<float>(raw) / 1000.0f * 10.0f);
    }
    entry.SetSecondColor(colour);
    // A priority province is blue in the map colour only; the second colour still shows its band.
    entry.SetMapColor(province != nullptr && province->IsPriority() ? Argb(0, 0, 1) : colour);
  };
  ForEachEntry(m_Entries, paint);
}

namespace
{
// How frozen the province is, 0 to 1.
float Frost(const CProvince* province)
{
  return province != nullptr ? province->GetWeather().GetFrozen().Get() : 0.0f;
}
} // namespace

void CProvinceManager::ColorFrozen()
{
  const auto paint = [&](CProvinceGraphics& entry)
  {
    const SProvinceView view = ViewOf(entry);
    const float f = VisibilityFactor(entry);
    // In view, an owned land province runs from yellow without frost, (1, 1, 0), to white when
    // fully frozen. The blue share is not scaled by f, so out of view a frozen province turns
    // bluish: (0.5, 0.5, 1).
    if (view.land && view.owner.IsValid())
      SetBoth(entry, Argb(f, f, Frost(entry.GetProvince())));
    else if (view.land)
      SetBoth(entry, TerrainColor(entry, 1.0f));
    else
    {
      // The terrain is painted at full brightness here, in view or not; an owned sea province
      // differs only by the white or grey in its second colour.
      entry.SetMapColor(TerrainColor(entry, 1.0f));
      entry.SetSecondColor(view.owner.IsValid() ? Argb(f, f, f) : TerrainColor(entry, 1.0f));
    }
  };
  ForEachEntry(m_Entries, paint);
}

// Owned land is coloured as in ColorFrozen, but the terrain of owned sea is dimmed by f, and all
// provinces without an owner, land or sea, share a single colour.
void CProvinceManager::ColorFrozenStatic()
{
  const auto paint = [&](CProvinceGraphics& entry)
  {
    const SProvinceView view = ViewOf(entry);
    const float f = VisibilityFactor(entry);
    if (view.land && view.owner.IsValid())
      SetBoth(entry, Argb(f, f, Frost(entry.GetProvince())));
    else if (view.owner.IsValid())
    {
      entry.SetMapColor(TerrainColor(entry, f));
      entry.SetSecondColor(Argb(f, f, f));
    }
    else
    {
      // The first entry without an owner sets the shared colour, with its own terrain and its view
      // at that moment. This function does not clear the flag, so later calls go on using that
      // colour even after the views have changed.
      if (!m_HasStaticColor)
      {
        m_StaticColor = TerrainColor(entry, f);
        m_HasStaticColor = true;
      }
      SetBoth(entry, m_StaticColor);
    }
  };
  ForEachEntry(m_Entries, paint);
}

void CProvinceManager::ColorIndustry()
{
  const auto paint = [&](CProvinceGraphics& entry)
  {
    const float f = VisibilityFactor(entry);
    uint32_t colour = Argb(0.9f * f, 0.9f * f, 0.9f * f);
    const CProvince* province = entry.GetProvince();
    // Without a province the value is 0, which leaves the light grey of a province without
    // industry.
    const int32_t v = province != nullptr ? province->GetProvinceModifier().GetValueFlexible(MODIFIER_IC).GetRaw() : 0;
    if (v > 0)
    {
      const bool known = ViewLevel(entry) > 0;
      // A raw value of 4000 gives 4 / 10 * 0.5 + 0.5 = 0.7, and 10000 or more gives 1. At view
      // level 0 the green is a fixed 0.5, which shows that there is industry but not how much.
      const float g = known ? std::min(1.0f, static_cast<float>(v) / 1000.0f / 10.0f * 0.5f + 0.5f) : 0.5f;
      colour = Argb(0.3f * f, g * f, 0.3f * f);
    }
    SetBoth(entry, colour);
  };
  ForEachEntry(m_Entries, paint);
}

void CProvinceManager::ColorIntelligence()
{
  // Each province by what the player's side knows of it, the level the map draws it with.
  const auto paint = [](CProvinceGraphics& entry)
  {
    const int32_t level = ViewLevel(entry);
    // Level 2 gives a green of 0.4 and level 8 reaches 1.0, so 8 and above look the same. Levels 0
    // and 1 are replaced below by dark colours of their own. Without the fog each entry has level
    // 10 and so the full green.
    uint32_t colour = Argb(0.2f, std::min(1.0f, static_cast<float>(level) / 10.0f + 0.2f), 0.2f);
    if (level == 0)
      colour = Argb(0.3f, 0, 0);
    else if (level == 1)
      colour = Argb(0.2f, 0.3f, 0);
    SetBoth(entry, colour);
  };
  ForEachEntry(m_Entries, paint);
}

namespace
{
// Joins the tests for a game, a valid tag and a known country into one, so callers check just the
// pointer.
const CCountry* CountryOf(const CCountryTag& tag)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && tag.IsValid() ? state->GetCountry(tag.GetIndex()) : nullptr;
}

// The controller's stance towards the player: 1 friend (the player itself, allies, subjects), -1 enemy, 0 other.
int32_t StanceToPlayer(const CCountry* player, const CCountryTag& controller)
{
  if (player == nullptr || !controller.IsValid())
    return 0;
  // The player's own tag is compared first, and friendship is asked before enmity, so a country
  // that counted as both would be a friend.
  if (controller == player->GetCountryTag() || player->IsFriend(controller, false))
    return 1;
  return player->IsEnemy(controller) ? -1 : 0;
}

// Palette colour k: the colour of the map's region k, grey (f/2) beyond the list.
uint32_t PaletteColor(const CMap* map, size_t k, float f)
{
  // Lends the region colours to the theatres by position: theatre 0 has the colour of region 0,
  // and so on. The check against the list's size matters because the number of theatres does not
  // depend on the number of regions.
  if (map == nullptr || k >= map->GetRegionList().size())
    return Argb(f / 2, f / 2, f / 2);
  return map->GetRegionList()[k]->GetColor().Scale(f).ToArgb();
}

// The player's theatres, in list order.
std::vector<const CTheatre*> PlayerTheatres()
{
  // Null theatres are left out, so a theatre's position in the result, which chooses its colour in
  // ColorTheatres, counts only those kept.
  std::vector<const CTheatre*> theatres;
  if (const CCountry* player = CountryOf(PlayerTag()); player != nullptr)
    for (const CTheatre* theatre : player->GetAIStrategy().GetTheatres())
      if (theatre != nullptr)
        theatres.push_back(theatre);
  return theatres;
}

// Colours with one unit's strength the map as the player may know it.
float UnitWeight(const CUnit& unit, bool fogOff, int32_t intel)
{
  // At level 2 the player knows only that units are there, so each weighs 1 and the sum becomes a
  // plain count.
  if (!fogOff && intel == 2)
    return 1.0f;
  // From here on the weight starts from the strength ratios, in hundredths: a sum of 1.0, raw
  // 1000, gives 100.
  float s = static_cast<float>(unit.SumStrengthRatios().GetRaw()) / 1000.0f * 100.0f;
  // From level 6 the real organisation scales the weight: a raw value of 50000 is 50 and gives the
  // factor 0.5.
  if (fogOff || intel >= 6)
    s *= static_cast<float>(unit.GetAverageOrganisation().GetRaw()) / 1000.0f * 0.01f;
  else
    s *= static_cast<float>(static_cast<int32_t>(unit.GetId().GetNumber() % 37) + 15) * 0.01f;
  // Experience counts only from level 8 and can only be added on top: a raw value of 200
  // multiplies the weight by 1.2.
  if (fogOff || intel >= 8)
    s *= 1.0f + static_cast<float>(unit.GetAverageExperience().GetRaw()) / 1000.0f;
  return s;
}

// The mission colour over a province: the map colour, and the second colour while it is still the blank.
void MarkMission(CProvinceGraphics& entry, uint32_t colour, bool mapFirst)
{
  // Has to equal the colour that ColorNavalMissionAreas gives to entries without an opaque grey. A
  // patrol takes the map colour and a raid the second, and each fills the other only while it is
  // blank, so a province with both shows both, in whichever order they come. Where the opaque grey
  // lies beneath, just the one colour changes.
  constexpr uint32_t BLANK = 0x80808080u;
  if (mapFirst)
  {
    entry.SetMapColor(colour);
    if (entry.GetSecondColor() == BLANK)
      entry.SetSecondColor(colour);
  }
  else
  {
    entry.SetSecondColor(colour);
    if (entry.GetMapColor() == BLANK)
      entry.SetMapColor(colour);
  }
}
} // namespace

void CProvinceManager::ColorUnitStrength()
{
  const CCountry* player = CountryOf(PlayerTag());
  const bool fogOff = !IsFogOn();
  const auto paint = [&](CProvinceGraphics& entry)
  {
    const SProvinceView view = ViewOf(entry);
    // A sea province is not painted at all and keeps the colours it had before.
    if (!view.land)
      return;
    const float f = VisibilityFactor(entry);
    uint32_t colour = Argb(f / 2, f / 2, f / 2);
    const CProvince* province = entry.GetProvince();
    const int32_t intel = ViewLevel(entry);
    // Below level 2 with the fog on, the province keeps the same grey as one without armies, so
    // the colour does not give away that units are there.
    if (province != nullptr && (fogOff || intel >= 2))
    {
      float sum = 0.0f;
      // Null entries are skipped and only armies count; fleets and air units in the province add
      // nothing.
      for (const CUnit* unit : province->GetUnits())
        if (unit != nullptr && unit->IsArmy())
          sum += UnitWeight(*unit, fogOff, intel);
      if (sum > 0.0f)
      {
        // A sum of 250 gives 250 / 500 * 0.5 + 0.5 = 0.75, and from 500 on the value stays at 1.
        // Starting at one half keeps even a weak army visible against the other two components of
        // 0.3.
        const float v = std::min(sum, 500.0f) / 500.0f * 0.5f + 0.5f;
        const int32_t stance = StanceToPlayer(player, view.controller);
        // Green for a friend, red for an enemy and blue for everyone else, each dimmed by f.
        colour = stance > 0   ? Argb(0.3f * f, v * f, 0.3f * f)
                 : stance < 0 ? Argb(v * f, 0.3f * f, 0.3f * f)
                              : Argb(0.3f * f, 0.3f * f, v * f);
      }
    }
    SetBoth(entry, colour);
  };
  ForEachEntry(m_Entries, paint);
}

// The whole map is made grey first and the theatres are painted over it, so without a player
// country only the grey is left.
void CProvinceManager::ColorTheatres()
{
  ForEachEntry(m_Entries, [](CProvinceGraphics& entry)
               {
                 const float f = VisibilityFactor(entry);
                 SetBoth(entry, Argb(f / 2, f / 2, f / 2));
               });
  // Each theatre's own provinces and its front sections.
  const std::vector<const CTheatre*> theatres = PlayerTheatres();
  // A province listed in two theatres ends with the colour of the later one. Ids of 0 and below
  // are left out because entry 0 is the null entry.
  for (size_t k = 0; k < theatres.size(); ++k)
    for (const CProvince* province : theatres[k]->GetAllProvinces())
      if (CProvinceGraphics* entry = Get(province->GetId()); entry != nullptr && province->GetId() > 0)
        SetBoth(*entry, PaletteColor(m_Map, k, VisibilityFactor(*entry)));
}

// The map selects no unit yet, so there is no theatre of a selected unit to single out.
void CProvinceManager::ColorUnitTheatre() { ColorTheatres(); }

void CProvinceManager::ColorSupply()
{
  const CCountry* player = CountryOf(PlayerTag());
  const auto paint = [&](CProvinceGraphics& entry)
  {
    const SProvinceView view = ViewOf(entry);
    const CProvince* province = entry.GetProvince();
    uint32_t colour = Argb(0, 0, 0);
    // Supply is shown from view level 6, or where the controller is the player or a friend;
    // elsewhere the province stays black.
    if (province != nullptr && (ViewLevel(entry) >= 6 || StanceToPlayer(player, view.controller) > 0))
    {
      // The supply level sets the brightness of whichever colour is chosen below: a level of 60
      // gives 0.6.
      const float x = static_cast<float>(province->GetSupplyLevel()) / 100.0f;
      CFixedPoint supplies;
      CFixedPoint fuel;
      province->DumpSupplyInfo(supplies, fuel);
      const CGoodsPool& pool = province->GetDrawnPool();
      const CCountry* controller = CountryOf(view.controller);
      colour = Argb(0, x, 0.2f);
      const CFixedPoint cap = GetThroughputCap(*province);
      // The throughput cap is tested first, so a province over the cap is red even if its pool is
      // short as well.
      if (supplies > cap || fuel > cap)
        colour = Argb(x, 0, 0.2f);
      else if (supplies > pool.Get(GOODS_SUPPLIES) || fuel > pool.Get(GOODS_FUEL) ||
               (controller != nullptr && controller->GetPool().Get(GOODS_MONEY) == CFixedPoint()))
        colour = Argb(x, x, 0.2f);
    }
    SetBoth(entry, colour);
  };
  ForEachEntry(m_Entries, paint);
}

// Both arguments are ignored; the colours depend on the player's country, the map's tool state and
// the modifiers.
void CProvinceManager::ColorCounterEspionage(const CCountryTag&, int32_t)
{
  const CCountryTag playerTag = PlayerTag();
  const CCountry* player = CountryOf(playerTag);
  CTorGraphicalMap* map = m_GraphicalMap;
  // Without a map the state is 0, which makes every product below 0 and the whole map black.
  const int32_t toolState = map != nullptr ? map->GetToolState() : 0;
  const auto paint = [&](CProvinceGraphics& entry)
  {
    // No country runs spy missions and the map keeps no tool condition yet: every province takes the value rule.
    const CProvince* province = entry.GetProvince();
    if (map != nullptr)
      map->SetToolValue(static_cast<int32_t>(Argb(0.2f, 0.9f, 0)));
    // Kept in 64 bits, since several factors of a thousand are multiplied together. It stays 0,
    // and the entry black, without a province or where the player is the controller.
    int64_t e = 0;
    if (province != nullptr && !(playerTag.IsValid() && province->GetController() == playerTag))
    {
      const CCountry* owner = CountryOf(province->GetOwner());
      const auto global = [](const CCountry* country, ModifierType modifier) -> int64_t
      { return country != nullptr ? country->GetGlobalModifier().GetValueFlexible(modifier).GetRaw() : 0; };
      const int64_t bonus = global(player, MODIFIER_ESPIONAGE_BONUS);
      const int64_t local = province->GetProvinceModifier().GetValueFlexible(MODIFIER_LOCAL_COUNTER_ESPIONAGE).GetRaw();
      const int64_t counter = global(owner, MODIFIER_COUNTER_ESPIONAGE);
      // To whole units, the nearest even on a tie.
      const auto round = [](int64_t thousandths)
      { return static_cast<int64_t>(std::nearbyint(static_cast<double>(thousandths) / 1000.0)); };
      // A bonus of 600 gives 1600 thousandths, rounded to 2. With a tool state of 20 and no
      // counter-espionage the other round gives 1, so e is 2 * 20 * 1000 = 40000.
      e = round(bonus + 1000) * toolState * 1000 * round(1000 - local - counter) * 1000 / 1000;
    }
    const float x = static_cast<float>(e) / 1000.0f;
    uint32_t colour = 0;
    // The limits are in thousandths, x in whole units. Up to 20 red grows; up to 40 green joins
    // full red; up to 80 red falls under full green; beyond that blue is added to green. An e of
    // 40000 gives x 40 and so (0.5, 1, 0).
    if (e <= 19999)
      colour = Argb(x / 20, 0, 0);
    else if (e <= 39999)
      colour = Argb(1, x / 40, 0);
    else if (e <= 79999)
      colour = Argb(1 - x / 80, 1, 0);
    else
      colour = Argb(0, 1, x / 100);
    SetBoth(entry, colour);
  };
  ForEachEntry(m_Entries, paint);
}

void CProvinceManager::ColorNavalMissionAreas()
{
  constexpr uint32_t MISSION = 0x8040FF40u;
  constexpr uint32_t RAID = 0x80FF4040u;
  constexpr int32_t PATROL = 6;
  constexpr int32_t RAID_CONVOYS = 10;
  ForEachEntry(m_Entries, [](CProvinceGraphics& entry)
               {
                 const SProvinceView view = ViewOf(entry);
                 const float f = VisibilityFactor(entry);
                 // Owned sea gets an opaque grey, everything else the blank value that MarkMission
                 // looks for.
                 SetBoth(entry, !view.land && view.owner.IsValid() ? Argb(f / 2, f / 2, f / 2) : 0x80808080u);
               });
  const CCountry* player = CountryOf(PlayerTag());
  if (player == nullptr)
    return;
  // Orders keep no mission areas or escorted routes yet: each mission colours its target province.
  for (const CUnit* unit : player->GetUnits())
  {
    const COrder* order = unit != nullptr ? unit->GetOrder() : nullptr;
    const CProvince* target = order != nullptr ? order->GetProvince() : nullptr;
    CProvinceGraphics* entry = target != nullptr ? Get(target->GetId()) : nullptr;
    // An entry is found only through an order with a target, so the code below can use the order
    // without testing it again.
    if (entry == nullptr)
      continue;
    // Only these two kinds of order are marked; a unit with another kind leaves the map as it is.
    if (order->GetType() == PATROL)
      MarkMission(*entry, MISSION, true);
    else if (order->GetType() == RAID_CONVOYS)
      MarkMission(*entry, RAID, false);
  }
}

void CProvinceManager::ColorAlliances()
{
  const CCountryTag playerTag = PlayerTag();
  const CCountry* player = CountryOf(playerTag);
  const auto paint = [&](CProvinceGraphics& entry)
  {
    const CProvince* province = entry.GetProvince();
    // The grey stays for entries without an owner, or when there is no player country to compare
    // with.
    uint32_t map = Argb(0.5f, 0.5f, 0.5f);
    uint32_t second = map;
    const char* label = "";
    const CCountryTag owner = province != nullptr ? province->GetOwner() : CCountryTag();
    const bool playerCore = province != nullptr && playerTag.IsValid() && province->HasCore(playerTag);
    float relation = 0.0f;
    if (playerTag.IsValid() && owner == playerTag)
    {
      // The player's own provinces are green. Without a core of the player's there, the second
      // colour is set apart to mark it.
      map = Argb(0, 0.9f, 0);
      if (!playerCore)
        second = 0x66666666u;
    }
    else if (player != nullptr && owner.IsValid())
    {
      relation = static_cast<float>(player->GetRelation(owner).GetValue().GetRaw()) / 1000.0f;
      const float x = relation;
      // A relation of 100 gives 0.25 - 0.125 = 0.125 red and 0.5 green; one of -200 gives 0.5 red
      // and 0.25 green. Just 0 has a case of its own, an even (0.25, 0.25, 0).
      map = x < 0 ? Argb(-x / 400, -x / 800, 0)
            : x > 0 ? Argb(0.25f - x * 0.25f / 200, x / 200 * 0.5f + 0.25f, 0)
                    : Argb(0.25f, 0.25f, 0);
      second = map;
      label = "R";
    }
    const CCountry* ownerCountry = CountryOf(owner);
    if (player != nullptr && ownerCountry != nullptr)
    {
      const CDiplomacyStatus& status = player->GetRelation(owner);
      // Replaces both colours and the label at once, so the tests below overwrite the relation's
      // colour and each other. The last one that holds wins: an ally of the same faction shows as
      // an ally, and war beats all the rest.
      const auto set = [&](float r, float g, float b, const char* text)
      {
        map = second = Argb(r, g, b);
        label = text;
      };
      if (status.IsFightingWarTogether())
        set(0, 0.8f, 0.9f, "FW");
      // Holds in both directions, for a subject of the player and for the player's own overlord.
      if (ownerCountry->GetOverlord() == playerTag || player->GetOverlord() == owner)
        set(0, 0.7f, 0, "DP");
      if (player->HasFaction() && ownerCountry->GetFaction() == player->GetFaction())
        set(0, 0.9f, 0.7f, "F");
      if (status.HasAlliance())
        set(0, 0.7f, 0.7f, "A");
      if (status.HasWar())
        set(0.7f, 0, 0, "W");
    }
    // Comes after the status tests and touches the second colour alone, so a core on another
    // country's land still shows the stance towards its owner in the map colour.
    if (playerCore)
    {
      second = Argb(0, 0.9f, 0);
      label = "C";
    }
    entry.SetMapColor(map);
    entry.SetSecondColor(second);
    // Writes one log line for each entry on each repaint. The label is that of the last rule that
    // applied and does not affect the colours; the relation reads 0.00 for the player's own
    // provinces and those without an owner.
    KLOG(LOG_GAME) << "setallycolors " << (owner.IsValid() ? owner.GetTag() : "") << " "
                   << (province != nullptr ? province->GetId() : 0) << " " << label << " " << std::fixed
                   << std::setprecision(2) << relation << std::defaultfloat << std::endl;
  };
  ForEachEntry(m_Entries, paint);
}

void CProvinceManager::ColorEconomyIndex()
{
  // Provinces keep no relative economy index yet: every one reads 0, the lowest band.
  constexpr int32_t ECONOMY_INDEX = 0;
  ForEachEntry(m_Entries, [](CProvinceGraphics& entry)
               { SetBoth(entry, BandColor(static_cast<float>(ECONOMY_INDEX / 1000))); });
}

void CProvinceManager::ColorMissionTargets()
{
  // The targets are the provinces the player asked others to take.
  std::vector<int32_t> targets;
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Without a game or without requests the list stays empty, and each entry takes the red of a
  // province that is no target.
  if (const CList<SAlliedObjectiveRequest>* requests =
          state != nullptr ? state->GetRequestsFrom(PlayerTag().GetIndex()) : nullptr)
    for (const SAlliedObjectiveRequest& request : *requests)
      targets.push_back(request.provinceId);
  ForEachEntry(m_Entries,
               [&](CProvinceGraphics& entry)
               {
                 const bool target =
                     std::find(targets.begin(), targets.end(), entry.GetProvinceId()) != targets.end();
                 SetBoth(entry, target ? Argb(0.2f, 0.9f, 0) : Argb(0.9f, 0.2f, 0));
               });
}

void CProvinceManager::ColorPlayerControlled()
{
  const CCountryTag player = PlayerTag();
  const uint32_t green = Argb(0.2f, 0.9f, 0);
  const uint32_t red = Argb(0.9f, 0.2f, 0);
  const auto paint = [&](CProvinceGraphics& entry)
  {
    // The valid tag is required first: otherwise, with no player country, provinces without a
    // controller could match it.
    const bool mine = player.IsValid() && ViewOf(entry).controller == player;
    SetBoth(entry, mine ? green : red);
    // The tool value is the opposite of the colour just painted. Each entry sets it again, so
    // after the loop it holds what the last entry gave.
    if (m_GraphicalMap != nullptr)
      m_GraphicalMap->SetToolValue(static_cast<int32_t>(mine ? red : green));
  };
  ForEachEntry(m_Entries, paint);
}

// Goes by the owner and not the controller, so an occupied province still counts for the country
// that owns it.
void CProvinceManager::ColorOwnedBy(int32_t countryIndex)
{
  const uint32_t green = Argb(0.2f, 0.9f, 0);
  const uint32_t red = Argb(0.9f, 0.2f, 0);
  const auto paint = [&](CProvinceGraphics& entry)
  {
    const CCountryTag owner = ViewOf(entry).owner;
    // The index is compared only for a valid tag, so a province without an owner cannot match a
    // country index by chance.
    const bool owned = owner.IsValid() && owner.GetIndex() == countryIndex;
    SetBoth(entry, owned ? green : red);
    if (m_GraphicalMap != nullptr)
      m_GraphicalMap->SetToolValue(static_cast<int32_t>(owned ? red : green));
  };
  ForEachEntry(m_Entries, paint);
}

void CProvinceManager::ColorAirMissionAreas()
{
  // Air orders keep no province lists yet, so every province stays blank.
  ForEachEntry(m_Entries, [](CProvinceGraphics& entry) { SetBoth(entry, 0x80808080u); });
}

void CProvinceManager::ColorAirOrderRange(const CUnit& unit, const COrder& order)
{
  // The reachable provinces' colours, their components lifted by 0.2 as they are painted.
  constexpr std::array<float, 3> NEUTRAL = {0.4f, 0.4f, 0.4f};
  constexpr std::array<float, 3> ENEMY = {0.7f, 0.4f, 0.4f};
  constexpr std::array<float, 3> FRIENDLY = {0.4f, 0.7f, 0.4f};
  const uint32_t targetColour = Argb(0.5f, 0.8f, 0.8f);
  const uint32_t invalidTarget = Argb(1.0f, 0.0f, 0.0f);
  const CCountryTag country = unit.GetOwner();
  // An air mission's test is its area's (in range and of a kind it strikes); another order's its targets'.
  const auto* air = dynamic_cast<const CAirOrder*>(&order);
  const auto reaches = [&](const CProvince* province)
  { return air != nullptr ? air->IsValidAreaProvince(province) : order.IsMissionTarget(province); };
  const auto paint = [&](CProvinceGraphics& entry)
  {
    const CProvince* province = entry.GetProvince();
    // Entries out of reach, and those without a province, are cleared to 0 in both colours, so
    // whatever an earlier map mode left there does not look like range.
    if (province == nullptr || !reaches(province))
    {
      SetBoth(entry, 0);
      return;
    }
    const SProvinceView view = ViewOf(entry);
    std::array<float, 3> colour = NEUTRAL;
    const CCountry* controller = CountryOf(view.controller);
    // All sea counts as friendly. On land only the unit's own country does, so an ally's province
    // is neutral unless its controller is at war with the unit's country.
    if (!view.land || view.controller == country)
      colour = FRIENDLY;
    else if (controller != nullptr && controller->IsAtWarWith(country))
      colour = ENEMY;
    // The friendly colour, for one, ends up as (0.6, 0.9, 0.6).
    SetBoth(entry, Argb(colour[0] + 0.2f, colour[1] + 0.2f, colour[2] + 0.2f));
  };
  // The targets are marked after this pass and have to be, because it would paint over them.
  ForEachEntry(m_Entries, paint);
  const auto mark = [&](const CProvince* target)
  {
    // The entry is looked up by id, so it is also checked to hold this very province before it is
    // painted. A target out of reach then turns red in place of the colour 0 it had.
    if (CProvinceGraphics* entry = target != nullptr ? Get(target->GetId()) : nullptr;
        entry != nullptr && entry->GetProvince() == target)
      SetBoth(*entry, reaches(target) ? targetColour : invalidTarget);
  };
  // An order without an area stands for it by its one target province.
  if (air != nullptr)
    for (const CProvince* target : air->GetAreaProvinces())
      mark(target);
  else
    mark(order.GetProvince());
}

// The in-game screen keeps no province conditions yet: the list is always empty and the colours stay.
void CProvinceManager::ColorByConditions() {}

void CProvinceManager::ColorBaseValue()
{
  const CCountry* player = CountryOf(PlayerTag());
  // Adds the naval and the air base level; an entry without a province counts as 0.
  const auto value = [](const CProvinceGraphics& entry)
  {
    const CProvince* province = entry.GetProvince();
    if (province == nullptr)
      return 0.0f;
    return static_cast<float>((province->GetNavalBaseLevel() + province->GetAirBaseLevel()).GetRaw()) / 1000.0f;
  };
  // The largest value scales the colours; 1 at least, so a world without bases stays black.
  float largest = 1.0f;
  // A full pass before the painting, since no share can be known until the largest value is.
  ForEachEntry(m_Entries, [&](CProvinceGraphics& entry) { largest = std::max(largest, value(entry)); });
  const auto paint = [&](CProvinceGraphics& entry)
  {
    // With a largest value of 10, a province at 4 has a share of 0.4, shown in green for the
    // player and friends and in red for others. The view level is not asked.
    const float share = value(entry) / largest;
    SetBoth(entry, StanceToPlayer(player, ViewOf(entry).controller) > 0 ? Argb(0, share, 0) : Argb(share, 0, 0));
  };
  ForEachEntry(m_Entries, paint);
}

void CProvinceManager::ColorNuclearShare()
{
  const CCountryTag playerTag = PlayerTag();
  const CCountry* player = CountryOf(playerTag);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  float total = 0.0f;
  // Adds up all countries, not only those known to the player, so the shares of all owners
  // together come to 1 at most.
  if (state != nullptr)
    for (const CCountry* country : state->GetCountries())
      if (country != nullptr)
        total += static_cast<float>(country->GetNuclearForces().GetNuclearPower().GetRaw()) / 1000.0f;
  const auto paint = [&](CProvinceGraphics& entry)
  {
    const SProvinceView view = ViewOf(entry);
    const CCountry* owner = CountryOf(view.owner);
    // Owner tags come only from the entry's province, so past this test the province is there and
    // needs no check of its own.
    if (!view.land || owner == nullptr)
    {
      SetBoth(entry, 0);
      return;
    }
    const float own = static_cast<float>(owner->GetNuclearForces().GetNuclearPower().GetRaw()) / 1000.0f;
    // The test avoids a division by zero while no country has nuclear power. An owner with 30 of
    // 100 gets 0.3, and a province of the player's with a special building 0.45.
    float s = total > 0.0f ? own / total : 0.0f;
    // Revealed installations are not kept yet: only the player's own count.
    if (entry.GetProvince()->HasSpecialBuilding() && view.owner == playerTag)
      s *= 1.5f;
    const uint32_t primary = Argb(s, 0, 0);
    const CCountry* controller = CountryOf(view.controller);
    entry.SetMapColor(primary);
    // Where the controller is at war with the player the second colour is a fixed dull red,
    // whatever the share in the map colour.
    entry.SetSecondColor(controller != nullptr && player != nullptr && controller->IsAtWarWith(playerTag)
                             ? Argb(0.5f, 0.2f, 0.2f)
                             : primary);
  };
  ForEachEntry(m_Entries, paint);
}

// Touches nothing but the supply depot models, which stay hidden until ShowSupplyDepotModels runs.
void CProvinceManager::InvalidateProvinceObjects()
{
  for (CProvinceGraphics* entry : m_Entries)
    if (entry != nullptr && entry->GetSupplyDepotModel() != nullptr)
      entry->GetSupplyDepotModel()->Hide();
}

void CProvinceManager::ShowSupplyDepotModels()
{
  for (CProvinceGraphics* entry : m_Entries)
    if (entry != nullptr && entry->GetSupplyDepotModel() != nullptr)
      entry->GetSupplyDepotModel()->Show();
}

std::deque<CBorderManager::SDirtyRect> CProvinceManager::DirtyRectangles(const std::vector<int32_t>& ids,
                                                                         bool& allChanged) const
{
  constexpr size_t MOST_IDS = 100;
  const int32_t width = m_Map != nullptr ? m_Map->GetWidth() : 0;
  const int32_t height = m_Map != nullptr ? m_Map->GetHeight() : 0;
  std::deque<CBorderManager::SDirtyRect> rectangles;
  // Set only for a leading -1. A list that is merely too long also gets the whole map as its
  // rectangle, but without this flag.
  allChanged = !ids.empty() && ids.front() == -1;
  // An empty list, a leading -1 or more than 100 ids give one rectangle for the whole map in place
  // of many small ones.
  if (ids.empty() || ids.front() == -1 || ids.size() > MOST_IDS)
  {
    rectangles.push_back({1, 1, width - 1, height - 1});
    return rectangles;
  }
  for (const int32_t id : ids)
  {
    // A -1 further on ends the list: the ids after it are ignored and the rectangles found so far
    // are kept.
    if (id == -1)
      break;
    const CProvinceTemplate* province = m_Map != nullptr ? m_Map->GetTemplate(id) : nullptr;
    if (province == nullptr)
      continue;
    const int32_t* box = province->GetBoundingBox();
    // The box is read as x, y, width and height and grows by 2 on each side, which is why the
    // sizes take 4.
    CBorderManager::SDirtyRect rect{box[0] - 2, box[1] - 2, box[2] + 4, box[3] + 4};
    if (rect.x < 1)
    {
      // The width shrinks by as much as x moves, so the right edge stays: a box from 0 with width
      // 10 becomes -2 with 14, then 1 with 11, and both end at 12. The width has to be changed
      // first, as it needs the old x.
      rect.width -= 1 - rect.x;
      rect.x = 1;
    }
    if (rect.y < 1)
    {
      rect.height -= 1 - rect.y;
      rect.y = 1;
    }
    // Clips at the far side: on a map 1000 wide, x 990 with width 14 is cut to 9 and ends at 999.
    rect.width = std::min(rect.width, width - 1 - rect.x);
    rect.height = std::min(rect.height, height - 1 - rect.y);
    rectangles.push_back(rect);
  }
  return rectangles;
}

void CProvinceManager::RefreshProvinces(uint32_t flags, const std::vector<int32_t>& ids)
{
  bool allChanged = false;
  const std::deque<CBorderManager::SDirtyRect> rectangles = DirtyRectangles(ids, allChanged);
  // Recorded whichever flags are set, so it reflects each call, even one that leaves the borders
  // alone.
  m_LastRefreshed = rectangles;
  // Bit 1 asks for the borders and bit 2, further down, for the fog flags; a value of 3 does both.
  // The borders come before the test for a player, so they are updated on a map without one too.
  if ((flags & 1u) != 0 && m_BorderManager)
  {
    m_BorderManager->UpdateBorders(static_cast<int32_t>(flags), rectangles, allChanged);
    if (m_ViewsTextureManager)
      m_ViewsTextureManager->UpdateAdjacencyTexture();
  }
  if (!PlayerTag().IsValid())
    return;
  if ((flags & 2u) != 0)
    RefreshFogFlags();
  // Does not depend on the flags: with a player country each call enables the labels of all quads
  // again.
  for (int32_t quad = 0; quad < m_QuadCount; ++quad)
    for (CProvinceLabel& label : m_Quads[static_cast<size_t>(quad)].Labels)
      label.Enabled = true;
}

void CProvinceManager::RefreshFogFlags()
{
  // The flags live on the map's templates, which outlast a game: each game's start sets them afresh. The map
  // places the objects again on its next frame (CTorGraphicalMap), so the tint follows the views as the colours do.
  const bool player = PlayerTag().IsValid();
  ForEachEntry(m_Entries, [player](CProvinceGraphics& entry)
               {
                 // False is written as well as true, so a province that has come into view, or a
                 // map without a player, loses its old flag.
                 if (CProvinceTemplate* province = entry.GetTemplate(); province != nullptr)
                   province->SetFogged(player && ViewLevel(entry) < 2);
               });
}

void CProvinceManager::RefreshFogOfWar()
{
  if (m_ViewsTextureManager)
    m_ViewsTextureManager->UpdateFogOfWar();
}

void CProvinceManager::RefreshMapColorsAndFogOfWar()
{
  if (m_ViewsTextureManager)
    m_ViewsTextureManager->ArmRefresh();
  RefreshMapColors(true);
}
