// Drawing with a bitmap font on the recording back end: the screen-text cache (hits, eviction, what is never
// cached, the colour in the key, device loss), glyph quads laid out for a caller's buffer and the points of a
// line.
#include "kestrellib/scene/meshfixture.h"
#include "gfx/devicebase.h"
#include "recording/recordingdirect3d.h"
#include "scene/animatedmeshtype.h"
#include "scene/bitmapfont.h"
#include "scene/graphics.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr const char* CACHE_BUFFER = "CreateVertexBuffer(28800, ";
constexpr const char* FROM_MEMORY = "DrawPrimitiveUP(";
constexpr const char* FROM_BUFFER = "DrawPrimitive(";

class BitmapFontDrawTest : public MeshFixture
{
protected:
  void SetUp() override
  {
    MeshFixture::SetUp();
    ColorCodeTable::Reset();
    ScriptReader reader(new TextLexer("interface/fonts.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(reader);
    m_Font = dynamic_cast<CBitmapFont*>(m_Graphics->FindFont("ui_font"));
    ASSERT_NE(m_Font, nullptr);
    m_BackEnd.record->Clear();
  }
  void TearDown() override
  {
    ColorCodeTable::Reset();
    MeshFixture::TearDown();
  }
  void Draw(const std::string& text, int32_t x = 10, int32_t y = 10)
  {
    CPoint<int32_t> size;
    m_Font->DrawString(text.c_str(), 0, 0, x, y, 400, 0, 0, 0, size);
  }
  std::string Cached(int32_t entry) const
  {
    const CString* text = m_Font->GetCachedText(entry);
    return text != nullptr ? text->GetStdString() : std::string("(free)");
  }
  size_t Resources() const { return static_cast<CDeviceBase*>(Device())->GetResourceCount(); }

  CBitmapFont* m_Font = nullptr;
};
} // namespace

TEST_F(BitmapFontDrawTest, ATextDrawnAgainComesFromItsBufferAndEachColourKeepsItsOwn)
{
  Draw("Hello world");
  Draw("Hello world");
  EXPECT_EQ(Calls(CACHE_BUFFER), 1u);
  EXPECT_EQ(Calls(FROM_MEMORY), 1u);
  EXPECT_EQ(Calls(FROM_BUFFER), 1u);
  EXPECT_EQ(Calls("SetStreamSource(0, #"), 1u);

  // The same text in another colour, at another place or with another extra key is another entry.
  m_Font->SetColor(CColor(1.0f, 0.0f, 0.0f, 1.0f));
  Draw("Hello world");
  m_Font->ResetColor();
  Draw("Hello world", 11, 10);
  CPoint<int32_t> size;
  m_Font->DrawString("Hello world", 0, 0, 10, 10, 400, 7, 0, 0, size);
  EXPECT_EQ(Calls(FROM_MEMORY), 4u);
  EXPECT_EQ(Calls(CACHE_BUFFER), 4u);
  EXPECT_EQ(size.x, 1280);
  EXPECT_EQ(size.y, 1024);

  // Both colours are drawn from their own buffers from then on.
  Draw("Hello world");
  m_Font->SetColor(CColor(1.0f, 0.0f, 0.0f, 1.0f));
  Draw("Hello world");
  EXPECT_EQ(Calls(FROM_MEMORY), 4u);
  EXPECT_EQ(Calls(FROM_BUFFER), 3u);
}

TEST_F(BitmapFontDrawTest, FortyOneTextsEvictTheLastEntryAndAHitMovesToTheFront)
{
  for (int i = 0; i <= 40; ++i)
    Draw("text " + std::to_string(i));
  EXPECT_EQ(Calls(CACHE_BUFFER), 40u) << "the 41st text reuses entry 39's buffer";
  EXPECT_EQ(Cached(0), "text 0");
  EXPECT_EQ(Cached(17), "text 17");
  EXPECT_EQ(Cached(38), "text 38");
  EXPECT_EQ(Cached(39), "text 40");

  Draw("text 17");
  EXPECT_EQ(Calls(FROM_BUFFER), 1u);
  EXPECT_EQ(Cached(0), "text 17");
  EXPECT_EQ(Cached(17), "text 0");

  // The evicted text is laid out again and takes entry 39 in its turn.
  Draw("text 39");
  EXPECT_EQ(Calls(FROM_MEMORY), 42u);
  EXPECT_EQ(Cached(39), "text 39");
  EXPECT_EQ(Calls(CACHE_BUFFER), 40u);
}

TEST_F(BitmapFontDrawTest, WhatIsNeverCached)
{
  struct SCase
  {
    std::string text;
    size_t drawsFromMemory;
    bool cached;
  };
  const std::vector<SCase> cases = {
      {"@GER flag", 1, false},
      // 194 glyphs are drawn as one batch; a text that needs a batch is never cached.
      {std::string(194, 'x'), 1, false},
      {std::string(200, 'y'), 2, false},
      {std::string(193, 'z'), 1, true},
      // Short blank texts draw nothing at all; a text of three blanks has no glyph to draw.
      {"  ", 0, false},
      {"   ", 0, false},
  };
  for (const SCase& test : cases)
  {
    SCOPED_TRACE(test.text.substr(0, 12));
    m_BackEnd.record->Clear();
    Draw(test.text);
    EXPECT_EQ(Calls(FROM_MEMORY), test.drawsFromMemory);
    EXPECT_EQ(Cached(0) == test.text, test.cached);
  }
}

TEST_F(BitmapFontDrawTest, AfterADeviceResetTextsAreDrawnAgainWithAsManyBuffers)
{
  GetGraphicsHooks().sleep = [](uint32_t) {};
  Draw("first");
  Draw("second");
  Draw("third");
  const size_t drawn = Resources();
  Device()->EndScene();

  auto& device = *static_cast<CRecordingDevice*>(Device());
  device.SimulateLoss();
  EXPECT_FALSE(m_Graphics->CheckDevice());
  device.AllowReset();
  EXPECT_FALSE(m_Graphics->CheckDevice());
  // The reset succeeds only with every default-pool buffer released.
  EXPECT_TRUE(m_Graphics->IsDeviceAvailable());
  EXPECT_EQ(Cached(0), "(free)");
  EXPECT_EQ(Resources(), drawn - 3);

  Device()->BeginScene();
  m_BackEnd.record->Clear();
  Draw("first");
  Draw("second");
  Draw("third");
  Draw("third");
  EXPECT_EQ(Calls(CACHE_BUFFER), 3u);
  EXPECT_EQ(Calls(FROM_BUFFER), 1u);
  EXPECT_EQ(Resources(), drawn);
  GetGraphicsHooks() = {};
}

TEST_F(BitmapFontDrawTest, AFontWithoutItsPageDrawsNothing)
{
  // The sample font's glyphs, without their page.
  std::ifstream description(std::string(KESTREL_DATA_DIR) + "/gfx/fonts/kestrel_ui_14.fnt", std::ios::binary);
  Put("gfx/fonts/kestrel_pageless.fnt", std::string(std::istreambuf_iterator<char>(description), {}));
  auto reader = MakeReader("bitmapfonts = { bitmapfont = { name = \"lost\" fontName = \"kestrel_pageless\" } }", false,
                           "interface/test.gfx");
  m_Graphics->ReadFile(*reader);
  auto* lost = dynamic_cast<CBitmapFont*>(m_Graphics->FindFont("lost"));
  ASSERT_NE(lost, nullptr);
  ASSERT_NE(lost->GetGlyph('H'), nullptr);
  m_BackEnd.record->Clear();
  CPoint<int32_t> size;
  lost->DrawString("Hello world", 0, 0, 10, 10, 400, 0, 0, 0, size);
  lost->DrawText3d("Hello", 2, 0.0f, Vector3{}, Vector3{0, 1, 0}, Vector3{1, 0, 0}, 1.0f, 1.0f, 0, 0);
  EXPECT_EQ(m_BackEnd.record->GetCount(), 0u);
}

TEST_F(BitmapFontDrawTest, LabelGlyphsAreCentredLineByLine)
{
  // Every glyph of the sample font advances 12; the line height is 18.
  const int32_t line = m_Font->GetLineHeight();
  const BitmapGlyph* a = m_Font->GetGlyph('A');
  ASSERT_NE(a, nullptr);
  struct SVertex
  {
    float x, y, z, u, v;
  };
  std::vector<SVertex> vertices(64);
  const Vector3 origin{100.0f, 0.0f, 50.0f};
  const Vector3 up{0.0f, 1.0f, 0.0f};
  const Vector3 right{1.0f, 0.0f, 0.0f};
  // "AA " on its line, then "A A": the wrap width holds one word, and the last word never moves.
  const int32_t written = m_Font->LayoutText(vertices.data(), static_cast<int32_t>(vertices.size()), "AA A A", origin,
                                             up, right, 20.0f, 30.0f);
  ASSERT_EQ(written, 24);
  // At scale 20 a font pixel is one unit. Both lines are 36 wide (the first with its blank): they start at -18.
  const float left = 100.0f + static_cast<float>(-(36 / 2) + a->xOffset);
  EXPECT_FLOAT_EQ(vertices[0].x, left);
  EXPECT_FLOAT_EQ(vertices[2].y, static_cast<float>(2 * line - a->yOffset));
  EXPECT_FLOAT_EQ(vertices[0].y, static_cast<float>(2 * line - a->yOffset - a->height));
  EXPECT_FLOAT_EQ(vertices[0].z, 50.0f);
  EXPECT_FLOAT_EQ(vertices[0].u, static_cast<float>(a->x) / 256.0f);
  EXPECT_FLOAT_EQ(vertices[0].v, static_cast<float>(a->y + a->height) / 128.0f);
  EXPECT_FLOAT_EQ(vertices[6].x, left + 12.0f);
  // The second line is one line lower and starts again at the left of its own width.
  EXPECT_FLOAT_EQ(vertices[12].x, left);
  EXPECT_FLOAT_EQ(vertices[14].y, static_cast<float>(line - a->yOffset));
  EXPECT_FLOAT_EQ(vertices[18].x, left + 24.0f);

  // The caller's buffer bounds what is written; an empty text writes nothing.
  EXPECT_EQ(m_Font->LayoutText(vertices.data(), 8, "AAAA", origin, up, right, 1.0f, 320.0f), 6);
  EXPECT_EQ(m_Font->LayoutText(vertices.data(), 64, "", origin, up, right, 1.0f, 320.0f), 0);
}

TEST(BitmapFontLine, ThePointsOfALine)
{
  using Points = std::vector<CPoint<int32_t>>;
  struct SCase
  {
    int32_t x0, y0, x1, y1, capacity;
    Points points;
  };
  const std::vector<SCase> cases = {
      {0, 0, 3, 1, 10, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      // Drawn from the end with the smaller x, and steep lines step along y.
      {3, 1, 0, 0, 10, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {0, 0, 1, 3, 10, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {0, 2, 2, 0, 10, {{0, 2}, {1, 1}, {2, 0}}},
      // Heights stop at 2159; the capacity stops the points.
      {0, 2158, 3, 2161, 10, {{0, 2158}, {1, 2158}, {2, 2159}, {3, 2159}}},
      {0, 0, 9, 0, 3, {{0, 0}, {1, 0}, {2, 0}}},
      {5, 5, 5, 5, 10, {{5, 5}}},
  };
  for (const SCase& test : cases)
  {
    Points points(static_cast<size_t>(test.capacity));
    const int32_t count = CBitmapFont::RasterizeLine(test.x0, test.y0, test.x1, test.y1, points.data(), test.capacity);
    points.resize(static_cast<size_t>(count));
    EXPECT_EQ(points, test.points) << test.x0 << "," << test.y0 << " to " << test.x1 << "," << test.y1;
  }
}

TEST_F(BitmapFontDrawTest, TextTexturesAreSizedToTheirBoxOrTheirText)
{
  struct SCase
  {
    const char* text;
    int32_t boxWidth, boxHeight;
    bool fixed;
    int32_t frames;
    CPoint<int32_t> content, texture;
  };
  // Every glyph advances 12; lines are 18 high; the border is (2, 3).
  const std::vector<SCase> cases = {
      // A strip of four frames: each frame the box less one border.
      {"Go", 40, 0, true, 4, {(40 - 2) * 4, 18 + 6}, {256, 32}},
      // Width and height both given fix the box whatever the flag says.
      {"Go", 100, 30, false, 1, {98, 27}, {128, 32}},
      // A free box fits the widest line; a box width of 0 wraps at 320.
      {"Go far", 0, 0, false, 1, {72 + 4, 18 + 6}, {128, 32}},
      // Two words and their blanks fit 320; the third starts a line.
      {"aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa", 0, 0, false, 1, {264 + 4, 36 + 6}, {512, 64}},
  };
  for (const SCase& test : cases)
  {
    SCOPED_TRACE(test.text);
    CPoint<int32_t> textureSize;
    CPoint<int32_t> content;
    IDirect3DTexture9* texture = m_Font->RenderTextTexture(nullptr, textureSize, content, test.text, -1, test.boxWidth,
                                                           test.boxHeight, CPoint<int32_t>(2, 3), 0, test.fixed,
                                                           test.frames, 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(content, test.content);
    EXPECT_EQ(textureSize, test.texture);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
    EXPECT_EQ(CPoint<int32_t>(static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height)), test.texture);
    texture->Release();
  }
}

TEST_F(BitmapFontDrawTest, ATextTextureIsReusedWhenItFitsAndTheTargetComesBack)
{
  const size_t before = Resources();
  CPoint<int32_t> size;
  CPoint<int32_t> content;
  IDirect3DTexture9* texture =
      m_Font->RenderTextTexture(nullptr, size, content, "Go", -1, 40, 20, CPoint<int32_t>(0, 0), 2, true, 1, 0);
  ASSERT_NE(texture, nullptr);
  // Drawn into the texture's level, without depth, then back to the target of before with the device's own.
  const std::vector<std::string> targets = m_BackEnd.LinesStartingWith({"SetRenderTarget(", "SetDepthStencilSurface("});
  ASSERT_EQ(targets.size(), 4u);
  EXPECT_EQ(targets[0], "SetDepthStencilSurface(null)");
  EXPECT_EQ(targets[1].rfind("SetRenderTarget(0, level 0 of #", 0), 0u) << targets[1];
  EXPECT_EQ(targets[2].rfind("SetRenderTarget(0, #", 0), 0u) << targets[2];
  EXPECT_EQ(targets[3].rfind("SetDepthStencilSurface(#", 0), 0u) << targets[3];
  EXPECT_EQ(Calls("CreateTexture("), 1u);
  // Two glyphs, each one strip of the glyph quad.
  EXPECT_EQ(Calls("DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2)"), 2u);

  // Another text of the same size reuses it; a larger one needs another.
  EXPECT_EQ(m_Font->RenderTextTexture(texture, size, content, "No", -1, 40, 20, CPoint<int32_t>(0, 0), 2, true, 1, 0),
            texture);
  EXPECT_EQ(Calls("CreateTexture("), 1u);
  texture = m_Font->RenderTextTexture(texture, size, content, "No", -1, 80, 20, CPoint<int32_t>(0, 0), 2, true, 1, 0);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(Calls("CreateTexture("), 2u);
  // Nothing to draw: the texture goes back and nothing comes.
  EXPECT_EQ(m_Font->RenderTextTexture(texture, size, content, "", -1, 80, 20, CPoint<int32_t>(0, 0), 2, true, 1, 0),
            nullptr);
  // What stays is the font's glyph quad.
  EXPECT_EQ(Resources(), before + 1);
}

// A model's text: the font's, in a fixed box of the text material's size, so it fills the material as laid out.
TEST_F(BitmapFontDrawTest, AModelsTextIsDrawnInABoxOfItsTextMaterialsSize)
{
  CFontMeshTextRenderer renderer(m_Font);
  IDirect3DBaseTexture9* texture = renderer.RenderText("Go", 100, 20);
  auto* drawn = dynamic_cast<IDirect3DTexture9*>(texture);
  ASSERT_NE(drawn, nullptr);
  D3DSURFACE_DESC desc{};
  ASSERT_EQ(drawn->GetLevelDesc(0, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 128u);
  EXPECT_EQ(desc.Height, 32u);
  EXPECT_EQ(Calls("DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2)"), 2u) << "two glyphs";
  texture->Release();
  EXPECT_EQ(renderer.RenderText("", 100, 20), nullptr);
  EXPECT_EQ(CFontMeshTextRenderer(nullptr).RenderText("Go", 100, 20), nullptr);
}

TEST_F(BitmapFontDrawTest, TheGlyphQuadIsMadeAgainAfterAReset)
{
  GetGraphicsHooks().sleep = [](uint32_t) {};
  CPoint<int32_t> size;
  CPoint<int32_t> content;
  IDirect3DTexture9* texture =
      m_Font->RenderTextTexture(nullptr, size, content, "Go", -1, 40, 20, CPoint<int32_t>(0, 0), 0, true, 1, 0);
  ASSERT_NE(texture, nullptr);
  // The caller's text texture is a default-pool resource of its own: it goes before the reset.
  texture->Release();
  Device()->EndScene();
  auto& device = *static_cast<CRecordingDevice*>(Device());
  device.SimulateLoss();
  m_Graphics->CheckDevice();
  device.AllowReset();
  m_BackEnd.record->Clear();
  m_Graphics->CheckDevice();
  EXPECT_TRUE(m_Graphics->IsDeviceAvailable());
  EXPECT_EQ(Calls("CreateVertexBuffer(80, "), 1u);
  Device()->BeginScene();
  texture = m_Font->RenderTextTexture(nullptr, size, content, "Go", -1, 40, 20, CPoint<int32_t>(0, 0), 0, true, 1, 0);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(Calls("CreateVertexBuffer(80, "), 1u);
  texture->Release();
  GetGraphicsHooks() = {};
}

TEST(BitmapFontBackground, NineCellsKeepTheCornersUnscaled)
{
  // Content 100 × 40 in a texture 64 high; an image of 20 × 10 in a texture of 32 × 16; border (4, 3).
  const std::array<STexturedVertex, 54> mesh = CBitmapFont::BuildBackgroundMesh(
      CPoint<int32_t>(100, 40), CPoint<int32_t>(4, 3), 64, CPoint<int32_t>(20, 10), CPoint<int32_t>(32, 16));
  // The top-left cell: (0, 61) to (4, 64), texels (0, 0) to (4/32, 3/16).
  EXPECT_FLOAT_EQ(mesh[0].x, -0.5f);
  EXPECT_FLOAT_EQ(mesh[0].y, 61.0f - 0.5f);
  EXPECT_FLOAT_EQ(mesh[1].x, 4.0f - 0.5f);
  EXPECT_FLOAT_EQ(mesh[2].y, 64.0f - 0.5f);
  EXPECT_FLOAT_EQ(mesh[1].u, 4.0f / 32.0f);
  EXPECT_FLOAT_EQ(mesh[0].v, 3.0f / 16.0f);
  EXPECT_FLOAT_EQ(mesh[0].z, 0.5f);
  // The bottom-right cell ends at the content's width less 2 and its height (plus 2) above the bottom, on the
  // image's far corner.
  const STexturedVertex& last = mesh[52];
  EXPECT_FLOAT_EQ(last.x, 98.0f - 0.5f);
  EXPECT_FLOAT_EQ(last.y, 64.0f - 40.0f + 2.0f - 0.5f);
  EXPECT_FLOAT_EQ(last.u, 20.0f / 32.0f);
  EXPECT_FLOAT_EQ(last.v, 10.0f / 16.0f);
}
