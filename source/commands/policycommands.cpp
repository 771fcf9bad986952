/*
 * Carries out a country's change of government and its acceptance of a rebel faction, and writes
 * and reads the two member types these commands need. IsValid judges the members and the sender;
 * Execute repeats the null checks it depends on, because it does not call IsValid itself. Both
 * commands end in the same Post helper, with one message type for the local player's own country
 * and another for anybody else's.
 */
#include "commands/policycommands.h"

#include "commands/commandshape.h"
#include "country/country.h"
#include "messages/messagehandler.h"
#include "politics/governmentdatabase.h"
#include "politics/rebelfaction.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// Index 0 means no country. Without that test an unset tag would equal a local country that is
// itself unset, and the player would be addressed as the one concerned.
bool IsLocal(const CCountryTag& tag)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && tag.GetIndex() != 0 && state->GetLocalCountry().GetIndex() == tag.GetIndex();
}

void Post(const char* type, const TextVariableList& variables, const CCountryTag& country)
{
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(type)), variables, country, nullptr, CCountryTag()));
}
} // namespace

// No government writes no member at all, so on reading m_Government stays null and IsValid refuses
// the command.
void WriteField(ScriptWriter& writer, int32_t key, const CGovernment* government)
{
  if (government != nullptr)
    writer.WriteMember(key, government->GetKey());
}

void ReadGovernmentMember(ScriptReader& reader, const CGovernment*& government)
{
  CString key;
  if (reader.ReadString(key))
    government = CGovernmentDatabase::GetInstance()->GetGovernment(key);
}

void WriteField(ScriptWriter& writer, int32_t key, const CEventScope& scope)
{
  writer.WriteKey(key);
  scope.Write(writer);
}

// --- CChangeFoG ---

bool CChangeFoG::IsValid() const
{
  // Without a government there is nothing to take.
  if (m_Country.GetIndex() == 0 || m_Government == nullptr || m_Country.GetCountry() == nullptr)
    return false;
  return IsSentForCountry(*this, m_Country);
}

void CChangeFoG::Execute()
{
  CCountry* country = m_Country.GetCountry();
  if (country == nullptr || m_Government == nullptr)
    return;
  // The government is set before the two recalculations, so that they work from the new one and
  // not from the one being replaced.
  country->SetGovernment(*m_Government, true);
  country->RecomputeModifiers();
  country->RecalcMaxManpower();

  TextVariableList variables = country->GetTextVariables();
  variables.push_back({CString("MESSENGER"), Localised("MESSAGE_HEAD_CHAN")});
  variables.push_back({CString("FOG"), m_Government->GetName()});
  variables.push_back({CString("COUNTRY"), m_Country.GetName()});
  Post(IsLocal(m_Country) ? "NEWFOGWE" : "NEWFOGOTHER", variables, m_Country);
}

// --- CExecuteRebelAcceptanceCommand ---

CExecuteRebelAcceptanceCommand::CExecuteRebelAcceptanceCommand(const CEventScope& scope) : m_Scope(scope)
{
  // The scope passed in may go before the command does, so the member stops depending on that
  // scope's root here.
  m_Scope.MakeOwnRoot();
}

CExecuteRebelAcceptanceCommand::CExecuteRebelAcceptanceCommand(const CExecuteRebelAcceptanceCommand& other)
    : TFieldCommand(other), m_Scope(other.m_Scope)
{
  m_Scope.MakeOwnRoot();
}

CRebelFaction* CExecuteRebelAcceptanceCommand::FindFaction() const
{
  // The registry is searched by id alone, so the id may belong to an object of another kind. The
  // cast turns that case into null, the same answer as for an unknown id.
  return dynamic_cast<CRebelFaction*>(IdRegistry::Find(m_Scope.rebelFaction));
}

bool CExecuteRebelAcceptanceCommand::IsValid() const
{
  const CCountryTag country = m_Scope.GetCountry();
  if (FindFaction() == nullptr || country.GetIndex() == 0 || country.GetCountry() == nullptr)
    return false;
  return IsSentForCountry(*this, country);
}

void CExecuteRebelAcceptanceCommand::Execute()
{
  const CRebelFaction* faction = FindFaction();
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (faction == nullptr || state == nullptr)
    return;
  const CCountryTag country = m_Scope.GetCountry();
  TextVariableList variables;
  // A tag without a country leaves the variable out; IsLocal is false for it too, so the message
  // becomes "REBELACCEPTANCEOTHER".
  if (country.GetIndex() != 0)
    variables.push_back({CString("COUNTRY"), country.GetName()});
  variables.push_back({CString("REBELS"), faction->GetName()});
  Post(IsLocal(country) ? "REBELACCEPTANCEUS" : "REBELACCEPTANCEOTHER", variables, country);
  // The tag was copied into country above, so replacing the scope with its root does not change
  // which country receives the date below.
  if (!m_Scope.IsOwnRoot())
    m_Scope = CEventScope(m_Scope.GetRoot());
  if (CCountry* accepting = country.GetIndex() != 0 ? country.GetCountry() : nullptr)
    accepting->SetLastRebelAcceptance(state->GetCurrentDate());
}
