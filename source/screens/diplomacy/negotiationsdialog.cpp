/*
 * Lets two countries put goods, units and licences on two lists and posts the result as one
 * proposal. The pick list is rebuilt for one side and one category at a time; clicking a unit
 * there moves it across at once, while goods and licences are marked and then added through
 * AddOffer or AddDemand. A side of true means our country and our list, false the other's. The
 * deal lives in the rows until agreement, when their items are copied into the action. Several
 * changes just mark the pick list as outdated, and Update rebuilds it before it sets the add
 * button.
 */
#include "screens/diplomacy/negotiationsdialog.h"

#include "country/country.h"
#include "diplomacy/negotiationaction.h"
#include "diplomacy/requestdialog.h"
#include "economy/goodspool.h"
#include "gfx/color.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/scrollbar.h"
#include "gui/textbox.h"
#include "gui/textbutton.h"
#include "ingame/ingameidler.h"
#include "screens/diplomacy/diplomacyrequestdialog.h"
#include "screens/diplomacy/diplomacyview.h"
#include "screens/diplomacy/licencedialog.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/deployment.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
CString Text(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

void SetBoxText(const CFixedWindow* window, const char* name, const CString& text)
{
  if (window != nullptr)
    if (CInstantTextBox* box = window->GetInstantTextBox(CString(name)))
      box->SetText(text);
}

void SetEnabled(CButton* button, bool enabled)
{
  // A disabled state equal to the wanted enabled state means that a change is due: disabled and to
  // be enabled, or enabled and to be disabled. In the two other cases nothing is set, so the
  // repeated calls from Update leave the button alone.
  if (button == nullptr || button->IsDisabledState() != enabled)
    return;
  if (enabled)
    button->EnableState();
  else
    button->DisableState();
}

void SetShown(CGuiObject* object, bool shown)
{
  if (object == nullptr)
    return;
  if (shown)
    object->Show();
  else
    object->Hide();
}

// The worth a row's sorting and its value text use: a goods item's per unit.
CFixedPoint64 ShownWorth(const CNegotiationItem& item)
{
  const CFixedPoint64 worth = item.GetWorth();
  if (!item.IsGoods())
    return worth;
  // Worth and amount share a scale in which 32768 stands for one, and the worth is scaled up again
  // before the division so that the quotient keeps its fraction. Goods worth 200 for an amount of
  // 50 give 6553600 * 32768 / 1638400 = 131072, which is 4 per unit. An amount of zero or less
  // shows zero instead of being divided by.
  const int64_t amount = CFixedPoint64::FromFixedPoint(item.GetAmount()).GetRaw();
  return amount > 0 ? CFixedPoint64::FromRaw(worth.GetRaw() * 32768 / amount) : CFixedPoint64();
}

// Whether a comes before b in a list sorted by the state.
bool SortsBefore(const SNegotiationSortState& sort, const CNegotiationItem& a, const CNegotiationItem& b)
{
  // The comparisons are strict in both directions, so of two equal rows neither comes first, as
  // std::stable_sort requires. Column 1 is the amount and 2 the value; 0 and any other number sort
  // by name.
  switch (sort.column)
  {
  case 1:
    return sort.amountDescending ? a.GetAmount() > b.GetAmount() : a.GetAmount() < b.GetAmount();
  case 2:
  {
    const int64_t left = ShownWorth(a).GetRaw();
    const int64_t right = ShownWorth(b).GetRaw();
    return sort.valueDescending ? left > right : left < right;
  }
  default:
  {
    const int order = std::strcmp(a.GetName().GetCharPtr(), b.GetName().GetCharPtr());
    return sort.nameDescending ? order > 0 : order < 0;
  }
  }
}

CString Money(CFixedPoint64 value) { return CString(value, 0) + "$"; }
} // namespace

// --- Rows ---

CNegotiationsListItem::CNegotiationsListItem(CInGameIdler* owner, const CString& name,
                                             CNegotiationsDiplomacyDialog* dialog, bool toPick, bool side,
                                             std::unique_ptr<CNegotiationItem> item, int32_t key)
    : CStandardlistboxItem(owner != nullptr ? owner->GetGui() : nullptr, 0, TEMPLATE), m_Item(std::move(item)),
      m_Name(m_Item != nullptr ? m_Item->GetName() : name), m_Dialog(dialog), m_ToPick(toPick), m_Side(side), m_Key(key)
{
  if (CCheckBox* box = GetCheckBox())
    box->AddObserver(&m_CheckGlue);
  Refresh();
}

CNegotiationsListItem::~CNegotiationsListItem()
{
  // A window the GUI has already destroyed must not be asked for its box. While it lives, the
  // glue, a member of this row, has to come off the box before the row goes.
  CFixedWindow* window = GetWindow();
  if (window != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(window))
    if (CCheckBox* box = GetCheckBox())
      box->RemoveObserver(&m_CheckGlue);
}

CCheckBox* CNegotiationsListItem::GetCheckBox() const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? dynamic_cast<CCheckBox*>(window->GetCheckBox(CString("select_option"))) : nullptr;
}

void CNegotiationsListItem::SetSelected(bool selected)
{
  // The flag decides and the box follows it silently. OnItemClicked calls this from inside a
  // click, so a box that reported the change would start the click handling again.
  m_Selected = selected;
  if (CCheckBox* box = GetCheckBox())
  {
    if (selected)
      box->SetSilently();
    else
      box->ClearSilently();
  }
}

