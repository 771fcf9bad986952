/*
 * Turns the blocks of diplomacy files into dated entries and applies each of them forwards or
 * backwards in time. The starting entry of a relation and the ending entry made from it share one
 * CHeldRelation, which passes ownership of the relation between itself and the game state's
 * register as it goes in and out of force. Pair changes and the doomsday clock hold no relation:
 * they write to a country's status or to the clock, and those with a value remember the one they
 * replaced. When a file is read, a block is read before its entry is dated, and the ending is made
 * before the start is handed to the container.
 */
#include "history/diplomatichistory.h"

#include "country/country.h"
#include "core/log.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "log/logcategories.h"
#include "nuclear/doomsdayclock.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

// The relation of a starting entry and its ending entry. Out of force it owns the relation; in force the
// register does, and the relation tells it when it is deleted.
class CHeldRelation final : public CRelationWatcher
{
public:
  // m_Relation is filled from m_Owned, so m_Owned has to stay declared before it: members are
  // initialised in the order of their declaration.
  explicit CHeldRelation(std::unique_ptr<CRelation> relation) : m_Owned(std::move(relation)), m_Relation(m_Owned.get())
  {
  }
  CHeldRelation(const CHeldRelation&) = delete;
  CHeldRelation& operator=(const CHeldRelation&) = delete;
  // A relation left in the register (an ending entry read alone) stays the register's.
  ~CHeldRelation()
  {
    // Without this the register's later deletion of the relation would call RelationDeleted on a
    // destroyed holder.
    if (m_Relation != nullptr && m_InForce)
      m_Relation->SetWatcher(nullptr);
  }

  CRelation* Get() const { return m_Relation; }
  bool IsInForce() const { return m_InForce; }

  // Called while the register owns the relation, so m_Owned is already empty and only the plain
  // pointer has to be dropped. Both entries then see null, and SetInForce and Dispose do nothing.
  void RelationDeleted() override
  {
    m_Relation = nullptr;
    m_InForce = false;
  }

  void SetInForce(bool inForce)
  {
    // Repeating the same state must not add the relation or run its Apply or Revoke a second time.
    if (m_Relation == nullptr || inForce == m_InForce)
      return;
    if (inForce)
    {
      const CCountryTag& first = m_Relation->GetFirst();
      const CCountryTag& second = m_Relation->GetSecond();
      // The holder keeps ownership and stays out of force, so a later call can try again.
      if (first.IsNull() || second.IsNull() || first == second)
        return;
      // The move empties m_Owned, but m_Relation still points to the same object, now held by the
      // register. The relation's own Apply comes last, once the list, the watcher and the flag
      // agree.
      CCurrentGameState::GetInstance()->GetDiplomacy().AddRelation(std::move(m_Owned));
      m_Relation->SetWatcher(this);
      m_InForce = true;
      m_Relation->Apply();
      return;
    }
    CCurrentGameState* state = CCurrentGameState::GetExisting();
    std::unique_ptr<CRelation> back = state != nullptr ? state->GetDiplomacy().RemoveRelation(m_Relation) : nullptr;
    // Not in the list: whoever took it out ends it, and this holder hears of its deletion.
    if (back == nullptr)
      return;
    // The relation is this holder's own again, so it needs no notice of its deletion. Revoke then
    // undoes what Apply did when it came into force.
    back->SetWatcher(nullptr);
    m_Owned = std::move(back);
    m_InForce = false;
    m_Relation->Revoke();
  }

  // The starting entry's end: a relation in force leaves the register revoked; either way it is deleted.
  void Dispose()
  {
    if (m_Relation == nullptr)
      return;
    if (m_InForce)
    {
      CCurrentGameState* state = CCurrentGameState::GetExisting();
      std::unique_ptr<CRelation> back = state != nullptr ? state->GetDiplomacy().RemoveRelation(m_Relation) : nullptr;
      // Done before back goes out of scope and deletes the relation, so the deletion does not call
      // into this holder halfway through. When the register did not return it, this only detaches
      // the holder.
      m_Relation->SetWatcher(nullptr);
      if (back != nullptr)
        back->Revoke();
    }
    // Deletes a relation that is out of force, with no Revoke because its effects are not in
    // place. After the branch above, m_Owned is already empty.
    m_Owned.reset();
    m_Relation = nullptr;
    m_InForce = false;
  }

private:
  // Set while out of force and empty while in force; m_Relation points to the relation in both
  // states and is null once it is gone.
  std::unique_ptr<CRelation> m_Owned;
  CRelation* m_Relation;
  bool m_InForce = false;
};

