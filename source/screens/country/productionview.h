// CProductionView: the production country screen, "country_production": the production queue "build_queue" with
// one CBuildQueueEntry per item, the deployment controls, the information panel of the country's forces, the
// building buttons, the transport figures and the resources' income tooltips. Its changes to the game are posted
// as commands; its modes and lists are this machine's own.
#pragma once

#include "graphics/deploymentfilter.h"
#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/country/countryview.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAIDivNeedEntry;
class CBuildQueueEntry;
class CButton;
class CCountry;
class CBuilding;
class CCheckBox;
class CAirBuilder;
class CBrigadeBuilder;
class CShipBuilder;
class CConfirmBuild;
class CConvoy;
class CConvoyDetails;
class CConvoySettings;
class CConvoyEntry;
class CDeploymentItem;
class CRadarAAWindow;
class CDivisionDesigner;
class CGuiListbox;

class CProductionView : public CCountryView
{
public:
  static constexpr int32_t LIST_INDEX = 1;
  static constexpr int32_t AUTOMATION_AREA = 1;
  // The area of the automatic deployment.
  static constexpr int32_t DEPLOYMENT_AREA = 5;
  // The side menu "deploy_big_button" toggles: the in-game screen's menus are provinces, army, naval, air, combat
  // and deployment.
  static constexpr int32_t DEPLOYMENT_SIDE_MENU = 5;
  // The window of the deployment pool's kind filter.
  static constexpr const char* DEPLOYMENT_CATEGORIES = "deploy_units_categories";
  // New rows one synchronisation adds at most.
  static constexpr int32_t MAX_NEW_ROWS = 128;

  explicit CProductionView(CInGameScreen* controller);
  ~CProductionView() override;

  bool Reload() override;
  void Show() override;
  void RequestRefresh() override;
  void Hide() override;
  // The main window, or the division designer shown in its place.
  bool IsShown() const override;
  void OnLeave() override;
  void Update() override;
  SToolTipText GetToolTip(CGuiObject* element) override;

  // The rows of "build_queue" made to follow the player's queue: kept rows move, missing ones are inserted, new
  // ones appended (at most MAX_NEW_ROWS a pass), rows of gone items removed; economy buildings are not listed.
  void SynchronizeQueue();
  // The information panel from the player's country.
  void RefreshInformation();
  // The list emptied and given a row per theatre of the player's country whose headquarters exists, in the
  // theatres' order: the rows without "build" for a designer's list, with it for "ai_need_queue". The scroll stays.
  void FillNeedsList(CGuiListbox& list, bool divisionNeeds) const;
  CGuiListbox* GetNeedsList() const;
  // The theatres of the player's country with a headquarters, which alone get needs rows.
  int32_t CountNeedsRows() const;
  // A designer closed: the screen shown again as it was before the designer took its place.
  void ReturnFromSubWindow();
  CDivisionDesigner* GetDivisionDesigner() const { return m_DivisionDesigner.get(); }
  CAirBuilder* GetAirBuilder() const { return m_AirBuilder.get(); }
  CBrigadeBuilder* GetBrigadeBuilder() const { return m_BrigadeBuilder.get(); }
  CShipBuilder* GetShipBuilder() const { return m_ShipBuilder.get(); }
  // The open build confirmation; null for none.
  CConfirmBuild* GetBuildConfirmation() const { return m_ConfirmBuild.get(); }
  CRadarAAWindow* GetRadarAAWindow() const { return m_RadarAA.get(); }
  bool IsRadarAAWindowOpen() const { return m_RadarAAOpen; }
  // No element of the screen opens it.
  void OpenBrigadeBuilder();
  // The row of the needs list at the index; null outside it.
  CAIDivNeedEntry* GetNeedsEntry(int32_t index) const;
  // "convoy_queue" emptied and given a row per convoy of the player's country in the country's order; the scroll
  // stays.
  void RebuildConvoyList();
  CGuiListbox* GetConvoyList() const;
  // The row of the convoy list at the index; null outside it.
  CConvoyEntry* GetConvoyEntry(int32_t index) const;
  // "deployment_pool_listbox" emptied and given a row per deployment of the player's country that the kind filter
  // lets through, in the country's order.
  void RebuildDeploymentPool();
  CGuiListbox* GetDeploymentPool() const;
  // The row of the pool at the index; null outside it.
  CDeploymentItem* GetDeploymentItem(int32_t index) const;
  CDeploymentFilteredList& GetDeploymentFilter() { return m_DeploymentFilter; }
  // The convoy details over the convoy, shown in front (a convoy row's "select").
  void OpenConvoyDetails(const CConvoy& convoy);
  // The convoy automation switches and the convoy creation ("convoy_settings_button").
  void ShowConvoySettings();
  CConvoySettings* GetConvoySettings() const { return m_ConvoySettings.get(); }
  CConvoyDetails* GetConvoyDetails() const { return m_ConvoyDetails.get(); }

