/*
 * Turns a modifier's numeric kind into a text key through a fixed table, then looks that key up
 * for the short name or, with a suffix added, for the description.
 */
#include "combat/battlemodifier.h"

#include "text/localisedtext.h"

#include <array>

namespace
{
// Indexed by the enum value, so the order must follow EBattleModifierKind exactly. A kind added
// there without a name here leaves a null pointer in the last slot.
constexpr std::array<const char*, BM_KIND_COUNT> KEYS = {
    "BM_DISSENT",          "BM_LEADER_BONUS",        "BM_DIFFICULTY",      "BM_ENCIRCLEMENT_PENALTY",
    "BM_ENVELOPMENT_PENALTY", "BM_DIVISION_PENALTY", "BM_EXPERIENCE",      "BM_MISSION_EFFICIENCY",
    "BM_TERRITORIAL_PRIDE", "BM_RADIO",              "BM_DUGIN_MODIFIER",  "BM_AMPH_PENALTY",
    "BM_FORT_MODIFIER",    "BM_PARATROOP_PENALTY",   "BM_RIVER_PENALTY",   "BM_SHORE_BOMBARD",
    "BM_LACK_OF_SUPPLIES", "BM_MULTIPLE",            "BM_COMBINED_ARMS",   "BM_BASE_PROXIMITY",
    "BM_POOR_SCREEN_PENALTY", "BM_RADAR_STATION",    "BM_INTERCEPT",       "BM_AIRCOMBAT",
    "BM_AWACS",            "BM_INTERBRANCH",         "BM_TERRAIN",         "BM_WEATHER",
    "BM_NIGHT_MODIFIER",   "BM_SURPRISE_PENALTY",    "BM_SURPRISE_BONUS",
};
} // namespace

const char* SBattleModifier::GetKey(int32_t kind)
{
  return kind >= 0 && kind < BM_KIND_COUNT ? KEYS[static_cast<size_t>(kind)] : "none";
}

CString SBattleModifier::GetText() const
{
  // The leading :: is needed because the member GetText hides the free function of that name.
  return ::GetText(TEXT_TAG, CString(GetKey(kind))).ToString(GetDisplayGrammar());
}

CString SBattleModifier::GetDescription() const
{
  CString key(GetKey(kind));
  key += "_desc";
  return ::GetText(TEXT_TAG, key).ToString(GetDisplayGrammar());
}
