/*
 * Keeps a list of brigade types and turns it into figures, button states and commands. The picker
 * and the template window change the list through AddBrigade and LoadTemplate; Recalculate then
 * works out m_Figures and writes the texts, and Update uses those figures to enable buttons and
 * bring the lists up to date. Accept and Apply change no country data themselves: they post
 * commands to the session. Since Update judges the combat width by the stored figures, a change of
 * the selection must be followed by Recalculate.
 */
#include "screens/divisiondesigner/divisiondesigner.h"

#include "commands/productioncommands.h"
#include "commands/templatecommand.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "country/divisiontemplate.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "net/session.h"
#include "screens/country/aineedentry.h"
#include "screens/country/countryview.h"
#include "screens/country/productionview.h"
#include "screens/divisiondesigner/brigadepicker.h"
#include "screens/divisiondesigner/selectedbrigadeentry.h"
#include "screens/divisiondesigner/templatewindow.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "script/id.h"
#include "system/clock.h"
#include "system/systeminterface.h"
#include "text/localisedtext.h"
#include "unit/subunitdefinition.h"

#include <algorithm>
#include <string>

namespace
{
CString Number(int64_t value) { return CString(std::to_string(value)); }

// A missing window or icon is passed over, so callers need not check the layout.
void SetFrame(const CFixedWindow* window, const char* name, int32_t frame)
{
  if (CIcon* icon = window != nullptr ? window->GetIcon(name) : nullptr)
    icon->SetFrame(frame);
}

// The tooltip keys of the sort and total columns.
struct SColumnTip
{
  const char* sort;
  // Null for a column without a total; GetToolTip tests for that before it compares names.
  const char* total;
  // Localisation keys: the first becomes the tip's title, the second its text.
  const char* first;
  const char* second;
};
// Sort and total names do not always share an ending, as sort_fc goes with total_oc, so both are
// spelled out and neither is derived from the other.
constexpr SColumnTip COLUMN_TIPS[] = {
    {"sort_prio", nullptr, "BUILD_PRIO_IRO", "BUILD_PRIO_DRO"},
    {"sort_str", nullptr, "BUILD_STR_IRO", "BUILD_STR_DRO"},
    {"sort_sa", "total_sa", "BUILD_SA_IRO", "BUILD_SA_DRO"},
    {"sort_ha", "total_ha", "BUILD_HA_IRO", "BUILD_HA_DRO"},
    {"sort_ad", "total_ad", "BUILD_AD_IRO", "BUILD_AD_DRO"},
    {"sort_org", "total_org", "BUILD_ORG_IRO", "BUILD_ORG_DRO"},
    {"sort_cw", "total_cw", "BUILD_CW_IRO", "BUILD_CW_DRO"},
    {"sort_aa", "total_aa", "BUILD_AA_IRO", "BUILD_AA_DRO"},
    {"sort_def", "total_def", "BUILD_DEF_IRO", "BUILD_DEF_DRO"},
    {"sort_tou", "total_tou", "BUILD_TOU_IRO", "BUILD_TOU_DRO"},
    {"sort_speed", "total_speed", "BUILD_SPEED_DD_IRO", "BUILD_SPEED_DD_DRO"},
    {"sort_sup", "total_sup", "BUILD_SUP_IRO", "BUILD_SUP_DRO"},
    {"sort_sc", "total_sc", "BUILD_SC_IRO", "BUILD_SC_DRO"},
    {"sort_fc", "total_oc", "BUILD_FC_IRO", "BUILD_FC_DRO"},
    {"sort_time", nullptr, "BUILD_TIME_DD_IRO", "BUILD_TIME_DD_DRO"},
    {"sort_perday", nullptr, "BUILD_PERDAY_DD_IRO", "BUILD_PERDAY_DD_DRO"},
    {"sort_sof", "total_sof", "BUILD_SOF_IRO", "BUILD_SOF_DRO"},
};

// The softness average from 0.330 to 0.670 marks a mixed division.
int32_t SoftnessFrame(CFixedPoint softness) { return softness.GetRaw() >= 330 && softness.GetRaw() <= 670 ? 2 : 1; }
} // namespace

