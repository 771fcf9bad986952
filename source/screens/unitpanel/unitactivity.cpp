/*
 * Describes a unit's state by testing its doings in a fixed order: battle, retreat, attack delay,
 * movement, then rest. The icon's frame and its tooltip each run that ladder on their own, so a
 * change of order or condition in one has to be made in the other as well, or picture and text
 * disagree. Both leave the choice between attacker and defender to the same battle lookup. The
 * headquarters text climbs the chain of parents instead. Nothing is stored between calls.
 */
#include "screens/unitpanel/unitactivity.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "config/defines.h"
#include "core/date.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "province/supplyvalues.h"
#include "screens/unitpanel/unitfigures.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <algorithm>
#include <string>

namespace unitpanel
{
namespace
{
// The country is sought among the attacker's countries, so the answer holds for the side and not
// for the single unit. A battle without an attacker gives false.
bool AttacksIn(const CCombat& combat, const CCountryTag& country)
{
  const CCombatant* side = combat.GetAttacker();
  return side != nullptr && side->GetCountries().Contains(country);
}

CString Formatted(LocalisedText& text) { return text.ToString(GetDisplayGrammar()); }

CTorDate Today()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

// A unit at rest: a sub-unit too weak to move, or one too disorganised (which says more), then the line that it
// stands still.
CString RestingText(const CUnit& unit)
{
  // Raw values count thousandths, so this is a strength of 0.1.
  static const CFixedPoint LEAST_STRENGTH = CFixedPoint::FromRaw(100);
  CString text;
  if (!unit.GetSubUnits().empty())
  {
    // The first sub-unit seeds both minima, which is why the list must not be empty here. The two
    // minima may come from different sub-units.
    CFixedPoint weakest = unit.GetSubUnits().front()->GetManpowerStrength();
    CFixedPoint leastOrganised = unit.GetSubUnits().front()->GetOrganisation();
    for (const auto& subUnit : unit.GetSubUnits())
    {
      weakest = std::min(weakest, subUnit->GetManpowerStrength());
      leastOrganised = std::min(leastOrganised, subUnit->GetOrganisation());
    }
    if (weakest < LEAST_STRENGTH)
    {
      LocalisedText line = GetText(TEXT_TAG, "UV_NO_STRENGHT");
      line.SetArgument("STR", Decimals(weakest, 1));
      line.SetArgument("NEED", Decimals(LEAST_STRENGTH, 1));
      text = Formatted(line);
    }
    if (leastOrganised < CFixedPoint::One())
    {
      LocalisedText line = GetText(TEXT_TAG, "UV_NO_MORALE");
      line.SetArgument("ORG", Decimals(leastOrganised, 1));
      line.SetArgument("NEED", Decimals(CFixedPoint::One(), 1));
      // Assigned, not appended: with a least strength of 0.05 and a least organisation of 0.4,
      // only this line is left.
      text = Formatted(line);
    }
  }
  return text + Localised("UV_NOT_MOBILE");
}
} // namespace

bool IsAttacking(const CUnit& unit)
{
  if (unit.GetCombats().IsEmpty())
    return false;
  if (const CProvince* location = unit.GetLocation())
  {
    const bool land = location->GetTemplate() != nullptr && location->GetTemplate()->IsLand();
    // The first battle of the right kind decides at once; later ones in the province are not
    // looked at.
    for (const CCombat* combat : location->GetCombats())
    {
      // A null entry casts to null and is passed over.
      const bool ofKind = land ? dynamic_cast<const CLandCombat*>(combat) != nullptr
                               : dynamic_cast<const CNavalCombat*>(combat) != nullptr;
      if (combat != nullptr && ofKind)
        return AttacksIn(*combat, unit.GetOwner());
    }
  }
  const CCombat* own = unit.GetCombats().GetHeadData();
  return own != nullptr && AttacksIn(*own, unit.GetOwner());
}

int32_t ActivityFrame(const CUnit& unit)
{
  if (unit.IsInCombat())
    return IsAttacking(unit) ? 4 : 3;
  if (unit.IsRetreating())
    return 2;
  // Tested before movement, so a unit that is both delayed and moving shows 6 and not 5.
  if (unit.GetAttackDelay() > CFixedPoint())
    return 6;
  if (unit.IsMoving())
    return 5;
  return unit.CanMove() ? 1 : 6;
}

CString ActivityTooltip(const CUnit& unit)
{
  if (unit.IsInCombat())
    return Localised(IsAttacking(unit) ? "UV_ATTACKING" : "UV_UNDER_ATTACK");
  if (unit.IsRetreating())
    return Localised("UV_RETREAT");
  if (unit.GetAttackDelay() > CFixedPoint())
  {
    // Whole hours only: a delay of 5.7 reads as 5 hours, and the date is the current one plus
    // those 5.
    const int32_t hours = unit.GetAttackDelay().GetTruncated();
    LocalisedText text = GetText(TEXT_TAG, "UW_ATTACK_DELAY");
    text.SetArgument("HOURS", hours);
    text.SetArgument("DATE", CTorDate::FromHours(Today().GetHours() + hours).ToLongText());
    return Formatted(text);
  }
  if (unit.IsMoving())
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    // The province named is the first on the path. Without a game state or a path the name stays
    // empty, but the arrival date is still told.
    const CProvince* next =
        state != nullptr && !unit.GetPath().empty() ? state->GetProvince(unit.GetPath().front()) : nullptr;
    LocalisedText text = GetText(TEXT_TAG, "ESTIMATE_ARIVAL");
    text.SetArgument("DATE", unit.GetEstimatedArrivalDate().ToLongText());
    text.SetArgument("PROV", next != nullptr ? next->GetName() : CString());
    return Formatted(text);
  }
  return RestingText(unit);
}

