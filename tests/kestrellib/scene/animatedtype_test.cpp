// Vertex-animated mesh types: loading through the mesh cache, the frame buffers, playback and drawing.
#include "scene/animatedtype.h"

#include "gfx/device.h"
#include "kestrellib/scene/meshfixture.h"
#include "scene/light.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The name matters: loading looks for a light type called "MapSetLight" and logs an error when
// there is none.
const char* const LIGHT = R"(lightTypes = { lightType = { name = "MapSetLight" light = "DirectionalLight"
  diffuse = { 1 0.5 0.25 1 } ambient = { 0.1 0.2 0.3 1 } direction = { 0 -2 0 } } })";

// An asset of frames each holding one triangle; frame f lifts the first vertex by f and carries a locator
// "muzzle" at (f, 0, 0).
std::string Asset(int frames, float speed = 10.0f)
{
  std::string text = "speed = " + std::to_string(speed) + " textureFile = \"gfx/units/walk.dds\" EffectStartFrame = 2\n";
  // A vertex is nine numbers: position, one number that does not appear in the vertex buffer,
  // normal and texture coordinates. The first vertex of frame f is thus at (1, 2 + f, 3) with
  // normal (0, 1, 0) and coordinates (0.25, 0.75).
  for (int f = 0; f < frames; ++f)
    text += "frame = { noOfTriangles = 1 indices = { 0 1 2 } vertices = { 1 " + std::to_string(2 + f) +
            " 3 0 0 1 0 0.25 0.75  4 5 6 0 1 0 0 0 0  7 8 9 0 0 0 1 1 1 }"
            " locatorname = \"muzzle\" locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 " +
            std::to_string(f) + " 0 0 1 } }\n";
  return text;
}

// Fixture that loads animated types from assets in a temporary folder and looks at the result from
// outside: through the log, the files on disk, the locked vertex buffer and the recorded device
// calls.
class AnimatedTypeTest : public MeshFixture
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(MeshFixture::SetUp());
    // The mesh cache is written to the write folder; pointing that at the test's own folder puts
    // the cache beside its asset, where the tests age and damage it.
    ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(CString(m_Folder.string()), true));
  }
  void ReadGfx(const std::string& text)
  {
    auto reader = MakeReader(text, false, "interface/test.gfx");
    m_Graphics->ReadFile(*reader);
  }
  // A type named "walk" of the asset file, loaded.
  CAnimatedType* LoadType(const std::string& asset, bool light = true)
  {
    Put("gfx/units/walk.zora", asset);
    // The light has to be read before the type is loaded, since loading is when it is looked up.
    if (light)
      ReadGfx(LIGHT);
    // The path has backslashes here although the file was put with forward slashes; both lead to
    // the same asset, and the log lines about the cache show the forward form.
    ReadGfx(R"(objectTypes = { animatedType = { name = "walk" xFile = "gfx\units\walk.zora" } })");
    auto* type = dynamic_cast<CAnimatedType*>(m_Graphics->FindObjectType("walk"));
    EXPECT_NE(type, nullptr);
    if (type != nullptr)
      type->Load(m_Graphics.get());
    return type;
  }
  // Reading the next types afresh.
  void ClearTypes()
  {
    // The looping tests reuse the name "walk", so the earlier type has to go before a lookup by
    // name can be relied on to give the new one. Pointers from LoadType must not be used after
    // this.
    m_Graphics->GetObjectTypes().DeleteAll();
    m_Graphics->GetObjectTypes().Clear();
    m_Graphics->GetLightTypes().DeleteAll();
    m_Graphics->GetLightTypes().Clear();
  }
  // Looks for the part anywhere in a line, in the lines of all categories.
  bool Logged(const std::string& part) const
  {
    for (const std::string& text : m_Log.Texts())
      if (text.find(part) != std::string::npos)
        return true;
    return false;
  }
  int CountLogged(uint32_t category) const { return static_cast<int>(m_Log.Texts(category).size()); }
  // Moves the file's time by the seconds.
  void Age(const std::string& name, int seconds) const
  {
    // Shifts the time the file already has, forwards or backwards. Setting the order of asset and
    // cache this way keeps the tests independent of how fast they run and how finely the file
    // system keeps time.
    const std::filesystem::path path = m_Folder / name;
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(seconds));
  }
  // Reads back the whole buffer, with the frames one after another and eight floats to a vertex.
  // Without a buffer, or when the lock fails, the result is empty, so callers check the size
  // before indexing.
  static std::vector<float> Vertices(CAnimatedType& type)
  {
    std::vector<float> floats(static_cast<size_t>(type.GetVertexCount() * type.GetAsset().GetFrameCount()) * 8);
    void* data = nullptr;
    IDirect3DVertexBuffer9* buffer = type.GetVertexBuffer();
    if (buffer == nullptr || FAILED(buffer->Lock(0, 0, &data, D3DLOCK_READONLY)))
      return {};
    std::memcpy(floats.data(), data, floats.size() * sizeof(float));
    buffer->Unlock();
    return floats;
  }
};

