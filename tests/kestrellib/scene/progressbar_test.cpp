/*
 * Reads four 2D progress bar types from script text and checks how their textures choose the
 * effect's technique, how the progress reaches the shader, how the quad is laid out and hit, and
 * how textures are given back. The type holds the quad, the textures and the starting colours; a
 * bar made from it holds its own progress, colours and position. The bars share one loaded effect,
 * so the technique and state read from it are those of the last bar drawn. Picking needs the world
 * matrix, so a bar is placed and its matrix updated before it is tested.
 */
#include "scene/progressbar.h"

#include "kestrellib/scene/spritefixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ProgressBarTest : public SpriteFixture
{
protected:
  // Null when the name is unknown or the sprite type is of another class.
  CProgressBarType* Bar(const char* name) const
  {
    return dynamic_cast<CProgressBarType*>(m_Graphics->FindSpriteType(name));
  }
  // Makes a bar and hands it to the fixture's m_Owned, so tests do not delete it. The type must
  // not be null, and the static_cast relies on it being a progress bar type, whose CreateSprite
  // makes a CProgressBar.
  CProgressBar* MakeBar(CProgressBarType* type)
  {
    auto* bar = static_cast<CProgressBar*>(type->CreateSprite(nullptr));
    m_Owned.push_back(bar);
    return bar;
  }
  // Looks the effect up among those already loaded, so a type that names the file has to be read
  // first. The same effect serves the four types in BARS.
  ID3DXEffect* Effect() const { return m_Graphics->GetEffectHandler().FindLoaded(CString("gfx/FX/progressbar.fx")); }
  // The name of the technique current in the shared effect, that is, the one the last Render
  // chose. An unnamed technique gives an empty string.
  std::string Technique() const
  {
    D3DXTECHNIQUE_DESC desc{};
    Effect()->GetTechniqueDesc(Effect()->GetCurrentTechnique(), &desc);
    return desc.Name != nullptr ? desc.Name : "";
  }
  float State() const
  {
    // Starts outside the range of a state, so a parameter that could not be read does not pass for
    // a progress of 0.
    float state = -1.0f;
    Effect()->GetFloat(Effect()->GetParameterByName(nullptr, "CurrentState"), &state);
    return state;
  }
};

// The types differ in which textures they name: none, the second alone, the first alone, and both.
// The last one is also vertical and transparent to picking; its key is spelt allwaystransparent,
// as the reader expects it.
constexpr const char* BARS =
    "spriteTypes = {\n"
    "progressbartype = { name = \"GFX_colours\" size = { x = 100 y = 10 } effectFile = \"gfx/FX/progressbar.fx\"\n"
    "  color = { 1.0 0.0 0.0 } colortwo = { 0.0 0.0 1.0 0.5 } }\n"
    "progressbartype = { name = \"GFX_second_only\" size = { x = 100 y = 10 } effectFile = \"gfx/FX/progressbar.fx\"\n"
    "  textureFile2 = \"gfx/interface/listbox_background.tga\" }\n"
    "progressbartype = { name = \"GFX_alpha\" size = { x = 200 y = 30 } effectFile = \"gfx/FX/progressbar.fx\"\n"
    "  textureFile1 = \"gfx/interface/listbox_background.tga\" }\n"
    "progressbartype = { name = \"GFX_two\" size = { x = 200 y = 30 } effectFile = \"gfx/FX/progressbar.fx\"\n"
    "  textureFile1 = \"gfx/interface/listbox_background.tga\" textureFile2 = \"gfx/interface/sample_block.tga\"\n"
    "  horizontal = no allwaystransparent = yes }\n"
    "}\n";
} // namespace

// The textures named choose the look; texture 1's used share of texture space scales the state.
TEST_F(ProgressBarTest, TheTexturesChooseTheTechniqueAndTextureOneScalesTheState)
{
  ReadGfx(BARS);
  ASSERT_NE(Effect(), nullptr);
  struct SCase
  {
    const char* type;
    int32_t progress;
    const char* technique;
    // The progress over 100, times texture 1's used share of its width when that texture is in
    // use. For GFX_two that is 1.0 * 200 / 256 = 0.78125; without a first texture, 25 is simply
    // 0.25.
    float state;
  };
  // The 200-texel texture fills 200 / 256 of its padded width: a progress of 50 is a state of 0.390625.
  const SCase cases[] = {
      {"GFX_colours", 50, "tec0", 0.5f},
      // A second texture counts only with a first.
      {"GFX_second_only", 25, "tec0", 0.25f},
      {"GFX_alpha", 50, "AlphaTextureProgress", 0.390625f},
      {"GFX_two", 100, "ColorProgress", 0.78125f},
  };
  const Matrix4 world = Matrix4::Identity();
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.type);
    CProgressBarType* type = Bar(c.type);
    ASSERT_NE(type, nullptr);
    CProgressBar* bar = MakeBar(type);
    bar->SetProgress(c.progress);
    // Taken anew for each case, as the record keeps growing. A 2D bar is one quad with no frame,
    // hence one draw.
    const size_t draws = Calls("DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, 20)");
    bar->Render(m_Graphics.get(), Device(), &world, 0.0f, 0, 0);
    EXPECT_EQ(Calls("DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, 20)"), draws + 1);
    // Read before the next case draws, since that bar sets the same effect.
    EXPECT_EQ(Technique(), c.technique);
    EXPECT_FLOAT_EQ(State(), c.state);
  }

  // Each bar starts with the type's colours and keeps its own.
  CProgressBar* bar = MakeBar(Bar("GFX_colours"));
  EXPECT_FLOAT_EQ(bar->GetFirstColor().GetRed(), 1.0f);
  EXPECT_FLOAT_EQ(bar->GetSecondColor().GetBlue(), 1.0f);
  // colortwo gives a fourth number, 0.5, and it arrives as the alpha.
  EXPECT_FLOAT_EQ(bar->GetSecondColor().GetAlpha(), 0.5f);
  bar->SetFirstColor(CColor(0.0f, 1.0f, 0.0f, 1.0f));
  // The type's colour is { 1 0 0 }; had the bar written through to it, its green would now be 1.
  EXPECT_FLOAT_EQ(Bar("GFX_colours")->GetColor().GetGreen(), 0.0f);
}

