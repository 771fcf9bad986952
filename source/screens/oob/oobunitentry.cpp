/*
 * Runs one pooled row of the browser: the unit it shows, its buttons and boxes, and its look while
 * something is dragged. Of the unit it keeps only the id. SetUnit stores that with the depth and
 * marks the row, and the next Update fills the contents window before anything else. Update then
 * follows one kind of drag or, without a drag, shows selection and details. Clicks leave through
 * the handlers: expanding and dragging go to the browser, selection to the in-game owner, and the
 * army flags to the session as commands.
 */
#include "screens/oob/oobunitentry.h"

#include "commands/unitordercommands.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/packedposition.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "province/province.h"
#include "gui/icon.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/oob/oobbrowserview.h"
#include "screens/oob/oobentrycontents.h"
#include "screens/unitpanel/objectivespane.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <iterator>
#include <memory>

namespace
{
// In the order of the box observers in BindObservers, which pairs the two lists by index.
constexpr const char* FLAG_BOXES[] = {"prio_checkbox", "reinf_checkbox", "upgrade_checkbox", "walhalla_checkbox",
                                      "scorched_earth", "ai_chkbox"};
// The id type that names no unit of the order of battle.
constexpr uint32_t NO_UNIT_TYPE = 65534;

CCheckBox* Box(const CFixedWindow* window, const char* name)
{
  return window != nullptr ? dynamic_cast<CCheckBox*>(window->GetCheckBox(name)) : nullptr;
}

// Asks the GUI whether it still holds the object, so that the destructor does not touch a window
// that has gone before the row.
bool IsLive(const CGuiObject* object) { return object != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(object); }
} // namespace

COOBUnitEntry::COOBUnitEntry(CInGameIdler& owner, COOBBrowserView& browser)
    : CStandardlistboxItem(owner.GetGui(), 0, TEMPLATE), m_Owner(owner), m_Browser(browser),
      m_ExpandObserver(this, &COOBUnitEntry::OnExpand),
      m_PlateObserver(this, &COOBUnitEntry::OnSelect, &COOBUnitEntry::OnDrag),
      m_PrioObserver(this, nullptr, &COOBUnitEntry::OnPrioritize, &COOBUnitEntry::OnPrioritize, nullptr, nullptr,
                     nullptr),
      m_ReinforceObserver(this, nullptr, &COOBUnitEntry::OnReinforce, &COOBUnitEntry::OnReinforce, nullptr, nullptr,
                          nullptr),
      m_UpgradeObserver(this, nullptr, &COOBUnitEntry::OnUpgrade, &COOBUnitEntry::OnUpgrade, nullptr, nullptr,
                        nullptr),
      m_WalhallaObserver(this, nullptr, &COOBUnitEntry::OnVictoryOrWalhalla, &COOBUnitEntry::OnVictoryOrWalhalla,
                         nullptr, nullptr, nullptr),
      m_ScorchedObserver(this, nullptr, &COOBUnitEntry::OnScorchedEarth, &COOBUnitEntry::OnScorchedEarth, nullptr,
                         nullptr, nullptr),
      m_AIObserver(this, nullptr, &COOBUnitEntry::OnAIControl, &COOBUnitEntry::OnAIControl, nullptr, nullptr, nullptr)
{
  CFixedWindow* window = GetWindow();
  m_Actual = window != nullptr ? window->GetWindow(oob::ENTRY_TEMPLATE) : nullptr;
  // Without the contents window the row stays inert: no observer is bound, and Reposition, Update
  // and SetExpanded test m_Actual before using it.
  if (m_Actual == nullptr)
    return;
  BindObservers(true);
  if (CCheckBox* ai = Box(m_Actual, "ai_chkbox"))
    ai->Enable();
  // Hidden until Reposition has a unit to show.
  m_Actual->Hide();
}

// The observers are members of the row, so widgets that outlive it must not keep pointers to them.
COOBUnitEntry::~COOBUnitEntry()
{
  if (!IsLive(m_Actual))
    return;
  BindObservers(false);
}

