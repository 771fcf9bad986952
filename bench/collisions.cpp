// The graphics object's pick on the recording back end: FindCollisions over 2,000 2D records of which 20
// objects lie under the point, and 200 3D records in one view (goal: 50 µs at most); CollectDrawnObservers over
// 2,000 drawn objects with a record each (goal: 100 µs at most).
#include "../tests/support/recordingbackend.h"
#include "gfx/graphicssettings.h"
#include "scene/2dobject.h"
#include "scene/3dobject.h"
#include "scene/graphics.h"
#include "scene/renderview.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// Height in the upper 16 bits, width in the lower: 768 * 65536 + 1024 = 50332672. It must agree
// with the 1024 x 768 of the settings in SPickWorld.
constexpr uint32_t SCREEN = (768u << 16) | 1024u;
constexpr int OBJECTS_2D = 2000;
// Has to divide OBJECTS_2D evenly, or the benchmark skips itself: 2000 / 20 gives a step of 100
// and hits at 0, 100, ..., 1900, exactly 20, while 30 would give a step of 66 and 31 hits.
constexpr int HIT_2D = 20;
constexpr int OBJECTS_3D = 200;

class CBenchSquare : public C2dObject
{
public:
  explicit CBenchSquare(bool hit) : C2dObject(SCREEN), m_Hit(hit) { Show(); }
  // The answer is fixed at construction and ignores the point, so the timing holds the pass over
  // the records and no geometry; 0 counts as a miss.
  float PickDistance(float, float, const Matrix4*, float, float, float, SPickRecord*, bool) override
  {
    return m_Hit ? 1.0f : 0.0f;
  }

private:
  bool m_Hit;
};

class CBenchPickable : public C3dObject
{
public:
  explicit CBenchPickable(float distance) : m_Distance(distance) { Show(); }
  float PickDistance(float, float, const Matrix4*, float, float, float, SPickRecord*, bool) override
  {
    return m_Distance;
  }

private:
  float m_Distance;
};

class CBenchObserver : public TCollisionObserver
{
public:
  void OnCollision(int) override { ++told; }
  int told = 0;
};

struct SPickWorld
{
  SPickWorld()
  {
    backEnd.record->SetCounting(true);
    settings.SetFullScreen(false);
    graphics = std::make_unique<CGraphics>(nullptr, &settings);
    graphics->CreateRenderView({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, 0.8f, 1.0f, 0.1f,
                               100.0f, true, 0, SCREEN);
    // Sized in full before any address is taken: the graphics object is given pointers to the
    // elements, and a later growth would move them. The 2D objects use 0 to 1999, the 3D ones 2000
    // to 2199.
    observers.resize(OBJECTS_2D + OBJECTS_3D);
    for (int i = 0; i < OBJECTS_2D; ++i)
    {
      // The objects under the point are spread over the list.
      objects2d.push_back(std::make_unique<CBenchSquare>(i % (OBJECTS_2D / HIT_2D) == 0));
      graphics->Add2dObject(objects2d.back().get());
      graphics->Append2dCollisionObject(&observers[static_cast<size_t>(i)], objects2d.back().get());
    }
    for (int i = 0; i < OBJECTS_3D; ++i)
    {
      // Distances run from 2 to 18 and repeat every 17 objects, so the pick meets equal distances
      // as well as different ones.
      objects3d.push_back(std::make_unique<CBenchPickable>(2.0f + static_cast<float>(i % 17)));
      graphics->Add3dCollisionObject(objects3d.back().get(), &observers[static_cast<size_t>(OBJECTS_2D + i)]);
    }
    // BM_FindCollisions checks the 2D candidates of this pick before its timed loop.
    graphics->FindCollisions({100.0f, 100.0f});
    graphics->RenderScene(true);
  }
  ~SPickWorld()
  {
    // Members die in reverse order, so without this the observers and objects would go before the
    // graphics object that was given their addresses.
    graphics.reset();
  }

  RecordingBackEnd backEnd;
  CGraphicsSettings settings{1024, 768};
  std::unique_ptr<CGraphics> graphics;
  std::vector<std::unique_ptr<CBenchSquare>> objects2d;
  std::vector<std::unique_ptr<CBenchPickable>> objects3d;
  std::vector<CBenchObserver> observers;
};

void BM_FindCollisions(benchmark::State& state)
{
  SPickWorld world;
  if (world.graphics->GetPickCandidates2d().size() != HIT_2D)
  {
    state.SkipWithError("the 2D pass did not find the objects under the point");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(world.graphics->FindCollisions({100.0f, 100.0f}).size());
  state.counters["records"] = static_cast<double>(world.graphics->FindCollisions({100.0f, 100.0f}).size());
}
BENCHMARK(BM_FindCollisions)->Unit(benchmark::kMicrosecond);

void BM_CollectDrawnObservers(benchmark::State& state)
{
  SPickWorld world;
  std::vector<TCollisionObserver*> observers;
  observers.reserve(OBJECTS_2D);
  for (auto _ : state)
  {
    // Keeps the capacity reserved above, so up to 2,000 observers are gathered without an
    // allocation in the timed loop.
    observers.clear();
    world.graphics->CollectDrawnObservers(observers);
    benchmark::DoNotOptimize(observers.data());
  }
  state.counters["observers"] = static_cast<double>(observers.size());
}
BENCHMARK(BM_CollectDrawnObservers)->Unit(benchmark::kMicrosecond);
} // namespace
