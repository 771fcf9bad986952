/*
 * Shows one selected unit in a window that has a compact layout for a selection of several units
 * and a full one for a single unit. Refresh compares the selection count with the count last shown
 * and lets SetLayout replace the window when the layout has to change, then writes the current
 * figures. Buttons are bound anew for each window. The player's actions leave as commands posted
 * to the session or as calls on the in-game controller, and do not change the unit here. The unit
 * is resolved at each use, since it may be gone.
 */
#include "screens/unitpanel/unitview.h"

#include "combat/battletext.h"
#include "commands/disbandcommands.h"
#include "commands/unitcommands.h"
#include "commands/unitordercommands.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guiobject.h"
#include "gui/icon.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "map/provincetemplate.h"
#include "net/session.h"
#include "orders/order.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/unitpanel/leaderassignmentpanel.h"
#include "screens/unitpanel/objectivespane.h"
#include "screens/unitpanel/singleunitpanel.h"
#include "screens/unitpanel/unitactivity.h"
#include "screens/unitpanel/unitfigures.h"
#include "screens/unitpanel/unitselection.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "text/localisedtext.h"
#include "types/flagshield.h"
#include "unit/unitbase.h"
#include "unit/unittexts.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using unitpanel::Decimals;
using unitpanel::Localised;

// A missing window or icon is passed over, so callers need not check which elements a layout has.
void SetIconFrame(const CFixedWindow* window, const char* name, int32_t frame)
{
  if (CIcon* icon = window != nullptr ? window->GetIcon(name) : nullptr)
    icon->SetFrame(frame);
}

// The name of the province, or nothing without one.
CString ProvinceName(const CProvince* province) { return province != nullptr ? province->GetName() : CString(); }

// The unit's location as the views name it: an air unit on a carrier adds the carrier's name.
CString LocationText(const CUnit& unit)
{
  CString text = ProvinceName(unit.GetLocation());
  if (const auto* carrier = dynamic_cast<const CUnitBaseCarrier*>(unit.GetBase()))
    text = text + " (\xA7Y " + carrier->GetShip().GetName() + "\xA7W)";
  return text;
}

// A speed with no decimals when whole, else with two.
CString SpeedText(CFixedPoint speed) { return Decimals(speed, speed.GetRaw() % 1000 == 0 ? 0 : 2); }

CString SupplyOrigin(const CUnit& unit)
{
  const CString label = Localised("SUPPLIED_FROM");
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (unit.IsArmy())
  {
    const CProvince* source = nullptr;
    if (const CUnit* carrier = unit.GetTransportingUnit())
      source = carrier->GetBase() != nullptr ? carrier->GetBase()->GetProvince() : nullptr;
    else if (const CProvince* location = unit.GetLocation(); location != nullptr && state != nullptr)
      source = state->GetProvince(location->GetSupplierProvince());
    const CCountry* country = unit.GetOwner().GetCountry();
    if (source != nullptr && country != nullptr && country->IsFriend(source->GetController(), false))
      return label + " " + source->GetName();
    return label + " ???";
  }
  const CProvince* base = nullptr;
  if (const auto* carrier = dynamic_cast<const CUnitBaseCarrier*>(unit.GetBase()))
  {
    const CUnit* fleet = carrier->GetShip().GetUnit();
    base = fleet != nullptr && fleet->GetBase() != nullptr ? fleet->GetBase()->GetProvince() : nullptr;
  }
  else if (unit.GetBase() != nullptr)
    base = unit.GetBase()->GetProvince();
  if (base == nullptr)
    return label + " ???";
  return label + " " + base->GetName() + "(" + Decimals(unit.GetAggregateType().GetRange(), 0) + "km)";
}
} // namespace

// The base row has no window: the view keeps its own, which a change of layout replaces.
CUnitView::CUnitView(const CUnit& unit, CInGameIdler& owner, bool single)
    : CUnitViewBaseEntry(nullptr, 0, CString()), m_Unit(&unit), m_Owner(owner), m_SingleLayout(single)
{
  // The compact window comes first; SetLayout below replaces it when the selection count calls for
  // the other layout.
  if (CGui* gui = owner.GetGui())
    m_Window = gui->CreateWindow(COMPACT_TEMPLATE);
  BindLayout();
  SetLayout(owner.GetSelectionCount());
  Refresh();
}

