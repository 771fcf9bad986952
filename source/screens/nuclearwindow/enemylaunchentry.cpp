/*
 * Fills one list row from values passed at construction; a later change needs a new row.
 */
#include "screens/nuclearwindow/enemylaunchentry.h"

#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "types/flagshield.h"

CEnemyLaunchEntry::CEnemyLaunchEntry(CInGameScreen& screen, int32_t country, int32_t strikes, int32_t frame)
    : CStandardlistboxItem(screen.GetGui(), 0, WINDOW), m_Country(country), m_Strikes(strikes)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  // A shield sprite takes the country index itself; with any other sprite the index picks the
  // frame.
  if (CIcon* flag = window->GetIcon("country_flag"))
  {
    if (auto* shield = dynamic_cast<IFlagShield*>(flag->GetSprite()))
      shield->SetFlag(country, false);
    else
      flag->SetFrame(country);
  }
  SetElementText(window, "missiles", CString(strikes));
  if (CIcon* launched = window->GetIcon("launch_flag"))
    launched->SetFrame(frame);
}
