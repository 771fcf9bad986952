/*
 * Fills and drives one row of the sub-unit list. Construction binds the row's buttons and box and
 * writes the counter; Show sets the name, hides what the sub-unit's kind has no use for and hands
 * over to UpdateContents, which can run again to renew the changing figures. The row keeps an id
 * and not a pointer, so the drawing methods look the sub-unit up first and stop when it is gone.
 * Presses lead out of the row: to a details view, a drag in the browser, the panel's upgrade list
 * or a command.
 */
#include "screens/unitpanel/subunitentry.h"

#include "combat/battletext.h"
#include "commands/disbandcommands.h"
#include "commands/nuclearcommands.h"
#include "country/country.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "screens/brigadeview/brigadeview.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/oob/oobbrowserview.h"
#include "screens/unitpanel/singleunitpanel.h"
#include "screens/unitpanel/unitfigures.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "text/romannumeral.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <memory>

namespace
{
void SetIconFrame(const CFixedWindow* window, const char* name, int32_t frame)
{
  if (CIcon* icon = window != nullptr ? window->GetIcon(name) : nullptr)
    icon->SetFrame(frame);
}

// The upgrade targets of the sub-unit's type the country has.
std::vector<int32_t> AvailableUpgrades(const CSubUnit& subUnit, const CCountry* country)
{
  // Stays empty without a country, and UpdateContents then disables the upgrade button. Targets
  // without a definition are dropped here, so a caller may look up the returned indices without a
  // null test.
  std::vector<int32_t> available;
  if (country == nullptr)
    return available;
  for (const int32_t target : GetSubUnitDataBase()->GetUpgrades(subUnit.GetDefinition().GetIndex()))
    if (const CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnitByIndex(target);
        type != nullptr && country->GetTechnologyStatus().IsUnitAvailable(*type))
      available.push_back(target);
  return available;
}
// A ship with slot components shows how full each of its first two stores is; a store without capacity, and any
// other sub-unit, shows none.
void WriteAmmunitionStores(const CFixedWindow* window, const CSubUnit& subUnit)
{
  const bool stores = subUnit.IsShip() && !subUnit.GetSlotComponents().empty();
  for (int32_t store = 0; store < 2; ++store)
  {
    CIcon* icon = window->GetIcon(store == 0 ? "ammo_store1" : "ammo_store2");
    const CFixedPoint capacity = subUnit.GetAmmunitionCapacity(store);
    ShowElement(icon, stores && capacity != CFixedPoint());
    if (!stores || capacity == CFixedPoint() || icon == nullptr)
      continue;
    const CFixedPoint amount = subUnit.GetCurrentAmmunition(store);
    // With a capacity of 12, an amount of 7 gives frame 2, 6 gives frame 3 because it is not above
    // half, and 4 gives frame 4 because it is not above a third.
    icon->SetFrame(amount > capacity / CFixedPoint(2) ? 2 : amount > capacity / CFixedPoint(3) ? 3 : 4);
  }
}
} // namespace

CSubUnitEntry::CSubUnitEntry(CInGameIdler& controller, const CSubUnit& subUnit, CSingleUnitPanel* panel)
    : CUnitViewBaseEntry(controller.GetGui(), 0, TEMPLATE), m_Controller(controller), m_SubUnit(subUnit.GetId()),
      m_Panel(panel)
{
  m_Bindings.Attach(GetWindow(), "select", m_Select);
  m_Bindings.Attach(GetWindow(), "upgrade_button", m_Upgrade);
  m_Boxes.Attach(GetWindow(), "nuke_option", m_Nuclear);
  unitpanel::WriteSubUnitCounter(GetWindow(), subUnit);
  // The observer is attached by now, and a reported change of the box would post a command, hence
  // the quiet setter. The cast to CWing rests on the IsWing test.
  if (subUnit.IsWing())
    SetCheckQuietly(GetWindow(), "nuke_option", static_cast<const CWing&>(subUnit).IsNuclear());
}

// The observers are members of this row, so the window's elements must let go of them before the
// row's memory goes.
CSubUnitEntry::~CSubUnitEntry()
{
  m_Boxes.DetachAll(g_Gui);
  m_Bindings.DetachAll(g_Gui);
}

// An id that finds nothing, or finds an object of another type, gives null.
CSubUnit* CSubUnitEntry::GetSubUnit() const { return dynamic_cast<CSubUnit*>(IdRegistry::Find(m_SubUnit)); }

