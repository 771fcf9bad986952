#include "sliderpriority.h"

#include "economy/distributionsetting.h"

#include <stdexcept>
#include <string>

namespace kestrel_lua
{
namespace
{
// The slots are the production sliders' places.
using enum CDistributionSetting::EKind;

constexpr int32_t PRIORITIES[SLIDER_PRIORITY_LEVELS][7] = {
    {1, 4, 6, 0, 5, 2, 3}, {6, 1, 4, 3, 2, 0, 5}, {4, 3, 2, 6, 1, 0, 5}, {1, 0, 4, 2, 3, 6, 5}, {5, 1, 4, 6, 2, 3, 0},
};

// Each step is taken in double precision from single-precision operands and kept as single precision.
float Quotient(float a, float b) { return static_cast<float>(static_cast<double>(a) / static_cast<double>(b)); }
float Difference(float a, float b) { return static_cast<float>(static_cast<double>(a) - static_cast<double>(b)); }
float Sum(float a, float b) { return static_cast<float>(static_cast<double>(a) + static_cast<double>(b)); }
float AtMostOne(float share) { return share > 1.0f ? 1.0f : share; }

// Infrastructure and investment are shares of the total, the others of their own need.
bool SharesOfTotal(int32_t slot) { return slot == INFRASTRUCTURE || slot == INVESTMENT; }

// What each area needs, by slot, from the script's record.
std::array<float, 7> Needs(const CSliderValues& values)
{
  std::array<float, 7> needs{};
  needs[INFRASTRUCTURE] = values.vInfra;
  needs[INVESTMENT] = values.vInvestment;
  needs[UPGRADE] = values.vUpgrade;
  needs[REINFORCEMENT] = values.vReinforcement;
  needs[EXPENSES] = values.vUpkeep;
  needs[RESEARCH] = values.vResearch;
  needs[PRODUCTION] = values.vProduction;
  return needs;
}

// Infrastructure and expenses claim their need first; false when one took all that was left.
bool ClaimFixedNeeds(const int32_t* row, const std::array<float, 7>& needs, float total, SSliderShares& result)
{
  for (int32_t n = 0; n < 7; ++n)
  {
    const int32_t slot = row[n];
    if ((slot != INFRASTRUCTURE && slot != EXPENSES) || !(needs[slot] > 0.0f))
      continue;
    if (needs[slot] >= result.left)
    {
      result.shares[slot] = Quotient(result.left, slot == INFRASTRUCTURE ? total : needs[slot]);
      result.left = 0.0f;
      return false;
    }
    result.shares[slot] = AtMostOne(Quotient(needs[slot], total));
    result.left = Difference(result.left, needs[slot]);
  }
  return true;
}

// Offers each area a part of what is left, 6/21 for the first down to 1/21 for the sixth; false when the
// money ran out.
bool OfferWeightedShares(const int32_t* row, const std::array<float, 7>& needs, float total, SSliderShares& result)
{
  int32_t weight = 6;
  for (int32_t n = 0; n < 7; ++n)
  {
    const int32_t slot = row[n];
    if (slot == EXPENSES || needs[slot] == 0.0f)
      continue;
    const float offer = static_cast<float>(static_cast<double>(result.left) / 21.0 * weight);
    if (SharesOfTotal(slot))
    {
      result.shares[slot] = Sum(result.shares[slot], Quotient(offer, total));
      result.left = Difference(result.left, offer);
    }
    else
    {
      result.shares[slot] = AtMostOne(Quotient(offer, needs[slot]));
      result.left = Difference(result.left, needs[slot] > offer ? offer : needs[slot]);
    }
    if (result.left < 0.0f)
      return false;
    --weight;
  }
  return true;
}

void FillUp(const int32_t* row, const std::array<float, 7>& needs, float total, SSliderShares& result)
{
  for (int32_t n = 0; n < 7; ++n)
  {
    const int32_t slot = row[n];
    if (needs[slot] == 0.0f || result.shares[slot] == 1.0f)
      continue;
    const float base = SharesOfTotal(slot) ? total : needs[slot];
    const float gap = static_cast<float>((1.0 - static_cast<double>(result.shares[slot])) * static_cast<double>(base));
    if (gap > 0.0f)
    {
      if (result.left > gap)
      {
        result.left = Difference(result.left, gap);
        result.shares[slot] = 1.0f;
      }
      else
      {
        result.shares[slot] = Sum(result.shares[slot], Quotient(result.left, base));
        result.left = 0.0f;
        return;
      }
    }
    if (result.left <= 0.0f)
      return;
  }
}
} // namespace

SSliderShares DistributeByPriority(int32_t level, const CSliderValues& values)
{
  const int32_t* row = PRIORITIES[level];
  const std::array<float, 7> needs = Needs(values);
  const float total = values.vMoneyPool;
  SSliderShares result;
  result.left = total;
  if (ClaimFixedNeeds(row, needs, total, result) && result.left > 0.0f &&
      OfferWeightedShares(row, needs, total, result) && result.left > 0.0f)
    FillUp(row, needs, total, result);
  return result;
}

float FastNormalizeByPriority(lua_State* state, int32_t level, CSliderValues values, CCountry*)
{
  // Thrown, not raised: the binding turns it into the Lua error once no C++ frame is left to skip.
  if (level < 0 || level >= SLIDER_PRIORITY_LEVELS)
    throw std::out_of_range("FastNormalizeByPriority: level " + std::to_string(level) + " is not 0 to 4");
  const SSliderShares result = DistributeByPriority(level, values);
  for (const int32_t slot : {INVESTMENT, PRODUCTION, INFRASTRUCTURE, REINFORCEMENT, UPGRADE, RESEARCH, EXPENSES})
    lua_pushnumber(state, result.shares[slot]);
  lua_pushnumber(state, result.left < 0.0f ? 0.0f : result.left);
  return 8.0f;
}
} // namespace kestrel_lua
