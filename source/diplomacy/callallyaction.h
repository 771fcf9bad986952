// CCallAllyAction: a country at war asks another to join that war against one enemy, the versus country.
// The recipient answers; accepting puts it on the caller's side, declining breaks their alliance and gives
// the caller a claim against it. Only a limited war's side leader calls, and never twice to one country
// while the first call waits.
#pragma once

#include "diplomacy/diplomaticaction.h"
#include "diplomacy/diplomacydialogs.h"
#include "messages/messagevalue.h"

#include <memory>

class CWar;

class CCallAllyAction : public CDiplomaticAction
{
public:
  CCallAllyAction();
  CCallAllyAction(const CCountryTag& actor, const CCountryTag& recipient, const CCountryTag& versus,
                  const CTorDate& date);
  // Dated today.
  CCallAllyAction(const CCountryTag& actor, const CCountryTag& recipient, const CCountryTag& versus);

  const CCountryTag& GetVersus() const { return m_Versus; }
  void SetVersus(const CCountryTag& versus) { m_Versus = versus; }
  // For a call offered in the actor's list: the first enemy of a limited war the recipient could join
  // against, or the null tag.
  void ChooseDefaultVersus();

  // Also "versus", the tag's letters.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  int32_t IsAllowed(CString* reason) const override;
  void Execute() override;
  CString GetDescription() const override;
  CString GetRequestText() const override;
  std::unique_ptr<CDiplomaticAction> Clone() const override;
  int32_t GetAIAcceptance() const override;
  bool RequiresAnswer() const override { return GetType() == PROPOSE; }
  // A call with value false is accepted at once, unasked; otherwise the local player gets the request dialog
  // while the war still waits for the recipient.
  void AskRecipient(CInGameIdler* idler) override;
  CString GetShortName() const override { return CString("CALL"); }

private:
  // The war between the actor and the versus country, if any.
  CWar* FindWar() const;
  void ExecuteAccept(CWar& war, TextVariableList& variables);
  void ExecuteDecline(CWar& war, TextVariableList& variables);
  void SendMessage(bool accepted, bool joinedAsAttacker, TextVariableList variables) const;

  CCountryTag m_Versus;
};

// The local player's request dialog for a call to arms.
// The call into the actor's war against the enemy: on which side the actor stands, why the recipient is asked and
// whom else it would face. The window grows with its description.
class CAskJoinWar : public CDiplomacyDialog
{
public:
  static constexpr int32_t DIALOG_CODE = 6;

  CAskJoinWar(CInGameIdler* idler, const CCallAllyAction& call);
  const CDiplomaticAction& GetCall() const { return GetProposal(); }
  // Stale after two months; void once the enemy and the recipient are at war, the two are at peace again, the
  // recipient shares the enemy's faction or has joined the war; else while it waits.
  bool IsValid() const override;

private:
  void FitToDescription();
};

// The Lua class "CCallAllyAction": GetVersus, SetVersus and the free Create.
const SLuaClass& GetCallAllyActionLuaClass();
