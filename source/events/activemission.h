// CActiveMission: the mission a country is carrying out: the mission's key ("no_mission" for none), the
// country it is about and the day it began, saved as the country's block "active_mission" while it is
// active. CMissionTable: the missions a country may be given, with their goals and rewards; until they are
// read from the missions folder, their owners add them with the goals, aborts and rewards as functions.
#pragma once

#include "core/date.h"
#include "core/string.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <functional>
#include <vector>

class CCountry;

struct SMission
{
  CString key;
  // Tested on the country holding the mission; without a goal it is never done.
  std::function<bool(const CCountry&)> goal;
  // Without one the mission fails only when its target owns no province.
  std::function<bool(const CCountry&)> abort;
  // The reward, on the holder.
  std::function<void(CCountry&)> effect;
  // The null tag: the mission is about its holder.
  CCountryTag target = NULL_COUNTRY_TAG;
};

class CMissionTable
{
public:
  // Created empty on first use.
  static CMissionTable& Get();
  static void Release();

  // A second mission of the key replaces the first in its place.
  void AddMission(SMission mission);
  // Exact key; null when no mission has it.
  const SMission* FindMission(const CString& key) const;
  // In the order added.
  const std::vector<SMission>& GetMissions() const { return m_Missions; }

private:
  std::vector<SMission> m_Missions;
};

class CActiveMission : public CPersistent
{
public:
  static constexpr const char* NULL_MISSION = "no_mission";

  // The null mission.
  CActiveMission() : m_Key(NULL_MISSION) {}

  const CString& GetKey() const { return m_Key; }
  const CCountryTag& GetTarget() const { return m_Target; }
  const CTorDate& GetStartDate() const { return m_StartDate; }
  void Set(const CString& key, const CCountryTag& target, const CTorDate& start)
  {
    m_Key = key;
    m_Target = target;
    m_StartDate = start;
  }
  bool IsActive() const { return !m_Key.IsEmpty() && m_Key != NULL_MISSION; }

  // The goal holds for the holder; false for a key the table does not know.
  bool IsCompleted(const CCountry& holder) const;
  // The reward on the holder; nothing for a key the table does not know.
  void ExecuteEffect(CCountry& holder) const;
  // The target (the holder for the null target) owns no province, or the abort condition holds for the holder.
  bool HasFailed(const CCountry& holder) const;
  // Takes the first mission of the table that is not the excluded key, about its target (the holder when
  // it names none), from today; the null mission when there is none. Draws nothing.
  void ChooseMission(const CCountryTag& holder, const CString& excluded);

  // The localised texts of the key followed by "_title", "_desc" and "_header".
  CString GetTitle() const;
  CString GetDescription() const;
  CString GetHeader() const;

  // "name" the key, "target" the target's letters, "start_date".
  void WriteMembers(ScriptWriter& writer) const override;
  // A target that names no country reads as the null tag.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CString m_Key;
  CCountryTag m_Target = NULL_COUNTRY_TAG;
  CTorDate m_StartDate;
};
