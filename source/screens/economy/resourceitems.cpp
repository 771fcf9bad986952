/*
 * Fills the resource list's rows from the world market and turns clicks on them into a goods
 * choice in the view. A goods row looks up its two check boxes once, in its constructor, and hooks
 * an observer onto each; both lead to OnSelected, which unmarks the other goods rows before it
 * hands the goods index to the view. The figures in a row are as old as its last Update. Tooltips
 * are put together on request, with the embargo list as their body.
 */
#include "screens/economy/resourceitems.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/organisation.h"
#include "economy/economygoods.h"
#include "economy/worldmarket.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/guitype.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "screens/economy/economy_local.h"
#include "screens/economy/economyview.h"
#include "screens/elements.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <vector>

using namespace economyview;

namespace
{
CFixedPoint Max(CFixedPoint a, CFixedPoint b) { return a > b ? a : b; }
} // namespace

// Reads each relation from the other country's side, so it gathers what others hold against this
// country. An entry with an organisation number above 0 is noted as that organisation, any other
// under the country's own name. With no entry the result is an empty string, without even the
// heading.
CString BuildEmbargoList(const CCountry& country)
{
  std::vector<int32_t> organisations;
  std::vector<const CCountry*> countries;
  const auto note = [&](const CCountry* other, int32_t organisation)
  {
    if (organisation > 0)
    {
      // Several countries can carry the same organisation's embargo; the search keeps one line for
      // it, in the order first met.
      if (std::find(organisations.begin(), organisations.end(), organisation) == organisations.end())
        organisations.push_back(organisation);
    }
    else
      countries.push_back(other);
  };
  for (const CCountry* other : CCurrentGameState::GetInstance()->GetCountries())
  {
    if (other == nullptr)
      continue;
    const CDiplomacyStatus& status = other->GetRelation(country.GetCountryTag());
    if (status.HasEmbargo())
      note(other, status.GetEmbargoOrganisation());
    if (status.HasArmsEmbargo())
      note(other, status.GetArmsEmbargoOrganisation());
  }
  if (organisations.empty() && countries.empty())
    return CString();
  CString text = CString("\n") + Localised("PRODUCT_EMBARGOED");
  for (const int32_t id : organisations)
  {
    // An id without a definition still gets its line, with an empty name.
    const CDiplomaticOrganisationDefinition* definition =
        CDiplomaticOrganisationTable::Get()->GetDefinition(static_cast<uint32_t>(id));
    text += CString("\n \xA7G") + (definition != nullptr ? Localised(definition->GetName()) : CString()) + "\xA7W";
  }
  for (const CCountry* other : countries)
    text += CString("\n \xA7Y") + other->GetName() + "\xA7W";
  return text;
}

CResourceListCategoryItem::CResourceListCategoryItem(const CEconomyGoodsGroup& category, CInGameIdler* controller)
    : CResourceListItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Controller(controller),
      m_Category(category)
{
  // SetElementText would fall back to a plain text box of this name; the test beforehand limits
  // the title to an instant one.
  if (CFixedWindow* window = GetWindow(); window != nullptr && window->GetInstantTextBox("resource_title_text") != nullptr)
    SetElementText(window, "resource_title_text", Localised(category.GetKey()));
}

CResourceListResourceItem::CResourceListResourceItem(const CEconomyGoodsTemplate& goods, CInGameIdler* controller,
                                                     CEconomyView* view)
    : CResourceListItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_View(view),
      m_Controller(controller), m_Goods(goods)
{
  if (CFixedWindow* window = GetWindow())
  {
    // A box that is missing or fails the cast stays null, and the other methods test for that
    // before they use it.
    m_Background = dynamic_cast<CCheckBox*>(window->GetCheckBox("resource_bg"));
    m_Icon = dynamic_cast<CCheckBox*>(window->GetCheckBox("resource_icon"));
    if (m_Background != nullptr)
      m_Background->AddObserver(&m_BackgroundObserver);
    if (m_Icon != nullptr)
      m_Icon->AddObserver(&m_IconObserver);
  }
  Update();
}

CResourceListResourceItem::~CResourceListResourceItem()
{
  // The observers are members of this row and die with it, so they must come off the boxes first.
  // A box may be gone before its row, hence the question to the gui before the pointer is
  // followed; without a gui that question cannot be asked, and nothing is detached.
  if (g_Gui == nullptr)
    return;
  if (m_Background != nullptr && g_Gui->IsKnownObject(m_Background))
    m_Background->RemoveObserver(&m_BackgroundObserver);
  if (m_Icon != nullptr && g_Gui->IsKnownObject(m_Icon))
    m_Icon->RemoveObserver(&m_IconObserver);
}

