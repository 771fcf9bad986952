// Text drawn with the sample bitmap font on the OpenGL back end: a wrapped paragraph in its three alignments
// with colour codes, a label in 3D space, and a glyph whose rectangle reaches past its page.
#include "gl/gldevice.h"

#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "scene/2dobject.h"
#include "scene/bitmapfont.h"
#include "scene/graphics.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// A 2D object that draws through the font when the 2D pass reaches it.
class CTextDrawer : public C2dObject
{
public:
  // The screen size is packed into one number, height in the upper 16 bits and width in the lower,
  // as AddText shows. The draw function runs later, during the 2D pass, so whatever it captures
  // must live until then.
  CTextDrawer(uint32_t packedScreen, std::function<void()> draw) : C2dObject(packedScreen), m_Draw(std::move(draw))
  {
    Show();
  }
  void Render(CGraphics*, IDirect3DDevice9*, const Matrix4*, float, uint16_t, int32_t) override { m_Draw(); }

private:
  std::function<void()> m_Draw;
};

// A texture drawn 1:1 at a top-left pixel, as a sprite shows a text texture.
class CTexturePicture : public C2dObject
{
public:
  // The texture is kept as a plain pointer with no reference added, so the caller must hold it
  // until the picture is detached.
  CTexturePicture(uint32_t packedScreen, IDirect3DTexture9* texture, int32_t x, int32_t y, CPoint<int32_t> size)
      : C2dObject(packedScreen), m_Texture(texture), m_X(x), m_Y(y), m_Size(size)
  {
    Show();
  }
  void Render(CGraphics*, IDirect3DDevice9* device, const Matrix4*, float, uint16_t, int32_t) override
  {
    // The 2D layer has its origin at the centre of the 1024 × 768 screen and y pointing up. Pixel
    // (16, 16) becomes (-496, 368), and the offsets hold only for that screen size.
    const float left = static_cast<float>(m_X - 512);
    const float top = static_cast<float>(384 - m_Y);
    const float right = left + static_cast<float>(m_Size.x);
    const float bottom = top - static_cast<float>(m_Size.y);
    // Strip order from the bottom up: v is 1 at the bottom corners and 0 at the top ones, so the
    // texture's first row ends up on top.
    const STexturedVertex quad[4] = {{left, bottom, 1.0f, 0.0f, 1.0f},
                                     {right, bottom, 1.0f, 1.0f, 1.0f},
                                     {left, top, 1.0f, 0.0f, 0.0f},
                                     {right, top, 1.0f, 1.0f, 0.0f}};
    device->SetTexture(0, m_Texture);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(STexturedVertex));
  }

private:
  IDirect3DTexture9* m_Texture;
  int32_t m_X;
  int32_t m_Y;
  CPoint<int32_t> m_Size;
};

class GLFontTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A fatal failure inside the helper returns only from the helper. The wrapper makes SetUp stop
    // as well.
    ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(m_Platform));
    // The process number keeps test runs that share a temporary directory from deleting each
    // other's files.
    m_Folder = std::filesystem::path(testing::TempDir()) / ("glfont_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(m_Folder);
    std::filesystem::create_directories(m_Folder / "gfx" / "fonts");
    // The test's own folder stands beside the sample data in the search path, so that fonts
    // written by a test can be loaded by name.
    const CString folders[2] = {CString(m_Folder.string()), CString(KESTREL_DATA_DIR)};
    VirtualFileSystem::SetSearchPath(folders, 2, nullptr, false, false);
    // The colour codes are kept outside the fixture, so they are reset here and again in TearDown
    // to keep one test's codes from reaching the next.
    ColorCodeTable::Reset();
    m_Settings.SetFullScreen(true);
    m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
    ScriptReader reader(new TextLexer("interface/fonts.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(reader);
    // The cast gives null both for a missing font and for one of another type, and the check below
    // catches either.
    m_Font = dynamic_cast<CBitmapFont*>(m_Graphics->FindFont("ui_font"));
    ASSERT_NE(m_Font, nullptr);
  }
  void TearDown() override
  {
    // The drawers hang on the 2D root that belongs to m_Graphics, so they are deleted while it
    // still exists.
    for (CTextDrawer* drawer : m_Drawers)
      delete drawer;
    m_Graphics.reset();
    ColorCodeTable::Reset();
    SetDirect3DFactory({});
    VirtualFileSystem::Shutdown();
    std::filesystem::remove_all(m_Folder);
  }
  // Wraps a function in a drawer and attaches it to the 2D root. Nothing is drawn until the layer
  // is rendered. The fixture owns the drawer through m_Drawers and deletes it in TearDown.
  void AddText(std::function<void()> draw)
  {
    m_Drawers.push_back(new CTextDrawer(static_cast<uint32_t>(768) << 16 | 1024, std::move(draw)));
    m_Drawers.back()->AttachTo(m_Graphics->GetRoot2d());
  }

  std::shared_ptr<CEGLPlatform> m_Platform;
  std::filesystem::path m_Folder;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CGraphics> m_Graphics;
  CBitmapFont* m_Font = nullptr;
  std::vector<CTextDrawer*> m_Drawers;
};
} // namespace

TEST_F(GLFontTest, AParagraphWrappedLeftCentredAndRightWithColourCodes)
{
  // A hex escape takes every hex digit that follows it. The code letters used here, Y and R, are
  // none, but a letter from A to F would need the string split after \xA7.
  const std::string paragraph = "\xA7YKestrel\xA7! draws this paragraph in a box of three hundred pixels; "
                                "its words wrap at the blanks \xA7Rand the end is red.";
  // The paragraph and the alignment are captured by value, since the function runs after the loop
  // has moved on.
  for (int32_t alignment : {0, 2, 1})
    AddText([this, paragraph, alignment] {
      CPoint<int32_t> size;
      // With a width of 300 the boxes span 16 to 316, 350 to 650 and 690 to 990, so they do not
      // overlap and all fit in the 1024 columns that are read.
      const int32_t x = alignment == 0 ? 16 : alignment == 2 ? 350 : 690;
      m_Font->DrawString(paragraph.c_str(), alignment, 0, x, 16, 300, 0, 0, 0, size);
      // Drawn twice: the second comes from the cache and covers the first exactly.
      m_Font->DrawString(paragraph.c_str(), alignment, 0, x, 16, 300, 0, 0, 0, size);
    });
  const SImage image = Draw2dLayerCorner(*m_Graphics, 1024, 128);
  ExpectGoldenImage("gfx/fonts/paragraph.png", image);
}

// Renders text into a texture of four frames over a background image, checks the two sizes handed
// back, then shows the texture as a picture.
TEST_F(GLFontTest, ATextTextureOfAFourFrameStripOnItsBackground)
{
  const int32_t background = m_Graphics->GetTextureHandler().Find("gfx/interface/sample_window_bg.tga");
  ASSERT_GE(background, 0);
  uint32_t width = 0;
  uint32_t height = 0;
  m_Graphics->GetTextureHandler().GetTextureSize(background, width, height);
  const CPoint<int32_t> imageSize(static_cast<int32_t>(width), static_cast<int32_t>(height));
  CPoint<int32_t> textureSize;
  // Goes in as the size of the background image and comes back as the size of the finished
  // content.
  CPoint<int32_t> content = imageSize;
  // Each frame's copy of the centred text moves one box width to the right.
  IDirect3DTexture9* texture =
      m_Font->RenderTextTexture(nullptr, textureSize, content, "\xA7YStrip\xA7! 4", background, 96, 28,
                                CPoint<int32_t>(4, 3), 2, true, 4, 0);
  ASSERT_NE(texture, nullptr);
  // The content is (96 - 4) × 4 = 368 wide and 28 - 3 = 25 high. The texture has the next powers
  // of two, 512 and 32.
  EXPECT_EQ(textureSize, CPoint<int32_t>(512, 32));
  EXPECT_EQ(content, CPoint<int32_t>((96 - 4) * 4, 28 - 3));
  CTexturePicture picture(static_cast<uint32_t>(768) << 16 | 1024, texture, 16, 16, textureSize);
  picture.AttachTo(m_Graphics->GetRoot2d());
  // The picture starts at 16, so it ends at column 528 and row 48, inside the corner that is read.
  const SImage image = Draw2dLayerCorner(*m_Graphics, 544, 64);
  // The picture is detached before the texture it points to is released and before it leaves scope
  // itself.
  picture.Detach();
  texture->Release();
  m_Graphics->GetTextureHandler().Release(background);
  ExpectGoldenImage("gfx/fonts/strip.png", image);
}

