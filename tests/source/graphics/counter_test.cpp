// Unit counters on the recording back end: the counter type's block, the scale of a level, the stack's fan, the
// pick through the mask, and the frame queue drawn type by type.
#include "graphics/counter.h"

#include "config/maprenderingoptions.h"
#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "graphics/shield.h"
#include "graphics/torgraphics.h"
#include "imagewriter.h"
#include "scene/renderview.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
  // Binary mode keeps image bytes as they are; in text mode some platforms would change bytes that
  // look like line ends.
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Two types of one look with effects of their own, on a background of 64 × 32 whose mask is red on its left half.
constexpr const char* TYPES = R"(objectTypes = {
  CounterType = { name = "army_counter" scale = 1.0 textureFile = "bg.tga" textureFile2 = "mask.tga"
                  textureFile3 = "size.tga" effectFile = "first.fx" level_scale = 0.5 noOfFrames = 4
                  shieldtype = { 0.5 0.4 9 } offset = { 1 2 3 } size = 2.5 }
  CounterType = { name = "fleet_counter" scale = 1.0 textureFile = "bg.tga" textureFile2 = "mask.tga"
                  effectFile = "second.fx" }
  CounterType = { name = "plain_counter" scale = 1.0 textureFile = "bg.tga" }
}
)";

// Both effect files get this same text, so only the file name tells the two counter types' effects
// apart. The world matrix is applied before the view-projection matrix, and the pixel stage
// samples the background's middle, which is enough to produce a draw.
constexpr const char* EFFECT = R"(uniform mat4 ViewProjectionMatrix;
uniform mat4 WorldMatrix;
uniform float Selected = 0.0;
uniform vec4 SelectionColor = vec4(0.0, 0.0, 0.0, 0.0);
uniform sampler2D BackgroundTex;
#ifdef VERTEX_STAGE
vec4 VS() { return ViewProjectionMatrix * (WorldMatrix * a_Position); }
#endif
#ifdef PIXEL_STAGE
vec4 PS() { return texture(BackgroundTex, vec2(0.5, 0.5)); }
#endif
technique counter { pass p0 { vertex = VS; pixel = PS; } }
)";

