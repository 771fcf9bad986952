#include "scene/corneredtilesprite.h"

#include "kestrellib/scene/spritefixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using CorneredTileSpriteTest = SpriteFixture;

// The quad at a vertex index: its pixel rectangle (y down, as built) and its u and v ranges.
struct SQuad
{
  float left, top, right, bottom, u0, v0, u1, v1;
};
SQuad QuadAt(const std::vector<STileSpriteVertex>& vertices, size_t quad)
{
  const STileSpriteVertex& leftBottom = vertices[quad * 6];
  const STileSpriteVertex& rightTop = vertices[quad * 6 + 2];
  return {leftBottom.x + 0.5f, -(rightTop.y + 0.5f), rightTop.x + 0.5f, -(leftBottom.y + 0.5f),
          leftBottom.u,        rightTop.v,           rightTop.u,        leftBottom.v};
}
} // namespace

// Each case a texture, a sprite size and borders; the quads counted and the ones that show the rule checked.
TEST_F(CorneredTileSpriteTest, CornersEdgesAndCentreTileTheMiddleSection)
{
  struct SCase
  {
    const char* what;
    int32_t tw, th, sw, sh, bx, by;
    bool tiling;
    size_t quads;
  };
  const SCase cases[] = {
      // Corners, one tile on each edge, one in the centre.
      {"the texture's own size, borders of a third", 30, 30, 30, 30, 10, 10, true, 9},
      // Five pixels more: the top and bottom edges and the centre row gain a 5-pixel tile.
      {"a remainder of five across", 30, 30, 35, 30, 10, 10, true, 12},
      // Two rows and a remainder down: the left and right edges 2 + 1 tiles, the centre 2 rows and the last row.
      {"two rows and a remainder down", 30, 30, 30, 45, 10, 10, true, 4 + 2 + 6 + 3},
      // Narrower than the texture (one frame): no top or bottom tiles and no last centre row.
      {"narrower than the texture", 30, 30, 25, 45, 10, 10, true, 4 + 6 + 2},
      // Borders of half the texture leave no middle section: the corners alone.
      {"no middle section", 20, 20, 80, 80, 10, 10, true, 4},
      // Smaller than its borders: the corners, no tile of negative size.
      {"smaller than its borders", 30, 30, 12, 12, 10, 10, true, 4},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    CCorneredTileSpriteType type(m_Graphics.get());
    type.SetTextureSize(static_cast<uint32_t>(c.th) << 16 | static_cast<uint32_t>(c.tw));
    type.SetSize(c.sw, c.sh);
    type.SetBorderSize(c.bx, c.by);
    type.BuildGeometry(1);
    const std::vector<STileSpriteVertex>& vertices = type.GetVertices();
    ASSERT_EQ(vertices.size(), c.quads * 6);
    for (const STileSpriteVertex& vertex : vertices)
      EXPECT_EQ(vertex.z, 1.0f);
    // The top-left corner starts a pixel above the sprite; the bottom-right one ends at its size.
    const SQuad topLeft = QuadAt(vertices, 0);
    EXPECT_EQ(topLeft.left, 0.0f);
    EXPECT_EQ(topLeft.top, -1.0f);
    EXPECT_EQ(topLeft.right, static_cast<float>(c.bx));
    const SQuad bottomRight = QuadAt(vertices, 2);
    EXPECT_EQ(bottomRight.right, static_cast<float>(c.sw));
    EXPECT_EQ(bottomRight.bottom, static_cast<float>(c.sh));
  }

  // The 5-pixel tile at the top edge's end shows 5 texels of the middle section (the texture padded to 32).
  CCorneredTileSpriteType type(m_Graphics.get());
  type.SetTextureSize(30u << 16 | 30u);
  type.SetSize(35, 30);
  type.SetBorderSize(10, 10);
  type.SetBuiltFrame(0);
  type.BuildGeometry(1);
  const SQuad full = QuadAt(type.GetVertices(), 4);
  const SQuad part = QuadAt(type.GetVertices(), 5);
  EXPECT_EQ(full.left, 10.0f);
  EXPECT_EQ(full.right, 20.0f);
  EXPECT_FLOAT_EQ(full.u1 - full.u0, 10.0f / 32.0f);
  EXPECT_EQ(part.left, 20.0f);
  EXPECT_EQ(part.right, 25.0f);
  EXPECT_FLOAT_EQ(part.u1 - part.u0, 5.0f / 32.0f);
  EXPECT_FLOAT_EQ(part.v1, 11.0f / 32.0f) << "the top row reaches one texel into the middle";
  // Untiled, the centre stretches the middle section's first texel row.
  CCorneredTileSpriteType stretched(m_Graphics.get());
  stretched.SetTextureSize(30u << 16 | 30u);
  stretched.SetSize(30, 30);
  stretched.SetBorderSize(10, 10);
  stretched.BuildGeometry(1);
  const SQuad centre = QuadAt(stretched.GetVertices(), 8);
  EXPECT_EQ(centre.v0, centre.v1);
  EXPECT_FLOAT_EQ(centre.v0, 11.0f / 32.0f);
}

