#include "diplomacy/organisation.h"

#include "country/country.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "text/localisedtext.h"

namespace
{
CDiplomaticOrganisationTable* g_Table = nullptr;
} // namespace

CDiplomaticOrganisationTable::CDiplomaticOrganisationTable() { Clear(); }

CDiplomaticOrganisationTable* CDiplomaticOrganisationTable::Get()
{
  if (g_Table == nullptr)
    g_Table = new CDiplomaticOrganisationTable;
  return g_Table;
}

void CDiplomaticOrganisationTable::Destroy()
{
  delete g_Table;
  g_Table = nullptr;
}

const CDiplomaticOrganisationDefinition* CDiplomaticOrganisationTable::GetDefinition(uint32_t id) const
{
  const auto found = m_Definitions.find(id);
  return found != m_Definitions.end() ? &found->second : nullptr;
}

void CDiplomaticOrganisationTable::AddDefinition(const CDiplomaticOrganisationDefinition& definition)
{
  if (definition.GetId() == 0)
    return;
  m_Definitions.insert_or_assign(definition.GetId(), definition);
}

void CDiplomaticOrganisationTable::Clear()
{
  m_Definitions.clear();
  m_Definitions.emplace(0, CDiplomaticOrganisationDefinition(0, CString(), CString()));
}

CString CDiplomaticOrganisation::GetLocalisedName() const
{
  return GetText(TEXT_TAG, m_Name).ToString(GetDisplayGrammar());
}

CDiplomaticOrganisation::CDiplomaticOrganisation(const CDiplomaticOrganisationDefinition& definition)
    : m_Id(definition.GetId()), m_Tag(definition.GetTag()), m_OrgTag(definition.GetOrgTag()),
      m_Name(definition.GetName())
{
  if (definition.GetVotingItself() != nullptr)
    m_VotingItself = *definition.GetVotingItself();
  if (definition.GetBiasEvaluation() != nullptr)
    m_BiasEvaluation = *definition.GetBiasEvaluation();
}

void CDiplomaticOrganisation::Reset()
{
  m_Leader = NULL_COUNTRY_TAG;
  m_Members.clear();
  m_MemberCount = 0;
  m_LastElection = 0;
  StartVoting(NULL_COUNTRY_TAG);
  m_RuleVotes.clear();
}

void CDiplomaticOrganisation::StartVoting(const CCountryTag& concerned)
{
  m_Voting = SVoting();
  m_Voting.concerned = concerned;
  m_Votes.clear();
  m_Followed.clear();
}

namespace
{
int32_t At(const std::vector<int32_t>& values, int32_t index, int32_t none)
{
  return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)] : none;
}

void Put(std::vector<int32_t>& values, int32_t index, int32_t value, int32_t none)
{
  if (static_cast<size_t>(index) >= values.size())
    values.resize(static_cast<size_t>(index) + 1, none);
  values[static_cast<size_t>(index)] = value;
}
} // namespace

int32_t CDiplomaticOrganisation::GetVote(int32_t countryIndex) const { return At(m_Votes, countryIndex, VOTE_NONE); }

int32_t CDiplomaticOrganisation::GetFollowed(int32_t countryIndex) const { return At(m_Followed, countryIndex, -1); }

void CDiplomaticOrganisation::SetVote(int32_t vote, int32_t countryIndex, int32_t followedIndex)
{
  if (countryIndex < 0)
    return;
  Put(m_Votes, countryIndex, vote, VOTE_NONE);
  Put(m_Followed, countryIndex, followedIndex, -1);
  ++m_Voting.votesCast;
  switch (vote)
  {
  case VOTE_NO:
    --m_Voting.tally;
    break;
  case VOTE_YES:
    ++m_Voting.tally;
    break;
  case VOTE_VETO:
    m_Voting.tally -= 10000;
    m_Voting.vetoed = true;
    break;
  default:
    break;
  }
}

bool CDiplomaticOrganisation::CanVeto(const CCountryTag& tag)
{
  const CCountry* country = tag.GetCountry();
  return country != nullptr && country->IsMajor() && country->GetMajorRank() >= 1 && country->GetMajorRank() <= 5;
}

int32_t CDiplomaticOrganisation::DecideVote(const CCountryTag& member) const
{
  const int32_t vote = At(m_RuleVotes, member.GetIndex(), VOTE_ABSTAIN);
  return vote == VOTE_VETO && !CanVeto(member) ? VOTE_NO : vote;
}

void CDiplomaticOrganisation::SetRuleVote(int32_t countryIndex, int32_t vote)
{
  if (countryIndex >= 0)
    Put(m_RuleVotes, countryIndex, vote, VOTE_ABSTAIN);
}

CString BiasModifierKey(const CCountryTag& towards) { return CString("country_bias_towards_") + towards.GetTag(); }

