/*
 * Renders frames and object lists through CGraphics and compares the lines left in the call
 * record, so order and number of device calls are checked rather than pixels. The 2D and 3D test
 * objects write their own lines into that same record, which places them between the device calls.
 * The fixture loads one effect with two techniques and closes the device scene for the test body,
 * reopening it before the base tear-down. Tests that compare calls build their objects, clear the
 * record, render, and then pick out lines by prefix, so the clearing must stay between set-up and
 * rendering.
 */
#include "scene/graphics.h"

#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "kestrellib/scene/meshfixture.h"
#include "scene/2dobject.h"
#include "scene/renderview.h"
#include "scene/scene.h"
#include "scene/shadermaterial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The upper 16 bits hold the height, 1024, and the lower 16 the width, 1280, which gives
// 0x04000500.
constexpr uint32_t SCREEN = (1024u << 16) | 1280u;

// Both techniques use the same two functions, so only the name in a SetTechnique line tells which
// one was opened. The names "first" and "second" are repeated in the tests below.
const char* const TWO_TECHNIQUES = R"(
uniform mat4 ViewMatrix;
uniform mat4 ProjectionMatrix;
uniform mat4 WorldViewMatrix;
#ifdef VERTEX_STAGE
vec4 PlainVS() { return ProjectionMatrix * ViewMatrix * a_Position; }
#endif
#ifdef PIXEL_STAGE
vec4 PlainPS() { return vec4(1.0); }
#endif
technique first
{
  pass p0 { vertex = PlainVS; pixel = PlainPS; }
}
technique second
{
  pass p0 { vertex = PlainVS; pixel = PlainPS; }
}
)";

// A 2D object that writes its drawing into the call record.
class CMarked2d : public C2dObject
{
public:
  // With the default null effect the object is drawn by the fixed-function path, as "plain" is in
  // the first test.
  CMarked2d(CCallRecord& record, std::string name, ID3DXEffect* effect = nullptr, const char* technique = "")
      : C2dObject(SCREEN), m_Record(record), m_Name(std::move(name))
  {
    Show();
    SetEffect(effect);
    SetTechnique(technique);
  }
  void Render(CGraphics*, IDirect3DDevice9*, const Matrix4*, float, uint16_t, int32_t) override
  {
    m_Record.Add("Render(" + m_Name + ")");
  }
  bool AreChildrenVisible() const override { return childrenVisible; }
  bool childrenVisible = true;

private:
  CCallRecord& m_Record;
  std::string m_Name;
};

// A 3D object whose parts are bare materials over chosen textures; its per-frame hook is recorded.
class CPartObject : public C3dObject
{
public:
  CPartObject(CCallRecord& record, std::string name, std::vector<int32_t> textures) : m_Record(record), m_Name(name)
  {
    for (int32_t texture : textures)
    {
      // One material and one part per texture, so {5, 2} gives an object with two parts that can
      // end up in different batches.
      m_Materials.push_back(std::make_unique<CShaderMaterial>());
      m_Materials.back()->SetTextureIndex(0, texture);
      m_Parts.Append(m_Materials.back().get());
    }
    Show();
  }
  // A null list tells the renderer that there are no parts, and the object is then asked to draw
  // itself through Render or Draw.
  CPartList* GetParts() override { return m_Parts.IsEmpty() ? nullptr : &m_Parts; }
  void Update() override { m_Record.Add("Update(" + m_Name + ")"); }
  void Render(CGraphics*, IDirect3DDevice9*, const Matrix4*, float, uint16_t, int32_t) override
  {
    m_Record.Add("Render(" + m_Name + ")");
  }
  void Draw(CGraphics*, int32_t pass) override { m_Record.Add("Draw(" + m_Name + ", " + std::to_string(pass) + ")"); }
  bool IsDrawLast() const override { return drawLast; }
  bool IsTransparent() const override { return transparent; }
  bool drawLast = false;
  bool transparent = false;

private:
  CCallRecord& m_Record;
  std::string m_Name;
  // Owns the materials. The part list keeps raw pointers to them, which stay valid when this
  // vector grows because only the unique_ptrs move.
  std::vector<std::unique_ptr<CShaderMaterial>> m_Materials;
  CPartList m_Parts;
};

