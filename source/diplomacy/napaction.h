// CNapAction: a country proposes a non-aggression pact, which the recipient answers, or cancels the pact the
// two hold: never while it is young, and for three periods after only while its force balance allows.
#pragma once

#include "diplomacy/diplomaticactionkind.h"
#include "script/keywords.h"

class CNapAction : public TDiplomaticActionKind<CNapAction, KEYWORD_NAP>
{
public:
  using TDiplomaticActionKind::TDiplomaticActionKind;

  int32_t IsAllowed(CString* reason) const override;
  void Execute() override;
  CString GetDescription() const override;
  CString GetRequestText() const override;
  int32_t GetAIAcceptance() const override;
  bool RequiresAnswer() const override { return GetValue(); }
  void AskRecipient(CInGameIdler* idler) override;
  CString GetShortName() const override { return CString(GetValue() ? "NAP" : "CANCELNAP"); }

private:
  // The cancellation's rules of the pact's age and force balance; the level stays when they pass.
  int32_t CheckCancellation(int32_t level, CString* reason) const;
};
