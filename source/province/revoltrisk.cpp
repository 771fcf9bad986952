#include "province/revoltrisk.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>

namespace
{
CCountry* CountryOf(const CCountryTag& tag) { return tag.IsValid() ? tag.GetCountry() : nullptr; }
} // namespace

CFixedPoint CProvince::CalcRevoltRisk() const
{
  CFixedPoint risk;
  const CCountry* controller = CountryOf(m_Controller);
  if (m_Owner.GetIndex() != m_Controller.GetIndex() &&
      ((controller != nullptr && controller->GetRelation(m_Owner).HasWar()) || IsRebelTag(m_Owner) ||
       IsRebelTag(m_Controller)))
    risk = m_RevoltRisk;
  if (m_Controller.IsValid())
    if (const CCountry* country = IsRebelTag(m_Controller) ? CountryOf(m_Owner) : controller)
      risk += country->GetGlobalModifier().GetValueFlexible(MODIFIER_GLOBAL_REVOLT_RISK);
  risk += m_ProvinceModifier.GetValueFlexible(MODIFIER_LOCAL_REVOLT_RISK);
  risk -= m_RevoltRiskSuppression;
  return std::clamp(risk, CFixedPoint(), CFixedPoint(100));
}

CFixedPoint GetRevoltRisk(const CProvince& province)
{
  const CProvinceModifier& modifier = province.GetProvinceModifier();
  const CFixedPoint risk =
      province.CalcRevoltRisk() * (CFixedPoint::One() + modifier.GetValueFlexible(MODIFIER_LOCAL_REVOLT_RISK_PERCENTAGE));
  const CFixedPoint minimum = std::max(modifier.GetValueFlexible(MODIFIER_MINIMUM_REVOLT_RISK), CFixedPoint());
  return std::max(risk, minimum);
}

CFixedPoint CalcGarrisonSuppression(const CProvince& province)
{
  int64_t sum = 0;
  for (const CUnit* unit : province.GetUnits())
  {
    const CCountry* country = CountryOf(unit->GetOwner());
    if (country == nullptr || !country->IsFriend(province.GetController(), true))
      continue;
    // A unit of no maximum (no sub-units left) divides by 0, which gives -0.001.
    const CFixedPoint ratio = unit->GetManpowerStrength() / unit->GetTotalMaxManpowerStrength();
    sum += (ratio * unit->GetAggregateType().GetSuppression()).GetRaw();
  }
  return CFixedPoint::FromSaturatedRaw(sum / 10);
}

CFixedPoint CalcAreaSuppression(const CProvince& province)
{
  int64_t sum = CalcGarrisonSuppression(province).GetRaw();
  for (const CProvince* near : province.GetNeighbourhood())
  {
    const CProvinceTemplate* nearTemplate = near->GetTemplate();
    if (nearTemplate != nullptr && nearTemplate->IsLand() &&
        near->GetController().GetIndex() == province.GetController().GetIndex())
      sum += CalcGarrisonSuppression(*near).GetRaw();
  }
  return CFixedPoint::FromSaturatedRaw(sum);
}

int32_t GetGuerrillaCount(const CProvince& province)
{
  // Not a clock's draw: the count decides what guerrilla support and spies do, so every machine, and a loaded
  // game, must find the same factor.
  const int32_t factor = 5 + province.GetId() % 5;
  const int64_t perUnit = GetDefine(DEFINE_MILITARY_MILITIA_POP_PER_UNIT).GetRaw();
  const int64_t people = province.GetPopulation().GetFightingAgePopulation();
  const CFixedPoint byPeople = CFixedPoint::FromSaturatedRaw(perUnit != 0 ? people * 1000 * 1000 / perUnit : -1);
  const CFixedPoint byRisk = GetRevoltRisk(province) * factor / 100 * GetDefine(DEFINE_MILITARY_MILITIA_MAX_UNITS_FACTOR);
  return std::max(std::min(byPeople.GetRounded(), byRisk.GetRounded()), 1);
}
