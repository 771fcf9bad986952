// Test helper: hands a country a mission through the form a save gives it, adding a mission of the key
// without conditions or reward when the table has none.
#pragma once

#include "country/country.h"
#include "events/activemission.h"
#include "events/mission.h"
#include "support/scriptio.h"

#include <string>

inline void GiveMission(CCountry& holder, const char* key, const CCountryTag& target, const CTorDate& start)
{
  if (CMissionTable::Get().FindMission(CString(key)) == nullptr)
    CMissionTable::Get().Read(*MakeReader(std::string(key) + " = { }\n"));
  const CCountryTag about = target.IsValid() ? target : holder.GetCountryTag();
  const std::string text = std::string("type = \"") + key + "\" scope = { country = \"" + about.GetTag() +
                           "\" } parent_scope = { country = \"" + holder.GetCountryTag().GetTag() +
                           "\" } start_date = \"" + start.ToText().GetCharPtr() + "\"\n";
  CActiveMission mission;
  MakeReader(text)->ReadObject(mission);
  holder.GetActiveMission() = mission;
}