CString HeadquartersTooltip(const CUnit& unit)
{
  CString text;
  if (unit.GetParent() != nullptr && unit.IsOutsideHQRange())
    text = Localised("UW_DIS_OUT_OF_RANGE") + "\n";
  // Kinds are numbered from the theatre down, so this takes in theatres and armies.
  if (unit.GetUnitKind() <= CUnit::KIND_ARMY)
  {
    const CFixedPoint radio = GetDefine(unit.GetUnitKind() == CUnit::KIND_THEATRE
                                            ? DEFINE_MILITARY_RADIO_THEATHRE_LEADER_DISTANCE
                                            : DEFINE_MILITARY_RADIO_ARMY_LEADER_DISTANCE);
    LocalisedText line = GetText(TEXT_TAG, "UW_EFFECTIVE_RADIO_STRENGTH");
    line.SetArgument("HQ", KindName(unit));
    line.SetArgument("DISTANCE", Decimals(unit.GetCommandRange() * radio, 0));
    text = text + Formatted(line) + "\n";
  }
  // Each line measures one link of the chain, not the way from the unit itself: a division under
  // an army under a theatre gives division to army, then army to theatre. The lower end moves up
  // even when a parent is skipped below, so the next line starts from that skipped parent.
  const CUnit* below = &unit;
  for (const CUnit* above = unit.GetParent(); above != nullptr; below = above, above = above->GetParent())
  {
    if (above->GetUnitKind() > CUnit::KIND_ARMY)
      continue;
    const CFixedPoint factor = below->GetHQRangeFactor(*above);
    // A negative factor, one from 0 up to but not including 1, and one of 1 or more each get their
    // own colour code, which is put before the distance.
    const char* colour = factor < CFixedPoint() ? "\xA7H" : factor < CFixedPoint::One() ? "\xA7Y" : "\xA7I";
    const int32_t distance =
        above->GetLocation() != nullptr && below->GetLocation() != nullptr
            ? below->GetLocation()->GetDistanceTo(above->GetLocation())
            : 0;
    LocalisedText line = GetText(TEXT_TAG, "UW_DIST_TO");
    line.SetArgument("LOCATION", above->GetLocation() != nullptr ? above->GetLocation()->GetName() : CString());
    line.SetArgument("HQ", KindName(*above));
    line.SetArgument("NAME", above->GetName());
    line.SetArgument("LOWER", below->GetName());
    line.SetArgument("DISTANCE", CString(colour) + CString(std::to_string(distance)));
    text = text + Formatted(line) + "\n";
  }
  return text;
}

bool LocationAttrition(const CUnit& unit, CFixedPoint& attrition)
{
  // On false the caller's value is left untouched, so it must not be read without checking the
  // result.
  if (unit.GetLocation() == nullptr || unit.GetSubUnits().empty())
    return false;
  attrition = GetAttrition(*unit.GetLocation(), *unit.GetSubUnits().front());
  return true;
}
} // namespace unitpanel
