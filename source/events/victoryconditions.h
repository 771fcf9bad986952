// CVictoryConditionManager: the victory conditions of a game, made by the game state from two defines: how
// many conditions there are and how many of them win. So far only the two numbers and an empty daily check;
// the conditions come with the events subsystem.
#pragma once

#include "script/persistent.h"

#include <cstdint>

class ScriptReader;

class CVictoryConditionManager : public CPersistent
{
public:
  CVictoryConditionManager(int32_t conditionCount, int32_t conditionsToWin)
      : m_ConditionCount(conditionCount), m_ConditionsToWin(conditionsToWin)
  {
  }

  int32_t GetConditionCount() const { return m_ConditionCount; }
  int32_t GetConditionsToWin() const { return m_ConditionsToWin; }
  // The daily check of the conditions; nothing until they exist.
  void DailyUpdate() {}
  // The factions' aims ("faction_aims.txt"): read through and dropped until the conditions exist.
  void ReadFactionAims(ScriptReader& reader);

private:
  int32_t m_ConditionCount;
  int32_t m_ConditionsToWin;
};
