/*
 * Keeps what an AI country wants: provinces to conquer or defend, countries to threaten, befriend
 * or protect, buildings, wanted unit counts, a force mix and the wars it prepares. The goal lists
 * are sorted from the highest value down, and the add methods merge a delta into them, drop what
 * falls to nothing and mostly cut the tail at a cap. Recalculate empties the goals, chooses the
 * personality that sets some caps, merges the scripts' and events' strategies and then lets the
 * valuations add their own. War targets and theatres outlive that step and change through the
 * prepare and cancel calls, which can be posted as commands. The hostility and readiness tests
 * read this state together with the country's relations, and the persistence methods write and
 * restore it.
 */
#include "ai/aistrategy.h"

#include "ai/airecalculation.h"
#include "ai/aivaluations.h"
#include "commands/preparewarcommand.h"
#include "config/defines.h"
#include "core/log.h"
#include "country/controller.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "events/decision.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "net/session.h"
#include "nuclear/nuclearforces.h"
#include "orders/order.h"
#include "orders/patrolorders.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <tuple>
#include <unordered_set>
#include <utility>

namespace
{
// Greatest lengths of the sorted goal lists. What lies past a cap is the tail, so the goals of
// lowest value go first. Threats and buildings have no cap here.
constexpr int32_t CONQUER_CAP = 40;
constexpr int32_t MILITARIST_CONQUER_CAP = 60;
constexpr int32_t DEFEND_CAP = 1000;
constexpr int32_t ANTAGONIZE_CAP = 7;
constexpr int32_t RIVAL_CAP = 4;
constexpr int32_t BEFRIEND_CAP = 7;
constexpr int32_t DIPLOMAT_BEFRIEND_CAP = 14;
constexpr int32_t PROTECT_CAP = 6;
constexpr int32_t DIPLOMAT_PROTECT_CAP = 12;
constexpr int32_t VASSAL_CAP = 10;
constexpr int32_t MILITARY_ACCESS_CAP = 10;

// Whether the list's cap would drop again at once a country the list does not hold yet: a full list whose last value
// the delta does not beat (equal values keep their order, so the newcomer sorts behind the last). The valuations
// offer every country of the table to each list.
bool DroppedByCap(const CCountryValueList& list, const CCountryTag& tag, int32_t delta, int32_t cap)
{
  // A country already listed must get through, since its delta changes an entry instead of adding
  // one. With a cap of 7 and a last value of 30, a new country offering 30 is turned away, while
  // one offering 31 goes on to the merge.
  const CCountryValueList::Entries& entries = list.GetEntries();
  return entries.size() == static_cast<size_t>(cap) && !entries.empty() && delta <= entries.back()->GetValue() &&
         list.Find(tag) == nullptr;
}

// Gives a default date while no defines are loaded, so a strategy can be built before them.
CTorDate StartDate() { return GetDefines() != nullptr ? GetDefines()->GetStartDate() : CTorDate(); }

// Null for an unknown province and also when no game state exists yet; the goal methods treat both
// alike and ignore the goal.
CProvince* FindProvince(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetProvince(id) : nullptr;
}

// A province id of the running game, 1 to count - 1; anything else is reported and left as 0.
// The map's count while the definitions are read (the scripts' strategies come with the countries), the
// game's once it runs.
void ReadProvinceId(ScriptReader& reader, int32_t& out)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  int32_t count = state != nullptr ? state->GetProvinceCount() : 0;
  if (const CMap* map = GetMap(); map != nullptr && count == 0)
    count = map->GetProvinceCount();
  int32_t id = 0;
  if (!reader.ReadInt(id))
    return;
  // Before any province table exists (a definition read on its own) only the id's sign can be checked; the
  // goal operations look the province up again.
  if (id < 1 || (count > 0 && id >= count))
  {
    // The record keeps the id it had. CAIStrategy::ReadMember later drops province and building
    // entries whose id is not above 0, so a bad id costs one entry and not the whole list.
    reader.ReportMalformed();
    return;
  }
  out = id;
}

// Letters of a country of the table; anything else is reported and leaves the null tag.
void ReadCountryLetters(ScriptReader& reader, CCountryTag& out)
{
  CString letters;
  if (!reader.ReadString(letters))
    return;
  const CCountryTag tag = CCountryTag::Find(letters.GetCharPtr());
  if (tag.IsNull())
    reader.ReportMalformed();
  else
    out = tag;
}

// After the last entry, counted from the head, whose value is at least the new one; equal values keep
// their order of arrival.
template <typename T> void InsertSorted(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> entry)
{
  // Walks up from the tail while the entries are strictly smaller. Putting 5 into 9, 5, 5, 2
  // passes only the 2 and lands at position 3, behind the older fives.
  size_t at = list.size();
  while (at > 0 && list[at - 1]->GetValue() < entry->GetValue())
    --at;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

// The list must be sorted already, because the cut simply destroys the entries at the end.
template <typename T> void CapList(std::vector<std::unique_ptr<T>>& list, int32_t cap)
{
  if (list.size() > static_cast<size_t>(cap))
    list.resize(static_cast<size_t>(cap));
}

// Hands the entry to the caller and closes the gap, so the rest stays sorted. Callers change a
// value only after taking the entry out, then sort it in again.
template <typename T> std::unique_ptr<T> TakeEntry(std::vector<std::unique_ptr<T>>& list, size_t at)
{
  std::unique_ptr<T> entry = std::move(list[at]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
  return entry;
}

// Position of the province's first entry, or -1. The position holds only until the list is next
// changed.
template <typename T> int32_t FindProvinceEntry(const std::vector<std::unique_ptr<T>>& list, int32_t province)
{
  for (size_t at = 0; at < list.size(); ++at)
    if (list[at]->GetProvinceId() == province)
      return static_cast<int32_t>(at);
  return -1;
}

// Repeats the same key once for every entry, in list order. Since InsertSorted puts equal values
// behind each other, reading them back in this order keeps the ties as they were.
template <typename T> void WriteEach(ScriptWriter& writer, int32_t key, const std::vector<std::unique_ptr<T>>& list)
{
  for (const std::unique_ptr<T>& entry : list)
    writer.WriteMember(key, *entry);
}

// A personality not chosen yet is shown as balanced too.
const char* PersonalityTextKey(int32_t personality)
{
  switch (personality)
  {
  case AI_MILITARIST: return "AI_MILITARIST";
  case AI_INDUSTRIALIST: return "AI_INDUSTRIALIST";
  case AI_DIPLOMAT: return "AI_DIPLOMAT";
  default: return "AI_BALANCED";
  }
}

// An undefined personality would also come out as balanced, so WriteMembers must leave it out
// before asking here.
int32_t PersonalityKeyword(int32_t personality)
{
  switch (personality)
  {
  case AI_MILITARIST: return KEYWORD_MILITARY;
  case AI_INDUSTRIALIST: return KEYWORD_CAPITAL;
  case AI_DIPLOMAT: return KEYWORD_DIPLOMACY;
  default: return KEYWORD_BALANCED;
  }
}
} // namespace

// --- Value records ---

void CCountryValue::WriteMembers(ScriptWriter& writer) const
{
  // Countries are stored by their letters, which ReadCountryLetters looks up in the country table
  // again on reading.
  writer.WriteMember(KEYWORD_ID, CString(m_Tag.GetTag()));
  writer.WriteMember(KEYWORD_VALUE, m_Value);
}

void CCountryValue::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_ID)
    ReadCountryLetters(reader, m_Tag);
  else if (key == KEYWORD_VALUE)
    reader.ReadInt(m_Value);
  else
    CPersistent::ReadMember(reader, key);
}

