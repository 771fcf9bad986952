// CCountryListItemBase and CCountrylistItem: a row of the diplomacy screen's country list: the country's flag and
// name, the player's relation and threat towards it, its allies and organisations as small icons, and the agreements;
// choosing the flag or the check mark selects the country in the screen. The row keeps only the country's tag.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"
#include "types/countrytag.h"

#include <cstdint>

class CCheckBox;
class CDiplomacyView;
class CFixedWindow;
class CGuiObject;
class CInGameIdler;

class CCountryListItemBase : public CStandardlistboxItem
{
public:
  ~CCountryListItemBase() override;

  // The row becomes the list's choice (which clears every other row's mark quietly), checks its own mark quietly and
  // selects its country in the screen.
  void OnChosen();
  // The stored state, and the row's mark cleared without a word whatever it is.
  void SetSelected(bool selected) override;
  // Shown with the agreements filled and the row refreshed.
  void Show() override;
  // Hidden; the choice's mark stays.
  void Hide() override;
  // The ally, organisation, threat or agreement under the mouse; empty for anything else.
  virtual SToolTipText GetToolTip(const CGuiObject* element) const;
  // The row's texts again; false once its country owns no province, which leaves them as they were.
  virtual bool RefreshCountry() = 0;
  // The "agreements_box" emptied and filled again with one icon per agreement in force between the row's country
  // and the player's: debt allowed, war, alliance (either side's), their access, ours, non-aggression.
  void RefreshAgreements();

  const CCountryTag& GetCountry() const { return m_Country; }
  CCheckBox* GetMark() const;

protected:
  CCountryListItemBase(const CCountryTag& country, CDiplomacyView& view, CInGameIdler* controller,
                       const char* windowTemplate);
  CDiplomacyView& GetView() const { return m_View; }
  CInGameIdler* GetController() const { return m_Controller; }

private:
  void OnChecked() { OnChosen(); }

  CCheckBoxObserverGlue<CCountryListItemBase> m_MarkGlue{this,    nullptr, &CCountryListItemBase::OnChecked,
                                                         nullptr, nullptr, nullptr,
                                                         nullptr};
  CButtonObserverGlue<CCountryListItemBase> m_FlagGlue{this, &CCountryListItemBase::OnChosen};
  CCountryTag m_Country;
  CDiplomacyView& m_View;
  CInGameIdler* m_Controller;
  CButtonBindings m_Bindings;
};

class CCountrylistItem : public CCountryListItemBase
{
public:
  static constexpr const char* TEMPLATE = "diplomatic_country_entry_org";
  static constexpr const char* SPECIAL_TEMPLATE = "diplomatic_country_entry_org_spec";

  // On the special template (specTemplate) or the plain one; a special row stands for the faction or organisation
  // of the list, its country the null tag.
  CCountrylistItem(CInGameIdler* controller, const CCountryTag& country, CDiplomacyView& view, bool special,
                   bool specTemplate);

  void Show() override;
  bool RefreshCountry() override;
  // The organisation of a special row's flag, or the goods surplus or deficit of a resource icon; else the base's.
  SToolTipText GetToolTip(const CGuiObject* element) const override;
  bool Contains(const CGuiObject* object) const override;
  bool IsSpecial() const { return m_Special; }

private:
  void ShowCountry(CFixedWindow& window) const;
  void ShowSpecial(CFixedWindow& window) const;
  SToolTipText GetOrganisationToolTip() const;
  // On the faction tab while the faction's organisation votes: how the country voted about and leans towards the
  // major of the index, and towards the player's country, as the country voted about sees them.
  SToolTipText GetBiasToolTip(int32_t majorIndex) const;

  bool m_Special;
  bool m_SpecTemplate;
};
