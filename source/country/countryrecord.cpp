// The country's records of other subsystems (budget sliders and gross product, research state, ideologies,
// government, laws, ideas, policies and ministers, alignment, missions, AI strategies, nuclear forces,
// strategic warfare, progress history, the production queue, units, deployments, relations, diplomatic
// actions and pending leaders): their creation, reset, rows of the save block and reading.
#include "country/country.h"
#include "country/buildcost.h"

#include "country/economysettings.h"
#include "country/government.h"
#include "country/provinceorder.h"
#include "country/spycardsave.h"
#include "country/publicsector.h"
#include "country/supportedideology.h"

#include "config/defines.h"
#include "core/assert.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "diplomacy/diplomaticactions.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/distributionsetting.h"
#include "files/safename.h"
#include "files/virtualfilesystem.h"
#include "history/countrychanges.h"
#include "log/logcategories.h"
#include "map/convoyshipcount.h"
#include "modifier/modifierdefinition.h"
#include "nuclear/nuclearforces.h"
#include "nuclear/nuclearstrikes.h"
#include "politics/governmentposition.h"
#include "politics/ideology.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "unit/carrierairgroups.h"
#include "unit/deployment.h"
#include "unit/leader.h"
#include "unit/rostersleep.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

namespace
{
// A share above the whole budget is read as a percentage.
constexpr CFixedPoint64 PERCENT_LIMIT = CDistributionSetting::FULL_SHARE;

// The four values of a progress entry; the count is written as a fixed-point number.
class CProgressValues : public CPersistent
{
public:
  explicit CProgressValues(const CCountry::SProgressRecord& record) : m_Record(record) {}
  void WriteMembers(ScriptWriter& writer) const override
  {
    for (const CFixedPoint value : m_Record.values)
      writer.WriteElement(value);
    writer.WriteElement(CFixedPoint(m_Record.count));
  }

private:
  const CCountry::SProgressRecord& m_Record;
};

// The plain value of a member; false (reported) for a block or a member without "=".
bool ReadPlainString(ScriptReader& reader, CString& out)
{
  if (reader.HasUnreadBlock() || reader.GetEqualsToken().IsType(TOKEN_NONE))
    return reader.ReportMalformed();
  return reader.ReadString(out);
}

// The decimal number that the whole text is; false otherwise.
bool ParseKey(const std::string& text, int32_t& out)
{
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && stop == end;
}
} // namespace

CHistoricalModelList* CCountry::GetUnitTypeModels(int32_t unitType) const
{
  // A type outside the table is the caller's fault: reported, never read.
  KESTREL_ASSERT(unitType >= 0 && static_cast<size_t>(unitType) < m_UnitTypeModels.size());
  return unitType >= 0 && static_cast<size_t>(unitType) < m_UnitTypeModels.size()
             ? m_UnitTypeModels[static_cast<size_t>(unitType)].get()
             : nullptr;
}

namespace
{
// The sliders whose walks spend from the need they found the day before (the upkeep's counts among the next
// day's fixed expenses): a loaded game goes on from the saved needs as the running one does.
struct SSavedNeed
{
  size_t kind;
  int32_t key;
  // Kept in thousandths by the slider, and so saved as the 64-bit amount that the thousandths make.
  bool thousandths;
};
constexpr SSavedNeed SAVED_NEEDS[] = {
    {CDistributionSetting::REINFORCEMENT, KEYWORD_REINFORCE, true},
    {CDistributionSetting::UPGRADE, KEYWORD_UPGRADE, true},
    {CDistributionSetting::EXPENSES, KEYWORD_EXPENSE, false},
};
// What a new country's investment (factories) and production (units) settings focus on.
constexpr int32_t DEFAULT_INVESTMENT_FOCUS = 2;
constexpr int32_t DEFAULT_PRODUCTION_FOCUS = 1;

// The 64-bit amount whose thousandths are those that made the saved one: the conversion to 64 bits rounds
// down, so the thousandths are the saved amount's rounded up, and the amount handed back is rounded up again.
CFixedPoint64 FromSavedThousandths(CFixedPoint64 saved)
{
  constexpr int64_t ONE = int64_t{1} << 30;
  const int64_t thousandths = (saved.GetRaw() * 32768000 + ONE - 1) >> 30;
  return CFixedPoint64::FromRaw((thousandths * ONE + 32768000 - 1) / 32768000);
}
} // namespace

void CCountry::CreateRecords()
{
  m_Technology = std::make_unique<CTechnologyStatus>(m_Tag);
  m_UnitTypeModels.clear();
  const CSubUnitDataBase& types = *GetSubUnitDataBase();
  for (int32_t type = 0; type < types.GetCount(); ++type)
    m_UnitTypeModels.push_back(std::make_unique<CHistoricalModelList>(m_Tag, *types.GetSubUnitByIndex(type)));
  m_GDP = std::make_unique<CCountryGDP>(m_Tag);
  if (m_NuclearForces != nullptr)
    ForgetNuclearStrikes(*m_NuclearForces);
  m_NuclearForces = std::make_unique<CNuclearForces>(m_Tag);
  m_Distribution.clear();
  m_Distribution.push_back(std::make_unique<CDistributeInfrastructure>(*this));
  m_Distribution.push_back(std::make_unique<CDistributeInvestment>(*this));
  m_Distribution.push_back(std::make_unique<CDistributeUpgrade>(*this));
  m_Distribution.push_back(std::make_unique<CDistributeReinforcement>(*this));
  m_Distribution.push_back(std::make_unique<CDistributeExpenses>(*this));
  m_Distribution.push_back(std::make_unique<CDistributeResearch>(*this));
  m_Distribution.push_back(std::make_unique<CDistributeProduction>(*this));
  m_SliderLocks.assign(m_Distribution.size(), 0);
  const CIdeology& none = CIdeologyDataBase::GetInstance()->GetNullIdeology();
  m_Ideology = &none;
  m_DriftIdeology = &none;
  for (size_t kind = 0; kind < m_PoliticsChoices.size(); ++kind)
  {
    const auto politicsKind = static_cast<EPoliticsKind>(kind);
    m_PoliticsChoices[kind].assign(static_cast<size_t>(GetPoliticsGroupCount(politicsKind)),
                                   &GetNullPoliticsChoice(politicsKind));
  }
  m_MinistersByPosition.assign(
      static_cast<size_t>(CGovernmentPositionDataBase::GetInstance()->GetNumberOfGovernmentPositions()),
      &CMinister::GetNull());
  m_Government = CNullGovernment::GetInstance();
}

