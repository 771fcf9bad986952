// Strips made from point lists (their vertex layouts, bytes and refusals), the debug strips the 2D pass draws,
// and the camera constants written into an effect.
#include "scene/graphics.h"

#include "gfx/effect.h"
#include "gfx/graphicssettings.h"
#include "recording/recordingdirect3d.h"
#include "scene/renderview.h"
#include "script/keywords.h"
#include "support/recordingbackend.h"
#include "support/scriptio.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Gives each test its own graphics object on top of a recording back end, so strips can be checked
// both through their getters and through the device calls written to the record. Vertex contents
// are compared as 32-bit words, which makes the comparison exact and lets a packed colour sit
// between floats.
class GraphicsStripsTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    // A fatal failure inside MountRoot only leaves MountRoot; the wrapper makes SetUp stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(MountRoot("graphicsstrips"));
    BuildKeywordTable();
    m_Settings.ReadFile(*MakeReader("fullScreen = no"));
    m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
  }
  void TearDown() override
  {
    // The graphics object is destroyed while the root folder is still mounted, so the order of
    // these two lines matters.
    m_Graphics.reset();
    Unmount();
  }

  CGraphics& Graphics() { return *m_Graphics; }
  // The cast is unchecked and holds only while RecordingBackEnd is the one supplying the Direct3D
  // object. Results queued in the script are handed out by later device calls.
  SRecordingScript& Script() { return static_cast<CRecordingDirect3D*>(m_Graphics->GetDirect3D())->GetScript(); }

  // The vertex buffer's bytes as floats (a colour read as its bits).
  static std::vector<uint32_t> Words(const CStrip& strip)
  {
    IDirect3DVertexBuffer9* buffer = strip.GetVertexBuffer();
    D3DVERTEXBUFFER_DESC desc{};
    buffer->GetDesc(&desc);
    void* data = nullptr;
    // Offset 0 with size 0 locks the whole buffer. EXPECT is used because the ASSERT macros need a
    // function that returns void.
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    // The size comes from the buffer and not from the strip, so a wrong allocation shows up in the
    // word count: three vertices of 36 bytes are 108 bytes, or 27 words.
    std::vector<uint32_t> words(desc.Size / 4);
    std::memcpy(words.data(), data, words.size() * 4);
    buffer->Unlock();
    return words;
  }
  static uint32_t Bits(float value)
  {
    uint32_t bits = 0;
    // Copying the bytes keeps the exact bit pattern without breaking the aliasing rules; 1.0f
    // becomes 0x3F800000.
    std::memcpy(&bits, &value, 4);
    return bits;
  }
  static std::vector<uint32_t> Floats(std::initializer_list<float> values)
  {
    std::vector<uint32_t> out;
    for (float value : values)
      out.push_back(Bits(value));
    return out;
  }
  // Appends the parts in the order given, so an expected vertex is spelled out in memory order:
  // position, normal, then colour and coordinates where present.
  static std::vector<uint32_t> Join(std::initializer_list<std::vector<uint32_t>> parts)
  {
    std::vector<uint32_t> out;
    for (const std::vector<uint32_t>& part : parts)
      out.insert(out.end(), part.begin(), part.end());
    return out;
  }

  // Members are destroyed in reverse order. The graphics object is given a pointer to m_Settings,
  // so it has to be declared after the settings, and the back end has to be in place before either
  // is used.
  RecordingBackEnd m_BackEnd;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CGraphics> m_Graphics;
};

// All nine components differ, so a swapped axis or a vertex out of order cannot go unnoticed.
const std::vector<Vector3> THREE_POINTS = {{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, {7.0f, 8.0f, 9.0f}};
constexpr D3DCOLOR RED = 0xFFFF0000u;
constexpr D3DCOLOR GREEN = 0xFF00FF00u;
constexpr D3DCOLOR BLUE = 0xFF0000FFu;
} // namespace

