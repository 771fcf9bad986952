// Animated mesh objects: their own time on the shared type, their textures, play-once ends and attached effects.
#include "scene/animatedobject.h"

#include "gfx/color.h"
#include "gfx/texturehandler.h"
#include "kestrellib/scene/meshfixture.h"
#include "scene/animatedtype.h"
#include "scene/flareeffect.h"
#include "scene/scene.h"
#include "support/scriptedclock.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
// Frames of one triangle each; frame f carries the locator "muzzle" at (f, 0, 0). Effects start at frame 2.
std::string Asset(int frames, const char* texture = "gfx/interface/sample_icon.tga")
{
  // The speed of 10 is in frames per second, so an asset of n frames loops in n / 10 seconds: 50
  // frames take 5 s and 4 frames take 0.4 s. The tests below work out their expected frames from
  // this.
  std::string text = std::string("speed = 10 textureFile = \"") + texture + "\" EffectStartFrame = 2\n";
  for (int f = 0; f < frames; ++f)
    text += "frame = { noOfTriangles = 1 indices = { 0 1 2 } vertices = { 0 0 0 0 0 1 0 0 0  1 0 0 0 0 1 0 1 0  "
            "0 1 0 0 0 1 0 0 1 } locatorname = \"muzzle\" locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 " +
            std::to_string(f) + " 0 0 1 } }\n";
  return text;
}

// Fixture that runs animated objects against a scripted clock. A test writes an asset and declares
// its type with LoadType, makes instances with Make, then sets m_System.now and draws; the frame
// the object chose is read back from the shared type.
class AnimatedObjectTest : public MeshFixture
{
protected:
  // The scripted clock goes in before the base set-up and comes out after the base tear-down, so
  // both run with it in place.
  void SetUp() override
  {
    SetSystem(&m_System);
    // A fatal failure inside the base set-up returns from that function alone; the macro makes
    // this one stop as well, before m_Graphics is used.
    ASSERT_NO_FATAL_FAILURE(MeshFixture::SetUp());
    // The light type is read because loading an animated type without "MapSetLight" logs an error.
    // The smoke type is what the effect test creates its attachments from.
    Read(R"(lightTypes = { lightType = { name = "MapSetLight" light = "DirectionalLight" direction = { 0 -1 0 } } }
      objectTypes = { gunSmoke = { name = "smoke" textureFile = { "gfx/interface/sample_icon.tga" } } })");
    m_Smoke = dynamic_cast<CFlareType*>(m_Graphics->FindObjectType("smoke"));
    ASSERT_NE(m_Smoke, nullptr);
  }
  void TearDown() override
  {
    MeshFixture::TearDown();
    // The clock is a member of the fixture, so the global pointer to it has to be cleared before
    // the fixture is destroyed.
    SetSystem(nullptr);
  }
  void Read(const std::string& text)
  {
    auto reader = MakeReader(text, false, "interface/test.gfx");
    m_Graphics->ReadFile(*reader);
  }
  // Writes the asset, declares a type for it in script, finds that type by name and loads it. A
  // missing type is reported with EXPECT, because ASSERT cannot be used in a function that returns
  // a value, so callers check the result for null themselves.
  CAnimatedType* LoadType(const std::string& name, const std::string& asset)
  {
    Put("gfx/units/" + name + ".zora", asset);
    Read("objectTypes = { animatedType = { name = \"" + name + "\" xFile = \"gfx/units/" + name + ".zora\" } }");
    auto* type = dynamic_cast<CAnimatedType*>(m_Graphics->FindObjectType(CString(name)));
    EXPECT_NE(type, nullptr);
    if (type != nullptr)
      type->Load(m_Graphics.get());
    return type;
  }
  // The caller owns the instance. The cast is unchecked, which holds because an animated type
  // creates animated objects.
  static std::unique_ptr<CAnimatedObject> Make(CAnimatedType* type)
  {
    return std::unique_ptr<CAnimatedObject>(static_cast<CAnimatedObject*>(type->CreateInstance()));
  }
  void DrawObject(CAnimatedObject& object) { object.Render(m_Graphics.get(), Device(), nullptr, 0.0f, 0, 0); }

