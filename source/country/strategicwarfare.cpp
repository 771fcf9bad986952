/*
 * Keeps dated, weighed events for each kind of strategic warfare and a capped total beside them.
 * AddEvent adds to both the list and the total, while Update drops old events from the front and
 * sums the rest again. Saves hold the events alone, so AfterRead must run once the lists are in to
 * rebuild the totals.
 */
#include "espionage/strategicwarfare.h"

#include "country/country.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace
{
// The kinds whose values are the sum of their entries: Clear, Update and AfterRead touch these and
// leave the other kinds alone.
constexpr CStrategicWarfare::EImpact PRUNED[] = {CStrategicWarfare::CONVOY, CStrategicWarfare::ALLIES,
                                                 CStrategicWarfare::BOMBING};
// The lists in the order they are written, with their keys.
constexpr struct
{
  CStrategicWarfare::EImpact impact;
  int32_t key;
} SAVED[] = {
    {CStrategicWarfare::ALLIES, KEYWORD_ALLIANCE},
    {CStrategicWarfare::CONVOY, KEYWORD_CONVOY},
    {CStrategicWarfare::BOMBING, KEYWORD_GROUND_BOMBING},
};
// Indexed by EImpact, so the order must follow the enum.
constexpr const char* TOOLTIP_KEYS[CStrategicWarfare::KIND_COUNT] = {"POL_SW_CON", "POL_SW_ALL", "POL_SW_BOM",
                                                                     "POL_SW_PAR", "POL_SW_NUK"};

// Takes the sum in 64 bits and clamps it before narrowing, so a long list cannot wrap the 32-bit
// raw value.
CFixedPoint Capped(int64_t raw)
{
  return CFixedPoint::FromRaw(
      static_cast<int32_t>(std::clamp<int64_t>(raw, -CStrategicWarfare::CAP.GetRaw(), CStrategicWarfare::CAP.GetRaw())));
}

// Turns raw thousandths into text: -2500 with 2 decimals gives "-2.50".
CString Decimals(int64_t raw, int32_t decimals)
{
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%.*f", decimals, static_cast<double>(raw) / 1000.0);
  return CString(buffer);
}
} // namespace

// A hundredth of the rating, held between 0.1 and 10: a rating of 250 is raw 250000, becomes 2500
// and weighs 2.5, while a rating of 5 would give 0.05 and is raised to 0.1.
CFixedPoint CStrategicWarfare::GetWeight(CFixedPoint economyRating)
{
  // The rating passes through single precision on its way, as the weight has always been taken.
  int64_t g = CFixedPoint(economyRating.Get()).GetRaw();
  if (g > 0)
    g = g * 1000 / 100000;
  return CFixedPoint::FromRaw(static_cast<int32_t>(std::clamp<int64_t>(g, 100, 10000)));
}

void CStrategicWarfare::Clear()
{
  for (EImpact impact : PRUNED)
  {
    m_Entries[static_cast<size_t>(impact)].clear();
    m_Impacts[static_cast<size_t>(impact)] = CFixedPoint();
  }
}

void CStrategicWarfare::AddEvent(EImpact impact, CFixedPoint amount, const CTorDate& date)
{
  // Without an owner country the rating counts as 0, which still weighs 0.1.
  const CCountry* owner = m_Owner.GetCountry();
  const CFixedPoint weight = GetWeight(owner != nullptr ? owner->GetEconomyRating() : CFixedPoint());
  const CFixedPoint weighed = CFixedPoint::FromSaturatedRaw(int64_t{amount.GetRaw()} * weight.GetRaw() / 1000);
  m_Entries[static_cast<size_t>(impact)].push_back({date, weighed});
  CFixedPoint& value = m_Impacts[static_cast<size_t>(impact)];
  // The running total is clamped at each event, but Recompute clamps only the finished sum, so
  // after events of opposite sign near the cap the next Update may change the value.
  value = Capped(int64_t{value.GetRaw()} + weighed.GetRaw());
}

void CStrategicWarfare::Recompute(EImpact impact)
{
  int64_t sum = 0;
  for (const SEntry& entry : m_Entries[static_cast<size_t>(impact)])
    sum += entry.amount.GetRaw();
  m_Impacts[static_cast<size_t>(impact)] = Capped(sum);
}

