/*
 * Supplies the list items and texts that the technology screen's panels and rows share. The two
 * item classes fill their windows once, in the constructor, and afterwards answer tooltip requests
 * from the category or goods they were made for. AddCategoryItems and AddInitialGoodsItems create
 * such items and hand them to a list box, which takes their ownership. DescribeResearchTime builds
 * its text from the country's modifiers, and ReleaseResearchRow undoes a row's bindings and
 * category items before the row goes.
 */
#include "screens/technology/techitems.h"

#include "country/country.h"
#include "economy/goodspool.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "modifier/flexiblemodifier.h"
#include "modifier/modifier.h"
#include "modifier/modifierdefinition.h"
#include "scene/graphics.h"
#include "screens/elements.h"
#include "technology/investmentinitialcost.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"

#include <memory>

namespace
{
CGui* GuiOf(CInGameIdler* controller) { return controller != nullptr ? controller->GetGui() : nullptr; }

CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }
} // namespace

CCountry* GetControllerCountry(const CInGameIdler* controller)
{
  return controller != nullptr && controller->GetPlayerTag().IsValid() ? controller->GetPlayerTag().GetCountry()
                                                                        : nullptr;
}

CString DescribeResearchTime(const CCountry& country, const CTechnology& technology)
{
  const CModifier& modifier = country.GetGlobalModifier();
  CString text;
  const CString described = modifier.GetValueBreakdownText(MODIFIER_RESEARCH_EFFICIENCY, CFixedPoint(1));
  const CFixedPoint efficiency = country.GetTechnologyStatus().GetValue(KEYWORD_RESEARCH_EFFICIENCY);
  // A breakdown of one character or less counts as empty. The heading is written only if the
  // technologies' line or the breakdown will follow it.
  if (described.GetLength() > 1 || efficiency > CFixedPoint())
    text += CString("\n") + Localised("MODIFIER_RESEARCH_EFFICIENCY") + ":\n";
  // The efficiency is a fraction, so it is multiplied by 100 for display: 0.15 is told as 15 per
  // cent.
  if (efficiency > CFixedPoint())
    text += Localised("FROM_TECHNOLOGY") + ": \xA7G+" + CString(efficiency * CFixedPoint(100), 2) + "%\xA7W\n";
  if (described.GetLength() > 1)
    text += described;
  for (const CTechnologyCategory* category : technology.GetCategories())
  {
    const CFixedPoint value = category != nullptr ? modifier.GetValue(category->GetModifierKey()) : CFixedPoint();
    // A null category was given the value zero above and leaves here too, so GetName below is not
    // called on it. Negative modifiers are left out as well.
    if (value <= CFixedPoint())
      continue;
    LocalisedText trait = GetText(TEXT_TAG, "TECH_TRAIT_TIP");
    trait.SetArgument("NAME", CString("\xA7Y") + category->GetName() + "\xA7W");
    trait.SetArgument("PERCENT", CString("\xA7G") + CString(value * CFixedPoint(100), 1) + "%\xA7W");
    text += CString("\n") + trait.ToString(GetDisplayGrammar());
  }
  // The technology's own key comes first, then its folder's; a technology without a folder gives
  // an empty key, which is skipped. Unlike the categories above, a negative value is told too, as
  // only zero is left out.
  for (const CString& key : {technology.GetTimeKey(),
                             technology.GetFolder() != nullptr ? technology.GetFolder()->GetTimeKey() : CString()})
    if (!key.IsEmpty() && modifier.GetValue(key) != CFixedPoint())
      text += modifier.GetFlexibleModifier().GetKeyText(key);
  return text;
}

void ReleaseResearchRow(CStandardlistboxItem& row, CButtonBindings& bindings)
{
  CFixedWindow* window = row.GetWindow();
  // The window may have gone before the row does. Asking the manager first keeps the calls below
  // from reaching into a window that no longer exists.
  if (window == nullptr || g_Gui == nullptr || !g_Gui->IsKnownObject(window))
    return;
  bindings.DetachAll(g_Gui);
  if (CGuiListbox* categories = window->GetListbox("input_box"))
    categories->DeleteAllItems();
}

