/*
 * Keeps one record per province id in a static map and fills it along two paths: SponsorGuerrillas
 * when a country backs a rising, and Read when a province's block is loaded. Find is the shared
 * look-up behind Write and GetGuerrillaIdeology, and it creates no entry. Because the map lives as
 * long as the process, ForgetAll must run between games, or old records would be found under the
 * same ids.
 */
#include "province/guerrillasupport.h"

#include "config/defines.h"
#include "core/random.h"
#include "country/country.h"
#include "economy/goodspool.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "province/revoltrisk.h"
#include "state/currentgamestate.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <cstdint>
#include <map>

namespace
{
// Ordered by province id, so that nothing read from it depends on how it was filled; one game state a process.
std::map<int32_t, SGuerrillaSupport>& Records()
{
  static std::map<int32_t, SGuerrillaSupport> records;
  return records;
}
} // namespace

void CGuerrillaSupport::Record(int32_t province, const CIdeology* ideology, int32_t units)
{
  // Creates the entry at the first support and overwrites it at a later one, so units are
  // replaced, not added up: 3 and then 5 leaves 5.
  SGuerrillaSupport& record = Records()[province];
  record.ideology = ideology;
  record.units = units;
  record.supported = true;
}

const SGuerrillaSupport* CGuerrillaSupport::Find(int32_t province)
{
  const std::map<int32_t, SGuerrillaSupport>& records = Records();
  const auto found = records.find(province);
  // The address stays good while other provinces are added, since map nodes do not move, but
  // ForgetAll leaves it dangling.
  return found != records.end() ? &found->second : nullptr;
}

void CGuerrillaSupport::ForgetAll() { Records().clear(); }

void CGuerrillaSupport::Write(ScriptWriter& writer, int32_t province)
{
  const SGuerrillaSupport* record = Find(province);
  if (record == nullptr)
    return;
  writer.WriteKey(KEYWORD_SUPPORT_GUERRILLA);
  writer.BeginBlock();
  // A null ideology is left out, and Read then keeps its default null, so that state survives a
  // save.
  if (record->ideology != nullptr)
    writer.WriteMember(KEYWORD_IDEOLOGY, record->ideology->GetKey());
  writer.WriteMember(KEYWORD_COUNT, record->units);
  writer.WriteMember(KEYWORD_SUPPORTED, record->supported);
  writer.EndBlock();
}

void CGuerrillaSupport::Read(ScriptReader& reader, int32_t province)
{
  SGuerrillaSupport record;
  ReadBlockMembers(reader, [&record](ScriptReader& in, const ScriptToken& key)
  {
    switch (key.GetType())
    {
    case KEYWORD_IDEOLOGY:
    {
      CString name;
      if (!in.ReadString(name))
        break;
      record.ideology = CIdeologyDataBase::GetInstance()->GetIdeology(name);
      if (record.ideology == nullptr)
        in.ReportMalformed();
      break;
    }
    case KEYWORD_COUNT: in.ReadInt(record.units, 0, INT32_MAX); break;
    case KEYWORD_SUPPORTED: in.ReadBool(record.supported); break;
    default: in.SkipValue(); break;
    }
  });
  // Replaces the whole record, so a member the block lacks falls to its default; even an empty
  // block leaves an entry for Find, with supported false.
  Records()[province] = record;
}

const CIdeology* GetGuerrillaIdeology(int32_t province)
{
  const SGuerrillaSupport* record = CGuerrillaSupport::Find(province);
  return record != nullptr ? record->ideology : nullptr;
}

int32_t SponsorGuerrillas(CProvince& province, CCountry& sponsor, int32_t modifierDays, const SRandomLocation& draw,
                          int32_t drawTag)
{
  province.SetGuerrillasSender(sponsor.GetCountryTag());
  // Raw values count thousandths and the division drops the fraction: a raw 30500 gives 30 days.
  const int32_t baseDays = GetDefine(DEFINE_COUNTRY_GUERRILLAS_BASE_REBEL_DURATION).GetRaw() / 1000;
  const int32_t estimateDays = GetDefine(DEFINE_COUNTRY_GUERRILLAS_ESTIMATE_REBEL_TIME).GetRaw() / 1000;
  const int32_t drawn = NextRandom(draw, drawTag);
  CTorDate rising = CCurrentGameState::GetInstance()->GetCurrentDate();
  // The draw picks one of two dates, nothing between: with 30 and 10 days, an odd positive draw
  // gives 40 and an even one 20.
  rising.AddDays(drawn % 2 == 1 ? baseDays + estimateDays : baseDays - estimateDays);
  province.SetGuerrillasExpiry(rising);
  // The supporter's ideology even where another country stays the sender: the latest support decides.
  const CIdeology& ideology = sponsor.GetRulingIdeology();
  const int32_t units = GetGuerrillaCount(province);
  CGuerrillaSupport::Record(province.GetId(), ideology.IsValid() ? &ideology : nullptr, units);
  CGoodsPool& pool = sponsor.GetPool();
  pool.Set(GOODS_SUPPLIES, pool.Get(GOODS_SUPPLIES) + GetDefine(DEFINE_MILITARY_MILITIA_DRAFT_SUPPLY_COST) * units);
  pool.Set(GOODS_MONEY, pool.Get(GOODS_MONEY) + GetDefine(DEFINE_MILITARY_GUERRILLA_SUPPORT_MONEY_COST) * units);
  province.AddTimedModifier(CString("guerrillas_support"), modifierDays);
  return units;
}
