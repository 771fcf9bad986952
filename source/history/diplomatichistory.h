// CDiplomaticHistory: the dated starts and ends of the relations between countries, the changes of relation
// values and military access, and the doomsday clock's start value, read from the files of
// "history/Diplomacy". CDiplomaticHistoryEntry: the base of its changes; each relation has one entry that
// starts it and, when it ends, one that ends it.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "history/historycontainer.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>

class CDiplomacyStatus;
class CRelation;

class CDiplomaticHistoryEntry : public CHistoryEntry
{
public:
  // The entry that ends its relation, rather than the one that starts it.
  bool IsEnding() const { return m_Ends; }
  virtual bool IsValidEntry() const { return true; }
  virtual CDiplomaticHistoryEntry* GetEntry() { return this; }

protected:
  explicit CDiplomaticHistoryEntry(bool ends, int32_t keyword = KEYWORD_DIPLOMACY)
      : CHistoryEntry(keyword), m_Ends(ends)
  {
  }

private:
  bool m_Ends;
};

class CHeldRelation;

// A relation's start or end. The starting entry owns the relation while it is out of force and disposes of
// it when destroyed; in force the game state's register holds it, and an entry learns when the register
// deletes it (expiry, a reset), after which it neither applies nor deletes it.
class CRelationHistoryEntry : public CDiplomaticHistoryEntry
{
public:
  ~CRelationHistoryEntry() override;
  // Null once the relation is gone.
  CRelation* GetRelation() const;
  // Whether the relation is in the register's list through its entries; shared by its two entries.
  bool IsInForce() const;
  // The entry that ends the same relation at the date.
  std::unique_ptr<CRelationHistoryEntry> MakeEnding(const CTorDate& date) const;
  // Into force forwards when starting and backwards when ending, else out of force; nothing when the
  // relation is already so, is gone, or its parties are one country or no country.
  void Apply(bool forward) override;
  // The keyword and the relation's block; an ending entry's block carries "cancel = yes".
  void WriteMembers(ScriptWriter& writer) const override;

  // The change of the relation kind's keyword (alliance, nap, vassal, guarantee, recognition, casus_belli,
  // defend) holding a new relation of that kind; null for another keyword.
  static std::unique_ptr<CRelationHistoryEntry> Create(int32_t kind);
  static bool IsRelationKind(int32_t keyword);

protected:
  CRelationHistoryEntry(bool ends, int32_t keyword, std::shared_ptr<CHeldRelation> held);
  // The same kind of change for the same relation.
  virtual std::unique_ptr<CRelationHistoryEntry> Copy(bool ends) const = 0;
  const std::shared_ptr<CHeldRelation>& GetHeld() const { return m_Held; }

private:
  std::shared_ptr<CHeldRelation> m_Held;
};

template <int32_t Kind> class CRelationKindChange final : public CRelationHistoryEntry
{
public:
  // A non-aggression pact's change answers "alliance".
  CRelationKindChange(bool ends, std::shared_ptr<CHeldRelation> held)
      : CRelationHistoryEntry(ends, Kind == KEYWORD_NAP ? KEYWORD_ALLIANCE : Kind, std::move(held))
  {
  }

protected:
  std::unique_ptr<CRelationHistoryEntry> Copy(bool ends) const override
  {
    return std::make_unique<CRelationKindChange>(ends, GetHeld());
  }
};

using CAllianceChange = CRelationKindChange<KEYWORD_ALLIANCE>;
using CNAPChange = CRelationKindChange<KEYWORD_NAP>;
using CVassalChange = CRelationKindChange<KEYWORD_VASSAL>;
using CGuaranteeChange = CRelationKindChange<KEYWORD_GUARANTEE>;
using CRecogniseChange = CRelationKindChange<KEYWORD_RECOGNITION>;
using CCasusBelliChange = CRelationKindChange<KEYWORD_CASUS_BELLI>;
using CDefendChange = CRelationKindChange<KEYWORD_DEFEND>;

