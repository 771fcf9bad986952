/*
 * Saves a roster's sleeping units as one flat integer list, two values per unit, and puts them
 * back to sleep on load. The units must be registered and held by the roster before the list is
 * read, since each pair is resolved through IdRegistry.
 */
#include "unit/rostersleep.h"

#include "script/id.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "unit/unit.h"
#include "unit/unitroster.h"

#include <algorithm>
#include <cstdint>
#include <vector>

void WriteSleepingUnits(ScriptWriter& writer, const CUnitRoster& roster)
{
  std::vector<int32_t> values;
  roster.ForEach(
      [&](const CUnit* unit)
      {
        if (roster.IsAwake(unit))
          return;
        values.push_back(static_cast<int32_t>(unit->GetId().GetType()));
        values.push_back(static_cast<int32_t>(unit->GetId().GetNumber()));
      });
  if (!values.empty())
    WriteIntegerList(writer, KEYWORD_IDLE, values);
}

void ReadSleepingUnits(ScriptReader& reader, CUnitRoster& roster)
{
  std::vector<int32_t> values;
  ReadIntegerList(reader, values);
  // The whole list is checked before a unit is put to sleep, so three values, or a pair with a
  // negative one, change nothing.
  if (values.size() % 2 != 0 || std::any_of(values.begin(), values.end(), [](int32_t value) { return value < 0; }))
  {
    reader.ReportMalformed();
    return;
  }
  for (size_t index = 0; index < values.size(); index += 2)
  {
    const CID id(static_cast<uint32_t>(values[index]), static_cast<uint32_t>(values[index + 1]));
    if (const CUnit* unit = dynamic_cast<const CUnit*>(IdRegistry::Find(id)); unit != nullptr && roster.Holds(unit))
      roster.Sleep(unit);
  }
}
