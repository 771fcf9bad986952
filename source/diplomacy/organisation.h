// Diplomatic organisations: the organisation table's definitions by id ("organisations.txt"), and the
// organisation the game state makes of each for the whole run: the texts that name it ("tag" and "orgtag"), its
// leader and yearly election, its members, the queue of proposed actions, the running voting with the votes of
// the countries, the reset of its state and its block in a save. The definition with id 0 is the null one.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "events/meantimetohappen.h"
#include "modifier/modifier.h"
#include "script/keywords.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The name of a country's modifier that biases it towards the country: "country_bias_towards_" and the letters,
// as the spies' bribes write it.
CString BiasModifierKey(const CCountryTag& towards);

class CDiplomaticOrganisationAction;
class CDiplomaticOrganisationActionDefinition;
class CGameState;
class CSession;

// What membership adds to a member's values, listed under the organisation's name and "MEMBERSHIP".
class COrganisationModifier : public CModifier
{
public:
  COrganisationModifier() = default;
  COrganisationModifier(const CModifier& values, const CString& name) : CModifier(values), m_Name(name) {}
  COrganisationModifier& operator=(const COrganisationModifier& other)
  {
    CModifier::operator=(other);
    m_Name = other.m_Name;
    return *this;
  }

  void SetName(const CString& name) { m_Name = name; }
  // "§Y", the organisation's name, "§W ", then the localised "MEMBERSHIP".
  CString GetName() const override;

private:
  CString m_Name;
};

class CDiplomaticOrganisationDefinition : public CPersistent
{
public:
  // The name is the key of the definition's block.
  CDiplomaticOrganisationDefinition(uint32_t id, const CString& tag, const CString& orgTag,
                                    const CString& name = CString())
      : m_Id(id), m_Tag(tag), m_OrgTag(orgTag), m_Name(name)
  {
  }

  uint32_t GetId() const { return m_Id; }
  const CString& GetName() const { return m_Name; }
  const CString& GetTag() const { return m_Tag; }
  const CString& GetOrgTag() const { return m_OrgTag; }
  // The optional weight blocks "voting_itself" (a voter's own weight) and "bias_evaluation" (a member's pull
  // on a voter); null when the definition has none.
  const CMeanTimeToHappen* GetVotingItself() const { return m_VotingItself ? &*m_VotingItself : nullptr; }
  void SetVotingItself(std::optional<CMeanTimeToHappen> weight) { m_VotingItself = weight; }
  const CMeanTimeToHappen* GetBiasEvaluation() const { return m_BiasEvaluation ? &*m_BiasEvaluation : nullptr; }
  void SetBiasEvaluation(std::optional<CMeanTimeToHappen> weight) { m_BiasEvaluation = weight; }

  // The block of "organisations.txt"; unknown keys are passed over. Member and leader tags no country has
  // stand for the null country.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // What a running organisation starts from.
  const CCountryTag& GetLeader() const { return m_Leader; }
  const std::vector<CCountryTag>& GetMembers() const { return m_Members; }
  const std::vector<CCountryTag>& GetPrioritisedMembers() const { return m_Prioritised; }
  bool IsCommunity() const { return m_Community; }
  int32_t GetLastElection() const { return m_LastElection; }
  // Days of a voting, years of a leader, the election's keyword ("major", "economy", "military", "relation";
  // any other elects nobody), the idle days after a voting before the next may open from an effect.
  int32_t GetVotingDays() const { return m_VotingDays; }
  void SetVotingDays(int32_t days) { m_VotingDays = days; }
  int32_t GetLeaderYears() const { return m_LeaderYears; }
  int32_t GetElectionType() const { return m_ElectionType; }
  int32_t GetCooldown() const { return m_Cooldown; }
  void SetCooldown(int32_t days) { m_Cooldown = days; }
  CFixedPoint GetBias() const { return m_Bias; }
  const CModifier& GetModifier() const { return m_Modifier; }

private:
  uint32_t m_Id;
  CString m_Tag;
  CString m_OrgTag;
  CString m_Name;
  std::optional<CMeanTimeToHappen> m_VotingItself;
  std::optional<CMeanTimeToHappen> m_BiasEvaluation;
  CCountryTag m_Leader;
  std::vector<CCountryTag> m_Members;
  std::vector<CCountryTag> m_Prioritised;
  bool m_Community = false;
  int32_t m_LastElection = 0;
  int32_t m_VotingDays = 1;
  int32_t m_LeaderYears = 1;
  int32_t m_ElectionType = KEYWORD_MAJOR;
  int32_t m_Cooldown = 0;
  CFixedPoint m_Bias;
  CModifier m_Modifier;
};

