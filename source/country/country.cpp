#include "country/country.h"

#include "country/constructionbudget.h"
#include "country/corebuildingtotals.h"
#include "country/economysettings.h"
#include "country/infrastructurequeues.h"
#include "country/provinceorder.h"
#include "country/spycardsave.h"
#include "country/publicsector.h"
#include "country/supportedideology.h"

#include "combat/combat.h"
#include "config/directorysettings.h"
#include "config/rule.h"
#include "core/exception.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/relationties.h"
#include "economy/construction.h"
#include "ingame/ingameidler.h"
#include "files/safename.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "nuclear/doomsdayclock.h"
#include "nuclear/nuclearforces.h"
#include "nuclear/nuclearstrikes.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"
#include "text/localisedtext.h"
#include "types/countrytaglist.h"
#include "types/graphicalculturetype.h"
#include "unit/deployment.h"
#include "unit/rostersleep.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

namespace
{

// Both tags "---" and "XXX" stand for index 0 in the data.
bool IsNullCountryText(const char* text)
{
  return std::strcmp(text, "---") == 0 || EqualsAsciiCaseFolded(text, "XXX");
}

// Every line of a relation about to be written: each is an object of its own, apart from the others.
void AskForRelation(const CDiplomacyStatus* relation) { PrefetchBytesForWrite(relation, sizeof(CDiplomacyStatus)); }

// The three letters folded to one case, for the hash and the comparison alike. Capitals and digits, nearly every
// letter of a tag, fold to themselves without the call: a save's countries look up every other by tag.
unsigned char FoldLetter(char c)
{
  const auto letter = static_cast<unsigned char>(c);
  if ((letter >= 'A' && letter <= 'Z') || (letter >= '0' && letter <= '9'))
    return letter;
  return ToUpperCp1252(letter);
}

// What a plain value such as a file name reads as; false (reported) for a block or a list element.
bool ReadPlainText(ScriptReader& reader, CString& out)
{
  if (reader.HasUnreadBlock() || reader.GetEqualsToken().IsType(TOKEN_NONE))
    return reader.ReportMalformed();
  return reader.ReadString(out);
}

CString LocalisedOrKey(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

constexpr CFixedPoint START_NEUTRALITY = CFixedPoint(50);

// The pools the save carries by name, in the order they are written after "pool".
struct SPoolKey
{
  int32_t key;
  ECountryPool pool;
};
constexpr SPoolKey WRITTEN_FLOWS[] = {
    {KEYWORD_HOME, POOL_HOME},
    {KEYWORD_USAGE, POOL_USAGE},
    {KEYWORD_TO, POOL_TO},
    {KEYWORD_BACK, POOL_BACK},
    {KEYWORD_CONVOYED_OUT, POOL_CONVOYED_OUT},
    {KEYWORD_TRADED_FOR, POOL_TRADED_FOR},
    {KEYWORD_TRADED_FOR_SANS_ALLIED, POOL_TRADED_FOR_SANS_ALLIED},
    {KEYWORD_TRADED_AWAY, POOL_TRADED_AWAY},
    {KEYWORD_TRADED_AWAY_SANS_ALLIED, POOL_TRADED_AWAY_SANS_ALLIED},
};
// The rest of the day's pools the sums of a day read, written only when they hold something: a game saved
// between two days shows and spends the day's figures once loaded, as the running one does.
constexpr SPoolKey WRITTEN_DAY_POOLS[] = {
    {KEYWORD_CONVOYED_IN, POOL_CONVOYED_IN},       {KEYWORD_CONVERTED_IN, POOL_CONVERTED_IN},
    {KEYWORD_CONVERTED_OUT, POOL_CONVERTED_OUT},   {KEYWORD_FROM_PUPPETS, POOL_FROM_PUPPETS},
    {KEYWORD_SENT_TO_MASTER, POOL_SENT_TO_MASTER}, {KEYWORD_FROM_EXILES, POOL_FROM_EXILES},
    {KEYWORD_BOUGHT, POOL_BOUGHT},                 {KEYWORD_CONVOY_LEASING, POOL_CONVOY_LEASING},
    {KEYWORD_REPAID_AWAY, POOL_REPAID_AWAY},       {KEYWORD_DEBT_INCOME, POOL_DEBT_INCREASE},
};
constexpr int32_t BATTLE_KEYS[] = {KEYWORD_LAND_BATTLES_FOUGHT, KEYWORD_AIR_BATTLES_FOUGHT,
                                   KEYWORD_NAVAL_BATTLES_FOUGHT};
constexpr int32_t AUTOMATION_KEYS[] = {KEYWORD_AUTO_MAINTAIN_CONVOY, KEYWORD_AUTO_SUPPLY_CONVOY,
                                       KEYWORD_AUTO_RESOURCE_CONVOY, KEYWORD_AUTO_ASSIGN_LEADERS};

void WriteBalanceWindow(ScriptWriter& writer, int32_t key, const SBalanceWindow& window)
{
  writer.WriteKey(key);
  writer.BeginBlock();
  writer.WriteElement(window.minimum);
  writer.WriteElement(window.maximum);
  writer.WriteElement(window.average);
  writer.EndBlock();
}

void ReadBalanceWindow(ScriptReader& reader, SBalanceWindow& window)
{
  ReadListElements(reader, [&window](ScriptReader& in, int32_t at)
  {
    CFixedPoint* const slots[] = {&window.minimum, &window.maximum, &window.average};
    if (at >= 3)
      in.ReportMalformed();
    else
      in.ReadFixedPoint(*slots[at]);
  });
}
} // namespace

// --- Tags: what the country table answers for them ---

CCountryTag CCountryTag::Find(const char* letters) { return CCountryDataBase::GetInstance()->GetCountryByTag(letters); }

CString CCountryTag::GetName() const { return CCountryDataBase::GetInstance()->GetCountryName(m_Index); }

CString CCountryTag::GetAdjective() const { return CCountryDataBase::GetInstance()->GetCountryAdjective(m_Index); }

// --- Relations ---

bool CCountryList::IsEnemy(const CCountryTag& tag) const
{
  const CCountry* country = tag.GetCountry();
  if (country == nullptr)
    return false;
  for (const CCountryTag& element : *this)
    if (country->IsEnemy(element))
      return true;
  return false;
}

// --- Countries ---

CCountry::CCountry(const CCountryTag& tag)
    : m_Tag(tag), m_Strategy(tag), m_SpyNameFile("english"),
      m_TechnologySharers(static_cast<size_t>(CTechnologyDataBase::GetInstance()->GetCategoryCount()), NULL_COUNTRY_TAG),
      m_StrategicWarfare(tag), m_HardStrategy(tag), m_EventStrategy(tag),
      m_InfrastructureQueues(std::make_unique<CInfrastructureQueues>())
{
  CreateRecords();
  Reset();
}

void CCountry::SetTechGoal(int32_t technology, int32_t priority)
{
  for (auto& goal : m_TechGoals)
    if (goal.first == technology)
    {
      goal.second = priority;
      return;
    }
  m_TechGoals.emplace_back(technology, priority);
}

void CCountry::ShareTechnology(int32_t category, CCountry& receiver)
{
  if (category < 0 || static_cast<size_t>(category) >= receiver.m_TechnologySharers.size())
    return;
  m_TechnologiesSharedOut.push_back({receiver.m_Tag, category});
  const CCountryTag previous = receiver.m_TechnologySharers[static_cast<size_t>(category)];
  if (previous.GetIndex() > 0)
    if (CCountry* sharer = previous.GetCountry())
      sharer->WithdrawSharedTechnologies(receiver);
  receiver.m_TechnologySharers[static_cast<size_t>(category)] = m_Tag;
}

void CCountry::WithdrawSharedTechnologies(CCountry& receiver)
{
  for (;;)
  {
    const auto found = std::find_if(m_TechnologiesSharedOut.begin(), m_TechnologiesSharedOut.end(),
                                     [&receiver](const STechnologyShare& share)
                                     { return share.receiver.GetIndex() == receiver.m_Tag.GetIndex(); });
    if (found == m_TechnologiesSharedOut.end())
      return;
    const size_t category = static_cast<size_t>(found->category);
    m_TechnologiesSharedOut.erase(found);
    if (category >= receiver.m_TechnologySharers.size() ||
        receiver.m_TechnologySharers[category].GetIndex() != m_Tag.GetIndex())
      return;
    receiver.m_TechnologySharers[category] = NULL_COUNTRY_TAG;
  }
}

CCountry::~CCountry()
{
  ClearPendingActions();
  if (m_NuclearForces != nullptr)
    ForgetNuclearStrikes(*m_NuclearForces);
  // The units are the game state's to delete; the production queue is the country's own.
  for (CConstruction* construction : m_Constructions)
    delete construction;
}

void CCountry::ReadFile(ScriptReader& reader)
{
  const int32_t errors = reader.GetTotalErrorCount();
  CPersistent::ReadFile(reader);
  // The base completes a block read without errors only; a country is completed whatever its block held.
  if (reader.GetTotalErrorCount() != errors || reader.IsBad())
    AfterRead();
}

void CCountry::AfterRead()
{
  RestoreUnitOrder();
  EnsureGraphicalCulture();
  m_Technology->AfterRead();
  if (m_Ideology->IsValid())
  {
    m_Popularity.Normalize();
    m_Organization.Normalize();
  }
}

void CCountry::EnsureGraphicalCulture()
{
  if (m_GraphicalCulture != nullptr)
    return;
  m_GraphicalCulture = &CGraphicalCultureType::GetGeneric();
  KLOG(LOG_ERROR) << "No gfxculturetype set for " << m_Tag.GetTag() << std::endl;
}

int32_t* CCountry::AddAreaKey(CList<int32_t>& keys, int32_t key)
{
  for (auto it = keys.begin(); it != keys.end(); ++it)
    if (*it == key)
      return &*it;
  return &keys.Append(key)->value;
}

void CCountry::RebuildSavedTemplates()
{
  m_SavedTemplates.clear();
  for (const auto& definition : m_DefaultTemplates)
    m_SavedTemplates.push_back(std::make_unique<CDivisionTemplate>(*definition));
  while (m_SavedTemplates.size() < static_cast<size_t>(MIN_SAVED_TEMPLATES))
    m_SavedTemplates.push_back(std::make_unique<CDivisionTemplate>(
        CString("PW_TEMPLATE_") + CString(static_cast<int32_t>(m_SavedTemplates.size()))));
}

void CCountry::ReadTemplateSet(std::vector<std::unique_ptr<CDivisionTemplate>>& target, ScriptReader& reader)
{
  ReadBlockMembers(reader, [&target](ScriptReader& in, const ScriptToken& name)
  {
    // A name without "=" and a block would make the reader take whatever follows as the template.
    if (in.GetEqualsToken().IsType(TOKEN_NONE) || !in.HasUnreadBlock())
    {
      in.ReportMalformed();
      return;
    }
    auto divisionTemplate = std::make_unique<CDivisionTemplate>(name.GetString());
    in.ReadObject(*divisionTemplate);
    target.push_back(std::move(divisionTemplate));
  });
}

void CCountry::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_DEFCON, m_Defcon);
  writer.WriteMember(KEYWORD_DOOMSDAY_CLOCK, CDoomsdayClock::Get());
  writer.WriteMember(KEYWORD_FLAGS, static_cast<const CPersistent&>(m_Flags));
  writer.WriteMember(KEYWORD_VARIABLES, static_cast<const CPersistent&>(m_Variables));
  writer.WriteMember(KEYWORD_CAPITAL, m_CapitalId);
  writer.WriteMember(KEYWORD_ACTING_CAPITAL, m_ActingCapital);
  if (m_GovernmentInExile)
    writer.WriteMember(KEYWORD_GOVERNMENT_IN_EXILE, true);
  // Else a loaded game would let the country surrender, and its enemies answer it, once more.
  if (m_Surrendered)
    writer.WriteMember(KEYWORD_SURRENDERED, true);
  writer.WriteMember(KEYWORD_STRATEGIC_WARFARE, m_StrategicWarfare);
  writer.WriteMember(KEYWORD_POOL, GetPool(POOL_STOCKPILE));
  for (const SPoolKey& flow : WRITTEN_FLOWS)
    writer.WriteMember(flow.key, GetPool(flow.pool));
  for (const SPoolKey& flow : WRITTEN_DAY_POOLS)
    if (GetPool(flow.pool).HasAny())
      writer.WriteMember(flow.key, GetPool(flow.pool));
  for (size_t kind = 0; kind < m_BattlesFought.size(); ++kind)
    if (m_BattlesFought[kind] > 0)
      writer.WriteMember(BATTLE_KEYS[kind], m_BattlesFought[kind]);
  writer.WriteMember(KEYWORD_TECHNOLOGY, *m_Technology);
  writer.WriteMember(KEYWORD_PRESTIGE, m_Prestige);
  const CTechnologyDataBase* technologies = CTechnologyDataBase::GetInstance();
  if (!m_Research.empty())
  {
    writer.WriteKey(KEYWORD_RESEARCH);
    writer.BeginBlock();
    for (const auto& [index, progress] : m_Research)
      if (const CTechnology* technology = technologies->GetTechnologyByIndex(index))
        writer.WriteNamedInt(technology->GetKey(), progress);
    writer.EndBlock();
  }
  if (!m_TechGoals.empty())
  {
    writer.WriteKey(KEYWORD_TECH_GOALS);
    writer.BeginBlock();
    for (const auto& [index, priority] : m_TechGoals)
      if (const CTechnology* technology = technologies->GetTechnologyByIndex(index))
        writer.WriteNamedInt(technology->GetKey(), priority);
    writer.EndBlock();
  }
  writer.WriteMember(KEYWORD_LAST_ELECTION, m_LastElection);
  writer.WriteMember(KEYWORD_ELECTION, !m_NoElection);
  for (const auto& entry : m_RemoveFow)
    writer.WriteMember(KEYWORD_REMOVE_FOW, *entry);
  // "radar_level" = { the radar provinces in the order they came }: the modifier update of a loaded game then
  // only adds and removes, as in the running one.
  if (!m_RadarProvinces.IsEmpty())
  {
    std::vector<int32_t> radar;
    for (const int32_t id : m_RadarProvinces)
      radar.push_back(id);
    WriteIntegerList(writer, KEYWORD_RADAR_LEVEL, radar);
  }
  if (m_LastRebelAcceptance.GetYear() > 1)
    writer.WriteMember(KEYWORD_LAST_REBEL_ACCEPTANCE, m_LastRebelAcceptance);
  writer.WriteMember(KEYWORD_WAR_EXHAUSTION, m_WarExhaustion);
  writer.WriteMember(KEYWORD_DIPLO_INFLUENCE, m_DiploInfluence);
  writer.WriteMember(KEYWORD_SPIESCAUGHT, m_SpiesCaught);
  WriteDistribution(writer);
  writer.WriteMember(KEYWORD_ORGANIZATION, m_Organization);
  writer.WriteMember(KEYWORD_POPULARITY, m_Popularity);
  // The outlaw lock: an outlawed party allows no other until a recall or the next election.
  if (m_ElectionFlags[1])
    writer.WriteMember(KEYWORD_OUTLAW_PARTY, true);
  writer.WriteMember(KEYWORD_NEUTRALITY, m_Neutrality);
  writer.WriteMember(KEYWORD_OFFICERS, m_Officers);
  // The ratio of the last hourly count, which the units' organisation regain reads before the next count: a loaded
  // game's first hour regains as the saved game's would.
  if (m_OfficerRatio != CFixedPoint::One())
    writer.WriteMember(KEYWORD_OFFICERS_RATIO, m_OfficerRatio);
  WritePolitics(writer);
  writer.WriteMember(KEYWORD_IDEOLOGY, m_Ideology->GetKey());
  WriteTimedModifiers(writer);
  writer.WriteMember(KEYWORD_MANPOWER, m_Manpower);
  writer.WriteMember(KEYWORD_NUKES, m_Nukes);
  writer.WriteMember(KEYWORD_PRODUCTION_TAX, m_GDP->GetTaxRate(CCountryGDP::PRODUCTION));
  writer.WriteMember(KEYWORD_SERVICES_TAX, m_GDP->GetTaxRate(CCountryGDP::SERVICES));
  writer.WriteMember(KEYWORD_CONSUMPTION_TAX, m_GDP->GetTaxRate(CCountryGDP::CONSUMPTION));
  writer.WriteMember(KEYWORD_EXTRA_INCOME, m_GDP->GetExtraIncome());
  m_GDP->WriteBases(writer);
  WriteEconomySettings(writer, *this);
  WriteProvinceOrder(writer, *this);
  // What the sliders spend on a loaded game's first day, as on the running game's.
  if (m_AvailableBudget != CFixedPoint())
    writer.WriteMember(KEYWORD_AVAILABLE_BUDGET, m_AvailableBudget);
  writer.WriteMember(KEYWORD_UPKEEP, m_Upkeep);
  // The day's sum stands until the next day's: a loaded game shows and reads the same.
  if (m_TotalPopulation != 0)
    writer.WriteMember(KEYWORD_TOTAL_POPULATION, m_TotalPopulation);
  writer.WriteMember(KEYWORD_NATIONAL_STOCKPILE, GetPool(POOL_NATIONAL_STOCKPILE));
  WriteConstructions(writer);
  for (size_t index = 0; index < m_Automation.size(); ++index)
    writer.WriteMember(AUTOMATION_KEYS[index], m_Automation[index]);
  WriteActiveLeaders(writer);
  WriteUnits(writer);
  WriteUnitOrder(writer);
  WriteSleepingUnits(writer, m_UnitRoster);
  WriteDeployments(writer);
  m_UnitNames.Write(writer);
  WriteRelations(writer);
  WriteDiplomaticActions(writer);
  WriteMinisterIds(writer);
  writer.WriteKey(KEYWORD_SAVED_TEMPLATES);
  writer.BeginBlock();
  for (const auto& divisionTemplate : m_SavedTemplates)
    writer.WriteNamedObject(divisionTemplate->GetName(), *divisionTemplate);
  writer.EndBlock();
  if (m_ActiveMission.IsActive())
    writer.WriteMember(KEYWORD_ACTIVE_MISSION, m_ActiveMission);
  writer.WriteMember(KEYWORD_LAST_MISSION_CANCEL, m_LastMissionCancel);
  if (!m_LastMission.IsEmpty() && m_LastMission != "no_mission")
    writer.WriteMember(KEYWORD_LAST_MISSION, m_LastMission);
  // Beside the last mission, the one a cancel keeps out of the choice for five years.
  if (!m_MissionText.IsEmpty())
    writer.WriteMember(KEYWORD_TEXT, m_MissionText);
  writer.WriteMember(KEYWORD_AI_HARD_STRATEGY, m_HardStrategy);
  writer.WriteMember(KEYWORD_AI_EVENT_STRATEGY, m_EventStrategy);
  writer.WriteMember(KEYWORD_AI, m_Strategy);
  WriteSliderLocks(writer);
  if (!m_HistoricalFriends.IsEmpty())
    WriteCountryTagList(writer, KEYWORD_HISTORICAL_FRIENDS, m_HistoricalFriends);
  if (m_Mobilize)
    writer.WriteMember(KEYWORD_MOBILIZE, true);
  writer.WriteMember(KEYWORD_ALIGNMENT, m_Alignment);
  writer.WriteMember(KEYWORD_DISSENT, m_Dissent);
  writer.WriteMember(KEYWORD_NATIONAL_UNITY, m_NationalUnity);
  writer.WriteMember(KEYWORD_ESCORTS, m_Escorts);
  writer.WriteMember(KEYWORD_CONVOYS, m_Convoys);
  for (const std::unique_ptr<CConvoy>& convoy : m_ConvoyList)
    writer.WriteMember(KEYWORD_CONVOY, *convoy);
  if (!m_SpyPresence.empty())
  {
    std::vector<int32_t> priorities;
    std::vector<int32_t> missions;
    for (const CSpyPresence& presence : m_SpyPresence)
    {
      priorities.push_back(presence.GetPriority());
      missions.push_back(presence.GetMission());
    }
    WriteIntegerList(writer, KEYWORD_SPY_PRIORITY, priorities);
    writer.WriteKey(KEYWORD_SPY_ALLOCATION);
    writer.BeginBlock();
    for (const CSpyPresence& presence : m_SpyPresence)
      writer.WriteElement(presence.GetLevel());
    writer.EndBlock();
    writer.WriteKey(KEYWORD_SPY_DATE);
    writer.BeginBlock();
    for (const CSpyPresence& presence : m_SpyPresence)
    {
      writer.WriteIndent();
      writer.Write(presence.GetLastMissionChangeDate().ToText());
    }
    writer.EndBlock();
    WriteIntegerList(writer, KEYWORD_SPY_MISSION, missions);
  }
  writer.WriteMember(KEYWORD_SPYNAMEFILE, m_SpyNameFile);
  WriteCountryCards(writer, *this);
  if (const CIdeology* supported = GetSupportedIdeology(m_Tag.GetIndex()))
    writer.WriteMember(KEYWORD_RANDOM_PARTY_SUPPORT, supported->GetKey());
  if (const CFixedPoint share = GetPublicSector(m_Tag.GetIndex()); share.GetRaw() != 0)
    writer.WriteMember(KEYWORD_PUBLIC_SECTOR, share);
  if (m_SliderRequest != 0)
    writer.WriteMember(KEYWORD_ECONOMY_SLIDER_PRIORITY, m_SliderRequest);
  std::vector<int32_t> shares;
  for (size_t category = 0; category < m_TechnologySharers.size(); ++category)
    if (m_TechnologySharers[category].GetIndex() > 0)
    {
      shares.push_back(m_TechnologySharers[category].GetIndex());
      shares.push_back(static_cast<int32_t>(category));
    }
  if (!shares.empty())
    WriteIntegerList(writer, KEYWORD_SHARED_TECHNOLOGIES, shares);
  if (m_NuclearForces->HasHistoryToWrite() || HasNuclearStrikesToWrite(*m_NuclearForces))
  {
    writer.WriteKey(KEYWORD_NUCLEAR_HISTORY);
    writer.BeginBlock();
    m_NuclearForces->WriteMembers(writer);
    writer.EndBlock();
  }
  // The last monthly rating's figures, which the faction's lead, the organisations' vetoes and the AI read until the
  // next month's.
  if (m_MajorSet)
    writer.WriteMember(KEYWORD_MAJOR, m_Major);
  if (m_MajorRank != 0)
    writer.WriteMember(KEYWORD_RANK, m_MajorRank);
  if (m_EconomyRating != CFixedPoint())
    writer.WriteMember(KEYWORD_ECONOMY_RATING, m_EconomyRating);
  if (m_MilitaryRating != CFixedPoint())
    writer.WriteMember(KEYWORD_MILITARY_RATING, m_MilitaryRating);
  if (m_DiplomacyRating != CFixedPoint())
    writer.WriteMember(KEYWORD_DIPLOMACY_RATING, m_DiplomacyRating);
  if (std::any_of(m_MajorRating.begin(), m_MajorRating.end(), [](CFixedPoint part) { return part != CFixedPoint(); }))
    writer.WriteFixedPointList(KEYWORD_MAJOR_RATING, m_MajorRating.data(), m_MajorRating.size());
  if (!m_ProgressHistory.empty())
    WriteProgressHistory(writer);
  if (!m_CountryLoss.empty())
    WriteCountryLoss(writer);
  // What the daily update carries from one day to the next, so that a loaded game goes on as it would have.
  if (m_SlidersInitialised)
    writer.WriteMember(KEYWORD_SLIDERS_INITIALISED, true);
  if (!m_SkipNextUpkeep)
    writer.WriteMember(KEYWORD_SKIP_NEXT_UPKEEP, false);
  if (m_NextAlignmentDrift != CTorDate())
    writer.WriteMember(KEYWORD_NEXT_ALIGNMENT_DRIFT, m_NextAlignmentDrift);
  if (m_CarriedDayCosts != 0)
    writer.WriteMember(KEYWORD_CARRIED_DAY_COSTS, m_CarriedDayCosts);
  if (m_SupplyBalance != SBalanceWindow())
    WriteBalanceWindow(writer, KEYWORD_SUPPLY_BALANCE_WINDOW, m_SupplyBalance);
  if (m_MoneyBalance != SBalanceWindow())
    WriteBalanceWindow(writer, KEYWORD_MONEY_BALANCE_WINDOW, m_MoneyBalance);
  if (m_DriftIdeology->IsValid())
    writer.WriteMember(KEYWORD_DRIFT_IDEOLOGY, m_DriftIdeology->GetKey());
  WritePendingLeaders(writer);
  CConstructionBudget::Write(writer, m_Tag.GetIndex());
  m_InfrastructureQueues->Write(writer);
  CInfrastructureQueues::WriteWorked(writer, m_InfrastructureWorked);
  m_EventCandidates.Write(writer);
  // Recorded and read changes: the historical capital and what play recorded are read from them later.
  if (!m_History.GetEntries().empty())
    writer.WriteMember(KEYWORD_HISTORY, static_cast<const CPersistent&>(m_History));
}

