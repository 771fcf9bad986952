/*
 * Reads flexible modifier blocks, sums their values per key and builds the tooltip lines. Each set
 * holds a map of totals and a list of contributions as separate objects, so a total can change
 * while the added values stay as they were. Look-ups read a total's stored current value;
 * ExpireEntries, the daily step, starts due contributions and takes ended ones off the totals.
 * Methods that change the set call ForgetMemo before they touch it, which empties the memo and
 * renews the stamp. The date source and the name look-ups are shared by all sets.
 */
#include "modifier/flexiblemodifier.h"

#include "modifier/modifier_local.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "text/localisedtext.h"

#include <array>
#include <atomic>
#include <vector>

namespace
{
// A function-local static is made on first use, so a source can be installed during static
// initialisation without depending on the order of files.
std::function<CTorDate()>& DateSource()
{
  static std::function<CTorDate()> source;
  return source;
}

std::array<FlexibleNameLookup, 3>& NameLookups()
{
  static std::array<FlexibleNameLookup, 3> lookups;
  return lookups;
}

// The display name of what the key names; null without a look-up or when the key names nothing.
const CString* FindName(EFlexibleNameKind kind, const CString& key)
{
  // The enum value is the index, so a new kind needs a larger array in NameLookups.
  const FlexibleNameLookup& lookup = NameLookups()[static_cast<size_t>(kind)];
  return lookup ? lookup(key) : nullptr;
}

bool IsSet(const CTorDate& date) { return date != CTorDate(); }

CTorDate AddDays(CTorDate date, int32_t days)
{
  date.AddDays(days);
  return date;
}

// The text without the first occurrence of part.
CString RemoveFirst(const CString& text, const char* part)
{
  // Works on a copy: "steel_cost" without "_cost" gives "steel", and a text that lacks the part
  // comes back unchanged.
  CString result = text;
  const int at = result.Find(part);
  if (at >= 0)
    result.replace(static_cast<size_t>(at), std::char_traits<char>::length(part), "");
  return result;
}

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// "§Y<name> §W<localised suffix>".
CString TypedName(const CString& name, const char* suffixKey)
{
  return COLOUR_YELLOW + name + " " + COLOUR_WHITE + Localised(suffixKey);
}

enum class EEntryType
{
  TECHNOLOGY_COST,
  TECHNOLOGY_TIME,
  FOLDER,
  ECONOMY_BUILDING,
  OTHER,
};

EEntryType GetEntryType(int32_t type)
{
  if (type == KEYWORD_TECHNOLOGY_COST)
    return EEntryType::TECHNOLOGY_COST;
  if (type == KEYWORD_TECHNOLOGY_TIME)
    return EEntryType::TECHNOLOGY_TIME;
  if (type == KEYWORD_FOLDER)
    return EEntryType::FOLDER;
  if (type == KEYWORD_ECONOMY_BUILDING)
    return EEntryType::ECONOMY_BUILDING;
  return EEntryType::OTHER;
}

// The display name of a technology cost or time key, or nothing when it names no technology.
bool FindTechnologyName(EEntryType type, const CString& key, CString* name)
{
  if (type != EEntryType::TECHNOLOGY_COST && type != EEntryType::TECHNOLOGY_TIME)
    return false;
  const bool cost = type == EEntryType::TECHNOLOGY_COST;
  const CString* technology = FindName(EFlexibleNameKind::TECHNOLOGY, RemoveFirst(key, cost ? "_cost" : "_time"));
  if (technology == nullptr)
    return false;
  *name = TypedName(*technology, cost ? "TECH_COST_MODIFIER" : "TECH_TIME_MODIFIER");
  return true;
}
} // namespace

void SetFlexibleModifierDateSource(std::function<CTorDate()> source) { DateSource() = std::move(source); }

void SetFlexibleModifierNameLookup(EFlexibleNameKind kind, FlexibleNameLookup lookup)
{
  NameLookups()[static_cast<size_t>(kind)] = std::move(lookup);
}

CTorDate GetFlexibleModifierToday()
{
  const std::function<CTorDate()>& source = DateSource();
  return source ? source() : CTorDate();
}

CFlexibleModifierEntry::CFlexibleModifierEntry(const CString& key) : m_Key(key) { Recompute(); }

CFlexibleModifierEntry::CFlexibleModifierEntry(const CString& key, CFixedPoint value) : m_Key(key), m_Value(value)
{
  Recompute();
}

