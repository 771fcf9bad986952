// CEmbargoAction: a country closes the world market between itself and another, at once and unasked, or lifts
// the embargo it made. The embargo is also a relation, so the statuses' flag and the market agree.
#pragma once

#include "diplomacy/diplomaticactionkind.h"
#include "script/keywords.h"

class CRelation;

class CEmbargoAction : public TDiplomaticActionKind<CEmbargoAction, KEYWORD_EMBARGO_ACTION>
{
public:
  using TDiplomaticActionKind::TDiplomaticActionKind;

  // Only the embargo's maker lifts it.
  int32_t IsAllowed(CString* reason) const override;
  void Execute() override;
  CString GetDescription() const override;
  CString GetRequestText() const override;
  int32_t GetAIAcceptance() const override { return 100; }
  bool RequiresAnswer() const override { return false; }
  CString GetShortName() const override { return CString(GetValue() ? "EMBARGO" : "CANCELEMBARGO"); }

private:
  // The actor's embargo relation against the recipient in the game's register; null for none.
  CRelation* FindOwnEmbargo() const;
};