// SetUp prepares the files but makes no graphics object, so that a test can choose its own script
// text. MakeGraphics must therefore run first in a test: Type, MakeCounter and LookAtTheOrigin all
// go through m_Graphics.
class CounterTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    // A fatal failure inside MountRoot would only leave that helper; the macro ends SetUp too,
    // before files are written below m_Root.
    ASSERT_NO_FATAL_FAILURE(MountRoot("counter_test_"));
    WriteFile(m_Root / "bg.tga", WriteTGA(SPicture(64, 32, 0xFF808080), {32, false, true}));
    // The mask starts as opaque black, whose red is 0. Columns 0 to 31 then become red, so a pick
    // on the right half of the quad has to miss.
    SPicture mask(64, 32, 0xFF000000);
    for (uint32_t y = 0; y < 32; ++y)
      for (uint32_t x = 0; x < 32; ++x)
        mask.At(x, y) = 0xFFFF0000;
    WriteFile(m_Root / "mask.tga", WriteTGA(mask, {32, false, true}));
    // A strip of four frames, 256 wide in a texture of 256.
    WriteFile(m_Root / "size.tga", WriteTGA(SPicture(256, 16, 0xFFFFFFFF), {32, false, true}));
    Put("first.fx", EFFECT);
    Put("second.fx", EFFECT);
    // The country database is a singleton that outlives the test, so it is emptied here and again
    // in TearDown.
    CCountryDataBase::GetInstance()->Clear();
  }
  void TearDown() override
  {
    // The queue is static and holds plain pointers. The counters a test made are gone by now, so
    // entries left over would dangle into the next test.
    CCounterObject::ClearQueue();
    // The graphics object is ended while the folder is still mounted and the recording back end, a
    // member of the fixture, still exists.
    m_Graphics.reset();
    CCountryDataBase::GetInstance()->Clear();
    Unmount();
  }
  // The graphics object with the types of the text read and loaded; the lines the reading logged.
  std::vector<std::string> MakeGraphics(const std::string& text = TYPES)
  {
    m_Graphics = std::make_unique<CTorGraphics>(nullptr, &m_Settings);
    Put("counters.gfx", text);
    // The log starts after the graphics object is made and the script is written, so the result
    // holds lines from reading and loading only.
    RecordingLog log;
    ScriptReader reader(new TextLexer("counters.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(reader);
    m_Graphics->LoadAllObjectTypes();
    return log.TrimmedTexts();
  }
  // The name must be one from the text given to MakeGraphics. EXPECT is used because ASSERT needs
  // a function returning void; it reports an unknown name, but the reference is still formed from
  // the null pointer afterwards.
  CCounterType& Type(const char* name)
  {
    auto* type = dynamic_cast<CCounterType*>(m_Graphics->FindObjectType(name));
    EXPECT_NE(type, nullptr) << name;
    return *type;
  }
  // The caller owns the counter. Stacks and the queue only get its plain pointer, so it has to
  // outlive their use of it.
  std::unique_ptr<CCounterObject> MakeCounter(const char* type)
  {
    return std::unique_ptr<CCounterObject>(dynamic_cast<CCounterObject*>(Type(type).CreateInstance()));
  }
  // The default view's camera looking down the z axis from -50 over a view of 102.4 × 76.8: ten pixels a unit.
  CCamera& LookAtTheOrigin()
  {
    CCamera& camera = m_Graphics->GetDefaultView()->GetCamera();
    // The eye, target and up vector are set before UpdateView, and the projection before
    // UpdateViewProjection, so that each update works from the new values. The scale follows from
    // the 1024 × 768 screen: 1024 / 102.4 = 10 and 768 / 76.8 = 10.
    camera.SetEyePosition({0.0f, 0.0f, -50.0f});
    camera.SetLookAtPoint({0.0f, 0.0f, 0.0f});
    camera.SetUpVector({0.0f, 1.0f, 0.0f});
    camera.UpdateView();
    camera.SetProjectionMode(true, 102.4f, 76.8f);
    camera.UpdateViewProjection();
    return camera;
  }

  // Members are destroyed in reverse order, so m_Graphics goes before the settings it was given a
  // pointer to and before the back end.
  RecordingBackEnd m_BackEnd;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CTorGraphics> m_Graphics;
};
} // namespace

// The army type sets values that differ from the defaults seen on the fleet type, such as a text
// size of 2.5 against 3.5 and a level scale of 0.5 against 0, so a key that was not read would
// show.
TEST_F(CounterTest, TheBlockSetsEveryKeyAndTheQuadFollowsTheBackgroundsProportions)
{
  MakeGraphics();
  const CCounterType& army = Type("army_counter");
  EXPECT_FLOAT_EQ(army.GetScale(), 1.0f);
  EXPECT_EQ(army.GetFrameCount(), 4);
  // Four frames in 256 pixels are 64 pixels each, and 64 / 256 = 0.25 in texture coordinates.
  EXPECT_FLOAT_EQ(army.GetFrameWidth(), 0.25f) << "the strip's width over its four frames";
  EXPECT_FLOAT_EQ(army.GetLevelScale(), 0.5f);
  EXPECT_FLOAT_EQ(army.GetTextSize(), 2.5f);
  EXPECT_TRUE(army.HasShield());
  EXPECT_FLOAT_EQ(army.GetShieldWidth(), 0.5f);
  EXPECT_FLOAT_EQ(army.GetShieldHeight(), 0.4f);
  EXPECT_FLOAT_EQ(army.GetOffset().z, 3.0f);
  EXPECT_EQ(army.GetEffectName(), CString("first.fx")) << "no effect name: the file's";
  // Textures are held as indices, where -1 means none; any index from 0 up is a loaded one.
  EXPECT_GE(army.GetBackgroundTexture(), 0);
  EXPECT_GE(army.GetMaskTexture(), 0);
  ASSERT_NE(army.GetQuad(), nullptr);
  // Four corners shared by two triangles, hence six indices.
  EXPECT_EQ(army.GetQuad()->GetVertexCount(), 4);
  EXPECT_EQ(army.GetQuad()->GetIndexCount(), 6);

  // The defaults of a type without the keys; its counters still get a shield of 0.3 × 0.21 of its scale.
  const CCounterType& fleet = Type("fleet_counter");
  EXPECT_FALSE(fleet.HasShield());
  EXPECT_FLOAT_EQ(fleet.GetLevelScale(), 0.0f);
  EXPECT_FLOAT_EQ(fleet.GetTextSize(), 3.5f);
  EXPECT_EQ(fleet.GetSizeTexture(), -1);
  const auto counter = MakeCounter("fleet_counter");
  ASSERT_NE(counter->GetShield(), nullptr);
  EXPECT_FLOAT_EQ(counter->GetShield()->GetWidth(), 0.3f);
  EXPECT_FLOAT_EQ(counter->GetShield()->GetHeight(), 0.21f);
  // A new counter starts on top. A stack that is drawn expanded takes this from all but its last
  // counter.
  EXPECT_TRUE(counter->IsOnTop());
  EXPECT_EQ(counter->GetCounterTexture(), -1);
}

