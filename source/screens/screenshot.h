// The screenshot of both screen controllers: the picture last presented, written as the next free
// "Screenshots/Vak_<n>.png" of the per-user folder; and the in-game screen's map look, the political map of the
// world written as the next free "Screenshots/Vak_MAP_<prefix>_<date>_<n>.bmp".
#pragma once

#include "core/string.h"

class CBitmap;
class CGameState;
class CGraphics;
class CMap;
class CTorDate;

// The first free "Screenshots/Vak_<n>.png" for n from 1 to 9999; empty when all exist.
CString FindScreenshotName();
// The front buffer copied and written under the next free name, "Screenshot taken: " and the name logged; a failing
// step logs its two lines. False, with nothing logged, without a device or a free name.
bool SaveScreenshot(CGraphics* graphics);

// The first free map look's name for the prefix (the player's tag, or "mp") and the date; empty when all of 1 to
// 9999 exist.
CString FindMapLookName(const CString& prefix, const CTorDate& date);
// The political map: every pixel the colour of its land province's owner (black for none), white for the sea and
// where no province lies. With humansOnly, land is black unless its owner is a human player's country (its
// colour) or the puppet of one (the overlord's colour at three quarters).
CBitmap DrawMapLook(const CMap& map, const CGameState& state, bool humansOnly);
