#include "screens/orders/airordersview.h"

#include "commands/unitordercommands.h"
#include "config/defines.h"
#include "country/country.h"
#include "economy/building.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/listbox.h"
#include "gui/radiobuttongroup.h"
#include "ingame/ingameidler.h"
#include "map/provincetemplate.h"
#include "orders/order.h"
#include "orders/ordertype.h"
#include "province/province.h"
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
#include <string>

SAirOrderSettings CAirOrdersView::s_Remembered;

namespace
{
CTorDate Now()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

constexpr const char* STEP_BUTTONS[] = {"decrease_priority_button", "increase_priority_button", "decrease_stance_button",
                                        "increase_stance_button"};

bool IsLand(const CProvince* province) { return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand(); }

// The level of the province's building of the type; 0 without one.
bool HasLevel(const CProvince& province, const CBuilding* type)
{
  const CProvinceBuilding* record = type != nullptr ? province.GetBuilding(type) : nullptr;
  return record != nullptr && record->GetMax() > CFixedPoint();
}

bool AtWar(const CProvince* province, const CUnit& unit)
{
  const CCountry* owner = province != nullptr ? province->GetOwner().GetCountry() : nullptr;
  return owner != nullptr && owner->IsAtWarWith(unit.GetOwner());
}
} // namespace

CAirOrdersView::CAirOrdersView(CInGameIdler& owner, CUnit* unit, CProvince* province)
    : COrdersView(owner, unit, province, TEMPLATE), m_Opened(Now()),
      m_DecreasePriority(this, &CAirOrdersView::OnDecreasePriority),
      m_IncreasePriority(this, &CAirOrdersView::OnIncreasePriority),
      m_DecreaseStance(this, &CAirOrdersView::OnDecreaseStance),
      m_IncreaseStance(this, &CAirOrdersView::OnIncreaseStance)
{
  CButtonObserver* observers[] = {&m_DecreasePriority, &m_IncreasePriority, &m_DecreaseStance, &m_IncreaseStance};
  for (size_t index = 0; index < 4; ++index)
    if (CButton* button = GetWindow() != nullptr ? GetWindow()->GetButton(STEP_BUTTONS[index]) : nullptr)
      button->AddObserver(observers[index]);
  BuildMissionList(unit, NO_MISSION);
  UpdateStanceText();
  UpdatePriorityText();
  Show();
  Update();
}

CAirOrdersView::~CAirOrdersView()
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr || g_Gui == nullptr || !g_Gui->IsKnownObject(window))
    return;
  CButtonObserver* observers[] = {&m_DecreasePriority, &m_IncreasePriority, &m_DecreaseStance, &m_IncreaseStance};
  for (size_t index = 0; index < 4; ++index)
    if (CButton* button = window->GetButton(STEP_BUTTONS[index]))
      button->RemoveObserver(observers[index]);
}

