// Sprites drawn on the OpenGL back end through the 2D pass and the button-state effect: the frames of a strip,
// the five button states, quarter turns, a tint, a scale and a texture given in place of the type's.
#include "gl/gldevice.h"

#include "files/virtualfilesystem.h"
#include "gfx/color.h"
#include "gfx/graphicssettings.h"
#include "gfx/texturehandler.h"
#include "scene/corneredtilesprite.h"
#include "scene/graphics.h"
#include "scene/sprite.h"
#include "scene/spritetype.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace
{
constexpr uint32_t WIDTH = 384;
constexpr uint32_t HEIGHT = 160;

// Draws its type's first frame with another texture, as a picture sprite does.
class CReplacedPicture : public CSprite
{
public:
  CReplacedPicture(uint32_t screen, CSpriteType* type, IDirect3DTexture9* texture)
      : CSprite(screen, type), m_Texture(texture)
  {
  }
  void Render(CGraphics*, IDirect3DDevice9*, const Matrix4* world, float, uint16_t, int32_t) override
  {
    GetType2d()->Render(*world, 1, m_Texture, -1);
  }

private:
  IDirect3DTexture9* m_Texture;
};

class GLSpriteTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(m_Platform));
    const CString folders[2] = {
        CString((std::filesystem::path(KESTREL_FIXTURES_DIR) / "gfx" / "textures").string()),
        CString(KESTREL_DATA_DIR)};
    VirtualFileSystem::SetSearchPath(folders, 2, nullptr, false, false);
    m_Settings.SetFullScreen(true);
    m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
    auto reader = MakeReader("spriteTypes = {\n"
                             "spriteType = { name = \"strip\" textureFile = \"gfx/frames.tga\" noOfFrames = 4 }\n"
                             "spriteType = { name = \"block\" textureFile = \"gfx/bordered.tga\" noOfFrames = 2 }\n"
                             "spriteType = { name = \"runs\" textureFile = \"gfx/rle24.tga\" } }",
                             false, "interface/test.gfx");
    m_Graphics->ReadFile(*reader);
    m_Graphics->LoadAllObjectTypes();
  }
  void TearDown() override
  {
    for (CSprite* sprite : m_Sprites)
      delete sprite;
    m_Graphics.reset();
    SetDirect3DFactory({});
    VirtualFileSystem::Shutdown();
  }

  CSpriteType* Type(const char* name) { return dynamic_cast<CSpriteType*>(m_Graphics->FindSpriteType(name)); }
  CSprite* Add(CSprite* sprite, int32_t x, int32_t y)
  {
    m_Sprites.push_back(sprite);
    sprite->AttachTo(m_Graphics->GetRoot2d());
    sprite->SetPosition(x, y);
    sprite->Show();
    return sprite;
  }
  CSprite* Add(const char* type, int32_t x, int32_t y)
  {
    return Add(static_cast<CSprite*>(Type(type)->CreateSprite(nullptr)), x, y);
  }

  SImage DrawFrame() { return Draw2dLayerCorner(*m_Graphics, WIDTH, HEIGHT); }

  std::shared_ptr<CEGLPlatform> m_Platform;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CGraphics> m_Graphics;
  std::vector<CSprite*> m_Sprites;
};
} // namespace

