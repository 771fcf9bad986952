/*
 * Lets the player pick one land unit type, set how many to build side by side and in sequence, and
 * order them. Creating the window binds its buttons and the reserve checkbox to observers held by
 * the builder, so these are detached before a window is released and bound again after a reload.
 * Showing fills the list with the types the player's country can build, sorted by the current
 * comparator. Update then recomputes costs, texts and button states from the selection, the two
 * counts and the checkbox. Accept turns the same state into construction commands, and both Accept
 * and Cancel hand control back to the production view.
 */
#include "screens/brigadebuilder/brigadebuilder.h"

#include "commands/productioncommands.h"
#include "core/log.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "net/session.h"
#include "screens/brigadebuilder/possiblesinglebrigadeentry.h"
#include "screens/country/productionview.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "script/id.h"
#include "system/clock.h"
#include "system/systeminterface.h"
#include "technology/technologystatus.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unittypetexts.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
CString Number(int64_t value) { return CString(std::to_string(value)); }

// Multiplies a raw fixed-point value, 1000 to the unit, by a plain count, saturating on
// conversion. A count of 3 and a raw 2500 (2.5) give 7500, which is 7.5.
CFixedPoint Times(int64_t count, int64_t raw) { return CFixedPoint::FromSaturatedRaw(count * 1000 * raw / 1000); }

// These strings are lookup keys for the layout's elements, so their differing spellings of
// "parallel" must stay exactly as the layout has them.
constexpr const char* REQUIRED_BUTTONS[] = {"accept", "cancel", "parallel_minus", "parallell_plus", "serial_minus",
                                            "serial_plus"};
constexpr const char* REQUIRED_TEXTS[] = {"paralell_value", "serial_value", "ic_cost_value", "mp_cost_value",
                                          "build_time_value"};
constexpr const char* LIGHTS[] = {"selected_brigade_red", "selected_brigade_orange", "selected_brigade_green"};
} // namespace

// The base class needs the layout's source file before m_Frame exists, so a temporary designer
// window is made just to ask for it.
CBrigadeBuilder::CBrigadeBuilder(CInGameScreen* controller, const CString& windowType, CProductionView* production)
    : CReloadableInterface(CDesignerWindow(controller, windowType).GetSourceFile()),
      CBuildCounts(GetSystem()->CreateClock()), m_Frame(controller, windowType), m_Controller(controller),
      m_Production(production)
{
  CreateAndBind();
}

CBrigadeBuilder::~CBrigadeBuilder()
{
  DetachReserveBox();
  m_Frame.Release({"queue"});
}

// Run by both the constructor and Reload. Without a window nothing is bound, and m_ReserveBox
// stays null.
void CBrigadeBuilder::CreateAndBind()
{
  CFixedWindow* window = m_Frame.Create();
  if (window == nullptr)
    return;
  CButtonBindings& bindings = m_Frame.GetBindings();
  bindings.Attach(window, "accept", m_AcceptObserver);
  bindings.Attach(window, "cancel", m_CancelObserver);
  AttachStepButtons(bindings, window);
  // One observer serves all the sort buttons; SortBy tells them apart by the button's name.
  for (const SBrigadeSortKey& key : GetBrigadeBuilderSortKeys())
    bindings.Attach(window, key.button, m_SortObserver);
  m_ReserveBox = dynamic_cast<CCheckBox*>(window->GetCheckBox("as_reserves"));
  if (m_ReserveBox != nullptr)
    m_ReserveBox->AddObserver(&m_ReserveObserver);
}

// The box is touched only while the GUI still knows it, since the pointer may outlast the element.
// It is cleared either way, so a second call does nothing.
void CBrigadeBuilder::DetachReserveBox()
{
  const CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  if (m_ReserveBox != nullptr && gui != nullptr && gui->IsKnownObject(m_ReserveBox))
    m_ReserveBox->RemoveObserver(&m_ReserveObserver);
  m_ReserveBox = nullptr;
}

// Hiding and detaching come before the release, while the old checkbox can still be reached. The
// result is true even if no new window could be made; Show then meets that case through
// FindMissingElement.
bool CBrigadeBuilder::Reload()
{
  Hide();
  DetachReserveBox();
  m_Frame.Release({"queue"});
  CreateAndBind();
  return true;
}

CGuiListbox* CBrigadeBuilder::GetList() const
{
  return GetWindow() != nullptr ? GetWindow()->GetListbox("queue") : nullptr;
}

