/*
 * Checks the object tree that 2D and 3D objects share, then the world matrices, effects and
 * default values that rest on it. The tree tests run short edit scripts and compare the children
 * seen from the parents, walking the sibling links in both directions. The destruction tests watch
 * the live count and the links left behind when a parent goes. The matrix tests set local and
 * world matrices by hand and follow the products down the tree. Most objects live on the stack, so
 * their declaration order decides which are destroyed first.
 */
#include "scene/graphicalobject.h"

#include "scene/2dobject.h"
#include "scene/3dobject.h"
#include "testtypes.h"

#include <gtest/gtest.h>

#include <map>
#include <numbers>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The children of parent by their names, walked forwards from the first child; each must name parent as
// its parent, and the walk backwards from the last child must give the same order.
std::string Children(const CGraphicalObject& parent, const std::map<const CGraphicalObject*, char>& names)
{
  // An object that is not in names makes at() throw, so a link to a stranger ends the test. A
  // cycle in the sibling links would keep this loop from ending.
  std::string forwards;
  for (const CGraphicalObject* child = parent.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
  {
    forwards += names.at(child);
    EXPECT_EQ(child->GetParent(), &parent) << names.at(child);
  }
  // Names go in at the front, which turns the backward walk round again so that the two strings
  // can be compared directly.
  std::string backwards;
  for (const CGraphicalObject* child = parent.GetLastChild(); child != nullptr; child = child->GetPreviousSibling())
    backwards.insert(backwards.begin(), names.at(child));
  EXPECT_EQ(forwards, backwards);
  return forwards;
}

TEST(GraphicalObjectTest, TreeEditingKeepsTheLinksConsistent)
{
  // Objects P and Q are parents, a to e their children; each step is an operation, its object and its
  // argument: "A" AttachTo, "F" AttachToFront, "I" InsertAfter (after a Detach, as callers do), "D" Detach.
  struct SCase
  {
    // Printed with a failed check, since all cases share the same assertions.
    const char* name;
    // A step is two or three letters: "Ica" inserts c after a, while "Db" detaches b and has no
    // argument.
    std::vector<std::string> steps;
    // Expected children in sibling order, one letter for each; an empty string means no children.
    std::string childrenOfP;
    std::string childrenOfQ;
    std::string childrenOfA;
  };
  // The final order alone is compared, not the states between the steps. Attaching a, b and c to P
  // and then a again takes a out of abc and appends it, which gives bca. A refused attach must
  // leave the tree as it was, so in the case with a grandchild a stays under P and b under a.
  const SCase cases[] = {
      {"attach appends", {"AaP", "AbP", "AcP"}, "abc", "", ""},
      {"attach to front prepends", {"AaP", "FbP", "FcP"}, "cba", "", ""},
      {"attach to front of a parent without children", {"FaP", "AbP"}, "ab", "", ""},
      {"insert after in the middle", {"AaP", "AbP", "Ica"}, "acb", "", ""},
      {"insert after the last child becomes the last", {"AaP", "AbP", "Icb"}, "abc", "", ""},
      {"detach in the middle", {"AaP", "AbP", "AcP", "Db"}, "ac", "", ""},
      {"detach the first", {"AaP", "AbP", "AcP", "Da"}, "bc", "", ""},
      {"detach the last", {"AaP", "AbP", "AcP", "Dc"}, "ab", "", ""},
      {"detach the only child", {"AaP", "Da"}, "", "", ""},
      {"detach an unlinked object", {"AaP", "AbP", "Dd", "Dd"}, "ab", "", ""},
      {"attaching elsewhere leaves the old parent", {"AaP", "AbP", "AcP", "AbQ"}, "ac", "b", ""},
      {"attaching to the same parent moves to the end", {"AaP", "AbP", "AcP", "AaP"}, "bca", "", ""},
      {"attaching to the front moves from the end", {"AaP", "AbP", "AcP", "FcP"}, "cab", "", ""},
      {"a grandchild", {"AaP", "Aba", "Aca", "AdP"}, "ad", "", "bc"},
      {"an object under its own child is refused", {"AaP", "Aba", "Aab"}, "a", "", "b"},
      {"an object under itself is refused", {"AaP", "Aaa", "Faa"}, "a", "", ""},
  };
  for (const SCase& c : cases)
  {
    // The map owns a new set of objects for each case. They are destroyed while still linked, in
    // whatever order the map takes, so destruction has to cope with a parent going before its
    // children and the other way round.
    std::map<char, std::unique_ptr<CGraphicalObject>> objects;
    std::map<const CGraphicalObject*, char> names;
    for (char name : std::string("PQabcde"))
    {
      objects[name] = std::make_unique<C3dObject>();
      names[objects[name].get()] = name;
    }
    for (const std::string& step : c.steps)
    {
      CGraphicalObject* target = objects.at(step[1]).get();
      // Null for a detach, which has only two letters. An unknown letter makes at() throw.
      CGraphicalObject* other = step.size() > 2 ? objects.at(step[2]).get() : nullptr;
      switch (step[0])
      {
      case 'A':
        target->AttachTo(other);
        break;
      case 'F':
        target->AttachToFront(other);
        break;
      case 'I':
        target->Detach();
        target->InsertAfter(other);
        break;
      case 'D':
        // True is expected for an object without links too, as the case that detaches d twice
        // shows.
        EXPECT_TRUE(target->Detach()) << c.name;
        break;
      }
    }
    EXPECT_EQ(Children(*objects.at('P'), names), c.childrenOfP) << c.name;
    EXPECT_EQ(Children(*objects.at('Q'), names), c.childrenOfQ) << c.name;
    EXPECT_EQ(Children(*objects.at('a'), names), c.childrenOfA) << c.name;
    // Covers all seven objects, including those a refused attach or a second detach should have
    // left alone.
    for (const auto& [name, o] : objects)
      EXPECT_TRUE(o->IsLinkConsistent()) << c.name << ": " << name;
    // An object named in none of the three child strings must have lost its parent and both
    // siblings, otherwise a detach left a stale pointer behind. The object e takes part in no step
    // and so is checked as unlinked in all cases.
    for (char name : std::string("bcde"))
    {
      const CGraphicalObject* o = objects.at(name).get();
      const bool linked = c.childrenOfP.find(name) != std::string::npos ||
                          c.childrenOfQ.find(name) != std::string::npos ||
                          c.childrenOfA.find(name) != std::string::npos;
      if (!linked)
      {
        EXPECT_TRUE(o->GetParent() == nullptr && o->GetPreviousSibling() == nullptr && o->GetNextSibling() == nullptr)
            << c.name << ": " << name << " is unlinked";
      }
    }
  }
}

TEST(GraphicalObjectTest, IsLinkConsistentFindsBrokenLinks)
{
  // The setters used below change one pointer only and leave the other side of the link as it is,
  // which is how the test makes a broken tree. Each break is undone before the next, so a failure
  // points to one rule.
  C3dObject parent;
  C3dObject a;
  C3dObject b;
  a.AttachTo(&parent);
  b.AttachTo(&parent);
  ASSERT_TRUE(a.IsLinkConsistent() && b.IsLinkConsistent());

  // The next link of a still leads to b, but b no longer leads back.
  b.SetPreviousSibling(nullptr);
  EXPECT_FALSE(a.IsLinkConsistent()) << "a's next does not name a";
  b.SetPreviousSibling(&a);
  // Now b, which has a before it, is named as the first child, while a has the parent but is not
  // reached from it.
  parent.SetFirstChild(&b);
  EXPECT_FALSE(a.IsLinkConsistent()) << "the parent's first child has a previous sibling";
  parent.SetFirstChild(&a);
  a.SetPreviousSibling(&b);
  EXPECT_FALSE(a.IsLinkConsistent()) << "the first child has a previous sibling";
  // With the last break undone the tree is whole again, and the objects can unlink themselves
  // normally as they go out of scope.
  a.SetPreviousSibling(nullptr);
  EXPECT_TRUE(a.IsLinkConsistent());
}

TEST(GraphicalObjectTest, DestroyingAParentLeavesItsChildrenSiblingsWithoutParent)
{
  // Counts are taken relative to this value, since objects made elsewhere may be alive when the
  // test starts.
  const int32_t start = CGraphicalObject::GetLiveCount();
  C3dObject grandparent;
  C3dObject before;
  C3dObject after;
  C3dObject a;
  C3dObject b;
  C3dObject c;
  {
    // Lives in an inner scope and sits between before and after, so its destruction has to deal
    // with links in two directions: its own siblings must close the gap and its children must be
    // let go.
    C3dObject parent;
    before.AttachTo(&grandparent);
    parent.AttachTo(&grandparent);
    after.AttachTo(&grandparent);
    a.AttachTo(&parent);
    b.AttachTo(&parent);
    c.AttachTo(&parent);
    EXPECT_EQ(CGraphicalObject::GetLiveCount(), start + 7);
  }
  // Only the parent is gone: the children are not owned by it and stay alive.
  EXPECT_EQ(CGraphicalObject::GetLiveCount(), start + 6);
  for (const C3dObject* child : {&a, &b, &c})
    EXPECT_EQ(child->GetParent(), nullptr);
  // The children lose their parent but keep their order among themselves, so a, b and c still form
  // a chain.
  EXPECT_EQ(a.GetNextSibling(), &b);
  EXPECT_EQ(b.GetNextSibling(), &c);
  EXPECT_EQ(c.GetPreviousSibling(), &b);
  EXPECT_EQ(grandparent.GetFirstChild(), &before);
  // The gap closes: the grandparent's children are now before and after, linked to each other.
  EXPECT_EQ(before.GetNextSibling(), &after);
  EXPECT_EQ(after.GetPreviousSibling(), &before);
  EXPECT_TRUE(before.IsLinkConsistent() && after.IsLinkConsistent());
}

TEST(GraphicalObjectTest, TheLiveCountReturnsToItsStart)
{
  const int32_t start = CGraphicalObject::GetLiveCount();
  {
    // The types come first so that they outlive the objects made from them, because locals are
    // destroyed in reverse order. Types do not count as graphical objects: the four counted are
    // instance, plain, sprite and flat.
    CRecordingType type;
    CTestSpriteType spriteType(8, 8);
    std::unique_ptr<C3dObject> instance(type.CreateInstance());
    C3dObject plain;
    CTestSprite sprite(PackedSize(640, 480), &spriteType);
    C2dObject flat(PackedSize(640, 480));
    EXPECT_EQ(CGraphicalObject::GetLiveCount(), start + 4);
  }
  EXPECT_EQ(CGraphicalObject::GetLiveCount(), start);
}

// D3DX matrices work on row vectors, so the offsets stand in the last row, m[3][0] to m[3][2].
Matrix4 Translation(float x, float y, float z)
{
  Matrix4 m;
  D3DXMatrixTranslation(&m, x, y, z);
  return m;
}

// Compares with a tolerance because a quarter turn is not exact in floats: the cosine of pi / 2
// comes out near 1e-8 in size, not as 0.
void ExpectMatrixNear(const Matrix4& actual, const Matrix4& expected)
{
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-5f) << "row " << r << ", column " << c;
}

