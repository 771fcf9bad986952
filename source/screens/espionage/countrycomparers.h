// The orders of the country screens' lists of country tags, for CList::InsertSorted: by display name, by relation,
// by threat, by spy priority and by surveillance time left. A comparer holds only tags and looks every country up at
// each comparison; Less(a, b) answers whether a stands behind b, and "descending" puts the largest value (or the name
// last in byte order) first.
#pragma once

#include "types/countrytag.h"

class CCountryTagComparer
{
public:
  virtual ~CCountryTagComparer() = default;
  virtual bool Less(const CCountryTag& a, const CCountryTag& b) const = 0;
};

// Byte order of the display names; descending places a newly inserted name in front of equal ones.
class CNameCompare : public CCountryTagComparer
{
public:
  explicit CNameCompare(bool descending) : m_Descending(descending) {}
  bool Less(const CCountryTag& a, const CCountryTag& b) const override;

private:
  bool m_Descending;
};

// Each listed country's relation towards the viewer.
class CPlainRelationCompare : public CCountryTagComparer
{
public:
  CPlainRelationCompare(const CCountryTag& viewer, bool descending) : m_Viewer(viewer), m_Descending(descending) {}
  bool Less(const CCountryTag& a, const CCountryTag& b) const override;

private:
  CCountryTag m_Viewer;
  bool m_Descending;
};

// The viewer's threat towards each listed country.
class CThreatCompare : public CCountryTagComparer
{
public:
  CThreatCompare(const CCountryTag& viewer, bool descending) : m_Viewer(viewer), m_Descending(descending) {}
  bool Less(const CCountryTag& a, const CCountryTag& b) const override;

private:
  CCountryTag m_Viewer;
  bool m_Descending;
};

// Byte order of the display names; equal names keep their insertion order in both directions.
struct CStrictNameCompare
{
  bool descending = false;
  bool Less(const CCountryTag& a, const CCountryTag& b) const;
};

// The priority the viewer gives its spies in each listed country.
struct CSpyPriorityCompare
{
  CCountryTag viewer;
  bool descending = false;
  bool Less(const CCountryTag& a, const CCountryTag& b) const;
};

// The whole days left of the viewer's surveillance of each listed country.
struct CSpyDurationCompare
{
  CCountryTag viewer;
  bool descending = false;
  bool Less(const CCountryTag& a, const CCountryTag& b) const;
};
