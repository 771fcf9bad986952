/*
 * Estimates military strength as one country sees another, by rolling for each unit whether it is
 * noticed and then blurring the total of those that were not. The sums run in integer thousandths
 * and become floats at the end. Spy presence and countries are looked up again at every call, so
 * results follow the current game state, while the random generator is borrowed from that state.
 */
#include "ai/aiintel.h"

#include "config/defines.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "espionage/spypresence.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "modifier/modifier.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <cmath>
#include <cstdint>

namespace
{
// A number as thousandths: the integer part of (x + 0.0005) × 1000, rounded down.
int64_t Thousandths(double value) { return static_cast<int64_t>(std::floor((value + 0.0005) * 1000.0)); }

// The observer's spies in the observed country; null when its list has no such entry.
const CSpyPresence* PresenceOf(const CCountryTag& observer, const CCountryTag& observed)
{
  const CCountry* country = observer.GetCountry();
  return country != nullptr ? country->GetSpyPresence(observed) : nullptr;
}
} // namespace

CAIIntel::CAIIntel(const CCountryTag& observer, const CCountryTag& observed)
    : m_Observer(observer), m_Observed(observed),
      m_Random(&CCurrentGameState::GetInstance()->GetAIRandomGenerator())
{
  // A missing entry is logged but the object stays usable, because the methods that read the
  // presence test for null themselves.
  if (PresenceOf(observer, observed) == nullptr)
    KLOG(LOG_AI) << "AIintel CTD " << observer.GetTag() << " " << observed.GetTag() << std::endl;
}

bool CAIIntel::HasNoIntel() const
{
  const CSpyPresence* presence = PresenceOf(m_Observer, m_Observed);
  return presence == nullptr || presence->GetLevel() < CFixedPoint(1);
}

float CAIIntel::GetTheirFactor() const
{
  // Observer and observed are the same country here, which selects its spies at home. A raw ratio
  // of 650 becomes 0.65.
  const CSpyPresence* presence = PresenceOf(m_Observed, m_Observed);
  return presence != nullptr ? static_cast<float>(presence->GetLevelRatio().GetRaw()) / 1000.0f : 0.0f;
}

float CAIIntel::CalculateOurMilitaryStrength() const
{
  const CCountry* country = m_Observer.GetCountry();
  // The empty list is caught here because the average below divides by the number of units.
  if (country == nullptr || country->GetUnits().IsEmpty())
    return 0.0f;
  float sum = 0.0f;
  for (const CUnit* unit : country->GetUnits())
    sum += static_cast<float>(unit->GetAverageStrengthRatio().GetRaw()) / 1000.0f;
  return sum / static_cast<float>(country->GetUnits().GetSize());
}

float CAIIntel::CalculateTheirPercievedMilitaryStrengh()
{
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CCountry* observer = m_Observer.GetCountry();
  const CCountry* observed = m_Observed.GetCountry();
  const CSpyPresence* presence = PresenceOf(m_Observer, m_Observed);
  double factor = m_Factor;
  if (presence != nullptr && presence->GetMission() == SPYMISSION_MILITARY)
    factor += static_cast<double>(GetDefine(DEFINE_COUNTRY_SPY_INTEL_MISSION_BONUS).GetRaw()) / 1000.0;
  // Fixed-point products, then a whole percentage.
  const int64_t chance = Thousandths(factor) * GetDefine(DEFINE_COUNTRY_SPY_UNIT_DETECTION_CHANCE).GetRaw() / 1000;
  // With a factor of 1.0 and a detection chance of raw 250, chance is 1000 × 250 / 1000 = 250 and
  // base is 25 percent.
  const int64_t base = chance * 100000 / 1000 / 1000;
  int64_t landBonus = 0;
  int64_t navalBonus = 0;
  if (observer != nullptr)
  {
    // The bonuses are percentage points added to base: a raw 100 adds 10.
    const CModifier& modifier = observer->GetGlobalModifier();
    landBonus = int64_t{modifier.GetValueFlexible(MODIFIER_OFFMAP_LAND_INTEL).GetRaw()} * 100 / 1000;
    navalBonus = int64_t{modifier.GetValueFlexible(MODIFIER_OFFMAP_NAVAL_INTEL).GetRaw()} * 100 / 1000;
  }
  int64_t seen = 0;
  int64_t unseen = 0;
  if (observed != nullptr)
    for (const CUnit* unit : observed->GetUnits())
    {
      // A unit without a province gets no bonus and cannot count as looked at, so base alone
      // decides.
      const CProvince* province = unit->GetLocation();
      const bool land = province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
      const int64_t threshold = base + (province == nullptr ? 0 : land ? landBonus : navalBonus);
      // Drawn for every unit, used or not.
      const int32_t roll = m_Random->GetInteger() % 100;
      const bool looked = province != nullptr && province->GetIntelLevel(m_Observer) >= 2;
      const int64_t strength = int64_t{unit->SumStrengthRatios().GetRaw()} * 100;
      // A unit is missed only if all three hold. At a threshold of 25, rolls 0 to 24 see it and 25
      // misses it.
      if (state.IsFogOfWar() && !looked && roll >= threshold)
        unseen += strength;
      else
        seen += strength;
    }
  // The blur works on the unseen sum enlarged by the uncertainty: at 0.2, an unseen 100000 gives a
  // scale of 120000.
  const int64_t scale = (Thousandths(m_Uncertainty) + 1000) * unseen / 1000;
  const double blur = (static_cast<double>(m_Random->GetNumber()) - 0.5) * m_Uncertainty;
  // A random number of 0.75 gives a blur of 0.05, so 100000 becomes 100000 + 120000 × 50 / 1000 =
  // 106000. The seen part is added unblurred.
  int64_t blurred = unseen + scale * Thousandths(blur) / 1000;
  if (blurred < 0)
    blurred = 0;
  return static_cast<float>(static_cast<double>(blurred + seen) / 1000.0);
}
