/*
 * Plans one country's army in one theatre: it finds the border, scores own provinces and enemy
 * targets, splits the units into an attack and a defence group, and posts move and support orders
 * to the session. Run drives it, and its passes must keep their order, since each reads tables
 * that earlier ones filled. Clear empties those tables at the start of a run, but the move list
 * stays: IssueMove writes it, GetUnitsMovingTo reads it so that provinces already headed for can
 * be passed over, and ClearArrived drops the finished entries.
 */
#include "ai/armyplanner.h"

#include "commands/unitcommands.h"
#include "commands/unitordercommands.h"
#include "core/log.h"
#include "country/country.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "net/session.h"
#include "orders/order.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "types/idtypes.h"
#include "unit/unit.h"

#include <algorithm>
#include <memory>

namespace
{
template <class T> bool Has(const std::vector<T*>& list, const T* item)
{
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Keeps first-found order without duplicates; BuildFronts meets the same province once for every
// neighbour it borders.
template <class T> void AddOnce(std::vector<T*>& list, T* item)
{
  if (!Has(list, item))
    list.push_back(item);
}

// The session takes ownership of the command. With no game state, idler or session the command is
// destroyed unsent, and the caller is not told.
void PostToSession(std::unique_ptr<CCommand> command)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  if (CSession* session = idler != nullptr ? idler->GetSession() : nullptr)
    session->PostCommand(std::move(command));
}

// Loads from here on are never chosen as the least loaded.
constexpr int32_t UNCHOSEN_LOAD = 99999;
} // namespace

CAIArmyTheatre::CAIArmyTheatre(const CCountryTag& tag, const SArmyTheatreDescription& theatre)
    : m_Tag(tag), m_Theatre(theatre)
{
}

void CAIArmyTheatre::Clear()
{
  m_Front.clear();
  m_BorderTargets.clear();
  for (CSortedValueTable<CUnit*>* table : {&m_UnitAttack, &m_UnitDefence, &m_AttackGroup, &m_DefenceGroup})
    table->Clear();
  for (CSortedValueTable<CProvince*>* table : {&m_ProvinceAttack, &m_TargetDefence, &m_TargetScore, &m_OwnImportance})
    table->Clear();
}

// Fronts come first because the target passes walk the border targets. RateTargets needs the
// defence ranking from ValueBorderTargets, and Update needs the unit values and both province
// scores. Redeployment follows Update because it uses the attack group that Update forms through
// Partition.
void CAIArmyTheatre::Run()
{
  Clear();
  // Tested after Clear, so a theatre without data ends with empty tables and sends no orders.
  if (CArmyTheatreDataBase::GetInstance().Get(m_Theatre.kind) == nullptr)
  {
    KLOG(LOG_AI) << "CAIArmyTheatre " << m_Tag.GetTag() << ": no theatre data for kind " << m_Theatre.kind
                 << std::endl;
    return;
  }
  BuildFronts();
  ValueUnits();
  ValueBorderTargets();
  RateOwnProvinces();
  RateTargets();
  Update();
  RedeployAttackGroup();
  ClearArrived();
  CancelSupportOrders();
}

// --- Queries ---

bool CAIArmyTheatre::IsOwn(const CProvince* province) const
{
  return province != nullptr && province->GetOwner() == m_Tag;
}

// Both countries must resolve: a province whose owner tag gives no country is foreign but not an
// enemy.
bool CAIArmyTheatre::IsEnemyProvince(const CProvince* province) const
{
  const CCountry* country = GetCountry();
  return province != nullptr && country != nullptr && province->GetOwner().GetCountry() != nullptr &&
         country->IsEnemy(province->GetOwner());
}

bool CAIArmyTheatre::IsMovingOrRetreating(const CUnit* unit) const
{
  return unit->IsMoving() || unit->IsRetreating();
}

// Keeps the template's adjacency order, which decides ties in RedeployAttackGroup. A null
// province, one without a template or a missing game state gives an empty list.
std::vector<CProvince*> CAIArmyTheatre::GetNeighbours(const CProvince* province) const
{
  std::vector<CProvince*> neighbours;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (province == nullptr || province->GetTemplate() == nullptr || state == nullptr)
    return neighbours;
  for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
    if (CProvince* neighbour = state->GetProvince(adjacency.neighbour))
      neighbours.push_back(neighbour);
  return neighbours;
}

