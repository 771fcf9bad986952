// Arrow types and their path arrows on the recording back end: the type's block and its texture references, the
// arrow's direction, its band, middle and head, the plate above the arc, and the records the arrow draws.
#include "graphics/patharrow.h"

#include "gfx/graphicssettings.h"
#include "gfx/texturehandler.h"
#include "graphics/torgraphics.h"
#include "graphics/unitarrow.h"
#include "imagewriter.h"
#include "scene/scene.h"
#include "scene/strip.h"
#include "script/keywords.h"
#include "support/recordingbackend.h"
#include "support/scriptio.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace
{
constexpr float PI = std::numbers::pi_v<float>;

class PathArrowTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    ASSERT_NO_FATAL_FAILURE(MountRoot("patharrow_test_"));
    for (const char* file : {"plate.tga", "body.tga", "gfx/white.tga", "gfx/striped.tga"})
    {
      std::filesystem::create_directories((m_Root / file).parent_path());
      const std::vector<uint8_t> bytes = WriteTGA(SPicture(8, 8, 0xFFFFFFFF), {32, false, true});
      std::ofstream(m_Root / file, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    m_Graphics = std::make_unique<CTorGraphics>(nullptr, &m_Settings);
  }
  void TearDown() override
  {
    m_Graphics.reset();
    Unmount();
  }
  CArrowType& ReadType(const std::string& block)
  {
    m_Graphics->ReadFile(*MakeReader("objectTypes = { arrowType = { name = \"test_arrow\" " + block + " } }"));
    auto* type = dynamic_cast<CArrowType*>(m_Graphics->FindObjectType("test_arrow"));
    EXPECT_NE(type, nullptr);
    return *type;
  }
  static Matrix4 At(float x, float y, float z)
  {
    Matrix4 m = Matrix4::Identity();
    m.SetTranslation({x, y, z});
    return m;
  }
  static SPathArrowGeometry Line(int32_t typeCode, float height = 0.5f)
  {
    return BuildPathArrowGeometry({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.1f, 1.0f, height, typeCode, 0.2f);
  }

  RecordingBackEnd m_BackEnd;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CTorGraphics> m_Graphics;
};
} // namespace

// A block of only a texture has the start values; a loaded type holds one reference on each of its textures and an
// unloaded one none.
TEST_F(PathArrowTest, ATypesStartValuesAndItsTextureReferencesFromLoadToUnload)
{
  CArrowType& plain = ReadType("textureFile = \"plate.tga\"");
  EXPECT_EQ(plain.GetEndAt(), 1.0f);
  EXPECT_EQ(plain.GetHeading(), 0.2f);
  EXPECT_TRUE(plain.GetColor().IsOpaqueWhite());
  EXPECT_TRUE(plain.GetColorTwo().IsOpaqueWhite());
  EXPECT_TRUE(plain.GetEffectFile().IsEmpty());
  EXPECT_EQ(plain.GetTextureIndex(), -1) << "nothing before the load";

  m_Graphics->ReadFile(*MakeReader("objectTypes = { arrowType = { name = \"full\" size = 0.25 endAt = 0.8 height = 1.5 "
                                   "type = 2 heading = 0.3 color = { 1 0 0 } colortwo = { 0 0 1 0.5 } "
                                   "textureFile = \"plate.tga\" bodytexture = \"body.tga\" } }"));
  auto* full = dynamic_cast<CArrowType*>(m_Graphics->FindObjectType("full"));
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->GetSize(), 0.25f);
  EXPECT_EQ(full->GetEndAt(), 0.8f);
  EXPECT_EQ(full->GetHeight(), 1.5f);
  EXPECT_EQ(full->GetTypeCode(), 2);
  EXPECT_EQ(full->GetHeading(), 0.3f);
  EXPECT_EQ(full->GetColor().ToArgb(), 0xFFFF0000u);
  EXPECT_EQ(full->GetColorTwo().GetAlpha(), 0.5f);
  EXPECT_EQ(full->GetBodyTexture(), CString("body.tga"));

  TextureHandler& textures = m_Graphics->GetTextureHandler();
  full->Load(m_Graphics.get());
  ASSERT_GE(full->GetTextureIndex(), 0);
  ASSERT_GE(full->GetBodyTextureIndex(), 0);
  const int32_t plate = full->GetTextureIndex();
  const int32_t body = full->GetBodyTextureIndex();
  EXPECT_EQ(textures.GetReferenceCount(plate), 1);
  full->Load(m_Graphics.get());
  EXPECT_EQ(textures.GetReferenceCount(plate), 1) << "a second load takes no second reference";
  plain.Load(m_Graphics.get());
  EXPECT_EQ(textures.GetReferenceCount(plate), 2) << "the plain type shares the picture";
  full->Unload(m_Graphics.get());
  EXPECT_EQ(full->GetTextureIndex(), -1);
  EXPECT_EQ(full->GetBodyTextureIndex(), -1);
  EXPECT_EQ(textures.GetReferenceCount(plate), 1);
  EXPECT_EQ(textures.GetReferenceCount(body), 0);
  plain.Unload(m_Graphics.get());
}

