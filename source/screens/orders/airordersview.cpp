/*
 * Runs the window that plans a mission for air units against a target province. BuildMissionList
 * fills the rows and picks a default, and OnMissionSelected turns the selected row into a draft
 * order, m_Mission, which the shape buttons, the sliders and clicks on the map then alter. Update
 * polls the sliders and boxes, keeps the accept button in step with the draft and recolours the
 * map when the area has changed. The draft itself is not given to a unit: AcceptOrders reads its
 * area and posts one command for each selected air unit. Rebuilding the list does not by itself
 * promise a fresh draft, so the methods here follow it with OnMissionSelected.
 */
#include "screens/orders/airordersview.h"

#include "commands/unitordercommands.h"
#include "config/defines.h"
#include "country/country.h"
#include "economy/building.h"
#include "graphics/provincemanager.h"
#include "graphics/torgraphicalmap.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/radiobuttongroup.h"
#include "gui/scrollbar.h"
#include "gui/tooltipspritebutton.h"
#include "ingame/ingameidler.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "orders/airorder.h"
#include "orders/order.h"
#include "orders/ordertype.h"
#include "province/province.h"
#include "screens/datewidget.h"
#include "screens/elements.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "types/countrytag.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// Static, so it outlasts any one view. SaveSettings and RestoreSettings work on values passed to
// and from them and do not touch it.
SAirOrderSettings CAirOrdersView::s_Remembered;