void CResourceListResourceItem::Update()
{
  CFixedWindow* window = GetWindow();
  const CCountry* country = PlayerCountry(m_Controller);
  if (window == nullptr || country == nullptr)
    return;
  const CWorldMarket& market = *CWorldMarket::GetInstance();
  const int32_t goods = m_Goods.GetIndex();
  const int32_t index = country->GetCountryTag().GetIndex();
  // Frames run one ahead of the goods indices: index 0 shows frame 1.
  if (m_Icon != nullptr)
    m_Icon->SetFrame(goods + 1);
  const CFixedPoint need = market.GetDemandCountry(index, goods);
  const CFixedPoint yesterday = market.GetHistoricalSupplyCountry(index, goods);
  const CFixedPoint stock = market.GetStockCountry(index, goods);
  const CFixedPoint dayStart = market.GetAvailableCountry(index, goods);
  SetElementText(window, "base_price", CString("\xA7R") + CString(m_Goods.GetCost(), 1));
  SetElementText(window, "current_price", CString(market.GetPrice(goods), 1));
  // What left the stock beyond the country's own need counts as exported. With a supply of 10, a
  // day start of 50, a stock of 45 and a need of 8, 15 units left and 7 of them are exported. The
  // floors at zero keep a grown stock or a larger need from showing a negative export.
  const CFixedPoint exported = Max(Max(yesterday + dayStart - stock, CFixedPoint()) - need, CFixedPoint());
  // Only a need beyond supply and day start together counts as imported: against 10 + 50, a need
  // of 70 gives 10 and a need of 8 gives 0.
  const CFixedPoint imported = Max(need - (yesterday + dayStart), CFixedPoint());
  SetElementText(window, "export_number", CString(exported, 0));
  SetElementText(window, "import_number", CString(imported, 0));
  SetElementText(window, "available_number", CString(stock, 0));
}

void CResourceListResourceItem::ClearSelection()
{
  if (m_Background != nullptr)
    m_Background->ClearSilently();
  if (m_Icon != nullptr)
    m_Icon->ClearSilently();
}

void CResourceListResourceItem::ClearBackground()
{
  if (m_Background != nullptr)
    m_Background->ClearSilently();
}

bool CResourceListResourceItem::IsBackgroundChecked() const { return m_Background != nullptr && m_Background->IsChecked(); }

void CResourceListResourceItem::OnSelected()
{
  if (m_View == nullptr)
    return;
  // Clearing the other rows leaves this one as the only marked goods row; the cast passes over
  // category titles.
  if (CGuiListbox* list = m_View->GetResourcesListbox())
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CResourceListResourceItem*>(list->GetItem(index)); row != nullptr && row != this)
        row->ClearSelection();
  // Whichever of the two boxes was clicked, the mark ends up on the background, the box that
  // IsBackgroundChecked reads.
  if (m_Icon != nullptr)
    m_Icon->ClearSilently();
  if (m_Background != nullptr)
    m_Background->SetSilently();
  m_View->SetSelectedGoods(m_Goods.GetIndex());
  m_View->ShowPriceHistory(m_Goods.GetIndex());
}

bool CResourceListResourceItem::IsTooltipElement(const CGuiObject* element) const
{
  CFixedWindow* window = GetWindow();
  // A null element has to be turned away here, or it would match an icon or text box that the row
  // lacks.
  if (window == nullptr || element == nullptr)
    return false;
  if (element == m_Icon)
    return true;
  for (const char* name : {"base_price", "current_price", "export_number", "import_number"})
    if (window->GetInstantTextBox(name) == element)
      return true;
  return false;
}

SToolTipText CResourceListResourceItem::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  const CCountry* country = PlayerCountry(m_Controller);
  if (country == nullptr)
    return tip;
  const CString name = LayoutName(element);
  if (name == "resource_icon")
  {
    const CWorldMarket& market = *CWorldMarket::GetInstance();
    const int32_t goods = m_Goods.GetIndex();
    const int32_t index = CCurrentGameState::GetInstance()->GetLocalCountry().GetIndex();
    LocalisedText text = GetText(TEXT_TAG, "ECO_RESOURCE_DESC");
    text.SetArgument("NAME", m_Goods.GetLocalisedName());
    text.SetArgument("MYSUPPLY", CString(market.GetSupplyCountry(index, goods), 0));
    text.SetArgument("MYDEMAND", CString(market.GetDemandCountry(index, goods), 0));
    text.SetArgument("AVAIL", CString(market.GetStockCountry(index, goods), 0));
    text.SetArgument("SEENDEMAND", CString(market.GetCountryDemand(index, goods), 0));
    tip.title = text.ToString(GetDisplayGrammar());
  }
  else if (name == "base_price")
    tip.title = Localised("ECO_BASE_PRICE");
  else if (name == "current_price")
    tip.title = Localised("ECO_CURRENT_PRICE");
  else if (name == "export_number")
    tip.title = Localised("ECO_EXPORT_VAL");
  else if (name == "import_number")
    tip.title = Localised("ECO_IMPORT_VAL");
  // Reached for any element name: one that matches no branch above gets the embargo list with no
  // title set.
  tip.text = BuildEmbargoList(*country);
  return tip;
}
