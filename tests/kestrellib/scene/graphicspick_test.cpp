#include "scene/graphics.h"

#include "gfx/graphicssettings.h"
#include "scene/2dobject.h"
#include "scene/3dobject.h"
#include "scene/renderview.h"
#include "scene/scene.h"
#include "support/recordingbackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t SCREEN = (768u << 16) | 1024u;

// Notes its name when told; blocks, captures and ignores blocking as set.
class CTestObserver : public TCollisionObserver
{
public:
  CTestObserver(std::string name, std::vector<std::string>* told) : name(std::move(name)), m_Told(told) {}
  void OnCollision(int value) override
  {
    EXPECT_EQ(value, -1);
    m_Told->push_back(name);
    if (onCollision)
      onCollision();
  }
  bool BlocksCollisions() const override { return blocks; }
  bool CapturesCollisions() const override { return captures; }
  bool IgnoresBlocking() const override { return ignores; }

  std::string name;
  bool blocks = false;
  bool captures = false;
  bool ignores = false;
  std::function<void()> onCollision;

private:
  std::vector<std::string>* m_Told;
};

// A 3D object that answers a set distance, in the views it is set to be in.
class CPickable : public C3dObject
{
public:
  explicit CPickable(float distance) : distance(distance) { Show(); }
  float PickDistance(float, float, const Matrix4*, float, float, float, SPickRecord*, bool) override
  {
    if (onPick)
      onPick();
    return distance;
  }
  bool IsInView(const CRenderView* view) const override { return onlyIn == nullptr || onlyIn == view; }

  float distance;
  const CRenderView* onlyIn = nullptr;
  std::function<void()> onPick;
};

// A shown 2D object hit on a square of screen pixels, edges included.
class CSquare : public C2dObject
{
public:
  CSquare(int32_t x, int32_t y, int32_t size) : C2dObject(SCREEN), m_X(x), m_Y(y), m_Size(size) { Show(); }
  float PickDistance(float x, float y, const Matrix4*, float, float, float, SPickRecord*, bool) override
  {
    return x >= m_X && x <= m_X + m_Size && y >= m_Y && y <= m_Y + m_Size ? 1.0f : 0.0f;
  }

private:
  int32_t m_X;
  int32_t m_Y;
  int32_t m_Size;
};

class GraphicsPickTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Settings.SetFullScreen(false);
    m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
  }
  void TearDown() override
  {
    for (C2dObject* object : m_Objects2d)
      delete object;
    m_Graphics.reset();
  }

  CRenderView* View(int32_t x, int32_t y, int32_t width, int32_t height, bool pickable = true)
  {
    return m_Graphics->CreateRenderView({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, 0.8f,
                                        1.0f, 0.1f, 100.0f, pickable,
                                        static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x),
                                        static_cast<uint32_t>(height) << 16 | static_cast<uint32_t>(width));
  }
  CSquare* Rectangle(C2dObject* parent, int32_t x, int32_t y, int32_t size)
  {
    auto* object = new CSquare(x, y, size);
    object->AttachTo(parent != nullptr ? parent : m_Graphics->GetRoot2d());
    m_Objects2d.push_back(object);
    return object;
  }
  CTestObserver* Observer(const std::string& name)
  {
    m_Observers.push_back(std::make_unique<CTestObserver>(name, &m_Told));
    return m_Observers.back().get();
  }
  // A pick at the point, after a 2D pass that looked there: the 2D part of a pick is the last pass's.
  std::vector<std::string> Pick(float x, float y)
  {
    m_Graphics->FindCollisions({x, y});
    m_Graphics->RenderScene(true);
    m_Told.clear();
    return Names(m_Graphics->FindCollisions({x, y}));
  }
  static std::vector<std::string> Names(const std::vector<SCollisionRecord>& records)
  {
    std::vector<std::string> names;
    for (const SCollisionRecord& record : records)
      names.push_back(static_cast<CTestObserver*>(record.observer)->name + (record.suppressed ? "(suppressed)" : ""));
    return names;
  }

  RecordingBackEnd m_BackEnd;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CGraphics> m_Graphics;
  std::vector<C2dObject*> m_Objects2d;
  std::vector<std::unique_ptr<CTestObserver>> m_Observers;
  std::vector<std::string> m_Told;
};
} // namespace

