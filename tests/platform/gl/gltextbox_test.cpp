// Text boxes drawn in windows on the OpenGL back end at 1024 × 768: left-, centre- and right-aligned instant
// boxes with a colour code, a fixed-size box whose text is cut, and a text box wrapped over three lines; the text
// tests' window with a check box in each of its looks; the button tests' window with its text button in each of its
// looks, before and after a reset of the device.
#include "gl/gldevice.h"

#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/inputevent.h"
#include "gui/textbox.h"
#include "gui/textbutton.h"
#include "scene/2dobject.h"
#include "scene/bitmapfont.h"
#include "scene/graphics.h"
#include "scene/textsprite.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "support/buttonrecorder.h"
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

namespace
{
// The OpenGL back end at 1024 × 768 with the sample interface and fonts, and a GUI manager on it.
class GLTextBox : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(m_Platform));
    ColorCodeTable::Reset();
    m_Settings.SetFullScreen(true);
    graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
    LoadSampleInterface(*graphics);
    ScriptReader fonts(new TextLexer("interface/fonts.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    graphics->ReadFile(fonts);
    gui = std::make_unique<CGui>(graphics.get());
  }
  void TearDown() override
  {
    gui.reset();
    graphics.reset();
    ColorCodeTable::Reset();
    SetDirect3DFactory({});
    VirtualFileSystem::Shutdown();
  }

  std::unique_ptr<CGraphics> graphics;
  std::unique_ptr<CGui> gui;

private:
  std::shared_ptr<CEGLPlatform> m_Platform;
  CGraphicsSettings m_Settings{1024, 768};
};
} // namespace

TEST_F(GLTextBox, TextBoxesInWindows)
{
  gui->ReadFile(*MakeReader(R"(guitypes = {
  windowType = {
    name = "texts"
    background = "texts_background"
    position = { x = 24 y = 24 }
    size = { x = 200 y = 100 }
    guiButtonType = { name = "texts_background" quadTextureSprite = "GFX_sample_window_bg" }
    instantTextBoxType = { name = "left" font = "ui_font" position = { x = 8 y = 8 } maxWidth = 184 maxHeight = 18
                           text = "Left" }
    instantTextBoxType = { name = "centre" font = "ui_font" position = { x = 8 y = 30 } maxWidth = 184
                           maxHeight = 18 format = center }
    instantTextBoxType = { name = "right" font = "ui_font" position = { x = 8 y = 52 } maxWidth = 184
                           maxHeight = 18 format = right }
    instantTextBoxType = { name = "cut" font = "ui_font" position = { x = 8 y = 74 } maxWidth = 100 maxHeight = 18
                           fixedsize = yes }
  }
  windowType = {
    name = "paragraph"
    background = "paragraph_background"
    position = { x = 24 y = 140 }
    size = { x = 200 y = 100 }
    guiButtonType = { name = "paragraph_background" quadTextureSprite = "GFX_sample_window_bg" }
    textBoxType = { name = "text" font = "ui_font" position = { x = 8 y = 8 } maxWidth = 184 maxHeight = 84 }
  }
})",
                            false, "interface/test.gui"));
  gui->ResolveAllTypes();
  CFixedWindow* window = gui->CreateWindow("texts");
  ASSERT_NE(window, nullptr);
  window->GetInstantTextBox("centre")->SetText("\xA7GCentre\xA7! text");
  window->GetInstantTextBox("right")->SetText("Right");
  CInstantTextBox* cut = window->GetInstantTextBox("cut");
  cut->SetText("Cut because it is long");
  EXPECT_TRUE(cut->IsShortened());
  window->Show();
  // Three lines wrapped in the text box, a colour code in the second.
  CFixedWindow* paragraph = gui->CreateWindow("paragraph");
  ASSERT_NE(paragraph, nullptr);
  paragraph->GetTextBox("text")->SetText("A box of three lines in \xA7Ggreen\xA7! and white text.");
  paragraph->Show();
  CList<CInputEvent> none;
  gui->Update(nullptr, nullptr, none);
  const SImage image = Draw2dLayerCorner(*graphics, 256, 256);
  ExpectGoldenImage("gui/text_boxes.png", image);
}

