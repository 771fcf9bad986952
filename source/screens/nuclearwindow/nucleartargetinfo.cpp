/*
 * Fills the nuclear map mode's list window from two sources: the player's current launch plan,
 * read afresh at each rebuild, and the missions copied from that plan when a launch is made. The
 * mode flag decides which of the two lists a rebuild shows and which header it writes; both lists
 * are filled independently of it. The lists are looked up by name on each use, and a missing
 * window or list is an expected state that the methods test for. Pruning later drops missions
 * whose unit has gone.
 */
#include "screens/nuclearwindow/nucleartargetinfo.h"

#include "country/country.h"
#include "economy/economybuilding.h"
#include "economy/provinceeconomy.h"
#include "graphics/maptools.h"
#include "graphics/torgraphicalmap.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/listbox.h"
#include "nuclear/nuclearforces.h"
#include "province/nuclearimpact.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/nuclearwindow/nuclearmapmodewindow.h"
#include "screens/nuclearwindow/nucleartargetentry.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <memory>
#include <vector>

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

const CSubUnit* FindCarrier(const CID& id)
{
  return id.IsNull() ? nullptr : dynamic_cast<const CSubUnit*>(IdRegistry::Find(id));
}

CFixedPoint DistanceBetween(const CProvince& target, const CProvince* from)
{
  // A missing starting province gives a zero distance, so a launch whose unit or silo cannot be
  // found still gets its row.
  return from != nullptr ? CFixedPoint(target.GetDistanceTo(from) * 1000) : CFixedPoint();
}

// Copies the row pointers out, so a caller may remove items from the list while walking the
// result. A null list gives an empty result, and items of another type are passed over.
std::vector<CNuclearTargetEntry*> Rows(const CGuiListbox* list)
{
  std::vector<CNuclearTargetEntry*> rows;
  for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
    if (auto* row = dynamic_cast<CNuclearTargetEntry*>(list->GetItem(index)))
      rows.push_back(row);
  return rows;
}
} // namespace

CString CNuclearTargetInfo::YieldText(CFixedPoint yield)
{
  // The raw value is widened to 64 bits before the multiplication: a raw 30000 times 100000 is
  // 3,000,000,000, already beyond a signed 32-bit number.
  const int64_t hundredfold = int64_t{yield.GetRaw()} * 100000 / 1000;
  const bool megatonnes = hundredfold > 1000000;
  const int64_t raw = megatonnes ? hundredfold * 1000 / 1000000 : hundredfold * 1000 / 100000;
  const CString colour("\xA7");
  return CString(" ") + colour + "R" + CString(CFixedPoint::FromSaturatedRaw(raw), 1) + " " + colour +
         (megatonnes ? "YMt" : "YKt");
}

CNuclearTargetInfo::CNuclearTargetInfo(CInGameScreen& screen, CNuclearMapModeWindow& owner)
    : m_Screen(screen), m_Owner(owner), m_CloseObserver(this, &CNuclearTargetInfo::Close)
{
  Build();
}

CNuclearTargetInfo::~CNuclearTargetInfo() { TakeDownWindow(); }

void CNuclearTargetInfo::TakeDownWindow()
{
  const CGui* gui = m_Screen.GetGui();
  // The bindings go before the window they refer to. The window itself is touched only if the GUI
  // still knows it, and its lists are emptied first because they can be found only through it.
  m_Bindings.DetachAll(gui);
  if (m_Window != nullptr && gui != nullptr && gui->IsKnownObject(m_Window))
  {
    ClearLists();
    m_Window->Remove();
  }
  m_Window = nullptr;
}

// Runs at construction and again from Reload. When no window can be made m_Window stays null, and
// m_MissionMode is not touched, so a reload keeps the mode.
void CNuclearTargetInfo::Build()
{
  CGui* gui = m_Screen.GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(WINDOW) : nullptr;
  if (m_Window == nullptr)
    return;
  m_Window->Hide();
  m_Window->SetScope(SCOPE);
  for (CGuiListbox* list : {GetTargetList(), GetMissionList()})
    if (list != nullptr)
      list->SetScope(SCOPE);
  m_Bindings.Attach(m_Window, "btn_close", m_CloseObserver);
}

