// The two kinds that draw a country without a faction towards one, unasked: CInfluenceNation, with which a faction
// member influences such a country, and CInfluenceAllianceLeader, with which such a country aligns itself towards
// the faction its recipient leads. Value false stops either.
#pragma once

#include "diplomacy/diplomaticactionkind.h"
#include "script/keywords.h"

class CStaticModifier;

class CInfluenceNation : public TDiplomaticActionKind<CInfluenceNation, KEYWORD_INFLUENCE>
{
public:
  using TDiplomaticActionKind::TDiplomaticActionKind;

  // The same for both values.
  int32_t IsAllowed(CString* reason) const override;
  // A start while a member of the actor's faction influences the recipient already makes nothing.
  void Execute() override;
  CString GetDescription() const override;
  CString GetRequestText() const override;
  bool RequiresAnswer() const override { return false; }
  CString GetShortName() const override { return CString(GetValue() ? "INFL" : "STOPINFL"); }
};

class CInfluenceAllianceLeader : public TDiplomaticActionKind<CInfluenceAllianceLeader, KEYWORD_INFLUENCE_LEADERS>
{
public:
  using TDiplomaticActionKind::TDiplomaticActionKind;

  int32_t IsAllowed(CString* reason) const override;
  // Nothing while the actor holds the faction's modifier already (a start) or does not hold it (a stop).
  void Execute() override;
  CString GetDescription() const override;
  CString GetRequestText() const override;
  bool RequiresAnswer() const override { return false; }
  CString GetShortName() const override { return CString(GetValue() ? "ALIGN" : "STOPALIGN"); }

  // The modifier of the recipient's faction, looked up whenever asked, so that an action read before its
  // recipient, or copied, always names the recipient's; null without one.
  const CStaticModifier* GetAlignModifier() const;
};
