// The combat view's tooltips: the battle's event, terrain, width, positioning and retreat, the rows of the side
// lists and log, and the sides' commanders; the rows' own texts for land units, reserves, wings and targets.
#include "screens/combat/combatview.h"

#include "combat/battlemodifier.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "combat/combatevent.h"
#include "core/numberformat.h"
#include "economy/building.h"
#include "economy/goodspool.h"
#include "gui/fixedwindow.h"
#include "gui/guiobject.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "map/terrain.h"
#include "province/province.h"
#include "screens/combat/combattooltips_local.h"
#include "screens/combat/shipcombatlog.h"
#include "screens/combat/shipoption.h"
#include "screens/combat/unitoption.h"
#include "screens/combat/wingoption.h"
#include "screens/combat/combatentries_local.h"
#include "text/localisedtext.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <cstdlib>

namespace combatview
{
CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// Each part is a raw fixed-point value with 1000 to the percent: 45500 prints as 45.5%. A softness
// of 0 yields only the equipment line, 1000 only the manpower line, and 400 both, each ended by
// its own newline.
CString StrengthBlock(int32_t softness, int64_t manpower, int64_t equipment)
{
  CString text;
  const auto line = [&text](const char* key, int64_t part) {
    LocalisedText localised = GetText(TEXT_TAG, CString(key));
    localised.SetArgument(CString("PERCENT"),
                          FormatFixedPoint(CFixedPoint::FromSaturatedRaw(part), 1) + CString("%"));
    text += localised.ToString(GetDisplayGrammar());
    text += "\n";
  };
  if (softness > 0)
    line("CURR_COMB_STR_MAN", manpower);
  if (softness < 1000)
    line("CURR_COMB_STR_EQUIP", equipment);
  return text;
}

CString OrganisationLine(CFixedPoint organisation)
{
  return Localised("CURR_COMB_ORG") + CString("\xA7Y ") + FormatFixedPoint(organisation, 1) + CString("\xA7W\n");
}

namespace
{
// Turns a fraction into a percentage figure without the percent sign: raw 150, which is 0.15,
// becomes 15000 and prints as 15.00. The product is taken in 64 bits, since a large raw value
// times 100 can leave the 32-bit range before FromSaturatedRaw takes it.
CString Percent(CFixedPoint value)
{
  return FormatFixedPoint(CFixedPoint::FromSaturatedRaw(int64_t{value.GetRaw()} * 100), 2);
}
// Only the opening colour code and a plus come from here; the caller appends the figure and the
// closing code. Zero goes with the negatives and gets no plus.
CString Colour(CFixedPoint value) { return CString(value > CFixedPoint() ? "\xA7G+" : "\xA7R"); }
} // namespace

// Takes fractions, not percentages, for totals and modifiers alike, as Percent does the scaling.
// The two totals appear even when the modifier list is empty.
CString ModifierLines(CFixedPoint attack, CFixedPoint defence, const std::vector<SBattleModifier>& modifiers)
{
  CString text = Localised("BATTLE_ATTACKMOD") + CString(": \xA7Y") + Percent(attack) + CString("\xA7W%\n");
  text += Localised("BATTLE_DEFENDMOD") + CString(": \xA7Y") + Percent(defence) + CString("\xA7W%\n");
  for (const SBattleModifier& modifier : modifiers)
  {
    text += modifier.GetText() + CString(": ");
    // A modifier with two equal figures prints one of them. With 0.10 and -0.05 the line carries
    // both, the first as +10.00% and the second after a slash, each coloured by its own sign.
    if (modifier.value == modifier.second)
      text += Colour(modifier.value) + Percent(modifier.value) + CString("\xA7W%\n");
    else
      text += Colour(modifier.value) + Percent(modifier.value) + CString("\xA7W%/") + Colour(modifier.second) +
              Percent(modifier.second) + CString("\xA7W%\n");
  }
  return text;
}
} // namespace combatview

using namespace combatview;

