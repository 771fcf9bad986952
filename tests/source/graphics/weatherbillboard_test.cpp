// Weather billboards on the recording back end: the quads a type's textures make, and which layers a billboard
// draws with two and with three textures.
#include "graphics/weatherbillboard.h"

#include "gfx/graphicssettings.h"
#include "graphics/torgraphics.h"
#include "imagewriter.h"
#include "scene/renderview.h"
#include "scene/scene.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Five floats, 20 bytes, copied straight out of the quad's vertex buffer, so the order and size of
// the fields must match the buffer's layout.
struct SVertex
{
  float x, y, z, u, v;
};

class WeatherBillboardTest : public TempFoldersTest
{
protected:
  // The order matters: the pictures, the effect and the script must be in the mounted folder
  // before the reader opens the script and the types load.
  void SetUp() override
  {
    BuildKeywordTable();
    ASSERT_NO_FATAL_FAILURE(MountRoot("weather_test_"));
    for (const char* name : {"cloud.tga", "rain.tga", "snow.tga"})
    {
      // The picture is twice as wide as high, and the quad test relies on that ratio: its quads
      // are 4 wide and 2 high.
      const std::vector<uint8_t> bytes = WriteTGA(SPicture(256, 128, 0xFF808080), {32, false, true});
      std::ofstream(m_Root / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::ifstream effect(std::string(KESTREL_DATA_DIR) + "/gfx/FX/weatherbillboard.fx", std::ios::binary);
    Put("gfx/FX/weatherbillboard.fx", std::string(std::istreambuf_iterator<char>(effect), {}));
    m_Graphics = std::make_unique<CTorGraphics>(nullptr, &m_Settings);
    // Three types for three cases: "rain" has two textures and four frames, "storm" has three
    // textures and names no frame count or scale, and "empty" has no texture at all.
    Put("weather.gfx", "objectTypes = {\n"
                       "weatherBillboardType = { name = \"rain\" textureFile = \"cloud.tga\" textureFile = \"rain.tga\"\n"
                       "  noOfFrames = 4 scale = 1 effect = \"Weather\" effectFile = \"gfx/FX/weatherbillboard.fx\"\n"
                       "  animation = 2.5 simple = yes }\n"
                       "weatherBillboardType = { name = \"storm\" textureFile = \"cloud.tga\" textureFile = \"rain.tga\"\n"
                       "  textureFile = \"snow.tga\" effect = \"Weather\" effectFile = \"gfx/FX/weatherbillboard.fx\" }\n"
                       "weatherBillboardType = { name = \"empty\" effect = \"Weather\" effectFile = \"gfx/FX/weatherbillboard.fx\" }\n"
                       "}\n");
    ScriptReader reader(new TextLexer("weather.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(reader);
    m_Graphics->LoadAllObjectTypes();
  }
  // Takes things down in the reverse of the order they were made: scene and view before the
  // graphics, and the folder last.
  void TearDown() override
  {
    m_Scene.reset();
    m_View.reset();
    m_Graphics.reset();
    Unmount();
  }
  // Null when no type has the name or when it is not a weather billboard type.
  CWeatherBillboardType* Type(const char* name) const
  {
    return dynamic_cast<CWeatherBillboardType*>(m_Graphics->FindObjectType(name));
  }
  // Gives back an empty list when there is no quad, no buffer or no lock, so callers check for
  // four vertices before they index them.
  static std::vector<SVertex> Vertices(const CPrimitivesContainer* quad)
  {
    std::vector<SVertex> vertices(4);
    void* data = nullptr;
    // The tests run left to right, so the buffer is asked for only when the quad exists. Offset
    // and size 0 lock the whole buffer.
    if (quad == nullptr || quad->GetVertexBuffer() == nullptr ||
        FAILED(quad->GetVertexBuffer()->Lock(0, 0, &data, D3DLOCK_READONLY)))
      return {};
    std::memcpy(vertices.data(), data, sizeof(SVertex) * 4);
    quad->GetVertexBuffer()->Unlock();
    return vertices;
  }
  // One billboard of the type in a scene drawn through a view looking at it; the indexed draws it made.
  size_t Draw(const char* type, bool setFrame = false)
  {
    // A new scene for each call keeps the billboard of an earlier call out of the count.
    m_Scene = std::make_unique<CScene>();
    auto* billboard = static_cast<CBillboardObject*>(Type(type)->CreateInstance());
    billboard->Show();
    m_Scene->AddObject(billboard);
    m_Scene->QueueForDrawing(billboard);
    // The last argument packs the size with the height in the upper 16 bits and the width in the
    // lower: 768 and 1024 give 0x03000400.
    m_View = std::make_unique<CRenderView>(Vector3{0.0f, 0.0f, -10.0f}, Vector3{}, Vector3{0.0f, 1.0f, 0.0f}, false,
                                           0.785f, 1.33f, 0.1f, 100.0f, true, 0, 768u << 16 | 1024u);
    // Cleared just before rendering, so that calls made while loading types or building the scene
    // are not counted.
    m_BackEnd.record->Clear();
    m_Graphics->RenderView(m_View.get(), m_Scene.get(), true);
    // The queue is reached through the type, not through the scene, so a billboard left in it
    // could outlive this call and show up in the next one.
    EXPECT_TRUE(CWeatherBillboardType::GetWeatherQueue().empty());
    const std::vector<std::string>& lines = m_BackEnd.record->GetLines();
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test.
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& line)
                                             { return line.rfind("DrawIndexedPrimitive(", 0) == 0; }));
  }

  // Declared before the graphics, so it is constructed earlier and destroyed later than everything
  // that draws on it.
  RecordingBackEnd m_BackEnd;
  // The graphics are given this object's address, so it too has to outlive them.
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CTorGraphics> m_Graphics;
  std::unique_ptr<CScene> m_Scene;
  std::unique_ptr<CRenderView> m_View;
};
} // namespace

