/*
 * Reads three scrolling sprite types from script text and checks how a sprite's step becomes the
 * effect's state value, which technique is drawn, how the quad is laid out and when a point hits.
 * ReadGfx has to run first, because the types and the effect are looked up by name afterwards. The
 * drawn state is read back from the effect after Render, not from the sprite.
 */
#include "scene/scrollingsprite.h"

#include "kestrellib/scene/spritefixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ScrollingSpriteTest : public SpriteFixture
{
protected:
  // Null when the name is unknown or belongs to another kind of sprite type.
  CScrollingSpriteType* Scroller(const char* name) const
  {
    return dynamic_cast<CScrollingSpriteType*>(m_Graphics->FindSpriteType(name));
  }
  // The sprite is handed to m_Owned, so tests must not delete it themselves.
  CScrollingSprite* MakeScroller(CScrollingSpriteType* type)
  {
    auto* sprite = static_cast<CScrollingSprite*>(type->CreateSprite(nullptr));
    m_Owned.push_back(sprite);
    return sprite;
  }
  ID3DXEffect* Effect() const
  {
    return m_Graphics->GetEffectHandler().FindLoaded(CString("gfx/FX/scrollingsprite.fx"));
  }
};

// The first type has a texture and four steps; the second has no texture, runs vertically and
// ignores picks; the third asks for a step count that is refused.
constexpr const char* SCROLLERS =
    "spriteTypes = {\n"
    "scrollingSprite = { name = \"GFX_gauge\" size = { x = 64 y = 16 } effectFile = \"gfx/FX/scrollingsprite.fx\"\n"
    "  textureFile1 = \"gfx/interface/sample_strip.tga\" step = 4 }\n"
    "scrollingSprite = { name = \"GFX_plain\" size = { x = 20 y = 40 } effectFile = \"gfx/FX/scrollingsprite.fx\"\n"
    "  horizontal = no allwaystransparent = yes }\n"
    "scrollingSprite = { name = \"GFX_bad_step\" step = 0 }\n"
    "}\n";
} // namespace

TEST_F(ScrollingSpriteTest, TheStepWrapsRoundTheCountAndSetsTheState)
{
  ReadGfx(SCROLLERS);
  ASSERT_NE(Effect(), nullptr);
  CScrollingSprite* gauge = MakeScroller(Scroller("GFX_gauge"));
  const Matrix4 world = Matrix4::Identity();
  // Four steps: 6 is 2, −1 is 3; the state is (step − 1) / 4, so step 0 is −0.25.
  for (const auto& [given, kept, state] :
       {std::tuple{6, 2, 0.25f}, std::tuple{0, 0, -0.25f}, std::tuple{3, 3, 0.5f}, std::tuple{-1, 3, 0.5f}})
  {
    gauge->SetStep(given);
    EXPECT_EQ(gauge->GetStep(), kept) << given;
    gauge->Render(m_Graphics.get(), Device(), &world, 0.0f, 0, 0);
    float drawn = 0.0f;
    Effect()->GetFloat(Effect()->GetParameterByName(nullptr, "CurrentState"), &drawn);
    EXPECT_FLOAT_EQ(drawn, state) << given;
    D3DXTECHNIQUE_DESC desc{};
    Effect()->GetTechniqueDesc(Effect()->GetCurrentTechnique(), &desc);
    EXPECT_STREQ(desc.Name, "ScrollTech");
  }
  // Without a texture the plain technique.
  MakeScroller(Scroller("GFX_plain"))->Render(m_Graphics.get(), Device(), &world, 0.0f, 0, 0);
  D3DXTECHNIQUE_DESC desc{};
  Effect()->GetTechniqueDesc(Effect()->GetCurrentTechnique(), &desc);
  EXPECT_STREQ(desc.Name, "tec0");
  // A step count of 0 is refused: the count stays 1.
  EXPECT_EQ(Scroller("GFX_bad_step")->GetStepCount(), 1);
}

TEST_F(ScrollingSpriteTest, AVerticalTypeRunsTheTextureUpItsHeightAndTransparentOnesAreNeverHit)
{
  // Vertex 1 shows the direction: it has u 0 and v 1 in the horizontal type, but u 1 and v 0 in
  // the vertical one, where it sits at y 40, the full height.
  ReadGfx(SCROLLERS);
  const STileSpriteVertex(&across)[4] = Scroller("GFX_gauge")->GetQuad();
  EXPECT_EQ(across[1].u, 0.0f);
  EXPECT_EQ(across[1].v, 1.0f);
  const STileSpriteVertex(&upwards)[4] = Scroller("GFX_plain")->GetQuad();
  EXPECT_EQ(upwards[1].y, 40.0f);
  EXPECT_EQ(upwards[1].u, 1.0f);
  EXPECT_EQ(upwards[1].v, 0.0f);

  CScrollingSprite* gauge = MakeScroller(Scroller("GFX_gauge"));
  gauge->SetPosition(10, 10);
  gauge->UpdateWorldMatrixFrom(Matrix4::Identity());
  // At (10, 10) the 64 by 16 gauge reaches to (74, 26), so (40, 20) is a hit. A point on the left
  // edge, x = 10, is not.
  EXPECT_EQ(gauge->PickDistance(40.0f, 20.0f, nullptr, 0, 0, 0, nullptr, false), 1.0f);
  EXPECT_EQ(gauge->PickDistance(10.0f, 20.0f, nullptr, 0, 0, 0, nullptr, false), 0.0f);
  CScrollingSprite* plain = MakeScroller(Scroller("GFX_plain"));
  plain->SetPosition(10, 10);
  plain->UpdateWorldMatrixFrom(Matrix4::Identity());
  // The point is the very middle of the 20 by 40 area, so the miss comes from allwaystransparent
  // and not from the position.
  EXPECT_EQ(plain->PickDistance(20.0f, 30.0f, nullptr, 0, 0, 0, nullptr, false), 0.0f);
}