class CDiplomaticOrganisationTable
{
public:
  // Created on first use, holding the null definition alone.
  static CDiplomaticOrganisationTable* Get();
  static void Destroy();

  // In id order.
  const std::map<uint32_t, CDiplomaticOrganisationDefinition>& GetDefinitions() const { return m_Definitions; }
  // Null for an id without a definition.
  const CDiplomaticOrganisationDefinition* GetDefinition(uint32_t id) const;
  // Adds the definition, or replaces the one of its id; the null definition cannot be replaced.
  void AddDefinition(const CDiplomaticOrganisationDefinition& definition);
  // Back to the null definition alone.
  void Clear();
  // The organisations of "organisations.txt" in place of the table's (the null definition stays); a later
  // one of an id replaces the earlier, a block without an id or with id 0 is passed over.
  void Load(ScriptReader& reader);
  // The first definition of the tag (a faction's key); null for none or the empty tag.
  const CDiplomaticOrganisationDefinition* FindByTag(const CString& tag) const;
  // The id of the first definition, in id order, whose orgtag is exactly the text; -1 for none.
  int32_t FindIdByOrgTag(const CString& orgTag) const;
  // The organisation's orgtag letters with its id for the index, as the shields name it.
  CCountryTag GetShieldTag(uint32_t id) const;

private:
  CDiplomaticOrganisationTable();

  std::map<uint32_t, CDiplomaticOrganisationDefinition> m_Definitions;
};

class CDiplomaticOrganisation : public CPersistent
{
public:
  explicit CDiplomaticOrganisation(const CDiplomaticOrganisationDefinition& definition);
  ~CDiplomaticOrganisation() override;

  virtual bool IsNull() const { return false; }
  uint32_t GetId() const { return m_Id; }
  // The definition's "tag" and "orgtag" texts.
  CString GetTag() const { return m_Tag; }
  CString GetOrgTag() const { return m_OrgTag; }
  // The definition's name and its text in the display language.
  const CString& GetName() const { return m_Name; }
  CString GetLocalisedName() const;
  // The null tag while the organisation has no leader.
  const CCountryTag& GetLeader() const { return m_Leader; }
  void SetLeader(const CCountryTag& leader) { m_Leader = leader; }
  // Membership by country index; false outside the bits set.
  bool IsMember(int32_t countryIndex) const
  {
    return countryIndex >= 0 && static_cast<size_t>(countryIndex) < m_Members.size() &&
           m_Members[static_cast<size_t>(countryIndex)];
  }
  // The member count follows the bits: it moves only when a bit changes.
  void SetMember(int32_t countryIndex, bool member);
  void AddMember(const CCountryTag& tag) { SetMember(tag.GetIndex(), true); }
  void RemoveMember(const CCountryTag& tag) { SetMember(tag.GetIndex(), false); }
  int32_t GetMemberCount() const { return m_MemberCount; }
  // The game year of the last leader election; 0 for none.
  int32_t GetLastElection() const { return m_LastElection; }
  void SetLastElection(int32_t year) { m_LastElection = year; }
  // The tag of every member, in country order.
  std::vector<CCountryTag> GetMemberTags() const;
  CString GetLocalisedShortName() const;
  const std::vector<CCountryTag>& GetPrioritisedMembers() const { return m_Prioritised; }

  // --- Votings ---
  enum EVote : int32_t
  {
    VOTE_NONE = 0,
    VOTE_NO = 1,
    VOTE_YES = 2,
    VOTE_VETO = 3,
    VOTE_ABSTAIN = 4,
  };
  // The ballot on one action: votes cast against those expected, the tally (no -1, yes +1, veto -10000).
  struct SVoting : public CPersistent
  {
    int32_t id = 0;
    // The localised name of the action voted on.
    CString name;
    int32_t votesCast = 0;
    int32_t canVote = 0;
    int32_t tally = 0;
    bool vetoed = false;
    int32_t organisation = -1;
    // The id of the action's definition.
    int32_t action = 0;
    CCountryTag initiator;
    // The country the voted action concerns (the action's actor).
    CCountryTag concerned;
    CTorDate date;

