// CSpyActionEntry and CSatelliteActionEntry: one action a spy card (in its plate's "spyaction_list",
// "spyaction_entry") or the satellites (in the spy card window's "sataction_list", "sataction_entry") can take:
// its title and numbers, a select button enabled by the player's means and the spy's skill, the tooltip, and the
// start of the order (the confirm dialog at once for an action without a target, else target painting on the map).
#pragma once

#include "events/eventscope.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"

#include <cstdint>

class CButton;
class CGuiObject;
class CInGameScreen;
class CSpyAction;
class CSpyCardEntry;
class CSpyCardUI;

class CSpyActionEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* WINDOW = "spyaction_entry";

  CSpyActionEntry(CInGameScreen& screen, CSpyCardUI& window, const CSpyCardEntry& plate, const CSpyAction& action);
  ~CSpyActionEntry() override;

  void Refresh() override;
  void OnSelect();
  SToolTipText GetTooltip(const CGuiObject* element) const;
  // The chance the player's country gets: base × (1000 + both modifiers) ÷ 1000, truncated.
  static int32_t GetEffectiveChance(const CSpyAction& action);

private:
  CInGameScreen& m_Screen;
  CSpyCardUI& m_Window;
  const CSpyCardEntry& m_Plate;
  const CSpyAction& m_Action;
  mutable CEventScope m_Scope;
  CButtonObserverGlue<CSpyActionEntry> m_SelectObserver;
  CButton* m_Select = nullptr;
};

class CSatelliteActionEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* WINDOW = "sataction_entry";

  CSatelliteActionEntry(CInGameScreen& screen, CSpyCardUI& window, const CSpyAction& action);
  ~CSatelliteActionEntry() override;

  void Refresh() override;
  void OnSelect();
  SToolTipText GetTooltip(const CGuiObject* element) const;

private:
  CInGameScreen& m_Screen;
  CSpyCardUI& m_Window;
  const CSpyAction& m_Action;
  CEventScope m_Scope;
  CButtonObserverGlue<CSatelliteActionEntry> m_SelectObserver;
  CButton* m_Select = nullptr;
};
