// The generated world's map built into a graphical map on the recording back end, with a map camera over its
// middle, for the benchmarks of the map's drawing side.
#pragma once

#include "benchgl.h"
#include "benchworld.h"

#include "core/log.h"
#include "gfx/graphicssettings.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "recording/recordingdirect3d.h"
#include "script/keywords.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

// The world's map loaded, and devices made from now on recording into record; null, the benchmark skipped with
// the loader's message, when the map does not load.
inline std::unique_ptr<CMap> LoadMapForRecordingDevice(benchmark::State& state, bool large,
                                                       std::shared_ptr<CCallRecord>& record)
{
  BuildKeywordTable();
  MountBenchWorld(large);
  const SMapLoadResult loaded = LoadMap(nullptr);
  if (loaded.map == nullptr)
  {
    state.SkipWithError(loaded.error.GetBuffer());
    return nullptr;
  }
  record = std::make_shared<CCallRecord>();
  SetDirect3DFactory([record](UINT) -> IDirect3D9* { return new CRecordingDirect3D(record); });
  return std::unique_ptr<CMap>(loaded.map);
}

// The world's map loaded over the sample data's interface, effects and map textures, devices made from now on
// drawing with OpenGL, and the logs silent; null, the benchmark skipped, when the map does not load or no EGL
// display can be had.
inline std::unique_ptr<CMap> LoadMapForOpenGL(benchmark::State& state, bool large)
{
  BuildKeywordTable();
  MountWorldWithInterface(large);
  const SMapLoadResult loaded = LoadMap(nullptr);
  if (loaded.map == nullptr)
  {
    state.SkipWithError(loaded.error.GetBuffer());
    return nullptr;
  }
  std::unique_ptr<CMap> map(loaded.map);
  if (!UseOpenGLBackEnd(state))
    return nullptr;
  SetLogWriter(new NullLogWriter);
  return map;
}

// The world made once, then the measured body over its province manager and the camera.
inline void OverGraphicalMap(benchmark::State& state, bool large,
                             const std::function<void(benchmark::State&, CProvinceManager&, CMapCamera&, const CMap&)>& body)
{
  std::shared_ptr<CCallRecord> record;
  std::unique_ptr<CMap> map = LoadMapForRecordingDevice(state, large, record);
  if (map == nullptr)
    return;
  SetLogWriter(new NullLogWriter);
  CGraphicsSettings settings(1024, 768);
  {
    auto graphics = std::make_unique<CTorGraphics>(nullptr, &settings);
    auto graphical = std::make_unique<CTorGraphicalMap>(graphics.get(), map.get());
    CMapCamera camera(graphics.get(), map->GetWidth(), map->GetHeight());
    camera.SetPosition(static_cast<float>(map->GetWidth()) / 2.0f, static_cast<float>(map->GetHeight()) / 2.0f);
    CProvinceManager& manager = graphical->GetProvinceManager();
    manager.SetCamera(&camera);
    body(state, manager, camera, *map);
  }
  state.counters["provinces"] = map->GetProvinceCount();
  map.reset();
  SetDirect3DFactory({});
}
