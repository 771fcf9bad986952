// Thresholds of the scope's country and province: the organisation and popularity of the ruling party or of an
// ideology's party, dissent, national unity, neutrality, prestige, revolts and their share, and a province's
// revolt risk and nationalism.
#pragma once

#include "trigger/trigger.h"
#include "trigger/trigger_local.h"

class CIdeology;

// "organisation": the ruling party's organisation has reached the value; false without a ruling ideology.
class CRulingOrganisationTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "popularity": the same on the popularity.
class CRulingPopularityTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// The key of an ideology = { organisation popularity }: either whole percentage reached.
class CAllOrganisationPopularityTrigger : public CTrigger
{
public:
  explicit CAllOrganisationPopularityTrigger(const CIdeology& ideology) : m_Ideology(&ideology) {}
  void ReadMember(ScriptReader& reader, int32_t key) override;
  KESTREL_LEAF_TRIGGER;

private:
  const CIdeology* m_Ideology;
  CFixedPoint m_Organisation;
  CFixedPoint m_Popularity;
};

// "dissent", "national_unity", "neutrality", "prestige": the country's value has reached the threshold.
class CCountryValueTrigger : public CValueTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;
  // The key's text with the threshold as VALUE.
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;

protected:
  virtual CFixedPoint GetCountryValue(const CCountry& country) const = 0;
  virtual const char* GetTextKey(bool negated) const = 0;
};

class CDissentTrigger : public CCountryValueTrigger
{
protected:
  CFixedPoint GetCountryValue(const CCountry& country) const override;
  const char* GetTextKey(bool negated) const override
  {
    return negated ? "DISSENT_IS_NOT_TRIGGER" : "DISSENT_IS_ATLEAST_TRIGGER";
  }
};

class CNationalUnityTrigger : public CCountryValueTrigger
{
protected:
  CFixedPoint GetCountryValue(const CCountry& country) const override;
  const char* GetTextKey(bool negated) const override
  {
    return negated ? "UNITY_NOT_TRIGGER" : "UNITY_IS_ATLEAST_TRIGGER";
  }
};

class CNeutralityTrigger : public CCountryValueTrigger
{
protected:
  CFixedPoint GetCountryValue(const CCountry& country) const override;
  const char* GetTextKey(bool negated) const override
  {
    return negated ? "NEUTRALITY_IS_NOT_TRIGGER" : "NEUTRALITY_IS_ATLEAST_TRIGGER";
  }
};

// Its text is the same inside "not", the threshold rounded to a whole number.
class CPrestigeTrigger : public CCountryValueTrigger
{
public:
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;

protected:
  CFixedPoint GetCountryValue(const CCountry& country) const override;
  const char* GetTextKey(bool) const override { return "PRESTIGE_TRIGGER"; }
};

// "num_of_revolts": provinces of the country held by the rebels, as the country last counted them.
class CNumOfRevoltsTrigger : public CIntTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "revolt_percentage": the share of the country's provinces held by rebels; never for a country without any.
class CNumOfRevoltsFractionTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "revolt_risk", "pure_revolt_risk", "nationalism": the scope's province's value is above the whole number;
// false without a province.
class CProvinceValueTrigger : public CIntTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;

protected:
  virtual CFixedPoint GetProvinceValue(const CProvince& province) const = 0;
  virtual const char* GetKey(bool negated) const = 0;
};

class CRevoltRiskTrigger : public CProvinceValueTrigger
{
protected:
  CFixedPoint GetProvinceValue(const CProvince& province) const override;
  const char* GetKey(bool negated) const override
  {
    return negated ? "REVOLT_RISK_LOWER_THAN" : "REVOLT_RISK_HIGHER_THAN";
  }
};

// The risk before the province's own multiplier.
class CPureRevoltRiskTrigger : public CProvinceValueTrigger
{
protected:
  CFixedPoint GetProvinceValue(const CProvince& province) const override;
  const char* GetKey(bool negated) const override
  {
    return negated ? "PURE_REVOLT_RISK_LOWER_THAN" : "PURE_REVOLT_RISK_HIGHER_THAN";
  }
};

class CNationalismTrigger : public CProvinceValueTrigger
{
protected:
  CFixedPoint GetProvinceValue(const CProvince& province) const override;
  const char* GetKey(bool negated) const override
  {
    return negated ? "NATIONALISM_LOWER_THAN" : "NATIONALISM_HIGHER_THAN";
  }
};
