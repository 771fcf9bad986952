// Battle-plan arrows: the type's keys, the path as a drawn pointer builds it, branching off the nearest arrow,
// smoothing, the spline samples and the band with its head that the vertex buffer holds, and the queues by layer.
#include "scene/battlearrow.h"

#include "kestrellib/scene/meshfixture.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Points = std::vector<CPoint<float>>;

// Reads an arrow type from a line of script, makes arrows of it and looks at their path, vertices
// and queues. Geometry is not built by setting a path, so tests that want vertices call
// BuildGeometry themselves.
class BattleArrowTest : public MeshFixture
{
protected:
  // The name is the same at each call, so a test that reads two blocks relies on the later one
  // being found. The pointer belongs to m_Graphics, not to the caller.
  CBattleArrowType* ReadType(const std::string& block)
  {
    auto reader = MakeReader("objectTypes = { battlearrow = { name = \"ba_test\" " + block + " } }", false,
                             "interface/test.gfx");
    m_Graphics->ReadFile(*reader);
    auto* type = dynamic_cast<CBattleArrowType*>(m_Graphics->FindObjectType("ba_test"));
    EXPECT_NE(type, nullptr);
    return type;
  }
  std::unique_ptr<CBattleArrow> Arrow(CBattleArrowType* type, const Points& path = {})
  {
    // CreateInstance hands over a new object, which the unique_ptr deletes; the cast relies on
    // this type making nothing but arrows.
    auto arrow = std::unique_ptr<CBattleArrow>(static_cast<CBattleArrow*>(type->CreateInstance()));
    arrow->SetPath(path);
    return arrow;
  }
  // Half-widths 4 at the start and 2 at the end, and a head 6 long with a half-width of 3; the
  // band test below counts on these numbers.
  CBattleArrowType* Plain() { return ReadType("start = 4 stop = 2 x = 6 y = 3"); }
};

TEST_F(BattleArrowTest, TheTypeReadsItsLookInThousandthsAndKeepsTheDefaultsOfWhatItLacks)
{
  const CBattleArrowType* plain = ReadType("");
  ASSERT_NE(plain, nullptr);
  EXPECT_FLOAT_EQ(plain->GetStartHalfWidth(), 5.0f);
  EXPECT_FLOAT_EQ(plain->GetEndHalfWidth(), 1.0f);
  EXPECT_FLOAT_EQ(plain->GetHeadLength(), 10.0f);
  EXPECT_FLOAT_EQ(plain->GetHeadHalfWidth(), 2.5f);
  EXPECT_FLOAT_EQ(plain->GetScale(), 1.0f);
  EXPECT_EQ(plain->GetTexture(), -1);
  EXPECT_FALSE(plain->IsNoFade());
  // Here x and y are the length and half-width of the head, while start and stop are the
  // half-widths of the band.
  const CBattleArrowType* type = ReadType(R"(font = "ui_font" x = 12.5 y = 1.25 scale = 0.8 start = 7.5 stop = 0.5
                                             nofade = yes textureloop = 40 textureFile = "gfx/interface/sample_block.tga")");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->GetFontName(), "ui_font");
  EXPECT_FLOAT_EQ(type->GetHeadLength(), 12.5f);
  EXPECT_FLOAT_EQ(type->GetHeadHalfWidth(), 1.25f);
  EXPECT_FLOAT_EQ(type->GetScale(), 0.8f);
  EXPECT_FLOAT_EQ(type->GetStartHalfWidth(), 7.5f);
  EXPECT_FLOAT_EQ(type->GetEndHalfWidth(), 0.5f);
  EXPECT_TRUE(type->IsNoFade());
  EXPECT_FLOAT_EQ(type->GetTextureLoop(), 40.0f);
  // A loaded texture has an index from 0 up; -1 stands for none, as for the second texture that
  // the block does not name.
  EXPECT_GE(type->GetTexture(), 0);
  EXPECT_EQ(type->GetSecondTexture(), -1);
}

