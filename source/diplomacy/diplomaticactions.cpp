/*
 * Turns keywords into diplomatic actions and gives the placeholder kind its behaviour. The keyword
 * test and the factory's switch must agree, because callers use the test to learn whether the
 * factory will give a new object they own or the shared null action. Placeholders take their level
 * from one replaceable function shared by all of them, and the rest of their behaviour from their
 * keyword.
 */
#include "diplomacy/diplomaticactions.h"

#include "core/string.h"
#include "country/country.h"
#include "diplomacy/allianceaction.h"
#include "diplomacy/debtaction.h"
#include "diplomacy/diplomacydialogs.h"
#include "diplomacy/embargoaction.h"
#include "diplomacy/factionaction.h"
#include "diplomacy/guaranteeaction.h"
#include "diplomacy/influenceaction.h"
#include "diplomacy/licenceaction.h"
#include "diplomacy/militaryaccessaction.h"
#include "diplomacy/napaction.h"
#include "diplomacy/negotiationaction.h"
#include "diplomacy/recognitionaction.h"
#include "diplomacy/sharetechnologyaction.h"
#include "ingame/ingameidler.h"
#include "script/keywords.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace
{
// A local static is built on first use, so the setter can be called during start-up whatever the
// order of static initialisation.
std::function<int32_t(const CDiplomaticAction&)>& Availability()
{
  static std::function<int32_t(const CDiplomaticAction&)> availability;
  return availability;
}

// Every keyword a kind is saved under.
constexpr int32_t KIND_KEYWORDS[] = {
    KEYWORD_RECOGNITION,    KEYWORD_ALLIANCEACTION, KEYWORD_GUARANTEEACTION,    KEYWORD_INFLUENCE,
    KEYWORD_MILACCESS,      KEYWORD_OFFERMILACCESS, KEYWORD_CALLACTION,         KEYWORD_NAP,
    KEYWORD_EMBARGO_ACTION, KEYWORD_FACTION_ACTION, KEYWORD_LICENCE_TECHNOLOGY, KEYWORD_DEBTACTION_ACTION,
    KEYWORD_NEGOTIATIONS,   KEYWORD_DECLAREWAR,     KEYWORD_INFLUENCE_LEADERS,  KEYWORD_SEND_EXPEDITION,
    KEYWORD_PEACE_ACTION,   KEYWORD_SHARE_TECHNOLOGY,
};
} // namespace

// Existing placeholders follow the new function too, since each looks it up when asked for its
// level.
void SetDiplomaticActionAvailability(std::function<int32_t(const CDiplomaticAction&)> availability)
{
  Availability() = std::move(availability);
}

bool IsDiplomaticActionKeyword(int32_t keyword)
{
  // The two limited wars are variants of the declaration of war and stand outside the table, so
  // they are tested by name.
  return keyword == KEYWORD_LIMITED_WAR || keyword == KEYWORD_LIMITED_DEFENSIVE_WAR ||
         std::find(std::begin(KIND_KEYWORDS), std::end(KIND_KEYWORDS), keyword) != std::end(KIND_KEYWORDS);
}

