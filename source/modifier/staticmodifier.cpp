/*
 * Reads named modifiers from script files into one table that owns them and finds them by key. The
 * vector owns the modifiers in reading order, while a chained hash table and the array of named
 * entries merely point at them. Each Read adds to what is there and then refreshes the named
 * entries, which are null before the first Read.
 */
#include "modifier/staticmodifier.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "text/localisedtext.h"

#include <utility>

namespace
{
// Indexed by EStaticModifierName, so both must keep the same order. A string too few would still
// compile and leave a null pointer at the end.
constexpr const char* NAMES[STATIC_NAME_COUNT] = {
    "war",
    "peace",
    "war_exhaustion",
    "total_blockaded",
    "overseas",
    "coastal",
    "non_coastal",
    "coastal_sea",
    "no_adjacent_controlled",
    "out_of_supply",
    "blockaded",
    "land_province",
    "sea_zone",
    "non_core",
    "manpower",
    "guerrillas_support",
    "guerrillas_conquer",
    "nationalism",
    "revolt_risk",
    "land_maintenance",
    "naval_maintenance",
    "base_values",
    "very_easy_player",
    "easy_player",
    "hard_player",
    "very_hard_player",
    "very_easy_ai",
    "easy_ai",
    "hard_ai",
    "very_hard_ai",
    "disrupt_production",
    "disrupt_research",
    "spy_lower_national_unity",
    "spy_raise_national_unity",
    "spy_lower_neutrality",
    "spy_support_resistance",
    "dissent",
    "dissent_nonlinear",
    "national_unity",
    "neutrality",
    "initial_mobilization",
    "momentum_country_unity",
    "momentum_first_time",
    "momentum_temporary_trait",
    "superior_leader",
    "doomsday_clock",
};

std::unique_ptr<CStaticModifierTable> s_Table;

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }
} // namespace

CString CStaticModifier::GetName() const { return Localised(m_Key); }

CString CStaticModifier::GetDescription() const { return Localised("desc_" + m_Key); }

void CStaticModifier::AssignScaled(const CStaticModifier& other, CFixedPoint factor)
{
  // Self-assignment skips just the key copy; the base class still gets the values to scale.
  if (&other != this)
    m_Key = other.m_Key;
  CModifier::AssignScaled(other, factor);
}

const char* GetStaticModifierName(EStaticModifierName name) { return NAMES[name]; }

CStaticModifierTable::CStaticModifierTable() = default;

CStaticModifierTable::~CStaticModifierTable()
{
  // Frees the chain nodes alone; the modifiers go with the vector after this body.
  for (SNode* head : m_Buckets)
    while (head != nullptr)
    {
      SNode* next = head->next;
      delete head;
      head = next;
    }
}

// The bucket comes from the key at insertion, so a modifier's key must not change while it is in
// the table, or this search may look in the wrong chain.
CStaticModifier* CStaticModifierTable::Find(const CString& key) const
{
  for (const SNode* node = m_Buckets[key.Hash() % BUCKET_COUNT]; node != nullptr; node = node->next)
    if (node->modifier->GetKey() == key)
      return node->modifier;
  return nullptr;
}

void CStaticModifierTable::Insert(std::unique_ptr<CStaticModifier> modifier)
{
  SNode*& head = m_Buckets[modifier->GetKey().Hash() % BUCKET_COUNT];
  // At the head: a key read again is found as its later definition.
  head = new SNode{modifier.get(), head};
  // Ownership moves last, since the lines above still use the pointer. An earlier modifier with
  // the same key stays in the vector and in the count.
  m_Modifiers.push_back(std::move(modifier));
}

void CStaticModifierTable::Read(ScriptReader& reader)
{
  ReadFileMembers(reader, [this](ScriptReader& in, const ScriptToken& key)
  {
    auto modifier = std::make_unique<CStaticModifier>(key.GetString());
    CStaticModifier* read = modifier.get();
    // Inserted before its body is read; the raw pointer stays valid because growing the vector
    // moves the owning pointers, not the modifiers.
    Insert(std::move(modifier));
    in.ReadObject(*read);
  });
  for (size_t i = 0; i < m_Modifiers.size(); ++i)
    KLOG(LOG_SETUP) << "StaticModifier #" << static_cast<int32_t>(i) << " tag = " << m_Modifiers[i]->GetKey()
                    << " name = " << m_Modifiers[i]->GetName() << std::endl;
  // Repeated after each file, as a later one may redefine a name and Find then returns the newer
  // modifier.
  for (int32_t name = 0; name < STATIC_NAME_COUNT; ++name)
    m_Named[static_cast<size_t>(name)] = Find(NAMES[name]);
}

CStaticModifierTable* GetStaticModifiers()
{
  if (s_Table == nullptr)
    s_Table = std::make_unique<CStaticModifierTable>();
  return s_Table.get();
}

void ReadStaticModifiers(CStaticModifierTable& table, ScriptReader& reader) { table.Read(reader); }

CStaticModifier* FindStaticModifier(const CStaticModifierTable& table, const CString& key) { return table.Find(key); }

void DestroyStaticModifiers() { s_Table.reset(); }
