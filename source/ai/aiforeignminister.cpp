/*
 * Works through a country's diplomacy in one pass per game day: waiting requests are answered, the
 * script is called, the stored proposal is sent, and prepared wars are checked and then declared.
 * The script call stands before SendProposal because Propose fills the action and score that
 * SendProposal reads. Both outlast the day, so a proposal that scored too low stays and sets the
 * bar for later ones. The wars declared here come from the strategy's war targets, not from the
 * target that ProposeWar stores.
 */
#include "ai/aiforeignminister.h"

#include "ai/ai.h"
#include "ai/aistrategy.h"
#include "ai/consoleswitches.h"
#include "ai/scriptcalls.h"
#include "config/rule.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/diplomaticactions.h"
#include "events/decision.h"
#include "events/eventscope.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"

#include <cmath>

namespace
{
// The day's hour of a country's foreign affairs is its index plus this.
constexpr int32_t HOUR_OFFSET = 13;
constexpr int32_t HOURS_PER_DAY = 24;
// The allowed level from which an action may be sent.
constexpr int32_t SENDABLE_LEVEL = 2;
} // namespace

CAIForeignMinister::CAIForeignMinister(CTorAI& owner) : CAIMinister(owner, FRONT_CATEGORIES, START_TICKS) {}

CAIForeignMinister::~CAIForeignMinister() = default;

void CAIForeignMinister::Shutdown()
{
  for (const int32_t category : {22, 19, 20, 24, 25, 26, 27})
    Unsubscribe(category);
  CAIAgent::Shutdown();
}

void CAIForeignMinister::OnTick()
{
  // The next tick is requested before the early returns below, so a skipped or off-hour pass does
  // not end the chain.
  RequestTick();
  if (m_SkipFirstTick)
  {
    m_SkipFirstTick = false;
    return;
  }
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // The index spreads the countries over the day: index 20 gives (20 + 13) % 24 = 9, so that
  // country works at hour 9.
  if ((GetCountryTag().GetIndex() + HOUR_OFFSET) % HOURS_PER_DAY != state.GetCurrentDate().GetHourOfDay())
    return;
  AnswerDiplomaticRequests();
  // The script proposes the day's actions and wars; an error in it was logged there, and the day goes on with
  // what it stored before.
  GetScriptCalls().foreignMinisterTick(this);
  SendProposal();
  if (CancelAccessAndCheckNeighbours())
    DeclarePreparedWars();
}

void CAIForeignMinister::OnWarStarted(CCountry* country, CCountry* opponent)
{
  // Without both countries there are no tags and no relation to read the war from, so the script
  // is not called.
  if (country == nullptr || opponent == nullptr)
    return;
  const CCountryTag opponentTag = opponent->GetCountryTag();
  GetScriptCalls().foreignMinisterOnWar(this, country->GetCountryTag(), opponentTag,
                                        country->GetRelation(opponentTag).GetWar());
}

void CAIForeignMinister::SendProposal()
{
  // A score of exactly 50 is not sent. The action then stays stored with its score and may be
  // replaced by a better one.
  if (m_Proposal == nullptr || !(m_ProposalScore > SEND_SCORE))
    return;
  GetOwnerAI()->PostAction(*m_Proposal);
  m_Proposal.reset();
  // This lies below the starting 0, so after a send even a proposal scoring 0 is taken.
  m_ProposalScore = SENT_SCORE;
}

// The first target that settles the matter ends the walk: access still held gives false, a
// neighbour we are stronger against gives true. Otherwise the result is false if a neighbouring
// target was too strong, and true if no target is a neighbour or there are none.
bool CAIForeignMinister::CancelAccessAndCheckNeighbours() const
{
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return false;
  const CAIStrategy& strategy = country->GetAIStrategy();
  bool blocked = false;
  for (const std::unique_ptr<CCountryWarTargetValue>& target : strategy.GetWarTargets())
  {
    const CCountryTag& tag = target->GetCountryTag();
    if (country->GetRelation(tag).HasMilitaryAccess())
    {
      // Troops of ours may not stand in the country we are about to attack: the access goes first, the
      // war another day.
      std::unique_ptr<CDiplomaticAction> cancel = CreateDiplomaticAction(*country, KEYWORD_MILACCESS, tag, false);
      GetOwnerAI()->PostAction(*cancel);
      return false;
    }
    if (!country->IsNeighbour(tag))
      continue;
    if (strategy.IsStrongerAtBorderWith(tag))
      return true;
    blocked = true;
  }
  return !blocked;
}

void CAIForeignMinister::DeclarePreparedWars() const
{
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  const CAIStrategy& strategy = country->GetAIStrategy();
  const CRule* rules = country->GetRules();
  const bool limitedByRule = rules != nullptr && rules->GetValue(RULE_LIMITED_WAR);
  for (const std::unique_ptr<CCountryWarTargetValue>& target : strategy.GetWarTargets())
  {
    const CCountryTag& tag = target->GetCountryTag();
    // The first pass may have returned true for a single target, or with no neighbour among them,
    // so strength is tested again for each one.
    if (!strategy.IsStrongerAtBorderWith(tag))
      continue;
    // A target with a decision goes to war through that decision alone. If it cannot be taken now,
    // no plain declaration replaces it.
    if (const CDecision* decision = target->GetDecision())
    {
      const CEventScope scope = MakeScope(CCurrentGameState::GetInstance()->GetAIRandom());
      if (decision->IsPotential(scope) && decision->IsAllowed(scope))
        CDecisionTable::Get().Execute(*decision, scope);
      continue;
    }
    CDeclareWarAction declaration(GetCountryTag(), tag);
    // The value is true when neither the target nor the country's rule limits the war; either one
    // is enough to make it false.
    declaration.SetValue(!(target->IsLimited() || limitedByRule));
    if (declaration.IsAllowed(nullptr) >= SENDABLE_LEVEL)
      GetOwnerAI()->PostAction(declaration);
  }
}

