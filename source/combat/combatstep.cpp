// A battle's start and its hourly step: the start message, the hour's dice, modifiers, fire and losses, the
// beaten side's retreat, and the naval and air battles' own ends.
#include "combat/combat.h"

#include "combat/battletext.h"
#include "combat/combatant.h"
#include "config/defines.h"
#include "core/random.h"
#include "country/country.h"
#include "espionage/strategicwarfare.h"
#include "log/logcategories.h"
#include "map/weather.h"
#include "messages/messagehandler.h"
#include "orders/order.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "text/localisedtext.h"
#include "unit/leader.h"
#include "unit/unit.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr const char* RANDOM_SOURCE = "combatstep";

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// A unit without an order counts as having the type KEYWORD_NONE, which the end of a long-range
// ship attack below relies on.
int32_t OrderTypeOf(const CUnit& unit) { return unit.GetOrder() != nullptr ? unit.GetOrderType() : KEYWORD_NONE; }

const CCountryTag& LocalCountry()
{
  // A static, because the function returns a reference that must outlive the call even when there
  // is no game state.
  static const CCountryTag none;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalCountry() : none;
}

// The message's values start with the local player's country's own.
TextVariableList PlayerVariables()
{
  CCountry* player = LocalCountry().GetCountry();
  return player != nullptr ? player->GetTextVariables() : TextVariableList();
}

// Each distinct leader of the side's units counts one more victory in a row.
void RaiseRowWins(const CCombatant& winners)
{
  std::vector<CLeader*> counted;
  for (const CUnit* unit : winners.GetUnits())
  {
    CLeader* leader = unit->GetLeader();
    if (!unit->HasLeader() || std::find(counted.begin(), counted.end(), leader) != counted.end())
      continue;
    counted.push_back(leader);
    leader->SetRowWins(leader->GetRowWins() + 1);
  }
}

CFixedPoint TotalManpower(const CCombatant& side)
{
  CFixedPoint total;
  for (const CUnit* unit : side.GetUnits())
    total = total + unit->GetManpowerStrength();
  return total;
}
} // namespace

// --- The start ---

void CCombat::Start()
{
  // Set before the early returns below, so a convoy battle or one without a message still counts
  // as started and the manager does not start it again.
  m_Started = true;
  if (m_Convoy)
    return;
  const CCombatant& attacker = *GetAttacker();
  const CCombatant& defender = *m_Defender;
  const CCountryTag& local = LocalCountry();
  const bool attacking = attacker.GetCountries().Contains(local);
  // A local country found on both sides is treated as attacking, so at most one start message is
  // sent.
  const bool defending = !attacking && defender.GetCountries().Contains(local);
  // What every start message says first.
  const auto opening = [&]
  {
    TextVariableList variables = PlayerVariables();
    variables.push_back({CString("MESSENGER"), Localised("MESSAGE_HEAD_MARS")});
    variables.push_back({CString("ATTACKER"), FormatCountryNames(attacker.GetUnits())});
    variables.push_back({CString("PROV"), m_Location != nullptr ? m_Location->GetName() : CString()});
    variables.push_back({CString("DEFENDER"), defender.GetUnits().IsEmpty() ? CString() : FormatCountryNames(defender.GetUnits())});
    variables.push_back({CString("ATTUNIT"), FormatUnitsInfo(attacker.GetUnits(), false)});
    return variables;
  };
  if (IsBombing())
  {
    if (!attacking && !defending)
      return;
    TextVariableList variables = opening();
    variables.push_back({CString("DEFUNIT"), FormatUnitsInfo(defender.GetUnits(), false) + GetBombingTargetsText()});
    const CUnit* bomber = attacker.GetUnits().IsEmpty() ? nullptr : attacker.GetUnits().GetHeadData();
    variables.push_back({CString("ORDER"), bomber != nullptr && bomber->GetOrder() != nullptr ? bomber->GetOrder()->GetName() : CString()});
    const CCountryTag controller = m_Location != nullptr ? m_Location->GetController() : CCountryTag();
    CMessageHandler& handler = CMessageHandler::Get();
    if (attacking)
    {
      // A bombing may have no defending country; the province's controller is then named as the
      // other party.
      const CCountryTag second = defender.GetCountries().IsEmpty() ? controller : defender.GetCountries().GetHeadData();
      handler.HandleMessage(CMessage(handler.FindMessageType(CString("BOMBTHEM")), variables, local, m_Location, second),
                            m_Location, &CProvince::SelectBombingForMessage);
    }
    else
    {
      const CCountryTag first = attacker.GetCountries().IsEmpty() ? controller : defender.GetCountries().GetHeadData();
      handler.HandleMessage(CMessage(handler.FindMessageType(CString("BOMBUS")), variables, first, m_Location, local),
                            m_Location, &CProvince::SelectBombingForMessage);
    }
    return;
  }
  // With a side that has no country there is nobody to name in the message and no pair of
  // countries at war, so the war search is passed over too.
  if (attacker.GetCountries().IsEmpty() || defender.GetCountries().IsEmpty())
    return;
  if (attacking || defending)
  {
    TextVariableList variables = opening();
    variables.push_back({CString("DEFUNIT"), FormatUnitsInfo(defender.GetUnits(), false)});
    variables.push_back({CString("DEFTOTAL"), FormatUnitsInfo(defender.GetUnits(), false)});
    variables.push_back({CString("ATTTOTAL"), FormatUnitsInfo(attacker.GetUnits(), false)});
    variables.push_back({CString("DEFDETAIL"), FormatUnitNames(defender.GetUnits(), 6)});
    variables.push_back({CString("ATTDETAIL"), FormatUnitNames(attacker.GetUnits(), 6)});
    const int32_t kind = GetKind();
    const char* type = kind == KIND_LAND  ? (attacking ? "ATTACKTHEM" : "ATTACKUS")
                       : kind == KIND_AIR ? (attacking ? "AIRATTACKTHEM" : "AIRATTACKUS")
                                          : (attacking ? "NAVALATTACKTHEM" : "NAVALATTACKUS");
    // The first country is from the attacking side and the second from the defending one. The
    // local country stands for its own side even when it is not first in that side's list.
    const CCountryTag first = attacking ? local : attacker.GetCountries().GetHeadData();
    const CCountryTag second = attacking ? defender.GetCountries().GetHeadData() : local;
    CMessageHandler& handler = CMessageHandler::Get();
    handler.HandleMessage(CMessage(handler.FindMessageType(CString(type)), variables, first, m_Location, second),
                          m_Location, &CProvince::SelectCombatForMessage);
  }
  // Outside the test for the local player, so the war is looked up on every machine and not only
  // where a message is shown.
  m_War = FindWar();
}

