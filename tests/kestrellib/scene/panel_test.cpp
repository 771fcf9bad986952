/*
 * Checks the panel, a textured unit square that each draw turns to face the view. The fixture
 * reads one panel type from a description and makes an instance of it. The tests then look at the
 * matrix a draw leaves in the instance, at the recorded device calls, and at the distances the
 * type gives for rays.
 */
#include "scene/panel.h"

#include "kestrellib/scene/spritefixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class PanelTest : public SpriteFixture
{
protected:
  void SetUp() override
  {
    SpriteFixture::SetUp();
    ReadGfx("objectTypes = { panelType = { name = \"panel\" textureFile = \"gfx/interface/sample_portrait.tga\" } }");
    m_Type = dynamic_cast<CPanelType*>(m_Graphics->FindObjectType("panel"));
    ASSERT_NE(m_Type, nullptr);
    m_Object.reset(m_Type->CreateInstance());
    // m_Object owns the instance; m_Panel is the same object seen as its own class.
    m_Panel = dynamic_cast<CPanelObject*>(m_Object.get());
    ASSERT_NE(m_Panel, nullptr);
  }
  void TearDown() override
  {
    // The instance goes first, while the graphics object still has the type it points to.
    m_Object.reset();
    SpriteFixture::TearDown();
  }

  CPanelType* m_Type = nullptr;
  std::unique_ptr<C3dObject> m_Object;
  CPanelObject* m_Panel = nullptr;
};
} // namespace

TEST_F(PanelTest, ADrawTurnsThePanelAgainstTheViewAndTintsOnlyAColouredOne)
{
  ASSERT_GE(m_Type->GetTextureIndex(), 0);
  // A view turned a quarter about y, moved away: the panel matrix is its rotation transposed, without the move.
  Matrix4 view = Matrix4::RotationY(1.5707964f);
  view.m[3][0] = 5.0f;
  view.m[3][2] = -7.0f;
  Device()->SetTransform(D3DTS_VIEW, &view);
  const Matrix4 world = Matrix4::Identity();
  const size_t factors = Calls("SetRenderState(D3DRS_TEXTUREFACTOR");
  m_Panel->Render(m_Graphics.get(), Device(), &world, 0.0f, 0, 0);
  // Only the restore after the textured square sets the factor (back to white).
  const size_t white = Calls("SetRenderState(D3DRS_TEXTUREFACTOR") - factors;
  // One draw makes two squares of two triangles each: the strip and then the textured list.
  EXPECT_EQ(Calls("DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, 12)"), 1u);
  EXPECT_EQ(Calls("DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, 32)"), 1u);
  const Matrix4& panel = m_Panel->GetPanelMatrix();
  // The transpose of a rotation is its inverse, so the panel undoes the turn of the view.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_FLOAT_EQ(panel.m[r][c], view.m[c][r]) << r << c;
  EXPECT_EQ(panel.m[3][0], 0.0f);
  EXPECT_EQ(panel.m[3][2], 0.0f);
  // The placement is combined with the panel matrix of the last draw, so with an identity
  // placement the world matrix shows that rotation.
  m_Panel->SetPlacement(Matrix4::Identity());
  EXPECT_FLOAT_EQ(m_Panel->GetWorldMatrix().m[0][2], panel.m[0][2]);

  // A red panel sets the tint before the strip as well.
  m_Panel->SetColor(CColor(1.0f, 0.0f, 0.0f, 1.0f), true);
  // Counted afresh, so that this draw's calls are compared with those of the untinted one.
  const size_t before = Calls("SetRenderState(D3DRS_TEXTUREFACTOR");
  m_Panel->Render(m_Graphics.get(), Device(), &world, 0.0f, 0, 0);
  EXPECT_GT(Calls("SetRenderState(D3DRS_TEXTUREFACTOR") - before, white);

  // The identity view leaves the identity.
  const Matrix4 identity = Matrix4::Identity();
  Device()->SetTransform(D3DTS_VIEW, &identity);
  m_Panel->Render(m_Graphics.get(), Device(), &world, 0.0f, 0, 0);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(m_Panel->GetPanelMatrix().m[r][c], r == c ? 1.0f : 0.0f);
}

TEST_F(PanelTest, ARayHitsTheUnitSquareOnEitherTriangle)
{
  struct SCase
  {
    Vector3 origin;
    float distance;
  };
  // Rays straight along z from 2 before the plane.
  const SCase cases[] = {{{0.5f, 0.5f, -2.0f}, 2.0f},
                         {{0.2f, 0.2f, -2.0f}, 2.0f},
                         {{0.9f, 0.9f, -2.0f}, 2.0f},
                         {{1.5f, 0.5f, -2.0f}, -1.0f},
                         {{-0.1f, 0.5f, -2.0f}, -1.0f}};
  for (const SCase& c : cases)
    EXPECT_FLOAT_EQ(m_Type->PickDistance(c.origin, {0.0f, 0.0f, 1.0f}, nullptr, false), c.distance)
        << c.origin.x << ", " << c.origin.y;
}
