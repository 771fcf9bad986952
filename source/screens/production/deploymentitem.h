// CDeploymentItem: one row of the production screen's "deployment_pool_listbox" for a finished unit or building of
// the player's country waiting to be placed: its counter, name and plate. In the screen's delete mode a click on the
// row's plate asks through a CDeleteDeploymentDialog whether to drop the deployment, which then goes by command.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"
#include "screens/standardpostconfirm.h"

class CBuilding;
class CDeployment;
class CInGameScreen;
class CProductionView;
class CUnit;

class CDeploymentItem : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "deployment_item";

  // For a unit deployment with its unit, else with its building type.
  CDeploymentItem(CInGameScreen* controller, const CUnit* unit, CProductionView* view, const CBuilding* building);
  ~CDeploymentItem() override;

  // "background": in delete mode, the question about the row's deployment.
  void OnClick();
  // A unit's sub-units with their best models, one a line; a building's name.
  SToolTipText GetToolTip() const;
  const CUnit* GetUnit() const { return m_Unit; }
  const CBuilding* GetBuilding() const { return m_Building; }
  // The deployment a click targets: the first holding the row's unit, else the last building deployment of the
  // list (whatever its type); null for none.
  const CDeployment* FindDeployment() const;

private:
  CInGameScreen* m_Controller;
  CProductionView* m_View;
  const CUnit* m_Unit;
  const CBuilding* m_Building;
  CButtonObserverGlue<CDeploymentItem> m_Background{this, &CDeploymentItem::OnClick};
  CButtonBindings m_Bindings;
};

// Whether to drop a waiting deployment: agreed, its removal is posted for the player's country.
class CDeleteDeploymentDialog : public CStandardPostConfirm
{
public:
  CDeleteDeploymentDialog(CInGameScreen* controller, const CDeployment& deployment);
};
