// Drawing on a battle plan in play: strokes keep their points relative to the map offset they began at, a click
// picks symbols before arrows before borders by the reach rules, labels run along their arrow never upside down,
// and the drawn objects become records (icons before texts) and objects again.
#include "orders/battleplan.h"

#include "kestrellib/scene/meshfixture.h"
#include "scene/battlearrow.h"
#include "scene/bitmapfont.h"
#include "scene/mapinfo.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Point = CPoint<float>;
using Points = std::vector<Point>;
const Point ORIGIN{0.0f, 0.0f};

class BattlePlanDrawingTest : public MeshFixture
{
protected:
  void SetUp() override
  {
    MeshFixture::SetUp();
    ColorCodeTable::Reset();
    for (const char* file : {"interface/fonts.gfx", "interface/battleplans.gfx"})
    {
      ScriptReader reader(new TextLexer(file), ScriptReader::FALLBACK_FILE_NAME, true);
      m_Graphics->ReadFile(reader);
    }
    m_Plan.SetGraphics(m_Graphics.get());
  }
  void TearDown() override
  {
    m_Plan.Clear();
    ColorCodeTable::Reset();
    MeshFixture::TearDown();
  }
  CBattleArrow* Arrow(const Points& points, const Point& offset = ORIGIN, bool attach = false)
  {
    m_Plan.BeginArrow(points.front(), offset, attach, CString("ba_1"), 0);
    for (const Point& point : points)
      m_Plan.AddArrowPoint(point, offset);
    m_Plan.FinishArrow();
    return m_Plan.GetArrows().back();
  }
  CBattleArrow* Border(const Points& points)
  {
    m_Plan.BeginBorder(points.front(), ORIGIN, CString("ba_border"), 1);
    for (const Point& point : points)
      m_Plan.AddBorderPoint(point, ORIGIN);
    m_Plan.FinishBorder();
    return m_Plan.GetBorders().back();
  }
  CMapInfoObject* Icon(const Point& at)
  {
    m_Plan.BeginIcon(CString("mi_attack"), 2);
    m_Plan.MoveIcon(at, ORIGIN, 0.5f);
    m_Plan.FinishIcon();
    return m_Plan.GetSymbols().back();
  }
  CMapInfoObject* Text(const Point& at, const char* text)
  {
    m_Plan.BeginText();
    m_Plan.MoveText(at, ORIGIN, 2.0f, CString(text), 0.25f);
    m_Plan.FinishText();
    return m_Plan.GetSymbols().back();
  }
  // What the selection holds, in the plan's order of kinds.
  std::string Selected() const
  {
    std::string picked;
    for (size_t i = 0; i < m_Plan.GetArrows().size(); ++i)
      if (m_Plan.GetArrows()[i]->IsSelected())
        picked += "a" + std::to_string(i) + " ";
    for (size_t i = 0; i < m_Plan.GetBorders().size(); ++i)
      if (m_Plan.GetBorders()[i]->IsSelected())
        picked += "b" + std::to_string(i) + " ";
    for (size_t i = 0; i < m_Plan.GetSymbols().size(); ++i)
      if (m_Plan.GetSymbols()[i]->IsSelected())
        picked += "s" + std::to_string(i) + " ";
    return picked;
  }

  CBattlePlan m_Plan;
};

