// CAIForeignMinister: the agent that conducts an AI country's foreign relations. Once a game day, at an hour
// of the country's own, it answers what other countries proposed, sends the day's best proposal when it
// scores high enough, and turns the wars its strategy has prepared into war. It acts only by posting commands
// and draws only from the AI's own generator, so the machine that runs it leaves the game's in step.
#pragma once

#include "ai/aiministers.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>

class CDecision;
class CDiplomaticAction;
struct CEventScope;

class CAIForeignMinister : public CAIMinister
{
public:
  // A stored proposal is sent once its score is above this.
  static constexpr float SEND_SCORE = 50.0f;
  // A war target must beat the stored one's score by more than this.
  static constexpr float WAR_MARGIN = 40.0f;
  // The score after a send: any later proposal scoring above it is kept.
  static constexpr float SENT_SCORE = -1.0f;

  explicit CAIForeignMinister(CTorAI& owner);
  ~CAIForeignMinister() override;

  // Its first tick after the start only arms the next.
  bool IsSkippingFirstTick() const { return m_SkipFirstTick; }
  void SetSkipFirstTick(bool skip) { m_SkipFirstTick = skip; }

  // The controller changes first, then the wars and the unit events.
  void Shutdown() override;
  // Re-arms itself for every pass and works once a day, at hour (index + 13) mod 24.
  void OnTick() override;
  // Every pair of every new war in the world, not only this country's, goes to the script with its war.
  void OnWarStarted(CCountry* country, CCountry* opponent) override;

  // Answers every proposal waiting in the country's list that needs an answer, by the AI's roll against the
  // action's acceptance, and empties the list.
  void AnswerDiplomaticRequests();

  // A clone of the action is kept when the score beats the stored one and the action may be sent.
  void Propose(const CDiplomaticAction& action, float score);
  void ProposeWar(const CCountryTag& target, float score);
  void ClearWarProposal();
  const CCountryTag& GetProposedWarTarget() const { return m_ProposedWarTarget; }
  float GetWarProposalScore() const { return m_WarProposalScore; }
  const CDiplomaticAction* GetProposal() const { return m_Proposal.get(); }
  float GetProposalScore() const { return m_ProposalScore; }
  // A loaded game's minister takes up what the saved one had stored.
  void RestoreProposals(std::unique_ptr<CDiplomaticAction> proposal, float score, const CCountryTag& warTarget,
                        float warScore);
  // The rounded percentage of the country's owned provinces that another country controls; 0 without any.
  int32_t PercOccupied(const CCountryTag& tag) const;
  // Takes the decisions that may be taken, that the script approves (a verdict above 0) and that the country
  // wants: one draw of the AI generator and one scope for the whole call.
  void ExecuteDiploDecisions();

private:
  // The day's work after the answers.
  void SendProposal();
  // False when the day's war work ends after the first pass.
  bool CancelAccessAndCheckNeighbours() const;
  void DeclarePreparedWars() const;
  // This country's scope with a seed of the AI generator.
  CEventScope MakeScope(int32_t seed) const;

  std::unique_ptr<CDiplomaticAction> m_Proposal;
  float m_ProposalScore = 0.0f;
  CCountryTag m_ProposedWarTarget;
  float m_WarProposalScore = 0.0f;
  bool m_SkipFirstTick = true;
};
