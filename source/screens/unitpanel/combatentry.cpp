/*
 * Shows one combat of a unit as a row with its name, progress and two flags, and selects that
 * combat when chosen. The remembered combat serves only as an address to compare: each use goes
 * through FindCombat, which looks for it among the combats the unit has now. When it is no longer
 * there, the row keeps its old contents, a press does nothing and the tooltip is empty.
 */
#include "screens/unitpanel/combatentry.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "types/countrytag.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "ingame/ingameidler.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/unitpanel/unitfigures.h"
#include "screens/unitpanel/unitselection.h"
#include "types/flagshield.h"
#include "unit/unit.h"

#include <vector>

namespace
{
void ShowFlag(const CFixedWindow* window, const char* name, const CCountryTag& tag)
{
  CIcon* icon = window != nullptr ? window->GetIcon(name) : nullptr;
  if (icon == nullptr || !tag.IsValid())
    return;
  // A sprite that is not a flag shield is left as it is, as is the icon when the tag is invalid.
  if (auto* shield = dynamic_cast<IFlagShield*>(icon->GetSprite()))
    shield->SetFlag(tag.GetIndex(), false);
}
} // namespace

CCombatEntry::CCombatEntry(CInGameIdler& controller, const CUnit& unit, const CCombat& combat)
    : CUnitViewBaseEntry(controller.GetGui(), 0, TEMPLATE), m_Controller(controller), m_Unit(&unit), m_Combat(&combat)
{
  if (CFixedWindow* window = GetWindow())
    m_Bindings.Attach(window->GetButton("select"), m_Select);
  UpdateContents();
  Show();
}

// The select observer belongs to this row and must leave the button before the row goes.
CCombatEntry::~CCombatEntry() { m_Bindings.DetachAll(g_Gui); }

bool CCombatEntry::IsActive(const CCombat& combat)
{
  // A true result also guarantees an attacker, which UpdateContents relies on when it dereferences
  // the attacker without a check of its own.
  const CCombatant* attacker = combat.GetAttacker();
  return attacker != nullptr && !attacker->GetUnits().IsEmpty() && combat.IsHostile();
}

CCombat* CCombatEntry::FindCombat() const
{
  const CUnit* unit = m_Unit.Resolve();
  if (unit == nullptr)
    return nullptr;
  // The bombing is held apart from the unit's list of combats, so it is compared separately. The
  // stored pointer is never dereferenced here, which lets it outlive its combat.
  if (unit->GetBombing() == m_Combat)
    return unit->GetBombing();
  for (CCombat* combat : unit->GetCombats())
    if (combat == m_Combat)
      return combat;
  return nullptr;
}

void CCombatEntry::UpdateContents()
{
  const CCombat* combat = FindCombat();
  CFixedWindow* window = GetWindow();
  if (combat == nullptr || window == nullptr || !IsActive(*combat))
    return;
  SetElementText(window, "desc", combat->GetName());
  if (CIcon* progress = window->GetIcon("progress"))
    progress->SetFrame(GetProgress(combat->GetAttackerShare().GetRaw()));
  const CCombatant* attacker = combat->GetAttacker();
  if (!attacker->GetCountries().IsEmpty())
    ShowFlag(window, "attacker_flag", attacker->GetCountries().GetHeadData());
  // A defender that is missing or has no countries is represented by the controller of the
  // combat's province; without a province either, the flag stays unchanged.
  const CCombatant* defender = combat->GetDefender();
  if (defender != nullptr && !defender->GetCountries().IsEmpty())
    ShowFlag(window, "defender_flag", defender->GetCountries().GetHeadData());
  else if (const CProvince* province = combat->GetProvince())
    ShowFlag(window, "defender_flag", province->GetController());
}

void CCombatEntry::Choose()
{
  CCombat* combat = FindCombat();
  if (combat == nullptr || !IsActive(*combat))
    return;
  CUnit* unit = m_Unit.Resolve();
  m_Controller.Deselect(nullptr);
  CSelection& selection = m_Controller.GetSelection();
  // A combat the selection refuses is not added, but the map is still centred on its province.
  if (selection.CanAdd(*combat))
    selection.Add(*combat);
  if (const CProvince* province = combat->GetProvince())
    m_Controller.CenterOnProvinceIndex(province->GetId());
  // Only a requested branch goes further, and only for an army: the members collected from the
  // unit are then selected along with the combat.
  if (!unitpanel::IsBranchRequested(m_Controller) || unit == nullptr || !unit->IsArmy())
    return;
  std::vector<CUnit*> branch;
  unitpanel::CollectBranch(*unit, branch);
  for (CUnit* member : branch)
    m_Controller.Select(member);
}

void CCombatEntry::BuildToolTip(SToolTipText& result, const CGuiObject*)
{
  result = SToolTipText();
  const CCombat* combat = FindCombat();
  if (combat == nullptr)
    return;
  CString text = CCombat::FormatUnitsInfo(combat->GetAttacker()->GetUnits(), true);
  text = text + "\n" + unitpanel::Localised("COMB_TT_VS") + "\n";
  // Without a defender the text ends after the line that separates the two sides.
  if (const CCombatant* defender = combat->GetDefender())
    text = text + CCombat::FormatUnitsInfo(defender->GetUnits(), true);
  if (combat->IsBombing())
    text = text + combat->GetBombingTargetsText();
  result.title = text;
}
