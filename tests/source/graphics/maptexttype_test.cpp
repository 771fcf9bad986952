// Map texts on the recording back end: the face height of a text, the shared text texture and the quad on the
// map, the depth states around the draw, and the texts made by type name.
#include "graphics/maptexttype.h"

#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "gfx/texturehandler.h"
#include "graphics/torgraphics.h"
#include "scene/strip.h"
#include "script/keywords.h"
#include "support/recordingbackend.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The fixture mounts the data folder, reads a one-entry block that defines the map text type
// "labels" and loads it, so a test starts with a type that can make texts at once. The tests make
// texts through that type or by its name. They check the results by reading textures, vertex
// buffers and object links back, and by counting or listing the device calls the back end
// recorded. The font height test needs none of this and runs without the fixture.
class MapTextTypeTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    // A failure here ends SetUp with m_Graphics still null; TearDown runs all the same, and its
    // reset accepts that.
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString data(KESTREL_DATA_DIR);
    VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
    m_Graphics = std::make_unique<CTorGraphics>(nullptr, &m_Settings);
    m_Graphics->ReadFile(*MakeReader("objectTypes = { mapTextType = { name = \"labels\" } }\n", false,
                                     "interface/labels.gfx"));
    m_Graphics->LoadAllObjectTypes();
  }
  void TearDown() override
  {
    // The graphics go while the file system is still up; the back end and the settings, being
    // members, outlive both.
    m_Graphics.reset();
    VirtualFileSystem::Shutdown();
  }
  // Null when the name is not found or belongs to a type of another kind, hence the null check in
  // the first test that uses it.
  CMapTextType* Type() const { return dynamic_cast<CMapTextType*>(m_Graphics->FindObjectType("labels")); }
  // Counts the recorded lines that begin with the given text; rfind from position 0 tests the
  // prefix alone. The record also holds the calls made during SetUp, so a test compares against an
  // earlier count or clears the record first.
  size_t Calls(const std::string& start) const
  {
    const std::vector<std::string>& lines = m_BackEnd.record->GetLines();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&start](const std::string& line)
                                             { return line.rfind(start, 0) == 0; }));
  }
  static Matrix4 At(float x, float z)
  {
    Matrix4 m = Matrix4::Identity();
    m.SetTranslation({x, 0.0f, z});
    return m;
  }

  // Declared first, so it is built before the graphics and destroyed after them.
  RecordingBackEnd m_BackEnd;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CTorGraphics> m_Graphics;
};
} // namespace

