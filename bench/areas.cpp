// Owner area updates on the large generated world (about 10,900 provinces): the provinces along the borders
// change sides one after another and back. The land is cut into vertical strips of copies, one country per
// strip: with two strips every change re-floods an area of half the world's land, with 29 an area of one
// column of copies. Only UpdateForProvince is timed. Before timing, a round of changes over every border
// province, there and back, must leave the areas as a fresh build makes them.
#include "borderworld.h"

#include "state/currentgamestate.h"
#include "support/areapicture.h"
#include "support/provincetestaccess.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
void Change(CProvince* province, const CCountryTag& from, const CCountryTag& to)
{
  ProvinceTestAccess::SetController(*province, to);
  COwnerArea::UpdateForProvince(province, to, from);
}

// Every border province over, then every one back, each time against a fresh build.
void Check(SBorderWorld& world)
{
  for (const SFlip& flip : world.flips)
    Change(flip.province, flip.home, flip.away);
  const std::string over = DescribeAreas();
  if (over != DescribeFreshAreas())
    world.error = "the areas after every border province changed sides differ from a fresh build";
  for (const SFlip& flip : world.flips)
    Change(flip.province, flip.away, flip.home);
  const std::string back = DescribeAreas();
  if (back != DescribeFreshAreas())
    world.error = "the areas after every border province came back differ from a fresh build";
}

void BM_UpdateForProvinceAlongTheBorders(benchmark::State& state)
{
  SBorderWorld* laid = PrepareBorderWorld(state, Check);
  if (laid == nullptr)
    return;
  SBorderWorld& world = *laid;
  using Clock = std::chrono::steady_clock;
  size_t k = 0;
  for (auto _ : state)
  {
    const SFlip& flip = world.flips[k];
    ProvinceTestAccess::SetController(*flip.province, flip.away);
    const Clock::time_point over = Clock::now();
    COwnerArea::UpdateForProvince(flip.province, flip.away, flip.home);
    const Clock::time_point overDone = Clock::now();
    ProvinceTestAccess::SetController(*flip.province, flip.home);
    const Clock::time_point back = Clock::now();
    COwnerArea::UpdateForProvince(flip.province, flip.home, flip.away);
    const Clock::time_point backDone = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>((overDone - over) + (backDone - back)).count());
    k = (k + 1) % world.flips.size();
  }
  // Two updates per iteration.
  state.SetItemsProcessed(2 * state.iterations());
  state.counters["border_provinces"] = static_cast<double>(world.flips.size());
  state.counters["largest_area"] = world.largestArea;
}
BENCHMARK(BM_UpdateForProvinceAlongTheBorders)->Arg(2)->Arg(29)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
