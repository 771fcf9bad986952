// The unit's share in battles: entering and leaving them, whom it can fight, its battle modifiers and the
// damage a battle's hour left pending on its sub-units.
#include "combat/combat.h"
#include "combat/combatant.h"
#include "core/random.h"
#include "country/country.h"
#include "map/provincetemplate.h"
#include "map/provinceunitstacks.h"
#include "modifier/modifierdefinition.h"
#include "orders/ordertype.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "technology/technologystatus.h"
#include "unit/carrierprotection.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/traits.h"
#include "unit/unit.h"
#include "unit/unitbase.h"
#include "unit/unitcombatstate.h"
#include "unit/unitcasualties.h"

namespace
{
constexpr const char* RANDOM_SOURCE = "unit";

bool IsLand(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

// An army aboard a fleet or an air group that is not on its way anywhere.
bool IsCarriedArmy(const CUnit& unit) { return unit.IsArmy() && unit.IsTransported() && unit.GetPath().empty(); }
} // namespace

void CUnit::AddCombat(CCombat* combat)
{
  if (combat == nullptr)
    return;
  if (combat->IsBombing())
    m_Bombing = combat;
  else
  {
    // A leader's momentum lasts while his unit keeps fighting.
    if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
      m_CombatState.SetLastCombatDate(state->GetCurrentDate());
    if (!m_Combats.Contains(combat))
    {
      m_Combats.Append(combat);
      UpdateUnitInStacks(*this);
    }
  }
  // Its cool-downs run while it bombs, or fights in the air.
  if (combat->IsBombing() || IsAir())
    WakeHourly();
}

namespace
{
// The modifiers of a battle's step live for that step: out of every battle the unit fights with none, as a loaded
// game's units do, which the save does not give them.
void ClearModifiersOutOfBattle(CUnit& unit)
{
  if (!unit.GetCombats().IsEmpty() || unit.GetBombing() != nullptr)
    return;
  unit.ClearCombatModifiers();
  for (const auto& sub : unit.GetSubUnits())
    sub->ClearCombatModifiers();
}
} // namespace

void CUnit::RemoveCombat(CCombat* combat)
{
  if (combat == nullptr)
    return;
  if (combat->IsBombing())
  {
    m_Bombing = nullptr;
    ClearModifiersOutOfBattle(*this);
    return;
  }
  if (!m_Combats.Contains(combat))
    return;
  m_Combats.Remove(combat);
  ClearModifiersOutOfBattle(*this);
  UpdateUnitInStacks(*this);
  // Out of its last battle it regains its organisation (and pays a paradrop's penalty) hour by hour.
  if (m_Combats.IsEmpty())
    WakeHourly();
  // A fleet whose guns are empty heads for its base when it leaves a battle.
  if (!IsNavy() || m_SubUnitList.empty())
    return;
  bool holdsAmmunition = false;
  CFixedPoint left;
  for (const auto& sub : m_SubUnitList)
    if (sub->IsShip())
    {
      left = left + sub->GetCurrentAmmunition(1);
      holdsAmmunition = holdsAmmunition || sub->GetAmmunitionCapacity(1) > CFixedPoint();
    }
  if (holdsAmmunition && left == CFixedPoint())
    SetOrder(CreateOrder(this, KEYWORD_MOVE_ORDER, m_Base != nullptr ? m_Base->GetProvince() : nullptr));
}

void CUnit::SetIdleAnimation(bool afterBombing)
{
  // The map draws the rest pose from the unit's state; the hours at sea are the game's, drawn with or without a map.
  if (afterBombing)
    return;
  if (CNavy* fleet = AsNavy())
    fleet->SetAtSeaCounter(8 + NextRandom(RandomLocation(RANDOM_SOURCE, 6073)) % 8);
}

void CUnit::LeaveAllCombats(bool quiet)
{
  const CList<CCombat*> battles = m_Combats;
  for (CCombat* battle : battles)
    battle->RemoveUnitFromBattle(this, false, quiet);
  const bool fought = !m_Combats.IsEmpty();
  m_Combats.RemoveAll();
  if (fought)
  {
    UpdateUnitInStacks(*this);
    WakeHourly();
  }
  if (m_Bombing != nullptr)
    m_Bombing->RemoveUnitFromBattle(this, false, quiet);
  m_Bombing = nullptr;
  m_AttackedBattle = nullptr;
  ClearModifiersOutOfBattle(*this);
}

void CUnit::EnterCombat(bool /*asAttacker*/)
{
  m_DisengageCounter = 0;
  m_PossibleRetreat = 0;
  // A fleet's guarding carrier wings take to the air over its battle in the hour it starts.
  JoinCarrierProtection(*this);
}

void CUnit::SetPossibleRetreat(int32_t provinceId)
{
  m_PossibleRetreat = provinceId;
  if (m_DisengageCounter == 0)
    m_DisengageCounter = 1;
}

bool CUnit::CanEngage(const CUnit& other, bool airStrike, const CProvince* province) const
{
  if (IsDisplaced() || other.IsDisplaced() || &other == this || m_Owner.GetIndex() == other.m_Owner.GetIndex() ||
      IsRetreating() || other.IsRetreating())
    return false;
  const COrder& order = *m_Order;
  const COrder& otherOrder = *other.m_Order;
  if (!airStrike)
  {
    if (IsArmy() != other.IsArmy() || IsNavy() != other.IsNavy() || IsAir() != other.IsAir())
      return false;
    // Aircraft meet in the air: one at its base must be scrambled or be ready to take off.
    if (IsAir())
    {
      if (IsAtBase() && !(order.CanScramble() && order.IsReadyForAction()))
        return false;
      if (other.IsAtBase() && !(order.CanScramble() && otherOrder.IsReadyForAction()))
        return false;
    }
  }
  else
  {
    if (IsAir() && other.IsAir() &&
        !(other.IsAtBase() && order.AttacksAtBase() && order.IsMissionTarget(m_Location)))
      return false;
    // Only aircraft strike; what is below can only answer them.
    if (!IsAir() && !other.IsAir())
      return false;
  }
  if (IsArmy() && !IsLand(province) && !IsLand(other.m_Location))
    return false;
  if (IsNavy() && IsLand(province) && !otherOrder.EngagesAtSea())
    return false;
  if (IsCarriedArmy(*this) || IsCarriedArmy(other))
    return false;
  const CCountry* country = m_Owner.GetCountry();
  return country != nullptr && country->IsEnemy(other.m_Owner);
}

bool CUnit::IsDestroyedByPendingDamage() const
{
  for (const auto& sub : m_SubUnitList)
    if (!sub->IsDestroyedByPendingDamage())
      return false;
  return true;
}

CFixedPoint CUnit::ApplyPendingCombatDamage()
{
  CFixedPoint loss;
  CFixedPoint transportEquipment;
  CFixedPoint transportOrganisation;
  for (const auto& sub : m_SubUnitList)
  {
    if (sub->GetDefinition().IsTransport())
    {
      transportOrganisation = transportOrganisation + sub->GetPendingOrganisationDamage();
      transportEquipment = transportEquipment + sub->GetPendingEquipmentDamage();
    }
    loss = loss + sub->ApplyPendingDamage();
  }
  if (IsArmy())
  {
    ReturnCasualties(*this, loss);
    LoseOfficersOfType(*this, loss);
  }
  // What hit the transports hits the regiments aboard them.
  if ((transportEquipment > CFixedPoint() || transportOrganisation > CFixedPoint()) && (IsAir() || IsNavy()) &&
      !m_Carried.IsEmpty())
  {
    int32_t regiments = 0;
    for (const CUnit* carried : m_Carried)
      for (const auto& sub : carried->m_SubUnitList)
        regiments += sub->IsRegiment() ? 1 : 0;
    if (regiments > 0)
    {
      const CFixedPoint share(regiments);
      for (const CUnit* carried : m_Carried)
        for (const auto& sub : carried->m_SubUnitList)
        {
          sub->AddEquipmentDamage(transportEquipment / share);
          sub->AddOrganisationDamage(transportOrganisation / (CFixedPoint(2) * share));
          sub->ApplyPendingDamage();
        }
    }
  }
  return loss;
}

CFixedPoint CUnit::ApplyPendingDamageOfType(const CSubUnitDefinition& type)
{
  CFixedPoint loss;
  for (const auto& sub : m_SubUnitList)
    if (&sub->GetDefinition() == &type)
      loss = loss + sub->ApplyPendingDamage();
  // The whole loss costs officers here, not the type's share of them.
  if (IsArmy() && loss > CFixedPoint())
  {
    ReturnCasualties(*this, loss);
    LoseOfficers(*this, loss * GetDefine(DEFINE_MILITARY_OFFICER_COMBAT_LOSS));
  }
  return loss;
}

bool CUnit::CanDisengage() const
{
  const CFixedPoint needed = CFixedPoint(5) * (CFixedPoint::One() + GetLeaderTraitValue(TRAIT_DISENGAGE_TIMER));
  return m_DisengageCounter >= needed.GetTruncated();
}

CFixedPoint CUnit::GetReinforceChance(bool attacker) const
{
  const CCountry* country = m_Lender.GetIndex() != 0 ? m_Lender.GetCountry() : m_Owner.GetCountry();
  CFixedPoint chance = CFixedPoint::FromRaw(10);
  if (country != nullptr)
    chance = chance + country->GetTechnologyStatus().GetValue(KEYWORD_REINFORCE_CHANCE) +
             country->GetGlobalModifier().GetValueFlexible(attacker ? MODIFIER_ATTACK_REINFORCE_CHANCE
                                                                    : MODIFIER_DEFEND_REINFORCE_CHANCE);
  return chance * (GetAverageOrganisation() / CFixedPoint(100));
}

CFixedPoint CUnit::GetReserveValue() const
{
  const CSubUnitDefinition& type = GetAggregateType();
  const CFixedPoint values = type.GetHardAttack() + type.GetSoftAttack() + type.GetToughness() + type.GetDefensiveness();
  return SumStrengthRatios() * (CFixedPoint::FromRaw(10) * GetAverageOrganisation() * values);
}

CFixedPoint CUnit::GetFirepowerFactor() const
{
  const CFixedPoint maximum = GetTotalMaxManpowerStrength();
  const CFixedPoint share = maximum != CFixedPoint() ? GetManpowerStrength() / maximum : CFixedPoint::FromRaw(-1);
  return CFixedPoint::FromRaw(100) * CFixedPoint(std::max((CFixedPoint(10) * share).GetTruncated(), 1));
}

void CUnit::RemoveDestroyedSubUnits(bool navalOnly)
{
  if (navalOnly && !IsNavy())
    return;
  std::vector<const CSubUnit*> destroyed;
  for (const auto& sub : m_SubUnitList)
    if (sub->GetManpowerStrength() < CFixedPoint::FromRaw(100))
      destroyed.push_back(sub.get());
  for (const CSubUnit* sub : destroyed)
  {
    std::unique_ptr<CSubUnit> removed = RemoveSubUnit(sub);
    if (IsNavy() && !m_Combats.IsEmpty())
    {
      CCombat* battle = m_Combats.GetHeadData();
      CCombatant* side = battle->GetAttacker() != nullptr && battle->GetAttacker()->GetUnits().Contains(this)
                             ? battle->GetAttacker()
                             : battle->GetDefender() != nullptr && battle->GetDefender()->GetUnits().Contains(this)
                                   ? battle->GetDefender()
                                   : nullptr;
      if (side != nullptr)
        side->AddSunkShip(removed.get());
    }
    CCurrentGameState::GetInstance()->AddSunkShip(std::move(removed));
  }
}
