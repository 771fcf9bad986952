/*
 * Builds the mission rows of a fleet order, keeps a stance, a targeting index and a priority, and
 * posts the commands on accept. AddRow passes each order to the base class's AddOrderEntry and
 * remembers the keywords of the valid ones, from which the constructor picks the preselected row.
 * Later selections reach OnMissionSelected, which sets m_StanceMode, and that mode decides what
 * the stance buttons change. The step buttons alter a field and then hand it to the candidates and
 * the screen, while AcceptOrders reads the fields, not the candidates.
 */
#include "screens/orders/navalordersview.h"

#include "commands/convoycommands.h"
#include "commands/unitordercommands.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/convoy.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/radiobuttongroup.h"
#include "ingame/ingameidler.h"
#include "orders/convoyorders.h"
#include "orders/order.h"
#include "orders/ordertype.h"
#include "province/province.h"
#include "screens/elements.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "types/countrytag.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <algorithm>
#include <string>

namespace
{
// The naval rows in the window's order.
constexpr const char* NAVAL_ROWS[] = {"move_order", "long_range_ship_attack", "rebase",  "reserves",
                                      "patrol",     "intercept",              "sortie",  "convoy_raid",
                                      "transport",  "invasion",               "long_range_tlam_attack"};

CTorDate Now()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

int32_t Keyword(const char* name) { return FindKeyword(name); }

void Bind(CFixedWindow* window, const char* name, CButtonObserver& observer)
{
  if (CButton* button = window != nullptr ? window->GetButton(name) : nullptr)
    button->AddObserver(&observer);
}

void Unbind(CFixedWindow* window, const char* name, CButtonObserver& observer)
{
  if (CButton* button = window != nullptr ? window->GetButton(name) : nullptr)
    button->RemoveObserver(&observer);
}

// The constructor and the destructor pair these names by index with their local observer arrays,
// so all three lists must keep the same order and length.
constexpr const char* STEP_BUTTONS[] = {"decrease_priority_button", "increase_priority_button", "decrease_stance_button",
                                        "increase_stance_button"};
} // namespace

CNavalOrdersView::CNavalOrdersView(CInGameIdler& owner, CUnit* unit, CProvince* province)
    : COrdersView(owner, unit, province, TEMPLATE), m_Opened(Now()),
      m_GroupObserver(this, &CNavalOrdersView::OnMissionSelected),
      m_DecreasePriority(this, &CNavalOrdersView::OnDecreasePriority),
      m_IncreasePriority(this, &CNavalOrdersView::OnIncreasePriority),
      m_DecreaseStance(this, &CNavalOrdersView::OnDecreaseStance),
      m_IncreaseStance(this, &CNavalOrdersView::OnIncreaseStance)
{
  CFixedWindow* window = GetWindow();
  CButtonObserver* observers[] = {&m_DecreasePriority, &m_IncreasePriority, &m_DecreaseStance, &m_IncreaseStance};
  for (size_t index = 0; index < 4; ++index)
    Bind(window, STEP_BUTTONS[index], *observers[index]);
  if (province != nullptr)
  {
    // A keyword for which CreateOrder gives null gets no row at all, while an order that is merely
    // invalid still gets a disabled one.
    for (const char* row : NAVAL_ROWS)
      if (std::unique_ptr<COrder> order = CreateOrder(unit, Keyword(row), province))
        AddRow(std::move(order));
    // One escort row per convoy of the player's country listed in the province.
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    const int32_t player = state != nullptr ? state->GetLocalCountry().GetIndex() : 0;
    // Escort orders share one type, so the convoy's id, given as the target, is what tells their
    // keys apart.
    for (const CConvoy* convoy : province->GetConvoys())
      if (convoy != nullptr && convoy->GetOwner().GetIndex() == player)
        AddRow(std::make_unique<CConvoyEscortOrder>(
            unit, province, CID(CONVOY_ID_TYPE, static_cast<uint32_t>(convoy->GetId()))));
  }
  // Preselection without notice: an own or friendly port takes the fleet home, its cargo with it.
  const CBuilding* navalBase = CBuildingDataBase::GetInstance()->GetNavalBaseBuilding();
  const CProvinceBuilding* base =
      province != nullptr && navalBase != nullptr ? province->GetBuilding(navalBase) : nullptr;
  const CCountry* holder = province != nullptr ? province->GetOwner().GetCountry() : nullptr;
  // A province without an owner counts as friendly. The naval base needs a maximum above zero, and
  // rebase must be valid for the whole selection. If one test fails, the plain move is the
  // fallback, and if that is invalid too, nothing is preselected.
  const bool port = unit != nullptr && province != nullptr && unit->CanMoveInto(province) &&
                    (holder == nullptr || !holder->IsAtWarWith(unit->GetOwner())) && base != nullptr &&
                    base->GetMax() > CFixedPoint() && IsValidOrder(CString("rebase"));
  if (port)
    SelectRow(CString(unit->AsNavy() != nullptr && unit->AsNavy()->IsTransporting() ? "transport" : "rebase"));
  else if (IsValidOrder(CString("move_order")))
    SelectRow(CString("move_order"));
  // Added only after the preselection, so OnMissionSelected does not run for it and
  // m_SelectedMission stays null until a later selection. The field defaults, stance mode and
  // priority 0, already suit the rows that can be preselected.
  GetOrderGroup()->AddObserver(&m_GroupObserver);
  UpdateStanceText();
  UpdatePriorityText();
  Show();
  Update();
}