void CCountry::ResetRecords()
{
  m_StrategicWarfare.Clear();
  m_Alignment.Reset();
  m_ActiveMission = CActiveMission();
  m_EventCandidates.Clear();
  // The scripts' strategy stays; the AI's own and the events' are as new.
  m_Strategy.Reset();
  m_EventStrategy.Reset();
  // The AI's focus goes back to a new country's too: a game after another must not keep the last one's.
  for (const std::unique_ptr<CDistributionSetting>& slider : m_Distribution)
  {
    slider->SetPercentage(CFixedPoint64());
    slider->SetAIFocus(slider->GetKind() == CDistributionSetting::INVESTMENT   ? DEFAULT_INVESTMENT_FOCUS
                       : slider->GetKind() == CDistributionSetting::PRODUCTION ? DEFAULT_PRODUCTION_FOCUS
                                                                               : 0);
  }
  // No game starts from the needs another game's walks found.
  for (const SSavedNeed& saved : SAVED_NEEDS)
    m_Distribution[saved.kind]->SetNeeded(CFixedPoint64());
  std::fill(m_SliderLocks.begin(), m_SliderLocks.end(), 0);
  m_Technology->Reset();
  m_GDP->RestoreDefaults();
  m_NuclearForces->Reset();
  ForgetNuclearStrikes(*m_NuclearForces);
  m_ProgressHistory.clear();
  m_Popularity.Clear();
  // What a history or a save gives; a reset country equals a new one without it.
  m_Organization.Clear();
  const CIdeology& none = CIdeologyDataBase::GetInstance()->GetNullIdeology();
  m_Ideology = &none;
  m_DriftIdeology = &none;
  m_ControllingPlayer = nullptr;
  m_Government = CNullGovernment::GetInstance();
  for (size_t kind = 0; kind < m_PoliticsChoices.size(); ++kind)
    std::fill(m_PoliticsChoices[kind].begin(), m_PoliticsChoices[kind].end(),
              &GetNullPoliticsChoice(static_cast<EPoliticsKind>(kind)));
  std::fill(m_MinistersByPosition.begin(), m_MinistersByPosition.end(), &CMinister::GetNull());
  m_Ministers.RemoveAll();
  // The provinces and areas of their routes name the convoys: they leave them before they go.
  CConvoy::ReleaseRoutes(m_ConvoyList);
  m_ConvoyList.clear();
  m_ActiveLeaders.RemoveAll();
  m_UnitNames.Reset();
  m_SpyCardsById.clear();
  m_SpyCards.clear();
}

CSpyCard* CCountry::FindSpyCard(int32_t id) const
{
  const auto found = m_SpyCardsById.find(id);
  return found != m_SpyCardsById.end() ? found->second : nullptr;
}

bool CCountry::RemoveSpyCard(int32_t index)
{
  if (index < 0 || static_cast<size_t>(index) >= m_SpyCards.size())
  {
    KLOG(LOG_ERROR) << "Spy card index " << index << " of " << m_Tag.GetTag() << " is outside its "
                    << m_SpyCards.size() << " cards" << std::endl;
    return false;
  }
  const auto place = m_SpyCards.begin() + index;
  const std::unique_ptr<CSpyCard> card = std::move(*place);
  m_SpyCards.erase(place);
  // An id keeps finding a card as long as one of that id is left: the last, as when the cards were added.
  const auto found = m_SpyCardsById.find(card->GetID());
  if (found != m_SpyCardsById.end() && found->second == card.get())
  {
    found->second = nullptr;
    for (const std::unique_ptr<CSpyCard>& other : m_SpyCards)
      if (other->GetID() == card->GetID())
        found->second = other.get();
    if (found->second == nullptr)
      m_SpyCardsById.erase(found);
  }
  return true;
}

void CCountry::AddSpyCard(std::unique_ptr<CSpyCard> card)
{
  if (card == nullptr)
    return;
  m_SpyCardsById[card->GetID()] = card.get();
  m_SpyCards.push_back(std::move(card));
}

void CCountry::AddActiveLeader(CLeader* leader)
{
  if (leader != nullptr && !m_ActiveLeaders.Contains(leader))
    m_ActiveLeaders.Append(leader);
}

void CCountry::WriteActiveLeaders(ScriptWriter& writer) const
{
  // Written also when empty.
  writer.WriteKey(KEYWORD_ACTIVE_LEADERS);
  writer.BeginBlock();
  for (const CLeader* leader : m_ActiveLeaders.GetList())
    writer.WriteNamedObject(CString(static_cast<int32_t>(leader->GetId().GetNumber())), *leader);
  writer.EndBlock();
}

namespace
{
// A leader a saved country lists serves that country: after a tag change his history's tag names the other one.
void ClaimLeader(CCountry& country, CLeader& leader)
{
  if (leader.GetCountryTag() == country.GetCountryTag())
    return;
  if (CCountry* before = leader.GetCountryTag().GetCountry(); before != nullptr && before != &country)
    before->RemoveLeader(&leader);
  leader.SetCountryTag(country.GetCountryTag());
}
} // namespace

void CCountry::ReadActiveLeaders(ScriptReader& reader)
{
  ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken& entry)
  {
    const std::string text = entry.GetText();
    uint32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    CLeader* leader = error == std::errc() && stop == end ? CLeader::Find(number) : nullptr;
    if (leader == nullptr || in.GetEqualsToken().IsType(TOKEN_NONE) || !in.HasUnreadBlock())
    {
      // The entry's block is skipped whole.
      KLOG(LOG_ERROR) << "Leader with ID " << text << " not found. " << in.GetFileName() << " line: " << in.GetLine()
                      << std::endl;
      return;
    }
    in.ReadObject(*leader);
    ClaimLeader(*this, *leader);
    AddActiveLeader(leader);
  });
}

