/*
 * Checks sprite types, and the sprites that draw through them, against recorded device calls, log
 * lines and effect values read back. A test describes its types in text, finds them by name and
 * mostly shows a sprite of each, because showing is what takes the texture that sizes, hit tests
 * and draws need. Sprites of one type share its colour, rotation, quad and effect, so each has to
 * hand over its own values around its draw. Frames are numbered from 1 for the caller and from 0
 * inside the type.
 */
#include "scene/spritetype.h"

#include "kestrellib/scene/spritefixture.h"
#include "scene/sprite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The picture is 100 texels wide in a texture of 128 and holds four frames, so one frame covers 25
// / 128 = 0.1953125 of the texture's width.
constexpr float FRAME_U = 100.0f / 128.0f / 4.0f;

class SpriteTypeTest : public SpriteFixture
{
protected:
  // Looks for the part anywhere in a recorded text, so a test can leave out whatever surrounds it.
  bool Logged(const std::string& part) const
  {
    for (const std::string& text : m_Log.Texts())
      if (text.find(part) != std::string::npos)
        return true;
    return false;
  }
  // A file the texture handler does not know has a negative index, which must not be passed on; it
  // counts as 0 references, so a freed texture and one never loaded read the same.
  int32_t References(const CSpriteType* type) const
  {
    const int32_t index = Textures().GetIndex(type->GetTextureFile());
    return index < 0 ? 0 : Textures().GetReferenceCount(index);
  }
};

TEST_F(SpriteTypeTest, KeysDefaultsAndBadFilesFromADescriptionFile)
{
  ReadGfxFile("gfx/sprites/sprites.gfx");

  const CSpriteType* strip = Type("GFX_strip");
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->GetTextureFile(), CString("gfx/frames.tga"));
  EXPECT_EQ(strip->GetFrameCount(), 4u);
  EXPECT_FLOAT_EQ(strip->GetDefaultAnimationTime(), 0.5f);
  EXPECT_FALSE(strip->GetTransparencyCheck());
  EXPECT_EQ(strip->GetClickSound(), CString("click"));
  EXPECT_TRUE(strip->IsAlwaysTransparent());
  EXPECT_EQ(strip->GetTechnique(), CString("up"));
  EXPECT_NE(strip->GetEffect(), nullptr);
  // Without sprites shown a type without norefcount holds no texture.
  EXPECT_EQ(strip->GetTexture(), nullptr);
  // -1 is the index of a type that holds no texture.
  EXPECT_EQ(strip->GetTextureIndex(), -1);

  // Both keywords make a sprite type; the defaults.
  const CSpriteType* defaults = Type("GFX_defaults");
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(defaults->GetFrameCount(), 1u);
  EXPECT_FLOAT_EQ(defaults->GetDefaultAnimationTime(), 1.0f);
  EXPECT_EQ(defaults->GetEffectFile(), CString("gfx/FX/buttonstate.fx"));
  EXPECT_TRUE(defaults->GetTransparencyCheck());
  EXPECT_FALSE(defaults->IsAlwaysTransparent());
  EXPECT_TRUE(defaults->GetColor().IsOpaqueWhite());
  // One effect for every type of the file.
  EXPECT_EQ(defaults->GetEffect(), strip->GetEffect());
  EXPECT_EQ(Type("GFX_held")->GetEffect(), strip->GetEffect());
  // The types read so far name the same effect file, and the handler keeps a single effect for
  // them.
  EXPECT_EQ(m_Graphics->GetEffectHandler().GetEffectCount(), 1);

  // A frame count that is no whole number from 1 is reported with the file and its line, and stays 1.
  EXPECT_EQ(Type("GFX_word_frames")->GetFrameCount(), 1u);
  EXPECT_EQ(Type("GFX_no_frames")->GetFrameCount(), 1u);
  EXPECT_TRUE(Logged("Malformed token: x, near line: 19"));
  EXPECT_TRUE(Logged("Malformed token: noOfFrames = 0 (allowed 1 to 4294967295), near line: 23"));
  EXPECT_TRUE(Logged("gfx/sprites/sprites.gfx"));

  // A norefcount type takes its texture at its load; damaged and missing files leave a type that draws
  // nothing and lets every click through, and the types after them load.
  EXPECT_TRUE(Logged("Error initialising texture: gfx/truncated_frames.tga for spritetype GFX_damaged"));
  EXPECT_TRUE(Logged("Error initialising texture: gfx/nothing_here.tga for spritetype GFX_missing"));
  EXPECT_TRUE(Logged("Couldn't find texture file: gfx/nothing_here.tga."));
  for (const char* name : {"GFX_damaged", "GFX_missing"})
  {
    CSpriteType* type = Type(name);
    EXPECT_EQ(type->GetTexture(), nullptr) << name;
    EXPECT_TRUE(type->IsTransparent(1, 1, 1)) << name;
    // Earlier draws stay in the record, so the count is taken before the call and compared after
    // it.
    const size_t draws = Calls("DrawPrimitive");
    // The arguments after the matrix are the frame counted from 1, a texture to use in place of
    // the type's own, and a frame override, where -1 means none.
    type->Render(Matrix4::Identity(), 1, nullptr, -1);
    EXPECT_EQ(Calls("DrawPrimitive"), draws) << name;
  }
  const CSpriteType* held = Type("GFX_held");
  // No sprite of this type was ever shown, so the texture can only come from the load.
  EXPECT_NE(held->GetTexture(), nullptr);
  EXPECT_TRUE(Logged("Loading Texture gfx/bordered.tga"));
  EXPECT_EQ(held->GetEffectFile(), CString("gfx/FX/buttonstate.fx"));

  // Unload gives a norefcount type's texture back.
  Type("GFX_held")->Unload(m_Graphics.get());
  EXPECT_EQ(held->GetTexture(), nullptr);
  EXPECT_EQ(References(held), 0);
}

