/*
 * Keeps what one country knows: a level, progress, cost basis and time factor per technology, each
 * in a vector indexed by technology. The levels are the source of truth; the availability flags,
 * build sums and inherited statistics derive from them, and RecalculateAll rebuilds these from
 * zero. StartResearch pays the initial cost and fixes the need, ProgressResearch then adds a day's
 * points to each technology through FinishResearch, and a full one gains a level. Saving writes
 * the four numbers under the technology's key; loading stores them first and derives the rest in
 * AfterRead.
 */
#include "technology/technologystatus.h"

#include "combat/combatevent.h"
#include "config/defines.h"
#include "core/log.h"
#include "core/numberformat.h"
#include "core/power.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/economybuildings.h"
#include "economy/goodspool.h"
#include "ingame/ingameidler.h"
#include "ingame/tordialog.h"
#include "log/logcategories.h"
#include "modifier/modifier.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "text/localisedtext.h"
#include "technology/researchaioptions.h"
#include "technology/researchgoals.h"
#include "technology/technology.h"
#include "unit/subunitdatabase.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace
{
// An index outside the flags reads as false, so a type added after the last ResetAvailability
// counts as unavailable until the next one.
bool Flag(const std::vector<bool>& flags, int32_t index)
{
  return index >= 0 && static_cast<size_t>(index) < flags.size() && flags[static_cast<size_t>(index)];
}

// Never grows the flags: an index outside the size ResetAvailability gave them is dropped.
void Raise(std::vector<bool>& flags, int32_t index)
{
  if (index >= 0 && static_cast<size_t>(index) < flags.size())
    flags[static_cast<size_t>(index)] = true;
}
// value × (1 + the modifier), the modifier raised to the floor first.
CFixedPoint Lowered(CFixedPoint value, CFixedPoint modifier, CFixedPoint floor)
{
  // The floor limits reductions only. With value 100 and floor -0.5, a modifier of -0.8 gives 100
  // × 0.5 = 50, while +0.2 gives 120.
  return value * (std::max(modifier, floor) + CFixedPoint(1));
}
} // namespace

CFixedPoint CostCalculationFunction(CFixedPoint time, CFixedPoint cost, int32_t level)
{
  // Raw values are thousandths. The added 0.0005 makes the floor below round to the nearest
  // thousandth instead of down; the power is rounded the same way.
  const float years = static_cast<float>(time.GetRaw()) / 1000.0f / 365.0f + 0.0005f;
  const CFixedPoint y = CFixedPoint::FromRaw(static_cast<int32_t>(std::floor(years * 1000.0f)));
  const CFixedPoint exponent = CFixedPoint::FromRaw((GetDefine(DEFINE_ECONOMY_TECHCOST_B) * y).GetRaw() * level);
  const CFixedPoint base = GetDefine(DEFINE_ECONOMY_TECHCOST_A) * (GetDefine(DEFINE_ECONOMY_TECHCOST_PERCENT) + CFixedPoint(1));
  CFixedPoint factor = CFixedPoint(1);
  // A power of a zero or negative base gives no usable factor here, so the factor stays 1 and the
  // plain cost is returned.
  if (base.GetRaw() <= 0)
    KLOG(LOG_ERROR) << "CostCalculationFunction: TECHCOST_A and TECHCOST_PERCENT give the base " << base.ToScriptText()
                    << "; the cost stays plain." << std::endl;
  else
  {
    const double power = Power(base.GetRaw() / 1000.0, exponent.GetRaw() / 1000.0);
    // The power can exceed what a fixed-point value holds at high levels, so it goes through 64
    // bits and saturates.
    factor = CFixedPoint::FromSaturatedRaw(static_cast<int64_t>(std::floor((power + 0.0005) * 1000.0)));
  }
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG(LOG_VAK_DEBUG) << "CostCalculationFunction " << FormatFixedPoint(cost, 2) << " " << FormatFixedPoint(time, 2)
                        << " " << level << ": " << FormatFixedPoint(factor, 2) << std::endl;
  return factor * cost;
}

CTechnologyStatus::CTechnologyStatus(const CCountryTag& owner) : m_Owner(owner)
{
  // Reset, WriteMembers and ReadMember all fetch these options with Of(*this), so they are
  // attached before anything else happens.
  CResearchAiOptions::Attach(*this);
  EnsureTechnologies();
  ResetAvailability();
}

