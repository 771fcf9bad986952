/*
 * Checks who owns the objects CGraphics makes or is handed, and when they are deleted. Lifetimes
 * are followed through CGraphicalObject::GetLiveCount(), compared with a value taken earlier in
 * the same test, and through the owned, collision, timed and deferred lists. Sprites come from a
 * type registered by the fixture under "GFX_noting", and time comes from a clock that returns
 * m_Now. Pointers to deleted objects remain in the tests' local variables, so the order of removal
 * and later use matters.
 */
#include "scene/graphics.h"

#include "kestrellib/scene/loadrecordingtype.h"
#include "kestrellib/scene/spritefixture.h"
#include "kestrellib/scene/testtypes.h"
#include "scene/3dobject.h"
#include "scene/canvas.h"
#include "scene/renderview.h"
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// A sprite that notes its drawing and its text set-up in the call record.
class CNotingSprite : public CSprite
{
public:
  CNotingSprite(uint32_t screen, CSpriteType* type, CCallRecord& record, std::string name)
      : CSprite(screen, type), m_Record(record), m_Name(std::move(name))
  {
  }
  void Render(CGraphics*, IDirect3DDevice9*, const Matrix4*, float, uint16_t, int32_t) override
  {
    m_Record.Add("Render(" + m_Name + ")");
  }
  // Packs the arguments into one string so that a test can compare them at once: the three strings
  // in brackets, then the six numbers separated by spaces.
  void CustomHookA(CGraphics* graphics, const CString& font, const CString& text, const CString& second, int32_t a,
                   int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) override
  {
    hookGraphics = graphics;
    hook = std::string("[") + font.GetCharPtr() + "][" + text.GetCharPtr() + "][" + second.GetCharPtr() + "] " +
           std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(d) + " " +
           std::to_string(e) + " " + std::to_string(f);
  }
  CGraphics* hookGraphics = nullptr;
  // Empty means that the hook was never called, because even a call with empty strings leaves the
  // brackets.
  std::string hook;

private:
  CCallRecord& m_Record;
  std::string m_Name;
};

// Makes noting sprites named by a counter.
class CNotingType : public CSpriteType
{
public:
  CNotingType(CGraphics* graphics, CCallRecord& record) : CSpriteType(graphics), m_Record(record) {}
  // The parent argument is not used here; the tests check that the sprite hangs in the right place
  // once CreateSprite returns. Names follow the order of creation: s0, s1, s2.
  C2dObject* CreateSprite(C2dObject*) override
  {
    return new CNotingSprite((768u << 16) | 1024u, this, m_Record, "s" + std::to_string(m_Made++));
  }

private:
  CCallRecord& m_Record;
  int m_Made = 0;
};

// A 3D object that counts its picks and takes the times it is given.
class CTimedObject : public C3dObject
{
public:
  CTimedObject() { Show(); }
  float PickDistance(float, float, const Matrix4*, float, float, float, SPickRecord*, bool) override
  {
    ++picks;
    // Runs in the middle of a pick, which lets a test change the collision records while they are
    // being walked.
    if (onPick)
      onPick();
    // The same distance whatever the ray, so an object's pick does not depend on its position or
    // on the view.
    return 5.0f;
  }
  void SetTime(float time) override { times.push_back(time); }
  void Update() override { ++updates; }
  std::function<void()> onPick;
  int picks = 0;
  int updates = 0;
  std::vector<float> times;
};

