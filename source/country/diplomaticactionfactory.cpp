/*
 * Turns a type keyword into a newly made diplomatic action through one switch, then stamps the
 * current game date on it. The keyword also goes to each constructor, so kinds that share a class
 * can still be told apart.
 */
#include "country/diplomaticactionfactory.h"

#include "diplomacy/diplomaticactions.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"

std::unique_ptr<CDiplomaticAction> DiplomaticActionFactory(int32_t keyword)
{
  std::unique_ptr<CDiplomaticAction> action;
  switch (keyword)
  {
  case KEYWORD_DECLAREWAR: action = std::make_unique<CDeclareWarAction>(keyword); break;
  case KEYWORD_LIMITED_WAR:
    action = std::make_unique<CDeclareWarAction>(keyword);
    action->SetValue(0);
    break;
  case KEYWORD_LIMITED_DEFENSIVE_WAR:
  {
    // Held as a CDeclareWarAction until SetLimitedDefensive has been called, then moved into the
    // base pointer.
    auto war = std::make_unique<CDeclareWarAction>(keyword);
    war->SetLimitedDefensive(true);
    war->SetValue(1);
    action = std::move(war);
    break;
  }
  case KEYWORD_CALLACTION: action = std::make_unique<CCallAllyAction>(keyword); break;
  case KEYWORD_SEND_EXPEDITION: action = std::make_unique<CSendExpeditionaryForceAction>(keyword); break;
  case KEYWORD_ALLIANCEACTION:
  case KEYWORD_GUARANTEEACTION:
  case KEYWORD_MILACCESS:
  case KEYWORD_OFFERMILACCESS:
  case KEYWORD_INFLUENCE:
  case KEYWORD_NAP:
  case KEYWORD_INFLUENCE_LEADERS:
  case KEYWORD_EMBARGO_ACTION:
  case KEYWORD_FACTION_ACTION:
  case KEYWORD_LICENCE_TECHNOLOGY:
  case KEYWORD_DEBTACTION_ACTION:
  case KEYWORD_PEACE_ACTION:
  case KEYWORD_SHARE_TECHNOLOGY:
  case KEYWORD_RECOGNITION:
  case KEYWORD_NEGOTIATIONS: action = std::make_unique<CDiplomaticActionStandIn>(keyword); break;
  // Leaves at once, because SetDate below would dereference the empty pointer.
  default: return nullptr;
  }
  action->SetDate(CCurrentGameState::GetInstance()->GetCurrentDate());
  return action;
}