TEST_F(BattlePlanDrawingTest, AStrokeKeepsItsPointsRelativeToTheMapOffsetItBeganAtAndIsLeftSelected)
{
  m_Plan.SetChanged(false);
  // The map scrolls by 2 while the arrow is drawn: the later points are stored 2 further along.
  m_Plan.BeginArrow({0.0f, 0.0f}, {10.0f, 0.0f}, false, CString("ba_1"), 3);
  EXPECT_TRUE(m_Plan.IsDrawingArrow());
  EXPECT_TRUE(m_Plan.GetArrows().empty()) << "not listed while drawn";
  m_Plan.AddArrowPoint({0.0f, 0.0f}, {10.0f, 0.0f});
  m_Plan.AddArrowPoint({20.0f, 5.0f}, {12.0f, 0.0f});
  m_Plan.FinishArrow();
  ASSERT_EQ(m_Plan.GetArrows().size(), 1u);
  const CBattleArrow& arrow = *m_Plan.GetArrows()[0];
  EXPECT_FALSE(m_Plan.IsDrawingArrow());
  EXPECT_TRUE(arrow.IsSelected());
  EXPECT_TRUE(m_Plan.IsChanged());
  EXPECT_EQ(arrow.GetLayer(), 3);
  EXPECT_FLOAT_EQ(arrow.GetLocalMatrix().m[3][0], 10.0f);
  ASSERT_EQ(arrow.GetPath().size(), 3u) << "the first point twice";
  EXPECT_FLOAT_EQ(arrow.GetPath()[2].x, 22.0f);
  ASSERT_EQ(m_Plan.GetLabels().size(), 1u);
  EXPECT_EQ(m_Plan.GetLabels()[0], nullptr);

  // Beginning the next drawing deselects the last one.
  Border({{0.0f, 40.0f}, {30.0f, 40.0f}});
  EXPECT_EQ(Selected(), "b0 ");
  EXPECT_EQ(m_Plan.GetArrowLabel(m_Plan.GetBorders()[0]), "") << "not an arrow of the plan";
}

TEST_F(BattlePlanDrawingTest, AClickPicksASymbolFirstThenTheArrowWithTheNearestFirstPointInReachThenABorder)
{
  // Evenly spaced straight strokes: finishing smooths only their doubled first point. Arrow 0 runs along y = 0
  // through x = -8, -4, 0, 4, 8; arrow 1 down x = 3 through y = 15, 11, 7, 3; the border lies far below.
  Arrow({{-8.0f, 0.0f}, {-4.0f, 0.0f}, {0.0f, 0.0f}, {4.0f, 0.0f}, {8.0f, 0.0f}});
  Arrow({{3.0f, 15.0f}, {3.0f, 11.0f}, {3.0f, 7.0f}, {3.0f, 3.0f}});
  Border({{-40.0f, -60.0f}, {40.0f, -60.0f}});
  Icon({60.0f, 60.0f});
  Text({60.0f, -20.0f}, "Hold");
  struct SCase
  {
    const char* what;
    Point at;
    float zoom;
    const char* selected;
  };
  const SCase cases[] = {
      // Half the icon's scale of 10, times the zoom, must exceed the distance.
      {"on the icon", {62.0f, 62.0f}, 1.0f, "s0 "},
      {"just outside the icon", {65.0f, 60.0f}, 1.0f, ""},
      {"the icon's reach grows with the zoom", {65.0f, 60.0f}, 1.25f, "s0 "},
      // Four characters at scale 2: a reach of 2.
      {"on the text", {61.0f, -20.0f}, 1.0f, "s1 "},
      {"near arrow 0 only", {0.0f, -2.0f}, 1.0f, "a0 "},
      // Arrow 0's first point in reach, (0, 0), lies at squared distance 18 (its later (4, 0) at 10 is never
      // looked at); arrow 1's first in reach, (3, 7), at 16 wins, though its (3, 3) lies on the click.
      {"the later arrow's first point in reach nearer", {3.0f, 3.0f}, 1.0f, "a1 "},
      {"exactly at the limit of 25", {8.0f, -5.0f}, 1.0f, ""},
      {"on the border", {40.0f, -58.0f}, 1.0f, "b0 "},
  };
  for (const SCase& test : cases)
  {
    m_Plan.DeselectAll();
    m_Plan.SelectAt(test.at, test.zoom, ORIGIN);
    EXPECT_EQ(Selected(), test.selected) << test.what;
  }
  // Drawn positions are compared on the map: the same click with the map scrolled by (100, 0) misses.
  m_Plan.DeselectAll();
  m_Plan.SelectAt({62.0f, 62.0f}, 1.0f, {100.0f, 0.0f});
  EXPECT_EQ(Selected(), "");
  // Selecting adds to what is selected.
  m_Plan.SelectAt({62.0f, 62.0f}, 1.0f, ORIGIN);
  m_Plan.SelectAt({40.0f, -58.0f}, 1.0f, ORIGIN);
  EXPECT_EQ(Selected(), "b0 s0 ");
  EXPECT_EQ(m_Plan.GetFirstSelectedIcon(), m_Plan.GetSymbols()[0]);
  EXPECT_EQ(m_Plan.GetFirstSelectedText(), nullptr);
  EXPECT_EQ(m_Plan.CountSelectedTexts(), 0);
}