CConvoy& CCountry::AddConvoy()
{
  m_ConvoyList.push_back(std::make_unique<CConvoy>(m_Tag));
  return *m_ConvoyList.back();
}

const CPoliticsChoice& CCountry::GetPoliticsChoice(EPoliticsKind kind, int32_t group) const
{
  if (kind < 0 || static_cast<size_t>(kind) >= m_PoliticsChoices.size() || group < 0 ||
      static_cast<size_t>(group) >= m_PoliticsChoices[static_cast<size_t>(kind)].size())
    return GetNullPoliticsChoice(kind);
  return *m_PoliticsChoices[static_cast<size_t>(kind)][static_cast<size_t>(group)];
}

void CCountry::SetPoliticsChoice(EPoliticsKind kind, int32_t group, const CPoliticsChoice& choice)
{
  if (kind >= 0 && static_cast<size_t>(kind) < m_PoliticsChoices.size() && group >= 0 &&
      static_cast<size_t>(group) < m_PoliticsChoices[static_cast<size_t>(kind)].size())
    m_PoliticsChoices[static_cast<size_t>(kind)][static_cast<size_t>(group)] = &choice;
}

const CMinister& CCountry::GetMinister(int32_t position) const
{
  return position >= 0 && static_cast<size_t>(position) < m_MinistersByPosition.size()
             ? *m_MinistersByPosition[static_cast<size_t>(position)]
             : CMinister::GetNull();
}

void CCountry::SetMinister(int32_t position, const CMinister& minister)
{
  if (position >= 0 && static_cast<size_t>(position) < m_MinistersByPosition.size())
    m_MinistersByPosition[static_cast<size_t>(position)] = &minister;
}

void CCountry::AddPossibleMinister(CMinister* minister)
{
  if (minister != nullptr && !m_Ministers.Contains(minister))
    m_Ministers.Append(minister);
}

bool CCountry::IsControlledByItsController() const
{
  return m_ControllingPlayer != nullptr && m_ControllingPlayer->GetCountry().GetIndex() == m_Tag.GetIndex();
}

void CCountry::WriteDistribution(ScriptWriter& writer) const
{
  if (m_Distribution.empty())
    return;
  writer.WriteKey(KEYWORD_DISTRIBUTION);
  writer.BeginBlock();
  for (const std::unique_ptr<CDistributionSetting>& slider : m_Distribution)
    writer.WriteElement(slider->GetPercentage());
  writer.EndBlock();
  // The AI's focus of the investment and production settings, which the daily budget step spends by; written
  // only when the player changed it.
  const int32_t investment = m_Distribution[CDistributionSetting::INVESTMENT]->GetAIFocus();
  const int32_t production = m_Distribution[CDistributionSetting::PRODUCTION]->GetAIFocus();
  if (investment != DEFAULT_INVESTMENT_FOCUS || production != DEFAULT_PRODUCTION_FOCUS)
    WriteIntegerList(writer, KEYWORD_ECONOMY_AI_FOCUS, {investment, production});
  for (const SSavedNeed& saved : SAVED_NEEDS)
  {
    const CFixedPoint64 need = m_Distribution[saved.kind]->GetNeeded();
    if (need != CFixedPoint64())
      writer.WriteMember(saved.key, need);
  }
}

void CCountry::WriteSliderLocks(ScriptWriter& writer) const
{
  if (IsControlledByItsController() && !m_SliderLocks.empty())
    WriteIntegerList(writer, KEYWORD_SLIDER_LOCKS, m_SliderLocks);
}

void CCountry::WriteProgressHistory(ScriptWriter& writer) const
{
  writer.WriteKey(KEYWORD_PROGRESS_HISTORY);
  writer.BeginBlock();
  for (const auto& [key, record] : m_ProgressHistory)
    writer.WriteNamedObject(CString(key), CProgressValues(record));
  writer.EndBlock();
}

void CCountry::WritePolitics(ScriptWriter& writer) const
{
  if (m_Government->IsValid())
    writer.WriteMemberToken(KEYWORD_GOVERNMENT, m_Government->GetKeyToken());
  // The null position and the null group of each kind are never written.
  const auto& positions = CGovernmentPositionDataBase::GetInstance()->GetGovernmentPositionList();
  for (size_t position = 1; position < m_MinistersByPosition.size() && position < positions.size(); ++position)
    if (m_MinistersByPosition[position]->IsReal())
      writer.WriteMember(positions[position]->GetKeyToken(), m_MinistersByPosition[position]->GetId().GetNumber());
  for (size_t kind = 0; kind < m_PoliticsChoices.size(); ++kind)
  {
    const std::vector<const CPoliticsGroup*> groups = GetPoliticsGroups(static_cast<EPoliticsKind>(kind));
    for (size_t group = 1; group < m_PoliticsChoices[kind].size() && group < groups.size(); ++group)
      if (m_PoliticsChoices[kind][group]->IsValid())
        writer.WriteMemberToken(groups[group]->GetKeyToken(), m_PoliticsChoices[kind][group]->GetKeyToken());
  }
}

void CCountry::WriteMinisterIds(ScriptWriter& writer) const
{
  // One id a line, without the separator tokens that would shift what follows when read back.
  writer.WriteKey(KEYWORD_MINISTERS);
  writer.BeginBlock();
  for (const CMinister* minister : m_Ministers)
    writer.WriteElement(static_cast<int32_t>(minister->GetId().GetNumber()));
  writer.EndBlock();
}

void CCountry::ReadMinisters(ScriptReader& reader)
{
  // Saves list ids, history files define ministers: what each entry holds decides, not the file's name.
  ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken& entry)
  {
    uint32_t number = 0;
    const std::string text = entry.GetText();
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    const bool definition = !in.GetEqualsToken().IsType(TOKEN_NONE);
    if (error != std::errc() || stop != end || number == 0 || (definition && !in.HasUnreadBlock()))
    {
      in.ReportMalformed();
      return;
    }
    if (definition)
      ReadHistoricalMinister(*this, in, number);
    else
      ReadPossibleMinister(*this, number);
  });
}