void CNegotiationsListItem::OnClick()
{
  // The call may move the row to another list or take it out of its list, but it must not destroy
  // it, because the lines below still read this object. That is why a removed row waits in
  // m_PendingDeletion.
  m_Dialog->OnItemClicked(m_Side, this);
  // The box shows what the dialog made of the click: only a picked row of the to-pick list stays checked.
  if (CCheckBox* box = GetCheckBox(); box != nullptr && !m_Selected)
    box->ClearSilently();
}

CString CNegotiationsListItem::FitName() const
{
  CFixedWindow* window = GetWindow();
  const CInstantTextBox* font = window != nullptr ? window->GetInstantTextBox(CString("resource_text")) : nullptr;
  if (font == nullptr)
    return m_Name;
  // The rows are as wide as the list they stand in.
  const int32_t limit = window->GetSize().x - 44;
  const std::string name = m_Name.GetCharPtr();
  std::string text = name;
  bool cut = false;
  // Each pass takes one more character off the end until the text is narrower than the limit or
  // empty: a name of 12 characters that first fits at 9 ends as those 9 and "..". The dots are
  // added after the measuring, so the width tested is that of the name alone.
  for (size_t length = name.size(); !text.empty() && font->GetTextWidth(CString(text.c_str())) >= limit; --length)
  {
    text = name.substr(0, length - 1);
    cut = true;
  }
  return cut ? CString((text + "..").c_str()) : m_Name;
}

CString CNegotiationsListItem::GetPlateSprite() const
{
  if (m_Item == nullptr)
    return CString("GFX_negotiation_plate");
  if (m_Item->IsUnit())
    return CString("GFX_negotiation_unit_plate");
  if (m_Item->IsLicence())
    return CString("GFX_negotiation_licence_plate");
  return CString("GFX_negotiation_goods_plate");
}

void CNegotiationsListItem::Refresh()
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  // One window template carries two sets of boxes, and the row fills the set that suits its list.
  // The other set is blanked, since a row that moves from the pick list to a deal list keeps its
  // window and would go on showing its old texts.
  const char* amountBox = m_ToPick ? "resource_amount" : "small_resource_amount";
  const char* valueBox = m_ToPick ? "resource_value" : "small_resource_value";
  const char* textBox = m_ToPick ? "resource_text" : "small_resource_text";
  static const char* const SHORT_FORM[] = {"small_resource_amount", "small_resource_value", "small_resource_text"};
  static const char* const LONG_FORM[] = {"resource_amount", "resource_value", "resource_text"};
  for (const char* other : m_ToPick ? SHORT_FORM : LONG_FORM)
    SetBoxText(window, other, CString());
  const auto* unitItem = dynamic_cast<const CUnitNegotiationItem*>(m_Item.get());
  const CUnit* unit = unitItem != nullptr ? unitItem->FindUnit() : nullptr;
  // A unit that is gone shows its name alone.
  const bool gone = unitItem != nullptr && (unit == nullptr || unit->GetSubUnits().empty());
  if (m_Item != nullptr && m_Item->GetAmount() > CFixedPoint())
    SetBoxText(window, amountBox, CString(m_Item->GetAmount(), 0));
  SetBoxText(window, valueBox, m_Item != nullptr && !gone ? CString(ShownWorth(*m_Item), 0) : CString("0"));
  SetBoxText(window, textBox, FitName());
  if (CIcon* icon = window->GetIcon(CString("resource_icon")))
  {
    // The goods key doubles as the index into this table, so the order of the three names must
    // match the goods' numbers. A goods row with a key outside 0 to 2 keeps its picture.
    const char* goods[] = {"GFX_negotiation_ammo_small", "GFX_negotiation_fuel_small", "GFX_negotiation_money_small"};
    const CSubUnitDefinition* type = nullptr;
    if (m_Item != nullptr && m_Item->IsGoods() && m_Key >= 0 && m_Key < 3)
      icon->SetSpriteType(CString(goods[m_Key]));
    else if (unit != nullptr && !gone)
      type = unit->GetFirstSubUnitDefinition();
    else if (const auto* licence = dynamic_cast<const CLicenseNegotiationItem*>(m_Item.get()))
      type = licence->GetDefinition();
    // Without a sprite of the type's counter the picture stays as it is.
    if (type != nullptr)
      icon->SetSpriteType(CString("GFX_small_counter_") + type->GetKey());
  }
  if (CCheckBox* box = GetCheckBox(); box != nullptr && !gone)
    box->SetSpriteType(GetPlateSprite() + (m_ToPick ? "_long" : ""));
}

SToolTipText CNegotiationsListItem::GetTooltip() const
{
  SToolTipText tip;
  const auto* unitItem = dynamic_cast<const CUnitNegotiationItem*>(m_Item.get());
  if (m_Item == nullptr || (unitItem != nullptr && unitItem->FindUnit() == nullptr))
    return tip;
  tip.title = m_Name;
  LocalisedText text = GetText(TEXT_TAG, "NEGOTIATION_WORTH");
  // This is the worth of the whole item, whereas the row's value box shows goods per unit: 50
  // units at 4 read 4 in the list and 200 here.
  text.SetArgument(CString("VALUE"), CString(m_Item->GetWorth(), 0));
  tip.text = text.ToString(GetDisplayGrammar());
  return tip;
}

// --- Dialog ---