TEST_F(BattlePlanDrawingTest, ALabelRunsAlongItsArrowAndNeverUpsideDown)
{
  struct SCase
  {
    const char* what;
    Points points;
    bool attach;
    int32_t start;
    bool reversed;
  };
  const Points base = {{0.0f, 0.0f}, {20.0f, 0.0f}, {40.0f, 0.0f}, {60.0f, 0.0f}, {80.0f, 0.0f}, {100.0f, 0.0f}};
  const SCase cases[] = {
      {"drawn on its own, rightwards", {{0.0f, 20.0f}, {30.0f, 20.0f}, {60.0f, 25.0f}}, false, 5, false},
      {"drawn leftwards", {{60.0f, 40.0f}, {30.0f, 40.0f}, {0.0f, 45.0f}}, false, 5, true},
      // Attached at (40, 0): the points before it are taken over, the last of them its branch index.
      {"branched off the first arrow, rightwards", {{40.0f, 0.0f}, {60.0f, -20.0f}, {90.0f, -30.0f}}, true, 0, false},
  };
  Arrow(base);
  for (const SCase& test : cases)
  {
    CBattleArrow* arrow = Arrow(test.points, ORIGIN, test.attach);
    m_Plan.SetChanged(false);
    m_Plan.SetArrowLabel(arrow, CString("Advance"));
    EXPECT_TRUE(m_Plan.IsChanged()) << test.what;
    const CMapInfoObject* label = m_Plan.GetLabels().back();
    ASSERT_NE(label, nullptr) << test.what;
    EXPECT_EQ(m_Plan.GetArrowLabel(arrow), "Advance");
    EXPECT_TRUE(label->IsSelected()) << "as its arrow: " << test.what;
    EXPECT_EQ(label->GetFontName(), "ui_font") << test.what;
    const int32_t start = test.attach ? arrow->GetJoinIndex() + 5 : test.start;
    EXPECT_EQ(label->GetPathStartIndex(), start) << test.what;
    if (test.attach)
    {
      EXPECT_EQ(arrow->GetJoinIndex(), 2) << "(40, 0) is the first arrow's fourth point";
    }
    const Points& path = label->GetTextPath();
    ASSERT_EQ(path.size(), arrow->GetPath().size()) << test.what;
    EXPECT_EQ(path.front().x == arrow->GetPath().back().x, test.reversed) << test.what;
    EXPECT_FLOAT_EQ(label->GetAnchor().x, arrow->GetPath().front().x) << "placed at the arrow's first point";
  }
  Points two = {{10.0f, 0.0f}, {0.0f, 0.0f}};
  EXPECT_FALSE(CBattlePlan::ReverseIfLeftward(two)) << "two points stay";

  // An empty text takes the label away; with none, nothing changes.
  CBattleArrow* last = m_Plan.GetArrows().back();
  m_Plan.SetArrowLabel(last, CString());
  EXPECT_EQ(m_Plan.GetLabels().back(), nullptr);
  m_Plan.SetChanged(false);
  m_Plan.SetArrowLabel(last, CString());
  EXPECT_FALSE(m_Plan.IsChanged());
  // Removing an arrow takes its label entry with it.
  m_Plan.RemoveArrow(m_Plan.GetArrows()[1]);
  EXPECT_EQ(m_Plan.GetArrows().size(), 3u);
  ASSERT_EQ(m_Plan.GetLabels().size(), 3u);
  EXPECT_EQ(m_Plan.GetArrowLabel(m_Plan.GetArrows()[1]), "Advance");
}

