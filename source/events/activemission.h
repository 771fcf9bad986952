// CActiveMission: the mission a country is carrying out: the mission (the null mission for none), the scope of
// its target, whose "this" is the scope of the country holding it, the day it began and the owner of the
// target province then; saved as the country's block "active_mission" while it is active. The missions
// themselves are in "events/mission.h".
#pragma once

#include "core/date.h"
#include "core/string.h"
#include "events/eventscope.h"
#include "script/persistent.h"
#include "types/countrytag.h"

class CMission;

class CActiveMission : public CPersistent
{
public:
  // The null mission's name, which a save also writes for a mission it no longer knows.
  static constexpr const char* NULL_MISSION = "no_mission";

  // The null mission with two empty scopes.
  CActiveMission();
  // A copy's target scope has the copy's own holder scope as its "this".
  CActiveMission(const CActiveMission& other);
  CActiveMission& operator=(const CActiveMission& other);
  ~CActiveMission() override = default;

  // Null for a name a save gave that no mission has.
  const CMission* GetMission() const { return m_Mission; }
  // The mission's name; "no_mission" for none.
  CString GetKey() const;
  // The target scope's country: the target country, or the holder for a mission about provinces or nothing.
  const CCountryTag& GetTarget() const { return m_TargetScope.country; }
  // A country that changes its tag stays the target.
  void SetTarget(const CCountryTag& country) { m_TargetScope.country = country; }
  const CEventScope& GetTargetScope() const { return m_TargetScope; }
  const CEventScope& GetHolderScope() const { return m_HolderScope; }
  const CTorDate& GetStartDate() const { return m_StartDate; }
  // The owner of the target province at assignment; the null tag for other missions.
  const CCountryTag& GetOwner() const { return m_Owner; }

  // A mission is set and it is not the null mission.
  bool IsActive() const;
  // The success block on the target scope.
  bool IsSucceeded() const;
  // The target country owns no province, or the abort block (when it has conditions) holds on the target
  // scope.
  bool IsFailed() const;
  // The reward: the mission's effect on the target scope.
  void Complete();
  // Sets up both scopes for the holder with seeds of the game generator and chooses a mission and target
  // from today; excluded (empty for none) is never chosen.
  void Assign(const CCountryTag& holder, const CString& excluded);

  // The texts with the target scope's variables filled in; the header falls back to the holder's default.
  CString GetTitle() const;
  CString GetDescription() const;
  CString GetHeader() const;
  // The reward's tooltip on the target scope.
  CString DescribeEffect() const;

  // "type" the mission's name, "scope", "parent_scope", "start_date" and "owner" when there is one.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  const CMission* m_Mission;
  CEventScope m_TargetScope;
  CEventScope m_HolderScope;
  CTorDate m_StartDate;
  CCountryTag m_Owner;
};