// Goes through the choice between cache and text in four loads of one type: no cache yet, a newer
// cache, a newer asset, and a newer cache that is damaged.
TEST_F(AnimatedTypeTest, ASecondLoadReadsTheCacheAndAnEditedAssetIsReadAgain)
{
  CAnimatedType* type = LoadType(Asset(2));
  ASSERT_NE(type, nullptr);
  EXPECT_TRUE(Logged("Wrote the mesh cache gfx/units/walk.zorab"));
  EXPECT_TRUE(std::filesystem::exists(m_Folder / "gfx/units/walk.zorab"));
  EXPECT_EQ(type->GetAsset().GetFrameCount(), 2);

  // The cache is newer than its asset: the next load takes it, and gets the same frames once.
  Age("gfx/units/walk.zora", -10);
  m_Log.Clear();
  // Loading the same type again replaces its frames: the count stays 2 and does not grow to 4.
  type->Load(m_Graphics.get());
  EXPECT_TRUE(Logged("Read the mesh cache gfx/units/walk.zorab"));
  EXPECT_FALSE(Logged("Wrote"));
  ASSERT_EQ(type->GetAsset().GetFrameCount(), 2);
  // Locators go through the cache as well: frame 1 still has its "muzzle" at x = 1.
  EXPECT_EQ(type->GetLocatorOfFrame("muzzle", 1).m[3][0], 1.0f);

  // An edited asset is newer than the cache: its text is read and the cache rewritten.
  Put("gfx/units/walk.zora", Asset(3));
  // Put has just written the file, and the ten seconds make it clearly newer than the cache.
  Age("gfx/units/walk.zora", 10);
  m_Log.Clear();
  type->Load(m_Graphics.get());
  EXPECT_FALSE(Logged("Read the mesh cache"));
  EXPECT_TRUE(Logged("Wrote the mesh cache"));
  EXPECT_EQ(type->GetAsset().GetFrameCount(), 3);

  // A cache that is not whole is read past to the text form.
  Age("gfx/units/walk.zora", -30);
  // The asset was first moved back, so the times favour the cache and its contents alone send the
  // load to the text. The temporary stream closes at the end of the statement, so the five bytes
  // are on disk before Load runs.
  std::ofstream(m_Folder / "gfx/units/walk.zorab", std::ios::binary) << "ZORAB";
  m_Log.Clear();
  type->Load(m_Graphics.get());
  EXPECT_FALSE(Logged("Read the mesh cache"));
  EXPECT_EQ(type->GetAsset().GetFrameCount(), 3);
  // A damaged cache is not reported as an error, since the text form still supplies the frames.
  EXPECT_EQ(CountLogged(LOG_KESTREL_ERROR), 0);
}

