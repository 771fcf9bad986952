// DiplomaticActionFactory: the empty diplomatic action of the kind a type keyword names, as saves, commands
// and the country's list of offered actions make them.
#pragma once

#include <cstdint>
#include <memory>

class CDiplomaticAction;

// A new action of the keyword's kind between the null tags, dated the current game date; "limited_war"
// with the value 0, "limited_defensive_war" limited-defensive with the value 1. Null for a keyword of no
// kind.
std::unique_ptr<CDiplomaticAction> DiplomaticActionFactory(int32_t keyword);
