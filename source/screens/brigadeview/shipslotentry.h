// CShipSlotEntry: one component of a ship in the strip of its details view, a small picture of the component's
// type; its tooltip names the component's model for the local player's country.
#pragma once

#include "core/string.h"
#include "gui/listbox.h"
#include "ingame/tooltiptext.h"

#include <cstdint>

class CInGameIdler;

class CShipSlotEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "brigade_slot_entry";
  static constexpr const char* SPRITE_TYPE = "GFX_empty_slot_small";

  CShipSlotEntry(CInGameIdler* controller, const CString& iconFile, const CString& componentKey, int32_t level);

  // "<player tag>_<key>_<level>" and the key, each localised.
  virtual SToolTipText GetToolTip() const;
  // "gfx/editor/<key>_small.dds", or the empty slot's picture when the file system has no such file.
  static CString GetIconFile(const CString& componentKey);

private:
  CInGameIdler* m_Controller;
  CString m_ComponentKey;
  int32_t m_Level;
};
