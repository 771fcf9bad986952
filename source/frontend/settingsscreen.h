// CFrontendSettingsScreen: the front end's view of the settings screen.
#pragma once

#include "frontend/frontendview.h"
#include "screens/settings/settingsscreen.h"

class CFrontendSettingsScreen : public CSettingsScreen, public CFrontEndView
{
public:
  static constexpr const char* WINDOW = "menu_settings";

  explicit CFrontendSettingsScreen(CFrontEnd* frontEnd);

  void Activate() override {}
  void Show() override { ShowScreen(); }
  void Hide() override { HideScreen(); }
  void Update() override {}
  // The main menu.
  void OnBack() override;
};
