// CUnitCounters: every unit's map object by unit id (graphics/unitmapobject.h): its avatar, whose close counter
// stands in the province's stacks, with the display level the map gives the unit. A world without the avatars'
// figures gives a unit the counter of its kind's type instead, filled alike. Graphics only: it reads the units and
// never writes them; the objects of units that were not seen in a frame go.
#pragma once

#include "core/string.h"
#include "types/countrytag.h"

#include <cstdint>
#include <unordered_map>
#include <memory>
#include <vector>

class CCounterObject;
class CCounterPictures;
class CProjectionObject;
class CProvince;
class CTorGraphicalMap;
class CTorGraphics;
class CUnit;
class CUnitMapObject;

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

  // The map the avatars stand on (null: they hang nowhere).
  void SetMap(CTorGraphicalMap* map) { m_Map = map; }
  // The unit's counter, made on first use: its avatar's close counter, else the counter of its kind's type; null
  // without either or without an id.
  CCounterObject* GetCounter(const CUnit& unit);
  // The unit's map object, made on first use; null without an id.
  CUnitMapObject* GetMapObject(const CUnit& unit);
  // The unit's map object when it has one; makes none.
  CUnitMapObject* FindMapObject(const CUnit& unit) const;
  // The counter's stack index, far flag and contents refreshed from the unit, and the unit's display level (its
  // counter style): 10 for the player's country or a friend and while the fog of war is off, else the province's.
  void UpdateCounter(const CUnit& unit, float timeStep, bool far, int32_t stackPosition, bool moving,
                     const CCountryTag& player, bool fogOfWar, int32_t provinceDisplayLevel);
  // The display level alone, for a unit that has a counter; answers it (0 without a counter).
  int32_t UpdateDisplayLevel(const CUnit& unit, const CCountryTag& player, bool fogOfWar, int32_t provinceDisplayLevel);
  int32_t GetDisplayLevel(const CUnit& unit) const;

  // A new frame of sightings begins; EndFrame deletes the objects of units not seen since, and each figure shows
  // while its counter does.
  void BeginFrame() { ++m_Frame; }
  void EndFrame();
  size_t GetCount() const { return m_Counters.size(); }
  // Every unit's object, made again when next seen, and the order projections.
  void Clear();

  // A projection of the named type at the unit's spot in the province that fades away by itself (the feedback to
  // an order given on the map); it goes with the first frame after it has faded. Nothing without the type.
  void ShowOrderProjection(const CUnit& unit, const CProvince& province, const CString& type);
  const std::vector<CProjectionObject*>& GetOrderProjections() const { return m_OrderProjections; }

private:
  struct SEntry
  {
    SEntry();
    ~SEntry();
    SEntry(SEntry&&) noexcept;
    std::unique_ptr<CUnitMapObject> object;
    // Without the avatar's close counter.
    std::unique_ptr<CCounterObject> counter;
    int32_t displayLevel = 0;
    uint32_t seen = 0;
    CCounterObject* Counter() const;
  };
  static int32_t KeyOf(const CUnit& unit);
  static int32_t DisplayLevelOf(const CUnit& unit, const CCountryTag& player, bool fogOfWar,
                                int32_t provinceDisplayLevel);
  // The unit's entry with its object built, made on first use and marked seen; null without an id.
  SEntry* FindEntry(const CUnit& unit);
  // The object rebuilt or refreshed; the kind's counter where the avatar has none.
  void Refresh(SEntry& entry, const CUnit& unit);
  // 1 selected, 3 below a selected unit, else 0.
  static int32_t SelectionLookOf(const CUnit& unit);

  CTorGraphics* m_Graphics;
  // Graphics alone reads it: the order of the entries reaches nothing.
  std::unordered_map<int32_t, SEntry> m_Counters;
  uint32_t m_Frame = 0;
  CTorGraphicalMap* m_Map = nullptr;
  std::unique_ptr<CCounterPictures> m_Pictures;
  // The viewer of the last update, for the style a new object is first built for.
  CCountryTag m_Player;
  bool m_FogOfWar = true;
  // Owned; their layer only queues them.
  std::vector<CProjectionObject*> m_OrderProjections;
};
