// The country's hourly, monthly and yearly steps, its surrender, neutrality changes, the party drift, the
// yearly merge of its progress history and the call of the AI script that balances its budget sliders.
#include "country/country.h"

#include "ai/scriptcalls.h"
#include "ai/scriptrecords.h"
#include "combat/combatmanager.h"
#include "config/defines.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "core/random.h"
#include "events/onactions.h"
#include "history/countrychanges.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/map.h"
#include "modifier/modifierdefinition.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/rebelfaction.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/hourlychecks.h"
#include "unit/unit.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace
{
// The draws of the country's steps are logged under this source name.
constexpr const char* RANDOM_SOURCE = "country.cpp";

// A drift target is drawn until one is accepted; when the ideologies are so few that none ever can be, the
// draw gives up after this many tries and the drift has no target.
constexpr int32_t MAX_DRIFT_TARGET_DRAWS = 100;

// How many steps ahead the hour's walk asks for a unit's lines and its place's.
constexpr size_t UNITS_AHEAD = 10;
// How many awake units the walk tells after a unit before it asks for the objects the unit points to: the
// unit's own lines, asked for when it was told, have come by then, and the objects still arrive before its step.
constexpr size_t AWAKE_TOLD_BEFORE = 5;
// How many entries ahead of the pass the walk asks for a sleeper's line of the quiet table: a pass of an entry
// whose line is at hand takes a few cycles.
constexpr size_t KEYS_AHEAD = 32;

int32_t Draw(int line) { return NextRandom(RandomLocation(RANDOM_SOURCE, line)); }

CFixedPoint DrawFraction(int line) { return NextRandomFrom(RandomLocation(RANDOM_SOURCE, line)); }

// A request for a line the walk reads a few units on. The empty volatile statement keeps it: a look-ahead
// made only of prefetches reads to the compiler as a call without effects, and it drops the whole call.
[[gnu::always_inline]] inline void AskAhead(const void* address)
{
  __builtin_prefetch(address, 0, 3);
  asm volatile("" : : "r"(address));
}

// Stand-in until the provinces' counting test lands: every province counts.
bool PassesCountingTest(const CProvince&) { return true; }

// Rounded half up to thousandths: the average of the raw values.
int32_t RoundedAverage(int64_t sum, int64_t count)
{
  const int64_t numerator = 2 * sum + count;
  const int64_t denominator = 2 * count;
  int64_t quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0)
    --quotient;
  return static_cast<int32_t>(std::clamp<int64_t>(quotient, INT32_MIN, INT32_MAX));
}

// The index of the first ideology whose popularity beats all before it, leaving out one index; -1 when every
// popularity is 0.
int32_t FindMostPopular(const CIdeologyData& popularity, int32_t count, int32_t excluded)
{
  int32_t best = -1;
  CFixedPoint bestValue;
  for (int32_t index = 0; index < count; ++index)
    if (index != excluded && popularity.GetValue(index) > bestValue)
    {
      best = index;
      bestValue = popularity.GetValue(index);
    }
  return best;
}
} // namespace

// --- Hourly ---