class GraphicsFrameTest : public MeshFixture
{
protected:
  void SetUp() override
  {
    MeshFixture::SetUp();
    // The rendering calls under test open a scene of their own or are bracketed by the test, so
    // none may be open here. TearDown opens one again for the base class.
    Device()->EndScene();
    Put("gfx/FX/two.fx", TWO_TECHNIQUES);
    m_EffectHandle = m_Graphics->GetEffectHandler().Find("gfx/FX/two.fx", "two", Device());
    m_Effect = m_Graphics->GetEffectHandler().GetEffect(m_EffectHandle);
    ASSERT_NE(m_Effect, nullptr);
    // The effect's calls carry its number: the one on its CreateEffect line.
    for (const std::string& line : m_BackEnd.record->GetLines())
      if (line.rfind("CreateEffect(", 0) == 0)
        m_EffectNumber = line.substr(line.find("= #") + 3);
  }
  void TearDown() override
  {
    // The fixture owns what Add2d returns, so tests must not delete those objects. They go before
    // the base tear-down because they hold a reference to the back end's record.
    for (C2dObject* object : m_Objects2d)
      delete object;
    Device()->BeginScene();
    MeshFixture::TearDown();
  }
  CMarked2d* Add2d(C2dObject* parent, const std::string& name, ID3DXEffect* effect = nullptr,
                   const char* technique = "")
  {
    auto* object = new CMarked2d(*m_BackEnd.record, name, effect, technique);
    object->AttachTo(parent);
    m_Objects2d.push_back(object);
    return object;
  }
  // The record's lines that start with one of the prefixes.
  std::vector<std::string> Lines(std::initializer_list<const char*> prefixes) const
  {
    return m_BackEnd.LinesStartingWith(prefixes);
  }
  const std::string& EffectNumber() const { return m_EffectNumber; }

  int32_t m_EffectHandle = 0;
  ID3DXEffect* m_Effect = nullptr;
  // The text after "= #" on the last CreateEffect line: a line ending in "= #7" would give "7".
  // Kept as text because it is only pasted into expected lines.
  std::string m_EffectNumber;
  std::vector<C2dObject*> m_Objects2d;
};

// a, b and c share effect and technique, so one Begin/End pair encloses the three. d keeps the
// effect but changes the technique, which is enough to close and reopen it. The effect must also
// be closed before "plain" is drawn without one.
TEST_F(GraphicsFrameTest, TwoDimensionalObjectsOpenTheirEffectOnlyOnAChange)
{
  C2dObject* root = m_Graphics->GetRoot2d();
  Add2d(root, "a", m_Effect, "first");
  Add2d(root, "b", m_Effect, "first");
  Add2d(root, "c", m_Effect, "first");
  Add2d(root, "d", m_Effect, "second");
  Add2d(root, "e", m_Effect, "missing");
  Add2d(root, "plain");
  CMarked2d* clipped = Add2d(root, "clipped");
  clipped->SetClipping(true);
  m_Graphics->SetClipRect(RECT{10, 20, 30, 40});
  m_BackEnd.record->Clear();

  m_Graphics->RenderScene(true);

  const std::string number = EffectNumber();
  // The root comes first: a plain 2D object, drawn with the fixed-function pipeline.
  std::vector<std::string> expected = {
      "SetTransform(D3DTS_WORLD", "SetTechnique(#" + number + ", first)", "Begin(#" + number, "BeginPass(#" + number, "Render(a)", "Render(b)",
      "Render(c)", "EndPass(#" + number, "End(#" + number, "SetTechnique(#" + number + ", second)",
      "Begin(#" + number, "BeginPass(#" + number, "Render(d)", "EndPass(#" + number, "End(#" + number,
      // A technique the effect lacks falls back to its first valid one.
      "SetTechnique(#" + number + ", first)", "Begin(#" + number, "BeginPass(#" + number, "Render(e)",
      "EndPass(#" + number, "End(#" + number,
      "SetTransform(D3DTS_WORLD", "Render(plain)", "SetTransform(D3DTS_WORLD",
      "SetRenderState(D3DRS_SCISSORTESTENABLE, 1)", "SetScissorRect(", "Render(clipped)",
      "SetRenderState(D3DRS_SCISSORTESTENABLE, 0)"};
  // The opening parenthesis belongs to the prefixes: "Begin(" does not match a BeginPass line, nor
  // "End(" an EndPass line.
  std::vector<std::string> lines = Lines({"SetTechnique(", "Begin(", "BeginPass(", "EndPass(", "End(", "Render(",
                                          "SetTransform(D3DTS_WORLD", "SetRenderState(D3DRS_SCISSORTESTENABLE",
                                          "SetScissorRect("});
  std::string all;
  for (const std::string& line : lines)
    all += line + "\n";
  // Has to be an ASSERT: the loop below indexes lines by the size of expected and would run past
  // the end of a shorter list.
  ASSERT_EQ(lines.size(), expected.size()) << all;
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << i << ": " << lines[i] << " is not " << expected[i];
  EXPECT_NE(Lines({"SetScissorRect("})[0].find("10, 20, 30, 40"), std::string::npos) << Lines({"SetScissorRect("})[0];
  // The root, a to e, plain and clipped: 1 + 5 + 1 + 1 = 8.
  EXPECT_EQ(CGraphics::GetRendered2dObjects(), 8);
}

