// The front end's frame: the main menu over the graphical map of the sample world and of the large generated
// world (about 10,900 provinces), on OpenGL (Mesa's llvmpipe under EGL) at 1024 x 768, each frame waited for
// to its end. The map, the windows and the front end are made once per world.
#include "benchgl.h"
#include "benchgraphicalmap.h"
#include "benchmap.h"
#include "benchworld.h"
#include "../tests/support/gameinterface.h"

#include "core/log.h"
#include "files/virtualfilesystem.h"
#include "frontend/frontend.h"
#include "gfx/graphicssettings.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "gui/torgui.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
void FrontEndFrame(benchmark::State& state, bool large)
{
  std::unique_ptr<CMap> map = LoadMapForOpenGL(state, large);
  if (map == nullptr)
    return;
  CGraphicsSettings settings(1024, 768);
  settings.SetFullScreen(false);
  {
    auto graphics = std::make_unique<CTorGraphics>(nullptr, &settings);
    auto gui = std::make_unique<CTorGui>(graphics.get());
    LoadGameInterface(*graphics, *gui);
    std::unique_ptr<CTorGraphicalMap> graphical;
    SFrontEndHooks hooks;
    hooks.initGraphicalMap = [&graphical, &graphics, &map]
    {
      if (graphical == nullptr)
        graphical = std::make_unique<CTorGraphicalMap>(graphics.get(), map.get());
      CTorIdler::SetGraphicalMap(graphical.get());
    };
    {
      CFrontEnd frontEnd(graphics.get(), gui.get(), nullptr, hooks);
      frontEnd.Init(nullptr, nullptr);
      frontEnd.Start();
      for (auto _ : state)
      {
        frontEnd.Update(true);
        glFinish();
      }
      frontEnd.Stop();
    }
    CTorIdler::SetGraphicalMap(nullptr);
    graphical.reset();
    gui.reset();
    graphics.reset();
  }
  state.counters["provinces"] = map->GetProvinceCount();
  map.reset();
  CCurrentGameState::DestroyInstance();
  SetDirect3DFactory({});
}

void BM_FrontEndFrameSample(benchmark::State& state) { FrontEndFrame(state, false); }
BENCHMARK(BM_FrontEndFrameSample)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

void BM_FrontEndFrameLarge(benchmark::State& state) { FrontEndFrame(state, true); }
BENCHMARK(BM_FrontEndFrameLarge)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();
} // namespace
