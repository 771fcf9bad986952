// The country AI objects: the AI itself, its strategy, its agents and ministers, intelligence and theatres.
#include "iteratorpolicy.h"
#include "lua_ai_local.h"
#include "placeholders.h"
#include "sliderpriority.h"

#include "ai/ai.h"
#include "ai/aiagent.h"
#include "ai/aiforeignminister.h"
#include "ai/aiintel.h"
#include "ai/aiministers.h"
#include "ai/ainuclearminister.h"
#include "ai/aiproductionminister.h"
#include "ai/aiscriptqueries.h"
#include "ai/aitradequeries.h"
#include "ai/aistrategy.h"
#include "config/directorysettings.h"
#include "core/log.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/traderoute.h"
#include "events/decision.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/theatre.h"
#include "net/command.h"
#include "politics/faction.h"
#include "screens/console/console.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "technology/technology.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "wrappers_gamestate.h"

#include <luabind/copy_policy.hpp>
#include <luabind/function.hpp>

namespace kestrel_lua
{
namespace
{
// The script keeps its command: a copy goes out, through the country's session.
void PostScriptCommand(const CTorAI& ai, const CCommand* command)
{
  // A null command ends the call here, before the log lines below read its type. Nothing is posted
  // and the script gets no error.
  if (command == nullptr)
    return;
  // One test covers both lines, so with the AI category off neither the command's type nor the
  // date is fetched and turned into text.
  if (IsLogCategoryEnabled(LOG_AI))
  {
    // The entry is split in two: this line holds the command's type and the game date, the next
    // one the country's tag. Both carry the same prefix, so they can be found together.
    KLOG(LOG_AI) << "CTorAI::Post " << command->GetType() << " "
                 << CCurrentGameState::GetInstance()->GetCurrentDate().ToFileNameText() << std::endl;
    KLOG(LOG_AI) << "CTorAI::Post " << ai.GetCountryTag().GetTag() << std::endl;
  }
  // The AI passes on a clone that the script has no handle to, so Lua collecting the script's own
  // command later does not touch what was posted.
  ai.PostCommand(command->Clone(CString()));
}

// What of the amount of the goods the country would still have to cut once it gave up what its trade routes bring
// it: each route that brings less than is left is taken off; when one bringing more remains, nothing is left.
float EvaluateCancelTrades(const CTorAI& ai, float amount, int32_t goods)
{
  // With zero or less there is nothing to cut, and the value comes back as it is, negative ones
  // included. Past this point the amount can only shrink, and it stops at zero.
  if (amount <= 0.0f)
    return amount;
  const CCountry* country = ai.GetCountry();
  // Without a country there are no routes to give up, so the whole amount is still to be cut.
  if (country == nullptr)
    return amount;
  const CCountryDataBase& table = *CCountryDataBase::GetInstance();
  // Set when a route brings more than is left at that moment. The amount never grows afterwards,
  // so that route would still cover the remainder at the end, and the flag needs no reset.
  bool candidate = false;
  // Trade routes hang on the relation between two countries, so finding all of this country's
  // routes means asking its relation with each other country in the table.
  for (int32_t index = 0; index < table.GetCountryCount(); ++index)
  {
    const CCountry* other = table.GetCountry(index);
    if (other == nullptr || other == country)
      continue;
    for (const CTradeRoute* route : country->GetRelation(other->GetCountryTag()).GetTradeRoutes())
    {
      // Picks the flow that comes in. When this country is the route's From side the figure is
      // GetTradedToOf, otherwise GetTradedFromOf, so the two partners of one route read opposite
      // flows. Swapping them would count goods sent away as goods received.
      const CFixedPoint brought =
          route->GetFrom() == ai.GetCountryTag() ? route->GetTradedToOf(goods) : route->GetTradedFromOf(goods);
      // The raw value counts thousandths: a raw 1500 becomes 1.5, the scale in which the amount is
      // given.
      const float share = static_cast<float>(brought.GetRaw()) / 1000.0f;
      // Routes that bring none of these goods are passed over. A negative share must not get
      // further either, since subtracting it would raise the amount.
      if (share <= 0.0f)
        continue;
      // With an amount of 5 and routes bringing 3 and 4, the first leaves 2, then 2 is less than 4
      // and the flag is set, so the result is 0. With an amount of 10 both come off and 3 is left.
      // A route bringing exactly what is left comes off as well and leaves 0.
      if (amount >= share)
        amount -= share;
      else
        candidate = true;
    }
  }
  // The flag means the shares together exceed the amount. For a positive amount the result is thus
  // the amount less all positive shares, but not below zero, and apart from float rounding the
  // order of countries and routes does not matter.
  return amount > 0.0f && candidate ? 0.0f : amount;
}
// The trade queries, asked of the AI's own country.
CFixedPoint GetAmountTradedFrom(const CTorAI&, int32_t goods, const CCountryTag& x, const CCountryTag& y)
{
  return ai::GetAmountTradedFrom(goods, x, y);
}
// The AI's own tag is filled in here, so the script passes just the route.
bool AlreadyTradingResourceOtherWay(const CTorAI& owner, const CTradeRoute& route)
{
  return ai::AlreadyTradingResourceOtherWay(owner.GetCountryTag(), route);
}
// The AI parameter has no name because the answer depends on the route alone. It still has to be
// there: luabind passes the object as the first argument of a free function bound as a method.
bool AlreadyTradingDisabledResource(const CTorAI&, const CTradeRoute& route)
{
  return ai::AlreadyTradingDisabledResource(route);
}
bool IsTradeingAwayNeededResource(const CTorAI& owner, const CTradeRoute& route)
{
  return ai::IsTradeingAwayNeededResource(owner.GetCountryTag(), route);
}
// The AI's own country goes first and the target second. Both are CCountryTag, so the compiler
// would not notice if they were swapped.
float GetSpamPenalty(const CTorAI& owner, const CCountryTag& target)
{
  return ai::GetSpamPenalty(owner.GetCountryTag(), target);
}
bool HasTradeGoneStale(const CTorAI&, const CTradeRoute& route) { return ai::HasTradeGoneStale(route); }
// Both countries come from the script, so an AI can ask about a pair it does not belong to.
bool CanTradeFreeResources(const CTorAI&, const CCountryTag& a, const CCountryTag& b)
{
  return ai::CanTradeFreeResources(a, b);
}
bool IsInfluencing(const CTorAI&, const CCountryTag& a, const CCountryTag& b) { return ai::IsInfluencing(a, b); }

// The AI object's questions about countries, factions and wars, and its request queue.
const CTorDate& CurrentDateOf(const CTorAI&) { return GetCurrentDate(); }
int32_t OwnedProvincesOf(const CTorAI&, const CCountryTag& tag)
{
  const CCountry* country = tag.GetCountry();
  // A tag without a country yields 0, the same answer as for a country that owns no province, so a
  // script cannot tell the two apart by this number.
  return country != nullptr ? country->GetNumberOfOwnedProvinces() : 0;
}
CFixedPoint CountryAlignmentDistance(const CTorAI&, const CCountry& a, const CCountry& b)
{
  return ai::GetCountryAlignmentDistance(a, b);
}
CFixedPoint NormalizedAlignmentDistance(const CTorAI&, const CCountry& country, const CFaction* faction)
{
  return ai::GetNormalizedAlignmentDistance(country, faction);
}
bool FriendOfFaction(const CTorAI&, const CCountry& country, const CFaction* faction)
{
  return ai::CalculateFriendOfFaction(country, faction);
}
// The actor is the script's choice and not the AI's own country. The order counts: the first tag
// is the one that would declare war, the second its target.
bool CanDeclareWar(const CTorAI&, const CCountryTag& actor, const CCountryTag& target)
{
  return ai::CanDeclareWar(actor, target);
}
// The AI is non-const here because the request goes into its own queue, the same one scripts get
// through GetReqProdQueue.
void RequestSubUnit(CTorAI& owner, const CSubUnitDefinition* type, int32_t priority, int32_t sequence)
{
  ai::RequestSubUnit(owner.GetRequestQueue(), type, priority, sequence);
}

// A line in the developer console of the game's screen controller; nothing where none is shown with a console.
void PrintConsole(const CTorAI&, const char* text)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  // The && binds tighter than the ?:, so both tests guard the call on the idler. A missing state,
  // idler, text or console all end in a null pointer here, and the line is dropped silently.
  if (CConsole* console = idler != nullptr && text != nullptr ? idler->GetConsole() : nullptr)
    console->AddLine(CString(text));
}
} // namespace

