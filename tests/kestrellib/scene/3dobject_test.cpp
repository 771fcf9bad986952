/*
 * Checks how a 3D object builds its local matrix from moves, turns and scales, and how a visible
 * one leaves drawing, bounds, parts and picking to its type. The matrices act on row vectors, so
 * the leftmost factor of a product applies first and the move sits in the fourth row.
 * UpdateWorldMatrix carries the local matrix into the world matrix under the parent; tests that
 * need only a world placement set that matrix directly. The recording type notes the arguments it
 * is given and returns preset answers, so each test sees what the object passes on and what it
 * decides alone.
 */
#include "scene/3dobject.h"

#include "scene/shadermaterial.h"
#include "testtypes.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{
constexpr float PI = std::numbers::pi_v<float>;

Matrix4 Translation(float x, float y, float z)
{
  Matrix4 m;
  D3DXMatrixTranslation(&m, x, y, z);
  return m;
}

Matrix4 Scaling(float s)
{
  Matrix4 m;
  D3DXMatrixScaling(&m, s, s, s);
  return m;
}

// Compares with a tolerance because the sine and cosine of a float PI / 2 are not exactly 1 and 0,
// so turned matrices carry small remainders.
void ExpectMatrixNear(const Matrix4& actual, const Matrix4& expected)
{
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-5f) << "row " << r << ", column " << c;
}

