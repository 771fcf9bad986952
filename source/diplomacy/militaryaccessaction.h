// The two military access kinds: CMilitaryAccessAction asks the recipient for access into its land (or gives the
// access up), COfferMilitaryAccessAction offers the recipient access into the actor's land (or revokes it).
// Asking and offering wait for the recipient's answer; giving up and revoking take effect at once.
#pragma once

#include "diplomacy/diplomaticactionkind.h"
#include "script/keywords.h"

class CMilitaryAccessAction : public TDiplomaticActionKind<CMilitaryAccessAction, KEYWORD_MILACCESS>
{
public:
  using TDiplomaticActionKind::TDiplomaticActionKind;

  int32_t IsAllowed(CString* reason) const override;
  // Asking costs influence, refunded when refused.
  void Execute() override;
  CString GetDescription() const override;
  CString GetRequestText() const override;
  int32_t GetAIAcceptance() const override;
  bool RequiresAnswer() const override { return GetType() == PROPOSE && GetValue(); }
  void AskRecipient(CInGameIdler* idler) override;
  CString GetShortName() const override { return CString(GetValue() ? "MILACC" : "CANCELMILACC"); }
};

class COfferMilitaryAccessAction : public TDiplomaticActionKind<COfferMilitaryAccessAction, KEYWORD_OFFERMILACCESS>
{
public:
  using TDiplomaticActionKind::TDiplomaticActionKind;

  // Needs the influence of a request, though the offer costs nothing.
  int32_t IsAllowed(CString* reason) const override;
  // Revoking ends the access both ways.
  void Execute() override;
  CString GetDescription() const override;
  CString GetRequestText() const override;
  int32_t GetAIAcceptance() const override;
  bool RequiresAnswer() const override { return GetType() == PROPOSE && GetValue(); }
  void AskRecipient(CInGameIdler* idler) override;
  CString GetShortName() const override { return CString(GetValue() ? "OFFERMILACC" : "REVOKEMILACC"); }
};
