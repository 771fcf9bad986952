// What a country may propose to another: one new action per candidate kind and variant, in the fixed order the
// diplomacy screen lists them, each kept only while it applies (level above 0).
#pragma once

#include <memory>
#include <vector>

class CCountry;
class CCountryTag;
class CDiplomaticAction;

std::vector<std::unique_ptr<CDiplomaticAction>> GetDiplomaticActionsTowards(const CCountry& actor,
                                                                            const CCountryTag& target);