namespace
{
// A null element matches no name, so callers may test names before they have ruled null out.
bool IsNamed(const CGuiObject* element, const char* name) { return element != nullptr && element->GetName() == name; }

// Resets the whole tooltip before setting the title, so no body text of an earlier hover survives,
// and hands back the caller's own object so that a branch can fill and return in one statement.
SToolTipText& Fill(SToolTipText& out, const CString& text)
{
  out = SToolTipText();
  out.title = text;
  return out;
}
} // namespace

// Works from the specific to the general: the strength bars, the organisation bar and the width
// strip answer for themselves, and a hover on another element of the row gets the leader and the
// combat modifiers. The unit is resolved anew on each call, and one that no longer resolves leaves
// the tooltip empty.
SToolTipText& CUnitOption::GetTooltip(SToolTipText& out, const CGuiObject* element) const
{
  out = SToolTipText();
  const CUnit* unit = Resolve();
  if (unit == nullptr || element == nullptr)
    return out;
  const int32_t softness = unit->GetSoftness().GetRaw();
  // Either bar gives the same block. The ratios compare current strength with the full strength of
  // the whole unit, and the softness goes into both parts as well as into the choice of lines.
  if (IsNamed(element, "combined_bar_mp") || IsNamed(element, "combined_bar_eq"))
    return Fill(out, StrengthBlock(softness,
                                   ManpowerPart(Ratio(unit->GetManpowerStrength(), unit->GetTotalMaxManpowerStrength()),
                                                softness),
                                   EquipmentPart(Ratio(unit->GetEquipmentStrength(), unit->GetTotalMaxEquipmentStrength()),
                                                 softness)));
  if (IsNamed(element, "org_bar"))
    return Fill(out, OrganisationLine(unit->GetAverageOrganisation()));
  if (IsNamed(element, "unit_cw_strip"))
    return Fill(out, Localised("UNIT_COMBAT_WIDTH") + CString(": \xA7Y") +
                         FormatFixedPoint(unit->GetAggregateType().GetCombatWidth(), 1) + CString("\xA7W\n"));
  CString text;
  if (unit->HasLeader())
  {
    LocalisedText info = GetText(TEXT_TAG, CString("LEADER_COMMAND_INFO"));
    info.SetArgument(CString("NAME"), unit->GetLeader()->GetName());
    info.SetArgument(CString("SKILL"), unit->GetLeader()->GetSkill());
    text += info.ToString(GetDisplayGrammar());
  }
  else
    text += Localised(unit->GetSubUnits().size() == 1 ? "NO_LEADER_FOR_THIS_2" : "NO_LEADER_FOR_THIS_1") + CString("\n");
  text += ModifierLines(unit->GetOffenceMultiplier(), unit->GetDefenceMultiplier(), unit->GetCombatModifiers());
  return Fill(out, text);
}

// Takes no element, so the whole row of a reserve gives this one answer. The chance depends on the
// row's side and is scaled like the modifiers: raw 50, or 0.05, reads 5.00%.
SToolTipText& CUnitOption::GetReinforceTooltip(SToolTipText& out) const
{
  out = SToolTipText();
  const CUnit* unit = Resolve();
  if (unit == nullptr)
    return out;
  const CFixedPoint chance = unit->GetReinforceChance(m_Attacker);
  return Fill(out, Localised("BATTLE_REINFORCE_CHANCE") + CString(": \xA7Y") +
                       FormatFixedPoint(CFixedPoint::FromSaturatedRaw(int64_t{chance.GetRaw()} * 100), 2) +
                       CString("\xA7W%\n"));
}

