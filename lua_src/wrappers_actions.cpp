/*
 * Free functions over diplomatic actions, commands and spy data: the creators return a new action
 * that the caller owns and must still post or drop, while the spy accessors leave ownership where
 * it is.
 */
#include "wrappers_actions.h"

#include "country/country.h"
#include "diplomacy/diplomaticactions.h"
#include "espionage/spycarddatabase.h"
#include "espionage/spypresence.h"
#include "net/command.h"

namespace kestrel_lua
{
std::unique_ptr<CDiplomaticAction> CreateActionOfKind(int32_t keyword, const CCountryTag& actor,
                                                      const CCountryTag& recipient)
{
  // An unknown keyword gives null, so callers must check the result; the factory is reached only
  // with keywords that pass this test.
  if (!IsDiplomaticActionKeyword(keyword))
    return nullptr;
  std::unique_ptr<CDiplomaticAction> action(DiplomaticActionFactory(keyword));
  // The factory receives only the keyword, so both countries have to be set before the action is
  // handed out.
  action->SetActor(actor);
  action->SetRecipient(recipient);
  return action;
}

std::unique_ptr<CDeclareWarAction> CreateDeclareWarAction(const CCountryTag& actor, const CCountryTag& recipient)
{
  return std::make_unique<CDeclareWarAction>(actor, recipient);
}

std::unique_ptr<CCallAllyAction> CreateCallAllyAction(const CCountryTag& actor, const CCountryTag& recipient,
                                                      const CCountryTag& versus)
{
  return std::make_unique<CCallAllyAction>(actor, recipient, versus);
}

// The session gets a clone, so the caller's command is neither changed nor given away.
void SessionPostClone(const CCountry& country, const CCommand& command) { country.SessionPost(command.Clone(CString())); }

CSpyCardDatabase* AccessSpyCardDatabase() { return &CSpyCardDatabase::AccessInstance(); }

int32_t GetSpyCardValue(const CSpyCardData& card) { return card.GetValue(); }

// Returned by reference because a vector of unique_ptr cannot be copied.
const std::vector<std::unique_ptr<CSpyAction>>& GetSpyCardActions(const CSpyCardData& card)
{
  return card.GetSpyActions();
}

CArray<int32_t> GetSpyPresenceCards(const CSpyPresence& presence)
{
  // Copied element by element in the same order; later changes to the array do not reach the
  // presence.
  CArray<int32_t> cards;
  for (const int32_t card : presence.GetCards())
    cards.push_back(card);
  return cards;
}
} // namespace kestrel_lua
