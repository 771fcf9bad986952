// CSpyCardEntry: one spy card of the player as a plate in the spy card window's "cards_box" ("spycard_entry"): the
// spy's name, signature, birth date, nationality, gender, rank and skill, the card's kind and code name, the flag
// of the country it works in while on a mission, and the button that disbands it after a confirmation.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"

#include <cstdint>

class CButton;
class CGuiObject;
class CInGameScreen;
class CSpyCard;
class CSpyCardData;
class CSpyCardUI;

class CSpyCardEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* WINDOW = "spycard_entry";

  CSpyCardEntry(CInGameScreen& screen, CSpyCardUI& owner, const CSpyCard& card, const CSpyCardData* definition);
  ~CSpyCardEntry() override;

  // The disband button and the target's flag by the card's mission.
  void Refresh() override;
  void Show() override;
  // The action rows and skill points go (they name the screen): before the plate leaves its list.
  void ClearNestedLists();
  // The disband confirmation opened.
  void OnDisband();
  SToolTipText GetTooltip(const CGuiObject* element) const;

  // The player's card of the entry's id; null once it is gone.
  const CSpyCard* FindCard() const;
  int32_t GetCardId() const { return m_CardId; }
  // The birth date as year, month index and day index, both from 0.
  static CString BirthText(const CSpyCard& card);

private:
  CInGameScreen& m_Screen;
  CSpyCardUI& m_Owner;
  int32_t m_CardId = 0;
  const CSpyCardData* m_Definition;
  CButtonObserverGlue<CSpyCardEntry> m_DisbandObserver;
  CButton* m_Disband = nullptr;
};