// The turn from the map's x axis to the arrow's direction, a half turn for a line to the left, a quarter either way
// along z, none without a direction.
TEST_F(PathArrowTest, TheArrowTurnsFromTheXAxisToItsDirection)
{
  struct SCase
  {
    float dx;
    float dz;
    float angle;
  } const cases[] = {{1, 0, 0}, {-1, 0, PI}, {0, 2, PI / 2}, {0, -2, -PI / 2}, {0, 0, 0}, {1, 1, PI / 4}, {-1, -1, 5 * PI / 4}};
  for (const SCase& c : cases)
    EXPECT_NEAR(PathArrowAngle(c.dx, c.dz), c.angle, 1e-6f) << c.dx << " " << c.dz;
}

// A line of one unit takes 100 steps: the band's three start vertices, one a step but the last (the 17 of the middle
// only for the type codes that shape it) and the head's seven; an arrow shorter than a step has none.
TEST_F(PathArrowTest, TheBandTakesAVertexAStepItsMiddleIsShapedByTheTypeCodeAndTheHeadPointsAtTheEnd)
{
  struct SCase
  {
    int32_t typeCode;
    size_t vertices;
    float middleWidth;
  } const cases[] = {{0, 109, -1.0f}, {1, 109, 0.03f}, {2, 109, 0.08f * (1.0f - 0.5f / 9.0f)}, {3, 92, 0.0f}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.typeCode);
    const SPathArrowGeometry g = Line(c.typeCode);
    EXPECT_EQ(g.steps, 100);
    ASSERT_EQ(g.band.size(), c.vertices);
    ASSERT_EQ(g.bandCoordinates.size(), c.vertices);
    // The middle: steps 42 to 58, each vertex at index step + 2, without a texture coordinate.
    if (c.vertices == 109)
    {
      for (int32_t i = 42; i <= 58; ++i)
        EXPECT_EQ(g.bandCoordinates[static_cast<size_t>(i + 2)].x, 0.0f) << i;
      EXPECT_NE(g.bandCoordinates[43].x, 0.0f) << "step 41 lies outside the middle";
      EXPECT_NE(g.bandCoordinates[61].x, 0.0f) << "step 59 lies outside the middle";
    }
    if (c.middleWidth > 0.0f)
      EXPECT_NEAR(std::fabs(g.band[52].z), 0.1f + c.middleWidth, 1e-5f) << "step 50, the widest";
    // The head: its point twice at the end, the barbs 2.1 half-widths out.
    const size_t head = g.band.size() - 7;
    EXPECT_EQ(g.band[head + 1].x, 1.0f);
    EXPECT_EQ(g.band[head + 1].z, 0.0f);
    EXPECT_EQ(g.band[head + 5].x, 1.0f);
    EXPECT_NEAR(g.band[head + 2].z, -0.21f, 1e-6f);
    EXPECT_NEAR(g.band[head + 6].z, 0.21f, 1e-6f);
    EXPECT_LT(g.band[head].x, 1.0f) << "the band stops short of the end by the head";
    ASSERT_EQ(g.plate.size(), 6u);
  }
  EXPECT_TRUE(BuildPathArrowGeometry({0, 0, 0}, {0.005f, 0, 0}, 0.1f, 1.0f, 0.5f, 0, 0.2f).band.empty())
      << "shorter than a step: nothing to draw";
}

