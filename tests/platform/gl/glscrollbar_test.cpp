// Scroll bars drawn on the OpenGL back end at 1024 × 768: the scroll tests' window with its horizontal slider and
// vertical bar at the lowest value, half way and the highest, side by side.
#include "gl/gldevice.h"

#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/packedposition.h"
#include "gui/scrollbar.h"
#include "gui/textbutton.h"
#include "gui/tooltipspritebutton.h"
#include "scene/graphics.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/sampleinterface.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

TEST(GLScrollbar, TheScrollWindowWithItsBarsAtTheLowestHalfAndHighestValue)
{
  std::shared_ptr<CEGLPlatform> platform;
  ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(platform));
  CGraphicsSettings settings(1024, 768);
  settings.SetFullScreen(true);
  auto graphics = std::make_unique<CGraphics>(nullptr, &settings);
  LoadSampleInterface(*graphics);
  ScriptReader sprites(new TextLexer("interface/buttons.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
  // The sprites are read before LoadAllObjectTypes so that they are among the types it loads.
  graphics->ReadFile(sprites);
  graphics->LoadAllObjectTypes();
  auto gui = std::make_unique<CGui>(graphics.get());
  std::ifstream file(std::string(KESTREL_FIXTURES_DIR) + "/gui/scroll.gui", std::ios::binary);
  gui->ReadFile(*MakeReader(std::string(std::istreambuf_iterator<char>(file), {}), false, "interface/scroll.gui"));
  // Types are resolved once the layout has been read and before the first CreateWindow.
  gui->ResolveAllTypes();

  // The two bars have different ranges, 0 to 1 and 0 to 10. Each column takes the same fraction of
  // both: none, half, all.
  const float horizontalValues[3] = {0.0f, 0.5f, 1.0f};
  const float verticalValues[3] = {0.0f, 5.0f, 10.0f};
  for (int32_t column = 0; column < 3; ++column)
  {
    CFixedWindow* window = gui->CreateWindow("scroll_window");
    ASSERT_NE(window, nullptr);
    // The columns start at 0, 340 and 680. Three steps of 340 make 1020, which just fits the
    // 1024-wide picture.
    window->SetPositionXY(340 * column, 0);
    window->Show();
    CScrollbar* horizontal = window->GetScrollbar("window_horizontal");
    CScrollbar* vertical = window->GetScrollbar("window_vertical");
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    horizontal->SetValue(horizontalValues[column], false, false);
    vertical->SetValue(verticalValues[column], false, false);
    // The arrows are 16 square: the track fills the rest of the bar's length.
    ASSERT_EQ(vertical->GetIncreaseButton()->GetSpriteSize(), PackPosition(16, 16));
    // The vertical bar is 200 long, and its two arrows take 32 of that, leaving a track of 168.
    // The horizontal bar is 216 long, which leaves 184.
    EXPECT_EQ(vertical->GetTrack()->GetSpriteSize(), PackPosition(16, 200 - 32));
    EXPECT_EQ(horizontal->GetTrack()->GetSpriteSize(), PackPosition(216 - 32, 16));
    // The slider starts after the first arrow, at 16. It can travel the length less 48, for two
    // arrows and its own 16 pixels: 216 - 48 = 168. The values 0, 0.5 and 1 therefore give x = 16,
    // 100 and 184.
    EXPECT_EQ(PackedX(horizontal->GetSlider()->GetPosition()),
              16 + static_cast<int32_t>(horizontalValues[column] * static_cast<float>(216 - 48)));
    // The value is first divided by the maximum of 10, then scaled by the travel of 200 - 48 =
    // 152. The values 0, 5 and 10 give y = 16, 92 and 168, so the lowest value is at the top.
    EXPECT_EQ(PackedY(vertical->GetSlider()->GetPosition()),
              16 + static_cast<int32_t>(verticalValues[column] / 10.0f * static_cast<float>(200 - 48)));
  }
  CList<CInputEvent> none;
  // One update with an empty event list runs before the drawing, so no input can move the sliders
  // away from the values set above.
  gui->Update(nullptr, nullptr, none);
  ExpectGoldenImage("gui/scroll_window_values.png", Draw2dLayerCorner(*graphics, 1024, 232));

  // The order matters: the interface holds the graphics object's pointer and goes first, then the
  // graphics object, and last the factory and file system they were built on.
  gui.reset();
  graphics.reset();
  SetDirect3DFactory({});
  VirtualFileSystem::Shutdown();
}