  ScriptedSystem m_System;
  CFlareType* m_Smoke = nullptr;
};

// Two objects share one type, and the type holds a single current frame: that of whichever object
// was drawn last. Each expectation therefore has to follow its own draw directly.
TEST_F(AnimatedObjectTest, EachObjectPlaysFromItsOwnOffsetAndKeepsItsTimeThroughAGraphicsFrame)
{
  CAnimatedType* type = LoadType("walk", Asset(50));
  ASSERT_NE(type, nullptr);
  std::unique_ptr<CAnimatedObject> first = Make(type);
  std::unique_ptr<CAnimatedObject> second = Make(type);
  for (const auto* object : {first.get(), second.get()})
  {
    EXPECT_GE(object->GetTimeOffset(), 0.0f);
    // The upper bound is one whole loop: 50 frames at 10 a second last 5 s.
    EXPECT_LT(object->GetTimeOffset(), 5.0f);
  }
  ASSERT_NE(first->GetTimeOffset(), second->GetTimeOffset());
  first->Show();
  second->Show();
  // The frame is the whole part of ten times the seconds, wrapped at 50. With an offset of 4.2 the
  // clock time 1.0 gives 5.2 s, so 52, which wraps to frame 2.
  const auto frameAt = [](float seconds) { return static_cast<int32_t>(std::floor(10.0f * seconds)) % 50; };
  m_System.now = 1.0;
  DrawObject(*first);
  EXPECT_EQ(type->GetCurrentFrame(), frameAt(1.0f + first->GetTimeOffset()));
  DrawObject(*second);
  EXPECT_EQ(type->GetCurrentFrame(), frameAt(1.0f + second->GetTimeOffset()));

  // Later in the same graphics frame: the time taken at its start.
  m_System.now = 1.5;
  DrawObject(*first);
  EXPECT_EQ(type->GetCurrentFrame(), frameAt(1.0f + first->GetTimeOffset()));
  // Present ends the graphics frame, so the next draw takes the clock's 1.5 and the object moves
  // on by five frames.
  m_Graphics->Present();
  DrawObject(*first);
  EXPECT_EQ(type->GetCurrentFrame(), frameAt(1.5f + first->GetTimeOffset()));
  // The count is static and shared by all objects of the process, so an exact 2 also requires that
  // no earlier test left one alive.
  EXPECT_EQ(CAnimatedObject::GetLiveCount(), 2);
  second.reset();
  EXPECT_EQ(CAnimatedObject::GetLiveCount(), 1);
}

TEST_F(AnimatedObjectTest, ShowingHoldsTheTypeAndTheTexturesOnceAndHidingGivesThemBack)
{
  CAnimatedType* type = LoadType("walk", Asset(3));
  ASSERT_NE(type, nullptr);
  TextureHandler& textures = Textures();
  std::unique_ptr<CAnimatedObject> object = Make(type);
  EXPECT_EQ(object->GetTextureName(), "gfx/interface/sample_icon.tga");
  object->Show();
  // Show is not counted: the second call adds no reference to the type or the texture, and the
  // single Hide below undoes both calls.
  object->Show();
  EXPECT_EQ(type->GetRefCount(), 1);
  const int32_t icon = textures.GetIndex("gfx/interface/sample_icon.tga");
  ASSERT_GE(icon, 0);
  EXPECT_EQ(textures.GetReferenceCount(icon), 1);
  EXPECT_NE(type->GetVertexBuffer(), nullptr);

  // A name given while shown is held as Show holds it.
  EXPECT_FALSE(object->SetTextureName(""));
  EXPECT_TRUE(object->SetTextureName("gfx/interface/sample_block.tga"));
  const int32_t block = textures.GetIndex("gfx/interface/sample_block.tga");
  ASSERT_GE(block, 0);
  EXPECT_EQ(textures.GetReferenceCount(block), 1);
  // An index of -1 means that the handler no longer has the texture under that name, which happens
  // once its last reference is given back.
  EXPECT_EQ(textures.GetIndex("gfx/interface/sample_icon.tga"), -1) << "the old texture's reference went";
  object->Hide();
  EXPECT_EQ(type->GetRefCount(), 0);
  EXPECT_EQ(textures.GetIndex("gfx/interface/sample_block.tga"), -1);
  EXPECT_EQ(type->GetVertexBuffer(), nullptr);
}

