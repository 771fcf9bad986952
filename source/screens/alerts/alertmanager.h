// CAlertManager: the row of alert icons over the map. Every three seconds of real time each kind is tested
// against the local player's country; an icon comes up (with the sound "message") when its test starts to hold
// and goes when it stops, the row closing up. Its tooltip has a short text and a detailed one; a click asks the
// controller to take the player to what the alert is about.
#pragma once

#include "core/list.h"
#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>
#include <vector>

class CButton;
class CClock;
class CCountry;
class CFixedWindow;
class CGui;
class CGuiObject;
class CInGameIdler;
class CProvince;
class CUnit;

struct SAlertEntry
{
  int32_t x = 0;
  int32_t y = 0;
  // Null while the alert is not shown.
  CFixedWindow* window = nullptr;
  SToolTipText tooltip;
  // Empty for a kind without one.
  CString key;
};

class CAlertManager
{
public:
  enum EKind : int32_t
  {
    KIND_AT_WAR = 0,
    KIND_DEPLOYABLE_UNITS = 1,
    KIND_FOREIGN_TERRITORY = 2,
    KIND_REVOLT_RISK = 3,
    KIND_INVITE_TO_FACTION = 4,
    KIND_RESOURCE_PANIC = 5,
    KIND_LACK_OF_TROOPS = 6,
    KIND_BAD_SUPPLY = 7,
    KIND_NATIONAL_DECISIONS = 8,
    KIND_INTERNATIONAL_DECISIONS = 9,
    KIND_MOBILIZED_IN_PEACE = 10,
    KIND_VICTORY_CONDITIONS = 11,
    KIND_ALLIED_OBJECTIVES = 12,
    KIND_MOMENTUM_LEADERS = 13,
    KIND_VOTING_POSSIBLE = 14,
    KIND_NO_BUDGET = 15,
    KIND_NEGATIVE_BUDGET = 16,
    KIND_COUNT = 17,
  };
  static constexpr const char* WINDOW_TYPE = "alerticon_window";
  static constexpr const char* ICON = "alerticon";
  static constexpr const char* BANNER = "alerticon_banner";
  static constexpr const char* SCOPE = "alert_scope";
  static constexpr double CHECK_INTERVAL = 3.0;
  // Lines of the unit and deployment lists before they end with a mark that more remain.
  static constexpr int32_t LIST_LINE_LIMIT = 20;

  // The row from the layout's "alerticon_startposition" and "alerticon_offset"; nothing shown. Neither pointer is
  // owned; the clock is the controller's frame clock unless one is given.
  CAlertManager(CInGameIdler* controller, CGui* gui, CClock* clock = nullptr);
  // The shown icons go, without a sound and without moving the others.
  ~CAlertManager();
  CAlertManager(const CAlertManager&) = delete;
  CAlertManager& operator=(const CAlertManager&) = delete;

  // Each frame: the shown icons to the front; once the clock reaches the next check, the checks.
  void Update();
  // The tooltip of an icon or of its banner; the empty record for any other element.
  SToolTipText GetTooltip(CGuiObject* element);
  // Only while the lobby permits: the controller's alert action for each kind the button belongs to.
  void OnIconClicked(CButton* button);
  // Suspended, every shown icon goes; true.
  bool Suspend();
  bool Resume();
  bool IsSuspended() const { return m_Suspended; }

  const SAlertEntry& GetEntry(int32_t kind) const { return m_Entries[static_cast<size_t>(kind)]; }
  bool IsShown(int32_t kind) const { return GetEntry(kind).window != nullptr; }
  int32_t GetNextX() const { return m_NextX; }
  int32_t GetStep() const { return m_Step; }
  // The kinds shown, left to right.
  std::vector<int32_t> GetShownKinds() const;

  // The unit tests, shared with the click action (which, unlike the alerts, also takes units without sub-units):
  // a formation under its own agent, none above it, that its plan finds too weak; a unit short of supplies.
  static bool LacksTroops(const CUnit& unit);
  static bool HasBadSupply(const CUnit& unit);

private:
  void RegisterAlert(int32_t kind, const char* key);
  void ShowAlert(int32_t kind);
  void HideAlert(int32_t kind);
  // Shown or hidden as the test says; whether it came up now.
  bool Follow(int32_t kind, bool holds);
  void SetCountryListDetails(int32_t kind);
  void SetDetails(int32_t kind, const CString& text);
  void RunChecks();
  void CheckAtWar(const CCountry& country);
  void CheckDeployments(const CCountry& country);
  void CheckForeignTerritory(const CCountry& country);
  void CheckFactionInvites(const CCountry& country);
  void CheckResources(const CCountry& country);
  void CheckVotes(const CCountry& country);
  void CheckBudget(const CCountry& country);
  void CheckUnits(const CCountry& country);
  void CheckVictory(const CCountry& country);
  void CheckDecisions(const CCountry& country);
  // The kind the element belongs to; -1 for none.
  int32_t KindOf(const CGuiObject* element) const;
  SToolTipText GetVictoryDangerTooltip() const;
  SToolTipText GetAlliedObjectivesTooltip() const;
  SToolTipText GetMomentumLeadersTooltip() const;

  bool m_Suspended = false;
  int32_t m_NextX = 0;
  int32_t m_RowY = 0;
  int32_t m_Step = 0;
  CGui* m_Gui;
  CInGameIdler* m_Controller;
  std::array<SAlertEntry, KIND_COUNT> m_Entries;
  double m_NextCheck = 0.0;
  CButtonObserverGlue<CAlertManager> m_ClickObserver;
  std::array<CList<CCountryTag>, KIND_COUNT> m_CountryLists;
  std::vector<CProvince*> m_ForeignProvinces;
  // Null: the controller's frame clock.
  CClock* m_Clock;
  int32_t m_DeploymentSum = 0;
  int32_t m_WarListSize = 0;
  int32_t m_InviteListSize = 0;
  int32_t m_NationalLength = 0;
  int32_t m_InternationalLength = 0;
};
