/*
 * Turns a chosen air type and two counts into build orders for the player's country. The
 * constructor creates the window and binds its buttons; Show checks the layout and fills the
 * lists, and a click on a list row hands its type to Select. Update then derives costs, time and
 * button states from the selection and the counts, and Accept posts the commands. Accept and
 * Cancel both hide the window before handing control back to the production screen. The chosen
 * type, the counts and the payload switch are members that Hide leaves alone, so they carry over
 * to the next opening.
 */
#include "screens/airbuilder/airbuilder.h"

#include "commands/productioncommands.h"
#include "core/log.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/picturesprite.h"
#include "gui/textbox.h"
#include "net/session.h"
#include "scene/graphics.h"
#include "screens/airbuilder/possibleairentry.h"
#include "screens/country/aineedentry.h"
#include "screens/country/countryview.h"
#include "screens/country/productionview.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "script/id.h"
#include "system/clock.h"
#include "system/systeminterface.h"
#include "technology/technologystatus.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unittypetexts.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
CString Number(int64_t value) { return CString(std::to_string(value)); }

// count × value in thousandths, in 64 bits.
CFixedPoint Times(int64_t count, int64_t raw) { return CFixedPoint::FromSaturatedRaw(count * 1000 * raw / 1000); }

// The elements the dialog reads or writes every frame; "headline" alone may be missing.
constexpr const char* REQUIRED_BUTTONS[] = {"accept",      "cancel",      "parallel_minus", "parallell_plus",
                                            "serial_minus", "serial_plus", "nuke_payload"};
// The strings are lookup keys, and Update uses the same spellings. "paralell_value" and the button
// "parallell_plus" must change in the layout and in each use together, or the lookup fails and the
// dialog does not open.
constexpr const char* REQUIRED_TEXTS[] = {"paralell_value", "serial_value",     "ic_cost_value",
                                          "mp_cost_value",  "build_time_value", "unit_money_cost"};

// One text box of the panel and where its number comes from; Update walks the table, so a new
// plain statistic needs a row here and no further code.
struct SStat
{
  const char* box;
  // A pointer to a getter, called on the type as the country's technology makes it and not on the
  // base definition.
  CFixedPoint (CSubUnitDefinition::*value)() const;
  int decimals;
};
// The chosen type's panel; its sea defence box shows the surface defence.
constexpr SStat PANEL_STATS[] = {
    {"range", &CSubUnitDefinition::GetRange, 0},
    {"org", &CSubUnitDefinition::GetDefaultOrganisation, 0},
    {"trans_cap", &CSubUnitDefinition::GetTransportCapability, 0},
    {"sa", &CSubUnitDefinition::GetSoftAttack, 0},
    {"ha", &CSubUnitDefinition::GetHardAttack, 0},
    {"air_attack", &CSubUnitDefinition::GetAirAttack, 0},
    {"air_def", &CSubUnitDefinition::GetAirDefence, 0},
    {"sea_attack", &CSubUnitDefinition::GetSeaAttack, 0},
    {"sea_defence", &CSubUnitDefinition::GetSurfaceDefence, 0},
    {"sub_attack", &CSubUnitDefinition::GetSubAttack, 0},
    {"air_detection", &CSubUnitDefinition::GetAirDetection, 0},
    {"sup", &CSubUnitDefinition::GetSupplyConsumption, 2},
    {"surface_detection", &CSubUnitDefinition::GetSurfaceDetection, 0},
    {"fuel_consumption", &CSubUnitDefinition::GetFuelConsumption, 1},
    {"str_att", &CSubUnitDefinition::GetStrategicAttack, 0},
};