TEST_F(BattleArrowTest, TheLastPointFollowsThePointerAndTheOldOneStaysOnlyBeyondTheSpacing)
{
  // One arrow goes through all the steps, so each expected path builds on the one before.
  const std::unique_ptr<CBattleArrow> arrow = Arrow(Plain());
  struct SStep
  {
    CPoint<float> point;
    Points path;
  };
  // The first point is entered twice, as a fixed point and as the loose end. The new point is
  // measured from the last fixed one: (4, 5) lies 3 and 4 from (1, 1), squared 25, so the loose
  // end just moves. At (4.01, 5) the square is 25.06, so (4, 5) becomes fixed and a new loose end
  // is added. (6, 5) is only 2 from (4, 5) and moves that end again.
  for (const SStep& step : {SStep{{1, 1}, {{1, 1}, {1, 1}}}, SStep{{4, 5}, {{1, 1}, {4, 5}}} /* 25: not beyond */,
                            SStep{{4.01f, 5}, {{1, 1}, {4, 5}, {4.01f, 5}}}, SStep{{6, 5}, {{1, 1}, {4, 5}, {6, 5}}}})
  {
    arrow->AddPathPoint(step.point);
    EXPECT_EQ(arrow->GetPath(), step.path) << step.point.x << ", " << step.point.y;
  }
  // (8, 8) is well within the spacing of (7, 7) but is still added, because the only point is
  // fixed and must not be moved.
  const std::unique_ptr<CBattleArrow> branch = Arrow(Plain(), {{7, 7}});
  branch->AddPathPoint({8, 8});
  EXPECT_EQ(branch->GetPath(), (Points{{7, 7}, {8, 8}})) << "a one-point path gains its loose end";
}

TEST_F(BattleArrowTest, ABranchTakesOverTheNearestArrowsPointsBeforeTheNearestOne)
{
  CBattleArrowType* type = Plain();
  const std::unique_ptr<CBattleArrow> first = Arrow(type, {{0, 0}, {10, 0}, {20, 0}, {30, 0}});
  const std::unique_ptr<CBattleArrow> second = Arrow(type, {{0, 0}, {0, 10}, {0, 20}});
  Matrix4 moved = Matrix4::Identity();
  // The path's y runs along the z of the matrix, so the translation is in m[3][0] and m[3][2]: the
  // point (0, 20) ends up at (100, 70).
  moved.m[3][0] = 100.0f;
  moved.m[3][2] = 50.0f;
  second->SetLocalMatrix(moved);
  const std::unique_ptr<CBattleArrow> branch = Arrow(type);
  // The list may contain the branching arrow itself, which is passed over.
  EXPECT_EQ(branch->JoinNearestArrow({0, 0}, {branch.get()}), nullptr) << "no other arrow";
  EXPECT_TRUE(branch->GetPath().empty());

  // (101, 68) lies nearest to the second arrow's third point (100, 70) once its translation counts.
  const CPoint<float>* chosen = branch->JoinNearestArrow({101, 68}, {first.get(), second.get(), branch.get()});
  // The result points into the other arrow's path, so it holds only while that path is left
  // unchanged.
  ASSERT_EQ(chosen, &second->GetPath()[2]);
  // The points are copied in the second arrow's own coordinates and without the chosen one. The
  // translation has to come along, as checked below, or they would lie elsewhere. The join index
  // is that of the last point taken over.
  EXPECT_EQ(branch->GetPath(), (Points{{0, 0}, {0, 10}}));
  EXPECT_EQ(branch->GetJoinIndex(), 1);
  EXPECT_EQ(branch->GetJoinedPointCount(), 3);
  EXPECT_FLOAT_EQ(branch->GetLocalMatrix().m[3][0], 100.0f);
  EXPECT_TRUE(branch->GetVertices().empty()) << "the caller builds the geometry";

  // Of equal distances the first point met wins.
  const std::unique_ptr<CBattleArrow> tie = Arrow(type);
  // (5, 0) is 5 away from both (0, 0) and (10, 0). Nothing comes before the first point, so the
  // path stays empty and the join index is -1.
  EXPECT_EQ(tie->JoinNearestArrow({5, 0}, {first.get()}), &first->GetPath()[0]);
  EXPECT_TRUE(tie->GetPath().empty());
  EXPECT_EQ(tie->GetJoinIndex(), -1);
}

