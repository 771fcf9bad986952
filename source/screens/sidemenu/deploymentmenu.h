// CSideMenuDeploy: the side bar's deployment queue. What the player's country has finished and not yet placed, like
// items grouped into one row, in two lists: the queue, filtered by five category boxes, and the items chosen for
// placing. "deploy_selected" hands the chosen items to the map's target picking, whose pick posts the deploy
// commands. The only side menu that tells tooltips.
#pragma once

#include "graphics/deploymentfilter.h"
#include "gui/observers.h"
#include "screens/sidemenu/sidemenu.h"

#include <cstdint>
#include <vector>

class CDeployment;
class CDeploymentEntry;
class CGuiListbox;
class CInGameScreen;

class CSideMenuDeploy : public CSideMenu
{
public:
  static constexpr const char* TEMPLATE = "sidebar_deploy";
  static constexpr const char* CATEGORIES = "deploy_units_categories";

  explicit CSideMenuDeploy(CInGameScreen* screen);
  ~CSideMenuDeploy() override;

  bool Reload() override;
  // Opens on the queue's title; closes again at once without items to place.
  void Show() override;
  // Ends the map's target picking.
  void Hide() override;
  bool HasTooltipAt(const CPoint<int32_t>& position) const override;
  // Frozen while the map picks a target; else rebuilt once the items, the filter or a row's selection changed, rows
  // updated otherwise; closes the side menus once nothing is left to place.
  void Refresh() override;
  SToolTipText GetTooltip(const CPoint<int32_t>& position) override;

  void RebuildLists();
  // The chosen items back to the queue, the side menus closed.
  void OnClose();
  // The chosen items to the map's target picking; nothing without any.
  void OnDeploySelected();

  CGuiListbox* GetQueue() const;
  CGuiListbox* GetSelected() const;
  bool IsTargetMode() const { return m_TargetMode; }
  CDeploymentFilteredList& GetFilter() { return m_Filter; }

  // The controller's side: the items' testers set for the map's target picking, the picking ended, the items that
  // still wait for a pick.
  static void StartDeploymentMode(CInGameScreen& screen, const std::vector<CDeployment*>& items);
  static void EndDeploymentMode(CInGameScreen& screen);
  static size_t GetPendingDeployments(const CInGameScreen& screen);

private:
  // The category boxes' window under the menu's window, bound to the filter; the buttons observed.
  void Attach();
  void Detach();
  // The first row of the list that takes the item in its group; null when none does.
  static CDeploymentEntry* FindGroup(CGuiListbox& list, const CDeployment& item);
  CDeploymentEntry* RowAt(const CPoint<int32_t>& position) const;

  CDeploymentFilteredList m_Filter;
  CButtonObserverGlue<CSideMenuDeploy> m_CloseObserver;
  CButtonObserverGlue<CSideMenuDeploy> m_DeployObserver;
  CInGameScreen* m_Screen;
  bool m_TargetMode = false;
  int32_t m_CountedDeployments = 0;
};
