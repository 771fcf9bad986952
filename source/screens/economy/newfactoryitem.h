// CBuildNewFactoryItem: one row of the economy screen's build panel: a factory template with its picture,
// workers, money cost, completion date and goods. The row can be chosen while the player's country may build
// the template and holds what it first costs; choosing it asks for confirmation.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"

class CCheckBox;
class CEconomyBuildingTemplate;
class CEconomyView;
class CGuiObject;
class CInGameIdler;
class CRegion;

class CBuildNewFactoryItem : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "new_factory_entry";

  CBuildNewFactoryItem(CInGameIdler* controller, const CEconomyBuildingTemplate& buildingTemplate, CEconomyView* view,
                       const CRegion* region);
  ~CBuildNewFactoryItem() override;

  void Update();
  // Allowed by the country's technology and affordable in every goods of the template's first cost.
  bool CanBuild() const;
  void OnSelected();
  bool IsBackground(const CGuiObject* element) const;
  SToolTipText GetToolTip(const CGuiObject* element) const;
  const CEconomyBuildingTemplate& GetTemplate() const { return m_Template; }
  const CRegion* GetRegion() const { return m_Region; }

private:
  const CRegion* m_Region;
  CEconomyView* m_View;
  CInGameIdler* m_Controller;
  const CEconomyBuildingTemplate& m_Template;
  CCheckBoxObserverGlue<CBuildNewFactoryItem> m_Observer{this,    nullptr, &CBuildNewFactoryItem::OnSelected,
                                                         nullptr, nullptr, nullptr,
                                                         nullptr};
  CCheckBox* m_Background = nullptr;
};