// Stages 0 to 2 ask for what the country's own hour reads, from three countries ahead to the next one; stage 3
// for what its hourly unit step reads, two ahead.
void CCountry::AskAheadForHour(int32_t stage) const
{
  switch (stage)
  {
  case 0:
    for (const void* member : {static_cast<const void*>(&m_Tag), static_cast<const void*>(&m_GovernmentInExile),
                               static_cast<const void*>(&m_OwnedProvinces), static_cast<const void*>(&m_Strategy),
                               static_cast<const void*>(&m_ActingCapital), static_cast<const void*>(&m_History.GetEntries()),
                               static_cast<const void*>(&m_AtWarWith), static_cast<const void*>(&m_NuclearForces)})
      AskAhead(member);
    m_UnitRoster.AskAheadForRoster();
    break;
  case 1:
    AskAhead(m_History.GetEntries().data());
    AskAhead(m_NuclearForces.get());
    m_UnitRoster.AskAheadForWalk();
    if (const CCurrentGameState* state = CCurrentGameState::GetExisting();
        state != nullptr && m_ActingCapital >= 0 && static_cast<size_t>(m_ActingCapital) < state->GetProvinces().size())
      AskAhead(&state->GetProvinces()[static_cast<size_t>(m_ActingCapital)]);
    break;
  case 2:
    // The capital's history entry and the seat's controller are read at the hour's end; the seat is mostly
    // the capital.
    if (const auto& entries = m_History.GetEntries(); !entries.empty() && entries.front() != nullptr)
      AskAhead(entries.front().get());
    if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
      if (const CProvince* seat = state->GetProvince(m_ActingCapital))
        AskAhead(&seat->GetController());
    break;
  default:
    for (const void* member : {static_cast<const void*>(&m_ActiveLeaders), static_cast<const void*>(&m_Officers),
                               static_cast<const void*>(&m_NeededOfficers), static_cast<const void*>(&m_OfficerRatio)})
      AskAhead(member);
    m_UnitRoster.AskAheadForMakeUp();
    break;
  }
}

