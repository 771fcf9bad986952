// CMapTools: the graphical map's tool state, in which clicks on the map collect provinces for a map tool (the
// allied-mission window, the painter bar), and the province highlighting those tools draw with: qualifying
// provinces take the highlight colour as their map colour and get their saved mode colour back when released.
#pragma once

#include "gfx/color.h"
#include "types/countrytag.h"

#include <cstdint>
#include <map>
#include <vector>

class CRegion;
class CTorGraphicalMap;

class CMapTools
{
public:
  // Highlight filter bits, each relative to the filter country.
  static constexpr int32_t FILTER_CORE = 0x01;
  static constexpr int32_t FILTER_OWNED_NOT_CORE = 0x02;
  static constexpr int32_t FILTER_OWNED_OCCUPIED = 0x04;
  static constexpr int32_t FILTER_FOREIGN_CORE = 0x08;
  static constexpr int32_t FILTER_ENEMY_LAND = 0x20;
  static constexpr int32_t FILTER_CONTROLLED_LAND = 0x40;
  // The click mode in which the in-game screen highlights the provinces the player clicks.
  static constexpr int32_t CLICK_HIGHLIGHT = 4;
  // Selection granularity: single provinces, regions, or every province of the clicked province's controller.
  static constexpr int32_t GRANULARITY_PROVINCE = 0;
  static constexpr int32_t GRANULARITY_REGION = 1;
  static constexpr int32_t GRANULARITY_COUNTRY = 2;

  explicit CMapTools(CTorGraphicalMap& map) : m_Map(map) {}

  bool IsActive() const { return m_Active; }
  // Active or not, the state counts as changed.
  void SetActive(bool active)
  {
    m_Active = active;
    m_Changed = true;
  }
  bool IsChanged() const { return m_Changed; }
  void SetChanged(bool changed) { m_Changed = changed; }
  int32_t GetClickMode() const { return m_ClickMode; }
  void SetClickMode(int32_t mode) { m_ClickMode = mode; }
  int32_t GetGranularity() const { return m_Granularity; }
  void SetGranularity(int32_t granularity) { m_Granularity = granularity; }
  // The tool's keyword token and its value.
  int32_t GetKeyword() const { return m_Keyword; }
  int32_t GetKeywordValue() const { return m_KeywordValue; }
  void SetKeyword(int32_t token, int32_t value)
  {
    m_Keyword = token;
    m_KeywordValue = value;
  }
  void SetFilter(int32_t flags, const CCountryTag& country)
  {
    m_FilterFlags = flags;
    m_FilterCountry = country;
  }
  int32_t GetFilterFlags() const { return m_FilterFlags; }
  // With no filter flag, every province qualifies while this is above 0.
  void SetHighlightAll(int32_t value) { m_HighlightAll = value; }
  const CColor& GetHighlightColor() const { return m_HighlightColour; }
  void SetHighlightColor(const CColor& colour) { m_HighlightColour = colour; }

  // A qualifying province not highlighted yet joins the list, its map colour saved and replaced by the highlight
  // colour; true when it joined.
  bool HighlightProvince(int32_t id);
  // Out of the list, both its colours the saved one (0 without a saved record); nothing for one not in the list.
  void UnhighlightProvince(int32_t id);
  // The filter alone, for the cursor: no flag gives false, and with the core or controlled-land bit a land
  // province qualifies exactly when its controller is neither the filter country nor allied with it.
  bool IsHighlightCandidate(int32_t id) const;
  bool IsHighlighted(int32_t id) const;
  const std::vector<int32_t>& GetHighlightList() const { return m_HighlightList; }
  // The list emptied; the provinces keep their colours until the next colouring.
  void ClearHighlightList() { m_HighlightList.clear(); }

  // Regions picked whole (not owned: the map's), in picking order, each once.
  const std::vector<CRegion*>& GetPickedRegions() const { return m_PickedRegions; }
  void AddPickedRegion(CRegion* region);
  // Whether it was picked.
  bool RemovePickedRegion(const CRegion* region);
  bool IsRegionPicked(const CRegion* region) const;
  void ClearPickedRegions() { m_PickedRegions.clear(); }
  // With toggling on, a click on a highlighted province (in region granularity: on a province of a picked region)
  // releases it again; off, a province once highlighted stays.
  bool IsTogglePicking() const { return m_TogglePicking; }
  void SetTogglePicking(bool toggle) { m_TogglePicking = toggle; }
  // A click of the tool on the province: in province granularity the province highlighted (or with toggling
  // released); in region granularity its region picked with every province highlighted (or with toggling
  // released with them); in country granularity every qualifying province its controller controls highlighted.
  // Whether anything changed; nothing for a province without a region in region granularity.
  bool PickAt(int32_t id);

private:
  bool Qualifies(int32_t id, bool candidate) const;

  CTorGraphicalMap& m_Map;
  bool m_Active = false;
  bool m_Changed = false;
  int32_t m_ClickMode = 0;
  int32_t m_Granularity = GRANULARITY_PROVINCE;
  int32_t m_Keyword = 0;
  int32_t m_KeywordValue = 0;
  int32_t m_FilterFlags = 0;
  CCountryTag m_FilterCountry;
  int32_t m_HighlightAll = 0;
  CColor m_HighlightColour;
  // In highlighting order, each province once.
  std::vector<int32_t> m_HighlightList;
  std::map<int32_t, uint32_t> m_SavedColours;
  std::vector<CRegion*> m_PickedRegions;
  bool m_TogglePicking = false;
};