CDivisionDesigner::CDivisionDesigner(CInGameScreen* controller, const CString& windowType, CProductionView* production)
    : CReloadableInterface(CDesignerWindow(controller, windowType).GetSourceFile()),
      CBuildCounts(GetSystem()->CreateClock()), m_Frame(controller, windowType), m_Controller(controller),
      m_Production(production)
{
  // The designer's own window comes first, then the two parts, which are given this designer.
  // Update runs last, raising both counts to at least 1 and setting the buttons for the starting
  // state.
  CreateAndBind();
  m_Picker = std::make_unique<CBrigadePicker>(controller, "brigade_picker", this);
  m_Templates = std::make_unique<CTemplateWindow>(controller, "templates_window", this);
  Update();
}

// The rows name this designer: they go before it.
CDivisionDesigner::~CDivisionDesigner()
{
  m_Picker.reset();
  m_Templates.reset();
  m_Frame.Release({"brigade_queue", "ai_need_queue"});
}

void CDivisionDesigner::CreateAndBind()
{
  CFixedWindow* window = m_Frame.Create();
  if (window == nullptr)
    return;
  CButtonBindings& bindings = m_Frame.GetBindings();
  bindings.Attach(window, "accept", m_AcceptObserver);
  bindings.Attach(window, "cancel", m_CancelObserver);
  bindings.Attach(window, "apply", m_ApplyObserver);
  // Apply changes a saved template, so it stays disabled until LoadTemplate has chosen one.
  EnableButton(window->GetButton("apply"), false);
  AttachStepButtons(bindings, window);
}

// The new window comes up hidden with an empty brigade queue. The selection itself is kept, and
// the next Update sees that the row count differs from it and fills the queue again.
bool CDivisionDesigner::Reload()
{
  Hide();
  m_Frame.Release({"brigade_queue", "ai_need_queue"});
  CreateAndBind();
  return true;
}

void CDivisionDesigner::SetText(const char* name, const CString& text) const { SetElementText(GetWindow(), name, text); }

void CDivisionDesigner::Show()
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  const CCountry* country = GetPlayerCountry(m_Controller);
  CCountryView::SetHeadlineFont(window->GetTextBox("headline"), country);
  m_Frame.ShowInFront();
  m_Templates->Show();
  // The figures depend on the country as well as on the selection, so they are worked out afresh
  // at each showing even if no brigade has changed.
  Recalculate();
  if (CGuiListbox* needs = window->GetListbox("ai_need_queue"); needs != nullptr && m_Production != nullptr)
    m_Production->FillNeedsList(*needs, true);
  // An index of -1 means that no template has been loaded yet, and only then is the player asked
  // to choose a unit.
  if (m_TemplateIndex == -1)
  {
    ShowElement(window->GetIcon("selected_photo"), true);
    SetText("select_unit_text", CString("\xA7" "H") + GetLocalised("PROD_SELECT_UNIT"));
  }
}

// Uses both parts without a null check, so it may be called only once the constructor has made
// them.
void CDivisionDesigner::Hide()
{
  m_Frame.Hide();
  m_Picker->Hide();
  m_Templates->Hide();
}

bool CDivisionDesigner::IsOpen() const { return m_Frame.IsOpen(); }

// Puts the selection into a nameless local template so that the country's own rule can judge it;
// nothing is stored. AddSubUnit takes a non-const pointer, hence the cast.
bool CDivisionDesigner::IsValidSelection() const
{
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (country == nullptr)
    return false;
  CDivisionTemplate division{CString()};
  for (const CSubUnitDefinition* type : m_Selection)
    division.AddSubUnit(const_cast<CSubUnitDefinition*>(type));
  return country->CanBuildDivisionTemplate(division);
}

