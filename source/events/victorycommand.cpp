/*
 * Carries one faction's victory conditions from the host to the other machines as a command. The
 * faction is written as its tag and looked up again on reading, so no pointer leaves the machine,
 * while the texts travel as one flat list. Once IsValid has accepted the command, Execute hands
 * both to the game state's condition manager.
 */
#include "events/victorycommand.h"

#include "commands/commandshape.h"
#include "events/victoryconditions.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

CChooseVictoryConditionsCommand::CChooseVictoryConditionsCommand()
    : CChooseVictoryConditionsCommand(nullptr, std::vector<CString>())
{
}

CChooseVictoryConditionsCommand::CChooseVictoryConditionsCommand(const CFaction* faction,
                                                                 const std::vector<CString>& texts)
    : CCommand(KEYWORD_CHOOSE_VICTORY_CONDITIONS, false, 0, 0), m_Faction(faction), m_Texts(texts)
{
}

int32_t CChooseVictoryConditionsCommand::GetType() const { return KEYWORD_CHOOSE_VICTORY_CONDITIONS; }

std::unique_ptr<CCommand> CChooseVictoryConditionsCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CChooseVictoryConditionsCommand::IsValid() const
{
  return m_Faction != nullptr && m_Faction->IsValid() && IsSentByHost(*this);
}

void CChooseVictoryConditionsCommand::Execute()
{
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    state->GetVictoryConditions().SetFactionConditions(m_Faction, m_Texts);
}

void CChooseVictoryConditionsCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  // Leaving the empty list out loses nothing: a command read from the prototype starts with no
  // texts.
  if (!m_Texts.empty())
  {
    writer.WriteKey(KEYWORD_VICTORY_CONDITIONS);
    writer.BeginBlock();
    for (const CString& text : m_Texts)
      writer.Write(text);
    writer.EndBlock();
  }
  if (m_Faction != nullptr && m_Faction->IsValid())
    writer.WriteMember(KEYWORD_FACTION, m_Faction->GetTag());
}

void CChooseVictoryConditionsCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_VICTORY_CONDITIONS:
    // Emptied first, so that a second block replaces the texts of the first instead of lengthening
    // the list of pairs.
    m_Texts.clear();
    ReadListElements(reader, [this](ScriptReader& in, int32_t)
    {
      CString text;
      if (in.ReadString(text))
        m_Texts.push_back(text);
    });
    return;
  case KEYWORD_FACTION:
  {
    CString tag;
    // A value that is no string leaves the faction as it was; on a fresh prototype that is null,
    // and IsValid then refuses the command.
    if (reader.ReadString(tag))
      m_Faction = CIdeologyDataBase::GetInstance()->GetFactionByKey(tag);
    return;
  }
  default: CCommand::ReadMember(reader, key); return;
  }
}