CNegotiationsDiplomacyDialog::CNegotiationsDiplomacyDialog(CInGameIdler* owner, const CNegotiationAction& action,
                                                           CDiplomacyView* view, const CCountryTag& ourTag,
                                                           const CCountryTag& theirTag)
    : CTorDialog(owner, CString(TEMPLATE)),
      m_Action(static_cast<CNegotiationAction*>(action.Clone().release())), m_View(view), m_Our(ourTag),
      m_Their(theirTag)
{
  SetLeftShield(m_Action->GetActor());
  SetRightShield(m_Action->GetRecipient());
  // Plus and minus share one glue per count, and the handler tells them apart by comparing the
  // button it is given. The names, "paralell" included, are looked up in the window as they stand.
  const std::pair<const char*, Glue*> bindings[] = {
      {"goods_button", &m_Goods},    {"units_button", &m_Units},   {"licences_button", &m_Licences},
      {"offer_button", &m_OfferSide}, {"demand_button", &m_DemandSide}, {"Accept", &m_Accept},
      {"Cancel", &m_Cancel},         {"Offer", &m_Offer},          {"Demand", &m_Demand},
      {"even_the_deal", &m_Even},    {"close", &m_Close},          {"serial_plus", &m_Serial},
      {"serial_minus", &m_Serial},   {"paralell_plus", &m_Parallel}, {"paralell_minus", &m_Parallel},
  };
  for (const auto& [name, glue] : bindings)
    Attach(GetButton(name), glue);
  for (const char* name : {"topick_sortby_name", "topick_sortby_amount", "topick_sortby_value", "ours_sortby_name",
                           "ours_sortby_amount", "ours_sortby_value", "their_sortby_name", "their_sortby_amount",
                           "their_sortby_value"})
    Attach(GetButton(name), &m_Sort);
  // The order prepares the first Update: once side and category are set, the pick list is marked
  // as outdated, and the Update at the end fills it before the window is used.
  SelectOffer();
  SelectCategory(CATEGORY_GOODS);
  const CFixedWindow* window = GetWindow();
  SetBoxText(window, "our_offer_title", m_Our.GetName());
  SetBoxText(window, "their_offer_title", m_Their.GetName());
  Update();
}

CNegotiationsDiplomacyDialog::~CNegotiationsDiplomacyDialog()
{
  // The rows go first, both those in the lists and those waiting for deletion, because they point
  // back to this dialog and their destructors still reach for their check boxes. The button glues
  // are detached after that.
  OnClose();
  m_PendingDeletion.clear();
  DetachAll();
}

CCountry* CNegotiationsDiplomacyDialog::SideCountry(bool side) const
{
  return (side ? m_Our : m_Their).GetCountry();
}

SNegotiationSortState& CNegotiationsDiplomacyDialog::GetSortState(const char* list)
{
  if (std::strcmp(list, OURS) == 0)
    return m_OurSort;
  if (std::strcmp(list, THEIRS) == 0)
    return m_TheirSort;
  return m_PickSort;
}

std::vector<CNegotiationsListItem*> CNegotiationsDiplomacyDialog::Rows(const char* list) const
{
  // The vector is a snapshot of unowned pointers, so a caller can remove rows from the list while
  // walking it. The pointers go stale once their rows are deleted and must not be kept.
  std::vector<CNegotiationsListItem*> rows;
  if (CGuiListbox* box = GetListBox(CString(list)))
    for (int32_t index = 0; index < box->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CNegotiationsListItem*>(box->GetItem(index)))
        rows.push_back(row);
  return rows;
}

CFixedPoint64 CNegotiationsDiplomacyDialog::GetOurWorth() const
{
  CFixedPoint64 sum;
  for (const CNegotiationsListItem* row : Rows(OURS))
    if (row->GetItem() != nullptr)
      sum += row->GetItem()->GetWorth();
  return sum;
}

CFixedPoint64 CNegotiationsDiplomacyDialog::GetTheirWorth() const
{
  CFixedPoint64 sum;
  for (const CNegotiationsListItem* row : Rows(THEIRS))
    if (row->GetItem() != nullptr)
      sum += row->GetItem()->GetWorth();
  return sum;
}

CFixedPoint64 CNegotiationsDiplomacyDialog::GetChance(CFixedPoint64 ours, CFixedPoint64 theirs)
{
  constexpr int64_t ONE = int64_t{1} << 15;
  int64_t ratio = 0;
  // The chance is our worth as a share of theirs, capped at one and turned into percent. Offering
  // 50 for 200 gives 8192 on the scale where one is 32768, a quarter, and so 25; offering 300 for
  // 200 is capped at 100. Something for nothing also gives 100, and an offer worth nothing gives
  // 0, even with both lists empty. Their worth is tested for zero because it is the divisor.
  if (ours.GetRaw() != 0)
    ratio = theirs.GetRaw() == 0 ? ONE : ours.GetRaw() * ONE / theirs.GetRaw();
  ratio = std::min(ratio, ONE);
  return CFixedPoint64::FromRaw(ratio * 100);
}

float CNegotiationsDiplomacyDialog::GetSliderShare() const
{
  const CFixedWindow* window = GetWindow();
  const CScrollbar* slider = window != nullptr ? window->GetScrollbar(CString("resources_slider")) : nullptr;
  if (slider == nullptr)
    return 0.0f;
  const float span = slider->GetMaxValue() - slider->GetMinValue();
  return span > 0.0f ? (slider->GetValue() - slider->GetMinValue()) / span : 0.0f;
}

