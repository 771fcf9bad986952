// The commands of the game clock: the hourly tick that the tick issuer posts, the ping that every machine
// posts once a game hour, the pause, the two speed steps and the automatic-save request. Each writes the base
// members first, then its own.
#pragma once

#include "core/date.h"
#include "core/string.h"
#include "net/command.h"
#include "script/keywords.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCurrentGameState;
class CGameState;
class CPlayer;

// Runs the game hour on every machine, carrying the issuer's checksum list.
class CHourlyTickCommand : public CCommand
{
public:
  CHourlyTickCommand();
  explicit CHourlyTickCommand(std::vector<int32_t> values);

  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  // Only the tick issuer's ticks run: its sender is the host (or the single-player session), machine 1.
  bool IsValid() const override;
  // The current game state's hourly tick with the carried list.
  void Execute() override;

  // "value" as a list, left out when empty.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const std::vector<int32_t>& GetValues() const { return m_Values; }

private:
  std::vector<int32_t> m_Values;
};

// The game date a machine has reached, posted by every machine once a game hour.
class CClientPingCommand : public CCommand
{
public:
  // The current game date (when a game state exists) and no machine.
  CClientPingCommand();
  CClientPingCommand(const CTorDate& date, int32_t machineId);

  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  // A machine reports only its own date: the machine named is the sender.
  bool IsValid() const override;
  // The date goes to the player entry of the machine, unless that entry has no machine. On the clock owner a
  // player more than 5 game days behind then slows the game down, one more than 10 days behind pauses it,
  // each with a notice in the chat: a level's first lag in a game only arms it, and it acts at most once a
  // game day.
  void Execute() override;

  // "date" as its hours, then "machineid", then "checksum" when it carries one.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CTorDate& GetDate() const { return m_Date; }
  int32_t GetMachine() const { return m_MachineId; }

  // The sender's state checksum of a day (its date's raw hours): every other machine compares it with its own
  // (CGameState::CompareStateChecksum). Written as "checksum" = { hours, low word, high word }.
  void SetStateChecksum(int32_t hours, uint64_t total);
  bool HasStateChecksum() const { return m_HasStateChecksum; }
  int32_t GetStateChecksumHours() const { return m_StateHours; }
  uint64_t GetStateChecksum() const { return m_StateTotal; }

private:
  void HandleLag(CCurrentGameState& state, const CPlayer& lagging) const;

  CTorDate m_Date;
  int32_t m_MachineId = 0;
  bool m_HasStateChecksum = false;
  int32_t m_StateHours = 0;
  uint64_t m_StateTotal = 0;
};

// Pauses or resumes the running game in a player's name; a control command, replayed to machines that join.
class CPauseGame : public CCommand
{
public:
  CPauseGame();
  // value: the hard pause; option: only pause, never resume a paused game.
  CPauseGame(const CString& playerName, bool value, bool option);

  int32_t GetType() const override;
  bool IsControlCommand() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  // A machine pauses only in the name of its own player, and only when it may pause at all.
  bool IsValid() const override;
  // With the option set, a paused game stays as it is; otherwise the in-game controller toggles its pause.
  void Execute() override;

  // "name", "value", "option".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // The host (the tick issuer) and a machine with a player entry; an observer or a stranger, which has no
  // entry, does not.
  static bool MayPause(const CGameState& state, int32_t machineId);

  const CString& GetPlayerName() const { return m_Name; }
  bool GetValue() const { return m_Value; }
  bool GetOption() const { return m_Option; }

private:
  CString m_Name;
  bool m_Value = false;
  bool m_Option = false;
};

// One step faster or slower, within the clock's speeds; only the clock owner's steps run.
template <int32_t type, int32_t step> class TGameSpeedCommand : public CCommand
{
public:
  TGameSpeedCommand() : CCommand(type, false, 0, 0) {}

  int32_t GetType() const override { return type; }
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  bool IsValid() const override;
  void Execute() override;
};

using CIncreaseGameSpeedCommand = TGameSpeedCommand<KEYWORD_INCREASE_GAME_SPEED, 1>;
using CDecreaseGameSpeedCommand = TGameSpeedCommand<KEYWORD_DECREASE_GAME_SPEED, -1>;

// Asks for an automatic save (start yes) or withdraws the request once the save is written; the clock owner's
// alone.
class CAutosave : public CCommand
{
public:
  CAutosave();
  explicit CAutosave(bool start);

  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  bool IsValid() const override;
  // The in-game controller's request flag.
  void Execute() override;

  // "start".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  bool GetStart() const { return m_Start; }

private:
  bool m_Start = false;
};

// Moves the world being set up to another start date, forwards or backwards, with its history: the host's
// alone, and only before play begins. A control command, replayed to machines that join.
class CSetHistoryDate : public CCommand
{
public:
  // The current game date (when a game state exists).
  CSetHistoryDate();
  explicit CSetHistoryDate(const CTorDate& date);

  int32_t GetType() const override;
  bool IsControlCommand() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  // From the host, while the game state's active flag is off.
  bool IsValid() const override;
  // The history executed from the game date to the date, which becomes the game date; every country refreshed.
  // Nothing once the active flag is on: a joining machine replays control commands without asking IsValid.
  void Execute() override;

  // "date" as date text.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CTorDate& GetDate() const { return m_Date; }

private:
  CTorDate m_Date;
};
