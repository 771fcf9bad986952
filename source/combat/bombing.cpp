/*
 * Runs the parts of an air bombing that surround the shooting: it creates the two sides, gives
 * their sub-units the modifiers of each round, saves and loads the damage tallies, and closes the
 * bombing with a report. Both PrepareRound methods first work out what holds for the side or the
 * unit and then record it on every sub-unit. The bombers' damage vectors are indexed by building
 * type and by goods, and the closing step reads them to write its message. That step also uses up
 * the rockets, which can empty a unit and remove it from the battle.
 */
#include "combat/bombing.h"

#include "combat/battletext.h"
#include "combat/combatant_local.h"
#include "core/numberformat.h"
#include "core/random.h"
#include "economy/building.h"
#include "economy/goodspool.h"
#include "map/provincetemplate.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "messages/messagehandler.h"
#include "messages/messagevalue.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "technology/technologystatus.h"
#include "unit/subunitdefinition.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

using namespace combatvalues;

namespace
{
constexpr const char* RANDOM_SOURCE = "bombing";

CFixedPoint TechnologyValue(const CCountry* country, int32_t keyword)
{
  // Without a country the result is zero, which leaves the sums and products built on it neutral.
  return country != nullptr ? country->GetTechnologyStatus().GetValue(keyword) : CFixedPoint();
}

CFixedPoint LeaderBonusOf(const CUnit& unit)
{
  const CLeader* leader = unit.GetLeader();
  // A missing leader, one of insufficient rank and one without skill all count as no bonus.
  // Otherwise it grows evenly with skill: skill 3 at an impact of 0.05 gives 0.15.
  if (leader == nullptr || !unit.IsLeaderRankSufficient() || leader->GetSkill() <= 0)
    return CFixedPoint();
  return CFixedPoint(leader->GetSkill()) * GetDefine(DEFINE_MILITARY_COMBAT_LEADER_IMPACT);
}

CFixedPoint ExperienceOf(const CUnit& unit, const CSubUnit& sub)
{
  // Experience is a percentage and the leader's trait scales it: 50 with a trait value of 0.1
  // gives 0.5 × 1.1 = 0.55.
  return sub.GetExperience() * HUNDREDTH * (CFixedPoint::One() + unit.GetLeaderTraitValue(TRAIT_EXPERIENCE_BONUS));
}

// The side's units' strength in a battle: (manpower + equipment) × their average strength ratio.
CFixedPoint StrengthOf(const CCombatant* side)
{
  // An absent or empty side has zero strength, and leaving here also keeps the average below from
  // dividing by zero units.
  if (side == nullptr || side->GetUnits().IsEmpty())
    return CFixedPoint();
  CFixedPoint manpower;
  CFixedPoint equipment;
  CFixedPoint ratios;
  for (const CUnit* unit : side->GetUnits())
  {
    manpower = manpower + unit->GetManpowerStrength();
    equipment = equipment + unit->GetEquipmentStrength();
    ratios = ratios + unit->GetAverageStrengthRatio();
  }
  // Two units totalling 200 with ratios of 1 and 0.5 have an average of 0.75, so the side counts
  // 150.
  return (manpower + equipment) * (ratios / CFixedPoint(side->GetUnits().GetSize()));
}

void ReadFixedPointList(ScriptReader& reader, std::vector<CFixedPoint>& values)
{
  // Values are stored by their place in the list, and the vector keeps the size its constructor
  // gave it. Places beyond the end are read and dropped, and places the list lacks keep their
  // present value, so a list of another length loads without writing out of bounds.
  ReadListElements(reader, [&values](ScriptReader& in, int32_t place)
  {
    CFixedPoint value;
    if (in.ReadFixedPoint(value) && static_cast<size_t>(place) < values.size())
      values[static_cast<size_t>(place)] = value;
  });
}
} // namespace

// --- The bombers ---

CBomberCombatant::CBomberCombatant(CCombat* combat, bool attacker)
    : CCombatant(combat, attacker),
      m_BuildingDamage(static_cast<size_t>(std::max(CBuildingDataBase::GetInstance()->GetBuildingCount(), 0))),
      m_StockpileDamage(GOODS_COUNT), m_ProductionDamage(GOODS_COUNT)
{
}