void CProvinceValue::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_ID, m_Province);
  writer.WriteMember(KEYWORD_VALUE, m_Value);
}

void CProvinceValue::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_ID)
    ReadProvinceId(reader, m_Province);
  else if (key == KEYWORD_VALUE)
    reader.ReadInt(m_Value);
  else
    CPersistent::ReadMember(reader, key);
}

void CStringIntInt::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_KEY, m_Key);
  writer.WriteMember(KEYWORD_ID, m_Province);
  writer.WriteMember(KEYWORD_VALUE, m_Value);
}

void CStringIntInt::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_KEY)
    reader.ReadString(m_Key);
  else if (key == KEYWORD_ID)
    ReadProvinceId(reader, m_Province);
  else if (key == KEYWORD_VALUE)
    reader.ReadInt(m_Value);
  else
    CPersistent::ReadMember(reader, key);
}

void CCountryWarTargetValue::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_ID, CString(m_Tag.GetTag()));
  writer.WriteMember(KEYWORD_VALUE, m_Value);
  // The decision is saved by its key, as a pointer means nothing in a file; without a decision the
  // key is left out.
  if (m_Decision != nullptr)
    writer.WriteMember(KEYWORD_DECISION, m_Decision->GetKey());
  if (m_Limited)
    writer.WriteMember(KEYWORD_LIMITED, true);
}

void CCountryWarTargetValue::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ID: ReadCountryLetters(reader, m_Tag); return;
  case KEYWORD_VALUE: reader.ReadFloat(m_Value); return;
  case KEYWORD_DECISION:
  {
    CString name;
    if (!reader.ReadString(name))
      return;
    m_Decision = CDecisionTable::Get().FindDecision(name);
    // Tells a decision name the table does not hold from an entry that never named one, as the
    // pointer is null in both cases.
    m_UnknownDecision = m_Decision == nullptr;
    if (m_UnknownDecision)
      reader.ReportMalformed();
    return;
  }
  case KEYWORD_LIMITED: reader.ReadBool(m_Limited); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

// --- The country lists ---

CCountryValue* CCountryValueList::Find(const CCountryTag& tag) const
{
  // Indexes below DENSE_INDEXES are answered from the pointer table alone, without a search of the
  // entries as a second try. The table must therefore follow every insert and removal, which is
  // the work of Index.
  const int32_t index = tag.GetIndex();
  if (index >= 0 && index < DENSE_INDEXES)
    return static_cast<size_t>(index) < m_ByIndex.size() ? m_ByIndex[static_cast<size_t>(index)] : nullptr;
  for (const std::unique_ptr<CCountryValue>& entry : m_Entries)
    if (entry->GetCountryTag().GetIndex() == index)
      return entry.get();
  return nullptr;
}

int32_t CCountryValueList::GetValue(const CCountryTag& tag) const
{
  // Reads a plain array of values that runs beside the pointer table, so the common case touches
  // no entry. A slot past its end means that no country with so high an index was ever inserted,
  // and gives 0.
  const int32_t index = tag.GetIndex();
  if (index >= 0 && index < DENSE_INDEXES)
  {
    const auto at = static_cast<size_t>(index);
    const int32_t value = at < m_Values.size() ? m_Values[at] : 0;
    // In builds with assertions this catches an entry whose value was changed behind the list's
    // back; a listed entry has to be changed through SetValue, or taken out and inserted again.
    assert(value == (Find(tag) != nullptr ? Find(tag)->GetValue() : 0));
    return value;
  }
  const CCountryValue* entry = Find(tag);
  return entry != nullptr ? entry->GetValue() : 0;
}

// Changes the entry and the copy of its value together. The entry is not moved, so the order holds
// only if the new value still fits between its neighbours.
void CCountryValueList::SetValue(CCountryValue& entry, int32_t value)
{
  entry.SetValue(value);
  const int32_t index = entry.GetCountryTag().GetIndex();
  // The copy follows only when the table points to this very entry; an entry that was taken out,
  // or that belongs to another list, changes by itself.
  if (index >= 0 && static_cast<size_t>(index) < m_Values.size() && m_ByIndex[static_cast<size_t>(index)] == &entry)
    m_Values[static_cast<size_t>(index)] = value;
}

// Points the country's slot to the entry, or empties the slot for null. Indexes outside the dense
// range have no slot, and Find searches the entries for them.
void CCountryValueList::Index(int32_t index, CCountryValue* entry)
{
  if (index < 0 || index >= DENSE_INDEXES)
    return;
  const auto at = static_cast<size_t>(index);
  if (at >= m_ByIndex.size())
  {
    // Emptying a slot that does not exist needs no growth.
    if (entry == nullptr)
      return;
    // Both tables grow together to the same size: index 12 in tables of 5 makes 13 slots in each,
    // the new ones empty and worth 0.
    m_ByIndex.resize(at + 1, nullptr);
    m_Values.resize(at + 1, 0);
  }
  m_ByIndex[at] = entry;
  // The value is copied at this moment, so an entry must have its final value before it is
  // inserted.
  m_Values[at] = entry != nullptr ? entry->GetValue() : 0;
}

void CCountryValueList::Insert(std::unique_ptr<CCountryValue> entry)
{
  // Has to come before the move below, which leaves the pointer empty. The country must not be
  // listed yet: a second entry would take over the slot and hide the first from Find, which is why
  // the callers look first.
  Index(entry->GetCountryTag().GetIndex(), entry.get());
  InsertSorted(m_Entries, std::move(entry));
}

// Removes the entry and gives its ownership to the caller, or returns null when this list does not
// hold that very object.
std::unique_ptr<CCountryValue> CCountryValueList::Take(CCountryValue* entry)
{
  for (size_t at = 0; at < m_Entries.size(); ++at)
    if (m_Entries[at].get() == entry)
    {
      Index(entry->GetCountryTag().GetIndex(), nullptr);
      return TakeEntry(m_Entries, at);
    }
  return nullptr;
}

void CCountryValueList::Cap(int32_t cap)
{
  while (m_Entries.size() > static_cast<size_t>(cap))
  {
    // The slot is emptied while the entry still exists; afterwards its tag could not be read, and
    // the table would keep a pointer to a destroyed object.
    Index(m_Entries.back()->GetCountryTag().GetIndex(), nullptr);
    m_Entries.pop_back();
  }
}

void CCountryValueList::Clear()
{
  m_ByIndex.clear();
  m_Values.clear();
  m_Entries.clear();
}

// --- Construction ---

CAIStrategy::CAIStrategy() : CAIStrategy(NULL_COUNTRY_TAG) {}

// A fresh strategy counts its last recalculation from the start date, the same date that
// WriteMembers leaves out of a save.
CAIStrategy::CAIStrategy(const CCountryTag& tag) : m_Tag(tag), m_LastRecalculation(StartDate())
{
  // One counter for each sub-unit type known now; AddSubUnit lengthens the list for types that
  // come later.
  m_WantedSubUnits.assign(static_cast<size_t>(GetSubUnitDataBase()->GetCount()), 0);
}

CAIStrategy::~CAIStrategy() { DeleteTheatres(); }

CCountry* CAIStrategy::GetCountry() const { return m_Tag.GetCountry(); }

CString CAIStrategy::GetPersonalityText() const
{
  return GetText(TEXT_TAG, CString(PersonalityTextKey(m_Personality))).ToString(GetDisplayGrammar());
}