void CNegotiationsDiplomacyDialog::ShowRatings()
{
  const CCountry* country = m_Our.GetCountry();
  const CFixedWindow* window = GetWindow();
  if (country == nullptr)
    return;
  // The country keeps no ranks of its own: each rank shows its rating with one decimal.
  const std::pair<const char*, CFixedPoint> ratings[] = {
      {"prestige", country->GetMajorRating()},
      {"economy", country->GetEconomyRating()},
      {"military", country->GetMilitaryRating()},
      {"diplomacy", country->GetDiplomacyRating()},
  };
  for (const auto& [name, rating] : ratings)
  {
    SetBoxText(window, (std::string(name) + "_rating").c_str(), CString(rating.GetRounded()));
    SetBoxText(window, (std::string(name) + "_rank").c_str(), CString("#") + CString(rating, 1));
  }
}

void CNegotiationsDiplomacyDialog::ShowFigures()
{
  const CFixedWindow* window = GetWindow();
  const CFixedPoint64 ours = GetOurWorth();
  const CFixedPoint64 theirs = GetTheirWorth();
  // The colour letter stands in a literal of its own because a hex escape takes in all hex digits
  // that follow it: an F directly behind the A7 would become part of the number. The minus marks
  // what we give and is left out for zero.
  SetBoxText(window, "our_total_value", CString("\xA7" "H") + (ours.GetRaw() != 0 ? "-" : "") + Money(ours));
  SetBoxText(window, "their_total_value", CString("\xA7" "I") + Money(theirs));
  const CFixedPoint64 balance = theirs - ours;
  const float sign = balance.Get();
  SetBoxText(window, "deal_balance_value",
             CString(sign > 0.0f ? "\xA7" "I" : sign < 0.0f ? "\xA7" "H" : "\xA7" "F") + Money(balance));
  SetBoxText(window, "chance_value_percent", CString(GetChance(ours, theirs), 0) + "%");
}

void CNegotiationsDiplomacyDialog::UpdateAddButton(bool side)
{
  CButton* button = GetButton(side ? "Offer" : "Demand");
  const char* list = side ? OURS : THEIRS;
  const CCountry* country = SideCountry(side);
  // The units category has no branch here: a click moves a unit by itself, and the button stays
  // disabled as RebuildItemsToPick left it.
  if (m_Category == CATEGORY_GOODS && country != nullptr)
  {
    const CFixedPoint stock = country->GetPool().Get(m_SelectedGoods);
    const auto current = static_cast<int64_t>(static_cast<float>(stock.GetRaw()) / 1000.0f * GetSliderShare());
    SetBoxText(GetWindow(), "current_val", CString(static_cast<int32_t>(current)));
    // What is already on the list counts against the stock, in thousandths. With 120.5 in stock
    // and the slider at half, 60.25 is cut to 60; on top of 50 chosen that needs 110000 of 120500
    // and is allowed, but on top of 80 it would need 140000 and the button closes. A slider too
    // low for one whole unit closes it as well.
    int64_t chosen = 0;
    for (const CNegotiationsListItem* row : Rows(list))
      if (const auto* goods = dynamic_cast<const CGoodsNegotiationItem*>(row->GetItem());
          goods != nullptr && goods->GetCategory() == m_SelectedGoods)
        chosen += goods->GetAmount().GetRaw();
    SetEnabled(button, current != 0 && stock.GetRaw() >= current * 1000 + chosen);
  }
  else if (m_Category == CATEGORY_LICENCES)
  {
    SetEnabled(button, (side ? m_SelectedLicenceOffer : m_SelectedLicenceDemand) >= 1);
    // Closing the minus buttons at 1 is what holds the counts there, as the click handlers
    // themselves stop at 0.
    SetEnabled(GetButton("paralell_minus"), m_ParallelCount != 1);
    SetEnabled(GetButton("serial_minus"), m_SerialCount != 1);
    SetBoxText(GetWindow(), "serial_value", CString(m_SerialCount));
    SetBoxText(GetWindow(), "paralell_value", CString(m_ParallelCount));
  }
}

bool CNegotiationsDiplomacyDialog::Update()
{
  ShowRatings();
  SetEnabled(GetButton("Accept"), !Rows(OURS).empty() || !Rows(THEIRS).empty());
  for (const std::unique_ptr<CNegotiationsListItem>& row : m_PendingDeletion)
  {
    row->Hide();
    row->DestroyWindow();
  }
  m_PendingDeletion.clear();
  ShowFigures();
  // The rebuild disables the add button and, for licences, resets the pick and the counts, so
  // UpdateAddButton has to run after it to show the final state.
  if (m_PickListDirty)
  {
    m_PickListDirty = false;
    RebuildItemsToPick();
  }
  UpdateAddButton(m_OfferMode);
  return IsOpen();
}