void CLandCombat::Start()
{
  // Both fronts are arranged before the shared start, and so before the first hour's round. The
  // casts need both sides to be land combatants.
  static_cast<CLandCombatant&>(*GetAttacker()).ArrangeFront();
  static_cast<CLandCombatant&>(*m_Defender).ArrangeFront();
  CCombat::Start();
}

void CNavalCombat::Start()
{
  static_cast<CNavalCombatant&>(*GetAttacker()).ComputePositioning();
  static_cast<CNavalCombatant&>(*m_Defender).ComputePositioning();
  CCombat::Start();
}

void CCombat::ReportMissileAttack()
{
  if (m_Reported || m_Convoy)
    return;
  const CCombatant& attacker = *GetAttacker();
  TextVariableList variables = PlayerVariables();
  CString text = Localised("NONE");
  if (!m_Defender->GetSunkShips().IsEmpty())
    text = FormatSubUnitList(m_Defender->GetSunkShips());
  variables.push_back({CString("LOSSES"), text});
  if (!m_Defender->GetDamagedShips().IsEmpty())
    text = FormatSubUnitListPlain(m_Defender->GetDamagedShips());
  variables.push_back({CString("DAMAGES"), text});
  const CCountryTag first = attacker.GetCountries().IsEmpty() ? CCountryTag() : attacker.GetCountries().GetHeadData();
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString("MISSILEATTACKOVER")), variables, first, m_Location,
                                 LocalCountry()),
                        &handler, &CMessageHandler::GotoProvince);
}

// --- The hour ---

