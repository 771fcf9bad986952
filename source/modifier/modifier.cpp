/*
 * Keeps value sets cheap to add up by linking three structures: the value array, the flags of
 * slots that may be non-zero, and a short packed copy of the non-zero values. Code that writes a
 * value must keep its slot flagged and drop the packed copy, because Add reads the source's copy
 * in place of its array. A total runs BeginRebuild, one Add per source, then FinishRebuild; in
 * between its flexible values may be postponed, so they are reached through Flexible() or after
 * SettleFlexible(). Breakdown texts follow the contributor pointers, so a listed set must stay
 * alive or be taken off the list first.
 */
#include "modifier/modifier.h"

#include "core/assert.h"
#include "core/log.h"
#include "log/logcategories.h"
#include "modifier/modifier_local.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>
#include <map>

namespace
{
constexpr int32_t FULL_TOOLTIP_LINES = 10000;

// The value of a key as the player reads it: a percentage, percent points or a plain number.
CString FormatValue(const CModifierDefinition& key, CFixedPoint value)
{
  // A percentage is stored as a fraction, so 0.125 is shown as 12.5; a key with only a percent
  // sign already holds points and is not multiplied.
  if (key.IsPercentage())
    return CString(value * 100, 1) + "%";
  if (key.HasPercentSign())
    return CString(value, 2) + "%";
  return CString(value, 2);
}

const char* ValueColour(const CModifierDefinition& key, CFixedPoint value)
{
  // Zero is settled first: the comparison below would count it as not positive and so paint it
  // green for a key where positive is bad.
  if (value == CFixedPoint())
    return COLOUR_YELLOW;
  // Equal answers mean good: -5 on a key where positive is bad gives false == false, hence green,
  // while +5 on it gives red.
  const bool good = (value > CFixedPoint()) == key.IsPositiveGood();
  return good ? COLOUR_GREEN : COLOUR_RED;
}

// "§G+12.5%§!": colour, a plus for positive values, the value, back to the normal colour.
CString FormatColouredValue(const CModifierDefinition& key, CFixedPoint value)
{
  CString text = ValueColour(key, value);
  if (value > CFixedPoint())
    text += "+";
  return text + FormatValue(key, value) + COLOUR_END;
}

// "<name>: §G15%§!": flexible values have no key; positive is shown good.
CString FormatFlexible(const CString& name, CFixedPoint value)
{
  return name + ": " + (value > CFixedPoint() ? COLOUR_GREEN : COLOUR_RED) + CString(value * 100, 0) + "%" + COLOUR_END;
}

bool IsSlot(int32_t slot) { return slot >= 0 && slot < CModifierDefinition::GetCount(); }
} // namespace

CModifier::CModifier()
{
  m_Flexible.SetOwner(this);
  Resize();
  Clear();
}

CModifier::CModifier(const CModifier& other)
    : CPersistent(other), m_Values(other.m_Values), m_Used(other.m_Used)
{
  // The values straight from the other: the province modifiers copy static modifiers on every recompute.
  m_Flexible.SetOwner(this);
  // The copied array may be shorter than the key list when the other set was made before keys were
  // appended.
  Resize();
  // The test goes through Flexible(), which settles postponed values of the other, so its
  // m_Flexible is current when the next line copies it.
  if (!other.Flexible().IsEmpty())
    m_Flexible.CopyEntries(CFlexibleModifier(other.m_Flexible));
}

CModifier& CModifier::operator=(const CModifier& other)
{
  Assign(other);
  return *this;
}

CModifier::~CModifier() = default;

// Loops here run over the key list, not over the set's own slots, so a set made before the last
// keys were appended must answer 0 for the slots it lacks.
CFixedPoint CModifier::ValueAt(int32_t slot) const
{
  return slot >= 0 && slot < GetSlotCount() ? m_Values[static_cast<size_t>(slot)].value : CFixedPoint();
}

