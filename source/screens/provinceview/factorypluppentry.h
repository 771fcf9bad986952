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

  // The factory (null for an empty pip) and the view outlive the pip: the box is rebuilt when the factories change.
  CFactoryPluppEntry(CInGameIdler* controller, const CString& spriteType, const CEconomyBuilding* factory,
                     CProvinceView& view);
  ~CFactoryPluppEntry() override;

  const CEconomyBuilding* GetFactory() const { return m_Factory; }
  // The list shows the row's whole window: the overlays go back to the state the pip was built with.
  void Show() override;
  bool OwnsElement(const CGuiObject* element) const;
  SToolTipText GetTooltip(const CGuiObject* element) const;
  void OnPressed();

private:
  CInGameIdler* m_Controller;
  const CEconomyBuilding* m_Factory;
  CProvinceView& m_View;
  bool m_Suspended;
  bool m_Building;
  CButtonObserverGlue<CFactoryPluppEntry> m_PressGlue{this, &CFactoryPluppEntry::OnPressed};
  CButtonBindings m_Bindings;
};
