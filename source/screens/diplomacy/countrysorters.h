// The diplomacy screen's orders of its country lists beside the country screens' name, relation and threat
// orders, for InsertSorted: with the flag set Less is key(a) < key(b), so the largest key comes first; equal keys
// are never less and keep the order they were offered in.
#pragma once

#include "core/string.h"
#include "screens/espionage/countrycomparers.h"
#include "types/countrytag.h"

#include <cstdint>
#include <map>

class CFaction;

// A key compared by the direction flag.
class CKeyCompare : public CCountryTagComparer
{
public:
  explicit CKeyCompare(bool flag) : m_Flag(flag) {}
  bool Less(const CCountryTag& a, const CCountryTag& b) const override
  {
    const int64_t first = GetKey(a);
    const int64_t second = GetKey(b);
    return m_Flag ? first < second : first > second;
  }

protected:
  virtual int64_t GetKey(const CCountryTag& tag) const = 0;

private:
  bool m_Flag;
};

// One point each for a pact, a war, an embargo, an alliance and military access with the reference; the
// reference itself starts at -20.
class CAgreementsCompare : public CKeyCompare
{
public:
  CAgreementsCompare(const CCountryTag& reference, bool flag) : CKeyCompare(flag), m_Reference(reference) {}
  static int32_t GetScore(const CCountryTag& country, const CCountryTag& reference);

protected:
  int64_t GetKey(const CCountryTag& tag) const override { return GetScore(tag, m_Reference); }

private:
  CCountryTag m_Reference;
};

// The number of allies.
class CAlliancesCompare : public CKeyCompare
{
public:
  explicit CAlliancesCompare(bool flag) : CKeyCompare(flag) {}

protected:
  int64_t GetKey(const CCountryTag& tag) const override;
};

// The number of diplomatic organisations the country is a member of.
class COrganisationsCompare : public CKeyCompare
{
public:
  explicit COrganisationsCompare(bool flag) : CKeyCompare(flag) {}

protected:
  int64_t GetKey(const CCountryTag& tag) const override;
};

// The squared distance of the country's alignment from the faction's ideology group.
class CFactionCompare : public CKeyCompare
{
public:
  CFactionCompare(bool flag, const CFaction* faction) : CKeyCompare(flag), m_Faction(faction) {}

protected:
  int64_t GetKey(const CCountryTag& tag) const override;

private:
  const CFaction* m_Faction;
};

// The bias points of the view's table; a country missing from it has 0. The table is copied.
class CBiasRelationCompare : public CKeyCompare
{
public:
  CBiasRelationCompare(const CCountryTag& reference, bool flag, const std::map<int32_t, int32_t>& points)
      : CKeyCompare(flag), m_Reference(reference), m_Points(points)
  {
  }

protected:
  int64_t GetKey(const CCountryTag& tag) const override;

private:
  CCountryTag m_Reference;
  std::map<int32_t, int32_t> m_Points;
};

// The name of the country each leans towards by the view's table ("Null", the null country's, for none).
class CBiasCountryRelationCompare : public CCountryTagComparer
{
public:
  CBiasCountryRelationCompare(const CCountryTag& reference, bool flag, const std::map<int32_t, int32_t>& targets)
      : m_Reference(reference), m_Targets(targets), m_Flag(flag)
  {
  }
  bool Less(const CCountryTag& a, const CCountryTag& b) const override;

private:
  CString GetTargetName(const CCountryTag& tag) const;

  CCountryTag m_Reference;
  std::map<int32_t, int32_t> m_Targets;
  bool m_Flag;
};

class CDiplomaticOrganisation;

// How each country takes part in the organisation's running voting: no member, not voted, abstained, yes, no, veto.
// While no voting runs every pair answers the flag itself.
class CVotingsCompare : public CCountryTagComparer
{
public:
  // No organisation for an id of 0 or less, or one the game state does not hold.
  CVotingsCompare(int32_t organisation, bool flag);
  bool Less(const CCountryTag& a, const CCountryTag& b) const override;
  // 0 for no member, 1 not voted, 2 abstain, 3 yes, 4 no, 5 veto, -1 for another vote code.
  static int32_t VotingRank(const CDiplomaticOrganisation& organisation, const CCountryTag& country);

private:
  bool m_Flag;
  const CDiplomaticOrganisation* m_Organisation = nullptr;
};