void CCountry::HourlyUpdate(std::vector<CUnit*>& hourUnits)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const int32_t index = m_Tag.GetIndex();
  // Read at the hour's end: asked for now, it arrives while the units are walked.
  PrefetchForWrite(m_NuclearForces.get());
  // A country without provinces outside exile has nothing to keep its units with.
  const bool orphaned = index != 0 && !IsRebels() && !Exists() && !m_GovernmentInExile;
  const bool computer = state.IsAIControlled(m_Tag);
  if (orphaned)
  {
    // Every unit takes its step and goes. Deleting a unit takes it off the list: the walk keeps the list
    // locked and takes the next entry first.
    const bool locked = m_Units.IsLocked();
    m_Units.Lock();
    for (CList<CUnit*>::Node* node = m_Units.GetHead(); node != nullptr;)
    {
      CList<CUnit*>::Node* next = node->next;
      if (!node->removed)
      {
        node->value->HourlyUpdate();
        state.DeleteUnit(node->value, false, 0);
      }
      node = next;
    }
    if (!locked)
      m_Units.Unlock();
  }
  else
  {
    // A sleeping unit's step and checks would change nothing: of the hour it takes only the arrival check,
    // which reads the units about it. It stays where its entry says (the roster follows every move), and in a
    // province quiet for this country it is passed by without being read. The map's table of quiet places
    // answers for its own provinces without the province being read either; a province it does not list as
    // quiet for the country is asked itself.
    const bool passQuiet = CCombatManager::MayPassQuietUnitsOf(m_Tag);
    const CMap* map = GetMap();
    // The roster's key names the map's own province: its quiet country alone decides, a dense array that stays
    // near where the table of places and countries (four times its lines) did not.
    const int32_t* quiet = map != nullptr ? map->GetQuietCountries().data() : nullptr;
    const size_t quietCount = map != nullptr ? map->GetQuietCountries().size() : 0;
    const auto passes = [&](int32_t key)
    {
      return key == CUnitRoster::KEY_PLACELESS ||
             (passQuiet && key >= 0 && static_cast<size_t>(key) < quietCount && quiet[key] == index);
    };
    // The awake units told and not yet asked for the objects they point to, the oldest at toldFirst, each with
    // the roster's version then: a unit that left (deleted by a step, perhaps) moved it, and is not read.
    struct STold
    {
      const CUnit* unit = nullptr;
      uint64_t version = 0;
    };
    std::array<STold, AWAKE_TOLD_BEFORE> toldAwake{};
    size_t toldFirst = 0;
    size_t toldCount = 0;
    bool toldSinceStep = false;
    // Its order and way lie apart and are read first thing: asked for once the unit has its own lines here to
    // point at them.
    const auto askForOldestTold = [&]
    {
      const STold earlier = toldAwake[toldFirst];
      toldFirst = (toldFirst + 1) % toldAwake.size();
      --toldCount;
      if (earlier.version != m_UnitRoster.GetCommandVersion())
        return;
      // Objects of 16 bytes' alignment: a member 16 bytes on can lie a line on.
      const char* order = reinterpret_cast<const char*>(earlier.unit->GetOrder());
      AskAhead(order);
      AskAhead(order + 16);
      if (!earlier.unit->GetPath().empty())
        AskAhead(earlier.unit->GetPath().data());
    };
    m_UnitRoster.WalkAllWithPlaces<UNITS_AHEAD, KEYS_AHEAD>(
        [&](CUnit* unit, bool awake, const CProvince* location, int32_t)
        {
          // Nothing was told since the last step: the walk is near its list's end, where the units still
          // waiting would come to their steps unasked. One a step keeps them as far ahead as a tell would.
          if (!toldSinceStep && toldCount > 0)
            askForOldestTold();
          toldSinceStep = false;
          if (!awake)
          {
            // The walk passed it by unless it has a place other than province 0 that the table does not list
            // as quiet.
            if (!(passQuiet && CCombatManager::IsQuietPlaceFor(index, *location)))
              unit->IdleHourlyUpdate();
            return;
          }
          unit->HourlyUpdate();
          if (unit->GetSubUnitCount() == 0 && unit->IsArmy() && computer)
            state.DeleteUnit(unit, false, 0);
          else
          {
            hourUnits.push_back(unit);
            if (unit->IsHourlyIdle())
              m_UnitRoster.Sleep(unit);
          }
        },
        [&](const CUnit* unit, bool awake, const CProvince* location, int32_t, int32_t key)
        {
          // An awake unit's hour starts on its own members, the ones the hourly checks read first too; its
          // arrival check reads its place. A sleeper the walk will not pass reads its place.
          if (awake)
          {
            AskAheadForHourlyChecks(*unit, 0);
            if (toldCount == toldAwake.size())
              askForOldestTold();
            toldAwake[(toldFirst + toldCount) % toldAwake.size()] = STold{unit, m_UnitRoster.GetCommandVersion()};
            ++toldCount;
            toldSinceStep = true;
          }
          if (awake && location != nullptr)
          {
            AskAhead(location);
            // A moving army's speed reads its place's mud, frost and temperature, which no earlier step of its
            // hour reads: they share the weather's last line.
            PrefetchForRead(reinterpret_cast<const char*>(&location->GetWeather() + 1) - 1);
          }
          // An awake unit is mostly on the move: its arrival check reads the province it steps into, not these.
          else if (location != nullptr && !passes(key))
          {
            AskAhead(&location->GetCombats());
            AskAhead(location->GetControllerTag());
          }
        },
        // Without a place, or pooled in province 0, its arrival check does nothing either.
        [&](int32_t key) { return passes(key); },
        [&](int32_t key)
        {
          if (key >= 0 && static_cast<size_t>(key) < quietCount)
            AskAhead(quiet + key);
        });
  }

  // The theatres are rebuilt while they are dirty, otherwise their priorities are kept up, in full once a
  // day at an hour of the country's own. The null country has none: its strategy is not saved, and a loaded
  // game would take another branch than the running one.
  if (m_Tag.IsValid())
  {
    const int32_t hour = ((state.GetCurrentDate().GetHours() - CTorDate::EPOCH_HOURS) % 24 + 24) % 24;
    if (m_Strategy.IsTheatresDirty())
      m_Strategy.RebuildTheatres(false);
    else
      m_Strategy.UpdateTheatrePriorities(hour == index % 24);
  }

  // A government in exile whose seat the enemy holds sits with its faction's leader.
  if (m_GovernmentInExile)
  {
    const CProvince* seat = GetActingCapitalLocation();
    const CFaction* faction = GetFaction();
    if (seat != nullptr && IsEnemy(seat->GetController()) && faction->IsValid())
    {
      const CCountryTag leader = faction->GetFactionLeader();
      const CCountry* host = leader.GetIndex() != index ? leader.GetCountry() : nullptr;
      if (host != nullptr && !leader.IsNull())
        SetActingCapital(host->GetActingCapitalId());
    }
  }
  if (Exists())
    UpdateActingCapital();

  FireDefconUpdate();
  m_NuclearForces->HourlyUpdate();
  // Every country raises them every hour.
  static COnActionHook onHourly("on_hourly");
  static COnActionHook onHourlyFirst("on_hourly_first");
  if (onHourly.IsListed() || onHourlyFirst.IsListed())
  {
    CEventScope scope;
    scope.country = m_Tag;
    onHourly.FireAll(scope);
    onHourlyFirst.Fire(scope);
  }
  m_Organization.ClearStatistics();
  m_Popularity.ClearStatistics();
}