class GraphicsObjectsTest : public SpriteFixture
{
protected:
  void SetUp() override
  {
    SpriteFixture::SetUp();
    m_Type = new CNotingType(m_Graphics.get(), *m_BackEnd.record);
    m_Type->SetName("GFX_noting");
    m_Graphics->GetSpriteTypes().Insert(m_Type);
    // Tests move time by assigning m_Now, in milliseconds; nothing advances it by itself.
    m_Graphics->SetMillisecondClock([this] { return m_Now; });
  }
  void CreateView()
  {
    // Looks from z = -5 at the origin on a screen 1280 wide and 1024 high, whose centre is the
    // point (640, 512) used for the 3D picks.
    m_Graphics->CreateRenderView({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, 0.8f, 1.0f, 0.1f,
                                 100.0f, true, 0, (1024u << 16) | 1280u);
  }

  CNotingType* m_Type = nullptr;
  uint32_t m_Now = 0;
};

TEST_F(GraphicsObjectsTest, SpritesAreKeptAndHungWhereAsked)
{
  C2dObject parent((1024u << 16) | 1280u);
  parent.AttachTo(m_Graphics->GetRoot2d());
  struct SCase
  {
    C2dObject* parent;
    bool overlay;
    C2dObject* expected;
  };
  // The overlay flag wins over a given parent; without the flag the parent is used, and a null
  // parent means the 2D root.
  const SCase cases[] = {{&parent, true, m_Graphics->GetOverlayRoot2d()},
                         {&parent, false, &parent},
                         {nullptr, false, m_Graphics->GetRoot2d()}};
  size_t owned = m_Graphics->GetOwned2dObjects().size();
  for (const SCase& c : cases)
  {
    C2dObject* sprite = m_Graphics->CreateSprite("GFX_noting", c.parent, c.overlay, CString());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetParent(), c.expected) << c.overlay;
    EXPECT_EQ(m_Graphics->GetOwned2dObjects().size(), ++owned);
    EXPECT_EQ(m_Graphics->GetOwned2dObjects().back(), sprite);
    EXPECT_EQ(static_cast<CNotingSprite*>(sprite)->hook, "") << "no text, no set-up";
  }

  // Unknown names make nothing, and so does a 2D type that makes no sprite.
  const size_t lines = m_Log.Lines().size();
  EXPECT_EQ(m_Graphics->CreateSprite("GFX_unknown", nullptr, false, CString("text")), nullptr);
  auto* maker = new CTestSpriteType(4, 4);
  maker->SetName("GFX_no_sprites");
  m_Graphics->GetSpriteTypes().Insert(maker);
  EXPECT_EQ(m_Graphics->CreateSprite("GFX_no_sprites", nullptr, false, CString()), nullptr);
  EXPECT_EQ(m_Graphics->GetOwned2dObjects().size(), owned);
  // A failed creation is reported only by the null result: neither the log nor the owned list may
  // grow.
  EXPECT_EQ(m_Log.Lines().size(), lines);

  auto* text = static_cast<CNotingSprite*>(m_Graphics->CreateSprite("GFX_noting", nullptr, false, CString("Hello")));
  // Only the text comes from the caller. The font, the second string and the six numbers are what
  // CreateSprite fills in.
  EXPECT_EQ(text->hook, "[][Hello][] 0 0 0 0 2 1");
  EXPECT_EQ(text->hookGraphics, m_Graphics.get());

  // The overlay layer is drawn after everything of root2d.
  for (C2dObject* sprite : m_Graphics->GetOwned2dObjects())
    sprite->Show();
  parent.Show();
  // The two calls below pass true and run with no scene open, so the fixture's scene is closed
  // first and opened again afterwards.
  Device()->EndScene();
  m_Graphics->RenderScene(true);
  m_Graphics->Render2d(true);
  Device()->BeginScene();
  // s0 was made first but hangs in the overlay, so it is drawn last. s1 is reached through parent,
  // while s2 and s3 hang directly on the root.
  EXPECT_EQ(m_BackEnd.LinesStartingWith({"Render("}),
            (std::vector<std::string>{"Render(s1)", "Render(s2)", "Render(s3)", "Render(s0)"}));
  // parent lives on the stack while the root outlives this test body, so the link is cut before
  // parent goes.
  parent.Detach();
}

TEST_F(GraphicsObjectsTest, ACanvasIsKeptAndScreenSized)
{
  C2dObject parent((1024u << 16) | 1280u);
  CCanvas* canvas = m_Graphics->CreateCanvas(&parent);
  EXPECT_EQ(canvas->GetParent(), &parent);
  // No size is passed to CreateCanvas, so these values come from the graphics object itself.
  EXPECT_EQ(canvas->GetScreenWidth(), 1280);
  EXPECT_EQ(canvas->GetScreenHeight(), 1024);
  EXPECT_EQ(m_Graphics->CreateCanvas(nullptr)->GetParent(), m_Graphics->GetRoot2d());
  EXPECT_EQ(m_Graphics->GetOwned2dObjects().size(), 2u);
  // The canvas belongs to the graphics object and outlives the local parent, so it is taken off it
  // here.
  canvas->Detach();
}

