/*
 * Carries out the entries of a country's history on the country and takes them back again.
 * Apply(true) performs an entry and Apply(false) undoes it; an entry that replaces a value notes
 * the old one on the way forward, so undoing relies on the forward step having run. Entries built
 * on CCountryValueChange supply Get and Set for the place where their value lives, others work in
 * an Apply of their own, and flags and decisions go through Do. WriteMembers puts an entry back
 * into script form.
 */
#include "history/countrychanges.h"

#include "core/log.h"
#include "country/country.h"
#include "diplomacy/organisation.h"
#include "economy/countrygdp.h"
#include "files/virtualfilesystem.h"
#include "log/logcategories.h"
#include "modifier/staticmodifier.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "politics/occupationpolicy.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/leader.h"

#include <cstdlib>
#include <string_view>

namespace
{
// The component the country history's log lines carry.
constexpr std::string_view HISTORY_SOURCE = "countryhistory";

// History's column of the party statistics.
constexpr int32_t HISTORY_STATISTICS_COLUMN = CIdeologyData::CHANGE_DIRECT;
} // namespace

// Starts from the null government object instead of a null pointer, because WriteMembers and Set
// dereference the value without a check.
CGovernmentChange::CGovernmentChange(CCountry* country)
    : CCountryValueChange(country, KEYWORD_GOVERNMENT, CNullGovernment::GetInstance())
{
}

void CGovernmentChange::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(GetKeyword(), GetValue()->GetKey()); }

const CGovernment* CGovernmentChange::Get() const { return &GetCountry()->GetGovernment(); }

void CGovernmentChange::Set(const CGovernment* const& government) { GetCountry()->SetGovernment(*government, false); }

void CIdeologyChange::Apply(bool forward)
{
  // An entry without an ideology does nothing in either direction and is not written either.
  if (m_Ideology == nullptr)
    return;
  if (forward)
  {
    // Noted before the new ideology is set; afterwards the country would only give back the new
    // one. Without this step the way back has no old ideology and leaves the country alone.
    m_Old = &GetCountry()->GetRulingIdeology();
    GetCountry()->SetRulingIdeology(*m_Ideology);
  }
  else if (m_Old != nullptr)
    GetCountry()->SetRulingIdeology(*m_Old);
}

void CIdeologyChange::WriteMembers(ScriptWriter& writer) const
{
  if (m_Ideology != nullptr)
    writer.WriteMember(GetKeyword(), m_Ideology->GetKey());
}

CMinisterChange::CMinisterChange(CCountry* country, const CGovernmentPosition& position)
    : CCountryValueChange(country, KEYWORD_MINISTERS, &CMinister::GetNull()), m_Position(position)
{
}

void CMinisterChange::WriteMembers(ScriptWriter& writer) const
{
  // The position's key stands where other entries write their keyword, and the value is the
  // minister's id, so each position reads as a line of its own.
  writer.WriteNamedInt(m_Position.GetKey(), static_cast<int32_t>(GetValue()->GetId().GetNumber()));
}

const CMinister* CMinisterChange::Get() const { return &GetCountry()->GetMinister(m_Position.GetIndex()); }

void CMinisterChange::Set(const CMinister* const& minister) { GetCountry()->SetMinister(m_Position.GetIndex(), *minister); }

CMinisterImageChange::CMinisterImageChange(CCountry* country, const CTorDate& date)
    : CCountryHistoryEntry(country, KEYWORD_MINISTER_IMAGE_CHANGE)
{
  // The date is part of what this entry does, not only of when it happens: Apply builds the
  // picture's file name from it.
  SetDate(date);
}

const CMinister& CMinisterImageChange::GetMinister() const
{
  // Gives WriteMembers a minister to take an id from even when none was set.
  return m_Minister != nullptr ? *m_Minister : CMinister::GetNull();
}

