// CCombatEntry: the single-unit panel's block "combat_entry" of a battle or bombing the unit takes part in: the
// battle's name, a bar of the attacker's share of both sides' strength, both sides' flags, and "select", which
// selects the battle and centres the map on it. A battle the unit has left leaves the block inert until the
// panel's next rebuild drops it.
#pragma once

#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/unitpanel/unitviewbaseentry.h"

class CCombat;
class CInGameIdler;

class CCombatEntry : public CUnitViewBaseEntry
{
public:
  static constexpr const char* TEMPLATE = "combat_entry";

  CCombatEntry(CInGameIdler& controller, const CUnit& unit, const CCombat& combat);
  ~CCombatEntry() override;

  // Name, bar and flags of a battle still the unit's and active; otherwise left as they were.
  void UpdateContents() override;
  void Refresh() override { UpdateContents(); }
  // The attackers' units, "COMB_TT_VS", the defenders' units, and for a bombing what it hits.
  void BuildToolTip(SToolTipText& result, const CGuiObject* element) override;
  // The battle selected alone and the map centred on it; with Ctrl a land unit's branch joins the selection.
  void Choose();

  // Both sides engaged: the attackers have units and every country of each side is the other side's enemy.
  static bool IsActive(const CCombat& combat);
  // The bar's whole percent of the attacker's share in thousandths.
  static int32_t GetProgress(int32_t shareThousandths) { return shareThousandths * 100 / 1000; }
  // The battle while the unit still takes part in it; null otherwise. Only then is the battle looked at.
  CCombat* FindCombat() const;

private:
  CInGameIdler& m_Controller;
  SUnitReference m_Unit;
  // Compared with the unit's battles only, never followed unless it is among them.
  const CCombat* m_Combat;
  CButtonObserverGlue<CCombatEntry> m_Select{this, &CCombatEntry::Choose};
  CButtonBindings m_Bindings;
};
