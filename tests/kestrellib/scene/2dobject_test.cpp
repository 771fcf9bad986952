/*
 * Checks how a 2D object turns pixel positions, with y down from the top-left corner, into
 * matrices of a space centred on the screen with y up, and how it answers whether a point hits it.
 * SetPosition acts on the local matrix while GetPosition reads the world matrix, so a test either
 * updates the world matrix in between or places the object in the world directly. The object's
 * height enters both ways, which is why a different height on reading shifts y. The sprite type
 * records what it is asked, which shows the steps of the hit test.
 */
#include "scene/2dobject.h"

#include "testtypes.h"

#include <gtest/gtest.h>

namespace
{
Matrix4 Translation(float x, float y, float z)
{
  Matrix4 m;
  D3DXMatrixTranslation(&m, x, y, z);
  return m;
}

TEST(Object2dTest, PixelPositionsMapToTheCentredYUpSpace)
{
  CTestSpriteType type(64, 32);
  CTestSprite sprite(PackedSize(1024, 768), &type);
  sprite.SetPosition(0, 0);
  // x is 0 - 1024 / 2 = -512. y is 768 / 2 - 32 - 0 = 352: the picture's height comes off because
  // the matrix holds its lower edge in the y-up space.
  EXPECT_EQ(sprite.GetLocalMatrix(), Translation(-512, 352, -1));

  struct SCase
  {
    int32_t x, y;
  };
  const SCase cases[] = {{0, 0}, {10, 20}, {-30, 700}, {1023, 767}};
  for (const SCase& c : cases)
  {
    sprite.SetPosition(c.x, c.y);
    int32_t pixelX = 0;
    int32_t pixelY = 0;
    sprite.GetPixelPosition(pixelX, pixelY);
    EXPECT_EQ(pixelX, c.x);
    EXPECT_EQ(pixelY, c.y);
    EXPECT_FLOAT_EQ(sprite.GetPixelX(), static_cast<float>(c.x));
    EXPECT_FLOAT_EQ(sprite.GetPixelY(), static_cast<float>(c.y));

    // This places the world matrix directly, so GetPosition can read it without an update. The
    // outputs start at -1 so that the case (0, 0) cannot pass with them unwritten.
    sprite.SetWorldPixelPosition(c.x, c.y);
    float x = -1.0f;
    float y = -1.0f;
    sprite.GetPosition(x, y);
    EXPECT_FLOAT_EQ(x, static_cast<float>(c.x));
    EXPECT_FLOAT_EQ(y, static_cast<float>(c.y));
  }
  // From (1023, 767): 1023 - 512 = 511 and 384 - 32 - 767 = -415.
  EXPECT_EQ(sprite.GetWorldMatrix(), Translation(511, -415, -1)) << "the last world placement";

  // An odd screen size centres on a half pixel.
  CTestSprite odd(PackedSize(101, 51), &type);
  odd.SetPosition(0, 0);
  // 101 / 2 = 50.5 and 51 / 2 - 32 = -6.5; halving in whole numbers would give -50 and -7.
  EXPECT_EQ(odd.GetLocalMatrix(), Translation(-50.5f, -6.5f, -1));
}

TEST(Object2dTest, MovePositionMovesUpTheScreen)
{
  C2dObject parent(PackedSize(800, 600));
  CTestSpriteType type(16, 16);
  CTestSprite sprite(PackedSize(800, 600), &type);
  sprite.AttachTo(&parent);
  sprite.SetPosition(100, 200);
  // GetPosition reads the world matrix, so each change of the sprite or its parent needs this
  // update before it shows.
  sprite.UpdateWorldMatrix();
  float x = 0.0f;
  float before = 0.0f;
  sprite.GetPosition(x, before);
  EXPECT_FLOAT_EQ(before, 200.0f);

  // The y step is counted upwards, against the pixel direction: 200 becomes 190, while x goes from
  // 100 to 105. Only the matrix moves; the pixel position kept from SetPosition does not follow.
  sprite.MovePosition(5, 10);
  sprite.UpdateWorldMatrix();
  float after = 0.0f;
  sprite.GetPosition(x, after);
  EXPECT_FLOAT_EQ(after, before - 10.0f);
  EXPECT_FLOAT_EQ(x, 105.0f);
  EXPECT_FLOAT_EQ(sprite.GetPixelY(), 200.0f) << "the pixel position stays";

  // The parent's transform counts.
  parent.SetWorldMatrix(Translation(-20, 0, 0));
  sprite.UpdateWorldMatrix();
  // The parent's shift is added to the moved x: 105 - 20 = 85.
  sprite.GetPosition(x, after);
  EXPECT_FLOAT_EQ(x, 85.0f);
}

TEST(Object2dTest, ASizeOf0By0PositionsByTheFallbackSize)
{
  CTestSpriteType empty(0, 0);
  CTestSpriteType sized(0, 24);
  struct SCase
  {
    const char* name;
    C2dObjectType* type;
    float y;
  };
  // Placed at y = 50: the 0-by-0 picture is placed with height 0 (placing uses GetSize alone) and read back
  // with the fallback's 40; the 0-by-24 one counts as sized although its width is 0, both ways with 24.
  const SCase cases[] = {{"0 by 0", &empty, 10.0f}, {"0 by 24", &sized, 50.0f}};
  // World y is 240 - height - 50 when placing, and reading solves it for y again. For the 0-by-0
  // picture that is 190 and then 240 - 40 - 190 = 10; for the 0-by-24 one 166 and then 240 - 24 -
  // 166 = 50. The width plays no part in x, so x comes back as 100 in both.
  for (const SCase& c : cases)
  {
    CTestSprite sprite(PackedSize(640, 480), c.type);
    sprite.SetFallbackSize(30, 40);
    sprite.SetWorldPixelPosition(100, 50);
    float x = 0.0f;
    float y = 0.0f;
    sprite.GetPosition(x, y);
    EXPECT_FLOAT_EQ(x, 100.0f) << c.name;
    EXPECT_FLOAT_EQ(y, c.y) << c.name;
  }

  // A plain 2D object has no size of its own.
  C2dObject plain(PackedSize(640, 480));
  plain.SetFallbackSize(30, 40);
  plain.SetWorldPixelPosition(100, 50);
  float x = 0.0f;
  float y = 0.0f;
  plain.GetPosition(x, y);
  EXPECT_FLOAT_EQ(y, 10.0f);
  // GetPositionForSize reads the height, signed, from the high half.
  plain.GetPositionForSize(x, y, PackedSize(7, 20));
  EXPECT_FLOAT_EQ(y, 30.0f);
  plain.GetPositionForSize(x, y, PackedSize(7, static_cast<uint16_t>(-10)));
  EXPECT_FLOAT_EQ(y, 60.0f);
}

TEST(Object2dTest, ThePlainHitTestIncludesItsEdges)
{
  struct SCase
  {
    float worldX, worldY;
    float x, y;
    float answer;
  };
  // The rectangle's corner is (world x, −world y) cut to whole numbers and 16 bits; fallback size 20 by 10.
  const SCase cases[] = {
      {100.7f, -50.2f, 100, 50, 1.0f},  {100.7f, -50.2f, 120, 60, 1.0f},  {100.7f, -50.2f, 110, 55, 1.0f},
      {100.7f, -50.2f, 121, 55, 0.0f},  {100.7f, -50.2f, 99.5f, 55, 0.0f}, {100.7f, -50.2f, 110, 49, 0.0f},
      {100.7f, -50.2f, 110, 60.5f, 0.0f}, {65636, -50, 100, 50, 1.0f},      {-3.9f, 2.9f, -3, -2, 1.0f},
      {-3.9f, 2.9f, -4, -2, 0.0f},
  };
  // Cutting goes towards zero: -3.9 becomes -3, so a point at x = -4 misses. 65636 wraps to 100 in
  // 16 bits. The point itself is not cut: 60.5 lies beyond the lower edge of 60 and misses, though
  // 60 hits.
  for (const SCase& c : cases)
  {
    C2dObject object(PackedSize(640, 480));
    object.SetFallbackSize(20, 10);
    object.SetWorldMatrix(Translation(c.worldX, c.worldY, -1));
    // The answer is 1 or 0 and no real distance. It comes from the point alone, so the view is
    // null and the ray zero.
    EXPECT_FLOAT_EQ(object.PickDistance(c.x, c.y, nullptr, 0, 0, 0, nullptr, false), c.answer)
        << "world (" << c.worldX << ", " << c.worldY << "), point (" << c.x << ", " << c.y << ")";
  }
}

TEST(Object2dTest, AVisibleObjectIsHitOnItsTypesOpaquePixels)
{
  struct SCase
  {
    const char* name;
    bool check;
    float scale;
    float x, y;
    float answer;
    bool askedTransparency;
  };
  // The picture is 32 by 16 at (100, 50); its pixel (3, 4) is transparent (at scale 2 it covers (6, 8)).
  const SCase cases[] = {
      {"the top-left corner", false, 1.0f, 100, 50, 1.0f, true},
      {"the last pixel inside", false, 1.0f, 131.9f, 65.9f, 1.0f, true},
      {"beside the picture", false, 1.0f, 132, 50, 0.0f, false},
      {"above the picture", false, 1.0f, 110, 49, 0.0f, false},
      {"the transparent pixel", false, 1.0f, 103, 54, 0.0f, true},
      {"inside the transparent pixel", false, 1.0f, 103.9f, 54.5f, 0.0f, true},
      {"checked at scale 2", true, 2.0f, 106, 58, 0.0f, true},
      {"checked at scale 2, opaque", true, 2.0f, 103, 54, 1.0f, true},
      {"unchecked at scale 2 the pixel is not scaled", false, 2.0f, 103, 54, 0.0f, true},
  };
  // Inside is asked first, and transparency only for a point inside. At scale 2 with the check on,
  // the offset (6, 8) is halved to the transparent pixel (3, 4), while (3, 4) falls on the opaque
  // (1, 2). With the check off, (3, 4) is looked up as it is.
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    // A new type for each case, because its records pile up and the counts below expect one
    // question at most.
    CTestSpriteType type(32, 16);
    type.check = c.check;
    type.transparent = {{3, 4}};
    CTestSprite sprite(PackedSize(640, 480), &type);
    sprite.SetScale(c.scale);
    sprite.SetState(2);
    sprite.SetWorldPixelPosition(100, 50);
    EXPECT_FLOAT_EQ(sprite.PickDistance(c.x, c.y, nullptr, 0, 0, 0, nullptr, false), c.answer);
    ASSERT_EQ(type.insideAsked.size(), 1u);
    EXPECT_EQ(type.insideAsked[0].left, 100);
    EXPECT_EQ(type.insideAsked[0].top, 50);
    // The point is cut to whole pixels before the type is asked: 131.9 is passed as 131, which is
    // still left of the edge at 132.
    EXPECT_EQ(type.insideAsked[0].x, static_cast<uint16_t>(c.x));
    EXPECT_FLOAT_EQ(type.insideAsked[0].scale, c.scale);
    ASSERT_EQ(type.transparentAsked.size(), c.askedTransparency ? 1u : 0u);
    if (c.askedTransparency)
    {
      // The offset from the picture's corner is cut as well, so 103.9 - 100 asks for pixel 3.
      EXPECT_EQ(type.transparentAsked[0].x, static_cast<int16_t>(c.x - 100));
      EXPECT_EQ(type.transparentAsked[0].y, static_cast<int16_t>(c.y - 50));
      EXPECT_EQ(type.transparentAsked[0].state, 2);
      EXPECT_EQ(type.transparentAsked[0].scaled, c.check);
      if (c.check)
      {
        EXPECT_FLOAT_EQ(type.transparentAsked[0].scale, c.scale);
      }
    }
  }

  CTestSprite untyped(PackedSize(640, 480), nullptr);
  untyped.SetFallbackSize(100, 100);
  // Without a type there are no pixels to ask about, and the fallback size does not stand in for
  // them here.
  EXPECT_FLOAT_EQ(untyped.PickDistance(0, 0, nullptr, 0, 0, 0, nullptr, false), 0.0f);
}

TEST(Object2dTest, TheSizeIsTheTypesCutTo16Bits)
{
  CTestSpriteType type(70000, 5);
  CTestSprite sprite(PackedSize(640, 480), &type);
  uint16_t width = 0;
  uint16_t height = 0;
  sprite.GetSize(width, height);
  EXPECT_EQ(width, 70000 - 65536);
  EXPECT_EQ(height, 5);
  sprite.GetExtent(width, height);
  EXPECT_EQ(width, 70000 - 65536);

  CTestSprite untyped(PackedSize(640, 480), nullptr);
  // The outputs still hold 4464 and 5 from above, so the zeros show that an object without a type
  // writes both.
  untyped.GetSize(width, height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
}
} // namespace
