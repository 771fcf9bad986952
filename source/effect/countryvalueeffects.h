// Effects that add an amount to one number of the scope's own country: its manpower, war exhaustion, prestige,
// dissent, neutrality, national unity, officer pool, the organisation and popularity of its parties and its
// stockpiles of goods. The null country and what lies outside the table change nothing.
#pragma once

#include "effect/effect.h"

#include <cstdint>

class CIdeology;

// "manpower" = amount: the pool, never below 0.
class CManpowerEffect : public CValueEffect
{
public:
  // "ADD_MANPOWER_EFFECT" or "REMOVE_MANPOWER_EFFECT" with VALUE, one decimal, green or red.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "war_exhaustion" = amount: never below 0.
class CWarexhaustionEffect : public CValueEffect
{
public:
  // "WAREXHAUSTION_EFFECT" with the family's VALUE and DIRECTION.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "prestige_change" = amount: no bound either way.
class CChangePrestigeEffect : public CValueEffect
{
public:
  // "PRESTIGE_EFFECT" with VAL, the amount rounded to a whole number.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// The value effects whose own line is "ADD_<what>_EFFECT" or "REMOVE_<what>_EFFECT" by the amount's sign,
// with VALUE (and COUNTRY where the kind names the country).
class CSignedCountryValueEffect : public CValueEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;

protected:
  // The part of the keys between "ADD_"/"REMOVE_" and "_EFFECT".
  virtual const char* GetWhat() const = 0;
  virtual bool NamesCountry() const { return false; }
  // A loss shows its size, not its sign.
  virtual bool ShowsLossUnsigned() const { return false; }
};

// "dissent" = amount: kept within 0 and 100.
class CDissentEffect : public CSignedCountryValueEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;

protected:
  const char* GetWhat() const override { return "DISSENT"; }
  bool ShowsLossUnsigned() const override { return true; }
};

// "neutrality" = amount: kept within 0 and 100, the new value a history entry of today.
class CNeutralityEffect : public CSignedCountryValueEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;

protected:
  const char* GetWhat() const override { return "NEUTRALITY"; }
  bool NamesCountry() const override { return true; }
};

// "officer_pool" = amount: never below 0.
class COfficerPoolEffect : public CSignedCountryValueEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;

protected:
  const char* GetWhat() const override { return "OFFICERS"; }
  bool NamesCountry() const override { return true; }
};

// "national_unity" = whole number: weighed by the country's national-unity modifier, kept within 1 and 100.
class CNationalUnityEffect : public CIntEffect
{
public:
  // "ADD_UNITY_EFFECT" or "REMOVE_UNITY_EFFECT" with VALUE.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "organisation" and "popularity" = amount: the value of the ruling party's ideology in the country's table,
// within 0 and 100, the change booked among the events' changes.
class CRulingPartyValueEffect : public CValueEffect
{
public:
  // "ADD_RULING_PARTY_<ORG|POP>_EFFECT" or "REMOVE_..." with NAME (the ruling party's ideology) and VALUE.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

protected:
  virtual bool IsPopularity() const = 0;
};

class COrganisationEffect : public CRulingPartyValueEffect
{
protected:
  bool IsPopularity() const override { return false; }
};

class CPopularityEffect : public CRulingPartyValueEffect
{
protected:
  bool IsPopularity() const override { return true; }
};

// An ideology's key = { organisation = amount popularity = amount }: each added to that ideology's value in the
// country's table, organisation first; a sum below 0 changes nothing.
class CAllOrganisationPopularityEffect : public CIntEffect
{
public:
  explicit CAllOrganisationPopularityEffect(const CIdeology& ideology) : m_Ideology(&ideology) {}
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // "ADD_ORGANISATION_POPULARITY_EFFECT" ("REMOVE_..." when neither amount is above 0) with IDEOLOGY,
  // ORGANISATION and POPULARITY.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

  CFixedPoint GetOrganisationAmount() const { return m_Organisation; }
  CFixedPoint GetPopularityAmount() const { return m_Popularity; }

private:
  const CIdeology* m_Ideology;
  CFixedPoint m_Organisation;
  CFixedPoint m_Popularity;
};

// "supplies", "fuel", "money", "crude_oil", "metal", "energy", "rare_materials" = whole number: added to that
// goods of the country's pool without a bound; in a province's scope to the province's stockpile (supplies and
// money) or to its most production (the others) instead.
class CPoolEffect : public CIntEffect
{
public:
  // "ADD_<GOODS>_EFFECT" or "REMOVE_<GOODS>_EFFECT" with VALUE, the whole amount and its sign, in a province's
  // scope "ADD_PROVINCE_<GOODS>_EFFECT" or "REMOVE_PROVINCE_<GOODS>_EFFECT" with PROVINCE too; nothing added is
  // a removal.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

protected:
  CPoolEffect(int32_t goods, const char* what) : m_Goods(goods), m_What(what) {}

private:
  int32_t m_Goods;
  const char* m_What;
};

class CSuppliesPoolEffect : public CPoolEffect
{
public:
  CSuppliesPoolEffect();
};

class CFuelPoolEffect : public CPoolEffect
{
public:
  CFuelPoolEffect();
};

class CMoneyPoolEffect : public CPoolEffect
{
public:
  CMoneyPoolEffect();
};

class COilPoolEffect : public CPoolEffect
{
public:
  COilPoolEffect();
};

class CMetalPoolEffect : public CPoolEffect
{
public:
  CMetalPoolEffect();
};

class CEnergyPoolEffect : public CPoolEffect
{
public:
  CEnergyPoolEffect();
};

class CRareMaterialsPoolEffect : public CPoolEffect
{
public:
  CRareMaterialsPoolEffect();
};