// Position and normal take 12 bytes each, a colour 4 and a coordinate pair 8, so the stride tells
// which parts were written. The format is the Direct3D vertex format: 0x2 position, 0x10 normal,
// 0x40 diffuse colour and 0x100 one coordinate set.
TEST_F(GraphicsStripsTest, APointListBecomesAStripWhoseLayoutFollowsWhatIsGiven)
{
  Matrix4 world = Matrix4::Identity();
  // A translation that is not zero shows that the matrix is stored beside the strip and not
  // applied: the expected vertices are still the untransformed points.
  world.SetTranslation({10.0f, 0.0f, -2.0f});
  const std::vector<Vector2> coordinates = {{0.0f, 0.5f}, {1.0f, 0.5f}, {0.25f, 1.0f}};
  const std::vector<D3DCOLOR> colours = {RED, GREEN, BLUE};
  // CreateStrip takes no normals, so each vertex gets this constant filler, which is not of unit
  // length.
  const std::vector<uint32_t> normal = Floats({1.0f, 1.0f, 1.0f});
  const auto point = [](size_t i) { return Floats({THREE_POINTS[i].x, THREE_POINTS[i].y, THREE_POINTS[i].z}); };
  const auto uv = [&](size_t i) { return Floats({coordinates[i].x, coordinates[i].y}); };
  struct SCase
  {
    const char* name;
    bool withCoordinates;
    bool withColours;
    uint16_t stride;
    DWORD format;
    std::vector<uint32_t> firstVertex;
  };
  // Strides are 12 + 12 + 4 + 8 = 36 with both lists, 28 without coordinates and 32 without
  // colours. In the last row the 8 coordinate bytes count towards the stride while the format 0x12
  // has no 0x100 bit.
  const SCase cases[] = {
      {"colours and coordinates", true, true, 36, 0x152, Join({point(0), normal, {RED}, uv(0)})},
      {"colours alone", false, true, 28, 0x52, Join({point(0), normal, {RED}})},
      {"coordinates alone, written but not declared", true, false, 32, 0x12, Join({point(0), normal, uv(0)})},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Cleared before each strip, so the lines counted below belong to this case alone.
    m_BackEnd.record->Clear();
    std::unique_ptr<CStrip> strip = Graphics().CreateStrip(
        THREE_POINTS, c.withCoordinates ? coordinates : std::vector<Vector2>{}, world,
        c.withColours ? colours : std::vector<D3DCOLOR>{});
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetStride(), c.stride);
    EXPECT_EQ(strip->GetFormat(), c.format);
    EXPECT_EQ(strip->GetVertexCount(), 3);
    // A strip has two triangles fewer than vertices: 3 - 2 = 1.
    EXPECT_EQ(strip->GetTriangleCount(), 1u);
    EXPECT_EQ(strip->GetWorldMatrix(), world);
    EXPECT_EQ(strip->GetDevice(), Graphics().GetDevice());
    EXPECT_EQ(strip->GetFirstTexture(), -1);
    // Taken before Words() locks the buffer itself, so the two lines are the creation and the one
    // lock that fills it.
    const std::vector<std::string> made = m_BackEnd.LinesStartingWith({"CreateVertexBuffer(", "Lock("});
    ASSERT_EQ(made.size(), 2u);
    // The text from " =" onwards is cut off, which leaves only the call and its arguments. The
    // size is three strides, 108 bytes for the first case, and usage 0x8 is D3DUSAGE_WRITEONLY.
    EXPECT_EQ(made[0].substr(0, made[0].find(" =")),
              "CreateVertexBuffer(" + std::to_string(3 * c.stride) + ", 0x8, 0x" +
                  (c.format == 0x12 ? std::string("12") : c.format == 0x52 ? "52" : "152") + ", D3DPOOL_MANAGED)");
    // Offset 0 and size 0 lock the whole buffer at once; 0x800 is D3DLOCK_NOSYSLOCK.
    EXPECT_NE(made[1].find(", 0, 0, 0x800)"), std::string::npos) << made[1];
    const std::vector<uint32_t> words = Words(*strip);
    ASSERT_EQ(words.size(), 3u * c.stride / 4);
    EXPECT_EQ(std::vector<uint32_t>(words.begin(), words.begin() + c.stride / 4), c.firstVertex);
    // The last vertex carries the last point, colour and coordinates.
    const std::vector<uint32_t> last(words.end() - c.stride / 4, words.end());
    EXPECT_EQ(std::vector<uint32_t>(last.begin(), last.begin() + 3), point(2));
    // Words 0 to 2 are the position and 3 to 5 the normal, so a colour is always word 6.
    if (c.withColours)
      EXPECT_EQ(last[6], BLUE);
    // Coordinates end the vertex in both layouts that have them, so counting from the back works
    // with or without a colour.
    if (c.withCoordinates)
      EXPECT_EQ(std::vector<uint32_t>(last.end() - 2, last.end()), uv(2));
  }

  // One or two points make a strip without triangles.
  std::unique_ptr<CStrip> two = Graphics().CreateStrip({{0, 0, 0}, {1, 0, 0}}, {}, world, {RED, RED});
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->GetTriangleCount(), 0u);
  std::unique_ptr<CStrip> one = Graphics().CreateStrip({{0, 0, 0}}, {{0, 0}}, world, {});
  ASSERT_NE(one, nullptr);
  // One point must give 0 as well; an unsigned 1 - 2 would wrap to a huge count.
  EXPECT_EQ(one->GetTriangleCount(), 0u);
}

