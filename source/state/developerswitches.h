// CDeveloperSwitches: the developer console's switches that change how every machine plays the game (the AI's
// turns, spy missions, missile defence). They are game state: set by command, back to their start with the game
// state's reset and saved, so that a loaded game plays as the saved one did. Its persistent form, the game
// state's "console_command" block, holds "ai", "spies", "intercept", "debug" (the AI view) and one "model" block
// per component level the console set: the models come from the data on every load, so the levels are put back
// as the block is read. (The AI's answers to diplomacy are the switches of the machine that runs the AI,
// ai/consoleswitches.h.)
#pragma once

#include "core/string.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include "unit/model.h"

#include <vector>

class CDeveloperSwitches : public CPersistent
{
public:
  // The one set of the game.
  static CDeveloperSwitches& Get();
  // The switches as at start, and the models whose levels the console set back at the data's levels: the models
  // are read once for the program, and the next game must not inherit this one's.
  void Reset();
  // Whether a switch stands away from its start (a game that never touched them saves no block).
  bool IsChanged() const;

  // The computer players take their turns (on at start).
  bool IsAIEnabled() const { return m_AIEnabled; }
  void SetAIEnabled(bool on) { m_AIEnabled = on; }
  // Every spy card action succeeds.
  bool DoSpiesAlwaysSucceed() const { return m_SpiesAlwaysSucceed; }
  void SetSpiesAlwaysSucceed(bool on) { m_SpiesAlwaysSucceed = on; }
  // Every interception by anti-ballistic missiles succeeds.
  bool DoABMsAlwaysSucceed() const { return m_ABMsAlwaysSucceed; }
  void SetABMsAlwaysSucceed(bool on) { m_ABMsAlwaysSucceed = on; }

  // Set by the console, never cleared: the screens may show what the computer players see.
  bool IsAIViewOn() const { return m_AIView; }
  void SetAIViewOn() { m_AIView = true; }

  // A component of a country's model set to a level.
  struct SComponentLevel
  {
    CCountryTag country;
    CString type;
    int32_t model = 0;
    CString technology;
    int32_t level = 0;
  };
  // The level set on the model (the console has checked that it exists) and remembered for the saves; a later
  // level of the same component replaces the earlier.
  void SetComponentLevel(const SComponentLevel& entry);
  const std::vector<SComponentLevel>& GetComponentLevels() const { return m_ComponentLevels; }

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CDeveloperSwitches() = default;
  CDeveloperSwitches& operator=(const CDeveloperSwitches&) = default;
  CDeveloperSwitches& operator=(CDeveloperSwitches&&) = default;

  bool m_AIEnabled = true;
  bool m_SpiesAlwaysSucceed = false;
  bool m_ABMsAlwaysSucceed = false;
  bool m_AIView = false;
  std::vector<SComponentLevel> m_ComponentLevels;
  // Each model the console changed with its levels before the first change.
  struct SDataLevels
  {
    CCountryTag country;
    CString type;
    int32_t model = 0;
    TechnologyLevels levels;
  };
  std::vector<SDataLevels> m_DataLevels;
};
