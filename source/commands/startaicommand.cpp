/*
 * Passes a country's tag to the other machines as a command and, when it is carried out, has the
 * game state give that country to the AI. HandCountriesToAI is the batch entry: it posts the
 * commands, and the change itself waits until each one is executed.
 */
#include "commands/startaicommand.h"

#include "commands/commandshape.h"
#include "net/session.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"

CStartAICommand::CStartAICommand() : CStartAICommand(CCountryTag()) {}

CStartAICommand::CStartAICommand(const CCountryTag& country) : CCommand(KEYWORD_AI_WILL_DO, false, 0, 0), m_Country(country)
{
}

int32_t CStartAICommand::GetType() const { return KEYWORD_AI_WILL_DO; }

bool CStartAICommand::IsValid() const
{
  // Index 0 is the default tag the prototype holds, so a command whose country was never read is
  // refused here.
  return m_Country.GetIndex() != 0 && m_Country.GetCountry() != nullptr && CCurrentGameState::GetExisting() != nullptr &&
         IsSentForCountry(*this, m_Country);
}

void CStartAICommand::Execute()
{
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    state->GiveCountryToAI(m_Country);
}

void CStartAICommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Country);
}

void CStartAICommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_COUNTRY)
    ReadCountryMember(reader, m_Country);
  else
    CCommand::ReadMember(reader, key);
}

void HandCountriesToAI(CSession& session, std::vector<CCountryTag>& countries)
{
  for (const CCountryTag& country : countries)
    session.PostCommand(std::make_unique<CStartAICommand>(country));
  // Emptying the list keeps a second call from posting the same countries again.
  countries.clear();
}