void CCountry::FireDefconUpdate()
{
  static COnActionHook updateDefcon("update_defcon");
  if (!updateDefcon.IsListed())
    return;
  CEventScope scope;
  scope.country = m_Tag;
  scope.fromCountry = GetNukeLauncher();
  updateDefcon.FireAll(scope);
}

// --- Monthly ---

void CCountry::MonthlyUpdate()
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CTorDate today = state.GetCurrentDate();
  m_SpiesCaught = 0;
  std::erase_if(m_RemoveFow, [&today](const std::unique_ptr<CCountryDate>& entry) { return entry->GetDate() <= today; });
  RecomputeModifiers();
  m_Strategy.MonthlyUpdate();
  // The rule sets are rebuilt from the faction's here once countries and factions carry them.

  RecalcOccupiedShare();
  UpdateBlockadedPortShare();

  SetNukes(m_Nukes + m_Technology->GetNuclearProduction());

  if (IsRebels())
    AddWarExhaustion(CFixedPoint() - m_WarExhaustion);
  else
  {
    const CFixedPoint maximum = m_GlobalModifier.GetValueFlexible(MODIFIER_MAX_WAR_EXHAUSTION);
    AddWarExhaustion(m_GlobalModifier.GetValueFlexible(MODIFIER_WAR_EXHAUSTION));
    if (m_WarExhaustion > maximum)
      AddWarExhaustion(maximum - m_WarExhaustion);
    // At peace the exhaustion of the war turns into the wish to stay out of the next.
    if (!m_AtWar && m_WarExhaustion >= CFixedPoint::FromRaw(1))
    {
      ChangeNeutrality(m_WarExhaustion, false);
      AddWarExhaustion(CFixedPoint() - m_WarExhaustion);
    }
  }

  // Both records of a pair hold one value; each side's update moves it by half its own drift.
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  // The other's record of the pair is reached through its country and its table, each a miss of its own, and
  // the change writes over the whole record: asked for in stages, some countries ahead.
  constexpr int32_t AHEAD = 4;
  constexpr int32_t RECORD_LINES = static_cast<int32_t>((sizeof(CDiplomacyStatus) + 63) / 64);
  const int32_t self = m_Tag.GetIndex();
  for (int32_t other = 0; other < countries.GetCountryCount(); ++other)
  {
    if (const CCountry* later = countries.GetCountry(other + 3 * AHEAD))
    {
      AskAhead(&later->m_Diplomacy);
      AskAhead(&later->m_OwnedProvinces);
    }
    if (const CCountry* later = countries.GetCountry(other + 2 * AHEAD);
        later != nullptr && self >= 0 && static_cast<size_t>(self) < later->m_Diplomacy.size())
      AskAhead(&later->m_Diplomacy[static_cast<size_t>(self)]);
    if (const CCountry* later = countries.GetCountry(other + AHEAD))
    {
      later->PrefetchRelation(self, RECORD_LINES);
      PrefetchRelation(other + AHEAD, RECORD_LINES);
    }
    CCountry& country = *countries.GetCountry(other);
    if (!country.Exists())
      continue;
    const CCountryTag& tag = country.GetCountryTag();
    const CFixedPoint value = GetRelation(tag).GetValue() + CalcRelationDrift(tag) / 2;
    GetRelation(tag).SetValue(value);
    country.GetRelation(m_Tag).SetValue(value);
  }

  ChangeDiplomaticInfluence(GetDefine(DEFINE_DIPLOMACY_YEARLY_DIPLO_POINT) / 12 *
                            (CFixedPoint::One() + m_GlobalModifier.GetValueFlexible(MODIFIER_DIPLOMATIC_POINT)));
  AddPrestige(GetPrestigeGain());

  m_Organization.ClearStatistics();
  m_Popularity.ClearStatistics();
  DriftPartyPopularity();
  SortProvincesByInfrastructure();
  RebuildInfrastructureQueues();
  m_NuclearForces->Refresh();
}