bool CCountry::ReadPoliticsMember(ScriptReader& reader, int32_t key)
{
  static constexpr const char* UNKNOWN[] = {"Unknown law ==>'", "Unknown idea ==>'", "Unknown idea ==>'"};
  const CString keyText = reader.GetKeyToken().GetString();
  for (size_t kind = 0; kind < m_PoliticsChoices.size(); ++kind)
  {
    const CPoliticsGroup* group = FindPoliticsGroup(static_cast<EPoliticsKind>(kind), keyText);
    if (group == nullptr)
      continue;
    CString value;
    if (!ReadPlainString(reader, value))
      return true;
    if (const CPoliticsChoice* choice = group->FindChoice(value))
      SetPoliticsChoice(static_cast<EPoliticsKind>(kind), group->GetIndex(), *choice);
    else
      KLOG(LOG_ERROR) << UNKNOWN[kind] << value << "'<==  in " << reader.GetFileName() << " # " << reader.GetLine()
                      << std::endl;
    return true;
  }
  const CGovernmentPosition* position = CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(keyText);
  if (position == nullptr)
    return false;
  uint32_t number = 0;
  const bool read = reader.GetEqualsToken().IsType(TOKEN_NONE) || reader.HasUnreadBlock() ? false : reader.ReadUInt(number);
  const CMinister* minister = read ? CMinister::Find(number) : nullptr;
  if (minister != nullptr)
    SetMinister(position->GetIndex(), *minister);
  else
    KLOG(LOG_ERROR) << "Unknown minister ==>'" << reader.GetValueToken().GetText() << "'<==  in "
                    << reader.GetFileName() << " # " << reader.GetLine() << std::endl;
  return true;
}

bool CCountry::ReadRecordMember(ScriptReader& reader, int32_t key)
{
  if (m_UnitNames.ReadMember(reader, key))
    return true;
  switch (key)
  {
  case KEYWORD_STRATEGIC_WARFARE: reader.ReadObject(m_StrategicWarfare); return true;
  case KEYWORD_TECHNOLOGY: reader.ReadObject(*m_Technology); return true;
  case KEYWORD_DISTRIBUTION: ReadDistribution(reader); return true;
  case KEYWORD_ECONOMY_AI_FOCUS:
  {
    std::vector<int32_t> focus;
    ReadIntegerList(reader, focus);
    if (focus.size() != 2 || focus[0] < 1 || focus[0] > 4 || focus[1] < 1 || focus[1] > 2)
    {
      reader.ReportMalformed();
      return true;
    }
    m_Distribution[CDistributionSetting::INVESTMENT]->SetAIFocus(focus[0]);
    m_Distribution[CDistributionSetting::PRODUCTION]->SetAIFocus(focus[1]);
    return true;
  }
  case KEYWORD_REINFORCE:
  case KEYWORD_UPGRADE:
  case KEYWORD_EXPENSE:
    for (const SSavedNeed& saved : SAVED_NEEDS)
      if (saved.key == key)
      {
        // A need is never below none: a negative one would pay the country.
        CFixedPoint64 need;
        if (!reader.ReadFixedPoint64(need) || saved.kind >= m_Distribution.size())
          continue;
        if (need.GetRaw() < 0)
          need = CFixedPoint64();
        m_Distribution[saved.kind]->SetNeeded(saved.thousandths ? FromSavedThousandths(need) : need);
      }
    return true;
  case KEYWORD_ORGANIZATION: reader.ReadObject(m_Organization); return true;
  case KEYWORD_POPULARITY: reader.ReadObject(m_Popularity); return true;
  case KEYWORD_OUTLAW_PARTY:
  {
    bool locked = false;
    if (reader.ReadBool(locked))
      m_ElectionFlags[1] = locked;
    return true;
  }
  case KEYWORD_IDEOLOGY:
  case KEYWORD_DRIFT_IDEOLOGY:
  {
    CString name;
    if (!ReadPlainString(reader, name))
      return true;
    // An unknown ideology is reported and leaves the member as it was.
    const CIdeology* ideology = CIdeologyDataBase::GetInstance()->GetIdeology(name);
    if (ideology == nullptr)
      reader.ReportMalformed();
    else
      (key == KEYWORD_IDEOLOGY ? m_Ideology : m_DriftIdeology) = ideology;
    return true;
  }
  case KEYWORD_PRODUCTION_TAX:
  case KEYWORD_SERVICES_TAX:
  case KEYWORD_CONSUMPTION_TAX:
  {
    const CCountryGDP::ESector sector = key == KEYWORD_PRODUCTION_TAX ? CCountryGDP::PRODUCTION
                                        : key == KEYWORD_SERVICES_TAX ? CCountryGDP::SERVICES
                                                                      : CCountryGDP::CONSUMPTION;
    CFixedPoint rate;
    if (reader.ReadFixedPoint(rate))
      m_GDP->SetTaxRate(sector, rate);
    return true;
  }
  case KEYWORD_PRODUCTION_BASE:
  case KEYWORD_SERVICES_BASE:
  case KEYWORD_CONSUMPTION_BASE: return m_GDP->ReadBase(reader, key);
  case KEYWORD_ECONOMY:
    ReadEconomySettings(reader, *this);
    return true;
  case KEYWORD_PROVINCES:
    ReadProvinceOrder(reader, *this);
    return true;
  case KEYWORD_AVAILABLE_BUDGET:
  {
    CFixedPoint budget;
    if (reader.ReadFixedPoint(budget))
      m_AvailableBudget = budget;
    return true;
  }
  case KEYWORD_EXTRA_INCOME:
  {
    CFixedPoint income;
    if (reader.ReadFixedPoint(income))
      m_GDP->SetExtraIncome(income);
    return true;
  }
  case KEYWORD_ACTIVE_MISSION: reader.ReadObject(m_ActiveMission); return true;
  case KEYWORD_CANDIDATE_EVENTS: m_EventCandidates.Read(reader); return true;
  // A block is the whole strategy: read over the one kept through a reset, its lists would hold both.
  case KEYWORD_AI_HARD_STRATEGY:
    m_HardStrategy.Reset();
    reader.ReadObject(m_HardStrategy);
    return true;
  case KEYWORD_AI_EVENT_STRATEGY:
    m_EventStrategy.Reset();
    reader.ReadObject(m_EventStrategy);
    return true;
  case KEYWORD_AI:
    m_Strategy.Reset();
    reader.ReadObject(m_Strategy);
    return true;
  case KEYWORD_SLIDER_LOCKS: ReadSliderLocks(reader); return true;
  case KEYWORD_ALIGNMENT: reader.ReadObject(m_Alignment); return true;
  case KEYWORD_NUCLEAR_HISTORY:
    ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken& entry)
                     { m_NuclearForces->ReadHistoryEntry(in, entry.GetType(), entry.GetString()); });
    return true;
  case KEYWORD_PROGRESS_HISTORY: ReadProgressHistory(reader); return true;
  case KEYWORD_GOVERNMENT:
  {
    // An unknown government changes nothing.
    CString name;
    if (ReadPlainString(reader, name))
      if (const CGovernment* government = CGovernmentDatabase::GetInstance()->GetGovernment(name))
        m_Government = government;
    return true;
  }
  case KEYWORD_MINISTERS: ReadMinisters(reader); return true;
  case KEYWORD_ACTIVE_LEADERS: ReadActiveLeaders(reader); return true;
  case KEYWORD_SPY_CARD:
    ReadCountryCards(reader, *this);
    return true;
  case KEYWORD_RANDOM_PARTY_SUPPORT:
  {
    // An unknown ideology supports none.
    CString name;
    if (ReadPlainString(reader, name))
    {
      const CIdeology* ideology = CIdeologyDataBase::GetInstance()->GetIdeology(name);
      if (ideology == nullptr)
        reader.ReportMalformed();
      SetSupportedIdeology(m_Tag.GetIndex(), ideology);
    }
    return true;
  }
  case KEYWORD_ECONOMY_SLIDER_PRIORITY:
    reader.ReadInt(m_SliderRequest, 0, CPlayer::MAX_SLIDERS_AUTOMATION);
    return true;
  case KEYWORD_PUBLIC_SECTOR:
  {
    CFixedPoint share;
    if (reader.ReadFixedPoint(share))
      SetPublicSector(m_Tag.GetIndex(), share);
    return true;
  }
  case KEYWORD_LEADER:
  {
    // A typed id; one of no leader is passed over.
    CID id;
    if (reader.ReadId(id) && id.GetType() == CLeader::ID_TYPE)
      if (CLeader* leader = CLeader::Find(id.GetNumber()))
      {
        ClaimLeader(*this, *leader);
        AddActiveLeader(leader);
      }
    return true;
  }
  case KEYWORD_CONVOY:
  {
    CConvoy& convoy = AddConvoy();
    reader.ReadObject(convoy);
    CConvoyShipCount::GetInstance()->Add(-convoy.GetTransports());
    return true;
  }
  default: return ReadQueueMember(reader, key);
  }
}

