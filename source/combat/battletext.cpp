/*
 * Builds the strings that battles show: single localised texts, joined lists, modifier lines,
 * manpower figures and summaries of the units on a side. The formatters first collect their
 * entries in a vector and then pass them to one joining function, so commas and the final "AND"
 * are decided in a single place. Colour and sprite codes are written straight into the strings as
 * escape bytes. The CCombat members at the end use these helpers to describe a side's units and
 * what its bombers aim at.
 */
#include "combat/battletext.h"

#include "combat/combat.h"
#include "combat/combatant.h"

#include "core/numberformat.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/goodspool.h"
#include "orders/order.h"
#include "province/province.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

namespace
{
// Each entry is "@" and the owner's tag, a sprite code with the definition's key, then the name.
// With colour, the name is followed by the \xA7W code, so the yellow does not run on into the
// separators or the next entry.
CString FormatSubUnits(const CList<CSubUnit*>& subUnits, bool coloured)
{
  std::vector<CString> entries;
  for (const CSubUnit* sub : subUnits)
  {
    CString entry("@");
    entry += sub->GetOwnerTag().GetTag();
    entry += " \xA3";
    entry += sub->GetDefinition().GetKey();
    entry += coloured ? " \xA7Y" : " ";
    entry += sub->GetName();
    if (coloured)
      entry += "\xA7W";
    entries.push_back(entry);
  }
  return JoinBattleList(entries);
}

// Same layout as an uncoloured sub-unit entry, but the sprite key is passed in, so an army can
// show its first sub-unit's type beside its own name. With cut set, a name of 25 characters keeps
// its first 20; one of exactly 20 is left whole.
CString UnitNameEntry(const CCountryTag& owner, const CString& sprite, const CString& name, bool cut)
{
  CString entry("@");
  entry += owner.GetTag();
  entry += " \xA3";
  entry += sprite;
  entry += " ";
  entry += cut && name.GetLength() > 20 ? CString(name, 0, 20) : name;
  return entry;
}

CString Localised(const char* key) { return BattleText(key); }
} // namespace

CString BattleText(const char* key, std::initializer_list<std::pair<const char*, CString>> arguments)
{
  // The arguments are set before ToString, which produces the final string; a value set afterwards
  // would not be in it.
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  for (const auto& [name, value] : arguments)
    text.SetArgument(CString(name), value);
  return text.ToString(GetDisplayGrammar());
}

void AddBattleInfoLine(CCombat* battle, const char* key,
                       std::initializer_list<std::pair<const char*, CString>> arguments)
{
  if (battle != nullptr)
    battle->AddInfoLine(BattleText(key, arguments));
}

CString JoinBattleList(const std::vector<CString>& entries)
{
  CString text;
  for (size_t i = 0; i < entries.size(); ++i)
  {
    // The last entry is tested first, and only when something precedes it. For three entries, i =
    // 1 adds ", " and i = 2 adds the localised "AND"; a single entry gets no separator and an
    // empty vector gives an empty string.
    if (i > 0 && i + 1 == entries.size())
    {
      text += " ";
      text += GetText(TEXT_TAG, CString("AND")).ToString(GetDisplayGrammar());
      text += " ";
    }
    else if (i > 0)
      text += ", ";
    text += entries[i];
  }
  return text;
}

CString FormatCountryNames(const CList<CUnit*>& units)
{
  std::vector<CString> names;
  CList<int32_t> seen;
  for (const CUnit* unit : units)
  {
    const CCountryTag& owner = unit->GetOwner();
    // Duplicates are found by the tag's index, so a country with five units is named once, at the
    // place of its first unit.
    if (seen.Contains(owner.GetIndex()))
      continue;
    seen.Append(owner.GetIndex());
    const CCountry* country = owner.GetCountry();
    // A tag without a country object still gets an entry, its bare tag.
    names.push_back(country != nullptr ? country->GetName() : CString(owner.GetTag()));
  }
  return JoinBattleList(names);
}

