// The kinds of diplomatic action by keyword. Until each kind has its own record, a placeholder keeps and
// writes the base members of its keyword, so saved lists survive.
#pragma once

#include "diplomacy/callallyaction.h"
#include "diplomacy/declarewaraction.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/expeditionaction.h"
#include "diplomacy/peaceaction.h"

#include <functional>

class CCountry;

// A new action of the keyword's kind between the null tags, dated today: "limited_war" a declaration of war
// with value false, "limited_defensive_war" one with the limited-defensive flag and value true. Any other
// keyword gives the shared null action, which the caller never deletes.
CDiplomaticAction* DiplomaticActionFactory(int32_t keyword);
// Whether DiplomaticActionFactory makes an action of the keyword rather than giving the null action.
bool IsDiplomaticActionKeyword(int32_t keyword);
// The actor's action of the keyword's kind toward the recipient, with the value; empty for a keyword of no
// kind, so that no owner ever holds the shared null action.
std::unique_ptr<CDiplomaticAction> CreateDiplomaticAction(const CCountry& actor, int32_t keyword,
                                                          const CCountryTag& recipient, bool value);

// Answers the level of every placeholder kind, for tests; an empty function leaves them at 0.
void SetDiplomaticActionAvailability(std::function<int32_t(const CDiplomaticAction&)> availability);

class CPlaceholderDiplomaticAction : public CDiplomaticAction
{
public:
  explicit CPlaceholderDiplomaticAction(int32_t keyword) : CDiplomaticAction(keyword) {}
  int32_t IsAllowed(CString* reason) const override;
  std::unique_ptr<CDiplomaticAction> Clone() const override;
  // The kinds the recipient answers: negotiations.
  bool RequiresAnswer() const override;
  // A proposal that waits for an answer asks the local player through its kind's request dialog.
  void AskRecipient(CInGameIdler* idler) override;
  // The kind's own key stem ("ALLIANCE", "NAP" ...), which its title and short description follow.
  CString GetShortName() const override;
};