TEST_F(GraphicsPickTest, WithoutARenderViewNothingIsPicked)
{
  CSquare* rectangle = Rectangle(nullptr, 10, 10, 20);
  m_Graphics->Append2dCollisionObject(Observer("a"), rectangle);
  EXPECT_TRUE(Pick(15.0f, 15.0f).empty());
  EXPECT_EQ(m_Graphics->GetPickCandidates2d().size(), 1u);
  EXPECT_TRUE(m_Told.empty());
  EXPECT_EQ(m_Graphics->GetViewAt(15, 15), nullptr);
}

TEST_F(GraphicsPickTest, EachViewThatHoldsThePointAppendsItsNearest3dHit)
{
  CRenderView* left = View(0, 0, 512, 768);
  const struct
  {
    std::vector<float> distances;
    const char* taken; // null: none
  } cases[] = {
      {{1.0f, 100000.0f, 2.0f, 1.5f, 1.75f}, "d3"},
      {{1.0f, 0.5f, -1.0f}, nullptr},
      {{100000.0f, 200000.0f}, nullptr},
      {{3.0f, 3.0f}, "d0"},
  };
  for (const auto& c : cases)
  {
    std::vector<std::unique_ptr<CPickable>> objects;
    for (size_t i = 0; i < c.distances.size(); ++i)
    {
      objects.push_back(std::make_unique<CPickable>(c.distances[i]));
      m_Graphics->Add3dCollisionObject(objects.back().get(), Observer("d" + std::to_string(i)));
    }
    const std::vector<std::string> names = Pick(100.0f, 100.0f);
    EXPECT_EQ(names, c.taken != nullptr ? std::vector<std::string>{c.taken} : std::vector<std::string>{});
    m_Graphics->Clear3dCollisionObjects();
    m_Observers.clear();
  }

  // Two views hold the point: each appends its own nearest, even a farther one.
  CRenderView* whole = View(0, 0, 1024, 768);
  CPickable near(1.5f);
  CPickable far(3.0f);
  near.onlyIn = left;
  far.onlyIn = whole;
  m_Graphics->Add3dCollisionObject(&near, Observer("near"));
  m_Graphics->Add3dCollisionObject(&far, Observer("far"));
  EXPECT_EQ(Pick(100.0f, 100.0f), (std::vector<std::string>{"near", "far"}));
  // On the right edge of the left view, edges included; beyond it only the whole screen's view.
  EXPECT_EQ(Pick(512.0f, 100.0f), (std::vector<std::string>{"near", "far"}));
  EXPECT_EQ(Pick(513.0f, 100.0f), (std::vector<std::string>{"far"}));
  EXPECT_EQ(m_Graphics->GetViewAt(512, 768), left);
  EXPECT_EQ(m_Graphics->GetViewAt(513, 0), whole);
  EXPECT_EQ(m_Graphics->GetViewAt(1025, 0), nullptr);

  // A view whose camera is hidden, or that does not pick 3D objects, adds nothing; a hidden object neither.
  left->GetCamera().Hide();
  EXPECT_EQ(Pick(100.0f, 100.0f), (std::vector<std::string>{"far"}));
  CRenderView* flat = View(0, 0, 1024, 768, false);
  far.onlyIn = flat;
  EXPECT_TRUE(Pick(100.0f, 100.0f).empty());
  far.onlyIn = whole;
  far.Hide();
  EXPECT_TRUE(Pick(100.0f, 100.0f).empty());
}

