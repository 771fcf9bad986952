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
#include "support/sampleflags.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
// The dialog is handed only its controller, so this stub passes on the GUI to open the window in
// and the player whose flag a shield shows by default. Both fields have to be set before the
// dialog is made.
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
  SampleFlagsWorld world;
  ASSERT_NO_FATAL_FAILURE(world.Start("tordialog_gl_test"));
  CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  {
    // Locals go in reverse order, so this block ends the GUI and then the graphics while the
    // platform and the sample world still stand.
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
      // Only the right shield is set. The left one keeps the player's LKL, so the image covers
      // both a default and a chosen flag.
      dialog.SetRightShield(countries.GetCountryByTag("EGT"));
      dialog.BringToFront();
      gui.Update(nullptr, nullptr, none);
      ExpectGoldenImage("ingame/dialog_shields.png", Draw2dLayerCorner(graphics, 1024, 768));
    }
    // The dialog is gone but the GUI is not; this last pass lets the GUI clear away the closed
    // window before it is itself destroyed.
    gui.Update(nullptr, nullptr, none);
  }
}