CUnitView::~CUnitView()
{
  // The leader panel goes before the window and the bindings of the view that opened it.
  m_LeaderPanel.reset();
  // The window is the manager's: killed here only while the manager still knows it.
  if (m_Window != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(m_Window))
    DestroyWindow();
  // Covers the case in which DestroyWindow was not called because the manager no longer knew the
  // window.
  m_Bindings.DetachAll(g_Gui);
}

void CUnitView::Show()
{
  CUnitViewBaseEntry::Show();
  if (m_Window != nullptr)
    m_Window->Show();
  // Refresh returns at once for a hidden view, so it has to follow the calls that show it.
  Refresh();
}

void CUnitView::ShowFrame()
{
  CUnitViewBaseEntry::ShowFrame();
  if (m_Window != nullptr)
    m_Window->ShowFrame();
}

void CUnitView::Hide()
{
  CUnitViewBaseEntry::Hide();
  if (m_Window != nullptr)
    m_Window->Hide();
}

void CUnitView::HideFrame()
{
  CUnitViewBaseEntry::HideFrame();
  if (m_Window != nullptr)
    m_Window->HideFrame();
}

void CUnitView::SetScope(const CString& scope)
{
  if (m_Window != nullptr)
    m_Window->SetScope(scope);
}

void CUnitView::SetPosition(uint32_t packed)
{
  if (m_Window != nullptr)
    m_Window->SetPosition(packed);
}

void CUnitView::SetDepth(float depth)
{
  // Kept even without a window, because SetLayout gives this depth to the window it creates.
  m_Depth = depth;
  if (m_Window != nullptr)
    m_Window->SetDepth(depth);
}

void CUnitView::DestroyWindow()
{
  // The typed name lives in the edit box, so it has to be read before the window is killed. This
  // is how closing the full layout commits a rename.
  if (m_Window != nullptr && m_SingleLayout)
    PostRename();
  m_Bindings.DetachAll(g_Gui);
  if (m_Window != nullptr)
    m_Window->KillWindow();
  // With the pointer cleared, later calls to show, move or measure the view do nothing or return
  // 0.
  m_Window = nullptr;
}

uint32_t CUnitView::GetSize() const
{
  if (m_Window == nullptr)
    return 0;
  const CPoint<int16_t> size = m_Window->GetWindowSize();
  return PackPosition(size.x, size.y);
}

uint32_t CUnitView::GetPosition() const { return m_Window != nullptr ? m_Window->GetPosition() : 0; }

void CUnitView::SetParentObject(C2dObject* parent)
{
  if (m_Window != nullptr)
    m_Window->SetParentObject(parent);
}

C2dObject* CUnitView::GetParentObject() const { return m_Window != nullptr ? m_Window->GetParentObject() : nullptr; }

void CUnitView::BringToFront()
{
  if (m_Window != nullptr)
    m_Window->BringToFront();
}

bool CUnitView::Contains(const CGuiObject* object) const { return m_Window != nullptr && m_Window->Contains(object); }

void CUnitView::PostRename()
{
  // Needs an existing window; the caller checks it. The name is trimmed, and an empty or unchanged
  // one posts nothing, so closing the view without typing sends no command.
  CUnit* unit = m_Unit.Resolve();
  CEditBox* box = GetWindow()->GetEditBox("unitname");
  if (unit == nullptr || box == nullptr)
    return;
  const CString typed = CString(box->GetText()).Trim();
  if (typed.IsEmpty() || typed == unit->GetName())
    return;
  if (CSession* session = m_Owner.GetSession())
    session->PostCommand(std::make_unique<CRenameUnitCommand>(unit, typed));
}

void CUnitView::BindLayout()
{
  // The old bindings are dropped before the new ones are made. m_SingleLayout and the window must
  // already match, since the flag decides which buttons are looked up.
  m_Bindings.DetachAll(g_Gui);
  CFixedWindow* window = GetWindow();
  m_Bindings.Attach(window, "remove_unit_from_selection_button", m_Remove);
  if (m_SingleLayout)
  {
    m_Bindings.Attach(window, "cancel_order_button", m_CancelOrder);
    m_Bindings.Attach(window, "leader_button", m_Leader);
    m_Bindings.Attach(window, "unit_location_button", m_Location);
  }
  else
    m_Bindings.Attach(window, "only_unit_from_selection_button", m_OnlyThis);
}