  bool IsDeployMode() const { return m_DeployMode; }
  void SetDeployMode(bool on) { m_DeployMode = on; }
  bool IsDeleteMode() const { return m_DeleteMode; }
  int32_t GetOwnTransports() const { return m_OwnTransports; }
  CGuiListbox* GetQueueList() const;
  // The row of the list at the index; null outside it.
  CBuildQueueEntry* GetQueueEntry(int32_t index) const;
  // The player's country; null without a game.
  CCountry* GetCountry() const;
  // The designer in place of the screen's lists: the main window hidden but for its background and close button.
  void OpenDivisionDesigner();

private:
  void BindElements();
  void ToggleAutoDeployment();
  void ToggleDeleteMode() { m_DeleteMode = !m_DeleteMode; }
  void ToggleDeployMode() { m_DeployMode = !m_DeployMode; }
  // The main window hidden but for its background and close button, for a sub-window in place of the lists.
  void ShowInPlaceOfTheLists();
  bool IsSubWindowOpen() const;
  void CloseSubWindows();
  // The radar and anti-air window in its mode, opened or, when open, closed.
  void OpenRadarWindow();
  void OpenAntiAirWindow();
  void ToggleRadarAAWindow(int32_t mode);
  void OpenAirBuilder();
  void OpenShipDesigner();
  // A building button: the build confirmation of its type in place of an open one.
  void ConfirmBuilding(CButton* button);
  void OpenDeploymentMenu();
  void UpdateModeButton(const char* name, bool on) const;
  void UpdateTransports(const CCountry& country);
  void UpdateBuildingButtons(const CCountry& country) const;
  void UpdateQueueRows();
  // Rebuilt when the rows no longer match the theatres with a headquarters, else each shown row updated.
  void UpdateNeedsRows();
  // Rebuilt when the rows no longer match the convoys in number, else each shown row updated.
  void UpdateConvoyRows();
  void SetText(const char* name, const CString& text) const;

  bool m_DeployMode = false;
  bool m_DeleteMode = false;
  bool m_RefreshPending = false;
  CCheckBoxObserverGlue<CProductionView> m_AutoDeployment{this,    nullptr, &CProductionView::ToggleAutoDeployment,
                                                          &CProductionView::ToggleAutoDeployment,
                                                          nullptr, nullptr, nullptr};
  int32_t m_LastDeploymentCount = -1;
  bool m_RebuildPool = false;
  CButtonObserverGlue<CProductionView> m_DeleteButton{this, &CProductionView::ToggleDeleteMode};
  CButtonObserverGlue<CProductionView> m_DeployButton{this, &CProductionView::ToggleDeployMode};
  CButtonObserverGlue<CProductionView> m_RadarButton{this, &CProductionView::OpenRadarWindow};
  CButtonObserverGlue<CProductionView> m_AntiAirButton{this, &CProductionView::OpenAntiAirWindow};
  CButtonObserverGlue<CProductionView> m_DivisionButton{this, &CProductionView::OpenDivisionDesigner};
  CButtonObserverGlue<CProductionView> m_AirButton{this, &CProductionView::OpenAirBuilder};
  CButtonObserverGlue<CProductionView> m_ShipButton{this, &CProductionView::OpenShipDesigner};
  CButtonObserverGlue<CProductionView> m_BigDeployButton{this, &CProductionView::OpenDeploymentMenu};
  CButtonObserverGlue<CProductionView> m_ConvoySettingsButton{this, &CProductionView::ShowConvoySettings};
  CButtonObserverGlue<CProductionView> m_BuildingButton{
      this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CProductionView::ConfirmBuilding};
  int32_t m_OwnTransports = 0;
  CButtonBindings m_Bindings;
  CCheckBox* m_AutoDeploymentBox = nullptr;
  // The building types whose key names a button of the window, in the database's order.
  std::vector<const CBuilding*> m_BuildingButtons;
  std::unique_ptr<CDivisionDesigner> m_DivisionDesigner;
  std::unique_ptr<CAirBuilder> m_AirBuilder;
  std::unique_ptr<CBrigadeBuilder> m_BrigadeBuilder;
  std::unique_ptr<CShipBuilder> m_ShipBuilder;
  std::unique_ptr<CConfirmBuild> m_ConfirmBuild;
  std::unique_ptr<CConvoyDetails> m_ConvoyDetails;
  std::unique_ptr<CConvoySettings> m_ConvoySettings;
  CDeploymentFilteredList m_DeploymentFilter;
  bool m_RadarAAOpen = false;
  std::unique_ptr<CRadarAAWindow> m_RadarAA;
};
