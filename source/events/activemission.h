// CActiveMission: the mission a country is carrying out: the mission's key ("no_mission" for none), the
// country it is about and the day it began, saved as the country's block "active_mission" while it is
// active. The missions themselves, their goals and effects come with the mission database.
#pragma once

#include "core/date.h"
#include "core/string.h"
#include "country/countrytag.h"
#include "script/persistent.h"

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

  // "name" the key, "target" the target's letters, "start_date".
  void WriteMembers(ScriptWriter& writer) const override;
  // A target that names no country reads as the null tag.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CString m_Key;
  CCountryTag m_Target = NULL_COUNTRY_TAG;
  CTorDate m_StartDate;
};
