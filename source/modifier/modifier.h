// CModifier: a modifier value set. One fixed-point value per modifier key in slot order, a flexible
// modifier for values under free text keys, and the list of the value sets added into it, which the
// breakdown tooltips name. Definitions that carry modifiers derive from it; countries and provinces keep
// totals that they rebuild by clearing and adding. A set holds a few values among a hundred keys, so the
// arithmetic walks only the slots that were ever given a value.
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/string.h"
#include "modifier/flexiblemodifier.h"
#include "modifier/modifierdefinition.h"
#include "script/persistent.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

// A value bound to its key; unbound, the key is the null key.
struct SModifierValue
{
  CFixedPoint value;
  CModifierDefinition* key = GetNullModifier();
};

class CModifier;

// The flexible sources of a total's last rebuild in the order of adding, each with its stamp then, and the
// stamp of the flexible values the rebuild left (0: none to keep, as when a value is timed). Not owned.
struct SFlexibleRebuild
{
  struct SSource
  {
    const CFlexibleModifier* source;
    uint64_t stamp;
  };
  std::vector<SSource> sources;
  uint64_t keptStamp = 0;
  // During a rebuild that keeps the values: how many sources came again so far.
  size_t matched = 0;
};

// The value sets added into a total, in the order of adding: side by side, so that a total rebuilt daily
// rewrites one run of entries instead of following one node after the other.
class CModifierContributors
{
public:
  using Iterator = std::vector<CModifier*>::const_iterator;

  Iterator begin() const { return m_Entries.begin(); }
  Iterator end() const { return m_Entries.end(); }
  int32_t GetSize() const { return static_cast<int32_t>(m_Entries.size()); }
  bool IsEmpty() const { return m_Entries.empty(); }
  CModifier* GetHeadData() const { return m_Entries.front(); }
  CModifier* GetTailData() const { return m_Entries.back(); }
  bool Contains(const CModifier* entry) const { return std::find(begin(), end(), entry) != end(); }

private:
  friend class CModifier;
  std::vector<CModifier*> m_Entries;
};

// Never written: the owners rebuild their value sets.
class CModifier : public CPersistent
{
public:
  // One value of 0 per key of the current list.
  CModifier();
  // As Assign into a new value set: values and flexible values, no contributors.
  CModifier(const CModifier& other);
  CModifier& operator=(const CModifier& other);
  ~CModifier() override;

  // "icon", "flexible_modifier" and the keywords of the modifier keys. Any other member is logged as an
  // unknown modifier on the game's error category and skipped; it is no read error, so the block is still
  // finished.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // Every value 0, flexible values and contributors gone (the contributors themselves untouched).
  void Clear();
  // Clear for a total rebuilt at once by adding: the contributor entries stay and the adds that follow
  // rewrite them in order, so a total rebuilt from as many sources allocates nothing. FinishRebuild drops
  // the entries not rewritten; the contributor list is read only after it.
  void BeginRebuild();
  void FinishRebuild();
  // Copies the values and the flexible values; contributors and icon stay as they were.
  void Assign(const CModifier& other);
  // Adds the other's values and remembers it as a contributor.
  void Add(const CModifier& other);
  // Takes the other's values away and forgets its first contributor entry.
  void Subtract(const CModifier& other);
  // Multiplies slot by slot and remembers the other as a contributor; flexible values unchanged.
  void Multiply(const CModifier& other);
  // Slot values only.
  void Scale(CFixedPoint factor);
  // As Assign followed by Scale, without walking every slot: the other's values times the factor and its
  // flexible values (unscaled); contributors and icon stay as they were.
  void AssignScaled(const CModifier& other, CFixedPoint factor);
  void AddValue(const SModifierValue& value);
  // Gives the set a slot for every key appended since it was made.
  void Resize();

  // The value of a slot; 0 outside the key list. Lua: "GetValueFlexible". Asked of most units and countries
  // every hour for slots they seldom have: a slot never flagged holds 0, and its value is then not read.
  CFixedPoint GetValueFlexible(ModifierType slot) const
  {
    return slot >= 0 && slot < GetSlotCount() && m_Used.Test(slot) ? m_Values[static_cast<size_t>(slot)].value
                                                                   : CFixedPoint();
  }
  // The flexible value of a free text key, 0 when absent. Lua: "GetValue".
  CFixedPoint GetValue(const CString& key) const;
  // The same for a key made once, answered from the flexible values' memo.
  CFixedPoint GetKeptValue(const CFlexibleKey& key) const { return Flexible().GetKeptValue(key); }
  int32_t GetIcon() const { return m_Icon; }
  void SetIcon(int32_t icon) { m_Icon = icon; }

  int32_t GetSlotCount() const { return static_cast<int32_t>(m_Values.size()); }
  const SModifierValue& GetEntry(int32_t slot) const { return m_Values[static_cast<size_t>(slot)]; }
  CFlexibleModifier& GetFlexibleModifier()
  {
    SettleFlexible();
    return m_Flexible;
  }
  const CFlexibleModifier& GetFlexibleModifier() const { return Flexible(); }
  const CModifierContributors& GetContributors() const { return m_Contributors; }
  // Forgets every contributor entry of the modifier and keeps the values: for an owner that destroys a
  // source before its next rebuild.
  void ForgetContributor(const CModifier* contributor);

