// Masked flags on the recording back end: the type's block and quad, the frame offset, the flag's cell of the
// atlas, the draw through the shared effect and the depth states it leaves.
#include "graphics/masked3dflag.h"

#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "graphics/torgraphics.h"
#include "scene/renderview.h"
#include "scene/scene.h"
#include "script/keywords.h"
#include "support/recordingbackend.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The fixture reads and loads three flag types: one with a frame count and a size, one with
// neither and one with a count of zero. One test reads the types' vertex buffers and frame offsets
// directly. The other makes a flag from the framed type, gives it a flag and a frame, and renders
// it first without a view and then with one. It then checks the recorded draw, the device's depth
// states and the value left in the shared effect.
class Masked3dFlagTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString data(KESTREL_DATA_DIR);
    VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
    m_Graphics = std::make_unique<CTorGraphics>(nullptr, &m_Settings);
    auto reader = MakeReader("objectTypes = {\n"
                             "Masked3dFlag = { name = \"framed\" noOfFrames = 4 size = { x = 2 y = 1 }\n"
                             "  textureFile1 = \"gfx/interface/sample_strip.tga\" textureFile2 = \"gfx/interface/sample_icon.tga\" }\n"
                             "Masked3dFlag = { name = \"plain\" }\n"
                             "Masked3dFlag = { name = \"no_frames\" noOfFrames = 0 }\n"
                             "}\n",
                             false, "interface/flags.gfx");
    m_Graphics->ReadFile(*reader);
    m_Graphics->LoadAllObjectTypes();
  }
  void TearDown() override
  {
    // Releases the graphics before the file system shuts down, and before the back end and
    // settings members go.
    m_Graphics.reset();
    VirtualFileSystem::Shutdown();
  }
  CMasked3dFlagType* Type(const char* name) const
  {
    // Null for an unknown name or a type of another kind; the callers use the result unchecked, so
    // their names must match the block in SetUp.
    return dynamic_cast<CMasked3dFlagType*>(m_Graphics->FindObjectType(name));
  }
  // Counts over the whole life of the back end. The flag test never clears the record, so its
  // count of 0 and later 1 together mean a single draw.
  size_t Calls(const std::string& start) const
  {
    const std::vector<std::string>& lines = m_BackEnd.record->GetLines();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&start](const std::string& line)
                                             { return line.rfind(start, 0) == 0; }));
  }

  RecordingBackEnd m_BackEnd;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CTorGraphics> m_Graphics;
};
} // namespace

TEST_F(Masked3dFlagTest, TheQuadAndTheFrameOffsetFollowTheBlock)
{
  struct SVertex
  {
    float x, y, u, v;
  };
  // Copies the quad's four corners out of its vertex buffer, 4 × 16 bytes. A missing quad or a
  // failed lock gives an empty list, which the size checks below catch before a corner is indexed.
  const auto corners = [](const CMasked3dFlagType* type)
  {
    std::vector<SVertex> vertices(4);
    void* data = nullptr;
    if (type->GetQuad() == nullptr || FAILED(type->GetQuad()->GetVertexBuffer()->Lock(0, 0, &data, D3DLOCK_READONLY)))
      return std::vector<SVertex>{};
    std::memcpy(vertices.data(), data, sizeof(SVertex) * 4);
    type->GetQuad()->GetVertexBuffer()->Unlock();
    return vertices;
  };
  // Without a size 4 × 3; with one, its halves round the origin.
  const std::vector<SVertex> plain = corners(Type("plain"));
  ASSERT_EQ(plain.size(), 4u);
  EXPECT_EQ(plain[0].x, -2.0f);
  EXPECT_EQ(plain[2].y, 1.5f);
  EXPECT_EQ(plain[0].v, 1.0f);
  // A size of 2 × 1 puts the corners at 1 and 0.5 from the origin.
  const std::vector<SVertex> framed = corners(Type("framed"));
  ASSERT_EQ(framed.size(), 4u);
  EXPECT_EQ(framed[1].x, 1.0f);
  EXPECT_EQ(framed[3].y, 0.5f);
  struct SCase
  {
    const char* type;
    int32_t frame;
    float width, start;
  };
  // No count: (1, frame); a count of 0 counts as 1.
  const SCase cases[] = {{"framed", 2, 0.25f, 0.5f}, {"plain", 3, 1.0f, 3.0f}, {"no_frames", 1, 1.0f, 1.0f}};
  // With 4 frames, one is 1 / 4 = 0.25 wide and frame 2 starts at 2 × 0.25 = 0.5. The frame is not
  // wrapped: frame 3 of the plain type starts at 3.0. These values are exact in binary, so the
  // floats can be compared for equality.
  for (const SCase& c : cases)
  {
    float width = 0.0f;
    float start = 0.0f;
    Type(c.type)->GetFrameOffset(c.frame, width, start);
    EXPECT_EQ(width, c.width) << c.type;
    EXPECT_EQ(start, c.start) << c.type;
  }
}