// The item keeps a reference to the category, which therefore has to outlive it.
CEntryForTechCategory::CEntryForTechCategory(CInGameIdler* controller, const CTechnologyCategory& category, bool small)
    : CStandardlistboxItem(GuiOf(controller), 0, TEMPLATE), m_Category(category), m_Controller(controller)
{
  CFixedWindow* window = GetWindow();
  CIcon* icon = window != nullptr ? window->GetIcon("tech_icon") : nullptr;
  if (icon == nullptr)
    return;
  const CGraphics* graphics = window->GetGraphics();
  // The key "armour" gives "icon_armour_small" for the small picture and "icon_armour" for the
  // normal one.
  const CString name = CString("icon_") + category.GetKey() + (small ? "_small" : "");
  const bool known = graphics != nullptr && graphics->FindSpriteType(name) != nullptr;
  if (!small)
  {
    if (known)
      icon->SetSpriteType(name);
    return;
  }
  // A new sprite is drawn unscaled: the icon's own scale is applied to it again.
  if (known)
    icon->SetSpriteType(name);
  icon->Scale(1.0f);
}

// The element asked about is ignored: whatever part of the item is pointed at gets the same text.
// Without a player's country the tip stays empty.
SToolTipText CEntryForTechCategory::GetToolTip(const CGuiObject*) const
{
  SToolTipText tip;
  const CCountry* country = GetControllerCountry(m_Controller);
  if (country != nullptr)
    tip.title = country->GetGlobalModifier().GetFlexibleModifier().GetKeyText(m_Category.GetModifierKey());
  return tip;
}

CSingleResourceItem::CSingleResourceItem(CInGameIdler* controller, CFixedPoint amount, int32_t goods)
    : CStandardlistboxItem(GuiOf(controller), 0, TEMPLATE), m_Amount(amount), m_Goods(goods)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  if (CIcon* icon = window->GetIcon("icon"))
    icon->SetSpriteType(CString("GFX_icon_") + GetGoodsShortName(goods) + "_small");
  SetElementText(window, "amount", CString(amount, 0));
}

bool CSingleResourceItem::OwnsElement(const CGuiObject* element) const
{
  // A null element is refused before the comparisons, because a layout lacking the icon or the
  // amount box gives null as well and the two would match.
  const CFixedWindow* window = GetWindow();
  return element != nullptr && window != nullptr &&
         (element == window->GetIcon("icon") || element == window->GetInstantTextBox("amount"));
}

SToolTipText CSingleResourceItem::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  if (!OwnsElement(element))
    return tip;
  LocalisedText text = GetText(TEXT_TAG, "INITIAL_RESOURCE_INFO");
  text.SetArgument("NAME", GetText(TEXT_TAG, GetGoodsNameKey(m_Goods)).ToString(GetDisplayGrammar()));
  text.SetArgument("AMOUNT", CString(m_Amount, 0));
  tip.title = text.ToString(GetDisplayGrammar());
  return tip;
}

void AddCategoryItems(CGuiListbox& list, CInGameIdler* controller, const CTechnology& technology, bool small)
{
  for (const CTechnologyCategory* category : technology.GetCategories())
    if (category != nullptr)
      list.AddItem(std::make_unique<CEntryForTechCategory>(controller, *category, small), true);
}

void AddInitialGoodsItems(CGuiListbox& list, CInGameIdler* controller, const CTechnology& technology)
{
  const CInvestmentInitialCost& cost = technology.GetInitialCost();
  // Zero and negative amounts make no item, so a technology that costs nothing but money leaves
  // the list as it was.
  for (int32_t index = 0; index < CInvestmentInitialCost::GOODS_COUNT; ++index)
    if (index != CInvestmentInitialCost::MONEY && cost.GetAmount(index) > CFixedPoint())
      list.AddItem(std::make_unique<CSingleResourceItem>(controller, cost.GetAmount(index), index), false);
}

CGuiObject* FindElement(const CFixedWindow& window, const char* name)
{
  // The lookups run in a fixed order and the first hit wins, which matters when elements of
  // different kinds share a name. The list box comes last, so its null is also the answer for a
  // name found nowhere.
  if (CGuiObject* found = window.FindChild(name))
    return found;
  if (CGuiObject* found = window.GetInstantTextBox(name))
    return found;
  if (CGuiObject* found = window.GetTextBox(name))
    return found;
  if (CGuiObject* found = window.GetIcon(name))
    return found;
  return window.GetListbox(name);
}