// Grows the four per-technology vectors together and never shrinks them. New entries are zero. As
// all four keep one length, a bounds check against m_Levels covers the others too, which
// WriteMembers relies on.
void CTechnologyStatus::EnsureTechnologies()
{
  const size_t count = static_cast<size_t>(CTechnologyDataBase::GetInstance()->GetTechnologyCount());
  if (m_Levels.size() >= count)
    return;
  m_Progress.resize(count);
  m_CostBasis.resize(count);
  m_TimeFactor.resize(count);
  m_Levels.resize(count);
}

// Takes one of this object's own vectors. It grows them first, so a technology added to the
// database later still gets its slot; an index outside the database is ignored.
void CTechnologyStatus::Set(std::vector<CFixedPoint>& values, int32_t technology, CFixedPoint value)
{
  EnsureTechnologies();
  if (technology >= 0 && static_cast<size_t>(technology) < values.size())
    values[static_cast<size_t>(technology)] = value;
}

int32_t CTechnologyStatus::GetLevel(int32_t technology) const
{
  return technology >= 0 && static_cast<size_t>(technology) < m_Levels.size() ? m_Levels[static_cast<size_t>(technology)]
                                                                              : 0;
}

// Stores the level and the known count only. Availability, build sums and statistics stay as they
// were until RecalculateAll runs, so a caller that changes a level in play must follow with it, as
// FinishResearch does. A negative level is ignored.
void CTechnologyStatus::SetLevel(int32_t technology, int32_t level)
{
  EnsureTechnologies();
  if (technology < 0 || static_cast<size_t>(technology) >= m_Levels.size() || level < 0)
    return;
  m_Levels[static_cast<size_t>(technology)] = level;
  Recount();
}

bool CTechnologyStatus::IsUnitAvailable(const CSubUnitDefinition& type) const
{
  return Flag(m_UnitAvailable, type.GetIndex());
}

bool CTechnologyStatus::IsSubUnitAvailable(int32_t unitType) const { return Flag(m_UnitAvailable, unitType); }

bool CTechnologyStatus::IsBuildingAvailable(const CBuilding& building) const
{
  return Flag(m_BuildingAvailable, building.GetIndex());
}

bool CTechnologyStatus::IsEconomyBuildingAvailable(const CEconomyBuildingTemplate& buildingTemplate) const
{
  return Flag(m_EconomyBuildingAvailable, buildingTemplate.GetIndex());
}

// The value comes from the inherited statistics, which ApplyLevel accumulates over the known
// technologies.
CFixedPoint CTechnologyStatus::GetCombatEventValue(const CCombatEvent& event) const
{
  return CTechStatistics::GetCombatEventValue(event.GetIndex());
}

// Also true for a research that was stopped, since only completion, Reset or a loaded list takes
// an entry out.
bool CTechnologyStatus::IsBeingResearched(const CString& key) const
{
  return std::any_of(m_BeingResearched.begin(), m_BeingResearched.end(),
                     [&key](const CTechnology* technology) { return technology->GetKey() == key; });
}

// Today's date is the answer when nothing can be estimated: the technology is not listed, or its
// speed gives no daily step. Otherwise the remaining points are divided by the step. With basis
// 100, time factor 50, progress 1000 and step 40, (5000 - 1000) / 40 = 100 days, or 2400 hours
// ahead.
CTorDate CTechnologyStatus::GetEstimatedCompletionDate(const CTechnology& technology) const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CTorDate date = state != nullptr ? state->GetCurrentDate() : CTorDate();
  if (std::find(m_BeingResearched.begin(), m_BeingResearched.end(), &technology) == m_BeingResearched.end())
    return date;
  const CCountry* country = m_Owner.GetCountry();
  int32_t speed = 0;
  if (country != nullptr)
    if (const auto chosen = country->GetResearch().find(technology.GetIndex()); chosen != country->GetResearch().end())
      speed = chosen->second;
  const int32_t index = technology.GetIndex();
  const CFixedPoint step = GetResearchStep(speed, GetCostBasis(index));
  if (step.GetRaw() == 0)
    return date;
  const CFixedPoint remaining = GetCostBasis(index) * GetTimeFactor(index) - GetProgress(index);
  // Points beyond the need (the basis fell since the last day) complete it on the next day, not in the past.
  const int64_t days = std::max((remaining / step).GetRaw() / 1000, 0);
  // Summed in 64 bits and clamped, because a tiny step can push the date beyond the 32-bit hour
  // count.
  date.SetHours(static_cast<int32_t>(std::clamp<int64_t>(date.GetHours() + days * 24, INT32_MIN, INT32_MAX)));
  return date;
}