// Returns the name of the first absent element, or null when the layout is complete enough to
// open. A text counts as present as either an instant or a plain text box.
const char* CBrigadeBuilder::FindMissingElement() const
{
  const CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return "the window itself";
  for (const char* name : REQUIRED_BUTTONS)
    if (window->GetButton(name) == nullptr)
      return name;
  for (const char* name : REQUIRED_TEXTS)
    if (window->GetInstantTextBox(name) == nullptr && window->GetTextBox(name) == nullptr)
      return name;
  if (window->GetListbox("queue") == nullptr)
    return "queue";
  if (m_ReserveBox == nullptr)
    return "as_reserves";
  if (window->GetWindow("selected_brigade_window") == nullptr)
    return "selected_brigade_window";
  return nullptr;
}

// A layout without the checkbox counts as not reserve.
bool CBrigadeBuilder::IsReserve() const { return m_ReserveBox != nullptr && m_ReserveBox->IsChecked(); }

void CBrigadeBuilder::SetText(const char* name, const CString& text) const { SetElementText(GetWindow(), name, text); }

void CBrigadeBuilder::SetPanelText(const char* name, const CString& text) const
{
  SetElementText(GetWindow() != nullptr ? GetWindow()->GetWindow("selected_brigade_window") : nullptr, name, text);
}

void CBrigadeBuilder::Show()
{
  if (!m_Frame.CanOpen(FindMissingElement(), "brigade builder"))
    return;
  // Forgetting the last described type makes the next Update fill the selection panel again, which
  // a freshly reloaded window needs.
  m_PhotoType = nullptr;
  m_Frame.ShowInFront();
  RebuildPossibleBrigadeList();
}

void CBrigadeBuilder::Hide() { m_Frame.Hide(); }

bool CBrigadeBuilder::IsOpen() const { return m_Frame.IsOpen(); }

void CBrigadeBuilder::RebuildPossibleBrigadeList()
{
  CGuiListbox* list = GetList();
  if (list == nullptr)
    return;
  // Emptied before the country is checked, so without a player country the list ends up empty
  // rather than stale.
  list->DeleteAllItems();
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (country == nullptr)
    return;
  // The comparator is dereferenced here, so it must be set before any rebuild. Only buildable land
  // types whose technology the country has become entries; the second filter lets everything
  // through.
  ForEachSortedType(
      *country, *m_Comparator,
      [country](const CSubUnitDefinition& type)
      { return type.IsLand() && type.IsBuildable() && country->GetTechnologyStatus().IsUnitAvailable(type); },
      [](const CSubUnitDefinition&) { return true; },
      [&](const CSubUnitDefinition& type)
      { list->AddItem(std::make_unique<CPossibleSingleBrigadeEntry>(m_Controller, type, this), false); });
  list->Relayout();
}

void CBrigadeBuilder::SortBy(CButton* button)
{
  // A null button or a name that is no sort key gives a negative index, and the present order
  // stays.
  const int32_t key = button != nullptr ? FindBrigadeSortKey(GetBrigadeBuilderSortKeys(), button->GetName()) : -1;
  if (key < 0)
    return;
  m_Comparator = GetBrigadeBuilderSortKeys()[static_cast<size_t>(key)].make(false);
  RebuildPossibleBrigadeList();
}