namespace
{
CTorDate Now()
{
  // Without a running game state the date is a default one, so callers need no null check.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// The order must match the observers arrays in the constructor and the destructor, which pair
// buttons and observers by index.
constexpr const char* STEP_BUTTONS[] = {"decrease_priority_button", "increase_priority_button", "decrease_stance_button",
                                        "increase_stance_button"};
// The order is shared with the shapes arrays in the constructor and destructor and with
// BUTTON_SHAPES in SelectShape. The first entry must stay the point button, as the constructor
// presses index 0.
constexpr const char* SHAPE_BUTTONS[] = {"point_target_button", "region_target_button", "circle_target_button",
                                         "cone_target_button"};
// The index carries meaning elsewhere: the starting values, the enabled flags and Update's scales
// and stored pointers all run range, angle, width.
constexpr const char* SLIDERS[] = {"range_slider", "angle_slider", "width_slider"};
constexpr float PI = 3.1415927f;
constexpr float FULL_TURN = 2.0f * PI;
constexpr int32_t PRESSED_FRAME = 2;
constexpr int32_t NORMAL_FRAME = 1;

CString Printed(const char* format, float value)
{
  // A longer text is cut to 31 characters and its terminator, never written past the buffer.
  char text[32];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  return CString(text);
}

CString LocalisedValue(const char* key, const CString& value)
{
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  text.SetArgument(CString("VAL"), value);
  return text.ToString(GetDisplayGrammar());
}

// Null when the window or the box is missing or the element is of another class, so a layout may
// lack a box without harm to the callers.
CCheckBox* Box(const CFixedWindow* window, const char* name)
{
  return window != nullptr ? dynamic_cast<CCheckBox*>(window->GetCheckBox(name)) : nullptr;
}

// A missing box reads as unchecked. Without "continous_checkbox", for example, AcceptOrders takes
// the dated branch.
bool IsChecked(const CFixedWindow* window, const char* name)
{
  const CCheckBox* box = Box(window, name);
  return box != nullptr && box->IsChecked();
}

void ClearBox(const CFixedWindow* window, const char* name)
{
  if (CCheckBox* box = Box(window, name))
    box->ClearSilently();
}

// False for no province as well as for sea, so a false answer alone does not prove a sea province.
bool IsLand(const CProvince* province) { return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand(); }

// The level of the province's building of the type; 0 without one.
bool HasLevel(const CProvince& province, const CBuilding* type)
{
  const CProvinceBuilding* record = type != nullptr ? province.GetBuilding(type) : nullptr;
  return record != nullptr && record->GetMax() > CFixedPoint();
}

// Goes by the province's owner and not its controller; an unowned province is at war with nobody.
bool AtWar(const CProvince* province, const CUnit& unit)
{
  const CCountry* owner = province != nullptr ? province->GetOwner().GetCountry() : nullptr;
  return owner != nullptr && owner->IsAtWarWith(unit.GetOwner());
}
} // namespace

CAirOrdersView::CAirOrdersView(CInGameIdler& owner, CUnit* unit, CProvince* province)
    : COrdersView(owner, unit, province, TEMPLATE), m_Opened(Now()),
      m_GroupObserver(this, &CAirOrdersView::OnMissionSelected),
      m_PointButton(this, &CAirOrdersView::SelectPointTarget), m_RegionButton(this, &CAirOrdersView::SelectRegionTarget),
      m_CircleButton(this, &CAirOrdersView::SelectCircleTarget), m_ConeButton(this, &CAirOrdersView::SelectConeTarget),
      m_DecreasePriority(this, &CAirOrdersView::OnDecreasePriority),
      m_IncreasePriority(this, &CAirOrdersView::OnIncreasePriority),
      m_DecreaseStance(this, &CAirOrdersView::OnDecreaseStance),
      m_IncreaseStance(this, &CAirOrdersView::OnIncreaseStance)
{
  CFixedWindow* window = GetWindow();
  CButtonObserver* observers[] = {&m_DecreasePriority, &m_IncreasePriority, &m_DecreaseStance, &m_IncreaseStance};
  // The buttons keep plain pointers to members of this view, which is why the destructor has to
  // take each observer off again.
  for (size_t index = 0; index < 4; ++index)
    if (CButton* button = window != nullptr ? window->GetButton(STEP_BUTTONS[index]) : nullptr)
      button->AddObserver(observers[index]);
  CButtonObserver* shapes[] = {&m_PointButton, &m_RegionButton, &m_CircleButton, &m_ConeButton};
  for (size_t index = 0; index < 4; ++index)
    if (CButton* button = window != nullptr ? window->GetButton(SHAPE_BUTTONS[index]) : nullptr)
      button->AddObserver(shapes[index]);
  if (CButton* point = window != nullptr ? window->GetButton(SHAPE_BUTTONS[0]) : nullptr)
    point->SetFrame(PRESSED_FRAME);
  if (CCheckBox* both = Box(window, "both_checkbox"))
    both->SetSilently();
  ClearBox(window, "night_checkbox");
  ClearBox(window, "day_checkbox");
  if (CCheckBox* continuous = Box(window, "continous_checkbox"))
    continuous->SetSilently();
  // No mission is asked for, so the list falls back on the one the unit already has.
  BuildMissionList(unit, NO_MISSION);
  // The group observer is not attached yet, so the selection made while filling the list has to be
  // turned into a draft by hand.
  OnMissionSelected();
  GetOrderGroup()->AddObserver(&m_GroupObserver);
  UpdateStanceText();
  UpdatePriorityText();
  m_StartWindow = MakeDateWindow(START_POSITION, "start_widget");
  m_EndWindow = MakeDateWindow(STOP_POSITION, "end_widget");
  m_StartPicker = CDateWidget::Create(m_StartWindow);
  m_EndPicker = CDateWidget::Create(m_EndWindow);
  if (m_StartPicker != nullptr)
    m_StartPicker->SetDate(Now());
  // The end date starts a month after the current date, the same span AcceptOrders uses when there
  // is no end picker.
  CTorDate month = Now();
  month.AddMonths(1);
  if (m_EndPicker != nullptr)
    m_EndPicker->SetDate(month);
  Show();
  // The date windows stand where the layout's placeholders are.
  for (const char* placeholder : {"start_widget", "end_widget"})
    if (CIcon* stand = window != nullptr ? window->GetIcon(placeholder) : nullptr)
      stand->Hide();
  if (m_Mission != nullptr)
    RedrawOrderRange();
  // Shares of the full scale: 0.016 of a turn is 5.76 degrees of direction and 0.25 is a width of
  // 90 degrees. The range starts at nought.
  const float values[] = {0.0f, 0.016f, 0.25f};
  for (size_t index = 0; index < 3; ++index)
    if (CScrollbar* slider = GetSlider(SLIDERS[index]))
      slider->SetValue(values[index], false, false);
  // The range slider is a share of the unit's own range; without a unit the reach is nought and so
  // is every range.
  const float reach = unit != nullptr ? unit->GetAggregateType().GetRange().Get() : 0.0f;
  // Read back from the slider, so that the stored figures agree with what Update will poll and the
  // first refresh sees no movement. A missing slider gives its starting value.
  const auto read = [this](const char* name, float fallback) {
    const CScrollbar* slider = GetSlider(name);
    return slider != nullptr ? slider->GetValue() : fallback;
  };
  m_Range = read(SLIDERS[0], values[0]) * reach;
  m_Angle = read(SLIDERS[1], values[1]) * FULL_TURN;
  m_Width = read(SLIDERS[2], values[2]) * FULL_TURN;
  // Point: no slider is live until a shape takes them.
  SelectShape(m_Shape);
  UpdateShapeTexts();
  Update();
}

CAirOrdersView::~CAirOrdersView()
{
  // The pickers and the draft go first, while the windows the pickers were created on have not yet
  // been touched here.
  m_StartPicker.reset();
  m_EndPicker.reset();
  m_Mission.reset();
  // The group belongs to the base part, which outlives this class's members, so the observer must
  // leave it before it is destroyed.
  GetOrderGroup()->RemoveObserver(&m_GroupObserver);
  CFixedWindow* window = GetWindow();
  // The GUI may have dropped the window already; its buttons must then not be touched, and there
  // is nothing left to detach from.
  if (window == nullptr || g_Gui == nullptr || !g_Gui->IsKnownObject(window))
    return;
  CButtonObserver* observers[] = {&m_DecreasePriority, &m_IncreasePriority, &m_DecreaseStance, &m_IncreaseStance};
  for (size_t index = 0; index < 4; ++index)
    if (CButton* button = window->GetButton(STEP_BUTTONS[index]))
      button->RemoveObserver(observers[index]);
  CButtonObserver* shapes[] = {&m_PointButton, &m_RegionButton, &m_CircleButton, &m_ConeButton};
  for (size_t index = 0; index < 4; ++index)
    if (CButton* button = window->GetButton(SHAPE_BUTTONS[index]))
      button->RemoveObserver(shapes[index]);
  window->Hide();
}

// Returns null if the GUI, the parent window or the template is missing; the code using the date
// windows and pickers checks for that.
CFixedWindow* CAirOrdersView::MakeDateWindow(const char* position, const char* placeholder)
{
  CFixedWindow* window = GetWindow();
  CGui* gui = GetOwner().GetGui();
  CFixedWindow* dates = gui != nullptr && window != nullptr ? gui->CreateWindow(DATE_TEMPLATE) : nullptr;
  if (dates == nullptr)
    return nullptr;
  window->AddWindow(placeholder, dates);
  // The place comes from a position entry of the layout. If there is none, the window stays where
  // its template put it.
  if (const auto* place = dynamic_cast<const CPositionType*>(gui->GetType(position)))
    dates->SetPositionXY(place->GetPosition().x, place->GetPosition().y);
  return dates;
}

CScrollbar* CAirOrdersView::GetSlider(const char* name) const
{
  return GetWindow() != nullptr ? GetWindow()->GetScrollbar(name) : nullptr;
}

// Null both without a draft and when the draft is some other kind of order, so callers treat the
// two alike: no shape, no area, no sliders.
CAirOrder* CAirOrdersView::GetAirMission() const { return dynamic_cast<CAirOrder*>(m_Mission.get()); }

// Called after a shape, an area point or a slider value has been put on the draft. It changes the
// order and not the view, hence const.
void CAirOrdersView::SettleFill() const
{
  if (CAirOrder* air = GetAirMission())
    air->ClearVisited();
}

void CAirOrdersView::OnMissionSelected()
{
  // The old draft goes before anything is checked, so with no unit or no selected row the view is
  // left without one and IsAcceptable turns false.
  m_Mission.reset();
  CUnit* unit = GetUnit();
  const CString key = GetSelectedKey();
  if (unit != nullptr && !key.IsEmpty())
    m_Mission = CreateOrder(unit, ParseOrderKey(key).type, GetTargetProvince());
  CAirOrder* air = GetAirMission();
  if (air != nullptr)
  {
    // A new order knows nothing of the window's state, so the shape, second target and slider
    // figures are copied onto it; otherwise changing the mission would lose them.
    air->SetTargetShape(m_Shape);
    air->SetAreaPoint(m_SecondTarget, false);
    air->SetDirection(m_Angle);
    air->SetWidth(m_Width);
    air->SetRange(m_Range);
    SettleFill();
  }
  if (m_Mission != nullptr)
    RedrawOrderRange();
}

// Any value that is not point, circle or cone becomes region, so restored settings always end in a
// shape that has a button.
void CAirOrdersView::SelectTargetShape(int32_t shape)
{
  if (shape == SHAPE_POINT || shape == SHAPE_CIRCLE || shape == SHAPE_CONE)
    SelectShape(shape);
  else
    SelectShape(SHAPE_REGION);
}

void CAirOrdersView::SelectShape(int32_t shape)
{
  constexpr int32_t BUTTON_SHAPES[] = {SHAPE_POINT, SHAPE_REGION, SHAPE_CIRCLE, SHAPE_CONE};
  if (const CFixedWindow* window = GetWindow())
  {
    for (size_t index = 0; index < 4; ++index)
      if (CButton* button = window->GetButton(SHAPE_BUTTONS[index]))
        button->SetFrame(BUTTON_SHAPES[index] == shape ? PRESSED_FRAME : NORMAL_FRAME);
    // Point and region use no slider, a circle uses the range alone, and a cone uses range, angle
    // and width.
    const bool range = shape == SHAPE_CIRCLE || shape == SHAPE_CONE;
    const bool cone = shape == SHAPE_CONE;
    const bool enabled[] = {range, cone, cone};
    for (size_t index = 0; index < 3; ++index)
      if (CScrollbar* slider = GetSlider(SLIDERS[index]))
        slider->SetEnabled(enabled[index]);
  }
  // Stored even without a window or a draft, since OnMissionSelected applies it to the next draft.
  m_Shape = shape;
  if (CAirOrder* air = GetAirMission())
  {
    air->SetTargetShape(shape);
    air->SetAreaPoint(m_SecondTarget, false);
    SettleFill();
  }
  RedrawOrderRange();
}

void CAirOrdersView::UpdateShapeTexts()
{
  CFixedWindow* window = GetWindow();
  SetElementText(window, "range_value", LocalisedValue("ORDER_RANGE_VAL", Printed("%.0f", m_Range)));
  // Angles are held in radians and shown in degrees: a stored 1.5708 is printed as 90.00.
  SetElementText(window, "angle_value", LocalisedValue("ORDER_ANGLE_VAL", Printed("%.2f", m_Angle * 180.0f / PI)));
  SetElementText(window, "width_value", LocalisedValue("ORDER_WIDTH_VAL", Printed("%.2f", m_Width * 180.0f / PI)));
}

void CAirOrdersView::RedrawOrderRange()
{
  // Cleared before the checks, so a pending change is dropped when there is no draft or unit to
  // draw, and Update does not retry it on each refresh.
  m_Changed = false;
  const CUnit* unit = GetUnit();
  if (m_Mission == nullptr || unit == nullptr)
    return;
  if (CTorGraphicalMap* map = GetOwner().GetGraphicalMap())
  {
    map->GetProvinceManager().ColorAirOrderRange(*unit, *m_Mission);
    map->RefreshMapColors(true);
  }
}

// Makes three separate boxes act as one choice. The box that is ticked but does not match
// m_TimeOfDay is the new one: with day stored and night just ticked, the second branch clears the
// others and stores night. Unticking the current box matches no branch, so the stored value stays.
void CAirOrdersView::UpdateTimeOfDay()
{
  const CFixedWindow* window = GetWindow();
  if ((m_TimeOfDay == TIME_DAY || m_TimeOfDay == TIME_NIGHT) && IsChecked(window, "both_checkbox"))
  {
    ClearBox(window, "night_checkbox");
    ClearBox(window, "day_checkbox");
    m_TimeOfDay = TIME_ALWAYS;
  }
  else if ((m_TimeOfDay == TIME_DAY || m_TimeOfDay == TIME_ALWAYS) && IsChecked(window, "night_checkbox"))
  {
    ClearBox(window, "both_checkbox");
    ClearBox(window, "day_checkbox");
    m_TimeOfDay = TIME_NIGHT;
  }
  else if ((m_TimeOfDay == TIME_NIGHT || m_TimeOfDay == TIME_ALWAYS) && IsChecked(window, "day_checkbox"))
  {
    ClearBox(window, "both_checkbox");
    ClearBox(window, "night_checkbox");
    m_TimeOfDay = TIME_DAY;
  }
}

void CAirOrdersView::OnProvinceClicked(CProvince* province, bool additive)
{
  CAirOrder* air = GetAirMission();
  if (m_Mission != nullptr && province != nullptr)
  {
    const CRegion* region = province->GetRegion();
    // For a circle or cone, a click sets the area point and leaves the target province alone,
    // whether or not it is additive.
    if (air != nullptr && (m_Shape == SHAPE_CIRCLE || m_Shape == SHAPE_CONE))
    {
      air->SetAreaPoint(province, additive);
      SettleFill();
    }
    else if (air != nullptr && additive && m_Shape == SHAPE_POINT)
      air->AddAreaProvince(province);
    else if (air != nullptr && additive && region != nullptr)
    {
      // An additive click in region shape adds the whole region of the province; the branch below
      // takes the single province when it has no region.
      for (const int32_t id : region->GetProvinces())
        air->AddAreaProvince(CCurrentGameState::GetInstance()->GetProvince(id));
    }
    else if (air != nullptr && additive)
      air->AddAreaProvince(province);
    else
    {
      // Read before the rebuild, because OnMissionSelected destroys the draft. The type is passed
      // on so that the same mission stays selected for the new target where it is still valid.
      const int32_t kept = m_Mission->GetType();
      SetTargetProvince(province);
      SetElementText(GetWindow(), "title", province->GetName());
      BuildMissionList(GetUnit(), kept);
      OnMissionSelected();
      SelectTargetShape(m_Shape);
    }
  }
  RedrawOrderRange();
}

// Each wing counts once. BuildMissionList compares the three counts to choose a default mission.
CAirOrdersView::SWingRoles CAirOrdersView::CountWingRoles(const CUnit& unit)
{
  SWingRoles roles;
  for (const auto& wing : unit.GetSubUnits())
  {
    const CSubUnitDefinition& type = wing->GetDefinition();
    // A bomber is tactical when the mean of its soft and hard attack is at least its strategic
    // attack. Raw 3000 and 1000 give 4000 * 1000 / 2000 = 2000, so a strategic 2000 is still
    // tactical and 2001 is strategic. The sum is taken in 64 bits so that the multiplication has
    // room.
    if (!type.IsBomber())
      ++roles.fighters;
    else if ((int64_t{type.GetSoftAttack().GetRaw()} + type.GetHardAttack().GetRaw()) * 1000 / 2000 >=
             type.GetStrategicAttack().GetRaw())
      ++roles.tactical;
    else
      ++roles.strategic;
  }
  return roles;
}

bool CAirOrdersView::IsValidOrder(const CString& keyword) const
{
  return std::find(m_ValidOrders.begin(), m_ValidOrders.end(), keyword) != m_ValidOrders.end();
}

// The two rebase orders are exempt from the range test; every other type is subject to it.
bool CAirOrdersView::IsRangeTested(const COrder& order) const
{
  return order.GetType() != FindKeyword("rebase_air") && order.GetType() != FindKeyword("rebase_to_carrier");
}

bool CAirOrdersView::AddRow(CUnit* unit, const char* keyword)
{
  // Keyword ids double as order types, so the keyword can be looked up and handed straight to
  // CreateOrder.
  std::unique_ptr<COrder> order = CreateOrder(unit, FindKeyword(keyword), GetTargetProvince());
  if (order == nullptr)
    return false;
  if (!AddOrderEntry(std::move(order)))
    return false;
  // Reached only when the row was accepted, so IsValidOrder answers for what the list really
  // shows.
  m_ValidOrders.emplace_back(keyword);
  if (m_FirstValidMission.IsEmpty())
    m_FirstValidMission = CString(keyword);
  return true;
}

void CAirOrdersView::ClearMissionList() { ClearRows(); }

// Adds the rows the unit's figures and the target allow, then settles the selection. Special cases
// select a row as they go, a later one replacing an earlier, and the block at the end may override
// them. Without a unit or target the list is left empty.
void CAirOrdersView::BuildMissionList(CUnit* unit, int32_t preferred)
{
  m_ValidOrders.clear();
  CProvince* target = GetTargetProvince();
  ClearMissionList();
  if (unit == nullptr || target == nullptr)
    return;
  // The mission to keep: the one asked for, else the unit's present one.
  int32_t wanted = preferred;
  if (wanted == NO_MISSION && unit->GetOrder() != nullptr)
    wanted = unit->GetOrder()->GetType();
  const CString kept = wanted >= 0 ? GetTokenName(wanted) : CString();
  bool found = false;
  // Adds a row and notes whether it is the mission to keep; found therefore means that the kept
  // mission is valid here too.
  const auto row = [&](const char* keyword) {
    const bool valid = AddRow(unit, keyword);
    if (valid && kept == keyword)
      found = true;
    return valid;
  };
  const CSubUnitDefinition& stats = unit->GetAggregateType();
  const bool land = IsLand(target);
  const auto select = [this](const char* keyword) { SelectRow(CString(keyword)); };
  const CUnitBase* base = unit->GetBase();
  // The target is the very carrier the unit is based on. Air superiority is offered here without
  // asking for air attack, and protection is preferred unless the kept mission is one of the two.
  if (base != nullptr && base->IsCarrier() && base->GetProvince() == target)
  {
    const bool protection = row("carrier_protection");
    row("air_superiority");
    if ((kept == "carrier_protection" || kept == "air_superiority") && protection)
      found = true;
    else
      select(protection ? "carrier_protection" : "air_superiority");
  }
  else if (stats.GetAirAttack() > CFixedPoint())
    row("air_superiority");
  if (stats.GetAirAttack() > CFixedPoint())
    row("air_intercept");
  const CAir* air = unit->AsAir();
  if (air != nullptr && air->IsTransporting() && land)
  {
    // If found turns true across the next call, this row is the kept mission and needs no
    // selection now, as the end of the method selects it.
    const bool before = found;
    row("paradrop_mission");
    if (!(found && !before) && AtWar(target, *unit))
      select("paradrop_mission");
  }
  // Starts false for a unit without wings, which would otherwise pass as all carrier wings.
  bool allCarrier = !unit->GetSubUnits().empty();
  for (const auto& wing : unit->GetSubUnits())
    allCarrier = allCarrier && wing->GetDefinition().IsCag();
  if (allCarrier)
    if (row("rebase_to_carrier") && kept != "rebase_to_carrier" && unit->GetLocation() == target)
      select("rebase_to_carrier");
  const CCountry* country = unit->GetOwner().GetCountry();
  // One bomb for each selected unit, in raw thousandths: three units need 3000, so a stock of 2.5,
  // raw 2500, is not enough.
  const int64_t groups = static_cast<int64_t>(GetSelectedUnits().size()) * 1000;
  if (country != nullptr && country->GetNukes().GetRaw() >= groups && stats.GetStrategicAttack() > CFixedPoint() && land)
  {
    const bool before = found;
    row("nuke_mission");
    if (!(found && !before))
      select("nuke_mission");
  }
  if (stats.GetTransportCapability() > CFixedPoint() && land)
    if (row("transport_supplies_mission") && kept != "transport_supplies_mission" && !AtWar(target, *unit))
      select("transport_supplies_mission");
  if (stats.GetStrategicAttack() > CFixedPoint() && land)
    for (const char* keyword : {"strategic_bomb", "logistical_strike", "runway_cratering", "installation_strike"})
      row(keyword);
  if (land && (stats.GetSoftAttack() > CFixedPoint() || stats.GetHardAttack() > CFixedPoint()))
    for (const char* keyword : {"ground_attack", "interdiction"})
      row(keyword);
  if (stats.GetSeaAttack() > CFixedPoint() && land)
    row("port_strike");
  // Sea attack means port strikes on a land target, and strikes on ships and convoys on a sea one.
  if (stats.GetSeaAttack() > CFixedPoint() && !land)
    for (const char* keyword : {"naval_strike", "air_convoy_raid"})
      row(keyword);
  if (land)
    for (const char* keyword : {"air_reserve", "rebase_air"})
      row(keyword);
  if (stats.GetIntelLevel() > 0)
    row("air_surv");

  // The default mission.
  const CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
  // A rebase is the default only where the unit may enter, its owner is not at war with the
  // province's owner, there is an air base, and the row was accepted.
  const bool rebase = unit->CanMoveInto(target) && !AtWar(target, *unit) &&
                      HasLevel(*target, buildings->GetAirBaseBuilding()) && IsValidOrder(CString("rebase_air"));
  const auto chosen = [this] { return !GetSelectedKey().IsEmpty(); };
  // The order of precedence: a possible rebase beats even the kept mission, the kept mission beats
  // any row selected above, and the guesses below run only if nothing is selected yet.
  if (rebase)
    select("rebase_air");
  else if (found)
    SelectRow(kept);
  else if (!chosen())
  {
    const SWingRoles roles = CountWingRoles(*unit);
    const CCountry* holder = target->GetOwner().GetCountry();
    const bool enemy = country != nullptr && holder != nullptr && country->IsEnemy(holder->GetCountryTag());
    // Fighters must outnumber each bomber kind by itself; with two fighters and two tactical
    // bombers this branch is skipped.
    if (roles.fighters > roles.tactical && roles.fighters > roles.strategic)
    {
      if (enemy && IsValidOrder(CString("air_superiority")))
        select("air_superiority");
      else if (IsValidOrder(CString("air_intercept")))
        select("air_intercept");
    }
    // Does not ask whether a row is chosen, so for a unit with sea attack a port or naval strike
    // replaces the fighter choice just made. The steps after it do ask.
    if (stats.GetSeaAttack() > CFixedPoint())
    {
      if (target->GetController().IsValid() && HasLevel(*target, buildings->GetNavalBaseBuilding()) &&
          IsValidOrder(CString("port_strike")))
        select("port_strike");
      else if (!land && IsValidOrder(CString("naval_strike")))
        select("naval_strike");
    }
    if (!chosen() && stats.GetIntelLevel() > 0)
      select("air_surv");
    // Mostly strategic bombers at war go by what stands in the province: an air base first, then a
    // radar, reactor or rocket site, and general bombing if neither applies.
    if (!chosen() && roles.strategic > roles.tactical && AtWar(target, *unit))
    {
      if (HasLevel(*target, buildings->GetAirBaseBuilding()) && IsValidOrder(CString("runway_cratering")))
        select("runway_cratering");
      else if (IsValidOrder(CString("installation_strike")) &&
               (target->HasBuilding(buildings->GetBuilding(CString("radar_station"))) ||
                target->HasBuilding(buildings->GetBuilding(CString("nuclear_reactor"))) ||
                target->HasBuilding(buildings->GetBuilding(CString("rocket_test")))))
        select("installation_strike");
      else if (IsValidOrder(CString("strategic_bomb")))
        select("strategic_bomb");
    }
    if (!chosen() && (stats.GetHardAttack() > CFixedPoint() || stats.GetSoftAttack() > CFixedPoint()))
    {
      if (IsValidOrder(CString("ground_attack")))
        select("ground_attack");
      else if (IsValidOrder(CString("interdiction")))
        select("interdiction");
    }
  }
  if (!chosen() && found && !m_FirstValidMission.IsEmpty())
    SelectRow(m_FirstValidMission);
}

// Priority and stance live in the view alone until AcceptOrders writes them into the commands; the
// draft order is not told.
void CAirOrdersView::OnDecreasePriority()
{
  m_Priority = StepAround(m_Priority, -1, 4);
  UpdatePriorityText();
}

void CAirOrdersView::OnIncreasePriority()
{
  m_Priority = StepAround(m_Priority, 1, 4);
  UpdatePriorityText();
}

void CAirOrdersView::OnDecreaseStance()
{
  m_Stance = StepAround(m_Stance, -1, 2);
  UpdateStanceText();
}

void CAirOrdersView::OnIncreaseStance()
{
  m_Stance = StepAround(m_Stance, 1, 2);
  UpdateStanceText();
}

void CAirOrdersView::UpdatePriorityText()
{
  SetElementText(GetWindow(), "priority_value", CString(std::to_string(m_Priority).c_str()));
}

void CAirOrdersView::UpdateStanceText() { SetElementText(GetWindow(), "stance_value", GetStanceName(m_Stance)); }

// The time of day, slider figures, area and dates are not part of the settings. The values must
// follow the field order of SAirOrderSettings.
SAirOrderSettings CAirOrdersView::SaveSettings() const
{
  return {m_Priority, m_Stance, m_Shape, m_Mission != nullptr ? m_Mission->GetType() : NO_MISSION};
}

void CAirOrdersView::RestoreSettings(const SAirOrderSettings& settings)
{
  // Settings saved without a mission leave the list and its selection as they are.
  if (settings.mission != NO_MISSION)
  {
    ClearMissionList();
    BuildMissionList(GetUnit(), settings.mission);
  }
  m_Priority = settings.priority;
  UpdatePriorityText();
  m_Stance = settings.stance;
  UpdateStanceText();
  SelectTargetShape(settings.shape);
  // Comes last, so that the draft is made from the restored row and shape.
  OnMissionSelected();
}

bool CAirOrdersView::IsAcceptable() const
{
  if (GetSelectedKey().IsEmpty() || m_Mission == nullptr)
    return false;
  const CAirOrder* air = GetAirMission();
  if (air == nullptr)
    return m_Mission->IsValid();
  // An air order needs at least one province in its area, and the area is judged as a whole; other
  // orders go by their own validity alone.
  std::vector<CProvince*> area;
  for (CProvince* province : air->GetAreaProvinces())
    area.push_back(province);
  return !area.empty() && air->IsValidForArea(area);
}

// Returns whether the view is still open, which turns false once AcceptOrders has closed it.
bool CAirOrdersView::Update()
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return IsOpen();
  bool held = false;
  if (CAirOrder* air = GetAirMission())
  {
    const CUnit* unit = GetUnit();
    // Turns slider shares into real figures: with a reach of 1200, a range slider at 0.25 means
    // 300. Angle and width are shares of a full turn in radians.
    const float scales[] = {unit != nullptr ? unit->GetAggregateType().GetRange().Get() : 0.0f, FULL_TURN, FULL_TURN};
    float* stored[] = {&m_Range, &m_Angle, &m_Width};
    for (size_t index = 0; index < 3; ++index)
    {
      const CScrollbar* slider = GetSlider(SLIDERS[index]);
      if (slider == nullptr)
        continue;
      // A move counts above five per cent of the new value: from 1.00, 1.04 is ignored (0.038) and
      // 1.06 is taken (0.057). The comparison is with the last value taken, so a slow drag still
      // adds up.
      const float value = slider->GetValue() * scales[index];
      // A nought value takes any other stored one as a change, and none when they agree.
      const bool moved = value != 0.0f ? std::fabs(*stored[index] - value) / value > 0.05f : *stored[index] != 0.0f;
      if (moved)
      {
        *stored[index] = value;
        if (index == 0)
          air->SetRange(value);
        else if (index == 1)
          air->SetDirection(value);
        else
          air->SetWidth(value);
        SettleFill();
        m_Changed = true;
      }
      // A slider still being dragged puts off the map recolouring below; the draft and the texts
      // follow at once.
      if (slider->GetSlider() != nullptr && slider->GetSlider()->GetState() == TOOLTIP_BUTTON_STATE_PRESSED)
        held = true;
    }
  }
  // Must come before the redraw at the end, which clears m_Changed.
  if (m_Changed)
    UpdateShapeTexts();
  if (CButton* accept = window->GetButton("accept"))
  {
    const bool acceptable = IsAcceptable();
    // The button is switched only when its state has to change, while the message is written again
    // on each refresh that finds the draft unacceptable.
    if (acceptable && accept->IsDisabledState())
    {
      accept->Enable();
      SetElementText(window, "second_target", CString());
    }
    else if (!acceptable)
    {
      if (!accept->IsDisabledState())
        accept->Disable();
      SetElementText(window, "second_target", Localised("ORDER_NO_SECOND_TARGET"));
    }
  }
  UpdateTimeOfDay();
  // Continuous missions need no dates. A window that is visible while the box is ticked, or hidden
  // while it is not, is in the wrong state, so the equality test picks out just those to switch.
  const bool continuous = IsChecked(window, "continous_checkbox");
  for (CFixedWindow* dates : {m_StartWindow, m_EndWindow})
    if (dates != nullptr && dates->IsVisible() == continuous)
    {
      if (continuous)
        dates->Hide();
      else
        dates->Show();
    }
  if (m_Changed && !held)
    RedrawOrderRange();
  return IsOpen();
}

