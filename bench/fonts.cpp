// Screen text through the 2D pass at 1024 × 768: 300 distinct texts of 40 characters drawn every frame. On the
// OpenGL back end, timed until the renderer has finished: cached, the texts are spread over eight fonts of the
// sample page so that every font's 40-entry cache holds its share, and every frame after the first draws from
// the cached buffers (goal: 2 ms at most); uncached, every frame's texts are new and laid out again. On the
// recording back end in counting mode, the same two without a renderer: what the fonts themselves cost.
#include "benchtext.h"
#include "core/byteblob.h"
#include "files/memoryfile.h"
#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "scene/2dobject.h"
#include "scene/bitmapfont.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int TEXTS = 300;
constexpr int FONTS = 8;

// Eight fonts over the sample page, each its own cache.
std::vector<CBitmapFont*> ReadFonts(CGraphics& graphics)
{
  std::string text = "bitmapfonts = {\n";
  for (int f = 0; f < FONTS; ++f)
    text += "bitmapfont = { name = \"bench" + std::to_string(f) + "\" fontName = \"kestrel_ui_14\" }\n";
  text += "}\n";
  auto* file = new MemoryFile(new CByteBlob(text.data(), static_cast<uint32_t>(text.size())), false,
                              FileStream::TYPE_TEXT, true);
  ScriptReader reader(new TextLexer(file, true), ScriptReader::FALLBACK_FILE_NAME, true);
  graphics.ReadFile(reader);
  std::vector<CBitmapFont*> fonts;
  for (int f = 0; f < FONTS; ++f)
    fonts.push_back(static_cast<CBitmapFont*>(graphics.FindFont(("bench" + std::to_string(f)).c_str())));
  return fonts;
}

// One 2D object that draws the frame's texts, 40 characters each, spread over the screen.
class CTextScreen : public C2dObject
{
public:
  CTextScreen(std::vector<CBitmapFont*> fonts) : C2dObject(static_cast<uint32_t>(768) << 16 | 1024), m_Fonts(fonts)
  {
    Show();
  }
  void Render(CGraphics*, IDirect3DDevice9*, const Matrix4*, float, uint16_t, int32_t) override
  {
    CPoint<int32_t> size;
    char text[48];
    for (int i = 0; i < TEXTS; ++i)
    {
      std::snprintf(text, sizeof(text), "Text %03d of frame %06d: quick red fox!", i, m_Generation);
      m_Fonts[static_cast<size_t>(i % FONTS)]->DrawString(text, 0, 0, (i % 3) * 340, (i / 3) * 7 % 750, 330, 0, 0, 0,
                                                          size);
    }
  }
  // Each new generation draws texts none of the caches hold.
  void NextGeneration() { ++m_Generation; }

private:
  std::vector<CBitmapFont*> m_Fonts;
  int m_Generation = 0;
};

void DrawTexts(benchmark::State& state, bool newTexts, bool recorded)
{
  CTextBenchScreen bench(state, recorded);
  if (!bench.IsReady())
    return;
  CTextScreen screen(ReadFonts(bench.GetGraphics()));
  screen.AttachTo(bench.GetGraphics().GetRoot2d());
  bench.StartCounting();
  bench.Frame();
  for (auto _ : state)
  {
    if (newTexts)
      screen.NextGeneration();
    bench.Frame();
  }
  screen.Detach();
  state.counters["texts"] = TEXTS;
}

void BM_FontTextsCached(benchmark::State& state) { DrawTexts(state, false, false); }
BENCHMARK(BM_FontTextsCached)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FontTextsUncached(benchmark::State& state) { DrawTexts(state, true, false); }
BENCHMARK(BM_FontTextsUncached)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FontTextsCachedRecorded(benchmark::State& state) { DrawTexts(state, false, true); }
BENCHMARK(BM_FontTextsCachedRecorded)->Unit(benchmark::kMillisecond);

void BM_FontTextsUncachedRecorded(benchmark::State& state) { DrawTexts(state, true, true); }
BENCHMARK(BM_FontTextsUncachedRecorded)->Unit(benchmark::kMillisecond);
} // namespace
