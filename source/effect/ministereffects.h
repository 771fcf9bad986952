// Effects on a country's ministers.
#pragma once

#include "effect/effect.h"

// "remove_minister" = number: the minister of that id dies for the scope's country, when it exists and its
// start date has come; the country then fills the positions it left by its own rule.
class CRemoveMinisterEffect : public CIntEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};
