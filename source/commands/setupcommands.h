// The session commands of the game setup: the players who join and leave, the country each plays, the chosen
// start, the random seed and the start of play. All are control commands, replayed to machines that join, and
// each writes the base members first, then its own.
#pragma once

#include "commands/fieldcommand.h"
#include "commands/ingamelobbyinterface.h"
#include "core/string.h"
#include "history/bookmarks.h"
#include "net/command.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

// A control kind of the field table: replayed to machines that join later and cloned whole; without a table of its
// own it has no members.
template <class Kind, int32_t type> class TControlFieldCommand : public TFieldCommand<Kind, type>
{
public:
  static constexpr auto Fields() { return std::make_tuple(); }
  bool IsControlCommand() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override
  {
    return CCommand::CloneAs(static_cast<const Kind&>(*this), sourceName);
  }
};

// Hands a country to the player of a machine (and the player's former country, "other", back to the AI unless
// another machine's player holds it).
class CSetCountryControllerCommand : public CCommand
{
public:
  CSetCountryControllerCommand();
  CSetCountryControllerCommand(const CCountryTag& country, const CCountryTag& other, int32_t machineId);

  int32_t GetType() const override;
  bool IsControlCommand() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  // A country is named, and the host sends it; or, before play runs, the machine's own sends it for a country
  // that no other machine's player plays.
  bool IsValid() const override;
  void Execute() override;

  // "machineid", "country", and "other" unless it is the null tag.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CCountryTag& GetCountry() const { return m_Country; }
  const CCountryTag& GetOther() const { return m_Other; }
  int32_t GetMachine() const { return m_MachineId; }

private:
  int32_t m_MachineId = 0;
  CCountryTag m_Country;
  CCountryTag m_Other;
};

// Adds the player of a machine to the game state's players (value yes) or removes it (no).
class CAddPlayer : public CCommand
{
public:
  CAddPlayer();
  CAddPlayer(const CString& name, int32_t machineId, bool value);

  int32_t GetType() const override;
  bool IsControlCommand() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  // A name, a machine when adding, and the host sends it, or before play runs the machine's own.
  bool IsValid() const override;
  void Execute() override;

  // "name", "machineid", "value".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CString& GetName() const { return m_Name; }
  int32_t GetMachine() const { return m_MachineId; }
  bool GetValue() const { return m_Value; }

private:
  CString m_Name;
  int32_t m_MachineId = -1;
  bool m_Value = true;
};

// Hands an area of government of a machine's player to the AI or back (CPlayer::EAutomationArea, value 1 or 0)
// on every machine: the days' steps read the switches, so no screen or file sets them but through this. The
// player's own machine or the host may send it.
class CSetAutomationCommand : public CCommand
{
public:
  CSetAutomationCommand();
  CSetAutomationCommand(int32_t machineId, int32_t area, int32_t value);

  int32_t GetType() const override;
  bool IsControlCommand() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  // The machine has a player, the area is one of the switches and the value 0 or 1.
  bool IsValid() const override;
  // The player's entry takes the value; on that player's own machine its country's ministers follow it.
  void Execute() override;

  // "machineid", "area", "value".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  int32_t GetMachine() const { return m_MachineId; }
  int32_t GetArea() const { return m_Area; }
  int32_t GetValue() const { return m_Value; }

private:
  int32_t m_MachineId = -1;
  int32_t m_Area = -1;
  int32_t m_Value = 0;
};

// Chooses a start on every machine: the current screen controller's setup room takes the bookmark. The host's.
class CSelectBookmark : public CCommand
{
public:
  CSelectBookmark();
  explicit CSelectBookmark(const CBookmark& bookmark);

  int32_t GetType() const override;
  bool IsControlCommand() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  bool IsValid() const override;
  void Execute() override;

  // "bookmark" as its own block.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CBookmark& GetBookmark() const { return m_Bookmark; }

private:
  CBookmark m_Bookmark;
};

// Clears the chosen start on every machine (a saved game was chosen instead). The host's.
class CClearBookmark : public CCommand
{
public:
  CClearBookmark();

  int32_t GetType() const override;
  bool IsControlCommand() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  bool IsValid() const override;
  void Execute() override;
};

// Puts the game generator at a seed and a draw count on every machine, and records both as the game state's
// first two checksums; with an AI seed, seeds each machine's AI generator with it too, so that one set-up
// plays one game. The host's.
class CSetRandomSeed : public CCommand
{
public:
  CSetRandomSeed();
  CSetRandomSeed(int32_t seed, int32_t count);
  CSetRandomSeed(int32_t seed, int32_t count, int32_t aiSeed);

  int32_t GetType() const override;
  bool IsControlCommand() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  bool IsValid() const override;
  void Execute() override;

  // "seed", "count", and "ai_seed" when there is one.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  int32_t GetSeed() const { return m_Seed; }
  int32_t GetCount() const { return m_Count; }
  bool HasAISeed() const { return m_HasAISeed; }
  int32_t GetAISeed() const { return m_AISeed; }

private:
  int32_t m_Seed = 0;
  int32_t m_Count = 0;
  bool m_HasAISeed = false;
  int32_t m_AISeed = 0;
};

