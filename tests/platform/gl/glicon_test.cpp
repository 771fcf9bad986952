// Icons drawn on the OpenGL back end: the sample strip at the seven anchors of one reference area, each in
// one of its four frames.
#include "gl/gldevice.h"

#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "scene/graphics.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/sampleinterface.h"

#include <gtest/gtest.h>

#include <memory>

TEST(GLIcon, StripIconsAtTheSevenAnchorsInFramesOneToFour)
{
  std::shared_ptr<CEGLPlatform> platform;
  ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(platform));
  CGraphicsSettings settings{1024, 768};
  settings.SetFullScreen(true);
  {
    auto graphics = std::make_unique<CGraphics>(nullptr, &settings);
    LoadSampleInterface(*graphics);
    CGui gui(graphics.get());
    // The reference area: corner (20, 20), 200 by 100.
    for (int32_t anchor = ORIENTATION_UPPER_LEFT; anchor <= ORIENTATION_CENTER_DOWN; ++anchor)
    {
      auto* icon = new CIcon(nullptr, graphics.get(), &gui, "GFX_sample_strip", nullptr, nullptr, 20.0f, 20.0f, 0.0f,
                             true, 1.0f, anchor, 200, 100, 0.0f);
      gui.AddObject(icon);
      icon->SetFrame(anchor % 4 + 1);
      icon->Show();
    }
    const SImage image = Draw2dLayerCorner(*graphics, 256, 160);
    ExpectGoldenImage("gfx/icons/anchors.png", image);
  }
  SetDirect3DFactory({});
  VirtualFileSystem::Shutdown();
}
