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

void CConstruction::WriteMembers(ScriptWriter& writer) const
{
  if (!m_MadeId.IsNull())
    writer.WriteMember(KEYWORD_ID, m_MadeId);
  if (m_Building != nullptr)
    writer.WriteMember(KEYWORD_BUILDING, m_Building->GetKey());
  writer.WriteMember(KEYWORD_PROVINCE, m_Province);
  writer.WriteMember(KEYWORD_SIZE, m_Size);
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
  default: CPersistent::ReadMember(reader, key); return;
  }
}