void CBomberCombatant::WriteMembers(ScriptWriter& writer) const
{
  // The vectors are written whole, zeros included, because an entry's place is its only link to a
  // building type or goods.
  CCombatant::WriteMembers(writer);
  writer.WriteMember(KEYWORD_STRENGTH, m_StrengthDamage);
  writer.WriteFixedPointList(KEYWORD_BUILDING, m_BuildingDamage.data(), m_BuildingDamage.size());
  writer.WriteFixedPointList(KEYWORD_POOL, m_StockpileDamage.data(), m_StockpileDamage.size());
  writer.WriteFixedPointList(KEYWORD_CURRENT_PRODUCING, m_ProductionDamage.data(), m_ProductionDamage.size());
}

void CBomberCombatant::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_STRENGTH: reader.ReadFixedPoint(m_StrengthDamage); return;
  case KEYWORD_BUILDING: ReadFixedPointList(reader, m_BuildingDamage); return;
  case KEYWORD_POOL: ReadFixedPointList(reader, m_StockpileDamage); return;
  case KEYWORD_CURRENT_PRODUCING: ReadFixedPointList(reader, m_ProductionDamage); return;
  // Keys that are not the bombers' own go to the base class, which wrote its members through the
  // same chain.
  default: CCombatant::ReadMember(reader, key); return;
  }
}