// Ties element names to localisation keys, so that a sort button and the matching value in a row
// can share one tooltip.
struct STip
{
  // Up to three names; the slots left out are null, and GetToolTip skips them.
  const char* names[3];
  const char* first;
  // Null when the tooltip has a title and no text below it.
  const char* second;
};
// First match wins; the names are the dialog's and its rows' alike.
constexpr STip TIPS[] = {
    {{"sort_prio"}, "BUILD_PRIO_IRO", "BUILD_PRIO_DRO"},
    {{"total_str"}, "BUILD_RANGE_IRO", nullptr},
    {{"total_org"}, "BUILD_ORG_IRO", nullptr},
    {{"total_cw"}, "BUILD_TRANS_IRO", nullptr},
    {{"total_sa"}, "BUILD_SA_IRO", nullptr},
    {{"total_ha"}, "BUILD_HA_IRO", nullptr},
    {{"total_aa"}, "BUILD_AIR_A_IRO", nullptr},
    {{"total_def"}, "BUILD_AIR_D_IRO", nullptr},
    {{"total_tou"}, "BUILD_SEA_A_IRO", nullptr},
    {{"total_ad"}, "SURFACE_DEFENCE", nullptr},
    {{"total_sof"}, "BUILD_AIR_DET_IRO", nullptr},
    {{"total_speed"}, "BUILD_SSPEED_IRO", nullptr},
    {{"total_sup"}, "BUILD_SC_IRO", nullptr},
    {{"total_sc"}, "BUILD_SUR_DET_IRO", nullptr},
    {{"total_oc"}, "BUILD_FC_IRO", nullptr},
    {{"str_att_ico"}, "BUILD_STRAT_A_IRO", nullptr},
    {{"sort_ic"}, "BUILD_IC_IRO", "BUILD_IC_DRO"},
    {{"sort_mp"}, "BUILD_MP_IRO", "BUILD_MP_DRO"},
    {{"sort_time", "time"}, "BUILD_TIME_DD_IRO", "BUILD_TIME_DD_DRO"},
    {{"sort_sc", "sc"}, "BUILD_SC_IRO", "BUILD_SC_DRO"},
    {{"sort_fc", "fc"}, "BUILD_FC_IRO", "BUILD_FC_DRO"},
    {{"sort_org", "org"}, "BUILD_ORG_IRO", "BUILD_ORG_DRO"},
    {{"sort_sea_a", "sea_a"}, "BUILD_SEA_A_IRO", "BUILD_SEA_A_DRO"},
    {{"sort_air_a", "air_a"}, "BUILD_AIR_A_IRO", "BUILD_AIR_A_DRO"},
    {{"sort_sea_d", "sea_d"}, "BUILD_SEA_D_IRO", "BUILD_SEA_D_DRO"},
    {{"sort_air_d", "air_d"}, "BUILD_AIR_D_IRO", "BUILD_AIR_D_DRO"},
    {{"sort_sur_det", "sur_det"}, "BUILD_SUR_DET_IRO", "BUILD_SUR_DET_DRO"},
    {{"sort_air_det", "air_det"}, "BUILD_AIR_DET_IRO", "BUILD_AIR_DET_DRO"},
    {{"sort_sub_att", "sub_att", "total_subatt"}, "BUILD_SUB_A_IRO", "BUILD_SUB_A_DRO"},
    {{"sort_trans", "trans"}, "BUILD_TRANS_IRO", "BUILD_TRANS_DRO"},
    {{"sort_range", "range"}, "BUILD_RANGE_IRO", "BUILD_RANGE_DRO"},
    {{"sort_speed", "speed"}, "BUILD_SSPEED_IRO", "BUILD_SSPEED_DRO"},
    {{"sort_soft_a", "soft_a"}, "BUILD_SA_IRO", "BUILD_SA_DRO"},
    {{"sort_hard_a", "hard_a"}, "BUILD_HA_IRO", "BUILD_HA_DRO"},
    {{"sort_strat_a", "strat_a"}, "BUILD_STRAT_A_IRO", "BUILD_STRAT_A_DRO"},
    {{"sort_off"}, "BUILD_OFF_DD_IRO", "BUILD_OFF_DD_DRO"},
    {{"nuke_add_icon", "nuke_payload"}, "NUCLEAR_PLANE_PAYLOAD_DESC", nullptr},
};
} // namespace