// Adds the technology's effects on top of the current sums, so a second call for the same
// technology counts it twice; RecalculateAll therefore resets before it applies. Flags are only
// raised here, never lowered.
void CTechnologyStatus::ApplyLevel(const CTechnology& technology, CFixedPoint level)
{
  EnsureTechnologies();
  // Only whole levels count for the stored level and the build modifiers: 2.5 is taken as 2.
  const int32_t reached = level.GetRaw() / 1000;
  if (technology.GetIndex() >= 0 && static_cast<size_t>(technology.GetIndex()) < m_Levels.size())
    m_Levels[static_cast<size_t>(technology.GetIndex())] = std::max(reached, 0);
  const CFixedPoint times(reached);
  for (size_t type = 0; type < m_BuildCostSums.size(); ++type)
  {
    // Build modifiers grow linearly with the level: -0.1 at level 2 adds -0.2 to the sum of that
    // unit type.
    m_BuildCostSums[type] += technology.GetBuildCostModifier(static_cast<int32_t>(type)) * times;
    m_BuildTimeSums[type] += technology.GetBuildTimeModifier(static_cast<int32_t>(type)) * times;
  }
  for (const CSubUnitDefinition* type : technology.GetEnabledUnitTypes())
    Raise(m_UnitAvailable, type->GetIndex());
  for (const CBuilding* building : technology.GetEnabledBuildings())
    Raise(m_BuildingAvailable, building->GetIndex());
  for (const CEconomyBuildingTemplate* buildingTemplate : technology.GetEnabledEconomyBuildings())
    Raise(m_EconomyBuildingAvailable, buildingTemplate->GetIndex());
  // A level with its own statistics replaces the technology's general ones rather than adding to
  // them; the technology is itself a statistics record and serves as the fallback.
  const CTechStatistics* levelStatistics = technology.GetLevelStatistics(reached);
  AddStatistics(levelStatistics != nullptr ? *levelStatistics : technology, level);
  Recount();
}

// Returns to the state of a country without technologies and sizes the flags and sums to the
// databases as they are now. Levels and progress are untouched.
void CTechnologyStatus::ResetAvailability()
{
  const CSubUnitDataBase& types = *GetSubUnitDataBase();
  const size_t typeCount = static_cast<size_t>(types.GetCount());
  m_BuildCostSums.assign(typeCount, CFixedPoint());
  m_BuildTimeSums.assign(typeCount, CFixedPoint());
  m_UnitAvailable.assign(typeCount, false);
  // Unit types not marked inactive need no technology and start available.
  for (size_t type = 0; type < typeCount; ++type)
    m_UnitAvailable[type] = !types.GetSubUnitByIndex(static_cast<int32_t>(type))->IsInactive();
  m_BuildingAvailable.assign(static_cast<size_t>(CBuildingDataBase::GetInstance()->GetBuildingCount()), false);
  m_EconomyBuildingAvailable.assign(
      static_cast<size_t>(CEconomyBuildingTemplateDataBase::GetInstance()->GetTemplateCount()), false);
  ResetStatistics();
}

// Rebuilds everything derived from the levels. The reset must come before the loop, as ApplyLevel
// accumulates, and level 0 must be skipped, as ApplyLevel would raise the flags even for it.
void CTechnologyStatus::RecalculateAll()
{
  EnsureTechnologies();
  ResetAvailability();
  const CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
  for (size_t index = 0; index < m_Levels.size(); ++index)
    if (m_Levels[index] > 0)
      if (const CTechnology* technology = technologies.GetTechnologyByIndex(static_cast<int32_t>(index)))
        ApplyLevel(*technology, CFixedPoint(m_Levels[index]));
  // Templates that name no technology are never raised by ApplyLevel, and the reset has just
  // cleared them, so they are opened here. The loop starts at 1, leaving index 0 off.
  const CEconomyBuildingTemplateDataBase& templates = *CEconomyBuildingTemplateDataBase::GetInstance();
  for (int32_t index = 1; index < templates.GetTemplateCount(); ++index)
    if (templates.GetTemplate(index)->GetTechnology() == nullptr)
      Raise(m_EconomyBuildingAvailable, index);
  Recount();
}

