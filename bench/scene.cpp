// Scenes and render views: one Update of a scene of 10,000 objects three levels deep (100 at the top, 9
// below each, 10 below each of those), and 10,000 sphere tests against a render view's frustum.
#include "scene/renderview.h"
#include "scene/scene.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
void BM_SceneUpdate(benchmark::State& state)
{
  CScene scene;
  int32_t count = 0;
  const auto add = [&](CGraphicalObject* parent) {
    auto* object = new C3dObject;
    scene.AddObject(object);
    if (parent != nullptr)
      object->AttachTo(parent);
    object->SetTransform(0.01f * static_cast<float>(count), 0.02f, 0.0f,
                         {static_cast<float>(count % 17), 1.0f, static_cast<float>(count % 13)});
    ++count;
    return object;
  };
  for (int top = 0; top < 100; ++top)
  {
    C3dObject* first = add(nullptr);
    for (int middle = 0; middle < 9; ++middle)
    {
      C3dObject* second = add(first);
      for (int bottom = 0; bottom < 10; ++bottom)
        add(second);
    }
  }
  scene.GetRoot().SetTranslation({1.0f, 2.0f, 3.0f});
  for (auto _ : state)
  {
    scene.Update();
    benchmark::ClobberMemory();
  }
  state.counters["objects"] = count;
}
BENCHMARK(BM_SceneUpdate)->Unit(benchmark::kMicrosecond);

void BM_IsSphereInView(benchmark::State& state)
{
  const CRenderView view({0.0f, 300.0f, -200.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, 0.785f, 1.333f, 1.0f,
                         2000.0f, true, 0, 768u << 16 | 1024u);
  // Centres spread over a square larger than the view sees, so that every plane answers some of them.
  std::vector<Vector3> centres;
  for (int i = 0; i < 10000; ++i)
    centres.push_back({static_cast<float>(i % 100) * 16.0f - 800.0f, static_cast<float>(i % 7),
                       static_cast<float>(i / 100) * 16.0f - 800.0f});
  int64_t inView = 0;
  for (auto _ : state)
  {
    for (const Vector3& centre : centres)
      inView += view.IsSphereInView(centre, 5.0f) ? 1 : 0;
    benchmark::DoNotOptimize(inView);
  }
  state.counters["in view of 10000"] = static_cast<double>(inView) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IsSphereInView)->Unit(benchmark::kMicrosecond);
} // namespace
