// CFactoryPluppEntry: one pip of the province view's "region_factory_box": a factory of the shown province's
// region in its template's picture, suspended or building as an overlay, or an empty place. Pressed, it opens the
// economy screen.
#pragma once

#include "core/string.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"

class CEconomyBuilding;
class CGuiObject;
class CInGameIdler;
class CProvinceView;

class CFactoryPluppEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "factory_plupp_entry";

  // The factory (null for an empty pip) is found again in its province at every use: a command may have removed
  // it since. The view outlives the pip.
  CFactoryPluppEntry(CInGameIdler* controller, const CString& spriteType, const CEconomyBuilding* factory,
                     int32_t province, CProvinceView& view);
  ~CFactoryPluppEntry() override;

  // Null for an empty pip, or once the factory is gone.
  const CEconomyBuilding* GetFactory() const;
  // The list shows the row's whole window: the overlays go back to the state the pip was built with.
  void Show() override;
  bool OwnsElement(const CGuiObject* element) const;
  SToolTipText GetTooltip(const CGuiObject* element) const;
  void OnPressed();

private:
  CInGameIdler* m_Controller;
  // The factory's province; 0 for an empty pip.
  int32_t m_Province;
  CProvinceView& m_View;
  bool m_Suspended;
  bool m_Building;
  CButtonObserverGlue<CFactoryPluppEntry> m_PressGlue{this, &CFactoryPluppEntry::OnPressed};
  CButtonBindings m_Bindings;
};