TEST(MapTextFontHeightTest, LongTextsShrinkOnceForEachLongWord)
{
  struct SCase
  {
    const char* text;
    int32_t width;
    int32_t height;
  };
  // The height without long words follows the width: 128 gives 25 and 512 gives 100, that is width
  // × 100 / 512. Each word above 12 characters then scales it by 100 / 102 in whole numbers, so
  // the fraction is dropped every time: 2500 / 102 is 24, and 2400 / 102 is 23. A null text counts
  // as one without long words.
  const SCase cases[] = {
      {"Berlin", 128, 25},
      {"Twelve chars", 128, 25},                 // 12 characters: never split
      {"Thirteen char", 128, 25},                // longer, but no word above 12
      {"Fourteenchars! at sea", 128, 24},        // one 14-character word: 25 × 100 / 102
      {"Konstantinopolis Dnipropetrovsk", 128, 23}, // two: 25 → 24 → 23
      {"Berlin", 512, 100},
      {nullptr, 128, 25},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(MapTextFontHeight(c.text, c.width), c.height) << (c.text != nullptr ? c.text : "null");
}

TEST_F(MapTextTypeTest, TextsOfTheSameWordsShareOneTextureOnAFlatQuad)
{
  ASSERT_NE(Type(), nullptr);
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  // Taken before the first text, so that textures created while the types were loaded do not
  // count.
  const size_t created = Calls("CreateTexture(");
  // The two Paris texts differ in place, colour and size, so their sharing a texture shows that
  // the words alone choose it. The pointers are locals and release their texts before TearDown
  // drops the graphics.
  std::unique_ptr<CMapText> first(Type()->CreateMapText(At(3.0f, 4.0f), CString("Paris"), 0xFFFFFFFFu, 2.0f));
  std::unique_ptr<CMapText> second(Type()->CreateMapText(At(-1.0f, 0.0f), CString("Paris"), 0xFF00FF00u, 1.0f));
  std::unique_ptr<CMapText> other(Type()->CreateMapText(At(0.0f, 0.0f), CString("Lyon"), 0xFFFFFFFFu, 1.0f));
  EXPECT_EQ(Calls("CreateTexture(128, 64, 1, 0"), 2u);
  EXPECT_EQ(Calls("CreateTexture(") - created, 2u) << "the second Paris renders nothing";
  const int32_t paris = textures.GetIndex(CString("Paris_MapText"));
  ASSERT_GE(paris, 0);
  EXPECT_GE(textures.GetIndex(CString("Lyon_MapText")), 0);
  uint32_t width = 0;
  uint32_t height = 0;
  textures.GetTextureSize(paris, width, height);
  EXPECT_EQ(width, 128u);
  EXPECT_EQ(height, 64u);

  // The text's texels in its colour on transparent black.
  auto* texture = static_cast<IDirect3DTexture9*>(textures.GetTexture(paris));
  ASSERT_NE(texture, nullptr);
  D3DLOCKED_RECT locked{};
  ASSERT_TRUE(SUCCEEDED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)));
  size_t covered = 0;
  bool cornersClear = true;
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 128; ++x)
    {
      // Rows are stepped by the pitch, which may be larger than the 128 × 4 bytes of a row's
      // texels.
      const uint32_t texel = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                                y * locked.Pitch + x * 4);
      // Adds one for a fully opaque white texel; partly covered edge texels are left out. White is
      // the first Paris's colour, and it still holds after the green one was made.
      covered += texel >> 24 == 0xFF && (texel & 0xFFFFFF) == 0xFFFFFF;
      // The four corner blocks of 8 × 8 texels, which the centred word must not reach.
      if ((x < 8 || x >= 120) && (y < 8 || y >= 56))
        cornersClear = cornersClear && texel == 0u;
    }
  texture->UnlockRect(0);
  EXPECT_GT(covered, 20u);
  EXPECT_TRUE(cornersClear);

  // Six vertices of two triangles in the XZ plane, 1.2 × size wide and 0.6 × size deep, facing up, the whole
  // texture over them, at the given matrix.
  const CStrip* quad = first->GetQuad();
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->GetVertexCount(), 6u);
  EXPECT_EQ(quad->GetFirstTexture(), paris);
  EXPECT_EQ(second->GetQuad()->GetFirstTexture(), paris);
  EXPECT_EQ(first->GetWorldMatrix().m[3][0], 3.0f);
  EXPECT_EQ(first->GetWorldMatrix().m[3][2], 4.0f);
  struct SVertex
  {
    float x, y, z, nx, ny, nz, u, v;
  };
  // The struct mirrors the buffer's layout of position, normal and texture coordinate, 8 floats or
  // 32 bytes. The copy of 6 × 32 bytes below is right only while the stride agrees.
  ASSERT_EQ(quad->GetStride(), sizeof(SVertex));
  std::vector<SVertex> vertices(6);
  void* data = nullptr;
  ASSERT_TRUE(SUCCEEDED(quad->GetVertexBuffer()->Lock(0, 0, &data, D3DLOCK_READONLY)));
  std::memcpy(vertices.data(), data, sizeof(SVertex) * 6);
  quad->GetVertexBuffer()->Unlock();
  // Starting from zero works because the quad lies round the origin. At size 2 it is 2.4 wide and
  // 1.2 deep, so it reaches 1.2 and 0.6 to either side.
  float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
  for (const SVertex& v : vertices)
  {
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.ny, 1.0f);
    EXPECT_EQ(v.u, v.x > 0.0f ? 1.0f : 0.0f);
    EXPECT_EQ(v.v, v.z > 0.0f ? 0.0f : 1.0f) << "the texture's top row away from the viewer";
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minZ = std::min(minZ, v.z);
    maxZ = std::max(maxZ, v.z);
  }
  EXPECT_FLOAT_EQ(minX, -1.2f);
  EXPECT_FLOAT_EQ(maxX, 1.2f);
  EXPECT_FLOAT_EQ(minZ, -0.6f);
  EXPECT_FLOAT_EQ(maxZ, 0.6f);

  // The texture stays registered when its texts are gone.
  first.reset();
  second.reset();
  EXPECT_NE(textures.FindLoaded(CString("Paris_MapText")), nullptr);
}

