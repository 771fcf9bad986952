// The frame-hierarchy mesh type and its instances on the recording back end: loading, CPU skinning by the
// animated bones, picking, the library's animations added with a cross-fade, and the instances' clocks.
#include "scene/animatedmeshtype.h"

#include "gfx/animationcontroller.h"
#include "gfx/meshhierarchy.h"
#include "gfx/vertexblend.h"
#include "kestrellib/scene/meshfixture.h"
#include "scene/allocatehierarchy.h"
#include "scene/animationlibrary.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A quad skinned whole to "Arm", which the set "lift" raises by 6 over a second (4800 ticks).
const char* const ARM = R"(xof 0303txt 0032
Frame Root {
 Frame Arm { }
 Mesh Skin {
  4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
  2; 3;0,1,2;, 3;0,2,3;;
  SkinWeights { "Arm"; 4; 0,1,2,3; 1,1,1,1; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
 }
}
AnimationSet lift { Animation { { Arm } AnimationKey { 2; 2; 0;3;0,0,0;;, 4800;3;0,6,0;;; } } }
)";

const char* const WAVE = R"(xof 0303txt 0032
Frame Arm { }
AnimationSet wave { Animation { { Arm } AnimationKey { 2; 2; 0;3;0,0,0;;, 4800;3;5,0,0;;; } } }
)";

// A quad whose one material is the text texture, so each instance can show a text of its own on it.
const char* const LABEL = R"(xof 0303txt 0032
Frame Root {
 Mesh Plate {
  4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
  2; 3;0,1,2;, 3;0,2,3;;
  MeshMaterialList { 1; 2; 0,0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "text.tga"; } } }
 }
}
)";

// Makes a texture of the asked size for each text and keeps a reference of its own, to see the object's go.
class CKeepingTextRenderer final : public IMeshTextRenderer
{
public:
  explicit CKeepingTextRenderer(IDirect3DDevice9* device) : m_Device(device) {}
  ~CKeepingTextRenderer() override
  {
    for (IDirect3DTexture9* texture : made)
      texture->Release();
  }
  IDirect3DBaseTexture9* RenderText(const CString& text, uint16_t width, uint16_t height) override
  {
    asked.push_back(std::string(text.GetCharPtr()) + " " + std::to_string(width) + "x" + std::to_string(height));
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(m_Device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                       &texture, nullptr)))
      return nullptr;
    texture->AddRef();
    made.push_back(texture);
    return texture;
  }
  // The references left besides this renderer's own.
  ULONG OthersOf(size_t index) const
  {
    made[index]->AddRef();
    return made[index]->Release() - 1;
  }

  std::vector<std::string> asked;
  std::vector<IDirect3DTexture9*> made;

private:
  IDirect3DDevice9* m_Device;
};

class AnimatedMeshTypeTest : public MeshFixture
{
protected:
  void SetUp() override
  {
    MeshFixture::SetUp();
    Put("models/arm.x", ARM);
    Put("anims/wave.x", WAVE);
    std::string raise = WAVE;
    raise.replace(raise.find("wave"), 4, "raise");
    Put("anims/raise.x", raise);
    m_Library.SetDevice(Device(), 0);
    m_Library.LoadAnimations("anims", {});
  }
  CAnimatedMeshType* ReadType(const std::string& block)
  {
    m_Type = std::make_unique<CAnimatedMeshType>(&m_Graphics->GetEffectHandler(), &Textures(), m_Graphics.get(),
                                                 &m_Library);
    auto reader = MakeReader("name = \"arm\" " + block);
    m_Type->ReadFile(*reader);
    m_Type->Load(m_Graphics.get());
    return m_Type.get();
  }
  static float SkinnedY(CAnimatedMeshType& type, DWORD vertex)
  {
    auto* container = static_cast<CHierarchyMeshContainer*>(type.GetRootFrame()->pMeshContainer);
    void* bytes = nullptr;
    container->MeshData.pMesh->LockVertexBuffer(D3DLOCK_READONLY, &bytes);
    Vector3 position;
    std::memcpy(&position, static_cast<uint8_t*>(bytes) + vertex * container->MeshData.pMesh->GetNumBytesPerVertex(),
                sizeof position);
    container->MeshData.pMesh->UnlockVertexBuffer();
    return position.y;
  }
  void TearDown() override
  {
    m_Type.reset();
    MeshFixture::TearDown();
  }

