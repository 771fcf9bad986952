/*
 * Reads ideology groups with their factions and ideologies, and keeps them for lookup by key or
 * index. Load lends each group a shared counter, lets the group's ReadMember create its
 * ideologies, then moves their ownership into the database's table while the group keeps plain
 * pointers. A faction registers a modifier key as it is read, so the factions' own modifiers are
 * resized at the end of Load.
 */
#include "politics/ideology.h"

#include "modifier/modifierdefinition.h"
#include "script/keywords.h"
#include "text/localisedtext.h"

namespace
{
CIdeologyDataBase* g_IdeologyDataBase = nullptr;

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The null group exists before any database or ideology names it.
const CIdeologyGroup* const s_NullGroupAtStart = CNullIdeologyGroup::GetInstance();
} // namespace

CIdeology::CIdeology(const CString& key, int32_t index, const CIdeologyGroup* group)
    : m_Key(key), m_KeyToken(GetDynamicToken(key, false)), m_Index(index), m_Group(group)
{
}

CString CIdeology::GetLocalisedName() const { return Localised(m_Key); }

// For the key "x" and the tag "ABC" the text "x_ABC" is looked up; getting that same string back
// means that there is none, and the ideology's name serves instead.
CString CIdeology::GetPartyName(const CCountryTag& tag) const
{
  const CString variant = m_Key + "_" + tag.GetTag();
  const CString text = Localised(variant);
  return text != variant ? text : GetLocalisedName();
}

CString CIdeology::GetPartyNameWithIdeology(const CCountryTag& tag) const
{
  const CString party = GetPartyName(tag);
  const CString name = GetLocalisedName();
  return party != name ? party + " (" + name + ")" : party;
}

CString CIdeology::GetDescription() const { return Localised(m_Key + "_desc"); }

void CIdeology::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_COLOR)
    reader.ReadObject(m_Color);
  else if (key == KEYWORD_WIKIPAGE)
    reader.ReadString(m_WikiPage);
  else
    CModifier::ReadMember(reader, key);
}

CNullIdeology::CNullIdeology() : CIdeology("noIdeology", 0, CNullIdeologyGroup::GetInstance()) {}

CNullIdeology* CNullIdeology::GetInstance()
{
  static CNullIdeology instance;
  return &instance;
}

CIdeologyGroup::CIdeologyGroup(const CString& key, int32_t index) : CIdeologyGroup(key, index, true) {}

// The null group is built during static initialisation, through s_NullGroupAtStart, so it passes
// false here and does no text lookup that early.
CIdeologyGroup::CIdeologyGroup(const CString& key, int32_t index, bool localise)
    : m_Key(key), m_Name(localise ? Localised(key) : CString()), m_Index(index)
{
}

CIdeologyGroup::~CIdeologyGroup() = default;

CFaction* CIdeologyGroup::GetFaction() const
{
  return m_Faction != nullptr ? m_Faction.get() : CNullFaction::GetInstance();
}

void CIdeologyGroup::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_FACTION)
  {
    m_Faction = std::make_unique<CFaction>(this);
    reader.ReadObject(*m_Faction);
    // Modifiers may carry a value per faction from here on (read after this group).
    const CString name = CString("suseptibility_") + m_Faction->GetTag();
    // The count before registering serves as the new definition's index: with 40 definitions, 0 to
    // 39, it becomes 40. Nothing may be registered between this line and the next.
    const int32_t index = CModifierDefinition::GetCount();
    CModifierDefinition::Register(new CModifierDefinition(GetDynamicToken(name, false), index, name, true, true, false));
    m_Faction->SetSusceptibilityModifierIndex(index);
  }
  else if (key == KEYWORD_POSITION)
    reader.ReadFixedPointPair(m_Position);
  else
  {
    int32_t unnumbered = 0;
    int32_t& counter = m_Counter != nullptr ? *m_Counter : unnumbered;
    m_NewIdeologies.push_back(std::make_unique<CIdeology>(reader.GetKeyToken().GetString(), counter++, this));
    reader.ReadObject(*m_NewIdeologies.back());
    // The plain pointer stays good after TakeIdeologies, as moving a unique_ptr hands over the
    // object without relocating it.
    m_Ideologies.Append(m_NewIdeologies.back().get());
  }
}