void CNegotiationsDiplomacyDialog::GetTooltip(SToolTipText& result, CGuiObject* object)
{
  result = SToolTipText();
  if (object == nullptr)
    return;
  for (const char* list : {TO_PICK, OURS, THEIRS})
    for (const CNegotiationsListItem* row : Rows(list))
      if (row->GetWindow() != nullptr && row->GetWindow()->Contains(object))
      {
        result = row->GetTooltip();
        return;
      }
  static const std::pair<const char*, const char*> keys[] = {
      {"close", "CLOSE"},
      {"Cancel", "CANCEL"},
      {"Accept", "ACCEPT"},
      {"even_the_deal", "EVEN_DEAL"},
      {"offer_button", "SELECT_OFFER"},
      {"demand_button", "SELECT_DEMAND"},
      {"goods_button", "GOODS_CATEGORY"},
      {"units_button", "UNIT_CATEGORY"},
      {"licences_button", "LICENCE_CATEGORY"},
      {"our_offer_title", "OUR_OFFERS"},
      {"their_offer_title", "OUR_DEMANDS"},
  };
  const CString& name = object->GetName();
  for (const auto& [element, key] : keys)
    if (name == element)
      result.title = Text(key);
  for (const auto& [column, key] : {std::pair{"_sortby_name", "NAME_SORT"}, std::pair{"_sortby_amount", "AMOUNT_SORT"},
                                    std::pair{"_sortby_value", "VALUE_SORT"}})
  {
    // The sort buttons of the three lists share their texts, found by the end of the name:
    // "their_sortby_value" ends in "_sortby_value" and gets the value text. The length is tested
    // first because the subtraction is unsigned and would wrap for a shorter name.
    const std::string text = name.GetCharPtr();
    if (text.size() > std::strlen(column) && text.compare(text.size() - std::strlen(column), std::string::npos, column) == 0)
      result.title = Text(key);
  }
}

void CNegotiationsDiplomacyDialog::SelectCategory(int32_t category)
{
  // A repeated request for a category that already waits to be rebuilt does nothing. Asking for
  // the current category while its list is up to date does mark it, and Update then builds it
  // anew.
  if (category == m_Category && m_PickListDirty)
    return;
  const char* buttons[] = {nullptr, "units_button", "goods_button", "licences_button"};
  const auto paint = [this, &buttons](int32_t which, int32_t frame, const CColor& colour)
  {
    if (CButton* button = which >= 1 && which <= 3 ? GetButton(buttons[which]) : nullptr)
    {
      button->SetFrame(frame);
      if (auto* text = dynamic_cast<CTextButton*>(button))
        text->SetTextColor(colour);
    }
  };
  // The old button is painted back before the new one lights up. With the same category twice, the
  // later call wins and the button stays lit.
  paint(m_Category, 1, CColor(0.0f, 0.0f, 0.0f, 1.0f));
  m_Category = category;
  m_PickListDirty = true;
  paint(m_Category, 2, CColor(0.322f, 0.961f, 0.949f, 1.0f));
}

void CNegotiationsDiplomacyDialog::SelectOffer()
{
  // Without a change of side the list is left alone. Otherwise the mode must be set before the
  // rebuild, which reads it to choose the country and the button to show.
  if (m_OfferMode)
    return;
  SetShown(GetButton("Offer"), true);
  SetShown(GetButton("Demand"), false);
  if (CButton* button = GetButton("offer_button"))
    button->SetFrame(2);
  if (CButton* button = GetButton("demand_button"))
    button->SetFrame(1);
  m_OfferMode = true;
  RebuildItemsToPick();
}

void CNegotiationsDiplomacyDialog::SelectDemand()
{
  if (!m_OfferMode)
    return;
  SetShown(GetButton("Offer"), false);
  SetShown(GetButton("Demand"), true);
  if (CButton* button = GetButton("offer_button"))
    button->SetFrame(1);
  if (CButton* button = GetButton("demand_button"))
    button->SetFrame(2);
  m_OfferMode = false;
  RebuildItemsToPick();
}

void CNegotiationsDiplomacyDialog::Append(const char* list, std::unique_ptr<CNegotiationsListItem> row)
{
  if (CGuiListbox* box = GetListBox(CString(list)))
    box->AddItem(std::move(row), true);
}

void CNegotiationsDiplomacyDialog::InsertSorted(const char* list, std::vector<std::unique_ptr<CNegotiationsListItem>> rows)
{
  // Rows are sorted among themselves and added at the end, so the list must hold no other rows;
  // RebuildItemsToPick and Resort both empty it first. SortsBefore reads the items unchecked, so
  // each row needs one.
  const SNegotiationSortState& sort = GetSortState(list);
  // Stable: equals keep the order they came in.
  std::stable_sort(rows.begin(), rows.end(),
                   [&sort](const std::unique_ptr<CNegotiationsListItem>& a, const std::unique_ptr<CNegotiationsListItem>& b)
                   { return SortsBefore(sort, *a->GetItem(), *b->GetItem()); });
  for (std::unique_ptr<CNegotiationsListItem>& row : rows)
    Append(list, std::move(row));
}

