// 50 scroll bars of "standardScrollbar" on one screen, every one held on an arrow and dragged by its slider each
// frame, with the GUI manager's update and the 2D pass drawn at 1024 × 768: on the OpenGL back end timed until the
// renderer has finished (goal: 2 ms at most a frame), and on the recording back end in counting mode.
#include "benchtext.h"
#include "gui/gui.h"
#include "gui/packedposition.h"
#include "gui/scrollbar.h"
#include "gui/scrollbartype.h"
#include "gui/textbutton.h"
#include "gui/tooltipspritebutton.h"
#include "scene/graphics.h"
#include "system/mouse.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int BARS = 50;

// A mouse that sweeps up and down a bar's height, frame by frame.
class SweepingMouse : public CNullMouse
{
public:
  CPoint<int32_t> GetPosition() override { return at; }
  CPoint<int32_t> at;
};

void DragBars(benchmark::State& state, bool recorded)
{
  CTextBenchScreen bench(state, recorded);
  if (!bench.IsReady())
    return;
  CGraphics& graphics = bench.GetGraphics();
  ScriptReader sprites(new TextLexer("interface/buttons.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
  graphics.ReadFile(sprites);
  graphics.LoadAllObjectTypes();
  CGui gui(&graphics);
  gui.ReadLayoutFile("interface/core.gui");
  gui.ResolveAllTypes();
  auto* type = dynamic_cast<CScrollbarType*>(gui.GetType("standardScrollbar"));
  if (type == nullptr)
  {
    state.SkipWithError("no scroll bar type");
    return;
  }
  // Two rows of 25 bars of 16 × 200.
  std::vector<CScrollbar*> bars;
  for (int i = 0; i < BARS; ++i)
  {
    auto* bar = new CScrollbar(type, &graphics, &gui, PackPosition(8 + i % 25 * 40, 40 + i / 25 * 320));
    gui.AddObject(bar);
    bar->Show();
    bars.push_back(bar);
  }
  SweepingMouse mouse;
  bench.StartCounting();
  CList<CInputEvent> none;
  int32_t frameNumber = 0;
  auto frame = [&]
  {
    ++frameNumber;
    gui.Update(&mouse, nullptr, none);
    for (int i = 0; i < BARS; ++i)
    {
      CScrollbar* bar = bars[i];
      bar->GetIncreaseButton()->Notify([](CButtonObserver* observer) { observer->OnHeld(); });
      mouse.at = {8 + i % 25 * 40, 40 + i / 25 * 320 + frameNumber % 200};
      bar->GetSlider()->Notify([](CButtonObserver* observer) { observer->OnClick(); });
    }
    bench.Frame();
  };
  frame();
  for (auto _ : state)
    frame();
  state.counters["bars"] = BARS;
}

void BM_ScrollBarsDragged(benchmark::State& state) { DragBars(state, false); }
BENCHMARK(BM_ScrollBarsDragged)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScrollBarsDraggedRecorded(benchmark::State& state) { DragBars(state, true); }
BENCHMARK(BM_ScrollBarsDraggedRecorded)->Unit(benchmark::kMillisecond);
} // namespace