CNavalOrdersView::~CNavalOrdersView()
{
  GetOrderGroup()->RemoveObserver(&m_GroupObserver);
  CFixedWindow* window = GetWindow();
  // The base destructor kills the window after this class's observers are gone, so they come off
  // the buttons here. The window may have died earlier, hence the lookup before it is touched.
  if (window != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(window))
  {
    CButtonObserver* observers[] = {&m_DecreasePriority, &m_IncreasePriority, &m_DecreaseStance, &m_IncreaseStance};
    for (size_t index = 0; index < 4; ++index)
      Unbind(window, STEP_BUTTONS[index], *observers[index]);
  }
}

void CNavalOrdersView::AddRow(std::unique_ptr<COrder> order)
{
  // Read before the move below empties the pointer. AddOrderEntry stands first in the condition
  // because the row must be added even when its keyword is already known.
  const CString keyword = GetTokenName(order->GetType());
  if (AddOrderEntry(std::move(order)) && !IsValidOrder(keyword))
    m_ValidOrders.push_back(keyword);
}

bool CNavalOrdersView::IsValidOrder(const CString& keyword) const
{
  // Compares bare keywords, not full keys: among several escort rows, one valid convoy is enough.
  return std::find(m_ValidOrders.begin(), m_ValidOrders.end(), keyword) != m_ValidOrders.end();
}

bool CNavalOrdersView::IsRangeTested(const COrder& order) const
{
  const int32_t type = order.GetType();
  return type != Keyword("rebase") && type != Keyword("long_range_ship_attack") &&
         type != Keyword("long_range_tlam_attack");
}

bool CNavalOrdersView::TakesStanceAndPriority(const COrder& order) { return order.IsMission(); }

