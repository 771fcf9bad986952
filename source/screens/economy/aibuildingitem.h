// CAISpecBuildingItem: one row of the economy screen's AI panel: an economy building the AI ordered for the
// player's country, with its province; its tooltip gives the cost and the expected completion.
#pragma once

#include "core/string.h"
#include "gui/listbox.h"
#include "ingame/tooltiptext.h"

class CEconomyBuildingTemplate;
class CGuiObject;
class CInGameIdler;
class CProvince;

class CAISpecBuildingItem : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "ai_building_entry";
  CAISpecBuildingItem(CInGameIdler* controller, const CEconomyBuildingTemplate& buildingTemplate,
                      const CProvince& province, const CString& completionDate);
  bool IsTooltipElement(const CGuiObject* element) const;
  SToolTipText GetToolTip(const CGuiObject* element) const;

private:
  CInGameIdler* m_Controller;
  const CEconomyBuildingTemplate& m_Template;
  const CProvince& m_Province;
  CString m_Date;
};