void CCombat::BookFirstHourEntries()
{
  // Entries go to the attacker's first country alone, though it is the orders of the defending
  // units that decide what is booked.
  const CCombatant& attacker = *GetAttacker();
  if (attacker.GetCountries().IsEmpty())
    return;
  CCountry* country = attacker.GetCountries().GetHeadData().GetCountry();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (country == nullptr || state == nullptr)
    return;
  const CTorDate& today = state->GetCurrentDate();
  CStrategicWarfare& warfare = country->GetStrategicWarfare();
  if (GetKind() == KIND_NAVAL && m_Convoy)
  {
    // One raiding or patrolling unit is enough: the fixed amount is booked once, however many more
    // there are.
    for (const CUnit* unit : m_Defender->GetUnits())
    {
      const int32_t order = OrderTypeOf(*unit);
      if (order == KEYWORD_CONVOY_RAID || order == KEYWORD_PATROL)
      {
        warfare.AddConvoy(GetDefine(DEFINE_MILITARY_STRAT_RAIDER_FOUGHT_IMPACT), today);
        break;
      }
    }
    return;
  }
  if (GetKind() != KIND_AIR)
    return;
  // The two flags are independent, so a defender with both bombers and convoy raiders gives two
  // entries, each with its own define.
  bool bomber = false;
  bool raider = false;
  for (const CUnit* unit : m_Defender->GetUnits())
  {
    bomber = bomber || OrderTypeOf(*unit) == KEYWORD_STRATEGIC_BOMB;
    raider = raider || OrderTypeOf(*unit) == KEYWORD_AIR_CONVOY_RAID;
  }
  // Held in 64 bits because the product is formed before the division. For 10 sub-units and a raw
  // define of 500 it is 10 * 500 * 1000 / 5000 = 1000 raw.
  int64_t subUnits = 0;
  for (const CUnit* unit : attacker.GetUnits())
    subUnits += unit->GetSubUnitCount();
  // n × the define, a fifth of it, truncated.
  const auto amount = [subUnits](EMilitaryDefine slot)
  { return CFixedPoint::FromSaturatedRaw(subUnits * GetDefine(slot).GetRaw() * 1000 / 5000); };
  if (bomber)
    warfare.AddBombing(amount(DEFINE_MILITARY_STRAT_BOMBER_FOUGHT_IMPACT), today);
  if (raider)
    warfare.AddConvoy(amount(DEFINE_MILITARY_STRAT_AIR_RAIDER_FOUGHT_IMPACT), today);
}

void CCombat::AddRetreatLine(const CCombatant& side)
{
  if (side.GetUnits().IsEmpty())
    return;
  LocalisedText text = GetText(TEXT_TAG, CString("NAVALCOMBAT_RETREAT"));
  text.SetArgument(CString("UNIT"), side.GetUnits().GetHeadData()->GetName());
  AddInfoLine(text.ToString(GetDisplayGrammar()));
}