std::vector<CProvince*> CAIArmyTheatre::GetOwnNeighbours(const CProvince* province) const
{
  std::vector<CProvince*> own;
  for (CProvince* neighbour : GetNeighbours(province))
    if (IsOwn(neighbour))
      own.push_back(neighbour);
  return own;
}

// Foreign means anything not own: enemy, neutral and allied provinces as well as those whose owner
// gives no country.
std::vector<CProvince*> CAIArmyTheatre::GetForeignNeighbours(const CProvince* province) const
{
  std::vector<CProvince*> foreign;
  for (CProvince* neighbour : GetNeighbours(province))
    if (!IsOwn(neighbour))
      foreign.push_back(neighbour);
  return foreign;
}

std::vector<CProvince*> CAIArmyTheatre::GetEnemyNeighbours(const CProvince* province) const
{
  std::vector<CProvince*> enemy;
  for (CProvince* neighbour : GetForeignNeighbours(province))
    if (IsEnemyProvince(neighbour))
      enemy.push_back(neighbour);
  return enemy;
}

// Knows only the moves recorded by IssueMove and not yet cleared; orders given to units elsewhere
// do not show here.
std::vector<CUnit*> CAIArmyTheatre::GetUnitsMovingTo(const CProvince* province) const
{
  std::vector<CUnit*> units;
  for (const auto& [unit, target] : m_Moves)
    if (target == province)
      units.push_back(unit);
  return units;
}

// Units on the move or retreating are left out, as they are about to leave the province they are
// counted in.
int32_t CAIArmyTheatre::SumAttackGroupIn(const std::vector<CProvince*>& provinces) const
{
  int32_t sum = 0;
  for (const CProvince* province : provinces)
    for (CUnit* unit : province->GetUnits())
      if (unit != nullptr && m_AttackGroup.Contains(unit) && !IsMovingOrRetreating(unit))
        sum += m_AttackGroup.Find(unit);
  return sum;
}

int32_t CAIArmyTheatre::SumAttackGroupValues(const std::vector<CUnit*>& units) const
{
  int32_t sum = 0;
  for (CUnit* unit : units)
    sum += m_AttackGroup.Find(unit);
  return sum;
}

int32_t CAIArmyTheatre::SumForeignDefence(const std::vector<CProvince*>& provinces) const
{
  int32_t sum = 0;
  for (const CProvince* province : provinces)
    sum += GetProvinceArmyDefence(province);
  return sum;
}

// --- Passes ---

void CAIArmyTheatre::BuildFronts()
{
  for (CProvince* province : m_Theatre.provinces)
  {
    if (province == nullptr)
      continue;
    if (IsOwn(province))
    {
      // Any foreign neighbour makes this province front and itself becomes a border target, even
      // when it lies outside the theatre. RateTargets later narrows the targets to enemies.
      for (CProvince* neighbour : GetForeignNeighbours(province))
      {
        AddOnce(m_Front, province);
        AddOnce(m_BorderTargets, neighbour);
      }
      continue;
    }
    const CCountry* owner = province->GetOwner().GetCountry();
    if (owner != nullptr && owner->GetAllies().Contains(m_Tag))
      continue;
    // The reverse direction: a foreign province of the theatre brings in own neighbours that the
    // theatre's list may not hold.
    for (CProvince* neighbour : GetOwnNeighbours(province))
    {
      AddOnce(m_Front, neighbour);
      AddOnce(m_BorderTargets, province);
    }
  }
}

void CAIArmyTheatre::ValueUnits()
{
  for (CUnit* unit : m_Theatre.units)
  {
    if (unit == nullptr)
      continue;
    const int32_t attack = GetUnitAttackValue(unit).GetTruncated();
    // Set before the location is tested, so a unit without a location is still ranked and can
    // enter a group; it only adds nothing to a province.
    m_UnitAttack.Set(unit, attack);
    m_UnitDefence.Set(unit, GetUnitDefenceValue(unit).GetTruncated());
    CProvince* location = unit->GetLocation();
    if (location == nullptr)
      continue;
    // Sums the attack of the theatre's units by province: two units of 12 and 7 in one place give
    // 19. RedeployAttackGroup reads it as the load already there.
    if (m_ProvinceAttack.Contains(location))
      m_ProvinceAttack.Add(location, attack);
    else
      m_ProvinceAttack.Set(location, attack);
  }
}

