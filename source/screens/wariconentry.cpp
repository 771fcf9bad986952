/*
 * Builds a war list row by putting the country's flag on the window's icon; without a window the
 * row keeps just its country index.
 */
#include "screens/wariconentry.h"

#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "screens/topbar.h"
#include "types/flagshield.h"

CWarIconEntry::CWarIconEntry(CGui* gui, int32_t country) : CStandardlistboxItem(gui, 0, WINDOW), m_Country(country)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  window->SetScope(CTopBar::SCOPE);
  if (CIcon* flag = window->GetIcon("flag_icon"))
  {
    if (auto* shield = dynamic_cast<IFlagShield*>(flag->GetSprite()))
      shield->SetFlag(country, false);
    flag->Show();
  }
}

bool CWarIconEntry::Contains(const CGuiObject* object) const
{
  // The name alone decides, so another row's flag matches too.
  return (object != nullptr && object->GetName() == "flag_icon") || CStandardlistboxItem::Contains(object);
}