void CUnitView::SetLayout(int32_t count)
{
  const CUnit* unit = m_Unit.Resolve();
  CGui* gui = m_Owner.GetGui();
  CFixedWindow* old = GetWindow();
  // The window is replaced when the count crosses between one and two: from 3 to 1 builds the full
  // layout, from 1 to 2 the compact one, while 2 to 5 keeps the window. The old count is
  // m_ShownCount, so it must not be updated before this test.
  const bool full = count < 2 && m_ShownCount > 1;
  const bool compact = count >= 2 && m_ShownCount <= 1;
  if ((full || compact) && gui != nullptr)
  {
    // Parent and position are read from the old window while it still exists; the new one takes
    // them over.
    C2dObject* parent = GetParentObject();
    const uint32_t position = old != nullptr ? old->GetPosition() : 0;
    m_Bindings.DetachAll(gui);
    if (old != nullptr)
    {
      old->Hide();
      old->KillWindow();
    }
    m_SingleLayout = full;
    m_Window = gui->CreateWindow(full ? FULL_TEMPLATE : COMPACT_TEMPLATE);
    CFixedWindow* window = m_Window;
    if (window != nullptr)
    {
      window->SetDepth(m_Depth);
      if (parent != nullptr)
        window->SetParentObject(parent);
      // Position 0 counts as unknown for the compact layout, which then stays where its template
      // puts it. The full layout takes the old position when it has a parent.
      if (compact && position != 0)
        window->SetPosition(position);
      else if (full && parent != nullptr)
        window->SetPosition(position);
      // The edit box gets the name here and not in Refresh, which would otherwise overwrite what
      // the player is typing.
      if (full && unit != nullptr)
        if (CEditBox* name = window->GetEditBox("unitname"))
        {
          name->Clear(unit->GetName());
          name->UpdateDisplay();
          name->AddExcludedCharacter('"');
          name->UpdateDisplay();
        }
      if (compact && unit != nullptr)
        SetElementText(window, "unitname", unit->GetName());
    }
    // Has to wait until both the layout flag and the new window are set.
    BindLayout();
  }
  // Written on each call, because a new window has no counter of this unit yet.
  if (unit != nullptr)
    unitpanel::WriteCounter(GetWindow(), *unit);
  // Refresh calls SetLayout as long as the two counts differ, so this also has to be stored when
  // the window stayed the same.
  m_ShownCount = count;
  if (GetWindow() != nullptr && IsShown())
    GetWindow()->Show();
}

void CUnitView::Refresh()
{
  CFixedWindow* window = GetWindow();
  const CUnit* unit = m_Unit.Resolve();
  if (window == nullptr || !IsShown() || unit == nullptr)
    return;
  if (m_Owner.GetSelectionCount() != m_ShownCount)
    SetLayout(m_Owner.GetSelectionCount());
  // SetLayout may have killed the window fetched above, so the pointer is read again.
  window = GetWindow();
  SetElementText(window, "unitstrength", CString("\xA7I") + unitpanel::StrengthText(*unit));
  unitpanel::WriteStrengthBars(window, *unit);
  SetIconFrame(window, "unit_activity", unitpanel::ActivityFrame(*unit));
  // The compact layout has a plain name and location text and ends here; the figures that follow
  // belong to the full layout.
  if (!m_SingleLayout)
  {
    SetElementText(window, "unitname", unit->GetName());
    SetElementText(window, "unit_location", LocationText(*unit));
    return;
  }
  RefreshFull(*unit);
}