CEventScope CAIForeignMinister::MakeScope(int32_t seed) const
{
  CEventScope scope(seed);
  scope.country = GetCountryTag();
  return scope;
}

void CAIForeignMinister::AnswerDiplomaticRequests()
{
  CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (CDiplomaticAction* action : country->GetPendingActions())
  {
    if (!action->RequiresAnswer() || action->GetType() != CDiplomaticAction::PROPOSE)
      continue;
    // The switch raises the chance to 100, which is above the highest remainder of 99, so the
    // request is accepted.
    const int32_t chance = IsAcceptActionOn() ? 100 : action->GetAIAcceptance();
    // Only this machine answers: the AI's own generator keeps the game's in step with the other machines.
    const int32_t roll = state.GetAIRandom() % 100;
    // With an acceptance of 30, a roll of 29 accepts and a roll of 30 declines. The proposal
    // object itself is turned into the answer.
    action->SetType(roll < chance ? CDiplomaticAction::ACCEPT : CDiplomaticAction::DECLINE);
    GetOwnerAI()->PostAction(*action);
  }
  // The posted commands carry copies: every entry goes, answered or not.
  country->ClearPendingActions();
}

void CAIForeignMinister::Propose(const CDiplomaticAction& action, float score)
{
  // An equal score keeps the earlier proposal, and the allowed test runs only for a score that
  // would win.
  if (!(score > m_ProposalScore) || action.IsAllowed(nullptr) < SENDABLE_LEVEL)
    return;
  m_Proposal = action.Clone();
  m_ProposalScore = score;
}

void CAIForeignMinister::RestoreProposals(std::unique_ptr<CDiplomaticAction> proposal, float score,
                                          const CCountryTag& warTarget, float warScore)
{
  // The saved values are taken over as they are, without the score and permission tests of Propose
  // and ProposeWar.
  m_Proposal = std::move(proposal);
  m_ProposalScore = score;
  m_ProposedWarTarget = warTarget;
  m_WarProposalScore = warScore;
}

void CAIForeignMinister::ProposeWar(const CCountryTag& target, float score)
{
  // From a stored 0 a target needs more than 40; once 45 is stored, the next needs more than 85.
  if (!(score > m_WarProposalScore + WAR_MARGIN))
    return;
  m_ProposedWarTarget = target;
  m_WarProposalScore = score;
}

void CAIForeignMinister::ClearWarProposal()
{
  m_ProposedWarTarget = CCountryTag();
  m_WarProposalScore = 0.0f;
}

int32_t CAIForeignMinister::PercOccupied(const CCountryTag& tag) const
{
  const CCountry* country = tag.GetCountry();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (country == nullptr || state == nullptr || country->GetNumberOfOwnedProvinces() == 0)
    return 0;
  int32_t owned = 0;
  int32_t occupied = 0;
  for (const int32_t id : country->GetOwnedProvinces())
  {
    const CProvince* province = state->GetProvince(id);
    if (province == nullptr)
      continue;
    ++owned;
    const CCountryTag& controller = province->GetController();
    // A province without a controller counts as owned but not as occupied.
    if (!controller.IsNull() && controller != tag)
      ++occupied;
  }
  // Ids that lead to no province are not counted, so the count can be 0 here although the
  // country's list was not empty.
  if (owned == 0)
    return 0;
  // One province of three gives 33, two of three give 67.
  return static_cast<int32_t>(std::lround(static_cast<double>(occupied) * 100.0 / static_cast<double>(owned)));
}

void CAIForeignMinister::ExecuteDiploDecisions()
{
  const int32_t roll = CCurrentGameState::GetInstance()->GetAIRandom();
  CEventScope scope = MakeScope(roll);
  // One draw serves as scope seed and threshold: 1234 gives a threshold of 34 for every decision
  // in this call.
  const int32_t threshold = roll % 100;
  const SScriptCalls& calls = GetScriptCalls();
  for (const std::unique_ptr<CDecision>& decision : CDecisionTable::Get().GetDecisions())
  {
    if (!decision->IsPotential(scope) || !decision->IsAllowed(scope))
      continue;
    // Only the script's approval puts a decision to its will: no verdict (no script, or one that failed
    // outside a script's own call) leaves it out, like a verdict of 0.
    int32_t verdict = 0;
    if (!calls.foreignMinisterEvaluateDecision(this, decision.get(), &scope, verdict) || verdict <= 0)
      continue;
    const float willDo = static_cast<float>(decision->GetAIWillDo(scope).GetRaw()) / 1000.0f;
    // The will is compared in whole units, so a raw 34000 meets a threshold of 34. The test above
    // 0 keeps out an unwanted decision when the threshold is 0.
    if (willDo > 0.0f && willDo >= static_cast<float>(threshold))
      CDecisionTable::Get().Execute(*decision, scope);
  }
}
