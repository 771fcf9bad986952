/*
 * Lets the player ask allies to take provinces as objectives, and sums up what they have assigned
 * and free. Ticked countries gather in m_CheckedCountries; OnStart turns on province highlighting
 * on the map; OnFinish hands each highlighted province to every ticked country in m_Assignments,
 * and CommitObjectives posts a command for each pair not yet asked. m_Running tells whether a
 * selection is under way and decides which of the start and finish buttons shows. Hide and Reload
 * drop an unfinished selection. RefreshSummary reads the standing requests from the game state and
 * fills the rows and totals.
 */
#include "screens/missionwindow/missionmapmodewindow.h"

#include "ai/aistrategy.h"
#include "commands/alliedobjectivecommand.h"
#include "country/country.h"
#include "gfx/color.h"
#include "graphics/provincemanager.h"
#include "graphics/torgraphicalmap.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/listbox.h"
#include "map/theatre.h"
#include "net/session.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/missionwindow/alliedmissionitem.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <algorithm>
#include <memory>
#include <string>

namespace
{
// Takes the screen as a parameter because the base class is built before m_Screen is set. Gives an
// empty name without a GUI or window type.
CString MissionWindowFile(const CInGameScreen& screen)
{
  const CGui* gui = screen.GetGui();
  const CGuiType* type = gui != nullptr ? gui->GetType(CMissionMapmodeWindow::WINDOW) : nullptr;
  return type != nullptr ? type->GetSourceFile() : CString();
}

CCountryTag PlayerTag()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalPlayer().GetCountry() : CCountryTag();
}

// Null without a game, a valid player or a country, so callers skip their loops. The list is the
// country's own, not a copy.
const CList<CCountryTag>* PlayerAllies()
{
  const CCountryTag player = PlayerTag();
  const CCountry* country = player.IsValid() ? player.GetCountry() : nullptr;
  return country != nullptr ? &country->GetAllies() : nullptr;
}


// A count of units as the window shows it: in fours, never below 0.
int32_t InFours(int64_t count) { return static_cast<int32_t>(std::max<int64_t>(count / 4, 0)); }

CString Resolved(LocalisedText text) { return text.ToString(GetDisplayGrammar()); }
} // namespace

CMissionMapmodeWindow::CMissionMapmodeWindow(CInGameScreen& screen)
    : CReloadableInterface(MissionWindowFile(screen)), m_Screen(screen),
      m_SelectAll(this, &CMissionMapmodeWindow::OnSelectAll), m_CancelAll(this, &CMissionMapmodeWindow::OnCancelAll),
      m_Finish(this, &CMissionMapmodeWindow::OnFinish), m_Start(this, &CMissionMapmodeWindow::OnStart)
{
  Build();
  if (m_Window != nullptr)
    m_Window->SetScope(SCOPE);
}

CMissionMapmodeWindow::~CMissionMapmodeWindow()
{
  // Order matters: the observers are members and must not stay attached to buttons after this
  // object, and the rows are deleted while their window still exists.
  DetachAll();
  if (m_Window != nullptr && m_Screen.GetGui() != nullptr && m_Screen.GetGui()->IsKnownObject(m_Window))
  {
    ClearList();
    m_Window->Remove();
  }
  m_Window = nullptr;
}

void CMissionMapmodeWindow::DetachAll() { m_Bindings.DetachAll(m_Screen.GetGui()); }

// Looked up on each call, so it follows the window through Reload; null when there is none.
CGuiListbox* CMissionMapmodeWindow::GetList() const
{
  return m_Window != nullptr ? m_Window->GetListbox("allied_items_list") : nullptr;
}

void CMissionMapmodeWindow::ClearList()
{
  // The rows name the screen, which goes before the GUI manager: they go while it stands.
  if (CGuiListbox* list = GetList())
    list->DeleteAllItems();
}

void CMissionMapmodeWindow::Build()
{
  CGui* gui = m_Screen.GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(WINDOW) : nullptr;
  if (m_Window == nullptr)
    return;
  m_Window->Hide();
  m_Bindings.Attach(m_Window, "select_all", m_SelectAll);
  m_Bindings.Attach(m_Window, "cancel_all", m_CancelAll);
  m_Bindings.Attach(m_Window, "finish", m_Finish);
  m_Bindings.Attach(m_Window, "start", m_Start);
  ShowElement(m_Window->GetButton("finish"), false);
  RebuildList();
  ResetSelection();
}