void CMinisterImageChange::Apply(bool forward)
{
  // Both directions stop here for a missing or null minister, so the shared null object never gets
  // a picture name.
  if (m_Minister == nullptr || !m_Minister->IsReal())
    return;
  CMinister& minister = *m_Minister;
  if (!forward)
  {
    minister.SetPictureName(m_OldPicture);
    return;
  }
  // Noted before the file check, so that undoing is right whether or not a dated picture was
  // found: without one it sets the name the minister already had.
  m_OldPicture = minister.GetPictureName();
  // Built on the base name and not on the current picture, so suffixes do not pile up. With base
  // "M1", a second change gives "M1" plus the second suffix, even if the picture already carries
  // the first.
  const CString dated = minister.GetBasePictureName() + DatedPortraitSuffix(GetDate());
  // Without a portrait file for the date the minister keeps the present picture, and nothing is
  // logged.
  if (VirtualFileSystem::Exists("gfx/pictures/portraits/" + dated + ".dds"))
    minister.SetPictureName(dated);
}

void CMinisterImageChange::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(GetKeyword(), static_cast<int32_t>(GetMinister().GetId().GetNumber()));
}

// The shared part of laws, national ideas and policies, which differ only in keyword and kind. The
// null choice is fetched with the parameter kind, since m_Kind is not yet set while the base is
// being constructed.
CPoliticsChoiceChange::CPoliticsChoiceChange(CCountry* country, int32_t keyword, int32_t kind,
                                             const CPoliticsGroup& group)
    : CCountryValueChange(country, keyword, &GetNullPoliticsChoice(static_cast<EPoliticsKind>(kind))), m_Kind(kind),
      m_Group(group)
{
}

void CPoliticsChoiceChange::WriteMembers(ScriptWriter& writer) const
{
  // Written under the group's own key, not under the entry's keyword; the value is the key of the
  // choice within that group.
  writer.WriteMember(m_Group.GetKeyToken(), GetValue()->GetKey());
}

const CPoliticsChoice* CPoliticsChoiceChange::Get() const
{
  // The kind and the group's index together name one slot in the country. Set must use the same
  // pair, or undoing would put the old choice into another slot.
  return &GetCountry()->GetPoliticsChoice(static_cast<EPoliticsKind>(m_Kind), m_Group.GetIndex());
}

void CPoliticsChoiceChange::Set(const CPoliticsChoice* const& choice)
{
  GetCountry()->SetPoliticsChoice(static_cast<EPoliticsKind>(m_Kind), m_Group.GetIndex(), *choice);
}

CLawChange::CLawChange(CCountry* country, const CPoliticsGroup& group)
    : CPoliticsChoiceChange(country, KEYWORD_LAW, POLITICS_LAWS, group)
{
}

CNIdeaChange::CNIdeaChange(CCountry* country, const CPoliticsGroup& group)
    : CPoliticsChoiceChange(country, KEYWORD_NATIONAL_IDEA, POLITICS_IDEAS, group)
{
}

CPolicyChange::CPolicyChange(CCountry* country, const CPoliticsGroup& group)
    : CPoliticsChoiceChange(country, KEYWORD_POLICY, POLITICS_POLICIES, group)
{
}

// The policy is fixed at construction, while the tag of the other country starts as "---" and has
// to be set before Apply, which picks the relation by it.
COccupationChange::COccupationChange(CCountry* country, const COccupationPolicy& policy)
    : CCountryHistoryEntry(country, KEYWORD_OCCUPATION_POLICY), m_Policy(policy),
      m_Tag(CCountryTag::Find("---")), m_Old(nullptr)
{
}

void COccupationChange::Apply(bool forward)
{
  // The relation is looked up anew on each call, so the tag must not change between doing and
  // undoing, or the old policy would go to a different country's relation.
  CDiplomacyStatus& relation = GetCountry()->GetRelation(m_Tag);
  if (!forward)
  {
    relation.SetOccupationPolicy(m_Old);
    return;
  }
  m_Old = relation.GetOccupationPolicy();
  relation.SetOccupationPolicy(&m_Policy);
}

void COccupationChange::WriteMembers(ScriptWriter& writer) const
{
  // The policy is the key and the country the value, the reverse of what the entry's keyword might
  // suggest.
  writer.WriteNamedString(m_Policy.GetKey(), CString(m_Tag.GetTag()));
}