void CCountry::SetNukes(CFixedPoint value)
{
  const CFixedPoint cap = m_GlobalModifier.GetValueFlexible(MODIFIER_MAX_NUKE_STORAGE) + CFixedPoint::One();
  m_Nukes = std::min(value, cap);
}

void CCountry::RecalcOccupiedShare()
{
  const CProvince* seat = GetActingCapitalLocation();
  const COwnerArea* seatArea = seat != nullptr ? seat->GetOwnerArea() : nullptr;
  const CRegion* seatRegion = seat != nullptr ? seat->GetRegion() : nullptr;
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  int32_t counted = 0;
  int32_t occupied = 0;
  for (const int32_t id : m_OwnedProvinces.GetIds())
  {
    const CProvince* province = state.GetProvince(id);
    if (province == nullptr || seat == nullptr || !PassesCountingTest(*province))
      continue;
    const COwnerArea* area = province->GetOwnerArea();
    if (area != seatArea && (seatRegion == nullptr || province->GetRegion() != seatRegion))
      continue;
    ++counted;
    if (province->GetController().GetIndex() != m_Tag.GetIndex() || province->IsOccupied())
      ++occupied;
  }
  m_OccupiedShare = counted > 0 ? CFixedPoint::FromRaw(static_cast<int32_t>(int64_t{occupied} * 1000 / counted))
                                : CFixedPoint();
}

void CCountry::ChangeNeutrality(CFixedPoint delta, bool recordHistory)
{
  m_Neutrality = std::clamp(m_Neutrality + delta, CFixedPoint(), CFixedPoint(100));
  if (!recordHistory)
    return;
  auto change = std::make_unique<CNeutralityChange>(this);
  change->SetValue(m_Neutrality);
  change->SetDate(CCurrentGameState::GetInstance()->GetCurrentDate());
  m_History.AddEntry(std::move(change));
}

