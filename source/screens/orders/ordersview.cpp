/*
 * Runs the common part of an order window: the window itself, the list of order rows and the radio
 * group that selects one. AddOrderEntry stores each candidate with its box and key at one index of
 * m_Orders, m_Boxes and m_Keys. MakeOrderKey writes the key and ParseOrderKey reads it back, so
 * accepting needs only the selected key. Derived classes add the rows, call Show and send their
 * commands through PostCommand.
 */
#include "screens/orders/ordersview.h"

#include "net/command.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/listbox.h"
#include "gui/radiobuttongroup.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "orders/order.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/ingamescreen_local.h"
#include "script/keywords.h"
#include "unit/unit.h"

#include <cstdlib>
#include <string>

namespace
{
// Asks the gui whether it still knows the pointer, because a window or box can be destroyed while
// this class still holds its address.
bool IsLive(const CGuiObject* object) { return object != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(object); }

// A number of a key: digits only, else 0 (which leaves the target unset).
int32_t ReadKeyNumber(const CString& text)
{
  const std::string digits = text.GetString();
  // Nine digits at most: 999999999 fits in 32 bits, while ten digits such as 3000000000 would not.
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return std::atoi(digits.c_str());
}
} // namespace

COrdersView::COrdersView(CInGameIdler& owner, CUnit* unit, CProvince* province, const char* windowTemplate)
    : m_Owner(owner), m_Province(province), m_AcceptHandler(this, &COrdersView::OnAccept),
      m_CancelHandler(this, &COrdersView::OnCancel)
{
  if (unit != nullptr)
  {
    // The id is kept instead of the pointer, so GetUnit returns null once the registry no longer
    // finds the unit.
    m_Unit = unit->GetId();
    m_UnitName = unit->GetName();
  }
  CGui* gui = owner.GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(windowTemplate) : nullptr;
  m_Group = std::make_unique<CRadioButtonGroup>(nullptr, nullptr, gui);
  if (m_Window == nullptr)
    return;
  if (CButton* accept = m_Window->GetButton("accept"))
    accept->AddObserver(&m_AcceptHandler);
  if (CButton* cancel = m_Window->GetButton("cancel"))
    cancel->AddObserver(&m_CancelHandler);
  SetElementText(m_Window, "title", province != nullptr ? province->GetName() : CString());
}

COrdersView::~COrdersView()
{
  if (!IsLive(m_Window))
    return;
  // The rows' boxes know the group as their observer: they go before it.
  for (CCheckBox* box : m_Boxes)
    if (IsLive(box))
      box->RemoveObserver(m_Group.get());
  if (CGuiListbox* list = m_Window->GetListbox("orders_list"))
    list->DeleteAllItems();
  if (CButton* accept = m_Window->GetButton("accept"))
    accept->RemoveObserver(&m_AcceptHandler);
  if (CButton* cancel = m_Window->GetButton("cancel"))
    cancel->RemoveObserver(&m_CancelHandler);
  Kill(m_Window);
}

bool COrdersView::IsShown() const { return IsLive(m_Window) && m_Window->IsVisible(); }

bool COrdersView::HitTest(const CPoint<int32_t>& point) const
{
  if (!IsShown())
    return false;
  int32_t x = 0;
  int32_t y = 0;
  m_Window->GetScreenPosition(x, y);
  const CPoint<int16_t> size = m_Window->GetWindowSize();
  // The right and bottom edges are exclusive: at x 100 and width 50, points 100 to 149 hit and 150
  // misses.
  return point.x >= x && point.y >= y && point.x < x + size.x && point.y < y + size.y;
}

CString COrdersView::MakeOrderKey(const COrder& order)
{
  CString key = GetTokenName(order.GetType());
  const CID& target = order.GetTargetId();
  if (!target.IsNull())
    key += ("*" + std::to_string(target.GetType()) + "*" + std::to_string(target.GetNumber())).c_str();
  return key;
}

COrdersView::SOrderKey COrdersView::ParseOrderKey(const CString& key)
{
  SOrderKey result;
  const std::string text = key.GetString();
  const size_t first = text.find('*');
  std::string keyword = text;
  if (first != std::string::npos)
  {
    const size_t last = text.rfind('*');
    keyword = text.substr(0, first);
    // For "patrol*4*17" the stars are at 6 and 8, so a is 4 and b is 17. With a single star both
    // positions are equal, a becomes 0 and the target stays unset.
    const int32_t a = last > first ? ReadKeyNumber(CString(text.substr(first + 1, last - first - 1).c_str())) : 0;
    const int32_t b = ReadKeyNumber(CString(text.substr(last + 1).c_str()));
    if (a > 0 && b > 0)
      result.target = CID(static_cast<uint32_t>(a), static_cast<uint32_t>(b));
  }
  const int32_t type = FindKeyword(keyword.c_str());
  result.type = type >= 0 ? type : UNKNOWN_ORDER_TYPE;
  return result;
}

