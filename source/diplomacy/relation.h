// CRelation: a standing agreement or claim of one country toward another that the game state's diplomacy
// holds, and its kinds: alliance, guarantee, withheld recognition, non-aggression pact, vassal bond, casus
// belli, embargo, defence pledge, influence and alignment. A relation takes effect on its countries' statuses
// through Apply and leaves them through Revoke.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>

class CDiplomacyStatus;

// Told from a relation's destructor that it is gone, whoever deletes it: a holder that handed the relation to
// the register keeps only a pointer to it.
class CRelationWatcher
{
public:
  virtual void RelationDeleted() = 0;

protected:
  ~CRelationWatcher() = default;
};

class CRelation : public CPersistent
{
public:
  // No parties, starting and ending today.
  CRelation();
  CRelation(const CRelation&) = delete;
  CRelation& operator=(const CRelation&) = delete;
  ~CRelation() override;

  // At most one; null for none.
  void SetWatcher(CRelationWatcher* watcher) { m_Watcher = watcher; }
  // A tag's letters into the tag; letters the country table does not hold read as "---".
  static void ReadTag(ScriptReader& reader, CCountryTag& tag);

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
  void SetEndDate(const CTorDate& date) { m_EndDate = date; }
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
  // Puts a relation read from a save back into effect: the links that the saved statuses lack, nothing that
  // the save holds already (modifiers, the pact's balance) nor the derived state a running game updates.
  virtual void Restore() { Apply(); }

protected:
  // The two statuses of the pair; null when the parties are one country, either is no country or outside the
  // table: the statuses of no country are shared by every scope without one, so nothing may be written there.
  CDiplomacyStatus* GetFirstStatus() const;
  CDiplomacyStatus* GetSecondStatus() const;
  // Makes the change to status(first→second), then to status(second→first); false, with nothing changed, when
  // the pair has no statuses.
  template <typename Change> bool ChangeBothStatuses(Change change) const
  {
    CDiplomacyStatus* first = GetFirstStatus();
    CDiplomacyStatus* second = GetSecondStatus();
    if (first == nullptr || second == nullptr)
      return false;
    change(*first);
    change(*second);
    return true;
  }

private:
  CCountryTag m_First;
  CCountryTag m_Second;
  CTorDate m_StartDate;
  CTorDate m_EndDate;
  bool m_Cancelled = false;
  CRelationWatcher* m_Watcher = nullptr;
};

// The two countries are allied.
class CAlliance : public CRelation
{
public:
  // Once both sit in one real faction the faction binds them, unless one is the other's subject.
  bool IsExpired() const override;
  int32_t GetRelationType() const override;
  void Apply() override;
  void Revoke() override;
  void Restore() override;
};

// The first country guarantees the second's independence for twenty years.
class CGuarantee : public CRelation
{
public:
  // The flag marks a guarantee given to a faction member in place of an alliance; it is not saved.
  explicit CGuarantee(bool allianceGuarantee = false) : m_AllianceGuarantee(allianceGuarantee) {}
  bool IsAllianceGuarantee() const { return m_AllianceGuarantee; }
  bool IsExpired() const override;
  int32_t GetRelationType() const override;
  void Apply() override;
  void Revoke() override;

private:
  bool m_AllianceGuarantee;
};

// The first country withholds its recognition of the second until the end date.
class CRecognise : public CRelation
{
public:
  bool IsExpired() const override;
  int32_t GetRelationType() const override;
  void Apply() override;
  void Revoke() override;
  // "recognized" after the common members: "no" while the pair's statuses hold this withholding.
  void WriteMembers(ScriptWriter& writer) const override;
  // "recognized" sets ("no") or clears ("yes") both statuses' recognition without applying.
  void ReadMember(ScriptReader& reader, int32_t key) override;
};

// A non-aggression pact, with the land forces along the first country's borders with the second.
class CNap : public CRelation
{
public:
  // Ends NAP_EXPIRY_MONTHS after its start.
  bool IsExpired() const override;
  int32_t GetRelationType() const override;
  // In a running game the balance is computed at once.
  void Apply() override;
  void Revoke() override;
  // The balance at signing was saved.
  void Restore() override;
  // Our land sub-units over theirs where the first country's theatres border provinces the second
  // controls; 1000 when they have none there.
  void ComputeBalance();
  // Below 0 until first computed, which asks the pact refresh to compute it.
  CFixedPoint GetBalance() const { return m_Balance; }
  int32_t GetOurPower() const { return m_OurPower; }
  int32_t GetTheirPower() const { return m_TheirPower; }
  // "balance", "our_power", "their_power", then the common members.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CFixedPoint m_Balance = CFixedPoint::FromRaw(-1000);
  int32_t m_TheirPower = 0;
  int32_t m_OurPower = 0;
};

// The first country is the overlord of the second; the kind of bond is the subclass'.
class CDependency : public CRelation
{
public:
  bool IsExpired() const override { return false; }
  // Both statuses hold it; the subject's overlord follows.
  void Apply() override;
  void Revoke() override;
};

// The second country is the first's vassal (a puppet).
class CVassal : public CDependency
{
public:
  int32_t GetRelationType() const override;
};

// A claim of the first country against the second, for a year.
class CCasusBelli : public CRelation
{
public:
  CTorDate GetEndDate() const;
  bool IsExpired() const override;
  int32_t GetRelationType() const override;
  // Only the first country's status toward the second holds it.
  void Apply() override;
  void Revoke() override;
};

// The first country embargoes the second; both statuses carry the flag.
class CEmbargo : public CRelation
{
public:
  bool IsExpired() const override { return false; }
  int32_t GetRelationType() const override;
  void Apply() override;
  void Revoke() override;
};

// The first country pledges to defend the second.
class CDefend : public CRelation
{
public:
  bool IsExpired() const override { return false; }
  int32_t GetRelationType() const override;
  void Apply() override;
  void Revoke() override;
};

// The first country influences the second toward its faction; the second's status toward the first holds it.
class CInfluence : public CRelation
{
public:
  // DAYS_OF_INFLUENCE_RELATION_CHANGE days after the start; the defines' end date when that is negative.
  CTorDate GetEndDate() const;
  // The faction the influence pulls toward, set when applied.
  const CString& GetFactionKey() const { return m_FactionKey; }
  bool IsExpired() const override;
  int32_t GetRelationType() const override;
  void Apply() override;
  void Revoke() override;
  // The influenced country's block holds its modifier with its own end.
  void Restore() override;

private:
  // Links the influenced country's status and flag; the faction is the influencer's at this moment.
  CDiplomacyStatus* Link();

  CString m_FactionKey;
};

// The first country aligns toward the second's faction; the first's status toward the second holds it.
class CAlign : public CRelation
{
public:
  // DAYS_OF_ALIGN_RELATION_CHANGE days after the start; the defines' end date when that is negative.
  CTorDate GetEndDate() const;
  const CString& GetFactionKey() const { return m_FactionKey; }
  bool IsExpired() const override;
  int32_t GetRelationType() const override;
  void Apply() override;
  void Revoke() override;
  // The aligning country's block holds its modifier with its own end.
  void Restore() override;

private:
  CDiplomacyStatus* Link();

  CString m_FactionKey;
};
