/*
 * Carries a picked event option as a command that can be copied, written, read, tested and run.
 * Execute takes the waiting pick, sends the message with the event's texts, then restarts the
 * scope's draws and runs the option. IsValid looks for the same waiting pick that Execute removes,
 * so it is a test for the time before execution. The scope is held by value and made its own root,
 * because a plain scope copy points back at the scope it came from.
 */
#include "events/eventcommands.h"

#include "country/country.h"
#include "events/event.h"
#include "events/eventmanager.h"
#include "events/eventtext.h"
#include "messages/messagehandler.h"
#include "messages/messagevalue.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

#include <string>

namespace
{
const ScriptToken NEWLINE(TOKEN_NEWLINE, "\n");
const CString NO_OWNER("---");
} // namespace

CSelectEventOptionCommand::CSelectEventOptionCommand()
    : CCommand(KEYWORD_SELECT_EVENT_OPTION, false, 0, 0), m_Scope(0)
{
}

CSelectEventOptionCommand::CSelectEventOptionCommand(const CEvent* event, const CEventScope& scope, int32_t option)
    : CCommand(KEYWORD_SELECT_EVENT_OPTION, false, 0, 0), m_Event(event), m_Option(option), m_Scope(scope)
{
  // Copying the scope links it to the root of the caller's scope, which may be gone by the time
  // the command runs.
  m_Scope.MakeOwnRoot();
}

CSelectEventOptionCommand::CSelectEventOptionCommand(const CSelectEventOptionCommand& other)
    : CCommand(other), m_Event(other.m_Event), m_Option(other.m_Option), m_Scope(other.m_Scope)
{
  // The copied scope points at the root of the other command's scope; without this step a clone
  // would depend on the command it was made from.
  m_Scope.MakeOwnRoot();
}

int32_t CSelectEventOptionCommand::GetType() const { return KEYWORD_SELECT_EVENT_OPTION; }

std::unique_ptr<CCommand> CSelectEventOptionCommand::Clone(const CString& sourceName) const
{
  auto copy = std::make_unique<CSelectEventOptionCommand>(*this);
  copy->SetSourceName(sourceName);
  return copy;
}

bool CSelectEventOptionCommand::IsValid() const
{
  const CEvent* event = m_Event.Resolve();
  // With 3 options, 0 to 2 pass and 3 is refused. Execute does not repeat this range test.
  if (event == nullptr || m_Option < 0 || m_Option >= event->GetOptionCount())
    return false;
  const CCountryTag country = CEventManager::GetEventCountry(m_Scope);
  if (!IsSentForCountry(*this, country))
    return false;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Event id, country and seed together name a waiting pick, just as CEventManager::FireEvent
  // recorded it; a command whose seed differs finds none and is not valid.
  return state != nullptr && state->GetPendingEventPicks().Find(event->GetId().GetNumber(), country, m_Scope.seed) >= 0;
}

// Whose event it is decides first: the local player's own country gets one type whatever the event
// is like. For another country, two or more options and the major flag choose among four types, so
// a major event with one option gives MAJOREVENTHAPPENOTHER.
const char* CSelectEventOptionCommand::ChooseMessageType(const CEvent& event, const CCountryTag& country,
                                                         const CCountryTag& local)
{
  if (country.GetIndex() == local.GetIndex())
    return "EVENTHAPPENUS";
  if (event.GetOptionCount() >= 2)
    return event.IsMajor() ? "MAJOREVENTHAPPENOTHEROPTION" : "EVENTHAPPENOTHEROPTION";
  return event.IsMajor() ? "MAJOREVENTHAPPENOTHER" : "EVENTHAPPENOTHER";
}

void CSelectEventOptionCommand::Execute()
{
  const CEvent* event = m_Event.Resolve();
  if (event == nullptr)
    return;
  m_Scope.MakeOwnRoot();
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  // The key is worked out before the option runs: for a scope without a country, GetEventCountry
  // reads the province's owner, and it has to be the owner as the event found it.
  if (state != nullptr)
    state->GetPendingEventPicks().Remove(event->GetId().GetNumber(), CEventManager::GetEventCountry(m_Scope),
                                         m_Scope.seed);
  // The ministers' variables of the local player's country come first; their texts give none yet.
  TextVariableList variables;
  const CProvince* province = state != nullptr && CEventScope::IsProvinceInTable(m_Scope.province)
                                  ? state->GetProvince(m_Scope.province)
                                  : nullptr;
  // COUNTRY is the scope's country, else the province's owner, else the name of the unowned
  // province itself. With neither a country nor a province the variable is left out.
  if (m_Scope.country.IsValid())
    variables.push_back({CString("COUNTRY"), m_Scope.country.GetName()});
  else if (province != nullptr)
    variables.push_back({CString("COUNTRY"), province->GetOwner().IsValid() ? province->GetOwner().GetName()
                                                                           : province->GetName()});
  const CEventScope copy(m_Scope);
  variables.push_back({CString("EVENT"), FormatEventText(copy, event->GetTitle(), NO_OWNER)});
  variables.push_back({CString("EVENTDESC"), FormatEventText(copy, event->GetDescription(), NO_OWNER)});
  // An index without an option still sends the message, with an empty OPTION text.
  const CEventOption* option = event->GetOption(m_Option);
  variables.push_back({CString("OPTION"), option != nullptr ? FormatEventText(copy, option->GetName(), NO_OWNER)
                                                            : CString()});
  variables.push_back({CString("EVENTID"), CString(std::to_string(event->GetId().GetNumber()).c_str())});
  const CCountryTag local = state != nullptr ? state->GetLocalCountry() : CCountryTag();
  CMessageHandler& handler = CMessageHandler::Get();
  // Before the option runs, so that the texts tell of the state it found.
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(ChooseMessageType(*event, m_Scope.country, local))),
                                 variables, m_Scope.GetCountry(), nullptr, CCountryTag()));
  // The written scope holds the seed but not the random state, and a copied scope brings along
  // whatever state its source had reached. Starting again from the seed gives the option the same
  // draws on each machine.
  m_Scope.ResetRandom();
  event->ExecuteOption(m_Scope, m_Option);
}

void CSelectEventOptionCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  m_Event.Write(writer, KEYWORD_EVENT);
  writer.WriteToken(NEWLINE);
  writer.WriteMember(KEYWORD_OPTION, m_Option);
  writer.WriteMember(KEYWORD_SCOPE, m_Scope);
}

void CSelectEventOptionCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_SCOPE: reader.ReadObject(m_Scope); return;
  case KEYWORD_EVENT: m_Event.Read(reader); return;
  case KEYWORD_OPTION: reader.ReadInt(m_Option); return;
  default: CCommand::ReadMember(reader, key); return;
  }
}