void CAIArmyTheatre::ValueBorderTargets()
{
  for (CProvince* target : m_BorderTargets)
  {
    int32_t sum = 0;
    // Each unit is truncated before adding, so 2.7 and 2.6 make 4, not 5. A target without units
    // is still entered, with 0, so that every border target has a place in the ranking.
    for (const CUnit* unit : target->GetUnits())
      sum += GetUnitDefenceValue(unit).GetTruncated();
    m_TargetDefence.Set(target, sum);
  }
}

void CAIArmyTheatre::RateOwnProvinces()
{
  for (CProvince* province : m_Theatre.provinces)
  {
    if (!IsOwn(province))
      continue;
    // The front gives 100, an enemy neighbour 300 and a priority 200, so the score runs up to 600.
    // The break counts the 300 once however many enemies adjoin.
    int32_t score = Has(m_Front, province) ? 100 : 0;
    for (const CProvince* neighbour : GetNeighbours(province))
      if (IsEnemyProvince(neighbour))
      {
        score += 300;
        break;
      }
    if (Has(m_Theatre.priorities, province))
      score += 200;
    // Provinces scoring 0 stay out of the table, because Update divides the defenders by its count
    // of entries.
    if (score > 0)
      m_OwnImportance.Set(province, score);
  }
}

void CAIArmyTheatre::RateTargets()
{
  for (CProvince* province : m_Theatre.provinces)
  {
    if (province == nullptr || IsOwn(province) || !IsEnemyProvince(province) || !Has(m_BorderTargets, province))
      continue;
    int32_t score = 350;
    if (Has(m_Theatre.priorities, province))
      score += 200;
    // The better defended targets stand before it: the weaker of two scores higher.
    const std::vector<CProvince*>& order = m_TargetDefence.GetDescending();
    // With border targets defended by 40, 25 and 10, all of them enemies, the positions 0, 1 and 2
    // give 350, 360 and 370. Border targets that are not enemies hold positions too, though they
    // get no score. A priority outweighs up to twenty positions.
    score += 10 * static_cast<int32_t>(std::find(order.begin(), order.end(), province) - order.begin());
    if (score > 0)
      m_TargetScore.Set(province, score);
  }
}

// Splits the units by the record's shares, each truncated. For 7 units at 0.5, 0.3 and 0.2 that is
// 3, 2 and 1; the one left over goes to the larger of the attack and defence shares, making 4
// attackers. If those two are equal, the rest joins neither group, and neither does the reserve.
void CAIArmyTheatre::Partition()
{
  const CArmyTheatreData* record = CArmyTheatreDataBase::GetInstance().Get(m_Theatre.kind);
  const int32_t count = static_cast<int32_t>(m_Theatre.units.size());
  if (count == 0 || record == nullptr)
    return;
  int32_t attack = (record->attackShare * count).GetTruncated();
  int32_t defence = (record->defenceShare * count).GetTruncated();
  const int32_t reserve = (record->reserveShare * count).GetTruncated();
  if (attack + defence + reserve < count)
  {
    const int32_t rest = count - attack - defence - reserve;
    if (record->defenceShare < record->attackShare)
      attack += rest;
    else if (record->defenceShare != record->attackShare)
      defence += rest;
  }
  int32_t taken = 0;
  // The attack group picks first, so the strongest attackers never become defenders even if they
  // also defend best.
  for (CUnit* unit : m_UnitAttack.GetDescending())
  {
    if (taken++ >= attack)
      break;
    m_AttackGroup.Set(unit, m_UnitAttack.Find(unit));
  }
  int32_t entered = 0;
  for (CUnit* unit : m_UnitDefence.GetDescending())
  {
    if (entered >= defence)
      break;
    // Skipped without counting, so the defence group still reaches its full number while units
    // last.
    if (m_AttackGroup.Contains(unit))
      continue;
    m_DefenceGroup.Set(unit, m_UnitDefence.Find(unit));
    ++entered;
  }
}

