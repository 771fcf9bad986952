/*
 * Ties the shared settings screen to the front end, where going back opens the main menu.
 */
#include "frontend/settingsscreen.h"

#include "frontend/frontend.h"

CFrontendSettingsScreen::CFrontendSettingsScreen(CFrontEnd* frontEnd)
    : CSettingsScreen(frontEnd, WINDOW), CFrontEndView(frontEnd)
{
}

void CFrontendSettingsScreen::OnBack()
{
  if (GetFrontEnd() != nullptr)
    GetFrontEnd()->SetView(CFrontEnd::VIEW_MAIN_MENU);
}
