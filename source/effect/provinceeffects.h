// Effects on a province and on how it belongs to a country: national cores added and removed, the capital
// moved, building levels and the special building changed, the population of age brackets changed, the
// infrastructure damaged or repaired, the revolt risk raised or lowered and the province renamed.
#pragma once

#include "effect/effect.h"

class CBuilding;
class CEconomyBuildingTemplate;

// What the two core effects read: "this", "from", a country tag or a province id.
class CCoreTarget
{
public:
  void Read(const ScriptToken& value, bool& isThis, bool& isFrom);
  // The province and the country of the core: the id read, else the scope's province (its from-province for
  // "from"); the tag read, else the scope's country, THIS for "this", the nation of the scope's rebels for
  // "REB". Null and "---" where there is none.
  CProvince* ResolveProvince(const CEventScope& scope, bool isFrom) const;
  CCountryTag ResolveCountry(const CEventScope& scope, bool isThis) const;

private:
  CCountryTag m_Tag;
  int32_t m_Province = 0;
};

// "add_core"
class CAddCoreEffect : public CEffect
{
public:
  void ReadValue(const ScriptToken& value) override { m_Target.Read(value, m_This, m_From); }
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  // The province's name while the core is still to come.
  CString& GetValueText(CString& out, const CEventScope& scope) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

private:
  CCoreTarget m_Target;
};

// "remove_core"
class CRemCoreEffect : public CIntEffect
{
public:
  void ReadValue(const ScriptToken& value) override { m_Target.Read(value, m_This, m_From); }
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  // The province's name while the core is there.
  CString& GetValueText(CString& out, const CEventScope& scope) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

private:
  CCoreTarget m_Target;
};

// "capital": the province of the id becomes the scope's country's capital.
class CCapitalEffect : public CIntEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// A building type's key: the level of the scope's province's building of the type moves by the amount.
class CBuildingEffect : public CIntEffect
{
public:
  explicit CBuildingEffect(CBuilding& building) : m_Building(&building) {}
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

private:
  CBuilding* m_Building;
};

// An economy building template's key: the scope's province's special building goes, and with "yes" one of
// the template is built.
class CSpecialBuildingEffect : public CBoolEffect
{
public:
  explicit CSpecialBuildingEffect(CEconomyBuildingTemplate& buildingTemplate) : m_Template(&buildingTemplate) {}
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

private:
  CEconomyBuildingTemplate* m_Template;
};

// "population_change": a block of "age_from", "age_to" and "value" (people) or "percent" (a share, -1 to 1).
class CPopulationChangeEffect : public CEffect
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

private:
  CFixedPoint m_AgeFrom;
  CFixedPoint m_AgeTo;
  CFixedPoint m_Amount;
  bool m_Percent = false;
};

// "infra_loss_percent": the share of the scope's province's infrastructure lost (negative: repaired).
class CInfraChangeEffect : public CValueEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "change_manpower": the scope's province's manpower moves by the amount, until it is next made afresh.
class CChangeManpowerEffect : public CValueEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "public_sector": the share of the scope's country's economy in public hands becomes the amount.
class CCPublicSectorEffect : public CValueEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "revolt_risk": the scope's province's revolt risk moves by the amount.
class CRevoltRiskEffect : public CValueEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "change_province_name": the scope's province takes the name.
class CRenameProvinceEffect : public CEffect
{
public:
  void ReadValue(const ScriptToken& value) override { m_Name = value.GetString(); }
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

private:
  CString m_Name;
};
