// Effects that start and end wars, bring a country into another's wars, give claims and hand the control of
// the scope's province to another country. A declaration builds the declare-war action a player's declaration
// makes and runs it at once, so its consequences are a declaration's. "This country" is the scope's own.
// Nothing happens with or against the null country.
#pragma once

#include "effect/effect.h"

// "war" = tag: a full war on the target, unless the two fight already or either is the rebels.
class CWarEffect : public CCountryTargetEffect
{
public:
  // "WAR_EFFECT" with WHO; nothing when no war would start.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "limited_war" = tag: the same as a limited war.
class CLimitedWarEffect : public CDiplomaticEffect
{
public:
  // "LIMITEDWAR_EFFECT" with COUNTRY (the organisation of the scope's integer slot, else the scope's country)
  // and TARGET_COUNTRY.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "limited_defensive_war" = tag: one limited defensive war for the target against its enemies, when a country
// that owns land fights it and this country is no enemy of it yet.
class CLimitedDefensiveWarEffect : public CDiplomaticEffect
{
public:
  // "LIMITEDDEFWAR_EFFECT" with COUNTRY and TARGET_COUNTRY.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "join_war" = tag: this country joins every war of the target on the target's side.
class CJoinWarEffect : public CCountryTargetEffect
{
public:
  // "JOIN_WAR_EFFECT" with COUNTRY, TARGET_COUNTRY and ENEMIES (the other side of each war this country is not
  // in yet); nothing without such an enemy.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "end_war" = tag: the target and its vassals leave the war this country fights against it; this country
// stays in it.
class CEndWarEffect : public CCountryTargetEffect
{
public:
  // "END_WAR_EFFECT" with COUNTRY and TARGET_COUNTRY; nothing while the two fight no war.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "casus_belli" = tag: this country gains a claim on the target.
class CCasusBelliEffect : public CDiplomaticEffect
{
public:
  // "GAIN_CB" with WHO.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "add_casus_belli" = tag: the target gains a claim on this country.
class CReversedCasusBelliEffect : public CDiplomaticEffect
{
public:
  // "REV_GAIN_CB" with ACTIVE (the target) and PASSIVE (this country).
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "change_controller" = tag: the target controls the scope's province; its owner stays.
class CChangeControllerEffect : public CCountryTargetEffect
{
public:
  // "CHANGE_CONTROLLER_EFFECT" with WHERE and WHO; nothing when the target controls the province already.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};
