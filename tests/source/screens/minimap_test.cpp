// The minimap in the in-game screen's corner: the world's picture with the camera's view drawn on it, and the
// player's clicks on it through SDL's queue moving the camera.
#include "screens/ingamescreen.h"

#include "graphics/minimap.h"
#include "graphics/torgraphics.h"
#include "gui/packedposition.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "scene/canvas.h"
#include "source/screens/screenfixture.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class MinimapTest : public SdlClickTest<InGameScreenTest>
{
protected:
  // The screen's lower right corner, where the minimap stands.
  SImage Corner() const
  {
    const SImage whole = ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768);
    SImage corner;
    corner.width = 128;
    corner.height = 128;
    for (uint32_t y = 640; y < 768; ++y)
      for (uint32_t x = 896; x < 1024; ++x)
        corner.pixels.push_back(whole.At(x, y));
    return corner;
  }
  static int32_t Differing(const SImage& a, const SImage& b)
  {
    int32_t count = 0;
    for (size_t index = 0; index < a.pixels.size(); ++index)
      count += a.pixels[index] != b.pixels[index] ? 1 : 0;
    return count;
  }
};
} // namespace

TEST_F(MinimapTest, TheMinimapShowsTheWorldWithTheCamerasViewAndAClickInsideMovesTheCameraThere)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CTorMinimap* minimap = screen.GetMinimap();
  ASSERT_NE(minimap, nullptr);
  ASSERT_TRUE(minimap->IsVisible());
  CMapCamera& camera = *screen.GetMapCamera();
  const int32_t left = PackedX(minimap->GetDrawnPosition());
  const int32_t top = PackedY(minimap->GetDrawnPosition());
  const int32_t w = PackedX(minimap->GetSpriteSize());
  const int32_t h = PackedY(minimap->GetSpriteSize());
  ASSERT_EQ(w, 64);
  ASSERT_EQ(h, 32);
  const float mapWidth = static_cast<float>(GetMap()->GetWidth());
  const float mapHeight = static_cast<float>(GetMap()->GetHeight());

  // The view's rectangle, around the camera's place at the start.
  camera.SetPosition(64.0f, 32.0f);
  camera.SetHeight(330.0f);
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_EQ(minimap->GetCanvas()->GetPointCount(), 5);
  const SImage far = Corner();
  ExpectGoldenImage("screens/minimap.png", far);
  // Zooming in without moving draws a smaller rectangle: the lines move.
  camera.SetHeight(60.0f);
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_GT(Differing(far, Corner()), 20);

  struct SClick
  {
    const char* name;
    int32_t dx;
    int32_t dy;
    bool moves;
  };
  for (const SClick& click : {SClick{"the left column", 0, 10, false}, SClick{"the top row", 10, 0, false},
                              SClick{"the second column", 1, 10, true}, SClick{"the last column", w - 1, 10, true},
                              SClick{"the last row", 20, h - 1, true}, SClick{"below it", 20, h, false},
                              SClick{"the middle", w / 2, h / 2, true}})
  {
    SCOPED_TRACE(click.name);
    camera.SetPosition(30.0f, 20.0f);
    ASSERT_NO_FATAL_FAILURE(ClickAt({left + click.dx, top + click.dy}));
    const CPoint<float> at = camera.GetPosition();
    if (!click.moves)
    {
      EXPECT_EQ(at.x, 30.0f);
      EXPECT_EQ(at.y, 20.0f);
      continue;
    }
    EXPECT_FLOAT_EQ(at.x, static_cast<float>(click.dx - 1) * mapWidth / static_cast<float>(w));
    // The picture's y axis points up.
    EXPECT_FLOAT_EQ(at.y, static_cast<float>(h - (click.dy - 1)) * mapHeight / static_cast<float>(h));
  }
}