TEST_F(GraphicsObjectsTest, RemovingA2dObjectNowOrAtTheNextPick)
{
  TCollisionObserver observer;
  TCollisionObserver other;
  const int32_t live = CGraphicalObject::GetLiveCount();

  // Made elsewhere: hidden, its first record gone, deleted; the owned list untouched.
  C2dObject* sprite0 = m_Graphics->CreateSprite("GFX_noting", nullptr, false, CString());
  C2dObject* sprite1 = m_Graphics->CreateSprite("GFX_noting", nullptr, false, CString());
  C2dObject* sprite2 = m_Graphics->CreateSprite("GFX_noting", nullptr, false, CString());
  auto* foreign = new C2dObject((1024u << 16) | 1280u);
  foreign->Show();
  m_Graphics->Append2dCollisionObject(&other, foreign);
  m_Graphics->Append2dCollisionObject(&observer, sprite0);
  m_Graphics->Append2dCollisionObject(&observer, foreign);
  m_Graphics->Remove2dObject(foreign, false);
  // Three sprites were made after the count was taken, so live + 3 shows that foreign is gone.
  EXPECT_EQ(CGraphicalObject::GetLiveCount(), live + 3);
  ASSERT_EQ(m_Graphics->Get2dCollisionRecords().size(), 2u);
  // The records were other/foreign, observer/sprite0, observer/foreign. Dropping the first leaves
  // the other two in their order, unlike the owned list, where the last entry fills the gap.
  EXPECT_EQ(m_Graphics->Get2dCollisionRecords()[0].object, sprite0);
  EXPECT_EQ(m_Graphics->Get2dCollisionRecords()[1].observer, &observer) << "only the first record goes";
  EXPECT_EQ(m_Graphics->GetOwned2dObjects().size(), 3u);
  // Takes out the remaining record for foreign, so that only the one for sprite0 is left for the
  // next step to remove.
  m_Graphics->Remove2dCollisionObject(&observer, foreign);

  // Made here: the last entry takes its place.
  sprite0->Show();
  m_Graphics->Remove2dObject(sprite0, false);
  EXPECT_EQ(m_Graphics->GetOwned2dObjects(), (std::vector<C2dObject*>{sprite2, sprite1}));
  EXPECT_TRUE(m_Graphics->Get2dCollisionRecords().empty());
  EXPECT_EQ(CGraphicalObject::GetLiveCount(), live + 2);

  // Deferred: alive, hidden and detached until the next pick, with or without a render view.
  for (bool view : {false, true})
  {
    // The round without a view must come first, because the view made in the second round is not
    // taken away again in this test.
    C2dObject* sprite = view ? sprite1 : sprite2;
    sprite->Show();
    if (view)
      CreateView();
    const int32_t before = CGraphicalObject::GetLiveCount();
    m_Graphics->Remove2dObject(sprite, true);
    EXPECT_EQ(CGraphicalObject::GetLiveCount(), before);
    EXPECT_FALSE(sprite->IsVisible());
    EXPECT_EQ(sprite->GetParent(), nullptr);
    EXPECT_EQ(m_Graphics->GetDeferredDeleteCount(), 1);
    m_Graphics->FindCollisions({1.0f, 1.0f});
    EXPECT_EQ(CGraphicalObject::GetLiveCount(), before - 1) << view;
    EXPECT_EQ(m_Graphics->GetDeferredDeleteCount(), 0);
  }
  EXPECT_TRUE(m_Graphics->GetOwned2dObjects().empty());
  // Null is accepted in both modes, and the deferred mode must not queue it.
  m_Graphics->Remove2dObject(nullptr, false);
  m_Graphics->Remove2dObject(nullptr, true);
  EXPECT_EQ(m_Graphics->GetDeferredDeleteCount(), 0);
}