void CBomberCombatant::PrepareRound(CCombatant& enemy, bool flag)
{
  // Taken before the base class prepares the round, so it tells whether surprise was in force as
  // the previous round left the modifiers.
  const bool surprisedBefore = IsModifierApplied(BM_SURPRISE_BONUS);
  CCombatant::PrepareRound(enemy, flag);
  const CCombat* battle = GetCombat();
  const CProvince* province = GetBattleProvince(battle);
  const int32_t day = battle != nullptr ? battle->GetDay() : 0;
  const bool atSea = province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand();

  CFixedPoint stacking;
  // Every wing of the side weighs one, but a carrier air group over a sea province only a quarter.
  // Four such groups therefore count as a single wing.
  for (const CUnit* unit : GetUnits())
    for (const auto& wing : unit->GetSubUnits())
      stacking = stacking + (atSea && wing->GetDefinition().IsCag() ? CFixedPoint::FromRaw(250) : CFixedPoint::One());
  stacking = stacking * GetDefine(DEFINE_MILITARY_AIR_STACKING_PENALTY);
  CFixedPoint radar(GetRadarLevel());

  CFixedPoint surprise;
  if (enemy.IsNavalTarget())
  {
    // A draw happens only for an attacker on day 0 with the flag unset. The cheap tests stand
    // first, so in other cases no random number is taken from the sequence. A chance of 10
    // succeeds for the draws 0 to 9.
    const bool drawn = !flag && IsAttacker() && day < 1 &&
                       static_cast<int32_t>(NextRandom(RandomLocation(RANDOM_SOURCE, 1)) % 100) <
                           GetDefine(DEFINE_MILITARY_AIR_COMBAT_NAV_SURPRISE_CHANCE).GetTruncated();
    // Surprise once won carries over through surprisedBefore without a new draw, until the day
    // reaches the limit: with a limit of 2 it holds on days 0 and 1.
    if ((drawn || surprisedBefore) && day < GetDefine(DEFINE_MILITARY_AIR_COMBAT_NAV_SURPRISE_ROUNDS).GetTruncated())
      surprise = GetDefine(DEFINE_MILITARY_AIR_COMBAT_NAV_SURPRISE_BONUS);
  }
  bool landBattleBeside = false;
  // One land battle in the province is enough; it matters only to units flying a ground attack.
  if (province != nullptr)
    for (const CCombat* other : province->GetCombats())
      landBattleBeside = landBattleBeside || other->GetKind() == CCombat::KIND_LAND;
  const bool night = IsNightInBattle(battle);

  for (CUnit* unit : GetUnits())
  {
    CFixedPoint airCombat;
    CFixedPoint defending;
    CFixedPoint attacking;
    for (const CCombat* other : unit->GetCombats())
    {
      if (other->GetKind() == CCombat::KIND_AIR)
      {
        defending = defending + StrengthOf(other->GetDefender());
        attacking = attacking + StrengthOf(other->GetAttacker());
      }
      // The floor of one keeps the division below from meeting a zero when a side has no strength.
      // A unit in no battle skips the loop and keeps a modifier of zero.
      defending = std::max(defending, CFixedPoint::One());
      attacking = std::max(attacking, CFixedPoint::One());
      airCombat = airCombat + attacking / defending * GetDefine(DEFINE_MILITARY_AIR_COMBAT_ON_BOMBING);
    }
    const CCountry* country = unit->GetControllingCountry();
    // These depend on the unit alone, so they are worked out once and then recorded for each of
    // its wings. Only experience is taken per wing.
    const CFixedPoint difficulty = GetDifficultyOf(country);
    const CFixedPoint supply = GetSupplyLackOf(*unit, CFixedPoint::One());
    const CFixedPoint efficiency = GetEfficiencyOf(*unit);
    const CFixedPoint radio = TechnologyValue(country, KEYWORD_COMBAT_EFFICIENCY);
    const CFixedPoint dissent = GetDissentOf(*unit);
    const CFixedPoint weather = GetWeatherOf(*unit, battle);
    const CFixedPoint leader = LeaderBonusOf(*unit);
    // The order is checked for null before its type is asked for, so a unit without orders does
    // not count as a ground attacker.
    const bool interbranch = landBattleBeside && unit->GetOrder() != nullptr && unit->GetOrderType() == KEYWORD_GROUND_ATTACK;
    for (const auto& wing : unit->GetSubUnits())
    {
      // The two numbers go to the modifier's first and second product. Surprise and weather pass
      // zero for the second and so act on the first alone, while most others here act equally on
      // both.
      if (surprise > CFixedPoint())
        AddSubUnitModifier(*wing, BM_SURPRISE_BONUS, surprise, CFixedPoint());
      AddSubUnitModifier(*wing, BM_DIFFICULTY, difficulty, difficulty);
      AddSubUnitModifier(*wing, BM_AIRCOMBAT, airCombat, airCombat);
      AddSubUnitModifier(*wing, BM_LACK_OF_SUPPLIES, supply, supply);
      const CFixedPoint experience = ExperienceOf(*unit, *wing);
      AddSubUnitModifier(*wing, BM_EXPERIENCE, experience, experience);
      if (interbranch)
        AddSubUnitModifier(*wing, BM_INTERBRANCH, -GetDefine(DEFINE_MILITARY_INTERBRANCH_SCALE1),
                           -GetDefine(DEFINE_MILITARY_INTERBRANCH_SCALE1));
      AddSubUnitModifier(*wing, BM_MISSION_EFFICIENCY, efficiency, efficiency);
      AddSubUnitModifier(*wing, BM_RADIO, radio, radio);
      AddSubUnitModifier(*wing, BM_DISSENT, dissent, dissent);
      // The whole side's total is put on each wing: six wings at a define of -0.05 give every one
      // of them -0.3. The define has to be negative for a penalty to be recorded at all.
      if (stacking < CFixedPoint())
        AddSubUnitModifier(*wing, BM_DIVISION_PENALTY, stacking, stacking);
      if (radar != CFixedPoint())
      {
        // Each wing's record weighs the level once more.
        radar = radar * GetDefine(DEFINE_MILITARY_RADAR_COMBAT_IMPACT);
        const CFixedPoint value = radar * (CFixedPoint::One() + TechnologyValue(country, KEYWORD_RADAR_IMPACT));
        AddSubUnitModifier(*wing, BM_RADAR_STATION, value, value);
      }
      AddSubUnitModifier(*wing, BM_WEATHER, weather, CFixedPoint());
      OnUnitPrepared(*unit, enemy);
      if (night)
        AddNightModifier(*wing, CFixedPoint());
      AddSubUnitModifier(*wing, BM_LEADER_BONUS, leader, leader);
    }
  }
}

