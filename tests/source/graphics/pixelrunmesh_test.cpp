// The pixel-run mesh: runs stacked into blocks along the edge flags' slopes, one quad a block, welded vertices.
#include "graphics/pixelrunmesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Points = std::vector<CPoint<int32_t>>;

// A 10 x 10 flag image around the centre (5, 5); flags are given by relative pixel.
struct SFlagPicture
{
  std::vector<uint8_t> bytes = std::vector<uint8_t>(100, 0);
  void Set(int32_t x, int32_t y, uint8_t flag) { bytes[static_cast<size_t>((y + 5) * 10 + x + 5)] = flag; }
  SEdgeFlagImage Image() const { return {bytes.data(), 10, 10, 10}; }
};

struct SMesh
{
  Points vertices;
  std::vector<uint16_t> indices;
  std::vector<int32_t> ids;
};

SMesh Build(const Points& pixels, const SFlagPicture& flags, CPoint<int32_t> origin = {0, 0})
{
  SMesh mesh;
  BuildPixelRunMesh(pixels, 7, origin, flags.Image(), {5, 5}, mesh.vertices, mesh.indices, mesh.ids);
  return mesh;
}

std::string Text(const Points& points)
{
  std::string text;
  for (const CPoint<int32_t>& p : points)
    text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return text;
}
} // namespace

TEST(PixelRunMeshTest, BlocksBecomeOneQuadEach)
{
  struct SCase
  {
    const char* name;
    Points pixels;
    std::vector<std::pair<CPoint<int32_t>, uint8_t>> flags;
    CPoint<int32_t> origin;
    std::string vertices;
    std::vector<uint16_t> indices;
  };
  const SCase cases[] = {
      {"one pixel", {{0, 0}}, {}, {0, 0}, "(-1,-1)(0,-1)(-1,0)(0,0)", {1, 0, 2, 1, 2, 3}},
      {"a 3 x 2 rectangle, moved by the origin",
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}},
       {},
       {10, 20},
       "(-11,-21)(-8,-21)(-11,-19)(-8,-19)",
       {1, 0, 2, 1, 2, 3}},
      {"two runs of one row stay apart",
       {{0, 0}, {1, 0}, {3, 0}, {4, 0}},
       {},
       {0, 0},
       "(-1,-1)(1,-1)(-1,0)(1,0)(2,-1)(4,-1)(2,0)(4,0)",
       {1, 0, 2, 1, 2, 3, 5, 4, 6, 5, 6, 7}},
      // The right ends step out by one along flag 8; the quad's right side slants.
      {"a slope joins the rows",
       {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}},
       {{{1, 0}, 8}, {{2, 1}, 8}},
       {0, 0},
       "(-1,-1)(0,-1)(-1,1)(2,1)",
       {1, 0, 2, 1, 2, 3}},
      // A flag that no rule knows keeps the second row apart: the quads share their edge's two vertices.
      {"quads sharing an edge share its vertices",
       {{0, 0}, {0, 1}},
       {{{0, 1}, 64}},
       {0, 0},
       "(-1,-1)(0,-1)(-1,0)(0,0)(-1,1)(0,1)",
       {1, 0, 2, 1, 2, 3, 3, 2, 4, 3, 4, 5}},
      // Flag 8 moves the top right corner onto the top left one: that triangle goes.
      {"a triangle whose corners weld goes", {{0, 0}}, {{{0, 0}, 8}}, {0, 0}, "(-1,-1)(-1,0)(0,0)", {0, 1, 2}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    SFlagPicture flags;
    for (const auto& [pixel, flag] : c.flags)
      flags.Set(pixel.x, pixel.y, flag);
    const SMesh mesh = Build(c.pixels, flags, c.origin);
    EXPECT_EQ(Text(mesh.vertices), c.vertices);
    EXPECT_EQ(mesh.indices, c.indices);
    EXPECT_EQ(mesh.ids, std::vector<int32_t>(mesh.vertices.size(), 7));
  }
}

// A province is appended after what the arrays hold: its indices count from the start of the vertices, and only
// its own vertices are welded.
TEST(PixelRunMeshTest, AProvinceIsAppendedAfterTheOnesBefore)
{
  SMesh mesh;
  mesh.vertices = {{-1, -1}, {0, -1}};
  mesh.indices = {0, 1, 1};
  mesh.ids = {3, 3};
  BuildPixelRunMesh({{0, 0}}, 7, {0, 0}, SFlagPicture().Image(), {5, 5}, mesh.vertices, mesh.indices, mesh.ids);
  EXPECT_EQ(Text(mesh.vertices), "(-1,-1)(0,-1)(-1,-1)(0,-1)(-1,0)(0,0)");
  EXPECT_EQ(mesh.indices, (std::vector<uint16_t>{0, 1, 1, 3, 2, 4, 3, 4, 5}));
  EXPECT_EQ(mesh.ids, (std::vector<int32_t>{3, 3, 7, 7, 7, 7}));

  BuildPixelRunMesh({}, 9, {0, 0}, SFlagPicture().Image(), {5, 5}, mesh.vertices, mesh.indices, mesh.ids);
  EXPECT_EQ(mesh.vertices.size(), 6u);
}
