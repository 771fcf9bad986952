/*
 * Works out what a unit looks like on the map and builds its avatar from that. The figure, culture
 * and picture key all hang on the unit's first sub-unit, with fixed fallbacks when there is none,
 * while the attack and defence numbers come from the unit's aggregate type. CreateAvatar ties the
 * look together: it fetches culture and sprite, lets ChooseFigure settle on a figure name and
 * passes the result to the avatar. Nothing is remembered between calls, so the functions can be
 * called in any order.
 */
#include "graphics/unitavatar.h"

#include "core/log.h"
#include "country/country.h"
#include "graphics/wenavatar.h"
#include "log/logcategories.h"
#include "state/logswitches.h"
#include "types/graphicalculturetype.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <string>

namespace unitavatar
{
namespace
{
constexpr int32_t MAX_COUNTER_NUMBER = 9;
constexpr float FIGURE_TURN = 0.2f;

const CSubUnit* FirstSubUnit(const CUnit& unit)
{
  return unit.GetSubUnits().empty() ? nullptr : unit.GetSubUnits().front().get();
}

// The style is tested before any arithmetic, so -1 means "not to be shown" and not a weak unit.
// With divisor 6 a sum of 20 gives 3.33 and shows 3, while a sum of 60 gives 10 and is cut to 9.
int32_t CounterNumber(CFixedPoint sum, int32_t divisor, int32_t counterStyle)
{
  if (counterStyle < NUMBERS_STYLE)
    return -1;
  return std::min((sum / divisor).GetRounded(), MAX_COUNTER_NUMBER);
}

// The index of the historical model that fits the sub-unit best in its builder's list, 0 without one.
int32_t BestModelIndex(const CSubUnit& subUnit)
{
  const CCountry* country = subUnit.GetBuilderOrOwnerTag().GetCountry();
  const CHistoricalModelList* models =
      country != nullptr ? country->GetUnitTypeModels(subUnit.GetDefinition().GetIndex()) : nullptr;
  const CHistoricalModel* best = models != nullptr ? models->FindBestModel(subUnit.GetTechnologyLevels()) : nullptr;
  // A negative index is raised to 0, so the countdown in ChooseFigure tries at least model 0.
  return best != nullptr ? std::max(best->GetIndex(), 0) : 0;
}
} // namespace

const char* GetDefaultSprite(const CUnit& unit)
{
  if (unit.IsNavy())
    return "Destroyer";
  return unit.IsAir() ? "Fighter" : "Infantry";
}

CString GetAvatarSprite(const CUnit& unit)
{
  const CSubUnit* first = FirstSubUnit(unit);
  return first != nullptr ? first->GetDefinition().GetSprite() : CString(GetDefaultSprite(unit));
}

CString GetGraphicalCultureName(const CUnit& unit)
{
  // The country is taken from the sub-unit, not from the unit's owner, so troops built by another
  // country keep that country's look.
  const CSubUnit* first = FirstSubUnit(unit);
  const CCountry* country = first != nullptr ? first->GetBuilderOrOwnerTag().GetCountry() : nullptr;
  const CGraphicalCultureType* culture = country != nullptr ? country->GetGraphicalCulture() : nullptr;
  return culture != nullptr ? culture->GetName() : CString(GENERIC_CULTURE);
}

CString GetCounterSubUnitKey(const CUnit& unit, int32_t counterStyle)
{
  const CSubUnit* first = FirstSubUnit(unit);
  // A definition with index 0 counts as no type at all and gets the unknown picture, as does a
  // unit without sub-units.
  if (counterStyle < PICTURE_STYLE || first == nullptr || first->GetDefinition().GetIndex() == 0)
    return UNKNOWN_COUNTER;
  return first->GetDefinition().GetKey();
}

int32_t GetCounterAttackValue(const CUnit& unit, int32_t counterStyle)
{
  const CSubUnitDefinition& stats = unit.GetAggregateType();
  if (unit.IsNavy())
    return CounterNumber(stats.GetSeaAttack(), 25, counterStyle);
  if (unit.IsAir())
    return CounterNumber(stats.GetAirAttack(), 10, counterStyle);
  // Land units add two values before dividing, so their divisor applies to the sum and not to each
  // part.
  return CounterNumber(stats.GetSoftAttack() + stats.GetHardAttack(), 6, counterStyle);
}

int32_t GetCounterDefenceValue(const CUnit& unit, int32_t counterStyle)
{
  const CSubUnitDefinition& stats = unit.GetAggregateType();
  if (unit.IsNavy())
    return CounterNumber(stats.GetSeaDefence(), 25, counterStyle);
  if (unit.IsAir())
    return CounterNumber(stats.GetAirDefence(), 10, counterStyle);
  return CounterNumber(stats.GetToughness() + stats.GetDefensiveness(), 16, counterStyle);
}

CString ChooseFigure(const CGraphics& graphics, const CString& culture, const CString& sprite, const CSubUnit* first)
{
  const auto known = [&graphics](const CString& name) { return graphics.FindObjectType(name) != nullptr; };
  if (first != nullptr)
  {
    const CString prefix = CString(first->GetBuilderOrOwnerTag().GetTag()) + "_" + first->GetDefinition().GetKey() +
                           "_";
    // Counts down from the best model, so a country with fewer actors than models still gets its
    // nearest older one: for best model 2 the names end in "_2_actor", "_1_actor" and "_0_actor",
    // in that order.
    for (int32_t model = BestModelIndex(*first); model >= 0; --model)
    {
      const CString actor = prefix + std::to_string(model).c_str() + "_actor";
      if (known(actor))
        return actor;
    }
  }
  const CString own = culture + "_" + sprite + "_0";
  if (known(own))
    return own;
  const CString generic = CString("Generic_") + sprite + "_0";
  if (known(generic))
    return generic;
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG_AT("unit", __LINE__, LOG_VAK_DEBUG) << "Missing avatar graphics for type: " << sprite << std::endl;
  return GENERIC_FIGURE;
}

std::unique_ptr<CWenAvatar> CreateAvatar(CGraphics* graphics, const CUnit& unit, CScene* modelLayer,
                                         CScene* counterLayer, bool alwaysCounters)
{
  const CString culture = GetGraphicalCultureName(unit);
  const CString sprite = GetAvatarSprite(unit);
  // Without a graphics object no name can be looked up, so the choice is skipped and the generic
  // figure is taken unchecked.
  const CString figure =
      graphics != nullptr ? ChooseFigure(*graphics, culture, sprite, FirstSubUnit(unit)) : CString(GENERIC_FIGURE);
  auto avatar = std::make_unique<CWenAvatar>(figure, culture, graphics, modelLayer, counterLayer,
                                             sprite == "Infantry" ? 0.0f : FIGURE_TURN);
  avatar->SetAlwaysCounters(alwaysCounters);
  return avatar;
}
} // namespace unitavatar
