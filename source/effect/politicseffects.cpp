/*
 * Applies script effects to a country's government, laws, elections, faction, parties and computer
 * player. Values are read once into the effect, and Describe and Execute then resolve the country
 * from the scope, or from the stored tag for a started election. Both go through the same small
 * lookups, such as GetGovernment, FindChoice and IsMember, so a change to one of these alters the
 * text and the action together. Faction proposals are the exception to direct change: they build a
 * diplomatic action and leave it for the recipient's player to deal with.
 */
#include "effect/politicseffects.h"

#include "ai/aistrategy.h"
#include "commands/politicscommands.h"
#include "country/country.h"
#include "country/government.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/war.h"
#include "effect/effecttexts.h"
#include "politics/faction.h"
#include "politics/governmentdatabase.h"
#include "politics/ideology.h"
#include "politics/rebelfaction.h"
#include "script/id.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

// --- Government ---

void CGovernmentEffect::ReadValue(const ScriptToken& value)
{
  // Cleared first, so that "REB" leaves no government from an earlier read behind. The rebel
  // government itself cannot be found yet, because it depends on the scope.
  m_Government = nullptr;
  m_Rebel = value.GetString() == CString("REB");
  if (!m_Rebel)
    m_Government = CGovernmentDatabase::GetInstance()->GetGovernment(value.GetString());
}

const CGovernment* CGovernmentEffect::GetGovernment(const CEventScope& scope) const
{
  if (!m_Rebel)
    return m_Government;
  // The cast yields null both for an id that finds nothing and for an object that is no rebel
  // faction, so either case ends as no government.
  const auto* faction = dynamic_cast<const CRebelFaction*>(IdRegistry::Find(scope.rebelFaction));
  return faction != nullptr ? faction->GetGovernment() : nullptr;
}

CString& CGovernmentEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CGovernment* government = GetGovernment(scope);
  const CCountry* country = GetChangeableCountry(scope.country);
  // Governments are compared by address, not by key. A scope without a changeable country still
  // gets the line, as there is no current government to compare with.
  if (government == nullptr || (country != nullptr && &country->GetGovernment() == government))
    return out;
  return AppendLocalised(out, "GOV_CHANGE", {{"GOV", Highlighted(government->GetName())}});
}

void CGovernmentEffect::Execute(CEventScope& scope, int32_t) const
{
  const CGovernment* government = GetGovernment(scope);
  CCountry* country = GetChangeableCountry(scope.country);
  if (government == nullptr || country == nullptr)
    return;
  // The government is set before the positions are filled, so the filling runs under the new one.
  country->SetGovernment(*government, true);
  country->FillMinisterPositions(true, false);
}

// --- Laws, policies and ideas ---

const CPoliticsChoice* CPoliticsChangeEffect::FindChoice() const
{
  // The group may hold null entries, which are skipped; the first choice with the matching key is
  // taken.
  for (const CPoliticsChoice* choice : m_Group->GetChoices())
    if (choice != nullptr && choice->GetKey() == m_Text)
      return choice;
  return nullptr;
}

CString& CPoliticsChangeEffect::Describe(CString& out, const CEventScope&, const CString&, int32_t) const
{
  const CPoliticsChoice* choice = FindChoice();
  if (choice == nullptr)
    return out;
  const char* key = m_Kind == POLITICS_LAWS       ? "REPLACE_LAW_EFFECT"
                    : m_Kind == POLITICS_POLICIES ? "REPLACE_POLICY_EFFECT"
                                                  : "REPLACE_IDEA_EFFECT";
  return AppendLocalised(out, key, {{"NEWLAW", Highlighted(Localise(choice->GetKey().GetCharPtr()))}});
}

void CPoliticsChangeEffect::Execute(CEventScope& scope, int32_t) const
{
  const CPoliticsChoice* choice = FindChoice();
  CCountry* country = GetChangeableCountry(scope.country);
  if (choice == nullptr || country == nullptr)
    return;
  // National ideas are the default branch here and in Describe, so a further kind would be treated
  // as an idea until it got its own case.
  switch (m_Kind)
  {
  case POLITICS_LAWS: SetLaw(*country, *m_Group, *choice); return;
  case POLITICS_POLICIES: SetPolicy(*country, *m_Group, *choice); return;
  default: SetNIdea(*country, *m_Group, *choice); return;
  }
}

// --- Elections ---

void CStartElectionEffect::ReadValue(const ScriptToken& value)
{
  m_Tag = CCountryDataBase::GetInstance()->GetCountryByTag(value.GetText());
}

