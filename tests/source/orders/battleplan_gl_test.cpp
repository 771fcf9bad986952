// A battle plan put in play on the OpenGL back end: its arrow and border records become battle arrows placed at
// their translations in their colours' layers, written back as the same records, and drawn from above the map with
// its arrow labels, icons and free texts.
#include "orders/battleplan.h"

#include "gfx/color.h"
#include "scene/battlearrow.h"
#include "scene/mapinfo.h"
#include "scene/renderview.h"
#include "scene/scene.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using BattlePlanGLTest = GLGraphicsTest;

// Gives the plan's written form as bytes, so that a plan holding records and the same plan holding
// built objects can be compared as a whole.
std::string Written(const CBattlePlan& plan)
{
  MemoryWriter out(false);
  plan.WriteMembers(out.Writer(), true);
  return out.Bytes();
}
} // namespace

TEST_F(BattlePlanGLTest, APlansRecordsBecomeArrowsThatWriteTheSameRecordsAndShowWhereTheyWereDrawn)
{
  ScriptReader reader(new TextLexer("interface/battleplans.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
  m_Graphics->ReadFile(reader);
  // Reading the file only makes the types known; each one the plan uses is also loaded before
  // objects are built from it.
  for (const char* type : {"ba_1", "ba_1c", "ba_border", "mi_text", "mi_attack"})
    m_Graphics->FindObjectType(CString(type))->Load(m_Graphics.get());
  // The colour list is shared by all arrows, so it is emptied first: the records' colour numbers 0
  // and 1 then mean exactly the two colours added here.
  ArrowColorList::Clear();
  ArrowColorList::Add(CColor(0.85f, 0.15f, 0.1f, 1.0f));
  ArrowColorList::Add(CColor(0.2f, 0.4f, 0.95f, 1.0f));

  CBattlePlan plan;
  plan.SetVisible(true);
  // The second arrow lies 20 units right of and 10 above its own points: its translation places it.
  plan.GetArrowRecords() = {
      {{{-30, -20}, {-30, -20}, {-15, -10}, {0, -8}, {15, 0}}, CString("ba_1"), 0, 0.0f, 0.0f, CString("North"), -1},
      {{{-30, 0}, {-20, 4}, {-10, 10}}, CString("ba_1c"), 1, 20.0f, 10.0f, CString(), -1}};
  plan.GetBorderRecords() = {{{{-30, 25}, {0, 22}, {30, 26}}, CString("ba_border"), 1, 0.0f, 0.0f, CString(), -1}};
  plan.GetIconRecords() = {{1.0f, 2.0f, CString("mi_attack"), 0, 0.0f, 0.0f, 0.0f, 0.0f}};
  // Taken before BuildObjects, which empties the record lists; the later comparisons need this
  // form.
  const std::string records = Written(plan);

  CBattlePlan unknown;
  unknown.GetArrowRecords() = {{{{0, 0}, {1, 1}}, CString("no_such_type"), 0, 0.0f, 0.0f, CString(), -1}};
  // A record whose type is not found yields no arrow but stays in the list, so building does not
  // lose it.
  unknown.BuildObjects(m_Graphics.get());
  EXPECT_TRUE(unknown.GetArrows().empty()) << "a type the graphics object lacks";
  EXPECT_EQ(unknown.GetArrowRecords().size(), 1u) << "keeps the records";

  // Reset so that the check after building can only see a change reported by BuildObjects.
  plan.SetChanged(false);
  plan.BuildObjects(m_Graphics.get());
  ASSERT_EQ(plan.GetArrows().size(), 2u);
  ASSERT_EQ(plan.GetBorders().size(), 1u);
  EXPECT_TRUE(plan.GetArrowRecords().empty());
  EXPECT_TRUE(plan.GetIconRecords().empty());
  ASSERT_EQ(plan.GetSymbols().size(), 1u) << "the icon";
  EXPECT_TRUE(plan.IsChanged());
  // The layer equals the record's colour number, 1 for the second arrow.
  EXPECT_EQ(plan.GetArrows()[1]->GetLayer(), 1);
  // The record's offset of 20 ends up in the matrix's translation row; the arrow's points are not
  // shifted.
  EXPECT_FLOAT_EQ(plan.GetArrows()[1]->GetLocalMatrix().m[3][0], 20.0f);
  EXPECT_EQ(plan.GetArrowLabel(plan.GetArrows()[0]), "North");
  // The record lists are empty by now, so these bytes come from the arrows, borders and symbols,
  // and must match to the last one.
  EXPECT_EQ(Written(plan), records) << "written from its objects";
  CBattlePlan copy;
  // Copied after building, so the copy has to carry over what the objects hold.
  copy.CopyFrom(plan);
  EXPECT_EQ(Written(copy), records);

  constexpr uint32_t WIDTH = 320;
  constexpr uint32_t HEIGHT = 240;
  // The camera hangs 90 above the origin and looks straight down, with +z as up. The last argument
  // packs the picture's size, height in the upper 16 bits and width in the lower: 240 * 65536 +
  // 320 = 15728960.
  CRenderView view({0.0f, 90.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, false, 0.785f, 4.0f / 3.0f, 1.0f,
                   200.0f, false, 0, HEIGHT << 16 | WIDTH);
  // The view comes first, as the combined matrix is made from it.
  view.GetCamera().UpdateView();
  view.GetCamera().UpdateViewProjection();
  // Nothing is in the scene, so the picture shows only the plan on the clear colour.
  CScene empty;
  m_Graphics->BeginScene(false);
  m_Graphics->ClearToColor(0x30, 0x40, 0x30);
  m_Graphics->RenderView(&view, &empty, false);
  // The queues are static and may hold entries from earlier drawing; they are emptied before the
  // plan queues its own.
  CBattleArrow::ClearRenderQueues();
  plan.QueueForDrawing();
  const float camera[2] = {0.0f, 0.0f};
  CBattleArrow::RenderAll(m_Graphics.get(), m_Graphics->GetDevice(), camera);
  m_Graphics->EndScene();
  ExpectGoldenImage("gfx/battlearrows/plan_in_play.png", ReadBackBufferCorner(m_Graphics->GetDevice(), WIDTH, HEIGHT));
  // Emptied again before the plan is cleared, so that no queue still refers to its arrows.
  CBattleArrow::ClearRenderQueues();
  ArrowColorList::Clear();
  plan.Clear();
}

TEST_F(BattlePlanGLTest, APlansLabelIconsAndFreeTextsShowOnTheMapWithItsArrows)
{
  // The fonts are read as well, since this plan draws a label and a free text.
  for (const char* file : {"interface/fonts.gfx", "interface/battleplans.gfx"})
  {
    ScriptReader reader(new TextLexer(file), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(reader);
  }
  for (const char* type : {"ba_1", "mi_text", "mi_attack", "mi_defend"})
    m_Graphics->FindObjectType(CString(type))->Load(m_Graphics.get());
  ArrowColorList::Clear();
  ArrowColorList::Add(CColor(0.85f, 0.15f, 0.1f, 1.0f));
  ArrowColorList::Add(CColor(0.2f, 0.4f, 0.95f, 1.0f));

  // An arrow drawn right to left carries its label on the reversed path, upright; an icon in each colour, one
  // turned; a free text.
  CBattlePlan plan;
  plan.SetVisible(true);
  std::vector<CPoint<float>> arc = {{45.0f, 1.875f}};
  // Twelve points from x = 45 down to -37.5, on a curve that peaks at 12 where x = 0. The first is
  // 12 - 2025 / 200 = 1.875, the same as the point already in the list, so the arrow starts with a
  // doubled point like the first arrow of the test above.
  for (float x = 45.0f; x > -45.0f; x -= 7.5f)
    arc.push_back({x, 12.0f - x * x / 200.0f});
  plan.GetArrowRecords() = {{arc, CString("ba_1"), 0, 0.0f, 0.0f, CString("ATTACK"), -1}};
  plan.GetIconRecords() = {{-25.0f, -25.0f, CString("mi_attack"), 0, 0.0f, 0.0f, 0.0f, 0.0f},
                           {0.0f, -25.0f, CString("mi_defend"), 1, 0.0f, 0.785f, 0.0f, 0.0f}};
  plan.GetTextRecords() = {{25.0f, -25.0f, CString("Hold"), 0, 4.0f, 0.0f, 0.0f, 0.0f}};
  const std::string records = Written(plan);
  plan.BuildObjects(m_Graphics.get());
  // Two icons and one free text; the arrow's label is not a symbol and is kept in a list matching
  // the arrows by index.
  ASSERT_EQ(plan.GetSymbols().size(), 3u);
  ASSERT_NE(plan.GetLabels()[0], nullptr);
  EXPECT_EQ(Written(plan), records) << "written from its objects";

  constexpr uint32_t WIDTH = 320;
  constexpr uint32_t HEIGHT = 240;
  CRenderView view({0.0f, 90.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, false, 0.785f, 4.0f / 3.0f, 1.0f,
                   200.0f, false, 0, HEIGHT << 16 | WIDTH);
  view.GetCamera().UpdateView();
  view.GetCamera().UpdateViewProjection();
  CScene empty;
  m_Graphics->BeginScene(false);
  m_Graphics->ClearToColor(0x50, 0x78, 0x50);
  m_Graphics->RenderView(&view, &empty, false);
  CBattleArrow::ClearRenderQueues();
  // Symbols and texts have a queue of their own. QueueForDrawing fills both, so both are emptied
  // before and after, and each needs its own RenderAll, the arrows going first.
  CMapInfoObject::ClearRenderQueues();
  plan.QueueForDrawing();
  const float camera[2] = {0.0f, 0.0f};
  CBattleArrow::RenderAll(m_Graphics.get(), m_Graphics->GetDevice(), camera);
  CMapInfoObject::RenderAll(m_Graphics.get(), m_Graphics->GetDevice(), camera);
  m_Graphics->EndScene();
  ExpectGoldenImage("gfx/battlearrows/plan_symbols.png", ReadBackBufferCorner(m_Graphics->GetDevice(), WIDTH, HEIGHT));
  CBattleArrow::ClearRenderQueues();
  CMapInfoObject::ClearRenderQueues();
  ArrowColorList::Clear();
  plan.Clear();
}
