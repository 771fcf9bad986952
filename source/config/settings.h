// CSettings: the game's settings, settings.txt as a whole. The engine's members come first, then the map drawing
// options, the names last used for multiplayer, the lobby server, the autosave interval, the outliner and the
// interface switches.
#pragma once

#include "app/systemsettings.h"
#include "config/maprenderingoptions.h"
#include "core/string.h"

#include <array>
#include <cstdint>
#include <vector>

// The autosave intervals, saved by name.
enum EAutosaveInterval : int32_t
{
  AUTOSAVE_NEVER,
  AUTOSAVE_WEEKLY,
  AUTOSAVE_MONTHLY,
  AUTOSAVE_HALFYEAR,
  AUTOSAVE_YEARLY,
  AUTOSAVE_FIVE_YEAR,
  AUTOSAVE_INTERVAL_COUNT,
};

// "NEVER" … "FIVE_YEAR"; empty outside the intervals.
CString AutosaveIntervalName(int32_t interval);

class CSettings : public CSystemSettings
{
public:
  static constexpr const char* DEFAULT_SERVER_ADDRESS = "lobby.kestrel.invalid";
  static constexpr size_t CATEGORY_COUNT = 6;
  // The port of the network menu's sessions unless the command line gives another.
  static constexpr int32_t DEFAULT_GAME_PORT = 1638;
  // The port of the in-game lobby's session unless the command line gives another.
  static constexpr int32_t DEFAULT_INGAME_PORT = 1633;

  void WriteMembers(ScriptWriter& writer) const override;
  // "serveradress" "localhost" keeps the address; an "autosave" name that is none of the six (case counts) keeps
  // the interval; "categories" fills the six slots in order, dropping extra numbers.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  CMapRenderingOptions& GetMapRenderingOptions() { return m_MapRenderingOptions; }
  const CMapRenderingOptions& GetMapRenderingOptions() const { return m_MapRenderingOptions; }
  const CString& GetLastPlayer() const { return m_LastPlayer; }
  void SetLastPlayer(const CString& name) { m_LastPlayer = name; }
  const CString& GetLastHost() const { return m_LastHost; }
  void SetLastHost(const CString& host) { m_LastHost = host; }
  const CString& GetServerAddress() const { return m_ServerAddress; }
  void SetServerAddress(const CString& address) { m_ServerAddress = address; }
  int32_t GetAutosaveInterval() const { return m_AutosaveInterval; }
  void SetAutosaveInterval(int32_t interval) { m_AutosaveInterval = interval; }
  const std::vector<int32_t>& GetOutliner() const { return m_Outliner; }
  void SetOutliner(const std::vector<int32_t>& list) { m_Outliner = list; }
  const std::array<int32_t, CATEGORY_COUNT>& GetCategories() const { return m_Categories; }
  void SetCategories(const std::array<int32_t, CATEGORY_COUNT>& categories) { m_Categories = categories; }
  bool IsArrowTooltip() const { return m_ArrowTooltip; }
  void SetArrowTooltip(bool on) { m_ArrowTooltip = on; }
  // A switch of this run alone, never saved.
  bool IsRunSwitch() const { return m_RunSwitch; }
  void ToggleRunSwitch() { m_RunSwitch = !m_RunSwitch; }
  // The port the network menu hosts, joins and scans on, for this run alone (never saved): two games on one
  // machine, or tests beside a person's game, each take their own.
  int32_t GetGamePort() const { return m_GamePort; }
  void SetGamePort(int32_t port) { m_GamePort = port; }
  // The lobby server's port, for this run alone: the game port unless one of its own was set.
  int32_t GetLobbyPort() const { return m_LobbyPort != 0 ? m_LobbyPort : m_GamePort; }
  void SetLobbyPort(int32_t port) { m_LobbyPort = port; }
  // The port the in-game lobby hosts and joins its session on, for this run alone.
  int32_t GetIngamePort() const { return m_IngamePort; }
  void SetIngamePort(int32_t port) { m_IngamePort = port; }
  // Past years of the countries' statistics are merged into one entry per year (on unless turned off).
  bool IsStatisticsCompression() const { return m_StatisticsCompression; }
  void SetStatisticsCompression(bool on) { m_StatisticsCompression = on; }

private:
  CMapRenderingOptions m_MapRenderingOptions;
  CString m_LastPlayer;
  CString m_LastHost;
  CString m_ServerAddress = DEFAULT_SERVER_ADDRESS;
  int32_t m_AutosaveInterval = AUTOSAVE_YEARLY;
  std::vector<int32_t> m_Outliner{15, 4, 5, 6};
  std::array<int32_t, CATEGORY_COUNT> m_Categories{};
  int32_t m_GamePort = DEFAULT_GAME_PORT;
  int32_t m_LobbyPort = 0;
  int32_t m_IngamePort = DEFAULT_INGAME_PORT;
  bool m_RunSwitch = false;
  bool m_ArrowTooltip = false;
  bool m_StatisticsCompression = true;
};

// The one settings object, made on first use and kept to the end of the process.
CSettings* GetSettings();
// The settings the running application was given; the one settings object while there is no application.
const CSystemSettings& GetCurrentSettings();
