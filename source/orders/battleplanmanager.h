// CBattlePlanManager: every country's ordered list of battle plans, the same on every machine of a game because
// each change travels as a plan command, and the list the local player sees: the own country's plans, then the
// plans other countries share with it. The in-game controller owns one for the whole game.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "types/countrytag.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CBattlePlan;
class CBattlePlanToolSettings;
class CGameState;
class CInGameIdler;

class CBattlePlanManager
{
public:
  // Changed plans go out at most once in this many seconds of the engine clock.
  static constexpr double SEND_INTERVAL_SECONDS = 2.0;

  explicit CBattlePlanManager(CInGameIdler* idler);
  CBattlePlanManager(const CBattlePlanManager&) = delete;
  CBattlePlanManager& operator=(const CBattlePlanManager&) = delete;
  ~CBattlePlanManager();

  CInGameIdler* GetIdler() const { return m_Idler; }
  // The country's plans by its tag's index, made empty when first asked for; owned here.
  std::vector<CBattlePlan*>& GetCountryPlans(const CCountryTag& country);
  // Every list, by country index (index 0, the null tag's, stays empty).
  const std::vector<std::vector<CBattlePlan*>>& GetAllCountryPlans() const { return m_CountryPlans; }
  // Appended to its owner's list; the manager owns it.
  void AddPlan(CBattlePlan* plan);
  // The plan stands at the index of its owner's list: the positions before it that no plan reached are filled
  // with empty, unshared plans of the owner, which the window does not list. The manager owns it.
  void PlacePlan(CBattlePlan* plan, int32_t index);
  // Out of its owner's list and the current plans, and deleted; the current plan when it was this one is none.
  void RemovePlan(CBattlePlan* plan);
  // Every list emptied and its plans deleted.
  void RemoveAll();
  // After a command changed a list: the current plans again, then the handler (the window's list).
  void OnPlansChanged();
  void SetPlansChangedHandler(std::function<void()> handler) { m_PlansChanged = std::move(handler); }
  // The local player's own plans, then, country by country, the plans shared with the player's country.
  void RebuildCurrentPlans();
  const std::vector<CBattlePlan*>& GetCurrentPlans() const { return m_CurrentPlans; }
  CBattlePlan* GetCurrentPlan() const { return m_CurrentPlan; }
  void SetCurrentPlan(CBattlePlan* plan) { m_CurrentPlan = plan; }
  const CCountryTag& GetPlayerCountry() const { return m_PlayerCountry; }

  // Each frame, with the real seconds it took on the engine clock: in a game of several machines, the send pass.
  void OnFrame(float seconds, bool multiplayer);
  // A new plan of the local player's country, visible and current, named by "BP_NEW_PLAN", at the end of its
  // list; null without a player country.
  CBattlePlan* NewPlan();
  // Each changed plan of the local player's list is posted as a send command with its position, the flag
  // cleared, when SEND_INTERVAL_SECONDS passed since the last pass (seconds of the engine clock). While a
  // deletion this machine asked for has not run, the pass waits: the positions it would send are about to move.
  void SendChangedPlans(double now);
  // The delete command of a plan of the local player's list, once; the plan goes when it executes, on every
  // machine. Its position counts the plans whose deletion is still on its way as gone already.
  void RequestDeletePlan(CBattlePlan* plan);
  bool IsDeletionPending() const { return !m_PendingDeletions.empty(); }

  // Fresh tool settings from "bp_settings.txt" of the battle plan data (the mod's first), its colours made the
  // arrow colours; without the file every option list is empty. The constructor runs it.
  void LoadToolSettings();
  CBattlePlanToolSettings& GetToolSettings() { return *m_ToolSettings; }

  // --- Plan files ---
  // The local player's country's folders: "battleplans/" and "battleplans/historical/" with the tag, under
  // "mod/" and the mod's name while a mod is active.
  CString GetSavedFolder() const;
  CString GetHistoricalFolder() const;
  // The file name a typed name is saved under: trimmed, ".pln" appended unless the name ends in ".pln" after
  // something else (letter case counts). False for a name that is blank or holds a slash, a backslash or a
  // byte of 0x80 or above: it could leave the folder or not be listed again.
  static bool MakeSavedFileName(const CString& typed, CString& name);
  // What saving under a typed name did.
  enum ESaveResult
  {
    SAVED,
    // A file of that name exists: the caller confirms and calls SavePlanToFile.
    EXISTS,
    // "BP_FAILED_SAVE_FILE": nothing written.
    REFUSED,
  };
  ESaveResult SavePlanUnder(const CBattlePlan& plan, const CString& typed, CString& path);
  // The plan written to the path, then the saved folder listed again.
  void SavePlanToFile(const CBattlePlan& plan, const CString& path);
  // The file entries of each folder, every file's header read; entries that cannot be read are left out.
  void LoadSavedPlans();
  void LoadHistoricalPlans();
  const std::vector<CBattlePlan*>& GetSavedPlans() const { return m_SavedPlans; }
  const std::vector<CBattlePlan*>& GetHistoricalPlans() const { return m_HistoricalPlans; }
  // A file entry's whole plan put in play, visible, at the end of the local player's country's list, whatever
  // country its file names; null without a player country.
  CBattlePlan* ImportPlan(const CBattlePlan& entry);
  // The entry's file deleted and the saved folder listed again.
  void DeleteSavedPlanFile(const CBattlePlan& entry);

  // The game state's plans read from a save take the lists' place, each given the controller.
  void AdoptLoadedPlans(CGameState& state);

  // While plans are shown (or the window is open), the visible current plans' drawings queued for drawing in the
  // map's view, which lies at the map offset.
  void QueueVisiblePlans(const CPoint<float>& mapOffset, bool windowOpen) const;
  bool GetShowPlans() const { return m_ShowPlans; }
  void SetShowPlans(bool show) { m_ShowPlans = show; }

private:
  CInGameIdler* m_Idler;
  std::vector<std::vector<CBattlePlan*>> m_CountryPlans;
  std::vector<CBattlePlan*> m_CurrentPlans;
  std::vector<CBattlePlan*> m_HistoricalPlans;
  std::vector<CBattlePlan*> m_SavedPlans;
  CBattlePlan* m_CurrentPlan = nullptr;
  // Plans whose delete command this machine posted and that have not gone yet.
  std::vector<CBattlePlan*> m_PendingDeletions;
  CCountryTag m_PlayerCountry;
  std::unique_ptr<CBattlePlanToolSettings> m_ToolSettings;
  // Seconds of the frames so far, and at the last send pass.
  double m_Clock = 0.0;
  double m_LastSendTime = 0.0;
  bool m_ShowPlans = true;
  std::function<void()> m_PlansChanged;
};

// The manager the controller owns, made when first asked for; forgotten with the controller.
CBattlePlanManager& GetBattlePlanManager(CInGameIdler& idler);
// Null while the controller has none.
CBattlePlanManager* FindBattlePlanManager(const CInGameIdler* idler);
void ForgetBattlePlanManager(const CInGameIdler* idler);
