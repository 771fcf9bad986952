// A country's spy cards in its save: the block "spy_card" of eight parallel lists (definition id, name index,
// birth date, activation date, action, target country, target province, skill) and three more (picture, flags,
// finished-mission date), entry i of each belonging to card i. A card on a mission gives its card entry back to the owner's spy presence in its target when read.
#pragma once

class CCountry;
class ScriptReader;
class ScriptWriter;

void WriteCountryCards(ScriptWriter& writer, const CCountry& owner);
// The cards of the block, appended to the owner's. A block of the older form (a "type" list) gives no cards and
// one Error line.
void ReadCountryCards(ScriptReader& reader, CCountry& owner);
