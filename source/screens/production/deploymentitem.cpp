/*
 * Shows one waiting deployment as a list row and lets the player drop it. The constructor settles
 * whether the row stands for a unit or a building and sets its pictures and name once. A click in
 * delete mode searches the country's deployments anew and hands a confirmation dialog to the
 * controller. The dialog carries the removal command, so nothing is removed from here directly.
 */
#include "screens/production/deploymentitem.h"

#include "commands/deploymentcommands.h"
#include "country/country.h"
#include "economy/building.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "scene/graphics.h"
#include "screens/country/productionview.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "text/localisedtext.h"
#include "unit/deployment.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <memory>

namespace
{
// Null for a missing controller as well as for a tag that is not valid.
CCountry* PlayerCountry(const CInGameScreen* controller)
{
  const CCountryTag tag = controller != nullptr ? controller->GetPlayerTag() : CCountryTag();
  return tag.IsValid() ? tag.GetCountry() : nullptr;
}

// The sprite, when the graphics know it; else the layout's stays.
void SetKnownSprite(CFixedWindow* window, const char* name, const CString& sprite)
{
  // The layout may define the element as an icon or as a button, so both are tried. "background",
  // for one, is also bound as a button by the constructor.
  CGuiObject* element = window != nullptr ? window->GetIcon(name) : nullptr;
  if (element == nullptr && window != nullptr)
    element = window->GetButton(name);
  const CGraphics* graphics = window != nullptr ? window->GetGraphics() : nullptr;
  if (element == nullptr || graphics == nullptr || graphics->FindSpriteType(sprite) == nullptr)
    return;
  if (auto* icon = dynamic_cast<CIcon*>(element))
    icon->SetSpriteType(sprite);
  else if (auto* button = dynamic_cast<CButton*>(element))
    button->SetSpriteType(sprite);
}

// The static_cast is valid only because IsUnitDeployment is asked first; other deployments give
// null.
const CUnit* UnitOf(const CDeployment& deployment)
{
  return deployment.IsUnitDeployment() ? static_cast<const CUnitDeployment&>(deployment).GetUnit() : nullptr;
}

// Null for a deployment that is not a building's, which is how FindDeployment tells the kinds
// apart.
const CBuilding* BuildingOf(const CDeployment& deployment)
{
  const auto* building = dynamic_cast<const CBuildingDeployment*>(&deployment);
  return building != nullptr ? building->GetBuilding() : nullptr;
}
} // namespace

// A unit takes precedence: the building is dropped when both are given, so at most one of m_Unit
// and m_Building is set. With neither, the row gets a stock infantry counter and keeps the
// layout's name.
CDeploymentItem::CDeploymentItem(CInGameScreen* controller, const CUnit* unit, CProductionView* view,
                                 const CBuilding* building)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE),
      m_Controller(controller), m_View(view), m_Unit(unit), m_Building(unit == nullptr ? building : nullptr)
{
  CFixedWindow* window = GetWindow();
  if (m_Unit != nullptr)
  {
    // The first sub-unit stands for the whole unit. A definition key of "infantry_brigade" asks
    // for "GFX_counter_infantry_brigade"; a unit without sub-units keeps the layout's counter, as
    // front() needs a non-empty list.
    if (!m_Unit->GetSubUnits().empty())
      SetKnownSprite(window, "unit_counter", "GFX_counter_" + m_Unit->GetSubUnits().front()->GetDefinition().GetKey());
    SetElementText(window, "unit_name", m_Unit->GetName());
    // A unit that is neither air nor navy keeps the plate the layout gives it.
    if (m_Unit->IsAir())
      SetKnownSprite(window, "background", "deployment_plate_air");
    else if (m_Unit->IsNavy())
      SetKnownSprite(window, "background", "deployment_plate_naval");
  }
  else if (m_Building != nullptr)
  {
    SetKnownSprite(window, "unit_counter", "GFX_icon_build_" + m_Building->GetKey());
    SetElementText(window, "unit_name", m_Building->GetName());
    SetKnownSprite(window, "background", "deployment_plate_building");
  }
  else
    SetKnownSprite(window, "unit_counter", "GFX_counter_infantry_brigade");
  m_Bindings.Attach(window, "background", m_Background);
}

