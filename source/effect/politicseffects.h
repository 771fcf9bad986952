// Effects on the political make-up of the scope's own country: its government, laws, policies and national
// ideas, its elections, its faction and what steers its computer player. Whatever is missing (no government,
// a choice of no such key, a member joining again) makes the effect do nothing.
#pragma once

#include "effect/effect.h"
#include "politics/politicschoice.h"

#include <memory>

class CAIStrategy;
class CFaction;
class CGovernment;

// "government" = key, or "REB" for the government of the scope's rebel faction.
class CGovernmentEffect : public CEffect
{
public:
  void ReadValue(const ScriptToken& value) override;
  // "GOV_CHANGE" with GOV; nothing when the country has that government already.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  // The country takes the government with a history entry and fills its positions; also when it had it.
  void Execute(CEventScope& scope, int32_t value) const override;

private:
  const CGovernment* GetGovernment(const CEventScope& scope) const;

  const CGovernment* m_Government = nullptr;
  bool m_Rebel = false;
};

// A law, policy or national-idea group's key = the key of one of its choices: the country takes it.
class CPoliticsChangeEffect : public CStringEffect
{
public:
  CPoliticsChangeEffect(EPoliticsKind kind, const CPoliticsGroup& group) : m_Kind(kind), m_Group(&group) {}
  // "REPLACE_LAW_EFFECT", "REPLACE_POLICY_EFFECT" or "REPLACE_IDEA_EFFECT" with NEWLAW; nothing for a key
  // that names no choice of the group.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

private:
  // Null for a key of no choice of the group.
  const CPoliticsChoice* FindChoice() const;

  EPoliticsKind m_Kind;
  const CPoliticsGroup* m_Group;
};

class CLawChangeEffect : public CPoliticsChangeEffect
{
public:
  explicit CLawChangeEffect(const CPoliticsGroup& group) : CPoliticsChangeEffect(POLITICS_LAWS, group) {}
};

class CPolicyChangeEffect : public CPoliticsChangeEffect
{
public:
  explicit CPolicyChangeEffect(const CPoliticsGroup& group) : CPoliticsChangeEffect(POLITICS_POLICIES, group) {}
};

class CNIdeaChangeEffect : public CPoliticsChangeEffect
{
public:
  explicit CNIdeaChangeEffect(const CPoliticsGroup& group) : CPoliticsChangeEffect(POLITICS_IDEAS, group) {}
};

// "start_election" = tag: that country (not the scope's) holds an election, unless it owns no land, is the
// rebels or has its elections suspended. Whether it is this machine's player's country decides only whether
// the result is shown here.
class CStartElectionEffect : public CEffect
{
public:
  void ReadValue(const ScriptToken& value) override;
  // "START_ELECTION_EFFECT" with COUNTRY.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

private:
  CCountryTag m_Tag;
};

// The faction effects name a faction by its key; a key of no faction makes them do nothing.
class CFactionEffect : public CEffect
{
public:
  void ReadValue(const ScriptToken& value) override;
  const CFaction* GetFaction() const { return m_Faction; }

protected:
  // The line of the key with FACTION (and COUNTRY when asked).
  CString& DescribeFaction(CString& out, const CEventScope& scope, const char* key, bool withCountry) const;
  bool IsMember(const CCountryTag& tag) const;

  CFaction* m_Faction = nullptr;
};

// "join_faction" = key: the country joins the faction and its leader's wars.
class CJoinFactionEffect : public CFactionEffect
{
public:
  // "JOIN_FACTION_EFFECT"; nothing for a member.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "leave_faction" = key: the country leaves the sides of the wars the faction's leader leads, then the faction.
class CLeaveFactionEffect : public CFactionEffect
{
public:
  // "LEAVE_FACTION_EFFECT"; nothing for a country outside it or its leader.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "invite_faction" = key: the scope's FROM country, the inviting member, proposes that the scope's country join
// its faction; nothing for a member. "influence" and "stop_influence" = key: the FROM country starts or stops
// influencing the scope's country, member or not. Every machine makes the proposal; only the machine whose
// player plays the scope's country asks that player, and a computer player is asked nothing.
class CFactionProposalEffect : public CFactionEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

protected:
  virtual int32_t GetActionKeyword() const = 0;
  virtual bool GetActionValue() const = 0;
  virtual const char* GetDescriptionKey() const = 0;
  // The invitation is no proposal to a member; influence is made for anyone.
  virtual bool SkipsMembers() const { return false; }
};

// "invite_faction" = key: "INVITE_FACTION_EFFECT"; nothing for a member.
class CInviteFactionEffect : public CFactionProposalEffect
{
protected:
  int32_t GetActionKeyword() const override;
  bool GetActionValue() const override { return false; }
  const char* GetDescriptionKey() const override { return "INVITE_FACTION_EFFECT"; }
  bool SkipsMembers() const override { return true; }
};

// "influence" = key: "INFLUENCE_EFFECT" with FACTION and COUNTRY.
class CFactionInfluenceEffect : public CFactionProposalEffect
{
protected:
  int32_t GetActionKeyword() const override;
  bool GetActionValue() const override { return true; }
  const char* GetDescriptionKey() const override { return "INFLUENCE_EFFECT"; }
};

// "stop_influence" = key: "STOP_INFLUENCE_EFFECT" with FACTION and COUNTRY.
class CStopFactionInfluenceEffect : public CFactionProposalEffect
{
protected:
  int32_t GetActionKeyword() const override;
  bool GetActionValue() const override { return false; }
  const char* GetDescriptionKey() const override { return "STOP_INFLUENCE_EFFECT"; }
};

// "outlaw_party" and "recall_party" = an ideology's key: the country's party of it is outlawed or recalled as
// the player's command does it; a key of no ideology does nothing.
class CPartyEffect : public CStringEffect
{
public:
  // "OUTLAW_PARTY_EFFECT" or "RECALL_PARTY_EFFECT" with NAME, the party's name.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

protected:
  virtual bool Outlaws() const = 0;
};

class COutLawPartyEffect : public CPartyEffect
{
protected:
  bool Outlaws() const override { return true; }
};

class CRecallPartyEffect : public CPartyEffect
{
protected:
  bool Outlaws() const override { return false; }
};

// "add_ai_strategy" = { a strategy's block }: its goals join the goals events gave the country's computer
// player, its personality (when it has one) becomes theirs, and the valuations are computed again.
class CAddAIStrategyEffect : public CEffect
{
public:
  CAddAIStrategyEffect();
  ~CAddAIStrategyEffect() override;
  // Every member is the strategy's.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void Execute(CEventScope& scope, int32_t value) const override;
  const CAIStrategy& GetStrategy() const { return *m_Strategy; }

private:
  std::unique_ptr<CAIStrategy> m_Strategy;
};

// "fixed_ai_strategy" = yes/no: the country's computer player keeps its personality and computes no valuations.
class CFixedAIStrategyEffect : public CBoolEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "election" = "no" suspends the country's elections, "yes" restores them; any other value does nothing.
class CSuspendElectionEffect : public CStringEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};
