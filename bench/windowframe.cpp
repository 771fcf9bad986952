// A frame of 20 shown windows of 30 icons each (the GUI manager's update and the drawing of every window):
// on the recording back end in counting mode (the part before the device), and drawn and presented on OpenGL
// at 1024 × 768 (goal on llvmpipe: 6 ms at most); and one drag step of a window held by its background (goal:
// 20 µs at most).
#include "../tests/support/placedmouse.h"
#include "benchgl.h"
#include "benchgui.h"
#include "core/byteblob.h"
#include "files/memoryfile.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/tooltipspritebutton.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
constexpr int WINDOWS = 20;
constexpr int ICONS = 30;

// "bench_window": a background of 200 x 100 and ICONS icons on it, moveable.
void ReadWindowType(CGui& gui)
{
  std::string text = "guitypes = { windowType = { name = \"bench_window\" background = \"bench_bg\" "
                     "size = { x = 200 y = 100 } moveable = 1 "
                     "guiButtonType = { name = \"bench_bg\" quadTextureSprite = \"GFX_sample_window_bg\" }\n";
  for (int i = 0; i < ICONS; ++i)
    text += "iconType = { name = \"icon" + std::to_string(i) + "\" spriteType = \"GFX_sample_icon\" position = { x = " +
            std::to_string(5 + (i % 10) * 19) + " y = " + std::to_string(5 + (i / 10) * 30) + " } }\n";
  text += "} }";
  auto* file = new MemoryFile(new CByteBlob(text.data(), static_cast<uint32_t>(text.size())), false,
                              FileStream::TYPE_TEXT, true);
  ScriptReader reader(new TextLexer(file, true), ScriptReader::FALLBACK_FILE_NAME, true);
  gui.ReadFile(reader);
  gui.ResolveAllTypes();
}

// WINDOWS shown windows of the bench type over the screen, with a view for the picks.
std::vector<CFixedWindow*> ShowWindows(CGraphics& graphics, CGui& gui)
{
  graphics.CreateRenderView({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, 0.8f, 1.0f, 0.1f,
                            100.0f, true, 0, (768u << 16) | 1024u);
  ReadWindowType(gui);
  std::vector<CFixedWindow*> windows;
  for (int w = 0; w < WINDOWS; ++w)
  {
    CFixedWindow* window = gui.CreateWindow("bench_window");
    window->SetPositionXY((w % 5) * 200, (w / 5) * 180);
    window->Show();
    windows.push_back(window);
  }
  return windows;
}

void BM_WindowFrame(benchmark::State& state)
{
  SSampleGuiScene scene;
  {
    CGui gui(&scene.graphics);
    std::vector<CFixedWindow*> windows = ShowWindows(scene.graphics, gui);
    CPlacedMouse mouse;
    mouse.position = {500, 400};
    CList<CInputEvent> events;
    scene.backEnd.record->SetCounting(true);
    for (auto _ : state)
    {
      gui.Update(&mouse, nullptr, events);
      scene.graphics.RenderScene(true);
    }
    state.counters["objects"] = static_cast<double>(gui.GetObjects().size());
    for (CFixedWindow* window : windows)
      window->KillWindow();
    gui.Update(&mouse, nullptr, events);
  }
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMicrosecond);

// The same frame drawn and presented on OpenGL (llvmpipe here), waited for to the end.
void BM_WindowFrameOpenGL(benchmark::State& state)
{
  if (!OpenSampleData())
  {
    state.SkipWithError("the sample data cannot be opened");
    return;
  }
  if (UseOpenGLBackEnd(state))
  {
    CGraphicsSettings settings(1024, 768);
    settings.SetFullScreen(true);
    CGraphics graphics(nullptr, &settings);
    LoadSampleInterface(graphics);
    {
      CGui gui(&graphics);
      std::vector<CFixedWindow*> windows = ShowWindows(graphics, gui);
      CPlacedMouse mouse;
      mouse.position = {500, 400};
      CList<CInputEvent> events;
      auto frame = [&]
      {
        gui.Update(&mouse, nullptr, events);
        Draw2dFrameAndWait(graphics);
      };
      frame();
      for (auto _ : state)
        frame();
      for (CFixedWindow* window : windows)
        window->KillWindow();
      gui.Update(&mouse, nullptr, events);
    }
    SetDirect3DFactory({});
  }
  VirtualFileSystem::Shutdown();
}
BENCHMARK(BM_WindowFrameOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowDragStep(benchmark::State& state)
{
  SSampleGuiScene scene;
  {
    CGui gui(&scene.graphics);
    ReadWindowType(gui);
    CFixedWindow* window = gui.CreateWindow("bench_window");
    window->SetPositionXY(400, 300);
    window->Show();
    CPlacedMouse mouse;
    mouse.position = {450, 350};
    mouse.left = true;
    window->SetMouse(&mouse);
    CTooltipSpriteButton* background = window->GetBackground();
    background->OnCollision(0);
    CInputEvent press;
    press.InitMouseButton(&mouse, CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_LEFT);
    background->HandleEvent(press, &mouse);
    int32_t step = 1;
    for (auto _ : state)
    {
      // Each frame the held mouse moves one pixel, back and forth: the background sends the drag step.
      mouse.position.x += step;
      step = -step;
      background->OnCollision(0);
      background->Update(&mouse);
    }
    state.counters["x"] = static_cast<double>(static_cast<int16_t>(window->GetPosition() & 0xFFFF));
    window->KillWindow();
    CList<CInputEvent> events;
    gui.Update(&mouse, nullptr, events);
  }
}
BENCHMARK(BM_WindowDragStep)->Unit(benchmark::kMicrosecond);
} // namespace