// Clears the levels, progress and build sums but not the flags, the statistics or the research
// list; Reset does those as well.
void CTechnologyStatus::ClearAll()
{
  std::fill(m_Levels.begin(), m_Levels.end(), 0);
  std::fill(m_Progress.begin(), m_Progress.end(), CFixedPoint());
  std::fill(m_BuildCostSums.begin(), m_BuildCostSums.end(), CFixedPoint());
  std::fill(m_BuildTimeSums.begin(), m_BuildTimeSums.end(), CFixedPoint());
  Recount();
}

// Zero without a country, which leaves the value passed to Lowered unchanged as long as the floor
// is not above zero.
CFixedPoint CTechnologyStatus::GetModifierValue(const CString& key) const
{
  const CCountry* country = m_Owner.GetCountry();
  return country != nullptr ? country->GetGlobalModifier().GetValue(key) : CFixedPoint();
}

// The level used is the one already reached, not the one being researched: the first two levels
// cost the plain amount, and the third is the first to use the growth formula, with level 2.
CFixedPoint CTechnologyStatus::GetNextCostBasis(const CTechnology& technology) const
{
  const int32_t level = GetLevel(technology.GetIndex());
  const CFixedPoint basis =
      level <= 1 ? technology.GetCost() : CostCalculationFunction(technology.GetTime(), technology.GetCost(), level);
  return Lowered(basis, GetModifierValue(technology.GetCostKey()), GetDefine(DEFINE_ECONOMY_RESEARCH_COST_CAP));
}

// Each reduction is floored on its own and they multiply: 100 with -0.1 and then -0.2 gives 100 ×
// 0.9 × 0.8 = 72, not 70. Category modifiers work differently, as a summed speed that divides the
// time.
CFixedPoint CTechnologyStatus::GetResearchTimeFactor(const CTechnology& technology) const
{
  CFixedPoint categories;
  for (const CTechnologyCategory* category : technology.GetCategories())
    categories += GetModifierValue(category->GetModifierKey());
  const CFixedPoint cap = GetDefine(DEFINE_ECONOMY_RESEARCH_TIME_CAP);
  CFixedPoint time = Lowered(technology.GetTime(), GetModifierValue(technology.GetTimeKey()), cap);
  if (technology.GetFolder() != nullptr)
    time = Lowered(time, GetModifierValue(technology.GetFolder()->GetTimeKey()), cap);
  const CCountry* country = m_Owner.GetCountry();
  time = Lowered(time, country != nullptr ? country->GetGlobalModifier().GetValueFlexible(MODIFIER_RESEARCH_EFFICIENCY) : CFixedPoint(), cap);
  // In thousandths: a category sum of 0.25 gives the divisor 1250 and the quotient 800, so a time
  // of 72 becomes 57.6. A sum of -1 would divide by zero and takes -1 instead; for a positive
  // time, that and lower sums end at or below zero, and the last line turns the result into 1.
  const int64_t divisor = 1000 + int64_t{categories.GetRaw()};
  const int64_t quotient = divisor == 0 ? -1 : 1000000 / divisor;
  time = CFixedPoint::FromSaturatedRaw(int64_t{time.GetRaw()} * quotient / 1000);
  return time.GetRaw() <= 0 ? CFixedPoint(1) : time;
}

// The points gained per day, as a share of the cost basis. Since the need is basis × time factor,
// the basis cancels out while it stays the same: at a share of 1 and a time factor of 50, research
// takes 50 days whatever it costs. A speed outside 1 to 4 gains nothing.
CFixedPoint CTechnologyStatus::GetResearchStep(int32_t speed, CFixedPoint costBasis)
{
  switch (speed)
  {
  case 1: return costBasis * GetDefine(DEFINE_ECONOMY_RESEARCH_STEP_BELOW_AVERAGE);
  case 2: return costBasis * GetDefine(DEFINE_ECONOMY_RESEARCH_STEP_NORMAL);
  case 3: return costBasis * GetDefine(DEFINE_ECONOMY_RESEARCH_STEP_ABOVE_AVERAGE);
  case 4: return costBasis * GetDefine(DEFINE_ECONOMY_RESEARCH_STEP_FAST);
  default: return CFixedPoint();
  }
}