// The base class needs the layout's source file before m_Frame exists, since bases are constructed
// ahead of members; a temporary CDesignerWindow supplies it.
CAirBuilder::CAirBuilder(CInGameScreen* controller, const CString& windowType, CProductionView* production)
    : CReloadableInterface(CDesignerWindow(controller, windowType).GetSourceFile()),
      CBuildCounts(GetSystem()->CreateClock()), m_Frame(controller, windowType), m_Controller(controller),
      m_Production(production)
{
  // The observers have their initialisers in the class, so they are complete by the time the body
  // attaches them to buttons.
  CreateAndBind();
  Update();
}

// The rows name this builder: they go before it.
CAirBuilder::~CAirBuilder() { m_Frame.Release({"queue", "ai_need_queue"}); }

// Used by the constructor and by Reload. Without a window it binds nothing, and the methods that
// can run later test GetWindow() for null themselves.
void CAirBuilder::CreateAndBind()
{
  CFixedWindow* window = m_Frame.Create();
  if (window == nullptr)
    return;
  CButtonBindings& bindings = m_Frame.GetBindings();
  bindings.Attach(window, "accept", m_AcceptObserver);
  bindings.Attach(window, "cancel", m_CancelObserver);
  AttachStepButtons(bindings, window);
  bindings.Attach(window, "nuke_payload", m_PayloadObserver);
}

// Builds the window anew from the layout. The rows are released before the window is replaced, and
// the new buttons need their observers attached again. Show is not called here, so a dialog that
// was open has to be opened again, while the selection and counts stay as they were.
bool CAirBuilder::Reload()
{
  Hide();
  m_Frame.Release({"queue", "ai_need_queue"});
  CreateAndBind();
  return true;
}

CGuiListbox* CAirBuilder::GetList() const { return GetWindow() != nullptr ? GetWindow()->GetListbox("queue") : nullptr; }

// Checks from the outside in: the window first, then its children, then the panel and the text
// inside it, since each lookup needs its parent. A text may be either an instant text box or a
// plain one. The name returned goes to CanOpen, which decides whether Show continues.
const char* CAirBuilder::FindMissingElement() const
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
  for (const char* name : {"queue", "ai_need_queue"})
    if (window->GetListbox(name) == nullptr)
      return name;
  const CFixedWindow* panel = window->GetWindow("selected_air_window");
  if (panel == nullptr)
    return "selected_air_window";
  if (panel->GetInstantTextBox("select_unit_text") == nullptr && panel->GetTextBox("select_unit_text") == nullptr)
    return "select_unit_text";
  return nullptr;
}

void CAirBuilder::SetText(const char* name, const CString& text) const { SetElementText(GetWindow(), name, text); }

// The panel is a window nested in the dialog, so its boxes are looked up there and not among the
// dialog's own elements.
void CAirBuilder::SetPanelText(const char* name, const CString& text) const
{
  SetElementText(GetWindow() != nullptr ? GetWindow()->GetWindow("selected_air_window") : nullptr, name, text);
}

void CAirBuilder::Show()
{
  // The check comes before anything is touched: the code below dereferences the window and
  // "ai_need_queue" without testing them again.
  if (!m_Frame.CanOpen(FindMissingElement(), "air wing builder"))
    return;
  CFixedWindow* window = GetWindow();
  const CCountry* country = GetPlayerCountry(m_Controller);
  CCountryView::SetHeadlineFont(window->GetTextBox("headline"), country);
  m_PhotoType = nullptr;
  m_Frame.ShowInFront();
  RebuildPossibleAirList();
  if (CGuiListbox* needs = window->GetListbox("ai_need_queue"); m_Production != nullptr)
    m_Production->FillNeedsList(*needs, true);
  // The placeholder picture and the prompt belong to a dialog with no type chosen. A type kept
  // from an earlier opening skips them, and Update fills its values in.
  if (m_Selected == nullptr)
  {
    CFixedWindow* panel = window->GetWindow("selected_air_window");
    CIcon* photo = panel != nullptr ? panel->GetIcon("selected_plane_photo") : nullptr;
    ShowIconPicture(photo, "gfx/models/select_air_unit.dds", "GFX_model_photo", g_Graphics);
    ShowElement(photo, true);
    SetPanelText("select_unit_text", CString("\xA7" "H") + GetLocalised("PROD_SELECT_UNIT"));
  }
}