// Brings the array to one slot per key and leaves it alone when the counts agree. Pointers or
// references into m_Values do not survive a growing call.
int32_t CModifier::FitKeys()
{
  const int32_t count = CModifierDefinition::GetCount();
  if (GetSlotCount() == count)
    return count;
  if (GetSlotCount() > count)
  {
    // The keys were made anew, fewer than before: a set that outlived them (a null definition kept from one
    // game's data to the next) takes one slot per new key again, each naming its new key.
    m_Values.resize(static_cast<size_t>(count));
    for (int32_t slot = 0; slot < count; ++slot)
      m_Values[static_cast<size_t>(slot)].key = CModifierDefinition::Get(slot);
    // Flags past the new end must go, since ClearUsed and the other walks index m_Values by flag
    // without a bounds check.
    RebuildUsed();
    return count;
  }
  m_Values.reserve(static_cast<size_t>(count));
  // With 100 slots and 103 keys this appends slots 100 to 102. They hold 0 and stay unflagged, so
  // the packed copy remains valid.
  for (int32_t slot = GetSlotCount(); slot < count; ++slot)
    m_Values.push_back({CFixedPoint(), CModifierDefinition::Get(slot)});
  return count;
}

void CModifier::Resize() { FitKeys(); }

void CModifier::ClearUsed()
{
  ForgetPacked();
  // Zeroing the flagged slots alone clears the whole set, because an unflagged slot holds 0 by
  // rule. The flags guide this walk and can be cleared only after it.
  m_Used.ForEach([this](int32_t slot) { m_Values[static_cast<size_t>(slot)].value = CFixedPoint(); });
  m_Used.ClearAll();
}

// Scans every slot, for callers that changed the array without keeping the flags in step.
void CModifier::RebuildUsed()
{
  ForgetPacked();
  m_Used.ClearAll();
  for (int32_t slot = 0; slot < GetSlotCount(); ++slot)
    if (m_Values[static_cast<size_t>(slot)].value != CFixedPoint())
      m_Used.Set(slot);
}

void CModifier::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_ICON)
  {
    m_Icon = reader.GetValueToken().ToInt();
    return;
  }
  if (key == KEYWORD_FLEXIBLE_MODIFIER)
  {
    // The block is read straight into m_Flexible. Were values still postponed, a later settling
    // would clear what was read here.
    SettleFlexible();
    reader.ReadObject(m_Flexible);
    return;
  }
  const CModifierDefinition* definition = CModifierDefinition::FindByKeyword(key);
  if (definition == nullptr)
  {
    KLOG(LOG_ERROR) << "unknown modifier '" << reader.GetKeyToken().GetText() << "' in file " << reader.GetFileName()
                    << std::endl;
    // Reported above: passed whole without a second report.
    reader.SkipBlockTokens();
    return;
  }
  // A key appended after this set was made.
  if (definition->GetIndex() >= GetSlotCount())
    Resize();
  const int32_t slot = definition->GetIndex();
  if (slot >= 0 && slot < GetSlotCount())
  {
    ForgetPacked();
    reader.ReadFixedPoint(m_Values[static_cast<size_t>(slot)].value);
    // Flagged even when the value read is 0: a flag on a zero slot only costs a visit, while a
    // missing flag would hide a value.
    m_Used.Set(slot);
  }
}

void CModifier::Clear()
{
  Resize();
  ClearUsed();
  // This flag must fall together with the rebuild record, which SettleDeferred dereferences
  // without a null check.
  m_FlexibleDeferred = false;
  m_Flexible.Clear();
  // Without the record the next rebuild has nothing to compare with and makes its flexible values
  // from scratch.
  m_FlexibleRebuild.reset();
  m_Contributors.m_Entries.clear();
  m_Rebuilding = false;
}

void CModifier::BeginRebuild()
{
  Resize();
  ClearUsed();
  // Rebuilt daily from the same few flexible sources: their values (and strings) are kept, not made again,
  // while nothing changed them or the total since.
  SettleFlexible();
  m_FlexibleDeferred = m_FlexibleRebuild != nullptr && m_FlexibleRebuild->keptStamp != 0 &&
                       m_Flexible.GetStamp() == m_FlexibleRebuild->keptStamp;
  if (!m_FlexibleDeferred)
  {
    // Not postponed: values and source list both start empty, and AddFlexible fills them again in
    // the order of adding.
    m_Flexible.Clear();
    if (m_FlexibleRebuild != nullptr)
      m_FlexibleRebuild->sources.clear();
  }
  if (m_FlexibleRebuild != nullptr)
    m_FlexibleRebuild->matched = 0;
  m_Rebuilding = true;
  m_Rewritten = 0;
}

