// CCallAllyAction: a country at war asks another to join that war against one enemy, the versus country.
// The recipient answers; accepting puts it on the caller's side, declining breaks their alliance and gives
// the caller a claim against it. Only a limited war's side leader calls, and never twice to one country
// while the first call waits.
#pragma once

#include "diplomacy/diplomaticaction.h"
#include "messages/messagevalue.h"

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
  // A call accepted without asking is posted at once; the request dialog is not built yet.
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

// The Lua class "CCallAllyAction": GetVersus, SetVersus and the free Create.
const SLuaClass& GetCallAllyActionLuaClass();