void CAirBuilder::Hide() { m_Frame.Hide(); }

bool CAirBuilder::IsOpen() const { return m_Frame.IsOpen(); }

void CAirBuilder::RebuildPossibleAirList()
{
  CGuiListbox* list = GetList();
  if (list == nullptr)
    return;
  // Emptied before the country is looked up, so without a country the list ends up empty instead
  // of keeping old rows.
  list->DeleteAllItems();
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (country == nullptr)
    return;
  // The first test picks the kind of type, the second whether the country can order it now;
  // m_Comparator sets the order of the rows. Each row gets this builder's address and reports a
  // click through it.
  ForEachSortedType(
      *country, *m_Comparator, [](const CSubUnitDefinition& type) { return type.IsAir() && !type.IsComplex(); },
      [country](const CSubUnitDefinition& type)
      { return type.IsBuildable() && country->GetTechnologyStatus().IsUnitAvailable(type); },
      [&](const CSubUnitDefinition& type)
      { list->AddItem(std::make_unique<CPossibleAirEntry>(m_Controller, type, this), false); });
  // Placed after the loop, so the list is laid out once for the whole refill and not for each row.
  list->Relayout();
}

// Recomputes the whole display from the members, so a click handler has to change just its member
// and the next call shows the result. Without a window or a country nothing changes.
void CAirBuilder::Update()
{
  CFixedWindow* window = GetWindow();
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (window == nullptr || country == nullptr)
    return;
  // m_Manpower still holds the total of the previous call here; it is reset and summed again
  // below. "accept" therefore follows a change of type or count one call later.
  const bool enough = m_Manpower.GetRaw() <= country->GetManpower().GetRaw();
  EnableButton(window->GetButton("accept"), m_Selected != nullptr && enough);
  m_Manpower = CFixedPoint();
  // Raised to 1 before the totals and labels read them, so an order cannot show or post a count of
  // zero or less.
  m_Parallel = std::max(m_Parallel, 1);
  m_Serial = std::max(m_Serial, 1);
  if (m_Selected != nullptr)
  {
    // The effective type is reached by reference through this local, which has to stay in scope
    // while the values are read. m_Selected itself remains the base definition.
    const CEffectiveUnitType built(*country, *m_Selected);
    const CSubUnitDefinition& effective = built.Get();
    const int64_t manpower = country->GetBuildCostMP(&effective, false).GetRaw();
    const int64_t ic = country->GetBuildCostIC(&effective, built.GetLevelSum(), false).GetRaw();
    const int64_t days = country->GetBuildTime(&effective, built.GetLevelSum());
    // Days in thousandths, with a negative build time taken as zero.
    const int64_t time = days * 1000 > 0 ? days * 1000 : 0;
    m_PhotoType = m_Selected;
    for (const SStat& stat : PANEL_STATS)
      SetPanelText(stat.box, CString((effective.*stat.value)(), stat.decimals));
    SetPanelText("speed", GetSpeedText(effective));
    EnableButton(window->GetButton("nuke_payload"), effective.IsNuclearCarrier());
    // Serial units are built one after another and parallel ones side by side: time grows with the
    // serial count, industrial cost with the parallel count, and manpower with both. With 2
    // serial, 3 parallel and 1.5 manpower each, the manpower total is 2 * 3 * 1.5 = 9.
    const CFixedPoint totalTime = Times(m_Serial, time);
    const CFixedPoint totalIC = Times(m_Parallel, ic);
    m_Manpower = Times(int64_t{m_Serial} * m_Parallel, manpower);
    SetText("ic_cost_value", FormatFixedPoint(totalIC, 2));
    // Cost times days, both in thousandths, so one factor of 1000 is divided out: 10 a day for 90
    // days is 10000 * 90000 / 1000 = 900000, shown as 900. The product is taken in 64 bits because
    // it would overflow 32.
    SetText("unit_money_cost",
            FormatFixedPoint(CFixedPoint::FromSaturatedRaw(int64_t{totalIC.GetRaw()} * totalTime.GetRaw() / 1000), 2));
    SetText("mp_cost_value", CString(m_Manpower, 2));
    const int64_t totalDays = totalTime.GetRaw() / 1000;
    // Above 365 days the text changes to months of 30 days, rounded down: 365 stays "365" in days,
    // while 400 becomes 13 months.
    SetText("build_time_value", totalDays > 365 ? Number(totalDays / 30) + " " + GetLocalised("MONTHS_SMALL")
                                                : Number(totalDays) + " " + GetLocalised("DAYS_SMALL"));
    SetPanelText("select_unit_text", CString());
  }
  else
  {
    EnableButton(window->GetButton("nuke_payload"), false);
    for (const char* total : {"unit_money_cost", "ic_cost_value", "mp_cost_value", "build_time_value"})
      SetText(total, CString());
  }
  SetText("paralell_value", Number(m_Parallel));
  SetText("serial_value", Number(m_Serial));
  EnableButton(window->GetButton("parallel_minus"), m_Parallel > 1);
  EnableButton(window->GetButton("parallell_plus"), m_Parallel < MAX_COUNT);
  EnableButton(window->GetButton("serial_minus"), m_Serial > 1);
  EnableButton(window->GetButton("serial_plus"), m_Serial < MAX_COUNT);
  CGuiListbox* needs = window->GetListbox("ai_need_queue");
  if (needs == nullptr || m_Production == nullptr)
    return;
  // A changed row count means rows were added or removed, so the list is filled again; otherwise
  // the existing rows are updated in place.
  if (needs->GetItemCount() != m_Production->CountNeedsRows())
    m_Production->FillNeedsList(*needs, true);
  else
    for (int32_t index = 0; index < needs->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CAIDivNeedEntry*>(needs->GetItem(index)))
        row->Update();
}

