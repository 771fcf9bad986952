// Map-info icons and texts: the type's keys, the icon square made only for a new place, the text's reserved
// glyphs and the guard against laying it out again, bending along a path (or staying straight when the path is
// too short), and the queues by layer.
#include "scene/mapinfo.h"

#include "gfx/primitivescontainer.h"
#include "kestrellib/scene/meshfixture.h"
#include "scene/bitmapfont.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Points = std::vector<CPoint<float>>;
// Start of the recorded call that makes an icon's buffer; the size of 64 bytes tells it from
// buffers of other sizes.
constexpr const char* ICON_BUFFER = "CreateVertexBuffer(64, ";

class MapInfoTest : public MeshFixture
{
protected:
  // The base comes first because it makes m_Graphics and sets the search path through which
  // fonts.gfx is found. The font is looked up once here, and the tests compare against this
  // pointer.
  void SetUp() override
  {
    MeshFixture::SetUp();
    ColorCodeTable::Reset();
    ScriptReader fonts(new TextLexer("interface/fonts.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(fonts);
    m_Font = m_Graphics->FindFont("ui_font");
    ASSERT_NE(m_Font, nullptr);
  }
  void TearDown() override
  {
    // The queues are static and would carry entries into the next test. The objects of a test are
    // locals of its body, so they are already destroyed when this runs.
    CMapInfoObject::ClearRenderQueues();
    ColorCodeTable::Reset();
    MeshFixture::TearDown();
  }
  // Every block is read under the same name, "mi_test", and the lookup is expected to give the
  // latest one, so fetch what you need from an earlier type before calling this again.
  CMapInfoType* ReadType(const std::string& block)
  {
    auto reader = MakeReader("objectTypes = { mapinfo = { name = \"mi_test\" " + block + " } }", false,
                             "interface/test.gfx");
    m_Graphics->ReadFile(*reader);
    auto* type = dynamic_cast<CMapInfoType*>(m_Graphics->FindObjectType("mi_test"));
    // EXPECT_NE, since gtest's ASSERT macros only work in functions returning void. On failure
    // null goes back to the caller.
    EXPECT_NE(type, nullptr);
    return type;
  }
  std::unique_ptr<CMapInfoObject> Make(CMapInfoType* type)
  {
    return std::unique_ptr<CMapInfoObject>(static_cast<CMapInfoObject*>(type->CreateInstance()));
  }
  // The centre of each glyph quad in the map plane (x, z).
  static Points Centres(const std::vector<CMapInfoObject::STextVertex>& vertices)
  {
    // The map's z is stored as the point's y, so a larger y in the checks below means further up
    // the map.
    Points centres;
    // Six vertices a glyph: 24 vertices give the glyphs starting at 0, 6, 12 and 18. Adding 5 to
    // the index, rather than subtracting from the unsigned size, keeps an empty list from wrapping
    // round.
    for (size_t glyph = 0; glyph + 5 < vertices.size(); glyph += 6)
      centres.push_back({0.25f * (vertices[glyph].x + vertices[glyph + 1].x + vertices[glyph + 2].x + vertices[glyph + 3].x),
                         0.25f * (vertices[glyph].z + vertices[glyph + 1].z + vertices[glyph + 2].z + vertices[glyph + 3].z)});
    return centres;
  }

  CFont* m_Font = nullptr;
};

TEST_F(MapInfoTest, TheTypeReadsItsTextureScaleAndFontAndKeepsTheDefaultsOfWhatItLacks)
{
  const CMapInfoType* plain = ReadType("");
  ASSERT_NE(plain, nullptr);
  EXPECT_FLOAT_EQ(plain->GetScale(), 1.0f);
  EXPECT_EQ(plain->GetTexture(), -1);
  EXPECT_EQ(plain->GetFont(), nullptr);
  const CMapInfoType* type = ReadType(R"(scale = 12.5 font = "ui_font" textureFile = "gfx/interface/sample_icon.tga")");
  ASSERT_NE(type, nullptr);
  EXPECT_FLOAT_EQ(type->GetScale(), 12.5f);
  EXPECT_GE(type->GetTexture(), 0);
  EXPECT_EQ(type->GetFont(), m_Font);
}

TEST_F(MapInfoTest, AnIconSquareIsMadeOnlyForAPlaceOtherThanItsAnchor)
{
  auto icon = Make(ReadType("scale = 4"));
  // Clears the calls made by the set-up and by reading the type, so the counts below are totals of
  // this object's own calls.
  m_BackEnd.record->Clear();
  icon->SetIcon(-1.0f, -1.0f);
  EXPECT_FALSE(icon->HasIcon()) << "a new object's anchor is (-1, -1)";
  EXPECT_EQ(Calls(ICON_BUFFER), 0u);
  icon->SetIcon(3.0f, 4.0f);
  EXPECT_TRUE(icon->HasIcon());
  icon->SetIcon(3.0f, 4.0f);
  EXPECT_EQ(Calls(ICON_BUFFER), 1u) << "the same place again";
  icon->SetIcon(3.0f, 5.0f);
  EXPECT_EQ(Calls(ICON_BUFFER), 2u);
  EXPECT_FLOAT_EQ(icon->GetAnchor().y, 5.0f);
}

TEST_F(MapInfoTest, ATextReservesItsDrawnGlyphsAndIsLaidOutAgainOnlyForANewPlaceSizeOrText)
{
  auto text = Make(ReadType(""));
  // A, a space, B and a line feed: two glyphs drawn.
  text->SetText(0.0f, 0.0f, CString("A B\n"), m_Font, 2.0f, nullptr, 0);
  // Six vertices for each drawn glyph, 2 * 6 = 12; the space and the line feed take none.
  EXPECT_EQ(text->GetTextVertices().size(), 12u);
  EXPECT_EQ(text->GetTextGeometry().GetVertexCount(), 12);
  EXPECT_EQ(text->GetFontName(), "ui_font");

  m_BackEnd.record->Clear();
  // Place, size and text are as before and only the font differs. The record was just cleared, so
  // any new buffer would show that the text was laid out again.
  text->SetText(0.0f, 0.0f, CString("A B\n"), nullptr, 2.0f, nullptr, 0);
  EXPECT_EQ(text->GetFontName(), "ui_font") << "another font alone changes nothing";
  EXPECT_EQ(Calls("CreateVertexBuffer("), 0u);

  text->SetText(0.0f, 0.0f, CString("AB"), m_Font, 4.0f, nullptr, 0);
  ASSERT_EQ(text->GetTextVertices().size(), 12u);
  // Without the "allies_country" font a text given no font lays out nothing.
  auto orphan = Make(ReadType(""));
  orphan->SetText(1.0f, 1.0f, CString("AB"), nullptr, 2.0f, nullptr, 0);
  EXPECT_TRUE(orphan->GetTextVertices().empty());
  EXPECT_EQ(orphan->GetTextGeometry().GetVertexCount(), 0);
}

TEST_F(MapInfoTest, ATextFollowsAPathLongEnoughForItAndStaysAsLaidOutOtherwise)
{
  CMapInfoType* type = ReadType("");
  auto straight = Make(type);
  // The reference layout, made without a path. The cases below use the same text, place, font and
  // size, so their vertices can be compared with it exactly.
  straight->SetText(0.0f, 0.0f, CString("ABCD"), m_Font, 2.0f, nullptr, 0);
  const std::vector<CMapInfoObject::STextVertex> laidOut = straight->GetTextVertices();
  ASSERT_EQ(laidOut.size(), 24u);

  struct SCase
  {
    const char* what;
    Points path;
    bool bent;
  };
  // The paths are 0.1, 1 and 40 long; the width of "ABCD" at size 2 lies between the last two.
  const SCase cases[] = {
      {"a two-point path with its points 0.1 apart", {{0.0f, 0.0f}, {0.1f, 0.0f}}, false},
      {"a path shorter than the text", {{0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}}, false},
      {"a path up the map, long enough", {{0.0f, 0.0f}, {0.0f, 10.0f}, {0.0f, 20.0f}, {0.0f, 30.0f}, {0.0f, 40.0f}}, true},
  };
  for (const SCase& test : cases)
  {
    auto text = Make(type);
    text->SetText(0.0f, 0.0f, CString("ABCD"), m_Font, 2.0f, &test.path, 0);
    const std::vector<CMapInfoObject::STextVertex>& vertices = text->GetTextVertices();
    ASSERT_EQ(vertices.size(), laidOut.size()) << test.what;
    // The path is kept with all its points even when the text does not follow it.
    EXPECT_EQ(text->GetTextPath().size(), test.path.size()) << test.what;
    bool same = true;
    // Exact comparison on purpose: a text that is not bent must keep the very floats of the plain
    // layout, not values that went through a rotation and came back close.
    for (size_t i = 0; i < vertices.size(); ++i)
      same = same && vertices[i].x == laidOut[i].x && vertices[i].z == laidOut[i].z && vertices[i].u == laidOut[i].u;
    EXPECT_EQ(same, !test.bent) << test.what;
    if (!test.bent)
      continue;
    // Along the path: the glyphs stand on its line, one after another upwards, each turned to run along it.
    const Points centres = Centres(vertices);
    // The path runs along x = 0 from z = 0 to 40, so a centre may lie off the line by less than a
    // glyph but must always be further up than the one before.
    for (size_t i = 0; i < centres.size(); ++i)
    {
      EXPECT_NEAR(centres[i].x, 0.0f, 1.0f) << i;
      if (i > 0)
      {
        EXPECT_GT(centres[i].y, centres[i - 1].y) << i;
      }
    }
    // Vertices 0 and 1 span the glyph's width. After the quarter turn they share their x, up to
    // rounding, and differ in z.
    const CMapInfoObject::STextVertex& first = vertices[0];
    const CMapInfoObject::STextVertex& second = vertices[1];
    EXPECT_NEAR(first.x, second.x, 1e-4f) << "a glyph's width now runs up the map";
    EXPECT_GT(second.z, first.z);
  }
}

TEST_F(MapInfoTest, ObjectsQueueByLayerAndLeaveTheQueuesWhenDestroyed)
{
  CMapInfoType* type = ReadType("");
  auto low = Make(type);
  auto high = Make(type);
  // The layer is the index into the queues, so layer 2 needs at least three of them. The other
  // object sets no layer and lands in queue 0.
  high->SetLayer(2);
  // Null arguments will do, as rendering here is only expected to put the object into its layer's
  // queue.
  low->Render(nullptr, nullptr, nullptr, 0.0f, 0, 0);
  high->Render(nullptr, nullptr, nullptr, 0.0f, 0, 0);
  const auto& queues = CMapInfoObject::GetRenderQueues();
  ASSERT_GE(queues.size(), 3u);
  EXPECT_EQ(queues[0].size(), 1u);
  EXPECT_EQ(queues[2].size(), 1u);
  // Destroying the object has to take it out of its queue, or the queue would keep an entry for an
  // object that no longer exists.
  high.reset();
  EXPECT_TRUE(CMapInfoObject::GetRenderQueues()[2].empty());
  // Clearing empties each layer but must keep the list of layers, since queue 0 is read right
  // after. The first object is still alive and is later destroyed while no longer queued.
  CMapInfoObject::ClearRenderQueues();
  EXPECT_TRUE(CMapInfoObject::GetRenderQueues()[0].empty());
}
} // namespace