void CAIStrategy::SetForceMix(CFixedPoint land, CFixedPoint air, CFixedPoint naval, CFixedPoint armour)
{
  m_LandPercentage = land;
  m_AirPercentage = air;
  m_NavalPercentage = naval;
  m_ArmourBias = armour;
}

void CAIStrategy::DeleteTheatres()
{
  // The list holds plain pointers that the strategy owns, so they are deleted by hand and then
  // removed, which keeps a second call or the destructor from deleting them again.
  for (CTheatre* theatre : m_Theatres)
    delete theatre;
  m_Theatres.RemoveAll();
}

// With false only the goals, the wanted sub-units and the force mix are emptied, as a
// recalculation needs. With true the war targets and theatres go as well. The personality and the
// other flags stay in both cases; Reset handles them.
void CAIStrategy::Clear(bool all)
{
  m_Conquer.clear();
  m_Defend.clear();
  m_Buildings.clear();
  for (CCountryValueList* list : {&m_Threat, &m_Antagonize, &m_Befriend, &m_Protect, &m_Vassal, &m_MilitaryAccess, &m_Rival})
    list->Clear();
  std::fill(m_WantedSubUnits.begin(), m_WantedSubUnits.end(), 0);
  m_MaxSubUnits = 0;
  SetForceMix(CFixedPoint(), CFixedPoint(), CFixedPoint(), CFixedPoint());
  if (!all)
    return;
  m_WarTargets.clear();
  DeleteTheatres();
  // With the theatres gone they have to be built anew.
  m_TheatresDirty = true;
}

// Returns the strategy to its state before the first recalculation. The country tag and the
// recalculation counter are kept.
void CAIStrategy::Reset()
{
  Clear(true);
  m_LastRecalculation = StartDate();
  m_Initialized = false;
  m_Static = false;
  m_Consolidate = false;
  m_Personality = AI_UNDEFINED;
  // Clear only zeroes the counters there are; this also fits their number to the present sub-unit
  // database.
  m_WantedSubUnits.assign(static_cast<size_t>(GetSubUnitDataBase()->GetCount()), 0);
}

// --- Goals ---

void CAIStrategy::MergeProvinceValue(ProvinceList& list, int32_t province, int32_t delta)
{
  if (delta == 0)
    return;
  // The entry is taken out, changed and sorted in anew, since its new value may belong elsewhere.
  // What ends at 0 or below is not put back: 5 with a delta of -5 removes the province, and a
  // negative delta for an unlisted province leaves no trace.
  std::unique_ptr<CProvinceValue> entry;
  if (const int32_t at = FindProvinceEntry(list, province); at >= 0)
  {
    entry = TakeEntry(list, static_cast<size_t>(at));
    entry->SetValue(entry->GetValue() + delta);
  }
  else
    entry = std::make_unique<CProvinceValue>(province, delta);
  if (entry->GetValue() > 0)
    InsertSorted(list, std::move(entry));
}

void CAIStrategy::MergeCountryValue(CCountryValueList& list, const CCountryTag& tag, int32_t delta)
{
  // A country is never a goal of its own strategy.
  if (tag == m_Tag || delta == 0)
    return;
  if (CCountryValue* found = list.Find(tag))
  {
    // Take empties the country's slot and Insert fills it with the new value, so the value table
    // stays right. An entry that falls from 10 by 10 is not inserted again and is destroyed at the
    // end of this block.
    std::unique_ptr<CCountryValue> entry = list.Take(found);
    entry->SetValue(entry->GetValue() + delta);
    if (entry->GetValue() >= 1)
      list.Insert(std::move(entry));
    return;
  }
  // A negative delta for a country that is not listed is forgotten, not saved up against later
  // gains.
  if (delta > 0)
    list.Insert(std::make_unique<CCountryValue>(tag, delta));
}

void CAIStrategy::MergeBuildingValue(const CString& key, int32_t province, int32_t delta)
{
  if (delta == 0)
    return;
  std::unique_ptr<CStringIntInt> entry;
  // A building goal is known by province and key together, so one province can hold several. The
  // loop has to stop at the first match, because taking the entry out shifts the ones behind it.
  for (size_t at = 0; at < m_Buildings.size() && entry == nullptr; ++at)
    if (m_Buildings[at]->GetProvinceId() == province && m_Buildings[at]->GetKey() == key)
    {
      entry = TakeEntry(m_Buildings, at);
      entry->SetValue(entry->GetValue() + delta);
    }
  if (entry == nullptr)
    entry = std::make_unique<CStringIntInt>(province, key, delta);
  if (entry->GetValue() >= 1)
    InsertSorted(m_Buildings, std::move(entry));
}

void CAIStrategy::AddConquerProvince(int32_t province, int32_t delta)
{
  // Conquering is only for provinces owned by others; without a running game no province is found
  // and nothing is added.
  const CProvince* target = FindProvince(province);
  if (target == nullptr || province < 1 || target->GetOwner() == m_Tag)
    return;
  MergeProvinceValue(m_Conquer, province, delta);
  // The cut follows the merge, so a strong newcomer can push out the weakest goal. The cap is read
  // at this moment: 60 for a militarist, otherwise 40.
  CapList(m_Conquer, IsMilitarist() ? MILITARIST_CONQUER_CAP : CONQUER_CAP);
}

void CAIStrategy::AddDefendProvince(int32_t province, int32_t delta)
{
  const CProvince* target = FindProvince(province);
  // Control counts here, not ownership: an occupied foreign province can be defended, while an own
  // province in enemy hands cannot.
  if (target == nullptr || province < 1 || !(target->GetController() == m_Tag))
    return;
  MergeProvinceValue(m_Defend, province, delta);
  CapList(m_Defend, DEFEND_CAP);
}

// Threats are kept for every country with a positive value, so neither the test for a full list
// nor a cut is needed.
void CAIStrategy::AddThreat(const CCountryTag& tag, int32_t delta) { MergeCountryValue(m_Threat, tag, delta); }

void CAIStrategy::AddAntagonize(const CCountryTag& tag, int32_t delta)
{
  const int32_t cap = ANTAGONIZE_CAP;
  // Turns away a newcomer that the cut below would remove at once, which spares making and sorting
  // an entry. Raises and losses of listed countries still go through.
  if (DroppedByCap(m_Antagonize, tag, delta, cap))
    return;
  MergeCountryValue(m_Antagonize, tag, delta);
  m_Antagonize.Cap(cap);
}

void CAIStrategy::AddRival(const CCountryTag& tag, int32_t delta)
{
  const int32_t cap = RIVAL_CAP;
  if (DroppedByCap(m_Rival, tag, delta, cap))
    return;
  MergeCountryValue(m_Rival, tag, delta);
  m_Rival.Cap(cap);
}

void CAIStrategy::AddBefriend(const CCountryTag& tag, int32_t delta)
{
  // A diplomat keeps 14 friends instead of 7. The test and the cut must use the same cap, or the
  // test would judge by the wrong last entry.
  const int32_t cap = IsDiplomat() ? DIPLOMAT_BEFRIEND_CAP : BEFRIEND_CAP;
  if (DroppedByCap(m_Befriend, tag, delta, cap))
    return;
  MergeCountryValue(m_Befriend, tag, delta);
  m_Befriend.Cap(cap);
}

