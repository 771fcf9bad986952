// Wars made as a declaration makes them: the game state's active wars own them, and the statuses of the pair
// point at them.
#pragma once

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/war.h"
#include "state/currentgamestate.h"

// The war the two fight each other in; a new one, the first the attacker, when they fight none.
inline CWar* StartWar(const CCountryTag& attacker, const CCountryTag& defender)
{
  if (CWar* war = attacker.GetCountry()->GetRelation(defender).GetWar())
    return war;
  auto* war = new CWar(CString(attacker.GetTag()) + " against " + defender.GetTag());
  CCurrentGameState::GetInstance()->GetActiveWars().Append(war);
  war->AddAttacker(attacker);
  war->AddDefender(defender);
  return war;
}

// The war the two fight each other in ends, deleted with every pair it holds at war; nothing when there is none.
inline void EndWar(const CCountryTag& a, const CCountryTag& b)
{
  CWar* war = a.GetCountry()->GetRelation(b).GetWar();
  if (war == nullptr)
    return;
  CCurrentGameState::GetInstance()->GetActiveWars().Remove(war);
  delete war;
}

// Every active war ends (a fixture's fresh start).
inline void EndEveryWar()
{
  CList<CWar*>& wars = CCurrentGameState::GetInstance()->GetActiveWars();
  while (!wars.IsEmpty())
  {
    CWar* war = wars.GetHeadData();
    wars.Remove(war);
    delete war;
  }
}

// StartWar or EndWar, for the tables of cases with and without a war.
inline void SetWarBetween(const CCountryTag& a, const CCountryTag& b, bool war)
{
  if (war)
    StartWar(a, b);
  else
    EndWar(a, b);
}