void CUnitView::RefreshFull(const CUnit& unit)
{
  CFixedWindow* window = GetWindow();
  const CFixedPoint stockLimit = unit.GetSupplyStockLimit();
  // The frame is the stock as a whole percentage of its limit: raw values 1500 of 6000 give frame
  // 25. The product is taken in 64 bits so that a large stock cannot overflow, and a limit of 0
  // gives frame 0 instead of a division by zero.
  SetIconFrame(window, "ammo_bar",
               stockLimit.GetRaw() > 0
                   ? static_cast<int32_t>(int64_t{unit.GetSupplyStock().GetRaw()} * 100 / stockLimit.GetRaw())
                   : 0);
  // Raw values count thousandths, so a tenth of them is a percentage: a fuel of 0.45 is raw 450
  // and gives frame 45.
  SetIconFrame(window, "fuel_bar", unit.GetFuel().GetRaw() / 10);
  // The icon follows GetSupplies, while the bar above is computed from the stock and its limit.
  // Frame 1 stands for some supplies, 2 for none.
  SetIconFrame(window, "ammo_icon", unit.GetSupplies() != CFixedPoint() ? 1 : 2);
  SetIconFrame(window, "fuel_icon", unit.GetFuel() != CFixedPoint() ? 1 : 2);
  if (CButton* location = window->GetButton("unit_location_button"))
    location->SetText(ProvinceName(unit.GetLocation()));
  if (CIcon* lent = window->GetIcon("exp_force"))
  {
    const CCountryTag& lender = unit.GetExpeditionaryOwner();
    // The flag is set when there is a lender and the icon's sprite can show one; without a lender
    // the icon is hidden below.
    if (auto* shield = lender.IsValid() ? dynamic_cast<IFlagShield*>(lent->GetSprite()) : nullptr)
      shield->SetFlag(lender.GetIndex(), false);
    ShowElement(lent, lender.IsValid());
  }
  if (CIcon* nuke = window->GetIcon("unitstatus_nuke"))
  {
    const bool mission = unit.GetOrder()->GetType() == KEYWORD_NUKE_MISSION;
    // Shown for a nuclear mission or a fleet with a missile submarine, but enabled for the mission
    // alone: such a fleet without the mission shows the icon disabled.
    ShowElement(nuke, mission || (unit.IsNavy() && unit.HasMissileSubmarine()));
    mission ? nuke->Enable() : nuke->Disable();
  }
  SetElementText(window, "supply_origin", SupplyOrigin(unit));
  // The reserve text takes the place of the order's status, whatever the order is.
  if (unit.IsInStrategicReserve())
    SetElementText(window, "order_label", CString("\xA7R") + Localised("MOTHBALLED") + "\xA7W");
  else
    SetElementText(window, "order_label", unit.GetOrder()->GetStatusText());
  if (CIcon* distance = window->GetIcon("unitstatus_distance"))
  {
    // Frame 2 warns that a land unit with a parent is outside headquarters range. A land unit
    // without a parent keeps frame 1, and for ships and wings the icon is disabled.
    distance->SetFrame(unit.IsArmy() && unit.GetParent() != nullptr && unit.IsOutsideHQRange() ? 2 : 1);
    unit.IsArmy() ? distance->Enable() : distance->Disable();
  }
  const CSubUnitDefinition& type = unit.GetAggregateType();
  const std::pair<const char*, CFixedPoint> figures[] = {
      {"softattack", type.GetSoftAttack()}, {"hardattack", type.GetHardAttack()}, {"airattack", type.GetAirAttack()},
      {"defence", type.GetDefensiveness()}, {"toughness", type.GetToughness()},   {"airdefence", type.GetAirDefence()},
      {"suppression", type.GetSuppression()}};
  for (const auto& [name, value] : figures)
    SetElementText(window, name, Decimals(value, 0));
  // The aggregate type gives the top speed and the unit's own factor scales it, so the figure can
  // be below the type's maximum.
  const CFixedPoint speed = type.GetMaximumSpeed() * unit.GetSpeedFactor();
  SetElementText(window, "speed", SpeedText(speed) + Localised("KPH"));
  CFixedPoint attrition;
  // The condition is evaluated first and fills attrition, which the first branch then prints. When
  // it returns false the value is unknown and "?%" appears.
  SetElementText(window, "attrition",
                 unitpanel::LocationAttrition(unit, attrition) ? Decimals(attrition, 0) + "%" : CString("?%"));
  // No unit digs in yet.
  ShowElement(window->GetIcon("unitstatus_dugin"), false);
  // A wholly soft unit gets no warning however low its ratio, since the softness test comes first.
  ShowElement(window->GetIcon("unit_low_equip_strength"),
              unit.GetSoftness() < CFixedPoint::One() && unitpanel::EquipmentRatio(unit) < LOW_EQUIPMENT);
  // The panel is refreshed and then dropped once it is no longer visible. It is destroyed from
  // here, after its own Refresh has returned.
  if (m_LeaderPanel != nullptr)
  {
    m_LeaderPanel->Refresh();
    if (!m_LeaderPanel->IsVisible())
      m_LeaderPanel.reset();
  }
  if (CButton* leader = window->GetButton("leader_button"))
  {
    // A leader whose rank is too low for the unit has his name prefixed with the "§H" colour code.
    if (unit.HasLeader())
      leader->SetText((unit.IsLeaderRankSufficient() ? CString() : CString("\xA7H")) + unit.GetLeader()->GetName());
    else
      leader->SetText(Localised("NO_LEADER"));
    // Checked on each refresh, because combat, a retreat or a move can change the answer while the
    // window is open.
    EnableButton(leader, IsLeaderButtonEnabled(unit));
  }
}