// Binding and unbinding walk the same pairs, so a widget added here is covered in both directions.
// The caller must have checked m_Actual; widgets that the window lacks are skipped.
void COOBUnitEntry::BindObservers(bool bind)
{
  CButtonObserver* buttons[] = {&m_ExpandObserver, &m_PlateObserver};
  const char* buttonNames[] = {"expand_button", "drag_button"};
  for (size_t index = 0; index < 2; ++index)
    if (CButton* button = m_Actual->GetButton(buttonNames[index]))
    {
      if (bind)
        button->AddObserver(buttons[index]);
      else
        button->RemoveObserver(buttons[index]);
    }
  CCheckBoxObserver* boxes[] = {&m_PrioObserver, &m_ReinforceObserver, &m_UpgradeObserver, &m_WalhallaObserver,
                                &m_ScorchedObserver, &m_AIObserver};
  for (size_t index = 0; index < std::size(boxes); ++index)
    if (CCheckBox* box = Box(m_Actual, FLAG_BOXES[index]))
    {
      if (bind)
        box->AddObserver(boxes[index]);
      else
        box->RemoveObserver(boxes[index]);
    }
}

// Looked up by id at each call, so a unit that has left the registry gives null instead of a stale
// pointer. Callers must test the result.
CUnit* COOBUnitEntry::GetUnit() const
{
  return m_Unit.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(m_Unit));
}

// Only marks the row; the window is filled at the next Update, so rebinding a row several times in
// between costs one fill.
void COOBUnitEntry::SetUnit(const CUnit* unit, int32_t depth)
{
  m_Unit = unit != nullptr ? unit->GetId() : CID();
  m_Depth = depth;
  m_NeedsRepositioning = true;
}

void COOBUnitEntry::Reposition()
{
  // Cleared before the tests, so a row whose unit has gone is not tried again until SetUnit binds
  // it anew.
  m_NeedsRepositioning = false;
  const CUnit* unit = GetUnit();
  if (m_Actual == nullptr || unit == nullptr)
    return;
  // Only the x changes: depth 0 starts at the left edge and each level adds one INDENT.
  m_Actual->SetPositionXY(m_Depth * INDENT, PackedY(m_Actual->GetPosition()));
  m_Actual->Show();
  oob::FillOOBUnitEntryWindow(m_Actual, *unit);
}

void COOBUnitEntry::Update(const CPoint<int32_t>& mouse, const CUnit* draggedUnit, const CUnit* selected,
                           const CSubUnit* draggedSubUnit, const CLeader* draggedLeader, float seconds)
{
  if (m_NeedsRepositioning)
    Reposition();
  if (m_Actual == nullptr)
    return;
  // The first drag found decides and the rest is skipped. A unit drag still refreshes the details
  // in its own method, while sub-unit and leader drags leave them as last written.
  if (draggedUnit != nullptr)
    return UpdateUnitDragHover(mouse, *draggedUnit, seconds);
  if (draggedSubUnit != nullptr)
    return UpdateSubUnitDragHover(mouse, *draggedSubUnit, seconds);
  if (draggedLeader != nullptr)
    return UpdateLeaderDragHover(mouse, *draggedLeader, seconds);
  if (CButton* plate = m_Actual->GetButton("drag_button"))
  {
    // A drag disables the plates of rows that cannot take it; the first update without a drag
    // enables them again.
    if (plate->IsDisabledState())
      plate->Enable();
    plate->SetFrame(selected != nullptr && selected->GetId() == m_Unit ? 2 : 1);
  }
  // The next drag then starts its rest from zero.
  m_HoverTime = 0.0f;
  if (const CUnit* unit = GetUnit())
    oob::UpdateOOBEntryDetails(m_Actual, *unit);
}

bool COOBUnitEntry::IsMouseOver(const CPoint<int32_t>& mouse) const
{
  const CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return false;
  // The row's place is the list's: the list's own place on the screen is added.
  const CPoint<int32_t> origin = m_Browser.GetListOrigin();
  // The narrowing to 16 signed bits keeps a place left of or above the list's corner negative when
  // it is added.
  const int32_t x = origin.x + static_cast<int16_t>(PackedX(GetPosition()));
  const int32_t y = origin.y + static_cast<int16_t>(PackedY(GetPosition()));
  const CPoint<int16_t> size = window->GetWindowSize();
  // The edges belong to no row: with y 100 and height 20, the mouse hits from 101 to 119. Two rows
  // that touch therefore never both answer.
  return x < mouse.x && mouse.x < x + size.x && y < mouse.y && mouse.y < y + size.y;
}

