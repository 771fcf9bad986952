// The front end made over the graphical map of a world on OpenGL at 1024 x 768, started, and its frames timed:
// what the front end's benchmarks share. The map, the windows and the front end are made once per run.
#pragma once

#include "benchgraphicalmap.h"
#include "../tests/support/gameinterface.h"

#include "frontend/frontend.h"
#include "gfx/graphicssettings.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "gui/torgui.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

// prepare runs once the front end has started; frame is one timed step.
inline void RunFrontEnd(benchmark::State& state, bool large, const std::function<void(CFrontEnd&)>& prepare,
                        const std::function<void(CFrontEnd&)>& frame)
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
      prepare(frontEnd);
      for (auto _ : state)
        frame(frontEnd);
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

// One frame of the front end, waited for to its end.
inline void DrawFrontEndFrame(CFrontEnd& frontEnd)
{
  frontEnd.Update(true);
  glFinish();
}