namespace
{
// The averaged counters of one written loss entry, one number per line.
class CLossValues : public CPersistent
{
public:
  explicit CLossValues(const std::array<int32_t, SLossRecord::COUNTER_COUNT>& values) : m_Values(values) {}
  void WriteMembers(ScriptWriter& writer) const override
  {
    for (const int32_t value : m_Values)
      writer.WriteElement(value);
  }

private:
  std::array<int32_t, SLossRecord::COUNTER_COUNT> m_Values;
};
} // namespace

void CCountry::WriteCountryLoss(ScriptWriter& writer) const
{
  // Months of past years are written as one averaged entry per year when the game's rule asks for it; the
  // record itself stays as it is.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const bool compress = state == nullptr || state->GetGamePlaySettings().IsStatisticsCompression();
  const int32_t currentYear = state != nullptr ? state->GetCurrentDate().GetYear() : 0;
  struct SSum
  {
    std::array<int64_t, SLossRecord::COUNTER_COUNT> sums{};
    int64_t count = 0;
  };
  std::map<int32_t, SSum> merged;
  for (const auto& [period, record] : m_CountryLoss)
  {
    const int32_t year = period / 100;
    SSum& sum = merged[compress && year < currentYear ? year * 100 : period];
    for (size_t i = 0; i < sum.sums.size(); ++i)
      sum.sums[i] += record.counters[i];
    ++sum.count;
  }
  writer.WriteKey(KEYWORD_COUNTRYLOSS);
  writer.BeginBlock();
  for (const auto& [period, sum] : merged)
  {
    std::array<int32_t, SLossRecord::COUNTER_COUNT> values{};
    for (size_t i = 0; i < values.size(); ++i)
      values[i] = static_cast<int32_t>(sum.sums[i] / std::max<int64_t>(sum.count, 1));
    writer.WriteNamedObject(CString(period), CLossValues(values));
  }
  writer.EndBlock();
}