// The old faction starts as the null faction, so there is an object to hand to JoinFaction even
// before a forward step.
CFactionJoin::CFactionJoin(CCountry* country, CFaction* faction)
    : CCountryHistoryEntry(country, KEYWORD_JOIN_FACTION), m_Faction(faction), m_Old(CNullFaction::GetInstance())
{
}

void CFactionJoin::Apply(bool forward)
{
  CCountry& country = *GetCountry();
  if (!forward)
  {
    // The old faction is joined without a validity check, unlike in CFactionLeave: this is how a
    // country that had the null faction before gets back to it.
    country.JoinFaction(m_Old, false, false);
    return;
  }
  // Noted even when the new faction turns out to be missing or invalid; undoing then joins the
  // faction the country never left.
  m_Old = country.GetFaction();
  if (m_Faction != nullptr && m_Faction->IsValid())
    country.JoinFaction(m_Faction, false, false);
}

void CFactionJoin::WriteMembers(ScriptWriter& writer) const
{
  const CFaction* faction = m_Faction != nullptr ? m_Faction : CNullFaction::GetInstance();
  writer.WriteMember(GetKeyword(), faction->GetKey());
}

// The faction given here serves only for writing. Apply leaves whatever faction the country is in
// at that moment and notes that one for the way back.
CFactionLeave::CFactionLeave(CCountry* country, CFaction* faction)
    : CCountryHistoryEntry(country, KEYWORD_LEAVE_FACTION), m_Faction(faction), m_Old(CNullFaction::GetInstance())
{
}

void CFactionLeave::Apply(bool forward)
{
  CCountry& country = *GetCountry();
  if (!forward)
  {
    // A country that was in no valid faction had nothing to leave, so there is nothing to join
    // again.
    if (m_Old != nullptr && m_Old->IsValid())
      country.JoinFaction(m_Old, false, false);
    return;
  }
  m_Old = country.GetFaction();
  country.LeaveFaction(false);
}

void CFactionLeave::WriteMembers(ScriptWriter& writer) const
{
  const CFaction* faction = m_Faction != nullptr ? m_Faction : CNullFaction::GetInstance();
  writer.WriteMember(GetKeyword(), faction->GetKey());
}

CAlignmentPosition::CAlignmentPosition(CCountry* country)
    : CCountryValueChange(country, KEYWORD_ALIGNMENT, CPoint<CFixedPoint>())
{
}

void CAlignmentPosition::WriteMembers(ScriptWriter& writer) const { writer.WriteFixedPointPair(GetKeyword(), GetValue()); }

CPoint<CFixedPoint> CAlignmentPosition::Get() const { return GetCountry()->GetAlignmentCord(); }

void CAlignmentPosition::Set(const CPoint<CFixedPoint>& cord) { GetCountry()->SetAlignmentCord(cord); }


CIdeologyValueChange::CIdeologyValueChange(CCountry* country, int32_t keyword, const CIdeology* ideology)
    : CCountryHistoryEntry(country, keyword), m_Ideology(ideology)
{
}

void CIdeologyValueChange::Apply(bool forward)
{
  if (m_Ideology == nullptr)
    return;
  // One class serves both party statistics: KEYWORD_ORGANIZATION picks organisation, and any other
  // keyword means popularity.
  CIdeologyData& data =
      GetKeyword() == KEYWORD_ORGANIZATION ? GetCountry()->GetOrganization() : GetCountry()->GetPopularity();
  const int32_t index = m_Ideology->GetIndex();
  // Only the forward step reads the old value. With 20 in the table and an entry of 35, doing
  // notes 20 and sets 35, and undoing sets 20.
  if (forward)
    m_Old = data.GetValue(index);
  data.SetValue(index, forward ? m_Value : m_Old, HISTORY_STATISTICS_COLUMN);
}

