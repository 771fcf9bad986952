#include "politics/law.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "politics/ideology.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "text/localisedtext.h"

namespace
{
CLawDataBase* g_LawDataBase = nullptr;

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }
} // namespace

CLaw::CLaw(const CLawGroup& group, const CString& key, int32_t index)
    : m_Group(&group), m_Key(key), m_KeyToken(GetDynamicToken(key, false)), m_Index(index)
{
}

CString CLaw::GetLocalisedName() const { return Localised(m_Key); }

CString CLaw::GetCountryName(const CCountryTag& tag) const
{
  const CString variant = m_Key + "_" + tag.GetTag();
  const CString text = Localised(variant);
  return text != variant ? text : GetLocalisedName();
}

CString CLaw::GetDescription() const { return Localised(m_Key + "_desc"); }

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
  case KEYWORD_WIKIPAGE: reader.ReadString(m_WikiPage); return;
  case KEYWORD_COST: reader.ReadFixedPoint(m_Cost); return;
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
  case KEYWORD_WIKIPAGE: reader.ReadString(m_WikiPage); return;
  case KEYWORD_COST: reader.ReadFixedPoint(m_Cost); return;
  case KEYWORD_IDEOLOGY:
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
  case KEYWORD_ALLOW: m_Allow.Read(reader); return;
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
    : m_Key(key), m_Name(key == CString("noLawgroup") ? CString() : Localised(key)), m_Index(index),
      m_KeyToken(GetDynamicToken(key, false))
{
}

CNullLawGroup::CNullLawGroup() : CLawGroup("noLawgroup", 0) {}

CNullLawGroup* CNullLawGroup::GetInstance()
{
  static CNullLawGroup instance;
  return &instance;
}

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