void CCountry::RecordCombatLosses(CCombat& combat)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CTorDate today = state != nullptr ? state->GetCurrentDate() : CTorDate();
  const int32_t period = today.GetYear() * 100 + today.GetMonthOfYear();
  auto month = m_CountryLoss.find(period);
  if (month == m_CountryLoss.end())
    month = m_CountryLoss.emplace(period, SLossRecord{{}, today}).first;
  const CGreatBattle& battle = combat.GetLossRecord(GetCountryTag().GetIndex());
  month->second.Add(battle.ToLossRecord());
  KillRandomManpowerPops(CFixedPoint::FromRaw(battle.GetManpowerLost()));
}

void CCountry::ReadCountryLoss(ScriptReader& reader)
{
  ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken& name)
  {
    if (in.GetEqualsToken().IsType(TOKEN_NONE) || !in.HasUnreadBlock())
    {
      in.ReportMalformed();
      return;
    }
    // The name token is the reader's own and changes while the values are read.
    const std::string key = name.GetText();
    std::vector<int32_t> values;
    ReadIntegerList(in, values);
    const char* text = key.c_str();
    const char* end = text + key.size();
    int32_t period = 0;
    const auto [stop, error] = std::from_chars(text, end, period);
    if (error != std::errc() || stop != end)
    {
      KLOG(LOG_ERROR) << "Bad loss period ==>'" << text << "'<==  in " << in.GetFileName() << " # " << in.GetLine()
                      << std::endl;
      return;
    }
    // Numbers past the five counters are passed over; what is read adds to a record already there.
    SLossRecord record;
    for (size_t i = 0; i < record.counters.size() && i < values.size(); ++i)
      record.counters[i] = values[i];
    m_CountryLoss[period].Add(record);
  });
}

