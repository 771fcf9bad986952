// The economy screen's sorts: of regions (name, mean development, people, free workers) and of factory templates
// (name, goods in or out, workers, cost, build time). Compare(existing, candidate) is true when the existing
// element belongs behind the candidate; the direction byte turns the order round.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <vector>

class CCountry;
class CEconomyBuildingTemplate;
class CRegion;

class CRegionComparer
{
public:
  explicit CRegionComparer(bool descending) : m_Descending(descending) {}
  virtual ~CRegionComparer() = default;
  virtual bool Compare(const CRegion& existing, const CRegion& candidate) const = 0;

protected:
  bool m_Descending;
};

class CBuildComparer
{
public:
  explicit CBuildComparer(bool descending) : m_Descending(descending) {}
  virtual ~CBuildComparer() = default;
  virtual bool Compare(const CEconomyBuildingTemplate& existing, const CEconomyBuildingTemplate& candidate) const = 0;

protected:
  bool m_Descending;
};

// Names as zero-terminated unsigned bytes: ascending keeps equal names in order, descending reverses them.
bool CompareNames(const CString& existing, const CString& candidate, bool descending);
// Keys: equal keys keep the order of collection both ways.
bool CompareKeys(int64_t existing, int64_t candidate, bool descending);

class CRegionNameSort : public CRegionComparer
{
public:
  using CRegionComparer::CRegionComparer;
  bool Compare(const CRegion& existing, const CRegion& candidate) const override;
};

class CDevelopmentIndexSort : public CRegionComparer
{
public:
  using CRegionComparer::CRegionComparer;
  bool Compare(const CRegion& existing, const CRegion& candidate) const override;
};

class CPeopleNumberSort : public CRegionComparer
{
public:
  CPeopleNumberSort(bool descending, bool workers) : CRegionComparer(descending), m_Workers(workers) {}
  bool Compare(const CRegion& existing, const CRegion& candidate) const override;

private:
  bool m_Workers;
};

class CFactoryNameSort : public CBuildComparer
{
public:
  using CBuildComparer::CBuildComparer;
  bool Compare(const CEconomyBuildingTemplate& existing, const CEconomyBuildingTemplate& candidate) const override;
};

class CFactoryResourcesSort : public CBuildComparer
{
public:
  CFactoryResourcesSort(bool descending, bool inputs) : CBuildComparer(descending), m_Inputs(inputs) {}
  bool Compare(const CEconomyBuildingTemplate& existing, const CEconomyBuildingTemplate& candidate) const override;

private:
  bool m_Inputs;
};

class CFactoryWorkforceSort : public CBuildComparer
{
public:
  using CBuildComparer::CBuildComparer;
  bool Compare(const CEconomyBuildingTemplate& existing, const CEconomyBuildingTemplate& candidate) const override;
};

class CFactoryCostSort : public CBuildComparer
{
public:
  CFactoryCostSort(bool descending, const CCountry& country) : CBuildComparer(descending), m_Country(country) {}
  bool Compare(const CEconomyBuildingTemplate& existing, const CEconomyBuildingTemplate& candidate) const override;

private:
  const CCountry& m_Country;
};

class CFactoryTimeSort : public CBuildComparer
{
public:
  CFactoryTimeSort(bool descending, const CCountry& country) : CBuildComparer(descending), m_Country(country) {}
  bool Compare(const CEconomyBuildingTemplate& existing, const CEconomyBuildingTemplate& candidate) const override;

private:
  const CCountry& m_Country;
};

// The sorted insertion of the lists: from the last element towards the first while Compare holds, the new one
// goes behind the first element for which it does not, or to the front.
template <typename T, typename Comparer> void InsertSorted(std::vector<const T*>& list, const T& element,
                                                           const Comparer& comparer)
{
  size_t at = list.size();
  while (at > 0 && comparer.Compare(*list[at - 1], element))
    --at;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), &element);
}
