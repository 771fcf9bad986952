// A whole frame of the graphics object at 1024 × 768 on the OpenGL back end (Mesa's software renderer
// through EGL; LP_NUM_THREADS sets its threads): 100 sample cubes over four textures in a render view and
// 1,000 2D rectangles whose technique alternates every 100, timed until the renderer has finished
// (goal: 10 ms at most on 8 cores). BM_AnimatedFrame: 200 sample walkers (vertex-animated meshes), 20 gun-smoke
// effects and 20 groups of the sample emitter type (a second into their sequence, their particles drawn in the
// instanced batch) in a render view, each walker a frame of its own, ms a frame on the same renderer.
// BM_SkinnedFrame: 200 sample arms (a skinned frame-hierarchy mesh), each at its own point of its bend, blended by
// the device (argument 1) or skinned on the CPU (argument 0), ms a frame.
#include "benchgl.h"
#include "../tests/support/frameobjects.h"
#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "gfx/texturehandler.h"
#include "gl/glheaders.h"
#include "scene/graphics.h"
#include "gfx/meshhierarchy.h"
#include "scene/allocatehierarchy.h"
#include "scene/animatedmeshtype.h"
#include "scene/animatedobject.h"
#include "scene/animatedtype.h"
#include "scene/emittergroup.h"
#include "scene/emittertype.h"
#include "scene/flareeffect.h"
#include "scene/flaretype.h"
#include "scene/light.h"
#include "scene/meshtype.h"
#include "scene/renderview.h"
#include "scene/scene.h"
#include "scene/shadermaterial.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "files/memoryfile.h"
#include "core/byteblob.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The height is in the upper 16 bits and the width in the lower 16: 0x0300 and 0x0400 give
// 0x03000400.
constexpr uint32_t SCREEN = (768u << 16) | 1024u;
constexpr int RECTANGLES = 1000;
constexpr int CUBES = 100;
constexpr int TEXTURES = 4;

IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device, uint32_t colour)
{
  IDirect3DTexture9* texture = nullptr;
  device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
  D3DLOCKED_RECT locked;
  texture->LockRect(0, &locked, nullptr, 0);
  auto* pixels = static_cast<uint32_t*>(locked.pBits);
  // Makes a checkerboard of single pixels. The row number is added to i, so that the pattern
  // shifts by one on each row: pixel 0 gets the colour, pixel 1 is grey, and pixel 16, the first
  // of the second row, gives 1 + 16 = 17 and is grey too.
  for (uint32_t i = 0; i < 16 * 16; ++i)
    pixels[i] = (i / 16 + i) % 2 == 0 ? colour : 0xFF808080u;
  texture->UnlockRect(0);
  return texture;
}

void ReadInto(CPersistent& target, const std::string& text)
{
  // The blob, the file and the lexer are not deleted here; each is passed to the object built
  // around it, with true as that constructor's last argument.
  auto* file = new MemoryFile(new CByteBlob(text.data(), static_cast<uint32_t>(text.size())), false,
                              FileStream::TYPE_TEXT, true);
  ScriptReader reader(new TextLexer(file, true), ScriptReader::FALLBACK_FILE_NAME, true);
  target.ReadFile(reader);
}

// The scene's frames drawn through a view looking down on the models, one frame before the timing; the objects
// drawn in a frame are the "objects" counter.
void TimeSceneFrames(benchmark::State& state, CGraphics& graphics, CScene& scene)
{
  CRenderView view({0.0f, 10.0f, -14.0f}, {0.0f, 0.0f, 6.0f}, {0.0f, 1.0f, 0.0f}, false, 0.785f, 1.333f, 0.5f, 200.0f,
                   true, 0, SCREEN);
  auto frame = [&]
  {
    graphics.BeginScene(false);
    graphics.Clear();
    graphics.RenderView(&view, &scene, false);
    graphics.EndScene();
    graphics.Present();
    // OpenGL may return before the drawing is done. Without this wait the loop would time little
    // more than the submission of the commands.
    glFinish();
  };
  // Work done only on first use falls into this untimed frame, so it does not distort the average.
  frame();
  for (auto _ : state)
    frame();
  // Read after the loop, so it describes the last frame drawn and not a sum over the iterations.
  state.counters["objects"] = static_cast<double>(CGraphics::GetRenderedObjects());
}

void ReadType(CMeshType& type) { ReadInto(type, "xFile = \"gfx/models/cube.x\" effectFile = \"gfx/FX/mesh.fx\""); }