TEST_F(GLTextBox, TheTextWindowWithItsCheckBoxInEachLook)
{
  std::ifstream file(std::string(KESTREL_FIXTURES_DIR) + "/gui/text.gui", std::ios::binary);
  gui->ReadFile(*MakeReader(std::string(std::istreambuf_iterator<char>(file), {}), false, "interface/text.gui"));
  gui->ResolveAllTypes();
  // Up, checked, unchecked under the mouse, inactive: one window each, two by two.
  CCheckBox* boxes[4] = {};
  for (int32_t look = 0; look < 4; ++look)
  {
    CFixedWindow* window = gui->CreateWindow("text_window");
    ASSERT_NE(window, nullptr);
    window->SetPositionXY(8 + 248 * (look % 2), 8 + 168 * (look / 2));
    window->GetInstantTextBox("value")->SetText("1,250");
    window->GetTextBox("body")->SetText("Wrapped over three lines: \xA7Ggreen\xA7! and white.");
    boxes[look] = dynamic_cast<CCheckBox*>(window->GetCheckBox("option"));
    ASSERT_NE(boxes[look], nullptr);
    window->Show();
  }
  // The manager takes new objects over in its next frame and updates them in the frame after.
  CList<CInputEvent> none;
  gui->Update(nullptr, nullptr, none);
  boxes[1]->SetSilently();
  boxes[2]->OnCollision(0);
  boxes[3]->Deactivate();
  gui->Update(nullptr, nullptr, none);
  const int16_t looks[4] = {1, 2, 3, 4};
  for (int32_t look = 0; look < 4; ++look)
    EXPECT_EQ(boxes[look]->GetSprite()->GetState(), looks[look]) << look;
  const SImage image = Draw2dLayerCorner(*graphics, 512, 352);
  ExpectGoldenImage("gui/text_window_check_boxes.png", image);
}

TEST_F(GLTextBox, TheButtonWindowWithItsTextButtonInEachLookBeforeAndAfterAReset)
{
  ScriptReader buttons(new TextLexer("interface/buttons.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
  graphics->ReadFile(buttons);
  graphics->LoadAllObjectTypes();
  std::ifstream file(std::string(KESTREL_FIXTURES_DIR) + "/gui/buttons.gui", std::ios::binary);
  gui->ReadFile(*MakeReader(std::string(std::istreambuf_iterator<char>(file), {}), false, "interface/buttons.gui"));
  gui->ResolveAllTypes();
  // Up, pressed, under the mouse, disabled: one window each, two by two.
  CTextButton* looks[4] = {};
  for (int32_t look = 0; look < 4; ++look)
  {
    CFixedWindow* window = gui->CreateWindow("buttons_window");
    ASSERT_NE(window, nullptr);
    window->SetPositionXY(8 + 248 * (look % 2), 8 + 128 * (look / 2));
    looks[look] = dynamic_cast<CTextButton*>(window->GetButton("sprite_and_text"));
    ASSERT_NE(looks[look], nullptr);
    window->Show();
  }
  CList<CInputEvent> none;
  gui->Update(nullptr, nullptr, none);
  looks[1]->OnCollision(0);
  CInputEvent press = MouseButtonEvent(CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_LEFT);
  looks[1]->HandleEvent(press, nullptr);
  looks[2]->OnCollision(0);
  looks[3]->Disable();
  gui->Update(nullptr, nullptr, none);
  for (int32_t look = 0; look < 4; ++look)
  {
    EXPECT_EQ(looks[look]->GetLook(), look + 1) << look;
    ASSERT_NE(dynamic_cast<CTextSprite*>(looks[look]->GetSprite()), nullptr) << look;
  }
  ExpectGoldenImage("gui/buttons_window_looks.png", Draw2dLayerCorner(*graphics, 512, 272));

  // The reset releases the text textures; they are rendered again from their texts.
  graphics->ResetDevice(CPoint<int32_t>(1024, 768), 0, true);
  ASSERT_TRUE(graphics->WasDeviceReset()) << "every default-pool resource was given back";
  ExpectGoldenImage("gui/buttons_window_looks.png", Draw2dLayerCorner(*graphics, 512, 272));
}