TEST_F(MapTextTypeTest, TheDrawSwitchesDepthOffAndRestoresWhatWasSet)
{
  std::unique_ptr<CMapText> text(Type()->CreateMapText(At(0.0f, 0.0f), CString("Rome"), 0xFFFFFFFFu, 1.0f));
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  // A depth test of mode 2 and writing off before the text: both come back as they were.
  device->SetRenderState(D3DRS_ZENABLE, 2);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  // Drops the two calls above from the record, so that the lines compared below come from Render
  // alone.
  m_BackEnd.record->Clear();
  const Matrix4 world = Matrix4::Identity();
  text->Render(m_Graphics.get(), device, &world, 0.0f, 0, 0);
  const std::vector<std::string> lines =
      m_BackEnd.LinesStartingWith({"SetRenderState(D3DRS_ZENABLE", "SetRenderState(D3DRS_ZWRITEENABLE", "DrawPrimitive("});
  // Fatal, since the checks below index all five lines.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].rfind("SetRenderState(D3DRS_ZENABLE, 0)", 0), 0u);
  EXPECT_EQ(lines[1].rfind("SetRenderState(D3DRS_ZWRITEENABLE, 0)", 0), 0u);
  EXPECT_EQ(lines[2].rfind("DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2)", 0), 0u);
  EXPECT_EQ(lines[3].rfind("SetRenderState(D3DRS_ZENABLE, 2)", 0), 0u);
  // The same call as the second line, because writing was off beforehand; only its place after the
  // draw marks it as the restore.
  EXPECT_EQ(lines[4].rfind("SetRenderState(D3DRS_ZWRITEENABLE, 0)", 0), 0u);
  // Asks the device too: a restore to plain TRUE would turn mode 2 into 1.
  DWORD zTest = 0;
  device->GetRenderState(D3DRS_ZENABLE, &zTest);
  EXPECT_EQ(zTest, static_cast<DWORD>(2));
}

TEST_F(MapTextTypeTest, TextsByTypeNameJoinTheirParentAndUnknownNamesMakeNone)
{
  const Matrix4 world = At(1.0f, 2.0f);
  EXPECT_EQ(CreateMapText(*m_Graphics, CString("no_such_type"), world, CString("Oslo"), 0xFFFFFFFFu, 1.0f, nullptr),
            nullptr);
  // A type of another kind is no map text type.
  m_Graphics->ReadFile(*MakeReader("objectTypes = { Masked3dFlag = { name = \"flag\" } }\n", false, "interface/f.gfx"));
  EXPECT_EQ(CreateMapText(*m_Graphics, CString("flag"), world, CString("Oslo"), 0xFFFFFFFFu, 1.0f, nullptr), nullptr);
  std::unique_ptr<CMapText> parent(Type()->CreateMapText(world, CString("Bergen"), 0xFFFFFFFFu, 1.0f));
  CMapText* child = CreateMapText(*m_Graphics, CString("labels"), world, CString("Oslo"), 0xFFFFFFFFu, 1.0f, parent.get());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetParent(), parent.get());
  EXPECT_EQ(parent->GetFirstChild(), child);
  EXPECT_EQ(child->GetTextureName(), CString("Oslo_MapText"));
  // The function returned a bare pointer, so the test deletes the child itself, while the parent
  // it is linked to still exists.
  delete child;
}