bool CUnitView::IsLeaderButtonEnabled(const CUnit& unit) const
{
  // A lent unit, one in retreat and one in combat cannot change its leader from here.
  if (unit.GetExpeditionaryOwner().IsValid() || unit.IsRetreating() || unit.IsInCombat())
    return false;
  const CProvince* location = unit.GetLocation();
  // A fleet needs a land province as its location, so at sea, or where the location or its
  // template is unknown, the button is disabled.
  if (unit.IsNavy() && (location == nullptr || location->GetTemplate() == nullptr || !location->GetTemplate()->IsLand()))
    return false;
  const CCountry* player = m_Owner.GetPlayerTag().GetCountry();
  // Compares the province's controller with the player's country, not with the unit's owner.
  if (location != nullptr && player != nullptr && player->IsEnemy(location->GetController()))
    return false;
  const CUnit* carrier = unit.GetTransportingUnit();
  // A land unit aboard ships is refused; one carried by something other than a navy unit keeps the
  // button.
  return !(unit.IsArmy() && carrier != nullptr && carrier->IsNavy());
}

void CUnitView::BuildToolTip(SToolTipText& result, const CGuiObject* element)
{
  result = SToolTipText();
  const CUnit* unit = m_Unit.Resolve();
  if (unit == nullptr || element == nullptr)
    return;
  const CString name = element->GetName();
  struct SPair
  {
    const char* element;
    const char* title;
    const char* text;
  };
  // Elements whose tooltip does not depend on the unit: title key and text key, where a null text
  // leaves the title alone. A match returns at once, so a name listed here never reaches the
  // branches below.
  static const SPair FIXED[] = {
      {"only_unit_from_selection_button", "OSELECT_UNIT", "OSELECT_UNIT_DRO"},
      {"cancel_order_button", "CANCEL_CURRENT_ORDER", nullptr},
      {"unit_low_equip_strength", "UNIT_LOW_EQUIPMENT", nullptr},
      {"unit_location_button", "UW_LOC_IRO", nullptr},
      {"remove_unit_from_selection_button", "DESELECT_UNIT", "DESELECT_UNIT_DRO"},
      {"unitname", "UW_UNITNAMES_IRO", "UW_UNITNAMES_DRO"},
      {"suppression", "BUILD_SUP_IRO", "BUILD_SUP_DRO"},
      {"airdefence", "BUILD_AD_IRO", "BUILD_AD_DRO"},
      {"toughness", "BUILD_TOU_IRO", "BUILD_TOU_DRO"},
      {"defence", "BUILD_DEF_IRO", "BUILD_DEF_DRO"},
      {"airattack", "BUILD_AA_IRO", "BUILD_AA_DRO"},
      {"hardattack", "BUILD_HA_IRO", "BUILD_HA_DRO"},
      {"softattack", "BUILD_SA_IRO", "BUILD_SA_DRO"},
  };
  for (const SPair& pair : FIXED)
    if (name == pair.element)
    {
      result.title = Localised(pair.title);
      if (pair.text != nullptr)
        result.text = Localised(pair.text);
      return;
    }
  // The elements below depend on the unit's state. A name that matches none of them leaves the
  // tooltip empty.
  if (name == "order_label")
    result.title = unit->GetOrder()->GetType() == KEYWORD_NONE ? Localised("NO_ORDER") : unit->GetOrder()->GetDescription();
  else if (name == "supply_origin")
  {
    result.title = Localised(unit->IsArmy() ? "UW_SUPPLIES_FROM" : "UW_BASED_FROM");
    result.text = SupplyOrigin(*unit);
  }
  else if (name == "man_bar" || name == "eqp_bar")
    result.title = unitpanel::StrengthBarTooltip(*unit);
  else if (name == "org_bar")
    result.title = unitpanel::OrganisationTooltip(*unit);
  else if (name == "counter_type")
    result.title = unitpanel::CounterTypeTooltip(*unit);
  else if (name == "counter_size")
    unitpanel::CounterSizeTooltip(*unit, result.title, result.text);
  else if (name == "leader_button")
  {
    // The leader's own tooltip replaces title and text together.
    if (unit->HasLeader())
      result = unit->GetLeader()->GetToolTip();
    else
    {
      result.title = Localised("UW_LEADER_BUTTON_IRO");
      result.text = Localised("UW_LEADER_BUTTON_DRO");
    }
  }
  else if (name == "unitstrength")
    result.title = StrengthToolTip(*unit);
  else if (name == "speed")
    result.title = unittexts::GetSpeedTooltip(*unit);
  else if (name == "unit_activity")
    result.title = unitpanel::ActivityTooltip(*unit);
  else if (name == "unitstatus_distance")
    result.title = unitpanel::HeadquartersTooltip(*unit);
  else if (name == "unitstatus_nuke")
  {
    // Without the mission the tooltip stays empty, even though the icon can be on show for a
    // missile submarine.
    if (unit->GetOrder()->GetType() == KEYWORD_NUKE_MISSION)
      result.title = Localised("UW_CARRYING_NUKE");
  }
  else if (name == "exp_force" && unit->GetExpeditionaryOwner().IsValid())
  {
    LocalisedText text = GetText(TEXT_TAG, "UW_XP_FORCE_IRO");
    text.SetArgument("COUNTRY", unit->GetExpeditionaryOwner().GetTag());
    result.title = text.ToString(GetDisplayGrammar());
    result.text = Localised("UW_XP_FORCE_DRO");
  }
  else if (name == "fuel_bar" || name == "fuel_icon")
  {
    LocalisedText text = GetText(TEXT_TAG, "UW_SUPPLY_FUEL");
    // The fraction is turned into a percentage before rounding: 0.45 gives "45".
    text.SetArgument("VAL", Decimals(unit->GetFuel() * 100, 0));
    text.SetArgument("CON", Decimals(unit->GetFuelConsumption(), 2));
    result.title = text.ToString(GetDisplayGrammar());
  }
  else if (name == "ammo_bar" || name == "ammo_icon")
  {
    LocalisedText text = GetText(TEXT_TAG, "UW_SUPPLY_STATUS");
    // VAL is the supply fraction in per cent, while SUP_CURR and SUP_MAX give the stock and its
    // limit as amounts.
    text.SetArgument("VAL", Decimals(unit->GetSupplies() * 100, 0));
    text.SetArgument("CON", Decimals(unit->GetSupplyConsumption(), 2));
    text.SetArgument("SUP_CURR", Decimals(unit->GetSupplyStock(), 2));
    text.SetArgument("SUP_MAX", Decimals(unit->GetSupplyStockLimit(), 2));
    result.title = text.ToString(GetDisplayGrammar());
  }
}