void CNegotiationsDiplomacyDialog::RebuildItemsToPick()
{
  CGuiListbox* list = GetListBox(CString(TO_PICK));
  if (list != nullptr)
    list->DeleteAllItems();
  const CFixedWindow* window = GetWindow();
  if (CScrollbar* slider = window != nullptr ? window->GetScrollbar(CString("resources_slider")) : nullptr)
  {
    // The slider serves goods alone. For the other categories it returns to zero before it is
    // locked, so that no earlier share is left in it.
    if (m_Category == CATEGORY_GOODS)
      slider->Unlock();
    else
    {
      SetBoxText(window, "current_val", CString("0"));
      slider->SetValue(0.0f, false, false);
      slider->Lock();
    }
  }
  for (const char* name : {"serial_plus", "serial_minus", "paralell_plus", "paralell_minus"})
    SetEnabled(GetButton(name), m_Category == CATEGORY_LICENCES);
  if (m_Category != CATEGORY_LICENCES)
  {
    SetBoxText(window, "serial_value", CString("0"));
    SetBoxText(window, "paralell_value", CString("0"));
  }
  SetShown(GetButton("Offer"), m_OfferMode);
  SetShown(GetButton("Demand"), !m_OfferMode);
  SetEnabled(GetButton(m_OfferMode ? "Offer" : "Demand"), false);
  switch (m_Category)
  {
  case CATEGORY_UNITS: BuildUnitsToPick(m_OfferMode); break;
  case CATEGORY_GOODS: BuildGoodsToPick(m_OfferMode); break;
  case CATEGORY_LICENCES: BuildLicencesToPick(m_OfferMode); break;
  default: break;
  }
}

void CNegotiationsDiplomacyDialog::BuildGoodsToPick(bool side)
{
  const CCountry* country = SideCountry(side);
  if (country == nullptr)
    return;
  std::vector<std::unique_ptr<CNegotiationsListItem>> rows;
  for (const int32_t goods : {GOODS_SUPPLIES, GOODS_FUEL, GOODS_MONEY})
  {
    const CFixedPoint stock = country->GetPool().Get(goods);
    if (!(stock > CFixedPoint()))
      continue;
    auto item = std::make_unique<CGoodsNegotiationItem>(stock, goods, CGoodsPool::GetGoodsName(goods), side);
    auto row = std::make_unique<CNegotiationsListItem>(GetIdler(), item->GetName(), this, true, side, std::move(item),
                                                       goods);
    // The selected goods outlive the rebuild in m_SelectedGoods, so the fresh row has to be marked
    // again.
    if (goods == m_SelectedGoods)
      row->SetSelected(true);
    rows.push_back(std::move(row));
  }
  InsertSorted(TO_PICK, std::move(rows));
}

void CNegotiationsDiplomacyDialog::BuildUnitsToPick(bool side)
{
  const CCountry* country = SideCountry(side);
  if (country == nullptr)
    return;
  // Putting a unit on the deal list does not take it out of the country's pool, so chosen units
  // are filtered out by id; otherwise the same unit could be put on the list twice.
  std::vector<CID> chosen;
  for (const CNegotiationsListItem* row : Rows(side ? OURS : THEIRS))
    if (const auto* unit = dynamic_cast<const CUnitNegotiationItem*>(row->GetItem()))
      chosen.push_back(unit->GetUnitId());
  std::vector<std::unique_ptr<CNegotiationsListItem>> rows;
  // The units waiting in the pool are its deployments'.
  for (const std::unique_ptr<CDeployment>& deployment : country->GetDeployments())
  {
    const auto* pooled = dynamic_cast<const CUnitDeployment*>(deployment.get());
    const CUnit* unit = pooled != nullptr ? pooled->GetUnit() : nullptr;
    if (unit == nullptr || !unit->IsPooled() || unit->GetUnitKind() < CUnit::KIND_DIVISION ||
        std::find(chosen.begin(), chosen.end(), unit->GetId()) != chosen.end())
      continue;
    rows.push_back(std::make_unique<CNegotiationsListItem>(
        GetIdler(), unit->GetName(), this, true, side,
        std::make_unique<CUnitNegotiationItem>(unit, unit->GetName(), side), CNegotiationsListItem::NO_GOODS));
  }
  InsertSorted(TO_PICK, std::move(rows));
}

void CNegotiationsDiplomacyDialog::BuildLicencesToPick(bool side)
{
  (side ? m_SelectedLicenceOffer : m_SelectedLicenceDemand) = -1;
  // A new list starts with no licence picked and both counts at 1, so figures set for an earlier
  // type do not carry over.
  m_SerialCount = 1;
  m_ParallelCount = 1;
  const CCountry* licensee = SideCountry(side);
  const CCountry* licensor = SideCountry(!side);
  if (licensee == nullptr || licensor == nullptr)
    return;
  std::vector<const CSubUnitDefinition*> chosen;
  for (const CNegotiationsListItem* row : Rows(side ? OURS : THEIRS))
    if (const auto* licence = dynamic_cast<const CLicenseNegotiationItem*>(row->GetItem()))
      chosen.push_back(licence->GetDefinition());
  std::vector<std::unique_ptr<CNegotiationsListItem>> rows;
  for (const CSubUnitDefinition* type : CLicenceTechnologyDialog::LicensableTypes(*licensor, *licensee))
  {
    if (std::find(chosen.begin(), chosen.end(), type) != chosen.end())
      continue;
    rows.push_back(std::make_unique<CNegotiationsListItem>(
        GetIdler(), type->GetName(), this, true, side,
        std::make_unique<CLicenseNegotiationItem>(side, type, type->GetName()), CNegotiationsListItem::NO_GOODS));
  }
  InsertSorted(TO_PICK, std::move(rows));
}

