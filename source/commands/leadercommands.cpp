#include "commands/leadercommands.h"

#include "config/defines.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/leader.h"
#include "unit/unit.h"

#include <vector>

namespace
{
CTorDate Today()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}
} // namespace

CToggleLeaderMomentumCommand::CToggleLeaderMomentumCommand()
    : CCommand(KEYWORD_TOGGLE_LEADER_MOMENTUM_COMMAND, false, 0, 0), m_Date(Today())
{
}

CToggleLeaderMomentumCommand::CToggleLeaderMomentumCommand(const CLeader* leader, bool firstTime,
                                                           const CTorDate& date)
    : CCommand(KEYWORD_TOGGLE_LEADER_MOMENTUM_COMMAND, false, 0, 0), m_Leader(leader), m_FirstTime(firstTime),
      m_Date(date)
{
}

int32_t CToggleLeaderMomentumCommand::GetType() const { return KEYWORD_TOGGLE_LEADER_MOMENTUM_COMMAND; }

std::unique_ptr<CCommand> CToggleLeaderMomentumCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CToggleLeaderMomentumCommand::IsValid() const
{
  const CLeader* leader = m_Leader.Resolve();
  return leader != nullptr && leader->IsValid() && IsSentForCountry(*this, leader->GetCountryTag());
}

void CToggleLeaderMomentumCommand::Execute()
{
  if (IsValid())
    Apply();
}

void CToggleLeaderMomentumCommand::Apply() const
{
  CLeader* leader = m_Leader.Resolve();
  if (leader == nullptr || !leader->IsValid())
    return;
  leader->ToggleMomentum(m_Date);
  CUnit* unit = leader->GetUnit();
  if (!leader->HasMomentum() || unit == nullptr)
    return;
  const int32_t days = GetDefine(DEFINE_MILITARY_MOMENTUM_EFFECT_DAYS).GetTruncated();
  unit->AddTimedModifier(CString("momentum_temporary_trait"), days);
  if (!leader->IsFirstTimeMomentum())
    return;
  leader->ClearFirstTimeMomentum();
  const CString firstTime("momentum_first_time");
  unit->AddTimedModifier(firstTime, days);
  const CProvince* province = unit->GetLocation();
  if (province == nullptr)
    return;
  // Copied first: a modifier changes no unit list, but the lists are the provinces' own.
  std::vector<CUnit*> others;
  for (CUnit* other : province->GetUnits())
    if (other != unit)
      others.push_back(other);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state != nullptr && province->GetTemplate() != nullptr)
    for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
      if (const CProvince* next = state->GetProvince(adjacency.neighbour))
        for (CUnit* other : next->GetUnits())
          others.push_back(other);
  for (CUnit* other : others)
    other->AddTimedModifier(firstTime, days);
}

void CToggleLeaderMomentumCommand::WriteMembers(ScriptWriter& writer) const
{
  if (m_Leader.Resolve() != nullptr)
    m_Leader.Write(writer, KEYWORD_LEADER);
  writer.WriteMember(KEYWORD_FIRST_TIME_MOMENTUM, m_FirstTime);
  writer.WriteMember(KEYWORD_DATE, m_Date);
  CCommand::WriteMembers(writer);
}

void CToggleLeaderMomentumCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_LEADER: m_Leader.Read(reader); return;
  case KEYWORD_FIRST_TIME_MOMENTUM: reader.ReadBool(m_FirstTime); return;
  case KEYWORD_DATE: reader.ReadDate(m_Date); return;
  default: CCommand::ReadMember(reader, key); return;
  }
}
