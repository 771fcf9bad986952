// CConvoySettings: the production screen's "convoy_settings" window: the player's country's three convoy automation
// switches, each change posted as its toggle command, and the two buttons that open a new resource or supply convoy
// through the convoy creation window, enabled while a port qualifies and the matching automation is off.
#pragma once

#include "app/reloadregistry.h"
#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/divisiondesigner/designerwindow.h"

#include <array>
#include <memory>

class CCheckBox;
class CConvoyCreationWindow;
class CFixedWindow;
class CGuiObject;
class CInGameScreen;

class CConvoySettings : public CReloadableInterface
{
public:
  static constexpr const char* WINDOW_TYPE = "convoy_settings";

  // Made hidden under the controller's root, with a creation window of its own.
  CConvoySettings(CInGameScreen* controller, const CString& windowType);
  ~CConvoySettings() override;

  bool OnFileChanged() override { return Reload(); }
  // Hidden and made anew from the layout, the creation window with it.
  bool Reload();
  // Shown in front, the boxes set from the country's switches without posting anything.
  void Show();
  // The creation window goes with it.
  void Hide();
  bool IsOpen() const { return m_Frame.IsOpen(); }
  // Every frame while open: the creation window's pick, then the create buttons' states.
  void Update();
  SToolTipText GetToolTip(CGuiObject*) const { return {}; }

  void ToggleAutoResource();
  void ToggleAutoSupply();
  void ToggleAutoMaintain();
  void CreateResourceConvoy();
  void CreateSupplyConvoy();

  CFixedWindow* GetWindow() const { return m_Frame.Get(); }
  CConvoyCreationWindow* GetCreationWindow() const { return m_Creation.get(); }
  CCheckBox* FindCheckBox(const char* name) const;

private:
  void BuildWindow();
  void DetachCheckBoxes();

  CDesignerWindow m_Frame;
  CInGameScreen* m_Controller;
  std::unique_ptr<CConvoyCreationWindow> m_Creation;
  CButtonObserverGlue<CConvoySettings> m_CloseObserver{this, &CConvoySettings::Hide};
  CButtonObserverGlue<CConvoySettings> m_ResourceObserver{this, &CConvoySettings::CreateResourceConvoy};
  CButtonObserverGlue<CConvoySettings> m_SupplyObserver{this, &CConvoySettings::CreateSupplyConvoy};
  CCheckBoxObserverGlue<CConvoySettings> m_AutoResourceObserver{this,    nullptr, &CConvoySettings::ToggleAutoResource,
                                                                &CConvoySettings::ToggleAutoResource,
                                                                nullptr, nullptr, nullptr};
  CCheckBoxObserverGlue<CConvoySettings> m_AutoSupplyObserver{this,    nullptr, &CConvoySettings::ToggleAutoSupply,
                                                              &CConvoySettings::ToggleAutoSupply,
                                                              nullptr, nullptr, nullptr};
  CCheckBoxObserverGlue<CConvoySettings> m_AutoMaintainObserver{this,    nullptr, &CConvoySettings::ToggleAutoMaintain,
                                                                &CConvoySettings::ToggleAutoMaintain,
                                                                nullptr, nullptr, nullptr};
  // "auto_resource", "auto_supply", "auto_maintain" and the observers bound to them.
  std::array<CCheckBox*, 3> m_Boxes{};
};
