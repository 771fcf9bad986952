// The small list items of the technology screen: CEntryForTechCategory, the picture of one technology category,
// and CSingleResourceItem, one goods amount that starting a research costs.
#pragma once

#include "core/fixedpoint.h"
#include "gui/listbox.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"

#include <cstdint>

class CCountry;
class CFixedWindow;
class CGuiObject;
class CInGameIdler;
class CTechnology;
class CTechnologyCategory;

class CEntryForTechCategory : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "tech_category_entry";

  // The small picture is "icon_<key>_small" at the layout's scale, the normal one "icon_<key>"; a name the
  // graphics lack leaves the layout's picture.
  CEntryForTechCategory(CInGameIdler* controller, const CTechnologyCategory& category, bool small);

  // The player's "<key>_modifier" described; empty without it.
  SToolTipText GetToolTip(const CGuiObject* element) const;
  const CTechnologyCategory& GetCategory() const { return m_Category; }

private:
  const CTechnologyCategory& m_Category;
  CInGameIdler* m_Controller;
};

class CSingleResourceItem : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "single_resource_item";

  CSingleResourceItem(CInGameIdler* controller, CFixedPoint amount, int32_t goods);

  bool OwnsElement(const CGuiObject* element) const;
  // The goods and amount for "icon" and "amount"; empty for any other element.
  SToolTipText GetToolTip(const CGuiObject* element) const;
  CFixedPoint GetAmount() const { return m_Amount; }
  int32_t GetGoods() const { return m_Goods; }

private:
  CFixedPoint m_Amount;
  int32_t m_Goods;
};

// The country of the controller's player; null without one.
CCountry* GetControllerCountry(const CInGameIdler* controller);
// What acts on the technology's research time, for the tooltips' details: research efficiency (from
// technologies and the modifiers' breakdown), the categories' positive modifiers and the technology's and its
// folder's time modifiers.
CString DescribeResearchTime(const CCountry& country, const CTechnology& technology);
// A row with the technology's categories, going: its bindings taken back and its category items deleted while
// the manager still knows its window.
void ReleaseResearchRow(CStandardlistboxItem& row, CButtonBindings& bindings);

// The technology's categories appended as items, in its order.
void AddCategoryItems(CGuiListbox& list, CInGameIdler* controller, const CTechnology& technology, bool small);
// One item appended per goods that starting the research costs, money never.
void AddInitialGoodsItems(CGuiListbox& list, CInGameIdler* controller, const CTechnology& technology);
// The window's element of the name whatever its kind (button, text box, icon, list box, sub-window); null
// without one.
CGuiObject* FindElement(const CFixedWindow& window, const char* name);