TEST_F(Masked3dFlagTest, AFlagDrawsThroughTheSharedEffectAndKeepsTheDepthStatesOfWhatFollows)
{
  // The base pointer owns the flag and the cast one only borrows it; it is released at the end of
  // the test, before TearDown drops the graphics.
  std::unique_ptr<C3dObject> object(Type("framed")->CreateInstance());
  auto* flag = dynamic_cast<CMasked3dFlag*>(object.get());
  ASSERT_NE(flag, nullptr);
  // Every ray picks it.
  EXPECT_EQ(flag->PickDistance(0.0f, 0.0f, nullptr, 0.0f, 0.0f, 1.0f, nullptr, false), 1000.0f);
  // The second number picks the atlas cell: the offset checked below is the one the map gives for
  // 3.
  flag->SetFlag(7, 3);
  // The grid's columns and rows, then the cell's top-left.
  const auto [columns, rows] = m_Graphics->GetFlagTextureMap().GetGridSize();
  const auto [u, v] = m_Graphics->GetFlagTextureMap().GetFlagUV(3, false);
  EXPECT_EQ(flag->GetFlagOffset()[0], static_cast<float>(columns));
  EXPECT_EQ(flag->GetFlagOffset()[1], static_cast<float>(rows));
  EXPECT_EQ(flag->GetFlagOffset()[2], u);
  EXPECT_EQ(flag->GetFlagOffset()[3], v);
  flag->SetFrame(2);

  // Without a view nothing is drawn.
  const Matrix4 world = Matrix4::Identity();
  flag->Render(m_Graphics.get(), m_Graphics->GetDevice(), &world, 0.0f, 0, 0);
  EXPECT_EQ(Calls("DrawIndexedPrimitive("), 0u);

  CScene scene;
  // The last argument packs the view's height into the upper 16 bits and its width into the lower.
  CRenderView view(Vector3{0.0f, 0.0f, -10.0f}, Vector3{}, Vector3{0.0f, 1.0f, 0.0f}, false, 0.785f, 1.33f, 0.1f,
                   100.0f, true, 0, 768u << 16 | 1024u);
  // Rendering an empty scene gives the graphics a view, which the flag's own Render then draws
  // with; the same call recorded no draw before this.
  m_Graphics->RenderView(&view, &scene, true);
  m_Graphics->GetDevice()->BeginScene();
  // Both states are switched on just before the draw, so finding them on afterwards shows that the
  // flag left them as they were.
  m_Graphics->GetDevice()->SetRenderState(D3DRS_ZENABLE, TRUE);
  m_Graphics->GetDevice()->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  flag->Render(m_Graphics.get(), m_Graphics->GetDevice(), &world, 0.0f, 0, 0);
  m_Graphics->GetDevice()->EndScene();
  EXPECT_EQ(Calls("DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2)"), 1u);
  // They start as FALSE, so a read that fills in nothing cannot pass for TRUE.
  DWORD zTest = FALSE;
  DWORD zWrite = FALSE;
  m_Graphics->GetDevice()->GetRenderState(D3DRS_ZENABLE, &zTest);
  m_Graphics->GetDevice()->GetRenderState(D3DRS_ZWRITEENABLE, &zWrite);
  EXPECT_EQ(zTest, static_cast<DWORD>(TRUE));
  EXPECT_EQ(zWrite, static_cast<DWORD>(TRUE));
  // The effect keeps the last vector set on it, so the draw's frame can be read afterwards: frame
  // 2 of 4 gives width 0.25 and start 0.5.
  ID3DXEffect* effect = m_Graphics->GetEffectHandler().FindLoaded(CString("Masked3dFlag"));
  ASSERT_NE(effect, nullptr);
  Vector4 frames;
  effect->GetVector(effect->GetParameterByName(nullptr, "FrameOffset"), &frames);
  EXPECT_EQ(frames.x, 0.25f);
  EXPECT_EQ(frames.y, 0.5f);
}
