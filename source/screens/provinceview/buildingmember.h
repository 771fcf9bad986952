// CBuildingMember: one building type's row of the province view's "building_list": its icon, its levels as
// pips and its name with the icon's shortcut letter highlighted. The icon orders a level in every selected
// province the player may build in (the infrastructure's opens the economy screen); a right click on an
// anti-air or radar icon takes a level into the deployment pool.
#pragma once

#include "core/string.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"

#include <cstdint>
#include <string>

class CBuilding;
class CButton;
class CGuiObject;
class CInGameScreen;
class CProvince;

class CBuildingMember : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "building_member";
  // The types the panel offers, in its order.
  static constexpr const char* TYPES[] = {"anti_air", "radar_station", "air_base", "naval_base", "infra"};
  // The pips are named "plupp_0" and up; frames 1 working, 2 built but not working, 3 not built.
  static constexpr int32_t WORKING_PIP = 1;
  static constexpr int32_t IDLE_PIP = 2;
  static constexpr int32_t EMPTY_PIP = 3;

  // The letters taken as shortcuts are shared by the members of one view: each name takes its first free one.
  CBuildingMember(CInGameScreen& screen, const CBuilding* type, std::string& usedLetters);
  ~CBuildingMember() override;

  void SetProvince(CProvince* province) { m_Province = province; }
  const CBuilding* GetBuildingType() const { return m_Type; }
  // The name with the shortcut letter highlighted; the letter, 0 when every letter was taken.
  const CString& GetDisplayName() const { return m_DisplayName; }
  char GetShortcut() const { return m_Shortcut; }

  // Every frame: the icon's state and the pips.
  void Refresh() override;
  SToolTipText GetTooltip(const CGuiObject* element) const;

  void OnBuildClicked();
  void OnInfrastructureClicked();
  void OnPickUp(CButton* button);

private:
  bool IsInfrastructure() const;
  // The levels the player's constructions of the type add in the province.
  int32_t GetQueuedLevels(const class CCountry& country) const;

  CInGameScreen& m_Screen;
  const CBuilding* m_Type;
  CProvince* m_Province = nullptr;
  CString m_DisplayName;
  char m_Shortcut = 0;
  CButtonObserverGlue<CBuildingMember> m_InfrastructureGlue{this, &CBuildingMember::OnInfrastructureClicked};
  CButtonObserverGlue<CBuildingMember> m_BuildGlue{
      this, &CBuildingMember::OnBuildClicked, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      &CBuildingMember::OnPickUp};
  CButtonBindings m_Bindings;
};
