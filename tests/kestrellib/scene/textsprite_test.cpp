// The text sprite on the recording back end: the sizes of its texture and frames, the frame and offset a state
// draws, margins that leave nothing to draw, types made on demand, and the texture given back and rendered
// again when the sprite hides and shows or the device is lost and reset.
#include "scene/textsprite.h"

#include "gfx/effect.h"
#include "kestrellib/scene/spritefixture.h"
#include "scene/textspritetype.h"

#include <gtest/gtest.h>

namespace
{
// Both types have four frames: "GFX_four" has an effect and no texture, so its frame width comes
// from the box; "GFX_framed" has a texture and no effect, so a box of 0 by 0 can take its size
// from the picture.
class TextSpriteTest : public SpriteFixture
{
protected:
  void SetUp() override
  {
    // An override of SetUp replaces the base's, so the base has to be called by name.
    SpriteFixture::SetUp();
    ReadGfxFile("interface/fonts.gfx");
    ReadGfx(R"(spriteTypes = {
      textSpriteType = { name = "GFX_four" noOfFrames = 4 effectFile = "gfx/FX/buttonstate.fx" }
      textSpriteType = { name = "GFX_framed" noOfFrames = 4 textureFile = "gfx/frames.tga" }
    })");
  }
  // A shown sprite of the type with the text in "ui_font", its box 40 by 20.
  CTextSprite* Make(const char* type, int32_t boxWidth = 40)
  {
    // Null when nothing was created or the object is of another class; callers assert on it.
    auto* sprite = dynamic_cast<CTextSprite*>(
        m_Graphics->CreateSpriteFromType(type, "ui_font", "Go", CString(), boxWidth, 20, 0, 0, 2, 1, nullptr));
    // The texture exists while the sprite is shown, so tests that look at it need the Show here.
    if (sprite != nullptr)
      sprite->Show();
    return sprite;
  }
  float Offset(CTextSprite& sprite) const
  {
    // GetFloat and GetParameterByName are not const methods, hence the cast; the effect is only
    // read.
    ID3DXEffect* effect = const_cast<ID3DXEffect*>(sprite.GetEffectiveEffect());
    // No frame gives a negative offset, so a read that fails leaves -1 and the comparison fails.
    float offset = -1.0f;
    effect->GetFloat(effect->GetParameterByName(nullptr, "vXOffset"), &offset);
    return offset;
  }
};
} // namespace

TEST_F(TextSpriteTest, FourFramesOfABoxFortyWideAndTheFrameAStateDraws)
{
  CTextSprite* sprite = Make("GFX_four");
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(sprite->GetTextTexture(), nullptr);
  // The texture holds the four frames side by side: 4 × 40 = 160 wide, in a texture widened to
  // 256.
  EXPECT_EQ(sprite->GetContentSize(), (CPoint<int32_t>{160, 20}));
  EXPECT_EQ(sprite->GetTextureSize().x, 256);
  // The step is one frame in texture coordinates: 40 of 256 texels, 0.15625.
  EXPECT_FLOAT_EQ(sprite->GetFrameStep(), 160.0f / 256.0f / 4.0f);
  uint16_t width = 0;
  uint16_t height = 0;
  sprite->GetSize(width, height);
  EXPECT_EQ(width, 40) << "one frame";
  EXPECT_EQ(height, 20);
  EXPECT_TRUE(sprite->HasQuad());

  // With a setting of -1 the state picks the frame, state 3 giving frame 2; state 5 lies past the
  // four frames and gives 0. A setting of 0 gives frame 0, and 4 gives frame 3. The technique
  // follows the state in either case.
  const struct
  {
    int16_t state;
    int32_t setting;
    int32_t frame;
    const char* technique;
  } cases[] = {
      {3, -1, 2, "over"}, {1, -1, 0, "up"}, {2, -1, 1, "down"}, {4, -1, 3, "disable"}, {5, -1, 0, "pushed"},
      {3, 0, 0, "over"},  {2, 4, 3, "down"},
  };
  Matrix4 world = Matrix4::Identity();
  for (const auto& c : cases)
  {
    sprite->SetState(c.state);
    sprite->SetFrameSetting(c.setting);
    sprite->UpdateTechnique();
    // The count runs on over the cases, so each draw is checked as a difference of one.
    const size_t draws = Calls("DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2)");
    sprite->Render(m_Graphics.get(), Device(), &world, 0.0f, 0, 0);
    EXPECT_EQ(Calls("DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2)"), draws + 1) << c.state << " " << c.setting;
    EXPECT_EQ(sprite->GetCurrentFrame(), c.frame) << c.state << " " << c.setting;
    // Frame 2, for example, starts at 2 × 0.15625 = 0.3125.
    EXPECT_FLOAT_EQ(Offset(*sprite), sprite->GetFrameStep() * static_cast<float>(c.frame))
        << c.state << " " << c.setting;
    EXPECT_EQ(sprite->GetTechniqueOverride(), CString(c.technique)) << c.state;
  }

  // Margins wider than a frame leave no quad, and nothing is drawn.
  sprite->SetFrameSetting(-1);
  // 41 is one more than the frame's width of 40, as 21 below is one more than its height of 20;
  // either alone removes the quad.
  sprite->SetLeftUpperMargins(41, 0);
  EXPECT_FALSE(sprite->HasQuad());
  const size_t draws = Calls("DrawPrimitive");
  sprite->Render(m_Graphics.get(), Device(), &world, 0.0f, 0, 0);
  EXPECT_EQ(Calls("DrawPrimitive"), draws);
  sprite->SetLeftUpperMargins(0, 21);
  EXPECT_FALSE(sprite->HasQuad());
  // The quad returns with the margins, without a new text or another Show.
  sprite->SetLeftUpperMargins(0, 0);
  EXPECT_TRUE(sprite->HasQuad());
}

