#include "economy/construction.h"

#include "economy/building.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

namespace
{
constexpr int32_t KINDS[] = {KEYWORD_BUILDING_CONSTRUCTION, KEYWORD_MILITARY_CONSTRUCTION, KEYWORD_CONVOY_CONSTRUCTION,
                             KEYWORD_ECONOMY_BUILDING_CONSTRUCTION};
} // namespace

int32_t CConstruction::BuildingKeyword() { return KEYWORD_BUILDING_CONSTRUCTION; }

int32_t CConstruction::MilitaryKeyword() { return KEYWORD_MILITARY_CONSTRUCTION; }

bool CConstruction::IsConstructionKeyword(int32_t keyword)
{
  for (const int32_t kind : KINDS)
    if (kind == keyword)
      return true;
  return false;
}

std::unique_ptr<CConstruction> CConstruction::Create(int32_t keyword)
{
  if (!IsConstructionKeyword(keyword))
    return nullptr;
  auto construction = std::make_unique<CConstruction>(nullptr, 0, 0);
  construction->SetKeyword(keyword);
  return construction;
}

void CConstruction::Advance(CFixedPoint fraction)
{
  if (m_Cost == CFixedPoint())
  {
    m_Progress += CFixedPoint::One();
    m_Status = CFixedPoint::One();
    return;
  }
  m_Progress += fraction;
  if (fraction >= CFixedPoint::One())
    m_Status = CFixedPoint::One();
  else if (fraction > CFixedPoint() && m_Cost > CFixedPoint())
    m_Status = fraction;
  else
    m_Status = CFixedPoint();
}

bool CConstruction::CountOff()
{
  m_Progress -= m_Duration;
  --m_Size;
  return m_Size < 1;
}

CTorDate CConstruction::GetEstimatedCompletionDate(const CTorDate& today) const
{
  const int64_t rate = m_Progress != CFixedPoint() ? m_Status.GetRaw() : 1000;
  if (rate == 0)
    return CTorDate::FromText("---");
  const int64_t left = (int64_t{m_Duration.GetRaw()} - m_Progress.GetRaw()) * 1000 / rate;
  const int64_t days = left / 1000 + (left % 1000 > 0 ? 1 : 0);
  const int64_t hour = int64_t{today.GetHours()} + days * 24;
  const int64_t sinceEpoch = hour - CTorDate::EPOCH_HOURS;
  const int64_t hourOfDay = (sinceEpoch % 24 + 24) % 24;
  return CTorDate::FromHours(static_cast<int32_t>(hour - hourOfDay));
}

CString CConstruction::GetEstimatedCompletionText(const CTorDate& today) const
{
  const int64_t rate = m_Progress != CFixedPoint() ? m_Status.GetRaw() : 1000;
  if (rate == 0)
    return CString("---");
  return GetEstimatedCompletionDate(today).ToDisplayText(false, false);
}

void CConstruction::WriteMembers(ScriptWriter& writer) const
{
  if (!m_MadeId.IsNull())
    writer.WriteMember(KEYWORD_ID, m_MadeId);
  writer.WriteMember(KEYWORD_SIZE, m_Size);
  writer.WriteMember(KEYWORD_COST, m_Cost);
  writer.WriteMember(KEYWORD_DURATION, m_Duration);
  writer.WriteMember(KEYWORD_PROGRESS, m_Progress);
  writer.WriteMember(KEYWORD_STATUS, m_Status);
  if (m_Building != nullptr)
    writer.WriteMember(KEYWORD_BUILDING, m_Building->GetKey());
  writer.WriteMember(KEYWORD_PROVINCE, m_Province);
}

void CConstruction::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ID: reader.ReadId(m_MadeId); return;
  case KEYWORD_BUILDING: CBuildingDataBase::GetInstance()->ReadBuilding(reader, m_Building); return;
  case KEYWORD_PROVINCE:
  {
    const CGameState* state = CCurrentGameState::GetExisting();
    const int32_t last = state != nullptr ? state->GetProvinceCount() - 1 : 0;
    reader.ReadInt(m_Province, 0, last > 0 ? last : 0);
    return;
  }
  case KEYWORD_SIZE: reader.ReadInt(m_Size, 0, INT32_MAX); return;
  case KEYWORD_COST: reader.ReadFixedPoint(m_Cost); return;
  case KEYWORD_DURATION: reader.ReadFixedPoint(m_Duration); return;
  case KEYWORD_PROGRESS: reader.ReadFixedPoint(m_Progress); return;
  case KEYWORD_STATUS: reader.ReadFixedPoint(m_Status); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}