CString FormatModifierLine(const CString& label, CFixedPoint value, CFixedPoint weight)
{
  const CFixedPoint weighed = value * weight;
  CString text = label;
  text += ": ";
  // The weight affects the colour only, while the sign and number shown come from the unweighted
  // value. A value of 5 with weight -1 weighs -5, so it prints as "+5.00" in red: a rise that
  // hurts.
  text += weighed < CFixedPoint() ? "\xA7R" : weighed == CFixedPoint() ? "\xA7Y" : "\xA7G";
  if (value > CFixedPoint())
    text += "+";
  text += FormatFixedPoint(value, 2);
  text += "\xA7W%";
  return text;
}

CString FormatSubUnitList(const CList<CSubUnit*>& subUnits) { return FormatSubUnits(subUnits, true); }

CString FormatSubUnitListPlain(const CList<CSubUnit*>& subUnits) { return FormatSubUnits(subUnits, false); }

CString FormatManpower(CFixedPoint strength)
{
  // The raw value holds thousandths of a point and a point is 100 men, so raw / 10 is the number
  // of men: 120.45 points are raw 120450, or 12,045 men.
  const int64_t men = strength.GetRaw() / 10;
  if (men < 1000)
    return CString(static_cast<int32_t>(men));
  if (men < 100000)
  {
    const int32_t rest = static_cast<int32_t>(men % 1000);
    CString text(static_cast<int32_t>(men / 1000));
    // Pads the last three digits, since the number itself prints without leading zeros: a rest of
    // 45 needs ",0" to read "12,045", and a rest of 5 needs ",00".
    text += rest < 10 ? ",00" : rest < 100 ? ",0" : ",";
    text += CString(rest);
    return text;
  }
  if (men < 2000000)
  {
    CString text(static_cast<int32_t>(men / 1000));
    text += "K";
    return text;
  }
  // Dividing the raw value by 10000 makes the result count millions of men: 25,000 points are raw
  // 25,000,000, which becomes raw 2500 and prints as "2.50M". The thousands form before it drops
  // the remainder, so 1,999,999 men read "1999K".
  CString text = FormatFixedPoint(CFixedPoint::FromRaw(static_cast<int32_t>(strength.GetRaw() / 10000)), 2);
  text += "M";
  return text;
}

CString CCombat::FormatUnitNames(const CList<CUnit*>& units, int32_t limit)
{
  // The limit also picks the layout. Below 21 the result has one shortened name per line and stops
  // at the limit; from 21 up it is a joined sentence of all entries with full names.
  const bool lines = limit < 21;
  std::vector<CString> entries;
  for (const CUnit* unit : units)
  {
    // An army is one entry under its own name, whereas other units are listed by their ships or
    // wings, so the limit counts entries and not units.
    if (unit->IsArmy())
    {
      const CSubUnitDefinition* type = unit->GetFirstSubUnitDefinition();
      entries.push_back(UnitNameEntry(unit->GetOwner(), type != nullptr ? type->GetKey() : CString(), unit->GetName(),
                                      lines));
      continue;
    }
    for (const auto& sub : unit->GetSubUnits())
      entries.push_back(UnitNameEntry(sub->GetOwnerTag(), sub->GetDefinition().GetKey(), sub->GetName(), lines));
  }
  if (!lines)
    return JoinBattleList(entries);
  CString text;
  for (size_t i = 0; i < entries.size(); ++i)
  {
    // With limit 2 and three entries, two lines are written and the third turn adds "AND_MORE" and
    // ends the loop. Exactly two entries never reach this.
    if (static_cast<int64_t>(i) >= limit)
    {
      text += Localised("AND_MORE");
      break;
    }
    text += entries[i];
    text += "\n";
  }
  return text;
}

