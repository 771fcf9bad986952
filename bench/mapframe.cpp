// The map's frame on the large generated world (about 10,900 provinces, 2,850 quads), through the recording back
// end: the visible-quad step alone with a camera that moves every frame at height 330, so that each frame
// recomputes the visible set and places every province's objects again (goal 0.5 ms), and with a still camera.
// Then the whole frame as the front end draws it (the visible set, the map pass and the map's layers) on OpenGL
// (Mesa's llvmpipe under EGL) at 1024 x 768, each frame waited for to its end: the sample world at height 330
// (goal 6 ms), the large world at 330 and 1000 (goals 15 and 35 ms), and close up at 60, where the trees are drawn
// (held to the goal at 330).
#include "benchgl.h"
#include "benchgraphicalmap.h"

#include "files/virtualfilesystem.h"
#include "scene/renderview.h"

#include <benchmark/benchmark.h>

namespace
{
void VisibleQuads(benchmark::State& state, bool moving)
{
  OverGraphicalMap(state, true,
                   [moving](benchmark::State& state, CProvinceManager& manager, CMapCamera& camera, const CMap&)
                   {
                     const CPoint<float> middle = camera.GetPosition();
                     camera.SetHeight(330.0f);
                     CRenderView view(1024, 768);
                     view.SetCamera(camera);
                     manager.UpdateVisibleQuads(&camera, &view, false);
                     int32_t frame = 0;
                     for (auto _ : state)
                     {
                       if (moving)
                         camera.SetPosition(middle.x + static_cast<float>(++frame % 2), middle.y);
                       manager.UpdateVisibleQuads(&camera, &view, false);
                     }
                     state.counters["visible quads"] = static_cast<double>(manager.GetVisibleQuads().size());
                   });
}

void BM_UpdateVisibleQuadsMovingLarge(benchmark::State& state) { VisibleQuads(state, true); }
BENCHMARK(BM_UpdateVisibleQuadsMovingLarge)->Unit(benchmark::kMillisecond);

void BM_UpdateVisibleQuadsStillLarge(benchmark::State& state) { VisibleQuads(state, false); }
BENCHMARK(BM_UpdateVisibleQuadsStillLarge)->Unit(benchmark::kMillisecond);

void MapFrame(benchmark::State& state, bool large, float height)
{
  std::unique_ptr<CMap> map = LoadMapForOpenGL(state, large);
  if (map == nullptr)
    return;
  CGraphicsSettings settings(1024, 768);
  settings.SetFullScreen(false);
  {
    auto graphics = std::make_unique<CTorGraphics>(nullptr, &settings);
    auto graphical = std::make_unique<CTorGraphicalMap>(graphics.get(), map.get());
    CMapCamera camera(graphics.get(), map->GetWidth(), map->GetHeight());
    camera.SetPosition(static_cast<float>(map->GetWidth()) / 2.0f, static_cast<float>(map->GetHeight()) / 2.0f);
    camera.SetHeight(height);
    // The front end's view.
    CRenderView* view = graphics->CreateRenderView(camera.GetEyePosition(), camera.GetLookAtPoint(),
                                                   Vector3(0.0f, 0.0f, 1.0f), false, 0.785f, 1024.0f / 768.0f, 8.0f,
                                                   250.0f, true, 0, 1024u | 768u << 16);
    graphical->SetView(view);
    auto frame = [&]
    {
      view->SetCamera(camera);
      graphical->Render(&camera, view);
      graphics->BeginScene(false);
      graphics->Clear();
      graphical->RenderView(&camera, view);
      graphical->Draw(&camera, view);
      graphics->EndScene();
      graphics->Present();
      glFinish();
    };
    // The first frames build the effects' programs.
    for (int warm = 0; warm < 5; ++warm)
      frame();
    for (auto _ : state)
      frame();
    state.counters["visible quads"] = static_cast<double>(graphical->GetProvinceManager().GetVisibleQuads().size());
    graphical->SetView(nullptr);
    graphics->DeleteRenderView(view);
  }
  state.counters["provinces"] = map->GetProvinceCount();
  map.reset();
  SetDirect3DFactory({});
}

void BM_MapFrameSample330(benchmark::State& state) { MapFrame(state, false, 330.0f); }
BENCHMARK(BM_MapFrameSample330)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

void BM_MapFrameLarge330(benchmark::State& state) { MapFrame(state, true, 330.0f); }
BENCHMARK(BM_MapFrameLarge330)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

void BM_MapFrameLarge60(benchmark::State& state) { MapFrame(state, true, 60.0f); }
BENCHMARK(BM_MapFrameLarge60)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

void BM_MapFrameLarge1000(benchmark::State& state) { MapFrame(state, true, 1000.0f); }
BENCHMARK(BM_MapFrameLarge1000)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();
} // namespace