// Each call breaks one rule and must answer null. A list that is given has to cover all the
// points, even when the other list alone would be enough for a strip.
TEST_F(GraphicsStripsTest, StripsThatCannotBeMadeAnswerNull)
{
  const Matrix4 world = Matrix4::Identity();
  EXPECT_EQ(Graphics().CreateStrip(THREE_POINTS, {}, world, {}), nullptr) << "neither coordinates nor colours";
  EXPECT_EQ(Graphics().CreateStrip(THREE_POINTS, {}, world, {RED, RED}), nullptr) << "fewer colours than points";
  EXPECT_EQ(Graphics().CreateStrip(THREE_POINTS, {{0, 0}}, world, {RED, RED, RED}), nullptr)
      << "fewer coordinates than points";
  EXPECT_EQ(Graphics().CreateStrip({}, {}, world, {RED}), nullptr) << "no points";
  // 70000 is beyond 65535, the most 16 bits can hold; cut down to 16 bits it would pass as 4464
  // points. The colour list has the same length, so the size is the only reason left to refuse.
  EXPECT_EQ(Graphics().CreateStrip(std::vector<Vector3>(70000), {}, world, std::vector<D3DCOLOR>(70000, RED)), nullptr)
      << "more points than the count holds";
  EXPECT_EQ(Graphics().CreateTexturedStrip(THREE_POINTS, {{0, 1, 0}}, {{0, 0}, {1, 0}, {1, 1}}, RED, "a.dds", "",
                                           world),
            nullptr)
      << "fewer normals than points";
  // With two textures each vertex needs four floats, two per texture. The second entry has only
  // two, although the number of entries matches the points.
  EXPECT_EQ(Graphics().CreateTexturedStrip(THREE_POINTS, THREE_POINTS, {{0, 0, 0, 0}, {1, 0}, {1, 1, 1, 1}}, RED,
                                           "a.dds", "b.dds", world),
            nullptr)
      << "a coordinate list shorter than two textures read";
  // The queued error is used up by the next buffer creation. The second call with the same
  // arguments then succeeds, which shows that the failure leaves nothing behind.
  Script().createVertexBuffer.push_back(D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(Graphics().CreateStrip(THREE_POINTS, {}, world, {RED, RED, RED}), nullptr) << "no buffer";
  EXPECT_NE(Graphics().CreateStrip(THREE_POINTS, {}, world, {RED, RED, RED}), nullptr) << "the next one is made";
}

// The first texture decides the layout: with it the caller's normals are written and no colour;
// without it come a fixed normal and the colour. A second texture on its own adds coordinates only
// if the colour is not 0 and the coordinate lists cover the points.
TEST_F(GraphicsStripsTest, TexturedStripsChooseTheirLayoutFromTheTexturesTheColourAndTheCoordinates)
{
  const Matrix4 world = Matrix4::Identity();
  const std::vector<Vector3> normals = {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}};
  const std::vector<std::vector<float>> four = {{0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f}, {1, 1, 1, 1}};
  const std::vector<uint32_t> p0 = Floats({1.0f, 2.0f, 3.0f});
  // Stands in for the caller's normals whenever the first texture name is empty; the given normals
  // are then ignored.
  const std::vector<uint32_t> up = Floats({0.0f, 1.0f, 0.0f});
  const std::vector<uint32_t> n0 = Floats({0.0f, 0.0f, 1.0f});
  struct SCase
  {
    const char* name;
    const char* first;
    const char* second;
    D3DCOLOR colour;
    std::vector<std::vector<float>> coordinates;
    uint16_t stride;
    DWORD format;
    std::vector<uint32_t> firstVertex;
  };
  // Two textures store four floats per vertex, 12 + 12 + 16 = 40 bytes, yet share format 0x112
  // with the single texture, so only the stride tells the two layouts apart. A colour of 0 counts
  // as no colour but is still written as the vertex colour.
  const SCase cases[] = {
      {"a second texture with a colour", "", "b.dds", RED, four, 36, 0x152,
       Join({p0, up, {RED}, Floats({0.1f, 0.2f})})},
      {"a second texture with too few coordinate lists is coloured", "", "b.dds", RED, {{0.1f, 0.2f}}, 28, 0x52,
       Join({p0, up, {RED}})},
      {"a second texture without a colour is coloured", "", "b.dds", 0, four, 28, 0x52, Join({p0, up, {0}})},
      {"a first texture", "a.dds", "", RED, four, 32, 0x112, Join({p0, n0, Floats({0.1f, 0.2f})})},
      {"two textures", "a.dds", "b.dds", RED, four, 40, 0x112, Join({p0, n0, Floats({0.1f, 0.2f, 0.3f, 0.4f})})},
      {"no texture", "", "", GREEN, {}, 28, 0x52, Join({p0, up, {GREEN}})},
  };
  TextureHandler& textures = Graphics().GetTextureHandler();
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CStrip> strip =
        Graphics().CreateTexturedStrip(THREE_POINTS, normals, c.coordinates, c.colour, c.first, c.second, world);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetStride(), c.stride);
    EXPECT_EQ(strip->GetFormat(), c.format);
    const std::vector<uint32_t> words = Words(*strip);
    ASSERT_EQ(words.size(), 3u * c.stride / 4);
    EXPECT_EQ(std::vector<uint32_t>(words.begin(), words.begin() + c.stride / 4), c.firstVertex);
    // An empty name must leave the index at -1; otherwise the strip has to hold the same index the
    // texture handler gives for that name.
    EXPECT_EQ(strip->GetFirstTexture(), *c.first != 0 ? textures.GetIndex(c.first) : -1);
    EXPECT_EQ(strip->GetSecondTexture(), *c.second != 0 ? textures.GetIndex(c.second) : -1);
    // The comparison above would also pass if both sides were -1, so a named texture must have a
    // real index too.
    if (*c.first != 0)
      EXPECT_GE(strip->GetFirstTexture(), 0);
  }
}