TEST_F(SpriteTypeTest, ATextureIsHeldExactlyWhileSpritesAreShown)
{
  ReadGfx("spriteTypes = { spriteType = { name = \"GFX_a\" textureFile = \"gfx/frames.tga\" noOfFrames = 4 } }");
  CSpriteType* type = Type("GFX_a");
  // Making a sprite takes no texture yet; both sprites exist here and the type still holds none.
  CSprite* first = MakeSprite(type);
  CSprite* second = MakeSprite(type);
  EXPECT_EQ(type->GetTexture(), nullptr);

  first->Show();
  // The second Show must not count again, or the single Hide further down would leave a reference
  // behind.
  first->Show();
  EXPECT_EQ(References(type), 1) << "Show twice takes one reference";
  EXPECT_NE(type->GetTexture(), nullptr);
  uint32_t width = 0, height = 0;
  // The size is that of the whole picture: not one frame of 25, and not the padded texture width
  // of 128.
  type->GetSize(width, height);
  EXPECT_EQ(width, 100u);
  EXPECT_EQ(height, 20u);
  second->Show();
  EXPECT_EQ(References(type), 2);
  // The type's own count and the texture handler's move together, one for each sprite shown.
  EXPECT_EQ(type->GetRefCount(), 2);

  first->Hide();
  EXPECT_EQ(References(type), 1);
  EXPECT_NE(type->GetTexture(), nullptr) << "the other sprite still shows it";
  second->Hide();
  // A sprite already hidden has no reference left to give back, so the second Hide must not
  // release again.
  second->Hide();
  EXPECT_EQ(References(type), 0) << "hiding both frees it";
  EXPECT_EQ(type->GetTexture(), nullptr);
  EXPECT_EQ(type->GetRefCount(), 0);
  // A Release without its AddRef changes nothing.
  type->Release();
  // A count of -1 would make the next AddRef arrive at 0, and the type would look unused while a
  // sprite is shown.
  EXPECT_EQ(type->GetRefCount(), 0);
  EXPECT_EQ(type->GetTextureIndex(), -1);
}

