#include "screens/technology/techitems.h"

#include "country/country.h"
#include "economy/goodspool.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "modifier/flexiblemodifier.h"
#include "modifier/modifier.h"
#include "scene/graphics.h"
#include "screens/elements.h"
#include "technology/investmentinitialcost.h"
#include "technology/technology.h"
#include "text/localisedtext.h"

#include <memory>

namespace
{
CGui* GuiOf(CInGameIdler* controller) { return controller != nullptr ? controller->GetGui() : nullptr; }
} // namespace

CEntryForTechCategory::CEntryForTechCategory(CInGameIdler* controller, const CTechnologyCategory& category, bool small)
    : CStandardlistboxItem(GuiOf(controller), 0, TEMPLATE), m_Category(category), m_Controller(controller)
{
  CFixedWindow* window = GetWindow();
  CIcon* icon = window != nullptr ? window->GetIcon("tech_icon") : nullptr;
  if (icon == nullptr)
    return;
  const CGraphics* graphics = window->GetGraphics();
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

SToolTipText CEntryForTechCategory::GetToolTip(const CGuiObject*) const
{
  SToolTipText tip;
  const CCountry* country =
      m_Controller != nullptr && m_Controller->GetPlayerTag().IsValid() ? m_Controller->GetPlayerTag().GetCountry() : nullptr;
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
  for (int32_t index = 0; index < CInvestmentInitialCost::GOODS_COUNT; ++index)
    if (index != CInvestmentInitialCost::MONEY && cost.GetAmount(index) > CFixedPoint())
      list.AddItem(std::make_unique<CSingleResourceItem>(controller, cost.GetAmount(index), index), false);
}

CGuiObject* FindElement(const CFixedWindow& window, const char* name)
{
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
