/*
 * Reads billboard types from description text, makes billboards of them and checks the queue, the
 * effect values, the device calls and the picks that result. A billboard has to be queued before
 * the scene is drawn, because drawing takes the queued ones and leaves the queue empty. A pick
 * needs a scene drawn beforehand, since without a camera it reports a miss. The queue is reached
 * through the type class and not through a scene, so a billboard has to leave it when it is
 * deleted.
 */
#include "scene/billboard.h"

#include "gfx/texturehandler.h"
#include "kestrellib/scene/spritefixture.h"
#include "scene/renderview.h"
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

namespace
{
class BillboardTest : public SpriteFixture
{
protected:
  bool Logged(const std::string& part) const
  {
    for (const std::string& text : m_Log.Texts())
      if (text.find(part) != std::string::npos)
        return true;
    return false;
  }
  // Gives null both for an unknown name and for an object type of another class, so one null check
  // covers the two cases.
  CBillboardType* Type(const char* name) const
  {
    return dynamic_cast<CBillboardType*>(m_Graphics->FindObjectType(name));
  }
  // A 4 × 4 texture whose left half is clear, under the name.
  void AddHalfClearTexture(const char* name)
  {
    // The assertions return from this helper alone: after a failure here the calling test still
    // runs on.
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Device()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Rows are stepped by the locked pitch, which may be more than the 16 bytes of four texels:
    // texel (1, 3) starts at 3 * Pitch + 4. Zero bytes give alpha 0, FF bytes opaque white.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4,
                    x < 2 ? "\x00\x00\x00\x00" : "\xFF\xFF\xFF\xFF", 4);
    texture->UnlockRect(0);
    ASSERT_GE(Textures().AddTexture(CString(name), texture, 4, 4), 0);
  }
  // A camera 10 before the origin looking at it; the scene's billboards queued and drawn.
  void DrawScene(CScene& scene)
  {
    // The last argument packs the screen size, height in the high 16 bits and width in the low
    // ones: 1280 × 1024, which matches the aspect of 1.25 and puts the centre at (640, 512).
    m_View = std::make_unique<CRenderView>(Vector3{0.0f, 0.0f, -10.0f}, Vector3{}, Vector3{0.0f, 1.0f, 0.0f}, false,
                                           0.785f, 1.25f, 0.1f, 100.0f, true, 0, 1024u << 16 | 1280u);
    m_Graphics->RenderView(m_View.get(), &scene, true);
  }
  ID3DXEffect* Effect() const { return m_Graphics->GetEffectHandler().FindLoaded(CString("Billboard")); }
  float Float(const char* name) const
  {
    // A parameter that cannot be read leaves -99, which no test expects. The effect must have been
    // loaded by then, so this is called after a draw.
    float value = -99.0f;
    Effect()->GetFloat(Effect()->GetParameterByName(nullptr, name), &value);
    return value;
  }

  // Held by the fixture so that the view outlives DrawScene and still exists when a test picks
  // afterwards.
  std::unique_ptr<CRenderView> m_View;
};
} // namespace

TEST_F(BillboardTest, TheFrameStepIsTheUsedWidthOverTheFramesAndABadFontSizeIsMalformed)
{
  // "bare" stands after the malformed entry, so finding it also shows that reading goes on past a
  // bad value.
  ReadGfx("objectTypes = {\n"
          "billboardType = { name = \"strip\" textureFile = \"gfx/interface/listbox_background.tga\" noOfFrames = 4\n"
          "  font_size = 2.5 offset2 = { 1 2 3 } scale = 2 }\n"
          "billboardType = { name = \"bad\" font_size = big }\n"
          "billboardType = { name = \"bare\" }\n"
          "}\n");
  ASSERT_NE(Type("strip"), nullptr);
  // 200 of 256 texels over four frames.
  EXPECT_FLOAT_EQ(Type("strip")->GetFrameStep(), 0.1953125f);
  EXPECT_FLOAT_EQ(Type("strip")->GetFontSize(), 2.5f);
  EXPECT_FLOAT_EQ(Type("strip")->GetTextOffset()[2], 3.0f);
  // A word for the size: one malformed line, the size as it was.
  EXPECT_FLOAT_EQ(Type("bad")->GetFontSize(), 1.0f);
  EXPECT_TRUE(Logged("Malformed"));
  // Without a texture: frame step 0, an untextured quad.
  EXPECT_EQ(Type("bare")->GetFrameStep(), 0.0f);
  ASSERT_NE(Type("bare")->GetQuad(), nullptr);
  EXPECT_EQ(Type("bare")->GetQuad()->GetVertexCount(), 4);
}

