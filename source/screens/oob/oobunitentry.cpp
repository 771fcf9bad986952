#include "screens/oob/oobunitentry.h"

#include "commands/unitordercommands.h"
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
#include "unit/unit.h"

#include <memory>

namespace
{
constexpr const char* FLAG_BOXES[] = {"prio_checkbox", "reinf_checkbox", "upgrade_checkbox", "walhalla_checkbox",
                                      "scorched_earth"};
// The id type that names no unit of the order of battle.
constexpr uint32_t NO_UNIT_TYPE = 65534;

CCheckBox* Box(const CFixedWindow* window, const char* name)
{
  return window != nullptr ? dynamic_cast<CCheckBox*>(window->GetCheckBox(name)) : nullptr;
}

bool IsLive(const CGuiObject* object) { return object != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(object); }
} // namespace

COOBUnitEntry::COOBUnitEntry(CInGameIdler& owner, COOBBrowserView& browser)
    : CStandardlistboxItem(owner.GetGui(), 0, TEMPLATE), m_Owner(owner), m_Browser(browser),
      m_ExpandObserver(this, &COOBUnitEntry::OnExpand), m_PlateObserver(this, &COOBUnitEntry::OnSelect),
      m_PrioObserver(this, nullptr, &COOBUnitEntry::OnPrioritize, &COOBUnitEntry::OnPrioritize, nullptr, nullptr,
                     nullptr),
      m_ReinforceObserver(this, nullptr, &COOBUnitEntry::OnReinforce, &COOBUnitEntry::OnReinforce, nullptr, nullptr,
                          nullptr),
      m_UpgradeObserver(this, nullptr, &COOBUnitEntry::OnUpgrade, &COOBUnitEntry::OnUpgrade, nullptr, nullptr,
                        nullptr),
      m_WalhallaObserver(this, nullptr, &COOBUnitEntry::OnVictoryOrWalhalla, &COOBUnitEntry::OnVictoryOrWalhalla,
                         nullptr, nullptr, nullptr),
      m_ScorchedObserver(this, nullptr, &COOBUnitEntry::OnScorchedEarth, &COOBUnitEntry::OnScorchedEarth, nullptr,
                         nullptr, nullptr)
{
  CFixedWindow* window = GetWindow();
  m_Actual = window != nullptr ? window->GetWindow(oob::ENTRY_TEMPLATE) : nullptr;
  if (m_Actual == nullptr)
    return;
  if (CButton* expand = m_Actual->GetButton("expand_button"))
    expand->AddObserver(&m_ExpandObserver);
  if (CButton* plate = m_Actual->GetButton("drag_button"))
    plate->AddObserver(&m_PlateObserver);
  CCheckBoxObserver* observers[] = {&m_PrioObserver, &m_ReinforceObserver, &m_UpgradeObserver, &m_WalhallaObserver,
                                    &m_ScorchedObserver};
  for (size_t index = 0; index < 5; ++index)
    if (CCheckBox* box = Box(m_Actual, FLAG_BOXES[index]))
      box->AddObserver(observers[index]);
  if (CCheckBox* ai = Box(m_Actual, "ai_chkbox"))
    ai->Enable();
  m_Actual->Hide();
}

COOBUnitEntry::~COOBUnitEntry()
{
  if (!IsLive(m_Actual))
    return;
  if (CButton* expand = m_Actual->GetButton("expand_button"))
    expand->RemoveObserver(&m_ExpandObserver);
  if (CButton* plate = m_Actual->GetButton("drag_button"))
    plate->RemoveObserver(&m_PlateObserver);
  CCheckBoxObserver* observers[] = {&m_PrioObserver, &m_ReinforceObserver, &m_UpgradeObserver, &m_WalhallaObserver,
                                    &m_ScorchedObserver};
  for (size_t index = 0; index < 5; ++index)
    if (CCheckBox* box = Box(m_Actual, FLAG_BOXES[index]))
      box->RemoveObserver(observers[index]);
}

CUnit* COOBUnitEntry::GetUnit() const
{
  return m_Unit.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(m_Unit));
}

void COOBUnitEntry::SetUnit(const CUnit* unit, int32_t depth)
{
  m_Unit = unit != nullptr ? unit->GetId() : CID();
  m_Depth = depth;
  m_NeedsRepositioning = true;
}

void COOBUnitEntry::Reposition()
{
  m_NeedsRepositioning = false;
  const CUnit* unit = GetUnit();
  if (m_Actual == nullptr || unit == nullptr)
    return;
  m_Actual->SetPositionXY(m_Depth * INDENT, PackedY(m_Actual->GetPosition()));
  m_Actual->Show();
  oob::FillOOBUnitEntryWindow(m_Actual, *unit);
}

void COOBUnitEntry::Update(const CUnit* selected)
{
  if (m_NeedsRepositioning)
    Reposition();
  if (m_Actual == nullptr)
    return;
  if (CButton* plate = m_Actual->GetButton("drag_button"))
  {
    if (plate->IsDisabledState())
      plate->Enable();
    plate->SetFrame(selected != nullptr && selected->GetId() == m_Unit ? 2 : 1);
  }
  if (const CUnit* unit = GetUnit())
    oob::UpdateOOBEntryDetails(m_Actual, *unit);
}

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

void COOBUnitEntry::OnSelect()
{
  CUnit* unit = GetUnit();
  if (unit == nullptr || unit->GetId().GetType() == NO_UNIT_TYPE)
    return;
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
  m_Owner.ClearSelection();
  m_Owner.Select(chosen);
  if (CProvince* place = chosen->GetLocation())
    m_Owner.CenterOnProvinceIndex(place->GetId());
  m_Browser.SetFollowing(true);
}

namespace
{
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
