// CAllianceAction: a country offers another an alliance, which the recipient answers, or breaks the alliance
// the two hold, at once and only in peacetime.
#pragma once

#include "diplomacy/diplomaticactionkind.h"
#include "script/keywords.h"

class CAllianceAction : public TDiplomaticActionKind<CAllianceAction, KEYWORD_ALLIANCEACTION>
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
  // The break's name has one L.
  CString GetShortName() const override { return CString(GetValue() ? "ALLIANCE" : "CANCELALIANCE"); }
};
