/*
 * Loads national ideas and their groups in a single pass, in which costs, conditions and modifier
 * values are read together. The database is created on first use and hands its null group and null
 * idea to the table, which Load then fills. Groups can carry flags, and GetTitleGroup searches the
 * loaded groups for one of them.
 */
#include "politics/nationalidea.h"

#include "script/keywords.h"
#include "text/localisedtext.h"

namespace
{
CNIdeaDataBase* g_NIdeaDataBase = nullptr;

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }
} // namespace

CNIdea::CNIdea(const CNIdeaGroup& group, const CString& key, int32_t index) : CPoliticsChoice(&group, key, index) {}

// The cast holds because the constructor accepts a CNIdeaGroup and passes that as the choice's
// group.
const CNIdeaGroup& CNIdea::GetGroup() const { return static_cast<const CNIdeaGroup&>(*GetChoiceGroup()); }

CString CNIdea::GetLocalisedName() const { return Localised(GetKey()); }

CString CNIdea::GetNameForSuffix(const CString& suffix) const
{
  const CString variant = GetKey() + "_" + suffix;
  const CString text = Localised(variant);
  // Getting the key itself back means there is no text for the variant: with the suffix "x", a key
  // "abc" tries "abc_x" and then falls back to the name of "abc".
  return text != variant ? text : GetLocalisedName();
}

CString CNIdea::GetDescription() const { return Localised(GetKey() + "_desc"); }

void CNIdea::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_COST: ReadCost(reader); return;
  case KEYWORD_ALLOW: GetAllow().Read(reader); return;
  default: CModifier::ReadMember(reader, key); return;
  }
}

// The null group's key is singled out so that its name stays empty and no text is looked up for
// it.
CNIdeaGroup::CNIdeaGroup(const CString& key, int32_t index)
    : CPoliticsGroup(key, key == CString("noNIdeagroup") ? CString() : Localised(key), index)
{
}

// The result tells the caller whether the key was a flag; on false nothing has been read, so the
// key is still the caller's to handle.
bool CNIdeaGroup::ReadFlag(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_CHANGEABLE: reader.ReadBool(m_Changeable); return true;
  case KEYWORD_TITLE: reader.ReadBool(m_Title); return true;
  default: return false;
  }
}

CNullNIdeaGroup::CNullNIdeaGroup() : CNIdeaGroup("noNIdeagroup", 0) {}

CNullNIdeaGroup* CNullNIdeaGroup::GetInstance()
{
  static CNullNIdeaGroup instance;
  return &instance;
}

// Fetching the group through GetInstance constructs it before the null idea that refers to it.
CNullNIdea::CNullNIdea() : CNIdea(*CNullNIdeaGroup::GetInstance(), "noNIdea", 0) {}

CNullNIdea* CNullNIdea::GetInstance()
{
  static CNullNIdea instance;
  return &instance;
}

CNIdeaDataBase::CNIdeaDataBase() : m_Table(CNullNIdeaGroup::GetInstance(), CNullNIdea::GetInstance()) {}

CNIdeaDataBase* CNIdeaDataBase::GetInstance()
{
  if (g_NIdeaDataBase == nullptr)
    g_NIdeaDataBase = new CNIdeaDataBase;
  return g_NIdeaDataBase;
}

// The pointer is reset so that the next GetInstance builds a new, empty database instead of
// returning the deleted one.
void CNIdeaDataBase::DestroyInstance()
{
  delete g_NIdeaDataBase;
  g_NIdeaDataBase = nullptr;
}

void CNIdeaDataBase::Load(std::unique_ptr<ScriptReader> reader)
{
  m_Table.Load(*reader);
  m_Table.WriteDumpLines("Idea");
}

// If several groups are marked as title, the first in table order wins; the result is null when
// none is, so callers must check it.
const CNIdeaGroup* CNIdeaDataBase::GetTitleGroup() const
{
  for (const CNIdeaGroup* group : m_Table.GetGroups())
    if (group->IsTitle())
      return group;
  return nullptr;
}
