// The tooltip of a ship in a naval battle: its strength and organisation over the bars, else what it fires at,
// how far it sees and reaches, its ammunition per weapon, its fire mode, its defences, the capital ship it
// screens, its battle modifiers and its country's fleet defence.
#include "screens/combat/shipoption.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "gui/guiobject.h"
#include "map/weather.h"
#include "modifier/modifier.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "screens/combat/combatentries_local.h"
#include "screens/combat/combattooltips_local.h"
#include "script/keywords.h"
#include "text/localisedtext.h"
#include "types/countrytag.h"
#include "unit/shipweaponranges.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <string>

using namespace combatview;

namespace
{
CString Plain(CFixedPoint value) { return FormatFixedPoint(value, 3); }

CString Int(int64_t value) { return CString(std::to_string(value).c_str()); }

// Division rounded up, for values of zero or more: 7 by 3 is (7 + 2) / 3 = 3. A divisor of zero or
// less gives 0 instead of a division by zero.
int64_t RoundUp(int64_t value, int64_t divisor) { return divisor > 0 ? (value + divisor - 1) / divisor : 0; }

// The ship the escort screens in its unit's first battle, while that ship still exists.
const CSubUnit* FindProtectedShip(const CSubUnit& ship)
{
  // Only the head of the unit's combat list counts, the same battle FireInformation takes its
  // distance from.
  const CUnit* unit = ship.GetUnit();
  if (unit == nullptr || unit->GetCombats().IsEmpty())
    return nullptr;
  const CCombat* battle = unit->GetCombats().GetHeadData();
  // The ship's side is the one whose unit list holds its unit; a side that is not naval fails the
  // cast and is passed over. The const_cast only matches the pointer type of that list.
  for (const CCombatant* side : {battle->GetAttacker(), battle->GetDefender()})
    if (const auto* naval = dynamic_cast<const CNavalCombatant*>(side);
        naval != nullptr && naval->GetUnits().Contains(const_cast<CUnit*>(unit)))
      return naval->GetProtectedShip(ship);
  return nullptr;
}

// Builds the text from top to bottom and can stop early: a ship without a unit gets the heading
// alone, and one without slot components gets the heading and a firing range from its type.
CString FireInformation(const CSubUnit& ship)
{
  const CSubUnitDefinition& type = ship.GetDefinition();
  const CSubUnit* target = ship.GetLinkedSubUnit();
  const auto* fighting = dynamic_cast<const CShip*>(&ship);
  // The attack kinds used below are 0 for silent, 1 for guns, 2 for missiles and 3 for
  // anti-submarine fire. A subunit that is not a CShip counts as silent.
  const int32_t mode = fighting != nullptr ? fighting->GetAttackKind() : 0;
  // The byte A7 and a letter set the colour of the text after them, and the W code ends a coloured
  // piece. A hex escape swallows every hex digit that follows, so a letter from A to F could not
  // stand directly after it in one literal.
  CString text = type.GetName() + CString("\xA7Y ") + ship.GetName() + CString("\xA7W ==>");
  if (target != nullptr)
  {
    const CCountry* owner = ship.GetOwnerTag().GetCountry();
    // Without an owner country the target counts as no enemy and its name gets the R code.
    const bool enemy = owner != nullptr && owner->IsEnemy(target->GetOwnerTag());
    text += CString(enemy ? "\xA7G" : "\xA7R") + target->GetName() + CString("\xA7W");
  }
  else
    text += "<> ";
  text += "\n";
  const CUnit* unit = ship.GetUnit();
  if (unit == nullptr)
    return text;
  const auto& components = ship.GetSlotComponents();
  if (components.empty())
  {
    const CProvince* location = unit->GetLocation();
    // With no location the modifier is zero and the plain distance is shown. A distance of 20 and
    // a modifier of -0.1 give 20 * 0.9 = 18 km.
    const CFixedPoint weather = location != nullptr ? location->GetWeather().GetFiringRangeModifier() : CFixedPoint();
    text += Localised("BATTLE_FIRINGRANGE") +
            FormatFixedPoint(type.GetDistance() * (CFixedPoint::One() + weather), 1) + CString("km");
    // The modifier is a fraction in thousandths, shown as a percentage: raw -100 times 100 is raw
    // -10000, printed as -10%. The product is 64-bit and saturated on the way back.
    if (weather != CFixedPoint())
      text += CString("(") + CString(weather < CFixedPoint() ? "\xA7R" : "\xA7G") +
              FormatFixedPoint(CFixedPoint::FromSaturatedRaw(int64_t{weather.GetRaw()} * 100), 0) + CString("%\xA7W)");
    text += "\n";
    return text;
  }
  text += Localised("AIRRADAR_RANGE") + CString(": \xA7Y") + Plain(type.GetAirRadarRange()) + CString(" \xA7Wkm\n ");
  text += Localised("SURFACERADAR_RANGE") + CString(": \xA7Y") + Plain(type.GetSurfaceRadarRange()) +
          CString(" \xA7Wkm\n ");
  // The range shown is cut to the gap between the two ships, which is the sum of their current
  // distances: a range of 30 with distances 8 and 12 becomes 20. The weapon named after it is
  // looked up for that shortened range.
  CFixedPoint range = ship.GetWeaponRange(KEYWORD_NAVAL);
  if (target != nullptr && ship.GetCurrentDistance() + target->GetCurrentDistance() < range)
    range = ship.GetCurrentDistance() + target->GetCurrentDistance();
  text += Localised("BATTLE_WEAPONRANGE") + CString(": \xA7Y") + Plain(range) + CString(" \xA7Wkm (") +
          GetBestWeaponName(ship, KEYWORD_NAVAL, range) + CString(")\n");
  // Indexed by the attack kind. Entry 0 is null because a silent ship has no attack line, so the
  // test for 1 to 3 must come before the lookup.
  static const char* const ATTACK_KEYS[] = {nullptr, "SEA_ATTACK", "MISSILE_ATTACK", "ANTISUB_ATTACK"};
  if (target != nullptr && mode >= 1 && mode <= 3)
    text += Localised(ATTACK_KEYS[mode]) + CString(": \xA7Y") + Plain(GetSeaAttackOfWeapons(ship, mode == 2)) +
            CString("\xA7W\n");
  // Outside a battle this is zero, so a weapon's range does not fall below it and the names keep
  // the G code.
  const CFixedPoint battleRange =
      unit->GetCombats().IsEmpty() ? CFixedPoint() : unit->GetCombats().GetHeadData()->GetDistance();
  for (int32_t store = 1; store <= 2; ++store)
  {
    // A store that cannot hold one whole round is left out, heading included.
    const CFixedPoint capacity = ship.GetAmmunitionCapacity(store);
    if (capacity < CFixedPoint::One())
      continue;
    const CFixedPoint current = ship.GetCurrentAmmunition(store);
    text += Localised(store == 1 ? "NAVAL_AMMOSTORE_1" : "NAVAL_AMMOSTORE_2") + CString(":\n");
    for (const auto& component : components)
    {
      const CSubUnitDefinition& weapon = component->GetDefinition();
      if (weapon.GetAmmoStore() != store)
        continue;
      // A default salvo of 0 counts as 1; otherwise the damage would be zero and RoundUp would
      // report no rounds.
      const int64_t salvo = weapon.GetDefaultSalvo() == 0 ? 1 : weapon.GetDefaultSalvo();
      LocalisedText info = GetText(TEXT_TAG, CString("NAVAL_WEAPONINFO"));
      info.SetArgument(CString("WEAPON"), CString(weapon.GetRange() < battleRange ? "\xA7R" : "\xA7G") +
                                              component->GetName() + CString("\xA7W"));
      // Damage is for the whole salvo: a sea attack of 1.5 with a salvo of 4 is raw 1500 * 4 =
      // 6000, shown as 6.
      info.SetArgument(CString("DAMAGE"),
                       FormatFixedPoint(CFixedPoint::FromSaturatedRaw(int64_t{weapon.GetSeaAttack().GetRaw()} * salvo), 2));
      // Rounds are salvos, with a last partial one counted in full: 10.9 in store is cut to 10,
      // and salvos of 4 give (10 + 3) / 4 = 3. The missile figures below show the store itself,
      // uncut.
      info.SetArgument(CString("ROUND"), Int(RoundUp(current.GetRaw() / 1000, salvo)));
      info.SetArgument(CString("ROUNDS"), Int(RoundUp(capacity.GetRaw() / 1000, salvo)));
      info.SetArgument(CString("MISSILE"), Plain(current));
      info.SetArgument(CString("MISSILES"), Plain(capacity));
      text += CString("  ") + info.ToString(GetDisplayGrammar()) + CString("\n");
    }
  }
  if (mode == 1)
    text += Localised("NAVAL_FIREINFO_GUN") + CString("\n");
  else if (mode == 3)
    text += Localised("NAVAL_FIREINFO_ASW") + CString("\n");
  else if (mode == 2)
  {
    // The active weapon's index may be -1 or beyond the slots; the line then appears with an empty
    // missile name.
    const int32_t active = fighting != nullptr ? fighting->GetWeaponIndex() : -1;
    LocalisedText info = GetText(TEXT_TAG, CString("NAVAL_FIREINFO_MISSILE"));
    info.SetArgument(CString("MISSILE"), active >= 0 && active < static_cast<int32_t>(components.size())
                                             ? components[static_cast<size_t>(active)]->GetName()
                                             : CString());
    text += info.ToString(GetDisplayGrammar()) + CString("\n");
  }
  else if (mode == 0)
    text += Localised("NAVAL_FIREINFO_SILENT") + CString("\n");
  text += "\n";
  text += Localised("SEA_DEFENCE") + CString(": \xA7Y") + Plain(type.GetSeaDefence()) + CString("\xA7W\n");
  text += Localised("AIR_DEFENCE") + CString(": \xA7Y") + Plain(type.GetAirDefence()) + CString("\xA7W\n");
  if (const CSubUnit* capital = FindProtectedShip(ship))
  {
    LocalisedText info = GetText(TEXT_TAG, CString("SHIP_PROTECTING"));
    info.SetArgument(CString("CAPITAL"), capital->GetDefinition().GetName() + CString(" ") + capital->GetName());
    text += info.ToString(GetDisplayGrammar()) + CString("\n");
  }
  return text;
}
} // namespace

