// CEspionageView: the espionage country screen, "country_espionage": what the player's country knows of one foreign
// country, the selected one. The general tab ("country_info") shows its header, the public figures, and the
// intelligence figures while the player has surveillance of it; the external relations show its diplomacy as text
// or as a list of its relation towards each country, sortable. The screen reads game state only; the selection, the
// tab and the sorts are this machine's own.
#pragma once

#include "core/list.h"
#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/country/countryview.h"
#include "types/countrytag.h"

#include <cstdint>

class CFixedWindow;
class CGuiListbox;

class CEspionageView : public CCountryView
{
public:
  static constexpr int32_t LIST_INDEX = 4;
  static constexpr int32_t AUTOMATION_AREA = 4;

  // Selects the existing foreign country the player feels most threatened by, the earlier one on ties.
  explicit CEspionageView(CInGameScreen* controller);
  ~CEspionageView() override;

  bool Reload() override;
  void Show() override;
  // Every frame while shown; the public figures are rewritten once a game hour, and at once after a show, a tab
  // switch or a new selection.
  void Update() override;
  SToolTipText GetToolTip(CGuiObject* element) override;

  // Ignored for the player's own country.
  void SelectCountry(const CCountryTag& tag);
  void ShowGeneralTab();
  void ShowPoliticsTab();
  void ShowCountryHeader();
  void ShowPublicInfo();
  // The entries of the politics tab read the selected country again.
  void RefreshPoliticsTab();
  // The figures the player may not know read "NOT_AVAILABLE_SHORT".
  void ShowNoIntel();
  void ShowIntel();
  void ToggleExternalView();
  void RefreshExternalRelations();
  // The relation list in the shown countries' order of name or of relation towards the selected country; each
  // click reverses the last one's direction.
  void OnExtSortByName();
  void OnExtSortByRelation();

  const CCountryTag& GetSelectedCountry() const { return m_Selected; }
  bool IsIntelHidden() const { return m_IntelHidden; }
  bool IsExternalTextMode() const { return m_ExternalTextMode; }
  // The countries the left list admits: every existing country but the player's, in table order.
  const CList<CCountryTag>& GetShownCountries() const { return m_ShownCountries; }
  CFixedWindow* GetInfoWindow() const;
  CFixedWindow* GetRelationWindow() const;

private:
  void BindButtons();
  void FillShownCountries();
  void RefreshPublicPanel();
  // One relation row per tag that exists and is not the selected country, in the list's order.
  void FillRelationList(const CList<CCountryTag>& tags);
  int32_t CurrentHour() const;

  CCountryTag m_Selected;
  int32_t m_LastHour = 0;
  bool m_IntelHidden = false;
  bool m_ExternalTextMode = true;
  bool m_ExternalDescending = true;
  CList<CCountryTag> m_ShownCountries;
  CButtonObserverGlue<CEspionageView> m_General{this, &CEspionageView::ShowGeneralTab};
  CButtonObserverGlue<CEspionageView> m_Politics{this, &CEspionageView::ShowPoliticsTab};
  CButtonObserverGlue<CEspionageView> m_ExtSortByName{this, &CEspionageView::OnExtSortByName};
  CButtonObserverGlue<CEspionageView> m_ExtSortByRelation{this, &CEspionageView::OnExtSortByRelation};
  CButtonObserverGlue<CEspionageView> m_ExternalSwitch{this, &CEspionageView::ToggleExternalView};
  CButtonBindings m_Bindings;
  CButtonBindings m_SwitchBinding;
};