// Two different switches are told apart here. An inactive object is skipped but its children are
// still visited, while an object with AreChildrenVisible() false is drawn itself and cuts off its
// children.
TEST_F(GraphicsFrameTest, HiddenParentsPassTheirChildrenAndTheOverlayComesLast)
{
  C2dObject* root = m_Graphics->GetRoot2d();
  CMarked2d* hidden = Add2d(root, "hidden");
  hidden->SetActive(false);
  Add2d(hidden, "child");
  CMarked2d* closed = Add2d(root, "closed");
  closed->childrenVisible = false;
  Add2d(closed, "unseen");
  Add2d(m_Graphics->GetOverlayRoot2d(), "overlay");
  Add2d(root, "last");
  m_BackEnd.record->Clear();

  // False is passed to the two drawing calls here and the test brackets them with BeginScene and
  // EndScene. The first test passes true and needs no bracket.
  m_Graphics->BeginScene(false);
  m_Graphics->RenderScene(false);
  m_Graphics->Render2d(false);
  m_Graphics->EndScene();

  EXPECT_EQ(Lines({"Render("}),
            (std::vector<std::string>{"Render(child)", "Render(closed)", "Render(last)", "Render(overlay)"}));
  // The two roots count as shown objects too.
  EXPECT_EQ(CGraphics::GetRendered2dObjects(), 6);
  EXPECT_EQ(m_Graphics->GetDrawn2dObjects().size(), 6u) << "the overlay joins the main pass's lists";
}

// The objects are queued in the order 7, 2, 5 and 2, none, yet the parts must come out by rising
// texture index, with the object without parts ahead of them.
TEST_F(GraphicsFrameTest, PartsAreBatchedByTextureAndViewsReachTheEffects)
{
  std::vector<std::string> names;
  for (int i = 0; i < 8; ++i)
  {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Device()->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    names.push_back(RecordedName(texture));
    // The index must equal i, since the test later uses the same number for a material's texture
    // and for its entry in names.
    ASSERT_EQ(Textures().AddTexture(CString(("t" + std::to_string(i)).c_str()), texture, 2, 2), i);
  }
  CScene scene;
  struct SObject
  {
    const char* name;
    std::vector<int32_t> textures;
  };
  for (const SObject& made : {SObject{"seven", {7}}, SObject{"two", {2}}, SObject{"five", {5, 2}},
                              SObject{"simple", {}}})
  {
    auto* object = new CPartObject(*m_BackEnd.record, made.name, made.textures);
    scene.AddObject(object);
    scene.QueueForDrawing(object);
  }
  // Queued like the others but not shown, so it must leave neither an Update line nor a SetTexture
  // line for texture 1.
  auto* hidden = new CPartObject(*m_BackEnd.record, "hidden", {1});
  hidden->Hide();
  scene.AddObject(hidden);
  scene.QueueForDrawing(hidden);
  CRenderView view(Vector3{0.0f, 5.0f, -10.0f}, Vector3{}, Vector3{0.0f, 1.0f, 0.0f}, false, 0.785f, 1.0f, 0.1f,
                   100.0f, true, 0, SCREEN);
  m_BackEnd.record->Clear();

  m_Graphics->RenderView(&view, &scene, true);

  // Update runs once per part, not once per object: "five" appears first in the batch for texture
  // 2, next to "two", and again in the batch for texture 5.
  EXPECT_EQ(Lines({"Update(", "Render("}),
            (std::vector<std::string>{"Update(simple)", "Render(simple)", "Update(two)", "Update(five)",
                                      "Update(five)", "Update(seven)"}));
  // Texture 2 is used by "two" and by "five" but is set only once, which is the gain from
  // batching.
  for (int32_t index : {2, 5, 7})
    EXPECT_EQ(Lines({("SetTexture(0, " + names[index] + ")").c_str()}).size(), 1u) << index;
  // No material here is given this effect, so the matrices reach it from the graphics object, once
  // for the whole view.
  const std::string view_ = "SetMatrix(#" + EffectNumber() + ", ViewMatrix";
  const std::string projection = "SetMatrix(#" + EffectNumber() + ", ProjectionMatrix";
  EXPECT_EQ(Lines({view_.c_str()}).size(), 1u) << m_BackEnd.record->GetText();
  EXPECT_EQ(Lines({projection.c_str()}).size(), 1u);
  EXPECT_EQ(CGraphics::GetRenderedObjects(), 5 * 1000 + 4);
}