TEST_F(GraphicsPickTest, TopmostObjectsComeFirstWithTheFirstRecordOfAnEnabledObserver)
{
  View(0, 0, 1024, 768);
  CSquare* below = Rectangle(nullptr, 0, 0, 100);
  // A group that draws nothing of its own holds a small rectangle.
  auto* group = new C2dObject(SCREEN);
  group->Show();
  group->AttachTo(m_Graphics->GetRoot2d());
  m_Objects2d.push_back(group);
  CSquare* child = Rectangle(group, 20, 20, 10);
  CSquare* above = Rectangle(nullptr, 10, 10, 100);
  CTestObserver* off = Observer("off");
  off->SetCollisionEnabled(false);
  m_Graphics->Append2dCollisionObject(off, above);
  m_Graphics->Append2dCollisionObject(Observer("above"), above);
  m_Graphics->Append2dCollisionObject(Observer("above again"), above);
  m_Graphics->Append2dCollisionObject(Observer("below"), below);
  m_Graphics->Append2dCollisionObject(nullptr, child);
  m_Graphics->Append2dCollisionObject(Observer("child"), child);
  EXPECT_EQ(Pick(25.0f, 25.0f), (std::vector<std::string>{"above", "child", "below"}));
  EXPECT_EQ(m_Told, (std::vector<std::string>{"below", "child", "above"}));
  EXPECT_EQ(Pick(5.0f, 5.0f), (std::vector<std::string>{"below"}));

  // A hidden object is neither drawn nor picked; its shown children are both.
  const auto drawn = [this](const C2dObject* object)
  {
    const std::vector<C2dObject*>& objects = m_Graphics->GetDrawn2dObjects();
    return std::count(objects.begin(), objects.end(), object);
  };
  EXPECT_EQ(drawn(group), 1);
  group->Hide();
  below->Hide();
  EXPECT_EQ(Pick(25.0f, 25.0f), (std::vector<std::string>{"above", "child"}));
  EXPECT_EQ(drawn(group), 0);
  EXPECT_EQ(drawn(below), 0);
  EXPECT_EQ(drawn(child), 1);
  below->Show();

  std::vector<TCollisionObserver*> observers;
  m_Graphics->CollectDrawnObservers(observers);
  ASSERT_EQ(observers.size(), 2u);
  EXPECT_EQ(static_cast<CTestObserver*>(observers[0])->name, "above");
  EXPECT_EQ(static_cast<CTestObserver*>(observers[1])->name, "child");
}

// A click in the frame the pointer moved is picked where the button went down, not where the last 2D pass looked: the
// layers' shown objects are tested there.
TEST_F(GraphicsPickTest, APickElsewhereThanTheLastPassLookedTestsTheShownObjectsAtTheNewPoint)
{
  View(0, 0, 1024, 768);
  CSquare* play = Rectangle(nullptr, 100, 100, 20);
  CSquare* credits = Rectangle(nullptr, 100, 300, 20);
  m_Graphics->Append2dCollisionObject(Observer("play"), play);
  m_Graphics->Append2dCollisionObject(Observer("credits"), credits);
  EXPECT_EQ(Pick(110.0f, 310.0f), (std::vector<std::string>{"credits"}));
  const struct
  {
    float x, y;
    std::vector<std::string> found;
  } points[] = {{110.0f, 110.0f, {"play"}}, {110.0f, 310.0f, {"credits"}}, {500.0f, 500.0f, {}}, {110.0f, 110.0f, {"play"}}};
  for (const auto& p : points)
  {
    m_Told.clear();
    EXPECT_EQ(Names(m_Graphics->FindCollisions({p.x, p.y})), p.found) << p.x << ", " << p.y;
    EXPECT_EQ(m_Told, p.found);
  }

  // Shown or hidden since the pass, on the overlay layer, or deleted since the pass.
  CSquare* later = Rectangle(nullptr, 100, 500, 20);
  m_Graphics->Append2dCollisionObject(Observer("later"), later);
  auto* overlay = new CSquare(300, 500, 20);
  overlay->AttachTo(m_Graphics->GetOverlayRoot2d());
  m_Objects2d.push_back(overlay);
  m_Graphics->Append2dCollisionObject(Observer("overlay"), overlay);
  EXPECT_EQ(Names(m_Graphics->FindCollisions({110.0f, 510.0f})), (std::vector<std::string>{"later"}));
  EXPECT_EQ(Names(m_Graphics->FindCollisions({310.0f, 510.0f})), (std::vector<std::string>{"overlay"}));
  play->Hide();
  EXPECT_TRUE(Names(m_Graphics->FindCollisions({110.0f, 110.0f})).empty());
  EXPECT_EQ(Pick(110.0f, 310.0f), (std::vector<std::string>{"credits"}));
  m_Objects2d.erase(std::find(m_Objects2d.begin(), m_Objects2d.end(), credits));
  m_Graphics->Remove2dObject(credits, false);
  EXPECT_TRUE(Names(m_Graphics->FindCollisions({110.0f, 312.0f})).empty());
}