void CModifier::FinishRebuild()
{
  if (!m_Rebuilding)
    return;
  // If the last rebuild left 5 entries and this one rewrote 3, the last 2 are dropped. The list is
  // never shorter than m_Rewritten, so this does not add null entries.
  m_Contributors.m_Entries.resize(static_cast<size_t>(m_Rewritten));
  if (m_FlexibleDeferred && m_FlexibleRebuild->matched == m_FlexibleRebuild->sources.size())
    // Every source came again unchanged: the values are the ones kept, and so is their stamp.
    m_FlexibleDeferred = false;
  else if (m_FlexibleRebuild != nullptr)
  {
    // Still postponed here means too few sources came: with A, B, C recorded and only A, B
    // matched, settling rebuilds from those two and C's share disappears.
    SettleFlexible();
    // A stamp of 0 stops the next BeginRebuild from postponing, so totals with timed values are
    // made again each time.
    m_FlexibleRebuild->keptStamp = m_Flexible.HasTimedContributions() ? 0 : m_Flexible.GetStamp();
  }
  m_Rebuilding = false;
  PackValues();
}

// While postponed, a source that matches the record in position, address and stamp is merely
// counted. With A, B, C recorded, adding A and then D counts A, settles to A alone at D, adds D
// and leaves the record as A, D.
void CModifier::AddFlexible(const CFlexibleModifier& other)
{
  if (m_FlexibleDeferred)
  {
    SFlexibleRebuild& rebuild = *m_FlexibleRebuild;
    if (rebuild.matched < rebuild.sources.size() && rebuild.sources[rebuild.matched].source == &other &&
        rebuild.sources[rebuild.matched].stamp == other.GetStamp() && &other != &m_Flexible)
    {
      ++rebuild.matched;
      return;
    }
    SettleFlexible();
  }
  m_Flexible.Add(other);
  if (!m_Rebuilding)
    return;
  if (m_FlexibleRebuild == nullptr)
    m_FlexibleRebuild = std::make_unique<SFlexibleRebuild>();
  m_FlexibleRebuild->sources.push_back({&other, other.GetStamp()});
}

// Replaces the kept values with the sum of the sources matched so far and cuts the record to them,
// so that later sources are appended behind them.
void CModifier::SettleDeferred() const
{
  // Only a total being rebuilt defers, and a total is never a constant object.
  auto& self = const_cast<CModifier&>(*this);
  self.m_FlexibleDeferred = false;
  self.m_Flexible.Clear();
  SFlexibleRebuild& rebuild = *self.m_FlexibleRebuild;
  rebuild.sources.resize(rebuild.matched);
  for (const SFlexibleRebuild::SSource& source : rebuild.sources)
  {
    // Each came again in this rebuild, and nothing between changes a source already added.
    KESTREL_ASSERT(source.source->GetStamp() == source.stamp);
    self.m_Flexible.Add(*source.source);
  }
}

void CModifier::AppendContributor(const CModifier& contributor)
{
  // The list stores plain pointers to non-const sets and does not own them; nothing is written
  // through the pointer here.
  auto* entry = const_cast<CModifier*>(&contributor);
  std::vector<CModifier*>& entries = m_Contributors.m_Entries;
  if (!m_Rebuilding)
  {
    entries.push_back(entry);
    return;
  }
  if (static_cast<size_t>(m_Rewritten) < entries.size())
    entries[static_cast<size_t>(m_Rewritten)] = entry;
  else
    entries.push_back(entry);
  ++m_Rewritten;
}

void CModifier::Assign(const CModifier& other)
{
  // Needed beyond saving time: the flexible values are cleared below before the other's are read,
  // so assigning a set to itself would lose them.
  if (&other == this)
    return;
  Resize();
  for (int32_t slot = 0, slots = CModifierDefinition::GetCount(); slot < slots; ++slot)
  {
    SModifierValue& entry = m_Values[static_cast<size_t>(slot)];
    entry.value = other.ValueAt(slot);
    if (slot < other.GetSlotCount())
      entry.key = other.m_Values[static_cast<size_t>(slot)].key;
  }
  // The loop wrote the values directly, so the flags are derived anew and the packed copy is
  // dropped.
  RebuildUsed();
  SettleFlexible();
  m_Flexible.Clear();
  m_Flexible.CopyEntries(CFlexibleModifier(other.Flexible()));
  m_Flexible.SetOwner(this);
}