CString& CStartElectionEffect::Describe(CString& out, const CEventScope&, const CString&, int32_t) const
{
  return AppendLocalised(out, "START_ELECTION_EFFECT", {{"COUNTRY", Highlighted(m_Tag.GetName())}});
}

void CStartElectionEffect::Execute(CEventScope&, int32_t) const
{
  // The stored tag is used and the scope ignored, so the event's own country plays no part.
  CCountry* country = GetChangeableCountry(m_Tag);
  if (country == nullptr || country->GetNumberOfOwnedProvinces() < 1 || IsRebelTag(m_Tag) || country->HasNoElection())
    return;
  country->HoldElection(IsLocalPlayersCountry(m_Tag));
}

// --- Factions ---

void CFactionEffect::ReadValue(const ScriptToken& value)
{
  CFaction* faction = CIdeologyDataBase::GetInstance()->GetFactionByKey(value.GetString());
  // An invalid faction is stored as null, just like an unknown key, so the other methods need to
  // test just for null.
  m_Faction = faction != nullptr && faction->IsValid() ? faction : nullptr;
}

bool CFactionEffect::IsMember(const CCountryTag& tag) const
{
  if (m_Faction == nullptr)
    return false;
  // Membership is read from the faction's current list at each call, so the answer follows joins
  // and leaves made by earlier effects.
  for (const CCountryTag& member : m_Faction->GetMembers())
    if (member.GetIndex() == tag.GetIndex())
      return true;
  return false;
}

CString& CFactionEffect::DescribeFaction(CString& out, const CEventScope& scope, const char* key, bool withCountry) const
{
  if (m_Faction == nullptr)
    return out;
  if (!withCountry)
    return AppendLocalised(out, key, {{"FACTION", Highlighted(m_Faction->GetName())}});
  return AppendLocalised(out, key,
                         {{"FACTION", Highlighted(m_Faction->GetName())}, {"COUNTRY", HighlightedTag(scope.country)}});
}

CString& CJoinFactionEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return IsMember(scope.country) ? out : DescribeFaction(out, scope, "JOIN_FACTION_EFFECT", false);
}

void CJoinFactionEffect::Execute(CEventScope& scope, int32_t) const
{
  CCountry* country = GetChangeableCountry(scope.country);
  if (m_Faction != nullptr && country != nullptr && !IsMember(scope.country))
    country->JoinFaction(m_Faction, false, true);
}

CString& CLeaveFactionEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  // IsMember has to come first: it is false for a null faction, which stops the test before
  // m_Faction is dereferenced.
  if (!IsMember(scope.country) || m_Faction->GetFactionLeader().GetIndex() == scope.country.GetIndex())
    return out;
  return DescribeFaction(out, scope, "LEAVE_FACTION_EFFECT", false);
}

void CLeaveFactionEffect::Execute(CEventScope& scope, int32_t) const
{
  CCountry* country = GetChangeableCountry(scope.country);
  if (country == nullptr || !IsMember(scope.country))
    return;
  const CCountryTag& own = country->GetCountryTag();
  const CCountryTag leader = m_Faction->GetFactionLeader();
  // The loop walks a copy of the list of active wars, so a removal that altered the original would
  // not upset it. Just wars in which the faction's leader heads the country's own side are left.
  // If the country attacks beside the leader but another country stands first among the attackers,
  // it stays in that war.
  for (CWar* war : CList<CWar*>(CCurrentGameState::GetInstance()->GetActiveWars()))
    if (war->IsAttacker(own) && war->GetAttackers().GetHeadData() == leader)
      war->RemoveAttacker(own);
    else if (war->IsDefender(own) && war->GetDefenders().GetHeadData() == leader)
      war->RemoveDefender(own);
  country->RefreshAfterRelationChange();
  // Leaving the faction comes last, after the wars are left and relations refreshed, so those
  // steps still run with the country as a member.
  country->LeaveFaction(false);
}

CString& CFactionProposalEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  // SkipsMembers() also settles the wording: the invitation names just the faction, while the
  // influence texts name the country too.
  if (SkipsMembers() && IsMember(scope.country))
    return out;
  return DescribeFaction(out, scope, GetDescriptionKey(), !SkipsMembers());
}