// m_Background is a member that the row's button calls, so the binding must end before the members
// do.
CDeploymentItem::~CDeploymentItem() { m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr); }

// The result belongs to the country's deployment list, so callers should use it at once and not
// store it.
const CDeployment* CDeploymentItem::FindDeployment() const
{
  const CCountry* country = PlayerCountry(m_Controller);
  if (country == nullptr)
    return nullptr;
  const CDeployment* lastBuilding = nullptr;
  for (const auto& deployment : country->GetDeployments())
  {
    if (deployment == nullptr)
      continue;
    // Units are matched by address, which ends the search at once; a building row has no such
    // match and walks the whole list.
    if (m_Unit != nullptr && UnitOf(*deployment) == m_Unit)
      return deployment.get();
    if (BuildingOf(*deployment) != nullptr)
      lastBuilding = deployment.get();
  }
  return lastBuilding;
}

void CDeploymentItem::OnClick()
{
  // Outside delete mode a click on the plate has no effect.
  if (m_View == nullptr || !m_View->IsDeleteMode() || m_Controller == nullptr)
    return;
  // Looked up at the moment of the click, so a deployment that has left the list opens no dialog.
  // The controller receives ownership of the dialog.
  if (const CDeployment* deployment = FindDeployment())
    m_Controller->AddUpdateable(std::make_unique<CDeleteDeploymentDialog>(m_Controller, *deployment));
}

SToolTipText CDeploymentItem::GetToolTip() const
{
  SToolTipText tip;
  if (m_Unit != nullptr)
  {
    // Models come from the unit's owner, found by the sub-unit's type index.
    const CCountry* country = m_Unit->GetOwner().GetCountry();
    for (const auto& subUnit : m_Unit->GetSubUnits())
    {
      const CHistoricalModelList* models =
          country != nullptr ? country->GetUnitTypeModels(subUnit->GetDefinition().GetIndex()) : nullptr;
      // Picks the model by the sub-unit's own technology levels. Without a model list or a match,
      // the line shows the sub-unit's name alone.
      const CHistoricalModel* model = models != nullptr ? models->FindBestModel(subUnit->GetTechnologyLevels()) : nullptr;
      tip.title += subUnit->GetName() + " \xA7Y" + (model != nullptr ? model->GetDisplayName() : CString()) + "\xA7W\n";
    }
  }
  else if (m_Building != nullptr)
    tip.title = m_Building->GetName();
  return tip;
}

// The command is complete before the question is asked and holds the deployment's id, so agreeing
// later does not need the deployment reference again.
CDeleteDeploymentDialog::CDeleteDeploymentDialog(CInGameScreen* controller, const CDeployment& deployment)
    : CStandardPostConfirm(controller, "DefaultDialog", "PROD_DELETE_DEPLOY_ACTION", "PROD_DELETE_DEPLOY_TEXT",
                           std::make_unique<CRemoveDeploymentCommand>(
                               controller != nullptr ? controller->GetPlayerTag().GetIndex() : 0, deployment.GetId()))
{
  const CCountryTag player = controller != nullptr ? controller->GetPlayerTag() : CCountryTag();
  // The removal concerns no second country, so the player's shield stands on both sides.
  SetLeftShield(player);
  SetRightShield(player);
  // The base class was given the same text key; this replaces its description with the text that
  // has the deployment's name filled in.
  LocalisedText text = GetText(TEXT_TAG, "PROD_DELETE_DEPLOY_TEXT");
  text.SetArgument("NAME", deployment.GetName());
  SetDescription(text.ToString(GetDisplayGrammar()));
}
