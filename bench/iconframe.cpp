// The GUI manager's object pass over 1,000 visible tinted icons on the recording back end in counting mode:
// CGui::Update with no events, so each icon takes its tint step and its update (goal: 0.2 ms at most a frame).
#include "benchgui.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "system/mouse.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int ICONS = 1000;

void BM_IconObjectPass(benchmark::State& state)
{
  {
    SSampleGuiScene scene;
    CGraphics& graphics = scene.graphics;
    RecordingBackEnd& backEnd = scene.backEnd;
    {
      CGui gui(&graphics);
      for (int i = 0; i < ICONS; ++i)
      {
        auto* icon = new CIcon(nullptr, &graphics, &gui, "GFX_sample_strip", nullptr, nullptr,
                               static_cast<float>((i * 37) % 990), static_cast<float>((i * 53) % 740), 0.0f, true,
                               1.0f, i % 7, 40, 20, 0.0f);
        gui.AddObject(icon);
        icon->SetHighlight(CColor(1.0f, 0.5f, 0.5f, 1.0f));
        icon->Show();
      }
      CNullMouse mouse;
      CList<CInputEvent> events;
      backEnd.record->SetCounting(true);
      gui.Update(&mouse, nullptr, events); // the first update passes the objects over
      for (auto _ : state)
        gui.Update(&mouse, nullptr, events);
      state.counters["objects"] = static_cast<double>(gui.GetObjects().size());
    }
  }
}
BENCHMARK(BM_IconObjectPass)->Unit(benchmark::kMicrosecond);
} // namespace