void CAIStrategy::AddProtect(const CCountryTag& tag, int32_t delta)
{
  const int32_t cap = IsDiplomat() ? DIPLOMAT_PROTECT_CAP : PROTECT_CAP;
  if (DroppedByCap(m_Protect, tag, delta, cap))
    return;
  MergeCountryValue(m_Protect, tag, delta);
  m_Protect.Cap(cap);
}

void CAIStrategy::AddVassal(const CCountryTag& tag, int32_t delta)
{
  const int32_t cap = VASSAL_CAP;
  if (DroppedByCap(m_Vassal, tag, delta, cap))
    return;
  MergeCountryValue(m_Vassal, tag, delta);
  m_Vassal.Cap(cap);
}

void CAIStrategy::AddMilitaryAccess(const CCountryTag& tag, int32_t delta)
{
  if (DroppedByCap(m_MilitaryAccess, tag, delta, MILITARY_ACCESS_CAP))
    return;
  MergeCountryValue(m_MilitaryAccess, tag, delta);
  m_MilitaryAccess.Cap(MILITARY_ACCESS_CAP);
}

void CAIStrategy::AddBuilding(const CString& building, int32_t province, int32_t delta)
{
  MergeBuildingValue(building, province, delta);
}

void CAIStrategy::AddSubUnit(const CSubUnitDefinition* type, int32_t count)
{
  // An index outside the database is refused, so the growth below is bounded by the number of
  // types.
  if (type == nullptr || type->GetIndex() < 0 || type->GetIndex() >= GetSubUnitDataBase()->GetCount())
    return;
  // Types loaded after the strategy was made are wanted too.
  const size_t index = static_cast<size_t>(type->GetIndex());
  if (index >= m_WantedSubUnits.size())
    m_WantedSubUnits.resize(index + 1, 0);
  // Counts add up over several calls, and a negative count lowers the wish.
  m_WantedSubUnits[index] += count;
}

int32_t CAIStrategy::GetWantedSubUnits(const CSubUnitDefinition* type) const
{
  // A type beyond the end of the list was never asked for, hence 0.
  if (type == nullptr || type->GetIndex() < 0 || static_cast<size_t>(type->GetIndex()) >= m_WantedSubUnits.size())
    return 0;
  return m_WantedSubUnits[static_cast<size_t>(type->GetIndex())];
}

// Adds the other strategy's goal lists to this one. Its wanted sub-units, force mix, war targets,
// theatres, personality and flags are not carried over.
void CAIStrategy::MergeStrategy(const CAIStrategy& other)
{
  // Copies first: merging a strategy into itself must not walk lists it changes.
  auto countries = [](const CCountryValueList& list)
  {
    // Values are copied, not entries. Merging a strategy into itself then simply doubles: a
    // country at 10 is raised by the copied 10 to 20.
    std::vector<std::pair<CCountryTag, int32_t>> copy;
    for (const std::unique_ptr<CCountryValue>& entry : list.GetEntries())
      copy.emplace_back(entry->GetCountryTag(), entry->GetValue());
    return copy;
  };
  auto provinces = [](const ProvinceList& list)
  {
    std::vector<std::pair<int32_t, int32_t>> copy;
    for (const std::unique_ptr<CProvinceValue>& entry : list)
      copy.emplace_back(entry->GetProvinceId(), entry->GetValue());
    return copy;
  };
  std::vector<std::tuple<CString, int32_t, int32_t>> buildings;
  for (const std::unique_ptr<CStringIntInt>& entry : other.m_Buildings)
    buildings.emplace_back(entry->GetKey(), entry->GetProvinceId(), entry->GetValue());

  // The add methods judge each province for this strategy's country, so a province the other
  // wanted to conquer is skipped if it is owned here.
  for (const auto& [province, value] : provinces(other.m_Conquer))
    AddConquerProvince(province, value);
  for (const auto& [province, value] : provinces(other.m_Defend))
    AddDefendProvince(province, value);
  for (const auto& [key, province, value] : buildings)
    MergeBuildingValue(key, province, value);
  for (const auto& [tag, value] : countries(other.m_Threat))
    MergeCountryValue(m_Threat, tag, value);
  using Add = void (CAIStrategy::*)(const CCountryTag&, int32_t);
  // Pairs each capped list with its own add method, so that this strategy's caps apply to the
  // merged values.
  const std::pair<const CCountryValueList*, Add> capped[] = {
      {&other.m_Antagonize, &CAIStrategy::AddAntagonize}, {&other.m_Befriend, &CAIStrategy::AddBefriend},
      {&other.m_Protect, &CAIStrategy::AddProtect},       {&other.m_Rival, &CAIStrategy::AddRival},
      {&other.m_Vassal, &CAIStrategy::AddVassal},         {&other.m_MilitaryAccess, &CAIStrategy::AddMilitaryAccess},
  };
  for (const auto& [list, add] : capped)
    for (const auto& [tag, value] : countries(*list))
      (this->*add)(tag, value);
}

int32_t CAIStrategy::GetConquerValue(int32_t province) const
{
  const int32_t at = FindProvinceEntry(m_Conquer, province);
  // 0 stands for a province that is not a goal; merging keeps no entry at 0 or below.
  return at >= 0 ? m_Conquer[static_cast<size_t>(at)]->GetValue() : 0;
}

int32_t CAIStrategy::GetDefendValue(int32_t province) const
{
  const int32_t at = FindProvinceEntry(m_Defend, province);
  return at >= 0 ? m_Defend[static_cast<size_t>(at)]->GetValue() : 0;
}

// --- Recalculation and theatres ---

void CAIStrategy::Recalculate()
{
  // Counts calls, including those that end early below.
  ++m_RecalculationCount;
  if (m_Tag.IsNull() || IsRebelTag(m_Tag))
    return;
  CCountry* country = GetCountry();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (country == nullptr || state == nullptr || country->GetNumberOfOwnedProvinces() < 1)
    return;
  // Up to here nothing has been changed, so a country without land or a valid capital keeps its
  // former goals and date.
  const COwnerArea* capital = country->GetCapitalArea();
  if (capital == nullptr || !capital->IsValid())
    return;
  // Spares the war targets and theatres, which are not worked out again in this method.
  Clear(false);
  m_LastRecalculation = state->GetCurrentDate();
  // Must come before any goal is merged, because the caps for conquest, friends and protection
  // differ by personality.
  ChoosePersonality(*this, *country);
  CalcForceMix(*this, *country);
  CalcMaxSubUnits(*this, *country);
  // The valuations: the scripts' and events' goals first, then the access wanted and what the country's own
  // view adds, each list scaled so that no value exceeds 400.
  MergeStrategy(country->GetHardStrategy());
  MergeStrategy(country->GetEventStrategy());
  CalcMilitaryAccess(*this, *country);
  // Set before the return below, so a static strategy counts as initialized too. It keeps the
  // scripts' and events' goals and the access wanted, without valuations of its own.
  m_Initialized = true;
  if (m_Static)
    return;
  constexpr int32_t SCALE_MAXIMUM = 400;
  CValuationCensus census;
  // Worked out once and shared by the threat and antagonism valuations, so both leave out the same
  // countries.
  const std::vector<bool> excluded = FindExcludedRivals(*country);
  CalcThreats(*this, *country, excluded);
  // Each list is scaled before the next valuation starts, so a later step that reads it finds the
  // reduced values.
  ScaleToMaximum(m_Threat, SCALE_MAXIMUM);
  CalcAntagonismAndRivals(*this, *country, excluded);
  ScaleToMaximum(m_Antagonize, SCALE_MAXIMUM);
  ScaleToMaximum(m_Rival, SCALE_MAXIMUM);
  CalcFriendsAndVassals(*this, *country);
  ScaleToMaximum(m_Befriend, SCALE_MAXIMUM);
  ScaleToMaximum(m_Vassal, SCALE_MAXIMUM);
  CalcProtection(*this, *country);
  ScaleToMaximum(m_Protect, SCALE_MAXIMUM);
}

