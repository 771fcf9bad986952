// The map's frame on the large generated world (about 10,900 provinces, 2,850 quads), through the recording back
// end: the visible-quad step alone with a camera that moves every frame at height 330, so that each frame
// recomputes the visible set and places every province's objects again (goal 0.5 ms), and with a still camera.
// Then the whole frame as the front end draws it (the visible set, the map pass and the map's layers) on OpenGL
// (Mesa's llvmpipe under EGL) at 1024 x 768, each frame waited for to its end: the sample world at height 330
// (goal 6 ms), the large world at 330 and 1000 (goals 15 and 35 ms), and close up at 60, where the trees are drawn
// (held to the goal at 330). With 3,000 units spread over the large world's land and their counters drawn: the
// whole frame close up at 60 (goal 16 ms) and the per-frame update of every province entry alone (goal 2 ms). With
// 50 units stacked in one province and the mouse over their counter: the pick the map input makes every frame
// (goal 0.3 ms). With the map's name font: the frame with the province, region and country names.
#include "benchgl.h"
#include "benchgraphicalmap.h"

#include "country/country.h"
#include "state/gamestate.h"
#include "files/virtualfilesystem.h"
#include "graphics/unitcounters.h"
#include "map/provincetemplate.h"
#include "map/selectable.h"
#include "province/province.h"
#include "scene/renderview.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "unit/unit.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int32_t SPREAD_UNITS = 3000;
// Land provinces on between two units dealt out from the first place: 0 stacks them all there.
constexpr int32_t SPREAD_STRIDE = 7;
constexpr int32_t STACKED_UNITS = 50;
// The stack's place in the land provinces' list, away from the map's top and bottom edges, which the camera does not
// reach.
constexpr int32_t STACK_PLACE = 3000;

// Divisions of one country dealt out over the land provinces in id order, every one seen (no fog of war), and the
// sample interface's counter types and the units' generic figure read; every unit leaves its province at the end.
class CSpreadUnits
{
public:
  CSpreadUnits(CTorGraphics& graphics, const CMap& map, int32_t count = SPREAD_UNITS, int32_t stride = SPREAD_STRIDE,
               int32_t first = 0)
  {
    for (const char* file : {"interface/fonts.gfx", "interface/counters.gfx", "interface/units.gfx"})
    {
      ScriptReader reader(new TextLexer(file), ScriptReader::FALLBACK_FILE_NAME, true);
      graphics.ReadFile(reader);
    }
    graphics.LoadAllObjectTypes();
    CCountryDataBase& countries = *CCountryDataBase::GetInstance();
    const CCountryTag owner = (countries.GetCountryCount() > 1 ? countries.GetCountry(1) : countries.AddCountry("BEN"))
                                  ->GetCountryTag();
    CCurrentGameState::GetInstance()->SetFogOfWar(false);
    std::vector<CProvince*> land;
    for (int32_t id = 1; id < map.GetProvinceCount(); ++id)
      if (const CProvinceTemplate* place = map.GetTemplate(id);
          place != nullptr && place->IsLand() && place->GetProvince() != nullptr)
        land.push_back(place->GetProvince());
    for (int32_t i = 0; i < count && !land.empty(); ++i)
    {
      m_Units.push_back(std::make_unique<CArmy>(owner));
      m_Units.back()->RegisterId(NewUnitId());
      m_Units.back()->SetMoving(i % 4 == 0);
      m_Places.push_back(land[static_cast<size_t>(first + i * stride) % land.size()]);
      m_Places.back()->AddUnit(m_Units.back().get(), false);
    }
  }
  ~CSpreadUnits()
  {
    for (size_t i = 0; i < m_Units.size(); ++i)
      m_Places[i]->RemoveUnit(m_Units[i].get(), false);
    CCurrentGameState::GetInstance()->SetFogOfWar(true);
  }
  CSpreadUnits(const CSpreadUnits&) = delete;
  CSpreadUnits& operator=(const CSpreadUnits&) = delete;
  size_t GetCount() const { return m_Units.size(); }
  CProvince* GetPlace(size_t index) const { return m_Places[index]; }

private:
  std::vector<std::unique_ptr<CUnit>> m_Units;
  std::vector<CProvince*> m_Places;
};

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