CString CCombat::FormatUnitsInfo(const CList<CUnit*>& units, bool withNames)
{
  CString text;
  if (withNames)
  {
    // Any limit of 21 or more selects the joined form; this one simply stays clear of the line
    // layout.
    text += FormatUnitNames(units, 999999);
    text += "\n";
  }
  if (units.IsEmpty())
    return text;
  // The first unit decides for the whole list whether it is summed up as navy, air or army, so the
  // units are expected to be of one branch. The empty list has already returned, which makes the
  // head valid.
  const CUnit* first = units.GetHeadData();
  // The slots change meaning with the branch: capitals, screens, transports and submarines for a
  // navy; fighters, bombers and rockets for aircraft; all sub-units in slot 0 for an army. The
  // arguments set further down must keep the same order.
  int32_t counts[4] = {};
  CFixedPoint men;
  for (const CUnit* unit : units)
  {
    men += unit->GetManpowerStrength();
    for (const auto& sub : unit->GetSubUnits())
    {
      const CSubUnitDefinition& type = sub->GetDefinition();
      // The tests run in order, so a ship is counted once, and one that is neither capital,
      // transport nor submarine lands among the screens.
      if (first->IsNavy())
        ++counts[type.IsCapital() ? 0 : type.IsTransport() ? 2 : type.IsSub() ? 3 : 1];
      else if (first->IsAir())
        ++counts[type.IsBomber() ? 1 : type.IsRocket() ? 2 : 0];
      else
        ++counts[0];
    }
  }
  LocalisedText info = GetText(TEXT_TAG, CString("UNIT_ATTACK_INFO_ARMY"));
  if (first->IsNavy())
  {
    info = GetText(TEXT_TAG, CString("UNIT_ATTACK_INFO_NAVY"));
    info.SetArgument(CString("CAP"), counts[0]);
    info.SetArgument(CString("SCR"), counts[1]);
    info.SetArgument(CString("TRA"), counts[2]);
    info.SetArgument(CString("SUB"), counts[3]);
  }
  else if (first->IsAir())
  {
    info = GetText(TEXT_TAG, CString("UNIT_ATTACK_INFO_AIR"));
    info.SetArgument(CString("FIG"), counts[0]);
    info.SetArgument(CString("BOM"), counts[1]);
    info.SetArgument(CString("ROC"), counts[2]);
  }
  else
  {
    info.SetArgument(CString("MEN"), FormatManpower(men));
    info.SetArgument(CString("UNIT"), units.GetSize());
    info.SetArgument(CString("BRIG"), counts[0]);
  }
  text += info.ToString(GetDisplayGrammar());
  text += "\n";
  return text;
}

CString CCombat::GetBombingTargetsText() const
{
  const CCombatant* attacker = GetAttacker();
  if (attacker == nullptr || attacker->GetUnits().IsEmpty() || m_Location == nullptr)
    return CString();
  // The first attacking unit's order stands for the whole side; without one there are no targets
  // to name.
  const COrder* order = attacker->GetUnits().GetHeadData()->GetOrder();
  if (order == nullptr)
    return CString();
  std::vector<CString> buildings;
  // A targeted building is named only while some of it is still standing.
  for (const auto& building : m_Location->GetBuildings())
    if (building->GetCurrent() > CFixedPoint() && order->IsTargetBuilding(building->GetBuilding()))
      buildings.push_back(building->GetName());
  std::vector<CString> production;
  std::vector<CString> pools;
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
  {
    // Production is chosen by category and must be above zero in the province. The pools below are
    // chosen by kind and named whatever is in stock.
    if (order->IsTargetCategory(goods) && m_Location->GetCurrentProducing().Get(goods) > CFixedPoint())
      production.push_back(CGoodsPool::GetGoodsName(goods));
    if (order->IsTargetKind(goods))
      pools.push_back(CGoodsPool::GetGoodsName(goods));
  }
  CString text;
  // Writes one sentence per group and nothing for an empty group, so no heading is left without a
  // list. The null key marks the buildings, which come first and have no heading.
  const auto part = [&text](const char* key, const std::vector<CString>& entries) {
    if (entries.empty())
      return;
    if (key != nullptr)
    {
      text += " ";
      text += Localised(key);
      text += " ";
    }
    text += JoinBattleList(entries);
    text += ".";
  };
  part(nullptr, buildings);
  part("BOMB_PROD_OFF", production);
  part("BOMB_POOL_OFF", pools);
  return text;
}