// --- Wars being prepared ---

void CAIStrategy::PrepareWarDecision(const CCountryTag& target, float value, const CDecision* decision, bool limited)
{
  const CCountry* country = GetCountry();
  const CCountry* enemy = target.GetCountry();
  // No war is prepared against a country without land or against a direct subject of this one.
  if (target.IsNull() || enemy == nullptr || country == nullptr || enemy->GetNumberOfOwnedProvinces() < 1 ||
      enemy->GetOverlord() == m_Tag)
    return;
  const CFaction* faction = country->GetFaction();
  // Only a real faction shared by both forbids the war; two countries without one are not
  // partners.
  if (faction != nullptr && faction->IsValid() && faction == enemy->GetFaction())
    return;
  CCountryWarTargetValue* entry = GetWarTarget(target);
  // A target already listed keeps its decision and limit from the first call; only its value is
  // renewed below.
  if (entry == nullptr)
  {
    m_WarTargets.push_back(std::make_unique<CCountryWarTargetValue>(target, value, limited, decision));
    entry = m_WarTargets.back().get();
    // Only a new target next door, or one dropped by CancelPrepareWar, calls for new theatres; a
    // changed value does not.
    if (country->IsNeighbour(target))
      m_TheatresDirty = true;
  }
  entry->SetValue(value);
}

void CAIStrategy::CancelPrepareWar(const CCountryTag& target)
{
  // Cancelling a war that is not being prepared does nothing and leaves the theatres as they are.
  const auto found = std::find_if(m_WarTargets.begin(), m_WarTargets.end(),
                                  [&target](const std::unique_ptr<CCountryWarTargetValue>& entry)
                                  { return entry->GetCountryTag() == target; });
  if (found == m_WarTargets.end())
    return;
  m_WarTargets.erase(found);
  if (const CCountry* country = GetCountry(); country != nullptr && country->IsNeighbour(target))
    m_TheatresDirty = true;
}

CCountryWarTargetValue* CAIStrategy::GetWarTarget(const CCountryTag& target) const
{
  for (const std::unique_ptr<CCountryWarTargetValue>& entry : m_WarTargets)
    if (entry->GetCountryTag() == target)
      return entry.get();
  return nullptr;
}

float CAIStrategy::GetWarScoreWith(const CCountryTag& target) const
{
  const CCountryWarTargetValue* entry = GetWarTarget(target);
  // The -1 marks a country that is no target, apart from a target whose value is 0.
  return entry != nullptr ? entry->GetValue() : -1.0f;
}

bool CAIStrategy::IsPreparingWar() const
{
  const CCountry* country = GetCountry();
  const CFaction* faction = country != nullptr ? country->GetFaction() : nullptr;
  // Without this, two countries that both have a null faction would compare as partners and hide a
  // war that is being prepared.
  const bool inFaction = faction != nullptr && faction->IsValid();
  for (const std::unique_ptr<CCountryWarTargetValue>& entry : m_WarTargets)
  {
    const CCountry* enemy = entry->GetCountryTag().GetCountry();
    // A target can become a subject or join the faction after it was listed, so the conditions are
    // tested again here instead of trusting the list.
    if (enemy == nullptr || enemy->GetOverlord() == m_Tag)
      continue;
    if (!inFaction || enemy->GetFaction() != faction)
      return true;
  }
  return false;
}

bool CAIStrategy::IsPreparingWarWith(const CCountryTag& target) const
{
  // Without targets the answer is false whatever the rest; the potential-enemy test asks for every pair.
  if (m_WarTargets.empty())
    return false;
  const CCountry* country = GetCountry();
  const CCountry* enemy = target.GetCountry();
  if (country == nullptr || enemy == nullptr)
    return false;
  if (!(target == m_Tag) &&
      (country->GetRelation(target).HasWar() || IsRebelTag(target) || IsRebelTag(m_Tag)))
    return false;
  // A target that lost its land or went into exile stays listed but no longer counts.
  if (enemy->GetNumberOfOwnedProvinces() < 1 || enemy->IsGovernmentInExile())
    return false;
  return GetWarTarget(target) != nullptr;
}

namespace
{
// Without a country the command is not sent and is destroyed with its pointer.
void PostForCountry(const CCountry* country, std::unique_ptr<CCommand> command)
{
  if (country != nullptr)
    country->SessionPost(std::move(command));
}
} // namespace

void CAIStrategy::PostPrepareWarDecision(const CCountryTag& target, float value, const CDecision* decision,
                                         bool limited) const
{
  // Posts a command and leaves this strategy unchanged for now. The value travels as a whole
  // number of thousandths, so 12.5 becomes 12500, and the decision travels as its key, empty for
  // none.
  PostForCountry(GetCountry(), std::make_unique<CPrepareWarCommand>(
                                   m_Tag, target, CFixedPoint(value).GetRaw(),
                                   decision != nullptr ? decision->GetKey() : CString(), limited, false));
}

void CAIStrategy::PostCancelPrepareWar(const CCountryTag& target) const
{
  // The last argument turns the command into a cancellation, for which value, decision and limit
  // are left empty.
  PostForCountry(GetCountry(), std::make_unique<CPrepareWarCommand>(m_Tag, target, 0, CString(), false, true));
}

// --- Hostility and potential enemies ---