TEST_F(AnimatedTypeTest, PlaybackLoopsOverTheFramesAtTheAssetsSpeed)
{
  struct Case
  {
    int frames;
    float seconds;
    int32_t frame;
  };
  // At 10 frames a second 0.35 s is 3.5 frames: frame 3 of four, but with three frames it wraps to
  // 0. With four frames 0.45 s wraps to 0 and 0.55 s to 1. A negative time gives frame 0. The
  // times lie between frame changes, so rounding cannot tip them over.
  const Case cases[] = {
      {4, 0.35f, 3}, {3, 0.35f, 0}, {4, 0.05f, 0}, {4, -1.0f, 0}, {4, 0.45f, 0}, {4, 0.55f, 1}, {1, 7.0f, 0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.frames << " frames at " << c.seconds << " s");
    CAnimatedType* type = LoadType(Asset(c.frames));
    ASSERT_NE(type, nullptr);
    type->AddRef();
    type->SetTime(c.seconds);
    EXPECT_EQ(type->GetCurrentFrame(), c.frame);
    EXPECT_EQ(type->IsLastFrame(), c.frame == c.frames - 1);
    EXPECT_EQ(type->GetLocatorMatrix("muzzle").m[3][0], static_cast<float>(c.frame)) << "the frame's own locator";
    // An unknown locator gives the identity matrix, not a failure.
    EXPECT_EQ(type->GetLocatorMatrix("flag"), Matrix4::Identity());
    // The user is given back before ClearTypes removes the type.
    type->Release();
    ClearTypes();
  }
}

// Follows the buffers through the user count: built for the first user, kept until the last one
// leaves, dropped and rebuilt around a device reset.
TEST_F(AnimatedTypeTest, TheFramesAreMirroredIntoOneBufferThatLivesWhileTheTypeHasUsers)
{
  CAnimatedType* type = LoadType(Asset(2));
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->GetVertexBuffer(), nullptr) << "no user, no buffer";
  type->AddRef();
  type->AddRef();
  ASSERT_NE(type->GetVertexBuffer(), nullptr);
  ASSERT_NE(type->GetIndexBuffer(), nullptr);
  EXPECT_EQ(type->GetVertexCount(), 3);
  EXPECT_EQ(type->GetTriangleCount(), 1);

  const std::vector<float> vertices = Vertices(*type);
  ASSERT_EQ(vertices.size(), 2u * 3u * 8u);
  // x and the normal's x negated, v flipped.
  const std::vector<float> first(vertices.begin(), vertices.begin() + 8);
  // The v coordinate is 1 - 0.75 = 0.25. The negated zero compares equal to plain zero, so its
  // sign is not tested.
  EXPECT_EQ(first, (std::vector<float>{-1, 2, 3, -0.0f, 1, 0, 0.25f, 0.25f}));
  // A frame takes 3 vertices of 8 floats, so index 24 starts frame 1 and 25 is its first y, 2 + 1
  // = 3.
  EXPECT_EQ(vertices[24 + 1], 3.0f) << "frame 1 follows frame 0 with its own first vertex";
  Vector4 minimum, maximum;
  type->GetBoundsMin(minimum);
  type->GetBoundsMax(maximum);
  // The bounds are those of the mirrored vertices: the asset's largest x, 7, becomes the smallest,
  // -7.
  EXPECT_EQ(minimum.x, -7.0f);
  EXPECT_EQ(maximum.y, 8.0f);
  EXPECT_EQ(maximum.z, 9.0f);
  EXPECT_EQ(minimum.z, 3.0f);

  // A ray through the box hits, one beside it does not.
  EXPECT_EQ(type->PickDistance({-3, 5, -20}, {0, 0, 1}, nullptr, false), 1.0f);
  EXPECT_EQ(type->PickDistance({30, 5, -20}, {0, 0, 1}, nullptr, false), -1.0f);

  type->Release();
  EXPECT_NE(type->GetVertexBuffer(), nullptr) << "one user is left";
  type->OnLostDevice();
  EXPECT_EQ(type->GetVertexBuffer(), nullptr);
  // The user count outlives the lost device, and since one user is left the reset builds the
  // buffers again.
  type->OnResetDevice();
  EXPECT_NE(type->GetVertexBuffer(), nullptr);
  type->Release();
  EXPECT_EQ(type->GetVertexBuffer(), nullptr);
  EXPECT_EQ(type->GetIndexBuffer(), nullptr);
  // A release too many leaves the count at 0. Had it gone to -1, the AddRef that follows would not
  // count as a first user.
  type->Release();
  EXPECT_EQ(type->GetRefCount(), 0);
  type->AddRef();
  EXPECT_NE(type->GetVertexBuffer(), nullptr) << "shown again";
  type->Release();
}