// A string stands where a number belongs. The frame count stays at 1, the texture that cannot be
// found gives index -1, and the type can still be looked up by name.
TEST_F(CounterTest, ABadFrameCountIsReportedWithItsLineAndAMissingTextureLeavesNoIndex)
{
  // The line breaks in this text matter: "noOfFrames" has to stand on the third line for the check
  // on the reported line number.
  const std::vector<std::string> lines = MakeGraphics("objectTypes = {\n  CounterType = { name = \"bad\"\n"
                                                      "    noOfFrames = \"x\" textureFile = \"none.tga\" }\n}\n");
  const CCounterType& bad = Type("bad");
  EXPECT_EQ(bad.GetFrameCount(), 1);
  EXPECT_EQ(bad.GetBackgroundTexture(), -1);
  // One and the same logged line has to hold all three pieces; spread over several lines they
  // would not count.
  const bool reported = std::any_of(lines.begin(), lines.end(), [](const std::string& line)
                                    { return line.find("Malformed") != std::string::npos &&
                                             line.find("counters.gfx") != std::string::npos &&
                                             line.find('3') != std::string::npos; });
  EXPECT_TRUE(reported) << "the file and line 3 named";
}

// With a type scale and a map scale of 1, the expected values follow 1 + (level - 1) × 0.5. Level
// 3 gives 1 + 2 × 0.5 = 2, level 1 leaves the scale alone, and level 0 shrinks it to 0.5.
TEST_F(CounterTest, TheScaleGrowsWithTheLevelByTheLevelScaleAndTheMapsCounterScale)
{
  MakeGraphics();
  const auto counter = MakeCounter("army_counter");
  struct SCase
  {
    int32_t level;
    float expected;
  };
  // Level scale 0.5, "counter_scale" 1.0.
  for (const SCase& row : {SCase{3, 2.0f}, SCase{1, 1.0f}, SCase{0, 0.5f}, SCase{5, 3.0f}})
  {
    counter->SetLevel(row.level);
    EXPECT_FLOAT_EQ(counter->GetScaleFactor(), row.expected) << "level " << row.level;
  }
  // A level scale of 0 cancels the level: 1 + 2 × 0 = 1.
  const auto fleet = MakeCounter("fleet_counter");
  fleet->SetLevel(3);
  EXPECT_FLOAT_EQ(fleet->GetScaleFactor(), 1.0f) << "a type without a level scale";
}

