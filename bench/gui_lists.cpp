// A list box of 2,000 rows (a text line and a button each) scrolled by one row a frame through its scroll bar,
// with the GUI manager's update and the 2D pass drawn at 1024 × 768: on the OpenGL back end timed until the
// renderer has finished (goal: 2 ms at most a frame, only the shown rows drawn), and on the recording back end
// in counting mode.
#include "benchtext.h"
#include "gui/gui.h"
#include "gui/listbox.h"
#include "gui/scrollbar.h"
#include "scene/graphics.h"
#include "system/mouse.h"
#include "../tests/support/scriptio.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr int ROWS = 2000;

void ScrollList(benchmark::State& state, bool recorded)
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
  gui.ReadFile(*MakeReader(R"(guitypes = {
  windowType = { name = "benchRow" size = { x = 300 y = 20 }
                 instantTextBoxType = { name = "text" font = "ui_font" text = "A row of the list" maxWidth = 260 maxHeight = 20 }
                 guiButtonType = { name = "pick" quadTextureSprite = "GFX_scrollbar_slider" position = { x = 270 y = 0 } } }
  listBoxType = { name = "benchList" position = { x = 200 y = 100 } size = { x = 300 y = 500 } borderSize = { x = 2 y = 2 }
                  scrollbarType = "standardScrollbar" }
})",
                               false, "interface/benchlists.gui"));
  gui.ResolveAllTypes();
  auto* type = dynamic_cast<CListBoxType*>(gui.GetType("benchList"));
  if (type == nullptr)
  {
    state.SkipWithError("no list box type");
    return;
  }
  auto* list = new CGuiListbox(type, &gui, 1024, 768);
  gui.AddObject(list);
  list->Show();
  for (int row = 0; row < ROWS; ++row)
    list->AddItem(std::make_unique<CStandardlistboxItem>(&gui, 0, "benchRow"), row + 1 == ROWS);
  CScrollbar* bar = list->GetScrollbar();
  if (bar == nullptr)
  {
    state.SkipWithError("no scroll bar");
    return;
  }
  CNullMouse mouse;
  CList<CInputEvent> none;
  const int32_t last = bar->GetRange().maximum / 1000;
  int32_t first = 0;
  auto frame = [&]
  {
    first = first >= last ? 0 : first + 1;
    bar->SetValue(first * 1000, true, true);
    gui.Update(&mouse, nullptr, none);
    bench.Frame();
  };
  bench.StartCounting();
  frame();
  for (auto _ : state)
    frame();
  state.counters["rows"] = ROWS;
  state.counters["shown"] = list->GetVisibleRows();
}

void BM_ListScrolled(benchmark::State& state) { ScrollList(state, false); }
BENCHMARK(BM_ListScrolled)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListScrolledRecorded(benchmark::State& state) { ScrollList(state, true); }
BENCHMARK(BM_ListScrolledRecorded)->Unit(benchmark::kMillisecond);
} // namespace
