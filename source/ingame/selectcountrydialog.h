// CSelectCountryPlayDialogDialogue: told that the player's country was annexed, the player may go on as a
// member of its former faction that no player controls, picked from the dialog's list by its flag, or choose
// the scores. CSelectCountryPlayEntry is one row of that list.
#pragma once

#include "core/list.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tordialog.h"
#include "types/countrytag.h"

class CFaction;
class CGui;
class CSelectCountryPlayDialogDialogue;

class CSelectCountryPlayEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "playcountry_entry";

  CSelectCountryPlayEntry(CInGameIdler* idler, CSelectCountryPlayDialogDialogue* dialog, const CCountryTag& country);
  ~CSelectCountryPlayEntry() override;

  // A click on the row's flag: the dialog takes the row's country as the pick.
  void OnClick();
  const CCountryTag& GetCountry() const { return m_Country; }
  CButton* GetFlagButton() const;

private:
  CButtonObserverGlue<CSelectCountryPlayEntry> m_FlagObserver;
  CCountryTag m_Country;
  CGui* m_Gui;
  CSelectCountryPlayDialogDialogue* m_Dialog;
};

class CSelectCountryPlayDialogDialogue : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "PlayCountryPopup";
  static constexpr const char* LIST = "countrylist";

  // The faction's members, in its order, that no player controls, other than the local player's country and
  // the rebels, each a row of the list; none for a null faction.
  CSelectCountryPlayDialogDialogue(CInGameIdler* idler, const CFaction* faction);

  const CList<CCountryTag>& GetOffered() const { return m_Offered; }
  // Only an offered country is taken; "Info" then names it.
  void Pick(const CCountryTag& country);
  void OnCountryPicked(const CCountryTag& country);
  const CCountryTag& GetPicked() const { return m_Picked; }
  const CString& GetInfo() const { return m_Info; }
  // The lost country goes on elsewhere: the picked country becomes the local player's on every machine through
  // the controller command. "CONTINUE" stays disabled, and this does nothing, until a row is picked.
  void OnAgree() override;
  // The player lets the game end: the lost country does not go on elsewhere; nothing is sent.
  void OnDecline() override;

private:
  CList<CCountryTag> m_Offered;
  CCountryTag m_Picked;
  CString m_Info;
};
