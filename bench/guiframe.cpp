// The GUI manager's frame on the recording back end in counting mode: CGui::Update over 2,000 registered
// objects of which 500 are visible test controls with a sprite each, with 4 mouse and 4 key events a frame
// that no one consumes (goal: 0.5 ms at most a frame).
#include "../tests/support/guiharness.h"
#include "benchgui.h"
#include "scene/renderview.h"
#include "system/mouse.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
constexpr int OBJECTS = 2000;
constexpr int VISIBLE = 500;

void BM_GuiUpdate(benchmark::State& state)
{
  {
    SSampleGuiScene scene;
    CGraphics& graphics = scene.graphics;
    RecordingBackEnd& backEnd = scene.backEnd;
    graphics.CreateRenderView({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, 0.8f, 1.0f, 0.1f,
                              100.0f, true, 0, (768u << 16) | 1024u);
    {
      CGui gui(&graphics);
      for (int i = 0; i < OBJECTS; ++i)
      {
        auto* control = new CTestControl(&gui, "control" + std::to_string(i), (i * 37) % 990, (i * 53) % 740, nullptr);
        gui.AddObject(control);
        if (i % (OBJECTS / VISIBLE) == 0)
          control->Show();
      }
      CNullMouse mouse;
      CList<CInputEvent> events;
      backEnd.record->SetCounting(true);
      auto frame = [&]
      {
        events.RemoveAll();
        for (int e = 0; e < 4; ++e)
        {
          CInputEvent key;
          key.InitKey(38 + e, 256);
          events.Append(key);
          CInputEvent click;
          click.InitMouseButton(&mouse, e % 2 == 0 ? CInputEvent::ACTION_BUTTON_DOWN : CInputEvent::ACTION_BUTTON_UP,
                                CInputEvent::BUTTON_LEFT);
          events.Append(click);
        }
        gui.Update(&mouse, nullptr, events);
      };
      // The pick answers for a drawn frame.
      frame();
      graphics.RenderScene(true);
      for (auto _ : state)
        frame();
      state.counters["objects"] = static_cast<double>(gui.GetObjects().size());
    }
  }
}
BENCHMARK(BM_GuiUpdate)->Unit(benchmark::kMicrosecond);
} // namespace