void CNuclearTargetInfo::Reload()
{
  TakeDownWindow();
  Build();
}

void CNuclearTargetInfo::ClearLists()
{
  // The rows name the screen, which goes before the GUI manager: they go while it stands.
  for (CGuiListbox* list : {GetTargetList(), GetMissionList()})
    if (list != nullptr)
      list->DeleteAllItems();
}

void CNuclearTargetInfo::Close() { Hide(); }

void CNuclearTargetInfo::Hide()
{
  if (m_Window != nullptr)
    m_Window->Hide();
}

bool CNuclearTargetInfo::IsVisible() const { return m_Window != nullptr && m_Window->IsVisible(); }

CGuiListbox* CNuclearTargetInfo::GetTargetList() const
{
  return m_Window != nullptr ? m_Window->GetListbox("target_listbox") : nullptr;
}

CGuiListbox* CNuclearTargetInfo::GetMissionList() const
{
  return m_Window != nullptr ? m_Window->GetListbox("mission_listbox") : nullptr;
}

void CNuclearTargetInfo::ShowLists(bool targets, bool missions) const
{
  ShowElement(GetTargetList(), targets);
  ShowElement(GetMissionList(), missions);
}

// The count is added only above one row: three rows put a 3 in the header, while a single target
// or the lone placeholder adds nothing. It is read from the list, so the rows must be in place
// first.
CString CNuclearTargetInfo::TargetsHeader() const
{
  const CNuclearForces* forces = CNuclearMapModeWindow::GetPlayerForces();
  CString header = Localised("TARGETING_MODE") + ":" + (forces != nullptr ? forces->GetTargetSelectionText() : CString());
  const CGuiListbox* list = GetTargetList();
  if (list != nullptr && list->GetItemCount() > 1)
    header += CString(" (") + Localised("BTN_TARGETS") + ":" + CString(list->GetItemCount()) + ")";
  return header;
}

void CNuclearTargetInfo::RefreshHeader()
{
  if (m_Window == nullptr)
    return;
  m_Window->Show();
  SetElementText(m_Window, "targetmode", m_MissionMode ? Localised("NUCLEAR_TARGET_MISSION") : TargetsHeader());
}