TEST_F(CounterTest, AStackDrawsItsTopCounterOrTheTopSixFannedAndOnlyTheLastStaysOnTop)
{
  MakeGraphics();
  // The vector owns the counters and is declared before the stack, so the stack, which holds plain
  // pointers, is destroyed first.
  std::vector<std::unique_ptr<CCounterObject>> counters;
  CCounterStack stack;
  // Added in a shuffled order of stack index; two share index 4 and keep their order.
  const int32_t indices[9] = {8, 0, 4, 2, 7, 4, 1, 6, 3};
  for (int32_t unit = 0; unit < 9; ++unit)
  {
    counters.push_back(MakeCounter("army_counter"));
    counters.back()->SetStackIndex(indices[unit]);
    // Units have the ids 100 to 108, which RemoveCounter takes later. The 5 reaches the counter as
    // its style.
    stack.AddCounter(100 + unit, 5, counters.back().get());
  }
  EXPECT_EQ(counters[3]->GetCounterStyle(), 5);
  stack.SortCounters();
  // The sorted pointers are turned back into creation positions to make them comparable. Units 2
  // and 5 share index 4 and must come out as 2, 5, so the sort has to be stable.
  std::vector<int32_t> order;
  for (const CCounterObject* counter : stack.GetCounters())
    order.push_back(static_cast<int32_t>(std::find_if(counters.begin(), counters.end(), [counter](const auto& c)
                                                      { return c.get() == counter; }) - counters.begin()));
  EXPECT_EQ(order, (std::vector<int32_t>{1, 6, 3, 8, 2, 5, 7, 4, 0}));
  // The top is the end of the sorted list: unit 0 with stack index 8. Unit 4 with index 7 lies
  // just below it.
  EXPECT_TRUE(stack.IsTopCounter(counters[0].get()));
  EXPECT_FALSE(stack.IsTopCounter(counters[4].get()));

  Matrix4 world;
  // The translation sits in the matrix's fourth row, so this places the stack at x = 10 and z =
  // 20.
  world.m[3][0] = 10.0f;
  world.m[3][2] = 20.0f;
  stack.Render(m_Graphics.get(), m_Graphics->GetDevice(), &world, 0.0f, 0, 0);
  // Render only queues counters; nothing is drawn yet. A stack that is not expanded queues its top
  // counter alone.
  ASSERT_EQ(CCounterObject::GetQueue().size(), 1u);
  EXPECT_EQ(CCounterObject::GetQueue()[0], counters[0].get());
  CCounterObject::ClearQueue();

  stack.SetExpanded(true);
  stack.Render(m_Graphics.get(), m_Graphics->GetDevice(), &world, 0.0f, 0, 0);
  const std::vector<CCounterObject*> queued = CCounterObject::GetQueue();
  ASSERT_EQ(queued.size(), 6u);
  for (size_t i = 0; i < queued.size(); ++i)
  {
    const Matrix4& placed = queued[i]->GetWorldMatrix();
    // Each place in the fan moves 0.3 down in x and 0.3 up in z, at a height of 2. The last one, i
    // = 5, lands at (8.5, 2, 21.5).
    EXPECT_FLOAT_EQ(placed.m[3][0], 10.0f - 0.3f * static_cast<float>(i)) << i;
    EXPECT_FLOAT_EQ(placed.m[3][1], 2.0f) << i;
    EXPECT_FLOAT_EQ(placed.m[3][2], 20.0f + 0.3f * static_cast<float>(i)) << i;
    EXPECT_EQ(queued[i]->IsOnTop(), i + 1 == queued.size()) << i;
  }
  EXPECT_EQ(queued[0], counters[8].get()) << "the sixth from the top first";
  CCounterObject::ClearQueue();

  // Hidden counters are not queued; a unit that leaves takes its counter out.
  counters[0]->Hide();
  // The stack is collapsed again, so its hidden top is the only candidate. The empty queue shows
  // that the next counter below does not take its place.
  stack.SetExpanded(false);
  stack.Render(m_Graphics.get(), m_Graphics->GetDevice(), &world, 0.0f, 0, 0);
  EXPECT_TRUE(CCounterObject::GetQueue().empty());
  stack.RemoveCounter(100);
  // An id the stack does not know changes nothing: of nine counters eight are left, only unit
  // 100's having gone.
  stack.RemoveCounter(999);
  EXPECT_EQ(stack.GetCounters().size(), 8u);
  EXPECT_TRUE(stack.IsTopCounter(counters[4].get()));
}