CUnit* COrdersView::GetUnit() const
{
  return m_Unit.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(m_Unit));
}

CCheckBox* COrdersView::FindCheckBox(const CString& key) const
{
  for (size_t index = 0; index < m_Keys.size(); ++index)
    if (m_Keys[index] == key)
      return m_Boxes[index];
  return nullptr;
}

CString COrdersView::GetSelectedKey() const
{
  const CCheckBox* selected = m_Group != nullptr ? m_Group->GetSelected() : nullptr;
  // The remembered key counts only while the group has no boxes at all; with boxes present and
  // none selected, the answer is the empty key.
  if (selected == nullptr)
    return m_Group == nullptr || m_Group->GetMemberCount() == 0 ? m_ChosenWithoutBoxes : CString();
  for (size_t index = 0; index < m_Boxes.size(); ++index)
    if (m_Boxes[index] == selected)
      return m_Keys[index];
  return CString();
}

void COrdersView::SelectRow(const CString& key)
{
  m_Group->Select(key);
  m_ChosenWithoutBoxes = key;
}

void COrdersView::ClearRows()
{
  // The boxes belong to the list's rows, so they are unhooked before DeleteAllItems destroys them.
  // The three parallel vectors are then emptied together.
  for (CCheckBox* box : m_Boxes)
    if (IsLive(box))
      box->RemoveObserver(m_Group.get());
  m_Group->Clear();
  if (CGuiListbox* list = IsLive(m_Window) ? m_Window->GetListbox("orders_list") : nullptr)
    list->DeleteAllItems();
  m_Boxes.clear();
  m_Keys.clear();
  m_Orders.clear();
  m_ChosenWithoutBoxes = CString();
}

std::vector<CUnit*> COrdersView::GetSelectedUnits() const
{
  std::vector<CUnit*> units;
  for (CSelectable* object : m_Owner.GetSelection().GetList())
    if (auto* unit = dynamic_cast<CUnit*>(object))
      units.push_back(unit);
  return units;
}

bool COrdersView::AddOrderEntry(std::unique_ptr<COrder> order)
{
  // The reference stays valid after the move, since only ownership of the order passes to
  // m_Orders.
  COrder& probe = *order;
  m_Orders.push_back(std::move(order));
  CGuiListbox* list = m_Window != nullptr ? m_Window->GetListbox("orders_list") : nullptr;
  auto entry = std::make_unique<CStandardlistboxItem>(m_Owner.GetGui(), 0, ENTRY_TEMPLATE);
  CFixedWindow* row = entry->GetWindow();
  auto* box = row != nullptr ? dynamic_cast<CCheckBox*>(row->GetCheckBox("checkbox")) : nullptr;
  SetElementText(row, "name", probe.GetName());
  if (list != nullptr)
    list->AddItem(std::move(entry), true);
  const CString key = MakeOrderKey(probe);
  if (box != nullptr)
  {
    box->SetName(key);
    m_Group->AddCheckBox(box, key);
  }
  // A missing box is stored as null to keep the indices of boxes and keys aligned.
  m_Boxes.push_back(box);
  m_Keys.push_back(key);
  // Every unit is tried, failing or not; the probe is left on the last one.
  bool valid = true;
  // With three units and one out of range, the row is disabled for all three. An empty selection
  // leaves it valid.
  for (CUnit* unit : GetSelectedUnits())
  {
    probe.SetUnit(unit);
    if (IsRangeTested(probe) && !unit->IsTargetInRange(m_Province != nullptr ? m_Province->GetId() : 0, &probe))
      valid = false;
    if (!probe.IsValid())
      valid = false;
  }
  if (box != nullptr)
  {
    if (valid)
      box->Enable();
    else
      box->Disable();
  }
  return valid;
}

void COrdersView::PostCommand(std::unique_ptr<CCommand> command) const
{
  // Without a session the command is dropped silently.
  if (CSession* session = m_Owner.GetSession())
    session->PostCommand(std::move(command));
}

void COrdersView::Show()
{
  if (m_Window != nullptr)
  {
    m_Window->Show();
    m_Window->BringToFront();
  }
  // Set even when no window could be made, so the open flag alone does not prove that something is
  // on screen; IsShown tests that.
  m_Open = true;
}