// A null type, a missing country or a division already at the country's brigade limit leaves the
// selection as it was.
void CDivisionDesigner::AddBrigade(const CSubUnitDefinition* type)
{
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (type == nullptr || country == nullptr ||
      static_cast<int32_t>(m_Selection.size()) >= country->GetMaxBrigadesPerDivision())
    return;
  // From the tail: after the first brigade whose priority is not lower, at the head when there is none.
  auto position = m_Selection.begin();
  // With priorities 5, 3, 3, 1 a new 3 passes the 1, stops at the last 3 and gives 5, 3, 3, 3, 1,
  // so equal priorities stay in the order they were added. A new 9 finds no match and goes to the
  // head.
  for (auto it = m_Selection.end(); it != m_Selection.begin(); --it)
    if ((*(it - 1))->GetPriority() >= type->GetPriority())
    {
      position = it;
      break;
    }
  m_Selection.insert(position, type);
  RebuildBrigadeQueue();
  Recalculate();
}

// Takes out one brigade, the first with this type: A, B, A without A becomes B, A. The queue is
// not rebuilt here but by the next Update, which notices the differing count, so a row that asks
// for its own removal is not deleted in the middle of its call.
void CDivisionDesigner::RemoveBrigade(const CSubUnitDefinition* type)
{
  for (auto it = m_Selection.begin(); it != m_Selection.end(); ++it)
    if (*it == type)
    {
      m_Selection.erase(it);
      break;
    }
  Recalculate();
}

// The picker takes the place of the template window, and ClosePicker swaps them back.
void CDivisionDesigner::OpenPicker()
{
  m_Templates->Hide();
  SetText("select_unit_text", CString());
  m_Picker->Show();
}

void CDivisionDesigner::ClosePicker()
{
  m_Picker->Hide();
  m_Templates->Show();
}

// Copies the template's brigades into the selection, so later edits leave the saved template alone
// until Apply. They are taken in the template's own order, without AddBrigade's sorting or size
// limit. An index out of range changes nothing.
void CDivisionDesigner::LoadTemplate(int32_t index)
{
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (country == nullptr || index < 0 || static_cast<size_t>(index) >= country->GetSavedTemplates().size())
    return;
  m_Selection.clear();
  for (const CSubUnitDefinition* type : country->GetSavedTemplates()[static_cast<size_t>(index)]->GetSubUnits())
    m_Selection.push_back(type);
  m_TemplateIndex = index;
  SetText("select_unit_text", CString());
  EnableButton(GetWindow() != nullptr ? GetWindow()->GetButton("apply") : nullptr, true);
  RebuildBrigadeQueue();
  Recalculate();
}

// Each pointer is dereferenced to make its row, so no null may enter m_Selection; AddBrigade turns
// one away for that reason.
void CDivisionDesigner::RebuildBrigadeQueue()
{
  CGuiListbox* queue = GetWindow() != nullptr ? GetWindow()->GetListbox("brigade_queue") : nullptr;
  if (queue == nullptr)
    return;
  queue->DeleteAllItems();
  for (const CSubUnitDefinition* type : m_Selection)
    queue->AddItem(std::make_unique<CSelectedBrigadeEntry>(m_Controller, *type, this), false);
  queue->Relayout();
}