void CIdeologyValueChange::WriteMembers(ScriptWriter& writer) const
{
  if (m_Ideology == nullptr)
    return;
  // Writes a block with a single member inside, the ideology's key with the new value; the old
  // value is not saved.
  writer.WriteKey(GetKeyword());
  writer.BeginBlock();
  writer.WriteNamedFixedPoint(m_Ideology->GetKey(), m_Value);
  writer.EndBlock();
}

void CFixedPointChange::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(GetKeyword(), GetValue()); }

CFixedPoint CFixedPointChange::Get() const
{
  const CCountry& country = *GetCountry();
  // The keyword chosen at construction decides which country value the entry stands for. Set has
  // the same cases, and a new keyword must go into both: one that is missing falls to the default
  // and works on neutrality.
  switch (GetKeyword())
  {
  case KEYWORD_NATIONAL_UNITY: return country.GetNationalUnity();
  case KEYWORD_DISSENT: return country.GetDissent();
  case KEYWORD_THREAT: return country.GetThreatValue();
  case KEYWORD_OFFICERS: return country.GetOfficers();
  case KEYWORD_OFFICERS_RATIO: return country.GetOfficerRatio();
  case KEYWORD_NUKES: return country.GetNukes();
  case KEYWORD_DEFAULT_TAX_PCT: return country.GetDefaultTaxRate();
  default: return country.GetNeutrality();
  }
}

void CFixedPointChange::Set(const CFixedPoint& value)
{
  CCountry& country = *GetCountry();
  switch (GetKeyword())
  {
  case KEYWORD_NATIONAL_UNITY: country.SetNationalUnity(value); return;
  case KEYWORD_DISSENT: country.SetDissent(value); return;
  case KEYWORD_THREAT: country.SetThreatValue(value); return;
  case KEYWORD_OFFICERS: country.SetOfficers(value); return;
  case KEYWORD_OFFICERS_RATIO: country.SetOfficerRatio(value); return;
  case KEYWORD_NUKES: country.SetNukes(value); return;
  case KEYWORD_DEFAULT_TAX_PCT: country.SetDefaultTaxRate(value); return;
  // Neutrality is changed by a difference, not set: for a wanted 60 and a current 45 the call
  // passes 15.
  default: country.ChangeNeutrality(value - country.GetNeutrality(), false); return;
  }
}

// Say the old value is 70, the entry's 90 and the country stops at 80. Undoing passes 70 - 80 =
// -10 and lands on 70, where the difference to the entry's value, -20, would end at 60.
void CNeutralityChange::Apply(bool forward)
{
  // Backwards the difference is taken to the current value, not to the entry's: the forward step may have
  // been cut at the country's limits, and the round trip must give the old value back.
  if (forward)
    CFixedPointChange::Apply(true);
  else
    Set(GetOldValue());
}

void CExileStatusChange::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(GetKeyword(), GetValue()); }

bool CExileStatusChange::Get() const { return GetCountry()->IsGovernmentInExile(); }

void CExileStatusChange::Set(const bool& exile) { GetCountry()->SetGovernmentInExile(exile); }

void CNamedChange::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(GetKeyword(), m_Name); }

void CDecisionChange::Do(bool add)
{
  if (add)
    GetCountry()->AddTakenDecision(GetName());
  else
    GetCountry()->RemoveTakenDecision(GetName());
}

void CFlagChange::Do(bool set)
{
  // The same entry type serves the game-wide flags and the country's own; m_Global must stay the
  // same between setting and clearing, so that both touch one set.
  CFlags& flags = m_Global ? CCurrentGameState::GetInstance()->GetGlobalFlags() : GetCountry()->GetFlags();
  if (set)
    flags.SetFlag(GetName());
  else
    flags.ClearFlag(GetName());
}

void CModifierChange::Apply(bool forward)
{
  if (m_Modifier == nullptr)
    return;
  CCountry& country = *GetCountry();
  if (forward)
    country.AddTimedModifier(m_Modifier->GetKey(), m_Duration, CFixedPoint());
  else if (country.HasTimedModifier(m_Modifier))
    country.RemoveTimedModifier(m_Modifier);
}

