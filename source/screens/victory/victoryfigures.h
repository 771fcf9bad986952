// What the victory conditions view and the game-end screen show of the world: the factions' shares of its
// strength, the player's country with its figures ranked, the five leading powers and the tooltips of these,
// written into a window with the elements of "vc_window" (or "back_end"). They read the game and change nothing.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "ingame/tooltiptext.h"

#include <cstdint>

class CCountry;
class CCountryTag;
class CFixedWindow;
class CGui;
class CGuiObject;

// The day of the year of the game's current date (0 to 364), on which the victory views refresh.
int32_t GameDayOfYear();
// True once a game day: the first ask on a day other than the last one kept, which becomes that day.
bool TakeNewGameDay(int32_t& lastDay);
// The window shown and raised to the front, or hidden.
void ShowWindowInFront(CFixedWindow& window, bool shown);
// The layout file that defines the window type, whose reload rebuilds a view; empty without the type.
CString GetWindowSourceFile(const CGui* gui, const char* windowType);

// A share (1.000 = all) as the whole percentage shown, rounded: 0.499 gives 50.
int32_t VictorySharePercent(CFixedPoint share);
// The share of the world's strength held by the faction's members; −0.001 with no strength in the world.
CFixedPoint FactionShareOfWorld(const CString& factionKey);
// The share of the world's strength held by countries in no faction; −0.001 likewise.
CFixedPoint NonAlignedShareOfWorld();

// The faction's bar and percentage; a key no faction has leaves both as they are.
void FillFactionProgress(CFixedWindow& window, const CString& factionKey);
void FillNonAlignedProgress(CFixedWindow& window);
// The header and the eleven figures with their ranks.
void FillCountryRows(CFixedWindow& window, const CCountry& country);
// The countries of major rank 1 to 5 that own land; a place none takes keeps the layout's contents.
void FillTopList(CFixedWindow& window);
// The tooltip of an element of the window by its name; the empty record for a name outside the table.
SToolTipText GetVictoryTooltip(const CFixedWindow& window, const CCountryTag& player, const CGuiObject* element);