int32_t CSubUnitEntry::CombatWidthFrame(CFixedPoint width)
{
  // Each frame covers two units of width: 1.5 gives frame 1, exactly 2 already gives frame 2, 7
  // gives frame 4, and 8 or more falls through to 5.
  for (int32_t frame = 1; frame < 5; ++frame)
    if (width < CFixedPoint(2 * frame))
      return frame;
  return 5;
}

int32_t CSubUnitEntry::ExperienceFrame(CFixedPoint experience)
{
  // Below 1 the frame is 1. From there every ten points add a frame: 1 gives 2, 40 gives 2 + 4 =
  // 6, and 100 would give 12 but is held at 11.
  if (experience < CFixedPoint::One())
    return 1;
  return std::min(2 + (experience / CFixedPoint(10)).GetRounded(), 11);
}

void CSubUnitEntry::Show()
{
  CUnitViewBaseEntry::Show();
  const CSubUnit* subUnit = GetSubUnit();
  CFixedWindow* window = GetWindow();
  if (subUnit == nullptr || window == nullptr)
    return;
  // The literal is split because F is a hexadecimal digit: written in one piece, it would be read
  // as part of the escape before it.
  SetElementText(window, "subunit_name", CString("\xA7" "F") + subUnit->GetName());
  // Whether these three show is decided here; UpdateContents changes only their state or frame.
  ShowElement(window->GetButton("upgrade_button"), subUnit->IsRegiment());
  ShowElement(window->GetCheckBox("nuke_option"), subUnit->IsWing());
  ShowElement(window->GetIcon("may_nuke"), subUnit->IsShip());
  UpdateContents();
}

void CSubUnitEntry::UpdateContents()
{
  const CSubUnit* subUnit = GetSubUnit();
  CFixedWindow* window = GetWindow();
  if (subUnit == nullptr || window == nullptr)
    return;
  const CSubUnitDefinition& type = subUnit->GetDefinition();
  SetElementText(window, "subunit_level", ToRomanNumeral(unitpanel::SubUnitModelLevel(*subUnit)));
  SetElementText(window, "subunit_amount", CString("\xA7I") + unitpanel::SubUnitStrengthText(*subUnit));
  SetElementText(window, "subunit_type", type.GetName());
  if (subUnit->IsRegiment())
    SetIconFrame(window, "unit_cw_strip", CombatWidthFrame(type.GetCombatWidth()));
  else
    ShowElement(window->GetIcon("unit_cw_strip"), false);
  SetIconFrame(window, "unit_pride_star", ExperienceFrame(subUnit->GetExperience()));
  unitpanel::WriteSubUnitBars(window, *subUnit);
  ShowElement(window->GetIcon("unitstatus_reserve"), false);
  // Enabled when at least one target is available to the country the player plays, which is the
  // one asked here and not the unit's owner.
  if (subUnit->IsRegiment() && CanUpgradeSubUnit(*subUnit))
    EnableButton(window->GetButton("upgrade_button"),
                 !AvailableUpgrades(*subUnit, m_Controller.GetPlayerTag().GetCountry()).empty());
  WriteAmmunitionStores(window, *subUnit);
  if (subUnit->IsWing())
  {
    // The box mirrors the executed flag, so a refused command reverts it.
    SetCheckQuietly(window, "nuke_option", static_cast<const CWing*>(subUnit)->IsNuclear());
    // A wing type without strategic attack cannot have the option changed by the player, though
    // the box still shows the flag.
    EnableCheckBox(window, "nuke_option", type.GetStrategicAttack() > CFixedPoint());
  }
  else if (subUnit->IsShip())
    SetIconFrame(window, "may_nuke", type.IsNuclearCarrier() ? 1 : 2);
}

