// CTorDialogGui: the window of a "tordialogtype": a fixed window that also owns one icon per "shieldtype" of its
// type, found by GetIcon under the shield's name, and comes to the front when its background is pressed.
#pragma once

#include "gui/fixedwindow.h"
#include "gui/observers.h"

#include <utility>
#include <vector>

class CTorDialogGuiType;

class CTorDialogGui : public CFixedWindow
{
public:
  CTorDialogGui(CTorDialogGuiType* type, CGraphics* graphics, CGui* gui, CScene* scene, C2dObject* parentNode,
                int32_t parentWidth, int32_t parentHeight);
  ~CTorDialogGui() override;

  // A shield by its name (in any letter case), else the window's icon of that name.
  CIcon* GetIcon(const CString& name) const override;
  CIcon* GetShieldIcon(const CString& name) const;
  // The names of the shields, the reverse of the type's order.
  const std::vector<CString>& GetShieldNames() const { return m_ShieldNames; }

private:
  void OnBackground() { BringToFront(); }

  std::vector<std::pair<CString, CIcon*>> m_Shields;
  std::vector<CString> m_ShieldNames;
  CButtonObserverGlue<CTorDialogGui> m_BackgroundObserver;
};