void CStrategicWarfare::Update(const CTorDate& now)
{
  // An entry exactly KEPT_HOURS old is still kept.
  const int64_t oldest = int64_t{now.GetHours()} - KEPT_HOURS;
  for (EImpact impact : PRUNED)
  {
    std::vector<SEntry>& entries = m_Entries[static_cast<size_t>(impact)];
    // Only from the front: an older entry behind a newer one stays.
    const auto kept = std::find_if(entries.begin(), entries.end(),
                                   [oldest](const SEntry& entry) { return entry.date.GetHours() >= oldest; });
    entries.erase(entries.begin(), kept);
    Recompute(impact);
  }
}

CString CStrategicWarfare::GetTooltip(EImpact impact) const
{
  // These sums are not clamped, so they may exceed the cap shown beside them. An amount of zero
  // counts as evil; weighing can produce one, as raw 5 at weight 0.1 truncates to 0.
  int32_t good = 0;
  int32_t evil = 0;
  int64_t goodSum = 0;
  int64_t evilSum = 0;
  for (const SEntry& entry : GetEntries(impact))
    if (entry.amount > CFixedPoint())
    {
      ++good;
      goodSum += entry.amount.GetRaw();
    }
    else
    {
      ++evil;
      evilSum += entry.amount.GetRaw();
    }
  LocalisedText text = GetText(TEXT_TAG, CString(TOOLTIP_KEYS[static_cast<size_t>(impact)]));
  text.SetArgument(CString("GOOD"), good);
  text.SetArgument(CString("EVIL"), evil);
  text.SetArgument(CString("GSC"), Decimals(goodSum, 2));
  text.SetArgument(CString("ESC"), Decimals(evilSum, 2));
  text.SetArgument(CString("CAP"), Decimals(CAP.GetRaw(), 1));
  return text.ToString(GetDisplayGrammar());
}

void CStrategicWarfare::WriteMembers(ScriptWriter& writer) const
{
  // A kind without entries still gets its key and an empty block.
  for (const auto& [impact, key] : SAVED)
  {
    writer.WriteKey(key);
    writer.BeginBlock();
    for (const SEntry& entry : GetEntries(impact))
      writer.WriteNamedFixedPoint(entry.date.ToText(), entry.amount);
    writer.EndBlock();
  }
}

void CStrategicWarfare::ReadEntries(ScriptReader& reader, EImpact impact)
{
  // Entries are appended in file order, which keeps the oldest in front as Update's pruning
  // expects.
  std::vector<SEntry>& entries = m_Entries[static_cast<size_t>(impact)];
  ReadBlockMembers(reader, [&entries](ScriptReader& in, const ScriptToken& key)
  {
    // A key that is no date (no year before its first point) is refused rather than read as year 0.
    SEntry entry;
    if (key.ToInt() == 0 || !in.ReadFixedPoint(entry.amount))
    {
      in.ReportMalformed();
      return;
    }
    entry.date.ParseText(key.GetText());
    entries.push_back(entry);
  });
}

void CStrategicWarfare::ReadMember(ScriptReader& reader, int32_t key)
{
  for (const auto& [impact, saved] : SAVED)
    if (key == saved)
    {
      ReadEntries(reader, impact);
      return;
    }
  // The older saves' impact values are read and dropped: AfterRead takes the values from the entries.
  if (key == KEYWORD_STRAT_CONVOY_IMPACT || key == KEYWORD_STRAT_ALLIES_IMPACT || key == KEYWORD_STRAT_BOMB_IMPACT)
  {
    CFixedPoint dropped;
    // The value has to be consumed even though it is unused, or the reader would take it for the
    // next member.
    reader.ReadFixedPoint(dropped);
    return;
  }
  CPersistent::ReadMember(reader, key);
}

void CStrategicWarfare::AfterRead()
{
  for (EImpact impact : PRUNED)
    Recompute(impact);
}

namespace
{
const SLuaMember STRATEGIC_WARFARE_LUA_MEMBERS[] = {
    {"GetConvoyImpact", "()", "CStrategicWarfare::GetConvoyImpact"},
    {"GetAlliesImpact", "()", "CStrategicWarfare::GetAlliesImpact"},
    {"GetBombingImpact", "()", "CStrategicWarfare::GetBombingImpact"},
    {"GetGuerrillaImpact", "()", "CStrategicWarfare::GetGuerrillaImpact"},
    {"GetNukeImpact", "()", "CStrategicWarfare::GetNukeImpact"},
};
} // namespace

const SLuaClass& GetStrategicWarfareLuaClass()
{
  static const SLuaClass luaClass = {"CStrategicWarfare", STRATEGIC_WARFARE_LUA_MEMBERS,
                                     std::size(STRATEGIC_WARFARE_LUA_MEMBERS)};
  return luaClass;
}
