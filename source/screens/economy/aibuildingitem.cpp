/*
 * Shows one ordered building with its province and builds its tooltip on request. The completion
 * date is stored as ready text, while the cost is worked out for the player's country each time
 * the tooltip is asked for. Template and province are held by reference and must outlive the row.
 */
#include "screens/economy/aibuildingitem.h"

#include "country/country.h"
#include "economy/economybuildings.h"
#include "economy/goodspool.h"
#include "gui/fixedwindow.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "map/region.h"
#include "province/province.h"
#include "screens/elements.h"
#include "text/localisedtext.h"

CAISpecBuildingItem::CAISpecBuildingItem(CInGameIdler* controller, const CEconomyBuildingTemplate& buildingTemplate,
                                         const CProvince& province, const CString& completionDate)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Controller(controller),
      m_Template(buildingTemplate), m_Province(province), m_Date(completionDate)
{
  SetElementText(GetWindow(), "building_name", CString("\xA7" "C") + buildingTemplate.GetName());
  SetElementText(GetWindow(), "building_prov", CString("\xA7Y") + province.GetName());
}

// Compares the objects themselves and not their names, so the same text boxes in another row do
// not match.
bool CAISpecBuildingItem::IsTooltipElement(const CGuiObject* element) const
{
  const CFixedWindow* window = GetWindow();
  return window != nullptr && element != nullptr &&
         (window->GetInstantTextBox("building_name") == element || window->GetInstantTextBox("building_prov") == element);
}

// Ignores the element and gives the same tip for the whole row; IsTooltipElement tells which
// elements it is meant for.
SToolTipText CAISpecBuildingItem::GetToolTip(const CGuiObject*) const
{
  SToolTipText tip;
  const CCountryTag tag = m_Controller != nullptr ? m_Controller->GetPlayerTag() : CCountryTag();
  const CCountry* country = tag.IsValid() ? tag.GetCountry() : nullptr;
  // Without a valid player country the cost stays a default value and the tip is still built.
  const CFixedPoint cost = country != nullptr ? m_Template.GetInitialCost(*country, GOODS_MONEY) : CFixedPoint();
  tip.title = m_Template.GetDescription() + "\n" + GetText(TEXT_TAG, "BUILD_COST2").ToString(GetDisplayGrammar()) +
              ": \xA7Y" + CString(cost, 2) + "$\xA7W";
  // A province can have several regions; the first one names it, and without one the name stays
  // empty.
  const CString region = !m_Province.GetRegions().empty() && m_Province.GetRegions().front() != nullptr
                             ? m_Province.GetRegions().front()->GetName()
                             : CString();
  tip.text = region + " - " + m_Province.GetName() + "\n" +
             GetText(TEXT_TAG, "ESTIMATED_DATE").ToString(GetDisplayGrammar()) + ": \xA7Y" + m_Date + "\xA7W";
  return tip;
}
