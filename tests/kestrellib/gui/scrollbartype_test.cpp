// The "scrollbarType" element type: its keys and defaults, the parent walk and the snapping of values to steps.
#include "gui/scrollbartype.h"

#include "gui/windowtype.h"
#include "guifixture.h"
#include "script/keywords.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
class ScrollbarTypeTest : public GuiFixture
{
protected:
  void SetUp() override
  {
    std::ifstream file(std::string(KESTREL_FIXTURES_DIR) + "/gui/scroll.gui", std::ios::binary);
    Read(std::string(std::istreambuf_iterator<char>(file), {}), "interface/scroll.gui");
    m_Gui.ResolveAllTypes();
  }
  // On a wrong name this records a failure and returns empty keys, so the rest of a table is still
  // compared. They are static because the caller gets a reference that outlives the call.
  const CScrollbarType::SKeys& Keys(const char* name)
  {
    const CScrollbarType* type = Type<CScrollbarType>(name);
    EXPECT_NE(type, nullptr) << name;
    static const CScrollbarType::SKeys none;
    return type != nullptr ? type->GetKeys() : none;
  }
};

// Every value of the table, as a line, so that a table of types compares whole.
std::string Describe(const CScrollbarType::SKeys& k)
{
  std::string out;
  // Each entry ends in a space, even an empty one. That is why the expected lines end in a space
  // and why the defaults begin with four of them, for the four unnamed parts.
  const auto add = [&out](const std::string& text) { out += text + " "; };
  add(k.track.GetStdString());
  add(k.slider.GetStdString());
  add(k.leftButton.GetStdString());
  add(k.rightButton.GetStdString());
  add(std::to_string(k.position.x) + "," + std::to_string(k.position.y));
  add(std::to_string(k.size.x) + "," + std::to_string(k.size.y));
  add(std::to_string(k.borderSize.x) + "," + std::to_string(k.borderSize.y));
  // Written as whole thousandths so that no float formatting gets into the comparison. Adding 0.5
  // before the cut rounds values of zero and above: 5.0 becomes 5000.
  for (float value : {k.priority, k.minValue, k.maxValue, k.startValue, k.stepSize})
    add(std::to_string(static_cast<int>(value * 1000.0f + 0.5f)));
  add(k.horizontal ? "h" : "v");
  add(k.lockable ? "lockable" : "-");
  add(k.drag ? "drag" : "nodrag");
  add(std::to_string(k.rangeLimitMin) + ".." + std::to_string(k.rangeLimitMax));
  add(k.rangeLimitMinIcon.GetStdString() + "/" + k.rangeLimitMaxIcon.GetStdString());
  add(k.useRangeLimit ? "limited" : "free");
  add(std::to_string(k.recommendedValue) + ":" + k.recommendedIcon.GetStdString());
  return out;
}
} // namespace