TEST_F(CorneredTileSpriteTest, FramesLieSideBySideAndAHugeSpriteStopsAtTheVertexLimit)
{
  CCorneredTileSpriteType type(m_Graphics.get());
  ReadGfx("spriteTypes = { corneredTileSpriteType = { name = \"GFX_frame\" textureFile = \"gfx/bordered.tga\" "
          "noOfFrames = 2 size = { x = 100 y = 50 } borderSize = { x = 8 y = 8 } tilingCenter = yes } }");
  auto* read = dynamic_cast<CCorneredTileSpriteType*>(m_Graphics->FindSpriteType("GFX_frame"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetFrameCount(), 2u);
  EXPECT_EQ(read->GetWidth(), 100);
  EXPECT_EQ(read->GetBorderY(), 8);
  EXPECT_TRUE(read->IsTilingCenter());
  uint32_t width = 0;
  uint32_t height = 0;
  read->GetSize(width, height);
  EXPECT_EQ(width, 64u);
  EXPECT_EQ(height, 32u);
  // Frame 2 is the texture's right half; frames 0 and 3 draw the first.
  const auto leftU = [read](uint16_t frame)
  {
    read->BuildGeometry(frame);
    return QuadAt(read->GetVertices(), 0).u0;
  };
  EXPECT_FLOAT_EQ(leftU(2), 0.5f);
  EXPECT_FLOAT_EQ(leftU(0), 0.0f);
  EXPECT_FLOAT_EQ(leftU(3), 0.0f);
  // The middle section is one frame's: a sprite wider than a frame (though narrower than the strip) has its top
  // and bottom edges, in tiles of the frame's middle width.
  read->SetSize(40, 32);
  read->BuildGeometry(1);
  ASSERT_EQ(read->GetVertices().size(), 12u * 6u);
  const SQuad top = QuadAt(read->GetVertices(), 4);
  EXPECT_EQ(top.right - top.left, 16.0f);
  EXPECT_FLOAT_EQ(top.u1 - top.u0, 16.0f / 64.0f);
  read->SetSize(100, 50);
  EXPECT_TRUE(read->IsInside(100, 50, 0, 0, 1.0f)) << "the far edges count";
  EXPECT_FALSE(read->IsInside(101, 50, 0, 0, 1.0f));

  type.SetTextureSize(3u << 16 | 3u);
  type.SetSize(2000, 2000);
  type.SetBorderSize(1, 1);
  type.BuildGeometry(1);
  EXPECT_LT(type.GetVertices().size(), static_cast<size_t>(CCorneredTileSpriteType::MAX_VERTICES));
  EXPECT_EQ(type.GetVertices().size() % 6, 0u);
}

// The object hands its size, frame and colour to the type it shares; the type draws through the button effect for
// a frame, or tinted without one.
TEST_F(CorneredTileSpriteTest, ObjectsShareTheTypeAndItDrawsByFrame)
{
  ReadGfx("spriteTypes = {\n"
          "corneredTileSpriteType = { name = \"GFX_plain\" textureFile = \"gfx/bordered.tga\" size = { x = 64 y = 32 }"
          " borderSize = { x = 8 y = 8 } }\n"
          "corneredTileSpriteType = { name = \"GFX_button\" textureFile = \"gfx/bordered.tga\" noOfFrames = 4"
          " effectFile = \"gfx/FX/buttonstate.fx\" size = { x = 64 y = 32 } borderSize = { x = 4 y = 4 } } }");
  auto* plain = dynamic_cast<CCorneredTileSpriteType*>(m_Graphics->FindSpriteType("GFX_plain"));
  auto* button = dynamic_cast<CCorneredTileSpriteType*>(m_Graphics->FindSpriteType("GFX_button"));
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(button, nullptr);
  auto* first = static_cast<CCorneredTileSpriteObject*>(plain->CreateSprite(nullptr));
  auto* second = static_cast<CCorneredTileSpriteObject*>(plain->CreateSprite(nullptr));
  m_Owned.push_back(first);
  m_Owned.push_back(second);
  EXPECT_EQ(first->GetPackedSize(), 32u << 16 | 64u) << "the type's size at creation";

  first->SetSize(static_cast<uint32_t>(40) << 16 | static_cast<uint16_t>(-5));
  first->PrepareRender();
  EXPECT_EQ(plain->GetWidth(), 0) << "a negative width is handed over as 0";
  EXPECT_EQ(plain->GetHeight(), 40);

  // Two sizes drawn one after the other build twice a frame; the same size builds once.
  const Matrix4 world = Matrix4::Identity();
  first->SetSize(30u << 16 | 120u);
  second->SetSize(60u << 16 | 90u);
  uint32_t builds = plain->GetBuildCount();
  first->Render(m_Graphics.get(), Device(), &world, 0.0f, 1, 0);
  second->Render(m_Graphics.get(), Device(), &world, 0.0f, 1, 0);
  EXPECT_EQ(plain->GetBuildCount(), builds + 2);
  second->SetSize(30u << 16 | 120u);
  first->Render(m_Graphics.get(), Device(), &world, 0.0f, 1, 0);
  builds = plain->GetBuildCount();
  second->Render(m_Graphics.get(), Device(), &world, 0.0f, 1, 0);
  EXPECT_EQ(plain->GetBuildCount(), builds);

  // White with the whole draw factor draws untinted; at half it is tinted with alpha 0.5.
  const size_t factors = Calls("SetRenderState(D3DRS_TEXTUREFACTOR");
  first->Render(m_Graphics.get(), Device(), &world, 0.0f, 1, 0);
  EXPECT_TRUE(plain->GetColor().IsOpaqueWhite());
  EXPECT_EQ(Calls("SetRenderState(D3DRS_TEXTUREFACTOR"), factors);
  first->SetDrawFactor(0.5f);
  first->Render(m_Graphics.get(), Device(), &world, 0.0f, 1, 0);
  EXPECT_FALSE(plain->GetColor().IsOpaqueWhite());
  EXPECT_FLOAT_EQ(plain->GetColor().GetAlpha(), 0.5f);
  EXPECT_GT(Calls("SetRenderState(D3DRS_TEXTUREFACTOR"), factors);
  const size_t draws = Calls("DrawPrimitiveUP(D3DPT_TRIANGLELIST, " +
                             std::to_string(plain->GetVertices().size() / 3) + ", 20)");
  EXPECT_GE(draws, 1u);

  // The button effect picks its technique by the frame: 3 is "over", 2 "down", others "up".
  auto* pressed = static_cast<CCorneredTileSpriteObject*>(button->CreateSprite(nullptr));
  m_Owned.push_back(pressed);
  ID3DXEffect* effect = m_Graphics->GetEffectHandler().GetEffect(
      m_Graphics->GetEffectHandler().Find(CString("gfx/FX/buttonstate.fx"), CString("ButtonEffect"), Device()));
  ASSERT_NE(effect, nullptr);
  for (const auto& [frame, technique] : {std::pair{3, "over"}, std::pair{2, "down"}, std::pair{1, "up"}})
  {
    pressed->Render(m_Graphics.get(), Device(), &world, 0.0f, static_cast<uint16_t>(frame), 0);
    D3DXTECHNIQUE_DESC desc;
    ASSERT_EQ(effect->GetTechniqueDesc(effect->GetCurrentTechnique(), &desc), D3D_OK);
    EXPECT_STREQ(desc.Name, technique) << frame;
  }
}