void CDivisionDesigner::Recalculate()
{
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (country == nullptr)
    return;
  // The figures are stored as well as shown, because Update and GetToolTip read them later.
  // Without a country the function has already returned and the earlier figures stand.
  m_Figures = ComputeDivisionFigures(*country, m_Selection, m_Serial, m_Parallel);
  const SDivisionFigures& f = m_Figures;
  SetText("size_value", Number(f.brigades));
  SetText("allowed_value", Number(country->GetMaxBrigadesPerDivision()));
  // The first factor is widened so that the whole product is worked out in 64 bits: 2 parallel
  // runs of 5 units with a base of 30 give 300. The result is clamped before it is narrowed to the
  // 32 bits that the formatter is given.
  const int64_t money = int64_t{m_Parallel} * f.moneyBase * m_Serial;
  SetText("unit_money_cost", FormatLargeNumber(static_cast<int32_t>(std::clamp<int64_t>(money, INT32_MIN, INT32_MAX)), 2));
  SetText("ic_cost_value", FormatFixedPoint(f.ic, 2));
  SetText("mp_cost_value", CString(f.manpower, 2));
  // Months are whole blocks of 30 days, rounded down: 365 days still shows as days, while 366
  // shows as 12 months.
  SetText("build_time_value", f.days < 366 ? Number(f.days) + " " + GetLocalised("DAYS_SMALL")
                                           : Number(f.days / 30) + " " + GetLocalised("MONTHS_SMALL"));
  SetText("org_value", CString(f.organisation, 0));
  SetText("speed_value", CString(f.speed, 0));
  // A negative combat width is marked by the R colour code here and by frame 2 of its total below,
  // and it also keeps Accept disabled. Exactly zero is still allowed.
  SetText("cw_value", (f.combatWidth.GetRaw() < 0 ? CString("\xA7" "R") : CString()) + CString(f.combatWidth, 2));
  const std::pair<const char*, CFixedPoint> sums[] = {
      {"sa_value", f.softAttack},     {"ha_value", f.hardAttack}, {"aa_value", f.airAttack},
      {"def_value", f.defensiveness}, {"ad_value", f.airDefence}, {"tou_value", f.toughness},
      {"sup_value", f.suppression}};
  for (const auto& [name, value] : sums)
    SetText(name, CString(value, 0));
  SetText("sof_value", CString(CFixedPoint::FromSaturatedRaw(int64_t{f.softness.GetRaw()} * 100), 0) + "%");
  SetText("sc_value", CString(f.supplyConsumption, 2));
  SetText("fc_value", CString(f.fuelConsumption, 2));
  SetFrame(GetWindow(), "total_cw", f.combatWidth.GetRaw() < 0 ? 2 : 1);
  if (const CFixedWindow* window = GetWindow())
    for (const char* icon : {"selected_brigade_red", "selected_brigade_orange", "selected_brigade_green"})
      ShowElement(window->GetIcon(icon), false);
}

void CDivisionDesigner::Update()
{
  // Both counts are raised to at least 1 before anything is shown, so Accept cannot end up with no
  // copies to order.
  m_Serial = std::max(m_Serial, 1);
  m_Parallel = std::max(m_Parallel, 1);
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  CGuiListbox* queue = window->GetListbox("brigade_queue");
  // Only the number of rows is compared, which catches a removed brigade or a reloaded window. An
  // exchange that keeps the number the same would go unseen, so LoadTemplate rebuilds the queue
  // itself.
  if (queue != nullptr && queue->GetItemCount() != static_cast<int32_t>(m_Selection.size()))
    RebuildBrigadeQueue();
  // The validity is asked of the country anew, while the width comes from the last Recalculate.
  // The result is kept for GetToolTip, which explains a disabled button.
  m_AcceptEnabled = IsValidSelection() && m_Figures.combatWidth.GetRaw() >= 0;
  EnableButton(window->GetButton("accept"), m_AcceptEnabled);
  SetFrame(GetWindow(), "total_sof", SoftnessFrame(m_Figures.softness));
  SetText("paralell_value", CString("\xA7" "F") + Number(m_Parallel));
  SetText("serial_value", CString("\xA7" "F") + Number(m_Serial));
  // Minus works from 2 upwards and plus below MAX_COUNT, which keeps each count between 1 and
  // MAX_COUNT. The button names are looked up exactly as spelled, so a change of spelling has to
  // be made in the layout too.
  EnableButton(window->GetButton("parallel_minus"), m_Parallel >= 2);
  EnableButton(window->GetButton("parallell_plus"), m_Parallel < MAX_COUNT);
  EnableButton(window->GetButton("serial_minus"), m_Serial >= 2);
  EnableButton(window->GetButton("serial_plus"), m_Serial < MAX_COUNT);
  CGuiListbox* needs = window->GetListbox("ai_need_queue");
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (needs == nullptr || m_Production == nullptr || country == nullptr)
    return;
  // The production screen gives a row to each theatre with a headquarters alone: counted by all theatres, one
  // without a headquarters would refill the list every frame.
  if (needs->GetItemCount() != m_Production->CountNeedsRows())
    m_Production->FillNeedsList(*needs, true);
  else
    for (int32_t index = 0; index < needs->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CAIDivNeedEntry*>(needs->GetItem(index)))
        row->Update();
}