void CCountry::ReadMember(ScriptReader& reader, int32_t key)
{
  if (ReadRecordMember(reader, key) || ReadTimedModifier(reader, key))
    return;
  for (const auto& table : {std::span<const SPoolKey>(WRITTEN_FLOWS), std::span<const SPoolKey>(WRITTEN_DAY_POOLS)})
    for (const SPoolKey& flow : table)
      if (key == flow.key)
      {
        reader.ReadObject(GetPool(flow.pool));
        return;
      }
  for (size_t kind = 0; kind < m_BattlesFought.size(); ++kind)
    if (key == BATTLE_KEYS[kind])
    {
      reader.ReadInt(m_BattlesFought[kind], 0, INT32_MAX);
      return;
    }
  for (size_t index = 0; index < m_Automation.size(); ++index)
    if (key == AUTOMATION_KEYS[index])
    {
      reader.ReadBool(m_Automation[index]);
      return;
    }
  switch (key)
  {
  case KEYWORD_COLOR:
  {
    const bool block = reader.HasUnreadBlock();
    reader.ReadObject(m_Color);
    m_HasColor = m_HasColor || block;
    if (block)
      m_Colors[0] = m_Color;
    return;
  }
  case KEYWORD_COLOR2:
  {
    CColor color;
    reader.ReadObject(color);
    m_Colors[1] = color;
    return;
  }
  case KEYWORD_DEFCON:
  {
    int32_t value = 0;
    if (reader.ReadInt(value))
    {
      reader.CheckRange(value, 0, 5);
      m_Defcon = std::clamp(value, 0, 5);
    }
    return;
  }
  case KEYWORD_DOOMSDAY_CLOCK:
  {
    int32_t value = 0;
    if (reader.ReadInt(value))
      CDoomsdayClock::Set(value);
    return;
  }
  case KEYWORD_FLAGS: reader.ReadObject(m_Flags); return;
  case KEYWORD_HISTORY: reader.ReadObject(m_History); return;
  case KEYWORD_VARIABLES: reader.ReadObject(m_Variables); return;
  case KEYWORD_CAPITAL: reader.ReadInt(m_CapitalId, 0, INT32_MAX); return;
  case KEYWORD_ACTING_CAPITAL: reader.ReadInt(m_ActingCapital, 0, INT32_MAX); return;
  case KEYWORD_GOVERNMENT_IN_EXILE: reader.ReadBool(m_GovernmentInExile); return;
  case KEYWORD_SURRENDERED: reader.ReadBool(m_Surrendered); return;
  case KEYWORD_POOL: reader.ReadObject(GetPool(POOL_STOCKPILE)); return;
  case KEYWORD_NATIONAL_STOCKPILE: reader.ReadObject(GetPool(POOL_NATIONAL_STOCKPILE)); return;
  case KEYWORD_PRESTIGE: reader.ReadFixedPoint(m_Prestige); return;
  case KEYWORD_LAST_ELECTION: reader.ReadDate(m_LastElection); return;
  case KEYWORD_LAST_REBEL_ACCEPTANCE: reader.ReadDate(m_LastRebelAcceptance); return;
  case KEYWORD_LAST_MISSION_CANCEL: reader.ReadDate(m_LastMissionCancel); return;
  case KEYWORD_ELECTION:
  {
    bool election = true;
    if (reader.ReadBool(election))
      m_NoElection = !election;
    return;
  }
  case KEYWORD_WAR_EXHAUSTION: reader.ReadFixedPoint(m_WarExhaustion); return;
  case KEYWORD_DIPLO_INFLUENCE: reader.ReadFixedPoint(m_DiploInfluence); return;
  case KEYWORD_SPIESCAUGHT: reader.ReadInt(m_SpiesCaught, 0, INT32_MAX); return;
  case KEYWORD_DEFAULT_POPULATION_TEMPLATE: reader.ReadInt(m_DefaultPopulationTemplate); return;
  case KEYWORD_NEUTRALITY: reader.ReadFixedPoint(m_Neutrality); return;
  case KEYWORD_OFFICERS: reader.ReadFixedPoint(m_Officers); return;
  case KEYWORD_OFFICERS_RATIO: reader.ReadFixedPoint(m_OfficerRatio); return;
  case KEYWORD_MANPOWER:
    if (reader.ReadFixedPoint(m_Manpower))
      m_ExtraManpower = m_Manpower;
    return;
  case KEYWORD_NUKES: reader.ReadFixedPoint(m_Nukes); return;
  case KEYWORD_UPKEEP: reader.ReadFixedPoint(m_Upkeep); return;
  case KEYWORD_TOTAL_POPULATION: reader.ReadInt(m_TotalPopulation, 0, INT32_MAX); return;
  case KEYWORD_DISSENT:
  {
    // Reported with its line when outside 0 to 100.000, and kept within them as the setter keeps it.
    CFixedPoint value;
    if (reader.ReadFixedPoint(value))
    {
      reader.CheckRange(value.GetRaw(), 0, 100000);
      SetDissent(value);
    }
    return;
  }
  case KEYWORD_NATIONAL_UNITY: reader.ReadFixedPoint(m_NationalUnity); return;
  case KEYWORD_MOBILIZE: reader.ReadBool(m_Mobilize); return;
  case KEYWORD_ESCORTS: reader.ReadInt(m_Escorts, 0, INT32_MAX); return;
  case KEYWORD_CONVOYS: reader.ReadInt(m_Convoys, INT32_MIN, INT32_MAX); return;
  case KEYWORD_SPYNAMEFILE: reader.ReadString(m_SpyNameFile); return;
  case KEYWORD_COUNTRYLOSS: ReadCountryLoss(reader); return;
  case KEYWORD_REMOVE_FOW:
  {
    CCountryDate entry;
    reader.ReadObject(entry);
    AddRemoveFow(entry.GetId(), entry.GetDate());
    return;
  }
  case KEYWORD_RADAR_LEVEL:
  {
    std::vector<int32_t> radar;
    ReadIntegerList(reader, radar);
    m_RadarProvinces.RemoveAll();
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    for (const int32_t id : radar)
      if (state != nullptr && state->GetProvince(id) != nullptr && !m_RadarProvinces.Contains(id))
        m_RadarProvinces.Append(id);
      else
        reader.ReportMalformed();
    return;
  }
  case KEYWORD_GRAPHICAL_CULTURE:
  {
    // An unknown type is passed over without a message; AfterRead supplies one.
    CString name;
    if (reader.ReadString(name))
      if (const CGraphicalCultureType* culture = CGraphicalCultureType::Find(name.GetBuffer()))
        m_GraphicalCulture = culture;
    return;
  }
  case KEYWORD_LAST_MISSION: reader.ReadString(m_LastMission); return;
  case KEYWORD_TEXT: reader.ReadString(m_MissionText); return;
  case KEYWORD_ARMYGROUP:
  case KEYWORD_CORPS:
    return; // ignored: a block value is skipped whole by the caller
  case KEYWORD_SAVED_TEMPLATES:
    m_SavedTemplates.clear();
    ReadTemplateSet(m_SavedTemplates, reader);
    return;
  case KEYWORD_DEFAULT_TEMPLATES:
    ReadTemplateSet(m_DefaultTemplates, reader);
    RebuildSavedTemplates();
    return;
  case KEYWORD_MAJOR:
  {
    bool major = false;
    if (reader.ReadBool(major))
      SetMajor(major);
    return;
  }
  case KEYWORD_RANK: reader.ReadInt(m_MajorRank, 0, INT32_MAX); return;
  case KEYWORD_ECONOMY_RATING: reader.ReadFixedPoint(m_EconomyRating); return;
  case KEYWORD_MILITARY_RATING: reader.ReadFixedPoint(m_MilitaryRating); return;
  case KEYWORD_DIPLOMACY_RATING: reader.ReadFixedPoint(m_DiplomacyRating); return;
  case KEYWORD_MAJOR_RATING:
  {
    size_t part = 0;
    ReadListElements(reader, [this, &part](ScriptReader& in, int32_t)
    {
      CFixedPoint value;
      if (in.ReadFixedPoint(value) && part < m_MajorRating.size())
        m_MajorRating[part] = value;
      ++part;
    });
    return;
  }
  case KEYWORD_HISTORICAL_FRIENDS:
    m_HistoricalFriends.RemoveAll();
    ReadListElements(reader, [this](ScriptReader& in, int32_t)
    {
      CString text;
      if (!in.ReadString(text))
        return;
      // An unknown tag is left out rather than kept as no country.
      const CCountryTag friendTag = CCountryDataBase::GetInstance()->GetCountryByTag(text.GetBuffer());
      if (friendTag.IsValid() && friendTag.GetIndex() > 0)
        m_HistoricalFriends.Append(friendTag);
    });
    return;
  case KEYWORD_SPY_PRIORITY:
  case KEYWORD_SPY_MISSION:
  {
    const bool priority = key == KEYWORD_SPY_PRIORITY;
    ReadListElements(reader, [this, priority](ScriptReader& in, int32_t at)
    {
      if (static_cast<size_t>(at) >= m_SpyPresence.size())
      {
        in.ReportMalformed();
        return;
      }
      CSpyPresence& presence = m_SpyPresence[static_cast<size_t>(at)];
      int32_t value = 0;
      if (priority && in.ReadInt(value))
        presence.SetPriority(value);
      else if (!priority && in.ReadInt(value, 0, SPYMISSION_MAX - 1))
        presence.SetMission(static_cast<SpyMission>(value));
    });
    return;
  }
  case KEYWORD_RESEARCH:
  case KEYWORD_TECH_GOALS:
  {
    const bool research = key == KEYWORD_RESEARCH;
    ReadBlockMembers(reader, [this, research](ScriptReader& in, const ScriptToken& name)
    {
      // An unknown technology is skipped, never stored.
      const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnology(name.GetString());
      int32_t value = 0;
      if (technology == nullptr || in.GetEqualsToken().IsType(TOKEN_NONE) || in.HasUnreadBlock() ||
          !in.ReadInt(value))
        return;
      if (research)
        m_Research[technology->GetIndex()] = value;
      else
        SetTechGoal(technology->GetIndex(), value);
    });
    return;
  }
  case KEYWORD_SHARED_TECHNOLOGIES:
  {
    int32_t sharerIndex = 0;
    const int32_t countries = CCountryDataBase::GetInstance()->GetCountryCount();
    const int32_t categories = static_cast<int32_t>(m_TechnologySharers.size());
    ReadListElements(reader, [&](ScriptReader& in, int32_t at)
    {
      int32_t value = 0;
      if (at % 2 == 0)
      {
        sharerIndex = in.ReadInt(value, 1, countries - 1) ? value : 0;
        return;
      }
      if (!in.ReadInt(value, 0, categories - 1) || sharerIndex == 0)
        return;
      if (CCountry* sharer = CCountryDataBase::GetInstance()->GetCountry(sharerIndex))
        sharer->ShareTechnology(value, *this);
    });
    return;
  }
  case KEYWORD_SPY_ALLOCATION:
  case KEYWORD_SPY_DATE:
  {
    const bool allocation = key == KEYWORD_SPY_ALLOCATION;
    ReadListElements(reader, [this, allocation](ScriptReader& in, int32_t at)
    {
      if (static_cast<size_t>(at) >= m_SpyPresence.size())
      {
        in.ReportMalformed();
        return;
      }
      CSpyPresence& presence = m_SpyPresence[static_cast<size_t>(at)];
      CFixedPoint level;
      CTorDate date;
      if (allocation && in.ReadFixedPoint(level))
        presence.SetLevel(level);
      else if (!allocation && in.ReadDate(date))
        presence.SetLastMissionChangeDate(date);
    });
    return;
  }
  case KEYWORD_SLIDERS_INITIALISED: reader.ReadBool(m_SlidersInitialised); return;
  case KEYWORD_SKIP_NEXT_UPKEEP: reader.ReadBool(m_SkipNextUpkeep); return;
  case KEYWORD_NEXT_ALIGNMENT_DRIFT: reader.ReadDate(m_NextAlignmentDrift); return;
  case KEYWORD_CARRIED_DAY_COSTS: reader.ReadInt(m_CarriedDayCosts); return;
  case KEYWORD_SUPPLY_BALANCE_WINDOW: ReadBalanceWindow(reader, m_SupplyBalance); return;
  case KEYWORD_MONEY_BALANCE_WINDOW: ReadBalanceWindow(reader, m_MoneyBalance); return;
  default: ReadOtherMember(reader, key); return;
  }
}

