// Where a country's reach ends: the provinces its units may enter and its ports' blockades.
#include "country/country.h"

#include "country/provincewalk.h"
#include "country/reachmemo.h"
#include "diplomacy/war.h"
#include "map/areapath.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"

CFixedPoint CCountry::UpdateBlockadedPortShare()
{
  const CGameState& state = *CCurrentGameState::GetInstance();
  const CProvince* capital = m_ActingCapital != 0 ? state.GetProvince(m_ActingCapital) : nullptr;
  int32_t ports = 0;
  int32_t lost = 0;
  // Asked for every hour by the owners of ports next to ships: the walk reads the array of ids, and of each
  // province first its owner and its port, which lie far apart.
  if (capital != nullptr)
    ForEachListedProvince(
        state, GetOwnedIds(),
        [](const CProvince& ahead)
        {
          PrefetchForRead(&ahead.GetOwner());
          // The port lies beside the handover tag.
          PrefetchForRead(&ahead.GetHandoverTag());
        },
        [](const CProvince&) {},
        [&](const CProvince& province)
        {
          if (province.GetOwner().IsNull() || !province.HasPort() || province.GetNavalBaseLevel() < 1)
            return;
          const COwnerArea* area = capital->GetOwnerArea();
          const bool inArea = area->IsValid() && province.GetOwnerArea() == area;
          const CContinent* continent = capital->GetContinent();
          const bool onContinent = continent != nullptr && province.GetContinent() == continent;
          if (!inArea && !onContinent)
            return;
          ++ports;
          if (province.IsBlockaded() || !(province.GetController() == province.GetOwner()))
            ++lost;
        });
  m_BlockadedPortShare =
      ports > 0 ? CFixedPoint::FromRaw(static_cast<int32_t>(int64_t{lost} * 1000 / ports)) : CFixedPoint();
  return m_BlockadedPortShare;
}

namespace
{
bool IsLimitedDefensive(const CWar* war) { return war != nullptr && war->IsDefensiveLimited(); }

// The rules after the straits, from the province's owner and controller; whether it is land is asked only where
// they leave it open.
template <typename IsLand>
bool CanEnterHeldBy(const CCountry& country, const CCountryTag& owner, const CCountryTag& controller, IsLand isLand)
{
  // The flags first: most units stand where no war is, and a status is read only for the war it holds.
  const CRelationFlags& flags = country.GetRelationFlags();
  if (flags.HasWar(owner.GetIndex()))
    return !IsLimitedDefensive(country.GetRelation(owner).GetWar());
  if (flags.HasWar(controller.GetIndex()))
  {
    const CWar* war = country.GetRelation(controller).GetWar();
    return !IsLimitedDefensive(war) || war->GetLimitedDefended().Contains(owner);
  }
  // A country is its own friend: on water and on land alike it may enter what it holds or owns, which is
  // where most of its units ask, without the province's land flag being read.
  const int32_t self = country.GetCountryTag().GetIndex();
  if (controller.GetIndex() == self || owner.GetIndex() == self)
    return true;
  if (!isLand())
    return true;
  if (country.IsFriend(controller, true) || country.IsFriend(owner, true))
    return true;
  if (owner.GetIndex() == 0 || country.IsRebels())
    return true;
  // A limited defensive war lets the defender into the land it defends while its owner holds it. Asked last:
  // it reads a record for each war, and every unit asks for the ground it stands on every hour.
  if (!(controller == owner))
    return false;
  for (const CCountryTag& enemy : country.GetCurrentAtWarWith())
  {
    const CWar* war = country.GetRelation(enemy).GetWar();
    if (IsLimitedDefensive(war) && war->GetLimitedDefended().Contains(owner))
      return true;
  }
  return false;
}
} // namespace

bool CCountry::CanEnterProvince(const CProvince& province) const
{
  if (province.IsClosedStrait(m_Tag))
    return false;
  return CanEnterProvinceIgnoringStraits(province);
}

bool CCountry::CanEnterProvinceIgnoringStraits(const CProvince& province) const
{
  return CanEnterHeldBy(*this, province.GetOwner(), province.GetController(), [&province]
                        { return province.GetTemplate() != nullptr && province.GetTemplate()->IsLand(); });
}

bool CCountry::CanEnterSeaHeldBy(const CCountryTag& owner, const CCountryTag& controller) const
{
  return CanEnterHeldBy(*this, owner, controller, [] { return false; });
}

bool CCountry::CanReachProvince(const CProvince& from, const CProvince& to, bool safe) const
{
  COwnerArea* start = from.GetOwnerArea();
  COwnerArea* target = to.GetOwnerArea();
  if (!start->IsValid() || !target->IsValid())
    return false;
  if (start == target)
    return true;
  CReachMemo* memo = CReachMemo::GetActive();
  const int32_t asker = m_Tag.GetIndex();
  if (memo != nullptr)
    if (const bool* known = memo->Find(asker, start, target, safe))
      return *known;
  CList<COwnerArea*> path;
  const bool reachable = safe ? FindAreaPath(start, target, CSafeAreaCostCallback(m_Tag), path)
                              : FindAreaPath(start, target, CAccessAreaCostCallback(m_Tag), path);
  if (memo != nullptr)
    memo->Note(asker, start, target, safe, reachable);
  return reachable;
}