namespace
{
const CCountryTag& LocalCountry()
{
  // The function returns a reference, so the fallback tag must outlive the call; being static, it
  // does.
  static const CCountryTag none;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalCountry() : none;
}
} // namespace

void CBomberCombatant::BombingStep()
{
  // Both lists must have a head, since the code below takes the first unit and the first country
  // without asking again.
  if (GetCountries().IsEmpty() || GetUnits().IsEmpty())
    return;
  CCombat* battle = GetCombat();
  const CUnit& first = *GetUnits().GetHeadData();
  const COrder* order = first.GetOrder();
  if (order != nullptr && order->IsActive() && battle != nullptr)
  {
    const CCountryTag& attacker = GetCountries().GetHeadData();
    CCountry* player = LocalCountry().GetCountry();
    // The player's own text variables come first and the bombing's are appended to them; without a
    // player country the list starts empty.
    TextVariableList variables = player != nullptr ? player->GetTextVariables() : TextVariableList();
    CProvince* province = battle->GetProvince();
    variables.push_back({CString("PROV"), province != nullptr ? province->GetName() : CString()});
    variables.push_back({CString("ATTACKER"), attacker.GetName()});
    variables.push_back({CString("ATTACKER_ADJ"), attacker.GetAdjective()});
    variables.push_back({CString("ORDER"), order->GetName()});
    CString damage;
    const auto line = [&damage](const CString& text)
    {
      damage += text;
      damage += "\n";
    };
    // The vector index is the building type's index in the database. Types without damage are
    // skipped, and so is an index for which the database gives no building.
    for (size_t index = 0; index < m_BuildingDamage.size(); ++index)
      if (m_BuildingDamage[index] != CFixedPoint())
        if (const CBuilding* building = CBuildingDataBase::GetInstance()->GetBuildingFromIndex(static_cast<int32_t>(index)))
          line(BattleText("BOMB_DAMAGE_BUILDING",
                         {{"NAME", building->GetName()}, {"SIZE", FormatFixedPoint(m_BuildingDamage[index], 3)}}));
    // Stockpile and production are both indexed by goods, so one loop serves them and only the
    // text key differs.
    for (const auto& [key, values] : {std::pair("BOMB_DAMAGE_STOCKPILE", &m_StockpileDamage),
                                      std::pair("BOMB_DAMAGE_PRODUCTION", &m_ProductionDamage)})
      for (size_t goods = 0; goods < values->size(); ++goods)
        if ((*values)[goods] != CFixedPoint())
          line(BattleText(key, {{"NAME", CGoodsPool::GetGoodsName(static_cast<int32_t>(goods))},
                               {"SIZE", FormatFixedPoint((*values)[goods], 3)}}));
    // The member itself is scaled, not a copy, so the getter answers the smaller figure from here
    // on and a second run of this step would scale it again.
    m_StrengthDamage = m_StrengthDamage * HUNDREDTH;
    if (order->AttacksLandUnits())
    {
      if (m_StrengthDamage != CFixedPoint())
        damage += BattleText("BOMB_DAMAGE_MEN", {{"SIZE", FormatManpower(m_StrengthDamage)}});
    }
    else if (order->EngagesAtSea())
    {
      // Sunk ships take precedence: the text about damaged ships appears only when none went down.
      // Orders against neither land units nor ships add no line here.
      if (!GetSunkShips().IsEmpty())
        damage += BattleText("BOMB_SINK_SHIP", {{"SUNK", FormatSubUnitList(GetSunkShips())}});
      else if (m_StrengthDamage != CFixedPoint())
        damage += BattleText("BOMB_DAMAGING_SHIPS");
    }
    // The short form is the same text with each line break turned into a space. It is copied
    // before the "NONE" text is put in, so it stays empty when nothing was hit.
    std::string oneLine = damage.GetCharPtr();
    for (size_t at = oneLine.find('\n'); at != std::string::npos; at = oneLine.find('\n', at + 1))
      oneLine[at] = ' ';
    // Each report line ends in a line break, so a length under three means there is nothing worth
    // showing.
    if (damage.GetLength() < 3)
      damage = BattleText("NONE");
    variables.push_back({CString("DAMAGE"), damage});
    variables.push_back({CString("DAMAGE_SHORT"), CString(oneLine.c_str())});
    const CCountryTag& local = LocalCountry();
    // The bombers' side is tested first. A local country on neither side gets a null type, and
    // then no message is sent.
    const char* type = GetCountries().Contains(local)                          ? "BOMBENDTHEM"
                       : battle->GetDefender() != nullptr &&
                               battle->GetDefender()->GetCountries().Contains(local) ? "BOMBENDUS"
                                                                                     : nullptr;
    if (type != nullptr)
    {
      CMessageHandler& handler = CMessageHandler::Get();
      handler.HandleMessage(CMessage(handler.FindMessageType(CString(type)), variables, attacker, province, local));
    }
  }

  // The rockets are spent whether or not the bombing was reported.
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Walks a copy, because RemoveUnit below takes units out of the side's own list during the loop.
  std::vector<CUnit*> units;
  for (CUnit* unit : GetUnits())
    units.push_back(unit);
  for (CUnit* unit : units)
  {
    // Collected first for the same reason: RemoveSubUnit changes the very list being searched.
    std::vector<const CSubUnit*> rockets;
    for (const auto& sub : unit->GetSubUnits())
      if (sub->GetDefinition().IsRocket())
        rockets.push_back(sub.get());
    for (const CSubUnit* rocket : rockets)
    {
      // Ownership passes from the unit to this pointer and on to the game state's sunk list.
      // Without a state the rocket is destroyed at the end of the turn.
      std::unique_ptr<CSubUnit> spent = unit->RemoveSubUnit(rocket);
      if (state != nullptr && spent != nullptr)
        state->AddSunkShip(std::move(spent));
    }
    // Only a unit that has just lost its rockets and has nothing else left is removed; one that
    // still has other wings flies on.
    if (!rockets.empty() && unit->GetSubUnits().empty())
    {
      // The unit leaves the side and forgets the battle before its deletion is queued, so neither
      // is left holding the other. The deletion goes by id and is requested last, after the final
      // use of the pointer.
      RemoveUnit(unit, true);
      unit->RemoveCombat(battle);
      if (state != nullptr)
        state->QueueUnitDeletion(unit->GetId());
    }
  }
  // Runs after the removals, so it visits only the units still on the side.
  for (CUnit* unit : GetUnits())
    unit->RemoveDestroyedSubUnits(true);
}