// The keywords and the sample data folder, on the OpenGL device (false, with the benchmark skipped, without it).
bool MountSampleDataOnOpenGL(benchmark::State& state)
{
  BuildKeywordTable();
  VirtualFileSystem::Init(nullptr, nullptr);
  // This is the only folder in the search path, and relative names such as gfx/models/cube.x are
  // looked up through it.
  const CString folders[1] = {CString(KESTREL_DATA_DIR)};
  VirtualFileSystem::SetSearchPath(folders, 1, nullptr, false, false);
  return UseOpenGLBackEnd(state);
}

void BM_Frame(benchmark::State& state)
{
  if (!MountSampleDataOnOpenGL(state))
    return;
  CGraphicsSettings settings(1024, 768);
  settings.SetFullScreen(true);
  {
    // The graphics object lives in an inner block so that it is destroyed before the Direct3D
    // factory is reset and the file system shut down at the end of the function.
    CGraphics graphics(nullptr, &settings);
    IDirect3DDevice9* device = graphics.GetDevice();

    std::vector<std::unique_ptr<CMeshType>> types;
    const uint32_t colours[TEXTURES] = {0xFFC04040u, 0xFF40C040u, 0xFF4040C0u, 0xFFC0C040u};
    // The four types read the same mesh and effect. Separate types are made so that each has its
    // own list of parts, whose first texture can then be replaced without touching the other
    // three.
    for (int t = 0; t < TEXTURES; ++t)
    {
      types.push_back(std::make_unique<CMeshType>(&graphics.GetEffectHandler()));
      ReadType(*types.back());
      types.back()->Load(&graphics);
      // The texture is registered under a name of its own, bench0 to bench3, and the returned
      // index is what the materials refer to. This follows Load, because the parts to change are
      // looked up in the loaded type.
      const int32_t index = graphics.GetTextureHandler().AddTexture(
          CString(("bench" + std::to_string(t)).c_str()), MakeTexture(device, colours[t]), 16, 16);
      if (CPartList* parts = types.back()->GetParts())
        for (CShaderMaterial* part : *parts)
          part->SetTextureIndex(0, index);
    }
    CScene scene;
    CLight light;
    light.SetLightType(3);
    light.SetDirection(0.4f, -0.8f, 0.45f);
    light.SetDiffuse(1.0f, 1.0f, 1.0f, 1.0f);
    light.SetAmbient(0.3f, 0.3f, 0.3f, 1.0f);
    light.Show();
    scene.AddLight(&light);
    for (int i = 0; i < CUBES; ++i)
    {
      // Cubes take the types in turn, so neighbours in a row differ in texture. They stand in a
      // grid of ten by ten, 3 units apart: cube 37 uses type 1 and stands at x = 7 * 3 - 13.5 =
      // 7.5 and z = 3 * 3 = 9.
      C3dObject* cube = types[static_cast<size_t>(i % TEXTURES)]->CreateInstance();
      cube->SetTransform(0.0f, static_cast<float>(i) * 0.1f, 0.0f,
                         {static_cast<float>(i % 10) * 3.0f - 13.5f, 0.0f, static_cast<float>(i / 10) * 3.0f});
      cube->Show();
      scene.AddObject(cube);
    }
    // Updating and queueing happen once, before the timing; the frame function below repeats
    // neither, so its time is that of drawing a scene that stands still.
    scene.Update();
    scene.QueueAllObjects();
    CRenderView view({0.0f, 20.0f, -20.0f}, {0.0f, 0.0f, 12.0f}, {0.0f, 1.0f, 0.0f}, false, 0.785f, 1.333f, 1.0f,
                     200.0f, true, 0, SCREEN);

    ID3DXEffect* effect = nullptr;
    D3DXCreateEffect(device, QUAD_EFFECT, static_cast<UINT>(std::char_traits<char>::length(QUAD_EFFECT)), nullptr,
                     nullptr, 0, nullptr, &effect, nullptr);
    // The result of the call above is not kept. The pointer was set to null beforehand, so a
    // failure shows here as a pointer that is still null.
    if (effect == nullptr)
    {
      state.SkipWithError("the rectangles' effect does not compile");
      return;
    }
    std::vector<std::unique_ptr<CTestRectangle>> rectangles;
    for (int i = 0; i < RECTANGLES; ++i)
    {
      // The remainders scatter the rectangles but keep them on the screen: the furthest edges are
      // 989 + 32 = 1021 and 739 + 24 = 763. Rectangle 100 lands at 3700 % 990 = 730 and 5300 % 740
      // = 120. The unsigned product wraps, its upper 24 bits become the colour, and the alpha is
      // always 0xFF. Numbers 0 to 99 use "first", 100 to 199 "second" and so on, which makes ten
      // runs.
      rectangles.push_back(std::make_unique<CTestRectangle>(SCREEN, (i * 37) % 990, (i * 53) % 740, 32, 24,
                                                            0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8),
                                                            effect, (i / 100) % 2 == 0 ? "first" : "second"));
      rectangles.back()->AttachTo(graphics.GetRoot2d());
    }

    // The 2D pass comes after the 3D view, so the rectangles are drawn over the cubes.
    auto frame = [&]
    {
      graphics.BeginScene(false);
      graphics.Clear();
      graphics.RenderView(&view, &scene, false);
      graphics.RenderScene(false);
      graphics.Render2d(false);
      graphics.EndScene();
      graphics.Present();
      glFinish();
    };
    frame();
    for (auto _ : state)
      frame();
    state.counters["objects"] = static_cast<double>(CGraphics::GetRenderedObjects());
    state.counters["objects2d"] = static_cast<double>(CGraphics::GetRendered2dObjects());
    // The order matters: the rectangles leave the 2D tree before they are destroyed, the effect
    // they were built with is released after them, and the types are unloaded once the scene has
    // been cleared of their cubes. All of it needs the graphics object to be alive still.
    for (auto& rectangle : rectangles)
      rectangle->Detach();
    rectangles.clear();
    effect->Release();
    scene.Clear();
    for (auto& type : types)
      type->Unload(&graphics);
  }
  SetDirect3DFactory({});
  VirtualFileSystem::Shutdown();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int WALKERS = 200;
