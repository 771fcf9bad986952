// CGuaranteeAction: a country guarantees another's independence at once, unasked; under the alliance-guarantee
// rule its faction's other members guarantee it too. Value false revokes the guarantee.
#pragma once

#include "diplomacy/diplomaticactionkind.h"
#include "script/keywords.h"

class CGuaranteeAction : public TDiplomaticActionKind<CGuaranteeAction, KEYWORD_GUARANTEEACTION>
{
public:
  using TDiplomaticActionKind::TDiplomaticActionKind;

  // The variant is not looked at: a revoke passes only while the pair holds no guarantee.
  int32_t IsAllowed(CString* reason) const override;
  // A revoke that finds no guarantee of the actor's changes nothing.
  void Execute() override;
  CString GetDescription() const override;
  CString GetRequestText() const override;
  bool RequiresAnswer() const override { return false; }
  CString GetShortName() const override { return CString("GUARANT"); }
};