void CModifierChange::WriteMembers(ScriptWriter& writer) const
{
  if (m_Modifier == nullptr)
    return;
  writer.WriteKey(GetKeyword());
  writer.BeginBlock();
  writer.WriteMember(KEYWORD_NAME, m_Modifier->GetKey());
  writer.WriteMember(KEYWORD_DURATION, m_Duration);
  writer.EndBlock();
}

void CModifierChange::ReadMember(ScriptReader& reader, int32_t key)
{
  // Fetched once for both known members; an unknown member is skipped and its text goes unused.
  const CString text = reader.GetValueToken().GetString();
  switch (key)
  {
  case KEYWORD_NAME:
    // An unknown name leaves a null modifier after the log line, and with that Apply and
    // WriteMembers do nothing. The entry itself stays in place.
    m_Modifier = FindStaticModifier(*GetStaticModifiers(), text);
    if (m_Modifier == nullptr)
      KLOG_AT(HISTORY_SOURCE, __LINE__, LOG_ERROR) << "Unknown modifier-type '" << text << "'." << std::endl;
    return;
  // Text that does not start with a number gives a duration of 0, without a log line.
  case KEYWORD_DURATION: m_Duration = std::atoi(text.GetCharPtr()); return;
  default: reader.SkipValue(); return;
  }
}

void CCountryCapitalChange::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(GetKeyword(), GetValue()); }

int32_t CCountryCapitalChange::Get() const { return GetCountry()->GetCapitalId(); }

void CCountryCapitalChange::Set(const int32_t& province)
{
  // Capital and acting capital are set together in both directions, although Get reads only the
  // capital.
  GetCountry()->SetCapital(province, false);
  GetCountry()->SetActingCapital(province);
}

void CCountryPrestigeChange::Apply(bool forward)
{
  if (forward)
    m_Old = GetCountry()->GetPrestige();
}

void CCountryPrestigeChange::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(GetKeyword(), m_Value); }

CTechnologyChange::CTechnologyChange(CCountry* country, const CTechnology& technology)
    : CCountryValueChange(country, KEYWORD_TECHNOLOGY, 0), m_Technology(technology)
{
}

void CTechnologyChange::Apply(bool forward)
{
  // A level above the maximum is only reported: the base still applies it unchanged. The way back
  // is not checked, since it brings in no level from the file.
  if (forward && GetValue() > m_Technology.GetMaxLevel())
    KLOG_AT(HISTORY_SOURCE, __LINE__, LOG_ERROR)
        << "Error: OOB tech setting " << GetValue() << " for " << m_Technology.GetName() << " higher than max setting "
        << m_Technology.GetMaxLevel() << " for " << GetCountry()->GetCountryTag().GetTag() << std::endl;
  CCountryValueChange::Apply(forward);
}

void CTechnologyChange::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteNamedInt(m_Technology.GetKey(), GetValue());
}

// Levels are held per technology index, so two entries for different technologies of one country
// do not disturb each other.
int32_t CTechnologyChange::Get() const { return GetCountry()->GetTechnologyStatus().GetLevel(m_Technology.GetIndex()); }

void CTechnologyChange::Set(const int32_t& level)
{
  GetCountry()->GetTechnologyStatus().SetLevel(m_Technology.GetIndex(), level);
}

CLeaderChange::CLeaderChange(CCountry* country) : CCountryHistoryEntry(country, KEYWORD_LEADER), m_Leader(GetNullLeader()) {}

void CLeaderChange::Apply(bool forward)
{
  // The entry starts with the null leader; this check keeps that one, or a missing leader, out of
  // the country's list in both directions.
  if (m_Leader == nullptr || !m_Leader->IsValid())
    return;
  if (forward)
    GetCountry()->AddLeader(m_Leader, false);
  else
    GetCountry()->RemoveLeader(m_Leader);
}

void COOBChange::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(GetKeyword(), GetValue()); }

CString COOBChange::Get() const { return GetCountry()->GetOob(); }

void COOBChange::Set(const CString& name) { GetCountry()->SetOob(name); }