// Works from the stored cost basis, which StartResearch, the last FinishResearch or a load has
// set, not from a fresh GetNextCostBasis.
CFixedPoint CTechnologyStatus::GetResearchTime(const CTechnology& technology, int32_t speed) const
{
  return ScaleBySpeed(GetCostBasis(technology.GetIndex()), speed);
}

// Tests the level alone, neither conditions nor stockpile. A technology that is not multilevel
// stops at 1 whatever its maximum level says.
bool CTechnologyStatus::CanResearch(const CTechnology& technology) const
{
  const int32_t level = GetLevel(technology.GetIndex());
  return technology.IsMultilevel() ? level < technology.GetMaxLevel() : level < 1;
}

// Returns false, with nothing changed, when a needed good is short. Without a country it succeeds
// only if the technology has no initial cost, so the payment loop never meets a null country.
bool CTechnologyStatus::StartResearch(const CTechnology& technology)
{
  const CInvestmentInitialCost& cost = technology.GetInitialCost();
  CCountry* country = m_Owner.GetCountry();
  for (int32_t goods = 0; goods < CInvestmentInitialCost::GOODS_COUNT; ++goods)
    if (cost.GetAmount(goods) > CFixedPoint() &&
        (country == nullptr || country->GetPool().Get(goods) < cost.GetAmount(goods)))
      return false;
  // Paid only once every good is known to be there: a refusal loses nothing.
  for (int32_t goods = 0; goods < CInvestmentInitialCost::GOODS_COUNT; ++goods)
    if (cost.GetAmount(goods) > CFixedPoint())
      country->GetPool().Set(goods, country->GetPool().Get(goods) - cost.GetAmount(goods));
  const int32_t index = technology.GetIndex();
  SetCostBasis(index, GetNextCostBasis(technology));
  SetTimeFactor(index, GetResearchTimeFactor(technology));
  // Points from an earlier, stopped attempt are lost, and the initial cost is paid again.
  ClearProgress(index);
  // A research stopped keeps its place here, so one started again is not listed twice.
  if (std::find(m_BeingResearched.begin(), m_BeingResearched.end(), &technology) == m_BeingResearched.end())
    m_BeingResearched.push_back(&technology);
  return true;
}

// Advances one technology by one day and returns true when that day completes a level.
bool CTechnologyStatus::FinishResearch(const CTechnology& technology, int32_t speed)
{
  const int32_t index = technology.GetIndex();
  // The day's points use the basis stored before today; only then are basis and time factor
  // refreshed with the current modifiers. The need can therefore move during research, in either
  // direction.
  SetProgress(index, GetProgress(index) + GetResearchStep(speed, GetCostBasis(index)));
  SetCostBasis(index, GetNextCostBasis(technology));
  SetTimeFactor(index, GetResearchTimeFactor(technology));
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const bool instant = state != nullptr && state->IsInstantResearch();
  if (GetProgress(index) < GetCostBasis(index) * GetTimeFactor(index) && !instant)
    return false;
  // Points beyond the need are not carried over: with a need of 5000, a progress of 4950 and a
  // step of 100, the last 50 are dropped.
  ClearProgress(index);
  const int32_t level = GetLevel(index) + 1;
  // Set and recalculated rather than added on top: the sums stay level × the level's record, as a load
  // rebuilds them.
  SetLevel(index, level);
  RecalculateAll();
  m_BeingResearched.erase(std::remove(m_BeingResearched.begin(), m_BeingResearched.end(), &technology),
                          m_BeingResearched.end());
  CCountry* country = m_Owner.GetCountry();
  if (country == nullptr)
    return true;
  // By the synchronised controller entries, the same on every machine.
  const CTechStatistics* record = technology.GetLevelStatistics(level);
  const CFixedPoint prestige = (record != nullptr ? *record : static_cast<const CTechStatistics&>(technology)).GetPrestigeGain();
  if (prestige > CFixedPoint() && state != nullptr && !state->IsAIControlled(m_Owner))
    country->AddPrestige(prestige);
  if (IsLocalPlayersCountry(m_Owner) && country->GetInGameIdler() != nullptr)
  {
    auto dialog = std::make_unique<CTorDialog>(country->GetInGameIdler(), "DefaultInfoDialog");
    dialog->SetTitle(GetText(TEXT_TAG, "TECH_FINISHED_TITLE").ToString(GetDisplayGrammar()));
    LocalisedText text = GetText(TEXT_TAG, "TECH_FINISHED_TEXT");
    text.SetArgument("NAME", technology.GetName());
    dialog->SetDescription(text.ToString(GetDisplayGrammar()));
    country->GetInGameIdler()->AddUpdateable(std::move(dialog));
  }
  return true;
}

