/*
 * Picks how a ship fires at a target in a naval battle and handles the ammunition and damage
 * behind that choice. ComputeWeaponAttack reads the ship's stores without spending them;
 * ConsumeSalvo lowers them as a separate step. Stores belong to the ship and are shared by
 * components whose types name the same store. The knocked-out mark sits on the component and takes
 * it out of the weapon choice and the air defence sums.
 */
#include "unit/shipweapons.h"

#include "core/random.h"
#include "script/keywords.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <algorithm>

namespace
{
constexpr const char* RANDOM_SOURCE = "subunit";

bool IsNavalWeapon(const CSubUnitDefinition& type) { return type.GetWeaponCategory() == KEYWORD_NAVAL; }

// The hull salvoes are scaled by: the largest carrier's.
CFixedPoint GetReferenceHull()
{
  const CSubUnitDataBase* database = GetSubUnitDataBase();
  const CSubUnitDefinition* reference = database != nullptr ? database->GetSubUnit(CString("supercarrier")) : nullptr;
  return reference != nullptr ? reference->GetHull() : CFixedPoint();
}

// The ammunition left caps the attack: sea attack 2 with a salvo of 4 and 2.500 missiles in store
// gives 5.
CFixedPoint GetSalvoAttack(const CSubUnit& ship, const CSubUnitDefinition& type, int32_t salvoes)
{
  return type.GetSeaAttack() * std::min(ship.GetCurrentAmmunition(type.GetAmmoStore()), CFixedPoint(salvoes));
}
} // namespace

// The fraction is cut off, so 3.900 missiles count as 3 and 0.900 as none.
int32_t GetWholeAmmunition(const CSubUnit& ship, const CSubUnit& component)
{
  return ship.GetCurrentAmmunition(component.GetDefinition().GetAmmoStore()).GetTruncated();
}

SShipWeaponChoice ComputeWeaponAttack(CSubUnit& ship, CFixedPoint distance, const CSubUnit* target)
{
  SShipWeaponChoice choice;
  const CFixedPoint hull = GetReferenceHull();
  const bool ownSub = ship.GetDefinition().IsSub();
  const auto& components = ship.GetSlotComponents();
  // Components are tried in slot order. Weapons without a salvo add up as the walk goes on, while
  // the first salvo fired adds its attack and ends it. A null target skips the walk and leaves the
  // empty choice.
  for (size_t index = 0; index < components.size() && target != nullptr; ++index)
  {
    const CSubUnit& component = *components[index];
    const CSubUnitDefinition& type = component.GetDefinition();
    if (component.IsKnockedOut() || type.IsNuclear())
      continue;
    const int32_t whole = GetWholeAmmunition(ship, component);
    const bool targetSub = target->GetDefinition().IsSub();
    // The attack adds up, but mode, salvo size and component are overwritten, so they describe the
    // last weapon taken and not all that contributed.
    const auto take = [&](CFixedPoint attack, int32_t mode, int32_t salvoes)
    {
      choice.attack = choice.attack + attack;
      choice.mode = mode;
      choice.salvoes = salvoes;
      choice.component = static_cast<int32_t>(index);
    };
    if (!targetSub && !ownSub && type.GetRange() >= distance)
    {
      int32_t salvo = type.GetDefaultSalvo();
      // A small target draws a smaller salvo, and a large one does not raise it. With a reference
      // hull of 100, a salvo of 8 becomes 2 against hull 25. Against hull 10 it becomes 0, which
      // sends a naval type to the branch without salvoes below.
      if (salvo > 0)
        salvo = std::min(salvo, (CFixedPoint(salvo) * target->GetDefinition().GetHull() / hull).GetTruncated());
      if (salvo > 0 && whole > 0)
      {
        take(GetSalvoAttack(ship, type, salvo), 2, salvo);
        break;
      }
      if (IsNavalWeapon(type) && ((type.GetAmmoStore() > 0 && whole == 0) || salvo == 0))
        take(type.GetSeaAttack(), 1, choice.salvoes);
    }
    if (targetSub && !ownSub && type.GetSubAttack() > CFixedPoint() && type.GetRange() >= distance)
    {
      const int32_t salvo = type.GetDefaultSalvo();
      if (salvo > 0 && whole > 0)
      {
        take(GetSalvoAttack(ship, type, salvo), 2, salvo);
        break;
      }
      if (whole == 0)
        take(type.GetSubAttack(), 1, choice.salvoes);
      else if (salvo == 0)
        take(type.GetSubAttack(), 3, choice.salvoes);
    }
    if (targetSub && ownSub && type.GetDefaultSalvo() > 0 && whole > 0)
    {
      take(GetSalvoAttack(ship, type, type.GetDefaultSalvo()), 2, type.GetDefaultSalvo());
      break;
    }
  }
  // The mode is set even when nothing was chosen, so a ship without a target goes back to 0
  // instead of keeping an earlier mode.
  if (auto* firing = dynamic_cast<CShip*>(&ship))
    firing->SetAttackKind(choice.mode);
  return choice;
}

