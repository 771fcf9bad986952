// The unit tasks of the country AI's pass that hand units on and keep its view of its allies current: the units
// of a landless country for its faction, the pride of the fleet and the allies' objectives. What changes the game
// is posted as a command.
#include "ai/ai.h"

#include "ai/ai_local.h"
#include "ai/aiunitqueries.h"

#include "commands/disbandcommands.h"
#include "commands/hqcommands.h"
#include "country/country.h"
#include "politics/faction.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <memory>
#include <vector>

void CTorAI::RefreshUnitDestinations()
{
  // The destinations stay as the orders set them: an order's path comes only when its command has run, after the
  // pass that posted it, and the theatre agents plan on the destination meanwhile (and after a refusal, until the
  // unit's next order).
  Step("CTorAI::RefreshUnitDestinations");
}

void CTorAI::SendUnitsToFactionAllies()
{
  Step("CTorAI::SendUnitsToFactionAllies");
  const CCountry* country = GetCountry();
  const CFaction* faction = country != nullptr ? country->GetFaction() : nullptr;
  if (faction == nullptr || !faction->IsValid() || !country->HasAI())
    return;
  const CCountryTag leader = faction->GetFactionLeader();
  for (const CUnit* unit : ai::UnitsInListOrder(*country))
  {
    if (unit->GetUnitKind() == CUnit::KIND_THEATRE)
      continue;
    const CProvince* location = unit->GetLocation();
    for (const CCountryTag& member : faction->GetMembers())
    {
      const CCountry* other = member.GetCountry();
      if (member == m_Tag || other == nullptr || other->IsGovernmentInExile())
        continue;
      bool send = false;
      if (member == leader)
      {
        // An army in a fellow member's province stays for that member.
        const bool heldByFellow = unit->IsArmy() && location != nullptr && !(location->GetController() == member) &&
                                  faction->GetMembers().Contains(location->GetController());
        send = !heldByFellow;
      }
      else
        send = unit->IsArmy() && location != nullptr && location->GetController() == member;
      if (send)
        Post(std::make_unique<CSendExpeditionCommand>(unit, member));
    }
  }
}

void CTorAI::UpdatePrideOfTheFleet()
{
  Step("CTorAI::UpdatePrideOfTheFleet");
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  // Most units are no fleets: the country's fleets in list order, as the AI keeps them while the roster's
  // command version stays.
  const std::vector<const CUnit*>& navies = GetNavies(*country);
  SPassMemos& memos = *m_PassMemos;
  if (memos.prideNavy < navies.size())
  {
    const std::vector<std::unique_ptr<CSubUnit>>& ships = navies[memos.prideNavy]->GetSubUnits();
    if (memos.prideShip < ships.size() && ships[memos.prideShip]->IsPride())
      return;
  }
  memos.prideNavy = SIZE_MAX;
  int64_t best = 0;
  const CSubUnit* chosen = nullptr;
  for (size_t navy = 0; navy < navies.size(); ++navy)
  {
    const std::vector<std::unique_ptr<CSubUnit>>& ships = navies[navy]->GetSubUnits();
    for (size_t place = 0; place < ships.size(); ++place)
    {
      const std::unique_ptr<CSubUnit>& ship = ships[place];
      if (ship->IsPride())
      {
        memos.prideNavy = navy;
        memos.prideShip = place;
        return;
      }
      if (!ship->GetDefinition().CanBePride())
        continue;
      // The hull in thousandths, so that 3.5 counts 3500, and one for each level of the ship's components.
      int64_t score = ship->GetDefinition().GetHull().GetRaw();
      for (const std::unique_ptr<CSubUnit>& component : ship->GetSlotComponents())
        score += component->GetSlotLevel();
      if (score > best)
      {
        best = score;
        chosen = ship.get();
      }
    }
  }
  if (chosen != nullptr)
    Post(std::make_unique<CMakePrideCommand>(chosen));
}

void CTorAI::UpdateAlliedObjectives()
{
  Step("CTorAI::UpdateAlliedObjectives");
  m_AlliedObjectives.RemoveAll();
  const CCountry* country = GetCountry();
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (country == nullptr || state == nullptr || !country->IsAtWar())
    return;
  std::vector<CCountryTag> partners;
  const auto listed = [&partners](const CCountryTag& tag)
  {
    for (const CCountryTag& partner : partners)
      if (partner == tag)
        return true;
    return false;
  };
  if (const CFaction* faction = country->GetFaction(); faction != nullptr && faction->IsValid())
    for (const CCountryTag& member : faction->GetMembers())
      if (!(member == m_Tag) && member.GetCountry() != nullptr && member.GetCountry()->IsAtWar())
        partners.push_back(member);
  for (const CCountryTag& ally : country->GetWarAllies())
    if (!(ally == m_Tag) && !listed(ally))
      partners.push_back(ally);
  for (const CCountryTag& partner : partners)
    if (const CList<SAlliedObjectiveRequest>* requests = state->GetRequestsFrom(partner.GetIndex()))
      for (const SAlliedObjectiveRequest& request : *requests)
        m_AlliedObjectives.Append(request.provinceId);
}
