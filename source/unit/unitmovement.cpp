// The unit's waits between its moves: the attack delay after an attack or a paradrop.
#include "config/defines.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "state/logswitches.h"
#include "technology/technologystatus.h"
#include "unit/unit.h"

#include <algorithm>

namespace
{
constexpr const char* RANDOM_SOURCE = "unit";
// No attack waits less.
constexpr int32_t MINIMUM_ATTACK_DELAY_HOURS = 12;
// An army without officers waits this many hours more.
constexpr int32_t OFFICERLESS_DELAY_HOURS = 72;
} // namespace

void CUnit::DelayAfterAttack()
{
  const int32_t base = GetDefine(m_Paradropped ? DEFINE_MILITARY_PARATROOP_MISSION_DELAY
                                               : DEFINE_MILITARY_UNIT_ATTACK_DELAY)
                           .GetTruncated();
  // The draw is made whatever the spread, so that every machine draws alike; a spread below one hour adds none.
  const int32_t draw = NextRandom(RandomLocation(RANDOM_SOURCE, 1712));
  const int32_t spread = GetDefine(DEFINE_MILITARY_UNIT_ATTACK_DELAY_MODIFY).GetTruncated();
  CFixedPoint delay(base + (spread > 0 ? draw % spread : 0));
  const CCountry* officers = GetControllingCountry();
  if (officers != nullptr)
    delay = delay + (CFixedPoint::One() - officers->GetOfficerRatio()) * CFixedPoint(OFFICERLESS_DELAY_HOURS);
  if (const CCountry* owner = m_Owner.GetCountry())
    delay = delay - CFixedPoint(owner->GetTechnologyStatus().GetValue(KEYWORD_ATTACK_DELAY).GetTruncated());
  if (IsLogCategoryEnabled(LOG_REVOLT_RANDOM))
    KLOG(LOG_REVOLT_RANDOM) << "CUnit::DelayAfterAttack *** " << delay.ToScriptText() << " " << draw << std::endl;
  m_AttackDelay = std::max(delay, CFixedPoint(MINIMUM_ATTACK_DELAY_HOURS));
}

void CUnit::SetParadropped(bool paradropped)
{
  m_Paradropped = paradropped;
  if (paradropped)
    DelayAfterAttack();
}