// --- The bombed ---

void CBombTargetCombatant::PrepareRound(CCombatant& enemy, bool flag)
{
  CCombatant::PrepareRound(enemy, flag);
  const CCombat* battle = GetCombat();
  const CProvince* province = GetBattleProvince(battle);
  int32_t subUnits = 0;
  for (const CUnit* unit : GetUnits())
    subUnits += static_cast<int32_t>(unit->GetSubUnits().size());
  // One hundredth for each sub-unit of the whole side, not of a single unit. The owner's
  // technology is taken off further down: twelve sub-units give 0.12, and with a cooperation value
  // of 0.05 a penalty of 0.07 remains.
  const CFixedPoint crowding = HUNDREDTH * CFixedPoint(subUnits);
  // Each fort level is worth a tenth, so level 3 gives 0.3; without a province there is no
  // protection.
  const CFixedPoint forts = province != nullptr ? HUNDREDTH * CFixedPoint(10 * province->GetFortLevel()) : CFixedPoint();
  const bool night = IsNightInBattle(battle);
  for (CUnit* unit : GetUnits())
  {
    CFixedPoint screen;
    if (unit->IsNavy())
    {
      int32_t capitals = 0;
      int32_t screens = 0;
      for (const auto& sub : unit->GetSubUnits())
      {
        const CSubUnitDefinition& type = sub->GetDefinition();
        capitals += type.IsCapital() ? 1 : 0;
        // A screen is a naval type that is not a capital ship, submarine or transport, so those
        // last two do not help protect the capitals.
        screens += type.IsNaval() && !type.IsCapital() && !type.IsSub() && !type.IsTransport() ? 1 : 0;
      }
      // Counted within each unit, so one fleet's screens do not cover another's capitals. Four
      // capitals with one screen give (1 - 0.25) / 3 = 0.25; with none the result is its highest,
      // a third, and from one screen per capital there is no penalty.
      if (capitals > 0 && screens < capitals)
        screen = (CFixedPoint::One() - CFixedPoint(screens) / CFixedPoint(capitals)) / CFixedPoint(3);
    }
    const CCountry* country = unit->GetControllingCountry();
    const CFixedPoint difficulty = GetDifficultyOf(country);
    const CFixedPoint efficiency = GetEfficiencyOf(*unit);
    const CFixedPoint supply = GetSupplyLackOf(*unit, CFixedPoint::One());
    const CFixedPoint radio = TechnologyValue(country, KEYWORD_COMBAT_EFFICIENCY);
    const CFixedPoint dissent = GetDissentOf(*unit);
    const CFixedPoint crowded = crowding - TechnologyValue(country, KEYWORD_UNIT_COOPERATION);
    const CFixedPoint leader = LeaderBonusOf(*unit);
    for (const auto& sub : unit->GetSubUnits())
    {
      AddSubUnitModifier(*sub, BM_DIFFICULTY, difficulty, difficulty);
      // The shortage is borne by the capital ships alone and lowers only the second product, the
      // same one the forts raise.
      if (screen > CFixedPoint() && sub->GetDefinition().IsCapital())
        AddSubUnitModifier(*sub, BM_POOR_SCREEN_PENALTY, CFixedPoint(), -screen);
      AddSubUnitModifier(*sub, BM_FORT_MODIFIER, CFixedPoint(), forts);
      const CFixedPoint experience = ExperienceOf(*unit, *sub);
      AddSubUnitModifier(*sub, BM_EXPERIENCE, experience, experience);
      AddSubUnitModifier(*sub, BM_MISSION_EFFICIENCY, efficiency, efficiency);
      AddSubUnitModifier(*sub, BM_LACK_OF_SUPPLIES, supply, supply);
      AddSubUnitModifier(*sub, BM_RADIO, radio, radio);
      AddSubUnitModifier(*sub, BM_DISSENT, dissent, dissent);
      // Technology may outweigh the crowding and make this negative; the test keeps that from
      // turning into a bonus.
      if (crowded > CFixedPoint())
        AddSubUnitModifier(*sub, BM_DIVISION_PENALTY, -crowded, -crowded);
      OnUnitPrepared(*unit, enemy);
      if (night)
        AddNightModifier(*sub, CFixedPoint());
      AddSubUnitModifier(*sub, BM_LEADER_BONUS, leader, leader);
    }
  }
}

