// A window of 300 text buttons (text sprites over the button strip) with the GUI manager's update and the 2D
// pass drawn at 1024 × 768: on the OpenGL back end timed until the renderer has finished (goal: 3 ms at most a
// frame), and on the recording back end in counting mode, which shows what the buttons cost without a renderer.
#include "../tests/support/scriptio.h"
#include "benchtext.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "scene/graphics.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
constexpr int BUTTONS = 300;

// Ten columns of 30 buttons of 96 × 24, each labelled with its number.
std::string ButtonWindow()
{
  std::string layout = "guitypes = { windowType = { name = \"buttons\" size = { x = 1024 y = 768 }\n";
  for (int i = 0; i < BUTTONS; ++i)
    layout += "guiButtonType = { name = \"b" + std::to_string(i) + "\" quadTextureSprite = \"GFX_button_text\" " +
              "buttonFont = \"ui_font\" buttonText = \"" + std::to_string(i) + "\" size = { x = 96 y = 24 } " +
              "position = { x = " + std::to_string(i % 10 * 100) + " y = " + std::to_string(i / 10 * 25) + " } }\n";
  return layout + "} }";
}

void DrawButtons(benchmark::State& state, bool recorded)
{
  CTextBenchScreen bench(state, recorded);
  if (!bench.IsReady())
    return;
  CGraphics& graphics = bench.GetGraphics();
  ScriptReader buttons(new TextLexer("interface/buttons.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
  graphics.ReadFile(buttons);
  graphics.LoadAllObjectTypes();
  CGui gui(&graphics);
  gui.ReadFile(*MakeReader(ButtonWindow(), false, "interface/bench.gui"));
  gui.ResolveAllTypes();
  CFixedWindow* window = gui.CreateWindow("buttons");
  if (window == nullptr)
  {
    state.SkipWithError("no window");
    return;
  }
  window->Show();
  bench.StartCounting();
  CList<CInputEvent> none;
  auto frame = [&] {
    gui.Update(nullptr, nullptr, none);
    bench.Frame();
  };
  frame();
  for (auto _ : state)
    frame();
  state.counters["buttons"] = BUTTONS;
}

void BM_TextButtons(benchmark::State& state) { DrawButtons(state, false); }
BENCHMARK(BM_TextButtons)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextButtonsRecorded(benchmark::State& state) { DrawButtons(state, true); }
BENCHMARK(BM_TextButtonsRecorded)->Unit(benchmark::kMillisecond);
} // namespace