void CAIArmyTheatre::Update()
{
  Partition();
  const CArmyTheatreData* record = CArmyTheatreDataBase::GetInstance().Get(m_Theatre.kind);
  if (record == nullptr)
    return;
  const std::vector<CProvince*> targets = m_TargetScore.GetDescending();
  for (CProvince* target : targets)
  {
    if (!Has(m_BorderTargets, target))
      continue;
    const std::vector<CProvince*> own = GetOwnNeighbours(target);
    const int64_t strength = SumAttackGroupIn(own);
    // The superiority's raw value is taken as thousandths: at 1500 with strength 10, a defence of
    // 14 is attacked (14000 < 15000) and one of 15 is not. The 64-bit products keep large armies
    // from overflowing.
    if (int64_t{m_TargetDefence.Find(target)} * 1000 < int64_t{record->attackSuperiority.GetRaw()} * strength)
      Attack(target, own);
  }
  if (!m_OwnImportance.IsEmpty())
  {
    // The defenders per important province in thousandths, rounded half up.
    const int64_t entries = m_OwnImportance.GetCount();
    // 5 defenders over 3 provinces give (10000 + 3) / 6 = 1667.
    const int64_t share = (int64_t{m_DefenceGroup.GetCount()} * 2000 + entries) / (2 * entries);
    const std::vector<CProvince*> provinces = m_OwnImportance.GetDescending();
    const std::vector<CUnit*> defenders = m_DefenceGroup.GetDescending();
    for (CProvince* province : provinces)
    {
      // At a share of 1667, a province with one unit (1000) may still be reinforced, while one
      // with two (2000) is passed over.
      if (static_cast<int64_t>(province->GetUnits().GetSize()) * 1000 > share)
        continue;
      const std::vector<CProvince*> foreign = GetForeignNeighbours(province);
      // The defence is measured against all foreign neighbours together, not just the enemies
      // among them.
      if (foreign.empty() || GetProvinceArmyDefence(province) >= SumForeignDefence(foreign))
        continue;
      const int32_t importance = m_OwnImportance.Find(province);
      for (CUnit* unit : defenders)
      {
        // Defenders are drawn only from strictly less important places, so two provinces of equal
        // score cannot strip each other.
        if (IsMovingOrRetreating(unit) || m_OwnImportance.Find(unit->GetLocation()) >= importance)
          continue;
        // IssueMove records the move at once, so the test fails for the next defender and at most
        // one is sent to a province.
        if (GetUnitsMovingTo(province).empty())
          IssueMove(unit, province->GetId());
      }
    }
  }
  // Comes after the planned attacks and reinforcements, whose recorded moves keep it from sending
  // more units to the same provinces.
  StrikeAdjacent();
}

void CAIArmyTheatre::Attack(CProvince* target, const std::vector<CProvince*>& ownNeighbours)
{
  if (!IsEnemyProvince(target))
    return;
  std::vector<CUnit*> candidates;
  for (const CProvince* province : ownNeighbours)
    for (CUnit* unit : province->GetUnits())
      if (unit != nullptr && m_AttackGroup.Contains(unit) && !Has(m_Committed, unit) && IsUnitReady(unit))
        candidates.push_back(unit);
  // Update's strength may include units that are committed or not ready, so the candidates' own
  // sum is checked again before any order goes out.
  if (SumAttackGroupValues(candidates) < GetProvinceArmyDefence(target))
    return;
  // Of 5 candidates the first 2 move in and the other 3 support the attack from where they stand.
  const size_t movers = candidates.size() / 2;
  for (size_t at = 0; at < candidates.size(); ++at)
  {
    if (at < movers)
      IssueMove(candidates[at], target->GetId());
    else
      IssueSetOrder(candidates[at], KEYWORD_SUPPORT_ATTACK, target->GetId());
    // Keeps a later target bordering the same provinces from using the unit again.
    m_Committed.push_back(candidates[at]);
  }
}

void CAIArmyTheatre::StrikeAdjacent()
{
  // Ranks all the theatre's valued units, not just the attack group, so the strongest get the
  // first choice of provinces nobody is heading for.
  const std::vector<CUnit*> attackers = m_UnitAttack.GetDescending();
  for (CUnit* unit : attackers)
  {
    if (IsMovingOrRetreating(unit))
      continue;
    for (const CProvince* enemy : GetEnemyNeighbours(unit->GetLocation()))
      if (GetUnitsMovingTo(enemy).empty())
        IssueMove(unit, enemy->GetId());
  }
}