namespace
{
// The tag of the letters in the country table is the tag's; letters that name no country match nothing. A tag
// carries the letters the table gave its index, so only a tag of the same letters (in any letter case) needs
// the look-up: these tests run for every pair of countries.
bool IsTag(const CCountryTag& tag, const char* letters)
{
  // The rules' letters are capitals, which only themselves and their small letters fold to.
  const char* own = tag.GetTag();
  for (int i = 0; i < 3; ++i)
    if (own[i] != letters[i] && own[i] != letters[i] + ('a' - 'A'))
      return false;
  // Equal letters alone do not settle it: the tag must also be the one the country table gives for
  // them.
  const CCountryTag found = CCountryTag::Find(letters);
  return found.IsValid() && found == tag;
}

bool IsAnyTag(const CCountryTag& tag, std::initializer_list<const char*> letters)
{
  return std::any_of(letters.begin(), letters.end(), [&tag](const char* each) { return IsTag(tag, each); });
}

// A faction object may exist without being valid; such a country counts as being in no faction.
bool IsRealFaction(const CFaction* faction) { return faction != nullptr && faction->IsValid(); }

// Whether the country fights a country of the faction; with null, of any real faction.
bool IsAtWarWithFaction(const CCountry& country, const CFaction* faction)
{
  // With a null faction the question changes: an enemy in no real faction then never matches, so
  // wars against lone countries do not count.
  for (const CCountryTag& enemy : country.GetCurrentAtWarWith())
  {
    const CCountry* other = enemy.GetCountry();
    if (other == nullptr)
      continue;
    const CFaction* theirs = other->GetFaction();
    if (faction != nullptr ? theirs == faction : IsRealFaction(theirs))
      return true;
  }
  return false;
}

// The great powers whose faction rules name their historical enemies.
enum ETagRule
{
  TAG_RULE_NONE,
  TAG_RULE_SOV,
  TAG_RULE_GER,
  TAG_RULE_FRA,
  TAG_RULE_BEL,
  TAG_RULE_ENG,
  TAG_RULE_JAP,
};

ETagRule FindTagRule(const CCountryTag& tag)
{
  constexpr std::pair<const char*, ETagRule> RULES[] = {{"SOV", TAG_RULE_SOV}, {"GER", TAG_RULE_GER}, {"FRA", TAG_RULE_FRA},
                                                        {"BEL", TAG_RULE_BEL}, {"ENG", TAG_RULE_ENG}, {"JAP", TAG_RULE_JAP}};
  for (const auto& [letters, rule] : RULES)
    if (IsTag(tag, letters))
      return rule;
  return TAG_RULE_NONE;
}

bool IsJapaneseTarget(const CCountryTag& tag)
{
  return IsAnyTag(tag, {"SOV", "CHC", "CHI", "CGX", "CSX", "KOR", "MAN", "MEN", "SIK", "CXB", "CYN"});
}

// Whether Germany stands in the way: it holds land, is outside the country's faction and is not at war with
// the other, who is not the country's own subject.
bool PassesGermanTest(const CCountryTag& self, const CFaction* faction, const CCountry& other)
{
  if (other.GetOverlord() == self)
    return false;
  const CCountryTag germany = CCountryTag::Find("GER");
  const CCountry* german = germany.IsValid() ? germany.GetCountry() : nullptr;
  // Fails when Germany is missing from the table, has no land, shares the faction or already
  // fights the other. In each case this rule gives no reason for enmity.
  return german != nullptr && german->GetNumberOfOwnedProvinces() > 0 && german->GetFaction() != faction &&
         !german->IsEnemy(other.GetCountryTag());
}

// At least 180.000 apart: the squares as fixed products (thousandths, truncated), their sum in thousandths, whose
// root rounded to thousandths reaches 180.000 exactly from this sum on. Integers alone, so that every machine
// agrees.
constexpr int64_t FAR_ALIGNMENT_SUM = 32399821;

bool IsFarInAlignment(const CCountry& country, const CCountry& other)
{
  const CPoint<CFixedPoint> own = country.GetAlignmentCord();
  const CPoint<CFixedPoint> theirs = other.GetAlignmentCord();
  // Widened to 64 bits before subtracting, since a distance of 180.000 is 180000 raw and its
  // square of 32400000000 does not fit in 32 bits.
  const int64_t dx = int64_t{own.x.GetRaw()} - theirs.x.GetRaw();
  const int64_t dy = int64_t{own.y.GetRaw()} - theirs.y.GetRaw();
  // The limit comes from 179.9995, the least distance that rounds to 180.000: its square is
  // 32399.82000025, so the first whole sum in thousandths is 32399821. A distance of 180.000 along
  // one axis gives 32400000 and passes; 179.999 gives 32399640 and does not.
  return dx * dx / 1000 + dy * dy / 1000 >= FAR_ALIGNMENT_SUM;
}
} // namespace

namespace
{
enum EHostility
{
  HOSTILE,
  // A friend without counting military access, which is never hostile.
  FRIEND,
  NEITHER,
};

// The hostility test, telling a friend apart, so that the potential-enemy test asks for friendship once.
EHostility GetHostility(const CAIStrategy& strategy, const CCountry& country, const CCountryTag& other)
{
  const CCountryTag& self = strategy.GetCountryTag();
  // Open war and rebels outrank friendship, so they are tested first. The country has no relation
  // to ask for with itself.
  if (!(other == self) && (country.GetRelation(other).HasWar() || IsRebelTag(other) || IsRebelTag(self)))
    return HOSTILE;
  // Friendship outranks all that follows: a friend is not hostile even while a war against it is
  // being prepared.
  if (country.IsFriend(other, false))
    return FRIEND;
  const CCountry* enemy = other.GetCountry();
  if (enemy == nullptr)
    return NEITHER;
  // Japan treats CHC as hostile while it is the enemy of CHI, unless CHC is its subject.
  if (IsTag(self, "JAP") && IsTag(other, "CHC") && !(enemy->GetOverlord() == self))
  {
    const CCountryTag china = CCountryTag::Find("CHI");
    if (china.IsValid() && country.IsEnemy(china))
      return HOSTILE;
  }
  const CFaction* faction = enemy->GetFaction();
  // War with one member makes the whole faction hostile, including members without a war of their
  // own.
  if (IsRealFaction(faction) && IsAtWarWithFaction(country, faction))
    return HOSTILE;
  return strategy.IsPreparingWarWith(other) ? HOSTILE : NEITHER;
}
} // namespace

bool CAIStrategy::IsHostile(const CCountryTag& other) const
{
  const CCountry* country = GetCountry();
  return country != nullptr && GetHostility(*this, *country, other) == HOSTILE;
}

bool CAIStrategy::IsPotentialEnemy(const CCountryTag& other) const
{
  // A subject counts as its overlord, up the chain. A cycle of overlords from a bad save ends after as many
  // steps as there are countries.
  CCountryTag top = other;
  const int32_t steps = CCountryDataBase::GetInstance()->GetCountryCount();
  for (int32_t step = 0;; ++step)
  {
    // Reached at once for the country itself, and after some steps for its direct or indirect
    // subjects; none of them is a potential enemy. If A is subject to B and B to C, then C is
    // judged in A's place.
    if (top == m_Tag)
      return false;
    const CCountry* country = top.GetCountry();
    if (country == nullptr || !country->IsPuppet() || step >= steps)
      break;
    top = country->GetOverlord();
  }
  return IsPotentialEnemyFromTop(top);
}

bool CAIStrategy::IsPotentialEnemyFromTop(const CCountryTag& other) const
{
  const CCountry* country = GetCountry();
  const CCountry* enemy = other.GetCountry();
  // No country is nobody's enemy, however far its empty alignment lies.
  if (country == nullptr || enemy == nullptr || other.IsNull())
    return false;
  // The friend test with military access is the one without it or the access.
  const EHostility hostility = GetHostility(*this, *country, other);
  if (hostility == HOSTILE)
    return true;
  // Military access rules out a potential enemy, but it comes after the hostility test and so does
  // not excuse an open war.
  if (hostility == FRIEND || country->GetRelation(other).HasMilitaryAccess())
    return false;
  // A subject respects its overlord's alliances.
  if (country->IsPuppet())
    if (const CCountry* overlord = country->GetOverlord().GetCountry();
        overlord != nullptr && overlord->GetRelation(other).HasAlliance())
      return false;
  // A war prepared against the other made it hostile already.

  const CFaction* faction = country->GetFaction();
  const CFaction* theirs = enemy->GetFaction();
  if (IsRealFaction(faction))
  {
    // Two different real factions are enough, whatever the country rules below say.
    if (IsRealFaction(theirs) && theirs != faction)
      return true;
    // Past the test above the other is either in the same faction or in no real one, so this
    // separates partners from lone countries.
    const bool sameFaction = theirs == faction;
    // Inside a faction the named rules decide alone; the tests on ideology and alignment further
    // down are for countries without one.
    switch (FindTagRule(m_Tag))
    {
    case TAG_RULE_SOV:
      return !sameFaction && IsAnyTag(other, {"FIN", "ROM", "POL", "EST", "LAT", "LIT", "SWE", "HUN", "BUL", "TUR",
                                              "YUG", "SLO", "CZE", "AUS", "MAN", "JAP"});
    case TAG_RULE_GER: return !sameFaction && IsAnyTag(other, {"HOL", "BEL", "LUX", "POL", "DEN"});
    case TAG_RULE_FRA:
      if (IsTag(other, "ITA"))
        return !sameFaction;
      return IsAnyTag(other, {"BEL", "LUX"}) && PassesGermanTest(m_Tag, faction, *enemy);
    case TAG_RULE_BEL: return IsTag(other, "LUX") && PassesGermanTest(m_Tag, faction, *enemy);
    case TAG_RULE_ENG: return !sameFaction && IsTag(other, "ITA");
    case TAG_RULE_JAP: return !sameFaction && IsJapaneseTarget(other);
    case TAG_RULE_NONE: return false;
    }
    return false;
  }
  if (IsTag(m_Tag, "JAP") && IsJapaneseTarget(other))
    return true;
  // A lone country already fighting a faction member looks for no further enemies by the rules
  // below. Japan's targets were settled before this and still count.
  if (IsAtWarWithFaction(*country, nullptr))
    return false;
  // Members of any real faction outside the Allies' ideology group count as potential enemies of a
  // lone country.
  if (IsRealFaction(theirs) && theirs->GetIdeologyGroup() != CIdeologyDataBase::GetInstance()->GetAlliesGroup())
    return true;
  if (IsAnyTag(other, {"JAP", "ITA"}) && !enemy->IsPuppet())
    return true;
  return IsFarInAlignment(*country, *enemy);
}

