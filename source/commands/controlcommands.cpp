#include "commands/controlcommands.h"

#include "commands/commandshape.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

#include <utility>

// --- Hourly tick ---

CHourlyTickCommand::CHourlyTickCommand() : CCommand(KEYWORD_DAILY_TICK, false, 0, 0) {}

CHourlyTickCommand::CHourlyTickCommand(std::vector<int32_t> values)
    : CCommand(KEYWORD_DAILY_TICK, false, 0, 0), m_Values(std::move(values))
{
}

int32_t CHourlyTickCommand::GetType() const { return KEYWORD_DAILY_TICK; }

bool CHourlyTickCommand::IsValid() const { return IsSentByClockOwner(*this); }

void CHourlyTickCommand::Execute()
{
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    state->HourlyTick(m_Values);
}

void CHourlyTickCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  if (!m_Values.empty())
    WriteIntegerList(writer, KEYWORD_VALUE, m_Values);
}

void CHourlyTickCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_VALUE)
  {
    // A second "value" replaces the first: the list is the issuer's, never two of them run together.
    m_Values.clear();
    ReadIntegerList(reader, m_Values);
  }
  else
    CCommand::ReadMember(reader, key);
}

// --- Client ping ---

CClientPingCommand::CClientPingCommand() : CCommand(KEYWORD_CLIENT_PING, false, 0, 0)
{
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    m_Date = state->GetCurrentDate();
}

CClientPingCommand::CClientPingCommand(const CTorDate& date, int32_t machineId)
    : CCommand(KEYWORD_CLIENT_PING, false, 0, 0), m_Date(date), m_MachineId(machineId)
{
}

int32_t CClientPingCommand::GetType() const { return KEYWORD_CLIENT_PING; }

bool CClientPingCommand::IsValid() const { return m_MachineId == GetSenderMachineId(); }

void CClientPingCommand::Execute()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  CPlayer& player = state->FindPlayerByMachine(m_MachineId);
  if (player.GetMachineId() == -1)
    return;
  player.SetLastPing(m_Date);
}

void CClientPingCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  writer.WriteMember(KEYWORD_DATE, m_Date.GetHours());
  writer.WriteMember(KEYWORD_MACHINEID, m_MachineId);
}

void CClientPingCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_DATE:
  {
    int32_t hours = m_Date.GetHours();
    if (reader.ReadInt(hours))
      m_Date.SetHours(hours);
    break;
  }
  case KEYWORD_MACHINEID:
    reader.ReadInt(m_MachineId);
    break;
  default:
    CCommand::ReadMember(reader, key);
    break;
  }
}

// --- Pause ---

CPauseGame::CPauseGame() : CCommand(KEYWORD_PAUSEGAME, false, 0, 0) {}

CPauseGame::CPauseGame(const CString& playerName, bool value, bool option)
    : CCommand(KEYWORD_PAUSEGAME, false, 0, 0), m_Name(playerName), m_Value(value), m_Option(option)
{
}

int32_t CPauseGame::GetType() const { return KEYWORD_PAUSEGAME; }

bool CPauseGame::MayPause(const CGameState& state, int32_t machineId)
{
  return machineId == CSession::FIRST_MACHINE_ID || state.HasPlayerOfMachine(machineId);
}

bool CPauseGame::IsValid() const { return IsSentInOwnPlayersName(*this, m_Name); }

void CPauseGame::Execute()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  if (idler == nullptr || (m_Option && idler->IsPaused()))
    return;
  idler->TogglePause(m_Value, m_Name);
}

void CPauseGame::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  writer.WriteMember(KEYWORD_NAME, m_Name);
  writer.WriteMember(KEYWORD_VALUE, m_Value);
  writer.WriteMember(KEYWORD_OPTION, m_Option);
}

void CPauseGame::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME:
    reader.ReadString(m_Name);
    break;
  case KEYWORD_VALUE:
    reader.ReadBool(m_Value);
    break;
  case KEYWORD_OPTION:
    reader.ReadBool(m_Option);
    break;
  default:
    CCommand::ReadMember(reader, key);
    break;
  }
}