// At the point the last pass looked at, objects linked into or unlinked from the layers since that pass are seen at
// once: a row replaced under a resting pointer, one laid over it on the overlay, one taken out of the tree.
TEST_F(GraphicsPickTest, APickWhereThePointerRestsSeesObjectsLinkedOrUnlinkedSinceThePass)
{
  View(0, 0, 1024, 768);
  CSquare* row = Rectangle(nullptr, 100, 100, 20);
  m_Graphics->Append2dCollisionObject(Observer("old row"), row);
  ASSERT_EQ(Pick(110.0f, 110.0f), (std::vector<std::string>{"old row"}));

  m_Objects2d.erase(std::find(m_Objects2d.begin(), m_Objects2d.end(), row));
  m_Graphics->Remove2dObject(row, false);
  CSquare* rebuilt = Rectangle(nullptr, 100, 100, 20);
  m_Graphics->Append2dCollisionObject(Observer("new row"), rebuilt);
  EXPECT_EQ(Names(m_Graphics->FindCollisions({110.0f, 110.0f})), (std::vector<std::string>{"new row"}));

  auto* over = new CSquare(100, 100, 20);
  m_Objects2d.push_back(over);
  m_Graphics->Append2dCollisionObject(Observer("over"), over);
  EXPECT_EQ(Names(m_Graphics->FindCollisions({110.0f, 110.0f})), (std::vector<std::string>{"new row"}))
      << "an object outside the layers is no candidate";
  over->AttachTo(m_Graphics->GetOverlayRoot2d());
  EXPECT_EQ(Names(m_Graphics->FindCollisions({110.0f, 110.0f})), (std::vector<std::string>{"over", "new row"}));

  rebuilt->Detach();
  EXPECT_EQ(Names(m_Graphics->FindCollisions({110.0f, 110.0f})), (std::vector<std::string>{"over"}));
}

TEST_F(GraphicsPickTest, ABlockerSuppressesTheRecordsAfterItThatDoNotIgnoreBlocking)
{
  View(0, 0, 1024, 768);
  const char* names[] = {"top", "blocker", "hidden", "ignoring", "capturer", "last"};
  for (int i = 0; i < 6; ++i)
  {
    // Later rectangles lie above earlier ones: the list is made from the bottom up.
    CSquare* rectangle = Rectangle(nullptr, 0, 0, 50);
    rectangle->AttachToFront(m_Graphics->GetRoot2d());
    CTestObserver* observer = Observer(names[i]);
    observer->blocks = i == 1;
    observer->ignores = i == 3;
    observer->captures = i == 4;
    m_Graphics->Append2dCollisionObject(observer, rectangle);
  }
  EXPECT_EQ(Pick(10.0f, 10.0f), (std::vector<std::string>{"top", "blocker", "hidden(suppressed)", "ignoring",
                                                          "capturer(suppressed)", "last(suppressed)"}));
  EXPECT_EQ(m_Told, (std::vector<std::string>{"ignoring", "blocker", "top"}));
}