TEST_F(BattleArrowTest, SmoothingPullsTheInnerPointsFromTheJoinOnAndLeavesTheEndsAlone)
{
  CBattleArrowType* type = Plain();
  const Points zigzag = {{0, 0}, {10, 8}, {20, 0}, {30, 8}, {40, 0}};
  const std::unique_ptr<CBattleArrow> own = Arrow(type, zigzag);
  // The point (10, 8) becomes 0.25 × 8 + 0.75 × 0 = 2 and (20, 0) becomes 0.75 × 8 = 6. Worked in
  // place, the second would see the new 2 beside it and come to 3.75.
  own->SmoothPath();
  // 0.25 × P + 0.75 × the neighbours' middle, from the unchanged path.
  EXPECT_EQ(own->GetPath(), (Points{{0, 0}, {10, 2}, {20, 6}, {30, 2}, {40, 0}}));
  const std::unique_ptr<CBattleArrow> joined = Arrow(type, zigzag);
  // With a join index of 2 the point (10, 8) before it is kept, while the point at index 2 itself
  // is already smoothed.
  joined->SetJoinIndex(2);
  joined->SmoothPath();
  EXPECT_EQ(joined->GetPath(), (Points{{0, 0}, {10, 8}, {20, 6}, {30, 2}, {40, 0}})) << "the taken-over points stay";
  // Two points are both ends, so there is nothing to pull.
  const std::unique_ptr<CBattleArrow> two = Arrow(type, {{0, 0}, {9, 9}});
  two->SmoothPath();
  EXPECT_EQ(two->GetPath(), (Points{{0, 0}, {9, 9}}));
}

TEST_F(BattleArrowTest, TheCurvePassesThroughEveryPointWithFourSamplesASegment)
{
  const Points path = {{0, 0}, {10, 0}, {20, 10}, {30, 10}};
  for (const int32_t skip : {1, 2})
  {
    const Points samples = CBattleArrow::SampleSpline(path, skip);
    // The second argument shortens the curve at its end: 1 covers all three segments with 13
    // samples, 2 leaves out the last point and gives two segments with 9. The extra sample is the
    // closing end point.
    const int32_t segments = 4 - skip;
    ASSERT_EQ(samples.size(), static_cast<size_t>(4 * segments + 1)) << skip;
    for (int32_t i = 0; i <= segments; ++i)
    {
      // Each fourth sample falls on a path point, so the curve does not merely come near the
      // points.
      EXPECT_NEAR(samples[static_cast<size_t>(4 * i)].x, path[static_cast<size_t>(i)].x, 1e-4) << i;
      EXPECT_NEAR(samples[static_cast<size_t>(4 * i)].y, path[static_cast<size_t>(i)].y, 1e-4) << i;
    }
  }
  const Points straight = CBattleArrow::SampleSpline({{0, 0}, {8, 0}}, 1);
  for (size_t k = 0; k < straight.size(); ++k)
    EXPECT_NEAR(straight[k].x, 2.0f * static_cast<float>(k), 1e-4) << "a straight segment is sampled evenly";
}

TEST_F(BattleArrowTest, TheBandTapersFromStartToEndAndTheHeadReachesBeyondTheLastSample)
{
  const std::unique_ptr<CBattleArrow> arrow = Arrow(Plain(), {{0, 0}, {10, 0}, {20, 0}});
  arrow->BuildGeometry();
  const std::vector<CBattleArrow::SVertex>& vertices = arrow->GetVertices();
  // 9 samples along x, half-widths 4 down to 2, then the head from (20, 0) to (26, 0), 3 wide each side.
  ASSERT_EQ(arrow->GetBodyVertexCount(), 18);
  ASSERT_EQ(vertices.size(), 22u);
  // Samples come in pairs, left at the even index and right at the odd one. At k = 4 the pair is
  // at x = 10 with r = 0.5, so it lies at y = -3 and y = 3.
  for (int32_t k = 0; k < 9; ++k)
  {
    const CBattleArrow::SVertex& left = vertices[static_cast<size_t>(2 * k)];
    const CBattleArrow::SVertex& right = vertices[static_cast<size_t>(2 * k + 1)];
    const float r = static_cast<float>(k) / 8.0f;
    EXPECT_NEAR(left.x, 2.5f * static_cast<float>(k), 1e-4) << k;
    EXPECT_NEAR(left.y, -(4.0f - 2.0f * r), 1e-4) << k;
    EXPECT_NEAR(right.y, 4.0f - 2.0f * r, 1e-4) << k;
    EXPECT_FLOAT_EQ(left.u, r);
    EXPECT_EQ(left.v, 0.0f);
    EXPECT_EQ(right.v, 1.0f);
    EXPECT_EQ(left.w, 0.0f);
  }
  // The columns are x, y, u, v and w. The head starts at the band's last sample but with its own
  // width, and w is 1 here against 0 in the band.
  const float head[4][5] = {{20, -3, 0, 0, 1}, {20, 3, 0, 1, 1}, {26, -3, 1, 0, 1}, {26, 3, 1, 1, 1}};
  for (size_t i = 0; i < 4; ++i)
  {
    const CBattleArrow::SVertex& v = vertices[18 + i];
    EXPECT_NEAR(v.x, head[i][0], 1e-4) << i;
    EXPECT_NEAR(v.y, head[i][1], 1e-4) << i;
    EXPECT_EQ(v.u, head[i][2]);
    EXPECT_EQ(v.v, head[i][3]);
    EXPECT_EQ(v.w, head[i][4]);
  }
  EXPECT_NE(arrow->GetVertexBuffer(), nullptr);
  EXPECT_EQ(Calls("CreateVertexBuffer(440"), 1u) << "22 vertices of 20 bytes";

  // A loose end on the last fixed point is left out; one point, or a lone loose end, makes no band.
  const std::unique_ptr<CBattleArrow> loose = Arrow(Plain(), {{0, 0}, {10, 0}, {20, 0}, {20.1f, 0}});
  loose->BuildGeometry();
  EXPECT_EQ(loose->GetBodyVertexCount(), 18);
  // The second path is what the first AddPathPoint on an empty arrow leaves behind, so an arrow
  // just begun has no vertices and no buffer.
  for (const Points& path : {Points{{3, 3}}, Points{{3, 3}, {3, 3}}})
  {
    const std::unique_ptr<CBattleArrow> none = Arrow(Plain(), path);
    none->BuildGeometry();
    EXPECT_TRUE(none->GetVertices().empty());
    EXPECT_EQ(none->GetVertexBuffer(), nullptr);
  }
}