namespace
{
// Frame 2 marks a valid target under the mouse. A valid plate is not enabled here:
// UpdateUnitDragHover does that while the mouse is off the row, and Update once the drag is over.
void Highlight(CButton* plate, bool valid, bool over)
{
  if (plate == nullptr)
    return;
  if (valid)
  {
    plate->SetFrame(over ? 2 : 1);
    return;
  }
  plate->SetFrame(1);
  if (!plate->IsDisabledState())
    plate->Disable();
}
} // namespace

void COOBUnitEntry::UpdateUnitDragHover(const CPoint<int32_t>& mouse, const CUnit& dragged, float seconds)
{
  const CUnit* unit = GetUnit();
  if (unit == nullptr)
    return;
  oob::UpdateOOBEntryDetails(m_Actual, *unit);
  CButton* plate = m_Actual->GetButton("drag_button");
  // Returns before the rest is timed, so during a unit drag only a row that can take the unit
  // opens by resting on it. Sub-unit and leader drags open other rows too.
  if (!dragged.CanAttachTo(*unit))
    return Highlight(plate, false, false);
  if (!IsMouseOver(mouse))
  {
    if (plate != nullptr && plate->IsDisabledState())
      plate->Enable();
    Highlight(plate, true, false);
    m_HoverTime = 0.0f;
    return;
  }
  Highlight(plate, true, true);
  RestOn(true, seconds);
}

void COOBUnitEntry::RestOn(bool over, float seconds)
{
  if (!over)
  {
    m_HoverTime = 0.0f;
    return;
  }
  m_HoverTime += seconds;
  // Exactly one second is not enough: with frames of 0.25 seconds the fourth reaches 1.0 and
  // waits, and the fifth opens the row.
  if (m_HoverTime <= 1.0f)
    return;
  // Rested on for over a second: a collapsed row opens.
  const CButton* expand = m_Actual->GetButton("expand_button");
  // Frame 1 is what SetExpanded gives a collapsed row. Without this test OnExpand, which toggles,
  // would close a row that is already open.
  if (expand != nullptr && expand->GetFrame() == 1)
    OnExpand();
  m_HoverTime = 0.0f;
}

void COOBUnitEntry::UpdateSubUnitDragHover(const CPoint<int32_t>& mouse, const CSubUnit& dragged, float seconds)
{
  const CUnit* unit = GetUnit();
  if (unit == nullptr)
    return;
  const bool over = IsMouseOver(mouse);
  // Timed before validity is known, so the player can rest on a row that cannot take the sub-unit
  // to reach its children.
  RestOn(over, seconds);
  const CCountry* country = unit->GetOwner().GetCountry();
  const bool valid = dragged.GetUnit() != unit && country != nullptr && country->CanTransferSubUnit(&dragged, unit, true);
  Highlight(m_Actual->GetButton("drag_button"), valid, over);
}

void COOBUnitEntry::UpdateLeaderDragHover(const CPoint<int32_t>& mouse, const CLeader& dragged, float seconds)
{
  const CUnit* unit = GetUnit();
  if (unit == nullptr)
    return;
  const bool over = IsMouseOver(mouse);
  RestOn(over, seconds);
  const CUnit* current = dragged.GetUnit();
  const CLeader* theirs = unit->GetLeader();
  // An exchange: the dragged leader's unit takes this unit's leader.
  const bool exchange = current != nullptr && theirs != nullptr && current->CanBeCommandedBy(*theirs, false);
  // A unit that already has a leader is a target only for an exchange. A dragged leader without a
  // unit has nothing to exchange, so for him only units without a leader light up.
  const bool valid = current != unit && unit->CanBeCommandedBy(dragged, false) && (!unit->HasLeader() || exchange);
  Highlight(m_Actual->GetButton("drag_button"), valid, over);
}

