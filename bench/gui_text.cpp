// 500 instant text boxes of the sample font spread over the screen, their texts changed every frame (or left
// as they are), with the GUI manager's update and the 2D pass drawn at 1024 × 768: on the OpenGL back end timed
// until the renderer has finished (goal: 4 ms at most a frame with changing texts), and on the recording back
// end in counting mode, which shows what the boxes and fonts cost without a renderer.
// BM_TypingIntoAWrappedBuffer: 250 characters typed one by one into a wrapped multi-line text buffer of 250 at
// most, each keystroke re-wrapping the text (goal: under 1 ms a keystroke); items are keystrokes.
#include "../tests/support/scriptio.h"
#include "benchtext.h"
#include "gui/gui.h"
#include "gui/textbox.h"
#include "gui/textbuffer.h"
#include "gui/textobject.h"
#include "scene/bitmapfont.h"
#include "scene/graphics.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int BOXES = 500;

void DrawBoxes(benchmark::State& state, bool changing, bool recorded)
{
  CTextBenchScreen bench(state, recorded);
  if (!bench.IsReady())
    return;
  CGraphics& graphics = bench.GetGraphics();
  CGui gui(&graphics);
  gui.ReadFile(*MakeReader("guitypes = { instantTextBoxType = { name = \"value\" font = \"ui_font\" "
                           "maxWidth = 160 maxHeight = 18 } }",
                           false, "interface/bench.gui"));
  gui.ResolveAllTypes();
  auto* type = const_cast<CTextBoxType*>(dynamic_cast<const CTextBoxType*>(gui.GetType("value")));
  std::vector<CInstantTextBox*> boxes;
  for (int i = 0; i < BOXES; ++i)
  {
    auto* box = static_cast<CInstantTextBox*>(type->CreateTextBox(&graphics, &gui, 1024, 768));
    gui.AddObject(box);
    box->GetTextObject()->SetPosition((i % 6) * 170, (i / 6) * 9 % 750);
    box->Show();
    boxes.push_back(box);
  }
  bench.StartCounting();
  int generation = 0;
  char text[32];
  CList<CInputEvent> none;
  auto frame = [&] {
    for (int i = 0; i < BOXES; ++i)
    {
      std::snprintf(text, sizeof(text), "Value %d: %d", i, changing ? generation : 0);
      boxes[static_cast<size_t>(i)]->SetText(text);
    }
    ++generation;
    gui.Update(nullptr, nullptr, none);
    bench.Frame();
  };
  frame();
  for (auto _ : state)
    frame();
  state.counters["boxes"] = BOXES;
}

void BM_TypingIntoAWrappedBuffer(benchmark::State& state)
{
  constexpr int32_t KEYSTROKES = 250;
  const std::string typed = "The quick brown fox jumps over the lazy dog! ";
  for (auto _ : state)
  {
    CTextBuffer buffer;
    buffer.SetMultiLine(true);
    buffer.SetMaxCharacters(KEYSTROKES);
    buffer.SetMaxLength(200, 2000);
    for (int32_t key = 0; key < KEYSTROKES; ++key)
    {
      buffer.OnKey(static_cast<unsigned char>(typed[static_cast<size_t>(key) % typed.size()]),
                   CTextBuffer::CHARACTER_MESSAGE);
      benchmark::DoNotOptimize(buffer.GetLines().size());
    }
  }
  state.SetItemsProcessed(state.iterations() * KEYSTROKES);
}
BENCHMARK(BM_TypingIntoAWrappedBuffer)->Unit(benchmark::kMicrosecond);

void BM_InstantTextBoxesChanging(benchmark::State& state) { DrawBoxes(state, true, false); }
BENCHMARK(BM_InstantTextBoxesChanging)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InstantTextBoxesUnchanged(benchmark::State& state) { DrawBoxes(state, false, false); }
BENCHMARK(BM_InstantTextBoxesUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InstantTextBoxesChangingRecorded(benchmark::State& state) { DrawBoxes(state, true, true); }
BENCHMARK(BM_InstantTextBoxesChangingRecorded)->Unit(benchmark::kMillisecond);

void BM_InstantTextBoxesUnchangedRecorded(benchmark::State& state) { DrawBoxes(state, false, true); }
BENCHMARK(BM_InstantTextBoxesUnchangedRecorded)->Unit(benchmark::kMillisecond);
} // namespace