bool CMissionMapmodeWindow::Reload()
{
  // Hide runs while the old window still stands: it turns the map tools off and ends the
  // selection, so the new window starts idle and hidden.
  Hide();
  DetachAll();
  if (m_Window != nullptr)
  {
    ClearList();
    m_Window->Remove();
    m_Window = nullptr;
  }
  Build();
  return true;
}

bool CMissionMapmodeWindow::IsVisible() const { return m_Window != nullptr && m_Window->IsVisible(); }

void CMissionMapmodeWindow::Show()
{
  if (m_Window == nullptr)
    return;
  m_Window->Show();
  // Showing the window shows all of it: of "start" and "finish", which stand in one place, only the one the
  // selection's state offers stays.
  ShowElement(m_Window->GetButton("finish"), m_Running);
  ShowElement(m_Window->GetButton("start"), !m_Running);
}

void CMissionMapmodeWindow::Hide()
{
  // The map is reset even without a window. Provinces highlighted so far are dropped and no
  // command is posted; only OnFinish commits them.
  if (CTorGraphicalMap* map = m_Screen.GetGraphicalMap())
  {
    map->GetTools().SetActive(false);
    map->GetTools().SetChanged(true);
    map->GetTools().ClearHighlightList();
  }
  m_Running = false;
  m_Assignments.clear();
  if (m_Window == nullptr)
    return;
  ShowElement(m_Window->GetButton("finish"), false);
  ShowElement(m_Window->GetButton("start"), true);
  m_Window->Hide();
}

void CMissionMapmodeWindow::Refresh()
{
  // The rows come first, since RefreshSummary writes its figures into them.
  RebuildList();
  RefreshSummary();
}

void CMissionMapmodeWindow::RebuildList()
{
  CGuiListbox* list = GetList();
  if (list == nullptr)
    return;
  ClearList();
  // The ticks belonged to the deleted rows, so the record goes with them: a refresh forgets which
  // countries were ticked.
  m_CheckedCountries.RemoveAll();
  if (const CList<CCountryTag>* allies = PlayerAllies())
    for (const CCountryTag& ally : *allies)
      list->AddItem(std::make_unique<CAlliedMissionItem>(*this, ally), true);
  if (PlayerTag().IsValid())
    list->AddItem(std::make_unique<CAlliedMissionItem>(*this, PlayerTag()), true);
}

void CMissionMapmodeWindow::AddCheckedCountry(const CCountryTag& country) { m_CheckedCountries.Append(country); }

void CMissionMapmodeWindow::RemoveCheckedCountry(const CCountryTag& country) { m_CheckedCountries.Remove(country); }

void CMissionMapmodeWindow::OnSelectAll()
{
  // Emptied first so that allies ticked by hand are not held twice; the silent ticks below keep
  // the rows from adding them again.
  m_CheckedCountries.RemoveAll();
  if (const CList<CCountryTag>* allies = PlayerAllies())
    for (const CCountryTag& ally : *allies)
      m_CheckedCountries.Append(ally);
  // The player's own row is ticked too, but the player does not ask itself.
  if (CGuiListbox* list = GetList())
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CAlliedMissionItem*>(list->GetItem(index)); row != nullptr && row->GetCheckBox())
        row->GetCheckBox()->SetSilently();
}

void CMissionMapmodeWindow::OnCancelAll()
{
  // The record is emptied in one go, and silent clearing keeps each row from calling
  // RemoveCheckedCountry on it afterwards.
  m_CheckedCountries.RemoveAll();
  if (CGuiListbox* list = GetList())
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CAlliedMissionItem*>(list->GetItem(index)); row != nullptr && row->GetCheckBox())
        row->GetCheckBox()->ClearSilently();
}