  CAnimationLibrary m_Library;
  std::unique_ptr<CAnimatedMeshType> m_Type;
};

// A device that blends up to four bones a vertex from a palette of 32 matrices.
class BlendingAnimatedMeshTypeTest : public AnimatedMeshTypeTest
{
protected:
  void SetUp() override
  {
    m_BackEnd.adapters[0].caps.MaxVertexBlendMatrices = 4;
    m_BackEnd.adapters[0].caps.MaxVertexBlendMatrixIndex = 31;
    AnimatedMeshTypeTest::SetUp();
  }
};
} // namespace

TEST_F(AnimatedMeshTypeTest, AnInstanceAnimatesTheSharedBonesAndTheTypeDrawsTheMeshSkinnedByThem)
{
  CAnimatedMeshType* type = ReadType("xFile = \"models/arm.x\"");
  ASSERT_NE(type->GetRootFrame(), nullptr);
  ASSERT_NE(type->GetController(), nullptr);
  EXPECT_GT(type->GetBoundingSphereRadius(), 0.5f);
  std::unique_ptr<C3dObject> object(type->CreateInstance());
  auto* arm = dynamic_cast<CAnimatedMeshObject*>(object.get());
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(type->GetInstanceCount(), 1);
  // Before any pose: a ray straight down z through the quad's middle meets it 5 in front of the viewer.
  Matrix4 view;
  view.SetTranslation({-0.5f, -0.5f, 5.0f});
  EXPECT_NEAR(arm->PickDistance(0, 0, &view, 0.0f, 0.0f, 1.0f, nullptr, false), 5.0f, 1e-3f);
  EXPECT_LT(arm->PickDistance(0, 0, &view, 0.0f, 1.0f, 0.0f, nullptr, false), 0.0f);
  arm->SetTime(10.0f);
  EXPECT_EQ(arm->GetTime(), 10.0f) << "the first time only starts the clock";
  arm->SetTime(10.5f);
  m_BackEnd.record->Clear();
  arm->Show();
  arm->Render(m_Graphics.get(), Device(), &arm->GetWorldMatrix(), 0.0f, 0, 0);
  EXPECT_NEAR(SkinnedY(*type, 0), 3.0f, 1e-4f) << "half of the lift";
  EXPECT_NEAR(SkinnedY(*type, 2), 4.0f, 1e-4f);
  EXPECT_EQ(Calls("DrawIndexedPrimitive"), 1u) << "one subset";

  // Held at two quarter periods: half the lift, whatever the clock says.
  arm->SetFrame(2);
  arm->SetTime(10.9f);
  arm->Render(m_Graphics.get(), Device(), &arm->GetWorldMatrix(), 0.0f, 0, 0);
  EXPECT_NEAR(SkinnedY(*type, 0), 3.0f * (1.0f - 0.001f / 0.5f), 1e-3f);

  object.reset();
  EXPECT_EQ(type->GetInstanceCount(), 0);
}

TEST_F(AnimatedMeshTypeTest, ALibraryAnimationIsAddedAsTheNextSetAndFadedInOnTheOtherTrack)
{
  CAnimatedMeshType* type = ReadType("xFile = \"models/arm.x\" xAnimationFile = \"wave.x\"");
  ID3DXAnimationController* controller = type->GetController();
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->GetNumAnimationSets(), 2u);
  EXPECT_EQ(type->GetCurrentTrack(), 1);
  ID3DXAnimationSet* set = nullptr;
  controller->GetTrackAnimationSet(1, &set);
  ASSERT_NE(set, nullptr);
  EXPECT_STREQ(set->GetName(), "wave");
  set->Release();
  EXPECT_FALSE(type->AddAnimation("none.x"));

  std::unique_ptr<C3dObject> object(type->CreateInstance());
  auto* arm = static_cast<CAnimatedMeshObject*>(object.get());
  EXPECT_EQ(arm->GetAnimationNames(), (std::vector<CString>{"lift", "wave"}));
  EXPECT_FALSE(arm->PlayAnimation("none.x", false));
  ASSERT_TRUE(arm->PlayAnimation("raise.x", false));
  EXPECT_EQ(arm->GetController()->GetNumAnimationSets(), 3u) << "the object's own clone grew";
  EXPECT_EQ(type->GetController()->GetNumAnimationSets(), 2u);
  EXPECT_EQ(arm->GetCurrentTrack(), 1);
  // Played once: set 1 on track 0, fading out over its period.
  arm->PlayOnce(1);
  D3DXTRACK_DESC desc;
  arm->GetController()->GetTrackDesc(0, &desc);
  EXPECT_TRUE(desc.Enable);
  EXPECT_EQ(desc.Position, 0.0);
  arm->GetController()->AdvanceTime(1.5, nullptr);
  arm->GetController()->GetTrackDesc(0, &desc);
  EXPECT_FALSE(desc.Enable);
}

