// What a unit shows of itself on the map: the figure chosen for it (its country's actor, its culture's sprite,
// the generic sprite, the generic infantry), its counters' picture key, numbers and echelon marks, and the avatar
// made from them. Graphics only: the unit is read, never written.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <memory>

class CGraphics;
class CScene;
class CSubUnit;
class CUnit;
class CWenAvatar;

namespace unitavatar
{
// The graphical map's layers of the figures (drawn close up, without "alwaysCounters") and of the far counters.
inline constexpr int32_t FIGURE_LAYER = 13;
inline constexpr int32_t FAR_COUNTER_LAYER = 3;
inline constexpr const char* GENERIC_CULTURE = "Generic";
inline constexpr const char* GENERIC_FIGURE = "Generic_Infantry_0";
inline constexpr const char* UNKNOWN_COUNTER = "unknown";
// Counter styles from which the counter shows the unit's own picture, its name and its numbers.
inline constexpr int32_t PICTURE_STYLE = 3;
inline constexpr int32_t NAME_STYLE = 5;
inline constexpr int32_t NUMBERS_STYLE = 7;

// "Destroyer" for a fleet, "Fighter" for an air group, "Infantry" otherwise.
const char* GetDefaultSprite(const CUnit& unit);
// The first sub-unit's type's sprite, else the default.
CString GetAvatarSprite(const CUnit& unit);
// The graphical culture of the first sub-unit's builder (or owner) country; "Generic" without either.
CString GetGraphicalCultureName(const CUnit& unit);
// The first sub-unit's type key from the picture style on, else "unknown".
CString GetCounterSubUnitKey(const CUnit& unit, int32_t counterStyle);
// The unit's aggregate attack and defence over its class's divisor, rounded (a half to even) and capped at 9;
// -1 below the numbers style.
int32_t GetCounterAttackValue(const CUnit& unit, int32_t counterStyle);
int32_t GetCounterDefenceValue(const CUnit& unit, int32_t counterStyle);

// The first of the candidates the graphics object has an object type of: the country's actor
// ("<tag>_<type>_<model>_actor", from the best-fitting historical model down to 0), "<culture>_<sprite>_0",
// "Generic_<sprite>_0", and at last "Generic_Infantry_0" (with a debug line naming the sprite).
CString ChooseFigure(const CGraphics& graphics, const CString& culture, const CString& sprite, const CSubUnit* first);
// The unit's avatar with the chosen figure, turned 0.2 half-turns from its counters (an infantry figure 0),
// told the "alwaysCounters" option.
std::unique_ptr<CWenAvatar> CreateAvatar(CGraphics* graphics, const CUnit& unit, CScene* modelLayer,
                                         CScene* counterLayer, bool alwaysCounters);
} // namespace unitavatar