// Sets the frame that RestOn reads. A unit without children shows no button; the background
// changes only together with the button, so the two stay in step.
void COOBUnitEntry::SetExpanded(bool expanded)
{
  const CUnit* unit = GetUnit();
  CButton* button = m_Actual != nullptr ? m_Actual->GetButton("expand_button") : nullptr;
  if (unit == nullptr || button == nullptr)
    return;
  button->SetFrame(expanded ? 2 : 1);
  const bool children = !unit->GetChildren().IsEmpty();
  if (children != button->IsVisible())
  {
    ShowElement(button, children);
    if (CGuiObject* background = m_Actual->GetIcon("expand_bg"))
      ShowElement(background, children);
  }
}

void COOBUnitEntry::OnExpand()
{
  if (const CUnit* unit = GetUnit())
    m_Browser.ToggleExpand(*unit);
}

// If the unit has gone, null is passed, which ends any drag.
void COOBUnitEntry::OnDrag() { m_Browser.BeginDragUnit(GetUnit()); }

void COOBUnitEntry::OnSelect()
{
  CUnit* unit = GetUnit();
  if (unit == nullptr || unit->GetId().GetType() == NO_UNIT_TYPE)
    return;
  // An army that cannot be selected because it is being carried gives way to its carrier, by sea
  // or by air. If neither case applies, the click does nothing.
  CUnit* chosen = nullptr;
  if (unit->IsSelectable())
    chosen = unit;
  else if (unit->IsArmy() && unit->IsTransported())
    chosen = unit->GetTransportingUnit();
  else if (unit->IsArmy() && unit->IsAirTransported())
    chosen = unit->GetAirTransport();
  if (chosen == nullptr)
    return;
  // The screen's reaction to the new selection must not scroll the browser.
  m_Browser.SetFollowing(false);
  if (auto* screen = dynamic_cast<CInGameScreen*>(&m_Owner); screen != nullptr && screen->IsAnyCountryViewOpen())
    screen->ShowCountryView(screen->GetCurrentCountryView());
  // Cleared first, so that the chosen unit does not join what was selected before.
  m_Owner.ClearSelection();
  m_Owner.Select(chosen);
  if (CProvince* place = chosen->GetLocation())
    m_Owner.CenterOnProvinceIndex(place->GetId());
  // No return lies between the two calls, so following always comes back on. It is set to true
  // whatever it was before.
  m_Browser.SetFollowing(true);
}

namespace
{
// Changes nothing on the unit itself: the box shows the new state once the unit has it and the
// details are refreshed. Without a session the click is dropped.
template <typename TCommand> void PostToggle(const CInGameIdler& owner, const CUnit* unit)
{
  if (CSession* session = owner.GetSession())
    session->PostCommand(std::make_unique<TCommand>(unit));
}
} // namespace

void COOBUnitEntry::OnPrioritize() { PostToggle<CTogglePrioritizeCommand>(m_Owner, GetUnit()); }
void COOBUnitEntry::OnReinforce() { PostToggle<CToggleReinforceCommand>(m_Owner, GetUnit()); }
void COOBUnitEntry::OnUpgrade() { PostToggle<CToggleUpgradeCommand>(m_Owner, GetUnit()); }
void COOBUnitEntry::OnVictoryOrWalhalla() { PostToggle<CToggleVictoryOrWalhallaCommand>(m_Owner, GetUnit()); }
void COOBUnitEntry::OnScorchedEarth() { PostToggle<CToggleScorchedEarthCommand>(m_Owner, GetUnit()); }

// Goes through the objectives pane's toggle instead of PostToggle; the tick is later rewritten
// from FindTopAIUnit by the refresh.
void COOBUnitEntry::OnAIControl()
{
  CUnit* unit = GetUnit();
  // The box stands on theatre rows alone; an army's row never offers it.
  if (unit != nullptr && unit->GetUnitKind() != CUnit::KIND_ARMY)
    CObjectivesPane::ToggleAutomation(m_Owner, unit);
}
