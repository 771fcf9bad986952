// Small unit avatars: their three state objects, the state switch, effects and picking.
#include "scene/smallavatar.h"

#include "kestrellib/scene/meshfixture.h"
#include "scene/animatedobject.h"
#include "scene/animatedtype.h"
#include "scene/flareeffect.h"
#include "scene/scene.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// One triangle with x from 0 to 1, and a locator whose matrix has the translation (1, 1, 0) in its
// last row.
const char* const ASSET = R"(speed = 10 textureFile = "gfx/interface/sample_icon.tga"
frame = { noOfTriangles = 1 indices = { 0 1 2 } vertices = { 0 0 0 0 0 1 0 0 0  1 0 0 0 0 1 0 1 0  0 1 0 0 0 1 0 0 1 }
          locatorname = "muzzle" locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 1 1 0 1 } })";

// Provides exactly three animated types: walk and idle for latingfx_2, and walk alone for
// latingfx_1. The gaps are what the fallback test relies on, so adding a type here can change
// which one an avatar picks.
class SmallAvatarTest : public MeshFixture
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(MeshFixture::SetUp());
    // The mesh file must be in place before LoadAllObjectTypes, since all three animated types
    // name it.
    Put("gfx/units/figure.zora", ASSET);
    std::string types = "objectTypes = { gunSmoke = { name = \"smoke\" textureFile = { \"gfx/interface/sample_icon.tga\" } }";
    for (const char* name : {"latingfx_2_walk", "latingfx_2_idle", "latingfx_1_walk"})
      types += std::string(" animatedType = { name = \"") + name + "\" xFile = \"gfx/units/figure.zora\" }";
    types += " }";
    auto reader = MakeReader(types, false, "interface/test.gfx");
    m_Graphics->ReadFile(*reader);
    m_Graphics->LoadAllObjectTypes();
  }
  // Gives null both for an unknown name and for a type of another kind.
  C3dObjectType* Type(const char* name) const
  {
    return dynamic_cast<C3dObjectType*>(m_Graphics->FindObjectType(name));
  }
  // Skips a state without an object, so false means that nothing of the avatar is visible.
  static bool AnyShown(const CSmallAvatar& avatar)
  {
    for (const C3dObject* object : {avatar.GetIdleObject(), avatar.GetWalkObject(), avatar.GetFireObject()})
      if (object != nullptr && object->IsVisible())
        return true;
    return false;
  }

  // State objects are kept in this scene's set. As a fixture member it outlives the avatars, which
  // are locals of the tests.
  CScene m_Scene;
};

TEST_F(SmallAvatarTest, AStateWithoutItsOwnTypeFallsBackToTheFirstCulturesWalk)
{
  // The live count is static, so it is compared with its value at the start and not with zero.
  const int32_t before = CAnimatedObject::GetLiveCount();
  {
    // The inner block ends the avatars' lives before the last count is taken.
    std::unique_ptr<CSmallAvatar> avatar(CreateSmallAvatar(m_Graphics.get(), "latingfx_2", &m_Scene));
    ASSERT_NE(avatar->GetIdleObject(), nullptr);
    ASSERT_NE(avatar->GetWalkObject(), nullptr);
    ASSERT_NE(avatar->GetFireObject(), nullptr);
    EXPECT_EQ(avatar->GetIdleObject()->GetType(), Type("latingfx_2_idle"));
    EXPECT_EQ(avatar->GetWalkObject()->GetType(), Type("latingfx_2_walk"));
    // latingfx_2 has a walk of its own, yet its missing fire type is replaced by the walk of
    // latingfx_1.
    EXPECT_EQ(avatar->GetFireObject()->GetType(), Type("latingfx_1_walk"));
    for (const C3dObject* object : {avatar->GetIdleObject(), avatar->GetWalkObject(), avatar->GetFireObject()})
    {
      EXPECT_EQ(object->GetParent(), avatar.get());
      EXPECT_EQ(object->GetOwner(), &m_Scene) << "kept in the scene's set";
    }
    // Idle is selected from the start, but selection alone shows nothing until the avatar itself
    // is shown.
    EXPECT_EQ(avatar->GetStateObject(), avatar->GetIdleObject());
    EXPECT_FALSE(AnyShown(*avatar));
    EXPECT_EQ(CAnimatedObject::GetLiveCount(), before + 3);

    // No type begins with greekgfx, so even idle ends at the walk of latingfx_1.
    std::unique_ptr<CSmallAvatar> unknown(CreateSmallAvatar(m_Graphics.get(), "greekgfx", &m_Scene));
    EXPECT_EQ(unknown->GetIdleObject()->GetType(), Type("latingfx_1_walk"));
  }
  EXPECT_EQ(CAnimatedObject::GetLiveCount(), before) << "the avatar deletes its objects";
}