// m_Started begins false even for a start already past: the next CheckDates sets it, and until
// then Recompute goes by the dates alone.
CFlexibleModifierEntry::CFlexibleModifierEntry(const CString& key, CFixedPoint value, const CTorDate& start,
                                               const CTorDate& end)
    : m_Key(key), m_Value(value), m_Start(start), m_End(end), m_Timed(true), m_Started(false)
{
  Recompute();
}

// An end that was never given leaves the entry open; otherwise a start-only entry would end the day
// before it began.
bool CFlexibleModifierEntry::IsActive(const CTorDate& today) const
{
  return m_Start <= today && (!IsSet(m_End) || today <= m_End);
}

// A given start and end win over a duration. A start on day 10 with duration 5 ends on day 15; a
// duration alone counts from today; a start alone stays open-ended; an end alone keeps the default
// start. Without any of the three the entry is untimed and counts at once.
void CFlexibleModifierEntry::AfterRead()
{
  m_Timed = IsSet(m_Start) || IsSet(m_End) || m_Duration != NO_DURATION;
  if (!m_Timed)
  {
    m_Current = m_Value;
    return;
  }
  const CTorDate today = GetFlexibleModifierToday();
  if (IsSet(m_Start) && !IsSet(m_End))
  {
    if (m_Duration != NO_DURATION)
      m_End = AddDays(m_Start, m_Duration);
  }
  else if (!IsSet(m_Start) && !IsSet(m_End))
  {
    m_Start = today;
    m_End = AddDays(today, m_Duration);
  }
  // A start still to come must be reached by the daily test, which only looks at entries not started.
  m_Started = m_Start <= today;
  m_Ended = false;
  m_Current = m_Started ? m_Value : CFixedPoint();
  // An end equal to today already counts as ended, so a duration of 0 without dates gives an entry
  // that is over as soon as it is read.
  if (IsSet(m_End) && m_End <= today)
  {
    m_Ended = true;
    m_Current = CFixedPoint();
  }
}

void CFlexibleModifierEntry::ReadFile(ScriptReader& reader)
{
  // Taken before the block, so that errors reported earlier do not trigger the extra AfterRead.
  const int32_t errors = reader.GetTotalErrorCount();
  CPersistent::ReadFile(reader);
  // The block's errors are reported already; without its timing the entry would count for ever.
  if (reader.GetTotalErrorCount() != errors)
    AfterRead();
}

void CFlexibleModifierEntry::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_KEY:
    reader.ReadString(m_Key);
    break;
  case KEYWORD_NAME:
    reader.ReadString(m_Name);
    break;
  case KEYWORD_VALUE:
    reader.ReadFixedPoint(m_Value);
    break;
  case KEYWORD_TYPE:
    // Kept as a token type, which GetEntryType later compares with the keyword constants; a type
    // it does not know falls under OTHER.
    m_Type = reader.GetValueToken().GetType();
    break;
  case KEYWORD_START:
    reader.ReadDate(m_Start);
    break;
  case KEYWORD_END:
    reader.ReadDate(m_End);
    break;
  case KEYWORD_DURATION:
    m_Duration = reader.GetValueToken().ToInt();
    break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}

void CFlexibleModifierEntry::SetValue(CFixedPoint value)
{
  m_Value = value;
  Recompute();
}

void CFlexibleModifierEntry::AddValue(CFixedPoint value)
{
  m_Value += value;
  Recompute();
}

void CFlexibleModifierEntry::SubtractValue(CFixedPoint value)
{
  m_Value -= value;
  Recompute();
}

void CFlexibleModifierEntry::Add(const CFlexibleModifierEntry& other) { AddValue(other.m_Value); }

void CFlexibleModifierEntry::Subtract(const CFlexibleModifierEntry& other) { SubtractValue(other.m_Value); }

void CFlexibleModifierEntry::Multiply(CFixedPoint factor)
{
  m_Value = m_Value * factor;
  Recompute();
}

// Leaves m_Started and m_Ended alone, so calling it never makes CheckDates miss a start or an end.
void CFlexibleModifierEntry::Recompute()
{
  if (!m_Timed)
    m_Current = m_Value;
  else
    m_Current = IsActive(GetFlexibleModifierToday()) ? m_Value : CFixedPoint();
}