void CCountry::ReadOtherMember(ScriptReader& reader, int32_t key)
{
  const char* text = reader.GetKeyToken().GetText();
  const CCountryTag other = std::strlen(text) == 3 ? CCountryDataBase::GetInstance()->GetCountryByTag(text) : CCountryTag();
  if (other.IsValid() && other.GetIndex() > 0 && static_cast<size_t>(other.GetIndex()) < m_Diplomacy.size())
  {
    // A save writes a country's relations in the order of the table, nearly all of them: the next one read is
    // most likely the next object, which lies apart from this one.
    if (const size_t next = static_cast<size_t>(other.GetIndex()) + 1; next < m_Diplomacy.size())
      AskForRelation(m_Diplomacy[next].get());
    reader.ReadObject(*m_Diplomacy[static_cast<size_t>(other.GetIndex())]);
    return;
  }
  if (ReadPoliticsMember(reader, key) || CConstructionBudget::Read(reader, m_Tag.GetIndex()) ||
      m_InfrastructureQueues->Read(reader) || CInfrastructureQueues::ReadWorked(reader, m_InfrastructureWorked))
    return;
  KLOG(LOG_ERROR) << "Unknown tag ==>'" << text << "'<==  in country file " << reader.GetFileName() << " # "
                  << reader.GetLine() << std::endl;
  CPersistent::ReadMember(reader, key);
}