void CCountry::DriftPartyPopularity()
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  const int32_t count = ideologies.GetIdeologyCount();
  const CIdeology* none = count > 0 ? &ideologies.GetNullIdeology() : nullptr;
  auto ideologyAt = [&ideologies, none](int32_t index) -> const CIdeology*
  {
    const CIdeology* ideology = ideologies.GetIdeologyByIndex(index);
    return ideology != nullptr ? ideology : none;
  };

  const CIdeology* target = ideologyAt(m_Popularity.GetDriftTarget());
  const int32_t first = FindMostPopular(m_Popularity, count, -1);
  const int32_t secondIndex = FindMostPopular(m_Popularity, count, first);
  const CIdeology* second = secondIndex >= 0 ? ideologyAt(secondIndex) : nullptr;
  const CIdeology* ruling = m_Ideology;

  // One counter for the whole game: the countries' drafts come together, every few months.
  const int32_t counter = state.GetPartyDriftCounter() + 1;
  state.SetPartyDriftCounter(counter);
  const CFixedPoint time = m_GlobalModifier.GetValueFlexible(MODIFIER_PARTY_POPULATITY_TIME);
  if (int64_t{counter} * 1000 > time.GetRaw() || target == nullptr || !target->IsValid())
  {
    state.SetPartyDriftCounter(0);
    if (none != nullptr)
      m_DriftIdeology = none;
    // No ideology to draw from draws nothing; ideologies too few for any to pass give up with no target.
    m_Popularity.SetDriftTarget(0);
    for (int32_t draws = 0; count > 0 && draws < MAX_DRIFT_TARGET_DRAWS; ++draws)
    {
      const int32_t candidate = Draw(__LINE__) % count;
      bool accept = Draw(__LINE__) % 100 > 30;
      const CIdeology* at = ideologyAt(candidate);
      if (at == second || at == ruling || (candidate > 0 && (ideologyAt(candidate - 1) == second || ideologyAt(candidate - 1) == ruling)) ||
          (candidate < count - 1 && (ideologyAt(candidate + 1) == second || ideologyAt(candidate + 1) == ruling)))
        accept = true;
      if (candidate == first || at == target || (candidate == 0 && ruling == ideologyAt(count - 1)) ||
          (candidate == count - 1 && ruling == ideologyAt(0)))
        accept = false;
      if (accept)
      {
        m_Popularity.SetDriftTarget(candidate);
        break;
      }
    }
  }

  const CFixedPoint maxSize = m_GlobalModifier.GetValueFlexible(MODIFIER_PARTY_MAX_SIZE);
  const CFixedPoint rulingSupport = m_GlobalModifier.GetValueFlexible(MODIFIER_RULING_PARTY_SUPPORT);
  const CFixedPoint popularityBonus = m_GlobalModifier.GetValueFlexible(MODIFIER_PARTY_POPULARITY_BONUS);
  const CFixedPoint sizeBonus = m_GlobalModifier.GetValueFlexible(MODIFIER_PARTY_SIZE_BONUS);
  const CFixedPoint randomness = GetDefine(DEFINE_COUNTRY_POPULARITIY_RANDOMNESS);
  const CFixedPoint rate = GetDefine(DEFINE_COUNTRY_PARTY_POP_CHANGE_RATE);
  for (int32_t index = 0; index < count; ++index)
  {
    const CIdeology* ideology = ideologyAt(index);
    const CFixedPoint popularity = m_Popularity.GetValue(index);
    const bool empty = popularity == CFixedPoint();
    const CFixedPoint fraction = DrawFraction(__LINE__);
    const CFixedPoint pull = empty ? CFixedPoint() : std::min(CFixedPoint(), maxSize - popularity) * rate;
    const CFixedPoint noise = empty ? CFixedPoint() : fraction * randomness - randomness / 2;
    // The null ideology is no party: what it gained would not even be saved.
    const bool real = ideology != nullptr && ideology->IsValid();
    CFixedPoint bonus;
    if (real && ideology == ruling)
      bonus += rulingSupport;
    if (real && ideology == m_DriftIdeology)
      bonus += popularityBonus;
    CFixedPoint change = noise + bonus + pull;
    if (real && ideology == target)
      change += popularityBonus;
    else if (!empty)
      change -= sizeBonus * (CIdeologyData::TOTAL - popularity);
    if (empty && change < CFixedPoint())
      change = CFixedPoint();
    m_Popularity.SetPopularityFactor(index, change);
    m_Popularity.SetChange(index, change, CIdeologyData::CHANGE_DRIFT);
    m_Popularity.SetValue(index, std::max(CFixedPoint(), popularity + change));
  }
  m_Popularity.Normalize();
  m_Organization.Normalize();
}

// --- Yearly ---

void CCountry::YearlyUpdate()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || state->GetGamePlaySettings().IsStatisticsCompression())
    SumYearlyHistory();
}