namespace
{
// Starts a new holder for a starting entry; the ending entry joins the same holder later through
// Copy.
template <int32_t Kind> std::unique_ptr<CRelationHistoryEntry> MakeChange(std::unique_ptr<CRelation> relation)
{
  return std::make_unique<CRelationKindChange<Kind>>(false, std::make_shared<CHeldRelation>(std::move(relation)));
}
} // namespace

CRelationHistoryEntry::CRelationHistoryEntry(bool ends, int32_t keyword, std::shared_ptr<CHeldRelation> held)
    : CDiplomaticHistoryEntry(ends, keyword), m_Held(std::move(held))
{
}

CRelationHistoryEntry::~CRelationHistoryEntry()
{
  // An ending entry leaves the relation alone, since the starting entry may still need it. If the
  // ending outlives the start, it finds a null relation and does nothing.
  if (!IsEnding())
    m_Held->Dispose();
}

CRelation* CRelationHistoryEntry::GetRelation() const { return m_Held->Get(); }
bool CRelationHistoryEntry::IsInForce() const { return m_Held->IsInForce(); }

std::unique_ptr<CRelationHistoryEntry> CRelationHistoryEntry::MakeEnding(const CTorDate& date) const
{
  // The copy shares the holder, so both entries switch the same relation and see the same in-force
  // flag.
  std::unique_ptr<CRelationHistoryEntry> ending = Copy(true);
  ending->SetDate(date);
  return ending;
}

// For a relation from 1936 to 1938, going forwards the start gives true != false, in force, and
// the ending true != true, out of force. Going backwards the ending gives false != true, in force
// again, and the start false != false, out of force.
void CRelationHistoryEntry::Apply(bool forward) { m_Held->SetInForce(forward != IsEnding()); }

void CRelationHistoryEntry::WriteMembers(ScriptWriter& writer) const
{
  CRelation* relation = m_Held->Get();
  if (relation == nullptr)
    return;
  // The relation is shared with the starting entry, so the flag is raised just for this write and
  // then restored; otherwise the start would be saved as an ending too. ReadChange tells the two
  // apart by this flag.
  const bool cancelled = relation->IsCancelled();
  if (IsEnding())
    relation->SetCancelled(true);
  writer.WriteMember(GetKeyword(), *relation);
  relation->SetCancelled(cancelled);
}

// A keyword added here also needs its own case in Create, where whatever is not listed becomes a
// defend change.
bool CRelationHistoryEntry::IsRelationKind(int32_t keyword)
{
  switch (keyword)
  {
  case KEYWORD_ALLIANCE:
  case KEYWORD_NAP:
  case KEYWORD_VASSAL:
  case KEYWORD_GUARANTEE:
  case KEYWORD_RECOGNITION:
  case KEYWORD_CASUS_BELLI:
  case KEYWORD_DEFEND: return true;
  default: return false;
  }
}

std::unique_ptr<CRelationHistoryEntry> CRelationHistoryEntry::Create(int32_t kind)
{
  if (!IsRelationKind(kind))
    return nullptr;
  std::unique_ptr<CRelation> relation = CDiplomacy::MakeRelation(kind);
  // Undated until its block dates it: a relation starts and ends today by default, which would give every
  // relation without an end an ending entry.
  relation->Init(NULL_COUNTRY_TAG, NULL_COUNTRY_TAG, CTorDate());
  // EndsAfterStart takes an undated end to mean that the relation has no end.
  relation->SetEndDate(CTorDate());
  switch (kind)
  {
  case KEYWORD_ALLIANCE: return MakeChange<KEYWORD_ALLIANCE>(std::move(relation));
  case KEYWORD_NAP: return MakeChange<KEYWORD_NAP>(std::move(relation));
  case KEYWORD_VASSAL: return MakeChange<KEYWORD_VASSAL>(std::move(relation));
  case KEYWORD_GUARANTEE: return MakeChange<KEYWORD_GUARANTEE>(std::move(relation));
  case KEYWORD_RECOGNITION: return MakeChange<KEYWORD_RECOGNITION>(std::move(relation));
  case KEYWORD_CASUS_BELLI: return MakeChange<KEYWORD_CASUS_BELLI>(std::move(relation));
  // IsRelationKind has turned away other keywords, so only defend reaches this.
  default: return MakeChange<KEYWORD_DEFEND>(std::move(relation));
  }
}