TEST(GraphicalObjectTest, UpdateWorldMatrixWithoutAParentChangesNothing)
{
  C3dObject root;
  C3dObject child;
  child.AttachTo(&root);
  root.SetLocalMatrix(Translation(1, 2, 3));
  child.SetLocalMatrix(Translation(4, 5, 6));
  // The world matrices match no product of the local ones, so any recalculation would change them.
  // The call on a root stops there and must not go on to the child either.
  const Matrix4 rootWorld = Translation(-7, 0, 0);
  const Matrix4 childWorld = Translation(0, -8, 0);
  root.SetWorldMatrix(rootWorld);
  child.SetWorldMatrix(childWorld);
  root.UpdateWorldMatrix();
  EXPECT_EQ(root.GetWorldMatrix(), rootWorld);
  EXPECT_EQ(child.GetWorldMatrix(), childWorld);
}

TEST(GraphicalObjectTest, UpdateWorldMatrixReachesEveryDescendant)
{
  // root ─ parent ─ a ─ a1
  //                 └ b
  C3dObject root;
  C3dObject parent;
  C3dObject a;
  C3dObject a1;
  C3dObject b;
  parent.AttachTo(&root);
  a.AttachTo(&parent);
  b.AttachTo(&parent);
  a1.AttachTo(&a);
  // Set directly, because an update called on an object without a parent calculates nothing.
  root.SetWorldMatrix(Translation(100, 0, 0));
  parent.SetLocalMatrix(Matrix4::RotationZ(std::numbers::pi_v<float> / 2));
  a.SetLocalMatrix(Translation(1, 0, 0));
  a1.SetLocalMatrix(Translation(0, 0, 5));
  b.SetLocalMatrix(Translation(0, 1, 0));

  parent.UpdateWorldMatrix();
  // The local matrix comes first and the parent's world matrix second, the order that row vectors
  // need. Swapping them would turn the offset of 100 as well.
  const Matrix4 parentWorld = Matrix4::RotationZ(std::numbers::pi_v<float> / 2) * Translation(100, 0, 0);
  ExpectMatrixNear(parent.GetWorldMatrix(), parentWorld);
  // A point at a's origin: (1, 0, 0) turned a quarter about z is (0, 1, 0), then moved by 100 along x.
  ExpectMatrixNear(a.GetWorldMatrix(), Translation(1, 0, 0) * parentWorld);
  EXPECT_NEAR(a.GetWorldMatrix().m[3][0], 100.0f, 1e-5f);
  EXPECT_NEAR(a.GetWorldMatrix().m[3][1], 1.0f, 1e-5f);
  ExpectMatrixNear(a1.GetWorldMatrix(), Translation(0, 0, 5) * a.GetWorldMatrix());
  ExpectMatrixNear(b.GetWorldMatrix(), Translation(0, 1, 0) * parentWorld);
  // The update works downwards from the object it is called on and leaves the ancestors alone.
  EXPECT_EQ(root.GetWorldMatrix(), Translation(100, 0, 0));

  // The matrix given takes the place of the parent's world matrix, so the root's offset of 100
  // drops out. The origin of a1 goes from (0, 0, 5) to (1, 0, 5), turns to (0, 1, 5) and ends at
  // (0, 1, -45).
  const Matrix4 other = Translation(0, 0, -50);
  parent.UpdateWorldMatrixFrom(other);
  ExpectMatrixNear(a1.GetWorldMatrix(), Translation(0, 0, 5) * Translation(1, 0, 0) *
                                            Matrix4::RotationZ(std::numbers::pi_v<float> / 2) * other);
}

