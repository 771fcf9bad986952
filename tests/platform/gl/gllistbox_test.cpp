// A list box drawn on the OpenGL back end at 1024 × 768: the list tests' window with twelve rows in its row-mode
// box, the bar at the top and three rows down, side by side.
#include "gl/gldevice.h"

#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/listbox.h"
#include "gui/scrollbar.h"
#include "gui/textbox.h"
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

TEST(GLListbox, TheListWindowWithItsBarAtTheTopAndThreeRowsDown)
{
  std::shared_ptr<CEGLPlatform> platform;
  ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(platform));
  CGraphicsSettings settings(1024, 768);
  settings.SetFullScreen(true);
  auto graphics = std::make_unique<CGraphics>(nullptr, &settings);
  LoadSampleInterface(*graphics);
  // Both definition files are read before LoadAllObjectTypes, so that one call covers the fonts
  // and the sprites as well as what the sample interface brought in.
  ScriptReader fonts(new TextLexer("interface/fonts.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
  graphics->ReadFile(fonts);
  ScriptReader sprites(new TextLexer("interface/buttons.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
  graphics->ReadFile(sprites);
  graphics->LoadAllObjectTypes();
  auto gui = std::make_unique<CGui>(graphics.get());
  gui->ReadLayoutFile("interface/core.gui");
  std::ifstream file(std::string(KESTREL_FIXTURES_DIR) + "/gui/lists.gui", std::ios::binary);
  // The text comes from the fixtures folder, but the reader is given the name of an interface
  // file. The layout has to be read before ResolveAllTypes, and both have to come before
  // CreateWindow asks for "lists_window".
  gui->ReadFile(*MakeReader(std::string(std::istreambuf_iterator<char>(file), {}), false, "interface/lists.gui"));
  gui->ResolveAllTypes();

  // One scroll value for each column: 0 leaves the first row at the top of the box, 3 moves the
  // list three rows down.
  const float values[2] = {0.0f, 3.0f};
  for (int32_t column = 0; column < 2; ++column)
  {
    CFixedWindow* window = gui->CreateWindow("lists_window");
    ASSERT_NE(window, nullptr);
    // The windows stand at x = 0 and x = 260, so both fit in the single 1024-wide picture.
    window->SetPositionXY(260 * column, 0);
    window->Show();
    CGuiListbox* rows = window->GetListbox("rows");
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(rows->GetBackground(), nullptr);
    rows->Show();
    for (int32_t row = 0; row < 12; ++row)
    {
      auto item = std::make_unique<CStandardlistboxItem>(gui.get(), 0, "listRow");
      ASSERT_NE(item->GetWindow(), nullptr);
      // The label is set while the item is still held here. The move into AddItem leaves the
      // pointer null, so nothing can be reached through it afterwards.
      item->GetWindow()->GetInstantTextBox("text")->SetText(CString(("Row " + std::to_string(row)).c_str()));
      rows->AddItem(std::move(item), true);
    }
    ASSERT_NE(rows->GetScrollbar(), nullptr);
    // The range is checked once all twelve rows are in and before the value is set, so a wrong
    // range shows up here and not only as a different picture.
    EXPECT_EQ(rows->GetScrollbar()->GetRange().maximum, 7000);
    rows->GetScrollbar()->SetValue(values[column], false, true);
  }
  CList<CInputEvent> none;
  gui->Update(nullptr, nullptr, none);
  ExpectGoldenImage("gui/lists_window_rows.png", Draw2dLayerCorner(*graphics, 1024, 128));

  // The interface was built on the graphics object's raw pointer, so it goes first. The device
  // factory and the file system are taken down only when neither object is left to use them.
  gui.reset();
  graphics.reset();
  SetDirect3DFactory({});
  VirtualFileSystem::Shutdown();
}
