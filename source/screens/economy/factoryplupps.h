// The economy screen's "plupp" rows: CFactoryLevelPlupps shows how far a factory's workers fill the workforce its
// capacity needs, ten icons, each a tenth; CFactoryResourcePlupps shows a building template's input or output
// goods, up to five icons, each the goods' frame.
#pragma once

#include "gui/listbox.h"
#include "ingame/tooltiptext.h"

#include <cstdint>

class CEconomyBuilding;
class CEconomyBuildingTemplate;
class CEconomyView;
class CGuiObject;
class CInGameIdler;

class CFactoryLevelPlupps : public CStandardlistboxItem
{
public:
  static constexpr int32_t PLUPPS = 10;

  // Workforce mode (the details window) or level mode (a factory entry); the building outlives the row.
  CFactoryLevelPlupps(CInGameIdler* controller, const CEconomyBuilding& building, bool workforceMode);

  void Update();
  // One of "plupp_0" to "plupp_9" of this row.
  bool HasPlupp(const CGuiObject* element) const;
  // "FACTORY_WORKFORCE_SLIDER" with the needed and used workers and the workforce ratio.
  SToolTipText GetToolTip(const CGuiObject* element) const;
  const CEconomyBuilding& GetBuilding() const { return m_Building; }

private:
  const CEconomyBuilding& m_Building;
  bool m_WorkforceMode;
};

class CFactoryResourcePlupps : public CStandardlistboxItem
{
public:
  static constexpr int32_t PLUPPS = 5;

  // The details window's row of the template's input (true) or output goods.
  CFactoryResourcePlupps(CInGameIdler* controller, const CEconomyBuildingTemplate& buildingTemplate, bool inputs,
                         CEconomyView* view);
  // The build panel's row, from its own window template.
  CFactoryResourcePlupps(CInGameIdler* controller, const CEconomyBuildingTemplate& buildingTemplate, bool inputs,
                         CEconomyView* view, const char* windowTemplate);

  void Update();
  // One of "plupp_0" to "plupp_4" of this row.
  bool HasPlupp(const CGuiObject* element) const;
  // The goods the icon under the element stands for, with the selected factory's figures when one is shown.
  SToolTipText GetToolTip(const CGuiObject* element, bool inputFlag) const;
  bool IsInputRow() const { return m_Inputs; }

private:
  bool m_NewFactoryVariant;
  CEconomyView* m_View;
  const CEconomyBuildingTemplate& m_Template;
  bool m_Inputs;
};
