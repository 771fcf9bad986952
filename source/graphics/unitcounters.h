// CUnitCounters: every unit's map counter, by unit id, made from the counter type of its kind and fed from the
// unit (level, picture, owner colour and flag, texts), with the display level the map gives the unit. Graphics
// only: it reads the units and never writes them; counters of units that were not seen in a frame go.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <unordered_map>
#include <memory>

class CCounterObject;
class CCountryTag;
class CTorGraphics;
class CUnit;

class CUnitCounters
{
public:
  // The display level of units of the player's side, and of every unit while the fog of war is off.
  static constexpr int32_t FULL_DISPLAY_LEVEL = 10;
  static constexpr int32_t SHORT_NAME_LENGTH = 12;

  explicit CUnitCounters(CTorGraphics* graphics);
  ~CUnitCounters();
  CUnitCounters(const CUnitCounters&) = delete;
  CUnitCounters& operator=(const CUnitCounters&) = delete;

  // The counter type of a unit kind (theatre, army, division, navy, air).
  static const char* GetTypeName(int32_t kind);
  // 5 for a theatre, 3 for an army, a division 1 with more than one sub-unit else 0, 1 for a fleet, else 0.
  static int32_t GetEchelonLevel(const CUnit& unit);

  // The unit's counter, made on first use; null without a type for its kind or without an id.
  CCounterObject* GetCounter(const CUnit& unit);
  // The counter's stack index, far flag and contents refreshed from the unit, and the unit's display level: 10
  // for the player's country or a friend and while the fog of war is off, else the province's.
  void UpdateCounter(const CUnit& unit, float timeStep, bool far, int32_t stackPosition, bool moving,
                     const CCountryTag& player, bool fogOfWar, int32_t provinceDisplayLevel);
  // The display level alone, for a unit that has a counter; answers it (0 without a counter).
  int32_t UpdateDisplayLevel(const CUnit& unit, const CCountryTag& player, bool fogOfWar, int32_t provinceDisplayLevel);
  int32_t GetDisplayLevel(const CUnit& unit) const;

  // A new frame of sightings begins; EndFrame deletes the counters of units not seen since.
  void BeginFrame() { ++m_Frame; }
  void EndFrame();
  size_t GetCount() const { return m_Counters.size(); }

private:
  struct SEntry
  {
    std::unique_ptr<CCounterObject> counter;
    int32_t displayLevel = 0;
    uint32_t seen = 0;
    bool textsMade = false;
    bool selected = false;
    int32_t organisation = 0;
    int32_t strength = 0;
  };
  static int32_t KeyOf(const CUnit& unit);
  static int32_t DisplayLevelOf(const CUnit& unit, const CCountryTag& player, bool fogOfWar,
                                int32_t provinceDisplayLevel);
  // The unit's entry with its counter, made on first use and marked seen; null as GetCounter.
  SEntry* FindEntry(const CUnit& unit);

  CTorGraphics* m_Graphics;
  // Graphics alone reads it: the order of the entries reaches nothing.
  std::unordered_map<int32_t, SEntry> m_Counters;
  uint32_t m_Frame = 0;
  // The picture of "GFX_map_counter_", whose type holds a use while the record lives; -1 without it.
  int32_t m_PictureTexture = -1;
  class CSpriteType* m_PictureType = nullptr;
};
