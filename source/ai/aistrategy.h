// The country AI as far as the map model, the game state and the country record use it: a strategy bound to
// a country with its theatres and the date of its last valuation, saved as its own block, and the AI object
// of a country, which forgets an owner area when the area is destroyed and takes its turn when the game state
// runs the AIs. The rest of the AI is not built yet.
#pragma once

#include "core/date.h"
#include "core/list.h"
#include "core/string.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>
#include <vector>

class CAIAgent;
class COwnerArea;
class CSubUnitDefinition;
class CTheatre;
class CUnit;

class CAIStrategy : public CPersistent
{
public:
  CAIStrategy() = default;
  explicit CAIStrategy(const CCountryTag& tag) : m_Tag(tag) {}

  const CCountryTag& GetCountryTag() const { return m_Tag; }
  // When the valuations were last recomputed; the unset date before the first time.
  const CTorDate& GetLastRecalculation() const { return m_LastRecalculation; }
  void SetLastRecalculation(const CTorDate& date) { m_LastRecalculation = date; }
  // Everything but the tag: no theatres, never recomputed, no rebuild asked for.
  void Clear()
  {
    m_Theatres.RemoveAll();
    m_LastRecalculation = CTorDate();
    m_RebuildRequested = false;
    m_Wishes.clear();
  }

  // The date of the last valuation once there was one; the theatres are rebuilt, not saved.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // The strategy's valuation: a recording stand-in until the AI is built, touching no game state. The count
  // of calls and the mark are neither saved nor checksummed.
  void Recalculate() { ++m_RecalculationCount; }
  int32_t GetRecalculationCount() const { return m_RecalculationCount; }
  bool IsRecalculated() const { return m_Recalculated; }
  void SetRecalculated(bool recalculated) { m_Recalculated = recalculated; }
  // The strategy's two state flags; while either is set the daily valuation waits.
  bool GetStateFlag(int32_t index) const { return m_StateFlags[static_cast<size_t>(index)]; }
  void SetStateFlag(int32_t index, bool set) { m_StateFlags[static_cast<size_t>(index)] = set; }
  // The hourly valuation step, told whether this is the country's own hour of the day, on which the heavy
  // valuations are recomputed. A recording stand-in as Recalculate is.
  void HourlyStep(bool ownHour)
  {
    ++m_HourlySteps;
    if (ownHour)
      Recalculate();
  }
  int32_t GetHourlyStepCount() const { return m_HourlySteps; }
  // Asks the next hourly step to rebuild the country's theatres instead.
  bool IsRebuildRequested() const { return m_RebuildRequested; }
  void SetRebuildRequested(bool requested) { m_RebuildRequested = requested; }
  // Rebuilds the theatres from the country's territory (a recording stand-in: the request is met).
  void RebuildTheatres(int32_t)
  {
    ++m_TheatreRebuilds;
    m_RebuildRequested = false;
  }
  int32_t GetTheatreRebuildCount() const { return m_TheatreRebuilds; }
  // The war the AI prepares against the country: none until the AI prepares wars; a cancel is recorded.
  bool IsPreparingWarWith(const CCountryTag&) const { return false; }
  void CancelPrepareWar() { ++m_PrepareWarCancels; }
  int32_t GetPrepareWarCancelCount() const { return m_PrepareWarCancels; }

  // The goals that conditions hand the strategy: recorded as they come until the AI weighs them, neither saved
  // nor checksummed.
  enum class EWish : uint8_t
  {
    WANTED_PROVINCE,
    ANTAGONISM,
    FRIENDLINESS,
    VASSAL,
    WANTED_BUILDING,
    SUB_UNIT,
  };
  struct SWish
  {
    EWish kind;
    int32_t province;
    CCountryTag country;
    CString building;
    const CSubUnitDefinition* subUnit;
    int32_t weight;
  };
  void AddWantedProvince(int32_t province, int32_t weight)
  {
    m_Wishes.push_back({EWish::WANTED_PROVINCE, province, {}, {}, nullptr, weight});
  }
  void AddAntagonism(const CCountryTag& country, int32_t weight)
  {
    m_Wishes.push_back({EWish::ANTAGONISM, 0, country, {}, nullptr, weight});
  }
  void AddFriendliness(const CCountryTag& country, int32_t weight)
  {
    m_Wishes.push_back({EWish::FRIENDLINESS, 0, country, {}, nullptr, weight});
  }
  void AddVassalWish(const CCountryTag& country, int32_t weight)
  {
    m_Wishes.push_back({EWish::VASSAL, 0, country, {}, nullptr, weight});
  }
  void AddWantedBuilding(const CString& building, int32_t province, int32_t weight)
  {
    m_Wishes.push_back({EWish::WANTED_BUILDING, province, {}, building, nullptr, weight});
  }
  void AddSubUnit(const CSubUnitDefinition* type, int32_t amount)
  {
    m_Wishes.push_back({EWish::SUB_UNIT, 0, {}, {}, type, amount});
  }
  const std::vector<SWish>& GetWishes() const { return m_Wishes; }

  // Walks of the list lock it, so that a removal during the walk only flags the entry.
  CList<CTheatre*>& GetTheatres() { return m_Theatres; }
  const CList<CTheatre*>& GetTheatres() const { return m_Theatres; }

private:
  CCountryTag m_Tag;
  std::array<bool, 2> m_StateFlags{};
  CList<CTheatre*> m_Theatres;
  CTorDate m_LastRecalculation;
  int32_t m_RecalculationCount = 0;
  bool m_Recalculated = false;
  int32_t m_HourlySteps = 0;
  bool m_RebuildRequested = false;
  int32_t m_TheatreRebuilds = 0;
  int32_t m_PrepareWarCancels = 0;
  std::vector<SWish> m_Wishes;
};

class CTorAI
{
public:
  CTorAI() = default;
  // The AI of the country of the tag.
  explicit CTorAI(const CCountryTag& tag) : m_Tag(tag) {}
  CTorAI(const CTorAI&) = delete;
  CTorAI& operator=(const CTorAI&) = delete;
  virtual ~CTorAI() = default;

  const CCountryTag& GetCountryTag() const { return m_Tag; }
  // One pass of the country's AI; the game state runs it at most once a game hour.
  virtual void Tick() {}
  // Drops every reference to a destroyed owner area.
  virtual void ForgetArea(COwnerArea* area) {}
  // Better parents for a unit being placed: the general one answers the current parent when it knows none,
  // the one for a unit of a single sub-unit answers null. The country's placing runs on every machine, so
  // both must read only synchronised game state. No proposals until the AI reasons about units.
  virtual CUnit* FindParentForUnit(CUnit* parent, CUnit* unit) { return parent; }
  virtual CUnit* FindParentForSingleSubUnit(CUnit* parent, CUnit* unit) { return nullptr; }
  // Forgets a unit's agent, which its unit no longer names; the agents are not kept here yet.
  virtual void RemoveAgent(CAIAgent* agent) {}

private:
  CCountryTag m_Tag;
};
