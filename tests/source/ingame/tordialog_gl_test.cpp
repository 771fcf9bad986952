// A game dialog drawn on the OpenGL back end over the sample interface: its window, buttons and the two
// shields, each a flag of the sample world's atlas through the shield's mask under its frame.
#include "ingame/tordialog.h"

#include "country/country.h"
#include "diplomacy/organisation.h"
#include "gfx/graphicssettings.h"
#include "graphics/torgraphics.h"
#include "gui/inputevent.h"
#include "gui/torgui.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "support/bareidler.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
class CPlayerIdler : public CBareIdler
{
public:
  CGui* GetGui() const override { return gui; }
  CCountryTag GetPlayerTag() const override { return player; }

  CGui* gui = nullptr;
  CCountryTag player;
};
} // namespace

TEST(TorDialogGLTest, ADialogShowsItsWindowAndBothShields)
{
  std::shared_ptr<CEGLPlatform> platform;
  ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(platform));
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / ("tordialog_gl_test_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(CString(folder.string()), true));
  CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  countries.Clear();
  for (const char* tag : {"WMA", "LKL", "EGT", "DUN", "REB"})
    countries.AddCountry(tag);
  CDiplomaticOrganisationTable::Get()->Clear();
  {
    CGraphicsSettings settings{1024, 768};
    CTorGraphics graphics(nullptr, &settings);
    for (const char* file : {"interface/fonts.gfx", "interface/sample.gfx", "interface/dialogs.gfx"})
    {
      ScriptReader reader(new TextLexer(file), ScriptReader::FALLBACK_FILE_NAME, true);
      graphics.ReadFile(reader);
    }
    graphics.LoadAllObjectTypes();
    graphics.LoadFlags();
    CTorGui gui(&graphics);
    ASSERT_TRUE(gui.ReadLayoutFile("interface/dialogs.gui"));
    gui.ResolveAllTypes();
    CPlayerIdler idler;
    idler.gui = &gui;
    idler.player = countries.GetCountryByTag("LKL");
    CList<CInputEvent> none;
    gui.Update(nullptr, nullptr, none);
    {
      CTorDialog dialog(&idler, "DefaultInfoDialog");
      dialog.SetRightShield(countries.GetCountryByTag("EGT"));
      dialog.BringToFront();
      gui.Update(nullptr, nullptr, none);
      ExpectGoldenImage("ingame/dialog_shields.png", Draw2dLayerCorner(graphics, 1024, 768));
    }
    gui.Update(nullptr, nullptr, none);
  }
  countries.Clear();
  SetDirect3DFactory({});
  VirtualFileSystem::Shutdown();
  std::filesystem::remove_all(folder);
}