void CBrigadeBuilder::Update()
{
  CFixedWindow* window = GetWindow();
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (window == nullptr || country == nullptr)
    return;
  // Read before the reset below: m_Manpower still holds the total left by the previous call,
  // counts included, and that total is weighed against the country's manpower.
  const bool enough = m_Manpower.GetRaw() <= country->GetManpower().GetRaw();
  EnableButton(window->GetButton("accept"), m_Selected != nullptr && enough);
  m_Manpower = CFixedPoint();
  int64_t time = 0, ic = 0;
  // Both counts are raised to at least 1 before they multiply any cost.
  m_Parallel = std::max(m_Parallel, 1);
  m_Serial = std::max(m_Serial, 1);
  if (m_Selected != nullptr)
  {
    const CEffectiveUnitType built(*country, *m_Selected);
    const CSubUnitDefinition& effective = built.Get();
    const bool reserve = IsReserve();
    m_Manpower = country->GetBuildCostMP(&effective, reserve);
    ic = country->GetBuildCostIC(&effective, built.GetLevelSum(), reserve).GetRaw();
    const int64_t days = country->GetBuildTime(&effective, built.GetLevelSum());
    time = days * 1000 > 0 ? days * 1000 : 0;
    // The label and description are rewritten only when the selected type differs from the one
    // last described; the costs are recomputed on every call.
    if (m_Selected != m_PhotoType)
    {
      m_PhotoType = m_Selected;
      const CHistoricalModelList* models = country->GetUnitTypeModels(m_Selected->GetIndex());
      const TechnologyLevels levels = built.GetRegiment().GetTechnologyLevels();
      const CHistoricalModel* best = models != nullptr ? models->FindBestModel(levels) : nullptr;
      const CHistoricalModel* exact = models != nullptr ? models->FindExactModel(levels) : nullptr;
      // The best model's name is shown in yellow, with "+*" added when it is not an exact match
      // for the regiment's technology levels. With no model at all, the type's own name is used.
      const CString label = best != nullptr ? CString("(\xA7" "Y") + best->GetDisplayName() +
                                                  (best != exact ? CString("+*") : CString()) + "\xA7" "W)\n"
                                            : effective.GetName();
      SetPanelText("selected_brigade_label", label);
      SetPanelText("selected_brigade_description", GetTypeDescription(*m_Selected));
    }
  }
  else
  {
    SetPanelText("selected_brigade_label", CString());
    SetPanelText("selected_brigade_description", CString());
  }
  // Serial builds follow one another and stretch the time, parallel ones run together and raise
  // the IC, and manpower grows with both. With 2 parallel and 3 serial, a 100-day brigade costing
  // 1.5 IC shows 300 days, 3.00 IC and six times its manpower.
  const CFixedPoint totalTime = Times(m_Serial, time);
  const CFixedPoint totalIC = Times(m_Parallel, ic);
  m_Manpower = Times(int64_t{m_Serial} * m_Parallel, m_Manpower.GetRaw());
  SetText("ic_cost_value", CString(totalIC, 2));
  SetText("mp_cost_value", CString(m_Manpower, 2));
  const int64_t days = totalTime.GetRaw() / 1000;
  // From 366 days on, the time is shown in whole 30-day months: 400 days is raw 400000, and
  // divided by 30000 that gives 13.
  SetText("build_time_value", days < 366 ? Number(days) + " " + GetLocalised("DAYS")
                                         : Number(totalTime.GetRaw() / 30000) + " " + GetLocalised("MONTHS"));
  SetText("paralell_value", Number(m_Parallel));
  SetText("serial_value", Number(m_Serial));
  for (const char* light : LIGHTS)
    ShowElement(window->GetIcon(light), false);
  ShowElement(window->GetIcon("selected_brigade_green"), true);
  EnableButton(window->GetButton("parallel_minus"), m_Parallel > 1);
  EnableButton(window->GetButton("parallell_plus"), m_Parallel < MAX_COUNT);
  EnableButton(window->GetButton("serial_minus"), m_Serial > 1);
  EnableButton(window->GetButton("serial_plus"), m_Serial < MAX_COUNT);
}

// Costs read the checkbox on every Update anyway; clearing the type also has the panel's texts
// written again.
void CBrigadeBuilder::OnReserveChanged(CCheckBox*) { m_PhotoType = nullptr; }

void CBrigadeBuilder::Accept()
{
  const CCountry* country = GetPlayerCountry(m_Controller);
  CSession* session = m_Controller != nullptr ? m_Controller->GetSession() : nullptr;
  // One command goes out per parallel order, each carrying the serial count: 3 parallel and 5
  // serial post three commands of 5. Without a country, session or selection nothing is posted,
  // yet the window still closes.
  if (country != nullptr && session != nullptr && m_Selected != nullptr)
    for (int32_t order = 0; order < m_Parallel; ++order)
      session->PostCommand(std::make_unique<CConstructUnitCommand>(
          m_Controller->GetPlayerTag(), std::vector<const CSubUnitDefinition*>{m_Selected}, country->GetCapital(),
          m_Serial, IsReserve(), CCountryTag(), CID(), -1));
  Hide();
  if (m_Production != nullptr)
    m_Production->ReturnFromSubWindow();
}

void CBrigadeBuilder::Cancel()
{
  Hide();
  if (m_Production != nullptr)
    m_Production->ReturnFromSubWindow();
}

// Only elements named like a sort button get a tip; a null or any other element returns an empty
// one.
SToolTipText CBrigadeBuilder::GetToolTip(CGuiObject* element) const
{
  SToolTipText tip;
  if (element == nullptr)
    return tip;
  const std::span<const SBrigadeSortKey> keys = GetBrigadeBuilderSortKeys();
  const int32_t key = FindBrigadeSortKey(keys, element->GetName());
  if (key < 0)
    return tip;
  tip.title = GetLocalised(keys[static_cast<size_t>(key)].firstText);
  tip.text = GetLocalised(keys[static_cast<size_t>(key)].secondText);
  return tip;
}
