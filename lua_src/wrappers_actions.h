// The factories of diplomatic actions that scripts call as the static "Create" of each action class, the
// post of a script's command, and the espionage reads that scripts make of cards, actions and presences.
//
// A factory's action belongs to the Lua state, which frees it when it collects it: the state holds it by the
// returned pointer. Whatever keeps an action past the script (a proposal, a posted command) keeps a clone.
#pragma once

#include "diplomacy/callallyaction.h"
#include "diplomacy/declarewaraction.h"
#include "core/array.h"
#include "diplomacy/diplomaticaction.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCommand;
class CCountry;
class CCountryTag;
class CSpyAction;
class CSpyCardData;
class CSpyCardDatabase;
class CSpyPresence;
class CTorDate;

namespace kestrel_lua
{
// A proposal of the kind keyword between the two, dated today; null for a keyword of no action kind.
std::unique_ptr<CDiplomaticAction> CreateActionOfKind(int32_t keyword, const CCountryTag& actor,
                                                      const CCountryTag& recipient);
// The "Create" of the classes whose kind is a keyword: CAllianceAction (KEYWORD_ALLIANCEACTION) and the like.
template <int32_t KEYWORD>
std::unique_ptr<CDiplomaticAction> CreateAction(const CCountryTag& actor, const CCountryTag& recipient)
{
  return CreateActionOfKind(KEYWORD, actor, recipient);
}
std::unique_ptr<CDeclareWarAction> CreateDeclareWarAction(const CCountryTag& actor, const CCountryTag& recipient);
// The third tag is the country the ally is called against.
std::unique_ptr<CCallAllyAction> CreateCallAllyAction(const CCountryTag& actor, const CCountryTag& recipient,
                                                      const CCountryTag& versus);

// CCountry "SessionPost": a clone of the command goes to the country's session, so the script's command
// stays the Lua state's alone.
void SessionPostClone(const CCountry& country, const CCommand& command);

// The spy card database for Lua, which takes a pointer.
CSpyCardDatabase* AccessSpyCardDatabase();
// CSpyCardData "GetValue" and "GetSpyActions", which the card has of the base it shares with the satellite card:
// bound as its own, so that they serve the constant definitions the database hands out.
int32_t GetSpyCardValue(const CSpyCardData& card);
const std::vector<std::unique_ptr<CSpyAction>>& GetSpyCardActions(const CSpyCardData& card);
// CSpyPresence "GetCards": a copy of the card ids of its entries, as the engine array scripts know.
CArray<int32_t> GetSpyPresenceCards(const CSpyPresence& presence);
} // namespace kestrel_lua