TEST_F(BillboardTest, QueuedBillboardsDrawInOnePassAndTheQueueEmpties)
{
  ReadGfx("objectTypes = { billboardType = { name = \"strip\" textureFile = "
          "\"gfx/interface/listbox_background.tga\" noOfFrames = 4 } }");
  CScene scene;
  std::vector<CBillboardObject*> billboards;
  for (int16_t column : {2, -3})
  {
    auto* billboard = static_cast<CBillboardObject*>(Type("strip")->CreateInstance());
    billboard->SetState(column);
    billboard->Show();
    scene.AddObject(billboard);
    scene.QueueForDrawing(billboard);
    billboards.push_back(billboard);
  }
  // Only the second billboard is changed, so the effect values read after the draw tell which of
  // the two came last.
  billboards[1]->SetFlip(true);
  billboards[1]->SetHighlight(true);
  // The record may already hold passes from the setup, so the count is compared before and after.
  const size_t passes = Calls("BeginPass(");
  DrawScene(scene);
  // Each billboard is one quad of 4 vertices and 2 triangles, hence two calls for two billboards.
  EXPECT_EQ(Calls("DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2)"), 2u);
  EXPECT_TRUE(CBillboardType::GetQueue().empty());
  EXPECT_GE(Calls("BeginPass(") - passes, 1u);
  // The last one drawn: a negative column is the first, flipped, highlighted.
  EXPECT_EQ(Float("vXOffset"), 0.0f);
  EXPECT_EQ(Float("vFlip"), -1.0f);
  EXPECT_EQ(Float("vMultiplier"), 1.5f);

  // A billboard that dies after queueing leaves the queue.
  auto* lost = static_cast<CBillboardObject*>(Type("strip")->CreateInstance());
  // Render leaves the billboard waiting in the queue. This one was never added to the scene, so
  // the test deletes it itself.
  lost->Render(m_Graphics.get(), Device(), nullptr, 0.0f, 0, 0);
  EXPECT_EQ(CBillboardType::GetQueue().size(), 1u);
  delete lost;
  EXPECT_TRUE(CBillboardType::GetQueue().empty());
}

TEST_F(BillboardTest, APickHitsOnlyTexelsThatAreNotClear)
{
  AddHalfClearTexture("half_clear");
  ReadGfx("objectTypes = { billboardType = { name = \"half\" textureFile = \"half_clear\" } }");
  CBillboardType* type = Type("half");
  ASSERT_NE(type, nullptr);
  // Columns 0 and 1 are the clear half, 2 and 3 the solid one. Column 9 lies outside the 4 texels
  // and counts as clear instead of wrapping round to column 1.
  for (const auto& [x, y, clear] : {std::tuple{0, 0, true}, std::tuple{1, 3, true}, std::tuple{2, 0, false},
                                    std::tuple{3, 3, false}, std::tuple{9, 0, true}})
    EXPECT_EQ(type->IsTexelTransparent(static_cast<int16_t>(x), static_cast<int16_t>(y), 0), clear) << x << ", " << y;

  CScene scene;
  auto* billboard = static_cast<CBillboardObject*>(type->CreateInstance());
  scene.AddObject(billboard);
  // Without a camera nothing is hit.
  EXPECT_EQ(billboard->PickDistance(640.0f, 512.0f, nullptr, 0, 0, 0, nullptr, false), -1.0f);
  DrawScene(scene);
  // The square stands at the screen's centre: its left half is clear.
  EXPECT_EQ(billboard->PickDistance(630.0f, 512.0f, nullptr, 0, 0, 0, nullptr, false), -1.0f);
  // Ten pixels right of the centre is solid and gives 1; ten to the left gave the -1 of a miss. At
  // 1000 the point is past the square's edge.
  EXPECT_EQ(billboard->PickDistance(650.0f, 512.0f, nullptr, 0, 0, 0, nullptr, false), 1.0f);
  EXPECT_EQ(billboard->PickDistance(1000.0f, 512.0f, nullptr, 0, 0, 0, nullptr, false), -1.0f);
}

TEST_F(BillboardTest, AnimatedTypesRestOnTheFirstFrameAndShowAnotherForASecond)
{
  // A type of five animation frames; the engine's plain type has none.
  class CAnimatedBillboardType : public CBillboardType
  {
  public:
    using CBillboardType::CBillboardType;
    int32_t GetAnimationFrameCount() const override { return m_Frames; }
    int32_t m_Frames = 5;
  };
  // Declared before the billboards that point to it, so it is destroyed after them.
  CAnimatedBillboardType type(m_Graphics.get());
  CBillboardObject billboard(&type, m_Graphics.get());
  EXPECT_GE(billboard.GetPhase(), 0.0f);
  EXPECT_LT(billboard.GetPhase(), 100.0f);
  billboard.UpdateAndDraw(15000.0f);
  EXPECT_EQ(billboard.GetAnimationFrame(), 0) << "15 s is not more than 15 s";
  billboard.UpdateAndDraw(15003.0f);
  // 15003 mod 4 + 1.
  EXPECT_EQ(billboard.GetAnimationFrame(), 4);
  // The frame holds for a full 1000 ms after the switch at 15003 and falls back to 0 at 1001 ms.
  billboard.UpdateAndDraw(16003.0f);
  EXPECT_EQ(billboard.GetAnimationFrame(), 4);
  billboard.UpdateAndDraw(16004.0f);
  EXPECT_EQ(billboard.GetAnimationFrame(), 0);
  // Two frames never switch.
  type.m_Frames = 2;
  // A fresh billboard, so no earlier switch affects it; 100 s is far beyond the 15 s wait.
  CBillboardObject still(&type, m_Graphics.get());
  still.UpdateAndDraw(100000.0f);
  EXPECT_EQ(still.GetAnimationFrame(), 0);
  // The rotation is kept as −(angle + π/2).
  still.SetRotationZ(0.5f);
  EXPECT_FLOAT_EQ(still.GetRotation(), -(0.5f + 1.5707964f));
}
