// The two effects that put a static modifier on for a number of days: on the scope's province and on the
// scope's country. A modifier already running there as a timed one is neither renewed nor doubled. The two
// that take every timed modifier of a static modifier off again.
#pragma once

#include "effect/effect.h"

class CAddProvinceModifierEffect : public CAddModifierEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

class CAddCountryModifierEffect : public CAddModifierEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

class CRemoveProvinceModifierEffect : public CRemoveModifierEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};

class CRemoveCountryModifierEffect : public CRemoveModifierEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};
