/*
 * Builds the laws and law groups in one table from two readings of the same script text. Load
 * creates the laws and sends their keys to ReadMember; LoadDeferred sends the keys to
 * ReadDeferredMember, which fills the ideology lists and conditions of laws that must already
 * exist. The null group and null law are function statics handed to the table when the database is
 * first asked for.
 */
#include "politics/law.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "politics/ideology.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "text/localisedtext.h"

#include <algorithm>

namespace
{
CLawDataBase* g_LawDataBase = nullptr;

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }
} // namespace

CLaw::CLaw(const CLawGroup& group, const CString& key, int32_t index) : CPoliticsChoice(&group, key, index) {}

// The downcast relies on the constructor, which passes a CLawGroup to the base as the choice's
// group.
const CLawGroup& CLaw::GetGroup() const { return static_cast<const CLawGroup&>(*GetChoiceGroup()); }

// Compares pointers, not keys, so the ideology passed in must be the object held by
// CIdeologyDataBase, from which the list was filled.
bool CLaw::IsAllowedFor(const CIdeology& ideology) const
{
  return m_Ideologies.empty() || std::find(m_Ideologies.begin(), m_Ideologies.end(), &ideology) != m_Ideologies.end();
}

CString CLaw::GetLocalisedName() const { return Localised(GetKey()); }

CString CLaw::GetCountryName(const CCountryTag& tag) const
{
  const CString variant = GetKey() + "_" + tag.GetTag();
  const CString text = Localised(variant);
  // A text equal to the key asked for counts as missing. For a key "abc" and a tag "XYZ",
  // "abc_XYZ" is looked up; if that same string comes back, the plain name of "abc" is returned.
  return text != variant ? text : GetLocalisedName();
}

CString CLaw::GetDescription() const { return Localised(GetKey() + "_desc"); }

CString CLaw::GetIdeologiesText(const CCountryTag& tag) const
{
  if (m_Ideologies.empty())
    return Localised(CString("LAW_IDEOLOGIES_ALL"));
  CString text = Localised(CString("LAW_IDEOLOGIES"));
  for (const CIdeology* ideology : m_Ideologies)
    text += CString("\n") + ideology->GetPartyName(tag);
  return text;
}

void CLaw::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_WIKIPAGE: ReadWikiPage(reader); return;
  case KEYWORD_COST: ReadCost(reader); return;
  // The second pass reads them; a block left unread is passed over whole.
  case KEYWORD_IDEOLOGY:
  case KEYWORD_ALLOW: return;
  default: CModifier::ReadMember(reader, key); return;
  }
}

void CLaw::ReadDeferredMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_WIKIPAGE: ReadWikiPage(reader); return;
  case KEYWORD_COST: ReadCost(reader); return;
  case KEYWORD_IDEOLOGY:
    // Names are appended to what the list already holds, so a second deferred pass over the same
    // law would enter its ideologies twice.
    ReadListElements(reader, [this](ScriptReader& in, int32_t)
    {
      const CString name = in.GetKeyToken().GetString();
      if (const CIdeology* ideology = CIdeologyDataBase::GetInstance()->GetIdeology(name))
        m_Ideologies.push_back(ideology);
      else
        KLOG(LOG_ERROR) << "unknown Ideology '" << name << "' in file " << in.GetFileName() << " line: " << in.GetLine()
                        << std::endl;
    });
    return;
  case KEYWORD_ALLOW: GetAllow().Read(reader); return;
  default:
  {
    // The first pass has the values: read into nothing, so none is added twice.
    CModifier ignored;
    ignored.ReadMember(reader, key);
    return;
  }
  }
}

CLawGroup::CLawGroup(const CString& key, int32_t index)
    : CPoliticsGroup(key, key == CString("noLawgroup") ? CString() : Localised(key), index)
{
}

CNullLawGroup::CNullLawGroup() : CLawGroup("noLawgroup", 0) {}

CNullLawGroup* CNullLawGroup::GetInstance()
{
  static CNullLawGroup instance;
  return &instance;
}

// Asking for the null group here makes sure it is constructed before the null law that refers to
// it, whichever of the two is requested first.
CNullLaw::CNullLaw() : CLaw(*CNullLawGroup::GetInstance(), "noLaw", 0) {}

CNullLaw* CNullLaw::GetInstance()
{
  static CNullLaw instance;
  return &instance;
}

CLawDataBase::CLawDataBase() : m_Table(CNullLawGroup::GetInstance(), CNullLaw::GetInstance()) {}

CLawDataBase* CLawDataBase::GetInstance()
{
  if (g_LawDataBase == nullptr)
    g_LawDataBase = new CLawDataBase;
  return g_LawDataBase;
}

// Deleting null is harmless, so this may be called before the first GetInstance. A later
// GetInstance creates a new database that has to be loaded again.
void CLawDataBase::DestroyInstance()
{
  delete g_LawDataBase;
  g_LawDataBase = nullptr;
}

void CLawDataBase::Load(std::unique_ptr<ScriptReader> reader)
{
  m_Table.Load(*reader);
  m_Table.WriteDumpLines("Law");
}

void CLawDataBase::LoadDeferred(std::unique_ptr<ScriptReader> reader)
{
  m_Table.ReadAgain(*reader, [](CLaw& law, ScriptReader& in, int32_t key) { law.ReadDeferredMember(in, key); });
}
