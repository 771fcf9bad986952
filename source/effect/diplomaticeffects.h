// Effects that change the diplomatic map: a country made the vassal of another, annexed by another, released
// from the scope country's provinces, liberated, set free from its overlord, recognised or embargoed.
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

// "inherit" = tag: the scope's country annexes the target.
class CInheritEffect : public CDiplomaticEffect
{
public:
  // "INHERIT" with WHO, the target.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

protected:
  // Whether the target's war allies fighting the scope's country take over its provinces and units.
  virtual bool HandsOver() const { return false; }
  virtual const char* GetDescriptionKey() const { return "INHERIT"; }
};

// "surrender_inherit" = tag: the same, the target's war allies taking what lies next to them.
class CSurrenderInheritEffect : public CInheritEffect
{
protected:
  bool HandsOver() const override { return true; }
  const char* GetDescriptionKey() const override { return "SURRENDER_INHERIT"; }
};

// Made by the peace alone, with its target: the target, one of the scope country's possible puppets, becomes
// independent with its cores that the scope country owns and controls (never its capital), and every other
// country that owns land recognises it. For the rebels, the scope's faction wins its independence from the scope
// country.
class CReleaseCountryEffect : public CCountryTargetEffect
{
public:
  // "RELEASE_VASSAL_EFFECT" with TARGET (for the rebels their nation's tag); nothing for the null target.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

protected:
  CString& DescribeTarget(CString& out, const CEventScope& scope, const CCountryTag& target) const;
  // As a vassal, the released country is bound to the scope's country and takes its alignment, faction and
  // government.
  void Release(CEventScope& scope, const CCountryTag& target, bool asVassal) const;
};

// "release_vassal" = tag, "this", "from" or "random": the target is released as the scope country's vassal.
// "random" (and a tag of no country) draws one of the possible puppets from the scope's random state, once
// for the tooltip and once for the run.
class CReleaseVassalEffect : public CReleaseCountryEffect
{
public:
  void ReadValue(const ScriptToken& value) override;
  CString& FormatDescription(CString& out, CEventScope& scope, int32_t depth, const CString& pending,
                             int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
  bool IsRandom() const { return m_Random; }

private:
  CCountryTag Resolve(CEventScope& scope) const;

  bool m_Random = false;
};

// "secede_province" = tag: the scope's province passes to the target when the scope's country owns it, and
// the target takes back control of its own province when the scope's country holds it. For the rebels, the
// country the scope's faction gives the province to.
class CSecedeProvinceEffect : public CDiplomaticEffect
{
public:
  // "SECEDE_PROVINCE" with WHERE and WHO; nothing when the target owns the province already.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

private:
  CCountryTag Resolve(const CEventScope& scope) const;
};

// "release" = tag: the target becomes independent with every one of its cores the scope's country owns,
// occupied or not.
class CReleaseEffect : public CDiplomaticEffect
{
public:
  // "RELEASE" with WHO; nothing while the target owns land.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "liberate" = tag: the target, a government in exile, returns to its provinces that the scope country's side
// holds and, outside the scope country's faction, becomes its vassal; every other country with land
// recognises it and the player hears of its return.
class CLiberateEffect : public CDiplomaticEffect
{
public:
  // "LIBERATE_EFFECT" with COUNTRY and TARGET_COUNTRY; nothing for a vassal of the scope's country or a target
  // without land.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "liberate_puppet" = tag: the target leaves the scope country's bond and alliance, its faction and its wars;
// access and guarantees between the two end, it thinks 75 worse of the scope's country and holds an election;
// then it is recognised and announced as a liberated country.
class CLiberatePuppetEffect : public CDiplomaticEffect
{
public:
  // "LIBERATE_EFFECT" with COUNTRY and TARGET_COUNTRY.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "recognize" = tag: the scope's country recognises the target.
class CRecogniseEffect : public CDiplomaticEffect
{
public:
  // "RECOGNISE_EFFECT" with COUNTRY and TARGET_COUNTRY; nothing for a vassal of the scope's country or a target
  // without land.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "embargo" = tag: the scope's country embargoes the target with the costs of the diplomatic action, and the
// trade routes between them end. A pair already under the scope country's embargo is left as it is.
class CEmbargoEffect : public CDiplomaticEffect
{
public:
  // "EMBARGO_EFFECT" with COUNTRY (the scope's FROM country, else the first organisation) and TARGET_COUNTRY.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};