TEST_F(GraphicsPickTest, RecordsKeepTheirOrderAndTheResultOutlivesChangesMadeWhileItIsWalked)
{
  CSquare* a = Rectangle(nullptr, 0, 0, 10);
  CSquare* b = Rectangle(nullptr, 0, 0, 10);
  CTestObserver* x = Observer("x");
  CTestObserver* y = Observer("y");
  const auto order = [this]
  {
    std::string text;
    for (const SCollisionRecord& record : m_Graphics->Get2dCollisionRecords())
      text += static_cast<CTestObserver*>(record.observer)->name + (record.object == nullptr ? "?" : "") + " ";
    return text;
  };
  m_Graphics->Append2dCollisionObject(x, a);
  m_Graphics->Append2dCollisionObject(y, a);
  m_Graphics->Add2dCollisionObject(x, a); // after the first x-a, which is not the last
  EXPECT_EQ(order(), "x x y ");
  m_Graphics->Add2dCollisionObject(y, b); // none yet: appended
  m_Graphics->Add2dCollisionObject(y, b); // the first is the last: appended
  EXPECT_EQ(order(), "x x y y y ");
  m_Graphics->Remove2dCollisionObject(x, a);
  m_Graphics->Remove2dCollisionObject(x, b); // none: nothing
  EXPECT_EQ(order(), "x y y y ");
  EXPECT_EQ(m_Graphics->Get2dCollisionRecords()[1].object, a);
  m_Graphics->Clear2dCollisionObjects();
  EXPECT_EQ(order(), "");

  // A 3D record taken away while the pick asks the objects is passed over and goes at the end of the walk.
  View(0, 0, 1024, 768);
  CPickable first(5.0f);
  CPickable second(2.0f);
  CTestObserver* secondObserver = Observer("second");
  first.onPick = [&] { m_Graphics->Remove3dCollisionObject(secondObserver, &second); };
  m_Graphics->Add3dCollisionObject(&first, Observer("first"));
  m_Graphics->Add3dCollisionObject(&second, secondObserver);
  EXPECT_EQ(Pick(100.0f, 100.0f), (std::vector<std::string>{"first"}));
  EXPECT_EQ(m_Graphics->Get3dCollisionCount(), 1);
  m_Graphics->Remove3dCollisionObject(Observer("stranger"), &first);
  EXPECT_EQ(m_Graphics->Get3dCollisionCount(), 1);

  // A handler that registers many records while the GUI walks the result leaves the result as it was.
  m_Graphics->Clear3dCollisionObjects();
  CTestObserver* busy = Observer("busy");
  m_Graphics->Append2dCollisionObject(busy, b);
  m_Graphics->Append2dCollisionObject(Observer("under"), a);
  busy->onCollision = [&]
  {
    for (int i = 0; i < 100; ++i)
      m_Graphics->Append2dCollisionObject(Observer("new"), a);
  };
  Pick(5.0f, 5.0f);
  const std::vector<SCollisionRecord>& result = m_Graphics->FindCollisions({5.0f, 5.0f});
  ASSERT_EQ(result.size(), 2u);
  for (const SCollisionRecord& record : result)
    for (int i = 0; i < 100; ++i)
      m_Graphics->Append2dCollisionObject(record.observer, a);
  EXPECT_EQ(Names(result), (std::vector<std::string>{"busy", "under"}));
}

