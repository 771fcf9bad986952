// Mesh render queues: 2,000 instances of the sample unit over three mesh types, playing their walk, queued and
// drawn from a camera above them as the map's looks down. On the recording device (counting) the frame is the
// queueing and the state setting alone (goal: 8 ms); on the OpenGL back end at 1024 × 768 it is the whole
// frame, the draws and the wait for them included, measured apart.
#include "animation/animationmanager.h"
#include "benchgl.h"
#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "recording/recordingdirect3d.h"
#include "scene/graphics.h"
#include "scene/meshasset.h"
#include "scene/meshqueue.h"
#include "scene/renderview.h"
#include "scene/zormeshobject.h"
#include "scene/zormeshtype.h"
#include "script/keywords.h"
#include "support/scriptio.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t INSTANCES = 2000;
constexpr int32_t TYPES = 3;

// The sample's units on one graphics object, ready to be queued, and the view above them.
class CUnitField
{
public:
  explicit CUnitField(CGraphics& graphics)
      : m_View({0.0f, 150.0f, -60.0f}, {0.0f, 0.0f, 40.0f}, {0.0f, 1.0f, 0.0f}, false, 0.785f, 1024.0f / 768.0f,
               1.0f, 2000.0f, true, 0, 768u << 16 | 1024u)
  {
    SetAnimationManager(&m_Animations);
    ReadAnimationClip(&m_Animations, "sample_unit_walk", "gfx/models/sample_unit_walk.zor");
    for (int32_t t = 0; t < TYPES; ++t)
    {
      auto type = std::make_unique<CZorMeshType>(&graphics);
      const std::string text = "name = \"unit" + std::to_string(t) +
                               "\" file = \"gfx/models/sample_unit.zor\" "
                               "animation = { id = \"walk\" type = \"sample_unit_walk\" }";
      type->ReadFile(*MakeReader(text));
      type->Load(&graphics);
      m_Types.push_back(std::move(type));
    }
    // A field of 50 × 40 units two apart, the types taking turns.
    for (int32_t i = 0; i < INSTANCES; ++i)
    {
      auto* unit = static_cast<CZorMeshObject*>(m_Types[i % TYPES]->CreateInstance());
      unit->SetTranslation({static_cast<float>(i % 50) * 2.0f - 50.0f, 0.0f, static_cast<float>(i / 50) * 2.0f});
      unit->UpdateWorldMatrixFrom(Matrix4::Identity());
      unit->Show();
      unit->PlayAnimationById("walk");
      m_Units.emplace_back(unit);
    }
    CCamera& camera = m_View.GetCamera();
    camera.UpdateView();
    camera.UpdateViewProjection();
    camera.ComputeFrustum();
  }
  ~CUnitField()
  {
    ClearMeshQueue(0);
    m_Units.clear();
    m_Types.clear();
    SetAnimationManager(nullptr);
  }

  void QueueAndDraw(CGraphics& graphics)
  {
    ClearMeshQueue(0);
    for (const std::unique_ptr<CZorMeshObject>& unit : m_Units)
      unit->QueueForDrawing(0);
    graphics.DrawMeshQueue(&m_View);
  }

  CRenderView& GetView() { return m_View; }

private:
  CAnimationManager m_Animations;
  std::vector<std::unique_ptr<CZorMeshType>> m_Types;
  std::vector<std::unique_ptr<CZorMeshObject>> m_Units;
  CRenderView m_View;
};

void MountSampleData()
{
  BuildKeywordTable();
  VirtualFileSystem::Init(nullptr, nullptr);
  const CString folders[1] = {CString(KESTREL_DATA_DIR)};
  VirtualFileSystem::SetSearchPath(folders, 1, nullptr, false, false);
}

void BM_MeshQueueStateSetting(benchmark::State& state)
{
  MountSampleData();
  auto record = std::make_shared<CCallRecord>();
  record->SetCounting(true);
  SetDirect3DFactory([record](UINT) -> IDirect3D9* { return new CRecordingDirect3D(record); });
  CGraphicsSettings settings(1024, 768);
  settings.SetFullScreen(false);
  {
    CGraphics graphics(nullptr, &settings);
    CUnitField field(graphics);
    graphics.GetDevice()->BeginScene();
    for (auto _ : state)
      field.QueueAndDraw(graphics);
    graphics.GetDevice()->EndScene();
    state.counters["instances"] = INSTANCES;
  }
  SetDirect3DFactory({});
  VirtualFileSystem::Shutdown();
}
BENCHMARK(BM_MeshQueueStateSetting)->Unit(benchmark::kMillisecond);

void BM_MeshQueueFrameOpenGL(benchmark::State& state)
{
  MountSampleData();
  if (!UseOpenGLBackEnd(state))
  {
    VirtualFileSystem::Shutdown();
    return;
  }
  CGraphicsSettings settings(1024, 768);
  settings.SetFullScreen(true);
  {
    CGraphics graphics(nullptr, &settings);
    CUnitField field(graphics);
    IDirect3DDevice9* device = graphics.GetDevice();
    const D3DVIEWPORT9 viewport = field.GetView().GetViewport();
    for (auto _ : state)
    {
      device->SetViewport(&viewport);
      device->BeginScene();
      device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
      field.QueueAndDraw(graphics);
      device->EndScene();
      glFinish();
    }
    state.counters["instances"] = INSTANCES;
  }
  SetDirect3DFactory({});
  VirtualFileSystem::Shutdown();
}
BENCHMARK(BM_MeshQueueFrameOpenGL)->Unit(benchmark::kMillisecond);
} // namespace
