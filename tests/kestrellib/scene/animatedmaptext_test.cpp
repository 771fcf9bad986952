/*
 * Follows a map text through its course in time and checks what it asks a font to draw. The
 * fixture puts a recording font into the graphics and reads one type from script, whose text block
 * and settings are then handed to each text. One test moves the time and compares progress,
 * opacity and scale; the other renders a rising and a fixed text and compares the recorded calls
 * in order.
 */
#include "scene/animatedmaptext.h"

#include "kestrellib/scene/spritefixture.h"
#include "scene/animatedmaptexttype.h"
#include "scene/renderview.h"
#include "scene/scene.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Keeps what it was asked to draw.
class CRecordingFont : public CFont
{
public:
  explicit CRecordingFont(std::vector<std::string>* calls) : CFont(CString("AnimatedMapText")), m_Calls(calls) {}
  // The parameters left unnamed are not recorded. std::to_string writes a float with six decimals,
  // so a scale of 3 appears as "3.000000" in the expected calls.
  void DrawText3d(const char* text, int32_t alignment, float, const Vector3& origin, const Vector3&, const Vector3&,
                  float scale, float alpha, int32_t, int32_t top) override
  {
    m_Calls->push_back(std::string(text) + " align " + std::to_string(alignment) + " at " +
                       std::to_string(origin.y) + " scale " + std::to_string(scale) + " alpha " +
                       std::to_string(alpha) + " top " + std::to_string(top));
  }
  void SetColor(const CColor& colour) override { m_Calls->push_back("colour " + std::to_string(colour.ToArgb())); }
  void ResetColor() override { m_Calls->push_back("reset"); }

private:
  // Belongs to the fixture. The font touches it only when it is asked to draw or change colour,
  // not when it is destroyed.
  std::vector<std::string>* m_Calls;
};

class AnimatedMapTextTest : public SpriteFixture
{
protected:
  void SetUp() override
  {
    SpriteFixture::SetUp();
    m_Graphics->GetFonts().Insert(new CRecordingFont(&m_Calls));
    // Scale 3, height 4 and right alignment are what tell a fixed text, which follows them, from a
    // rising one, which does not. The block names no font.
    m_Type.ReadFile(*MakeReader("speed = 1.0 scale = 3 position = { 1 4 2 } "
                                "textblock = { text = \"Battle\" color = { 255 0 0 } format = right }"));
  }

  std::vector<std::string> m_Calls;
  CAnimatedMapTextType m_Type;
};
} // namespace

// A course of maximum 2.0 at speed 1.0: finished once the time exceeds 1.0, fading over the last quarter and
// growing as it fades.
TEST_F(AnimatedMapTextTest, TheTextRisesFadesAndGrowsOverItsCourse)
{
  CAnimatedMapText text(m_Graphics.get(), nullptr, m_Type.GetTextBlock(), &m_Type, 0.0f, 2.0f, false);
  struct SCase
  {
    float time;
    float progress;
    bool finished;
    float opacity;
    float scale;
  };
  // Progress is twice the time here, up to 2.0. The fade starts at 1.5, so 1.75 is halfway through
  // it: opacity (2.0 - 1.75) / 0.5 = 0.5, while the scale has grown by the same half to 1.5.
  const SCase cases[] = {
      {0.25f, 0.5f, false, 1.0f, 1.0f},
      {0.75f, 1.5f, false, 1.0f, 1.0f},
      {0.875f, 1.75f, false, 0.5f, 1.5f},
      // At the maximum itself the text has not finished.
      {1.0f, 2.0f, false, 0.0f, 2.0f},
      {1.01f, 2.0f, true, 0.0f, 2.0f},
  };
  for (const SCase& c : cases)
  {
    text.SetTime(c.time);
    EXPECT_FLOAT_EQ(text.GetProgress(), c.progress) << c.time;
    EXPECT_EQ(text.IsFinished(), c.finished) << c.time;
    EXPECT_FLOAT_EQ(text.GetOpacity(), c.opacity) << c.time;
    EXPECT_FLOAT_EQ(text.GetTextScale(), c.scale) << c.time;
  }
  // A start part of the way along sets the time to match.
  CAnimatedMapText fixed(m_Graphics.get(), nullptr, m_Type.GetTextBlock(), &m_Type, 1.0f, 2.0f, true);
  EXPECT_FLOAT_EQ(fixed.GetTime(), 0.5f);
  // Time 0.5 + 0.4 = 0.9 gives progress 1.8, well inside the fade: a rising text would have
  // opacity 0.4 and scale 1.6 there.
  fixed.AddTime(0.4f);
  EXPECT_FLOAT_EQ(fixed.GetProgress(), 1.8f);
  // A fixed text keeps its look: whole, at the type's scale.
  EXPECT_FLOAT_EQ(fixed.GetOpacity(), 1.0f);
  EXPECT_FLOAT_EQ(fixed.GetTextScale(), 3.0f);
}

TEST_F(AnimatedMapTextTest, ItDrawsInTheBlocksColourCentredAndRisingOrFixedAtTheTypesPlace)
{
  CScene scene;
  CRenderView view(Vector3{0.0f, 0.0f, -10.0f}, Vector3{}, Vector3{0.0f, 1.0f, 0.0f}, false, 0.785f, 1.25f, 0.1f,
                   100.0f, true, 0, 1024u << 16 | 1280u);
  // The view is rendered before the texts are. Its scene is empty and adds no font calls, so the
  // record begins with the rising text.
  m_Graphics->RenderView(&view, &scene, true);
  CAnimatedMapText rising(m_Graphics.get(), nullptr, m_Type.GetTextBlock(), &m_Type, 0.0f, 2.0f, false);
  rising.SetTime(0.5f);
  CAnimatedMapText fixed(m_Graphics.get(), nullptr, m_Type.GetTextBlock(), &m_Type, 0.0f, 2.0f, true);
  const Matrix4 world = Matrix4::Identity();
  rising.Render(m_Graphics.get(), Device(), &world, 0.0f, 0, 0);
  fixed.Render(m_Graphics.get(), Device(), &world, 0.0f, 0, 0);
  const std::string red = "colour " + std::to_string(0xFFFF0000u);
  // At time 0.5 the progress is 1.0, before the fade, hence scale and alpha of 1. Each text sets
  // its colour and resets it afterwards, so none carries over to the next.
  EXPECT_EQ(m_Calls, (std::vector<std::string>{red, "Battle align 2 at 3.000000 scale 1.000000 alpha 1.000000 top 15",
                                               "reset", red,
                                               "Battle align 1 at 4.000000 scale 3.000000 alpha 1.000000 top 15",
                                               "reset"}));
}