// Without a height the band lies flat at the start's height and the head does not tilt; with one it rises along
// the arc to its top over the middle, where the plate floats just above it.
TEST_F(PathArrowTest, TheArcRisesToItsHeightOverTheMiddleAndAFlatArrowLiesAtItsStart)
{
  const SPathArrowGeometry flat = BuildPathArrowGeometry({0, 2, 0}, {1, 2, 0}, 0.1f, 1.0f, 0.0f, 1, 0.2f);
  for (const Vector3& v : flat.band)
    EXPECT_EQ(v.y, 2.0f);
  EXPECT_EQ(flat.headTilt, 0.0f);

  const SPathArrowGeometry arc = Line(1, 0.5f);
  float top = 0.0f;
  size_t topAt = 0;
  for (size_t i = 3; i + 7 < arc.band.size(); ++i)
    if (arc.band[i].y > top)
    {
      top = arc.band[i].y;
      topAt = i;
    }
  EXPECT_NEAR(top, 0.5f, 0.001f);
  EXPECT_NEAR(static_cast<float>(topAt), 52.0f, 2.0f) << "the top over the middle";
  EXPECT_GT(arc.headTilt, 0.0f) << "the arc falls towards the head";
  for (const Vector3& v : arc.plate)
  {
    EXPECT_GT(v.y, 0.5f);
    EXPECT_LT(v.y, 0.52f);
    EXPECT_NEAR(std::fabs(v.z), 0.06f, 1e-6f);
  }
  EXPECT_NEAR(arc.plate[0].x, 41.0f * arc.band[4].x / 2.0f, 1e-4f) << "from step 41";
}

// Made by its type between two places: turned to the direction, with a strip of the band and a triangle list of the
// plate in the type's texture, holding the band's two textures until it goes.
TEST_F(PathArrowTest, AnArrowMadeByItsTypeHoldsItsRecordsAndTheBandsTexturesUntilItGoes)
{
  CArrowType& type = ReadType("textureFile = \"plate.tga\" size = 0.1 height = 0.5 type = 1");
  type.Load(m_Graphics.get());
  CScene scene;
  EXPECT_EQ(CreateArrow(*m_Graphics, "no_such_arrow", At(0, 0, 0), At(1, 0, 0), &scene), nullptr);
  CPathArrow* arrow = CreateArrow(*m_Graphics, "test_arrow", At(4, 0, 3), At(4, 0, 5), &scene);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(scene.GetObjects().size(), 1u);
  EXPECT_NEAR(arrow->GetAngle(), PI / 2, 1e-6f);
  EXPECT_EQ(arrow->GetTextureName(), CString("gfx/white.tga"));
  // The local matrix is the start's, its rotation turned to carry the arrow's x axis along +z.
  const Matrix4& local = arrow->GetLocalMatrix();
  EXPECT_NEAR(local.m[0][0], 0.0f, 1e-6f);
  EXPECT_NEAR(local.m[0][2], 1.0f, 1e-6f);
  EXPECT_EQ(local.m[3][0], 4.0f);
  EXPECT_EQ(local.m[3][2], 3.0f);
  ASSERT_NE(arrow->GetStripRecord(), nullptr);
  EXPECT_EQ(arrow->GetStripRecord()->GetVertexCount(), arrow->GetGeometry().band.size());
  ASSERT_NE(arrow->GetPlateRecord(), nullptr);
  EXPECT_EQ(arrow->GetPlateRecord()->GetVertexCount(), 6u);
  EXPECT_EQ(arrow->GetPlateRecord()->GetFirstTexture(), type.GetTextureIndex());

  TextureHandler& textures = m_Graphics->GetTextureHandler();
  const int32_t white = textures.Find("gfx/white.tga", true, false);
  const int32_t held = textures.GetReferenceCount(white);
  arrow->Configure({{"tex0", 2, false, "gfx/striped.tga"}, {"transparent", 1, true, ""}});
  EXPECT_EQ(arrow->GetTextureName(), CString("gfx/striped.tga"));
  EXPECT_TRUE(arrow->IsTransparent());
  scene.RemoveObject(arrow);
  delete arrow;
  EXPECT_EQ(textures.GetReferenceCount(white), held - 1) << "the band's texture given back";
  EXPECT_EQ(textures.GetReferenceCount(textures.Find("gfx/striped.tga", true, false)), 1)
      << "only the look-up just made holds the striped one";
  textures.ReleaseByName("gfx/white.tga");
  textures.ReleaseByName("gfx/striped.tga");
  type.Unload(m_Graphics.get());
}