TEST_F(SpriteTypeTest, CompressionWithTooLittleAlphaTurnsTheCheckOff)
{
  ReadGfx("spriteTypes = { spriteType = { name = \"GFX_one_bit\" textureFile = \"gfx/frames_dxt1.dds\" }\n"
          "spriteType = { name = \"GFX_unchecked\" textureFile = \"gfx/frames_dxt1.dds\" transparencecheck = no }\n"
          "spriteType = { name = \"GFX_kept\" textureFile = \"gfx/frames_dxt3.dds\" } }");
  // The compression is judged when the texture is taken, so each type needs a shown sprite before
  // its check can be read.
  for (const char* name : {"GFX_one_bit", "GFX_unchecked", "GFX_kept"})
    MakeSprite(Type(name))->Show();
  EXPECT_FALSE(Type("GFX_one_bit")->GetTransparencyCheck());
  // Two types use the DXT1 file but one line is logged: the type whose check the file switched off
  // has nothing to complain about. DXT1 holds one bit of alpha at most, DXT3 four.
  EXPECT_EQ(m_Log.TrimmedTexts(LOG_KESTREL_ERROR),
            std::vector<std::string>{"Texture gfx/frames_dxt1.dds have forbidden compression, have you tried DXT3?"});
  EXPECT_TRUE(Type("GFX_kept")->GetTransparencyCheck());
  // A check the file switched off stays off; one it did not give follows the setter.
  Type("GFX_unchecked")->SetTransparencyCheck(true);
  EXPECT_FALSE(Type("GFX_unchecked")->GetTransparencyCheck());
  Type("GFX_kept")->SetTransparencyCheck(false);
  EXPECT_FALSE(Type("GFX_kept")->GetTransparencyCheck());
}