    // "id", "name", "voting_initiator", "recipient", "voted", "can_vote", "current_stats", "veto",
    // "organisation", "action", "date".
    void WriteMembers(ScriptWriter& writer) const override;
    void ReadMember(ScriptReader& reader, int32_t key) override;
  };
  const SVoting& GetVoting() const { return m_Voting; }
  // While a voting runs; the running action goes with it (none for a voting opened about a country alone).
  bool HasVoting() const { return m_VotingOpen; }
  const CDiplomaticOrganisationAction* GetRunningAction() const { return m_RunningAction.get(); }
  const CTorDate& GetVotingEnd() const { return m_VotingEnd; }
  // The total the voting reports: its tally.
  int32_t GetVotingTotal() const { return m_Voting.tally; }
  // A new voting about the concerned country without an action: no votes cast, no one followed; the null tag
  // closes the voting.
  void StartVoting(const CCountryTag& concerned);
  // Opens a voting on the action, which the organisation then owns, for the voting days; nothing while one
  // runs. The local player hears of it when its country is a member.
  void StartVoting(std::unique_ptr<CDiplomaticOrganisationAction> action, const CCountryTag& initiator);
  // Proposed actions waiting for the voting to be free, oldest first.
  const std::list<std::unique_ptr<CDiplomaticOrganisationAction>>& GetPendingActions() const { return m_Pending; }
  void AddPendingAction(std::unique_ptr<CDiplomaticOrganisationAction> action);
  // The action at once when its definition needs no vote, else a voting on it opened by its requester.
  void Propose(std::unique_ptr<CDiplomaticOrganisationAction> action);
  // The running action carried out when the tally is above 0; the votes become the last ones, the voting and
  // its action end, and the cooldown starts. Nothing while no voting runs.
  void FinishVoting();
  // The finished voting's dialog for the local player, built while the voting and its action still stand.
  void ShowVotingResult() const;
  // By country index: the vote cast (VOTE_NONE before), the index of the member followed (-1 for none), the
  // vote of the last finished voting.
  int32_t GetVote(int32_t countryIndex) const;
  int32_t GetFollowed(int32_t countryIndex) const;
  int32_t GetLastVote(int32_t countryIndex) const;
  int32_t GetNextVotingId() const { return m_NextVotingId; }
  // The idle days left before an effect may open the next voting.
  int32_t GetCounter() const { return m_Counter; }
  int32_t GetCooldown() const { return m_Cooldown; }
  int32_t GetVotingDays() const { return m_VotingDays; }
  // Records the vote and the member followed; counts the vote and moves the tally (no -1, yes +1, veto -10000
  // and vetoed, abstain nothing). Nothing for an index below 0. While the daily update gathers the computer
  // members' votes, a vote is held back to be posted as a command instead (and counts for GetVote).
  void SetVote(int32_t vote, int32_t countryIndex, int32_t followedIndex);
  // A major power ranked 1 to 5.
  static bool CanVeto(const CCountryTag& tag);
  // The member's own vote by its relations to the initiator and the actor, the action's worth, its friends and
  // the synchronised draws (a veto only when the member may veto). A vote set with SetRuleVote stands in.
  int32_t DecideVote(const CCountryTag& member) const;
  void SetRuleVote(int32_t countryIndex, int32_t vote);
  // The member the voter follows: of the members other than the voter and the concerned country, the one
  // scoring highest above the voter's own weight, the earlier index on a tie; the null tag for none. The score
  // is the member's relation toward the voter divided by 10, or with "bias_evaluation" the voter's bias towards
  // the member (EvaluateBias) plus the member's own bias modifier towards the voter.
  CCountryTag GetCountryBias(const CCountryTag& voter, CFixedPoint weight) const;
  // The bias of the scope's country towards its from-country: "bias_evaluation" for the scope (0 without it)
  // plus the country's modifier of BiasModifierKey(from-country).
  CFixedPoint EvaluateBias(const CEventScope& scope) const;
  // The lines that explain the two weight blocks for the scope; empty without the block.
  CString DescribeBiasEvaluation(const CEventScope& scope) const;
  CString DescribeVotingItself(const CEventScope& scope) const;
  // The definition's weight blocks; null for none.
  const CMeanTimeToHappen* GetVotingItself() const { return m_VotingItself ? &*m_VotingItself : nullptr; }
  const CMeanTimeToHappen* GetBiasEvaluation() const { return m_BiasEvaluation ? &*m_BiasEvaluation : nullptr; }

