// CConstruction: one entry of a country's production queue, of one of four kinds, each saved under its own
// keyword ("building_construction", "military_construction", "convoy_construction",
// "economy_building_construction"): the province it is built in, the building type it builds (none for
// units), its size and the id that what it makes will take. The production queue's own rules come with the
// economy.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "script/id.h"
#include "script/persistent.h"

#include <cstdint>
#include <memory>

class CBuilding;

class CConstruction : public CPersistent
{
public:
  // A construction of the kind of the keyword, building nothing; null for any other keyword.
  static std::unique_ptr<CConstruction> Create(int32_t keyword);
  // Whether the keyword names a kind of construction.
  static bool IsConstructionKeyword(int32_t keyword);

  // A building construction of the type in the province; a null type makes a construction of units.
  CConstruction(const CBuilding* building, int32_t provinceId, int32_t size)
      : m_Building(building), m_Province(provinceId), m_Size(size)
  {
    SetKeyword(building != nullptr ? BuildingKeyword() : MilitaryKeyword());
  }
  CConstruction(const CConstruction&) = delete;
  CConstruction& operator=(const CConstruction&) = delete;
  ~CConstruction() override = default;

  bool IsBuildingConstruction() const { return m_Building != nullptr; }
  // Null for a construction of units.
  const CBuilding* GetBuilding() const { return m_Building; }
  int32_t GetProvince() const { return m_Province; }
  void SetProvince(int32_t provinceId) { m_Province = provinceId; }
  // The levels (or units) it builds, a whole number.
  int32_t GetSize() const { return m_Size; }
  // The id that what it makes takes: the save's "id" members count it among the ids handed out.
  const CID& GetMadeId() const { return m_MadeId; }
  void SetMadeId(const CID& id) { m_MadeId = id; }

  // Money per day of work, days of work per unit, the days done on the current unit and the funded share of
  // the last day (1.000 until a day is paid).
  CFixedPoint GetCost() const { return m_Cost; }
  void SetCost(CFixedPoint cost) { m_Cost = cost; }
  CFixedPoint GetDuration() const { return m_Duration; }
  void SetDuration(CFixedPoint duration) { m_Duration = duration; }
  CFixedPoint GetProgress() const { return m_Progress; }
  void SetProgress(CFixedPoint progress) { m_Progress = progress; }
  CFixedPoint GetStatus() const { return m_Status; }
  void SetSize(int32_t size) { m_Size = size; }

  // One day of work funded by the fraction (0 to 1.000); an item that costs nothing works a full day.
  void Advance(CFixedPoint fraction);
  // Counts off the unit just done, carrying the day's excess progress over to the next; true when no unit
  // is left. The kinds' own completions end with it.
  bool CountOff();
  // The day the item finishes at the last day's rate, counted from today: at rate 0 the date of "---".
  CTorDate GetEstimatedCompletionDate(const CTorDate& today) const;
  // "year month day", or "---" at rate 0.
  CString GetEstimatedCompletionText(const CTorDate& today) const;

  // "id" (when set), "size", "cost", "duration", "progress", "status", "building" (the type's key, when
  // there is one) and "province".
  void WriteMembers(ScriptWriter& writer) const override;
  // A building key that names no type, and a province outside the game's, are reported and leave the
  // member as it was.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // A military construction completes itself once read; the other kinds need nothing.
  void AfterRead() override {}

private:
  static int32_t BuildingKeyword();
  static int32_t MilitaryKeyword();

  const CBuilding* m_Building;
  int32_t m_Province;
  int32_t m_Size;
  CID m_MadeId;
  CFixedPoint m_Cost;
  CFixedPoint m_Duration;
  CFixedPoint m_Progress;
  CFixedPoint m_Status = CFixedPoint::One();
};
