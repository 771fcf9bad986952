// The rebel types' members and their choice of a province (politics/rebeltype.h), with the game state, as the
// politics folder sees neither the scripts' conditions nor the provinces.
#include "politics/rebeltype.h"

#include "events/eventscope.h"
#include "events/meantimetohappen.h"
#include "politics/rebelfaction.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"

void CRebelType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_SPAWN_CHANCE:
  {
    auto chance = std::make_shared<CMeanTimeToHappen>();
    reader.ReadObject(*chance);
    m_SpawnChance = std::move(chance);
    return;
  }
  case KEYWORD_INDEPENDENCE: m_Independence = reader.GetValueToken().GetType() != KEYWORD_NONE; return;
  default: reader.SkipValue(); return;
  }
}

void CRebelTypeDataBase::Load(ScriptReader& reader)
{
  Clear();
  ReadFileMembers(reader, [this](ScriptReader& in, const ScriptToken& key)
  {
    if (GetRebelType(key.GetString()) != nullptr)
    {
      in.SkipBlockTokens();
      return;
    }
    CRebelType* type = AddRebelType(key.GetString());
    ReadBlockMembers(in, [type](ScriptReader& block, const ScriptToken& member) { type->ReadMember(block, member.GetType()); });
  });
}

CRebelType* CRebelTypeDataBase::SelectRebelType(const CProvince& province) const
{
  if (IsRebelTag(province.GetOwner()))
    if (const CRebelFaction* faction = CCurrentGameState::GetInstance()->FindRebelFactionOfProvince(province.GetId()))
      if (faction->GetType() != nullptr)
        return faction->GetType();
  CEventScope scope(0);
  scope.country = province.GetController();
  scope.province = province.GetId();
  CRebelType* chosen = nullptr;
  CFixedPoint best;
  for (const std::unique_ptr<CRebelType>& type : m_Types)
  {
    if (type->HasIndependence() && type->ChooseIndependenceTag(province).IsNull())
      continue;
    const CFixedPoint chance = type->GetSpawnChance() != nullptr ? type->GetSpawnChance()->Evaluate(scope) : CFixedPoint();
    if (chance > best)
    {
      best = chance;
      chosen = type.get();
    }
  }
  return chosen;
}