void CAirOrdersView::AcceptOrders()
{
  const CString key = GetSelectedKey();
  if (!key.IsEmpty() && GetUnit() != nullptr && GetTargetProvince() != nullptr)
  {
    const SOrderKey order = ParseOrderKey(key);
    const CDefines* defines = GetDefines();
    const bool continuous = IsChecked(GetWindow(), "continous_checkbox");
    // Gathered once from the draft and given to every command, so all selected units get the same
    // area. An order without an area has the target province as its one objective.
    std::vector<int32_t> objectives;
    if (const CAirOrder* air = GetAirMission())
      for (const CProvince* province : air->GetAreaProvinces())
        objectives.push_back(province->GetId());
    else
      objectives.push_back(GetTargetProvince()->GetId());
    // Units in the selection that are not air units are passed over without a command.
    for (const CUnit* unit : GetSelectedUnits())
      if (unit->IsAir())
      {
        auto command = std::make_unique<CSetOrderCommand>(unit, order.type, GetTargetProvince()->GetId(), m_Opened,
                                                          CTorDate(), order.target, CCountryTag());
        command->SetStance(m_Stance);
        // The window's priority goes with the command, as the naval window's does.
        command->SetTargeting(0, m_Priority);
        command->SetTime(m_TimeOfDay);
        for (const int32_t province : objectives)
          command->AddObjective(province);
        if (continuous)
        {
          // A continuous mission runs from now to the end date in the game's defines; without
          // defines no end date is set here.
          command->SetActivationDate(Now());
          if (defines != nullptr)
            command->SetEndDate(defines->GetEndDate());
        }
        else
        {
          // A window without its date texts shows no widget: today to a month on.
          CTorDate end = Now();
          end.AddMonths(1);
          command->SetActivationDate(m_StartPicker != nullptr ? m_StartPicker->GetDate() : Now());
          command->SetEndDate(m_EndPicker != nullptr ? m_EndPicker->GetDate() : end);
        }
        PostCommand(std::move(command));
      }
  }
  // The view closes even if nothing was posted, for example when no row was selected.
  SetOpen(false);
}