  // What membership adds to a member country's total.
  COrganisationModifier& GetModifier() { return m_Modifier; }
  const COrganisationModifier& GetModifier() const { return m_Modifier; }
  // Back to the start of a game: no leader, no members, no election, no voting, no votes, no cooldown.
  virtual void Reset();
  // Reset, then the state of a game that the other organisation read from a save (leader, members, votes,
  // the running voting with its action and end, next voting id, last election, counter); id, texts and the
  // pending actions stay, the member count is that of the bits.
  void TakeSavedState(const CDiplomaticOrganisation& saved);

  // "id", "leader" while it has one, "members" (their tags in country order), "last_election", then
  // "current_voting", the running voting ("votings") with its end ("date"), the pending actions
  // ("organisation_actions"), "current_votes", "last_votes" and "counter".
  void WriteMembers(ScriptWriter& writer) const override;
  // "id" only when the organisation table defines it (a save may come from a peer); "leader" as a tag;
  // "members" tags of the country table (another is reported and passed over).
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Whether an "id" of the table was read: a block without one names no organisation.
  bool HasReadId() const { return m_ReadId; }
  void AfterRead() override;
  // Non-members and the rebels leave; a due voting is finished by the command the machine issuing the clock
  // posts (every machine stops voting on it), else the computer members decide and that machine posts their
  // votes; with no voting the oldest pending action is proposed and the cooldown counts down.
  virtual void DailyUpdate();
  // The leader election when its years are over (with a true argument only while there is no leader).
  virtual void YearlyUpdate(int32_t onlyWithoutLeader);

private:
  uint32_t m_Id;
  bool m_ReadId = false;
  CString m_Tag;
  CString m_OrgTag;
  CString m_Name;
  CCountryTag m_Leader;
  std::vector<bool> m_Members;
  int32_t m_MemberCount = 0;
  int32_t m_LastElection = 0;
  COrganisationModifier m_Modifier;
  std::optional<CMeanTimeToHappen> m_VotingItself;
  std::optional<CMeanTimeToHappen> m_BiasEvaluation;
  std::vector<CCountryTag> m_Prioritised;
  int32_t m_VotingDays = 1;
  int32_t m_LeaderYears = 1;
  int32_t m_ElectionType = KEYWORD_MAJOR;
  int32_t m_Cooldown = 0;
  int32_t m_Counter = 0;
  int32_t m_NextVotingId = 1;
  SVoting m_Voting;
  bool m_VotingOpen = false;
  std::unique_ptr<CDiplomaticOrganisationAction> m_RunningAction;
  CTorDate m_VotingEnd;
  std::list<std::unique_ptr<CDiplomaticOrganisationAction>> m_Pending;
  std::vector<int32_t> m_Votes;
  std::vector<int32_t> m_LastVotes;
  std::vector<int32_t> m_Followed;
  std::vector<int32_t> m_RuleVotes;
  // The computer members' votes of this day's update: (vote, country, followed), posted by the clock's machine.
  bool m_Gathering = false;
  std::vector<std::array<int32_t, 3>> m_Gathered;
};

// The organisation of the definition with id 0: named by nothing, a member of nothing.
class CNullDiplomaticOrganisation : public CDiplomaticOrganisation
{
public:
  using CDiplomaticOrganisation::CDiplomaticOrganisation;
  bool IsNull() const override { return true; }
};

// The developer console's organisation commands. "orgelection": every running organisation's last election
// back to 0 and its election held now.
void ElectOrganisationLeadersNow(CGameState& state);
// "finishvote": the finishing command of the organisation's running voting of the id posted through the
// session; otherwise "no organisation with this ID" or "no voting with this ID", the answer's text (empty
// when posted).
CString FinishVotingFromConsole(CGameState& state, CSession& session, int32_t organisation, int32_t voting);