void CCountry::ReadDistribution(ScriptReader& reader)
{
  size_t place = 0;
  ReadBlockMembers(reader, [this, &place](ScriptReader& in, const ScriptToken&)
  {
    const size_t at = place++;
    CFixedPoint64 share;
    if (!in.GetEqualsToken().IsType(TOKEN_NONE) || in.HasUnreadBlock() || at >= m_Distribution.size())
    {
      in.ReportMalformed();
      return;
    }
    if (!in.ReadFixedPoint64(share))
      return;
    if (share.GetRaw() < 0)
      share = CFixedPoint64();
    else if (share.GetRaw() > PERCENT_LIMIT.GetRaw())
      share = CFixedPoint64::FromRaw(share.GetRaw() / 100);
    m_Distribution[at]->SetPercentage(share);
  });
}

void CCountry::ReadSliderLocks(ScriptReader& reader)
{
  std::vector<int32_t> locks;
  ReadBlockMembers(reader, [&locks](ScriptReader& in, const ScriptToken&)
  {
    int32_t lock = 0;
    if (!in.GetEqualsToken().IsType(TOKEN_NONE))
      in.SkipValue();
    // A negative lock is reported and read as none, keeping the places of those after it.
    else if (in.ReadInt(lock, 0, INT32_MAX))
      locks.push_back(lock);
    else
      locks.push_back(0);
  });
  if (locks.size() > m_SliderLocks.size())
  {
    KLOG(LOG_ERROR) << "Too many slider locks (" << locks.size() << ") in " << reader.GetFileName() << " # "
                    << reader.GetLine() << std::endl;
    locks.resize(m_SliderLocks.size());
  }
  std::fill(m_SliderLocks.begin(), m_SliderLocks.end(), 0);
  std::copy(locks.begin(), locks.end(), m_SliderLocks.begin());
}

void CCountry::ReadProgressHistory(ScriptReader& reader)
{
  ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken& name)
  {
    if (in.GetEqualsToken().IsType(TOKEN_NONE) || !in.HasUnreadBlock())
    {
      in.ReportMalformed();
      return;
    }
    // The name token is the reader's own and changes while the values are read.
    const std::string text = name.GetText();
    std::vector<CFixedPoint> values;
    ReadBlockMembers(in, [&values](ScriptReader& list, const ScriptToken&)
    {
      CFixedPoint value;
      if (!list.GetEqualsToken().IsType(TOKEN_NONE) || list.HasUnreadBlock())
        list.ReportMalformed();
      else if (list.ReadFixedPoint(value))
        values.push_back(value);
    });
    int32_t key = 0;
    if (!ParseKey(text, key) || values.size() != 4)
    {
      KLOG(LOG_ERROR) << "Bad progress entry ==>'" << text << "'<==  in " << in.GetFileName() << " # "
                      << in.GetLine() << std::endl;
      return;
    }
    SProgressRecord record;
    std::copy(values.begin(), values.begin() + 3, record.values.begin());
    record.count = values[3].GetRaw() / 1000;
    m_ProgressHistory[key] = record;
  });
}