TEST_F(SmallAvatarTest, OnlyTheSelectedStateIsShownAndOnlyWhileTheAvatarIs)
{
  std::unique_ptr<CSmallAvatar> avatar(CreateSmallAvatar(m_Graphics.get(), "latingfx_2", &m_Scene));
  // The choice is accepted and remembered while hidden; the Show that follows brings up walk and
  // not idle.
  EXPECT_TRUE(avatar->PlayAnimation("walk", false));
  EXPECT_FALSE(AnyShown(*avatar)) << "the avatar is hidden";
  avatar->Show();
  EXPECT_TRUE(avatar->GetWalkObject()->IsVisible());
  EXPECT_FALSE(avatar->GetIdleObject()->IsVisible());

  struct Case
  {
    const char* name;
    bool played;
    C3dObject* shown;
  };
  // Names are matched by case. After fire, "Walk" is refused: nothing stays visible and the state
  // name becomes "Walk", while the state object is still the fire one. The idle case then shows
  // that a valid name recovers from this.
  const Case cases[] = {{"fire", true, avatar->GetFireObject()},
                        {"Walk", false, nullptr},
                        {"idle", true, avatar->GetIdleObject()}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    C3dObject* before = avatar->GetStateObject();
    EXPECT_EQ(avatar->PlayAnimation(c.name, false), c.played);
    EXPECT_EQ(avatar->GetStateName(), c.name);
    for (C3dObject* object : {avatar->GetIdleObject(), avatar->GetWalkObject(), avatar->GetFireObject()})
      EXPECT_EQ(object->IsVisible(), object == c.shown);
    EXPECT_EQ(avatar->GetStateObject(), c.played ? c.shown : before);
  }
  avatar->Hide();
  EXPECT_FALSE(AnyShown(*avatar));
  avatar->SetUserValue(9);
  // The value reaches the state objects too, even one that is hidden.
  EXPECT_EQ(avatar->GetFireObject()->GetUserValue(), 9);
  EXPECT_FALSE(avatar->SetTextureName("rifle")) << "the shared folder index knows no texture";
}

TEST_F(SmallAvatarTest, EffectsGoToTheNamedStateAndTheFireObjectAnswersForLocators)
{
  std::unique_ptr<CSmallAvatar> avatar(CreateSmallAvatar(m_Graphics.get(), "latingfx_2", &m_Scene));
  auto* flareType = dynamic_cast<CFlareType*>(m_Graphics->FindObjectType("smoke"));
  ASSERT_NE(flareType, nullptr);
  EXPECT_TRUE(avatar->HasLocator("muzzle"));
  EXPECT_FALSE(avatar->HasLocator("flag"));
  auto* smoke = static_cast<CFlareEffect*>(flareType->CreateInstance());
  avatar->AttachEffect("muzzle", smoke, "fire", CAnimatedObject::EFFECT_BURST);
  EXPECT_EQ(avatar->FindAttachment("muzzle", "fire"), smoke);
  EXPECT_EQ(smoke->GetMode(), CFlareEffect::MODE_BURST);
  EXPECT_EQ(smoke->GetParticles().size(), 48u);
  // Attachments belong to one state: the same locator on walk is empty although fire carries the
  // smoke.
  EXPECT_EQ(avatar->FindAttachment("muzzle", "walk"), nullptr);
  EXPECT_EQ(avatar->FindAttachment("muzzle", "shoot"), nullptr);
  auto* stray = static_cast<CFlareEffect*>(flareType->CreateInstance());
  avatar->AttachEffect("muzzle", stray, "shoot", CAnimatedObject::EFFECT_BURST);
  EXPECT_EQ(stray->GetParent(), nullptr) << "another state name attaches nothing";
  // Nothing took over the stray effect, so the test still owns it; the attached one is left to the
  // avatar.
  delete stray;
}

TEST_F(SmallAvatarTest, APickAsksTheIdleTypeWithTheRayInTheAvatarsSpace)
{
  std::unique_ptr<CSmallAvatar> avatar(CreateSmallAvatar(m_Graphics.get(), "latingfx_2", &m_Scene));
  auto* idle = dynamic_cast<CAnimatedObject*>(avatar->GetIdleObject());
  ASSERT_NE(idle, nullptr);
  // The avatar is never shown here, so the test holds a reference to the type itself for the picks
  // and gives it back at the end.
  idle->GetAnimatedType()->AddRef();
  // The avatar stands at x = 20: a view from z = -10 looking along +z, its eye moved to the avatar or beside it.
  Matrix4 world;
  world.SetTranslation({20.0f, 0.0f, 0.0f});
  avatar->SetWorldMatrix(world);
  struct Case
  {
    // In the avatar's space 19.5 becomes -0.5, inside the triangle's -1 to 0, and 25 becomes 5,
    // outside it. A hit answers 1 although the eye is 10 units away, and a miss answers -1.
    float eyeX;
    float distance;
  };
  // The mirrored triangle spans x from -1 to 0 in the type's space.
  const Case cases[] = {{19.5f, 1.0f}, {25.0f, -1.0f}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.eyeX);
    Matrix4 view;
    // A view matrix carries the negated eye position, so this one stands at (eyeX, 0.5, -10).
    view.SetTranslation({-c.eyeX, -0.5f, 10.0f});
    EXPECT_EQ(avatar->PickDistance(0, 0, &view, 0.0f, 0.0f, 1.0f, nullptr, false), c.distance);
  }
  idle->GetAnimatedType()->Release();
}
} // namespace