TEST_F(BattlePlanDrawingTest, DrawingsBecomeRecordsIconsBeforeTextsAndObjectsAgain)
{
  Text({5.0f, 5.0f}, "North");
  Icon({1.0f, 2.0f});
  CMapInfoObject* emptied = Text({9.0f, 9.0f}, "X");
  // A free text emptied comes back as an icon of the text type.
  emptied->SetText(9.0f, 9.0f, CString(), nullptr, 2.0f, nullptr, 0);
  CBattleArrow* arrow = Arrow({{0.0f, 0.0f}, {30.0f, 0.0f}, {60.0f, 0.0f}});
  m_Plan.SetArrowLabel(arrow, CString("Push"));

  CBattlePlan copy;
  copy.CopyFrom(m_Plan);
  ASSERT_EQ(copy.GetArrowRecords().size(), 1u);
  EXPECT_EQ(copy.GetArrowRecords()[0].text, "Push");
  ASSERT_EQ(copy.GetIconRecords().size(), 2u);
  EXPECT_EQ(copy.GetIconRecords()[0].textOrType, "mi_attack");
  EXPECT_EQ(copy.GetIconRecords()[0].colour, 2);
  EXPECT_FLOAT_EQ(copy.GetIconRecords()[0].rotation, 0.5f);
  EXPECT_EQ(copy.GetIconRecords()[1].textOrType, "mi_text");
  ASSERT_EQ(copy.GetTextRecords().size(), 1u);
  EXPECT_EQ(copy.GetTextRecords()[0].textOrType, "North");
  EXPECT_FLOAT_EQ(copy.GetTextRecords()[0].scale, 2.0f);

  // A plan that holds records is copied from them, whatever objects it has.
  m_Plan.GetTextRecords() = {{0.0f, 0.0f, CString("South"), 0, 1.0f, 0.0f, 0.0f, 0.0f}};
  CBattlePlan fromRecords;
  fromRecords.CopyFrom(m_Plan);
  EXPECT_TRUE(fromRecords.GetArrowRecords().empty());
  EXPECT_TRUE(fromRecords.GetIconRecords().empty());
  ASSERT_EQ(fromRecords.GetTextRecords().size(), 1u);
  EXPECT_EQ(fromRecords.GetTextRecords()[0].textOrType, "South");
  m_Plan.GetTextRecords().clear();

  copy.BuildObjects(m_Graphics.get());
  EXPECT_FALSE(copy.HasRecords());
  ASSERT_EQ(copy.GetSymbols().size(), 3u);
  EXPECT_TRUE(copy.GetSymbols()[0]->GetText().IsEmpty()) << "icons first";
  EXPECT_TRUE(copy.GetSymbols()[1]->GetText().IsEmpty());
  EXPECT_EQ(copy.GetSymbols()[2]->GetText(), "North") << "then the texts";
  EXPECT_EQ(copy.GetArrowLabel(copy.GetArrows()[0]), "Push");
  EXPECT_EQ(copy.GetLabels()[0]->GetPathStartIndex(), 5);

  // Removing picks objects by identity; one of another plan is left alone.
  m_Plan.RemoveSymbol(copy.GetSymbols()[0]);
  EXPECT_EQ(m_Plan.GetSymbols().size(), 3u);
  copy.RemoveSymbol(copy.GetSymbols()[0]);
  EXPECT_EQ(copy.GetSymbols().size(), 2u);
  // Placing is cancelled by another icon's begin and by a cancel; nothing is listed.
  m_Plan.BeginIcon(CString("mi_defend"), 0);
  EXPECT_EQ(m_Plan.GetPlacingIconType(), "mi_defend");
  m_Plan.CancelIcon();
  EXPECT_FALSE(m_Plan.IsPlacingIcon());
  EXPECT_EQ(m_Plan.GetPlacingIconType(), "");
  EXPECT_EQ(m_Plan.GetSymbols().size(), 3u);
}
} // namespace