// A land unit gets its total and one line for each sub-unit; for others, sub-units at full
// strength are left out. In both, "£" and the type's key put an inline icon before the name.
CString CUnitView::StrengthToolTip(const CUnit& unit)
{
  CString text;
  if (unit.IsArmy())
  {
    LocalisedText total = GetText(TEXT_TAG, "UW_TOTAL_STR_IRO");
    total.SetArgument("VALUE", FormatManpower(unit.GetTotalMaxManpowerStrength()));
    text = total.ToString(GetDisplayGrammar());
    for (const auto& subUnit : unit.GetSubUnits())
    {
      const CFixedPoint strength = subUnit->GetManpowerStrength();
      const CFixedPoint maximum = subUnit->GetMaxManpowerStrength();
      // Below half is "§H", below the maximum "§Y", and full strength gets no colour. With a
      // maximum of 3, a strength of 1.4 doubles to 2.8 and gives "§H"; 2 doubles to 4 and gives
      // "§Y".
      const char* colour = strength * 2 < maximum ? "\xA7H" : strength < maximum ? "\xA7Y" : "";
      text = text + "\xA3" + subUnit->GetDefinition().GetKey() + " " + subUnit->GetName() + " - " + colour +
             FormatManpower(strength) + "\xA7W/" + FormatManpower(maximum) + "\n";
    }
    return text;
  }
  // Ships and wings below their full strength, coloured by how far below.
  for (const auto& subUnit : unit.GetSubUnits())
  {
    const CFixedPoint strength = subUnit->GetManpowerStrength();
    const CFixedPoint maximum = subUnit->GetMaxManpowerStrength();
    if (!(strength < maximum))
      continue;
    // Strength in thousandths of the maximum, multiplied in 64 bits against overflow. A strength
    // of 0.65 out of 1 gives 650 and "§H", 0.7 gives 700 and "§Y", 0.95 gives 950 and "§I".
    const int64_t permille = maximum.GetRaw() > 0 ? int64_t{strength.GetRaw()} * 1000 / maximum.GetRaw() : 0;
    const char* colour = permille < 660 ? " \xA7H" : permille < 900 ? " \xA7Y" : " \xA7I";
    text = text + "\xA3" + subUnit->GetDefinition().GetKey() + " " + subUnit->GetName() + colour +
           unitpanel::Plain(strength) + "\xA7W\n";
  }
  // No line means that nobody was below full strength, so the "all fit" text stands alone.
  return text.IsEmpty() ? Localised("UW_ALL_FIT") : Localised("UW_FOLLOWING_HURT") + text;
}