TEST_F(GraphicsObjectsTest, DeletingA3dObjectTakesItOutOfEverything)
{
  CreateView();
  CScene scene;
  auto* object = new CTimedObject;
  scene.AddObject(object);
  TCollisionObserver observer;
  // Registered twice: neither record may outlive it.
  m_Graphics->Add3dCollisionObject(object, &observer);
  m_Graphics->Add3dCollisionObject(object, &observer);
  auto* survivor = new CTimedObject;
  scene.AddObject(survivor);
  m_Graphics->Add3dCollisionObject(survivor, &observer);
  m_Graphics->AddTimedObject(object, &scene);
  // Puts both objects in the draw list, so that the check for a single remaining entry has
  // something to prove.
  scene.QueueAllObjects();

  const int32_t live = CGraphicalObject::GetLiveCount();
  // The fallback scene may be null here because AddObject has already made scene the owner.
  m_Graphics->DeleteObject(object, nullptr);
  EXPECT_EQ(CGraphicalObject::GetLiveCount(), live - 1);
  EXPECT_EQ(scene.GetObjects().size(), 1u);
  EXPECT_EQ(scene.GetDrawList().size(), 1u);
  EXPECT_EQ(scene.GetDrawList().front(), survivor);
  EXPECT_EQ(m_Graphics->Get3dCollisionCount(), 1);
  EXPECT_EQ(m_Graphics->GetTimedObjectCount(), 0);
  // These two calls would reach the deleted object if a collision or timed record still named it.
  // The survivor's single pick shows that the walk did take place.
  m_Graphics->FindCollisions({640.0f, 512.0f});
  m_Graphics->UpdateTimedObjects();
  EXPECT_EQ(survivor->picks, 1);

  // Deleted while a pick walks the records (by the object asked before it): never asked after.
  auto* late = new CTimedObject;
  scene.AddObject(late);
  // survivor was registered before late, so it is asked first and deletes late while both of
  // late's records are still ahead in the walk.
  survivor->onPick = [&] { m_Graphics->DeleteObject(late, &scene); };
  m_Graphics->Add3dCollisionObject(late, &observer);
  m_Graphics->Add3dCollisionObject(late, &observer);
  m_Graphics->FindCollisions({640.0f, 512.0f});
  // Cleared because late is gone; another pick would otherwise delete it a second time.
  survivor->onPick = nullptr;
  EXPECT_EQ(m_Graphics->Get3dCollisionCount(), 1);

  // Without an owner the fallback scene gives it up.
  auto* orphan = new CTimedObject;
  scene.AddObject(orphan);
  // scene still lists the object but is no longer its owner, so only the second argument of
  // DeleteObject can lead to it.
  orphan->SetOwner(nullptr);
  m_Graphics->DeleteObject(orphan, &scene);
  EXPECT_EQ(scene.GetObjects().size(), 1u);
  m_Graphics->DeleteObject(nullptr, &scene);
}

TEST_F(GraphicsObjectsTest, ObjectsOfTypesBelongToTheirScene)
{
  // Told of the types' deletion with the graphics object's.
  static std::vector<std::string> calls;
  ReadRecordingTypes(*m_Graphics, calls, "objectTypes = { spriteType = { name = \"box\" } }");
  {
    CScene scene;
    const int32_t live = CGraphicalObject::GetLiveCount();
    C3dObject* object = m_Graphics->CreateObject("box", &scene);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetOwner(), &scene);
    EXPECT_EQ(object->GetType(), m_Graphics->FindObjectType("box"));
    EXPECT_EQ(scene.GetObjects().size(), 1u);
    const size_t lines = m_Log.Lines().size();
    EXPECT_EQ(m_Graphics->CreateObject("nothing", &scene), nullptr);
    EXPECT_EQ(m_Graphics->CreateObjectFromType(nullptr, &scene), nullptr);
    // An unknown type name changes nothing and logs nothing, just like the two failed creations
    // above.
    m_Graphics->ChangeObjectType("nothing", object);
    EXPECT_EQ(m_Log.Lines().size(), lines);
    EXPECT_EQ(scene.GetObjects().size(), 1u);
    // Clearing the scene deletes the objects in it, which brings the count back to its value
    // before "box" was made.
    scene.Clear();
    EXPECT_EQ(CGraphicalObject::GetLiveCount(), live);
  }
}