void CModifier::AssignScaled(const CModifier& other, CFixedPoint factor)
{
  // ClearUsed below would wipe the source before it was read, so scaling a set by itself is done
  // in place.
  if (&other == this)
  {
    Scale(factor);
    return;
  }
  Resize();
  ClearUsed();
  const int32_t slots = GetSlotCount();
  other.m_Used.ForEach([&](int32_t slot)
  {
    if (slot >= slots)
      return;
    const SModifierValue& from = other.m_Values[static_cast<size_t>(slot)];
    SModifierValue& entry = m_Values[static_cast<size_t>(slot)];
    entry.key = from.key;
    entry.value = from.value * factor;
    // A product can round to 0 or the factor can be 0; such a slot stays unflagged.
    if (entry.value != CFixedPoint())
      m_Used.Set(slot);
  });
  SettleFlexible();
  if (!m_Flexible.IsEmpty() || !other.Flexible().IsEmpty())
  {
    m_Flexible.Clear();
    m_Flexible.CopyEntries(CFlexibleModifier(other.m_Flexible));
  }
}

// Counts to 16 entries; a 17th non-zero value turns the count into PACKED_WIDE. The walk cannot be
// stopped early, so the remaining visits return at once.
void CModifier::PackValues() const
{
  int32_t count = 0;
  m_Used.ForEach([&](int32_t slot)
  {
    if (count == PACKED_WIDE)
      return;
    const CFixedPoint value = m_Values[static_cast<size_t>(slot)].value;
    if (value == CFixedPoint())
      return;
    if (count == PACKED_CAPACITY)
    {
      count = PACKED_WIDE;
      return;
    }
    m_Packed[static_cast<size_t>(count++)] = {slot, value};
  });
  m_PackedCount = count;
}

void CModifier::Add(const CModifier& other)
{
  const int32_t slots = FitKeys();
  // The source packs itself at its first add after a change; further adds of the unchanged set
  // reuse the list.
  if (other.m_PackedCount == PACKED_STALE)
    other.PackValues();
  if (other.m_PackedCount != PACKED_WIDE)
    for (int32_t at = 0; at < other.m_PackedCount; ++at)
    {
      const SPackedValue& packed = other.m_Packed[static_cast<size_t>(at)];
      // The packed slots ascend, so the first one beyond the key list ends the loop.
      if (packed.slot >= slots)
        break;
      m_Values[static_cast<size_t>(packed.slot)].value += packed.value;
      m_Used.Set(packed.slot);
    }
  else
    other.m_Used.ForEach([&](int32_t slot)
    {
      const CFixedPoint value = other.m_Values[static_cast<size_t>(slot)].value;
      if (value == CFixedPoint() || slot >= slots)
        return;
      m_Values[static_cast<size_t>(slot)].value += value;
      m_Used.Set(slot);
    });
  // After the walk: a set added into itself has just listed its values as they were.
  ForgetPacked();
  AppendContributor(other);
  // Few sets carry flexible values: an empty one adds nothing. A set added into itself adds what it holds now.
  if (&other == this)
    SettleFlexible();
  const CFlexibleModifier& flexible = other.Flexible();
  if (!flexible.IsEmpty())
    AddFlexible(flexible);
}

void CModifier::Subtract(const CModifier& other)
{
  // Forgetting an entry needs the list as it is.
  FinishRebuild();
  const int32_t slots = FitKeys();
  ForgetPacked();
  other.m_Used.ForEach([&](int32_t slot)
  {
    const CFixedPoint value = other.m_Values[static_cast<size_t>(slot)].value;
    if (value == CFixedPoint() || slot >= slots)
      return;
    m_Values[static_cast<size_t>(slot)].value -= value;
    // The slot may have been unflagged: taking 0.1 from 0 leaves -0.1, which must be found by
    // later walks.
    m_Used.Set(slot);
  });
  std::vector<CModifier*>& entries = m_Contributors.m_Entries;
  // A set added twice keeps its second entry, matching the one share of values still in the total.
  if (const auto first = std::find(entries.begin(), entries.end(), &other); first != entries.end())
    entries.erase(first);
  SettleFlexible();
  m_Flexible.Subtract(other.Flexible());
}

