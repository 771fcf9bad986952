// CDebtAction: a country asks another to let it run debts with it, which the recipient answers, or withdraws the
// permission at once. Both cost influence; the withdrawal charges the recipient.
#pragma once

#include "diplomacy/diplomaticactionkind.h"
#include "script/keywords.h"

class CDebtAction : public TDiplomaticActionKind<CDebtAction, KEYWORD_DEBTACTION_ACTION>
{
public:
  using TDiplomaticActionKind::TDiplomaticActionKind;

  // The war and the permission are read from the actor's status towards the recipient, which an accepted
  // request sets.
  int32_t IsAllowed(CString* reason) const override;
  void Execute() override;
  CString GetDescription() const override;
  CString GetRequestText() const override;
  int32_t GetAIAcceptance() const override;
  bool RequiresAnswer() const override { return GetValue(); }
  void AskRecipient(CInGameIdler* idler) override;
  CString GetShortName() const override { return CString(GetValue() ? "ALLOWDEBT" : "REVOKEDEBT"); }
};