// --- Relations ---

void CCountry::WriteRelations(ScriptWriter& writer) const
{
  const CCountryDataBase* table = CCountryDataBase::GetInstance();
  for (size_t index = 1; index < m_Diplomacy.size(); ++index)
  {
    const CCountry* target = table->GetCountry(static_cast<int32_t>(index));
    const CDiplomacyStatus& status = *m_Diplomacy[index];
    // Toward a country without provinces (a government in exile) only a status that differs from a cleared one.
    if (target != nullptr && (target->Exists() || status.HasSavedState()))
      writer.WriteNamedObject(CString(target->GetCountryTag().GetTag()), status);
  }
}

// --- Production queue, units, deployments, diplomatic actions and pending leaders ---

void CCountry::AddConstruction(CConstruction* construction)
{
  if (construction == nullptr)
    return;
  // A military item whose first brigade is a ship keeps its port.
  if (!construction->IsBuiltInPlace())
    construction->SetProvince(nullptr);
  construction->SetCountry(m_Tag);
  if (m_Constructions.Contains(construction))
    return;
  m_Constructions.Append(construction);
  UpdateProductionNeed();
}

bool CCountry::RemoveConstruction(CConstruction* construction)
{
  const bool found = m_Constructions.Remove(construction);
  UpdateProductionNeed();
  return found;
}

void CCountry::UpdateProductionNeed()
{
  static_cast<CDistributeProduction&>(GetSlider(CDistributionSetting::PRODUCTION)).CalcNeed();
}

int64_t GetBuildCostModifier(const CCountry& country)
{
  // Asked for each building of each province every day, in turn with the building time's key.
  static const CFlexibleKey key("country_buildingcost_modifier");
  return country.GetGlobalModifier().GetKeptValue(key).GetRaw();
}

CFixedPoint ScaleBuildCost(const CBuilding& building, int64_t modifier)
{
  return CFixedPoint::FromSaturatedRaw(int64_t{building.GetCost().GetRaw()} * (1000 + modifier) / 1000);
}

CFixedPoint CCountry::GetBuildCost(const CBuilding* building) const
{
  return building != nullptr ? ScaleBuildCost(*building, GetBuildCostModifier(*this)) : CFixedPoint();
}

int32_t CCountry::GetBuildingBuildTime(const CBuilding* building) const
{
  if (building == nullptr)
    return 0;
  static const CFlexibleKey key("country_buildingspeed_modifier");
  const int64_t modifier = m_GlobalModifier.GetKeptValue(key).GetRaw();
  return static_cast<int32_t>(int64_t{building->GetBaseBuildTime()} * 1000 * (1000 + modifier) / 1000 / 1000);
}

CFixedPoint CCountry::GetBuildCostIC(const CSubUnitDefinition* type, int32_t, bool reserve) const
{
  if (type == nullptr)
    return CFixedPoint();
  const int64_t modifier = m_GlobalModifier.GetValue(type->GetKey() + "_build_cost").GetRaw();
  int64_t cost = int64_t{type->GetUnitMoneyCost().GetRaw()} * (1000 + modifier) / 1000;
  if (reserve)
    cost = cost * (1000 + m_GlobalModifier.GetValueFlexible(MODIFIER_RESERVES_PENALTY_SIZE).GetRaw()) / 1000;
  return CFixedPoint::FromSaturatedRaw(cost);
}

int32_t CCountry::GetBuildTime(const CSubUnitDefinition* type, int32_t levels) const
{
  if (type == nullptr)
    return 0;
  const int64_t modifier = m_GlobalModifier.GetValueFlexible(MODIFIER_UNIT_RECRUITMENT_TIME).GetRaw();
  const int64_t factor = std::max<int64_t>(1000 + 10 * int64_t{levels} + modifier, 50);
  return static_cast<int32_t>(int64_t{type->GetBuildTime().GetRaw()} * factor / 1000 / 1000);
}

void CCountry::AddDeployment(std::unique_ptr<CDeployment> deployment)
{
  if (deployment != nullptr)
    m_Deployments.push_back(std::move(deployment));
  NoteUnitsChanged();
}

std::unique_ptr<CDeployment> CCountry::RemoveDeployment(const CDeployment* deployment)
{
  const auto found = std::find_if(m_Deployments.begin(), m_Deployments.end(),
                                  [deployment](const auto& own) { return own.get() == deployment; });
  if (found == m_Deployments.end())
    return nullptr;
  std::unique_ptr<CDeployment> removed = std::move(*found);
  m_Deployments.erase(found);
  NoteUnitsChanged();
  return removed;
}

void CCountry::AddPendingLeader(CLeader* leader)
{
  if (leader != nullptr && !m_PendingLeaders.Contains(leader))
    m_PendingLeaders.Append(leader);
}

void CCountry::ActivatePendingLeader(CLeader* leader)
{
  if (m_PendingLeaders.Remove(leader))
    AddActiveLeader(leader);
}

void CCountry::AddLeader(CLeader* leader, bool recordHistory)
{
  AddActiveLeader(leader);
  if (!recordHistory || leader == nullptr)
    return;
  auto change = std::make_unique<CLeaderChange>(this);
  change->SetLeader(leader);
  change->SetDate(CCurrentGameState::GetInstance()->GetCurrentDate());
  m_History.AddEntry(std::move(change));
}

bool CCountry::RemoveLeader(CLeader* leader)
{
  const bool active = m_ActiveLeaders.Remove(leader);
  return m_PendingLeaders.Remove(leader) || active;
}

void CCountry::DeleteUnitTree(CUnit* unit)
{
  while (!unit->GetChildren().IsEmpty())
    DeleteUnitTree(unit->GetChildren().GetHeadData());
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
  {
    RemoveUnit(unit);
    delete unit;
  }
  // A reset or a refused read: nothing of the game is lost and no battle is decided. A unit read but refused was
  // never listed, and is no stray.
  else if (m_Units.Contains(unit))
    state->DeleteUnit(unit, true, 1);
  else
    state->DeleteUnitWithoutRefund(unit);
}