TEST_F(SpriteTypeTest, HitsByTheFrameAndTheOpaqueRectangle)
{
  ReadGfx("spriteTypes = { spriteType = { name = \"GFX_strip\" textureFile = \"gfx/frames.tga\" noOfFrames = 4 }\n"
          "spriteType = { name = \"GFX_bordered\" textureFile = \"gfx/bordered.tga\" noOfFrames = 2 }\n"
          "spriteType = { name = \"GFX_bordered3\" textureFile = \"gfx/bordered_dxt3.dds\" noOfFrames = 2 }\n"
          "spriteType = { name = \"GFX_clear\" textureFile = \"gfx/clear.tga\" noOfFrames = 4 }\n"
          "spriteType = { name = \"GFX_column\" textureFile = \"gfx/column.tga\" }\n"
          "spriteType = { name = \"GFX_none\" textureFile = \"gfx/nothing_here.tga\" } }");
  // Opaque rectangles and frame sizes come from the texture, so every type is shown first;
  // GFX_none stays without one because its file does not exist.
  for (const char* name : {"GFX_strip", "GFX_bordered", "GFX_bordered3", "GFX_clear", "GFX_column", "GFX_none"})
    MakeSprite(Type(name))->Show();

  // A frame of the strip at (10, 30): 25 wide and 20 high, right and bottom edges outside; scale 2 doubles it.
  const CSpriteType* strip = Type("GFX_strip");
  struct SInside
  {
    uint16_t x, y;
    float scale;
    bool inside;
  };
  // At scale 1 the last column inside is 10 + 25 - 1 = 34 and the last row 30 + 20 - 1 = 49. At
  // scale 2 the frame is 50 by 40, so 59 and 69 are the last inside and 60 and 70 the first
  // outside.
  for (const SInside& c : {SInside{10, 30, 1.0f, true}, SInside{34, 49, 1.0f, true}, SInside{35, 40, 1.0f, false},
                           SInside{20, 50, 1.0f, false}, SInside{9, 40, 1.0f, false}, SInside{59, 69, 2.0f, true},
                           SInside{60, 40, 2.0f, false}, SInside{20, 70, 2.0f, false}})
    EXPECT_EQ(strip->IsInside(c.x, c.y, 10, 30, c.scale), c.inside) << c.x << "," << c.y << " x" << c.scale;

  // The union of the opaque texels of both frames: x 5 to 25, y 4 to 25, edges on it; the faint texel is not.
  const ShortRect expected{5, 4, 20, 21};
  // Width and height are last minus first: 25 - 5 = 20 and 25 - 4 = 21. Both edges still count as
  // hits, so the rectangle covers 21 columns and 22 rows. The TGA and the DXT3 file must give the
  // same result.
  for (const char* name : {"GFX_bordered", "GFX_bordered3"})
  {
    const CSpriteType* type = Type(name);
    const ShortRect& rect = type->GetOpaqueRect();
    EXPECT_EQ(rect.left, expected.left) << name;
    EXPECT_EQ(rect.top, expected.top) << name;
    EXPECT_EQ(rect.width, expected.width) << name;
    EXPECT_EQ(rect.height, expected.height) << name;
    struct SPoint
    {
      int16_t x, y;
      bool transparent;
    };
    // Two opposite corners and the middle hit; then one point lies just outside each side, at x 4
    // and 26 and at y 3 and 26.
    for (const SPoint& p : {SPoint{5, 4, false}, SPoint{25, 25, false}, SPoint{15, 15, false}, SPoint{4, 10, true},
                            SPoint{26, 10, true}, SPoint{10, 3, true}, SPoint{10, 26, true}, SPoint{30, 30, true}})
      EXPECT_EQ(type->IsTransparent(p.x, p.y, 1), p.transparent) << name << " " << p.x << "," << p.y;
    // Drawn at scale 2 a pixel offset is half a texel's.
    EXPECT_FALSE(type->IsTransparent(50, 50, 1, 2.0f)) << name;
    // At scale 2 the offset 50 falls on texel 25, the last opaque one, 52 on texel 26 beyond it,
    // and 8 on texel 4 before the first.
    EXPECT_TRUE(type->IsTransparent(52, 50, 1, 2.0f)) << name;
    EXPECT_TRUE(type->IsTransparent(8, 50, 1, 2.0f)) << name;
  }
  // Nothing opaque, or opaque only in column 0: the whole frame catches clicks.
  EXPECT_EQ(Type("GFX_clear")->GetOpaqueRect().width, 25);
  EXPECT_EQ(Type("GFX_clear")->GetOpaqueRect().height, 20);
  // The far corner of the 25 by 20 frame still hits, so a picture with nothing opaque does not
  // become impossible to click.
  EXPECT_FALSE(Type("GFX_clear")->IsTransparent(24, 19, 1));
  // Opaque texels in column 0 alone would give a width of 0 - 0 = 0, no different from an empty
  // rectangle, so the full 8 columns are used.
  EXPECT_EQ(Type("GFX_column")->GetOpaqueRect().width, 8);
  EXPECT_FALSE(Type("GFX_column")->IsTransparent(7, 7, 1));
  // No texture: all transparent; always transparent wins over the rectangle; the check off lets nothing through.
  EXPECT_TRUE(Type("GFX_none")->IsTransparent(0, 0, 1));
  Type("GFX_bordered")->SetTransparencyCheck(false);
  EXPECT_FALSE(Type("GFX_bordered")->IsTransparent(0, 0, 1));
  // The check is still off at this point, which on its own would make each point a hit; this flag
  // outranks it.
  Type("GFX_bordered")->SetAlwaysTransparent();
  EXPECT_TRUE(Type("GFX_bordered")->IsTransparent(15, 15, 1));
}