// Goes through the map in index order and leaves it unchanged; the returned indexes tell the
// caller which technologies gained a level today. Indexes that the database does not know are
// skipped.
std::vector<int32_t> CTechnologyStatus::ProgressResearch(const std::map<int32_t, int32_t>& research)
{
  std::vector<int32_t> completed;
  const CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
  for (const auto& [index, speed] : research)
    if (const CTechnology* technology = technologies.GetTechnologyByIndex(index))
      if (FinishResearch(*technology, speed))
        completed.push_back(index);
  return completed;
}

// Returns to a new country's state while the per-technology vectors keep their length. ClearAll
// leaves the flags and statistics, so ResetAvailability is still needed.
void CTechnologyStatus::Reset()
{
  ClearAll();
  std::fill(m_CostBasis.begin(), m_CostBasis.end(), CFixedPoint());
  std::fill(m_TimeFactor.begin(), m_TimeFactor.end(), CFixedPoint());
  m_BeingResearched.clear();
  m_GoalStarts.clear();
  CResearchAiOptions::Of(*this).Reset();
  ResetAvailability();
}

// Counts the technologies above level 0. Code that writes m_Levels directly has to call this
// afterwards, or the count goes stale.
void CTechnologyStatus::Recount()
{
  m_KnownCount = static_cast<int32_t>(std::count_if(m_Levels.begin(), m_Levels.end(), [](int32_t level) { return level > 0; }));
}

// Entries are written under the technology's key rather than its index, so a save does not depend
// on the order of the technologies in the database.
void CTechnologyStatus::WriteMembers(ScriptWriter& writer) const
{
  const CTechnologyDataBase* technologies = CTechnologyDataBase::GetInstance();
  for (size_t index = 0; index < m_Levels.size(); ++index)
    if (const CTechnology* technology = technologies->GetTechnologyByIndex(static_cast<int32_t>(index)))
    {
      // The order level, progress, cost basis, time factor must match CLevelEntry, which reads the
      // numbers by position.
      const CFixedPoint values[] = {m_Progress[index], m_CostBasis[index], m_TimeFactor[index]};
      writer.WriteNamedNumbers(technology->GetKey(), m_Levels[index], values, std::size(values));
    }
  // Kept so that a loaded game knows what it was researching, as the running one does.
  if (!m_BeingResearched.empty())
  {
    writer.WriteKey(KEYWORD_RESEARCH);
    writer.BeginBlock();
    for (const CTechnology* technology : m_BeingResearched)
      writer.Write(technology->GetKey());
    writer.EndBlock();
  }
  // The AI options close the block, as "ai", only while they differ from a new country's.
  if (const CResearchAiOptions& options = CResearchAiOptions::Of(*this); !options.IsAsNew())
    writer.WriteMember(KEYWORD_AI, static_cast<const CPersistent&>(options));
}

namespace
{
// One technology's saved block, read by position: level, progress, cost basis, time factor. What the block
// lacks stays 0.
class CLevelEntry : public CPersistent
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    // Only bare values count as positions; a member with an equals sign or a fifth value goes to
    // the base class.
    if (!reader.GetEqualsToken().IsType(TOKEN_NONE) || m_Position >= 4)
    {
      CPersistent::ReadMember(reader, key);
      return;
    }
    if (m_Position == 0)
      reader.ReadInt(m_Level, 0, INT32_MAX);
    else
      reader.ReadFixedPoint(m_Values[m_Position - 1]);
    // Advances even when a value could not be read, so the following ones still land in their own
    // slots.
    ++m_Position;
  }

  int32_t m_Level = 0;
  CFixedPoint m_Values[3];

