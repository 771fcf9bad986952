// Shields on the recording back end: the masked sprite type's rectangle and mouse tests over a DXT3 mask and a
// frame, and what a shield shows.
#include "graphics/shield.h"

#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "gfx/texturehandler.h"
#include "graphics/torgraphics.h"
#include "imagewriter.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "support/recordingbackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Writes a small mask and frame as picture files, has the graphics object read a sprite definition
// from a script beside them, and checks the objects made from it. Each test starts from an empty
// folder and country database. The first three get their sprite type from MakeType, which needs
// the search path set and the pictures written. The last one makes its map shields directly and
// compares their vertices and the draw calls the back end recorded.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ShieldTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    // The process id keeps test processes running at the same time out of each other's folders.
    m_Folder = std::filesystem::path(testing::TempDir()) / ("shield_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(m_Folder);
    std::filesystem::create_directories(m_Folder);
    const CString folder(m_Folder.string());
    VirtualFileSystem::SetSearchPath(&folder, 1, nullptr, false, false);
    // The mask, 8 × 8 in DXT3: opaque at (5, 2), the high nibble of byte 4 of block (1, 0), and down its first
    // column from row 3; (4, 2), the low nibble beside it, is clear.
    SPicture mask(8, 8, 0x00FFFFFF);
    // DXT3 keeps 4 bits of alpha a pixel, so 2 bytes for each row of a 4 × 4 block. x = 5 is
    // column 1 of block 1, row 2 begins at byte 2 × 2 = 4, and an odd column takes the high
    // nibble.
    mask.At(5, 2) = 0xFFFFFFFF;
    for (uint32_t y = 3; y < 8; ++y)
      mask.At(0, y) = 0xFFFFFFFF;
    WriteFile(m_Folder / "mask.dds", WriteDDS(SDdsImage{D3DFMT_DXT3, D3DRTYPE_TEXTURE, {{mask}}}));
    // The frame, 12 × 12 (the mask 2 pixels in): opaque on its first three rows and columns only.
    SPicture frame(12, 12, 0x00000000);
    for (uint32_t y = 0; y < 12; ++y)
      for (uint32_t x = 0; x < 12; ++x)
        if (x < 3 || y < 3)
          frame.At(x, y) = 0xFF806020;
    WriteFile(m_Folder / "frame.tga", WriteTGA(frame, {32, false, false}));
    // The database is shared by the whole process: countries left by another test would shift the
    // indices expected below.
    CCountryDataBase::GetInstance()->Clear();
  }
  void TearDown() override
  {
    m_Graphics.reset();
    CCountryDataBase::GetInstance()->Clear();
    VirtualFileSystem::Shutdown();
    std::filesystem::remove_all(m_Folder);
  }
  // The graphics object with the masked type "shield" read from the text and loaded.
  CMaskedSpriteType& MakeType(const std::string& extra = "", const std::string& mask = "mask.dds")
  {
    // Every call replaces the graphics object, so a type returned by an earlier call must no
    // longer be used.
    m_Graphics = std::make_unique<CTorGraphics>(nullptr, &m_Settings);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the lexer looks for it.
    std::ofstream(m_Folder / "shield.gfx") << "spriteTypes = { maskedShieldType = { name = \"shield\" textureFile1 = "
                                              "\"frame.tga\" textureFile2 = \"" + mask + "\" " + extra + " } }\n";
    ScriptReader reader(new TextLexer("shield.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(reader);
    m_Graphics->LoadAllObjectTypes();
    auto* type = dynamic_cast<CMaskedSpriteType*>(m_Graphics->FindSpriteType("shield"));
    EXPECT_NE(type, nullptr);
    return *type;
  }

  RecordingBackEnd m_BackEnd;
  std::filesystem::path m_Folder;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CTorGraphics> m_Graphics;
};
} // namespace