TEST_F(SpriteTypeTest, ThePickOfASpriteFollowsItsType)
{
  ReadGfx("spriteTypes = { spriteType = { name = \"GFX_bordered\" textureFile = \"gfx/bordered_dxt3.dds\" "
          "noOfFrames = 2 } }");
  CSprite* sprite = MakeSprite(Type("GFX_bordered"));
  sprite->Show();
  // Where the 2D pass would place it.
  sprite->SetWorldPixelPosition(100, 200);
  uint16_t width = 0, height = 0;
  sprite->GetSize(width, height);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 32);
  // A sprite is picked by its screen position alone, so the ray arguments stay null or zero.
  auto pick = [sprite](float x, float y) { return sprite->PickDistance(x, y, nullptr, 0, 0, 0, nullptr, false); };
  // 115 - 100 and 215 - 200 give texel (15, 15), inside the opaque rectangle. 102 gives column 2,
  // before the first opaque column 5, and 140 gives 40, past the frame's 32. A miss is 0 here and
  // not -1.
  EXPECT_EQ(pick(115.0f, 215.0f), 1.0f);
  EXPECT_EQ(pick(102.0f, 215.0f), 0.0f) << "the transparent border";
  EXPECT_EQ(pick(140.0f, 215.0f), 0.0f) << "beyond the frame";
  sprite->SetScale(2.0f);
  sprite->SetWorldPixelPosition(100, 200);
  // At scale 2 the offsets 40 and 30 fall on texel (20, 15), a hit. 153 gives 53 / 2 = 26.5, past
  // the last opaque column 25 although the drawn frame is 64 pixels wide.
  EXPECT_EQ(pick(140.0f, 230.0f), 1.0f);
  EXPECT_EQ(pick(153.0f, 230.0f), 0.0f);
  Type("GFX_bordered")->SetAlwaysTransparent();
  EXPECT_EQ(pick(140.0f, 230.0f), 0.0f);
}

