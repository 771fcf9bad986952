// Effects that change the diplomatic map: a country made the vassal of another.
#pragma once

#include "effect/effect.h"

// "create_vassal" = tag: the target becomes the vassal of the scope's FROM country. It hands its overlord's
// cores back, leaves its faction, wars and treaties, is tied to the overlord by an alliance and a vassal bond and
// takes the overlord's government. Nothing when the target already is the vassal of the scope's country or owns
// no province.
class CCreateVassalEffect : public CCountryTargetEffect
{
public:
  // "CREATE_VASSAL_EFFECT" with COUNTRY (the scope's country) and TARGET_COUNTRY; nothing when the run would
  // change nothing.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};
