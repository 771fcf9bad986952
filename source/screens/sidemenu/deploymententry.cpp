/*
 * Runs one row of the deployment lists, which stands for a group of like items held by id. The
 * constructor takes the first item and sets the look from it; the menu then adds further items,
 * renames the group and calls Update for the count. A click flips the flags of items at the
 * group's end and leaves a mark, which the menu collects to rebuild its lists. Name, button state
 * and tooltip all follow the first item.
 */
#include "screens/sidemenu/deploymententry.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/building.h"
#include "graphics/unitavatar.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "ingame/ingameidler.h"
#include "scene/graphics.h"
#include "screens/elements.h"
#include "screens/unitpanel/unitfigures.h"
#include "state/currentgamestate.h"
#include "state/gamestate.h"
#include "system/keyboard.h"
#include "text/localisedtext.h"
#include "types/countrytag.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <string>

namespace
{
CGui* GuiOf(const CInGameIdler* controller) { return controller != nullptr ? controller->GetGui() : nullptr; }

CString Localise(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// Null for a building deployment as well as for a null item, so callers can use it to tell unit
// rows from the rest.
const CUnit* UnitOf(const CDeployment* item)
{
  const auto* unit = dynamic_cast<const CUnitDeployment*>(item);
  return unit != nullptr ? unit->GetUnit() : nullptr;
}

// The date and the define's whole days.
CTorDate After(const CTorDate& date, EMilitaryDefine define)
{
  CTorDate arrival = date;
  // The define is in thousandths and the division drops the fraction: 30900 raw adds 30 days.
  arrival.AddDays(GetDefine(define).GetRaw() / 1000);
  return arrival;
}

CTorDate Today()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

// value × 1000 / divisor in 64 bits.
CFixedPoint Ratio(CFixedPoint value, CFixedPoint divisor)
{
  // 2.500 by 4.000 is 2500 × 1000 / 4000 = 625 raw, or 0.625. The widening comes before the
  // multiplication, since a raw value above 2147483 times 1000 no longer fits 32 bits.
  return CFixedPoint::FromRaw(CFixedPoint::Wrap(int64_t{value.GetRaw()} * 1000 / divisor.GetRaw()));
}

CFixedPoint Product(CFixedPoint a, CFixedPoint b)
{
  // Multiplying two thousandths gives millionths, so one factor of 1000 is taken out again: 3000 ×
  // 625 / 1000 = 1875 raw, or 1.875.
  return CFixedPoint::FromRaw(CFixedPoint::Wrap(int64_t{a.GetRaw()} * b.GetRaw() / 1000));
}
} // namespace

CDeploymentEntry::CDeploymentEntry(CInGameIdler* controller, const CDeployment& first)
    : CStandardlistboxItem(GuiOf(controller), 0, TEMPLATE), m_SelectObserver(this, &CDeploymentEntry::Select),
      m_Controller(controller)
{
  // Must come before the Update at the end, which reads the count and the first item from this
  // list.
  m_Items.push_back(first.GetId());
  CFixedWindow* window = GetWindow();
  if (window != nullptr)
  {
    if (CButton* select = window->GetButton("select"))
      select->AddObserver(&m_SelectObserver);
    const auto* building = dynamic_cast<const CBuildingDeployment*>(&first);
    SetElementText(window, "name", building != nullptr ? CString(building->GetCount()) + " " + first.GetName()
                                                        : first.GetName());
    if (const CUnit* unit = UnitOf(&first))
    {
      const CString sprite = "GFX_counter_" + unitavatar::GetCounterSubUnitKey(*unit, 10);
      const CGraphics* graphics = GuiOf(controller) != nullptr ? GuiOf(controller)->GetGraphics() : nullptr;
      // If the sprite is not defined, both counter icons keep what the template gave them.
      if (graphics != nullptr && graphics->FindSpriteType(sprite) != nullptr)
      {
        if (CIcon* type = window->GetIcon("counter_type"))
          type->SetSpriteType(sprite);
        // Frames are counted from 1, so a size value of 0 shows the first frame.
        if (CIcon* size = window->GetIcon("counter_size"))
          size->SetFrame(unitpanel::CounterSizeSymbols(*unit) + 1);
      }
      // Land units keep the template's plate.
      if (CButton* select = window->GetButton("select"); select != nullptr && (unit->IsAir() || unit->IsNavy()))
        select->SetSpriteType(unit->IsAir() ? "deployment_plate_air" : "deployment_plate_naval");
    }
    else
    {
      ShowElement(window->GetIcon("counter_type"), false);
      ShowElement(window->GetIcon("counter_size"), false);
    }
  }
  // Set before Update, which compares this date with today's. An item that is not in the pool
  // leaves it at its default.
  if (first.IsInPool())
    m_AvailableFrom = After(first.GetDate(), first.IsUnitDeployment() ? DEFINE_MILITARY_UNIT_BACKTOPOOL_TIME
                                                                       : DEFINE_MILITARY_BUILDING_REDEPLOYMENT_TIME);
  Update();
}

CDeploymentEntry::~CDeploymentEntry()
{
  CFixedWindow* window = GetWindow();
  // The observer is a member of this row, so it must leave the button while the window still
  // exists; a window the GUI no longer knows is not touched.
  if (window != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(window))
    if (CButton* select = window->GetButton("select"))
      select->RemoveObserver(&m_SelectObserver);
}

// Looks at the front id alone: once that item is gone this is null, even if later items of the
// group remain.
CDeployment* CDeploymentEntry::First() const
{
  return m_Items.empty() ? nullptr : dynamic_cast<CDeployment*>(IdRegistry::Find(m_Items.front()));
}

// Can be shorter than GetItemCount, which also counts ids whose items have gone.
std::vector<CDeployment*> CDeploymentEntry::GetItems() const
{
  std::vector<CDeployment*> items;
  for (const CID& id : m_Items)
    if (auto* item = dynamic_cast<CDeployment*>(IdRegistry::Find(id)))
      items.push_back(item);
  return items;
}

// Changes no text; the shown count and name follow with Update and RenameGroup.
void CDeploymentEntry::AddItem(const CDeployment& item) { m_Items.push_back(item.GetId()); }

CString CDeploymentEntry::GetGroupName(const CString& unitName)
{
  const std::string name(unitName.GetCharPtr());
  const size_t space = name.find(' ');
  // A name without a space is kept whole: "Garrison" gives "Garrison Group".
  return CString((space == std::string::npos ? name : name.substr(space + 1)).c_str()) + " Group";
}

void CDeploymentEntry::RenameGroup()
{
  const CUnit* unit = UnitOf(First());
  // Building rows leave here and keep the name set by the constructor.
  if (unit == nullptr)
    return;
  SetElementText(GetWindow(), "name", m_Items.size() > 1 ? GetGroupName(unit->GetName()) : unit->GetName());
}

void CDeploymentEntry::Update()
{
  CFixedWindow* window = GetWindow();
  SetElementText(window, "number_of_deployments", CString(static_cast<int32_t>(m_Items.size())));
  const CDeployment* first = First();
  // The button is enabled on the arrival day itself, not the day after. Building rows are not
  // touched.
  if (window != nullptr && first != nullptr && first->IsUnitDeployment())
    EnableButton(window->GetButton("select"), !(Today() < m_AvailableFrom));
}

void CDeploymentEntry::Select()
{
  CKeyboard* keyboard = m_Controller != nullptr ? m_Controller->GetKeyboard() : nullptr;
  const bool shift = keyboard != nullptr && keyboard->IsShiftDown();
  const bool ctrl = keyboard != nullptr && keyboard->IsCtrlDown();
  std::vector<CDeployment*> items = GetItems();
  // Shift wins when both keys are down. With 7 items, Shift takes 5; with 3 it takes all 3. A
  // plain click asks for one even from an empty group, which the loop's second bound catches.
  const size_t count = shift ? std::min<size_t>(SHIFT_STEP, items.size()) : ctrl ? items.size() : 1;
  for (size_t done = 0; done < count && done < items.size(); ++done)
  {
    // Counts from the back: of 7 items, Shift flips indices 6 down to 2, so the first item, which
    // names the row, goes last.
    CDeployment* item = items[items.size() - 1 - done];
    // The flag decides which of the two lists the item joins at the next rebuild.
    item->SetFlag(!item->GetFlag());
  }
  // Only marked here, because a rebuild deletes the rows, including this one while its click is
  // still being handled.
  m_SelectionChanged = true;
}

// Reading clears the mark, so one click is reported once.
bool CDeploymentEntry::TakeSelectionChanged()
{
  const bool changed = m_SelectionChanged;
  m_SelectionChanged = false;
  return changed;
}

SToolTipText CDeploymentEntry::BuildTooltip() const
{
  SToolTipText tooltip;
  const CDeployment* first = First();
  if (first == nullptr)
    return tooltip;
  const CUnit* unit = UnitOf(first);
  // The manpower part is for land units; ships and aircraft go straight to the arrival line.
  if (unit != nullptr && unit->IsArmy())
  {
    CFixedPoint required;
    CFixedPoint toFill;
    for (const auto& subUnit : unit->GetSubUnits())
    {
      tooltip.title += CString("\xA3") + subUnit->GetDefinition().GetKey() + " " + subUnit->GetName() + "\n";
      const CFixedPoint cost = subUnit->GetDefinition().GetBuildCostManpower();
      const CFixedPoint strength = subUnit->GetManpowerStrength();
      const CFixedPoint maximum = subUnit->GetMaxManpowerStrength();
      // Splits the build cost by strength: a cost of 4.000 at strength 7.500 of 10.000 adds 3.000
      // here and 1.000 to the amount still to fill.
      required += Product(cost, Ratio(strength, maximum));
      toFill += Product(cost, Ratio(maximum - strength, maximum));
    }
    const CCountry* player = m_Controller != nullptr ? m_Controller->GetPlayerTag().GetCountry() : nullptr;
    const CFixedPoint manpower = player != nullptr ? player->GetManpower() : CFixedPoint();
    // Red only when the country has less than the amount; an exact match is green. Without a
    // player the manpower counts as zero.
    const auto colour = [&manpower](CFixedPoint amount) { return CString(manpower < amount ? "\xA7R" : "\xA7G"); };
    tooltip.title += Localise("MP_REQUIRED") + colour(required) + CString(required, 2) + "\xA7W ";
    if (!first->IsInPool())
      tooltip.title += Localise("INPOOL");
    tooltip.title += "\n" + Localise("MP_REQUIRED_FILL") + colour(toFill) + CString(toFill, 2) + "\xA7W\n";
    tooltip.text += Localise("INITIAL_UNIT_PCT") + "\xA7Y" +
                    CString(GetDefine(DEFINE_MILITARY_INITIAL_UNIT_MANPOWER_STRENGTH), 2) + "%\xA7W";
  }
  if (first->IsInPool())
  {
    LocalisedText arrival = GetText(TEXT_TAG, "BUILDING_ARRIVAL");
    const bool isUnit = first->IsUnitDeployment();
    // Uses the same define as the constructor, so the date shown agrees with the one that unlocks
    // the button.
    arrival.SetArgument("DATE", After(first->GetDate(), isUnit ? DEFINE_MILITARY_UNIT_BACKTOPOOL_TIME
                                                               : DEFINE_MILITARY_BUILDING_REDEPLOYMENT_TIME)
                                    .ToDisplayText(false, true));
    // A unit's date is added below its manpower lines; a building has none, so the date is its
    // whole title.
    if (isUnit)
      tooltip.title += "\n" + arrival.ToString(GetDisplayGrammar());
    else
      tooltip.title = arrival.ToString(GetDisplayGrammar());
  }
  return tooltip;
}
