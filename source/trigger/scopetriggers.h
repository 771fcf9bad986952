// Scope blocks: condition blocks that hold when their children all hold on another scope than the one given,
// a country or province the key names, a province of a region, or some neighbour province, owned province,
// neighbour country or core country of the scope.
#pragma once

#include "trigger/grouptrigger.h"

class CRegion;

// A scope word, a country tag or a province number as the key.
class CContextTrigger : public CAndTrigger
{
public:
  explicit CContextTrigger(const ScriptToken& key) : m_Target(key) {}
  const SScopeTarget& GetTarget() const { return m_Target; }

  // False when the target scope is empty (a random pick found no candidate). "ally" and "local_enemy" draw from
  // the given scope's random state.
  bool IsTrue(const CEventScope& scope) const override;
  void UpdateAIStrategy(CAIStrategy&, const CEventScope&, bool, int32_t) const override {}
  // The children counted on the target scope.
  void CountTrue(const CEventScope& scope, int32_t& trueCount, int32_t& total) const override;
  // The target's name as header; the children show their status on the given scope.
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;
  // The country's name, the province's, the localised scope word, or "???".
  CString GetScopeName() const;

private:
  SScopeTarget m_Target;
};

// The key of a map region: some province of the region, in its order.
class CRegionScopeTrigger : public CAndTrigger
{
public:
  explicit CRegionScopeTrigger(const CRegion& region) : m_Region(&region) {}
  const CRegion& GetRegion() const { return *m_Region; }

  bool IsTrue(const CEventScope& scope) const override;
  void UpdateAIStrategy(CAIStrategy&, const CEventScope&, bool, int32_t) const override {}
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;

private:
  // The map's.
  const CRegion* m_Region;
};

// The blocks over some candidate; their children count and show on the scope given, without status.
class CAnyScopeTrigger : public CAndTrigger
{
public:
  void UpdateAIStrategy(CAIStrategy&, const CEventScope&, bool, int32_t) const override {}
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;

protected:
  // The localisation key of the header.
  virtual const char* GetHeaderKey() const = 0;
};

// "any_neighbor_province": a neighbour province with an owner, in the adjacency order.
class CAnyNeighborProvinceTrigger : public CAnyScopeTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;

protected:
  const char* GetHeaderKey() const override { return "NEIGHBOR_PROVINCE_STARTS"; }
};

// "any_owned_province": a province the scope's country owns; the country stays the scope's.
class CAnyOwnedProvinceTrigger : public CAnyScopeTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;

protected:
  const char* GetHeaderKey() const override { return "ANY_PROVINCE_STARTS"; }
};

// "any_neighbor_country": a neighbour country of the scope's country; the province stays the scope's.
class CAnyNeighborCountryTrigger : public CAnyScopeTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;

protected:
  const char* GetHeaderKey() const override { return "NEIGHBOR_COUNTRY_STARTS"; }
};

// "any_core": a country holding a core on the scope's province; the province stays the scope's.
class CAnyCoreTrigger : public CAnyScopeTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;

protected:
  const char* GetHeaderKey() const override { return "ANY_CORE_STARTS"; }
};
