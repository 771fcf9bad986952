// CTutorialTrigger: a condition of a tutorial page, true when the player has done what the page asks and every
// ordinary condition inside it holds; it names the page that follows.
#pragma once

#include "core/string.h"
#include "trigger/grouptrigger.h"

#include <cstdint>
#include <vector>

class CTutorialPage;

class CTutorialTrigger : public CAndTrigger
{
public:
  static constexpr int32_t ANY = -5;

  explicit CTutorialTrigger(CTutorialPage* page) : m_Page(page) {}

  void ReadMember(ScriptReader& reader, int32_t key) override;
  bool IsTrue(const CEventScope& scope) const override;
  // The page that follows when the trigger is true; -1 for the next index.
  int32_t GetPage() const { return m_NextPage; }

private:
  // The tests of the country's units: names that must not exist, a patrolling fleet, embarked and attached units,
  // construction.
  bool TestUnits(const CEventScope& scope) const;

  CTutorialPage* m_Page;
  bool m_Pause = false;
  bool m_PauseGiven = false;
  int32_t m_SelectProvince = -1;
  int32_t m_NavyConstruction = -1;
  int32_t m_ArmyConstruction = -1;
  int32_t m_BuildingConstruction = -1;
  int32_t m_HasOffice = -1;
  int32_t m_HasTransit = -1;
  int32_t m_ZoomIn = -1;
  int32_t m_ZoomOut = -1;
  CString m_SelectArmy;
  CString m_SelectNavy;
  CString m_Embarked;
  CString m_TradePatrol;
  CString m_AttachedArmy;
  int32_t m_NextPage = -1;
  int32_t m_Args = -1;
  std::vector<int32_t> m_CloseWindows;
  std::vector<int32_t> m_OpenWindows;
  std::vector<CString> m_UnitsNotExist;
  int32_t m_AI = -1;
};