// --- Readiness for war ---

bool CAIStrategy::IsStrongerAtBorderWith(const CCountryTag& target) const
{
  const CCountry* country = GetCountry();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (country == nullptr || state == nullptr)
    return true;
  const int32_t enemyIndex = target.GetIndex();
  int64_t enemyStrength = 0;
  int64_t ownStrength = 0;
  int32_t contact = 0;
  int32_t unguarded = 0;
  // Several own provinces can touch the same enemy province; its units must be added only once.
  std::unordered_set<int32_t> counted;
  for (const COwnerArea* area : country->GetOwnerAreas())
  {
    if (!area->BordersCountry(target))
      continue;
    for (const std::unique_ptr<CAreaBorder>& border : area->GetLandBorders())
      for (const int32_t id : border->GetProvinces())
      {
        const CProvince* province = state->GetProvince(id);
        if (province == nullptr || !province->GetOwnerArea()->IsValid() || province->GetTemplate() == nullptr)
          continue;
        bool touches = false;
        for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
        {
          const CProvince* across = state->GetProvince(adjacency.neighbour);
          // What matters is who controls the province across and whether the way is passable, not
          // who owns it.
          if (adjacency.kind == ADJACENCY_IMPASSABLE || across == nullptr ||
              across->GetController().GetIndex() != enemyIndex || !across->GetOwnerArea()->IsValid())
            continue;
          // Set before the check for repeats, so an own province whose neighbours were all counted
          // earlier still counts as in contact.
          touches = true;
          if (!counted.insert(across->GetId()).second)
            continue;
          for (const CUnit* unit : across->GetUnits())
            if (unit->IsArmy())
              enemyStrength += unit->GetManpowerStrength().GetRaw();
        }
        if (!touches)
          continue;
        ++contact;
        int64_t guard = 0;
        for (const CUnit* unit : province->GetUnits())
        {
          // An own army that still has an attack delay cannot strike now and adds nothing, while
          // every enemy army counts in full.
          if (!unit->IsArmy() || unit->GetAttackDelay() > CFixedPoint())
            continue;
          CFixedPoint strength;
          CFixedPoint organisation;
          unit->GetAverageStrengthAndOrganisationRatios(strength, organisation);
          // Only units with at least 0.990 of both strength and organisation guard the border. The
          // factor brings the sum to the enemy's scale: three sub-units at full strength sum to
          // 3000 raw and count as 300000, or 100.000 of manpower strength each.
          if (strength >= CFixedPoint::FromRaw(990) && organisation >= CFixedPoint::FromRaw(990))
            guard += int64_t{unit->SumStrengthRatios().GetRaw()} * 100;
        }
        // Units that are present but weak or delayed leave the province unguarded as well. Of 10
        // provinces in contact, 3 unguarded ones pass the test below (30 against 30) and 4 fail it
        // (40 against 30).
        if (guard == 0)
          ++unguarded;
        ownStrength += guard;
      }
  }
  // More than three in ten unguarded, in whole numbers.
  if (contact > 0 && int64_t{unguarded} * 10 > int64_t{contact} * 3)
    return false;
  // Equal strength is enough. With no province in contact both sums are 0 and the answer is true.
  return ownStrength >= enemyStrength;
}

bool CAIStrategy::AreWeReadyForNuclearWarWith(const CCountryTag& target, int32_t /*unused*/, int32_t percent,
                                              int32_t withBombs) const
{
  const CCountry* country = GetCountry();
  // Without a country only a demand for nothing can be met.
  if (country == nullptr)
    return percent <= 0 && withBombs <= 0;
  const CNuclearForces& forces = country->GetNuclearForces();
  // The walk passes once the count has reached the need after a unit of the kind; it fails when the units run
  // out first, even for a need of 0.
  const auto enough = [country](int64_t need, auto&& isOfKind, auto&& countIn)
  {
    int64_t count = 0;
    for (const CUnit* unit : country->GetUnits())
    {
      if (!isOfKind(*unit))
        continue;
      count += countIn(*unit);
      if (count >= need)
        return true;
    }
    return false;
  };
  // Rounded down and computed in 64 bits: 50 percent of 5 missiles asks for 2.
  const auto share = [percent](int32_t total) { return int64_t{total} * percent / 100; };

  const bool submarines =
      percent <= 0 ||
      enough(
          share(forces.GetSLBMs()), [](const CUnit& unit) { return unit.IsNavy(); },
          [&target](const CUnit& unit)
          {
            const auto* patrol = dynamic_cast<const CPatrolOrder*>(unit.GetOrder());
            // A unit counts only with missile submarines and while its active patrol is aimed at
            // this target; others add 0, though the walk still goes over them.
            if (!unit.HasMissileSubmarine() || patrol == nullptr || !patrol->IsActive() ||
                patrol->GetPatrolCountry() != target.GetIndex())
              return int64_t{0};
            int64_t armed = 0;
            for (const std::unique_ptr<CSubUnit>& ship : unit.GetSubUnits())
            {
              // Counts ships whose payload has ammunition left, not the missiles they carry.
              const CSubUnit* payload = ship->FindNuclearPayload();
              if (payload != nullptr &&
                  ship->GetCurrentAmmunition(payload->GetDefinition().GetAmmoStore()) > CFixedPoint())
                ++armed;
            }
            return armed;
          });
  // Here withBombs only switches the test on; the share of the bombs needed still comes from
  // percent.
  const bool bombs =
      withBombs <= 0 ||
      enough(
          share(forces.GetNukes()), [](const CUnit& unit) { return unit.IsAir(); },
          [](const CUnit& unit)
          {
            int64_t armed = 0;
            // Counts nuclear wings that carry at least one bomb, not the bombs, and without regard
            // to the target. The casts rely on IsWing being tested first.
            for (const std::unique_ptr<CSubUnit>& wing : unit.GetSubUnits())
              if (wing->IsWing() && static_cast<const CWing&>(*wing).IsNuclear() &&
                  static_cast<const CWing&>(*wing).GetNukes() > 0)
                ++armed;
            return armed;
          });
  return submarines && bombs;
}

