// CFactionAction: a country without a faction asks a faction leader to let it join (value true), or a leader
// invites such a country (value false); the recipient answers, and on acceptance the joiner and its subjects enter
// the faction, whose members' alliances with the joiner end.
#pragma once

#include "diplomacy/diplomaticactionkind.h"
#include "script/keywords.h"

class CFaction;

class CFactionAction : public TDiplomaticActionKind<CFactionAction, KEYWORD_FACTION_ACTION>
{
public:
  using TDiplomaticActionKind::TDiplomaticActionKind;

  int32_t IsAllowed(CString* reason) const override;
  // An acceptance after the joiner went to war with a member of the faction changes nothing.
  void Execute() override;
  CString GetDescription() const override;
  CString GetRequestText() const override;
  int32_t GetAIAcceptance() const override;
  bool RequiresAnswer() const override { return true; }
  void AskRecipient(CInGameIdler* idler) override;
  CString GetShortName() const override { return CString(GetValue() ? "JOINFACTION" : "INVITEFACTION"); }

  // The joining country: the actor of a request to join, the recipient of an invitation.
  const CCountryTag& GetJoiner() const { return GetValue() ? GetActor() : GetRecipient(); }
  const CCountryTag& GetFactionOwner() const { return GetValue() ? GetRecipient() : GetActor(); }

private:
  // The joiner fights a member of the owner's faction.
  bool IsJoinerAtWarWithFaction() const;
};
