// What a message about a battle does when the player clicks it in the message log: the in-game screen turns to
// the battle. Free functions, so that the province record stays as it is for the many files that include it.
#pragma once

class CInGameIdler;
class CMessage;
class CProvince;

// The first of the province's battles that the message is about (an air battle for "AIRATTACKTHEM" and
// "AIRATTACKUS", else any) becomes the screen's selection in place of its units, and the map is centred on its
// province; false, with the selection unchanged, when the province holds no such battle.
bool GoToCombat(CProvince& province, const CMessage& message, CInGameIdler& idler);
// The province's bombing, when one is under way, becomes the selection in the same way; false otherwise.
bool GoToActiveCombat(CProvince& province, CInGameIdler& idler);