void CNegotiationsDiplomacyDialog::OnItemClicked(bool side, CNegotiationsListItem* row)
{
  // The list in which the row stands now decides what a click does, since the same row object can
  // be clicked first in the pick list and later in a deal list.
  const std::vector<CNegotiationsListItem*> picks = Rows(TO_PICK);
  if (std::find(picks.begin(), picks.end(), row) != picks.end())
  {
    if (m_Category == CATEGORY_GOODS)
    {
      for (CNegotiationsListItem* other : picks)
        other->SetSelected(false);
      m_SelectedGoods = row->GetKey();
      row->SetSelected(true);
    }
    else if (m_Category == CATEGORY_LICENCES)
    {
      if (const auto* licence = dynamic_cast<const CLicenseNegotiationItem*>(row->GetItem());
          licence != nullptr && licence->GetDefinition() != nullptr)
        (side ? m_SelectedLicenceOffer : m_SelectedLicenceDemand) = licence->GetDefinition()->GetIndex();
      for (CNegotiationsListItem* other : picks)
        other->SetSelected(false);
      row->SetSelected(true);
    }
    else if (CGuiListbox* list = GetListBox(CString(TO_PICK)))
    {
      // The same row object changes lists: ownership is taken from the pick list, and the cast
      // holds because Rows has already found it to be of this type. Its flags change before
      // Refresh, which chooses boxes and plate by them.
      std::unique_ptr<CNegotiationsListItem> moved(static_cast<CNegotiationsListItem*>(list->RemoveItem(row, true).release()));
      moved->SetToPick(false);
      moved->SetSelected(false);
      moved->SetSide(side);
      moved->Refresh();
      Append(side ? OURS : THEIRS, std::move(moved));
    }
    return;
  }
  // A chosen row goes at the next frame: its own click is still running.
  if (CGuiListbox* list = GetListBox(CString(side ? OURS : THEIRS)))
    if (std::unique_ptr<CStandardlistboxItem> removed = list->RemoveItem(row, true))
    {
      m_PendingDeletion.emplace_back(static_cast<CNegotiationsListItem*>(removed.release()));
      // The removed unit or type can be picked again, so the pick list has to be rebuilt at the
      // next Update.
      m_PickListDirty = true;
    }
}

void CNegotiationsDiplomacyDialog::AddOffer() { Add(true); }

void CNegotiationsDiplomacyDialog::AddDemand() { Add(false); }

void CNegotiationsDiplomacyDialog::Add(bool side)
{
  if (side != m_OfferMode)
    return;
  const char* list = side ? OURS : THEIRS;
  const CCountry* country = SideCountry(side);
  if (m_Category == CATEGORY_GOODS && country != nullptr)
  {
    const float stock = static_cast<float>(country->GetPool().Get(m_SelectedGoods).GetRaw()) / 1000.0f;
    const float share = stock * GetSliderShare();
    // The stock was turned from thousandths into a float, and the amount returns to them: half of
    // 120.5 is 60.25, and the floor of 60250.5 is 60250, or 60.25 again. The added half thousandth
    // makes up for float rounding.
    const auto amount = CFixedPoint::FromSaturatedRaw(static_cast<int64_t>(std::floor((share + 0.0005f) * 1000.0f)));
    // Goods already on the list grow in place: 20 added to a row of 30 makes 50, with no second
    // row.
    for (CNegotiationsListItem* row : Rows(list))
      if (auto* goods = dynamic_cast<CGoodsNegotiationItem*>(row->GetItem());
          goods != nullptr && goods->GetCategory() == m_SelectedGoods)
      {
        goods->SetAmount(goods->GetAmount() + amount);
        row->Refresh();
        return;
      }
    if (amount > CFixedPoint())
    {
      const CString name = CGoodsPool::GetGoodsName(m_SelectedGoods);
      Append(list, std::make_unique<CNegotiationsListItem>(
                       GetIdler(), name, this, false, side,
                       std::make_unique<CGoodsNegotiationItem>(amount, m_SelectedGoods, name, side), m_SelectedGoods));
    }
  }
  else if (m_Category == CATEGORY_LICENCES)
  {
    const CSubUnitDataBase* types = GetSubUnitDataBase();
    const int32_t index = side ? m_SelectedLicenceOffer : m_SelectedLicenceDemand;
    const CSubUnitDefinition* type = types != nullptr && index >= 0 && index < types->GetCount()
                                         ? types->GetSubUnitByIndex(index)
                                         : nullptr;
    if (type != nullptr)
    {
      // The name carries the counts for display, serial first and then parallel, each behind its
      // own colour code. The item receives the same figures as numbers below.
      const CString name = type->GetName() + " \xA7" "R" + CString(m_SerialCount) + "   \xA7" "B" + CString(m_ParallelCount);
      auto licence = std::make_unique<CLicenseNegotiationItem>(side, type, name);
      licence->SetSerial(m_SerialCount);
      licence->SetParallel(m_ParallelCount);
      Append(list, std::make_unique<CNegotiationsListItem>(GetIdler(), name, this, false, side, std::move(licence),
                                                           CNegotiationsListItem::NO_GOODS));
    }
  }
  Resort(list);
}

void CNegotiationsDiplomacyDialog::OnSerialButton(CButton* button)
{
  if (button == GetButton("serial_plus"))
    m_SerialCount = std::min(m_SerialCount + 1, CLicenseNegotiationItem::MAX_COUNT);
  else if (m_SerialCount > 0)
    --m_SerialCount;
}

void CNegotiationsDiplomacyDialog::OnParallelButton(CButton* button)
{
  if (button == GetButton("paralell_plus"))
    m_ParallelCount = std::min(m_ParallelCount + 1, CLicenseNegotiationItem::MAX_COUNT);
  else if (m_ParallelCount > 0)
    --m_ParallelCount;
}

