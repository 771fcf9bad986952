/*
 * Reads three 3D progress bar types from script text and checks the corner positions they build,
 * then draws instances and reads the result back from the recorded device calls and the effect's
 * parameters. The script sizes are in pixels and the quads in world units, at 50 pixels to the
 * unit. A type holds two quads, a frame and a bar, and an instance adds the progress. What a draw
 * has set stays in the loaded effect, so it is read after Render.
 */
#include "scene/progressbar3d.h"

#include "kestrellib/scene/spritefixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class ProgressBar3dTest : public SpriteFixture
{
protected:
  // Null when the name is unknown or belongs to another kind of object type.
  CProgressBar3dType* Bar(const char* name) const
  {
    return dynamic_cast<CProgressBar3dType*>(m_Graphics->FindObjectType(name));
  }
};

// One type for each case: upright with a size and two colours, lying flat with no size, and one
// whose effect file is missing.
constexpr const char* BARS =
    "objectTypes = {\n"
    "progressbar3dType = { name = \"standing\" effectFile = \"gfx/FX/progressbar.fx\" size = { x = 100 y = 20 }\n"
    "  color = { 0 1 0 1 } colortwo = { 1 0 0 1 } }\n"
    "progressbar3dType = { name = \"lying\" effectFile = \"gfx/FX/progressbar.fx\" vertical = no }\n"
    "progressbar3dType = { name = \"no_effect\" effectFile = \"gfx/FX/missing.fx\" }\n"
    "}\n";
} // namespace

TEST_F(ProgressBar3dTest, TheBarStandsBeforeItsFrameOrLiesAboveIt)
{
  ReadGfx(BARS);
  CProgressBar3dType* standing = Bar("standing");
  ASSERT_NE(standing, nullptr);
  // 100 × 20 at 1/50, a border of 3 round it, the frame 0.01 behind.
  EXPECT_FLOAT_EQ(standing->GetBarQuad()[0].x, -1.0f);
  // Half of 20 pixels at 50 to the unit: 10 / 50 = 0.2, as the quad is centred on the origin.
  EXPECT_FLOAT_EQ(standing->GetBarQuad()[3].y, 0.2f);
  EXPECT_FLOAT_EQ(standing->GetBarQuad()[3].u, 1.0f);
  // The border is added to the half extent before scaling: (50 + 3) / 50 = 1.06 across, and (10 +
  // 3) / 50 = 0.26 up.
  EXPECT_FLOAT_EQ(standing->GetFrameQuad()[0].x, -53.0f / 50.0f);
  EXPECT_FLOAT_EQ(standing->GetFrameQuad()[3].y, 13.0f / 50.0f);
  EXPECT_FLOAT_EQ(standing->GetFrameQuad()[2].z, 0.01f);
  // No size: a frame of the border alone round a bar of no extent, in the x-z plane.
  CProgressBar3dType* lying = Bar("lying");
  ASSERT_NE(lying, nullptr);
  // With no size the border alone is left: 3 / 50 = 0.06 to either side. Lying down, the extent
  // goes into z and y becomes the height, where the bar is 0.03 above its frame.
  EXPECT_FLOAT_EQ(lying->GetFrameQuad()[0].x, -0.06f);
  EXPECT_FLOAT_EQ(lying->GetFrameQuad()[3].z, 0.06f);
  EXPECT_EQ(lying->GetFrameQuad()[3].y, 0.0f);
  EXPECT_FLOAT_EQ(lying->GetBarQuad()[1].y, 0.03f);
  EXPECT_EQ(lying->GetBarQuad()[1].z, 0.0f);
}

TEST_F(ProgressBar3dTest, TheFrameAndTheBarDrawThroughTheEffectWithTheProgress)
{
  ReadGfx(BARS);
  std::unique_ptr<C3dObject> object(Bar("standing")->CreateInstance());
  auto* bar = dynamic_cast<CProgressBar3dObject*>(object.get());
  ASSERT_NE(bar, nullptr);
  // A value over 100 is held at 100, and -1 reads back as 100 too, unlike the 2D bar, where a
  // negative value gives 0.
  for (const auto& [given, kept] : {std::pair{40, 40}, std::pair{250, 100}, std::pair{-1, 100}, std::pair{100, 100}})
  {
    bar->SetProgress(given);
    EXPECT_EQ(bar->GetProgress(), kept) << given;
  }
  // The loop leaves the progress at 100, so it is set again; the effect is then given 40 / 100 =
  // 0.4.
  bar->SetProgress(40);
  const Matrix4 world = Matrix4::Identity();
  // Two triangles of 20-byte vertices make one quad, so a rise of two is the frame and the bar.
  const size_t draws = Calls("DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, 20)");
  bar->Render(m_Graphics.get(), Device(), &world, 0.0f, 0, 0);
  EXPECT_EQ(Calls("DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, 20)"), draws + 2);
  ID3DXEffect* effect = m_Graphics->GetEffectHandler().FindLoaded(CString("gfx/FX/progressbar.fx"));
  ASSERT_NE(effect, nullptr);
  float state = 0.0f;
  effect->GetFloat(effect->GetParameterByName(nullptr, "CurrentState"), &state);
  EXPECT_FLOAT_EQ(state, 0.4f);
  // The bar's colours are the last set.
  Vector4 first;
  effect->GetVector(effect->GetParameterByName(nullptr, "vFirstColor"), &first);
  // The type's color is { 0 1 0 1 }, so green is 1 and red 0. The bar has to be drawn after the
  // frame for its colour to be the one left here.
  EXPECT_EQ(first.y, 1.0f);
  EXPECT_EQ(first.x, 0.0f);

  // Without its effect the type draws nothing.
  std::unique_ptr<C3dObject> plain(Bar("no_effect")->CreateInstance());
  // Counts user-pointer draws of whatever shape, so a quad drawn in another form would show as
  // well.
  const size_t before = Calls("DrawPrimitiveUP(");
  plain->Render(m_Graphics.get(), Device(), &world, 0.0f, 0, 0);
  EXPECT_EQ(Calls("DrawPrimitiveUP("), before);
}