TEST_F(TextSpriteTest, TheBackgroundGivesTheBoxAndAPickFallsInsideOneFrame)
{
  // A box of 0 by 0 takes one frame of the background (100 × 20 in four frames).
  CTextSprite* sprite = Make("GFX_framed", 0);
  ASSERT_NE(sprite, nullptr);
  sprite->CustomHookA(m_Graphics.get(), CString(), "Go", CString(), 0, 0, 0, 0, 2, 1);
  EXPECT_EQ(sprite->GetContentSize(), (CPoint<int32_t>{100, 20}));
  sprite->SetPosition(300, 200);
  sprite->UpdateWorldMatrix();
  // One frame is 100 / 4 = 25 wide and 20 high, so from (300, 200) it ends at x 325 and y 220.
  // Points on any of the four edges miss; (324, 219) is still a hit.
  const struct
  {
    float x, y;
    float hit;
  } picks[] = {{310, 210, 1}, {324, 219, 1}, {325, 210, 0}, {300, 210, 0}, {310, 200, 0}, {310, 220, 0}};
  for (const auto& p : picks)
    EXPECT_EQ(sprite->PickDistance(p.x, p.y, nullptr, 0, 0, 0, nullptr, false), p.hit) << p.x << "," << p.y;
}

TEST_F(TextSpriteTest, AnUnknownNameMakesATypeOnceAndTheTextureComesBackAfterHideAndDeviceLoss)
{
  // No type of this name was read, so creating the sprite has to make one.
  CTextSprite* first = Make("GFX_made_here");
  ASSERT_NE(first, nullptr);
  const auto* made = dynamic_cast<CTextSpriteType*>(m_Graphics->FindSpriteType("GFX_made_here"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetWidth(), 120);
  EXPECT_EQ(made->GetHeight(), 200);
  CTextSprite* second = Make("GFX_made_here");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetTextSpriteType(), made) << "the second takes the type the first made";
  EXPECT_EQ(first->GetText(), CString("Go"));
  EXPECT_EQ(first->GetFontName(), CString("ui_font"));

  // A copy of the size, to compare with after the texture has been rendered anew.
  const CPoint<int32_t> content = first->GetContentSize();
  first->Hide();
  EXPECT_EQ(first->GetTextTexture(), nullptr) << "hiding gives the texture back";
  first->Show();
  ASSERT_NE(first->GetTextTexture(), nullptr);
  EXPECT_EQ(first->GetContentSize(), content);

  // Losing the device takes the quad along with the texture; the reset has to bring back both
  // without another Show.
  first->OnLostDevice();
  EXPECT_EQ(first->GetTextTexture(), nullptr);
  EXPECT_FALSE(first->HasQuad());
  first->OnResetDevice();
  ASSERT_NE(first->GetTextTexture(), nullptr);
  EXPECT_EQ(first->GetContentSize(), content);
  EXPECT_TRUE(first->HasQuad());

  // Text set while hidden waits for Show.
  second->Hide();
  second->SetText(m_Graphics.get(), "Later", "ui_font");
  EXPECT_EQ(second->GetTextTexture(), nullptr);
  second->Show();
  EXPECT_NE(second->GetTextTexture(), nullptr);
  EXPECT_EQ(second->GetText(), CString("Later"));
}