// At ten pixels a unit the quad covers x from 492 to 532 and y from 374 to 394. The tests below
// pick points inside its red half, inside its black half, on its edge and beyond it.
TEST_F(CounterTest, APickThroughTheMaskAnswersTheStackPlaceAndAMissMinusOne)
{
  MakeGraphics();
  const CCamera& camera = LookAtTheOrigin();
  const CCounterType& type = Type("army_counter");
  // At the origin, level 1: half a height of 1 and a width of 2 each way, 20 × 10 pixels about (512, 384).
  const Matrix4 world;
  CPoint<uint16_t> texel;
  EXPECT_TRUE(type.HitTest(500.0f, 384.0f, world, 1.0f, camera, {1024, 768}, &texel));
  // The texel is the place within the quad, scaled to the 64 × 32 mask and cut to whole numbers:
  // (500 - 492) / 40 × 64 = 12.8 gives 12, and (384 - 374) / 20 × 32 = 16.
  EXPECT_EQ(texel.x, 12);
  EXPECT_EQ(texel.y, 16);
  EXPECT_FALSE(type.HitTest(520.0f, 384.0f, world, 1.0f, camera, {1024, 768})) << "red 0 in the mask";
  EXPECT_FALSE(type.HitTest(492.0f, 384.0f, world, 1.0f, camera, {1024, 768})) << "on the edge: strict";
  // Twice the size reaches from 472 to 552, so 482 lies inside, at texel 10 / 80 × 64 = 8 on the
  // red half. At size 1 the same point is outside the quad.
  EXPECT_TRUE(type.HitTest(482.0f, 384.0f, world, 2.0f, camera, {1024, 768})) << "twice the size";
  EXPECT_TRUE(Type("plain_counter").HitTest(520.0f, 384.0f, world, 1.0f, camera, {1024, 768}))
      << "without a mask the quad decides";

  const auto counter = MakeCounter("army_counter");
  counter->SetWorldMatrix(world);
  // Level 1 gives a scale factor of 1, so the pixels tried on the type above mean the same for
  // this counter.
  counter->SetLevel(1);
  counter->SetStackIndex(2);
  EXPECT_FLOAT_EQ(counter->PickDistance(500.0f, 384.0f, nullptr, 0, 0, 0, nullptr, false), 1.3f);
  EXPECT_FLOAT_EQ(counter->PickDistance(520.0f, 384.0f, nullptr, 0, 0, 0, nullptr, false), -1.0f);
}

// The fleet counter stands between two army counters. The expected calls have three effect passes,
// so the army counters on either side of it are not drawn in one shared pass.
TEST_F(CounterTest, TheQueueDrawsEachCounterInsideItsOwnTypesEffectWithADepthStepEach)
{
  MakeGraphics();
  LookAtTheOrigin();
  const auto first = MakeCounter("army_counter");
  const auto second = MakeCounter("fleet_counter");
  const auto third = MakeCounter("army_counter");
  third->SetSelected(CCounterObject::SELECTION_WHITE);
  EXPECT_EQ(third->GetSelection(), 1);
  const Matrix4 world;
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  for (CCounterObject* counter : {first.get(), second.get(), third.get()})
    counter->Render(m_Graphics.get(), device, &world, 0.0f, 0, 0);
  // The record is cleared after the set-up and the queueing, so only calls made while the queue is
  // drawn are examined.
  m_BackEnd.record->Clear();
  device->BeginScene();
  m_Graphics->RenderQueuedObjects();
  device->EndScene();
  EXPECT_TRUE(CCounterObject::GetQueue().empty());
  // Each effect's lines name it; the draws between its begin and end are its counters'.
  std::vector<std::string> calls;
  for (const std::string& line : m_BackEnd.record->GetLines())
    for (const char* call : {"Begin(", "End(", "DrawIndexedPrimitive(", "SetRenderState(D3DRS_DEPTHBIAS"})
      if (line.find(call) != std::string::npos && line.find("BeginScene") == std::string::npos &&
          line.find("EndScene") == std::string::npos)
      {
        // Only the call's name is kept, without its arguments: the test checks that a depth bias
        // is set before each draw, not its value.
        calls.push_back(call);
        break;
      }
  const std::vector<std::string> expected = {
      "Begin(", "SetRenderState(D3DRS_DEPTHBIAS", "DrawIndexedPrimitive(", "End(",
      "Begin(", "SetRenderState(D3DRS_DEPTHBIAS", "DrawIndexedPrimitive(", "End(",
      "Begin(", "SetRenderState(D3DRS_DEPTHBIAS", "DrawIndexedPrimitive(", "End(",
  };
  // This has to be fatal, as the next check takes twelve elements from the front of the list.
  // Matching calls after those twelve are allowed.
  ASSERT_GE(calls.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + static_cast<ptrdiff_t>(expected.size())),
            expected);
}