TEST(GraphicalObjectTest, EffectiveEffectAndTechniqueFallBackToTheType)
{
  // The using declarations make the constructor and the two setters usable from the test.
  class CEffectObject : public C3dVisibleObject
  {
  public:
    using C3dVisibleObject::C3dVisibleObject;
    using C3dVisibleObject::SetEffect;
    using C3dVisibleObject::SetTechnique;
  };
  // Effects are only compared, never used.
  char storage[2];
  // Two addresses within one array serve as distinct effects that are not null. There is no object
  // behind them, so the code under test may store and compare them but must not call through them,
  // not even to count references.
  ID3DXEffect* const typeEffect = reinterpret_cast<ID3DXEffect*>(&storage[0]);
  ID3DXEffect* const ownEffect = reinterpret_cast<ID3DXEffect*>(&storage[1]);

  // Without a type there is nothing to fall back to: the effect is null and the technique an empty
  // string.
  CEffectObject untyped(nullptr);
  EXPECT_EQ(untyped.GetEffectiveEffect(), nullptr);
  EXPECT_EQ(untyped.GetEffectiveTechnique(), CString(""));

  CRecordingType type;
  type.SetTypeEffect(typeEffect);
  type.SetTypeTechnique("typeTechnique");
  CEffectObject object(&type);
  EXPECT_EQ(object.GetEffectiveEffect(), typeEffect);
  EXPECT_EQ(object.GetEffectiveTechnique(), CString("typeTechnique"));
  // From here the object's own values win, although the type still has its effect and technique.
  object.SetEffect(ownEffect);
  object.SetTechnique("own");
  EXPECT_EQ(object.GetEffectiveEffect(), ownEffect);
  EXPECT_EQ(object.GetEffectiveTechnique(), CString("own"));
}

