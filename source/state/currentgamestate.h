// CCurrentGameState: the one running game state, made on first access, with what the front end and the
// screens add to it: whether the game came from a save, the AI's stop switch, the tutorial chapter, whether
// the game has started, and the fog of war.
#pragma once

#include "core/luaclass.h"
#include "state/gamestate.h"

#include <cstdint>

class CCurrentGameState : public CGameState
{
public:
  // Created on first access.
  static CCurrentGameState* GetInstance() { return s_Instance != nullptr ? s_Instance : MakeInstance(); }
  // Null while no game state exists; never creates one.
  static CCurrentGameState* GetExisting() { return s_Instance; }
  // Deletes the game state (application end); the next access makes a new one.
  static void DestroyInstance();

  bool IsAIStopped() const { return m_AIStopped; }
  void SetAIStopped(bool stopped) { m_AIStopped = stopped; }
  int32_t GetTutorialChapter() const { return m_TutorialChapter; }
  void SetTutorialChapter(int32_t chapter) { m_TutorialChapter = chapter; }
  // Province and country operations skip their side effects while the history is applied before the start.
  bool IsGameStarted() const { return m_GameStarted; }
  void SetGameStarted(bool started) { m_GameStarted = started; }
  bool IsLoadedFromSave() const { return m_LoadedFromSave; }
  void SetLoadedFromSave() { m_LoadedFromSave = true; }
  void ClearLoadedFromSave() { m_LoadedFromSave = false; }
  // Set while a game is being played (the in-game screen), clear in the front end.
  bool IsGameRunning() const { return m_GameRunning; }
  void SetGameRunning(bool running) { m_GameRunning = running; }
  bool IsMultiplayer() const { return m_Multiplayer; }
  void SetMultiplayer(bool multiplayer) { m_Multiplayer = multiplayer; }
  // On by default: countries see into a province only as far as their intelligence reaches.
  bool IsFogOfWar() const { return m_FogOfWar; }
  void SetFogOfWar(bool fog) { m_FogOfWar = fog; }

  // Loads the save of a path on disc, in text or binary form (LoadSaveGame); false, with an error line, when
  // the file cannot be read or its body was not read whole.
  bool LoadSaveFile(const CString& path);

  // Not owned; null while no in-game screen controller runs. Setting it hands it to every country.
  void SetInGameIdler(CInGameIdler* idler);
  // The local country without a change of controllers (the tutorial).
  void SetLocalCountry(const CCountryTag& tag) { m_LocalCountry = tag; }

  CList<CWar*>& GetActiveWars() { return m_ActiveWars; }
  CList<CWar*>& GetPreviousWars() { return m_PreviousWars; }
  CFlags& GetGlobalFlags() { return m_GlobalFlags; }
  CVariables& GetGlobalVariables() { return m_GlobalVariables; }
  CSimpleRandom& GetAIRandomGenerator() { return m_AIRandom; }
  // The next integer of the AI's own generator.
  int32_t GetAIRandom() { return m_AIRandom.GetInteger(); }
  CGraphStatistics& GetIncomeStatistics() { return *m_IncomeStatistics; }
  CGraphStatistics& GetNationSizeStatistics() { return *m_NationSizeStatistics; }
  CList<CFaction*>& GetFactions() { return m_Factions; }
  // The first faction named exactly so; the null faction when none is.
  CFaction* GetFactionByName(const CString& name) const;

private:
  CCurrentGameState() = default;
  ~CCurrentGameState() override = default;

  static CCurrentGameState* MakeInstance();

  static CCurrentGameState* s_Instance;

  bool m_FogOfWar = true;
  bool m_GameRunning = false;
};

// Whether the tag names the country this machine's player leads; false for the null tag and while no game state
// exists. Only what the player is shown may depend on it: every machine answers differently.
bool IsLocalPlayersCountry(const CCountryTag& tag);

// The Lua class "CCurrentGameState": GetInstance (without creating the game state) and GetAIRand.
const SLuaClass& GetCurrentGameStateLuaClass();

// A province id of the running game state's table, or 0 for none; false after one outside it (reported
// Malformed, the id left as it was).
bool ReadStateProvinceId(ScriptReader& reader, int32_t& id);
