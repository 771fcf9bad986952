// The rows of the economy screen's resource list: a goods category's title, and one traded goods with its base
// and current price and the player's export, import and stock of it. Choosing a goods row shows its price
// history.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"

class CCheckBox;
class CEconomyGoodsGroup;
class CEconomyGoodsTemplate;
class CEconomyView;
class CGuiObject;
class CInGameIdler;

class CResourceListItem : public CStandardlistboxItem
{
public:
  using CStandardlistboxItem::CStandardlistboxItem;
  virtual bool IsCategory() const = 0;
};

class CResourceListCategoryItem : public CResourceListItem
{
public:
  static constexpr const char* TEMPLATE = "resource_title_entry";
  CResourceListCategoryItem(const CEconomyGoodsGroup& category, CInGameIdler* controller);
  bool IsCategory() const override { return true; }

private:
  CInGameIdler* m_Controller;
  const CEconomyGoodsGroup& m_Category;
};

class CResourceListResourceItem : public CResourceListItem
{
public:
  static constexpr const char* TEMPLATE = "resource_entry";
  CResourceListResourceItem(const CEconomyGoodsTemplate& goods, CInGameIdler* controller, CEconomyView* view);
  ~CResourceListResourceItem() override;
  bool IsCategory() const override { return false; }

  // The prices, and the player's export, import and stock of the goods from the world market.
  void Update();
  void OnSelected();
  void ClearSelection();
  void ClearBackground();
  // The goods icon or one of the price, export and import texts of this row.
  bool IsTooltipElement(const CGuiObject* element) const;
  SToolTipText GetToolTip(const CGuiObject* element) const;
  const CEconomyGoodsTemplate& GetGoods() const { return m_Goods; }
  bool IsBackgroundChecked() const;

private:
  CEconomyView* m_View;
  CInGameIdler* m_Controller;
  const CEconomyGoodsTemplate& m_Goods;
  CCheckBoxObserverGlue<CResourceListResourceItem> m_BackgroundObserver{
      this, nullptr, &CResourceListResourceItem::OnSelected, nullptr, nullptr, nullptr, nullptr};
  CCheckBoxObserverGlue<CResourceListResourceItem> m_IconObserver{
      this, nullptr, &CResourceListResourceItem::OnSelected, nullptr, nullptr, nullptr, nullptr};
  CCheckBox* m_Background = nullptr;
  CCheckBox* m_Icon = nullptr;
};

// The embargoes in force towards the country, by organisation (each once) and by country, as a tooltip's body.
CString BuildEmbargoList(const class CCountry& country);
