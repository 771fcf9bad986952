// Effects that run their children elsewhere: on every country or neighbour, on the provinces a country owns or
// a province borders, on the members of an organisation, on the provinces of a region, or on one target drawn
// from the scope's own random stream. Each target is set in a copy of the scope; the scope given changes only
// by the draws (and the organisation an any_org_member tooltip leaves in its integer slot).
#pragma once

#include "effect/effect.h"

#include <vector>

class CRegion;

// "any_country": every country but the scope's own and the null one, where the limit holds.
class CAnyCountryEffect : public CMultipleTargetEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
  // "(" name "): \n" and the tree, for each existing country that passes.
  CString& FormatDescription(CString& out, CEventScope& scope, int32_t depth, const CString& pending,
                             int32_t index) const override;
};

// "any_neighbor_country": the neighbours of the scope's country but itself, where the limit holds.
class CAnyNeighborCountryEffect : public CMultipleTargetEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
  CString& FormatDescription(CString& out, CEventScope& scope, int32_t depth, const CString& pending,
                             int32_t index) const override;
};

// "any_org_member": every member of the organisation "orgtag" but the scope's country, as FROM; the limit is read
// and never tested.
class CAnyOrgMemberEffect : public CMultipleTargetEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
  // Sets the scope's integer slot to the organisation's id.
  CString& FormatDescription(CString& out, CEventScope& scope, int32_t depth, const CString& pending,
                             int32_t index) const override;
};

// "any_owned": the provinces the scope's country owns, each in a fresh copy of the scope.
class CAnyOwnedEffect : public CMultipleTargetEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
  CString& FormatDescription(CString& out, CEventScope& scope, int32_t depth, const CString& pending,
                             int32_t index) const override;
};

// "any_neighbor_province": the neighbours of the scope's province that have an owner.
class CAnyNeighborProvinceEffect : public CMultipleTargetEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
  CString& FormatDescription(CString& out, CEventScope& scope, int32_t depth, const CString& pending,
                             int32_t index) const override;
};

// "any_nearby": the provinces of the owner of the scope's province within "distance" of it.
class CAnyNearbyProvinceEffect : public CMultipleTargetEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
  CString& FormatDescription(CString& out, CEventScope& scope, int32_t depth, const CString& pending,
                             int32_t index) const override;
};

// "random_country": one existing country but the scope's own where the limit holds.
class CRandomCountryEffect : public CMultipleTargetEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
  // The line "(" name "):\n" of the country drawn; the children in the scope given.
  CString& FormatDescription(CString& out, CEventScope& scope, int32_t depth, const CString& pending,
                             int32_t index) const override;

private:
  std::vector<CCountryTag> GetCandidates(const CEventScope& scope) const;
};

// The random province picks: the candidates are collected, then one draw takes one.
class CRandomProvinceEffect : public CMultipleTargetEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
  // The tree in the scope of the province drawn.
  CString& FormatDescription(CString& out, CEventScope& scope, int32_t depth, const CString& pending,
                             int32_t index) const override;

protected:
  virtual std::vector<int32_t> GetCandidates(const CEventScope& scope) const = 0;
};

// "random_owned": one province the scope's country owns.
class CRandomOwnedEffect : public CRandomProvinceEffect
{
protected:
  std::vector<int32_t> GetCandidates(const CEventScope& scope) const override;
};

// "random_neighbor_province": one neighbour of the scope's province that has an owner.
class CRandomNeighborProvinceEffect : public CRandomProvinceEffect
{
protected:
  std::vector<int32_t> GetCandidates(const CEventScope& scope) const override;
};

// "random_empty_neighbor_province": one land neighbour of the scope's province without an owner.
class CRandomEmptyNeighborProvinceEffect : public CRandomProvinceEffect
{
protected:
  std::vector<int32_t> GetCandidates(const CEventScope& scope) const override;
};

// A region's key: its provinces in the region's order.
class CRegionScopeEffect : public CMultipleTargetEffect
{
public:
  explicit CRegionScopeEffect(const CRegion& region) : m_Region(&region) {}
  const CRegion& GetRegion() const { return *m_Region; }
  void Execute(CEventScope& scope, int32_t value) const override;
  // The region's name and ": ", then the children's tree.
  CString& FormatDescription(CString& out, CEventScope& scope, int32_t depth, const CString& pending,
                             int32_t index) const override;

private:
  const CRegion* m_Region;
};