void CUnitView::OnRemoveFromSelection()
{
  // The objectives picked so far are sent before the unit leaves the selection, as leaving the mode sends them.
  if (auto* screen = dynamic_cast<CInGameScreen*>(&m_Owner))
    if (CSingleUnitPanel* panel = screen->GetSingleUnitPanel())
      if (CObjectivesPane* pane = panel->FindEntry<CObjectivesPane>(); pane != nullptr && pane->IsInObjectiveMode())
        pane->ToggleObjectiveMode();
  m_Owner.Deselect(m_Unit.Resolve());
}

void CUnitView::OnSelectOnlyThis()
{
  CUnit* unit = m_Unit.Resolve();
  if (unit == nullptr)
    return;
  // The units to keep: this one, or with Ctrl held its whole branch. Unlike SelectOnly, this
  // neither moves the camera nor limits the branch to land units.
  std::vector<CUnit*> keep{unit};
  if (unitpanel::IsBranchRequested(m_Owner))
  {
    keep.clear();
    unitpanel::CollectBranch(*unit, keep);
  }
  // Works on a copy of the list, because deselecting changes the selection that would otherwise be
  // walked.
  std::vector<CSelectable*> selected;
  for (CSelectable* object : m_Owner.GetSelection().GetList())
    selected.push_back(object);
  // An object that is not a unit casts to null, which is never in keep, so it is removed too,
  // through the selection itself instead of Deselect.
  for (CSelectable* object : selected)
    if (std::find(keep.begin(), keep.end(), dynamic_cast<CUnit*>(object)) == keep.end())
    {
      if (auto* other = dynamic_cast<CUnit*>(object))
        m_Owner.Deselect(other);
      else
        m_Owner.GetSelection().Remove(*object);
    }
  // Also adds branch members that were not selected before: with A and B selected and D below A,
  // Ctrl on A's button leaves A and D.
  for (CUnit* member : keep)
    m_Owner.Select(member);
}

void CUnitView::OnCancelOrder()
{
  const CUnit* unit = m_Unit.Resolve();
  CSession* session = m_Owner.GetSession();
  if (unit == nullptr || session == nullptr)
    return;
  // One press posts at most one command. An existing order is replaced by KEYWORD_NONE; the
  // movement of a land unit is cancelled if it has no order, and not while it retreats.
  if (unit->GetOrder()->GetType() != KEYWORD_NONE)
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    const CTorDate today = state != nullptr ? state->GetCurrentDate() : CTorDate();
    // The order's province is where the unit stands: the command asks for one of the map.
    const int32_t province = unit->GetLocation() != nullptr ? unit->GetLocation()->GetId() : 1;
    session->PostCommand(
        std::make_unique<CSetOrderCommand>(unit, KEYWORD_NONE, province, today, today, CID(), CCountryTag()));
  }
  else if (unit->IsArmy() && unit->IsMoving() && !unit->IsRetreating())
    session->PostCommand(std::make_unique<CCancelMovementCommand>(unit));
}

void CUnitView::OpenLeaderSelection()
{
  // The old panel is destroyed before a new one is built, so two never exist at once. When the
  // unit is gone this just closes the panel.
  m_LeaderPanel.reset();
  if (const CUnit* unit = m_Unit.Resolve())
    m_LeaderPanel = std::make_unique<CLeaderAssignmentPanel>(*unit, m_Owner);
}

void CUnitView::OnGotoLocation()
{
  const CUnit* unit = m_Unit.Resolve();
  if (unit != nullptr && unit->GetLocation() != nullptr)
    m_Owner.CenterOnProvinceIndex(unit->GetLocation()->GetId());
}