// An empty tip means there is nothing to show; that includes an enabled accept button.
SToolTipText CAirOrdersView::GetToolTip(CGuiObject* element) const
{
  SToolTipText tip;
  const CFixedWindow* window = GetWindow();
  if (element == nullptr || window == nullptr)
    return tip;
  // Fixed elements are told apart by name. Within the orders list the name is read as an order
  // key, which gives the description of that row's mission.
  const CString name = element->GetName();
  const CButton* accept = window->GetButton("accept");
  const CAirOrder* air = GetAirMission();
  // The element is known not to be null here, so a match also proves that the accept button
  // exists.
  if (element == accept)
  {
    if (accept->IsDisabledState() && m_Mission == nullptr)
      tip.title = Localised("OV_NO_VALID_ORDER");
    else if (accept->IsDisabledState() && air != nullptr && air->GetAreaProvinces().IsEmpty())
      tip.title = Localised("OV_NO_VALID_PROVINCES");
  }
  else if (name == "stance_label" || name == "stance_value" || name == "decrease_stance_button" ||
           name == "increase_stance_button")
    tip.title = Localised("OV_STANCE");
  else if (name == "priority_label" || name == "priority_value" || name == "priority_stance_button")
    tip.title = Localised("OV_PRIO");
  else if (name == "continous_checkbox")
    tip.title = Localised("OV_CONT");
  else if (name == "point_target_button")
    tip.title = Localised("AirOrdersBtn_Point");
  else if (name == "region_target_button")
    tip.title = Localised("AirOrdersBtn_Region");
  else if (name == "circle_target_button")
    tip.title = Localised("AirOrdersBtn_Circle");
  else if (name == "cone_target_button")
    tip.title = Localised("AirOrdersBtn_Conic");
  else if (const CGuiListbox* list = window->GetListbox("orders_list"); list != nullptr && !name.IsEmpty())
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (list->GetItem(index)->Contains(element))
        tip.title = GetOrderDescription(GetOrderTypeIndex(ParseOrderKey(name).type));
  return tip;
}