void CNavalOrdersView::OnMissionSelected()
{
  m_SelectedMission.reset();
  const CString key = GetSelectedKey();
  CUnit* unit = GetUnit();
  // This instance is separate from the row's candidate and built for GetUnit alone; Update asks it
  // for its type and the tooltip for its range. An empty key leaves it null, which reads as type
  // -1 below.
  if (unit != nullptr && !key.IsEmpty())
    m_SelectedMission = CreateOrder(unit, ParseOrderKey(key).type, GetTargetProvince());
  const int32_t type = m_SelectedMission != nullptr ? m_SelectedMission->GetType() : -1;
  if (type == Keyword("long_range_tlam_attack"))
  {
    m_StanceMode = MODE_LAND_TARGETING;
    m_Priority = 2;
  }
  else if (type == Keyword("long_range_ship_attack"))
  {
    m_StanceMode = MODE_NAVAL_TARGETING;
    m_Priority = 4;
  }
  else
  {
    // Each selection overwrites the priority: after a player sets 3, selecting a patrol row brings
    // back 0. The stance and the targeting index are kept.
    m_StanceMode = MODE_STANCE;
    m_Priority = 0;
  }
  UpdateStanceText();
  UpdatePriorityText();
}

void CNavalOrdersView::OnDecreasePriority()
{
  // Changing the field alone would not reach the candidates; UpdatePriorityText passes it on to
  // them as well as to the screen.
  m_Priority = StepAround(m_Priority, -1, 4);
  UpdatePriorityText();
}

void CNavalOrdersView::OnIncreasePriority()
{
  m_Priority = StepAround(m_Priority, 1, 4);
  UpdatePriorityText();
}

void CNavalOrdersView::OnDecreaseStance()
{
  // Stance and targeting live in separate fields, so going to a long-range attack and back does
  // not lose the stance the player chose.
  if (m_StanceMode == MODE_STANCE)
    m_Stance = StepAround(m_Stance, -1, 2);
  else
    m_TargetingIndex = StepAround(m_TargetingIndex, -1, m_StanceMode == MODE_LAND_TARGETING ? 3 : 4);
  UpdateStanceText();
}

void CNavalOrdersView::OnIncreaseStance()
{
  if (m_StanceMode == MODE_STANCE)
    m_Stance = StepAround(m_Stance, 1, 2);
  else
    m_TargetingIndex = StepAround(m_TargetingIndex, 1, 4);
  UpdateStanceText();
}

void CNavalOrdersView::UpdatePriorityText()
{
  for (const std::unique_ptr<COrder>& order : GetCandidateOrders())
    if (TakesStanceAndPriority(*order))
      order->SetPriority(m_Priority);
  SetElementText(GetWindow(), "priority_value", CString(std::to_string(m_Priority).c_str()));
}

void CNavalOrdersView::UpdateStanceText()
{
  CString text;
  // The targeting modes leave the candidates alone and change only the text: land mode with index
  // 2 looks up LAND_TARGETING_2.
  if (m_StanceMode == MODE_STANCE)
  {
    for (const std::unique_ptr<COrder>& order : GetCandidateOrders())
      if (TakesStanceAndPriority(*order))
        order->SetStance(m_Stance);
    text = GetStanceName(m_Stance);
  }
  else
    text = Localised(CString(m_StanceMode == MODE_LAND_TARGETING ? "LAND_TARGETING_" : "NAVAL_TARGETING_") +
                     CString(std::to_string(m_TargetingIndex).c_str()));
  SetElementText(GetWindow(), "stance_value", text);
}

bool CNavalOrdersView::Update()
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
  // A null mission gives type -1 and so the stance and priority labels, which fit the rows the
  // constructor preselects.
  const int32_t type = m_SelectedMission != nullptr ? m_SelectedMission->GetType() : -1;
  const bool longRange = type == Keyword("long_range_tlam_attack") || type == Keyword("long_range_ship_attack");
  SetElementText(window, "stance_label", Localised(CString(longRange ? "ORDER_TARGETING" : "ORDER_STANCE")));
  SetElementText(window, "priority_label", Localised(CString(longRange ? "ORDER_AMMO" : "ORDER_PRIO")));
  return IsOpen();
}