// --- Persistence ---

bool CAIStrategy::ControlsProvinces() const
{
  // Governs both the writing and the reading of theatres, so a country that controls no province
  // neither saves nor restores them.
  const CCountry* country = GetCountry();
  return country != nullptr && m_Tag.IsValid() && country->GetNumberOfControlledProvinces() > 0;
}

void CAIStrategy::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_INITIALIZED, m_Initialized);
  writer.WriteMember(KEYWORD_CONSOLIDATE, m_Consolidate);
  writer.WriteMember(KEYWORD_STATIC, m_Static);
  // An absent personality reads back as none; "balanced" would make the events' strategy win over the
  // scripts' one after a load.
  if (m_Personality != AI_UNDEFINED)
    writer.WriteMemberToken(KEYWORD_PERSONALITY, PersonalityKeyword(m_Personality));
  writer.WriteMember(KEYWORD_MAX_SUBUNITS, m_MaxSubUnits);
  writer.WriteMember(KEYWORD_LAND_PERC, m_LandPercentage);
  writer.WriteMember(KEYWORD_AIR_PERC, m_AirPercentage);
  writer.WriteMember(KEYWORD_NAVAL_PERC, m_NavalPercentage);
  writer.WriteMember(KEYWORD_ARMOR_BIAS, m_ArmourBias);
  WriteEach(writer, KEYWORD_CONQUER_PROV, m_Conquer);
  WriteEach(writer, KEYWORD_DEFEND_PROV, m_Defend);
  WriteEach(writer, KEYWORD_BUILDING_PROV, m_Buildings);
  const std::pair<int32_t, const CCountryValueList*> lists[] = {
      {KEYWORD_THREAT, &m_Threat},  {KEYWORD_ANTAGONIZE, &m_Antagonize}, {KEYWORD_BEFRIEND, &m_Befriend},
      {KEYWORD_PROTECT, &m_Protect}, {KEYWORD_RIVAL, &m_Rival},           {KEYWORD_VASSAL, &m_Vassal},
      {KEYWORD_MILITARY_ACCESS, &m_MilitaryAccess},
  };
  for (const auto& [key, list] : lists)
    WriteEach(writer, key, list->GetEntries());
  // Theatres are written whole, with the id that ReadMember has to register again.
  if (ControlsProvinces())
    for (const CTheatre* theatre : m_Theatres)
      writer.WriteMember(KEYWORD_AREA_THEATRE, *theatre);
  WriteEach(writer, KEYWORD_WAR_WITH, m_WarTargets);
  // The ten-day recalculation counts from this date; a loaded machine must count as the running one.
  if (m_LastRecalculation != StartDate())
    writer.WriteMember(KEYWORD_DATE, m_LastRecalculation);
  // The hourly update takes the rebuild or the priority branch by this flag.
  if (!m_TheatresDirty)
    writer.WriteMember(KEYWORD_THEATRES_DIRTY, false);
}

void CAIStrategy::ReadMember(ScriptReader& reader, int32_t key)
{
  // Loading bypasses the merge and its caps: entries are sorted in as saved, without asking who
  // owns or controls the province now.
  auto readProvince = [&reader](ProvinceList& list)
  {
    auto entry = std::make_unique<CProvinceValue>();
    reader.ReadObject(*entry);
    if (entry->GetProvinceId() > 0)
      InsertSorted(list, std::move(entry));
  };
  auto readCountry = [&reader](CCountryValueList& list)
  {
    auto entry = std::make_unique<CCountryValue>();
    reader.ReadObject(*entry);
    // Only the first entry of a country is taken, because the index table has one slot for each
    // country. Unknown letters drop the entry.
    if (entry->GetCountryTag().IsValid() && list.Find(entry->GetCountryTag()) == nullptr)
      list.Insert(std::move(entry));
  };
  switch (key)
  {
  case KEYWORD_INITIALIZED: reader.ReadBool(m_Initialized); return;
  case KEYWORD_CONSOLIDATE: reader.ReadBool(m_Consolidate); return;
  case KEYWORD_STATIC: reader.ReadBool(m_Static); return;
  case KEYWORD_PERSONALITY:
    switch (reader.GetValueToken().GetType())
    {
    case KEYWORD_MILITARY: m_Personality = AI_MILITARIST; return;
    case KEYWORD_CAPITAL: m_Personality = AI_INDUSTRIALIST; return;
    case KEYWORD_DIPLOMACY: m_Personality = AI_DIPLOMAT; return;
    // Any other word counts as balanced, not as undefined.
    default: m_Personality = AI_BALANCED; return;
    }
  case KEYWORD_MAX_SUBUNITS: reader.ReadInt(m_MaxSubUnits); return;
  case KEYWORD_LAND_PERC: reader.ReadFixedPoint(m_LandPercentage); return;
  case KEYWORD_AIR_PERC: reader.ReadFixedPoint(m_AirPercentage); return;
  case KEYWORD_NAVAL_PERC: reader.ReadFixedPoint(m_NavalPercentage); return;
  case KEYWORD_ARMOR_BIAS: reader.ReadFixedPoint(m_ArmourBias); return;
  case KEYWORD_CONQUER_PROV: readProvince(m_Conquer); return;
  case KEYWORD_DEFEND_PROV: readProvince(m_Defend); return;
  case KEYWORD_BUILDING_PROV:
  {
    auto entry = std::make_unique<CStringIntInt>();
    reader.ReadObject(*entry);
    if (entry->GetProvinceId() > 0)
      InsertSorted(m_Buildings, std::move(entry));
    return;
  }
  case KEYWORD_THREAT: readCountry(m_Threat); return;
  case KEYWORD_ANTAGONIZE: readCountry(m_Antagonize); return;
  case KEYWORD_BEFRIEND: readCountry(m_Befriend); return;
  case KEYWORD_PROTECT: readCountry(m_Protect); return;
  case KEYWORD_RIVAL: readCountry(m_Rival); return;
  case KEYWORD_VASSAL: readCountry(m_Vassal); return;
  case KEYWORD_MILITARY_ACCESS: readCountry(m_MilitaryAccess); return;
  case KEYWORD_AREA_THEATRE:
  {
    // Left unread, the block is skipped whole.
    if (!ControlsProvinces())
      return;
    // Held by a smart pointer until accepted, so a theatre dropped for its id is destroyed by
    // itself. A null id is not registered at all.
    auto theatre = std::make_unique<CTheatre>(m_Tag);
    reader.ReadObject(*theatre);
    if (!theatre->GetId().IsNull() && !theatre->TryRegisterId(theatre->GetId()))
    {
      KLOG(LOG_ERROR) << "Theatre id " << static_cast<int32_t>(theatre->GetId().GetNumber())
                      << " is another object's; the theatre of " << m_Tag.GetTag() << " is dropped" << std::endl;
      return;
    }
    // From here the strategy owns the theatre, and DeleteTheatres has to free it.
    m_Theatres.Append(theatre.release());
    return;
  }
  case KEYWORD_WAR_WITH:
  {
    auto target = std::make_unique<CCountryWarTargetValue>();
    reader.ReadObject(*target);
    // War targets are checked by the record itself, and a rejected one is dropped without stopping
    // the load.
    if (target->IsReadable())
      m_WarTargets.push_back(std::move(target));
    return;
  }
  case KEYWORD_DATE: reader.ReadDate(m_LastRecalculation); return;
  case KEYWORD_THEATRES_DIRTY: reader.ReadBool(m_TheatresDirty); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}
