// CRelation: a dated relation of one country to another that the game state's diplomacy keeps, such as a
// casus belli, an influence or an alignment. The other relations come with their subsystem.
#pragma once

#include "core/date.h"
#include "types/countrytag.h"

class CRelation
{
public:
  CRelation() = default;
  CRelation(const CRelation&) = delete;
  CRelation& operator=(const CRelation&) = delete;
  virtual ~CRelation() = default;

  // The first party, the second and the date the relation starts.
  void Init(const CCountryTag& first, const CCountryTag& second, const CTorDate& start)
  {
    SetFirst(first);
    SetSecond(second);
    m_StartDate = start;
  }
  const CCountryTag& GetFirst() const { return m_First; }
  const CCountryTag& GetSecond() const { return m_Second; }
  const CTorDate& GetStartDate() const { return m_StartDate; }
  // Virtual: a relation that keeps a tag elsewhere follows a tag change there too.
  virtual void SetFirst(const CCountryTag& tag) { m_First = tag; }
  virtual void SetSecond(const CCountryTag& tag) { m_Second = tag; }

  // Puts the relation into effect on the records of its countries.
  virtual void Apply() = 0;
  // Takes the relation off the records of its countries before it is removed and destroyed.
  virtual void End() {}

private:
  CCountryTag m_First;
  CCountryTag m_Second;
  CTorDate m_StartDate;
};

// A claim of the first country against the second.
class CCasusBelli : public CRelation
{
public:
  // Appends the claim to the first country's list toward the second, which raises the count; nothing for
  // a party outside the country table.
  void Apply() override;
};

// The first country influences the second; the second's record toward the first holds it.
class CInfluence : public CRelation
{
public:
  void Apply() override;
  void End() override;
};

// The first country aligns toward the second; the first's record toward the second holds it.
class CAlign : public CRelation
{
public:
  void Apply() override;
  void End() override;
};
