#include "combat/bombing.h"

#include "script/keywords.h"

void CBombing::CreateCombatants()
{
  m_Attacker = std::make_unique<CBombingSide>(this, true);
  m_Defender = std::make_unique<CBombingSide>(this, false);
}

void CBombing::Detach()
{
  RemoveFromUnits();
  CCombat::Detach();
}

bool CBombing::HourlyUpdate()
{
  SetDuration(GetDuration() + 1);
  SetDay(0);
  return true;
}

int32_t CGroundBombing::GetTypeToken() const { return KEYWORD_GROUND_BOMBING; }
int32_t CLandBombing::GetTypeToken() const { return KEYWORD_LAND_BOMBING; }
int32_t CNavalBombing::GetTypeToken() const { return KEYWORD_NAVAL_BOMBING; }