// At scale 1 the lower quad spans y 0.3 to 2.3 and the upper one 2 to 4. The step between them is
// 2 × 1 − 0.3 = 1.7, and they overlap by 0.3.
TEST_F(WeatherBillboardTest, TheUpperQuadStandsAboveTheLowerOneByTwiceTheScaleLessAnOverlap)
{
  CWeatherBillboardType* rain = Type("rain");
  ASSERT_NE(rain, nullptr);
  EXPECT_EQ(rain->GetTextureCount(), 2);
  EXPECT_FLOAT_EQ(rain->GetAnimation(), 2.5f);
  EXPECT_TRUE(rain->IsSimple());
  // 256 × 128 in four frames: a quarter of u, all of v, twice as wide as high.
  EXPECT_FLOAT_EQ(rain->GetFrameWidth(), 0.25f);
  const std::vector<SVertex> upper = Vertices(rain->GetUpperQuad());
  const std::vector<SVertex> lower = Vertices(rain->GetLowerQuad());
  ASSERT_EQ(upper.size(), 4u);
  ASSERT_EQ(lower.size(), 4u);
  // Vertices 0 and 1 are the lower and upper ends of the left edge, and vertex 3 lies on the right
  // edge.
  EXPECT_FLOAT_EQ(upper[0].y, 2.0f);
  EXPECT_FLOAT_EQ(upper[1].y, 4.0f);
  EXPECT_FLOAT_EQ(lower[0].y, 0.3f);
  EXPECT_FLOAT_EQ(lower[1].y, 2.3f);
  EXPECT_FLOAT_EQ(upper[0].x, -2.0f);
  EXPECT_FLOAT_EQ(upper[3].x, 2.0f);
  // One frame of four ends at u = 1 / 4. Since v runs downwards, the bottom vertex has v = 1.
  EXPECT_FLOAT_EQ(upper[3].u, 0.25f);
  EXPECT_FLOAT_EQ(upper[0].v, 1.0f);
  // Without textures no quads.
  EXPECT_EQ(Type("empty")->GetUpperQuad(), nullptr);
  EXPECT_EQ(Type("empty")->GetLowerQuad(), nullptr);
}

TEST_F(WeatherBillboardTest, TwoTexturesDrawBothLayersAndFromThreeTheLowerOnlyOffTheRestingFrame)
{
  EXPECT_EQ(Draw("rain"), 2u);
  // The resting frame of three textures shows the upper layer alone.
  EXPECT_EQ(Draw("storm"), 1u);
  // A type without quads makes no draw call, yet its billboard must still leave the queue, which
  // Draw checks.
  EXPECT_EQ(Draw("empty"), 0u);
}