TEST_F(ShieldTest, TheRectangleIsStrictAndTheMouseTestReadsTheMaskThenTheFrame)
{
  CMaskedSpriteType& type = MakeType();
  uint32_t width = 0;
  uint32_t height = 0;
  type.GetSize(width, height);
  EXPECT_EQ(width, 12u);
  EXPECT_EQ(height, 12u);
  struct SHit
  {
    uint16_t x, y;
    bool inside;
  };
  // With the corner at (100, 200) and a size of 12, inside means 100 < x < 112 and 200 < y < 212:
  // 101 and 111 are in, 100 and 112 out.
  for (const SHit& hit : {SHit{100, 105, false}, SHit{105, 200, false}, SHit{101, 201, true}, SHit{111, 211, true},
                          SHit{112, 205, false}, SHit{105, 212, false}})
    EXPECT_EQ(type.IsInside(hit.x, hit.y, 100, 200, 1.0f), hit.inside) << hit.x << ", " << hit.y;

  struct SPoint
  {
    int16_t x, y;
    bool transparent;
    const char* why;
  };
  // The mask sits (12 - 8) / 2 = 2 pixels in, so a point (x, y) reads texel (x - 2, y - 2): (7, 4)
  // reads (5, 2). Left of the mask x is held at column 0, so (1, 5) reads (0, 3). Where the mask
  // is clear or ends, the frame's alpha decides.
  const SPoint points[] = {
      {7, 4, false, "mask texel (5, 2): the high nibble of byte 4 of block (1, 0)"},
      {6, 4, true, "mask texel (4, 2) is clear and the frame too"},
      {1, 5, false, "left of the mask area: its first column, row 3"},
      {1, 3, false, "left of the mask area at a clear texel of its first column: the frame shows at (1, 3)"},
      {4, 2, false, "the mask is clear at (2, 0), the frame opaque at (4, 2)"},
      {10, 10, true, "mask texel (8, 8) lies beyond the mask"},
      {9, 9, true, "both clear"},
  };
  for (const SPoint& point : points)
    EXPECT_EQ(type.IsTransparent(point.x, point.y, 0), point.transparent) << point.why;
}

TEST_F(ShieldTest, AlwaysTransparentOrWithoutAMaskTheMouseTestAnswersAlone)
{
  // The mask is opaque at (7, 4), as the test above shows, so the answer comes from the script's
  // setting and not from the pictures.
  EXPECT_TRUE(MakeType("allwaystransparent = yes").IsTransparent(7, 4, 0));
  // No test writes none.dds, so the type has no mask. The frame is clear at (9, 9), yet the point
  // counts as solid: without a mask the frame's alpha is not asked either.
  CMaskedSpriteType& unmasked = MakeType("", "none.dds");
  EXPECT_EQ(unmasked.GetMaskTexture(), nullptr);
  EXPECT_FALSE(unmasked.IsTransparent(9, 9, 0)) << "the rectangle test decides";
}

TEST_F(ShieldTest, ANewShieldShowsSwedensFlagUntilItsOwnerSetsOneAndATextureIsShownWholeUntilTheNext)
{
  CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  countries.AddCountry("ABC");
  countries.AddCountry("SWE");
  CMaskedSpriteType& type = MakeType();
  std::unique_ptr<C2dObject> made(type.CreateSprite(nullptr));
  auto* shield = dynamic_cast<CShieldObject*>(made.get());
  ASSERT_NE(shield, nullptr);
  EXPECT_STREQ(shield->GetTag().GetTag(), "SWE");
  EXPECT_EQ(shield->GetTag().GetIndex(), 2);
  shield->SetFlag(1, false);
  EXPECT_STREQ(shield->GetTag().GetTag(), "ABC");
  EXPECT_FALSE(shield->IsOrganisation());

  const int32_t slot = m_Graphics->GetTextureHandler().Find("frame.tga");
  shield->SetTexture(slot);
  ASSERT_NE(shield->GetExplicitTexture(), nullptr);
  const Vector4 whole = shield->GetFlagCoords();
  EXPECT_EQ((std::vector<float>{whole.x, whole.y, whole.z, whole.w}), (std::vector<float>{1.0f, 1.0f, 0.0f, 0.0f}));
  // Setting a flag drops the explicit texture. Index 3 lies past the two countries but is kept as
  // given, because with true it stands for an organisation.
  shield->SetFlag(3, true);
  EXPECT_EQ(shield->GetExplicitTexture(), nullptr);
  EXPECT_TRUE(shield->IsOrganisation());
  EXPECT_EQ(shield->GetIndex(), 3);
  m_Graphics->GetTextureHandler().Release(slot);

  // A world without "SWE": the null country's cell.
  countries.Clear();
  countries.AddCountry("ABC");
  // The tag is looked up when the sprite is created: the same type made a shield of SWE above and
  // now makes one with the null tag.
  std::unique_ptr<C2dObject> plain(type.CreateSprite(nullptr));
  EXPECT_TRUE(dynamic_cast<CShieldObject&>(*plain).GetTag().IsNull());
}

