/*
 * Builds the governments from their script and answers what each one allows, along with its names,
 * titles and tooltip. Load makes a CGovernment per block, and ReadMember fills the fields that the
 * queries and texts read. Ideologies and positions are looked up by key during that reading, so
 * both databases have to be loaded before this one: a key that neither knows goes on to the
 * modifier reader.
 */
#include "politics/governmentdatabase.h"

#include "politics/governmentposition.h"
#include "politics/ideology.h"
#include "script/keywords.h"
#include "text/localisedtext.h"

#include <algorithm>

namespace
{
CGovernmentDatabase* g_GovernmentDatabase = nullptr;

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }
} // namespace

CGovernment::CGovernment(const CString& key, int32_t index) : CPoliticsChoice(nullptr, key, index) {}

bool CGovernment::AllowsIdeology(const CIdeology* ideology) const
{
  return std::find(m_AllowedIdeologies.begin(), m_AllowedIdeologies.end(), ideology) != m_AllowedIdeologies.end();
}

bool CGovernment::HasPosition(const CGovernmentPosition* position) const
{
  if (position == nullptr)
    return false;
  // A negative index turns into a huge size_t, so the one comparison with the size rejects it as
  // well as an index past the end and an empty vector.
  const auto index = static_cast<size_t>(position->GetIndex());
  return index < m_Positions.size() && m_Positions[index];
}

CString CGovernment::GetName() const { return Localised(GetKey()); }

// A missing text shows itself by coming back as the key that was asked for. The result is
// therefore either finished text or the untouched key, and callers compare it with the key they
// passed to learn whether they still have to localise it.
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
  const CString variant = VassalVariant(GetKey(), vassal);
  return variant != GetKey() ? variant : Localised(GetKey());
}

CString CGovernment::GetDescription() const { return Localised(GetKey() + "_desc"); }

CString CGovernment::GetRulerTitle(bool female, bool vassal) const
{
  CString key = GetKey() + "_ruler";
  if (female)
    key += "_female";
  // The vassal suffix goes behind the gender's, so a female vassal ruler of key "x" is looked up
  // as "x_ruler_female_vassal" and, without that text, as "x_ruler_female".
  const CString variant = VassalVariant(key, vassal);
  return variant != key ? variant : Localised(key);
}

CString CGovernment::GetElectionText(const CTorDate& lastElection, bool suspended) const
{
  if (!m_Elections || suspended)
    return Localised(CString("ELECTIONS_SUSPENDED"));
  CTorDate next = lastElection;
  next.AddMonths(m_Term);
  // The date counts the days of a month from 0, hence the 1 added for display.
  return Localised(CString("NEXT_ELECTION")) + ": " + next.GetMonthName(false).ToString(GetDisplayGrammar()) + " " +
         CString(next.GetDayOfMonth() + 1) + ", " + CString(next.GetYear());
}

CString CGovernment::GetTooltip(const CTorDate& lastElection, bool suspended) const
{
  CString text;
  // A term of 0 skips the election text even with elections switched on, as adding 0 months would
  // give the last election's date as the next.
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
    // Sized on the first position named, a "no" included, with one bit per entry of the position
    // database; the index used below is in range only if that database is complete by then.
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
}