namespace
{
// A reset deletes every unit from the head of the list, each unit and its sub-units apart in memory and cold: the
// unit three on and the sub-units of the next are asked for before their deletion reads them.
void AskForUnitsAhead(const CList<CUnit*>& units)
{
  const CList<CUnit*>::Node* next = units.GetHead()->next;
  if (next == nullptr)
    return;
  for (const std::unique_ptr<CSubUnit>& subUnit : next->value->GetSubUnits())
    PrefetchBytesForWrite(subUnit.get(), 4 * 64);
  const CList<CUnit*>::Node* far = next->next != nullptr ? next->next->next : nullptr;
  if (far != nullptr)
    PrefetchBytesForWrite(far->value, sizeof(CUnit));
}
} // namespace

void CCountry::ResetQueues()
{
  for (CLeader* leader : m_PendingLeaders)
    leader->ResetToStart();
  m_PendingLeaders.RemoveAll();
  // The new game holds no name in use: the units' names go with them, and those the constructions hold (which
  // their deletion leaves) would reach the next game. Emptied first, each unit's end finds nothing to take out.
  m_UsedUnitNames.Clear();
  // Every unit goes with the game: a fleet does not sum its remaining ships again as each one leaves it.
  for (CUnit* unit : m_Units)
    unit->SetLoading(true);
  while (!m_Units.IsEmpty())
  {
    AskForUnitsAhead(m_Units);
    DeleteUnitTree(m_Units.GetHeadData());
  }
  m_ReadUnitOrder.reset();
  m_Deployments.clear();
  NoteUnitsChanged();
  const CList<CConstruction*> constructions = m_Constructions;
  m_Constructions.RemoveAll();
  for (CConstruction* construction : constructions)
    delete construction;
  UpdateProductionNeed();
}

void CCountry::WriteConstructions(ScriptWriter& writer) const
{
  for (const CConstruction* construction : m_Constructions)
    writer.WriteMember(construction->GetKeyword(), *construction);
}

void CCountry::WriteUnits(ScriptWriter& writer) const
{
  for (const CUnit* unit : m_Units)
    unit->SetWritten(false);
  // Attached units are written inside their parents, carried ones with their carriers.
  for (const CUnit* unit : m_Units)
    if (unit->IsTopLevel() && !unit->IsCarriedByBase() && !unit->IsWritten())
      unit->WriteInPlace(writer);
}

void CCountry::WriteDeployments(ScriptWriter& writer) const
{
  for (const std::unique_ptr<CDeployment>& deployment : m_Deployments)
    writer.WriteMember(deployment->GetKeyword(), *deployment);
}

void CCountry::WriteDiplomaticActions(ScriptWriter& writer) const
{
  for (const CDiplomaticAction* action : m_PendingActions)
    writer.WriteMember(action->GetKindKeyword(), *action);
}

void CCountry::WritePendingLeaders(ScriptWriter& writer) const
{
  if (m_PendingLeaders.IsEmpty())
    return;
  std::vector<int32_t> ids;
  for (const CLeader* leader : m_PendingLeaders)
    ids.push_back(static_cast<int32_t>(leader->GetId().GetNumber()));
  WriteIntegerList(writer, KEYWORD_PENDING_LEADERS, ids);
}

namespace
{
bool IsIdBefore(const CID& first, const CID& second)
{
  return first.GetType() != second.GetType() ? first.GetType() < second.GetType()
                                             : first.GetNumber() < second.GetNumber();
}

bool IsUnitBefore(const CUnit* a, const CUnit* b) { return IsIdBefore(a->GetId(), b->GetId()); }
} // namespace

void CCountry::WriteUnitOrder(ScriptWriter& writer) const
{
  std::vector<const CUnit*> units;
  for (const CUnit* unit : m_Units)
    units.push_back(unit);
  if (std::is_sorted(units.begin(), units.end(), IsUnitBefore))
    return;
  std::vector<int32_t> values;
  for (const CUnit* unit : units)
  {
    values.push_back(static_cast<int32_t>(unit->GetId().GetType()));
    values.push_back(static_cast<int32_t>(unit->GetId().GetNumber()));
  }
  WriteIntegerList(writer, KEYWORD_UNIT_ORDER, values);
}

void CCountry::RestoreUnitOrder()
{
  if (!m_ReadUnitOrder)
    return;
  std::vector<CUnit*> units;
  for (CUnit* unit : m_Units)
    units.push_back(unit);
  std::stable_sort(units.begin(), units.end(), IsUnitBefore);
  std::vector<CUnit*> ordered;
  ordered.reserve(units.size());
  std::vector<bool> taken(units.size(), false);
  for (const CID& id : *m_ReadUnitOrder)
  {
    const auto found = std::lower_bound(units.begin(), units.end(), id,
                                        [](const CUnit* unit, const CID& key) { return IsIdBefore(unit->GetId(), key); });
    const size_t index = static_cast<size_t>(found - units.begin());
    if (found == units.end() || !((*found)->GetId() == id) || taken[index])
      continue;
    taken[index] = true;
    ordered.push_back(*found);
  }
  for (size_t index = 0; index < units.size(); ++index)
    if (!taken[index])
      ordered.push_back(units[index]);
  m_Units.RemoveAll();
  for (CUnit* unit : ordered)
    m_Units.Append(unit);
  m_ReadUnitOrder.reset();
  // The roster keeps the list's order: the hourly walks and the day checksum go by it.
  std::vector<std::pair<CUnit*, bool>> held;
  for (CUnit* unit : ordered)
    if (m_UnitRoster.Holds(unit))
      held.emplace_back(unit, m_UnitRoster.IsAwake(unit));
  m_UnitRoster.Clear();
  for (const auto& [unit, awake] : held)
  {
    m_UnitRoster.Add(unit);
    if (!awake)
      m_UnitRoster.Sleep(unit);
  }
}

