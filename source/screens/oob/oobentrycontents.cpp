/*
 * Writes the state of a unit, or of a dragged sub-unit, into the widgets of a browser row, each
 * found by its name in the window. FillOOBUnitEntryWindow sets the plate and the name when a row
 * is bound and then calls UpdateOOBEntryDetails, which also serves alone to refresh the rest.
 * Nothing is kept between calls: each pass reads the unit afresh and shows or hides elements by
 * its kind, because a pooled window may last have shown a unit of another kind. The small helpers
 * skip widgets that the window lacks.
 */
#include "screens/oob/oobentrycontents.h"

#include "commands/unitordercommands.h"
#include "core/fixedpoint.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "orders/order.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/unitpanel/unitactivity.h"
#include "screens/unitpanel/unitfigures.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <array>

namespace
{
// Paired by index with the flags in WriteFlags, so both lists must keep the same order.
constexpr std::array<const char*, 5> FLAG_BOXES = {"prio_checkbox", "reinf_checkbox", "upgrade_checkbox",
                                                   "walhalla_checkbox", "scorched_earth"};
// Paired by index with the values in WriteMission: stat_sa takes the soft attack, stat_sup the
// suppression.
constexpr std::array<const char*, 7> STAT_BOXES = {"stat_sa", "stat_ha", "stat_aa", "stat_def",
                                                   "stat_tg", "stat_ad", "stat_sup"};

// Tries the widget kinds in turn and returns the first that has the name, so an icon wins over a
// button of the same name. A null window or an unknown name gives null, which Show and Frame take
// as nothing to do.
CGuiObject* Element(const CFixedWindow* window, const char* name)
{
  if (window == nullptr)
    return nullptr;
  if (CGuiObject* icon = window->GetIcon(name))
    return icon;
  if (CGuiObject* box = window->GetCheckBox(name))
    return box;
  if (CGuiObject* button = window->GetButton(name))
    return button;
  if (CGuiObject* text = window->GetInstantTextBox(name))
    return text;
  return window->GetTextBox(name);
}

// Touches the element only when its visibility differs, since this runs on every refresh of a row.
void Show(const CFixedWindow* window, const char* name, bool show)
{
  if (CGuiObject* element = Element(window, name); element != nullptr && element->IsVisible() != show)
    ShowElement(element, show);
}

void Frame(const CFixedWindow* window, const char* name, int32_t frame)
{
  if (CGuiObject* element = Element(window, name))
    element->SetFrame(frame);
}

// The layout's named position, given to the icon.
void Place(const CFixedWindow* window, const char* name, const char* position)
{
  CIcon* icon = window != nullptr ? window->GetIcon(name) : nullptr;
  // Null when the icon or the GUI is absent or the name is no position type; the icon then stays
  // where it was.
  const auto* place =
      icon != nullptr && g_Gui != nullptr ? dynamic_cast<const CPositionType*>(g_Gui->GetType(position)) : nullptr;
  if (place != nullptr)
    icon->SetPosition(PackPosition(place->GetPosition().x, place->GetPosition().y));
}

// The row's observers on these boxes post toggle commands. Writing the unit's state must not act
// like a click of the player, hence the silent calls.
void Tick(const CFixedWindow* window, const char* name, bool on)
{
  if (auto* box = window != nullptr ? dynamic_cast<CCheckBox*>(window->GetCheckBox(name)) : nullptr)
  {
    if (on)
      box->SetSilently();
    else
      box->ClearSilently();
  }
}

// The unit's own sub-units, not its children's.
bool HasSubUnitType(const CUnit& unit, bool (CSubUnitDefinition::*flag)() const)
{
  // The member pointer picks the test, such as IsNuclear. The first sub-unit that passes ends the
  // search; a unit without sub-units gives false.
  for (const auto& subUnit : unit.GetSubUnits())
    if ((subUnit->GetDefinition().*flag)())
      return true;
  return false;
}

void WriteFlags(const CFixedWindow* window, const CUnit& unit)
{
  const bool army = unit.GetUnitKind() == CUnit::KIND_ARMY;
  for (const char* box : FLAG_BOXES)
    Show(window, box, army);
  // The boxes are hidden by now, so old ticks may stay: they are written again when the row next
  // shows an army.
  if (!army)
    return;
  const std::array<EUnitFlag, 5> flags = {UNIT_FLAG_PRIORITIZED, UNIT_FLAG_REINFORCE, UNIT_FLAG_UPGRADE,
                                          UNIT_FLAG_VICTORY_OR_WALHALLA, UNIT_FLAG_SCORCHED_EARTH};
  for (size_t index = 0; index < flags.size(); ++index)
    Tick(window, FLAG_BOXES[index], GetUnitFlag(unit, flags[index]));
}

void WriteKindIcons(const CFixedWindow* window, const CUnit& unit)
{
  const CUnit::EKind kind = unit.GetUnitKind();
  const auto supplies = [window](const char* ammo, const char* fuel, bool shown)
  {
    if (shown)
    {
      Place(window, "ammo_icon", ammo);
      Place(window, "fuel_icon", fuel);
    }
    Show(window, "ammo_icon", shown);
    Show(window, "fuel_icon", shown);
  };
  const auto nuke = [window](bool carries, const char* position)
  {
    Frame(window, "nuke_icon", carries ? 1 : 2);
    Place(window, "nuke_icon", position);
    // A row rebound from a kind that hides the icon shows it again.
    Show(window, "nuke_icon", true);
  };
  const bool navy = kind == CUnit::KIND_NAVY;
  if (navy)
  {
    Place(window, "ammostore1_icon", "navy_ammostore1_posType");
    Place(window, "ammostore2_icon", "navy_ammostore2_posType");
  }
  Show(window, "ammostore1_icon", navy);
  Show(window, "ammostore2_icon", navy);
  switch (kind)
  {
  case CUnit::KIND_THEATRE:
    supplies("theatre_ammo_posType", "theatre_fuel_posType", true);
    // A theatre looks for either nuclear type, a navy only for the carrier and an air unit only
    // for the nuclear one. A weapon held by a child alone does not light the theatre's icon.
    nuke(HasSubUnitType(unit, &CSubUnitDefinition::IsNuclear) ||
             HasSubUnitType(unit, &CSubUnitDefinition::IsNuclearCarrier),
         "theatre_nuke_posType");
    break;
  case CUnit::KIND_DIVISION:
    supplies("division_ammo_posType", "division_fuel_posType", true);
    Show(window, "nuke_icon", false);
    break;
  case CUnit::KIND_NAVY:
    supplies("navy_ammo_posType", "navy_fuel_posType", true);
    nuke(HasSubUnitType(unit, &CSubUnitDefinition::IsNuclearCarrier), "navy_nuke_posType");
    break;
  case CUnit::KIND_AIR:
    supplies("air_ammo_posType", "air_fuel_posType", true);
    nuke(HasSubUnitType(unit, &CSubUnitDefinition::IsNuclear), "air_nuke_posType");
    break;
  default:
    // Armies end here. The empty position names are never looked up, because icons that are not
    // shown are not placed.
    supplies("", "", false);
    Show(window, "nuke_icon", false);
    break;
  }
  const bool theatre = kind == CUnit::KIND_THEATRE;
  if (theatre)
  {
    const bool agent = unit.FindTopAIUnit() != nullptr;
    Tick(window, "ai_chkbox", agent);
    Frame(window, "ai_chkbox", agent ? 2 : 1);
  }
  Show(window, "ai_chkbox", theatre);
  // The percentage is itself the frame number: 2 of 3 objectives held shows frame 66. Since -1
  // stands both for another kind and for a theatre without objectives, the kind is tested first.
  const int32_t held = theatre ? oob::ObjectivesHeldPercent(unit) : -1;
  if (!theatre)
    Show(window, "objective_progress", false);
  else if (held < 0)
    Frame(window, "objective_progress", 0);
  else
  {
    Show(window, "objective_progress", true);
    Frame(window, "objective_progress", held);
  }
}

void WriteMission(const CFixedWindow* window, const CUnit& unit)
{
  const CUnit::EKind kind = unit.GetUnitKind();
  const bool division = kind == CUnit::KIND_DIVISION;
  // Left null for the other kinds even if such a unit has an order, so the one test below also
  // hides the box for them.
  const COrder* order = kind == CUnit::KIND_NAVY || kind == CUnit::KIND_AIR ? unit.GetOrder() : nullptr;
  if (order != nullptr)
    SetElementText(window, "order_box", order->GetName());
  Show(window, "order_box", order != nullptr);
  if (division)
  {
    const CSubUnitDefinition& type = unit.GetAggregateType();
    const std::array<CFixedPoint, 7> values = {type.GetSoftAttack(),   type.GetHardAttack(), type.GetAirAttack(),
                                               type.GetDefensiveness(), type.GetToughness(), type.GetAirDefence(),
                                               type.GetSuppression()};
    for (size_t index = 0; index < values.size(); ++index)
      SetElementText(window, STAT_BOXES[index], unitpanel::Decimals(values[index], 0));
  }
  for (const char* box : STAT_BOXES)
    Show(window, box, division);
}
} // namespace

