// CShipOption: a ship in a naval battle's "ships" list: name, hull picture, the component firing, combined
// strength bars, organisation and a background that tells whether it has a target. Named by id.
#pragma once

#include "core/string.h"
#include "gui/listbox.h"
#include "ingame/tooltiptext.h"
#include "script/id.h"
#include "script/idlookup.h"

#include <cstdint>

class CGui;
class CGuiObject;
class CSubUnit;

class CShipOption : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "ship_option";
  static constexpr const char* NAME = "navy_option";

  CShipOption(CSubUnit* ship, bool attacker, CGui* gui);

  void Refresh() override;
  // Strength or organisation over the bars, else the ship's fire: target, ranges, attack, ammunition, fire mode,
  // defences, the ship it protects, battle modifiers and the fleet defence.
  SToolTipText& GetTooltip(SToolTipText& out, const CGuiObject* element) const;
  CSubUnit* Resolve() const { return m_Lookup.Find(m_ShipId); }
  const CID& GetShipId() const { return m_ShipId; }
  bool IsAttacker() const { return m_Attacker; }
  // The hull picture shown: the country's, the type's generic one, else the empty hull's.
  const CString& GetHullFile() const { return m_HullFile; }

  // The first of the three hull pictures that exists.
  static CString FindHullFile(const CSubUnit& ship);

private:
  TIdLookup<CSubUnit> m_Lookup;
  CID m_ShipId;
  CString m_ShipName;
  bool m_Attacker;
  CString m_HullFile;
};