void ExpectVectorNear(const Vector3& actual, const Vector3& expected)
{
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Takes the point by value, since TransformPoint changes it in place. The origin, written {},
// comes out as the matrix's move, whatever its turn.
Vector3 Transformed(Vector3 point, const Matrix4& m)
{
  point.TransformPoint(m);
  return point;
}

TEST(Object3dTest, TranslateGivesTheWorldPositionUnderAnIdentityParent)
{
  C3dObject parent;
  C3dObject object;
  object.AttachTo(&parent);
  object.Translate({3, -4, 5});
  object.UpdateWorldMatrix();
  ExpectMatrixNear(object.GetWorldMatrix(), Translation(3, -4, 5));
  // A second move adds to the first in the parent's frame: the object's own turn does not bend it.
  object.SetRotationZ(PI / 2);
  // Bent by the quarter turn about z, this step would go along y and end at (3, -3, 5).
  object.Translate({1, 0, 0});
  object.UpdateWorldMatrix();
  ExpectVectorNear(Transformed({}, object.GetWorldMatrix()), {4, -4, 5});
}

TEST(Object3dTest, SetTransformRotatesAboutXThenYThenZThenMoves)
{
  C3dObject object;
  object.SetTranslation({7, 7, 7}); // dropped
  object.SetTransform(PI / 2, PI / 2, PI / 2, {10, 20, 30});
  // (0, 1, 0): about x to (0, 0, 1), about y to (1, 0, 0), about z to (0, 1, 0); the other order would end
  // at (0, -1, 0).
  ExpectVectorNear(Transformed({0, 1, 0}, object.GetLocalMatrix()), {10, 21, 30});
  // (1, 0, 0): x leaves it, y turns it to (0, 0, -1), z leaves that.
  ExpectVectorNear(Transformed({1, 0, 0}, object.GetLocalMatrix()), {10, 20, 29});
  ExpectMatrixNear(object.GetLocalMatrix(), Matrix4::RotationX(PI / 2) * Matrix4::RotationY(PI / 2) *
                                                Matrix4::RotationZ(PI / 2) * Translation(10, 20, 30));
}

TEST(Object3dTest, RotateTurnsTheBlockAndKeepsTheFourthRowAndColumn)
{
  C3dObject object;
  Matrix4 start = Scaling(2) * Translation(1, 2, 3);
  // A value outside the turned block and the move, to show that the fourth column is left alone
  // too.
  start.m[0][3] = 0.5f;
  object.SetLocalMatrix(start);
  object.Rotate(0.3f, -0.2f, 1.1f);
  Matrix4 expected = Scaling(2) * Matrix4::RotationX(0.3f) * Matrix4::RotationY(-0.2f) * Matrix4::RotationZ(1.1f);
  // The kept parts are put in by hand: multiplying the whole start matrix by the turns would have
  // turned the move (1, 2, 3) as well.
  expected.SetTranslation({1, 2, 3});
  expected.m[0][3] = 0.5f;
  ExpectMatrixNear(object.GetLocalMatrix(), expected);
}

TEST(Object3dTest, ScaleCompoundsAndOnlyTheYRotationKeepsIt)
{
  C3dObject object;
  object.SetTranslation({1, 2, 3});
  object.SetScale(2);
  object.SetScale(2);
  // GetScale tells the last factor given, not the product: the matrix has been scaled by 2 twice
  // and holds 4.
  EXPECT_FLOAT_EQ(object.GetScale(), 2.0f);
  ExpectMatrixNear(object.GetLocalMatrix(), Scaling(4) * Translation(1, 2, 3));

  struct SCase
  {
    const char* name;
    void (C3dObject::*rotate)(float);
    Matrix4 rotation;
    // The scale left in the matrix after the turn. The x and z setters replace the block and lose
    // it; the y setter puts back the stored factor, which is 2 and not the compounded 4.
    float scale;
  };
  const SCase cases[] = {
      {"x", &C3dObject::SetRotationX, Matrix4::RotationX(0.7f), 1.0f},
      {"y", &C3dObject::SetRotationY, Matrix4::RotationY(0.7f), 2.0f},
      {"z", &C3dObject::SetRotationZ, Matrix4::RotationZ(0.7f), 1.0f},
  };
  for (const SCase& c : cases)
  {
    C3dObject turned;
    turned.SetTranslation({1, 2, 3});
    turned.SetScale(2);
    turned.SetScale(2);
    (turned.*c.rotate)(0.7f);
    Matrix4 expected = c.rotation * Scaling(c.scale);
    // The move is set after the product so that the scale does not stretch it.
    expected.SetTranslation({1, 2, 3});
    SCOPED_TRACE(c.name);
    ExpectMatrixNear(turned.GetLocalMatrix(), expected);
    // The stored factor survives all three setters, so after a turn about x or z it no longer
    // matches the matrix.
    EXPECT_FLOAT_EQ(turned.GetScale(), 2.0f);
  }
}

TEST(Object3dTest, SetColorCopiesTheColourAndDecidesTransparency)
{
  // The keyword field comes with the colour.
  struct CKeyedColor : CColor
  {
    CKeyedColor(float alpha, int32_t keyword) : CColor(0.2f, 0.4f, 0.6f, alpha) { m_Keyword = keyword; }
  };
  struct SCase
  {
    float alpha;
    bool transparent;
  };
  // Only an alpha below 1 makes the object transparent. 1.5 counts as opaque and is kept as given,
  // not cut to 1.
  const SCase cases[] = {{0.999f, true}, {1.0f, false}, {0.0f, true}, {1.5f, false}};
  for (const SCase& c : cases)
  {
    CRecordingType type;
    C3dVisibleObject object(&type);
    // Starts from the opposite flag, so the test fails if SetColor leaves it as it was.
    object.SetTransparent(!c.transparent);
    object.SetColor(CKeyedColor(c.alpha, 77), false);
    EXPECT_EQ(object.IsTransparent(), c.transparent) << c.alpha;
    EXPECT_FALSE(object.IsColorUsed());
    EXPECT_EQ(object.GetColor().GetKeyword(), 77);
    EXPECT_FLOAT_EQ(object.GetColor().GetGreen(), 0.4f);
    EXPECT_FLOAT_EQ(object.GetColor().GetAlpha(), c.alpha);
    EXPECT_FALSE(object.GetColor().IsOpaqueWhite());
  }
  // A plain 3D object has no transparent flag to set.
  C3dObject plain;
  plain.SetColor(CColor(1, 1, 1, 0.5f), true);
  EXPECT_FALSE(plain.IsTransparent());
  EXPECT_FLOAT_EQ(plain.GetColor().GetAlpha(), 0.5f);
}

TEST(Object3dTest, DrawableOnlyWhenVisibleAndEnabled)
{
  // Each row is visible, enabled, drawable. The rows with false first never call Show, so they
  // rely on a new object being hidden.
  const bool cases[][3] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
  for (const auto& c : cases)
  {
    C3dObject object;
    if (c[0])
      object.Show();
    object.SetEnabled(c[1]);
    EXPECT_EQ(object.IsDrawable(), c[2]) << "visible " << c[0] << ", enabled " << c[1];
  }
  C3dObject object;
  object.Show();
  object.Hide();
  EXPECT_FALSE(object.IsVisible());
}

// Writes its own step into the list that the type also writes to, so that the order between the
// two can be checked. The list is borrowed and must outlive the object.
class CPreparingObject : public C3dVisibleObject
{
public:
  CPreparingObject(C3dObjectType* type, std::vector<std::string>* calls) : C3dVisibleObject(type), m_Calls(calls) {}
  void PrepareRender() override { m_Calls->push_back("prepare"); }

private:
  std::vector<std::string>* m_Calls;
};

TEST(Object3dTest, AVisibleObjectDrawsThroughItsType)
{
  std::vector<std::string> calls;
  CRecordingType type;
  type.calls = &calls;
  CPreparingObject object(&type, &calls);
  EXPECT_EQ(object.GetType(), &type);
  EXPECT_EQ(object.GetObjectType(), &type);
  // Only the addresses matter: they are compared below and must not be followed. Two different
  // variables are used so that swapped arguments would be noticed.
  auto* graphics = reinterpret_cast<CGraphics*>(&calls); // passed on, never used
  auto* device = reinterpret_cast<IDirect3DDevice9*>(&type);
  const Matrix4 world = Translation(1, 1, 1);
  object.Render(graphics, device, &world, 2.5f, 7, 9);
  object.Draw(graphics, 3);
  // Render prepares the object before it hands over to the type; Draw goes to the type without
  // preparing, hence the single "prepare".
  EXPECT_EQ(calls, (std::vector<std::string>{"prepare", "render 2.500000 7 9", "draw 3"}));
  EXPECT_EQ(type.renderWorld, &world);
  EXPECT_EQ(type.renderGraphics, graphics);
  EXPECT_EQ(type.renderDevice, device);
  EXPECT_EQ(type.drawGraphics, graphics);

  CShaderMaterial material;
  CPartList parts;
  parts.Append(&material);
  type.parts = &parts;
  EXPECT_EQ(object.GetParts(), &parts);

  // Without a type nothing is drawn and nothing hit.
  C3dVisibleObject untyped(nullptr);
  untyped.Draw(graphics, 0);
  EXPECT_EQ(untyped.GetParts(), nullptr);
  EXPECT_FLOAT_EQ(untyped.PickDistance(0, 0, &world, 0, 0, 1, nullptr, false), 0.0f);
  // A later SetType gives it one.
  untyped.SetType(&type);
  // The parts are asked of the type at each call and not kept from the time when there was none.
  EXPECT_EQ(untyped.GetParts(), &parts);
}

TEST(Object3dTest, HighAmbientGoesIntoEveryPart)
{
  CRecordingType type;
  C3dVisibleObject object(&type);
  // With no part list to pass it to, the value must still be kept on the object.
  object.SetHighAmbient(0x11223344u); // no parts yet
  EXPECT_EQ(object.GetHighAmbient(), 0x11223344u);

  CShaderMaterial first;
  CShaderMaterial second;
  CPartList parts;
  parts.Append(&first);
  parts.Append(&second);
  type.parts = &parts;
  // A different value from the first, so that neither the object nor the parts can pass with an
  // old one.
  object.SetHighAmbient(0xFF808080u);
  EXPECT_EQ(object.GetHighAmbient(), 0xFF808080u);
  EXPECT_EQ(first.GetHighAmbient(), 0xFF808080u);
  EXPECT_EQ(second.GetHighAmbient(), 0xFF808080u);

  C3dObject plain;
  plain.SetHighAmbient(5);
  EXPECT_EQ(plain.GetHighAmbient(), 5u);
}

TEST(Object3dTest, BoundsAndViewComeFromTheType)
{
  CRecordingType type;
  // The fourth components 9 and 8 are unusual on purpose: they show that the whole vector is
  // handed through, not just x, y and z.
  type.SetBoxes({-1, -2, -3, 9}, {4, 5, 6, 8});
  C3dVisibleObject object(&type);
  Vector4 bound;
  object.GetBoundsMin(bound);
  EXPECT_EQ(bound, (Vector4{-1, -2, -3, 9}));
  object.GetBoundsMax(bound);
  EXPECT_EQ(bound, (Vector4{4, 5, 6, 8}));

  const auto* view = reinterpret_cast<const CRenderView*>(&type); // passed on, never used
  type.inFrustum = false;
  EXPECT_FALSE(object.IsInView(view));
  // The type gets the object's own world matrix by address, not a copy.
  EXPECT_EQ(type.frustumWorld, &object.GetWorldMatrix());
  EXPECT_EQ(type.frustumView, view);
  type.inFrustum = true;
  EXPECT_TRUE(object.IsInView(view));
  // The earlier view questions are dropped, so that an empty list proves the disabled object
  // answered by itself.
  type.ownCalls.clear();
  object.SetEnabled(false);
  EXPECT_FALSE(object.IsInView(view));
  EXPECT_TRUE(type.ownCalls.empty()) << "a disabled object does not ask its type";

  C3dObject plain;
  // Without a type there are no bounds to test, so being enabled is enough.
  EXPECT_TRUE(plain.IsInView(view));
  plain.SetEnabled(false);
  EXPECT_FALSE(plain.IsInView(view));
}

TEST(Object3dTest, PickHandsTheTypeTheRayInItsOwnSpace)
{
  // The object stands at (5, 0, 0) turned a quarter about y; the view moves the world 10 along z (the
  // viewer at z = -10) unless a case says otherwise. The inverse of world × view is
  // T(-5, 0, -10) × Ry(-pi/2), which maps (x, y, z) to (-z, y, x) after the move.
  struct SCase
  {
    const char* name;
    Matrix4 view;
    Vector3 ray;
    bool probe;
    Vector3 origin;
    Vector3 direction;
  };
  const SCase cases[] = {
      {"normal: from the viewer, the direction turned", Translation(0, 0, 10), {1, 0, 0}, false, {10, 0, -5},
       {0, 0, 1}},
      {"normal: a longer direction stays as long", Translation(0, 0, 10), {0, 2, 2}, false, {10, 0, -5}, {-2, 2, 0}},
      {"probe: from the point, along z", Translation(0, 0, 10), {1, 0, 0}, true, {10, 0, -4}, {0, 0, 1}},
      {"probe: the view's up row against its move below -0.01 looks down", Translation(0, -5, 10), {1, 0, 0}, true,
       {10, 5, -4}, {0, -1, 0}},
      {"probe: a product of -0.01 is not below", Translation(0, -0.01f, 10), {0, 0, 0}, true, {10, 0.01f, -5},
       {0, 0, 1}},
  };
  // In the first case the viewer (0, 0, 0) moves to (-5, 0, -10) and turns to (10, 0, -5); the
  // direction (1, 0, 0) is only turned, to (0, 0, 1). A probe takes the ray as a point instead:
  // (1, 0, 0) moves to (-4, 0, -10) and turns to (10, 0, -4). Its direction is fixed in the
  // object's own space. For the view moved by (0, -5, 10) the up row (0, 1, 0) gives the product
  // -5, so it looks down.
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    CRecordingType type;
    C3dVisibleObject object(&type);
    object.SetWorldMatrix(Matrix4::RotationY(PI / 2) * Translation(5, 0, 0));
    auto* record = reinterpret_cast<SPickRecord*>(&type);
    // The 42 is the recording type's answer, returned unchanged. The screen point 123, 456 is the
    // same in each case and has no part in the expected ray.
    EXPECT_FLOAT_EQ(object.PickDistance(123, 456, &c.view, c.ray.x, c.ray.y, c.ray.z, record, c.probe), 42.0f);
    ASSERT_EQ(type.picks.size(), 1u);
    ExpectVectorNear(type.picks[0].origin, c.origin);
    ExpectVectorNear(type.picks[0].direction, c.direction);
    EXPECT_EQ(type.picks[0].record, record);
    EXPECT_EQ(type.picks[0].probe, c.probe);
  }
}

TEST(Object3dTest, PickThroughAMatrixWithoutInverseMisses)
{
  CRecordingType type;
  C3dVisibleObject object(&type);
  // A scale of 0 flattens the block, so world × view has determinant 0. The update below is needed
  // to bring this into the world matrix, which picking uses.
  object.SetLocalMatrix(Scaling(0));
  C3dObject root;
  object.AttachTo(&root);
  object.UpdateWorldMatrix();
  const Matrix4 view;
  EXPECT_FLOAT_EQ(object.PickDistance(0, 0, &view, 0, 0, 1, nullptr, false), -1.0f);
  // The object gives up before it asks the type, which would have answered 42.
  EXPECT_TRUE(type.picks.empty());
}

TEST(Object3dTest, APlainObjectIsNeverHit)
{
  C3dObject object;
  const Matrix4 view;
  // The miss is -1 here, while a visible object without a type answers 0.
  EXPECT_FLOAT_EQ(object.PickDistance(0, 0, &view, 0, 0, 1, nullptr, false), -1.0f);
}
} // namespace
