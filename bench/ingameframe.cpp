// The in-game screen's frame: the update (the game's frame with the AIs ticking) and the drawing of the map, the
// scene and the HUD, on OpenGL (Mesa's llvmpipe under EGL) at 1024 x 768, each frame waited for to its end; on the
// sample world, and on the large generated world (about 10,900 provinces) with the camera at heights 330 and
// 1000. Goals: 10 ms a frame on the sample world; 25 ms and 45 ms on the large world. And the top bar's refresh alone,
// which every frame runs, on the sample world: goal 0.5 ms.
#include "benchgl.h"
#include "benchworld.h"
#include "../tests/support/gameinterface.h"

#include "application/headlessgame.h"
#include "commands/commandprototypes.h"
#include "core/log.h"
#include "gfx/graphicssettings.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "gui/torgui.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "screens/ingamescreen.h"
#include "screens/topbar.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

namespace
{
void InGameFrame(benchmark::State& state, bool large, float height, bool barOnly = false)
{
  BuildKeywordTable();
  MountWorldWithInterface(large);
  static const bool registered = (RegisterCommandPrototypes(), true);
  (void)registered;
  if (!UseOpenGLBackEnd(state))
    return;
  SetLogWriter(new NullLogWriter);
  CGraphicsSettings settings(1024, 768);
  settings.SetFullScreen(false);
  {
    auto graphics = std::make_unique<CTorGraphics>(nullptr, &settings);
    auto gui = std::make_unique<CTorGui>(graphics.get());
    LoadGameInterface(*graphics, *gui);
    SHeadlessGameOptions options;
    options.seed = BENCH_GAME_SEED;
    CHeadlessGame game(std::move(options));
    if (!game.IsLoaded())
    {
      state.SkipWithError(game.GetError().GetBuffer());
      return;
    }
    {
      CTorGraphicalMap graphical(graphics.get(), GetMap());
      CTorIdler::SetGraphicalMap(&graphical);
      // The headless start prepared the world already: the screen starts it as it starts a loaded game.
      CCurrentGameState& gameState = game.GetGameState();
      gameState.SetLoadedFromSave();
      {
        CInGameScreen screen(graphics.get(), gui.get(), nullptr, false, CLocalPlayerSetup(), &game.GetSession());
        screen.Init(nullptr, nullptr);
        screen.Start();
        screen.SetPaused(false);
        const CMap& map = *GetMap();
        screen.GetMapCamera()->SetPosition(static_cast<float>(map.GetWidth()) / 2.0f,
                                           static_cast<float>(map.GetHeight()) / 2.0f);
        screen.GetMapCamera()->SetHeight(height);
        CTopBar* bar = screen.GetTopBar();
        if (barOnly && bar == nullptr)
        {
          state.SkipWithError("the layout has no top bar");
          barOnly = false;
        }
        for (auto _ : state)
        {
          if (barOnly)
          {
            bar->Update();
            continue;
          }
          screen.Update(true);
          glFinish();
        }
        screen.Stop();
      }
      gameState.ClearLoadedFromSave();
      CTorIdler::SetGraphicalMap(nullptr);
      state.counters["provinces"] = GetMap()->GetProvinceCount();
    }
    gui.reset();
    graphics.reset();
  }
  SetDirect3DFactory({});
}

void BM_InGameFrameSample(benchmark::State& state) { InGameFrame(state, false, 330.0f); }
BENCHMARK(BM_InGameFrameSample)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

void BM_TopBarRefresh(benchmark::State& state) { InGameFrame(state, false, 330.0f, true); }
BENCHMARK(BM_TopBarRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_InGameFrameLarge330(benchmark::State& state) { InGameFrame(state, true, 330.0f); }
BENCHMARK(BM_InGameFrameLarge330)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

void BM_InGameFrameLarge1000(benchmark::State& state) { InGameFrame(state, true, 1000.0f); }
BENCHMARK(BM_InGameFrameLarge1000)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();
} // namespace