TEST_F(AnimatedTypeTest, AFrameIsDrawnLitFromItsPlaceInTheBuffer)
{
  CAnimatedType* type = LoadType(Asset(4));
  ASSERT_NE(type, nullptr);
  ASSERT_NE(type->GetSpecularEffect(), nullptr);
  type->AddRef();
  // 0.25 s at 10 frames a second is 2.5, so frame 2 is drawn.
  type->SetTime(0.25f);
  m_BackEnd.record->Clear();
  type->Render(m_Graphics.get(), Device(), nullptr, 0.0f, 0, -1);
  const std::vector<std::string> calls =
      m_BackEnd.LinesStartingWith({"SetStreamSource", "DrawIndexedPrimitive", "SetTechnique", "SetVector(LightColor",
                                   "SetRenderState(D3DRS_ALPHABLENDENABLE"});
  std::string all;
  for (const std::string& line : calls)
    all += line + "\n";
  // Frame 2 starts two frames of three 32-byte vertices in.
  EXPECT_NE(all.find(", 192, 32)"), std::string::npos) << all;
  // The base vertex and start index stay 0: a frame is chosen by the stream offset alone, and one
  // index buffer serves all frames.
  EXPECT_NE(all.find("DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1)"), std::string::npos) << all;
  EXPECT_NE(all.find("spec"), std::string::npos) << all;
  type->Release();
}

TEST_F(AnimatedTypeTest, WithoutTheEffectAFrameIsDrawnWithTextureStages)
{
  Put("gfx/units/walk.zora", Asset(2));
  ReadGfx(LIGHT);
  // Built directly with a null second argument, which leaves the type without its specular effect
  // and makes Render use the fixed texture stages. It is a local, so the graphics' type list knows
  // nothing of it.
  CAnimatedType type(m_Graphics.get(), nullptr);
  auto reader = MakeReader(R"(name = "walk" xFile = "gfx/units/walk.zora")");
  type.ReadFile(*reader);
  type.Load(m_Graphics.get());
  EXPECT_EQ(type.GetSpecularEffect(), nullptr);
  type.AddRef();
  m_BackEnd.record->Clear();
  type.Render(m_Graphics.get(), Device(), nullptr, 0.0f, 0, -1);
  EXPECT_EQ(Calls("DrawIndexedPrimitive("), 1u);
  EXPECT_GE(Calls("SetTextureStageState(0"), 4u);
  m_BackEnd.record->Clear();
  const float colors[12] = {};
  // Unlike Render, the coloured path has no fallback and makes no draw call.
  type.RenderColored(colors, nullptr, nullptr);
  EXPECT_EQ(Calls("DrawIndexedPrimitive("), 0u) << "the colour mask needs the effect";
  type.Release();
}

TEST_F(AnimatedTypeTest, MissingPiecesAreOneErrorLineAndDrawNothing)
{
  struct Case
  {
    const char* what;
    bool light;
    std::string asset;
    const char* line;
    bool drawn;
  };
  // The two cases differ in how far loading gets: without the light the frame is still drawn,
  // while without frames there is nothing to draw. Both must log exactly one error, so the log is
  // cleared before each load.
  const Case cases[] = {
      {"no light type", false, Asset(1), "No light type \"MapSetLight\"", true},
      {"no frames", true, "speed = 10 textureFile = \"a.dds\"", "has no frames", false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    m_Log.Clear();
    CAnimatedType* type = LoadType(c.asset, c.light);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(CountLogged(LOG_KESTREL_ERROR), 1);
    EXPECT_TRUE(Logged(c.line));
    type->AddRef();
    type->SetTime(3.0f);
    // Also holds for the asset without frames, where the frame count is 0 and cannot be used to
    // wrap the time.
    EXPECT_EQ(type->GetCurrentFrame(), 0);
    m_BackEnd.record->Clear();
    type->Render(m_Graphics.get(), Device(), nullptr, 0.0f, 0, -1);
    EXPECT_EQ(Calls("DrawIndexedPrimitive("), c.drawn ? 1u : 0u) << "unlit, but drawn, without the light";
    type->Release();
    ClearTypes();
  }
}
} // namespace