const CColor& CCountry::GetColor(int32_t index) const
{
  static const CColor white;
  return index >= 0 && index < COLOR_COUNT ? m_Colors[static_cast<size_t>(index)] : white;
}

void CCountry::SetColor(int32_t index, const CColor& color)
{
  if (index >= 0 && index < COLOR_COUNT)
    m_Colors[static_cast<size_t>(index)] = color;
}

void CCountry::Reset()
{
  // The totals of core buildings name countries by index: counted again from the lists the reset leaves.
  CCoreBuildingTotals::Forget();
  m_DroppedRelation = CDiplomacyStatus();
  m_SelectCountryPending = false;
  m_Upkeep = CFixedPoint();
  m_AvailableBudget = CFixedPoint();
  m_TotalPopulation = 0;
  m_SlidersInitialised = false;
  m_DiploInfluence = CFixedPoint();
  m_CostToday = 0;
  m_CarriedDayCosts = 0;
  m_Oob = CString();
  m_SpiesCaught = 0;
  m_OfficerRatio = CFixedPoint::One();
  m_MajorRating = {};
  m_EconomyRating = CFixedPoint();
  m_MilitaryRating = CFixedPoint();
  m_Major = false;
  m_MajorSet = false;
  m_MajorRank = 0;
  ResetModifiers();
  RebuildSavedTemplates();
  m_SkipNextUpkeep = true;
  m_Officers = CFixedPoint();
  m_Mobilize = false;
  m_GovernmentInExile = false;
  ResetElections();
  m_Dissent = CFixedPoint();
  m_ActingCapital = 0;
  m_BattlesFought.fill(0);
  m_Nukes = CFixedPoint();
  m_DefaultTaxRate = CFixedPoint();
  m_Neutrality = START_NEUTRALITY;
  m_NextAlignmentDrift = CTorDate();
  m_StockTargets.fill(CFixedPoint());
  m_ManpowerInUnits = CFixedPoint();
  m_PooledSubUnitCounts.clear();
  m_ProductionSubUnitCounts.clear();
  m_DeployedSubUnitCounts.clear();
  m_DeployedCountsVersion = 0;
  m_TheatreSubUnitNeedCounts.clear();
  m_PoolManpowerNeed = CFixedPoint();
  m_QueueManpowerNeed = CFixedPoint();
  m_ProductionQueueFilled = false;
  m_AutoBalanceBudget = false;
  m_SliderRequest = 0;
  m_InfrastructureWorked.clear();
  m_InfrastructureQueues->Clear();
  m_HistoricalFriends.RemoveAll();
  m_Automation.fill(true);
  m_Flags.Clear();
  m_Variables.Clear();
  m_DecisionTexts.clear();
  m_ThreatValue = CFixedPoint();
  for (CGoodsPool& pool : m_Pools)
    pool.Clear();
  m_Escorts = 0;
  m_Convoys = 0;
  m_WarExhaustion = CFixedPoint();
  m_Manpower = CFixedPoint();
  m_MaxManpower = CFixedPoint();
  m_ExtraManpower = CFixedPoint();
  m_MissionText = CString();
  m_LastMission = CString();
  m_LastMissionCancel = CTorDate();
  m_LastElection = CTorDate();
  m_LastRebelAcceptance = CTorDate();
  m_SupplyBalance = SBalanceWindow();
  m_MoneyBalance = SBalanceWindow();
  m_Defcon = 0;
  m_NoElection = false;
  m_NationalUnity = CFixedPoint();
  m_Prestige = CFixedPoint();
  m_Research.clear();
  m_TechGoals.clear();
  m_CountryLoss.clear();
  m_RemoveFow.clear();
  // Shares belong to a game: a second load would otherwise add to those of the first.
  std::fill(m_TechnologySharers.begin(), m_TechnologySharers.end(), NULL_COUNTRY_TAG);
  m_TechnologiesSharedOut.clear();
  // The new game's date: a load sets it back first. The register's reset drops pledges without revoking them,
  // so their flags go here.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CTorDate today = state != nullptr ? state->GetCurrentDate() : CTorDate();
  // Each relation is an object of its own, apart from the others in memory, and a load resets every country's
  // table of them: the lines a clear writes are asked for a few relations ahead.
  constexpr size_t AHEAD = 8;
  const size_t relations = m_Diplomacy.size();
  for (size_t index = 0; index < relations; ++index)
  {
    if (index + AHEAD < relations)
      AskForRelation(m_Diplomacy[index + AHEAD].get());
    const CCountryTag other = m_Diplomacy[index]->GetTarget();
    m_Diplomacy[index]->Clear(today);
    m_Diplomacy[index]->SetDefending(false);
    m_Diplomacy[index]->SetDefended(false);
    m_NeighbourFlags[index] = 0;
    m_PerCountryValues[index] = 0;
    m_SpyPresence[index] = StartSpyPresence(other);
    m_SpyPresence[index].AttachActing(&m_RelationIndex, static_cast<int32_t>(index));
  }
  m_CapitalId = 0;
  m_History.Clear();
  for (CList<int32_t>& list : m_InfrastructureLists)
    list.RemoveAll();
  m_RadarProvinces.RemoveAll();
  m_SiloProvinces.RemoveAll();
  // They name provinces of the game reset: the next game's day refills them.
  m_NavalBases.RemoveAll();
  m_AirBases.RemoveAll();
  m_AreaChanged = false;
  ClearPendingActions();
  ResetRelations();
  ResetQueues();
  ResetRecords();
  ResetPeriodicUpdates();
}