TEST_F(ScrollbarTypeTest, KeysDefaultsAndTheParentWalk)
{
  // After the parts, position, size and border come the priority 5000, then minimum 0, maximum
  // 10000, start 4000 and step 1000.
  const std::string base = "scroll_track scroll_slider scroll_left scroll_right 10,20 216,16 2,3 5000 0 10000 4000 "
                           "1000 h lockable drag 2000..8000 scroll_mark/scroll_mark limited 5500:scroll_mark ";
  // Dragging is on by default, so "drag" alone doesn't tell whether a type has set the key;
  // HasValue() does.
  const std::string defaults = "    0,0 0,0 0,0 0 0 0 0 0 v - drag 0..0 / free 0: ";
  const struct
  {
    const char* name;
    std::string keys;
  } cases[] = {
      {"scroll_base", base},
      // The leaf sets only its parent: the middle's own values and, through it, the base's.
      {"scroll_leaf", "scroll_track scroll_slider scroll_left scroll_right 10,20 216,16 2,3 5000 1000 10000 4000 "
                      "1000 h lockable nodrag 2000..8000 scroll_mark/scroll_mark limited 5500:scroll_mark "},
      {"scroll_self", defaults},
      // A loop of three ends once it comes round; each value comes from the nearest type that read it.
      {"scroll_loop_a", "    0,0 0,0 0,0 0 0 7000 0 2000 v - drag 0..0 / free 0: "},
      {"scroll_loop_c", "    0,0 0,0 0,0 0 0 7000 0 2000 v - drag 0..0 / free 0: "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Describe(Keys(c.name)), c.keys) << c.name;
  // Neither a type that is its own parent nor a loop of parents counts as an error; the walk just
  // stops.
  EXPECT_EQ(Errors(), std::vector<std::string>{});

  const CScrollbarType* base_ = Type<CScrollbarType>("scroll_base");
  ASSERT_NE(base_, nullptr);
  // Part types live in a table of the scroll bar type itself and are reached only by asking it, so
  // two types can use the same part names without meeting among the manager's types.
  EXPECT_NE(base_->FindChildType("SCROLL_TRACK"), nullptr) << "its own part types, found without case";
  EXPECT_NE(dynamic_cast<const CIconType*>(base_->FindChildType("scroll_mark")), nullptr);
  EXPECT_EQ(m_Gui.GetType("scroll_track"), nullptr) << "a part type stays in the type's own table";
  // The leaf sets nothing but its parent, so a value found along the chain counts as had.
  EXPECT_TRUE(Type<CScrollbarType>("scroll_leaf")->HasValue(KEYWORD_DRAG));
  EXPECT_FALSE(Type<CScrollbarType>("scroll_self")->HasValue(KEYWORD_DRAG));
}

TEST_F(ScrollbarTypeTest, InsideAWindowTypeAndBesideUnknownKeys)
{
  // The string begins on the line of "guitypes", which puts the scroll bar type and its unknown
  // key on the third line, the #3 of the expected message.
  Read(R"(guitypes = {
    windowType = { name = "bar_window" size = { x = 100 y = 100 }
      scrollbarType = { name = "inner_bar" parent = "scroll_base" maxValue = 3 wobble = 1 }
    }
  })");
  m_Gui.ResolveAllTypes();
  const CWindowType* window = Type<CWindowType>("bar_window");
  ASSERT_NE(window, nullptr);
  const auto* inner = dynamic_cast<const CScrollbarType*>(window->FindChildType("inner_bar"));
  ASSERT_NE(inner, nullptr);
  // The type's own 3 wins over the 10 of its parent, while keys it leaves out, such as the track,
  // come from there.
  EXPECT_EQ(inner->GetKeys().maxValue, 3.0f);
  EXPECT_EQ(inner->GetKeys().track, "scroll_track") << "the parent is found among the manager's types";
  // An unknown key costs one error line; the type and its other keys are kept.
  EXPECT_EQ(Errors(), std::vector<std::string>{"Unknown gui statement 'wobble = 1' in interface/test.gui #3"});
}

TEST(ScrollbarSnap, NearestPositionTheLowerOnATie)
{
  // 3500 is as far from 3000 as from 4000 and goes down, while one thousandth more goes up. With a
  // minimum of 500 and a step of 500 the positions are 500, 1000, 1500, 2000 and 2500, and 1700 is
  // 200 from 1500 but 300 from 2000. The last row has step 0 and a single position, so the result
  // can't come from a division by the step.
  const struct
  {
    int32_t value, minimum, maximum, step, count, expected;
  } cases[] = {
      {3400, 0, 10000, 1000, 11, 3000}, {3500, 0, 10000, 1000, 11, 3000}, {3501, 0, 10000, 1000, 11, 4000},
      {12000, 0, 10000, 1000, 11, 10000}, {-5, 0, 10000, 1000, 11, 0},    {1700, 500, 2500, 500, 5, 1500},
      // Step 1 is a continuous range: clamped only.
      {457, 0, 1000, 1, 1001, 457},      {1200, 0, 1000, 1, 1001, 1000},  {-3, 0, 1000, 1, 1001, 0},
      {0, 0, 0, 0, 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CScrollbarType::SnapToStep(c.value, c.minimum, c.maximum, c.step, c.count), c.expected) << c.value;
}

TEST_F(ScrollbarTypeTest, AKeyIsUnsetUntilTheBlockOrItsChainSetsIt)
{
  // The base sets every key but "drag", which the middle of the leaf's chain sets; a parent of its own leaves
  // them all unset.
  EXPECT_TRUE(Type<CScrollbarType>("scroll_base")->HasUnsetKeys());
  // One key set here and the others from the base fill the whole table, and the leaf below
  // inherits that state.
  EXPECT_FALSE(Type<CScrollbarType>("scroll_middle")->HasUnsetKeys());
  EXPECT_FALSE(Type<CScrollbarType>("scroll_leaf")->HasUnsetKeys());
  EXPECT_TRUE(Type<CScrollbarType>("scroll_self")->HasUnsetKeys());
  EXPECT_TRUE(Type<CScrollbarType>("scroll_loop_a")->HasUnsetKeys());
}