TEST_F(AnimatedObjectTest, AColourMaskedObjectLoadsItsTextureAndTheMaskNamedAfterIt)
{
  struct Case
  {
    const char* name;
    const char* mask;
  };
  // The expected names fit one rule: the first ".tga" is overwritten with "_col" and "or.tga" is
  // appended. So "rifle.tga" becomes "rifle_col" and then "rifle_color.tga"; a name without ".tga"
  // just gets the ending, and in "a.tga.tga" the second ".tga" stays in the middle.
  const Case cases[] = {{"gfx/units/rifle.tga", "gfx/units/rifle_color.tga"},
                        {"gfx/units/rifle.dds", "gfx/units/rifle.ddsor.tga"},
                        {"a.tga.tga", "a_col.tgaor.tga"}};
  for (const Case& c : cases)
    EXPECT_EQ(CAnimatedObject::GetMaskName(c.name), c.mask);

  CAnimatedType* type = LoadType("walk", Asset(2, "gfx/interface/sample_icon.tga"));
  ASSERT_NE(type, nullptr);
  std::unique_ptr<CAnimatedObject> object = Make(type);
  // The colours are set before Show, so that Show takes the mask along with the texture. GetColors
  // lays the three out as twelve floats, four to a colour: index 3 is the first one's alpha,
  // raised from 0.5 to 1, and index 5 is the second one's green.
  object->SetColors(CColor(1, 0, 0, 0.5f), CColor(0, 1, 0, 0.5f), CColor(0, 0, 1, 0.5f));
  EXPECT_TRUE(object->IsColorMask());
  EXPECT_EQ(object->GetColors()[3], 1.0f) << "full alpha";
  EXPECT_EQ(object->GetColors()[5], 1.0f);
  object->Show();
  TextureHandler& textures = Textures();
  EXPECT_EQ(object->GetColorTextureIndex(), textures.GetIndex("gfx/interface/sample_icon.tga"));
  EXPECT_EQ(object->GetMaskIndex(), textures.GetIndex("gfx/interface/sample_icon_color.tga"));
  ASSERT_GE(object->GetMaskIndex(), 0) << "registered even though no such file loads";
  m_BackEnd.record->Clear();
  DrawObject(*object);
  EXPECT_EQ(Calls("DrawIndexedPrimitive("), 1u);
  object->Hide();
  EXPECT_EQ(textures.GetIndex("gfx/interface/sample_icon.tga"), -1);
  EXPECT_EQ(textures.GetIndex("gfx/interface/sample_icon_color.tga"), -1);
}