// Returns true when the battle is over, on which the manager ends it. The sequence is fixed:
// event, dice, preparation, fire, losses, then the tests for an end. The naval and air versions
// call this first and add their own reasons to stop, so the hour is fought in full before those
// are considered.
bool CCombat::HourlyUpdate()
{
  CCombatant& attacker = *GetAttacker();
  CCombatant& defender = *m_Defender;
  UpdateWarDates();
  UpdateCombatEvent();
  ++m_Duration;
  if (IsLogCategoryEnabled(LOG_COMBAT))
    KLOG(LOG_COMBAT) << "combat duration " << m_Duration << " day " << m_Day << " " << defender.GetUnits().GetSize()
                     << std::endl;
  // The first hour sets the day to 0 and leaves it there: day n is the hour after n further hours.
  const bool first = m_Day == -1;
  if (first)
  {
    BookFirstHourEntries();
    m_Day = 0;
  }
  // Attacker before defender throughout. The order matters for whatever here draws random numbers:
  // exchanging two calls would hand each side different draws, and machines running the same game
  // must agree.
  attacker.RollDice();
  defender.RollDice();
  // Both sides prepare before either fires, so the defender's preparation does not yet see this
  // hour's hits.
  attacker.PrepareRound(defender, false);
  defender.PrepareRound(attacker, false);
  attacker.FireAt(defender);
  if (IsRandomLogEnabled())
    KLOG(LOG_RANDOM) << "Before defender hourly: " << GetRandomCount() << std::endl;
  defender.FireAt(attacker);
  if (IsRandomLogEnabled())
    KLOG(LOG_RANDOM) << "After defender hourly: " << GetRandomCount() << std::endl;
  CFixedPoint losses;
  attacker.AccountRoundLosses(losses);
  defender.AccountRoundLosses(losses);
  // Destroyed sub-units are taken out only after both sides have fired and their losses are
  // accounted for. The unit list is copied because a unit may leave it during the removal.
  for (CCombatant* side : {&attacker, &defender})
    for (CUnit* unit : CList<CUnit*>(side->GetUnits()))
      unit->RemoveDestroyedSubUnits(true);

  if (m_Mission == KEYWORD_LONG_RANGE_SHIP_ATTACK)
  {
    // Over once no attacking unit has an order type left; an attacking side without units also
    // counts as done. This end skips the decision and the retreat further down.
    bool done = true;
    for (const CUnit* unit : attacker.GetUnits())
      done = done && OrderTypeOf(*unit) == KEYWORD_NONE;
    if (done)
    {
      ReportMissileAttack();
      return true;
    }
  }
  // A convoy battle goes no further: neither side is tested for being beaten, so this step does
  // not end it by defeat.
  if (m_Convoy)
  {
    m_Day += first ? 0 : 1;
    return false;
  }
  // Every defender that walked out leaves, whoever owns it: every machine keeps the same lists.
  std::vector<CUnit*> gone;
  for (CUnit* unit : defender.GetUnits())
    if (unit->GetLocation() != m_Location)
      gone.push_back(unit);
  // The units were gathered first because RemoveUnit changes the defender's list. The link is cut
  // on both ends, the side forgetting the unit and the unit forgetting the battle.
  for (CUnit* unit : gone)
  {
    defender.RemoveUnit(unit, true);
    unit->RemoveCombat(this);
  }

  const bool naval = GetKind() == KIND_NAVAL;
  // The attacker is tested first, so when both sides are beaten in the same hour the attacker
  // loses.
  if (attacker.IsBeaten())
  {
    DecideBattle(true);
    attacker.RetreatAll();
    RaiseRowWins(defender);
    if (naval && !defender.GetUnits().IsEmpty() && !defender.GetUnits().GetHeadData()->IsDestroyedByPendingDamage())
      AddRetreatLine(defender);
    return true;
  }
  if (defender.IsBeaten())
  {
    const bool low = TotalManpower(defender) < CFixedPoint::FromRaw(100);
    if (naval && low)
      AddRetreatLine(defender);
    // One defending unit without a province to retreat to is enough to hold the whole side.
    bool trapped = false;
    for (const CUnit* unit : defender.GetUnits())
      trapped = trapped || unit->FindRetreatProvince() == nullptr;
    // A trapped side fights on, all its units marked as unable to retreat, unless its manpower is
    // nearly gone: at a raw total of 99 the battle is decided, at 100 it continues.
    if (trapped && !low)
    {
      for (CUnit* unit : defender.GetUnits())
        unit->SetNoRetreat(true);
      return false;
    }
    DecideBattle(false);
    defender.RetreatAll();
    RaiseRowWins(attacker);
    return true;
  }
  // Display only: the window is refreshed just on the machine whose country takes part, and the
  // battle's result does not depend on it.
  if (GetKind() == KIND_LAND && !IsBombing() && IsFoughtBy(LocalCountry()))
    UpdateStatusWindow();
  m_Day += first ? 0 : 1;
  return false;
}

bool CNavalCombat::HourlyUpdate()
{
  if (CCombat::HourlyUpdate())
    return true;
  // The first two hours can end only by the shared step; breaking off is possible from the third.
  if (GetDuration() <= 2)
    return false;
  const CProvince* province = GetProvince();
  const int32_t impact = province != nullptr ? province->GetWeather().GetNavalPenalty().GetRaw() : 0;
  const bool night = province != nullptr && province->IsNightNow();
  // The chance in thousandths, scaled by 1000, grows with the battle's length. In hour 3 by day
  // with no weather penalty it is 3000 + 0 + 10000 + 1000 = 14000, so draws of 0 to 13 pass; at
  // night it is 24000, so 0 to 23 pass. The division truncates, so a remainder below 1000 adds
  // nothing.
  const int32_t threshold = 1000 * GetDuration() + impact + 10000 + (night ? 11000 : 1000);
  if (NextRandom(RandomLocation(RANDOM_SOURCE, 300)) % 1000 >= threshold / 1000)
    return false;
  // Attackers are asked before defenders, and each unit's counter is raised before it is asked.
  // The first unit able to break off ends the battle for everyone, leaving the counters of those
  // after it unchanged.
  for (const CCombatant* side : {GetAttacker(), GetDefender()})
    for (CUnit* unit : side->GetUnits())
    {
      unit->SetDisengageCounter(unit->GetDisengageCounter() + 1);
      if (unit->CanDisengage())
        return true;
    }
  return false;
}

// The shared step stands first in the test, so the fourth hour is still fought before its duration
// ends the battle.
bool CAirCombat::HourlyUpdate() { return CCombat::HourlyUpdate() || GetDuration() >= 4; }
