// CTraitEntry: a leader's trait as a small icon row: the sprite "icon_" + the trait's key when the graphics know
// it, else the template's icon, at the template's scale either way.
#pragma once

#include "gui/listbox.h"

class CGui;
class CTrait;

class CTraitEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "trait_entry";

  CTraitEntry(CGui* gui, const CTrait& trait);
};
