// The province manager's map-mode colourings: the two colours of every province entry for the map mode shown.
#include "graphics/provincemanager.h"

#include "country/country.h"
#include "gfx/color.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "map/terrain.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/player.h"

#include <algorithm>
#include <array>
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

CCountryTag PlayerTag()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalPlayer().GetCountry() : CCountryTag();
}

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

uint32_t Argb(float red, float green, float blue) { return CColor(red, green, blue, 1.0f).ToArgb(); }

void SetBoth(CProvinceGraphics& entry, uint32_t colour)
{
  entry.SetMapColor(colour);
  entry.SetSecondColor(colour);
}

// Until provinces keep what each country knows of them, the player knows every province fully.
constexpr int32_t INTELLIGENCE_LEVEL = 10;

// The terrain's colour scaled by f; grey without terrain.
uint32_t TerrainColor(const CProvinceGraphics& entry, float f)
{
  const CTerrain* terrain = entry.GetTemplate() != nullptr ? entry.GetTemplate()->GetTerrain() : nullptr;
  return terrain != nullptr ? terrain->GetColor().Scale(f).ToArgb() : CProvinceManager::UNOWNED_COLOR;
}

// The colouring run over the entries from index 1 on (index 0 is the null entry), holes skipped.
template <typename Colouring> void ForEachEntry(const std::vector<CProvinceGraphics*>& entries, Colouring colour)
{
  for (size_t i = 1; i < entries.size(); ++i)
    if (entries[i] != nullptr)
      colour(*entries[i]);
}

} // namespace

float CProvinceManager::VisibilityFactor(const CProvinceGraphics&)
{
  return !IsFogOn() || INTELLIGENCE_LEVEL >= 2 ? 1.0f : 0.5f;
}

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
    if (province != nullptr && !province->GetRegions().empty() && province->GetRegions().front() != nullptr)
      SetBoth(entry, province->GetRegions().front()->GetColor().Scale(f).ToArgb());
    else
      SetBoth(entry, Argb(f / 2, f / 2, f / 2));
  };
  ForEachEntry(m_Entries, paint);
}

void CProvinceManager::ColorRevoltRisk()
{
  const CCountryTag player = PlayerTag();
  const bool fogOff = !IsFogOn();
  const auto paint = [&](CProvinceGraphics& entry)
  {
    const SProvinceView view = ViewOf(entry);
    const CProvince* province = entry.GetProvince();
    const float f = VisibilityFactor(entry);
    uint32_t colour = Argb(0.9f * f, 0.9f * f, 0.9f * f);
    const bool known = (player.IsValid() && view.controller == player) || fogOff || INTELLIGENCE_LEVEL >= 3;
    if (province != nullptr && known)
    {
      const int32_t risk = province->CalcRevoltRisk().GetRaw();
      const float l = std::min(1.0f, static_cast<float>(risk) / 1000.0f / 15.0f * 0.3f + 0.7f);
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
    if (province != nullptr && IsRebelTag(view.controller) && (fogOff || INTELLIGENCE_LEVEL >= 3))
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

void CProvinceManager::ColorInfrastructure()
{
  // The first row the value reaches, from the top.
  struct SBand
  {
    float least;
    float red;
    float green;
  };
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
  const auto paint = [&](CProvinceGraphics& entry)
  {
    uint32_t colour = Argb(0, 0, 0);
    const CProvince* province = entry.GetProvince();
    if (province != nullptr)
    {
      const int32_t raw = province->GetProvinceModifier().GetValueFlexible(MODIFIER_INFRASTRUCTURE).GetRaw();
      const float v = static_cast<float>(raw) / 1000.0f * 10.0f;
      const auto band = std::find_if(BANDS.begin(), BANDS.end(), [v](const SBand& b) { return v >= b.least; });
      if (band != BANDS.end())
        colour = Argb(band->red, band->green, 0);
    }
    // The priority flag the province view toggles is not kept yet, so the map colour is never the blue.
    SetBoth(entry, colour);
  };
  ForEachEntry(m_Entries, paint);
}

namespace
{
// How frozen the province is, 0 to 1; the weather keeps no frost yet, so none is.
float Frost(const CProvince*) { return 0.0f; }
} // namespace

void CProvinceManager::ColorFrozen()
{
  const auto paint = [&](CProvinceGraphics& entry)
  {
    const SProvinceView view = ViewOf(entry);
    const float f = VisibilityFactor(entry);
    if (view.land && view.owner.IsValid())
      SetBoth(entry, Argb(f, f, Frost(entry.GetProvince())));
    else if (view.land)
      SetBoth(entry, TerrainColor(entry, 1.0f));
    else
    {
      entry.SetMapColor(TerrainColor(entry, 1.0f));
      entry.SetSecondColor(view.owner.IsValid() ? Argb(f, f, f) : TerrainColor(entry, 1.0f));
    }
  };
  ForEachEntry(m_Entries, paint);
}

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
    const int32_t v = province != nullptr ? province->GetProvinceModifier().GetValueFlexible(MODIFIER_IC).GetRaw() : 0;
    if (v > 0)
    {
      const bool known = !IsFogOn() || INTELLIGENCE_LEVEL > 0;
      const float g = known ? std::min(1.0f, static_cast<float>(v) / 1000.0f / 10.0f * 0.5f + 0.5f) : 0.5f;
      colour = Argb(0.3f * f, g * f, 0.3f * f);
    }
    SetBoth(entry, colour);
  };
  ForEachEntry(m_Entries, paint);
}

void CProvinceManager::ColorIntelligence()
{
  // No country runs spy missions yet, so every province shows the player's level on it.
  const int32_t level = IsFogOn() ? INTELLIGENCE_LEVEL : 10;
  uint32_t colour = Argb(0.2f, std::min(1.0f, static_cast<float>(level) / 10.0f + 0.2f), 0.2f);
  if (level == 0)
    colour = Argb(0.3f, 0, 0);
  else if (level == 1)
    colour = Argb(0.2f, 0.3f, 0);
  ForEachEntry(m_Entries, [colour](CProvinceGraphics& entry) { SetBoth(entry, colour); });
}
