/*
 * Shows one child unit as a list row, with its texts, tooltips and the start of a drag. The unit
 * is resolved anew in each method, and a row whose unit is gone keeps its last contents and gives
 * an empty tooltip.
 */
#include "screens/unitpanel/childunitentry.h"

#include "gui/fixedwindow.h"
#include "gui/guiobject.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/oob/oobbrowserview.h"
#include "screens/unitpanel/unitfigures.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

CChildUnitEntry::CChildUnitEntry(CInGameIdler& controller, const CUnit& unit)
    : CUnitRowEntry(controller, unit, TEMPLATE)
{
  // Called from a constructor, this runs the version of this class, not one of a class derived
  // from it.
  UpdateContents();
}

void CChildUnitEntry::UpdateContents()
{
  const CUnit* unit = m_Unit.Resolve();
  if (unit == nullptr)
    return;
  // Only the unit's own name is cut; the leader's name is added afterwards, so the whole text can
  // be longer than the limit.
  CString name = CString("\xA7" "F") + unit->GetShortenedName(NAME_LENGTH);
  if (unit->HasLeader())
    name = name + " (" + unit->GetLeader()->GetName() + ")";
  SetElementText(GetWindow(), "name", name);
  SetElementText(GetWindow(), "str", unitpanel::StrengthValue(*unit));
  WriteOrderAndBars(*unit);
}

void CChildUnitEntry::Show()
{
  // The base goes first so that the hiding of the button below has the last word.
  CUnitRowEntry::Show();
  const CUnit* unit = m_Unit.Resolve();
  if (unit != nullptr && !unit->IsArmy() && GetWindow() != nullptr)
    ShowElement(GetWindow()->GetButton("movetopool"), false);
}

void CChildUnitEntry::BuildToolTip(SToolTipText& result, const CGuiObject* element)
{
  result = SToolTipText();
  const CUnit* unit = m_Unit.Resolve();
  if (unit == nullptr || element == nullptr)
    return;
  // The element's name picks the title, and unlisted names go to the shared helper. The carrier's
  // ship name is set after that for whichever element is pointed at, replacing a text the helper
  // may have written.
  const CString name = element->GetName();
  if (name == "org_bar_red")
    result.title = unitpanel::OrganisationTooltip(*unit);
  else if (name == "movetopool")
    result.title = unitpanel::Localised("MOVE_TO_POOL");
  else if (name == "objective")
    // The objectives' names come with the objectives pane.
    result.title = CString();
  else
    BuildCommonToolTip(result, *element, *unit);
  // An air group on a carrier names its ship.
  if (!unit->IsArmy())
    if (const auto* carrier = dynamic_cast<const CUnitBaseCarrier*>(unit->GetBase()))
      result.text = carrier->GetShip().GetName();
}

void CChildUnitEntry::OnPress()
{
  // Without an in-game screen or an open browser the press does nothing.
  if (auto* screen = dynamic_cast<CInGameScreen*>(&m_Controller))
    if (COOBBrowserView* browser = screen->GetOOBBrowserView())
      browser->BeginDragUnit(GetUnit());
}