// Brings attack group units that are behind the front up to it, near the best target. All targets
// sharing the top score are candidates, and each unit takes the nearest, the earlier ranked on a
// tie.
void CAIArmyTheatre::RedeployAttackGroup()
{
  const std::vector<CProvince*>& ranked = m_TargetScore.GetDescending();
  if (ranked.empty() || m_TargetScore.Find(ranked.front()) <= 0)
    return;
  const int32_t best = m_TargetScore.Find(ranked.front());
  std::vector<CProvince*> targets;
  for (CProvince* province : ranked)
    if (m_TargetScore.Find(province) == best)
      targets.push_back(province);
  const std::vector<CUnit*> group = m_AttackGroup.GetDescending();
  for (CUnit* unit : group)
  {
    const CProvince* location = unit->GetLocation();
    if (location == nullptr || Has(m_Front, location))
      continue;
    const CProvince* nearest = nullptr;
    int32_t nearestDistance = 0;
    for (const CProvince* target : targets)
    {
      const int32_t distance = location->GetDistanceTo(target);
      if (nearest == nullptr || distance < nearestDistance)
      {
        nearest = target;
        nearestDistance = distance;
      }
    }
    if (nearest == nullptr)
      continue;
    const CProvince* chosen = nullptr;
    int32_t lightest = UNCHOSEN_LOAD;
    for (CProvince* front : GetNeighbours(nearest))
    {
      if (!Has(m_Front, front))
        continue;
      // Moves issued earlier in this loop count, which spreads the units: with fronts loaded 30
      // and 40, a unit of 20 goes to the first, making it 50, and the next unit goes to the
      // second.
      const int32_t load = SumAttackGroupValues(GetUnitsMovingTo(front)) + m_ProvinceAttack.Find(front);
      if (load < lightest)
      {
        lightest = load;
        chosen = front;
      }
    }
    if (chosen != nullptr)
      IssueMove(unit, chosen->GetId());
  }
}

void CAIArmyTheatre::ClearArrived()
{
  // An entry left after arrival would make the province look headed for, and no new unit would be
  // sent there by the passes that check for it.
  m_Moves.erase(std::remove_if(m_Moves.begin(), m_Moves.end(),
                               [](const std::pair<CUnit*, CProvince*>& move)
                               { return move.first->GetLocation() == move.second; }),
                m_Moves.end());
}

void CAIArmyTheatre::CancelSupportOrders()
{
  for (CUnit* unit : m_Theatre.units)
  {
    const COrder* order = unit != nullptr ? unit->GetOrder() : nullptr;
    // Once the supported province is own there is nothing left to attack. IsOwn is false for null,
    // so the province can be dereferenced below.
    if (order != nullptr && unit->GetOrderType() == KEYWORD_SUPPORT_ATTACK && IsOwn(order->GetProvince()))
      IssueSetOrder(unit, KEYWORD_NONE, order->GetProvince()->GetId());
  }
}

// --- Orders ---

void CAIArmyTheatre::IssueMove(CUnit* unit, int32_t provinceId)
{
  PostToSession(std::make_unique<CMoveCommand>(unit, provinceId, true, false, false));
  CProvince* target = CCurrentGameState::GetInstance()->GetProvince(provinceId);
  // Each unit has one entry at most: a new move replaces the old target, so the unit no longer
  // counts as heading there.
  for (auto& [moving, province] : m_Moves)
    if (moving == unit)
    {
      province = target;
      return;
    }
  m_Moves.emplace_back(unit, target);
}

// Records nothing in the move list, so a supporting unit does not mark its target as headed for.
void CAIArmyTheatre::IssueSetOrder(CUnit* unit, int32_t orderToken, int32_t provinceId) const
{
  const CTorDate& today = CCurrentGameState::GetInstance()->GetCurrentDate();
  PostToSession(std::make_unique<CSetOrderCommand>(unit, orderToken, provinceId, today, today, CID(), CCountryTag()));
}
