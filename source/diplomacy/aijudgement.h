// How ready a computer country is to accept a diplomatic proposal, as its AI scripts judge it: a global
// Lua function by name, given the judging AI object, three tags as copies (nil for none) and, for some
// kinds, the action, answering a score meant as 0..100. Any failure is printed and scores 0.
#pragma once

#include <cstdint>

class CCountryTag;
class CDiplomaticAction;

// The judge is the AI of the owner's country, else of the first tag's, else of the second's, else nil.
int32_t CallCountryAI(const CCountryTag& owner, const char* function, const CCountryTag* first,
                      const CCountryTag* second, const CCountryTag* third);
// The same with the action as fifth argument; while "yesmen" is on, the local player's proposals (the first
// tag's) score 100 without a call.
int32_t CallCountryAIWithAction(const CCountryTag& owner, const char* function, const CCountryTag* first,
                                const CCountryTag* second, const CCountryTag* third, const CDiplomaticAction* action);
