// Picture sprites: a sprite type's frame and techniques with a picture of its own, through device loss.
#include "gui/picturesprite.h"

#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "scene/graphics.h"
#include "scene/spritetype.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/samplegui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The height of 768 sits in the upper 16 bits and the width of 1024 in the lower 16.
constexpr uint32_t SCREEN = (768u << 16) | 1024u;

class PictureSpriteTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A fatal assertion inside a helper only leaves that helper. The wrapper makes SetUp stop too,
    // before it takes pointers from a sample that did not start.
    ASSERT_NO_FATAL_FAILURE(m_Sample.StartWithSampleWindows());
    m_Graphics = m_Sample.graphics.get();
    m_Gui = m_Sample.gui.get();
  }
  void TearDown() override { m_Sample.Stop(); }

  // The cast is unchecked, so the name has to be that of a CSpriteType.
  CSpriteType* Type(const char* name) const { return static_cast<CSpriteType*>(m_Graphics->FindSpriteType(name)); }
  // Looks for the sprite's address in the list the graphics object keeps. The sprite's own members
  // are not read, and the device loss test relies on that when it asks about a sprite it has
  // already destroyed.
  bool Registered(const CPictureSprite* sprite) const
  {
    const std::vector<CLostDeviceInterface*>& holders = m_Graphics->GetLostDeviceInterfaces();
    return std::find(holders.begin(), holders.end(), sprite) != holders.end();
  }
  // The textures the recording device was given to draw with.
  std::vector<std::string> TextureCalls() const { return m_BackEnd.LinesStartingWith({"SetTexture"}); }

  RecordingBackEnd m_BackEnd;
  RecordingLog m_Log;
  SampleGui m_Sample;
  CGraphics* m_Graphics = nullptr;
  CGui* m_Gui = nullptr;
};
} // namespace

TEST_F(PictureSpriteTest, TheButtonStateChoosesTheTechniqueAsForAnyIconSprite)
{
  CPictureSprite sprite(SCREEN, "gfx/interface/sample_icon.tga", Type("GFX_sample_strip"), m_Graphics);
  // States 2, 3 and 4 have techniques of their own. The others tried here, including 5 and 7
  // beyond that range, fall back to "up".
  const struct
  {
    int16_t state;
    const char* technique;
  } cases[] = {{0, "up"}, {1, "up"}, {2, "down"}, {3, "over"}, {4, "disable"}, {5, "up"}, {7, "up"}};
  for (const auto& c : cases)
  {
    sprite.SetState(c.state);
    sprite.UpdateTechnique();
    EXPECT_EQ(std::string(sprite.GetTechniqueOverride()), c.technique) << c.state;
  }
  sprite.Show();
  uint16_t width = 0;
  uint16_t height = 0;
  sprite.GetSize(width, height);
  EXPECT_EQ(width, 16) << "one of the type's four frames";
  EXPECT_EQ(height, 16);
  sprite.Hide();
}

TEST_F(PictureSpriteTest, ThePictureGoesWithALostDeviceAndComesBackFromItsFile)
{
  std::vector<uint32_t> sleeps;
  // Records the requested waits instead of sleeping. The lambda holds a reference to a local
  // vector, so the hook must not outlive this test; the last line clears it, and the EXPECT checks
  // in between do not return early on a failure.
  GetGraphicsHooks().sleep = [&sleeps](uint32_t milliseconds) { sleeps.push_back(milliseconds); };
  auto sprite = std::make_unique<CPictureSprite>(SCREEN, "gfx/interface/sample_portrait.tga",
                                                 Type("GFX_sample_portrait_frame"), m_Graphics);
  EXPECT_NE(sprite->GetTexture(), nullptr);
  EXPECT_TRUE(Registered(sprite.get()));
  auto& device = *static_cast<CRecordingDevice*>(m_Graphics->GetDevice());
  // A frame as the screen controllers draw one: nothing unless the device check allows it.
  auto frame = [this]
  {
    if (!m_Graphics->CheckDevice())
      return false;
    m_Graphics->BeginScene(false);
    m_Graphics->EndScene();
    m_Graphics->Present();
    return true;
  };
  EXPECT_TRUE(frame());
  device.SimulateLoss();
  EXPECT_FALSE(frame());
  // Emptied while the device is still lost, so that a CreateTexture line found later can only come
  // from the recovery and not from the sprite's construction.
  m_BackEnd.record->Clear();
  device.AllowReset();
  // Released and reset in the same check; drawn again from the next frame.
  EXPECT_FALSE(frame());
  EXPECT_TRUE(frame());
  EXPECT_TRUE(m_Graphics->WasDeviceReset());
  EXPECT_NE(sprite->GetTexture(), nullptr);
  EXPECT_EQ(std::string(sprite->GetFileName()), "gfx/interface/sample_portrait.tga");
  const std::vector<std::string> made = m_BackEnd.LinesStartingWith({"CreateTexture(32, 32,"});
  EXPECT_FALSE(made.empty()) << "the 32 x 32 portrait made again from its file";
  // The address is kept because reset() leaves the unique_ptr null, and the search below needs the
  // old value.
  const CPictureSprite* gone = sprite.get();
  sprite.reset();
  EXPECT_FALSE(Registered(gone));
  GetGraphicsHooks() = {};
}

TEST_F(PictureSpriteTest, AnIconDrawsThePictureInPlaceOfItsSpriteAndAMissingFileDrawsNothing)
{
  CFixedWindow* window = m_Gui->CreateWindow("sample_window");
  ASSERT_NE(window, nullptr);
  CIcon* icon = window->GetIcon("portrait");
  ASSERT_NE(icon, nullptr);
  // The test does not delete this sprite after handing it to the icon, and no longer uses the
  // pointer once the second ReplaceSprite has put another in its place.
  auto* picture =
      new CPictureSprite(SCREEN, "gfx/interface/sample_portrait.tga", Type("GFX_sample_portrait_frame"), m_Graphics);
  icon->ReplaceSprite(picture);
  EXPECT_EQ(icon->GetSprite(), picture);
  window->Show();
  CList<CInputEvent> none;
  m_Gui->Update(nullptr, nullptr, none);
  // Cleared after the update, so the SetTexture lines counted next belong to this one render.
  m_BackEnd.record->Clear();
  m_Graphics->RenderScene(true);
  const std::vector<std::string> withPicture = TextureCalls();
  EXPECT_FALSE(withPicture.empty());

  // Cleared before the sprite is made, because its constructor already tries the file and the
  // message is looked for right after it.
  m_Log.Clear();
  auto* missing =
      new CPictureSprite(SCREEN, "gfx/interface/no_such_portrait.tga", Type("GFX_sample_portrait_frame"), m_Graphics);
  EXPECT_EQ(missing->GetTexture(), nullptr);
  bool named = false;
  for (const std::string& line : m_Log.Texts())
    named = named || line.find("no_such_portrait") != std::string::npos;
  EXPECT_TRUE(named) << "the handler names the file";
  icon->ReplaceSprite(missing);
  // Shown explicitly, so that the lower count below is due to the absent texture and not to a
  // hidden sprite.
  missing->Show();
  m_Gui->Update(nullptr, nullptr, none);
  m_BackEnd.record->Clear();
  m_Graphics->RenderScene(true);
  // Compared with the earlier frame and not with zero, which leaves room for textures that the
  // rest of the scene still sets.
  EXPECT_LT(TextureCalls().size(), withPicture.size()) << "the picture that is not there is not drawn";
  window->KillWindow();
  m_Gui->Update(nullptr, nullptr, none);
}
