/*
 * Turns a unit's current state into finished display strings without changing the unit. Small
 * helpers resolve text keys, look up provinces and countries through the current game state, and
 * give empty names or neutral figures where something is absent. The public functions read the
 * unit with its plan, order, base and leader and build their text from those helpers. Nothing is
 * cached, so a string goes stale once the unit or the display language changes. Shares are
 * fixed-point numbers in thousandths: a raw value of 1000 is 1.
 */
#include "unit/unittexts.h"

#include "core/numberformat.h"
#include "ingame/tooltiptext.h"
#include "map/port.h"
#include "country/country.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "orders/order.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "script/keywords.h"
#include "text/localisedtext.h"
#include "unit/leader.h"
#include "unit/shipweaponranges.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"
#include "unit/unitlist.h"
#include "unit/unitplan.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace unittexts
{
namespace
{
// The position in this table and the next is the kind's number, so a new kind needs its entry at
// the same place in both. KindText takes only arrays of exactly five entries, so a change of
// length has to be made there too.
constexpr const char* KIND_NAMES[] = {"UNIT_THEATHRE_NAME", "UNIT_ARMY_NAME", "UNIT_DIVISION_NAME", "UNIT_NAVY_NAME",
                                      "UNIT_AIR_NAME"};
constexpr const char* KIND_DESCRIPTIONS[] = {"UNIT_THEATHRE_DESC", "UNIT_ARMY_DESC", "UNIT_DIVISION_DESC",
                                             "UNIT_NAVY_DESC", "UNIT_AIR_DESC"};

CString Resolve(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The argument is set even without a province, then with an empty name, so that callers can pass
// an unchecked pointer.
CString WithWhere(const char* key, const CProvince* where)
{
  LocalisedText text = GetText(TEXT_TAG, key);
  text.SetArgument(CString("WHERE"), where != nullptr ? where->GetName() : CString());
  return text.ToString(GetDisplayGrammar());
}

// A number outside 0 to 4 must not index the table: both -1 and 5 give the text of "NONE".
CString KindText(const char* const (&keys)[5], int32_t kind)
{
  return Resolve(kind >= 0 && kind < 5 ? keys[kind] : "NONE");
}

// Null without a game state as well, so callers need to test only the province they get.
const CProvince* Province(int32_t id)
{
  const CGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetProvince(id) : nullptr;
}

CString NameOf(int32_t id)
{
  const CProvince* province = Province(id);
  return province != nullptr ? province->GetName() : CString();
}

// Points weigh most, then being the owner's capital, then the bases.
int32_t Importance(const CProvince& province)
{
  // A single point outweighs everything else together, since the capital and both bases add at
  // most 12000. A province with 3 points scores 60000 and beats a capital with 2 points and both
  // bases at 52000.
  int32_t score = province.GetPoints() * 20000;
  if (province.GetAirBaseLevel() > CFixedPoint())
    score += 1000;
  if (province.GetNavalBaseLevel() > CFixedPoint())
    score += 1000;
  if (const CCountry* owner = province.GetOwner().GetCountry(); owner != nullptr && owner->GetCapitalId() == province.GetId())
    score += 10000;
  return score;
}
// Thousandths as a percentage with one decimal.
CString Percent(CFixedPoint value) { return FormatFixedPoint(value * CFixedPoint(100), 1); }

// The summed manpower strength over the highest the sub-units reached; -1 when that is 0.
CFixedPoint StrengthShare(const CUnit& unit)
{
  const CFixedPoint most = unit.GetMaxStrength();
  return most == CFixedPoint() ? CFixedPoint(-1) : unit.GetManpowerStrength() / most;
}

// The officers come from the country that controls the unit, which need not be its owner. Without
// one the ratio is 0, which makes the organisation regain 0 and puts the officers' part of the
// threshold at its cap.
CFixedPoint OfficerRatio(const CUnit& unit)
{
  const CCountry* officers = unit.GetControllingCountry();
  return officers != nullptr ? officers->GetOfficerRatio() : CFixedPoint();
}

// A missing province or template counts as not land. Callers that want "at sea" therefore have to
// check the province for null themselves, as the tooltip does.
bool IsLand(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

// A crowded base gives each of its sub-units a share of its capacity, no less than a quarter and no more than all.
CFixedPoint BaseShare(const CUnit& unit)
{
  const CUnitBase* base = unit.GetBase();
  // Armies and units without a base are not crowded by anything, so their regain is left unscaled.
  if (base == nullptr || unit.IsArmy())
    return CFixedPoint::One();
  CUnitList units;
  for (CUnit* based : base->GetUnits())
    units.Append(based);
  // Crowding counts sub-units, not units: one fleet of twelve ships weighs as much as twelve
  // fleets of one.
  const int64_t count = GetTotalSubUnitCount(units);
  const CProvince* province = base->GetProvince();
  // An air base of level 5 has the raw capacity 5000; with 8 sub-units the share is 5000 * 1000 /
  // 8000 = 625, which is 0.625. The product is taken in 64 bits so that a large capacity does not
  // overflow.
  const CFixedPoint capacity = province == nullptr ? CFixedPoint::One()
                               : unit.IsNavy()     ? province->GetSupplyThroughput()
                                                   : province->GetAirBaseLevel();
  // An empty base divides by nothing: the unit counts as alone there.
  const CFixedPoint share =
      count > 0 ? CFixedPoint::FromSaturatedRaw(int64_t{capacity.GetRaw()} * 1000 / (count * 1000)) : CFixedPoint::One();
  // With 40 sub-units at level 5 the share would be 0.125 and is raised to 0.25; with 3 it would
  // be 1.666 and is cut to 1.
  return std::clamp(share, CFixedPoint::FromRaw(250), CFixedPoint::One());
}
// The units the unit stands among: a fleet in port with the port's, an air group at a base in its location with the
// base's, any other with its location's.
const CList<CUnit*>* StackOf(const CUnit& unit)
{
  const CProvince* location = unit.GetLocation();
  if (location == nullptr)
    return nullptr;
  // A land province without a port falls through to the location's own list.
  if (unit.IsNavy() && IsLand(location) && location->GetPort() != nullptr)
    return &location->GetPort()->GetUnits();
  // The base has to be where the group is now; a group that is away from its base is shown with
  // the units at its location.
  if (unit.IsAir() && unit.GetBase() != nullptr && unit.GetBase()->GetProvince() == location)
    return &unit.GetBase()->GetUnits();
  return &location->GetUnits();
}

// A sub-unit's strength sign: "{0" and the tenths of its strength share, "{10" from 99 % on or without a maximum.
std::string StrengthSign(const CSubUnit& subUnit)
{
  const CFixedPoint most = subUnit.GetMaxManpowerStrength();
  if (most <= CFixedPoint())
    return "{10";
  // A share of 0.73 makes 7.3 tenths, raw 7300, and the integer division gives "{07". From raw
  // 9900 on the sign is the full one, so 0.98 still shows "{09".
  const CFixedPoint tenths = subUnit.GetManpowerStrength() / most * CFixedPoint(10);
  return tenths.GetRaw() < 9900 ? "{0" + std::to_string(tenths.GetRaw() / 1000) : std::string("{10");
}

CString NamesOf(const CList<CProvince*>& provinces)
{
  CString names;
  for (const CProvince* province : provinces)
    if (province != nullptr)
    {
      // The separator depends on what has been written so far, not on the position, so a null
      // entry at the front leaves no stray comma.
      if (!names.IsEmpty())
        names += ", ";
      names += province->GetName();
    }
  return names;
}

// Country indices are matched by a search through the list, since a position there is not assumed
// to equal the index.
const CCountry* CountryAt(int32_t index)
{
  const CGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return nullptr;
  for (const CCountry* country : state->GetCountries())
    if (country != nullptr && country->GetCountryTag().GetIndex() == index)
      return country;
  return nullptr;
}
} // namespace

SToolTipText GetUnitTooltip(const CUnit& unit, int32_t counterStyle, bool diagnostics)
{
  SToolTipText result;
  result.number = 0;
  result.flag = 1;
  const CProvince* location = unit.GetLocation();
  // Stays false without a location; code below relies on this and uses the location unchecked once
  // atSea holds.
  const bool atSea = location != nullptr && !IsLand(location);
  // The stack's owners in order of first appearance, its best leader and its sub-units by type index.
  std::vector<CCountryTag> owners;
  // Starts as the null leader instead of a null pointer, so the name and rank can be read even
  // when no unit of the stack has a leader.
  const CLeader* shown = GetNullLeader();
  // The map is ordered by type index, so the lines come out in the same order however the units
  // are stacked.
  std::map<int32_t, std::vector<const CSubUnit*>> byType;
  if (const CList<CUnit*>* stack = StackOf(unit))
    for (const CUnit* member : *stack)
    {
      // Armies at sea are left out, and so are fleets on a land province when the tooltip is for
      // an army.
      if (member == nullptr || (member->IsArmy() && atSea) || (unit.IsArmy() && member->IsNavy() && !atSea))
        continue;
      if (std::find(owners.begin(), owners.end(), member->GetOwner()) == owners.end())
        owners.push_back(member->GetOwner());
      const CLeader* leader = member->GetLeader();
      // The first leader found replaces the null one. After that a leader needs at least the same
      // rank and strictly more skill, so on equal skill the earlier one stays, even against a
      // higher rank.
      if (leader != nullptr && (!shown->IsValid() || (leader->GetRank() >= shown->GetRank() && leader->GetSkill() > shown->GetSkill())))
        shown = leader;
      for (const auto& subUnit : member->GetSubUnits())
        byType[subUnit->GetDefinition().GetIndex()].push_back(subUnit.get());
    }
  std::string main;
  if (!owners.empty())
  {
    for (const CCountryTag& owner : owners)
      main += std::string("@") + owner.GetTag() + " ";
    main += counterStyle >= 5 && diagnostics ? std::string(shown->GetName().GetCharPtr()) + "\n" : std::string("?\n");
  }
  // Below style 3 one line stands for the whole stack, whatever it holds, so neither the number of
  // types nor their kinds can be read from it.
  if (counterStyle < 3 && !diagnostics)
    main += "? \xA3unknown";
  else
  {
    const CCountry* owner = unit.GetOwner().GetCountry();
    const CFixedPoint disinformation =
        owner != nullptr ? owner->GetGlobalModifier().GetValue(CString("military_disinformation")) : CFixedPoint();
    for (const auto& [index, subUnits] : byType)
    {
      const CSubUnitDefinition& type = subUnits.front()->GetDefinition();
      const std::string key = type.GetKey().GetCharPtr();
      const auto count = static_cast<int32_t>(subUnits.size());
      // Disinformation scales the count shown, not the real one: 4 sub-units with a modifier of
      // 0.25 are shown as 5.
      const int32_t shownCount = (CFixedPoint(count) * (CFixedPoint::One() + disinformation)).GetRounded();
      // The detail falls in steps: from style 8 on the count and a strength sign for each
      // sub-unit, at 6 and 7 the count alone, and from 3 to 5 only the type, and that only with a
      // priority above 5. Diagnostics always give the full detail.
      if (counterStyle >= 8 || diagnostics)
      {
        main += std::to_string(shownCount) + " \xA3" + key + " ";
        if (diagnostics)
          main += std::string(type.GetName().GetCharPtr()) + " ";
        for (int32_t i = 0; i < count; ++i)
        {
          main += StrengthSign(*subUnits[static_cast<size_t>(i)]);
          // A space after every fifth sign groups them for counting; the false ones below are
          // appended without it.
          if ((i + 1) % 5 == 0)
            main += " ";
        }
        // The false sub-units of the disinformation look whole.
        for (int32_t i = count; i < shownCount; ++i)
          main += "{10";
        main += "\n";
      }
      else if (counterStyle >= 6)
        main += std::string(shownCount >= 10 ? " " : "") + std::to_string(shownCount) + " \xA3" + key + "\n";
      else
        main += type.GetPriority() > 5 ? "? \xA3" + key + "\n" : std::string("? \xA3unknown\n");
    }
  }
  const COrder* order = unit.GetOrder();
  // An order can be present and still be a CNullOrder, which stands for having none, so the
  // pointer test alone does not do.
  const bool realOrder = order != nullptr && dynamic_cast<const CNullOrder*>(order) == nullptr;
  if (diagnostics)
  {
    if (realOrder)
      main += std::string("\nOrder: \xA7Y") + order->GetName().GetCharPtr() + "\xA7W";
    if (unit.GetAIUnit() != nullptr)
      main += std::string("\nOps Area: ") + NamesOf(unit.GetPlan().GetOpsArea()).GetCharPtr();
  }
  // Only a fleet at sea looks at its neighbours, and a blockaded one is named only if this fleet
  // could enter it.
  if (unit.IsNavy() && atSea && location->GetTemplate() != nullptr)
    for (const CAdjacency& adjacency : location->GetTemplate()->GetAdjacencies())
      if (const CProvince* neighbour = Province(adjacency.neighbour);
          neighbour != nullptr && neighbour->IsBlockaded() && unit.CanEnter(neighbour))
        main += std::string("\n") + Resolve("UNIT_BLOCKADE").GetCharPtr() + neighbour->GetName().GetCharPtr() + "\n";
  std::string second;
  // The patrol is stored as a country index, negative for none, and has to be turned into a
  // country before it can be named.
  if (const auto* fleet = dynamic_cast<const CNavy*>(&unit); fleet != nullptr && fleet->GetDeterrencePatrol() >= 0)
    if (const CCountry* patrolled = CountryAt(fleet->GetDeterrencePatrol());
        patrolled != nullptr && patrolled->GetCountryTag().IsReal())
      second += std::string(Resolve("DETERRENCE_PATROL").GetCharPtr()) + "\xA7Y" + patrolled->GetName().GetCharPtr() +
                "\xA7W";
  if (diagnostics)
  {
    if (order != nullptr && order->GetType() != KEYWORD_NONE)
    {
      main += std::string("\n\xA7Y") + order->GetName().GetCharPtr() + "\xA7W";
      if (const CProvince* target = order->GetProvince())
        main += std::string(" -> \xA7G") + target->GetName().GetCharPtr() + "\xA7W";
      main += std::string(" / \xA7R") + order->GetStartDate().ToDisplayText(false, true).GetCharPtr() + "\xA7W";
    }
    // The end of the path is the destination; GetOrderStatusText names the front instead, which is
    // the next step.
    if (!unit.GetPath().empty())
      if (const CProvince* last = Province(unit.GetPath().back()))
        main += std::string("\nMoving to \xA7Y") + last->GetName().GetCharPtr() + "\xA7W";
    if (unit.GetUnitKind() == CUnit::KIND_THEATRE && unit.GetAIUnit() != nullptr)
      main += std::string("\nOps Area: \xA7Y") + NamesOf(unit.GetPlan().GetOpsArea()).GetCharPtr() + "\xA7W";
  }
  result.title = CString(main.c_str());
  result.text = CString(second.c_str());
  return result;
}

CString GetUnitKindName(int32_t kind) { return KindText(KIND_NAMES, kind); }

CString GetUnitKindDescription(int32_t kind) { return KindText(KIND_DESCRIPTIONS, kind); }

CString GetOrderStatusText(const CUnit& unit)
{
  const COrder* order = unit.GetOrder();
  const bool real = order != nullptr && dynamic_cast<const CNullOrder*>(order) == nullptr;
  // Read before the checks because it serves twice: at once for a real order or a unit that is no
  // army, and at the end when none of the army's own states applies.
  const CString own = order != nullptr ? order->GetStatusText() : CString();
  if (real || !unit.IsArmy())
    return own;
  const std::vector<int32_t>& path = unit.GetPath();
  // The checks run from the most pressing state down and the first match wins. An army with a path
  // that is in combat is attacking; one without a path is defending.
  if (!path.empty())
  {
    const CProvince* next = Province(path.front());
    if (unit.IsRetreating())
      return WithWhere("RETREAT_TO_OI", next);
    return WithWhere(unit.IsInCombat() ? "ATTACKING_TO_OI" : "MOVE_ORDER_D", next);
  }
  if (unit.IsInCombat())
    return WithWhere("DEFENDING_OI", unit.GetLocation());
  const CFixedPoint most = unit.GetMaxStrength();
  // Without a maximum the ratio is -1, so the army counts as recovering for any threshold from 0
  // up. With strength 12 of 30 it is 0.4, and the army recovers at a threshold of 0.5.
  const CFixedPoint ratio = most == CFixedPoint() ? CFixedPoint(-1) : unit.GetManpowerStrength() / most;
  if (ratio < unit.GetAttackThreshold())
    return Resolve("RECOVERING_OI");
  // Consumption is tested too, so that an army that burns no fuel is not reported as lacking it.
  // Fuel goes before supplies when both have run out.
  if (unit.GetFuelConsumption() > CFixedPoint() && unit.GetFuel() <= CFixedPoint())
    return Resolve("NEED_FUEL_OI");
  if (unit.GetSupplies() <= CFixedPoint() && unit.GetSupplyConsumption() > CFixedPoint())
    return Resolve("NEED_SUPPLIES_OI");
  return own;
}

CString GetObjectivesText(const CUnit& unit)
{
  const std::vector<CObjective>& objectives = unit.GetPlan().GetObjectives();
  if (objectives.empty())
    return CString();
  if (objectives.size() == 1)
    return NameOf(objectives[0].GetProvince());
  if (objectives.size() == 2)
    return NameOf(objectives[0].GetProvince()) + " & " + NameOf(objectives[1].GetProvince());
  const CProvince* best = nullptr;
  // The null test on best already lets the first province found win, whatever its score. Later
  // ones need a strictly higher score, so on a tie the earlier objective is named.
  int32_t bestScore = -1000;
  for (const CObjective& objective : objectives)
    if (const CProvince* province = Province(objective.GetProvince()))
      if (const int32_t score = Importance(*province); best == nullptr || score > bestScore)
      {
        best = province;
        bestScore = score;
      }
  LocalisedText text = GetText(TEXT_TAG, "OBJ_AND_MORE");
  text.SetArgument(CString("NAME"), best != nullptr ? best->GetName() : CString());
  return text.ToString(GetDisplayGrammar());
}

CString GetObjectiveProvincesText(const CUnit& unit)
{
  CString text;
  // The plan holds province ids, not pointers, so each one is looked up by NameOf and the list
  // depends on a game state being there.
  for (const CObjective& objective : unit.GetPlan().GetObjectives())
  {
    if (!text.IsEmpty())
      text += ", ";
    text += NameOf(objective.GetProvince());
  }
  return text;
}

CString BuildStrengthTooltip(const CUnit& unit)
{
  const CFixedPoint most = unit.GetMaxStrength();
  // Without a maximum the strength itself is shown; the -1 that StrengthShare gives would read as
  // -100 percent here.
  const CFixedPoint strength = most == CFixedPoint() ? unit.GetManpowerStrength() : unit.GetManpowerStrength() / most;
  const CLeader* leader = unit.GetLeader();
  const int32_t skill = leader != nullptr ? leader->GetSkill() : 0;
  LocalisedText text = GetText(TEXT_TAG, "SHATTER_TOOLTIP");
  text.SetArgument(CString("STRENGTH"), Percent(strength));
  text.SetArgument(CString("THRESHOLD"), Percent(unit.GetAttackThreshold()));
  // The officers' part is 1 - 0.5 * ratio, capped at 0.5: a ratio of 1.2 gives 40.0, while 0.8
  // would give 60.0 and shows 50.0. More officers than a ratio of 1 thus lower the threshold.
  text.SetArgument(CString("OFFICER"),
                   Percent(std::min(CFixedPoint::FromRaw(500), CFixedPoint::One() - CFixedPoint::FromRaw(500) * OfficerRatio(unit))));
  // An average experience of 50 gives 0.003 * 50 = 0.15, shown as 15.0; a leader of skill 4 gives
  // 0.01 * 4, shown as 4.0.
  text.SetArgument(CString("EXP"), Percent(CFixedPoint::FromRaw(3) * unit.GetAverageExperience()));
  text.SetArgument(CString("LEADER"), Percent(CFixedPoint::FromRaw(10) * CFixedPoint(skill)));
  text.SetArgument(CString("NAME"), leader != nullptr ? leader->GetName() : CString());
  return text.ToString(GetDisplayGrammar());
}

CString GetOrganisationRegainText(const CUnit& unit)
{
  if (unit.IsInCombat())
    return CString();
  const CUnit* transport = unit.GetTransportingUnit();
  // An army aboard a fleet in port still regains. A fleet without a location counts as at sea,
  // because IsLand is false for null.
  if (unit.IsArmy() && transport != nullptr && transport->IsNavy() && !IsLand(transport->GetLocation()))
    return CString();
  // Unlike the hourly regain, the infrastructure counts at sea too.
  const CProvince* location = unit.GetLocation();
  // The lower bound of 0.01 keeps a little regain where there is no infrastructure or no location.
  const CFixedPoint infrastructure =
      std::clamp(location != nullptr ? location->GetInfrastructure() : CFixedPoint(), CFixedPoint::FromRaw(10), CFixedPoint::One());
  CFixedPoint regain = unit.GetSupplies() * infrastructure;
  regain = regain * OfficerRatio(unit);
  regain = regain * BaseShare(unit);
  // The unit's and the owner's modifiers are added before they multiply: 0.1 and 0.2 make 1.3, not
  // 1.32.
  CFixedPoint modifier = CFixedPoint::One() + unit.GetModifierSum().GetValueFlexible(MODIFIER_ORG_REGAIN);
  if (const CCountry* owner = unit.GetOwner().IsValid() ? unit.GetOwner().GetCountry() : nullptr)
    modifier += owner->GetGlobalModifier().GetValueFlexible(MODIFIER_ORG_REGAIN);
  // With full supplies, infrastructure 0.5, officer ratio 1, a whole base share, modifier 1.2 and
  // morale 0.5, the result is 0.5 * 1.2 * 0.5 * 0.2 = 0.060.
  regain = regain * modifier * unit.GetAggregateType().GetDefaultMorale() * CFixedPoint::FromRaw(200);
  return CString("+\xA7Y") + FormatFixedPoint(regain, 3);
}

CString GetSizeText(const CUnit& unit)
{
  if (!unit.IsArmy())
    return CString(std::to_string(unit.GetSubUnits().size()).c_str());
  int64_t men = 0;
  // Both factors are raw thousandths, so the product is divided by 1000 twice: strength 3 with
  // 1000 men each is 3000 * 1000000 / 1000000 = 3000. Fractions of a man are dropped for each
  // sub-unit.
  for (const auto& subUnit : unit.GetSubUnits())
    men += int64_t{subUnit->GetManpowerStrength().GetRaw()} * subUnit->GetMenPerStrength().GetRaw() / 1000 / 1000;
  std::string figure = std::to_string(men);
  if (men >= 1000)
  {
    // The remainder is padded to three digits: 12045 men leave "45", which becomes "045" and gives
    // "12,045".
    std::string rest = std::to_string(men % 1000);
    figure = std::to_string(men / 1000) + "," + std::string(3 - rest.size(), '0') + rest;
  }
  const bool weak = StrengthShare(unit) < unit.GetAttackThreshold();
  return CString(weak ? "\xA7R" : "") + CString(figure.c_str());
}

CString GetBestSensorSubUnitName(const CUnit& unit, int32_t sensorKind)
{
  const CSubUnit* best = nullptr;
  // Starts at 0 and is beaten only by a longer range, so a sub-unit that sees nothing is never
  // chosen and the first of several equals stays.
  CFixedPoint longest;
  for (const auto& subUnit : unit.GetSubUnits())
  {
    const CSubUnitDefinition& type = subUnit->GetDefinition();
    const CFixedPoint own = sensorKind == KEYWORD_NAVAL ? type.GetSurfaceRadarRange()
                            : sensorKind == KEYWORD_ASW ? type.GetSonarRange()
                            : sensorKind == KEYWORD_AIR ? type.GetAirRadarRange()
                                                        : CFixedPoint();
    // The type's own range and the one GetSensorRange finds do not add up; the longer counts. For
    // any other sensor kind the type's own is 0.
    const CFixedPoint range = std::max(own, GetSensorRange(*subUnit, sensorKind));
    if (range > longest)
    {
      longest = range;
      best = subUnit.get();
    }
  }
  return best != nullptr ? best->GetName() : CString();
}
CString GetSpeedTooltip(const CUnit& unit)
{
  // The factor as "§Y" (exactly 1), "§G" (above) or "§R" (below), its percentage with two decimals, "%§!".
  const auto line = [](const char* key, CFixedPoint factor)
  {
    const char* colour = factor == CFixedPoint::One() ? "\xA7Y" : factor > CFixedPoint::One() ? "\xA7G" : "\xA7R";
    LocalisedText text = GetText(TEXT_TAG, key);
    text.SetArgument(CString("PERC"), CString(colour) + FormatPercent(factor, 2) + "\xA7!");
    return text.ToString(GetDisplayGrammar());
  };
  const CFixedPoint total = unit.GetSpeedFactor();
  CString tooltip = line("SPEED_MODIFIER", total);
  // Ends here at exactly 1, so parts that cancel each other out are not listed either.
  if (total == CFixedPoint::One())
    return tooltip;
  const CUnit::SSpeedFactors parts = unit.GetSpeedFactors();
  const std::pair<const char*, CFixedPoint> factors[] = {
      {"SPEED_MODIFIER_COMBAT", parts.combat},       {"SPEED_MODIFIER_FUEL", parts.fuel},
      {"SPEED_MODIFIER_TERRAIN", parts.terrain},     {"SPEED_MODIFIER_TRAIT", parts.trait},
      {"SPEED_MODIFIER_ADJACIENCY", parts.adjacency}, {"SPEED_MODIFIER_WEATHER", parts.weather},
      {"SPEED_MODIFIER_RETREATING", parts.retreat}};
  for (const auto& [key, factor] : factors)
    if (factor != CFixedPoint::One())
      tooltip += CString("\n- ") + line(key, factor);
  return tooltip;
}
} // namespace unittexts