void CAirBuilder::TogglePayload()
{
  // The initial 0 is neither frame and counts as without payload, so the first click switches the
  // payload on.
  m_PayloadFrame = m_PayloadFrame == WITH_PAYLOAD ? WITHOUT_PAYLOAD : WITH_PAYLOAD;
  if (CButton* payload = GetWindow() != nullptr ? GetWindow()->GetButton("nuke_payload") : nullptr)
    payload->SetFrame(m_PayloadFrame);
}

// Each parallel order becomes a command of its own carrying the serial count: 3 parallel and 2
// serial post three commands for 2 units each. If the country, the session or the type is missing,
// nothing is posted, yet the dialog still closes and the production screen returns.
void CAirBuilder::Accept()
{
  const CCountry* country = GetPlayerCountry(m_Controller);
  CSession* session = m_Controller != nullptr ? m_Controller->GetSession() : nullptr;
  const bool nuclear = m_PayloadFrame == WITH_PAYLOAD;
  if (country != nullptr && session != nullptr && m_Selected != nullptr)
    for (int32_t order = 0; order < m_Parallel; ++order)
    {
      auto command = std::make_unique<CConstructUnitCommand>(m_Controller->GetPlayerTag(),
                                                             std::vector<const CSubUnitDefinition*>{m_Selected},
                                                             country->GetCapital(), m_Serial, false, CCountryTag(),
                                                             CID(), -1);
      command->SetNuclear(nuclear);
      session->PostCommand(std::move(command));
    }
  Hide();
  if (m_Production != nullptr)
    m_Production->ReturnFromSubWindow();
}

void CAirBuilder::Cancel()
{
  Hide();
  if (m_Production != nullptr)
    m_Production->ReturnFromSubWindow();
}

// Searches the table by the element's name, giving the first key as title and the second as text:
// "sub_att" finds the row of "sort_sub_att". A null element or an unlisted name yields an empty
// tooltip.
SToolTipText CAirBuilder::GetToolTip(CGuiObject* element) const
{
  SToolTipText tip;
  if (element == nullptr)
    return tip;
  const CString name = element->GetName();
  for (const STip& row : TIPS)
    for (const char* candidate : row.names)
      if (candidate != nullptr && name == candidate)
      {
        tip.title = GetLocalised(row.first);
        if (row.second != nullptr)
          tip.text = GetLocalised(row.second);
        return tip;
      }
  return tip;
}