void CFactionProposalEffect::Execute(CEventScope& scope, int32_t) const
{
  const CCountry* actor = GetChangeableCountry(scope.fromCountry);
  CCountry* recipient = GetChangeableCountry(scope.country);
  if (m_Faction == nullptr || actor == nullptr || recipient == nullptr || actor == recipient ||
      (SkipsMembers() && IsMember(scope.country)))
    return;
  // FROM is the actor and the scope's country the recipient. The faction decides whether anything
  // happens and is not passed on to the action.
  std::unique_ptr<CDiplomaticAction> action =
      CreateDiplomaticAction(*actor, GetActionKeyword(), scope.country, GetActionValue());
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // A computer player is asked nothing: its machine keeps no proposal that nobody would answer.
  if (action == nullptr || state.IsAIControlled(scope.country))
    return;
  // The clone must be made before the move below, which leaves action empty. The game's diplomacy
  // keeps the clone and the recipient gets the original.
  if (action->RequiresAnswer())
    state.GetDiplomacy().AddOpenProposal(action->Clone());
  // The question is this machine's only when its player plays the recipient.
  if (IsLocalPlayersCountry(scope.country))
    recipient->AddPendingAction(std::move(action));
}

int32_t CInviteFactionEffect::GetActionKeyword() const { return KEYWORD_FACTION_ACTION; }
// Starting and stopping influence share this keyword; GetActionValue() tells them apart, true to
// start and false to stop.
int32_t CFactionInfluenceEffect::GetActionKeyword() const { return KEYWORD_INFLUENCE; }
int32_t CStopFactionInfluenceEffect::GetActionKeyword() const { return KEYWORD_INFLUENCE; }

// --- Parties ---

CString& CPartyEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CIdeology* party = CIdeologyDataBase::GetInstance()->GetIdeology(m_Text);
  if (party == nullptr)
    return out;
  return AppendLocalised(out, Outlaws() ? "OUTLAW_PARTY_EFFECT" : "RECALL_PARTY_EFFECT",
                         {{"NAME", Highlighted(party->GetPartyName(scope.country))}});
}

void CPartyEffect::Execute(CEventScope& scope, int32_t) const
{
  const CIdeology* party = CIdeologyDataBase::GetInstance()->GetIdeology(m_Text);
  // Execute also demands a valid ideology, a test that Describe does not make.
  if (party == nullptr || !party->IsValid() || GetChangeableCountry(scope.country) == nullptr)
    return;
  // The command's own change, run here on every machine alike rather than posted by each of them.
  if (Outlaws())
    COutlawPartyCommand(scope.country, party).Execute();
  else
    CRecallPartyCommand(scope.country, party).Execute();
}

// --- The computer player ---

CAddAIStrategyEffect::CAddAIStrategyEffect() : m_Strategy(std::make_unique<CAIStrategy>()) {}

// Defined here and not in the header, where CAIStrategy is just declared: unique_ptr needs the
// complete type to delete it.
CAddAIStrategyEffect::~CAddAIStrategyEffect() = default;

void CAddAIStrategyEffect::ReadMember(ScriptReader& reader, int32_t key) { m_Strategy->ReadMember(reader, key); }

void CAddAIStrategyEffect::Execute(CEventScope& scope, int32_t) const
{
  CCountry* country = GetChangeableCountry(scope.country);
  if (country == nullptr)
    return;
  // The running strategy is computed afresh from the goals events gave it, which the country keeps.
  CAIStrategy& events = country->GetEventStrategy();
  // Merge, personality, then recalculation: the last step must see both changes. A block without a
  // personality leaves AI_UNDEFINED, and the one set by earlier events then stays.
  events.MergeStrategy(*m_Strategy);
  if (m_Strategy->GetPersonality() != AI_UNDEFINED)
    events.SetPersonality(m_Strategy->GetPersonality());
  country->GetAIStrategy().Recalculate();
}

void CFixedAIStrategyEffect::Execute(CEventScope& scope, int32_t) const
{
  if (CCountry* country = GetChangeableCountry(scope.country))
    country->GetAIStrategy().SetStatic(m_Value);
}

// --- Elections ---

CString& CSuspendElectionEffect::Describe(CString& out, const CEventScope&, const CString&, int32_t) const
{
  if (m_Text == "no")
    return AppendLocalised(out, "SUSPEND_ELECTION_EFFECT", {});
  if (m_Text == "yes")
    return AppendLocalised(out, "RESTORE_ELECTION_EFFECT", {});
  return out;
}

void CSuspendElectionEffect::Execute(CEventScope& scope, int32_t) const
{
  // The flag runs opposite to the script word: "no" sets it to true and "yes" to false.
  CCountry* country = GetChangeableCountry(scope.country);
  if (country == nullptr)
    return;
  // Exactly as written: "No" is neither.
  if (m_Text == "no")
    country->SetNoElection(true);
  else if (m_Text == "yes")
    country->SetNoElection(false);
}