// Copies the parties and the dates of the block, but not the entry's own date, which MakeEnding
// sets.
void CPairHistoryEntry::CopyPair(const CPairHistoryEntry& from)
{
  m_First = from.m_First;
  m_Second = from.m_Second;
  m_StartDate = from.m_StartDate;
  m_EndDate = from.m_EndDate;
}

CDiplomacyStatus* CPairHistoryEntry::GetStatus() const
{
  CCountry* first = m_First.GetCountry();
  if (first == nullptr || m_Second.GetCountry() == nullptr || m_First == m_Second)
    return nullptr;
  // One direction only: the second country's status toward the first is not touched.
  return &first->GetRelation(m_Second);
}

void CPairHistoryEntry::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_FIRST, CString(m_First.GetTag()));
  writer.WriteMember(KEYWORD_SECOND, CString(m_Second.GetTag()));
  writer.WriteMember(KEYWORD_START_DATE, m_StartDate.ToText());
  writer.WriteMember(KEYWORD_END_DATE, m_EndDate.ToText());
}

void CPairHistoryEntry::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_FIRST: CRelation::ReadTag(reader, m_First); return;
  case KEYWORD_SECOND: CRelation::ReadTag(reader, m_Second); return;
  case KEYWORD_START_DATE: reader.ReadDate(m_StartDate); return;
  case KEYWORD_END_DATE: reader.ReadDate(m_EndDate); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

std::unique_ptr<CPairHistoryEntry> CRelationChange::MakeEnding() const
{
  auto ending = std::make_unique<CRelationChange>(true);
  ending->CopyPair(*this);
  ending->m_Value = m_Value;
  // m_Remembered is not copied, as it belongs to the starting entry's own step.
  ending->SetDate(GetEndDate());
  return ending;
}

void CRelationChange::Apply(bool forward)
{
  CDiplomacyStatus* status = GetStatus();
  if (status == nullptr)
    return;
  if (forward != IsEnding())
  {
    // Must be read before SetValue overwrites it. A start with value 50 over a status of 20
    // remembers 20 and sets 50; undoing it sets 20 again. Its ending sets 0 forwards, and
    // backwards remembers the current value and sets 50.
    m_Remembered = status->GetValue();
    status->SetValue(m_Value);
    return;
  }
  status->SetValue(m_Remembered);
}

void CRelationChange::WriteMembers(ScriptWriter& writer) const
{
  CPairHistoryEntry::WriteMembers(writer);
  writer.WriteMember(KEYWORD_VALUE, m_Value);
}

void CRelationChange::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_VALUE)
  {
    reader.ReadFixedPoint(m_Value);
    return;
  }
  CPairHistoryEntry::ReadMember(reader, key);
}

std::unique_ptr<CPairHistoryEntry> CMilitaryAccessChange::MakeEnding() const
{
  auto ending = std::make_unique<CMilitaryAccessChange>(true);
  ending->CopyPair(*this);
  ending->SetDate(GetEndDate());
  return ending;
}

void CMilitaryAccessChange::Apply(bool forward)
{
  // Nothing is remembered here: ending the access and undoing its start both set it to false,
  // whatever it was before.
  if (CDiplomacyStatus* status = GetStatus())
    status->SetMilitaryAccess(forward != IsEnding());
}

void CDoomsdayStartChange::Apply(bool forward)
{
  if (forward)
  {
    // This entry has no ending, so the direction alone decides: forwards saves the clock's value
    // and replaces it, backwards puts the saved one back.
    m_Remembered = CDoomsdayClock::Get();
    CDoomsdayClock::Set(m_Value);
    return;
  }
  CDoomsdayClock::Set(m_Remembered);
}

void CDoomsdayStartChange::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(KEYWORD_VALUE, m_Value); }

void CDoomsdayStartChange::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  // Takes the result of ReadDate, so the flag stays false when the block has no such member.
  case KEYWORD_START_DATE: m_HasStartDate = reader.ReadDate(m_StartDate); return;
  case KEYWORD_VALUE: reader.ReadInt(m_Value); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

