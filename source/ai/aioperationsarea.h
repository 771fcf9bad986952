// Where a country's forces have business: the owner areas it may operate in, and whether an area borders one at
// war with its owner. The country AI brings its armies home from any other; the theatre agents ask too.
#pragma once

class CCountry;
class COwnerArea;

// A neighbouring area's owner at war with the area's owner, or either of them the rebels.
bool BordersHostileArea(const COwnerArea& area);
// Never in an invalid area or one of an owner the country is neither allied nor co-belligerent with; always for
// a government in exile. A computer-run owner's area: with warLeadersDoNotMatter, for its overlord, or when the
// country fights the owner of a neighbouring area of more than 5 provinces on a side led by the computer. A
// player's area: for a fully computer-run country with an allied objective in it or in a neighbouring enemy
// area, where the owner asked for help, or where the country's strategy protects the owner.
bool IsLegitimateOperationsArea(const CCountry& country, const COwnerArea* area, bool warLeadersDoNotMatter);