// In a text texture "\xA7[n]" colours what follows with the decimal ARGB number n until "\xA7!" returns to the
// font's colour; the code itself draws nothing.
TEST_F(GLFontTest, ANumberedColourCodeColoursATextTexture)
{
  // Renders one text into a texture with no background image and returns the pixels it gives on
  // screen. A missing texture is reported and yields an empty image, so the caller goes on.
  auto draw = [this](const char* text) {
    CPoint<int32_t> textureSize;
    CPoint<int32_t> content;
    IDirect3DTexture9* texture = m_Font->RenderTextTexture(nullptr, textureSize, content, text, -1, 200, 24,
                                                           CPoint<int32_t>(2, 2), 0, true, 1, 0);
    EXPECT_NE(texture, nullptr);
    if (texture == nullptr)
      return SImage();
    CTexturePicture picture(static_cast<uint32_t>(768) << 16 | 1024, texture, 0, 0, textureSize);
    picture.AttachTo(m_Graphics->GetRoot2d());
    const SImage image = Draw2dLayerCorner(*m_Graphics, 200, 24);
    picture.Detach();
    texture->Release();
    return image;
  };
  // Pixels that are mostly green, and those that are bright in all three colours.
  auto count = [](const SImage& image, size_t& green, size_t& white) {
    green = white = 0;
    for (uint32_t pixel : image.pixels)
    {
      const uint32_t r = pixel >> 16 & 0xFF;
      const uint32_t g = pixel >> 8 & 0xFF;
      const uint32_t b = pixel & 0xFF;
      green += g > 150 && r < 80 && b < 80 ? 1 : 0;
      white += r > 150 && g > 150 && b > 150 ? 1 : 0;
    }
  };
  size_t green = 0;
  size_t white = 0;
  const SImage plain = draw("MMMM WWWW");
  count(plain, green, white);
  EXPECT_EQ(green, 0u);
  const size_t allWhite = white;
  // A floor for the plain count, without which the quarter and three-quarter limits below would
  // mean little.
  EXPECT_GT(allWhite, 40u);
  // 4278255360 is 0xFF00FF00.
  const SImage coloured = draw("\xA7[4278255360]MMMM\xA7! WWWW");
  count(coloured, green, white);
  EXPECT_GT(green, allWhite / 4) << "the first word is green";
  EXPECT_GT(white, allWhite / 4) << "the second is white again";
  // If the code had no effect, both words would be white and the count would stay near the full
  // number.
  EXPECT_LT(white, allWhite * 3 / 4);
  SImage difference;
  // The colour is switched on and straight off again before the first letter, so the picture must
  // equal the plain one in colour and position.
  EXPECT_EQ(CountDifferentPixels(draw("\xA7[4278255360]\xA7!MMMM WWWW"), plain, 2, difference), 0u)
      << "the codes take no room";
}