// A key can hold several strips: the second strip under key 1 is added beside the first, and
// removing the key takes both. The point counts 3, 4 and 2 give 1, 2 and 0 triangles, and a strip
// with 0 causes no draw call.
TEST_F(GraphicsStripsTest, DebugStripsAreDrawnAfterTheTwoDimensionalObjectsUntilTheirKeyIsRemoved)
{
  ASSERT_TRUE(Graphics().AddDebugStrip(1, THREE_POINTS, RED));
  ASSERT_TRUE(Graphics().AddDebugStrip(2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, GREEN));
  ASSERT_TRUE(Graphics().AddDebugStrip(1, {{0, 0, 0}, {1, 0, 0}}, BLUE));
  EXPECT_FALSE(Graphics().AddDebugStrip(-1, THREE_POINTS, RED)) << "keys start at 0";
  EXPECT_FALSE(Graphics().AddDebugStrip(3, {}, RED));
  // Renders one frame from an empty record and returns only its draw calls, so the result can be
  // compared before and after a removal.
  const auto drawn = [this]
  {
    m_BackEnd.record->Clear();
    Graphics().RenderScene(true);
    return m_BackEnd.LinesStartingWith({"DrawPrimitive("});
  };
  // The two-point strip has no triangle to draw.
  EXPECT_EQ(drawn(), (std::vector<std::string>{"DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 1)",
                                               "DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2)"}));
  const std::vector<SStripRecord>& strips = Graphics().GetStrips();
  // The strip with two points is kept in the list although it is not drawn, and the two refused
  // calls added nothing.
  ASSERT_EQ(strips.size(), 3u);
  EXPECT_EQ(strips[0].fvf, 0x52u);
  EXPECT_EQ(strips[0].stride, 28u);
  IDirect3DVertexBuffer9* removed = strips[0].vertexBuffer;
  // The extra reference keeps the buffer alive through the removal. If the graphics object gives
  // up its own, the Release below drops the last one and returns 0.
  removed->AddRef();
  Graphics().RemoveDebugStrips(1);
  EXPECT_EQ(removed->Release(), 0u) << "the graphics object let its reference go";
  EXPECT_EQ(drawn(), (std::vector<std::string>{"DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2)"}));
  // A list of the caller's own is released and emptied; key 2 goes with the graphics object.
  std::unique_ptr<CStrip> own = Graphics().CreateStrip(THREE_POINTS, {}, Matrix4::Identity(), {RED, RED, RED});
  // The function is static and works on any list of strip records, not only on the one inside a
  // graphics object.
  std::vector<SStripRecord> list(1);
  list[0].vertexBuffer = own->TakeVertexBuffer();
  CGraphics::ReleaseStripVertexBuffers(list);
  EXPECT_TRUE(list.empty());
}

