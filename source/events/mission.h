// CMission: a goal the game sets a country, read from the missions folder: the kind of target it looks for,
// the conditions a target must meet, the weight of each, when it is done or given up, and its reward.
// CNullMission stands for none. CMissionTable: every mission in reading order, the null one first, and the
// weighted choice of a mission and its target for a country.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "effect/effect.h"
#include "events/meantimetohappen.h"
#include "script/persistent.h"
#include "trigger/grouptrigger.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct CEventScope;
class ScriptReader;

// What targets a mission considers; the value of its "type".
enum EMissionType : int32_t
{
  MISSION_NO_TARGET = 0,
  MISSION_OUR_PROVINCES = 1,
  MISSION_NEIGHBOR_PROVINCES = 2,
  MISSION_EMPTY_PROVINCES = 3,
  MISSION_ENEMY_PROVINCES = 4,
  MISSION_SEA_ZONES = 5,
  MISSION_NEIGHBOR_COUNTRIES = 6,
  MISSION_RIVAL_COUNTRIES = 7,
  MISSION_THREAT_COUNTRIES = 8,
  MISSION_WAR_COUNTRIES = 9,
};

class CMission : public CPersistent
{
public:
  explicit CMission(const CString& name) : m_Name(name) {}
  ~CMission() override = default;

  const CString& GetName() const { return m_Name; }
  int32_t GetType() const { return m_Type; }
  // The null mission answers false.
  virtual bool IsReal() const { return true; }

  // "type", "chance", "abort", "allow", "success" and "effect"; another key is skipped whole.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  bool IsAllowed(const CEventScope& scope) const { return m_Allow.IsTrue(scope); }
  bool IsSucceeded(const CEventScope& scope) const { return m_Success.IsTrue(scope); }
  // An abort block without conditions never holds.
  bool IsAborted(const CEventScope& scope) const;
  // The target's weight in thousandths; a mission without the block weighs 1 whole.
  CFixedPoint GetChance(const CEventScope& scope) const { return m_Chance.Evaluate(scope); }
  void ExecuteEffect(CEventScope& scope) const { m_Effect.Execute(scope, 0); }
  const CEffect& GetEffect() const { return m_Effect; }

  CString GetTitleKey() const { return m_Name + "_title"; }
  CString GetDescKey() const { return m_Name + "_desc"; }
  CString GetHeaderKey() const { return m_Name + "_header"; }

private:
  CString m_Name;
  int32_t m_Type = MISSION_NO_TARGET;
  CMeanTimeToHappen m_Chance;
  CAndTrigger m_Abort;
  CAndTrigger m_Allow;
  CAndTrigger m_Success;
  CEffect m_Effect;
};

class CNullMission : public CMission
{
public:
  CNullMission();
  bool IsReal() const override { return false; }
  // One for the program, so the countries' null missions outlive the table.
  static const CMission* GetInstance();
};

class CMissionTable
{
public:
  // Holds only the null mission until loaded.
  static CMissionTable& Get();
  // Every mission goes; the null mission stays.
  static void Release();

  // Emptied to the null mission, then every ".txt" file of the missions folder in listing order, each
  // logged with its count.
  void LoadMissions();
  // Every top-level key of the reader's input is a mission of that name; answers how many were read. A
  // name read again replaces the older mission in the look-up, and both stay in the list.
  int32_t Read(ScriptReader& reader);

  // Exact name; "no_mission" finds the null mission; null for an unknown name.
  const CMission* FindMission(const CString& name) const;
  // Any mission but the null one.
  bool HasRealMissions() const { return m_List.size() > 1; }
  // In reading order, the null mission first.
  const std::vector<const CMission*>& GetMissions() const { return m_List; }

  // A weighted draw over every real mission but excluded and each target its kind offers the scope's
  // country; the target goes into the scope. The null mission, with the scope as it was, when no target
  // qualifies.
  const CMission* ChooseMissions(CEventScope& scope, const CString& excluded) const;

  CMissionTable();

private:
  void Clear();

  std::vector<std::unique_ptr<CMission>> m_Owned;
  std::vector<const CMission*> m_List;
  std::map<CString, const CMission*> m_Index;
};