// The caller owns the result unless it is the shared null action. A new kind needs its keyword in
// KIND_KEYWORDS as well as a case here: without the table entry, CreateDiplomaticAction and the
// command's ReadMember refuse it.
CDiplomaticAction* DiplomaticActionFactory(int32_t keyword)
{
  switch (keyword)
  {
  case KEYWORD_DECLAREWAR: return new CDeclareWarAction();
  case KEYWORD_LIMITED_WAR:
  {
    auto* war = new CDeclareWarAction();
    // A new action starts with value true, so this variant has to clear it.
    war->SetValue(false);
    return war;
  }
  case KEYWORD_LIMITED_DEFENSIVE_WAR:
  {
    auto* war = new CDeclareWarAction();
    war->SetLimitedDefensive(true);
    war->SetValue(true);
    return war;
  }
  case KEYWORD_CALLACTION: return new CCallAllyAction();
  case KEYWORD_PEACE_ACTION: return new CPeaceAction();
  case KEYWORD_SEND_EXPEDITION: return new CSendExpeditionaryForceAction();
  case KEYWORD_ALLIANCEACTION: return new CAllianceAction();
  case KEYWORD_GUARANTEEACTION: return new CGuaranteeAction();
  case KEYWORD_NAP: return new CNapAction();
  case KEYWORD_RECOGNITION: return new CRecognitionAction();
  case KEYWORD_MILACCESS: return new CMilitaryAccessAction();
  case KEYWORD_OFFERMILACCESS: return new COfferMilitaryAccessAction();
  case KEYWORD_EMBARGO_ACTION: return new CEmbargoAction();
  case KEYWORD_DEBTACTION_ACTION: return new CDebtAction();
  case KEYWORD_FACTION_ACTION: return new CFactionAction();
  case KEYWORD_INFLUENCE: return new CInfluenceNation();
  case KEYWORD_INFLUENCE_LEADERS: return new CInfluenceAllianceLeader();
  case KEYWORD_SHARE_TECHNOLOGY: return new CShareTechnologyAction();
  case KEYWORD_LICENCE_TECHNOLOGY: return new CLicenceTechnologyAction();
  case KEYWORD_NEGOTIATIONS: return new CNegotiationAction();
  default:
    // A keyword that is in the table but has no case above becomes a placeholder, which keeps the
    // keyword and the base members.
    if (IsDiplomaticActionKeyword(keyword))
      return new CPlaceholderDiplomaticAction(keyword);
    return &CNullDiplomaticAction::GetShared();
  }
}

std::unique_ptr<CDiplomaticAction> CreateDiplomaticAction(const CCountry& actor, int32_t keyword,
                                                          const CCountryTag& recipient, bool value)
{
  // Must come before the factory call: for an unknown keyword the unique_ptr would otherwise take
  // the shared null action and delete a static object.
  if (!IsDiplomaticActionKeyword(keyword))
    return nullptr;
  std::unique_ptr<CDiplomaticAction> action(DiplomaticActionFactory(keyword));
  action->SetActor(actor.GetCountryTag());
  action->SetRecipient(recipient);
  // Replaces the value the factory chose: "limited_war" asked for with true ends up with true.
  action->SetValue(value);
  return action;
}

int32_t CPlaceholderDiplomaticAction::IsAllowed(CString* reason) const
{
  // With no function set the level is 0, so a command carrying the placeholder is invalid. The
  // reason is left untouched.
  return Availability() ? Availability()(*this) : 0;
}

bool CPlaceholderDiplomaticAction::RequiresAnswer() const
{
  // Run reads this to decide whether a proposal is kept open; without an open proposal a posted
  // answer is invalid.
  switch (GetKindKeyword())
  {
  case KEYWORD_NEGOTIATIONS: return true;
  default: return false;
  }
}

CString CPlaceholderDiplomaticAction::GetShortName() const
{
  switch (GetKindKeyword())
  {
  // GetTitle appends to this stem, giving the key "NEGOTIATIONTITLE".
  case KEYWORD_NEGOTIATIONS: return CString("NEGOTIATION");
  default: return CString();
  }
}

void CPlaceholderDiplomaticAction::AskRecipient(CInGameIdler* idler)
{
  if (idler == nullptr || GetType() != PROPOSE || !RequiresAnswer())
    return;
  if (std::unique_ptr<CDiplomacyDialog> dialog = CreateRequestDialog(idler, *this))
  {
    // Read before the call, because the order in which arguments are evaluated is not fixed and
    // the move may empty the pointer first.
    const int32_t code = dialog->GetCode();
    idler->QueueRequestDialog(std::move(dialog), code, GetActor());
  }
}

std::unique_ptr<CDiplomaticAction> CPlaceholderDiplomaticAction::Clone() const
{
  // The keyword is known only at run time, so it is handed to the constructor; CopyTo then fills
  // in the base members.
  auto clone = std::make_unique<CPlaceholderDiplomaticAction>(GetKeyword());
  CopyTo(*clone);
  return clone;
}