CNullIdeologyGroup::CNullIdeologyGroup() : CIdeologyGroup("noIdeologygroup", 0, false) {}

CNullIdeologyGroup* CNullIdeologyGroup::GetInstance()
{
  static CNullIdeologyGroup instance;
  return &instance;
}

CIdeologyDataBase* CIdeologyDataBase::GetInstance()
{
  if (g_IdeologyDataBase == nullptr)
    g_IdeologyDataBase = new CIdeologyDataBase;
  return g_IdeologyDataBase;
}

void CIdeologyDataBase::DestroyInstance()
{
  delete g_IdeologyDataBase;
  g_IdeologyDataBase = nullptr;
}

CIdeologyDataBase::CIdeologyDataBase() : m_Ideologies(CNullIdeology::GetInstance()) { Clear(); }

// Puts the null group at place 0, so that Load can number the others by the list's size. Freeing
// the owned groups ends the life of every group read before, which is why the list and both
// shortcuts are pointed at the null group again.
void CIdeologyDataBase::Clear()
{
  m_Ideologies.Clear();
  m_Groups.assign(1, CNullIdeologyGroup::GetInstance());
  m_OwnedGroups.clear();
  m_Allies = m_Comintern = CNullIdeologyGroup::GetInstance();
}

void CIdeologyDataBase::Load(std::unique_ptr<ScriptReader> reader)
{
  Clear();
  // Starts at 1 because 0 is the null ideology's, and runs on across groups: with three ideologies
  // in the first group and two in the second, they get 1 to 3 and 4 to 5.
  int32_t ideologyCounter = 1;
  ReadFileMembers(*reader, [this, &ideologyCounter](ScriptReader& in, const ScriptToken& keyToken)
  {
    auto group = std::make_unique<CIdeologyGroup>(keyToken.GetString(), static_cast<int32_t>(m_Groups.size()));
    if (group->GetKey() == "allies")
      m_Allies = group.get();
    else if (group->GetKey() == "comintern")
      m_Comintern = group.get();
    group->SetIdeologyCounter(&ideologyCounter);
    in.ReadObject(*group);
    // The counter is a local of Load, so the group must not keep its address.
    group->SetIdeologyCounter(nullptr);
    m_Groups.push_back(group.get());
    for (std::unique_ptr<CIdeology>& ideology : group->TakeIdeologies())
      m_Ideologies.Add(std::move(ideology));
    m_OwnedGroups.push_back(std::move(group));
  });
  m_Ideologies.WriteDumpLines("Ideology", [](const CIdeology& ideology)
  {
    return CString(" name = ") + ideology.GetLocalisedName() + " group = " + ideology.GetGroup()->GetName();
  });
  // The susceptibility keys were made after the first factions' modifiers.
  for (const CIdeologyGroup* group : m_Groups)
    group->GetFaction()->GetFactionModifier().Resize();
}

CIdeologyGroup* CIdeologyDataBase::GetIdeologyGroup(const CString& key) const
{
  for (CIdeologyGroup* group : m_Groups)
    if (group->GetKey() == key)
      return group;
  return nullptr;
}

CFaction* CIdeologyDataBase::GetFactionByKey(const CString& key) const
{
  // A group without a faction answers with the null faction, whose tag is then compared too; a
  // match there gives the same result as no match at all.
  for (const CIdeologyGroup* group : m_Groups)
    if (group->GetFaction()->GetTag() == key)
      return group->GetFaction();
  return CNullFaction::GetInstance();
}