void CMissionMapmodeWindow::OnStart()
{
  // A second start would empty the highlight list and lose the provinces picked so far.
  if (m_Running)
    return;
  if (m_Window != nullptr)
  {
    ShowElement(m_Window->GetButton("finish"), true);
    ShowElement(m_Window->GetButton("start"), false);
  }
  if (CTorGraphicalMap* map = m_Screen.GetGraphicalMap())
  {
    CMapTools& tools = map->GetTools();
    tools.SetHighlightColor(CColor(2.5f, 1.0f, 1.0f, 1.0f));
    tools.SetClickMode(CMapTools::CLICK_HIGHLIGHT);
    tools.SetGranularity(CMapTools::GRANULARITY_PROVINCE);
    tools.SetFilter(CMapTools::FILTER_ENEMY_LAND | CMapTools::FILTER_CONTROLLED_LAND, PlayerTag());
    // Cleared before the tools go active, so that no highlight left from earlier ends up in
    // OnFinish.
    tools.ClearHighlightList();
    tools.SetActive(true);
    tools.SetChanged(true);
  }
  ResetSelection();
  m_Running = true;
}

void CMissionMapmodeWindow::OnFinish()
{
  if (!m_Running)
    return;
  if (m_Window != nullptr)
  {
    ShowElement(m_Window->GetButton("finish"), false);
    ShowElement(m_Window->GetButton("start"), true);
  }
  CTorGraphicalMap* map = m_Screen.GetGraphicalMap();
  // The highlight list is read before it is cleared below, and the ticks that count are those
  // standing now, not those at the start.
  if (map != nullptr)
    for (const int32_t province : map->GetTools().GetHighlightList())
      AddProvince(province);
  CommitObjectives();
  if (map != nullptr)
  {
    map->GetTools().SetActive(false);
    map->GetTools().SetChanged(true);
    map->GetTools().ClearHighlightList();
  }
  // Emptied only after the commit, so the next selection does not post these pairs again.
  ResetSelection();
  if (map != nullptr)
  {
    map->GetProvinceManager().ColorMissionTargets();
    map->RefreshMapColors(false);
  }
  m_Running = false;
}

void CMissionMapmodeWindow::ResetSelection()
{
  // Each ally gets an empty entry, which commits nothing until AddProvince fills it.
  m_Assignments.clear();
  if (const CList<CCountryTag>* allies = PlayerAllies())
    for (const CCountryTag& ally : *allies)
      m_Assignments[ally];
}

void CMissionMapmodeWindow::AddProvince(int32_t province)
{
  // Every ticked country gets every province: two ticked allies and provinces 10, 11 and 12 make
  // six pairs.
  for (const CCountryTag& country : m_CheckedCountries)
    m_Assignments[country].push_back(province);
}

void CMissionMapmodeWindow::CommitObjectives()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountryTag player = PlayerTag();
  CSession* session = m_Screen.GetSession();
  CTorGraphicalMap* map = m_Screen.GetGraphicalMap();
  if (state == nullptr)
    return;
  const uint32_t tint = CColor(0.2f, 0.9f, 0.0f, 1.0f).ToArgb();
  for (const auto& [country, provinces] : m_Assignments)
    for (const int32_t province : provinces)
    {
      // A pair is skipped, neither posted nor tinted, when a request to this country for the
      // province already names the player.
      bool asked = false;
      if (const CList<SAlliedObjectiveRequest>* requests = state->GetRequestsTo(country.GetIndex()))
        for (const SAlliedObjectiveRequest& request : *requests)
          asked = asked || (request.provinceId == province && request.countries.Contains(player.GetIndex()));
      if (asked)
        continue;
      if (session != nullptr)
        session->PostCommand(std::make_unique<CSetAlliedObjectiveCommand>(country, player, province, true));
      // The province is coloured at once, without waiting on the posted command; a missing session
      // or map drops only its own part.
      if (CProvinceGraphics* entry = map != nullptr ? map->GetProvinceObject(province) : nullptr)
      {
        entry->SetMapColor(tint);
        entry->SetSecondColor(tint);
      }
    }
}