// One row type serves two purposes: a plane, looked up as a subunit, or a target, described by a
// province with a building or a good.
SToolTipText& CWingOption::GetTooltip(SToolTipText& out, const CGuiObject* element) const
{
  out = SToolTipText();
  if (!IsTarget())
  {
    const CSubUnit* plane = Resolve();
    if (plane == nullptr)
      return out;
    const CSubUnitDefinition& type = plane->GetDefinition();
    const int32_t softness = type.GetSoftness().GetRaw();
    // Manpower goes the same way as for a land unit, but the equipment part is weighted with
    // FloatEquipmentWeight instead of EquipmentPart. The ratio is widened first, so the product is
    // formed in 64 bits before the division by 1000.
    if (IsNamed(element, "man_bar") || IsNamed(element, "eqp_bar"))
      return Fill(out, StrengthBlock(softness,
                                     ManpowerPart(Ratio(plane->GetManpowerStrength(), type.GetMaxManpowerStrength()),
                                                  softness),
                                     int64_t{Ratio(plane->GetEquipmentStrength(), type.GetMaxEquipmentStrength())} *
                                         FloatEquipmentWeight(softness) / 1000));
    if (IsNamed(element, "org_bar"))
      return Fill(out, OrganisationLine(plane->GetOrganisation()));
    // Reached for other elements and also for none at all, since IsNamed turns null away; the
    // modifiers are the plane's default answer.
    return Fill(out, ModifierLines(plane->GetOffenceMultiplier(), plane->GetDefenceMultiplier(),
                                   plane->GetCombatModifiers()));
  }
  if (m_Province == nullptr)
    return out;
  // A building takes precedence over the goods. If the province has no record of it, the tooltip
  // stays empty and the search does not go on to stock or production. A record at 3.5 of 10 reads
  // 3.50/10.
  if (m_Building != nullptr)
  {
    const CProvinceBuilding* record = m_Province->GetBuilding(m_Building);
    if (record != nullptr)
      Fill(out, FormatFixedPoint(record->GetCurrent(), 2) + CString("/") + FormatFixedPoint(record->GetMax(), 0));
    return out;
  }
  // The bounds keep the index inside the goods range; a negative value or one from GOODS_COUNT up
  // leads on to the next test, and with neither good in range the tooltip stays empty.
  if (m_StockGood >= 0 && m_StockGood < GOODS_COUNT)
    return Fill(out, FormatFixedPoint(m_Province->GetPool().Get(m_StockGood), 2));
  if (m_ProductionGood >= 0 && m_ProductionGood < GOODS_COUNT)
    return Fill(out, FormatFixedPoint(m_Province->GetCurrentProducing().Get(m_ProductionGood), 2) + CString("/") +
                         FormatFixedPoint(m_Province->GetMaxProducing().Get(m_ProductionGood), 2));
  return out;
}

bool CCombatView::OwnsElement(const CGuiObject* element) const
{
  return element != nullptr && m_Window != nullptr && m_Window->Contains(element);
}

