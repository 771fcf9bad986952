/*
 * Checks tiled sprite types at two levels. The first tests build the quad and read its vertices
 * back from the locked buffer, to see how often the texture repeats and where the edges lie. The
 * last places a sprite of such a type and picks points around its borders, which follow the tiled
 * size.
 */
#include "scene/tilespritetype.h"

#include "kestrellib/scene/spritefixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

namespace
{
using TileSpriteTypeTest = SpriteFixture;

// Mirrors one vertex of the quad's buffer, which is copied over it byte for byte, so the order and
// size of the fields must match the buffer's.
struct SVertex
{
  float x, y, z, u, v;
};
} // namespace

// Whole tiles of the texture over the size: remainders dropped, half a pixel back on both edges.
TEST_F(TileSpriteTypeTest, TheTextureRepeatsInWholeTilesOverTheSize)
{
  ReadGfx("spriteTypes = { tileSpriteType = { name = \"GFX_tiles\" textureFile = \"gfx/interface/sample_portrait.tga\" "
          "norefcount = yes size = { x = 100 y = 40 } } }");
  auto* type = dynamic_cast<CTileSpriteType*>(m_Graphics->FindSpriteType("GFX_tiles"));
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->GetTileWidth(), 100);
  struct SCase
  {
    int32_t width, height;
    // How often the texture repeats, rounded down: 100 / 32 gives 3 and 40 / 32 gives 1, while 20
    // / 32 gives 0.
    float across, down;
  };
  // A 32 × 32 texture.
  const SCase cases[] = {{100, 40, 3.0f, 1.0f}, {20, 20, 0.0f, 0.0f}, {64, 96, 2.0f, 3.0f}};
  for (const SCase& c : cases)
  {
    // The quad is built from the size set here, so BuildQuad has to follow each change.
    type->SetTileSize(c.width, c.height);
    type->BuildQuad();
    SVertex vertices[4];
    void* data = nullptr;
    IDirect3DVertexBuffer9* buffer = type->GetQuad().GetVertexBuffer();
    ASSERT_NE(buffer, nullptr);
    ASSERT_TRUE(SUCCEEDED(buffer->Lock(0, 0, &data, D3DLOCK_READONLY)));
    std::memcpy(vertices, data, sizeof(vertices));
    buffer->Unlock();
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // Direct3D 9 has pixel centres at whole coordinates; half a pixel back makes texels fall
    // exactly on pixels.
    EXPECT_EQ(vertices[0].x, -0.5f);
    EXPECT_EQ(vertices[0].y, -0.5f);
    // The v coordinate runs upwards: the top edge has the full count and the bottom edge 0.
    EXPECT_EQ(vertices[0].v, c.down);
    EXPECT_EQ(vertices[1].y, static_cast<float>(c.height) - 0.5f);
    EXPECT_EQ(vertices[1].v, 0.0f);
    EXPECT_EQ(vertices[3].x, static_cast<float>(c.width) - 0.5f);
    EXPECT_EQ(vertices[3].u, c.across);
    EXPECT_EQ(vertices[2].v, c.down);
  }
}

TEST_F(TileSpriteTypeTest, ATextureOfNoSizeGivesNoTiles)
{
  // The texture is missing: no size, nothing to divide by.
  ReadGfx("spriteTypes = { tileSpriteType = { name = \"GFX_none\" textureFile = \"gfx/missing.tga\" "
          "size = { x = 100 y = 40 } } }");
  auto* type = dynamic_cast<CTileSpriteType*>(m_Graphics->FindSpriteType("GFX_none"));
  ASSERT_NE(type, nullptr);
  type->BuildQuad();
  SVertex vertices[4];
  void* data = nullptr;
  IDirect3DVertexBuffer9* buffer = type->GetQuad().GetVertexBuffer();
  // The quad is built even without a texture size; only its texture coordinates stay 0.
  ASSERT_NE(buffer, nullptr);
  ASSERT_TRUE(SUCCEEDED(buffer->Lock(0, 0, &data, D3DLOCK_READONLY)));
  std::memcpy(vertices, data, sizeof(vertices));
  buffer->Unlock();
  for (const SVertex& vertex : vertices)
  {
    EXPECT_EQ(vertex.u, 0.0f);
    EXPECT_EQ(vertex.v, 0.0f);
  }
}

// Placed and hit by the area it shows, not by its texture.
TEST_F(TileSpriteTypeTest, ASpriteIsPlacedAndHitByItsTiledArea)
{
  ReadGfx("spriteTypes = { tileSpriteType = { name = \"GFX_tiles\" textureFile = \"gfx/interface/sample_portrait.tga\" "
          "norefcount = yes size = { x = 100 y = 40 } } }");
  CSprite* sprite = MakeSprite(Type("GFX_tiles"));
  sprite->SetPosition(10, 10);
  sprite->UpdateWorldMatrixFrom(Matrix4::Identity());
  float x = 0.0f;
  float y = 0.0f;
  sprite->GetPosition(x, y);
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(y, 10.0f);
  // The area runs from (10, 10) to (110, 50), with the left and top edges inside and the right and
  // bottom ones outside. At x 105 the point is far beyond a single 32-pixel tile, which would end
  // at 42, and still hits.
  for (const auto& [px, py, hit] : {std::tuple{105.0f, 45.0f, 1.0f}, std::tuple{110.0f, 45.0f, 0.0f},
                                    std::tuple{50.0f, 50.0f, 0.0f}, std::tuple{10.0f, 10.0f, 1.0f}})
    EXPECT_EQ(sprite->PickDistance(px, py, nullptr, 0, 0, 0, nullptr, false), hit) << px << ", " << py;
}