private:
  int32_t m_Position = 0;
};

// The block of technology keys under research, in the order started.
class CResearchList : public CPersistent
{
public:
  // A key without a technology is logged and left out, and the rest of the list is still read.
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    CString name;
    if (!reader.GetEqualsToken().IsType(TOKEN_NONE) || !reader.ReadString(name))
    {
      CPersistent::ReadMember(reader, key);
      return;
    }
    if (const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnology(name))
      m_Technologies.push_back(technology);
    else
      KLOG(LOG_ERROR) << "Unknown technology " << name << " read. Please confirm at line " << reader.GetLine()
                      << " of the file " << reader.GetFileName() << std::endl;
  }

  std::vector<const CTechnology*> m_Technologies;
};
} // namespace

// The technology lookup comes first, so a technology whose key equals one of the two keywords wins
// over the keyword.
void CTechnologyStatus::ReadMember(ScriptReader& reader, int32_t key)
{
  const CString name(reader.GetKeyToken().GetText());
  const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnology(name);
  if (technology == nullptr && key == KEYWORD_RESEARCH && reader.HasUnreadBlock())
  {
    CResearchList list;
    reader.ReadObject(list);
    m_BeingResearched = std::move(list.m_Technologies);
    return;
  }
  if (technology == nullptr && key == KEYWORD_AI && reader.HasUnreadBlock())
  {
    CResearchAiOptions& options = CResearchAiOptions::Of(*this);
    // The options are written only where they differ from a new country's, so old values are
    // cleared before the block is read.
    options.Reset();
    reader.ReadObject(options);
    return;
  }
  if (technology == nullptr)
  {
    KLOG(LOG_ERROR) << "Unknown technology " << name << " read. Please confirm at line " << reader.GetLine()
                    << " of the file " << reader.GetFileName() << std::endl;
    // The block of an unknown technology has to be consumed, or its numbers would be read as
    // members of this object.
    if (reader.HasUnreadBlock())
      reader.SkipBlockTokens();
    return;
  }
  if (reader.GetEqualsToken().IsType(TOKEN_NONE))
  {
    CPersistent::ReadMember(reader, key);
    return;
  }
  const int32_t index = technology->GetIndex();
  if (!reader.HasUnreadBlock())
  {
    // The older form, key = level.
    int32_t level = 0;
    if (reader.ReadInt(level, 0, INT32_MAX))
      SetLevel(index, level);
    return;
  }
  // Values missing from the block are stored as 0, replacing what the technology had. Nothing is
  // derived yet.
  CLevelEntry entry;
  reader.ReadObject(entry);
  SetLevel(index, entry.m_Level);
  SetProgress(index, entry.m_Values[0]);
  SetCostBasis(index, entry.m_Values[1]);
  SetTimeFactor(index, entry.m_Values[2]);
}

// ReadMember stores bare levels, so the flags, sums and statistics are built once here, after the
// whole block.
void CTechnologyStatus::AfterRead() { RecalculateAll(); }

// --- Lua ---

namespace
{
// Names, signatures and help texts of the Lua face. CanResearch here is the level test of this
// class, not the fuller check of CTechnology.
constexpr SLuaMember STATUS_MEMBERS[] = {
    {"IsEconomyBuildingAvailable", "(CEconomyBuildingTemplate) -> boolean", "the country may build the template"},
    {"IsBuildingAvailable", "(CBuilding) -> boolean", "the country may build the building type"},
    {"IsSubUnitAvailable", "(integer) -> boolean", "the country may build the unit type of that index"},
    {"IsUnitAvailable", "(CSubUnitDefinition) -> boolean", "the country may build the unit type"},
    {"GetCost", "(CTechnology, integer) -> CFixedPoint", "the cost basis of the next level; the integer is ignored"},
    {"GetLevel", "(CTechnology) -> integer", "the level reached"},
    {"CanResearch", "(CTechnology) -> boolean", "the level test: a further level remains"},
};
} // namespace

const SLuaClass& GetTechnologyStatusLuaClass()
{
  // Built on the first call and kept for the program's lifetime, so the returned reference stays
  // valid.
  static const SLuaClass face{"CTechnologyStatus", STATUS_MEMBERS, std::size(STATUS_MEMBERS)};
  return face;
}