TEST_F(GraphicsObjectsTest, TimedObjectsRunUntilFinished)
{
  CScene scene;
  auto* running = new CTimedObject;
  auto* finishing = new CTimedObject;
  scene.AddObject(running);
  scene.AddObject(finishing);
  m_Now = 1000;
  m_Graphics->AddTimedObject(running, &scene);
  m_Now = 1500;
  m_Graphics->AddTimedObject(finishing, &scene);
  // Adding an object already sets its time to 0 and calls Update once, before any
  // UpdateTimedObjects.
  EXPECT_EQ(running->times, std::vector<float>{0.0f});
  EXPECT_EQ(running->updates, 1);
  EXPECT_EQ(m_Graphics->GetTimedObjectCount(), 2);

  m_Now = 3000;
  m_Graphics->UpdateTimedObjects();
  EXPECT_EQ(running->times, (std::vector<float>{0.0f, 2.0f})) << "the time since it was added";
  // Each object counts from its own start, in seconds: (3000 - 1500) / 1000 = 1.5 here, and (3000
  // - 1000) / 1000 = 2 for the other.
  EXPECT_EQ(finishing->times, (std::vector<float>{0.0f, 1.5f}));

  const int32_t live = CGraphicalObject::GetLiveCount();
  // This only marks the object. The next UpdateTimedObjects deletes it and takes it out of the
  // scene as well, so finishing must not be used after that call.
  finishing->SetFinished(true);
  m_Now = 3250;
  m_Graphics->UpdateTimedObjects();
  EXPECT_EQ(CGraphicalObject::GetLiveCount(), live - 1);
  EXPECT_EQ(m_Graphics->GetTimedObjectCount(), 1);
  EXPECT_EQ(scene.GetObjects().size(), 1u);
  // 3250 - 1000 = 2250 ms. The object still running gets its time in the same update that deletes
  // the other.
  EXPECT_EQ(running->times.back(), 2.25f);
  EXPECT_FALSE(CTimedObject().IsFinished());
}

TEST_F(GraphicsObjectsTest, AShutdownLeavesNothingBehind)
{
  // Without the two 2D roots and the default view's camera, which the shutdown deletes too.
  const int32_t live = CGraphicalObject::GetLiveCount() - 3;
  const size_t holders = m_Graphics->GetLostDeviceInterfaces().size();
  m_Graphics->CreateSprite("GFX_noting", nullptr, false, CString());
  m_Graphics->CreateSprite("GFX_noting", nullptr, true, CString());
  m_Graphics->CreateCanvas(nullptr);
  // The canvas accounts for the one new entry; the two sprites add none.
  EXPECT_EQ(m_Graphics->GetLostDeviceInterfaces().size(), holders + 1);
  C2dObject* waiting = m_Graphics->CreateSprite("GFX_noting", nullptr, false, CString());
  m_Graphics->Remove2dObject(waiting, true);
  auto* unowned = new C2dObject((1024u << 16) | 1280u);
  // An object made outside the graphics object can wait for deletion too, and the shutdown has to
  // delete it along with the sprite that is waiting.
  m_Graphics->Remove2dObject(unowned, true);
  // The 3 are the roots and the camera subtracted above. The 5 are two sprites, the canvas and the
  // two waiting objects, which are still alive at this point.
  EXPECT_EQ(CGraphicalObject::GetLiveCount(), live + 3 + 5);
  Device()->EndScene();
  m_Graphics->Shutdown();
  EXPECT_EQ(CGraphicalObject::GetLiveCount(), live);
  EXPECT_TRUE(m_Graphics->GetLostDeviceInterfaces().empty());
  EXPECT_EQ(m_Graphics->GetDeferredDeleteCount(), 0);
  // The fixture ends a graphics object of its own.
  m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
  Device()->BeginScene();
}
} // namespace