namespace oob
{
void FillOOBUnitEntryWindow(CFixedWindow* window, const CUnit& unit)
{
  constexpr std::array<const char*, 5> PLATES = {"GFX_oob_unit_plate_theater", "GFX_oob_unit_plate_army_small",
                                                 "GFX_oob_unit_plate_division", "GFX_oob_unit_plate_naval_small",
                                                 "GFX_oob_unit_plate_air_small"};
  if (window == nullptr)
    return;
  // The kind's number indexes PLATES, so that list must follow the order of CUnit::EKind. A number
  // past its end leaves the plate as it was.
  const auto kind = static_cast<size_t>(unit.GetUnitKind());
  if (CButton* plate = window->GetButton("drag_button"); plate != nullptr && kind < PLATES.size())
  {
    plate->SetSpriteType(CString(PLATES[kind]));
    ShowElement(plate, true);
  }
  // The literal is split because a hex escape swallows every hex digit after it: written together,
  // the F would become part of the escape instead of a letter of its own.
  SetElementText(window, "unit_name", CString("\xA7" "F") + unit.GetName());
  UpdateOOBEntryDetails(window, unit);
}

// Writes the name and the counter alone; whatever else the window shows is left as the caller set
// it.
void FillOOBSubUnitEntryWindow(CFixedWindow* window, const CSubUnit& subUnit)
{
  if (window == nullptr)
    return;
  SetElementText(window, "unit_name", CString("\xA7" "F") + subUnit.GetName());
  unitpanel::WriteSubUnitCounter(window, subUnit);
  Show(window, "counter_type", true);
  Show(window, "counter_size", true);
}

// Leaves the plate's frame alone, since the row uses it to mark selection and valid drop targets.
void UpdateOOBEntryDetails(CFixedWindow* window, const CUnit& unit)
{
  if (window == nullptr)
    return;
  WriteFlags(window, unit);
  unitpanel::WriteStrengthBars(window, unit);
  WriteKindIcons(window, unit);
  WriteMission(window, unit);
  Frame(window, "unit_activity", unitpanel::ActivityFrame(unit));
  unitpanel::WriteCounter(window, unit);
  Show(window, "counter_type", true);
  Show(window, "counter_size", true);
}

// Control decides, not ownership: a conquered province counts, an own province under foreign
// control does not. Without a game state no province counts, and the result is 0, not -1.
int32_t ObjectivesHeldPercent(const CUnit& unit)
{
  const std::vector<CObjective>& objectives = unit.GetPlan().GetObjectives();
  if (objectives.empty())
    return -1;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  int64_t held = 0;
  for (const CObjective& objective : objectives)
  {
    const CProvince* province = state != nullptr ? state->GetProvince(objective.GetProvince()) : nullptr;
    if (province != nullptr && province->GetController() == unit.GetOwner())
      ++held;
  }
  const int64_t count = static_cast<int64_t>(objectives.size());
  // Works in whole thousandths and rounds down twice: 2 of 3 gives 2000000 / 3000 = 666, then
  // 66600000 / 1000 / 1000 = 66. All held gives 1000 and then 100. The empty list has already
  // returned, so the divisor is not zero.
  const int64_t progress = held * 1000 * 1000 / (count * 1000);
  return static_cast<int32_t>(progress * 100000 / 1000 / 1000);
}
} // namespace oob