TEST_F(AnimatedObjectTest, AnEffectIsPinnedToItsLocatorAndTriggeredAtTheEffectStartFrame)
{
  CAnimatedType* type = LoadType("fire", Asset(4));
  ASSERT_NE(type, nullptr);
  std::unique_ptr<CAnimatedObject> object = Make(type);
  Matrix4 world;
  world.SetTranslation({10.0f, 0.0f, 5.0f});
  object->SetWorldMatrix(world);
  // An effect whose locator does not exist is not taken over, so it still belongs to the test and
  // is deleted here.
  auto* lost = static_cast<CFlareEffect*>(m_Smoke->CreateInstance());
  object->AttachEffect("flag", lost, CAnimatedObject::EFFECT_PUFF);
  EXPECT_TRUE(object->GetAttachments().empty()) << "no such locator";
  delete lost;

  auto* smoke = static_cast<CFlareEffect*>(m_Smoke->CreateInstance());
  // From here the object owns the effect; the test must not delete it, and the pointer is valid
  // until the object goes.
  object->AttachEffect("muzzle", smoke, CAnimatedObject::EFFECT_PUFF);
  ASSERT_EQ(object->FindAttachment("muzzle"), smoke);
  // Locator names are matched with regard to case.
  EXPECT_EQ(object->FindAttachment("Muzzle"), nullptr);
  EXPECT_EQ(smoke->GetParent(), object.get());
  EXPECT_EQ(smoke->GetMode(), CFlareEffect::MODE_PUFF);
  EXPECT_EQ(smoke->GetParticles().size(), 72u);
  // The same number as the asset's EffectStartFrame.
  EXPECT_EQ(smoke->GetUserValue(), 2);

  object->Show();
  // Showing the object shows its attached effects too, and the visible effect in turn holds its
  // own type.
  EXPECT_TRUE(smoke->IsVisible());
  EXPECT_EQ(m_Smoke->GetRefCount(), 1);
  // A clock time whose object time lies half way into the frame: the loop is 0.4 s long.
  const double offset = object->GetTimeOffset();
  // The offset is taken out modulo the loop. With an offset of 0.3, at(1) is 0.15 - 0.3 = -0.15;
  // the object's time is then 100 - 0.15 + 0.3 = 100.15, and since 100 s is 250 whole loops, 0.15
  // s remains, the middle of frame 1. Adding 100 keeps the clock positive, and aiming at the
  // middle keeps rounding from reaching a neighbouring frame.
  const auto at = [offset](int frame) { return 0.1 * frame + 0.05 - std::fmod(offset, 0.4); };
  // Frame 1: the muzzle at (1, 0, 0) moved by the world matrix.
  m_System.now = 100.0 + at(1);
  m_Graphics->Present();
  DrawObject(*object);
  ASSERT_EQ(type->GetCurrentFrame(), 1);
  // Row 3 of the matrix is the translation: 1 from the locator plus 10 from the world matrix in x,
  // and 0 plus 5 in z.
  EXPECT_NEAR(smoke->GetWorldMatrix().m[3][0], 11.0f, 1e-4f);
  EXPECT_NEAR(smoke->GetWorldMatrix().m[3][2], 5.0f, 1e-4f);
  // Parked puffs wait for the start frame.
  for (int32_t i = 0; i < 72; ++i)
    smoke->GetParticles()[static_cast<size_t>(i)].position[0] = 5.0f;
  smoke->Step();
  // All 72 have to be in the dead set here, or finding it empty after frame 2 would prove nothing.
  EXPECT_EQ(smoke->GetDeadSet().size(), 72u);
  m_System.now = 100.0 + at(2);
  m_Graphics->Present();
  DrawObject(*object);
  ASSERT_EQ(type->GetCurrentFrame(), 2);
  EXPECT_TRUE(smoke->GetDeadSet().empty());

  // The attachment goes with the object.
  object.reset();
  // The effect type's count falls back from 1 because the visible effect was destroyed with its
  // owner.
  EXPECT_EQ(m_Smoke->GetRefCount(), 0);
}

// With a single frame the first one drawn is also the last, so one draw is enough to finish.
TEST_F(AnimatedObjectTest, APlayOnceObjectOfOneFrameEndsAtItsFirstDraw)
{
  CAnimatedType* type = LoadType("once", Asset(1));
  ASSERT_NE(type, nullptr);
  CScene scene;
  // This object is created through the graphics with a scene and goes back through DeleteObject
  // with the same scene, instead of being owned by a unique_ptr.
  auto* object = static_cast<CAnimatedObject*>(m_Graphics->CreateObjectFromType(type, &scene));
  ASSERT_NE(object, nullptr);
  object->SetPlayOnce(true);
  object->Show();
  EXPECT_EQ(type->GetRefCount(), 1);
  DrawObject(*object);
  EXPECT_TRUE(object->IsFinished());
  // Finishing hides the object by itself and drops its hold on the type, so no Hide is needed
  // before it is deleted.
  EXPECT_FALSE(object->IsVisible());
  EXPECT_EQ(type->GetRefCount(), 0);
  m_Graphics->DeleteObject(object, &scene);
}
} // namespace