// A geometry pass takes its effect from the caller, so the materials' textures, techniques and
// render states must not be touched. The last argument, 3, arrives unchanged as the pass number in
// Draw.
TEST_F(GraphicsFrameTest, AnObjectListDrawsOnlyItsGeometryWithTheEffectGiven)
{
  CScene scene;
  for (auto [name, textures] : {std::pair<const char*, std::vector<int32_t>>{"parts", {4, 1}}, {"simple", {}}})
  {
    auto* object = new CPartObject(*m_BackEnd.record, name, textures);
    scene.AddObject(object);
    scene.QueueForDrawing(object);
  }
  m_BackEnd.record->Clear();
  m_Graphics->RenderObjectList(&scene, Matrix4::Identity(), Matrix4::Identity(), m_Effect, 3);

  const std::string number = EffectNumber();
  // The projection is set once for the list and WorldViewMatrix before each piece: once for
  // "simple", which comes first although queued second, and once for each of the two parts of
  // "parts".
  EXPECT_EQ(Lines({"SetMatrix(", "Draw(", "SetTexture(", "SetTechnique(", "SetRenderState("}),
            (std::vector<std::string>{
                "SetMatrix(#" + number + ", ProjectionMatrix, (1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0 1))",
                "SetMatrix(#" + number + ", WorldViewMatrix, (1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0 1))", "Draw(simple, 3)",
                "SetMatrix(#" + number + ", WorldViewMatrix, (1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0 1))",
                "SetMatrix(#" + number + ", WorldViewMatrix, (1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0 1))"}))
      << m_BackEnd.record->GetText();
  EXPECT_EQ(Lines({"Update("}).size(), 0u) << "no per-frame hook in a geometry pass";

  CScene empty;
  m_BackEnd.record->Clear();
  // With nothing queued not even the projection matrix is set.
  m_Graphics->RenderObjectList(&empty, Matrix4::Identity(), Matrix4::Identity(), m_Effect, 0);
  EXPECT_TRUE(m_BackEnd.record->GetLines().empty());
}

// Frames at 5000, 5500, 6000 and 6001 ms make four frames in 1001 ms, about 3.996 per second. The
// count then restarts: one frame after 1500 ms gives about 0.667, and the frame 600 ms later
// leaves that value alone.
TEST_F(GraphicsFrameTest, TheFrameRateIsMeasuredOverMoreThanASecond)
{
  uint32_t now = 5000;
  // The clock reads now by reference, so adding to it in the loop moves the time the graphics
  // object sees.
  m_Graphics->SetMillisecondClock([&now] { return now; });
  CScene scene;
  CRenderView view;
  struct SStep
  {
    uint32_t advance;
    float rate;
  };
  // The first frame starts the measurement; 1000 ms are not yet enough, and a rate stays until the next.
  for (const SStep& step : {SStep{0, 0.0f}, SStep{500, 0.0f}, SStep{500, 0.0f}, SStep{1, 4000.0f / 1001.0f},
                            SStep{1500, 1000.0f / 1500.0f}, SStep{600, 1000.0f / 1500.0f}})
  {
    now += step.advance;
    m_Graphics->RenderView(&view, &scene, false);
    EXPECT_FLOAT_EQ(m_Graphics->GetFramesPerSecond(), step.rate) << now;
  }
}
} // namespace