// --- The bombing ---

void CBombing::CreateCombatants()
{
  m_Attacker = std::make_unique<CBomberCombatant>(this, true);
  // GetKind is virtual and answered by the concrete classes, so this has to run on a finished
  // object; from a base constructor it could not reach their answers. A kind without a case here
  // gets the ground target.
  switch (GetKind())
  {
  case KIND_LAND_BOMBING: m_Defender = std::make_unique<CLandTargetCombatant>(this, false); break;
  case KIND_NAVAL_BOMBING: m_Defender = std::make_unique<CNavalTargetCombatant>(this, false); break;
  default: m_Defender = std::make_unique<CGroundTargetCombatant>(this, false); break;
  }
}

void CBombing::Detach()
{
  // The units are released before the base class detaches, so RemoveFromUnits still works on the
  // battle as it stood.
  RemoveFromUnits();
  CCombat::Detach();
}

// The base update stands on the left of || so that it runs every hour; the other way round, it
// would be skipped as soon as the duration passed 3. True means the battle is over, which the
// duration alone first brings about at 4.
bool CBombing::HourlyUpdate() { return CCombat::HourlyUpdate() || GetDuration() > 3; }

int32_t CGroundBombing::GetTypeToken() const { return KEYWORD_GROUND_BOMBING; }
int32_t CLandBombing::GetTypeToken() const { return KEYWORD_LAND_BOMBING; }
int32_t CNavalBombing::GetTypeToken() const { return KEYWORD_NAVAL_BOMBING; }