TEST_F(GLSpriteTest, FramesStatesTurnsTintScaleAndAReplacedTexture)
{
  // Row 1: frames 1 to 4 of the strip, then its states 1 to 5 in frame 1.
  for (uint16_t frame = 1; frame <= 4; ++frame)
    Add("strip", 10 + 35 * (frame - 1), 10)->SetFrame(frame);
  for (int16_t state = 1; state <= 5; ++state)
  {
    CSprite* sprite = Add("strip", 160 + 35 * (state - 1), 10);
    sprite->SetFrame(1);
    sprite->SetState(state);
  }
  // Row 2: the bordered block turned 0 to 3 quarters, then the strip tinted red.
  for (int turn = 0; turn < 4; ++turn)
    Add("block", 10 + 40 * turn, 50)->SetAngle(static_cast<float>(turn));
  Add("strip", 170, 50)->SetColor(CColor(1.0f, 0.0f, 0.0f, 1.0f), true);
  // Row 3: the strip at scale 2, and the block drawn with the texture of runs.
  CSprite* large = static_cast<CSprite*>(Type("strip")->CreateSprite(nullptr));
  large->SetScale(2.0f);
  Add(large, 10, 100)->SetFrame(2);
  CSpriteType* runs = Type("runs");
  runs->AddRef();
  Add(new CReplacedPicture(static_cast<uint32_t>(768) << 16 | 1024, Type("block"), runs->GetTexture()), 80, 100);

  const SImage image = DrawFrame();
  // The background past the sprites is untouched.
  EXPECT_EQ(image.At(WIDTH - 1, HEIGHT - 1) & 0xFFFFFF, 0x203040u);
  ExpectGoldenImage("gfx/sprites/sprites.png", image);
  runs->Release();
}

// Cornered tile sprites drawn through the 2D pass: one small bordered texture framing pictures of several sizes
// with crisp corners, its second frame, the centre tiled or stretched, and one tinted at half its draw factor.
TEST_F(GLSpriteTest, CorneredTileSpritesKeepTheirCornersAtEverySize)
{
  auto reader = MakeReader("spriteTypes = {\n"
                           "corneredTileSpriteType = { name = \"tiled\" textureFile = \"gfx/cornered.tga\""
                           " noOfFrames = 2 size = { x = 32 y = 32 } borderSize = { x = 6 y = 6 } tilingCenter = yes }\n"
                           "corneredTileSpriteType = { name = \"stretched\" textureFile = \"gfx/cornered.tga\""
                           " noOfFrames = 2 size = { x = 32 y = 32 } borderSize = { x = 6 y = 6 } } }",
                           false, "interface/cornered.gfx");
  m_Graphics->ReadFile(*reader);
  auto* tiled = dynamic_cast<CCorneredTileSpriteType*>(m_Graphics->FindSpriteType("tiled"));
  auto* stretched = dynamic_cast<CCorneredTileSpriteType*>(m_Graphics->FindSpriteType("stretched"));
  ASSERT_NE(tiled, nullptr);
  ASSERT_NE(stretched, nullptr);
  tiled->Load(m_Graphics.get());
  stretched->Load(m_Graphics.get());
  std::vector<std::unique_ptr<C2dObject>> objects;
  const auto add = [&](CCorneredTileSpriteType* type, int32_t x, int32_t y, int16_t width, int16_t height)
  {
    auto* object = static_cast<CCorneredTileSpriteObject*>(type->CreateSprite(nullptr));
    objects.emplace_back(object);
    object->SetSize(static_cast<uint32_t>(static_cast<uint16_t>(height)) << 16 | static_cast<uint16_t>(width));
    object->AttachTo(m_Graphics->GetRoot2d());
    object->SetPosition(x, y);
    object->Show();
    return object;
  };
  // Row 1: the texture's own size, then wider, then wider and taller with a remainder, then frame 2.
  add(tiled, 10, 10, 32, 32);
  add(tiled, 52, 10, 75, 32);
  add(tiled, 137, 10, 90, 57);
  add(tiled, 237, 10, 60, 40)->SetFrame(2);
  // Row 2: the centre stretched, then tinted red at half the draw factor, then one narrower than the texture.
  add(stretched, 10, 80, 120, 60);
  CCorneredTileSpriteObject* tinted = add(tiled, 140, 80, 100, 60);
  tinted->SetColor(CColor(1.0f, 0.2f, 0.2f, 1.0f), true);
  tinted->SetDrawFactor(0.5f);
  add(tiled, 250, 80, 20, 70);

  const SImage image = DrawFrame();
  EXPECT_EQ(image.At(WIDTH - 1, HEIGHT - 1) & 0xFFFFFF, 0x203040u);
  ExpectGoldenImage("gfx/sprites/cornered.png", image);
  for (auto& object : objects)
    object->Hide();
}