constexpr int EFFECTS = 20;
constexpr int EMITTERS = 20;

void BM_AnimatedFrame(benchmark::State& state)
{
  if (!MountSampleDataOnOpenGL(state))
    return;
  CGraphicsSettings settings(1024, 768);
  settings.SetFullScreen(true);
  {
    CGraphics graphics(nullptr, &settings);
    ReadInto(graphics, R"(lightTypes = { lightType = { name = "MapSetLight" light = "DirectionalLight"
      diffuse = { 1.0 0.98 0.92 1.0 } ambient = { 0.35 0.35 0.4 1.0 } direction = { 0.4 -1.0 0.3 } } }
      objectTypes = {
        animatedType = { name = "sample_walker" xFile = "gfx/models/sample_walker.zora" }
        gunSmoke = { name = "smoke" textureFile = { "gfx/interface/sample_icon.tga" "gfx/interface/sample_block.tga" } }
      })");
    // The dynamic casts give null both for a name that was not found and for a type of another
    // class, so the one test below covers either case.
    auto* walker = dynamic_cast<CAnimatedType*>(graphics.FindObjectType("sample_walker"));
    auto* smoke = dynamic_cast<CFlareType*>(graphics.FindObjectType("smoke"));
    if (walker == nullptr || smoke == nullptr)
    {
      state.SkipWithError("the sample walker or the smoke type is missing");
      return;
    }
    walker->Load(&graphics);
    smoke->Load(&graphics);
    {
      // The emitter type is not in the text above; it comes from this script in the sample data
      // folder, so it can be looked up only after this read.
      ScriptReader effects(new TextLexer("interface/effects.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
      graphics.ReadFile(effects);
    }
    auto* emitterType = dynamic_cast<CEmitterType*>(graphics.FindObjectType("sample_smoke"));
    if (emitterType == nullptr)
    {
      state.SkipWithError("the sample emitter type is missing");
      return;
    }
    CScene scene;
    for (int i = 0; i < EMITTERS; ++i)
    {
      auto* group = static_cast<CEmitterGroup*>(emitterType->CreateInstance());
      group->SetTransform(0.0f, 0.0f, 0.0f, {static_cast<float>(i) * 1.2f - 11.4f, 0.0f, 16.0f});
      // Ten steps of 0.1 bring the group one second into its sequence. It has to be done here,
      // since the timed frames call neither Advance nor Update on it.
      for (int step = 0; step < 10; ++step)
      {
        group->Advance(0.1f);
        group->Update();
      }
      scene.AddObject(group);
    }
    for (int i = 0; i < WALKERS; ++i)
    {
      C3dObject* figure = walker->CreateInstance();
      // Twenty walkers to a row, 1.2 apart, in ten rows 1.5 apart: walker 45 stands at x = 5 * 1.2
      // - 11.4 = -5.4 and z = 2 * 1.5 = 3. The second argument grows by 0.3 per walker, so each
      // one gets a different value.
      figure->SetTransform(0.0f, static_cast<float>(i) * 0.3f, 0.0f,
                           {static_cast<float>(i % 20) * 1.2f - 11.4f, 0.0f, static_cast<float>(i / 20) * 1.5f});
      figure->Show();
      scene.AddObject(figure);
    }
    for (int i = 0; i < EFFECTS; ++i)
    {
      auto* effect = static_cast<CFlareEffect*>(smoke->CreateInstance());
      effect->SetMode(CFlareEffect::MODE_BURST, 48);
      // The effects stand in a line at z = -1, in front of the first row of walkers at z = 0, with
      // the same spacing as the walkers' columns.
      effect->SetTransform(0.0f, 0.0f, 0.0f, {static_cast<float>(i) * 1.2f - 11.4f, 1.3f, -1.0f});
      effect->Show();
      scene.AddObject(effect);
    }
    scene.Update();
    scene.QueueAllObjects();
    TimeSceneFrames(state, graphics, scene);
    // The scene is emptied before the walker type is unloaded, so that no figure is left in it
    // whose type has gone.
    scene.Clear();
    walker->Unload(&graphics);
  }
  SetDirect3DFactory({});
  VirtualFileSystem::Shutdown();
}
BENCHMARK(BM_AnimatedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int ARMS = 200;

// The container's drawable mesh becomes a copy of its source, skinned on the CPU at each draw, as where the device
// cannot blend.
void SkinOnTheCpu(CHierarchyMeshContainer& container, IDirect3DDevice9* device)
{
  ID3DXMesh* copy = nullptr;
  // Nothing has been released or replaced yet, so without a source mesh, or when the clone fails,
  // the container stays as it was and is still blended by the device.
  if (container.sourceMesh == nullptr || FAILED(CloneMesh(container.sourceMesh, D3DXMESH_MANAGED, device, &copy)))
    return;
  // The container's reference to the old mesh is given up before the pointer is overwritten, and
  // the reference that came with the copy passes to the container.
  container.MeshData.pMesh->Release();
  container.MeshData.pMesh = copy;
  container.boneCombinations->Release();
  // Set to null so that no pointer to the released buffer remains.
  container.boneCombinations = nullptr;
  DWORD ranges = 0;
  // With a null buffer the call only reports the number of ranges; the second call then fills the
  // table resized to it. The table is read from the copy because its ranges need not match those
  // of the mesh it replaces.
  copy->GetAttributeTable(nullptr, &ranges);
  container.attributeTable.resize(ranges);
  copy->GetAttributeTable(container.attributeTable.data(), &ranges);
  container.softwareSkinning = true;
}

void BM_SkinnedFrame(benchmark::State& state)
{
  if (!MountSampleDataOnOpenGL(state))
    return;
  CGraphicsSettings settings(1024, 768);
  settings.SetFullScreen(true);
  {
    CGraphics graphics(nullptr, &settings);
    ReadInto(graphics, R"(objectTypes = { animatedMeshType = { name = "sample_arm" xFile = "gfx/models/sample_arm.x" } })");
    auto* arm = dynamic_cast<CAnimatedMeshType*>(graphics.FindObjectType("sample_arm"));
    if (arm == nullptr)
    {
      state.SkipWithError("the sample arm is missing");
      return;
    }
    arm->Load(&graphics);
    auto* skin = arm->GetRootFrame() != nullptr
                     ? static_cast<CHierarchyMeshContainer*>(arm->GetRootFrame()->pMeshContainer)
                     : nullptr;
    // The bone combinations are required for argument 0 as well, since SkinOnTheCpu releases them
    // without a test of its own.
    if (skin == nullptr || skin->boneCombinations == nullptr)
    {
      state.SkipWithError("the sample arm is not blended by the device");
      return;
    }
    // This changes the type's own container before any arm is created from the type, so one call
    // is enough and nothing has to be switched per arm.
    if (state.range(0) == 0)
      SkinOnTheCpu(*skin, graphics.GetDevice());
    CScene scene;
    for (int i = 0; i < ARMS; ++i)
    {
      // The scene is passed to the call, so no AddObject follows here as it does in the other
      // benchmarks.
      C3dObject* figure = graphics.CreateObjectFromType(arm, &scene);
      figure->SetTransform(0.0f, 0.0f, 0.0f,
                           {static_cast<float>(i % 20) * 1.2f - 11.4f, 0.0f, static_cast<float>(i / 20) * 1.5f});
      figure->SetTime(0.0f);
      // The times run from 0 to 0.9 and repeat after ten arms: arm 37 is set to 0.7. With twenty
      // arms to a row, all arms of one column share the same time.
      figure->SetTime(static_cast<float>(i % 10) * 0.1f);
      figure->Show();
    }
    scene.Update();
    scene.QueueAllObjects();
    TimeSceneFrames(state, graphics, scene);
    scene.Clear();
  }
  SetDirect3DFactory({});
  VirtualFileSystem::Shutdown();
}
BENCHMARK(BM_SkinnedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