void CNuclearTargetInfo::RebuildTargetList()
{
  CGuiListbox* list = GetTargetList();
  const CNuclearForces* forces = CNuclearMapModeWindow::GetPlayerForces();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (list == nullptr)
    return;
  ShowElement(GetMissionList(), false);
  list->DeleteAllItems();
  // Counts only the rows really added and runs on through both loops: two carrier launches and one
  // silo launch get 1, 2 and 3, and a launch whose target province is not found leaves no gap.
  int32_t rank = 1;
  const auto add = [&](const CNuclearForces::SLaunch& launch, CString unitInfo, CString yield, const CProvince* from)
  {
    const CProvince* target = state != nullptr ? state->GetProvince(launch.target) : nullptr;
    if (target == nullptr)
      return;
    CNuclearTargetEntry::STarget row;
    row.strikeKey = launch.strikeKey;
    row.rank = rank++;
    row.province = target;
    row.economicValue = target->GetEconomicValue();
    row.militaryValue = GetNuclearTargetValue(*target);
    row.unitInfo = unitInfo + yield;
    row.distance = DistanceBetween(*target, from);
    row.yieldText = yield;
    list->AddItem(std::make_unique<CNuclearTargetEntry>(m_Screen, m_Owner, row), true);
  };
  if (forces != nullptr && state != nullptr)
  {
    for (const CNuclearForces::SLaunch& launch : forces->GetCarrierLaunches())
    {
      const CSubUnit* carrier = FindCarrier(launch.carrier);
      CString info;
      // Stays a zero yield, with empty info, for a carrier that is missing or is neither ship nor
      // wing; that launch is still listed. A ship takes its yield from the payload found on it, a
      // wing from its own definition.
      CString yield = YieldText(CFixedPoint());
      if (carrier != nullptr && carrier->IsShip())
      {
        const CSubUnit* payload = carrier->FindNuclearPayload();
        info = carrier->GetName() + " " + carrier->GetDefinition().GetName() + " (\xA7Y" +
               (payload != nullptr ? payload->GetName() : CString()) + "\xA7W)";
        if (payload != nullptr)
          yield = YieldText(payload->GetDefinition().GetNuclearAttack());
      }
      else if (carrier != nullptr && carrier->IsWing())
      {
        info = carrier->GetName() + " " + carrier->GetDefinition().GetName();
        yield = YieldText(carrier->GetDefinition().GetNuclearAttack());
      }
      const CUnit* unit = carrier != nullptr ? carrier->GetUnit() : nullptr;
      add(launch, info, yield, unit != nullptr ? unit->GetLocation() : nullptr);
    }
    for (const CNuclearForces::SLaunch& launch : forces->GetSiloLaunches())
    {
      const CProvince* silo = state->GetProvince(launch.siloProvince);
      const CSpecialBuilding* building = silo != nullptr ? silo->GetSpecialBuilding() : nullptr;
      const CSubUnit* missile = building != nullptr ? building->GetSubUnit() : nullptr;
      const CString model = missile != nullptr ? missile->GetDefinition().GetName() : CString();
      add(launch, CString("Silo (\xA7Y ") + model + "\xA7W)",
          YieldText(missile != nullptr ? missile->GetDefinition().GetNuclearAttack() : CFixedPoint()), silo);
    }
  }
  if (list->GetItemCount() == 0)
  {
    CTorGraphicalMap* map = m_Screen.GetGraphicalMap();
    // The first reason that holds wins: no map or nothing highlighted on it, then the warhead
    // slider at zero, and the third text for whatever is left.
    const char* reason = map == nullptr || map->GetTools().GetHighlightList().empty() ? "NUCLEAR_TARGET_NOAVAIL"
                         : m_Owner.GetSalvoes("warheads_scrollbar") == 0             ? "NUCLEAR_TARGET_NOSLIDER"
                                                                                      : "NUCLEAR_TARGET_NOUNIT";
    list->AddItem(std::make_unique<CNuclearTargetEntry>(m_Screen, m_Owner, Localised("NUCLEAR_TARGET_NOTARGET"),
                                                        Localised(reason)),
                  true);
  }
  if (m_MissionMode)
  {
    SetElementText(m_Window, "targetmode", Localised("NUCLEAR_TARGET_MISSION"));
    ShowLists(false, true);
  }
  else
  {
    SetElementText(m_Window, "targetmode", TargetsHeader());
    ShowLists(true, false);
  }
}

// The rows are copied because the next rebuild deletes the target rows, so this has to run before
// it. New missions are added after those of earlier launches, and the placeholder is left out by
// its kind. The mode flag is left to the caller.
void CNuclearTargetInfo::RecordLaunchedMissions()
{
  CGuiListbox* missions = GetMissionList();
  if (missions == nullptr)
    return;
  for (const CNuclearTargetEntry* row : Rows(GetTargetList()))
    if (row->GetKind() == CNuclearTargetEntry::KIND_TARGET)
      missions->AddItem(std::make_unique<CNuclearTargetEntry>(m_Screen, *row), true);
  SetElementText(m_Window, "targetmode", Localised("NUCLEAR_TARGET_MISSION"));
}

void CNuclearTargetInfo::PruneMissions()
{
  CGuiListbox* missions = GetMissionList();
  std::vector<CNuclearTargetEntry*> gone;
  // A row without a unit is dropped only if it had one before, so a mission that has not had its
  // unit yet keeps its row.
  for (CNuclearTargetEntry* row : Rows(missions))
    if (row->FindStrikeUnit() == nullptr && row->HadStrikeUnit())
      gone.push_back(row);
  for (CNuclearTargetEntry* row : gone)
    missions->RemoveItem(row, false);
  // One layout pass serves all the removals. With a null list nothing was gathered, so missions is
  // not used here.
  if (!gone.empty())
    missions->Relayout();
}

// Both lists are searched, shown or not, and the first row whose window contains the element
// answers; an element outside the rows gives an empty text.
SToolTipText CNuclearTargetInfo::GetToolTip(const CGuiObject* element) const
{
  for (const CGuiListbox* list : {GetTargetList(), GetMissionList()})
    for (const CNuclearTargetEntry* row : Rows(list))
      if (row->GetWindow() != nullptr && row->GetWindow()->Contains(element))
        return row->GetToolTip();
  return SToolTipText();
}