bool CDiplomaticHistory::EndsAfterStart(const CTorDate& start, const CTorDate& end, ScriptReader& reader,
                                        int32_t line) const
{
  // An entry without an end is normal, so it is passed over with no log line.
  if (!CHistoryEntry::IsDated(end))
    return false;
  // Equal dates are refused too: a start and an end both on 1936.1.1 are logged. The caller still
  // adds the start, which then has no ending entry.
  if (start < end)
    return true;
  // Sorted before its start, the end would leave the relation in force for ever.
  KLOG(LOG_ERROR) << "Diplomacy entry ends on " << end.ToText().GetCharPtr() << ", not after its start "
                  << start.ToText().GetCharPtr() << ", in " << reader.GetFileName().GetCharPtr() << " line: " << line << std::endl;
  return false;
}

void CDiplomaticHistory::ReadDiplomacyFile(ScriptReader& reader)
{
  ReadFileMembers(reader, [this](ScriptReader& file, const ScriptToken& member)
                  {
    const int32_t key = member.GetType();
    // Taken before the block is read, so an error points to where the entry begins.
    const int32_t line = file.GetLine();
    // Create returns null for a key that is not a relation kind, which makes it the test for this
    // branch as well.
    if (std::unique_ptr<CRelationHistoryEntry> start = CRelationHistoryEntry::Create(key))
    {
      CRelation& relation = *start->GetRelation();
      // Reads straight into the relation the entry holds. The entry can be dated only afterwards,
      // because the date comes from the block.
      file.ReadObject(relation);
      start->SetDate(relation.GetStartDate());
      std::unique_ptr<CRelationHistoryEntry> ending;
      // The ending has to be made here, while start is still valid; AddEntry below takes it away.
      if (key != KEYWORD_RECOGNITION && EndsAfterStart(relation.GetStartDate(), relation.GetEndDate(), file, line))
        ending = start->MakeEnding(relation.GetEndDate());
      AddEntry(std::move(start));
      if (ending != nullptr)
        AddEntry(std::move(ending));
      return;
    }
    if (key == KEYWORD_RELATION || key == KEYWORD_MILITARY_ACCESS)
    {
      std::unique_ptr<CPairHistoryEntry> start;
      if (key == KEYWORD_RELATION)
        start = std::make_unique<CRelationChange>();
      else
        start = std::make_unique<CMilitaryAccessChange>();
      file.ReadObject(*start);
      start->SetDate(start->GetStartDate());
      std::unique_ptr<CPairHistoryEntry> ending;
      if (EndsAfterStart(start->GetStartDate(), start->GetEndDate(), file, line))
        ending = start->MakeEnding();
      AddEntry(std::move(start));
      if (ending != nullptr)
        AddEntry(std::move(ending));
      return;
    }
    if (key == KEYWORD_DOOMSDAYCLOCK_START)
    {
      auto change = std::make_unique<CDoomsdayStartChange>();
      file.ReadObject(*change);
      if (change->HasStartDate())
      {
        change->SetDate(change->GetStartDate());
        // The container takes its own dates from this block; without a start date neither they nor
        // the entry's date are set here.
        SetEntryDates(change->GetStartDate());
      }
      AddEntry(std::move(change));
    }
    // Any other value is left unread and skipped whole.
  });
}

void CDiplomaticHistory::ReadChange(const CTorDate& date, ScriptReader& reader, int32_t keyword)
{
  if (keyword != KEYWORD_ALLIANCE)
  {
    KLOG(LOG_ERROR) << "Unknown History Command ==>'" << reader.GetKeyToken().GetString().GetCharPtr()
                    << "'<==  for diplomacy: " << reader.GetFileName().GetCharPtr() << std::endl;
    return;
  }
  auto relation = std::make_unique<CAlliance>();
  reader.ReadObject(*relation);
  // Read before the entry is built, because whether an entry ends its relation is fixed in its
  // constructor.
  const bool ends = relation->IsCancelled();
  // The flag told the entry's kind; the relation itself is not cancelled.
  relation->SetCancelled(false);
  auto change = std::make_unique<CAllianceChange>(ends, std::make_shared<CHeldRelation>(std::move(relation)));
  // The date is the one passed in for this change, not the start date in the relation's block.
  change->SetDate(date);
  AddEntry(std::move(change));
}