void CCountry::RemoveOwnerAreas(const COwnerAreaSet& areas)
{
  areas.RemoveFirstEntries(m_OwnerAreas);
  m_OwnerAreaArray.clear();
  for (COwnerArea* area : m_OwnerAreas)
    m_OwnerAreaArray.push_back(area);
}

void CCountry::AddUnit(CUnit* unit)
{
  if (unit == nullptr)
    return;
  // The player's selection is this machine's alone: a unit changing hands must not stay selected under
  // orders its new country's player gives.
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    if (CInGameIdler* display = state->GetInGameIdler(); display != nullptr && display->IsSelected(unit))
      display->Deselect(unit);
  if (!m_Units.Contains(unit))
  {
    m_Units.Append(unit);
    m_UnitRoster.Add(unit);
  }
  if (m_Idler != nullptr)
    unit->SetDisplay(m_Idler);
  // A unit that is the country's already keeps its AI agent, which a change of owner lets go.
  if (!(unit->GetOwner() == m_Tag) || std::strcmp(unit->GetOwner().GetTag(), m_Tag.GetTag()) != 0)
    unit->SetOwner(m_Tag);
}

void CCountry::AddUsedUnitName(const CString& name)
{
  m_UsedUnitNames.Add(name.GetStdString());
}

void CCountry::RemoveUsedUnitName(const CString& name)
{
  m_UsedUnitNames.Remove(name.GetStdString());
}

CSpyPresence CCountry::StartSpyPresence(const CCountryTag& target) const
{
  CSpyPresence presence(target, m_Tag);
  // The country's spies at home hunt the others'.
  if (target.GetIndex() == m_Tag.GetIndex())
  {
    presence.SetPriority(1);
    presence.SetMission(SPYMISSION_COUNTER_ESPIONAGE);
  }
  return presence;
}

void CCountry::InitPerCountryData()
{
  const CCountryDataBase* countries = CCountryDataBase::GetInstance();
  for (int32_t index = 0; index < countries->GetCountryCount(); ++index)
    AddPerCountryEntry(countries->GetCountry(index)->GetCountryTag());
}

void CCountry::AddPerCountryEntry(const CCountryTag& other)
{
  m_Diplomacy.push_back(std::make_unique<CDiplomacyStatus>(other));
  m_RelationFlags.Append(*m_Diplomacy.back());
  m_NeighbourFlags.push_back(0);
  m_PerCountryValues.push_back(0);
  // The table's moves keep each presence's place of note.
  static_assert(std::is_nothrow_move_constructible_v<CSpyPresence>);
  m_SpyPresence.push_back(StartSpyPresence(other));
  m_SpyPresence.back().AttachActing(&m_RelationIndex, static_cast<int32_t>(m_SpyPresence.size() - 1));
}

const CDiplomacyStatus& CCountry::GetNoRelation()
{
  static const CDiplomacyStatus none;
  return none;
}

void CCountry::RemoveTakenDecision(const CString& name) { std::erase(m_DecisionTexts, name); }

CDiplomacyStatus& CCountry::DropRelation()
{
  // Nothing outside the table has a relation: writes land in a record that is cleared at every hand-out.
  m_DroppedRelation = CDiplomacyStatus();
  return m_DroppedRelation;
}

CSpyPresence* CCountry::GetSpyPresence(const CCountryTag& target)
{
  const int32_t index = target.GetIndex();
  return index >= 0 && static_cast<size_t>(index) < m_SpyPresence.size() ? &m_SpyPresence[static_cast<size_t>(index)]
                                                                          : nullptr;
}

const CSpyPresence* CCountry::GetSpyPresence(const CCountryTag& target) const
{
  return const_cast<CCountry*>(this)->GetSpyPresence(target);
}

void CCountry::AddRadarProvince(int32_t id)
{
  if (!m_RadarProvinces.Contains(id))
    m_RadarProvinces.Append(id);
  CCurrentGameState::GetInstance()->UpdateAll(id, "country.cpp", __LINE__);
}

void CCountry::RemoveRadarProvince(int32_t id)
{
  m_RadarProvinces.Remove(id);
  CCurrentGameState::GetInstance()->UpdateAll(id, "country.cpp", __LINE__);
}

COwnerArea* CCountry::GetCapitalArea() const
{
  const CProvince* capital = CCurrentGameState::GetInstance()->GetProvince(m_ActingCapital);
  if (m_ActingCapital == 0 || capital == nullptr || !capital->GetOwnerArea()->IsValid())
    return nullptr;
  return capital->GetOwnerArea();
}

// --- The table ---

SCountryTableView g_CountryTableView;

CCountryDataBase* CCountryDataBase::s_Instance = nullptr;

CCountryDataBase::CCountryDataBase() = default;

CCountryDataBase::~CCountryDataBase() { g_CountryTableView = SCountryTableView(); }

CCountryDataBase* CCountryDataBase::MakeInstance()
{
  s_Instance = new CCountryDataBase;
  s_Instance->PublishCountries();
  return s_Instance;
}

void CCountryDataBase::DestroyInstance()
{
  delete s_Instance;
  s_Instance = nullptr;
}

void CCountryDataBase::PublishCountries()
{
  m_CountryPointers.resize(m_Countries.size());
  for (size_t index = 0; index < m_Countries.size(); ++index)
    m_CountryPointers[index] = m_Countries[index].get();
  g_CountryTableView = {m_CountryPointers.data(), GetCountryCount()};
  CRelationTies::NoteChanged();
}

int32_t CCountryDataBase::GetBucket(const char* text)
{
  // Folded letters as unsigned bytes, so that a text in another letter case lands in the same bucket. Each
  // letter weighs differently: a plain sum gives the tags of a generated world (QAA, QAB, ...) a few long chains.
  int32_t mixed = 0;
  for (int i = 0; i < 3; ++i)
    mixed = mixed * 31 + FoldLetter(text[i]);
  return mixed % BUCKET_COUNT;
}