CAirOrdersView::SWingRoles CAirOrdersView::CountWingRoles(const CUnit& unit)
{
  SWingRoles roles;
  for (const auto& wing : unit.GetSubUnits())
  {
    const CSubUnitDefinition& type = wing->GetDefinition();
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

bool CAirOrdersView::IsRangeTested(const COrder& order) const
{
  return order.GetType() != FindKeyword("rebase_air") && order.GetType() != FindKeyword("rebase_to_carrier");
}

bool CAirOrdersView::AddRow(CUnit* unit, const char* keyword)
{
  std::unique_ptr<COrder> order = CreateOrder(unit, FindKeyword(keyword), GetTargetProvince());
  if (order == nullptr)
    return false;
  if (!AddOrderEntry(std::move(order)))
    return false;
  m_ValidOrders.emplace_back(keyword);
  if (m_FirstValidMission.IsEmpty())
    m_FirstValidMission = CString(keyword);
  return true;
}

void CAirOrdersView::ClearMissionList() { ClearRows(); }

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
    const bool before = found;
    row("paradrop_mission");
    if (!(found && !before) && AtWar(target, *unit))
      select("paradrop_mission");
  }
  bool allCarrier = !unit->GetSubUnits().empty();
  for (const auto& wing : unit->GetSubUnits())
    allCarrier = allCarrier && wing->GetDefinition().IsCag();
  if (allCarrier)
    if (row("rebase_to_carrier") && kept != "rebase_to_carrier" && unit->GetLocation() == target)
      select("rebase_to_carrier");
  const CCountry* country = unit->GetOwner().GetCountry();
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
  const bool rebase = unit->CanMoveInto(target) && !AtWar(target, *unit) &&
                      HasLevel(*target, buildings->GetAirBaseBuilding()) && IsValidOrder(CString("rebase_air"));
  const auto chosen = [this] { return !GetSelectedKey().IsEmpty(); };
  if (rebase)
    select("rebase_air");
  else if (found)
    SelectRow(kept);
  else if (!chosen())
  {
    const SWingRoles roles = CountWingRoles(*unit);
    const CCountry* holder = target->GetOwner().GetCountry();
    const bool enemy = country != nullptr && holder != nullptr && country->IsEnemy(holder->GetCountryTag());
    if (roles.fighters > roles.tactical && roles.fighters > roles.strategic)
    {
      if (enemy && IsValidOrder(CString("air_superiority")))
        select("air_superiority");
      else if (IsValidOrder(CString("air_intercept")))
        select("air_intercept");
    }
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

SAirOrderSettings CAirOrdersView::SaveSettings() const
{
  const CString key = GetSelectedKey();
  return {m_Priority, m_Stance, m_Shape, key.IsEmpty() ? NO_MISSION : ParseOrderKey(key).type};
}

void CAirOrdersView::RestoreSettings(const SAirOrderSettings& settings)
{
  if (settings.mission != NO_MISSION)
    BuildMissionList(GetUnit(), settings.mission);
  m_Priority = settings.priority;
  UpdatePriorityText();
  m_Stance = settings.stance;
  UpdateStanceText();
  m_Shape = settings.shape;
}

bool CAirOrdersView::Update()
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return IsOpen();
  if (CButton* accept = window->GetButton("accept"))
  {
    if (GetSelectedKey().IsEmpty())
      accept->Disable();
    else
      accept->Enable();
  }
  return IsOpen();
}

void CAirOrdersView::AcceptOrders()
{
  const CString key = GetSelectedKey();
  if (!key.IsEmpty() && GetUnit() != nullptr && GetTargetProvince() != nullptr)
  {
    const SOrderKey order = ParseOrderKey(key);
    const CDefines* defines = GetDefines();
    for (const CUnit* unit : GetSelectedUnits())
      if (unit->IsAir())
      {
        auto command = std::make_unique<CSetOrderCommand>(unit, order.type, GetTargetProvince()->GetId(), m_Opened,
                                                          CTorDate(), order.target, CCountryTag());
        command->SetStance(m_Stance);
        // The window's priority goes with the command, as the naval window's does.
        command->SetTargeting(0, m_Priority);
        // The point target alone, continuously from today to the end of the game.
        command->AddObjective(GetTargetProvince()->GetId());
        command->SetActivationDate(Now());
        if (defines != nullptr)
          command->SetEndDate(defines->GetEndDate());
        PostCommand(std::move(command));
      }
  }
  SetOpen(false);
}

SToolTipText CAirOrdersView::GetToolTip(CGuiObject* element) const
{
  SToolTipText tip;
  const CFixedWindow* window = GetWindow();
  if (element == nullptr || window == nullptr)
    return tip;
  const CString name = element->GetName();
  const CButton* accept = window->GetButton("accept");
  if (element == accept && accept->IsDisabledState() && GetSelectedKey().IsEmpty())
    tip.title = Localised("OV_NO_VALID_ORDER");
  else if (name == "stance_label" || name == "stance_value" || name == "decrease_stance_button" ||
           name == "increase_stance_button")
    tip.title = Localised("OV_STANCE");
  else if (name == "priority_label" || name == "priority_value" || name == "priority_stance_button")
    tip.title = Localised("OV_PRIO");
  else if (const CGuiListbox* list = window->GetListbox("orders_list"); list != nullptr && !name.IsEmpty())
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (list->GetItem(index)->Contains(element))
        tip.title = GetOrderDescription(GetOrderTypeIndex(ParseOrderKey(name).type));
  return tip;
}
