#include "scene/resizeablesprite.h"

#include "kestrellib/scene/spritefixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using ResizeableSpriteTest = SpriteFixture;

// A type of a 64 × 16 strip of four frames (tiles of 16 × 16) without a device texture.
void ReadStripType(CResizeableSpriteType& type, float period)
{
  type.SetTextureSize(16u << 16 | 64u);
  auto reader = MakeReader("noOfFrames = 4 defaultAnimationTime = " + std::to_string(period), false, "test.gfx");
  type.ReadFile(*reader);
}
} // namespace

TEST_F(ResizeableSpriteTest, TheFrameComesFromTheObjectOrFromTheTime)
{
  CResizeableSpriteType type(m_Graphics.get());
  ReadStripType(type, 2.0f);
  ASSERT_EQ(type.GetFrameCount(), 4u);
  struct SCase
  {
    float time;
    uint16_t frame;
    uint32_t index;
  };
  // 3.1 / 2.0 × 4 = 6.2: pass 6, frame 2. A frame beyond the count is the first.
  const SCase cases[] = {{3.1f, 0, 2}, {0.0f, 0, 0}, {1.99f, 0, 3}, {3.1f, 3, 2}, {0.0f, 9, 0}, {0.0f, 4, 3}};
  for (const SCase& c : cases)
    EXPECT_EQ(type.SelectFrame(c.time, c.frame), c.index) << c.time << " " << c.frame;
}

TEST_F(ResizeableSpriteTest, TilesFillTheSizeColumnByColumnWithTheLastOnesCut)
{
  CResizeableSpriteType type(m_Graphics.get());
  ReadStripType(type, 1.0f);
  struct SCase
  {
    const char* what;
    int32_t width, height;
    size_t tiles;
  };
  const SCase cases[] = {
      {"one tile", 16, 16, 1},
      {"smaller than a tile: still one whole tile", 5, 5, 1},
      {"three across, two down", 48, 32, 6},
      {"a cut column and a cut row", 40, 20, 3 * 2},
      {"beyond the array: no more than 1,666 tiles", 16 * 100, 16 * 100, CResizeableSpriteType::MAX_TILES},
  };
  std::vector<STileSpriteVertex> vertices;
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    type.SetSize(c.width, c.height);
    type.BuildTiles(1, vertices);
    EXPECT_EQ(vertices.size(), c.tiles * 6);
  }

  // 40 × 20 of frame 1: the second full column starts at 16; the cut column shows 8 of 16 texels; the cut row
  // 4 pixels of the frame's top. Each quad is a pixel larger than its step.
  type.SetSize(40, 20);
  type.BuildTiles(1, vertices);
  const float frameU = 64.0f / 64.0f / 4.0f;
  const float V = 16.0f / 16.0f;
  const STileSpriteVertex& first = vertices[0];
  EXPECT_EQ(first.x, 0.0f);
  EXPECT_EQ(first.y, 0.0f);
  EXPECT_FLOAT_EQ(first.u, frameU);
  EXPECT_FLOAT_EQ(first.v, V);
  EXPECT_EQ(vertices[2].x, 17.0f);
  EXPECT_EQ(vertices[2].y, 17.0f);
  EXPECT_FLOAT_EQ(vertices[2].u, 2.0f * frameU);
  EXPECT_EQ(vertices[2].v, 0.0f);
  // The cut row below the first: from 1 down to −4, v to a quarter.
  const STileSpriteVertex& cutRow = vertices[6];
  EXPECT_EQ(cutRow.y, -4.0f);
  EXPECT_FLOAT_EQ(cutRow.v, V * 4.0f / 16.0f);
  EXPECT_EQ(vertices[8].y, 1.0f);
  // The cut column (the fifth and sixth quads): from 32 to 41, u over half a frame.
  const STileSpriteVertex& cutColumnRight = vertices[4 * 6 + 2];
  EXPECT_EQ(vertices[4 * 6].x, 32.0f);
  EXPECT_EQ(cutColumnRight.x, 41.0f);
  EXPECT_FLOAT_EQ(cutColumnRight.u, frameU + frameU * 8.0f / 16.0f);
}

TEST_F(ResizeableSpriteTest, ObjectsHandTheirOwnSizeToTheTypeAndAreHitStrictlyInside)
{
  ReadGfx("spriteTypes = { resizeableSpriteType = { name = \"GFX_fill\" textureFile = "
          "\"gfx/interface/sample_strip.tga\" noOfFrames = 4 size = { x = 48 y = 32 } } }");
  auto* type = dynamic_cast<CResizeableSpriteType*>(m_Graphics->FindSpriteType("GFX_fill"));
  ASSERT_NE(type, nullptr);
  ASSERT_GE(type->GetTextureIndex(), 0);
  EXPECT_EQ(type->GetTextureWidth(), 64);
  auto* wide = static_cast<CResizeableSprite*>(type->CreateSprite(nullptr));
  auto* narrow = static_cast<CResizeableSprite*>(type->CreateSprite(nullptr));
  m_Owned.push_back(wide);
  m_Owned.push_back(narrow);
  EXPECT_EQ(wide->GetPackedSize(), 32u << 16 | 48u);
  EXPECT_EQ(wide->GetExtraText(), CString("animated"));
  narrow->SetSize(static_cast<uint32_t>(static_cast<uint16_t>(-5)) | 16u << 16);
  const Matrix4 world = Matrix4::Identity();
  wide->Render(m_Graphics.get(), Device(), &world, 0.0f, 1, 0);
  EXPECT_EQ(type->GetWidth(), 48);
  EXPECT_EQ(Calls("DrawPrimitiveUP(D3DPT_TRIANGLELIST, 12, 20)"), 1u);
  narrow->Render(m_Graphics.get(), Device(), &world, 0.0f, 1, 0);
  EXPECT_EQ(type->GetWidth(), 0);
  EXPECT_EQ(Calls("DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, 20)"), 1u);

  // Placed at (100, 50): the left edge itself is not inside; the first row of tiles stands on the origin, one
  // tile below the top.
  wide->SetPosition(100, 50);
  float x = 0.0f;
  float y = 0.0f;
  wide->GetPosition(x, y);
  EXPECT_EQ(x, 100.0f);
  EXPECT_EQ(y, 50.0f);
  type->SetSize(48, 32);
  EXPECT_EQ(wide->PickDistance(100.0f, 60.0f, nullptr, 0, 0, 0, nullptr, false), 0.0f);
  EXPECT_EQ(wide->PickDistance(101.0f, 60.0f, nullptr, 0, 0, 0, nullptr, false), 1.0f);
  EXPECT_EQ(wide->PickDistance(147.0f, 81.0f, nullptr, 0, 0, 0, nullptr, false), 1.0f);
  EXPECT_EQ(wide->PickDistance(148.0f, 60.0f, nullptr, 0, 0, 0, nullptr, false), 0.0f);
}
