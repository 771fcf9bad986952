// The game font's inline icons drawn on the OpenGL back end over the sample data: a flag, the strength strip, a
// unit counter's picture and the money sign between the words of one line.
#include "graphics/torbitmapfont.h"

#include "country/country.h"
#include "gl/gldirect3d.h"
#include "graphics/torgraphics.h"
#include "scene/2dobject.h"
#include "source/graphics/samplemap.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
// A 2D object that draws through the font when the 2D pass reaches it.
class CTextDrawer : public C2dObject
{
public:
  CTextDrawer(std::function<void()> draw) : C2dObject(static_cast<uint32_t>(768) << 16 | 1024), m_Draw(std::move(draw))
  {
    Show();
  }
  void Render(CGraphics*, IDirect3DDevice9*, const Matrix4*, float, uint16_t, int32_t) override { m_Draw(); }

private:
  std::function<void()> m_Draw;
};

class TorBitmapFontGLTest : public SampleMapTest
{
protected:
  void SetUp() override
  {
    m_Platform = std::make_shared<CEGLPlatform>();
    ASSERT_TRUE(m_Platform->IsReady()) << m_Platform->GetError();
    std::shared_ptr<CEGLPlatform> platform = m_Platform;
    SetDirect3DFactory([platform](UINT) -> IDirect3D9* { return new CGLDirect3D(platform); });
    ASSERT_NO_FATAL_FAILURE(SampleMapTest::SetUp());
    CCountryDataBase* countries = CCountryDataBase::GetInstance();
    countries->AddCountry("WMA")->ReadFile(*MakeReader("color = { 150 40 40 }"));
    countries->AddCountry("EGT")->ReadFile(*MakeReader("color = { 90 140 50 }"));
    for (const char* file : {"interface/fonts.gfx", "interface/counters.gfx"})
    {
      ScriptReader reader(new TextLexer(file), ScriptReader::FALLBACK_FILE_NAME, true);
      m_Graphics->ReadFile(reader);
    }
    m_Graphics->LoadAllObjectTypes();
    m_Graphics->LoadFlags();
    m_Font = dynamic_cast<CTorBitmapFont*>(m_Graphics->FindFont("ui_font"));
    ASSERT_NE(m_Font, nullptr);
  }
  void TearDown() override
  {
    m_Drawers.clear();
    SampleMapTest::TearDown();
    SetDirect3DFactory({});
  }
  SImage DrawLine(const std::string& text)
  {
    m_Drawers.clear();
    m_Drawers.push_back(std::make_unique<CTextDrawer>(
        [this, text]
        {
          CPoint<int32_t> size;
          m_Font->DrawString(text.c_str(), 0, 0, 8, 8, 600, 0, 0, 0, size);
        }));
    m_Drawers.back()->AttachTo(m_Graphics->GetRoot2d());
    return Draw2dLayerCorner(*m_Graphics, 400, 40);
  }

  std::shared_ptr<CEGLPlatform> m_Platform;
  CTorBitmapFont* m_Font = nullptr;
  std::vector<std::unique_ptr<CTextDrawer>> m_Drawers;
};
} // namespace

// The first icon loads both strips, though it is a flag; the line then shows the flag, strength 7 of 10, an
// infantry counter, a counter without a picture (nothing, but its room) and the money sign.
TEST_F(TorBitmapFontGLTest, ALineShowsItsFlagStrengthCounterAndMoneyIcons)
{
  const SImage plain = DrawLine("Westmarch 7 infantry 12");
  EXPECT_FALSE(m_Font->AreIconsLoaded());
  DrawLine("@WMA Westmarch");
  ASSERT_TRUE(m_Font->AreIconsLoaded());
  EXPECT_GE(m_Font->GetIconRecord(CTorBitmapFont::MONEY_ICON)->texture, 0);
  EXPECT_GE(m_Font->GetIconRecord(CTorBitmapFont::STRENGTH_ICON)->texture, 0);
  EXPECT_LT(m_Font->GetIconRecord(1)->texture, 0);
  const SImage icons = DrawLine("@WMA Westmarch {07 \xA3infantry \xA3marines \xA4 12");
  ExpectGoldenImage("graphics/font_icons.png", icons);
  SImage difference;
  EXPECT_GT(CountDifferentPixels(icons, plain, 2, difference), 400u) << "the icons show";
}

// A strip's frame: its share of the strip's part of the texture, the last one never past it.
TEST(TorBitmapFontTest, AFrameSpansItsShareOfTheStrip)
{
  CTorBitmapFont::SIconRecord strip;
  strip.frames = 11;
  strip.uExtent = 132.0f / 256.0f;
  const float width = strip.uExtent / 11.0f;
  for (int32_t frame : {0, 7, 10})
  {
    const auto [left, right] = CTorBitmapFont::FrameSpan(strip, frame);
    EXPECT_FLOAT_EQ(left, static_cast<float>(frame) * width);
    EXPECT_LE(right, strip.uExtent);
    EXPECT_NEAR(right - left, width, 1e-6f);
  }
  const auto [left, right] = CTorBitmapFont::FrameSpan(strip, 11);
  EXPECT_FLOAT_EQ(right, strip.uExtent) << "a frame past the strip is cut at its end";
  EXPECT_GE(left, strip.uExtent - 1e-6f);
}