void CDivisionDesigner::Accept()
{
  const CCountry* country = GetPlayerCountry(m_Controller);
  CSession* session = m_Controller != nullptr ? m_Controller->GetSession() : nullptr;
  // One command is posted for each parallel run, and each carries the serial count: 3 parallel and
  // 5 serial make three commands of 5. The designer closes even when there is no country or
  // session to post for.
  if (country != nullptr && session != nullptr)
    for (int32_t copy = 0; copy < m_Parallel; ++copy)
      session->PostCommand(std::make_unique<CConstructUnitCommand>(m_Controller->GetPlayerTag(), m_Selection,
                                                                   country->GetCapital(), m_Serial, false,
                                                                   CCountryTag(), CID(), -1));
  Hide();
  if (m_Production != nullptr)
    m_Production->ReturnFromSubWindow();
}

// Posts nothing and leaves m_Selection and both counts alone, so the same division is there at the
// next Show.
void CDivisionDesigner::Cancel()
{
  Hide();
  if (m_Production != nullptr)
    m_Production->ReturnFromSubWindow();
}

void CDivisionDesigner::Apply()
{
  m_Picker->Hide();
  const CCountry* country = GetPlayerCountry(m_Controller);
  CSession* session = m_Controller != nullptr ? m_Controller->GetSession() : nullptr;
  // The index is checked again because the country's list of templates may have become shorter
  // since LoadTemplate.
  if (m_TemplateIndex < 0 || country == nullptr || session == nullptr ||
      static_cast<size_t>(m_TemplateIndex) >= country->GetSavedTemplates().size())
    return;
  // The stored template is copied only for its name; the new one takes that name and the selected
  // brigades in their present order.
  CDivisionTemplate stored{CString()};
  stored.CopyFrom(*country->GetSavedTemplates()[static_cast<size_t>(m_TemplateIndex)]);
  CDivisionTemplate changed{stored.GetName()};
  for (const CSubUnitDefinition* type : m_Selection)
    changed.AddSubUnit(const_cast<CSubUnitDefinition*>(type));
  // The country's template changes when the command runs, on every machine alike; until then this designer
  // shows its own selection.
  session->PostCommand(std::make_unique<CChangeTemplateCommand>(m_Controller->GetPlayerTag(), m_TemplateIndex, &changed));
  m_Templates->Show();
}

// The open parts are asked first, and only when neither knows the element are the designer's own
// names tried. Elements are matched by name alone, so a name used in several windows gets the
// first match.
SToolTipText CDivisionDesigner::GetToolTip(CGuiObject* element)
{
  SToolTipText tip;
  if (element == nullptr)
    return tip;
  if (m_Templates->IsOpen() && m_Templates->GetToolTip(element, tip))
    return tip;
  if (m_Picker->IsOpen() && m_Picker->GetToolTip(element, tip))
    return tip;
  const CString name = element->GetName();
  for (const SColumnTip& column : COLUMN_TIPS)
    if (name == column.sort || (column.total != nullptr && name == column.total))
    {
      tip.title = GetLocalised(column.first);
      tip.text = GetLocalised(column.second);
      return tip;
    }
  // Accept gets a tip only while it is disabled, as of the last Update. An invalid division sets
  // just a title; a negative width is tested second and replaces that title, so when both apply
  // the player reads about the width.
  if ((name == "accept" || name == "accept_label") && !m_AcceptEnabled)
  {
    if (!IsValidSelection())
      tip.title = GetLocalised("INVALID_DIV_SETUP");
    if (m_Figures.combatWidth.GetRaw() < 0)
    {
      tip.title = GetLocalised("BUILD_DENIED_CW_IRO");
      tip.text = GetLocalised("BUILD_DENIED_CW_DRO");
    }
  }
  return tip;
}