void MapFrame(benchmark::State& state, bool large, float height, bool units = false, bool names = false)
{
  std::unique_ptr<CMap> map = LoadMapForOpenGL(state, large);
  if (map == nullptr)
    return;
  CGraphicsSettings settings(1024, 768);
  settings.SetFullScreen(false);
  {
    auto graphics = std::make_unique<CTorGraphics>(nullptr, &settings);
    // The map finds its name font as it is made: the names are drawn only with the fonts read before. The land is
    // dealt to eight countries in bands across the map, so that each has a name over its connected land.
    if (names)
    {
      ScriptReader reader(new TextLexer("interface/fonts.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
      graphics->ReadFile(reader);
      graphics->LoadAllObjectTypes();
      CCountryDataBase& countries = *CCountryDataBase::GetInstance();
      std::vector<CCountryTag> owners;
      for (const char* tag : {"NAA", "NAB", "NAC", "NAD", "NAE", "NAF", "NAG", "NAH"})
      {
        const CCountryTag known = countries.GetCountryByTag(tag);
        owners.push_back(known.IsValid() ? known : countries.AddCountry(tag)->GetCountryTag());
      }
      CCurrentGameState& game = *CCurrentGameState::GetInstance();
      game.SetCountries(countries);
      game.SetProvinces(*map);
      for (int32_t id = 1; id < map->GetProvinceCount(); ++id)
        if (CProvinceTemplate* place = map->GetTemplate(id); place != nullptr && place->IsLand() && place->GetProvince())
        {
          const CCountryTag& owner = owners[static_cast<size_t>(place->GetCenterX() * 8 / map->GetWidth()) % 8];
          place->GetProvince()->SetOwner(owner);
          place->GetProvince()->SetController(owner);
        }
    }
    auto graphical = std::make_unique<CTorGraphicalMap>(graphics.get(), map.get());
    CMapCamera camera(graphics.get(), map->GetWidth(), map->GetHeight());
    camera.SetPosition(static_cast<float>(map->GetWidth()) / 2.0f, static_cast<float>(map->GetHeight()) / 2.0f);
    camera.SetHeight(height);
    // The front end's view.
    CRenderView* view = graphics->CreateRenderView(camera.GetEyePosition(), camera.GetLookAtPoint(),
                                                   Vector3(0.0f, 0.0f, 1.0f), false, 0.785f, 1024.0f / 768.0f, 8.0f,
                                                   250.0f, true, 0, 1024u | 768u << 16);
    graphical->SetView(view);
    std::unique_ptr<CSpreadUnits> spread = units ? std::make_unique<CSpreadUnits>(*graphics, *map) : nullptr;
    auto frame = [&]
    {
      view->SetCamera(camera);
      graphical->Render(&camera, view);
      graphics->BeginScene(false);
      graphical->RenderShadows(&camera, view);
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
    if (spread != nullptr)
    {
      state.counters["units"] = static_cast<double>(spread->GetCount());
      state.counters["counters"] = static_cast<double>(graphical->GetProvinceManager().GetUnitCounters().GetCount());
    }
    spread.reset();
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

void BM_MapFrameLarge60Counters(benchmark::State& state) { MapFrame(state, true, 60.0f, true); }
BENCHMARK(BM_MapFrameLarge60Counters)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

// With the map's name font: the province names close up, the region names at 250, the country names far out
// (goals as without them: 15 ms at 60 and 250, 35 ms at 1000).
void BM_MapFrameLarge60Names(benchmark::State& state) { MapFrame(state, true, 60.0f, false, true); }
BENCHMARK(BM_MapFrameLarge60Names)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

void BM_MapFrameLarge250Names(benchmark::State& state) { MapFrame(state, true, 250.0f, false, true); }
BENCHMARK(BM_MapFrameLarge250Names)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

void BM_MapFrameLarge1000Names(benchmark::State& state) { MapFrame(state, true, 1000.0f, false, true); }
BENCHMARK(BM_MapFrameLarge1000Names)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

// The sample data's counter types and fonts behind the generated world.
void MountCounterTypes()
{
  const CString folders[2] = {CString(GetBenchWorld().folder.c_str()), CString(KESTREL_DATA_DIR)};
  VirtualFileSystem::SetSearchPath(folders, 2, nullptr, false, false);
}

// Every province entry's update with the units' counters, as the visible-quad step runs it each frame.
void UpdateEntries(CProvinceManager& manager)
{
  CUnitCounters& counters = manager.GetUnitCounters();
  const CProvinceGraphics::SViewer viewer = CProvinceGraphics::GetCurrentViewer();
  counters.BeginFrame();
  for (CProvinceGraphics* entry : manager.GetEntries())
    if (entry != nullptr)
      entry->Update(manager.GetGraphics(), manager.GetGraphicalMap(), counters, viewer, false);
  counters.EndFrame();
}

void BM_ProvinceEntriesUpdateLarge(benchmark::State& state)
{
  OverGraphicalMap(state, true,
                   [](benchmark::State& state, CProvinceManager& manager, CMapCamera&, const CMap& map)
                   {
                     MountCounterTypes();
                     CSpreadUnits spread(*manager.GetGraphics(), map);
                     UpdateEntries(manager);
                     for (auto _ : state)
                       UpdateEntries(manager);
                     state.counters["units"] = static_cast<double>(spread.GetCount());
                     state.counters["counters"] = static_cast<double>(manager.GetUnitCounters().GetCount());
                   });
}
BENCHMARK(BM_ProvinceEntriesUpdateLarge)->Unit(benchmark::kMillisecond);

// The pick under the mouse at the first screen point where it finds a unit of the stack, close up, nothing selected.
void BM_PickUnitOverAStackLarge(benchmark::State& state)
{
  OverGraphicalMap(state, true,
                   [](benchmark::State& state, CProvinceManager& manager, CMapCamera& camera, const CMap& map)
                   {
                     MountCounterTypes();
                     CSpreadUnits stack(*manager.GetGraphics(), map, STACKED_UNITS, 0, STACK_PLACE);
                     CTorGraphicalMap& graphical = *manager.GetGraphicalMap();
                     const CPoint<int32_t> at = stack.GetPlace(0)->GetTemplate()->GetUnitPosition();
                     camera.SetHeight(60.0f);
                     camera.CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
                     CRenderView view(1024, 768);
                     view.SetCamera(camera);
                     graphical.SetCamera(&camera);
                     graphical.SetView(&view);
                     // One frame drawn places the counters where the pick looks for them.
                     CTorGraphics& graphics = *manager.GetGraphics();
                     graphical.Render(&camera, &view);
                     UpdateEntries(manager);
                     graphics.BeginScene(false);
                     graphical.RenderView(&camera, &view);
                     graphical.Draw(&camera, &view);
                     graphics.EndScene();
                     // A screen point where the pick finds a unit of the stack.
                     const CSelection none;
                     float x = -1.0f;
                     float y = -1.0f;
                     for (int32_t row = 0; row < 768 && x < 0.0f; row += 4)
                       for (int32_t column = 0; column < 1024 && x < 0.0f; column += 4)
                       {
                         bool hit = false;
                         int32_t province = 0;
                         const auto* unit = dynamic_cast<const CUnit*>(graphical.PickUnit(
                             static_cast<float>(column), static_cast<float>(row), none, hit, province));
                         if (unit != nullptr && province == stack.GetPlace(0)->GetId())
                         {
                           x = static_cast<float>(column);
                           y = static_cast<float>(row);
                         }
                       }
                     if (x < 0.0f)
                     {
                       graphical.SetView(nullptr);
                       graphical.SetCamera(nullptr);
                       state.SkipWithError("no counter of the stack is picked anywhere on the screen");
                       return;
                     }
                     int64_t units = 0;
                     for (auto _ : state)
                     {
                       bool hit = false;
                       int32_t province = 0;
                       CSelectable* picked = graphical.PickUnit(x, y, none, hit, province);
                       units += dynamic_cast<CUnit*>(picked) != nullptr ? 1 : 0;
                       benchmark::DoNotOptimize(picked);
                     }
                     state.counters["unit share"] =
                         static_cast<double>(units) / static_cast<double>(state.iterations());
                     state.counters["stack"] = static_cast<double>(stack.GetCount());
                     graphical.SetView(nullptr);
                     graphical.SetCamera(nullptr);
                   });
}
BENCHMARK(BM_PickUnitOverAStackLarge)->Unit(benchmark::kMicrosecond);
} // namespace