// The game's rule on compressing past years' statistics, which the host takes from its player's settings when
// the game starts, on every machine. The host's; a control command, so that a machine that joins takes it too.
class CSetStatisticsCompression : public CCommand
{
public:
  CSetStatisticsCompression();
  explicit CSetStatisticsCompression(bool on);

  int32_t GetType() const override;
  bool IsControlCommand() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  bool IsValid() const override;
  void Execute() override;

  // "value".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  bool IsOn() const { return m_On; }

private:
  bool m_On = true;
};

// The game's difficulty and mode, chosen in the setup room, on every machine: the list (difficulty, mode) goes to
// the game-play settings, which refuse a number out of range; then the room shows them. The host's.
class CSetGamePlayOptions : public TControlFieldCommand<CSetGamePlayOptions, KEYWORD_SETGAMEPLAYOPTIONS>
{
public:
  // More numbers than any settings file writes: a peer's list longer than this is refused.
  static constexpr size_t MAX_VALUES = 8;

  CSetGamePlayOptions() = default;
  explicit CSetGamePlayOptions(std::vector<int32_t> values) : m_Values(std::move(values)) {}

  static constexpr auto Fields()
  {
    return std::make_tuple(Field(KEYWORD_SETGAMEPLAYOPTIONS, &CSetGamePlayOptions::m_Values));
  }
  bool IsValid() const override;
  void Execute() override;

  const std::vector<int32_t>& GetValues() const { return m_Values; }

private:
  std::vector<int32_t> m_Values;
};

// Starts the game that the setup room prepared: the front end raises its start request. The host's.
class CLobbyStartGame : public CCommand
{
public:
  CLobbyStartGame();

  int32_t GetType() const override;
  bool IsControlCommand() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  bool IsValid() const override;
  void Execute() override;
};

// Starts play on every machine: the front end raises its start request, the in-game screens leave the in-game
// lobby and let the game run (CTorIdler::StartMultiplayerHandler). The host's.
class CStartGame : public TControlFieldCommand<CStartGame, KEYWORD_STARTGAME>
{
public:
  bool IsValid() const override;
  void Execute() override;
};

// A machine's leaving, which does nothing: it names nobody, so whoever sends it speaks for itself alone.
class CQuit : public TControlFieldCommand<CQuit, KEYWORD_QUIT>
{
public:
  bool IsValid() const override { return true; }
  void Execute() override {}
};

// Puts the setup room back to a start from the calendar on every machine (clear: the players go too). The host's.
class CResetGame : public TControlFieldCommand<CResetGame, KEYWORD_RESETGAME>
{
public:
  CResetGame() = default;
  explicit CResetGame(bool clear) : m_Clear(clear) {}

  static constexpr auto Fields() { return std::make_tuple(Field(KEYWORD_CLEAR, &CResetGame::m_Clear)); }
  bool IsValid() const override;
  // The room's OnGameReset, when a room is entered.
  void Execute() override;

  bool IsClear() const { return m_Clear; }

private:
  bool m_Clear = false;
};

// Gives every country to the AI and takes every player's country away. The host's.
class CClearAllControllersCommand : public TControlFieldCommand<CClearAllControllersCommand, KEYWORD_CLEAR_ALL_CONTROLLERS>
{
public:
  bool IsValid() const override;
  void Execute() override;
};

// A machine's player arrived in the in-game lobby (value yes) or was lost (no), on every machine. A machine
// announces only its own player; the host may also tell of a machine it lost. Cloned with a fresh base.
class CPlayerConnected : public TFieldCommand<CPlayerConnected, KEYWORD_PLAYERCONNECTED>
{
public:
  CPlayerConnected() = default;
  CPlayerConnected(const CString& name, int32_t machineId, bool value, const CIngameLobbyInterface* lobby)
      : m_Name(name), m_MachineId(machineId), m_Value(value), m_Lobby(lobby)
  {
  }

  static constexpr auto Fields()
  {
    return std::make_tuple(Field(KEYWORD_NAME, &CPlayerConnected::m_Name),
                           Field(KEYWORD_MACHINEID, &CPlayerConnected::m_MachineId),
                           Field(KEYWORD_VALUE, &CPlayerConnected::m_Value),
                           Field(KEYWORD_OBJECT, &CPlayerConnected::m_Lobby));
  }
  bool IsControlCommand() const override { return true; }
  // The lobby is found, and the sender is the machine named, or the host telling of a lost one.
  bool IsValid() const override;
  // The lobby's PlayerArrived or PlayerLeft.
  void Execute() override;

  const CString& GetName() const { return m_Name; }
  int32_t GetMachine() const { return m_MachineId; }
  bool GetValue() const { return m_Value; }
  const TObjectRef<CIngameLobbyInterface>& GetLobby() const { return m_Lobby; }

private:
  CString m_Name;
  int32_t m_MachineId = -1;
  bool m_Value = true;
  TObjectRef<CIngameLobbyInterface> m_Lobby;
};
