// The sprite kinds of the sample interface drawn on the OpenGL back end through the 2D pass: a progress bar of
// an alpha texture and one of its colours alone standing upright, a scrolling sprite at two steps, a resizeable
// sprite of the strip's frames, a tile sprite and a line chart of forty-one points.
#include "gl/gldevice.h"

#include "scene/graphics.h"
#include "scene/linecharttype.h"
#include "scene/progressbar.h"
#include "scene/resizeablesprite.h"
#include "scene/scrollingsprite.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr uint32_t WIDTH = 512;
constexpr uint32_t HEIGHT = 256;

class GLWidgetsTest : public GLGraphicsTest
{
protected:
  void SetUp() override
  {
    GLGraphicsTest::SetUp();
    ScriptReader reader(new TextLexer("interface/widgets.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(reader);
    m_Graphics->LoadAllObjectTypes();
  }
  template <typename T> T* Add(const char* type, int32_t x, int32_t y)
  {
    C2dObject* object = m_Graphics->CreateSprite(CString(type), nullptr, false, CString());
    EXPECT_NE(object, nullptr) << type;
    object->SetPosition(x, y);
    object->Show();
    return dynamic_cast<T*>(object);
  }
};
} // namespace

TEST_F(GLWidgetsTest, EachSpriteKindOfTheSampleInterfaceDraws)
{
  Add<CProgressBar>("GFX_sample_progress", 10, 10)->SetProgress(60);
  Add<CProgressBar>("GFX_sample_progress_plain", 220, 10)->SetProgress(30);
  Add<CScrollingSprite>("GFX_sample_scroller", 10, 50)->SetStep(1);
  Add<CScrollingSprite>("GFX_sample_scroller", 10, 90)->SetStep(2);
  Add<CResizeableSprite>("GFX_sample_resizeable", 260, 10)->SetFrame(2);
  Add<C2dObject>("GFX_sample_tiles", 370, 10);
  auto* chart = Add<CLineChart>("GFX_sample_linechart", 10, 140);
  ASSERT_NE(chart, nullptr);
  std::vector<float> values;
  std::vector<uint32_t> colours;
  for (int i = 0; i < 41; ++i)
  {
    values.push_back(50.0f + 40.0f * std::sin(static_cast<float>(i) * 0.3f));
    colours.push_back(0xFF000000u | static_cast<uint32_t>(255 - i * 6) << 16 | static_cast<uint32_t>(i * 6) << 8);
  }
  chart->SetValues(values, colours);

  const SImage image = Draw2dLayerCorner(*m_Graphics, WIDTH, HEIGHT);
  EXPECT_EQ(image.At(WIDTH - 1, HEIGHT - 1) & 0xFFFFFF, 0x203040u) << "the background past the widgets";
  ExpectGoldenImage("gfx/widgets/sample_widgets.png", image);
}
