// CConvoyCreationWindow: the two picks that open a convoy, in a small window of its own: the port it starts from,
// then the port it runs to, each from the player's ports that qualify; the second pick posts the create command.
// A resource convoy runs into the home area (the capital's owner area) from outside it, a supply convoy out of it.
#pragma once

#include "core/string.h"
#include "gui/observers.h"
#include "screens/divisiondesigner/designerwindow.h"

#include <cstdint>

class CCountry;
class CFixedWindow;
class CGuiListbox;
class CInGameScreen;
class CProvince;

// A port with a controller and a naval base above level 0.
bool IsConvoyPort(const CProvince& province);
// The province lies in the country's home area.
bool IsInHomeArea(const CCountry& country, const CProvince& province);

class CConvoyCreationWindow
{
public:
  static constexpr const char* WINDOW_TYPE = "convoy_creation_window";

  explicit CConvoyCreationWindow(CInGameScreen* controller);
  ~CConvoyCreationWindow();
  CConvoyCreationWindow(const CConvoyCreationWindow&) = delete;
  CConvoyCreationWindow& operator=(const CConvoyCreationWindow&) = delete;

  // A new convoy of the kind, beginning with its origin; shown in front.
  void Start(bool supply);
  // Every frame the settings window is open: the port picked since the last frame taken, then the rows updated.
  void Update();
  // "list" filled with the ports that qualify for the step.
  void RebuildProvinceList();
  // A row's pick, taken on the next frame.
  void Pick(const CProvince& province);
  void Hide();
  bool IsOpen() const { return m_Frame.IsOpen(); }

  bool IsSupply() const { return m_Supply; }
  bool IsChoosingOrigin() const { return m_ChoosingOrigin; }
  const CProvince* GetOrigin() const { return m_Origin; }
  CFixedWindow* GetWindow() const { return m_Frame.Get(); }
  CGuiListbox* GetList() const;

private:
  bool Qualifies(const CCountry& country, const CProvince& province) const;

  CDesignerWindow m_Frame;
  CInGameScreen* m_Controller;
  bool m_Supply = false;
  bool m_ChoosingOrigin = true;
  const CProvince* m_Origin = nullptr;
  const CProvince* m_Picked = nullptr;
  bool m_HasPick = false;
  CButtonObserverGlue<CConvoyCreationWindow> m_CancelObserver{this, &CConvoyCreationWindow::Hide};
};