void CModifier::ForgetContributor(const CModifier* contributor)
{
  // Removing entries needs the list as it is, not half rewritten.
  FinishRebuild();
  // Every entry of the set goes, unlike in Subtract. An open rebuild has been ended above, so
  // later adds append to the list.
  std::erase(m_Contributors.m_Entries, contributor);
}

void CModifier::Multiply(const CModifier& other)
{
  const int32_t slots = FitKeys();
  ForgetPacked();
  // A slot of 0 here stays 0.
  m_Used.ForEach([&](int32_t slot)
  {
    // A slot the other set lacks reads as 0 and so zeroes the value here. The flag stays, which
    // the rules allow.
    if (slot < slots)
      m_Values[static_cast<size_t>(slot)].value *= other.ValueAt(slot);
  });
  AppendContributor(other);
}

void CModifier::Scale(CFixedPoint factor)
{
  Resize();
  ForgetPacked();
  m_Used.ForEach([&](int32_t slot) { m_Values[static_cast<size_t>(slot)].value *= factor; });
}

void CModifier::AddValue(const SModifierValue& value)
{
  Resize();
  // An entry without a key gets slot -1 and is ignored.
  const int32_t slot = value.key != nullptr ? value.key->GetIndex() : -1;
  if (slot >= 0 && slot < GetSlotCount())
  {
    ForgetPacked();
    m_Values[static_cast<size_t>(slot)].value += value.value;
    m_Used.Set(slot);
  }
}

CFixedPoint CModifier::GetValue(const CString& key) const { return Flexible().GetValue(key); }

CString CModifier::GetName() const { return CString(); }

CString CModifier::BuildTooltip(int32_t maxLines) const
{
  CString text;
  int32_t lines = 0;
  bool first = true;
  for (int32_t slot = 0, slots = CModifierDefinition::GetCount(); slot < slots; ++slot)
  {
    const CFixedPoint value = ValueAt(slot);
    if (value == CFixedPoint())
      continue;
    if (!first)
      text += "\n";
    first = false;
    const CModifierDefinition& key = *CModifierDefinition::Get(slot);
    text += key.GetLocalisedName() + ": " + FormatColouredValue(key, value);
    if (++lines >= maxLines)
      return text;
  }
  if (lines >= maxLines)
    return text;
  // Flexible lines get what is left of the limit: with 10 allowed and 4 used, at most 6 are asked
  // for.
  const CString flexible = Flexible().BuildTooltip(maxLines - lines);
  if (!flexible.IsEmpty())
  {
    if (!first)
      text += "\n";
    text += flexible;
  }
  return text;
}

CString CModifier::BuildFullTooltip() const { return BuildTooltip(FULL_TOOLTIP_LINES); }

CString CModifier::GetFlexibleValueText(const CString& key, CFixedPoint factor) const
{
  const CFixedPoint value = Flexible().GetValue(key);
  if (value == CFixedPoint())
    return CString();
  return FormatFlexible(GetName(), value * factor);
}

CString CModifier::GetValueText(int32_t slot, CFixedPoint factor) const
{
  if (!IsSlot(slot))
    return CString();
  // The factor is applied before formatting, so sign and colour follow the product: a negative
  // factor turns a bonus into a malus.
  return GetName() + ": " + FormatColouredValue(*CModifierDefinition::Get(slot), ValueAt(slot) * factor);
}

CString CModifier::FormatFlexibleLine(const CString& name, CFixedPoint value) const
{
  return FormatFlexible(name, value);
}

