// CUnitOption: a division in a land battle's "committed" or "reserves" list: counter, combat-width strip, name,
// combined strength bars, organisation and where it stands. The unit is named by id and looked up at every use.
#pragma once

#include "core/string.h"
#include "gui/listbox.h"
#include "ingame/tooltiptext.h"
#include "script/id.h"
#include "script/idlookup.h"

#include <cstdint>

class CGui;
class CGuiObject;
class CUnit;

class CUnitOption : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "division_option";
  static constexpr const char* NAME = "army_option";

  CUnitOption(CUnit* unit, bool attacker, CGui* gui);

  void Refresh() override;
  // A front row's tooltip: strength, organisation, width, or the leader and the battle modifiers.
  SToolTipText& GetTooltip(SToolTipText& out, const CGuiObject* element) const;
  // A reserve row's: the chance to join the battle.
  SToolTipText& GetReinforceTooltip(SToolTipText& out) const;
  // Null once the unit is gone.
  CUnit* Resolve() const { return m_Lookup.Find(m_UnitId); }
  const CID& GetUnitId() const { return m_UnitId; }
  const CString& GetUnitName() const { return m_UnitName; }
  bool IsAttacker() const { return m_Attacker; }

  // The strip's frame by the combat width in thousandths: 1 below 2, then one more every 2, 5 from 8 on.
  static int32_t GetWidthFrame(int32_t width);

private:
  TIdLookup<CUnit> m_Lookup;
  CID m_UnitId;
  CString m_UnitName;
  bool m_Attacker;
};