void CSubUnitEntry::BuildToolTip(SToolTipText& result, const CGuiObject* element)
{
  // Cleared first, so an element not named below, or a sub-unit that is gone, leaves an empty
  // record.
  result = SToolTipText();
  const CSubUnit* subUnit = GetSubUnit();
  if (subUnit == nullptr || element == nullptr)
    return;
  const CString& name = element->GetName();
  const CSubUnitDefinition& type = subUnit->GetDefinition();
  if (name == "man_bar" || name == "eqp_bar")
    result.title = unitpanel::SubUnitStrengthBarTooltip(*subUnit);
  else if (name == "org_bar")
    result.title = unitpanel::SubUnitOrganisationTooltip(*subUnit);
  else if (name == "upgrade_button")
  {
    const std::vector<int32_t>& targets = GetSubUnitDataBase()->GetUpgrades(type.GetIndex());
    const auto* button = dynamic_cast<const CButton*>(element);
    // A type with no targets at all is tested first, since its button may be disabled too and
    // would otherwise get the other text.
    if (targets.empty())
      result.title = unitpanel::Localised("UNIT_CANNOT_UPGRADE");
    else if (button != nullptr && button->IsDisabledState())
      result.title = unitpanel::Localised("UNIT_UNAVAILABLE_UPGRADE");
    else
    {
      // The list that decides whether the button is enabled is named here, one type to a line.
      result.title = unitpanel::Localised("UNIT_CAN_UPGRADE_TO");
      for (const int32_t target : AvailableUpgrades(*subUnit, m_Controller.GetPlayerTag().GetCountry()))
        result.title = result.title + "\n" + GetSubUnitDataBase()->GetSubUnitByIndex(target)->GetName();
    }
  }
  else if (name == "subunit_level")
  {
    result.title = unitpanel::Localised("UW_UNIT_LEVEL_IRO");
    result.text = unitpanel::Localised("UW_UNIT_LEVEL_DRO");
  }
  else if (name == "subunit_name")
  {
    result.title = unitpanel::Localised("UW_SUBUNITNAMES_IRO");
    result.text = unitpanel::Localised("UW_SUBUNITNAMES_DRO");
  }
  else if (name == "subunit_amount")
  {
    // A brigade shows its strength against its maximum. A ship or wing gets one of two texts: a
    // ratio of 0.99 reads as hurt, 1 as fit.
    if (subUnit->IsRegiment())
    {
      LocalisedText text = GetText(TEXT_TAG, "UW_STR_AND_MAX_IRO");
      text.SetArgument("VALUE", unitpanel::SubUnitStrengthText(*subUnit));
      text.SetArgument("MAX", FormatManpower(subUnit->GetMaxManpowerStrength()));
      result.title = text.ToString(GetDisplayGrammar());
    }
    else
      result.title = unitpanel::Localised(subUnit->GetStrengthRatio() < CFixedPoint::One() ? "UW_HURT" : "UW_ALL_FIT");
  }
  else if (name == "unit_cw_strip")
    result.title = unitpanel::Localised("UNIT_COMBAT_WIDTH") + ": \xA7Y" + unitpanel::Decimals(type.GetCombatWidth(), 1) +
                   "\xA7W\n";
  else
    return;
  // Reached only when a branch above has set a text; the last else returns before it.
  result.number = 0;
  result.flag = 1;
}

void CSubUnitEntry::Choose()
{
  CSubUnit* subUnit = GetSubUnit();
  if (subUnit == nullptr || CBrigadeView::FindOpen(m_Controller, m_SubUnit) != nullptr)
    return;
  m_Controller.AddUpdateable(std::make_unique<CBrigadeView>(*subUnit, &m_Controller));
}

void CSubUnitEntry::OnPress()
{
  // The press matters only when the controller is an in-game screen with a browser view; otherwise
  // it does nothing.
  if (auto* screen = dynamic_cast<CInGameScreen*>(&m_Controller))
    if (COOBBrowserView* browser = screen->GetOOBBrowserView())
      browser->BeginDragSubUnit(GetSubUnit());
}

void CSubUnitEntry::OnUpgradeButton()
{
  // The button goes dead before the panel is asked to open its list, and CloseUpgrade brings it
  // back.
  if (GetWindow() != nullptr)
    EnableButton(GetWindow()->GetButton("upgrade_button"), false);
  if (m_Panel != nullptr)
    m_Panel->OpenUpgradeWindow(*this);
}

void CSubUnitEntry::CloseUpgrade()
{
  EnableUpgradeButton();
  if (m_Panel != nullptr)
    m_Panel->CloseUpgradeWindow(m_SubUnit);
}

// The box has already changed when this runs, so its present state is what the command carries.
// The wing itself is not touched here.
void CSubUnitEntry::OnNuclearOption()
{
  const CSubUnit* subUnit = GetSubUnit();
  const CCheckBox* box = FindCheckBox(GetWindow(), "nuke_option");
  CSession* session = m_Controller.GetSession();
  if (box != nullptr && session != nullptr)
    session->PostCommand(std::make_unique<CToggleNuclearOptionCommand>(subUnit, box->IsChecked()));
}

void CSubUnitEntry::EnableUpgradeButton()
{
  if (GetWindow() != nullptr)
    EnableButton(GetWindow()->GetButton("upgrade_button"), true);
}