CCountryTag CCountryDataBase::GetCountryByTag(const char* text) const
{
  if (text == nullptr || text[0] == '\0' || text[1] == '\0' || text[2] == '\0')
    return NULL_COUNTRY_TAG;
  // The text folded once: each country of a save reads its relation with every other by tag.
  const unsigned char folded[3] = {FoldLetter(text[0]), FoldLetter(text[1]), FoldLetter(text[2])};
  for (const CCountryTag& tag : m_Buckets[static_cast<size_t>(GetBucket(text))])
  {
    const char* letters = tag.GetTag();
    if (FoldLetter(letters[0]) == folded[0] && FoldLetter(letters[1]) == folded[1] &&
        FoldLetter(letters[2]) == folded[2])
      return tag;
  }
  return NULL_COUNTRY_TAG;
}

void CCountryDataBase::SwapCountries(int32_t first, int32_t second)
{
  if (GetCountry(first) == nullptr || GetCountry(second) == nullptr)
    return;
  std::swap(m_Countries[static_cast<size_t>(first)], m_Countries[static_cast<size_t>(second)]);
  PublishCountries();
}

const CString& CCountryDataBase::GetCountryName(int32_t index) const
{
  return index >= 0 && static_cast<size_t>(index) < m_Names.size() ? m_Names[static_cast<size_t>(index)]
                                                                   : GetEmptyString();
}

const CString& CCountryDataBase::GetCountryAdjective(int32_t index) const
{
  return index >= 0 && static_cast<size_t>(index) < m_Adjectives.size() ? m_Adjectives[static_cast<size_t>(index)]
                                                                        : GetEmptyString();
}

const CString& CCountryDataBase::GetCountryFile(int32_t index) const
{
  return index >= 0 && static_cast<size_t>(index) < m_Files.size() ? m_Files[static_cast<size_t>(index)]
                                                                   : GetEmptyString();
}

void CCountryDataBase::Clear()
{
  m_Countries.clear();
  PublishCountries();
  m_RuleSets.clear();
  for (std::vector<CCountryTag>& bucket : m_Buckets)
    bucket.clear();
  m_Names.clear();
  m_Adjectives.clear();
  m_Files.clear();
}

CCountry* CCountryDataBase::AppendCountry(const char* letters, const CString& name, const CString& adjective,
                                          const CString& file)
{
  const CCountryTag tag(letters, GetCountryCount());
  m_Countries.push_back(std::make_unique<CCountry>(tag));
  PublishCountries();
  m_RuleSets.push_back(std::make_unique<CRule>());
  m_Countries.back()->SetRules(m_RuleSets.back().get());
  m_Names.push_back(name);
  m_Adjectives.push_back(adjective);
  m_Files.push_back(file);
  if (tag.IsValid())
    m_Buckets[static_cast<size_t>(GetBucket(tag.GetTag()))].push_back(tag);
  return m_Countries.back().get();
}

CCountry* CCountryDataBase::AppendNullCountry()
{
  CCountry* country = AppendCountry("---", "Null", "Null", CString());
  // Data that writes "XXX" for no country finds index 0 too.
  m_Buckets[static_cast<size_t>(GetBucket("XXX"))].push_back(CCountryTag("XXX", 0));
  return country;
}

CCountry* CCountryDataBase::AddCountry(const char* tag)
{
  if (m_Countries.empty())
    AppendNullCountry()->InitPerCountryData();
  CCountry* added = AppendCountry(tag, CString(tag), CString(tag), CString());
  for (size_t i = 0; i + 1 < m_Countries.size(); ++i)
    m_Countries[i]->AddPerCountryEntry(added->GetCountryTag());
  added->InitPerCountryData();
  return added;
}

void CCountryDataBase::ReadCountryFile(CCountry& country, const CString& path)
{
  try
  {
    ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
    country.ReadFile(reader);
  }
  catch (const CFileException&)
  {
    KLOG(LOG_ERROR) << "Country file of " << country.GetCountryTag().GetTag() << " cannot be read: " << path
                    << std::endl;
  }
}

void CCountryDataBase::ReadCountries(ScriptReader& reader)
{
  Clear();
  AppendNullCountry();

  const CDirectorySettings* settings = GetDirectorySettings();
  ReadFileMembers(reader, [this, settings](ScriptReader& in, const ScriptToken& keyToken)
  {
    const CString key = keyToken.GetString();
    if (key.GetLength() != 3)
      return;
    // Both name index 0: "---" would capture every look-up of the null tag, and a country "XXX" could never
    // be found again (nor its save block read back).
    if (IsNullCountryText(key))
    {
      KLOG(LOG_ERROR) << "Reserved Country Tag - " << key << std::endl;
      return;
    }
    if (GetCountryByTag(key).IsValid())
    {
      KLOG(LOG_ERROR) << "Duplicate Country Tag - " << key << std::endl;
      return;
    }
    // The country takes its index whatever its file: a bad file name must not move the countries after it.
    CString value;
    CString path;
    if (ReadPlainText(in, value))
    {
      if (IsSafeRelativePath(value))
        path = settings != nullptr ? settings->ResolvePath(DATA_COMMON, value) : "common/" + value;
      else
        KLOG(LOG_ERROR) << "Country file of " << key << " refused: \"" << value << "\"" << std::endl;
    }
    CCountry* country = AppendCountry(key, LocalisedOrKey(key), LocalisedOrKey(key + "_ADJ"), path);
    if (!path.IsEmpty())
      ReadCountryFile(*country, path);
  });

  for (const std::unique_ptr<CCountry>& country : m_Countries)
    country->InitPerCountryData();
  // Index 1, the first country of the file, is not checked.
  for (int32_t index = 2; index < GetCountryCount(); ++index)
    if (!GetCountry(index)->HasColor())
      KLOG(LOG_ERROR) << GetCountry(index)->GetCountryTag().GetTag() << " has no color defined. " << std::endl;
}

void CCountryDataBase::ReadColors(ScriptReader& reader)
{
  ReadFileMembers(reader, [this](ScriptReader& in, const ScriptToken& keyToken)
  {
    const CString key = keyToken.GetString();
    CCountry* country = IsNullCountryText(key) ? GetCountry(0) : GetCountry(GetCountryByTag(key));
    if (country == nullptr || (country == GetCountry(0) && !IsNullCountryText(key)))
    {
      KLOG(LOG_ERROR) << "Colors of an unknown country skipped: " << key << std::endl;
      return;
    }
    // Each of the three keys sets its colour wherever it stands in the block.
    ReadBlockMembers(in, [country](ScriptReader& block, const ScriptToken& member)
    {
      static constexpr int32_t KEYS[CCountry::COLOR_COUNT] = {KEYWORD_COLOR1, KEYWORD_COLOR2, KEYWORD_COLOR3};
      const auto found = std::find(std::begin(KEYS), std::end(KEYS), member.GetType());
      if (found == std::end(KEYS))
      {
        block.SkipValue();
        return;
      }
      CColor color;
      block.ReadObject(color);
      country->SetColor(static_cast<int32_t>(found - std::begin(KEYS)), color);
    });
  });
}

// --- Lua faces ---

namespace
{
const SLuaMember COUNTRY_DATABASE_LUA_MEMBERS[] = {
    {"GetTag", "(text)", "CCountryDataBase::GetCountryByTag, the table created when needed"},
};
const SLuaMember COUNTRY_LIST_LUA_MEMBERS[] = {
    {"IsEnemy", "(tag)", "CCountryList::IsEnemy"},
};
} // namespace

const SLuaClass& GetCountryDataBaseLuaClass()
{
  static const SLuaClass luaClass = {"CCountryDataBase", COUNTRY_DATABASE_LUA_MEMBERS,
                                     std::size(COUNTRY_DATABASE_LUA_MEMBERS)};
  return luaClass;
}

const SLuaClass& GetCountryListLuaClass()
{
  static const SLuaClass luaClass = {"CCountryList", COUNTRY_LIST_LUA_MEMBERS, std::size(COUNTRY_LIST_LUA_MEMBERS)};
  return luaClass;
}