TEST_F(AnimatedMeshTypeTest, AFileThatDoesNotLoadIsOneErrorLineAndTheTypeDrawsNothing)
{
  CAnimatedMeshType* type = ReadType("xFile = \"models/none.x\"");
  EXPECT_EQ(type->GetRootFrame(), nullptr);
  EXPECT_EQ(type->GetController(), nullptr);
  size_t lines = 0;
  for (const std::string& line : m_Log.Texts())
    lines += line.find("models/none.x") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1u);
  std::unique_ptr<C3dObject> object(type->CreateInstance());
  m_BackEnd.record->Clear();
  object->Show();
  object->Render(m_Graphics.get(), Device(), &object->GetWorldMatrix(), 0.0f, 0, 0);
  EXPECT_EQ(Calls("DrawIndexedPrimitive"), 0u);
  EXPECT_EQ(static_cast<CAnimatedMeshObject*>(object.get())->GetController(), nullptr);
}

// Each instance's text is drawn at the text material's size and shown on its own model; the type never keeps a
// texture that its instance has let go (a texture given up and then drawn for another instance was freed).
TEST_F(AnimatedMeshTypeTest, AnInstancesTextIsDrawnAtTheTextMaterialsSizeAndLetGoWithIt)
{
  std::ifstream picture(std::string(KESTREL_DATA_DIR) + "/gfx/interface/sample_block.tga", std::ios::binary);
  Put("models/text.tga", std::string(std::istreambuf_iterator<char>(picture), std::istreambuf_iterator<char>()));
  Put("models/label.x", LABEL);
  CKeepingTextRenderer renderer(Device());
  {
    CAnimatedMeshType* type = ReadType("xFile = \"models/label.x\"");
    ASSERT_GT(type->GetTextWidth(), 0);
    ASSERT_GT(type->GetTextHeight(), 0);
    const std::string size = std::to_string(type->GetTextWidth()) + "x" + std::to_string(type->GetTextHeight());
    std::unique_ptr<C3dObject> first(type->CreateInstance());
    std::unique_ptr<C3dObject> second(type->CreateInstance());
    auto* one = static_cast<CAnimatedMeshObject*>(first.get());
    auto* two = static_cast<CAnimatedMeshObject*>(second.get());
    one->SetText("1st", nullptr);
    EXPECT_EQ(one->GetText(), CString("1st"));
    EXPECT_TRUE(renderer.asked.empty()) << "without a renderer the text is only kept";
    one->SetText("2nd", &renderer);
    two->SetText("3rd", &renderer);
    EXPECT_EQ(renderer.asked, (std::vector<std::string>{"2nd " + size, "3rd " + size}));
    ASSERT_EQ(renderer.made.size(), 2u);
    EXPECT_EQ(renderer.OthersOf(0), 1u) << "the object holds the texture it was given";

    for (C3dObject* object : {first.get(), second.get()})
    {
      object->Show();
      object->Render(m_Graphics.get(), Device(), &object->GetWorldMatrix(), 0.0f, 0, 0);
    }
    EXPECT_EQ(type->GetTextTexture(), renderer.made[1]) << "the last prepared instance's text";
    one->SetText("4th", &renderer);
    EXPECT_EQ(renderer.OthersOf(0), 0u) << "a replaced text's texture is let go";
    one->Render(m_Graphics.get(), Device(), &one->GetWorldMatrix(), 0.0f, 0, 0);
    EXPECT_EQ(type->GetTextTexture(), renderer.made[2]);
    first.reset();
    EXPECT_EQ(renderer.OthersOf(2), 0u);
    EXPECT_EQ(type->GetTextTexture(), nullptr) << "the type forgets a destroyed instance's text";
    EXPECT_EQ(renderer.OthersOf(1), 1u);
    second.reset();
    EXPECT_EQ(renderer.OthersOf(1), 0u);
  }
  // A model without a text material gets no text texture: nothing to draw it at.
  CAnimatedMeshType* plain = ReadType("xFile = \"models/arm.x\"");
  std::unique_ptr<C3dObject> object(plain->CreateInstance());
  static_cast<CAnimatedMeshObject*>(object.get())->SetText("5th", &renderer);
  EXPECT_EQ(renderer.asked.size(), 3u);
}