  // The display name of the modifier itself; empty here.
  virtual CString GetName() const;
  // "<key name>: <coloured, signed value>" per non-zero slot, then flexible lines, at most maxLines lines.
  virtual CString BuildTooltip(int32_t maxLines) const;
  virtual CString BuildFullTooltip() const;
  virtual CString GetFlexibleValueText(const CString& key, CFixedPoint factor) const;
  virtual CString GetValueText(int32_t slot, CFixedPoint factor) const;
  // Which contributors make up the value, one line each (a contributor with contributors lists those).
  virtual CString GetFlexibleBreakdownText(const CString& key, CFixedPoint factor) const;
  virtual CString GetValueBreakdownText(int32_t slot, CFixedPoint factor) const;
  virtual bool IsProvinceModifier() const;
  // What a breakdown puts before this contributor's part (a province modifier: its province's name and ": ");
  // empty by default.
  virtual CString GetBreakdownLabel() const;
  // The arguments a and b are passed through by callers and not used here.
  virtual CFixedPoint GetWeightedAverage(int32_t a, int32_t b, float x) const;
  virtual CFixedPoint GetWeightedSum(int32_t a, int32_t b) const;
  virtual CString FormatFlexibleLine(const CString& name, CFixedPoint value) const;

private:
  // 0 for a slot this set does not have yet.
  CFixedPoint ValueAt(int32_t slot) const;
  // Appends, or rewrites the next entry during a rebuild.
  void AppendContributor(const CModifier& contributor);
  // Resize, answering the key count.
  int32_t FitKeys();
  // Every flagged slot back to 0 and the flags cleared.
  void ClearUsed();
  // Flags exactly the slots whose value is not 0.
  void RebuildUsed();
  // Every change of a value or a flag goes through here first.
  void ForgetPacked() { m_PackedCount = PACKED_STALE; }
  // Lists the slots of non-zero value beside the flags when they are few.
  void PackValues() const;
  // During a rebuild the flexible values are made again only once a flexible source differs from the last
  // rebuild's: until then they are that rebuild's. Settling makes them what the adds so far give.
  void AddFlexible(const CFlexibleModifier& other);
  void SettleFlexible() const
  {
    if (m_FlexibleDeferred)
      SettleDeferred();
  }
  void SettleDeferred() const;
  const CFlexibleModifier& Flexible() const
  {
    SettleFlexible();
    return m_Flexible;
  }

  // A bit per slot. The fixed keys' bits are kept in the set itself, appended keys' beyond them.
  class CSlotBits
  {
  public:
    void Set(int32_t slot)
    {
      const auto word = static_cast<size_t>(slot / 64);
      const uint64_t bit = uint64_t{1} << (slot % 64);
      if (word < INLINE_WORDS)
      {
        m_Inline[word] |= bit;
        return;
      }
      if (m_More.size() <= word - INLINE_WORDS)
        m_More.resize(word - INLINE_WORDS + 1, 0);
      m_More[word - INLINE_WORDS] |= bit;
    }
    bool Test(int32_t slot) const
    {
      const auto word = static_cast<size_t>(slot / 64);
      const uint64_t bits = word < INLINE_WORDS               ? m_Inline[word]
                            : word - INLINE_WORDS < m_More.size() ? m_More[word - INLINE_WORDS]
                                                                  : 0;
      return (bits >> (slot % 64) & 1) != 0;
    }
    void ClearAll()
    {
      m_Inline.fill(0);
      std::fill(m_More.begin(), m_More.end(), 0);
    }
    // Each set slot in ascending order.
    template <typename Visit>
    void ForEach(Visit&& visit) const
    {
      for (size_t word = 0; word < INLINE_WORDS; ++word)
        VisitWord(word, m_Inline[word], visit);
      for (size_t word = 0; word < m_More.size(); ++word)
        VisitWord(word + INLINE_WORDS, m_More[word], visit);
    }

  private:
    static constexpr size_t INLINE_WORDS = 2;

    template <typename Visit>
    static void VisitWord(size_t word, uint64_t bits, Visit& visit)
    {
      while (bits != 0)
      {
        visit(static_cast<int32_t>(word * 64) + std::countr_zero(bits));
        bits &= bits - 1;
      }
    }

    std::array<uint64_t, INLINE_WORDS> m_Inline{};
    std::vector<uint64_t> m_More;
  };

  CFlexibleModifier m_Flexible;
  // Not owned.
  CModifierContributors m_Contributors;
  // During a rebuild: the entries rewritten so far.
  int32_t m_Rewritten = 0;
  bool m_Rebuilding = false;
  // During a rebuild that keeps the last one's flexible values.
  bool m_FlexibleDeferred = false;
  // What the last rebuild made its flexible values from; only totals rebuilt from flexible sources have it.
  std::unique_ptr<SFlexibleRebuild> m_FlexibleRebuild;
  std::vector<SModifierValue> m_Values;
  // Every slot whose value may be other than 0 (a slot that returned to 0 may stay flagged).
  CSlotBits m_Used;
  // A set added into totals (a static modifier into every province's, a province's into its controller's)
  // mostly has a few values among the hundred slots, each on a line of its own: their slots and values,
  // ascending, lie on the set's own lines, and an add reads no value array. Made at the end of a rebuild,
  // while the values are at hand, or at the set's first add after a change; PACKED_WIDE when they are more.
  struct SPackedValue
  {
    int32_t slot;
    CFixedPoint value;
  };
  static constexpr int32_t PACKED_CAPACITY = 16;
  static constexpr int32_t PACKED_STALE = -1;
  static constexpr int32_t PACKED_WIDE = PACKED_CAPACITY + 1;
  mutable int32_t m_PackedCount = PACKED_STALE;
  mutable std::array<SPackedValue, PACKED_CAPACITY> m_Packed{};
  int32_t m_Icon = 0;
};