TEST_F(GraphicsPickTest, InsertingPutsTheObjectInFrontOfItsPointAndKeepsTheTreeWhole)
{
  const struct
  {
    int children;       // of the parent, before the insertion
    int before;         // index of the child to insert before; -1: the parent itself
    std::string order;  // the parent's children afterwards, by number; "n" the new object
  } cases[] = {
      {3, 1, "0 n 1 2"},
      {3, 2, "0 1 n 2"},
      // No previous sibling: the object becomes the first child.
      {3, 0, "n 0 1 2"},
      // The parent without a next sibling stands for its second child.
      {3, -1, "0 n 1 2"},
      // One child: the object is appended; none: likewise.
      {1, -1, "0 n"},
      {0, -1, "n"},
  };
  for (const auto& c : cases)
  {
    C2dObject parent(SCREEN);
    std::vector<std::unique_ptr<C2dObject>> children;
    for (int i = 0; i < c.children; ++i)
    {
      children.push_back(std::make_unique<C2dObject>(SCREEN));
      children.back()->SetUserValue(i);
      children.back()->AttachTo(&parent);
    }
    C2dObject object(SCREEN);
    object.SetUserValue(-2);
    object.AttachTo(m_Graphics->GetRoot2d());
    m_Graphics->Insert2dObject(&object, c.before < 0 ? &parent : children[static_cast<size_t>(c.before)].get());
    std::string order;
    for (CGraphicalObject* child = parent.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
      const int32_t number = child->GetUserValue();
      order += (order.empty() ? "" : " ") + (number < 0 ? std::string("n") : std::to_string(number));
      EXPECT_TRUE(child->IsLinkConsistent());
      EXPECT_EQ(child->GetParent(), &parent);
    }
    EXPECT_EQ(order, c.order) << c.children << " " << c.before;
    EXPECT_EQ(m_Graphics->GetRoot2d()->GetFirstChild(), nullptr);
    for (auto& child : children)
      child->Detach();
    object.Detach();
  }

  // Null stands for root2d; the object may not go below itself.
  CSquare* first = Rectangle(nullptr, 0, 0, 1);
  CSquare* second = Rectangle(nullptr, 0, 0, 1);
  CSquare* third = Rectangle(nullptr, 0, 0, 1);
  m_Graphics->Insert2dObject(third, nullptr);
  EXPECT_EQ(first->GetNextSibling(), third);
  EXPECT_EQ(third->GetNextSibling(), second);
  CSquare* inner = Rectangle(third, 0, 0, 1);
  m_Graphics->Insert2dObject(third, inner);
  EXPECT_EQ(inner->GetParent(), third);
  EXPECT_EQ(third->GetParent(), m_Graphics->GetRoot2d());
  EXPECT_TRUE(third->IsLinkConsistent());

  m_Graphics->Add2dObject(first);
  EXPECT_EQ(m_Graphics->GetRoot2d()->GetLastChild(), first);
  m_Graphics->Attach2dObject(first, second);
  EXPECT_EQ(first->GetParent(), second);
  m_Graphics->Attach2dObject(first, nullptr);
  EXPECT_EQ(first->GetParent(), m_Graphics->GetRoot2d());
}

TEST_F(GraphicsPickTest, RenderViewsAreListedUntilDeletedAndTheShutdownTakesTheRest)
{
  CRenderView* first = View(0, 0, 100, 100);
  CRenderView* second = View(0, 0, 200, 200);
  EXPECT_TRUE(first->GetCamera().IsVisible());
  EXPECT_EQ(m_Graphics->GetRenderViews().GetSize(), 2);
  CScene scene;
  m_Graphics->RenderView(first, &scene, true);
  EXPECT_EQ(m_Graphics->GetCurrentView(), first);
  m_Graphics->DeleteRenderView(first);
  EXPECT_EQ(m_Graphics->GetCurrentView(), nullptr);
  EXPECT_EQ(m_Graphics->GetRenderViews().GetSize(), 1);
  EXPECT_EQ(m_Graphics->GetViewAt(50, 50), second);
  // A view that is not listed is not the graphics object's to delete.
  CRenderView own;
  m_Graphics->DeleteRenderView(&own);
  m_Graphics->DeleteRenderView(m_Graphics->GetDefaultView());
  EXPECT_NE(m_Graphics->GetDefaultView(), nullptr);
  View(0, 0, 300, 300);
  // The two views left go with the graphics object (LeakSanitizer watches).
}
