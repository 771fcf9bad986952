// CRelation: a standing agreement or claim of one country toward another that the game state's diplomacy
// holds, such as a casus belli, an influence or an alignment; the other kinds come with their rules. A relation
// takes effect on its countries' statuses through Apply and leaves them through Revoke.
#pragma once

#include "core/date.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>

class CRelation : public CPersistent
{
public:
  // No parties, starting and ending today.
  CRelation();
  CRelation(const CRelation&) = delete;
  CRelation& operator=(const CRelation&) = delete;
  ~CRelation() override = default;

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
  const CTorDate& GetEndDate() const { return m_EndDate; }
  // A cancelled relation is not saved.
  bool IsCancelled() const { return m_Cancelled; }
  void SetCancelled(bool cancelled) { m_Cancelled = cancelled; }

  // "first", "second", then "cancel" when cancelled, else "start_date".
  void WriteMembers(ScriptWriter& writer) const override;
  // A tag the country table does not hold reads as "---".
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // The relation has run out.
  virtual bool IsExpired() const = 0;
  // The keyword of the kind, the relation's key in the save.
  virtual int32_t GetRelationType() const = 0;
  // Virtual: a relation that keeps a tag elsewhere follows a tag change there too.
  virtual void SetFirst(const CCountryTag& tag) { m_First = tag; }
  virtual void SetSecond(const CCountryTag& tag) { m_Second = tag; }
  // Puts the relation into effect on its countries' statuses.
  virtual void Apply() = 0;
  // Takes it off them again, before it is removed and destroyed.
  virtual void Revoke() = 0;

private:
  CCountryTag m_First;
  CCountryTag m_Second;
  CTorDate m_StartDate;
  CTorDate m_EndDate;
  bool m_Cancelled = false;
};

// A claim of the first country against the second, for a year.
class CCasusBelli : public CRelation
{
public:
  bool IsExpired() const override;
  int32_t GetRelationType() const override;
  // Appends the claim to the first country's status toward the second; nothing for a party outside the table.
  void Apply() override;
  void Revoke() override;
};

// The first country influences the second; the second's status toward the first holds it.
class CInfluence : public CRelation
{
public:
  // Its end comes with the influence rules.
  bool IsExpired() const override { return false; }
  int32_t GetRelationType() const override;
  void Apply() override;
  void Revoke() override;
};

// The first country aligns toward the second; the first's status toward the second holds it.
class CAlign : public CRelation
{
public:
  // Its end comes with the alignment rules.
  bool IsExpired() const override { return false; }
  int32_t GetRelationType() const override;
  void Apply() override;
  void Revoke() override;
};
