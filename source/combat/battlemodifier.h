// SBattleModifier: one modifier a battle gave a land unit, ship or air wing for the hour: its kind (one of the
// 31 below), its value on the first product and its second value on the second. The kinds name their texts.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"

#include <cstdint>

enum EBattleModifierKind : int32_t
{
  BM_DISSENT = 0,
  BM_LEADER_BONUS,
  BM_DIFFICULTY,
  BM_ENCIRCLEMENT_PENALTY,
  BM_ENVELOPMENT_PENALTY,
  BM_DIVISION_PENALTY,
  BM_EXPERIENCE,
  BM_MISSION_EFFICIENCY,
  BM_TERRITORIAL_PRIDE,
  BM_RADIO,
  BM_DUGIN_MODIFIER,
  BM_AMPH_PENALTY,
  BM_FORT_MODIFIER,
  BM_PARATROOP_PENALTY,
  BM_RIVER_PENALTY,
  BM_SHORE_BOMBARD,
  BM_LACK_OF_SUPPLIES,
  BM_MULTIPLE,
  BM_COMBINED_ARMS,
  BM_BASE_PROXIMITY,
  BM_POOR_SCREEN_PENALTY,
  BM_RADAR_STATION,
  BM_INTERCEPT,
  BM_AIRCOMBAT,
  BM_AWACS,
  BM_INTERBRANCH,
  BM_TERRAIN,
  BM_WEATHER,
  BM_NIGHT_MODIFIER,
  BM_SURPRISE_PENALTY,
  BM_SURPRISE_BONUS,
  BM_KIND_COUNT
};

struct SBattleModifier
{
  int32_t kind = 0;
  CFixedPoint value;
  CFixedPoint second;

  // The kind's text key ("BM_DISSENT" ...); "none" for any other kind.
  static const char* GetKey(int32_t kind);
  // The localised text of the key, and of the key with "_desc" appended.
  CString GetText() const;
  CString GetDescription() const;
};