CString CModifier::GetValueBreakdownText(int32_t slot, CFixedPoint factor) const
{
  CString text;
  int seen = 0;
  // Only a set without contributors speaks for itself; a total leaves the text to its
  // contributors, which are asked the same question in turn.
  if (m_Contributors.IsEmpty() && ValueAt(slot) != CFixedPoint())
    text = GetValueText(slot, factor);
  for (const CModifier* contributor : m_Contributors)
  {
    // A newline is added only if the previous contributor wrote something. After "A: 5" the length
    // 4 exceeds 0, so a newline follows and seen becomes 5; if the next part is empty, 5 > 5 fails
    // and no blank line appears.
    if (text.GetLength() > seen)
      text += "\n";
    seen = text.GetLength();
    const CString part = contributor->GetValueBreakdownText(slot, factor);
    if (!part.IsEmpty())
      text += contributor->GetBreakdownLabel();
    // A nested breakdown whose last contributor was empty ends in a newline, which Trim removes.
    text += part.Trim();
  }
  return text;
}

CString CModifier::GetFlexibleBreakdownText(const CString& key, CFixedPoint factor) const
{
  if (m_Contributors.IsEmpty())
    return GetFlexibleValueText(key, factor);
  // By name, so that contributors named alike share one line and every machine lists them alike.
  std::map<CString, CFixedPoint> sums;
  for (const CModifier* contributor : m_Contributors)
  {
    const CFixedPoint value = contributor->GetValue(key);
    // Two contributors of one name with 0.1 and 0.05 give a single line of 15%.
    if (value != CFixedPoint())
      sums[contributor->GetName()] += value;
  }
  CString text;
  int seen = 0;
  for (const auto& [name, sum] : sums)
  {
    // The same newline rule as in GetValueBreakdownText; it matters when an override of
    // FormatFlexibleLine returns nothing.
    if (text.GetLength() > seen)
      text += "\n";
    seen = text.GetLength();
    text += FormatFlexibleLine(name, sum);
  }
  return text;
}

bool CModifier::IsProvinceModifier() const { return false; }

CString CModifier::GetBreakdownLabel() const { return CString(); }

// The size of a value never counts, only that it is not 0 and, when x is not positive, its sign.
// With x = 0, one positive and one negative slot of the default weight give raw 500 - 500 = 0.
CFixedPoint CModifier::GetWeightedAverage(int32_t, int32_t, float x) const
{
  const CFixedPoint scale(x);
  int64_t sum = 0;
  int64_t count = 0;
  for (int32_t slot = 0, slots = CModifierDefinition::GetCount(); slot < slots; ++slot)
  {
    const CFixedPoint value = ValueAt(slot);
    if (value == CFixedPoint())
      continue;
    CFixedPoint weight = CFixedPoint::FromRaw(500);
    if (slot == MODIFIER_LOCAL_REVOLT_RISK || slot == MODIFIER_GLOBAL_REVOLT_RISK)
      weight = CFixedPoint::FromRaw(750);
    else if (slot == MODIFIER_MAX_WAR_EXHAUSTION)
      weight = CFixedPoint::One();
    CFixedPoint contribution = weight;
    if (x > 0)
      contribution = weight * scale;
    else if (value < CFixedPoint())
      contribution = -weight;
    sum = CFixedPoint::Wrap(sum + contribution.GetRaw());
    ++count;
  }
  // An empty set answers 0 here, before the division by the count.
  if (count == 0)
    return CFixedPoint();
  return CFixedPoint::FromRaw(CFixedPoint::DivideRaw(static_cast<int32_t>(sum), count * 1000));
}

CFixedPoint CModifier::GetWeightedSum(int32_t, int32_t) const
{
  CFixedPoint sum;
  for (int32_t slot = 0, slots = CModifierDefinition::GetCount(); slot < slots; ++slot)
  {
    const CFixedPoint value = ValueAt(slot);
    if (value == CFixedPoint())
      continue;
    // Either revolt risk slot adds the same fixed amount, whatever its value or sign.
    if (slot == MODIFIER_LOCAL_REVOLT_RISK || slot == MODIFIER_GLOBAL_REVOLT_RISK)
      sum += CFixedPoint::FromRaw(500);
    else if (slot == MODIFIER_LOCAL_MANPOWER ||
             (slot >= MODIFIER_LOCAL_MANPOWER_MODIFIER && slot <= MODIFIER_FORT_LEVEL))
      sum += value;
    else
    {
      // A plain value of 3 adds 60, while a percentage of 0.1 takes away 2.
      const CFixedPoint weighted = value * CFixedPoint(20);
      sum += CModifierDefinition::Get(slot)->IsPercentage() ? -weighted : weighted;
    }
  }
  return sum;
}