void CNegotiationsDiplomacyDialog::OnSortButton(CButton* button)
{
  static const SSortButton buttons[] = {
      {"topick_sortby_name", TO_PICK, 0}, {"topick_sortby_amount", TO_PICK, 1}, {"topick_sortby_value", TO_PICK, 2},
      {"ours_sortby_name", OURS, 0},      {"ours_sortby_amount", OURS, 1},      {"ours_sortby_value", OURS, 2},
      {"their_sortby_name", THEIRS, 0},   {"their_sortby_amount", THEIRS, 1},   {"their_sortby_value", THEIRS, 2},
  };
  for (const SSortButton& entry : buttons)
  {
    if (button != GetButton(entry.name))
      continue;
    SNegotiationSortState& sort = GetSortState(entry.list);
    bool* flags[] = {&sort.nameDescending, &sort.amountDescending, &sort.valueDescending};
    // A second click on the active column turns its direction round. A new column starts with
    // names ascending, but with amounts and values descending, the largest first.
    if (sort.column == entry.column)
      *flags[entry.column] = !*flags[entry.column];
    else
    {
      sort.column = entry.column;
      *flags[entry.column] = entry.column != 0;
    }
    // The pick list can be built again from the country, which sorts it on the way. The deal lists
    // have no other source, so their existing rows are reordered.
    if (entry.list == TO_PICK)
      RebuildItemsToPick();
    else
      Resort(entry.list);
    return;
  }
}

void CNegotiationsDiplomacyDialog::Resort(const char* list)
{
  CGuiListbox* box = GetListBox(CString(list));
  if (box == nullptr)
    return;
  // All rows are taken out before any goes back, because InsertSorted appends. Each released
  // pointer is taken over at once by a new unique_ptr, so the vector owns the rows in between.
  std::vector<std::unique_ptr<CNegotiationsListItem>> rows;
  for (CNegotiationsListItem* row : Rows(list))
    rows.emplace_back(static_cast<CNegotiationsListItem*>(box->RemoveItem(row, false).release()));
  InsertSorted(list, std::move(rows));
}

void CNegotiationsDiplomacyDialog::ResortOurItems() { Resort(OURS); }

void CNegotiationsDiplomacyDialog::ResortTheirItems() { Resort(THEIRS); }

void CNegotiationsDiplomacyDialog::EvenTheDeal()
{
  if (Rows(OURS).empty() && Rows(THEIRS).empty())
    return;
  // Money that an earlier press added to our list goes first, so that it does not count in the new
  // balance.
  if (CGuiListbox* ours = GetListBox(CString(OURS)))
    for (CNegotiationsListItem* row : Rows(OURS))
      if (const auto* goods = dynamic_cast<const CGoodsNegotiationItem*>(row->GetItem());
          goods != nullptr && goods->IsAutoAdded())
      {
        std::unique_ptr<CStandardlistboxItem> removed = ours->RemoveItem(row, true);
        removed->Hide();
        removed->DestroyWindow();
      }
  CFixedPoint64 balance = GetTheirWorth() - GetOurWorth();
  const CFixedPoint64 one = CFixedPoint64::FromRaw(int64_t{1} << 15);
  if (balance.GetRaw() == 0)
    return;
  const bool side = balance.GetRaw() > 0;
  // The amount is the gap and one more. Their 200 against our 150 leaves 50, so 51 goes to our
  // list; their 100 against our 180 leaves -80, and -(-80 - 1) = 81 goes to theirs. An even
  // balance has already returned above.
  const CFixedPoint64 money = side ? balance + one : -(balance - one);
  const CString name = CGoodsPool::GetGoodsName(GOODS_MONEY) + ": " + CString(money, 0);
  auto item = std::make_unique<CGoodsNegotiationItem>(money.ToFixedPoint(), GOODS_MONEY, name, side);
  item->SetAutoAdded(true);
  Append(side ? OURS : THEIRS,
         std::make_unique<CNegotiationsListItem>(GetIdler(), name, this, false, side, std::move(item), GOODS_MONEY));
}

void CNegotiationsDiplomacyDialog::OnAgree()
{
  // The posted action carries copies: the rows keep their items.
  m_Action->ClearItems();
  for (const char* list : {OURS, THEIRS})
    for (const CNegotiationsListItem* row : Rows(list))
      if (row->GetItem() != nullptr)
      {
        std::unique_ptr<CNegotiationItem> copy = row->GetItem()->Clone();
        // This compares pointers, not texts, which works because the loop takes them from the same
        // constants. The flag follows the list in which the row stands, whatever the item held
        // before.
        copy->SetActor(list == OURS);
        m_Action->AddItem(std::move(copy));
      }
  PostDatedProposal(GetIdler(), *m_Action);
  if (m_View != nullptr)
    m_View->OnCountryChanged(m_Action->GetRecipient());
  CTorDialog::OnAgree();
}

void CNegotiationsDiplomacyDialog::OnClose()
{
  // Closing empties the lists and hides the window but leaves the dialog object in place. The
  // destructor runs the same steps again, so they must also work on lists that are already empty.
  for (const char* list : {TO_PICK, THEIRS, OURS})
    if (CGuiListbox* box = GetListBox(CString(list)))
      box->DeleteAllItems();
  if (CFixedWindow* window = GetWindow())
    window->Hide();
}
