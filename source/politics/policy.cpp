/*
 * Builds the government policies in two passes over the same data. Load must come first: it fills
 * the table with groups and policies and their plain and modifier values. ReadConditions then
 * walks the existing policies again through ReadConditionMember, which fills in the conditions.
 * Texts are looked up by key through one helper, and the database itself is made on first use and
 * lives until DestroyInstance.
 */
#include "politics/policy.h"

#include "script/keywords.h"
#include "text/localisedtext.h"

namespace
{
CPolicyDataBase* g_PolicyDataBase = nullptr;

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The text of "<key>_<suffix>" when it is localised, else the fallback.
CString SuffixVariant(const CString& key, const CString& suffix, const CString& fallback)
{
  const CString variant = key + "_" + suffix;
  const CString text = Localised(variant);
  // A text equal to its own key counts as not localised. For the key "draft" and the suffix "x",
  // "draft_x" is looked up, and the fallback is used if "draft_x" itself comes back.
  return text != variant ? text : fallback;
}
} // namespace

CPolicy::CPolicy(const CPolicyGroup& group, const CString& key, int32_t index) : CPoliticsChoice(&group, key, index) {}

// The cast holds because the constructor accepts only a CPolicyGroup as the group.
const CPolicyGroup& CPolicy::GetGroup() const { return static_cast<const CPolicyGroup&>(*GetChoiceGroup()); }

CString CPolicy::GetLocalisedName() const { return Localised(GetKey()); }

CString CPolicy::GetNameForSuffix(const CString& suffix) const
{
  return SuffixVariant(GetKey(), suffix, GetLocalisedName());
}

CString CPolicy::GetDescription() const { return Localised(GetKey() + "_desc"); }

// True means that the key is a plain one, even if its value could not be read; otherwise the
// callers would go on to treat it as a modifier key.
bool CPolicy::ReadPlainMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_WIKIPAGE: ReadWikiPage(reader); return true;
  case KEYWORD_COST: ReadCost(reader); return true;
  case KEYWORD_PICTURE: reader.ReadString(m_Picture); return true;
  case KEYWORD_MINUPKEEP: reader.ReadFixedPoint(m_MinUpkeep); return true;
  case KEYWORD_MAXUPKEEP: reader.ReadFixedPoint(m_MaxUpkeep); return true;
  default: return false;
  }
}

void CPolicy::ReadMember(ScriptReader& reader, int32_t key)
{
  // The condition waits for the second pass; a block left unread is passed over whole.
  if (key != KEYWORD_ALLOW && !ReadPlainMember(reader, key))
    CModifier::ReadMember(reader, key);
}

void CPolicy::ReadConditionMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_ALLOW)
    GetAllow().Read(reader);
  else if (!ReadPlainMember(reader, key))
  {
    // The first pass has the values: read into nothing, so none is added twice.
    CModifier ignored;
    ignored.ReadMember(reader, key);
  }
}

// The name is looked up once, when the group is made, whereas a policy looks its name up at each
// call.
CPolicyGroup::CPolicyGroup(const CString& key, int32_t index)
    : CPoliticsGroup(key, key == CString("noPolicygroup") ? CString() : Localised(key), index)
{
}

CString CPolicyGroup::GetNameForSuffix(const CString& suffix) const
{
  return SuffixVariant(GetKey(), suffix, GetName());
}

CNullPolicyGroup::CNullPolicyGroup() : CPolicyGroup("noPolicygroup", 0) {}

CNullPolicyGroup* CNullPolicyGroup::GetInstance()
{
  static CNullPolicyGroup instance;
  return &instance;
}

// Asking for the null group here completes it before the null policy that refers to it, and so it
// is also destroyed after that policy.
CNullPolicy::CNullPolicy() : CPolicy(*CNullPolicyGroup::GetInstance(), "noPolicy", 0) {}

CNullPolicy* CNullPolicy::GetInstance()
{
  static CNullPolicy instance;
  return &instance;
}

CPolicyDataBase::CPolicyDataBase() : m_Table(CNullPolicyGroup::GetInstance(), CNullPolicy::GetInstance()) {}

CPolicyDataBase* CPolicyDataBase::GetInstance()
{
  if (g_PolicyDataBase == nullptr)
    g_PolicyDataBase = new CPolicyDataBase;
  return g_PolicyDataBase;
}

void CPolicyDataBase::DestroyInstance()
{
  delete g_PolicyDataBase;
  // Without the reset, GetInstance would hand out the deleted database; with it, the next call
  // makes a new one holding just the null entries.
  g_PolicyDataBase = nullptr;
}

void CPolicyDataBase::Load(std::unique_ptr<ScriptReader> reader)
{
  m_Table.Load(*reader);
  m_Table.WriteDumpLines("Gov Policy");
}

void CPolicyDataBase::ReadConditions(std::unique_ptr<ScriptReader> reader)
{
  m_Table.ReadAgain(*reader, [](CPolicy& policy, ScriptReader& in, int32_t key) { policy.ReadConditionMember(in, key); });
}