// Two views with different frames show where each constant comes from: position, directions and
// the view matrices from the camera, the view-projection pair from the view. The second effect
// declares none of these names.
TEST_F(GraphicsStripsTest, CameraConstantsAreTheCameraFrameTheViewsMatricesAndAFixedLight)
{
  IDirect3DDevice9* device = Graphics().GetDevice();
  const std::string text = "uniform vec3 vCamPos;\nuniform vec3 CameraPosition;\nuniform vec3 vCamRightDir;\n"
                           "uniform vec3 vCamLookAtDir;\nuniform vec3 vCamUpDir;\nuniform vec3 vLightDir;\n"
                           "uniform mat4 ViewProjectionMatrix;\nuniform mat4 ViewMatrix;\n"
                           "uniform mat4 InvViewMatrix;\nuniform mat4 InvViewProjMatrix;\n"
                           "vec4 VS() { return vec4(vCamPos, 1.0); }\nvec4 PS() { return vec4(1.0); }\n"
                           "technique plain { pass { vertex = VS; pixel = PS; } }\n";
  const std::string other = "uniform float Scale = 2.0;\nvec4 VS() { return vec4(Scale); }\n"
                            "vec4 PS() { return vec4(1.0); }\ntechnique plain { pass { vertex = VS; pixel = PS; } }\n";
  ID3DXEffect* effect = nullptr;
  ID3DXEffect* without = nullptr;
  ASSERT_EQ(D3DXCreateEffect(device, text.data(), static_cast<UINT>(text.size()), nullptr, nullptr, 0, nullptr,
                             &effect, nullptr),
            D3D_OK);
  ASSERT_EQ(D3DXCreateEffect(device, other.data(), static_cast<UINT>(other.size()), nullptr, nullptr, 0, nullptr,
                             &without, nullptr),
            D3D_OK);
  // The camera looks down at 45 degrees along +z; the view belongs to another camera.
  CRenderView cameraView({0.0f, 10.0f, -10.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, 0.785f, 1.0f, 1.0f,
                         100.0f, false, 0, 256u << 16 | 256u);
  // Differs from cameraView in position, angle, aspect and both planes, so its view-projection
  // matrix cannot be mistaken for the camera's.
  CRenderView view({3.0f, 4.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, 0.5f, 1.5f, 2.0f, 50.0f, false,
                   0, 256u << 16 | 256u);
  for (CRenderView* made : {&cameraView, &view})
  {
    // The view matrix is brought up to date before the product that contains it, and both before
    // any matrix is read.
    made->GetCamera().UpdateView();
    made->GetCamera().UpdateViewProjection();
  }
  const CCamera& camera = cameraView.GetCamera();
  Graphics().SetCameraConstants(effect, camera, &view);
  Graphics().SetCameraConstants(without, camera, &view);

  // From (0, 10, -10) to the origin is (0, -10, 10), which normalised is (0, -h, h) with h = 1 /
  // sqrt(2). The up vector (0, h, h) is at right angles to it, and look cross up gives the right
  // vector (-1, 0, 0).
  const float h = 0.70710677f;
  const struct
  {
    const char* name;
    Vector3 value;
  } vectors[] = {{"vCamPos", {0.0f, 10.0f, -10.0f}},     {"CameraPosition", {0.0f, 10.0f, -10.0f}},
                 {"vCamLookAtDir", {0.0f, -h, h}},       {"vCamRightDir", {-1.0f, 0.0f, 0.0f}},
                 {"vCamUpDir", {0.0f, h, h}},            {"vLightDir", {-2.0f / 3, -2.0f / 3, 1.0f / 3}}};
  for (const auto& v : vectors)
  {
    SCOPED_TRACE(v.name);
    float read[3] = {};
    ASSERT_EQ(effect->GetFloatArray(v.name, read, 3), D3D_OK);
    // The directions come out of a normalisation, so a small tolerance is allowed. The light
    // direction has unit length too: 4/9 + 4/9 + 1/9 = 1.
    EXPECT_NEAR(read[0], v.value.x, 1e-5f);
    EXPECT_NEAR(read[1], v.value.y, 1e-5f);
    EXPECT_NEAR(read[2], v.value.z, 1e-5f);
  }
  const struct
  {
    const char* name;
    const Matrix4& value;
  } matrices[] = {{"ViewProjectionMatrix", view.GetCamera().GetViewProjectionMatrix()},
                  {"InvViewProjMatrix", view.GetCamera().GetInverseViewProjectionMatrix()},
                  {"ViewMatrix", camera.GetViewMatrix()},
                  {"InvViewMatrix", camera.GetInverseViewMatrix()}};
  for (const auto& m : matrices)
  {
    SCOPED_TRACE(m.name);
    Matrix4 read;
    ASSERT_EQ(effect->GetMatrix(m.name, &read), D3D_OK);
    // Compared exactly, since a matrix is only stored and read back; a transposed one would fail
    // here.
    EXPECT_EQ(read, m.value);
  }
  // Guards the table above: if the two products were equal, it could not tell which camera
  // supplied them.
  EXPECT_NE(view.GetCamera().GetViewProjectionMatrix(), camera.GetViewProjectionMatrix());

  // Without a view the camera's own matrices stand in.
  Graphics().SetCameraConstants(effect, camera, nullptr);
  Matrix4 read;
  // The same effect still held the view's product from the first call, so a match proves that it
  // was overwritten.
  ASSERT_EQ(effect->GetMatrix("ViewProjectionMatrix", &read), D3D_OK);
  EXPECT_EQ(read, camera.GetViewProjectionMatrix());

  float scale = 0.0f;
  ASSERT_EQ(without->GetFloat("Scale", &scale), D3D_OK);
  EXPECT_EQ(scale, 2.0f) << "an effect without the parameters is left as it was";
  // A null effect must be accepted and ignored; the check is simply that the call returns.
  Graphics().SetCameraConstants(nullptr, camera, &view);
  // Both effects are released here, before TearDown destroys the graphics object whose device they
  // were made with.
  without->Release();
  effect->Release();
}
