/*
 * Reads text sprite types from script text and checks the values they end up with. Three types
 * cover a full set of keys, a texture held from loading on, and bare defaults; a fourth is built
 * directly through the constructor that takes a size. Each is looked up by name through the
 * graphics object, apart from the last.
 */
#include "scene/textspritetype.h"

#include "kestrellib/scene/spritefixture.h"

#include <gtest/gtest.h>

namespace
{
class TextSpriteTypeTest : public SpriteFixture
{
protected:
  // Null for an unknown name and for a type of another class.
  CTextSpriteType* TextType(const char* name) const
  {
    return dynamic_cast<CTextSpriteType*>(m_Graphics->FindSpriteType(name));
  }
};
} // namespace

TEST_F(TextSpriteTypeTest, KeysDefaultsTheButtonEffectAndTheTextureOfANorefcountType)
{
  ReadGfx(R"(spriteTypes = {
  textSpriteType = { name = "GFX_button" noOfFrames = 4 textureFile = "gfx/frames.tga" defaultAnimationTime = 0.25
                     effectFile = "gfx/FX/buttonstate.fx" clicksound = "click" }
  textSpriteType = { name = "GFX_held" textureFile = "gfx/frames.tga" norefcount = yes }
  textSpriteType = { name = "GFX_plain" noOfFrames = 0 }
})");
  const CTextSpriteType* button = TextType("GFX_button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetFrameCount(), 4u);
  EXPECT_EQ(button->GetTextureFile(), CString("gfx/frames.tga"));
  EXPECT_FLOAT_EQ(button->GetAnimationTime(), 0.25f);
  EXPECT_EQ(button->GetClickSound(), CString("click"));
  EXPECT_GT(button->GetEffectHandle(), 0);
  // The effect is the one the handler has loaded under EFFECT_NAME, not a copy belonging to the
  // type.
  EXPECT_EQ(button->GetEffect(), m_Graphics->GetEffectHandler().FindLoaded(CTextSpriteType::EFFECT_NAME));
  // Two null pointers would also pass the comparison above.
  EXPECT_NE(button->GetEffect(), nullptr);
  EXPECT_EQ(button->GetTextureIndex(), -1) << "a counted type takes no texture when loaded";
  EXPECT_EQ(button->GetWidth(), 0);

  // Without an effect file no effect; a frame count of 0 is refused and the default kept.
  CTextSpriteType* plain = TextType("GFX_plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetFrameCount(), 1u);
  EXPECT_FLOAT_EQ(plain->GetAnimationTime(), 1.0f);
  EXPECT_EQ(plain->GetEffectHandle(), 0);
  EXPECT_EQ(plain->GetEffect(), nullptr);
  // Started at 1, so GetSize must write both zeros to pass.
  uint32_t width = 1;
  uint32_t height = 1;
  plain->GetSize(width, height);
  EXPECT_EQ(width + height, 0u);
  // An area of 0 by 0 does not contain even its own corner.
  EXPECT_FALSE(plain->IsInside(0, 0, 0, 0, 1.0f));

  CTextSpriteType* held = TextType("GFX_held");
  ASSERT_NE(held, nullptr);
  ASSERT_GE(held->GetTextureIndex(), 0);
  // With norefcount the texture is in the store as soon as the type is read, and the type keeps
  // its index there until Unload sets it back to -1.
  EXPECT_EQ(held->GetTextureIndex(), Textures().GetIndex("gfx/frames.tga"));
  held->Unload(m_Graphics.get());
  EXPECT_EQ(held->GetTextureIndex(), -1);

  // Made without a script, the type has the on-demand size, one frame and no texture.
  const CTextSpriteType made("GFX_made", m_Graphics.get(), CTextSpriteType::ON_DEMAND_WIDTH,
                             CTextSpriteType::ON_DEMAND_HEIGHT);
  EXPECT_EQ(made.GetName(), CString("GFX_made"));
  EXPECT_EQ(made.GetWidth(), 120);
  EXPECT_EQ(made.GetHeight(), 200);
  EXPECT_EQ(made.GetFrameCount(), 1u);
  EXPECT_EQ(made.GetTextureIndex(), -1);
}