// CAIIntel is the only class here bound with a constructor. Objects of the others cannot be made
// by a script, which has to be given them.
void DeclareCountryAIClasses(CLuaDeclarations& declarations)
{
  using luabind::bases;
  using luabind::class_;
  using luabind::def;
  using luabind::copy;
  using luabind::result;
  // Lua knows CTorAI as CAI. GetReqProdQueue and GetReqProdQueueIter lead to the same queue.
  // CurrentDateOf returns a reference, and copy(result) turns it into a date the script owns. The
  // functions in scope are called on the class with a dot, without an AI; the inner parentheses
  // let luabind's overloaded comma join them into the one expression the brackets take.
  declarations.Add(class_<CTorAI>("CAI")
                       .def("GetCountry", &CTorAI::GetCountry)
                       .def("MoveUnit", &CTorAI::MoveUnit)
                       .def("GetRelation", &GetRelation)
                       .def("Post", &PostScriptCommand)
                       .def("PostAction", &CTorAI::PostAction)
                       .def("EvaluateCancelTrades", &EvaluateCancelTrades)
                       .def("GetAmountTradedFrom", &GetAmountTradedFrom)
                       .def("AlreadyTradingResourceOtherWay", &AlreadyTradingResourceOtherWay)
                       .def("AlreadyTradingDisabledResource", &AlreadyTradingDisabledResource)
                       .def("IsTradeingAwayNeededResource", &IsTradeingAwayNeededResource)
                       .def("GetSpamPenalty", &GetSpamPenalty)
                       .def("HasTradeGoneStale", &HasTradeGoneStale)
                       .def("CanTradeFreeResources", &CanTradeFreeResources)
                       .def("IsInfluencing", &IsInfluencing)
                       .def("GetReqProdQueue", &CTorAI::GetRequestQueue)
                       .def("GetReqProdQueueIter", &CTorAI::GetRequestQueue)
                       .def("RequestSubUnit", &RequestSubUnit)
                       .def("GetCurrentDate", &CurrentDateOf, copy(result))
                       .def("GetNumberOfOwnedProvinces", &OwnedProvincesOf)
                       .def("GetNormalizedAlignmentDistance", &NormalizedAlignmentDistance)
                       .def("CalculateFriendOfFaction", &FriendOfFaction)
                       .def("GetCountryAlignmentDistance", &CountryAlignmentDistance)
                       .def("CanDeclareWar", &CanDeclareWar)
                       .def("PrintConsole", &PrintConsole)
                       .scope[(def("HasUserExtension", &HasUserExtension), def("GetModDirectory", &GetModDirectory),
                               def("GetCommonModDirectory", &GetCommonModDirectory),
                               def("HasCommonExtension", &HasCommonExtension),
                               def("IsAIControlledForPlayer", &IsAIControlledForPlayer),
                               def("FastNormalizeByPriority", &FastNormalizeByPriority),
                               def("GetDoomsDayClockMinutes", &GetDoomsDayClockMinutes))]);
  // Only getters are bound, so scripts can read such a value but not alter it. The tag goes out as
  // a copy and stays usable after the value itself is gone.
  declarations.Add(class_<CCountryWarTargetValue>("CCountryWarTargetValue")
                       .def("GetCountryTag", &CCountryWarTargetValue::GetCountryTag, copy(result))
                       .def("GetValue", &CCountryWarTargetValue::GetValue)
                       .def("IsLimited", &CCountryWarTargetValue::IsLimited)
                       .def("GetDecision", &CCountryWarTargetValue::GetDecision));
  // The strategy is every machine's and the scripts run on one: its preparations go out as commands.
  declarations.Add(class_<CAIStrategy>("CAIStrategy")
                       .def("GetCountryTag", &CAIStrategy::GetCountryTag, copy(result))
                       .def("GetCountry", &CAIStrategy::GetCountry)
                       .def("GetProtectionism", &CAIStrategy::GetProtectionism)
                       .def("GetPersonality", &CAIStrategy::GetPersonality)
                       .def("IsMilitarist", &CAIStrategy::IsMilitarist)
                       .def("IsDiplomat", &CAIStrategy::IsDiplomat)
                       .def("IsIndustrialist", &CAIStrategy::IsIndustrialist)
                       .def("IsBalanced", &CAIStrategy::IsBalanced)
                       .def("GetAccessScore", &CAIStrategy::GetAccessScore)
                       .def("GetTheatres", static_cast<const CList<CTheatre*>& (CAIStrategy::*)() const>(
                                               &CAIStrategy::GetTheatres),
                            kestrel_iterator_policy)
                       .def("GetWarTarget", &CAIStrategy::GetWarTarget)
                       .def("GetWarTargets", &CAIStrategy::GetWarTargets, kestrel_iterator_policy)
                       .def("GetWantedSubUnits", &CAIStrategy::GetWantedSubUnits)
                       .def("AddSubUnit", &CAIStrategy::AddSubUnit)
                       .def("AreWeReadyForNuclearWarWith", &CAIStrategy::AreWeReadyForNuclearWarWith)
                       .def("GetFriendliness", &CAIStrategy::GetFriendliness)
                       .def("GetThreat", &CAIStrategy::GetThreat)
                       .def("GetAntagonism", &CAIStrategy::GetAntagonism)
                       .def("PrepareWar", &CAIStrategy::PostPrepareWar)
                       .def("PrepareLimitedWar", &CAIStrategy::PostPrepareLimitedWar)
                       .def("PrepareWarDecision", &CAIStrategy::PostPrepareWarDecision)
                       .def("CancelPrepareWar", &CAIStrategy::PostCancelPrepareWar)
                       .def("IsPreparingWar", &CAIStrategy::IsPreparingWar)
                       .def("IsPreparingWarWith", &CAIStrategy::IsPreparingWarWith)
                       .def("GetWarScoreWith", &CAIStrategy::GetWarScoreWith));
  declarations.Add(class_<CAISubscriber>("CAISubscriber").def("WantTicks", &CAISubscriber::WantTicks));
  // The order from CAISubscriber over CAIAgent to the ministers should be kept: luabind looks up
  // the base classes when it registers a derived one. Through bases, each minister also answers
  // WantTicks, GetCountry and GetCountryTag.
  declarations.Add(class_<CAIAgent, bases<CAISubscriber>>("CAIAgent")
                       .def("GetCountry", &CAIAgent::GetCountry)
                       .def("GetCountryTag", &CAIAgent::GetCountryTag));
  // GetOwnerAI belongs to CAIMinister, which is not named as a base here. The ministers therefore
  // do not inherit it in Lua, and each declaration binds it again; a new minister class needs its
  // own line too.
  declarations.Add(class_<CAIForeignMinister, bases<CAIAgent>>("CAIForeignMinister")
                       .def("Propose", &CAIForeignMinister::Propose)
                       .def("ProposeWar", &CAIForeignMinister::ProposeWar)
                       .def("ExecuteDiploDecisions", &CAIForeignMinister::ExecuteDiploDecisions)
                       .def("GetOwnerAI", &CAIMinister::GetOwnerAI)
                       .def("PercOccupied", &CAIForeignMinister::PercOccupied)
                       .def("ClearWarProposal", &CAIForeignMinister::ClearWarProposal)
                       .def("GetProposedWarTarget", &CAIForeignMinister::GetProposedWarTarget, copy(result)));
  declarations.Add(class_<CAIProductionMinister, bases<CAIAgent>>("CAIProductionMinister")
                       .def("GetOwnerAI", &CAIMinister::GetOwnerAI)
                       .def("CountTransportsUnderConstruction",
                            &CAIProductionMinister::CountTransportsUnderConstruction)
                       .def("CountEscortsUnderConstruction", &CAIProductionMinister::CountEscortsUnderConstruction)
                       .def("CountTotalDesiredEscorts", &CAIProductionMinister::CountTotalDesiredEscorts)
                       .def("GetDesperation", &CAIProductionMinister::GetDesperation)
                       .def("PrioritizeBuildQueue", &CAIProductionMinister::PrioritizeBuildQueue));
  declarations.Add(class_<CAIEspionageMinister, bases<CAIAgent>>("CAIEspionageMinister")
                       .def("IsAligningToFaction", &CAIEspionageMinister::IsAligningToFaction)
                       .def("GetOwnerAI", &CAIMinister::GetOwnerAI));
  // The Lua names GetTechModifers and GetFolderModifers stand for the members that return weights.
  // Their spelling is what scripts must use, so correcting it here would break them.
  declarations.Add(class_<CAITechMinister, bases<CAIAgent>>("CAITechMinister")
                       .def("GetOwnerAI", &CAIMinister::GetOwnerAI)
                       .def("CanResearch", &CAITechMinister::CanResearch)
                       .def("GetTechModifers", &CAITechMinister::GetTechWeights)
                       .def("GetFolderModifers", &CAITechMinister::GetFolderWeights));
  declarations.Add(class_<CAIPoliticsMinister, bases<CAIAgent>>("CAIPoliticsMinister")
                       .def("GetOwnerAI", &CAIMinister::GetOwnerAI)
                       .def("IsCapitalSafeToLiberate", &CAIPoliticsMinister::IsCapitalSafeToLiberate));
  declarations.Add(class_<CAIEconomyMinister, bases<CAIAgent>>("CAIEconomyMinister")
                       .def("GetOwnerAI", &CAIMinister::GetOwnerAI));
  // Beyond GetOwnerAI this minister offers scripts just what it inherits from CAIAgent, as does
  // the economy minister above.
  declarations.Add(class_<CAINuclearMinister, bases<CAIAgent>>("CAINuclearMinister")
                       .def("GetOwnerAI", &CAIMinister::GetOwnerAI));
  // Made and owned by the script that asks.
  declarations.Add(class_<CAIIntel>("CAIIntel")
                       .def(luabind::constructor<const CCountryTag&, const CCountryTag&>())
                       .def("GetFactor", &CAIIntel::GetFactor)
                       .def("GetTheirFactor", &CAIIntel::GetTheirFactor)
                       .def("GetUncertaintyFactor", &CAIIntel::GetUncertaintyFactor)
                       .def("HasNoIntel", &CAIIntel::HasNoIntel)
                       .def("CalculateTheirPercievedMilitaryStrengh", &CAIIntel::CalculateTheirPercievedMilitaryStrengh)
                       .def("CalculateOurMilitaryStrength", &CAIIntel::CalculateOurMilitaryStrength));
  // CAIStrategy's GetTheatres hands out theatre pointers, and this declaration is what lets a
  // script call a method on them. The priority is all it can read.
  declarations.Add(class_<CTheatre>("CTheatre").def("GetPriority", &CTheatre::GetPriority));
}
} // namespace kestrel_lua