void CHistoricalFriendChange::Apply(bool forward)
{
  // Keeps no old state: undoing takes the tag off the country's friends again.
  if (forward)
    GetCountry()->AddHistoricalFriend(m_Tag);
  else
    GetCountry()->RemoveHistoricalFriend(m_Tag);
}

void CHistoricalFriendChange::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(GetKeyword(), CString(m_Tag.GetTag()));
}

void CDefaultPopTemplateChange::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(GetKeyword(), GetValue()); }

int32_t CDefaultPopTemplateChange::Get() const { return GetCountry()->GetDefaultPopulationTemplate(); }

void CDefaultPopTemplateChange::Set(const int32_t& populationTemplate)
{
  GetCountry()->SetDefaultPopulationTemplate(populationTemplate);
}

void CTaxRateChange::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(GetKeyword(), GetValue()); }

CFixedPoint CTaxRateChange::Get() const
{
  // These rates live in the country's GDP, one per sector, apart from the default rate that
  // CFixedPointChange handles on the country itself. The three classes below only fix the keyword
  // and the sector.
  return GetCountry()->GetGDP().GetTaxRate(static_cast<CCountryGDP::ESector>(m_Sector));
}

void CTaxRateChange::Set(const CFixedPoint& rate)
{
  GetCountry()->GetGDP().SetTaxRate(static_cast<CCountryGDP::ESector>(m_Sector), rate);
}

CDefaultProductionTaxRateChange::CDefaultProductionTaxRateChange(CCountry* country)
    : CTaxRateChange(country, KEYWORD_PRODUCTION_TAX, CCountryGDP::PRODUCTION)
{
}

CDefaultServicesTaxRateChange::CDefaultServicesTaxRateChange(CCountry* country)
    : CTaxRateChange(country, KEYWORD_SERVICES_TAX, CCountryGDP::SERVICES)
{
}

CDefaultConsumptionTaxRateChange::CDefaultConsumptionTaxRateChange(CCountry* country)
    : CTaxRateChange(country, KEYWORD_CONSUMPTION_TAX, CCountryGDP::CONSUMPTION)
{
}

void COrganisationChange::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(GetKeyword(), m_Name); }

CDiplomaticOrganisation* COrganisationChange::Find() const
{
  // Looked up by name at each use instead of keeping a pointer, so the organisation need not exist
  // until the entry is applied. Callers have to expect null for a name that is not found.
  return CCurrentGameState::GetInstance()->FindDiplomaticOrganisation(m_Name);
}

void COrganisationLeaderChange::Apply(bool forward)
{
  CDiplomaticOrganisation* organisation = Find();
  if (organisation == nullptr)
    return;
  if (forward)
  {
    // Leader and election year are both noted before either is replaced. The leader is kept as tag
    // text, which the way back turns into a tag again through the country table.
    m_OldLeader = CString(organisation->GetLeader().GetTag());
    m_OldElection = organisation->GetLastElection();
    organisation->SetLeader(GetCountry()->GetCountryTag());
    // Only the year counts as the last election: an entry dated in March 1936 stores 1936.
    organisation->SetLastElection(GetDate().GetYear());
    return;
  }
  organisation->SetLeader(CCountryDataBase::GetInstance()->GetCountryByTag(m_OldLeader));
  organisation->SetLastElection(m_OldElection);
}

void COrganisationJoinChange::Apply(bool forward)
{
  if (CDiplomaticOrganisation* organisation = Find())
    forward ? organisation->AddMember(GetCountry()->GetCountryTag())
            : organisation->RemoveMember(GetCountry()->GetCountryTag());
}

void COrganisationLeaveChange::Apply(bool forward)
{
  // The mirror image of COrganisationJoinChange: undoing makes the country a member again. With no
  // organisation of that name both do nothing.
  if (CDiplomaticOrganisation* organisation = Find())
    forward ? organisation->RemoveMember(GetCountry()->GetCountryTag())
            : organisation->AddMember(GetCountry()->GetCountryTag());
}
