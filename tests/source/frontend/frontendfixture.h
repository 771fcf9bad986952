// The front end started by the application on the sample world over the recording back end, and what its tests
// share: a click as a button reports it, and the screen point over a province.
#pragma once

#include "commands/commandprototypes.h"
#include "frontend/frontend.h"
#include "frontend/frontendview.h"
#include "graphics/provincegraphics.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "log/logcategories.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "history/bookmarks.h"
#include "net/session.h"
#include "script/id.h"
#include "gl/gldirect3d.h"
#include "source/application/gamefixture.h"
#include "support/eglplatform.h"
#include "support/recordingbackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A click as the button reports it to its observers.
struct SClickAccess : CButton
{
  static void Click(CButton* button)
  {
    void (CButton::*notify)() = &SClickAccess::NotifyClick;
    (button->*notify)();
  }
};

class FrontEndTest : public GameTest
{
protected:
  // The application started on the sample world with the graphics on the recording back end; the front end
  // it asks for, given the devices and started. Without the fonts' descriptions every text measures 0 pixels wide.
  CFrontEnd& StartFrontEnd(bool withFonts = false)
  {
    CopySampleWorldWithTexts();
    std::filesystem::create_directories(m_Root / "data" / "gfx");
    std::filesystem::copy(std::filesystem::path(KESTREL_DATA_DIR) / "gfx" / "loadingscreens",
                          m_Root / "data" / "gfx" / "loadingscreens");
    if (withFonts)
      std::filesystem::copy(std::filesystem::path(KESTREL_DATA_DIR) / "gfx" / "fonts", m_Root / "data" / "gfx" / "fonts");
    CTorApplication& application = Make();
    application.Init();
    m_Log.Clear();
    // The first pass of the loop makes it current, starts it and runs its first frame.
    EXPECT_TRUE(application.RunPass());
    m_FrontEnd = dynamic_cast<CFrontEnd*>(application.GetIdler());
    EXPECT_NE(m_FrontEnd, nullptr);
    return *m_FrontEnd;
  }
  CFixedWindow* Menu() const { return m_FrontEnd->GetMainWindow()->GetWindow(CFrontEnd::MAIN_MENU); }
  CButton* MenuButton(const char* name) const { return Menu()->GetButton(name); }
  std::vector<std::string> Lines(uint32_t category, const std::string& start = "") const
  {
    std::vector<std::string> lines;
    for (const std::string& line : Logged(category))
      if (line.rfind(start, 0) == 0)
        lines.push_back(line);
    return lines;
  }
  void TearDown() override
  {
    GameTest::TearDown();
    DestroyTorGraphics();
    SetMultiplayerMode(0);
  }
  // The devices made from now on draw on OpenGL (Mesa under EGL), into a back buffer of the screen's size, as
  // the golden images are.
  void DrawWithOpenGL()
  {
    m_Platform = std::make_shared<CEGLPlatform>();
    ASSERT_TRUE(m_Platform->IsReady()) << m_Platform->GetError();
    std::shared_ptr<CEGLPlatform> platform = m_Platform;
    SetDirect3DFactory([platform](UINT) -> IDirect3D9* { return new CGLDirect3D(platform); });
    m_Settings.GetGraphics().SetSize(1024, 768);
    m_Settings.GetGraphics().SetFullScreen(true);
  }

  RecordingBackEnd m_BackEnd;
  std::shared_ptr<CEGLPlatform> m_Platform;
  CFrontEnd* m_FrontEnd = nullptr;
};

// The front end's road into a game: the command kinds registered and the id registry made, as the program's start
// does.
class FrontEndGameTest : public FrontEndTest
{
protected:
  void SetUp() override
  {
    FrontEndTest::SetUp();
    RegisterCommandPrototypes();
    m_OwnRegistry = !IdRegistry::IsInitialized();
    if (m_OwnRegistry)
      IdRegistry::SetIdBase(0, CSession::FIRST_MACHINE_ID);
  }
  void TearDown() override
  {
    FrontEndTest::TearDown();
    ClearCommandPrototypes();
    DeleteBookmarkList();
    if (m_OwnRegistry)
      IdRegistry::Shutdown();
  }

  bool m_OwnRegistry = false;
};

// A screen point over the province, by the map's own pick; (-1, -1) when none is on the screen.
inline CPoint<int32_t> ScreenPointOver(CFrontEnd& frontEnd, int32_t id)
{
  for (int32_t y = 8; y < 768; y += 16)
    for (int32_t x = 8; x < 1024; x += 16)
    {
      const CProvinceGraphics* entry = frontEnd.GetGraphicalMap()->PickProvince(
          static_cast<float>(x), static_cast<float>(y), frontEnd.GetRenderView());
      if (entry != nullptr && entry->GetProvinceId() == id)
        return {x, y};
    }
  return {-1, -1};
}