void CMissionMapmodeWindow::RefreshSummary()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountryTag player = PlayerTag();
  // Keyed by country index, the same number that request.countries holds and the rows are looked
  // up by.
  m_Figures.clear();
  int64_t assignedTotal = 0;
  const int32_t typeCount = GetSubUnitDataBase() != nullptr ? GetSubUnitDataBase()->GetCount() : 0;
  // Without a game state this is null, so state needs no test inside the loop.
  const CList<SAlliedObjectiveRequest>* requests = state != nullptr ? state->GetRequestsFrom(player.GetIndex()) : nullptr;
  if (requests != nullptr)
    for (const SAlliedObjectiveRequest& request : *requests)
      for (const int32_t asked : request.countries)
      {
        const CCountry* country = state->GetCountry(asked);
        if (country == nullptr)
          continue;
        int64_t objectives = 0;
        // Counts objectives on the requested province over active plans; 9 matches show as 2,
        // since InFours divides by four and drops the rest.
        for (const CUnit* unit : country->GetUnits())
          if (unit != nullptr && unit->GetPlan().IsActive())
            for (const CObjective& objective : unit->GetPlan().GetObjectives())
              objectives += objective.GetProvince() == request.provinceId ? 1 : 0;
        SFigures& figures = m_Figures[asked];
        figures.assigned = InFours(objectives);
        assignedTotal += figures.assigned;
        int64_t free = 0;
        for (const CTheatre* theatre : country->GetAIStrategy().GetTheatres())
        {
          const CUnit* unit = theatre != nullptr ? theatre->GetUnit() : nullptr;
          if (unit == nullptr)
            continue;
          std::vector<int32_t> counts;
          unit->CountSubUnitsByTypeInTree(counts, false);
          if (!unit->GetPlan().IsActive())
            continue;
          // A plan whose minimums stop short of the types wants none of the rest.
          const std::vector<int32_t>& minimums = unit->GetPlan().GetForces();
          // Sums what each type has beyond the plan's minimum. Counts 10 and 6 with a single
          // minimum of 4 give 6 + 6 = 12, shown as 3; a type short of its minimum lowers the sum.
          for (int32_t type = 0; type < typeCount; ++type)
          {
            const size_t at = static_cast<size_t>(type);
            free += (at < counts.size() ? counts[at] : 0) - (at < minimums.size() ? minimums[at] : 0);
          }
        }
        figures.available = InFours(free);
      }
  // Summed from the map after the loop, so a country asked in several requests adds its free units
  // once.
  int64_t availableTotal = 0;
  for (const auto& [country, figures] : m_Figures)
    availableTotal += figures.available;
  if (CGuiListbox* list = GetList())
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CAlliedMissionItem*>(list->GetItem(index)))
      {
        // Zeroed first: a row whose country no request names any more would otherwise keep its
        // last figures.
        row->SetNumbers(0, 0);
        if (const auto found = m_Figures.find(row->GetCountry().GetIndex()); found != m_Figures.end())
          row->SetNumbers(found->second.assigned, found->second.available);
      }
  const auto total = [](int64_t value) { return CString(static_cast<int32_t>(std::max<int64_t>(value, 0))); };
  SetElementText(m_Window, "country_name", Resolved(GetText(TEXT_TAG, CString("COUNTRY_NAME"))));
  LocalisedText available = GetText(TEXT_TAG, CString("CURRENTLY_AVAILABLE_ALLIED"));
  available.SetArgument(CString("AMOUNT"), total(availableTotal));
  SetElementText(m_Window, "currently_available", Resolved(available));
  LocalisedText assigned = GetText(TEXT_TAG, CString("CURRENTLY_ASSIGNED_ALLIED"));
  assigned.SetArgument(CString("AMOUNT"), total(assignedTotal));
  SetElementText(m_Window, "currently_assigned", Resolved(assigned));
}

SToolTipText CMissionMapmodeWindow::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  if (element == nullptr)
    return tip;
  static constexpr std::pair<const char*, const char*> KEYS[] = {
      {"start", "MMW_START"}, {"finish", "MMW_FINISH"}, {"select_all", "MMW_SELECT_ALL"}, {"cancel_all", "MMW_CANCEL_ALL"}};
  // Matched by element name, the same four names Build attaches the observers to; any other
  // element gets the empty tip.
  for (const auto& [name, key] : KEYS)
    if (element->GetName() == name)
      tip.title = Resolved(GetText(TEXT_TAG, CString(key)));
  return tip;
}