// The search runs in a fixed order and the first hit ends it: elements known by name, then rows of
// the lists that belong to the battle's kind, then the modifier icons, then the two commanders.
// The reset at the top is what makes a miss come back empty.
SToolTipText& CCombatView::GetTooltip(SToolTipText& out, const CGuiObject* element) const
{
  out = SToolTipText();
  if (element == nullptr || m_Combat == nullptr || m_Window == nullptr)
    return out;
  // Only the hovered element itself names the event, whatever else the window holds.
  if (IsNamed(element, "combat_battle_events_icon"))
  {
    // An icon without a valid event still ends the search, with an empty tooltip.
    const CCombatEvent* event = m_Combat->GetCombatEvent();
    if (event != nullptr && event->IsValid())
      Fill(out, event->GetName() + CString("\n") + event->GetEffectsText());
    return out;
  }
  if (IsNamed(element, "combat_terrain"))
    return Fill(out, m_Combat->GetTerrain() != nullptr ? m_Combat->GetTerrain()->GetName() : CString());
  if (IsNamed(element, "combat_width"))
    return Fill(out, Localised("COMBAT_WIDTH"));
  if (IsNamed(element, "positioning"))
    return Fill(out, Localised("FLEET_POSITIONING"));
  if (IsNamed(element, "retreat_button"))
    return Fill(out, Localised("COMBAT_RETREAT"));
  const auto rows = [this](bool attacker, const char* list) -> const CGuiListbox* { return GetSideList(attacker, list); };
  // Finds the first row containing the element and hands it to the callback. The result says that
  // a row was found, not that it had a text: a row of another type leaves the tooltip empty and
  // still ends the search. A missing list counts as one without rows.
  const auto ask = [&](const CGuiListbox* list, auto answer) {
    for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
      if (CStandardlistboxItem* row = list->GetItem(index); row != nullptr && row->Contains(element))
      {
        answer(row);
        return true;
      }
    return false;
  };
  const int32_t kind = m_Combat->GetKind();
  if (kind == CCombat::KIND_NAVAL)
  {
    const CGuiListbox* log = m_Window->GetListbox("combatinfo");
    // ContainsElement accepts only the line's text box, so a hover elsewhere in a log row passes
    // on to the later tests.
    for (int32_t index = 0; log != nullptr && index < log->GetItemCount(); ++index)
      if (const auto* line = dynamic_cast<const CShipCombatLog*>(log->GetItem(index)); line != nullptr &&
                                                                                       line->ContainsElement(element))
        return line->GetTooltip(out, element);
    for (const bool attacker : {true, false})
      if (ask(rows(attacker, "ships"), [&](CStandardlistboxItem* row) {
            if (const auto* ship = dynamic_cast<const CShipOption*>(row))
              ship->GetTooltip(out, element);
          }))
        return out;
  }
  else if (kind != CCombat::KIND_LAND)
  {
    // Air battles and bombings share these lists; each row decides for itself whether it answers
    // as a plane or as a target.
    for (const bool attacker : {true, false})
      if (ask(rows(attacker, "planes"), [&](CStandardlistboxItem* row) {
            if (const auto* wing = dynamic_cast<const CWingOption*>(row))
              wing->GetTooltip(out, element);
          }))
        return out;
  }
  else
  {
    for (const bool attacker : {true, false})
    {
      if (ask(rows(attacker, "committed"), [&](CStandardlistboxItem* row) {
            if (const auto* unit = dynamic_cast<const CUnitOption*>(row))
              unit->GetTooltip(out, element);
          }))
        return out;
      // Reserve rows are the same CUnitOption type as committed ones, so the list they sit in, not
      // their class, decides that the reinforcement chance is shown.
      if (ask(rows(attacker, "reserves"), [&](CStandardlistboxItem* row) {
            if (const auto* unit = dynamic_cast<const CUnitOption*>(row))
              unit->GetReinforceTooltip(out);
          }))
        return out;
    }
  }
  if (IsNamed(element, "combat_mod_icon"))
  {
    // The icon's row is named by its kind.
    const CGuiListbox* grid = m_Window->GetListbox("combat_modifiers");
    for (int32_t index = 0; grid != nullptr && index < grid->GetItemCount(); ++index)
      if (const CStandardlistboxItem* row = grid->GetItem(index); row->Contains(element) && row->GetWindow() != nullptr)
      {
        // A temporary modifier with only its kind set serves to fetch the texts. The kind is read
        // back from the row window's name, where atoi gives 0 for a name that does not start with
        // a number.
        SBattleModifier modifier;
        modifier.kind = std::atoi(row->GetWindow()->GetName().GetString().c_str());
        out.title = modifier.GetText();
        out.text = modifier.GetDescription();
        return out;
      }
  }
  for (const bool attacker : {true, false})
  {
    const CFixedWindow* side = m_Window->GetWindow(attacker ? "attacker" : "defender");
    const CCombatant* fighter = attacker ? m_Combat->GetAttacker() : m_Combat->GetDefender();
    if (side == nullptr || fighter == nullptr)
      continue;
    // The comparison is by address. The element is known not to be null here, so a side without a
    // leader_photo icon cannot match by accident.
    const bool hovered = (side->GetInstantTextBox("leader_name") != nullptr &&
                          element == side->GetInstantTextBox("leader_name")) ||
                         element == side->GetIcon("leader_photo");
    if (hovered && fighter->GetCommander() != nullptr)
    {
      out = fighter->GetCommander()->GetToolTip();
      return out;
    }
  }
  return out;
}
