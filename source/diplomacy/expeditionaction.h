// CSendExpeditionaryForceAction: a country lends one of its units to an ally, which answers; or a lent unit is
// sent back by its borrower or claimed back by its lender, which only sets the date its loan ends.
#pragma once

#include "diplomacy/diplomaticaction.h"
#include "script/id.h"

#include <memory>

class CUnit;

class CSendExpeditionaryForceAction : public CDiplomaticAction
{
public:
  // Whose units the action concerns: SEND those the recipient lent to the actor, TAKE those the actor lent
  // to the recipient.
  enum ClaimType : int32_t
  {
    TAKE = 0,
    SEND = 1,
  };

  // A send between the null tags, dated today.
  CSendExpeditionaryForceAction();
  CSendExpeditionaryForceAction(const CCountryTag& actor, const CCountryTag& recipient);
  CSendExpeditionaryForceAction(const CCountryTag& actor, const CCountryTag& recipient, const CTorDate& date);

  int32_t IsAllowed(CString* reason) const override;
  void Execute() override;
  CString GetDescription() const override;
  // Nothing: the request dialog names the unit itself.
  CString GetRequestText() const override { return CString(); }
  std::unique_ptr<CDiplomaticAction> Clone() const override;
  int32_t GetAIAcceptance() const override;
  bool RequiresAnswer() const override { return GetValue(); }
  void AskRecipient(CInGameIdler* idler) override;
  CString GetShortName() const override;

  ClaimType GetClaimType() const { return m_ClaimType; }
  void SetClaimType(ClaimType claim) { m_ClaimType = claim; }
  // The unit concerned, by id; the null id for none.
  const CID& GetUnit() const { return m_Unit; }
  void SetUnit(const CID& unit) { m_Unit = unit; }
  // The unit the id names now, or null when it is gone or names something else.
  CUnit* FindUnit() const;

  // The base members, then "unit" and "action" (the claim type).
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  ClaimType m_ClaimType = SEND;
  CID m_Unit;
};