void CCountry::SumYearlyHistory()
{
  const int32_t currentYear = CCurrentGameState::GetInstance()->GetCurrentDate().GetYear();
  struct SYear
  {
    std::array<int64_t, 3> sums{};
    int64_t countSum = 0;
    int32_t entries = 0;
  };
  std::map<int32_t, SYear> years;
  std::vector<int32_t> merged;
  for (const auto& [key, record] : m_ProgressHistory)
  {
    const int32_t year = key / 100;
    if (key == year * 100 || year == currentYear)
      continue;
    merged.push_back(key);
    SYear& sum = years[year * 100];
    for (size_t value = 0; value < record.values.size(); ++value)
      sum.sums[value] += record.values[value].GetRaw();
    sum.countSum += record.count;
    ++sum.entries;
    KLOG(LOG_GAME) << "summing yearly history " << m_Tag.GetTag() << " " << key << " " << CString(record.values[0], 3)
                   << " " << CString(record.values[1], 3) << " " << CString(record.values[2], 3) << " " << record.count
                   << std::endl;
  }
  for (const int32_t key : merged)
    m_ProgressHistory.erase(key);
  for (const auto& [key, sum] : years)
  {
    SProgressRecord& record = m_ProgressHistory[key];
    for (size_t value = 0; value < record.values.size(); ++value)
      record.values[value] = CFixedPoint::FromRaw(RoundedAverage(sum.sums[value], sum.entries));
    record.count = static_cast<int32_t>(std::clamp<int64_t>(record.count + sum.countSum, 0, INT32_MAX));
    KLOG(LOG_GAME) << "====adding yearly history " << m_Tag.GetTag() << " " << key << " " << sum.entries << " "
                   << CString(record.values[0], 3) << " " << CString(record.values[1], 3) << " "
                   << CString(record.values[2], 3) << std::endl;
  }
}

// --- Surrender and the slider script ---

void CCountry::Surrender()
{
  m_Surrendered = true;
  // The rebels active in the broken country enforce what they may and leave it.
  {
    CEventScope broken(0);
    broken.country = m_Tag;
    const CList<CRebelFaction*> factions = CCurrentGameState::GetInstance()->GetRebelFactions();
    for (CRebelFaction* faction : factions)
      faction->EnforceDemands(broken);
  }
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CCountryTag winner;
  int32_t best = 0;
  for (const CCountryTag& enemy : m_AtWarWith)
  {
    if (enemy.GetIndex() == m_Tag.GetIndex())
      continue;
    const CCountry* country = enemy.GetCountry();
    int32_t score = country != nullptr && country->IsFactionLeader() ? 2000 : 1000;
    const CProvince* capital = state.GetProvince(m_CapitalId);
    if (m_CapitalId != 0 && capital != nullptr && capital->GetController().GetIndex() == enemy.GetIndex())
      score += 5000;
    for (const int32_t id : m_OwnedProvinces.GetIds())
    {
      const CProvince* province = state.GetProvince(id);
      if (province != nullptr && province->GetController().GetIndex() == enemy.GetIndex())
        score += province->GetPoints() + 1000;
    }
    if (winner.IsNull() || score > best)
    {
      winner = enemy;
      best = score;
    }
  }
  if (winner.GetIndex() <= 0)
    return;
  CEventScope scope(Draw(__LINE__));
  scope.country = m_Tag;
  scope.fromCountry = winner;
  COnActionTable::Get()->Fire(CString("on_surrender"), scope);
}

void CCountry::BalanceProductionSliders(int32_t request)
{
  auto need = [this](CDistributionSetting::EKind kind)
  {
    const float value = GetSlider(kind).GetNeeded().Get();
    return value > 0.0f ? value : 0.0f;
  };
  CSliderValues values;
  values.vInvestment = need(CDistributionSetting::INVESTMENT);
  values.vUpkeep = need(CDistributionSetting::EXPENSES);
  values.vProduction = need(CDistributionSetting::PRODUCTION);
  values.vInfra = need(CDistributionSetting::INFRASTRUCTURE);
  values.vUpgrade = need(CDistributionSetting::UPGRADE);
  values.vReinforcement = need(CDistributionSetting::REINFORCEMENT);
  values.vResearch = need(CDistributionSetting::RESEARCH);
  values.vMoneyPool = static_cast<float>(m_AvailableBudget.GetRaw()) / 1000.0f;
  const bool reinforcementBonus = m_GlobalModifier.GetValueFlexible(MODIFIER_REINFORCEMENT_BONUS) > CFixedPoint();
  // The AI object lives on one machine only: every machine hands the script none.
  GetScriptCalls().balanceProductionSliders(nullptr, this, static_cast<float>(request), values, reinforcementBonus);
}

void CCountry::ResetPeriodicUpdates()
{
  m_Surrendered = false;
  m_OccupiedShare = CFixedPoint();
}