// The result is reset first, so a reused object carries nothing over and a ship that is gone
// leaves an empty tooltip. The hovered element's name picks the text; a null element or any name
// other than the bars' leads to the fire information.
SToolTipText& CShipOption::GetTooltip(SToolTipText& out, const CGuiObject* element) const
{
  out = SToolTipText();
  const CSubUnit* ship = Resolve();
  if (ship == nullptr)
    return out;
  const CString name = element != nullptr ? CString(element->GetName()) : CString();
  const int32_t softness = ship->GetDefinition().GetSoftness().GetRaw();
  if (name == "combined_bar_eq" || name == "combined_bar_mp")
  {
    // These are the same formulas Refresh uses for the bars, so a change to one must be made to
    // the other or the text and the bars will disagree.
    out.title = StrengthBlock(
        softness, ManpowerPart(Ratio(ship->GetManpowerStrength(), ship->GetMaxManpowerStrength()), softness),
        int64_t{Ratio(ship->GetEquipmentStrength(), ship->GetMaxEquipmentStrength())} * FloatEquipmentWeight(softness) /
            1000);
    return out;
  }
  if (name == "org_bar")
  {
    out.title = OrganisationLine(ship->GetOrganisation());
    return out;
  }
  CString text = FireInformation(*ship);
  text += ModifierLines(ship->GetOffenceMultiplier(), ship->GetDefenceMultiplier(), ship->GetCombatModifiers());
  const CCountry* owner = ship->GetOwnerTag().GetCountry();
  if (owner != nullptr)
  {
    // Only a positive fleet defence adds a line; zero or less adds nothing.
    const CFixedPoint defence = owner->GetGlobalModifier().GetValueFlexible(MODIFIER_FLEET_DEFENSE);
    if (defence > CFixedPoint())
      text += CString("\n") + owner->GetGlobalModifier().GetValueText(MODIFIER_FLEET_DEFENSE, CFixedPoint(1));
  }
  out.title = text;
  return out;
}