TEST_F(ProgressBarTest, TheProgressStaysWithinNoughtToAHundred)
{
  ReadGfx(BARS);
  CProgressBar* bar = MakeBar(Bar("GFX_colours"));
  // The order matters for -5: it follows a kept 100, so reading 0 shows that a negative value is
  // brought up to 0 and not just ignored.
  for (const auto& [given, kept] : {std::pair{42, 42}, std::pair{100, 100}, std::pair{150, 100}, std::pair{-5, 0},
                                    std::pair{0, 0}})
  {
    bar->SetProgress(given);
    EXPECT_EQ(bar->GetProgress(), kept) << given;
  }
  // The 2D objects' value is the progress.
  bar->SetFrame(70);
  EXPECT_EQ(bar->GetFrame(), 70);
}

TEST_F(ProgressBarTest, TheQuadRunsTheTextureAlongItsAxisAndIsHitStrictlyInside)
{
  ReadGfx(BARS);
  // The texture is 200 x 100 texels padded to 256 x 128, so its picture ends at 0.78125 both
  // across and down. Coordinates up to 1 would draw the padding.
  const float share = 200.0f / 256.0f;
  const float down = 100.0f / 128.0f;
  // Horizontal: u along x. Vertical: u along y.
  const STileSpriteVertex(&across)[4] = Bar("GFX_alpha")->GetQuad();
  // Corner 1 is the lower left and corner 2 the upper right, in pixels from the bar's own corner.
  EXPECT_EQ(across[1].y, 30.0f);
  EXPECT_FLOAT_EQ(across[1].v, down);
  EXPECT_FLOAT_EQ(across[2].u, share);
  EXPECT_EQ(across[2].x, 200.0f);
  const STileSpriteVertex(&upwards)[4] = Bar("GFX_two")->GetQuad();
  // Going down the left side now moves u and leaves v at 0; going across the top moves v.
  EXPECT_FLOAT_EQ(upwards[1].u, share);
  EXPECT_EQ(upwards[1].v, 0.0f);
  EXPECT_FLOAT_EQ(upwards[2].v, down);

  CProgressBar* bar = MakeBar(Bar("GFX_alpha"));
  // The position must be set before the matrix is updated, because the update carries it into the
  // matrix used for picking.
  bar->SetPosition(100, 100);
  bar->UpdateWorldMatrixFrom(Matrix4::Identity());
  // The 200 x 30 bar covers x 100 to 300 and y 100 to 130. Points with x = 100 or y = 130 lie on
  // an edge and miss; (299, 129) is one pixel inside both far edges and hits.
  for (const auto& [x, y, hit] : {std::tuple{150.0f, 110.0f, 1.0f}, std::tuple{100.0f, 110.0f, 0.0f},
                                  std::tuple{150.0f, 130.0f, 0.0f}, std::tuple{299.0f, 129.0f, 1.0f}})
    EXPECT_EQ(bar->PickDistance(x, y, nullptr, 0, 0, 0, nullptr, false), hit) << x << ", " << y;
  // Turned a quarter, a point along the bar misses and one 10 pixels left of the corner lies 10 pixels into it.
  bar->SetAngle(-1.5707964f);
  // The turn is about the bar's corner at (100, 100): its length now runs down and its depth to
  // the left. This point is 50 to the right of the corner and so outside, while (90, 101) is 1
  // along and 10 deep. The angle counts at once, with no second matrix update.
  EXPECT_EQ(bar->PickDistance(150.0f, 110.0f, nullptr, 0, 0, 0, nullptr, false), 0.0f);
  EXPECT_EQ(bar->PickDistance(90.0f, 101.0f, nullptr, 0, 0, 0, nullptr, false), 1.0f);
  // An always transparent bar is never hit.
  CProgressBar* clear = MakeBar(Bar("GFX_two"));
  clear->SetPosition(100, 100);
  clear->UpdateWorldMatrixFrom(Matrix4::Identity());
  // The same point hits the other bar of this size and place, so the miss comes from the flag.
  EXPECT_EQ(clear->PickDistance(150.0f, 110.0f, nullptr, 0, 0, 0, nullptr, false), 0.0f);
}

TEST_F(ProgressBarTest, UnloadingGivesTheTexturesBack)
{
  ReadGfx(BARS);
  CProgressBarType* type = Bar("GFX_two");
  // Textures are numbered from 1, as in the script keys textureFile1 and textureFile2.
  const int32_t first = type->GetTextureIndex(1);
  ASSERT_GE(first, 0);
  ASSERT_GE(type->GetTextureIndex(2), 0);
  // Other types in BARS name the same file, so the test compares with the count before unloading
  // and does not expect 0.
  const int32_t held = Textures().GetReferenceCount(first);
  type->Unload(m_Graphics.get());
  // An index of -1 means no texture is held.
  EXPECT_EQ(type->GetTextureIndex(1), -1);
  EXPECT_EQ(type->GetTextureIndex(2), -1);
  EXPECT_EQ(Textures().GetReferenceCount(first), held - 1);
}
