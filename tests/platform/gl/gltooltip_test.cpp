// The screen controllers' tooltip drawn on the OpenGL back end at 1024 × 768: the core layout's "ToolTip" box
// with both texts after the mouse has rested, pushed inside the view at its bottom-right corner.
#include "gl/gldevice.h"

#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "gui/gui.h"
#include "gui/inputevent.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "scene/graphics.h"
#include "scene/renderview.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/sampleinterface.h"
#include "support/tipidler.h"
#include "system/mouse.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Answers the same point on each query, so no movement interrupts the rest the tooltip waits for.
// The point is 24 pixels from the right edge and 28 from the bottom of the 1024 × 768 view, which
// leaves the box too little room there.
class CRestingMouse : public CNullMouse
{
public:
  CPoint<int32_t> GetPosition() override { return {1000, 740}; }
};
} // namespace

TEST(GLTooltip, TheTwoTextBoxPushedInAtTheBottomRightCorner)
{
  std::shared_ptr<CEGLPlatform> platform;
  ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(platform));
  // Called without an object, so the mouse it drops is state that outlives a single idler. It is
  // dropped before the test and again after it, because this test's mouse is a local that ends
  // with the block.
  CTorIdler::ForgetTooltipMouse();
  CGraphicsSettings settings{1024, 768};
  settings.SetFullScreen(true);
  {
    CGraphics graphics(nullptr, &settings);
    LoadSampleInterface(graphics);
    ScriptReader fonts(new TextLexer("interface/fonts.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    graphics.ReadFile(fonts);
    CGui gui(&graphics);
    ASSERT_TRUE(gui.ReadLayoutFile("interface/core.gui"));
    gui.ResolveAllTypes();
    // The last argument packs the view's size with the height in the upper 16 bits: (768 << 16) |
    // 1024 is 50332672.
    CRenderView* view = graphics.CreateRenderView({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
                                                  false, 0.8f, 1.0f, 0.1f, 100.0f, true, 0, (768u << 16) | 1024u);
    // The idler is given the address of this clock, so the test passes time by assigning to it and
    // needs no real waiting.
    double now = 0.0;
    CRestingMouse mouse;
    CTipIdler idler(&gui, view, &now);
    idler.Init(&mouse, nullptr);
    idler.Start();
    ASSERT_NE(idler.GetTooltipBox(), nullptr);
    idler.tip.title = "Supply depot";
    idler.tip.text = "Holds the supplies of the armies around it";
    idler.tip.number = static_cast<int32_t>(PackPosition(1010, 760));
    idler.UpdateTooltip();
    // The first update ran at 0.0 and this one runs at 2.5 with the mouse unmoved, long enough for
    // the text to appear.
    now = 2.5;
    idler.UpdateTooltip();
    ASSERT_EQ(idler.GetLastTooltipText(), "Supply depot\n--------------\nHolds the supplies of the armies around it");
    CList<CInputEvent> none;
    gui.Update(nullptr, nullptr, none);
    // Both 2D layers, as a controller's frame draws them: the box is on the upper one.
    graphics.BeginScene(false);
    graphics.ClearToColor(0x20, 0x30, 0x40);
    graphics.RenderScene(false);
    graphics.Render2d(false);
    graphics.EndScene();
    ExpectGoldenImage("gui/tooltip_bottom_right.png", ReadBackBufferCorner(graphics.GetDevice(), 1024, 768));
    idler.Stop();
  }
  CTorIdler::ForgetTooltipMouse();
  SetDirect3DFactory({});
  VirtualFileSystem::Shutdown();
}