CUnit* CCountry::ReadUnit(ScriptReader& reader, int32_t kind)
{
  // The callers pass the kind of a kind keyword, which always makes a unit.
  CUnit* unit = CreateUnit(static_cast<CUnit::EKind>(kind), m_Tag).release();
  unit->SetLoading(true);
  reader.ReadObject(*unit);
  unit->SetLoading(false);
  if (unit->IsIdRefused())
  {
    // A save names each object once: the second of an id goes, with what it holds.
    reader.ReportMalformed();
    DeleteUnitTree(unit);
    return nullptr;
  }
  if (!unit->IsTopLevel())
  {
    m_Units.Append(unit);
    m_UnitRoster.Add(unit);
    return unit;
  }
  if (unit->GetLocation() != nullptr)
  {
    AddUnit(unit);
    return unit;
  }
  // A unit without a place is dropped with what it holds.
  DeleteUnitTree(unit);
  return nullptr;
}

namespace
{
// A units file holds unit blocks under their kind keywords, as the country's block does.
class CUnitsFile : public CPersistent
{
public:
  explicit CUnitsFile(CCountry& country) : m_Country(country) {}
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (!m_Country.ReadUnitsFileMember(reader, key))
      CPersistent::ReadMember(reader, key);
  }

private:
  CCountry& m_Country;
};
} // namespace

bool CCountry::ReadUnitsFileMember(ScriptReader& reader, int32_t key)
{
  CUnit::EKind kind = CUnit::KIND_ARMY;
  if (!CUnit::GetKindOfToken(key, kind))
    return false;
  // A start unit is fresh: its brigades stand at their types' strengths and organisation, not at the member
  // defaults of 100 that a block without strengths leaves (a save's sub-units keep what they read).
  if (CUnit* unit = ReadUnit(reader, kind))
  {
    std::vector<CSubUnit*> subUnits;
    unit->CollectSubUnitsInTree(subUnits);
    for (CSubUnit* subUnit : subUnits)
      subUnit->LimitToMaxima();
  }
  return true;
}

void CCountry::LoadUnitsFile()
{
  if (m_Oob.IsEmpty() || (!Exists() && !IsRebels()))
    return;
  if (!IsSafeRelativePath(m_Oob))
  {
    KLOG(LOG_ERROR) << "The units file " << m_Oob << " of " << m_Tag.GetTag() << " is no file below units/"
                    << std::endl;
    return;
  }
  const CString path = CString("units/") + m_Oob;
  if (!VirtualFileSystem::Exists(path))
  {
    KLOG(LOG_ERROR) << "The units file " << path << " of " << m_Tag.GetTag() << " does not exist" << std::endl;
    return;
  }
  ScriptReader reader(new TextLexer(path), "UNNAMED_SESSION", true);
  CUnitsFile file(*this);
  file.ReadFile(reader);
  // The carriers' air groups come with their models; a copy, as the list takes the new groups.
  const CList<CUnit*> units = m_Units;
  for (CUnit* unit : units)
    if (CNavy* fleet = unit->AsNavy())
      CreateCarrierAirGroups(*fleet);
}

void CCountry::ReadPendingLeaders(ScriptReader& reader)
{
  std::vector<int32_t> ids;
  ReadIntegerList(reader, ids);
  for (const int32_t id : ids)
  {
    CLeader* leader = id > 0 ? CLeader::Find(static_cast<uint32_t>(id)) : nullptr;
    if (leader != nullptr)
    {
      ClaimLeader(*this, *leader);
      AddPendingLeader(leader);
    }
    else
      KLOG(LOG_ERROR) << "Leader with ID " << id << " not found. " << reader.GetFileName()
                      << " line: " << reader.GetLine() << std::endl;
  }
}

bool CCountry::ReadQueueMember(ScriptReader& reader, int32_t key)
{
  CUnit::EKind kind = CUnit::KIND_ARMY;
  if (CUnit::GetKindOfToken(key, kind))
  {
    ReadUnit(reader, kind);
    if (!m_ReadUnitOrder)
      m_ReadUnitOrder.emplace();
    return true;
  }
  if (CConstruction::IsConstructionKeyword(key))
  {
    CConstruction* construction = CConstruction::Create(key).release();
    // A building item is queued first, so that it keeps the location it reads; the others once read. Each
    // is this country's while it reads (a brigade reads against its country's designs).
    construction->SetCountry(m_Tag);
    if (key == KEYWORD_BUILDING_CONSTRUCTION)
    {
      AddConstruction(construction);
      reader.ReadObject(*construction);
    }
    else
    {
      reader.ReadObject(*construction);
      if (CMilitaryConstruction* military = construction->GetMilitary())
        military->FillMissingCost();
      AddConstruction(construction);
    }
    // A location or a type outside the game's tables, or another object's id: dropped once read.
    if (construction->IsRefused())
    {
      RemoveConstruction(construction);
      delete construction;
    }
    return true;
  }
  if (std::unique_ptr<CDeployment> deployment = CDeployment::Create(key, m_Tag))
  {
    reader.ReadObject(*deployment);
    if (!deployment->IsRefused())
      AddDeployment(std::move(deployment));
    return true;
  }
  if (key == KEYWORD_PENDING_LEADERS)
  {
    ReadPendingLeaders(reader);
    return true;
  }
  // After the units: each is in the roster by then.
  if (key == KEYWORD_IDLE)
  {
    ReadSleepingUnits(reader, m_UnitRoster);
    return true;
  }
  if (key == KEYWORD_UNIT_ORDER)
  {
    std::vector<int32_t> values;
    ReadIntegerList(reader, values);
    m_ReadUnitOrder.emplace();
    if (values.size() % 2 != 0 || std::any_of(values.begin(), values.end(), [](int32_t value) { return value < 0; }))
    {
      // Ids come in type and number pairs, neither negative: the list is dropped and the id order holds.
      reader.ReportMalformed();
      return true;
    }
    for (size_t index = 0; index < values.size(); index += 2)
      m_ReadUnitOrder->emplace_back(static_cast<uint32_t>(values[index]), static_cast<uint32_t>(values[index + 1]));
    return true;
  }
  if (IsDiplomaticActionKeyword(key))
  {
    CDiplomaticAction* action = DiplomaticActionFactory(key);
    reader.ReadObject(*action);
    m_PendingActions.Append(action);
    return true;
  }
  return false;
}
