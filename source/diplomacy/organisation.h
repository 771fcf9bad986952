// Diplomatic organisations: the organisation table's definitions by id, and the organisation the game state
// makes of each for the whole run. So far what the game state and the countries ask of them: the texts that
// name an organisation ("tag" and "orgtag"), its leader, its members, the current voting with the votes of the
// countries, the reset of its state and its block in a save. The definition with id 0 is the null one.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "events/meantimetohappen.h"
#include "modifier/modifier.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The name of a country's modifier that biases it towards the country: "country_bias_towards_" and the letters,
// as the spies' bribes write it.
CString BiasModifierKey(const CCountryTag& towards);

class CDiplomaticOrganisationDefinition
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

private:
  uint32_t m_Id;
  CString m_Tag;
  CString m_OrgTag;
  CString m_Name;
  std::optional<CMeanTimeToHappen> m_VotingItself;
  std::optional<CMeanTimeToHappen> m_BiasEvaluation;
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

private:
  CDiplomaticOrganisationTable();

  std::map<uint32_t, CDiplomaticOrganisationDefinition> m_Definitions;
};

class CDiplomaticOrganisation : public CPersistent
{
public:
  explicit CDiplomaticOrganisation(const CDiplomaticOrganisationDefinition& definition);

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
  // --- The current voting; the organisation's own rules for it come with the organisations ---
  enum EVote : int32_t
  {
    VOTE_NONE = 0,
    VOTE_NO = 1,
    VOTE_YES = 2,
    VOTE_VETO = 3,
    VOTE_ABSTAIN = 4,
  };
  struct SVoting
  {
    int32_t votesCast = 0;
    int32_t tally = 0;
    bool vetoed = false;
    // The country the voted action concerns; it casts no vote.
    CCountryTag concerned;
  };
  const SVoting& GetVoting() const { return m_Voting; }
  // The total the voting reports: its tally.
  int32_t GetVotingTotal() const { return m_Voting.tally; }
  // A new voting about the concerned country: no votes cast, no one followed.
  void StartVoting(const CCountryTag& concerned);
  // By country index: the vote cast (VOTE_NONE before), the index of the member followed (-1 for none).
  int32_t GetVote(int32_t countryIndex) const;
  int32_t GetFollowed(int32_t countryIndex) const;
  // Records the vote and the member followed; counts the vote and moves the tally (no -1, yes +1, veto -10000
  // and vetoed, abstain nothing). Nothing for an index below 0.
  void SetVote(int32_t vote, int32_t countryIndex, int32_t followedIndex);
  // A major power ranked 1 to 5.
  static bool CanVeto(const CCountryTag& tag);
  // The member's own vote by the organisation's rules; a veto only when the member may veto, else a no.
  int32_t DecideVote(const CCountryTag& member) const;
  // Stands in for the rules: the vote DecideVote gives the country; abstain while none is set.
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
  CModifier& GetModifier() { return m_Modifier; }
  const CModifier& GetModifier() const { return m_Modifier; }
  // Back to the start of a game: no leader, no members, no election, no voting.
  virtual void Reset();
  // Reset, then the state of a game that the other organisation read from a save (leader, members, last
  // election); id and texts stay, the member count is that of the bits.
  void TakeSavedState(const CDiplomaticOrganisation& saved);

  // "id", "leader" while it has one, "members" (their tags in country order) and "last_election".
  void WriteMembers(ScriptWriter& writer) const override;
  // "id" only when the organisation table defines it (a save may come from a peer); "leader" as a tag;
  // "members" tags of the country table (another is reported and passed over).
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Whether an "id" of the table was read: a block without one names no organisation.
  bool HasReadId() const { return m_ReadId; }
  // The daily step (voting) and the yearly one; nothing until the organisations run.
  virtual void DailyUpdate() {}
  virtual void YearlyUpdate(int32_t argument) {}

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
  CModifier m_Modifier;
  std::optional<CMeanTimeToHappen> m_VotingItself;
  std::optional<CMeanTimeToHappen> m_BiasEvaluation;
  SVoting m_Voting;
  std::vector<int32_t> m_Votes;
  std::vector<int32_t> m_Followed;
  std::vector<int32_t> m_RuleVotes;
};

// The organisation of the definition with id 0: named by nothing, a member of nothing.
class CNullDiplomaticOrganisation : public CDiplomaticOrganisation
{
public:
  using CDiplomaticOrganisation::CDiplomaticOrganisation;
  bool IsNull() const override { return true; }
};