void CNavalOrdersView::AcceptOrders()
{
  const CString key = GetSelectedKey();
  if (!key.IsEmpty() && GetUnit() != nullptr && GetTargetProvince() != nullptr)
  {
    const SOrderKey order = ParseOrderKey(key);
    for (const CUnit* unit : GetSelectedUnits())
      if (unit->IsNavy())
      {
        // The target holds the convoy of an escort row and stays unset when the key is a bare
        // keyword.
        auto command = std::make_unique<CSetOrderCommand>(unit, order.type, GetTargetProvince()->GetId(), m_Opened,
                                                          CTorDate(), order.target, CCountryTag());
        command->SetStance(m_Stance);
        // Stance and targeting are both sent whatever the mode. The priority has no call of its
        // own: it travels as the second value here, for ordinary missions as well as for the
        // ammunition of long-range attacks.
        command->SetTargeting(m_TargetingIndex, m_Priority);
        PostCommand(std::move(command));
      }
  }
  SetOpen(false);
}

SToolTipText CNavalOrdersView::GetToolTip(CGuiObject* element) const
{
  SToolTipText tip;
  const CFixedWindow* window = GetWindow();
  if (element == nullptr || window == nullptr)
    return tip;
  const CString name = element->GetName();
  const CButton* accept = window->GetButton("accept");
  bool rows = true;
  // A disabled accept button is explained first. A selected mission that is in range matches
  // neither case and falls through to the tests below.
  if (element == accept && accept->IsDisabledState())
  {
    if (m_SelectedMission != nullptr && !m_SelectedMission->IsTargetInRange())
    {
      tip.title = Localised(CString("OV_OUT_OF_RANGE"));
      return tip;
    }
    if (m_SelectedMission == nullptr)
    {
      tip.title = Localised(CString("OV_NO_VALID_ORDER"));
      return tip;
    }
  }
  if (name == "stance_label" || name == "stance_value" || name == "decrease_stance_button" ||
      name == "increase_stance_button")
  {
    tip.title = Localised(CString("OV_STANCE"));
    return tip;
  }
  if (name == "priority_label" || name == "priority_value" || name == "priority_stance_button")
  {
    tip.title = Localised(CString("OV_PRIO"));
    return tip;
  }
  const CGuiListbox* list = window->GetListbox("orders_list");
  for (int32_t index = 0; rows && list != nullptr && index < list->GetItemCount(); ++index)
    if (list->GetItem(index)->Contains(element) && !name.IsEmpty())
    {
      // AddOrderEntry named the row's check box by its key, so the name of the box under the
      // cursor parses back into the order type.
      const SOrderKey key = ParseOrderKey(name);
      tip.title = GetOrderDescription(GetOrderTypeIndex(key.type));
      CUnit* unit = GetUnit();
      std::unique_ptr<COrder> probe = unit != nullptr ? CreateOrder(unit, key.type, GetTargetProvince()) : nullptr;
      if (probe != nullptr && !probe->IsTargetInRange())
      {
        // The long-range attacks replace the fleet's range with a maximum over its subunits, of
        // the naval stat against ships and the land stat against land.
        CFixedPoint reach = unit->GetAggregateType().GetRange();
        if (key.type == Keyword("long_range_ship_attack"))
          reach = unit->GetMaxSubUnitStat(Keyword("naval"));
        else if (key.type == Keyword("long_range_tlam_attack"))
          reach = unit->GetMaxSubUnitStat(Keyword("land"));
        // Keeps its default value, and is shown with it, when the fleet has no base or there is no
        // target.
        CFixedPoint distance;
        const CProvince* home = unit->GetBase() != nullptr ? unit->GetBase()->GetProvince() : nullptr;
        if (home != nullptr && GetTargetProvince() != nullptr)
          home->GetNavalDistance(GetTargetProvince()->GetId(), distance);
        LocalisedText range = GetText(TEXT_TAG, CString("OUT_OF_RANGE"));
        range.SetArgument(CString("MYRANGE"), FormatFixedPoint(reach, 1));
        range.SetArgument(CString("RANGE"), FormatFixedPoint(distance, 3));
        tip.text = range.ToString(GetDisplayGrammar());
      }
      return tip;
    }
  return tip;
}
