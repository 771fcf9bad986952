#include "screens/unitpanel/traitentry.h"

#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "scene/graphics.h"
#include "unit/traits.h"

CTraitEntry::CTraitEntry(CGui* gui, const CTrait& trait) : CStandardlistboxItem(gui, 0, TEMPLATE)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  // An icon keeps its scale through a new sprite type, so the trait's sprite shows at the template's size.
  const CString sprite = "icon_" + trait.GetKey();
  if (CIcon* icon = window->GetIcon("trait_icon");
      icon != nullptr && gui->GetGraphics() != nullptr && gui->GetGraphics()->FindSpriteType(sprite) != nullptr)
    icon->SetSpriteType(sprite);
  window->SetName(trait.GetKey());
}
