// The country's bounded values and the figures derived from its defines and technologies: convoys, escorts,
// divisions, free manpower, recruiting, the defence condition, the major rating and spy information.
#include "country/countryvalues.h"
#include "config/defines.h"
#include "country/country.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"

#include <algorithm>

namespace
{
// The define under the technologies' modifier M: B x (1000 + M) / 1000, at least 0.010.
CFixedPoint ConvoyFigure(const CTechnologyStatus& technology, EEconomyDefine define, int32_t keyword)
{
  // The modifier is a signed share in thousandths: a define of 5.000 under -0.100 gives 5000 × 900
  // / 1000 = 4.500.
  const int64_t modifier = technology.GetValue(keyword).GetRaw();
  const int64_t value = int64_t{GetDefine(define).GetRaw()} * (1000 + modifier) / 1000;
  // A modifier of -1.000 or lower would make the figure zero or negative; the floor keeps it
  // positive.
  return CFixedPoint::FromSaturatedRaw(std::max<int64_t>(value, 10));
}
} // namespace

CFixedPoint CCountry::GetConvoyBuildCost() const
{
  return ConvoyFigure(*m_Technology, DEFINE_ECONOMY_CONVOY_BUILD_COST, KEYWORD_CONVOY_BUILD_COST);
}

CFixedPoint CCountry::GetConvoyBuildTime() const
{
  return ConvoyFigure(*m_Technology, DEFINE_ECONOMY_CONVOY_BUILD_TIME, KEYWORD_CONVOY_BUILD_TIME);
}

CFixedPoint CCountry::GetEscortBuildCost() const
{
  return ConvoyFigure(*m_Technology, DEFINE_ECONOMY_ESCORT_BUILD_COST, KEYWORD_ESCORT_BUILD_COST);
}

CFixedPoint CCountry::GetEscortBuildTime() const
{
  return ConvoyFigure(*m_Technology, DEFINE_ECONOMY_ESCORT_BUILD_TIME, KEYWORD_ESCORT_BUILD_TIME);
}

int32_t CCountry::GetMaxBrigadesPerDivision() const
{
  // Added before the cut to whole brigades, so fractions count together: 3.500 and 0.500 make 4,
  // where cutting each first would give 3.
  const int64_t sum = int64_t{m_Technology->GetValue(KEYWORD_DIVISION_SIZE).GetRaw()} +
                      GetDefine(DEFINE_MILITARY_BRIGADES_IN_DIVISION).GetRaw();
  return static_cast<int32_t>(sum / 1000);
}

CFixedPoint CCountry::GetFreeManpower() const
{
  // With a maximum of 100.000, 60.000 in stock and 10.000 needed for reinforcement, 30.000 is
  // lacking and the result is 3.000. A stock above the maximum gives 0.
  const int64_t lacking = int64_t{m_MaxManpower.GetRaw()} - m_Manpower.GetRaw() - m_ReinforcementNeed.GetRaw();
  // A tenth as the fixed-point product with 0.100: x × 100 / 1000.
  return CFixedPoint::FromSaturatedRaw(std::max<int64_t>(lacking * 100 / 1000, 0));
}

bool CCountry::CanRecruitInProvince(const CProvince& province, const CSubUnitDefinition& type) const
{
  if (province.GetController().GetIndex() != m_Tag.GetIndex())
    return false;
  // Only land types need at least 1.000 manpower in stock; others pass this test without any.
  if (type.IsLand() && m_Manpower < CFixedPoint::One())
    return false;
  return !province.IsCombatHere();
}

CFixedPoint GetPrideDissentCost(const CSubUnit* oldPride, const CSubUnit* newPride)
{
  if (oldPride == nullptr || newPride == nullptr)
    return CFixedPoint();
  CFixedPoint cost = GetDefine(DEFINE_MILITARY_PRIDE_BASE_REDESIGNATION_DISSENT);
  const int64_t ahead = int64_t{newPride->GetHistoricalModel()} - oldPride->GetHistoricalModel();
  // A define of 10.000 and a model 3 ahead give 10.000 / 4 = 2.500, and a greater hull then halves
  // that to 1.250. A model that is equal or older leaves the full cost.
  if (ahead > 0)
    cost = CFixedPoint::FromRaw(CFixedPoint::DivideRaw(cost.GetRaw(), (ahead + 1) * 1000));
  if (newPride->GetDefinition().GetHull() > oldPride->GetDefinition().GetHull())
    cost = CFixedPoint::FromRaw(cost.GetRaw() / 2);
  return cost;
}

void CCountry::AddWarExhaustion(CFixedPoint change)
{
  // A negative change lowers the exhaustion, but not below 0: 0.200 with -0.500 ends at 0.
  m_WarExhaustion = CFixedPoint::FromSaturatedRaw(std::max<int64_t>(int64_t{m_WarExhaustion.GetRaw()} + change.GetRaw(), 0));
}

void CCountry::SetDefconLevel(int32_t level)
{
  // Stored in reverse: level 5 is kept as 0 and level 1 as 4. A level outside 0 to 5 leaves the
  // old value standing.
  if (level >= 0 && level <= 5)
    m_Defcon = 5 - level;
}

// Reverses what SetDefconLevel stores. A result of 0 can mean a stored 5 as well as a value out of
// range.
int32_t DefconLevelFromValue(int32_t value) { return value >= 0 && value <= 5 ? 5 - value : 0; }

CFixedPoint CCountry::GetMajorRatingRounded() const
{
  int64_t tenths = 0;
  for (const CFixedPoint part : m_MajorRating)
    tenths += (part * CFixedPoint(10)).GetRaw() / 1000;
  return CFixedPoint::FromSaturatedRaw(tenths * 1000 / 10);
}

int32_t CCountry::GetSpyInformationLevel(CFixedPoint presence)
{
  // Presence between -visible and visible tells as little as presence far below: level 0.
  if (presence < GetDefine(DEFINE_COUNTRY_SPYLEVEL_VISIBLE))
    return 0;
  // The order matters: the walk stops at the first define the presence does not reach, so the
  // bands have to rise from first to last.
  const ECountryDefine bands[] = {DEFINE_COUNTRY_SPYLEVEL_NAME, DEFINE_COUNTRY_SPYLEVEL_MISSION,
                                  DEFINE_COUNTRY_SPYLEVEL_PROGRESS, DEFINE_COUNTRY_SPYLEVEL_SENDER};
  // Reaching the visible define alone gives level 1, and each further band reached adds one, up to
  // 5.
  int32_t level = 1;
  for (const ECountryDefine band : bands)
  {
    if (presence < GetDefine(band))
      return level;
    ++level;
  }
  return level;
}

CFixedPoint CCountry::GetPrestigeGain() const
{
  return GetDefine(DEFINE_DIPLOMACY_PRESTIGE_POINT_SCALE) * m_GlobalModifier.GetValueFlexible(MODIFIER_PRESTIGE);
}

void CCountry::SetLastRebelAcceptanceNow()
{
  m_LastRebelAcceptance = CCurrentGameState::GetInstance()->GetCurrentDate();
}