// A change between two countries with its own start and end: "first", "second", "start_date", "end_date".
class CPairHistoryEntry : public CDiplomaticHistoryEntry
{
public:
  const CCountryTag& GetFirst() const { return m_First; }
  const CCountryTag& GetSecond() const { return m_Second; }
  virtual const CTorDate& GetStartDate() const { return m_StartDate; }
  virtual const CTorDate& GetEndDate() const { return m_EndDate; }
  // The copy with ends set, dated at the end date.
  virtual std::unique_ptr<CPairHistoryEntry> MakeEnding() const = 0;
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

protected:
  CPairHistoryEntry(bool ends, int32_t keyword) : CDiplomaticHistoryEntry(ends, keyword) {}
  void CopyPair(const CPairHistoryEntry& from);
  // The first country's status toward the second; null when they are one country or either is none.
  CDiplomacyStatus* GetStatus() const;

private:
  CCountryTag m_First;
  CCountryTag m_Second;
  CTorDate m_StartDate;
  CTorDate m_EndDate;
};

// The first country's relation value toward the second ("value").
class CRelationChange final : public CPairHistoryEntry
{
public:
  explicit CRelationChange(bool ends = false) : CPairHistoryEntry(ends, KEYWORD_RELATION) {}
  CFixedPoint GetValue() const { return m_Value; }
  // The ending copy remembers 0, which it sets at the end date.
  std::unique_ptr<CPairHistoryEntry> MakeEnding() const override;
  // Forwards when starting, backwards when ending: the value is remembered and the change's set (clamped
  // by the status); otherwise the remembered value is set.
  void Apply(bool forward) override;
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CFixedPoint m_Value;
  CFixedPoint m_Remembered;
};

// The first country's military access in the second.
class CMilitaryAccessChange final : public CPairHistoryEntry
{
public:
  explicit CMilitaryAccessChange(bool ends = false) : CPairHistoryEntry(ends, KEYWORD_MILITARY_ACCESS) {}
  std::unique_ptr<CPairHistoryEntry> MakeEnding() const override;
  // Granted forwards when starting and backwards when ending; otherwise withdrawn.
  void Apply(bool forward) override;
};

// The doomsday clock's value from the date on.
class CDoomsdayStartChange final : public CDiplomaticHistoryEntry
{
public:
  CDoomsdayStartChange() : CDiplomaticHistoryEntry(false, KEYWORD_DOOMSDAYCLOCK_START) {}
  int32_t GetValue() const { return m_Value; }
  // Whether the block gave "start_date", and that date.
  bool HasStartDate() const { return m_HasStartDate; }
  const CTorDate& GetStartDate() const { return m_StartDate; }
  void Apply(bool forward) override;
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  int32_t m_Value = 0;
  int32_t m_Remembered = 0;
  CTorDate m_StartDate;
  bool m_HasStartDate = false;
};

class CDiplomaticHistory : public CHistoryContainer
{
public:
  bool KeepsEntryDates() const override { return true; }
  // One file of "history/Diplomacy": each relation a starting entry at its start date and, when it ends (a
  // year of 2 or more; never for recognition), an ending entry at its end date; a relation value and military
  // access likewise; "doomsdayclock_start" dated by its "start_date", which also dates the container. An end
  // not after its start is refused with an Error line. Any other key is skipped with its whole value.
  void ReadDiplomacyFile(ScriptReader& reader);

protected:
  // A saved history: "alliance" only, its cancel flag telling the ending entry; any other keyword is logged.
  void ReadChange(const CTorDate& date, ScriptReader& reader, int32_t keyword) override;

private:
  // The ending entry when the end is dated and after the start; an Error line when it is not after it.
  bool EndsAfterStart(const CTorDate& start, const CTorDate& end, ScriptReader& reader, int32_t line) const;
};
