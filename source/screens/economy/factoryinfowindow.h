// CFactoryInfoWindow: the economy screen's details of the chosen factory, "factory_info": its region and name,
// its workers, its goods, efficiency and productivity, its picture, and the buttons that expand, suspend (or
// resume) and demolish it (or stop its construction) behind a confirmation. The three dialogs, and the one that
// confirms a new factory from the build panel, post their commands when agreed to.
#pragma once

#include "core/fixedpoint.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "ingame/tordialog.h"
#include "screens/country/buttonbindings.h"

#include <cstdint>

class CEconomyBuilding;
class CEconomyBuildingTemplate;
class CEconomyView;
class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CInGameIdler;
class CRegion;
class CSingleFactoryEntry;

class CFactoryInfoWindow
{
public:
  CFactoryInfoWindow(CFixedWindow* window, CInGameIdler* controller, CEconomyView* view);
  ~CFactoryInfoWindow();
  CFactoryInfoWindow(const CFactoryInfoWindow&) = delete;
  CFactoryInfoWindow& operator=(const CFactoryInfoWindow&) = delete;

  // Another factory refills the window; then its picture, and the window is shown.
  void ShowFactory(const CEconomyBuilding* factory);
  // No factory shown, the window hidden.
  void HideFactory();
  void SetFactory();
  // The figures and the buttons of the shown factory.
  void Update();
  void UpdateImage();
  void OnExpand();
  void OnSuspend();
  void OnDemolish();
  SToolTipText GetToolTip(const CGuiObject* element) const;

  const CEconomyBuilding* GetShownFactory() const { return m_Factory; }
  CSingleFactoryEntry* GetCurrentEntry() const { return m_Entry; }
  void SetCurrentEntry(CSingleFactoryEntry* entry) { m_Entry = entry; }
  // The script's price multiplier of the next level; kept when the script fails.
  int32_t GetExpansionPrice() const { return m_Price; }
  // The price x the template's money cost for the player's country, in thousandths; "-" is shown for it while
  // the script has given no price for the shown factory.
  CFixedPoint GetExpansionCost() const;
  bool HasExpansionPrice() const { return m_HasPrice; }
  CFixedWindow* GetWindow() const { return m_Window; }

private:
  // The shown factory still stands in its province (another machine may have removed it).
  bool IsStanding() const;

  CFixedWindow* m_Window;
  CEconomyView* m_View;
  const CEconomyBuilding* m_Factory = nullptr;
  int32_t m_FactoryProvince = 0;
  CSingleFactoryEntry* m_Entry = nullptr;
  CInGameIdler* m_Controller;
  CButtonObserverGlue<CFactoryInfoWindow> m_ExpandObserver{this, &CFactoryInfoWindow::OnExpand};
  CButtonObserverGlue<CFactoryInfoWindow> m_DemolishObserver{this, &CFactoryInfoWindow::OnDemolish};
  CButtonObserverGlue<CFactoryInfoWindow> m_SuspendObserver{this, &CFactoryInfoWindow::OnSuspend};
  CButtonBindings m_Bindings;
  CGuiListbox* m_InputBox = nullptr;
  CGuiListbox* m_OutputBox = nullptr;
  CGuiListbox* m_WorkforceBox = nullptr;
  int32_t m_Price = 0;
  bool m_HasPrice = false;
};

class CBuildAcceptDialog : public CTorDialog
{
public:
  CBuildAcceptDialog(CInGameIdler* controller, const CRegion* region, const CEconomyBuildingTemplate& buildingTemplate,
                     CEconomyView* view);
  // The first province of the region the player owns with a free slot of the template's kind gets the order; the
  // dialog stays open without one.
  void OnAgree() override;
  const CEconomyBuildingTemplate& GetTemplate() const { return m_Template; }

private:
  CInGameIdler* m_Owner;
  const CRegion* m_Region;
  const CEconomyBuildingTemplate& m_Template;
  CEconomyView* m_View;
};

class CSuspendAcceptDialog : public CTorDialog
{
public:
  CSuspendAcceptDialog(CInGameIdler* controller, int32_t province, const CEconomyBuildingTemplate& buildingTemplate,
                       const CEconomyBuilding& factory);
  void OnAgree() override;

private:
  CInGameIdler* m_Owner;
  int32_t m_Province;
  const CEconomyBuildingTemplate& m_Template;
};

class CDemolishAcceptDialog : public CTorDialog
{
public:
  // The factory is named by its province: the row that asked may be gone when the player agrees.
  CDemolishAcceptDialog(CInGameIdler* controller, int32_t province, const CEconomyBuildingTemplate& buildingTemplate,
                        CEconomyView* view);
  // A construction is stopped, a working factory torn down, as the province's building stands now; the slots of
  // the province forget it and the selection goes either way.
  void OnAgree() override;

private:
  CInGameIdler* m_Owner;
  int32_t m_Province;
  const CEconomyBuildingTemplate& m_Template;
  CEconomyView* m_View;
};