TEST(GraphicalObjectTest, StartsInvisibleEnabledAndUntyped)
{
  // No setter runs before the first checks, so they fix what the constructor alone leaves behind.
  // An object has to be made visible before it can be drawn.
  C3dObject object;
  EXPECT_FALSE(object.IsVisible());
  EXPECT_FALSE(object.IsDrawable());
  EXPECT_EQ(object.GetState(), -1);
  EXPECT_EQ(object.GetUserValue(), -1);
  EXPECT_EQ(object.GetType(), nullptr);
  EXPECT_TRUE(object.IsColorUsed());
  EXPECT_TRUE(object.GetColor().IsOpaqueWhite());
  EXPECT_EQ(object.GetColor().GetKeyword(), CPersistent::DEFAULT_KEYWORD);
  EXPECT_EQ(object.GetLocalMatrix(), Matrix4::Identity());
  EXPECT_EQ(object.GetWorldMatrix(), Matrix4::Identity());
  object.SetState(-2);
  EXPECT_EQ(object.GetState(), -2) << "sign-extended";
}

TEST(GraphicalObjectTest, FreshObjectsOfBothBranchesAnswerTheDefaultsAndKeepTheirUsersValues)
{
  // The size is packed into one number, 1024 in the low 16 bits and 768 in the high 16. The shift
  // binds tighter than the or, so no brackets are needed.
  C2dObject flat(1024u | 768u << 16);
  C3dObject solid;
  // Only its address is used, as a user pointer that is not null.
  int32_t owner = 0;
  const struct
  {
    const char* name;
    // A reference to the base class, so both branches answer through the same interface.
    CGraphicalObject& object;
  } cases[] = {{"2D", flat}, {"3D", solid}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.object.GetClickSound().IsEmpty());
    EXPECT_TRUE(c.object.GetExtraText().IsEmpty());
    EXPECT_FALSE(c.object.HasExtraFlag());
    EXPECT_EQ(c.object.GetUserPointer(), nullptr);
    EXPECT_EQ(c.object.GetUserValue(), -1);
    c.object.SetUserPointer(&owner);
    c.object.SetUserValue(42);
    EXPECT_EQ(c.object.GetUserPointer(), &owner);
    EXPECT_EQ(c.object.GetUserValue(), 42);
    c.object.SetUserPointer(nullptr);
    EXPECT_EQ(c.object.GetUserPointer(), nullptr);
  }
  // A 3D object has no screen position to set.
  solid.SetWorldPixelPosition(100, 200);
  // Starting at -1 shows that GetPixelPosition writes both values, and does not merely leave them
  // as they were.
  int32_t x = -1;
  int32_t y = -1;
  solid.GetPixelPosition(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}
} // namespace