// Both tests pass in one call when start and end have gone by since the last check; the entry then
// starts and ends together. m_Ended lets the true result come only once, and an entry that
// AfterRead found already over does not give it.
bool CFlexibleModifierEntry::CheckDates()
{
  if (!m_Timed)
    return false;
  const CTorDate today = GetFlexibleModifierToday();
  if (!m_Started && m_Start <= today)
  {
    m_Started = true;
    m_Current = m_Value;
  }
  if (!m_Ended && IsSet(m_End) && m_End <= today)
  {
    m_Current = CFixedPoint();
    m_Ended = true;
    return true;
  }
  return false;
}

CString CFlexibleModifierEntry::GetDisplayName() const
{
  CString name;
  if (FindTechnologyName(GetEntryType(m_Type), m_Name, &name))
    return name;
  return Localised(m_Name);
}

CFlexibleKey::CFlexibleKey(const char* text) : m_Text(text)
{
  // 0 is the holders' "no memo".
  static std::atomic<uint32_t> s_Serials{0};
  m_Serial = ++s_Serials;
}

// fetch_add returns the old count, so the first stamp is 1. Relaxed order is enough because only
// the number's uniqueness matters and no other data is published through it.
uint64_t CFlexibleModifier::NextStamp()
{
  static std::atomic<uint64_t> s_Stamps{0};
  return s_Stamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool CFlexibleModifier::HasTimedContributions() const
{
  for (const CFlexibleModifierEntry* contribution : m_Contributions)
    if (contribution->IsTimed())
      return true;
  return false;
}

// Memo and stamp are not copied: the new set gets a stamp of its own although its totals match.
// The owner pointer is passed on, and the destructor does not delete it.
CFlexibleModifier::CFlexibleModifier(const CFlexibleModifier& other) : CPersistent(other), m_Owner(other.m_Owner)
{
  CopyEntries(other);
}

CFlexibleModifier::~CFlexibleModifier() { Clear(); }

// The new contributions come from the other's totals: a key summed there from 0.1 and 0.2 arrives
// as one contribution of 0.3, with the dates the total has.
void CFlexibleModifier::CopyEntries(const CFlexibleModifier& other)
{
  ForgetMemo();
  if (&other == this)
    return;
  for (const auto& [key, entry] : other.m_Sums)
  {
    m_Sums[key] = std::make_unique<CFlexibleModifierEntry>(*entry);
    m_Contributions.Append(new CFlexibleModifierEntry(*entry));
  }
}

void CFlexibleModifier::ReadFile(ScriptReader& reader)
{
  const int32_t firstError = reader.GetErrorCount();
  while (!reader.AtBlockEnd())
  {
    reader.NextToken();
    if (!reader.GetEqualsToken().IsType(TOKEN_EQUALS))
    {
      // A bare word or block names no entry.
      reader.SkipValue();
      continue;
    }
    // The member's own key is the starting value; a "key" inside the block replaces it, and
    // AddEntry files the entry under the key it ends up with.
    auto entry = std::make_unique<CFlexibleModifierEntry>(reader.GetKeyToken().GetString());
    const bool block = reader.HasUnreadBlock();
    // A value that is no block is reported as malformed and gives no entry.
    reader.ReadObject(*entry);
    if (block)
      AddEntry(std::move(entry));
  }
  reader.Advance(); // the closing brace, or the end of the input
  reader.ReportErrors(firstError);
}

void CFlexibleModifier::Clear()
{
  // Most holders have none: an empty set stays as it is, and so do its stamp and memo.
  if (m_Sums.empty() && m_Contributions.IsEmpty())
    return;
  ForgetMemo();
  m_Sums.clear();
  // The list holds plain pointers that this object owns, so they are deleted by hand; the totals
  // free themselves through unique_ptr.
  for (CFlexibleModifierEntry* contribution : m_Contributions)
    delete contribution;
  m_Contributions.RemoveAll();
}

CFlexibleModifierEntry* CFlexibleModifier::FindSum(const CString& key) const
{
  const auto it = m_Sums.find(key);
  return it != m_Sums.end() ? it->second.get() : nullptr;
}

CFixedPoint CFlexibleModifier::GetValue(const CString& key) const
{
  const CFlexibleModifierEntry* entry = FindSum(key);
  return entry != nullptr ? entry->GetCurrent() : CFixedPoint();
}

// Answers come from a ring of four slots: a fifth key overwrites slot 0, the next one slot 1. A
// key without a total is remembered too, as 0. Totals store their current value and do not follow
// the date by themselves, so a kept answer holds until ForgetMemo.
CFixedPoint CFlexibleModifier::GetKeptValue(const CFlexibleKey& key) const
{
  const uint32_t serial = key.GetSerial();
  for (size_t at = 0; at < MEMO_KEYS; ++at)
    if (m_MemoKeys[at] == serial)
      return m_MemoValues[at];
  const size_t at = m_MemoNext;
  m_MemoNext = (m_MemoNext + 1) % MEMO_KEYS;
  m_MemoValues[at] = GetValue(key.GetText());
  m_MemoKeys[at] = serial;
  return m_MemoValues[at];
}

const CFlexibleModifierEntry* CFlexibleModifier::FindEntry(const CString& key) const { return FindSum(key); }

void CFlexibleModifier::AddValue(const CString& key, CFixedPoint value)
{
  ForgetMemo();
  CFlexibleModifierEntry* sum = FindSum(key);
  if (sum == nullptr)
  {
    auto entry = std::make_unique<CFlexibleModifierEntry>(key, value);
    // Total and contribution are two objects: after 0.1 and then 0.2, the total is 0.3 while the
    // list holds 0.1 and 0.2 apart.
    m_Contributions.Append(new CFlexibleModifierEntry(*entry));
    m_Sums[key] = std::move(entry);
    return;
  }
  sum->AddValue(value);
  m_Contributions.Append(new CFlexibleModifierEntry(key, value));
}

void CFlexibleModifier::AddEntry(std::unique_ptr<CFlexibleModifierEntry> entry)
{
  ForgetMemo();
  const CString key = entry->GetKey();
  CFlexibleModifierEntry* sum = FindSum(key);
  if (sum == nullptr)
  {
    // The first entry of a key becomes the total itself, bringing its name, type and dates, and a
    // copy goes into the list. The copy must be made before the move empties the pointer.
    m_Contributions.Append(new CFlexibleModifierEntry(*entry));
    m_Sums[key] = std::move(entry);
    return;
  }
  sum->Add(*entry);
  // The total has only taken the value, so the entry itself becomes the contribution; release
  // hands its ownership to the list.
  m_Contributions.Append(entry.release());
}

void CFlexibleModifier::Add(const CFlexibleModifier& other) { Merge(other, false); }

void CFlexibleModifier::Subtract(const CFlexibleModifier& other) { Merge(other, true); }

// For a key present on both sides just the total changes, and no contribution is added. An empty
// other returns before ForgetMemo, so the stamp stays and holders need not rebuild.
void CFlexibleModifier::Merge(const CFlexibleModifier& other, bool subtract)
{
  if (other.IsEmpty())
    return;
  ForgetMemo();
  // New entries wait here until the walk is over; keys are unique in the other's map, so FindSum
  // cannot miss one that is waiting.
  std::vector<std::unique_ptr<CFlexibleModifierEntry>> added;
  added.reserve(other.m_Sums.size());
  for (const auto& [key, entry] : other.m_Sums)
  {
    CFlexibleModifierEntry* sum = FindSum(key);
    if (sum != nullptr)
    {
      if (subtract)
        sum->Subtract(*entry);
      else
        sum->Add(*entry);
      continue;
    }
    auto copy = std::make_unique<CFlexibleModifierEntry>(*entry);
    if (subtract)
      // What the other holds in effect now, taken away.
      copy->SetValue(-entry->GetCurrent());
    m_Contributions.Append(new CFlexibleModifierEntry(*copy));
    added.push_back(std::move(copy));
  }
  for (auto& entry : added)
  {
    // The key's copy goes into the node itself (every key added here is new to the totals).
    CString key = entry->GetKey();
    m_Sums.insert_or_assign(std::move(key), std::move(entry));
  }
}

void CFlexibleModifier::ExpireEntries()
{
  // Only a timed contribution starts or ends: without one the walk below changes nothing (and its look-ups by
  // key text are a country's daily rebuild's dearest part), and the stamp stays.
  if (!HasTimedContributions())
    return;
  ForgetMemo();
  std::vector<CFlexibleModifierEntry*> ended;
  for (CFlexibleModifierEntry* contribution : m_Contributions)
  {
    // Read before CheckDates, which sets the flag; afterwards a start that came today could not be
    // told from an older one.
    const bool wasStarted = contribution->IsStarted();
    const bool hasEnded = contribution->CheckDates();
    CFlexibleModifierEntry* sum = FindSum(contribution->GetKey());
    if (!wasStarted && contribution->IsStarted() && sum != nullptr)
      // A value whose start has come takes effect on its day, not at the next rebuild.
      sum->Recompute();
    if (!hasEnded)
      continue;
    if (sum != nullptr)
      sum->SubtractValue(contribution->GetValue());
    else
    {
      // The total was dropped at 0 while this value still ran: what remains is its removal.
      auto entry = std::make_unique<CFlexibleModifierEntry>(contribution->GetKey(), -contribution->GetValue());
      m_Sums[contribution->GetKey()] = std::move(entry);
    }
    // Only noted here, because removing it now would disturb the walk over the list.
    ended.push_back(contribution);
  }
  if (ended.empty())
    return;
  for (CFlexibleModifierEntry* contribution : ended)
  {
    m_Contributions.Remove(contribution);
    delete contribution;
  }
  for (auto it = m_Sums.begin(); it != m_Sums.end();)
  {
    // Tests the configured value, not the current one, so a total that shows 0 just because its
    // start is still ahead is kept. Fixed-point subtraction is exact: 0.2 taken from 0.2 leaves 0.
    if (it->second->GetValue() == CFixedPoint())
      it = m_Sums.erase(it);
    else
      ++it;
  }
}

void CFlexibleModifier::Scale(CFixedPoint factor)
{
  ForgetMemo();
  for (auto& [key, entry] : m_Sums)
    entry->Multiply(factor);
}

CString CFlexibleModifier::GetLineText(const CString& key) const
{
  const CFlexibleModifierEntry* entry = FindSum(key);
  if (entry == nullptr)
    return CString();

  // The type is that of the total, hence of the entry that first made it; later entries of the key
  // do not change it.
  const EEntryType type = GetEntryType(entry->GetType());
  const bool typed = type != EEntryType::OTHER;
  CString name;
  bool found = FindTechnologyName(type, key, &name);
  if (!found && type == EEntryType::FOLDER)
  {
    const CString* folder = FindName(EFlexibleNameKind::TECHNOLOGY_FOLDER, RemoveFirst(key, "_folder_time"));
    if (folder != nullptr)
    {
      name = TypedName(*folder, "FOLDER_TIME_MODIFIER");
      found = true;
    }
  }
  else if (!found && type == EEntryType::ECONOMY_BUILDING)
  {
    // The suffix goes first, then the prefix: "factory_steel_modifier" becomes "factory_steel" and
    // then "steel".
    const CString* buildingTemplate =
        FindName(EFlexibleNameKind::ECONOMY_BUILDING, RemoveFirst(RemoveFirst(key, "_modifier"), "factory_"));
    if (buildingTemplate != nullptr)
    {
      name = TypedName(*buildingTemplate, "PRODUCTION_MODIFIER");
      found = true;
    }
  }
  if (!found)
    name = Localised(key);

  // For costs and times less is better.
  const CFixedPoint current = entry->GetCurrent();
  // A value of 0 counts as not negative. A current value of -0.1 on a technology cost shows as
  // -10% in green, the same value on a plain key in red.
  const bool negative = current < CFixedPoint();
  const char* colour = typed ? (negative ? COLOUR_GREEN : COLOUR_RED) : (negative ? COLOUR_RED : COLOUR_GREEN);
  const CString value = colour + CString(current * 100, 0) + "%" + COLOUR_END;

  LocalisedText line = GetText(TEXT_TAG, "FLEX_HEADER");
  line.SetArgument("NAME", name);
  line.SetArgument("VALUE", value);
  return line.ToString(GetDisplayGrammar());
}

CString CFlexibleModifier::GetKeyText(const CString& key) const
{
  return FindSum(key) != nullptr ? GetLineText(key) : CString();
}

CString CFlexibleModifier::BuildTooltip(int32_t maxLines) const
{
  CString text;
  const int32_t count = GetKeyCount();
  int32_t i = 0;
  for (const auto& [key, entry] : m_Sums)
  {
    ++i;
    text += GetLineText(key);
    if (i != count)
      text += "\n";
    // Tested after the line is added, so a maxLines of 0 still gives one line.
    if (i >= maxLines)
      break;
  }
  return text;
}