TEST_F(SpriteTypeTest, RenderSetsTheEffectForTheFrame)
{
  ReadGfx("spriteTypes = { spriteType = { name = \"GFX_strip\" textureFile = \"gfx/frames.tga\" noOfFrames = 4 } }");
  CSpriteType* type = Type("GFX_strip");
  MakeSprite(type)->Show();
  ID3DXEffect* effect = type->GetEffect();
  ASSERT_NE(effect, nullptr);
  type->SetAlpha(0.25f);

  Matrix4 world = Matrix4::Identity();
  world.SetTranslation({-20.0f, 30.0f, -1.0f});
  const size_t draws = Calls("DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2)");
  type->Render(world, 3, nullptr, -1);
  EXPECT_EQ(Calls("DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2)"), draws + 1);
  // Frame 3 of the caller is index 2 in the type.
  EXPECT_EQ(type->GetCurrentFrame(), 2);
  EXPECT_FLOAT_EQ(type->GetFrameWidthInU(), FRAME_U);

  Matrix4 matrix;
  effect->GetMatrix(effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix"), &matrix);
  Matrix4 projection;
  D3DXMatrixOrthoRH(&projection, 1280.0f, 1024.0f, 0.0f, 1.0f);
  // Vectors are rows in Direct3D's convention, so the world matrix stands on the left of the
  // projection.
  const Matrix4 expected = world * projection;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_FLOAT_EQ(matrix.m[r][c], expected.m[r][c]) << r << "," << c;
  Vector4 colour;
  effect->GetVector(effect->GetParameterByName(nullptr, "Color"), &colour);
  EXPECT_EQ(colour, (Vector4{1.0f, 1.0f, 1.0f, 0.25f})) << "a white tint draws with the type's alpha";
  float offset = 0.0f;
  effect->GetFloat(effect->GetParameterByName(nullptr, "vXOffset"), &offset);
  // Index 2 starts two frames in: 2 * 25 / 128 = 0.390625.
  EXPECT_FLOAT_EQ(offset, 2.0f * FRAME_U);

  // The scale rides in the fourth diagonal element and rebuilds the quad; the matrix takes w = 1 again.
  world.m[3][3] = 2.0f;
  type->SetColor(CColor(1.0f, 0.0f, 0.0f, 0.5f));
  // Frame 0 and override 4 disagree; the override wins and, also counted from 1, gives index 3.
  type->Render(world, 0, nullptr, 4);
  effect->GetMatrix(effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix"), &matrix);
  // The expected matrix was built with 1 in that element, so equality shows that the scale of 2
  // did not reach the projection, where it would divide the positions.
  EXPECT_FLOAT_EQ(matrix.m[3][3], expected.m[3][3]);
  effect->GetVector(effect->GetParameterByName(nullptr, "Color"), &colour);
  // A tint other than white brings its own alpha of 0.5, and the type's 0.25 is not used.
  EXPECT_EQ(colour, (Vector4{1.0f, 0.0f, 0.0f, 0.5f}));
  EXPECT_EQ(type->GetCurrentFrame(), 3) << "an override picks its frame";
  type->Render(world, 0, nullptr, -1);
  EXPECT_EQ(type->GetCurrentFrame(), 0) << "frame 0 draws the first";
  // An override of 0 is a real one and gives the first frame; without it frame 6 would give index
  // 1.
  type->Render(world, 6, nullptr, 0);
  EXPECT_EQ(type->GetCurrentFrame(), 0);
  // (6 - 1) modulo 4 is 1, the second frame.
  type->Render(world, 6, nullptr, -1);
  EXPECT_EQ(type->GetCurrentFrame(), 1) << "frames wrap round the count";

  // A texture given replaces the type's; without a texture nothing is drawn.
  CSpriteType bare(m_Graphics.get(), CString("gfx/nothing_here.tga"));
  // Load brings the effect although the texture file is missing, so the texture is all that the
  // first draw lacks.
  bare.Load(m_Graphics.get());
  const size_t before = Calls("DrawPrimitive(");
  bare.Render(world, 1, nullptr, -1);
  EXPECT_EQ(Calls("DrawPrimitive("), before);
  bare.Render(world, 1, type->GetTexture(), -1);
  EXPECT_EQ(Calls("DrawPrimitive("), before + 1);
  // Without an effect nothing is drawn either.
  CSpriteType unloaded(m_Graphics.get(), CString("gfx/frames.tga"));
  // AddRef takes the texture but leaves the effect unset, since Load was never called; the Release
  // below balances it before the type is destroyed.
  unloaded.AddRef();
  unloaded.Render(world, 1, nullptr, -1);
  EXPECT_EQ(Calls("DrawPrimitive("), before + 1);
  unloaded.Release();
}

TEST_F(SpriteTypeTest, TheQuadStandsOneFrameWideAndTurnsByQuarters)
{
  ReadGfx("spriteTypes = { spriteType = { name = \"GFX_strip\" textureFile = \"gfx/frames.tga\" noOfFrames = 4 } }");
  CSpriteType* type = Type("GFX_strip");
  MakeSprite(type)->Show();
  // The vertices are copied as raw bytes, so these five floats must match the order and the
  // 20-byte stride of the quad's buffer.
  struct SVertex
  {
    float x, y, z, u, v;
  };
  // Reads back the four corners. Without a buffer or a lock it returns zeroed vertices, so the
  // comparisons fail instead of reading through a null pointer. It returns a value, which is why
  // the check is an EXPECT: an ASSERT needs a void function.
  auto corners = [type]
  {
    std::vector<SVertex> vertices(4);
    void* data = nullptr;
    IDirect3DVertexBuffer9* buffer = type->GetQuad().GetVertexBuffer();
    EXPECT_NE(buffer, nullptr);
    if (buffer == nullptr || FAILED(buffer->Lock(0, 0, &data, D3DLOCK_READONLY)))
      return vertices;
    std::memcpy(vertices.data(), data, sizeof(SVertex) * 4);
    buffer->Unlock();
    return vertices;
  };
  Matrix4 world = Matrix4::Identity();
  world.m[3][3] = 2.0f;
  type->Render(world, 1, nullptr, -1);
  // The frame is 20 rows high in a texture of 32 rows, so v ends at 0.625.
  const float v = 20.0f / 32.0f;
  // Bottom-left, top-left, bottom-right, top-right at scale 2, half a pixel back.
  const SVertex plain[4] = {{-0.5f, -0.5f, 1.0f, 0.0f, v},
                            {-0.5f, 39.5f, 1.0f, 0.0f, 0.0f},
                            {49.5f, -0.5f, 1.0f, FRAME_U, v},
                            {49.5f, 39.5f, 1.0f, FRAME_U, 0.0f}};
  // One frame of 25 by 20 at scale 2 is 50 by 40; less half a pixel the far edges lie at 49.5 and
  // 39.5. Direct3D 9 needs that half pixel for texels to fall on pixel centres.
  std::vector<SVertex> drawn = corners();
  for (int i = 0; i < 4; ++i)
  {
    EXPECT_FLOAT_EQ(drawn[i].x, plain[i].x) << i;
    EXPECT_FLOAT_EQ(drawn[i].y, plain[i].y) << i;
    EXPECT_FLOAT_EQ(drawn[i].z, 1.0f) << i;
    EXPECT_FLOAT_EQ(drawn[i].u, plain[i].u) << i;
    EXPECT_FLOAT_EQ(drawn[i].v, plain[i].v) << i;
  }
  // Each turn shows at a corner what stood at the corner clockwise after it; other values leave the picture.
  struct STurn
  {
    float rotation;
    // For each corner in the order above, the index of the unturned corner whose texture
    // coordinates it shows.
    int from[4];
  };
  // A quarter turn gives the bottom-left corner what the top-left had, index 1. Applying that
  // table twice gives the half turn: corner 0 takes 1, and 1 takes 3, so corner 0 shows 3.
  for (const STurn& turn : {STurn{1.0f, {1, 3, 0, 2}}, STurn{2.0f, {3, 2, 1, 0}}, STurn{3.0f, {2, 0, 3, 1}},
                            STurn{0.5f, {0, 1, 2, 3}}})
  {
    // No draw comes between the setter and the reading, so SetRotation has to rewrite the quad
    // itself. Each result is compared with the unturned corners, so turns replace one another and
    // do not add up.
    type->SetRotation(turn.rotation);
    drawn = corners();
    for (int i = 0; i < 4; ++i)
    {
      EXPECT_FLOAT_EQ(drawn[i].u, plain[turn.from[i]].u) << turn.rotation << " " << i;
      EXPECT_FLOAT_EQ(drawn[i].v, plain[turn.from[i]].v) << turn.rotation << " " << i;
      // Only the texture coordinates move round; the corners keep their places.
      EXPECT_FLOAT_EQ(drawn[i].x, plain[i].x) << turn.rotation << " " << i;
    }
  }
  // Lost with the device, made again after the reset and rebuilt at the next draw.
  type->OnLostDevice();
  EXPECT_EQ(type->GetQuad().GetVertexBuffer(), nullptr);
  type->OnResetDevice();
  type->Render(world, 1, nullptr, -1);
  // The reset brings back a buffer without its corners; the draw fills it, and the top-right
  // corner is at scale 2 again.
  EXPECT_FLOAT_EQ(corners()[3].x, 49.5f);
}

TEST_F(SpriteTypeTest, ATechniqueForEveryButtonState)
{
  ReadGfx("spriteTypes = { spriteType = { name = \"GFX_a\" textureFile = \"gfx/frames.tga\" } }");
  CSprite* sprite = MakeSprite(Type("GFX_a"));
  EXPECT_EQ(sprite->GetEffectiveTechnique(), CString("up"));
  // Indexed by state + 1, so the first entry belongs to state -1. Only 2 to 5 have looks of their
  // own: down, over, disable and pushed. Values outside that range fall back to up.
  const char* expected[] = {"up", "up", "up", "down", "over", "disable", "pushed", "up", "up", "up", "up"};
  for (int16_t state = -1; state <= 9; ++state)
  {
    sprite->SetState(state);
    // The frame has no say.
    sprite->SetFrame(3);
    // The technique is worked out here from the state, so it is called after the setters and
    // before the result is read.
    sprite->UpdateTechnique();
    EXPECT_EQ(sprite->GetEffectiveTechnique(), CString(expected[state + 1])) << state;
  }
}

TEST_F(SpriteTypeTest, ASpritePushesItsValuesIntoTheTypeAroundItsDraw)
{
  ReadGfx("spriteTypes = { spriteType = { name = \"GFX_strip\" textureFile = \"gfx/frames.tga\" noOfFrames = 4 "
          "clicksound = \"click\" } }");
  CSpriteType* type = Type("GFX_strip");
  CSprite* sprite = MakeSprite(type);
  EXPECT_EQ(sprite->GetClickSound(), CString("click"));
  EXPECT_EQ(sprite->GetAnimationName(), CString("animated"));
  sprite->SetScale(2.0f);
  sprite->Show();
  uint16_t width = 0, height = 0;
  sprite->GetSize(width, height);
  // One frame of 25 by 20 at scale 2, not the whole strip.
  EXPECT_EQ(width, 50);
  EXPECT_EQ(height, 40);

  sprite->SetAngle(1.0f);
  sprite->SetDrawFactor(0.5f);
  sprite->SetColor(CColor(0.0f, 1.0f, 0.0f, 1.0f), true);
  sprite->SetFrame(2);
  const Matrix4 identity = Matrix4::Identity();
  sprite->Render(m_Graphics.get(), Device(), &identity, 0.0f, sprite->GetFrame(), 0);
  // The rotation stays in the type after the draw, unlike the draw factor, so the next sprite of
  // the type has to push its own.
  EXPECT_FLOAT_EQ(type->GetRotation(), 1.0f);
  EXPECT_FLOAT_EQ(type->GetDrawFactor(), 1.0f) << "the draw factor goes back to 1";
  EXPECT_EQ(type->GetColor().ToArgb(), 0xFF00FF00u);
  EXPECT_EQ(type->GetCurrentFrame(), 1);

  // The transparency switches go to the type, for every sprite of it.
  sprite->SetTransparencyCheck(false);
  // These two switches are not put back after a draw: they change the type itself, and so the
  // picking of its other sprites.
  EXPECT_FALSE(type->GetTransparencyCheck());
  sprite->SetAlwaysTransparent();
  EXPECT_TRUE(type->IsAlwaysTransparent());
}
} // namespace

namespace
{
TEST_F(SpriteTypeTest, The2dPassDrawsEachSpriteInTheLookOfItsState)
{
  ReadGfx("spriteTypes = { spriteType = { name = \"GFX_a\" textureFile = \"gfx/frames.tga\" noOfFrames = 4 } }");
  CSprite* over = MakeSprite(Type("GFX_a"));
  CSprite* down = MakeSprite(Type("GFX_a"));
  for (CSprite* sprite : {over, down})
  {
    sprite->AttachTo(m_Graphics->GetRoot2d());
    sprite->Show();
  }
  // The states differ while the type and its effect are shared, so the technique has to be set
  // again before each draw. The test does not call UpdateTechnique; the pass must do it.
  over->SetState(3);
  down->SetState(2);
  // RenderScene opens a scene of its own, and scenes cannot be nested, so the one open here is
  // ended first and begun again afterwards.
  Device()->EndScene();
  m_Graphics->RenderScene(true);
  Device()->BeginScene();
  EXPECT_EQ(over->GetEffectiveTechnique(), CString("over"));
  EXPECT_EQ(down->GetEffectiveTechnique(), CString("down"));
  EXPECT_EQ(m_BackEnd.LinesStartingWith({"DrawPrimitive(D3DPT_TRIANGLESTRIP"}).size(), 2u);
  std::vector<std::string> techniques;
  // Keeps what follows the first comma, the technique, and drops the effect named before it.
  for (const std::string& line : m_BackEnd.LinesStartingWith({"SetTechnique("}))
    techniques.push_back(line.substr(line.find(", ") + 2));
  ASSERT_EQ(techniques.size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // order is that in which the sprites were attached.
  EXPECT_EQ(techniques[0].rfind("over", 0), 0u) << techniques[0];
  EXPECT_EQ(techniques[1].rfind("down", 0), 0u) << techniques[1];
}
} // namespace