TEST_F(ShieldTest, AMapShieldSamplesItsTagsCellInsetAndABillboardDrawsItsBackdropFirstWithTheRetreatCutIn)
{
  CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  countries.AddCountry("ABC");
  countries.AddCountry("DEF");
  countries.AddCountry("SWE");
  // Four slots: a grid of 2 × 2, DEF in the second cell of the first row.
  CFlagTextureMap atlas(93, 64);
  atlas.Load(countries, nullptr);
  m_Graphics = std::make_unique<CTorGraphics>(nullptr, &m_Settings);
  std::ofstream(m_Folder / "retreat.gfx")
      << "spriteTypes = { spriteType = { name = \"GFX_retreat_texture\" textureFile = \"frame.tga\" } }\n";
  ScriptReader reader(new TextLexer("retreat.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
  m_Graphics->ReadFile(reader);
  m_Graphics->LoadAllObjectTypes();

  CShield3dObject flat(m_Graphics.get(), &atlas, nullptr, false, 1.0f, 0.7f);
  // Unlike the 2D shield, a map shield starts with the null tag even though SWE exists.
  EXPECT_TRUE(flat.GetTag().IsNull());
  EXPECT_EQ(flat.GetRetreatTexture(), nullptr) << "only a billboard cuts the retreat in";
  CShield3dObject shield(m_Graphics.get(), &atlas, nullptr, true, 1.0f, 0.7f);
  ASSERT_NE(shield.GetRetreatTexture(), nullptr);
  shield.SetFlag(2);
  EXPECT_STREQ(shield.GetTag().GetTag(), "DEF");
  const auto& vertices = shield.GetVertices();
  const auto near = [](float value, float expected) { return std::abs(value - expected) < 1e-6f; };
  // Corners of the flag: (-w/2, -h/2) at the cell's bottom left, then up, across and down.
  struct SCorner
  {
    float x, y, u, v;
  };
  // The width 1.0 and height 0.7 are halved around the centre. DEF's cell spans u 0.5 to 1 and v 0
  // to 0.5, and 0.001 is taken off each side, giving 0.501 to 0.999 and 0.001 to 0.499. v grows
  // downwards, so the bottom corners have the larger v.
  const SCorner flag[4] = {{-0.5f, -0.35f, 0.501f, 0.499f}, {-0.5f, 0.35f, 0.501f, 0.001f},
                           {0.5f, 0.35f, 0.999f, 0.001f}, {0.5f, -0.35f, 0.999f, 0.499f}};
  for (size_t i = 0; i < 4; ++i)
  {
    EXPECT_TRUE(near(vertices[i].x, flag[i].x) && near(vertices[i].y, flag[i].y)) << i;
    EXPECT_TRUE(near(vertices[i].u0, flag[i].u) && near(vertices[i].v0, flag[i].v)) << i;
    // Vertices 4 to 7 are the backdrop, the flag's corners scaled by 1.12: 0.5 becomes 0.56.
    EXPECT_TRUE(near(vertices[4 + i].x, flag[i].x * 1.12f) && near(vertices[4 + i].y, flag[i].y * 1.12f)) << i;
    EXPECT_TRUE(near(vertices[4 + i].u0, vertices[4].u0) && near(vertices[4 + i].v0, vertices[4].v0))
        << "the backdrop samples one spot";
  }

  IDirect3DDevice9* device = m_Graphics->GetDevice();
  const Matrix4 world;
  // Clearing the record first leaves only the calls of this one rendering to compare.
  const auto drawn = [&](CShield3dObject& object, uint16_t frame)
  {
    m_BackEnd.record->Clear();
    object.SetFrame(frame);
    device->BeginScene();
    object.Render(m_Graphics.get(), device, &world, 0.0f, 0, 0);
    device->EndScene();
    return m_BackEnd.LinesStartingWith({"DrawIndexedPrimitiveUP", "SetRenderState(D3DRS_ALPHATESTENABLE"});
  };
  EXPECT_EQ(drawn(flat, 2), (std::vector<std::string>{"DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, D3DFMT_INDEX32, 28)"}));
  // A flat shield is one quad of 4 vertices and 2 triangles; the billboard's backdrop doubles both
  // in the same call. Only a billboard at a frame other than 0 switches the alpha test on here:
  // the flat shield was drawn with frame 2 and did not.
  EXPECT_EQ(drawn(shield, 0), (std::vector<std::string>{"DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 8, 4, D3DFMT_INDEX32, 28)"}));
  EXPECT_EQ(drawn(shield, 2), (std::vector<std::string>{"SetRenderState(D3DRS_ALPHATESTENABLE, 1)",
                                                        "DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 8, 4, D3DFMT_INDEX32, 28)"}));
}