CFixedPoint CDiplomaticOrganisation::EvaluateBias(const CEventScope& scope) const
{
  CFixedPoint bias = m_BiasEvaluation ? m_BiasEvaluation->Evaluate(scope) : CFixedPoint();
  if (const CCountry* country = scope.country.GetCountry())
    bias = bias + country->GetGlobalModifier().GetValue(BiasModifierKey(scope.fromCountry));
  return bias;
}

CString CDiplomaticOrganisation::DescribeBiasEvaluation(const CEventScope& scope) const
{
  return m_BiasEvaluation ? m_BiasEvaluation->GetModifierTooltip(scope) : CString();
}

CString CDiplomaticOrganisation::DescribeVotingItself(const CEventScope& scope) const
{
  return m_VotingItself ? m_VotingItself->GetModifierTooltip(scope) : CString();
}

CCountryTag CDiplomaticOrganisation::GetCountryBias(const CCountryTag& voter, CFixedPoint weight) const
{
  CCountryTag best = NULL_COUNTRY_TAG;
  CFixedPoint bestScore = weight;
  const CString biasKey = BiasModifierKey(voter);
  for (size_t index = 0; index < m_Members.size(); ++index)
  {
    const int32_t memberIndex = static_cast<int32_t>(index);
    if (!m_Members[index] || memberIndex == voter.GetIndex() || memberIndex == m_Voting.concerned.GetIndex())
      continue;
    const CCountry* member = CCountryDataBase::GetInstance()->GetCountry(memberIndex);
    if (member == nullptr)
      continue;
    CFixedPoint score;
    if (m_BiasEvaluation)
    {
      CEventScope scope;
      scope.country = voter;
      scope.fromCountry = member->GetCountryTag();
      score = EvaluateBias(scope) + member->GetGlobalModifier().GetValue(biasKey);
    }
    else
      score = CFixedPoint::FromRaw(static_cast<int32_t>(
          int64_t{member->GetRelation(voter).GetValue().GetRaw()} * 100 / 1000));
    if (score > bestScore)
    {
      bestScore = score;
      best = member->GetCountryTag();
    }
  }
  return best;
}

void CDiplomaticOrganisation::SetMember(int32_t countryIndex, bool member)
{
  if (countryIndex < 0)
    return;
  if (IsMember(countryIndex) == member)
    return;
  if (static_cast<size_t>(countryIndex) >= m_Members.size())
    m_Members.resize(static_cast<size_t>(countryIndex) + 1, false);
  m_Members[static_cast<size_t>(countryIndex)] = member;
  m_MemberCount += member ? 1 : -1;
}

void CDiplomaticOrganisation::TakeSavedState(const CDiplomaticOrganisation& saved)
{
  Reset();
  m_Leader = saved.m_Leader;
  for (size_t index = 0; index < saved.m_Members.size(); ++index)
    if (saved.m_Members[index])
      SetMember(static_cast<int32_t>(index), true);
  m_LastElection = saved.m_LastElection;
}

void CDiplomaticOrganisation::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_ID, m_Id);
  if (m_Leader.IsValid())
    writer.WriteMember(KEYWORD_LEADER, CString(m_Leader.GetTag()));
  writer.WriteKey(KEYWORD_MEMBERS);
  writer.BeginBlock();
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (size_t index = 0; index < m_Members.size(); ++index)
    if (const CCountry* member = m_Members[index] ? countries.GetCountry(static_cast<int32_t>(index)) : nullptr)
    {
      writer.WriteIndent();
      writer.Write(CString(member->GetCountryTag().GetTag()));
    }
  writer.EndBlock();
  writer.WriteMember(KEYWORD_LAST_ELECTION, m_LastElection);
}

void CDiplomaticOrganisation::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ID:
  {
    uint32_t id = 0;
    if (!reader.ReadUInt(id))
      break;
    if (CDiplomaticOrganisationTable::Get()->GetDefinition(id) == nullptr)
    {
      reader.ReportMalformed();
      break;
    }
    m_Id = id;
    m_ReadId = true;
    break;
  }
  case KEYWORD_LEADER:
  {
    CString text;
    if (reader.ReadString(text))
      m_Leader = CCountryDataBase::GetInstance()->GetCountryByTag(text);
    break;
  }
  case KEYWORD_MEMBERS:
    ReadListElements(reader, [this](ScriptReader& in, int32_t)
    {
      CString text;
      if (!in.ReadString(text))
        return;
      const CCountryTag tag = CCountryDataBase::GetInstance()->GetCountryByTag(text.GetBuffer());
      if (tag.IsValid())
        SetMember(tag.GetIndex(), true);
      else
        in.ReportMalformed();
    });
    break;
  case KEYWORD_LAST_ELECTION: reader.ReadInt(m_LastElection); break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}