TEST_F(BattleArrowTest, TexturesRepeatAlongThePathWhenTheTypeLoopsThem)
{
  // The 20 long path holds four loops of 5, and samples 2.5 apart add 0.5 each. So u is 0.5 at the
  // first sample, reaches 4 at k = 7 and is still 4 at k = 8.
  const std::unique_ptr<CBattleArrow> arrow = Arrow(ReadType("textureloop = 5"), {{0, 0}, {10, 0}, {20, 0}});
  arrow->BuildGeometry();
  const std::vector<CBattleArrow::SVertex>& vertices = arrow->GetVertices();
  // Each sample adds the 2.5 to the next before it is used; the last adds nothing.
  for (int32_t k = 0; k < 9; ++k)
    EXPECT_NEAR(vertices[static_cast<size_t>(2 * k)].u, 0.5f * static_cast<float>(std::min(k + 1, 8)), 1e-4) << k;
}

TEST_F(BattleArrowTest, ArrowsQueueByLayerUntilTheQueuesAreClearedAndLeaveThemWhenDeleted)
{
  CBattleArrowType* type = Plain();
  // The queues are shared by all arrows, so whatever was left in them has to go before the
  // contents are compared.
  CBattleArrow::ClearRenderQueues();
  auto first = Arrow(type);
  auto second = Arrow(type);
  second->SetLayer(2);
  // Render only puts the arrow into the queue of its layer, which is 0 unless set; drawing is left
  // to RenderAll.
  first->Render(m_Graphics.get(), Device(), nullptr, 0.0f, 0, 0);
  second->Render(m_Graphics.get(), Device(), nullptr, 0.0f, 0, 0);
  // Held by reference, so the checks below see the queues change.
  const auto& queues = CBattleArrow::GetRenderQueues();
  // Layer 2 needs three queues. There may be more, since clearing empties the queues but does not
  // remove them.
  ASSERT_GE(queues.size(), 3u);
  EXPECT_EQ(queues[0], std::vector<CBattleArrow*>{first.get()});
  EXPECT_EQ(queues[2], std::vector<CBattleArrow*>{second.get()});
  // The queues hold plain pointers, so an arrow must take itself out when it is deleted or
  // RenderAll would meet a dangling one.
  first.reset();
  EXPECT_TRUE(queues[0].empty());
  CBattleArrow::ClearRenderQueues();
  EXPECT_TRUE(queues[2].empty());
  EXPECT_GE(queues.size(), 3u) << "the queues stay";
  // Outside a view's drawing nothing is drawn.
  second->Render(m_Graphics.get(), Device(), nullptr, 0.0f, 0, 0);
  const float camera[2] = {0.0f, 0.0f};
  const size_t draws = Calls("DrawPrimitive");
  CBattleArrow::RenderAll(m_Graphics.get(), Device(), camera);
  EXPECT_EQ(Calls("DrawPrimitive"), draws);
  CBattleArrow::ClearRenderQueues();
}
} // namespace
