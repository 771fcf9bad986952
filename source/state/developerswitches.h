// CDeveloperSwitches: the developer console's switches that change how every machine plays the game (the AI's
// turns, spy missions, missile defence). They are game state: set by command, back to their start with the game
// state's reset and saved, so that a loaded game plays as the saved one did. Its persistent form, the game
// state's "console_command" block, holds "ai", "spies" and "intercept". (The AI's answers to diplomacy are the
// switches of the machine that runs the AI, ai/consoleswitches.h.)
#pragma once

#include "script/persistent.h"

class CDeveloperSwitches : public CPersistent
{
public:
  // The one set of the game.
  static CDeveloperSwitches& Get();
  void Reset() { *this = CDeveloperSwitches(); }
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

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CDeveloperSwitches() = default;
  CDeveloperSwitches& operator=(const CDeveloperSwitches&) = default;

  bool m_AIEnabled = true;
  bool m_SpiesAlwaysSucceed = false;
  bool m_ABMsAlwaysSucceed = false;
};