// Draws directly on the device in a scene of its own, without the 2D layer, so the test sets
// viewport and transforms itself.
TEST_F(GLFontTest, ALabelInThreeDimensions)
{
  constexpr uint32_t WIDTH = 256;
  constexpr uint32_t HEIGHT = 128;
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  D3DVIEWPORT9 viewport{0, 0, WIDTH, HEIGHT, 0.0f, 1.0f};
  device->SetViewport(&viewport);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
  const Vector3 eye{0.0f, 2.0f, -8.0f};
  const Vector3 at{0.0f, 0.0f, 0.0f};
  const Vector3 up{0.0f, 1.0f, 0.0f};
  Matrix4 view;
  Matrix4 projection;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  // The field of view is 45 degrees, and the aspect ratio of 2 matches the 256 × 128 viewport, so
  // letters are not stretched.
  D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 4.0f, 2.0f, 0.1f, 100.0f);
  const Matrix4 world = Matrix4::Identity();
  device->SetTransform(D3DTS_WORLD, &world);
  device->SetTransform(D3DTS_VIEW, &view);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  // A label leaning back, centred on the origin, its second word in a colour code, three quarters opaque.
  const Vector3 labelUp{0.0f, 0.8f, 0.6f};
  const Vector3 right{1.0f, 0.0f, 0.0f};
  m_Font->DrawText3d("Kestrel \xA7Glabel", 2, 0.0f, at, labelUp, right, 1.0f, 0.75f, 0, 9);
  device->EndScene();
  const SImage image = ReadBackBufferCorner(device, WIDTH, HEIGHT);
  ExpectGoldenImage("gfx/fonts/label3d.png", image);
}

TEST_F(GLFontTest, AGlyphReachingPastItsPageRepeatsTheEdgeTexels)
{
  // A page of 4 × 4: two transparent columns, then two white ones. The glyph starts at column 2 and is 4 wide:
  // clamped, all its 4 columns are white; wrapped round, its right half would be transparent.
  std::vector<unsigned char> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0, 32, 0x28};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
    {
      // One value fills all four channels, so the transparent texels are black as well and would
      // not count as white. The rows are all alike, so their order in the file does not matter.
      const unsigned char value = column < 2 ? 0 : 255;
      tga.insert(tga.end(), {value, value, value, value});
    }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the font is loaded.
  std::ofstream(m_Folder / "gfx" / "fonts" / "clamp.tga", std::ios::binary)
      .write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
  // Character 65 is the letter A. It starts at x = 2 and is 4 wide on a page of width 4, so its
  // last two columns lie beyond the edge.
  std::ofstream(m_Folder / "gfx" / "fonts" / "clamp.fnt", std::ios::binary)
      << "info face=\"clamp\" size=4 bold=0 italic=0 charset=\"\" unicode=0 stretchH=100 smooth=0 "
         "padding=0,0,0,0 spacing=0,0\n"
         "common lineHeight=4 base=4 scaleW=4 scaleH=4 pages=1\n"
         "char id=65 x=2 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=4 page=0\n";
  auto reader = MakeReader("bitmapfonts = { bitmapfont = { name = \"clamp\" fontName = \"clamp\" } }", false,
                           "interface/test.gfx");
  m_Graphics->ReadFile(*reader);
  auto* font = dynamic_cast<CBitmapFont*>(m_Graphics->FindFont("clamp"));
  ASSERT_NE(font, nullptr);
  // Confirms that the small page was loaded, since the count at the end rests on its size.
  ASSERT_EQ(font->GetPageSize(), CPoint<int32_t>(4, 4));
  AddText([font] {
    CPoint<int32_t> size;
    font->DrawString("A", 0, 0, 8, 8, 100, 0, 0, 0, size);
  });
  const SImage image = Draw2dLayerCorner(*m_Graphics, 32, 32);
  int32_t white = 0;
  for (uint32_t y = 0; y < image.height; ++y)
    for (uint32_t x = 0; x < image.width; ++x)
      if ((image.At(x, y) & 0xFFFFFF) == 0xFFFFFF)
        ++white;
  // The glyph is drawn 1:1, so 4 × 4 pixels are white. Wrapped round, only two columns of four
  // would be, which makes 8.
  EXPECT_EQ(white, 16);
}
