// CResourceBarEntry: one goods button of the resource toolbar, built from the window type "resourcebar_entry":
// its "resource_button" shows the good's frame, and a click makes the good the selected province's resource.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"

class CEconomyGoodsTemplate;
class CInGameScreen;
class CResourceBar;

class CResourceBarEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* WINDOW = "resourcebar_entry";

  CResourceBarEntry(CInGameScreen& screen, CResourceBar& bar, const CEconomyGoodsTemplate& goods);
  ~CResourceBarEntry() override;

  const CEconomyGoodsTemplate& GetGoods() const { return m_Goods; }
  // The good chosen for the selected province (the button's click).
  void Select();

private:
  CInGameScreen& m_Screen;
  CResourceBar& m_Bar;
  const CEconomyGoodsTemplate& m_Goods;
  CButtonObserverGlue<CResourceBarEntry> m_Clicked;
  CButton* m_Button = nullptr;
};
