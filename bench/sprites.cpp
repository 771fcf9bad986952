// Sprites through the 2D pass: 1,000 sprites of ten sprite types, their button states in runs of 100, drawn
// with the button-state effect on the recording back end in counting mode (goal: 1 ms at most) and at
// 1024 × 768 on the OpenGL back end, timed until the renderer has finished (goal: 8 ms at most on 8 cores;
// LP_NUM_THREADS sets Mesa's threads); and the pick tests of 2,000 shown sprites as the 2D pass makes them
// (goal: 0.2 ms at most).
#include "benchgl.h"
#include "../tests/support/recordingbackend.h"
#include "core/byteblob.h"
#include "files/memoryfile.h"
#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "gl/glheaders.h"
#include "scene/graphics.h"
#include "scene/sprite.h"
#include "scene/spritetype.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int TYPES = 10;
const char* const TEXTURES[5] = {"gfx/frames.tga", "gfx/bordered.tga", "gfx/a.tga", "gfx/dxt3.dds", "gfx/mips.dds"};

void StartFiles()
{
  BuildKeywordTable();
  VirtualFileSystem::Init(nullptr, nullptr);
  const std::filesystem::path textures =
      std::filesystem::path(KESTREL_SOURCE_DIR) / "tests" / "fixtures" / "gfx" / "textures";
  const CString folders[2] = {CString(textures.string()), CString(KESTREL_DATA_DIR)};
  VirtualFileSystem::SetSearchPath(folders, 2, nullptr, false, false);
}

// Ten sprite types over the test textures, and count sprites of them spread over the screen and shown.
struct SSpriteScreen
{
  explicit SSpriteScreen(CGraphics& graphics, int count)
  {
    std::string text = "spriteTypes = {\n";
    for (int t = 0; t < TYPES; ++t)
      text += "spriteType = { name = \"type" + std::to_string(t) + "\" textureFile = \"" + TEXTURES[t % 5] +
              "\" noOfFrames = " + (t % 5 == 0 ? "4" : t % 5 == 1 ? "2" : "1") + " }\n";
    text += "}\n";
    auto* file = new MemoryFile(new CByteBlob(text.data(), static_cast<uint32_t>(text.size())), false,
                                FileStream::TYPE_TEXT, true);
    ScriptReader reader(new TextLexer(file, true), ScriptReader::FALLBACK_FILE_NAME, true);
    graphics.ReadFile(reader);
    graphics.LoadAllObjectTypes();
    for (int i = 0; i < count; ++i)
    {
      auto* type = static_cast<CSpriteType*>(graphics.FindSpriteType(("type" + std::to_string(i % TYPES)).c_str()));
      auto* sprite = static_cast<CSprite*>(type->CreateSprite(nullptr));
      sprite->AttachTo(graphics.GetRoot2d());
      sprite->SetPosition((i * 37) % 990, (i * 53) % 740);
      sprite->SetState(static_cast<int16_t>(1 + (i / 100) % 5));
      sprite->SetFrame(static_cast<uint16_t>(1 + i % 4));
      sprite->Show();
      sprites.emplace_back(sprite);
    }
  }

  std::vector<std::unique_ptr<CSprite>> sprites;
};

void BM_SpritesRecorded(benchmark::State& state)
{
  StartFiles();
  {
    RecordingBackEnd backEnd;
    CGraphicsSettings settings(1024, 768);
    settings.SetFullScreen(false);
    CGraphics graphics(nullptr, &settings);
    SSpriteScreen screen(graphics, 1000);
    backEnd.record->SetCounting(true);
    for (auto _ : state)
      graphics.RenderScene(true);
    state.counters["objects2d"] = static_cast<double>(CGraphics::GetRendered2dObjects());
  }
  VirtualFileSystem::Shutdown();
}
BENCHMARK(BM_SpritesRecorded)->Unit(benchmark::kMillisecond);

void BM_SpritesOpenGL(benchmark::State& state)
{
  StartFiles();
  if (!UseOpenGLBackEnd(state))
    return;
  {
    CGraphicsSettings settings(1024, 768);
    settings.SetFullScreen(true);
    CGraphics graphics(nullptr, &settings);
    SSpriteScreen screen(graphics, 1000);
    Draw2dFrameAndWait(graphics);
    for (auto _ : state)
      Draw2dFrameAndWait(graphics);
    state.counters["objects2d"] = static_cast<double>(CGraphics::GetRendered2dObjects());
  }
  SetDirect3DFactory({});
  VirtualFileSystem::Shutdown();
}
BENCHMARK(BM_SpritesOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SpritePicks(benchmark::State& state)
{
  StartFiles();
  {
    RecordingBackEnd backEnd;
    CGraphicsSettings settings(1024, 768);
    settings.SetFullScreen(false);
    CGraphics graphics(nullptr, &settings);
    SSpriteScreen screen(graphics, 2000);
    backEnd.record->SetCounting(true);
    graphics.RenderScene(true);
    int hits = 0;
    for (auto _ : state)
    {
      hits = 0;
      for (const auto& sprite : screen.sprites)
        hits += sprite->PickDistance(500.0f, 400.0f, nullptr, 0.0f, 0.0f, 0.0f, nullptr, false) != 0.0f;
      benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
  }
  VirtualFileSystem::Shutdown();
}
BENCHMARK(BM_SpritePicks)->Unit(benchmark::kMicrosecond);
} // namespace
