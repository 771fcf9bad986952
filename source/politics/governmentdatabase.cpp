#include "politics/governmentdatabase.h"

#include "politics/governmentposition.h"
#include "politics/ideology.h"
#include "politics/politicsdatabase.h"
#include "script/keywords.h"
#include "text/localisedtext.h"

#include <algorithm>

namespace
{
CGovernmentDatabase* g_GovernmentDatabase = nullptr;

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }
} // namespace

CGovernment::CGovernment(const CString& key, int32_t index)
    : m_KeyToken(GetDynamicToken(key, false)), m_Key(key), m_Index(index)
{
}

bool CGovernment::AllowsIdeology(const CIdeology* ideology) const
{
  return std::find(m_AllowedIdeologies.begin(), m_AllowedIdeologies.end(), ideology) != m_AllowedIdeologies.end();
}

bool CGovernment::HasPosition(const CGovernmentPosition* position) const
{
  if (position == nullptr)
    return false;
  const auto index = static_cast<size_t>(position->GetIndex());
  return index < m_Positions.size() && m_Positions[index];
}

CString CGovernment::GetName() const { return Localised(m_Key); }

CString CGovernment::VassalVariant(const CString& key, bool vassal) const
{
  if (!vassal)
    return key;
  const CString variant = key + "_vassal";
  const CString text = Localised(variant);
  return text != variant ? text : key;
}

CString CGovernment::GetLocalisedName(bool vassal) const
{
  const CString variant = VassalVariant(m_Key, vassal);
  return variant != m_Key ? variant : Localised(m_Key);
}

CString CGovernment::GetDescription() const { return Localised(m_Key + "_desc"); }

CString CGovernment::GetRulerTitle(bool female, bool vassal) const
{
  CString key = m_Key + "_ruler";
  if (female)
    key += "_female";
  const CString variant = VassalVariant(key, vassal);
  return variant != key ? variant : Localised(key);
}

CString CGovernment::GetElectionText(const CTorDate& lastElection, bool suspended) const
{
  if (!m_Elections || suspended)
    return Localised(CString("ELECTIONS_SUSPENDED"));
  CTorDate next = lastElection;
  next.AddMonths(m_Term);
  return Localised(CString("NEXT_ELECTION")) + ": " + next.GetMonthName(false).ToString(GetDisplayGrammar()) + " " +
         CString(next.GetDayOfMonth() + 1) + ", " + CString(next.GetYear());
}

CString CGovernment::GetTooltip(const CTorDate& lastElection, bool suspended) const
{
  CString text;
  if (m_Term != 0)
  {
    LocalisedText term = GetText(TEXT_TAG, CString("TERM_DURATION"));
    term.SetArgument(CString("YEARS"), m_Term);
    text = term.ToString(GetDisplayGrammar()) + "\n" +
           (m_Elections ? GetElectionText(lastElection, suspended) : Localised(CString("ELECTIONS_SUSPENDED_DESC")));
  }
  else
    text = Localised(CString("TERM_FOR_LIFE")) + "\n";
  return text + CModifier::BuildFullTooltip();
}

void CGovernment::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_DURATION: m_Term = reader.GetValueToken().ToInt(); return;
  case KEYWORD_VALID_FOR_NEW_COUNTRY: m_ValidForNewCountry = reader.GetValueToken().IsType(KEYWORD_YES); return;
  case KEYWORD_ELECTION: reader.ReadBool(m_Elections); return;
  default: break;
  }
  const CString name = reader.GetKeyToken().GetString();
  const bool yes = reader.GetValueToken().IsType(KEYWORD_YES);
  if (const CIdeology* ideology = CIdeologyDataBase::GetInstance()->GetIdeology(name))
  {
    if (yes)
      m_AllowedIdeologies.push_back(ideology);
    return;
  }
  const CGovernmentPositionDataBase& positions = *CGovernmentPositionDataBase::GetInstance();
  if (const CGovernmentPosition* position = positions.GetGovernmentPosition(name))
  {
    if (m_Positions.empty())
      m_Positions.assign(static_cast<size_t>(positions.GetNumberOfGovernmentPositions()), false);
    m_Positions[static_cast<size_t>(position->GetIndex())] = yes;
    return;
  }
  CModifier::ReadMember(reader, key);
}

CNullGovernment::CNullGovernment() : CGovernment("nogovernment", 0) {}

CNullGovernment* CNullGovernment::GetInstance()
{
  static CNullGovernment instance;
  return &instance;
}

CGovernmentDatabase::CGovernmentDatabase() : m_Governments(CNullGovernment::GetInstance()) {}

CGovernmentDatabase* CGovernmentDatabase::GetInstance()
{
  if (g_GovernmentDatabase == nullptr)
    g_GovernmentDatabase = new CGovernmentDatabase;
  return g_GovernmentDatabase;
}

void CGovernmentDatabase::DestroyInstance()
{
  delete g_GovernmentDatabase;
  g_GovernmentDatabase = nullptr;
}

void CGovernmentDatabase::Load(std::unique_ptr<ScriptReader> reader)
{
  m_Governments.Load(
      std::move(reader), [](const CString& key, int32_t index) { return std::make_unique<CGovernment>(key, index); },
      "Government", [](const CGovernment& government) { return CString(" name = ") + government.GetName(); });
  // The politics index keeps one choice per key, with what the country asks of its government: the later of
  // two governments of one key, as the look-up here answers. An index made by hand is left as it is.
  if (!CGovernmentPositionDataBase::GetInstance()->FillsPoliticsIndex())
    return;
  CPoliticsDataBase& politics = *CPoliticsDataBase::GetInstance();
  for (const CGovernment* entry : m_Governments.GetEntries())
  {
    if (!entry->IsValid() || politics.FindGovernment(entry->GetKey()) != nullptr)
      continue;
    const CGovernment& government = *GetGovernment(entry->GetKey());
    auto choice = std::make_unique<CPoliticsChoice>(government.GetKey(), government.GetKeyToken());
    choice->GetModifier().Assign(government);
    // The index knows elections only with a term.
    choice->SetElectionTermMonths(government.AllowsElections() ? government.GetTermDuration() : 0);
    choice->SetValidForNewCountry(government.IsValidForNewCountry());
    for (const CIdeology* ideology : government.GetAllowedIdeologies())
      choice->AddAllowedIdeology(*ideology);
    for (const CGovernmentPosition* position : CGovernmentPositionDataBase::GetInstance()->GetGovernmentPositionList())
      choice->SetPosition(position->GetIndex(), government.HasPosition(position));
    politics.AddGovernment(std::move(choice));
  }
}