void ConsumeSalvo(CSubUnit& ship, CFixedPoint distance)
{
  for (const auto& component : ship.GetSlotComponents())
  {
    const CSubUnitDefinition& type = component->GetDefinition();
    const int32_t salvo = type.GetDefaultSalvo();
    if (!IsNavalWeapon(type) || type.GetRange() < distance || salvo <= 0)
      continue;
    const int32_t whole = GetWholeAmmunition(ship, *component);
    if (whole == 0)
      continue;
    const int32_t store = type.GetAmmoStore();
    // A store with fewer whole missiles than the salvo is emptied: with a salvo of 4, 2.500 goes
    // to 0 and 5.500 to 1.500. Components that share a store draw on it in turn.
    ship.SetCurrentAmmunition(store, whole < salvo ? CFixedPoint() : ship.GetCurrentAmmunition(store) - CFixedPoint(salvo));
  }
}

bool HasUsableWeapon(const CSubUnit& ship, int32_t kind)
{
  // Without components the ship's own type is its weapon.
  if (ship.GetSlotComponents().empty())
    return kind == KEYWORD_NAVAL ? ship.GetDefinition().GetSeaAttack() > CFixedPoint()
           : kind == KEYWORD_ASW ? ship.GetDefinition().GetSubAttack() > CFixedPoint()
                                 : false;
  for (const auto& component : ship.GetSlotComponents())
  {
    const CSubUnitDefinition& type = component->GetDefinition();
    const bool passes = kind == KEYWORD_NAVAL ? IsNavalWeapon(type)
                        : kind == KEYWORD_ASW ? type.GetSubAttack() > CFixedPoint()
                                              : false;
    if (!component->IsKnockedOut() && passes &&
        (type.GetDefaultSalvo() < 1 || GetWholeAmmunition(ship, *component) != 0))
      return true;
  }
  return false;
}

CString DamageRandomComponent(CSubUnit& ship)
{
  const auto& components = ship.GetSlotComponents();
  if (components.empty())
    return CString();
  // The remainder needs a non-empty list, so a ship without components returns before the draw.
  // The draw covers components already knocked out, and a hit on one of those changes nothing
  // more.
  CSubUnit& component = *components[NextRandom(RandomLocation(RANDOM_SOURCE, 3776)) % components.size()];
  component.SetKnockedOut(true);
  return component.GetName().IsEmpty() ? component.GetDefinition().GetKey() : component.GetName();
}

CFixedPoint GetShipAirDefence(const CSubUnit& ship)
{
  if (ship.GetSlotComponents().empty())
    return ship.GetDefinition().GetAirDefence();
  CFixedPoint sum;
  for (const auto& component : ship.GetSlotComponents())
    if (!component->IsKnockedOut() && component->GetDefinition().GetWeaponCategory() == KEYWORD_AIR_DEFENCE)
      sum = sum + component->GetDefinition().GetAirDefence();
  return sum;
}

CFixedPoint GetEscortAirDefence(const CSubUnit& ship)
{
  CFixedPoint sum;
  for (const auto& component : ship.GetSlotComponents())
  {
    const CSubUnitDefinition& type = component->GetDefinition();
    if (!component->IsKnockedOut() && type.GetWeaponCategory() == KEYWORD_AIR_DEFENCE &&
        type.GetKey() == CString("mr_aa_complex"))
      sum = sum + type.GetAirDefence();
  }
  return sum;
}

// The component stays owned by the ship, so the pointer holds only while the ship keeps its slot
// components.
const CSubUnit* FindEarlyWarningComponent(const CSubUnit& ship)
{
  for (const auto& component : ship.GetSlotComponents())
    if (!component->IsKnockedOut() && component->GetDefinition().GetWeaponCategory() == KEYWORD_AEW)
      return component.get();
  return nullptr;
}

int32_t CountComponents(const CSubUnit& ship, const char* key)
{
  const CString wanted(key);
  int32_t count = 0;
  for (const auto& component : ship.GetSlotComponents())
    count += !component->IsKnockedOut() && component->GetDefinition().GetKey() == wanted ? 1 : 0;
  return count;
}