// Where the device blends, the skinned quad is drawn as it was loaded with its bone's matrix as world matrix 0 of the
// palette, and blending is switched off again after the draw; a mesh with a vertex of five bones is skinned on the
// CPU all the same.
TEST_F(BlendingAnimatedMeshTypeTest, TheDeviceBlendsTheSkinWithTheBonesMatricesWhereItCan)
{
  CAnimatedMeshType* type = ReadType("xFile = \"models/arm.x\"");
  ASSERT_NE(type->GetRootFrame(), nullptr);
  auto* container = static_cast<CHierarchyMeshContainer*>(type->GetRootFrame()->pMeshContainer);
  ASSERT_NE(container->boneCombinations, nullptr);
  EXPECT_FALSE(container->softwareSkinning);
  EXPECT_EQ(container->attributeGroups, 1u);
  EXPECT_EQ(container->MeshData.pMesh->GetFVF() & D3DFVF_POSITION_MASK, D3DFVF_XYZB4);
  std::unique_ptr<C3dObject> object(type->CreateInstance());
  object->SetTime(10.0f);
  object->SetTime(10.5f);
  object->Show();
  m_BackEnd.record->Clear();
  object->Render(m_Graphics.get(), Device(), &object->GetWorldMatrix(), 0.0f, 0, 0);
  EXPECT_EQ(SkinnedY(*type, 0), 0.0f) << "the vertices stay as loaded";
  // Palette entry 0, the world matrix, holds the bone at half of its lift for the draw, and identity after it.
  const std::string lifted = "SetTransform(D3DTS_WORLD, (1 0 0 0; 0 1 0 0; 0 0 1 0; 0 3 0 1))";
  const std::string identity = "SetTransform(D3DTS_WORLD, (1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0 1))";
  std::vector<std::string> expected = {"SetRenderState(D3DRS_VERTEXBLEND, 256)",
                                       "SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 1)", lifted};
  const std::vector<std::string> draws = m_BackEnd.LinesStartingWith({"DrawIndexedPrimitive"});
  ASSERT_EQ(draws.size(), 1u) << "one group";
  expected.insert(expected.end(), {draws[0], "SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 0)",
                                   "SetRenderState(D3DRS_VERTEXBLEND, 0)", identity});
  std::vector<std::string> blending = m_BackEnd.LinesStartingWith(
      {"SetRenderState(D3DRS_VERTEXBLEND", "SetRenderState(D3DRS_INDEXED", "SetTransform(D3DTS_WORLD", "DrawIndexedPrimitive"});
  // The lines from the blending on: the object's own world matrix may be set before it.
  while (!blending.empty() && blending.front() != expected.front())
    blending.erase(blending.begin());
  EXPECT_EQ(blending, expected);
  object.reset();

  std::string five = ARM;
  five.replace(five.find(" Frame Arm { }"), 14, " Frame Arm { } Frame A1 { } Frame A2 { } Frame A3 { } Frame A4 { }");
  std::string extra;
  for (const char* bone : {"A1", "A2", "A3", "A4"})
    extra += std::string("  SkinWeights { \"") + bone + "\"; 1; 0; 0.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n";
  five.insert(five.find("  SkinWeights"), extra);
  Put("models/five.x", five);
  type = ReadType("xFile = \"models/five.x\"");
  ASSERT_NE(type->GetRootFrame(), nullptr);
  container = static_cast<CHierarchyMeshContainer*>(type->GetRootFrame()->pMeshContainer);
  EXPECT_TRUE(container->softwareSkinning);
  EXPECT_EQ(container->boneCombinations, nullptr);
  EXPECT_EQ(container->maxFaceInfluences, 5u);
}
