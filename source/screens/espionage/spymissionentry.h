// CSpyMissionEntry: a row of the espionage screen's spy activity: a spy at work that concerns the player — one of the
// player's own wherever it works, or a foreign one working against the player's country — shown as far as the
// player may know it: nothing, its name, its mission and target, and at last who sent it.
#pragma once

#include "core/date.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"
#include "types/countrytag.h"

#include <cstdint>

class CEspionageView;
class CInGameIdler;
class CSpyCard;

// 0 to 5: 5 for the viewer's own spies; else the viewer's spy information level for its spy visibility and counter-
// espionage against the owner's espionage bonus.
int32_t GetSpyRevealLevel(const CCountryTag& viewer, const CCountryTag& owner);

class CSpyMissionEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "spy_onmission_entry";

  // The owner's card of the id; province: where it works, -1 when its owner's spies in the target list no such
  // card; start: when its action began there. The row finds the card again each time, so a card gone since the
  // list was made reads as unknown.
  CSpyMissionEntry(CInGameIdler* controller, CEspionageView& screen, int32_t card, int32_t province,
                   const CCountryTag& owner, const CTorDate& start);
  ~CSpyMissionEntry() override;

  void Refresh() override;
  SToolTipText GetTooltip() const;
  // For the local player.
  int32_t GetRevealLevel() const;
  const CCountryTag& GetOwner() const { return m_Owner; }
  int32_t GetTargetProvince() const { return m_Province; }

private:
  // A known spy's press takes the map to its target and the screen away.
  void OnPress();
  const CSpyCard* FindCard() const;
  CString MissionText(const CSpyCard& card) const;
  CString TargetText() const;

  int32_t m_Card;
  int32_t m_Province;
  CCountryTag m_Owner;
  CTorDate m_Start;
  CInGameIdler* m_Controller;
  CEspionageView& m_Screen;
  CButtonObserverGlue<CSpyMissionEntry> m_Glue{this, &CSpyMissionEntry::OnPress};
  CButtonBindings m_Bindings;
};
