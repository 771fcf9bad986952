#include "events/eventscope.h"

#include "country/country.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <vector>

namespace
{
CProvince* FindProvince(int32_t id)
{
  return id != 0 ? CCurrentGameState::GetInstance()->GetProvince(id) : nullptr;
}

// The candidate at NextQuickRandom of the current scope modulo their number; the new scope is invalid
// without one.
void Pick(CEventScope& current, CEventScope& scope, const std::vector<CCountryTag>& candidates)
{
  if (candidates.empty())
  {
    scope.valid = false;
    return;
  }
  scope.country = candidates[NextQuickRandom(current.random) % candidates.size()];
}
} // namespace

CEventScope::CEventScope(int32_t seed) : seed(seed) { random.state = static_cast<uint32_t>(seed); }

CEventScope::CEventScope(const CEventScope& other)
    : random(other.random), country(other.country), fromCountry(other.fromCountry), rebelFaction(other.rebelFaction),
      province(other.province), seed(other.seed), fromProvince(other.fromProvince), valid(other.valid),
      unknownTarget(other.unknownTarget), value(other.value), prevCountry(other.prevCountry),
      lookAhead(other.lookAhead), thisScope(&other.GetRoot())
{
}

CEventScope& CEventScope::operator=(const CEventScope& other)
{
  if (this == &other)
    return *this;
  const CEventScope* root = &other.GetRoot();
  random = other.random;
  country = other.country;
  fromCountry = other.fromCountry;
  rebelFaction = other.rebelFaction;
  province = other.province;
  seed = other.seed;
  fromProvince = other.fromProvince;
  valid = other.valid;
  unknownTarget = other.unknownTarget;
  value = other.value;
  prevCountry = other.prevCountry;
  lookAhead = other.lookAhead;
  thisScope = root == this ? nullptr : root;
  return *this;
}

CEventScope::CEventScope(CEventScope&& other) noexcept : CEventScope(static_cast<const CEventScope&>(other))
{
  if (other.IsOwnRoot())
    thisScope = nullptr;
}

CEventScope& CEventScope::operator=(CEventScope&& other) noexcept
{
  const bool ownRoot = other.IsOwnRoot();
  *this = static_cast<const CEventScope&>(other);
  if (ownRoot)
    thisScope = nullptr;
  return *this;
}

CCountryTag CEventScope::GetCountry() const
{
  const CEventScope& root = GetRoot();
  if (root.country.GetIndex() != 0 || root.province == 0)
    return root.country;
  const CProvince* province = FindProvince(root.province);
  return province != nullptr ? province->GetOwner() : NULL_COUNTRY_TAG;
}

SScopeTarget::SScopeTarget(const ScriptToken& key) : token(key)
{
  const int32_t number = key.ToInt();
  if (number != 0)
    province = number;
  else if (key.IsType(TOKEN_STRING) || key.GetType() >= TOKEN_FIRST_DYNAMIC)
    country = CCountryDataBase::GetInstance()->GetCountryByTag(key.GetText());
}

bool SScopeTarget::IsKnown() const
{
  CEventScope fresh(0);
  return !MakeScope(fresh).unknownTarget;
}

CEventScope SScopeTarget::MakeScope(CEventScope& current) const
{
  CEventScope scope(current);
  if (country.GetIndex() != 0)
  {
    scope.country = country;
    scope.province = 0;
    return scope;
  }
  if (token.IsType(TOKEN_INTEGER))
  {
    scope.country = NULL_COUNTRY_TAG;
    scope.province = token.ToInt();
    return scope;
  }
  const CCountry* own = current.country.IsNull() ? nullptr : current.country.GetCountry();
  switch (token.GetType())
  {
  case KEYWORD_OWNER:
  case KEYWORD_CONTROLLER:
  {
    const CProvince* province = FindProvince(current.province);
    scope.country = province == nullptr                        ? NULL_COUNTRY_TAG
                    : token.IsType(KEYWORD_OWNER) ? province->GetOwner()
                                                               : province->GetController();
    scope.province = 0;
    return scope;
  }
  case KEYWORD_FROM:
    scope.country = current.GetFromCountry();
    scope.province = current.GetFromProvince();
    return scope;
  case KEYWORD_THIS:
    scope.country = current.GetRoot().country;
    scope.province = current.GetRoot().province;
    return scope;
  case KEYWORD_CAPITAL_SCOPE:
    scope.country = NULL_COUNTRY_TAG;
    scope.province = own != nullptr ? own->GetCapital() : 0;
    return scope;
  case KEYWORD_SEA_ZONE:
  {
    const CProvince* province = FindProvince(current.province);
    scope.country = NULL_COUNTRY_TAG;
    scope.province = province != nullptr && province->GetTemplate() != nullptr
                         ? province->GetTemplate()->GetLinkedProvinceId()
                         : 0;
    return scope;
  }
  case KEYWORD_OVERLORD:
    scope.country = own != nullptr ? own->GetOverlord() : NULL_COUNTRY_TAG;
    scope.province = 0;
    return scope;
  case KEYWORD_ALLY:
  {
    std::vector<CCountryTag> allies;
    if (own != nullptr)
      for (const CCountryTag& ally : own->GetAllies())
        allies.push_back(ally);
    Pick(current, scope, allies);
    return scope;
  }
  case KEYWORD_LOCAL_ENEMY:
  {
    std::vector<CCountryTag> enemies;
    if (const CProvince* province = FindProvince(current.province))
      for (const CUnit* unit : province->GetUnits())
        if (unit->IsInCombat() && !(unit->GetOwner() == province->GetOwner()))
          enemies.push_back(unit->GetOwner());
    Pick(current, scope, enemies);
    return scope;
  }
  default:
    scope.unknownTarget = true;
    scope.valid = false;
    return scope;
  }
}
