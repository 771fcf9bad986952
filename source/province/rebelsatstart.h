// What a province's history leaves of a revolt when a new game starts. A free function, so that the province
// record stays as it is for the many files that include it.
#pragma once

class CGameState;
class CProvince;
class CRebelFaction;
class CRebelType;

// The starting revolt risk from the local partisan support where none is stored; for a revolt of the history,
// its rebels (size x whole manpower, at least x 1) raised by the faction of its type for the province or by a
// new one, which takes the province when the rebels hold it. The "RevoltRandom" line names the faction.
void AdaptRebelsAtStart(CProvince& province);

// The faction a revolt of the type in the province joins: of that type, its supporter not another than the
// province's guerrilla sender; for an independence type the first freeing the nation the type finds there,
// else the last of the province's controller. Null for none.
CRebelFaction* FindRebelFaction(CGameState& state, const CProvince& province, const CRebelType* type);
