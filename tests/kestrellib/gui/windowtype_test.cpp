/*
 * Window types are read from script text, resolved against their parents and then looked up by
 * name to compare their keys and children. Reading fills in the keys and the child tables, and
 * ResolveAllTypes afterwards fills in what is still unset, so a test of inherited values has to
 * resolve before it looks. The first test skips that step and sees the keys as written. Tests on
 * the fixture share its manager and error log; the parent-chain cases build a manager without
 * graphics for each row, and the screen test builds one on a real graphics object.
 */
#include "gui/windowtype.h"

#include "gfx/graphicssettings.h"
#include "gui/textbox.h"
#include "kestrellib/gui/guifixture.h"
#include "scene/graphics.h"
#include "support/recordingbackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using WindowTypeTest = GuiFixture;
using Names = std::vector<std::string>;

// Comparing as std::string tells "ok" from "OK", which the tests of the child lists depend on.
Names Strings(const std::vector<CString>& names)
{
  Names strings;
  for (const CString& name : names)
    strings.push_back(name.GetString());
  return strings;
}
} // namespace

TEST_F(WindowTypeTest, KeysAndChildrenAreReadIntoTheTypeAndItsOwnTable)
{
  // The background key stands after the children, so a button can be taken off the lists only once
  // its name is known. The lower-case "bg" takes off both the plain button and the multi-sprite
  // button "BG". The two buttons "ok" and "OK" differ in their sound to show which one the table
  // keeps.
  Read("guitypes = {\n"
       "\twindowType = {\n"
       "\t\tname = \"w\"\n"
       "\t\tguiButtonType = { name = \"bg\" }\n"
       "\t\tcheckboxType = { name = \"check\" }\n"
       "\t\tmultiSpriteButtonType = { name = \"multi\" }\n"
       "\t\tmultiSpriteButtonType = { name = \"BG\" }\n"
       "\t\ticonType = { name = \"icon\" }\n"
       "\t\tguiButtonType = { name = \"ok\" upsound = \"first\" }\n"
       "\t\twindowType = { name = \"sub\" guiButtonType = { name = \"deep\" } }\n"
       "\t\tlistBoxType = { name = \"list\" }\n"
       "\t\ttextBoxType = { name = \"later\" }\n"
       "\t\tguiButtonType = { name = \"OK\" upsound = \"second\" }\n"
       "\t\tbackground = \"bg\"\n"
       "\t\tposition = { x = -100 y = -50 }\n"
       "\t\tsize = { x = 200 y = 100 }\n"
       "\t\torientation = \"CENTER\"\n"
       "\t\tmoveable = 0\n"
       "\t\tclick_to_front = yes\n"
       "\t\tpriority = 2.5\n"
       "\t\tverticalScrollbar = \"vs\"\n"
       "\t\thorizontalScrollbar = \"hs\"\n"
       "\t\tverticalBorder = \"vb\"\n"
       "\t\thorizontalBorder = \"hb\"\n"
       "\t\tupsound = \"click\"\n"
       "\t\tdownsound = \"hint\"\n"
       "\t}\n"
       "}\n");
  // Two children whose names differ only in case are accepted without an error.
  EXPECT_TRUE(Errors().empty());
  const auto* window = Type<CWindowType>("w");
  ASSERT_NE(window, nullptr);
  const CWindowType::SKeys& keys = window->GetKeys();
  EXPECT_EQ(window->GetPosition(), CPoint<int32_t>(-100, -50));
  EXPECT_EQ(window->GetSize(), CPoint<int32_t>(200, 100));
  EXPECT_EQ(keys.orientation, ORIENTATION_CENTER);
  EXPECT_EQ(keys.moveable, 0);
  EXPECT_TRUE(keys.clickToFront);
  // The script leaves this key out, so no is its default.
  EXPECT_FALSE(keys.fullScreen);
  EXPECT_FLOAT_EQ(keys.priority, 2.5f);
  // Four different values joined in a fixed order: a key stored in another's place would change
  // the string.
  EXPECT_EQ(keys.verticalScrollbar.GetString() + keys.horizontalScrollbar.GetString() +
                keys.verticalBorder.GetString() + keys.horizontalBorder.GetString(),
            "vshsvbhb");
  // The window's own sounds stay apart from the "first" and "second" of its buttons.
  EXPECT_EQ(window->GetUpSound().GetString(), "click");
  EXPECT_EQ(window->GetDownSound().GetString(), "hint");

  // The background's button (under any case) is on no list; multi-sprite buttons are on their own list only;
  // a later child of a name replaces the earlier in the table and both stay listed.
  EXPECT_EQ(Strings(window->GetChildNames(CWindowType::CHILD_BUTTON)), (Names{"ok", "OK"}));
  EXPECT_EQ(Strings(window->GetChildNames(CWindowType::CHILD_MULTI_SPRITE_BUTTON)), (Names{"multi"}));
  EXPECT_EQ(Strings(window->GetChildNames(CWindowType::CHILD_CHECKBOX)), (Names{"check"}));
  EXPECT_EQ(Strings(window->GetChildNames(CWindowType::CHILD_ICON)), (Names{"icon"}));
  EXPECT_EQ(Strings(window->GetChildNames(CWindowType::CHILD_WINDOW)), (Names{"sub"}));
  EXPECT_EQ(Strings(window->GetChildNames(CWindowType::CHILD_LISTBOX)), (Names{"list"}));
  EXPECT_EQ(Strings(window->GetChildNames(CWindowType::CHILD_TEXTBOX)), (Names{"later"}));
  // One list runs across the kinds in the order of the script. It leaves out the background's
  // button and the multi-sprite buttons, and "deep" too, which belongs to the inner window.
  EXPECT_EQ(Strings(window->GetDeclarationOrder()), (Names{"check", "icon", "ok", "sub", "list", "later", "OK"}));
  // The lookup ignores case: "ok" finds the entry that "OK" replaced, hence the second sound. The
  // cast gives null both for a missing name and for a type of another class.
  const auto* ok = dynamic_cast<const CGuiButtonType*>(window->FindChildType("ok"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->GetKeys().upSound.GetString(), "second");
  // Being the background keeps a button off the lists but not out of the table.
  EXPECT_NE(window->FindChildType("bg"), nullptr);
  EXPECT_NE(dynamic_cast<const CTextBoxType*>(window->FindChildType("later")), nullptr);
  // Children are the window's own, not the manager's.
  EXPECT_EQ(m_Gui.GetType("ok"), nullptr);
  const auto* sub = dynamic_cast<const CWindowType*>(window->FindChildType("sub"));
  ASSERT_NE(sub, nullptr);
  // Each window holds the children declared directly in it, and a lookup does not descend: "deep"
  // is found through "sub" and not through "w".
  EXPECT_NE(sub->FindChildType("deep"), nullptr);
  EXPECT_EQ(window->FindChildType("deep"), nullptr);
  // A child type, too, remembers the file it was read from.
  EXPECT_EQ(ok->GetSourceFile().GetString(), "interface/test.gui");
}

TEST_F(WindowTypeTest, ResolvingTakesWhatIsUnsetFromTheParentChain)
{
  // The expected values are those of "w" once resolved. In the first row (0, 40) is replaced as a
  // whole by (10, 10), so its 40 is lost. In the second, "p" is nearer than "g", so its (3, 4)
  // wins over (7, 7), while the background comes from two steps up. In the loop, the size comes
  // from "q" and the background from "p" before the chain gets back to "w".
  const struct
  {
    const char* types;
    CPoint<int32_t> position;
    CPoint<int32_t> size;
    const char* background;
  } cases[] = {
      // A position with a zero number counts as unset.
      {"windowType = { name = \"w\" parent = \"p\" position = { x = 0 y = 40 } }"
       "windowType = { name = \"p\" position = { x = 10 y = 10 } size = { x = 5 y = 6 } background = \"pb\" }",
       {10, 10}, {5, 6}, "pb"},
      // What is set stays; the nearest parent that has a key gives it.
      {"windowType = { name = \"w\" parent = \"p\" size = { x = 1 y = 2 } }"
       "windowType = { name = \"p\" parent = \"g\" position = { x = 3 y = 4 } }"
       "windowType = { name = \"g\" position = { x = 7 y = 7 } size = { x = 9 y = 9 } background = \"gb\" }",
       {3, 4}, {1, 2}, "gb"},
      // A loop of three ends, as does a name that no type has.
      {"windowType = { name = \"w\" parent = \"p\" }"
       "windowType = { name = \"p\" parent = \"q\" background = \"pb\" }"
       "windowType = { name = \"q\" parent = \"w\" size = { x = 8 y = 8 } }",
       {0, 0}, {8, 8}, "pb"},
      {"windowType = { name = \"w\" parent = \"nobody\" size = { x = 1 y = 1 } }", {0, 0}, {1, 1}, ""},
      // Only window types are parents of window types.
      {"windowType = { name = \"w\" parent = \"icon\" }iconType = { name = \"icon\" position = { x = 1 y = 1 } }",
       {0, 0}, {0, 0}, ""},
      // Without a graphics object a full-screen window keeps its size.
      {"windowType = { name = \"w\" fullScreen = yes size = { x = 200 y = 100 } }", {0, 0}, {200, 100}, ""},
  };
  for (const auto& c : cases)
  {
    // Every row declares a "w" of its own, so each needs a manager that has read no other row.
    CGui gui(nullptr);
    gui.ReadFile(*MakeReader(std::string("guitypes = {") + c.types + "}"));
    gui.ResolveAllTypes();
    const auto* window = dynamic_cast<const CWindowType*>(gui.GetType("w"));
    ASSERT_NE(window, nullptr) << c.types;
    EXPECT_EQ(window->GetPosition(), c.position) << c.types;
    EXPECT_EQ(window->GetSize(), c.size) << c.types;
    EXPECT_EQ(window->GetKeys().background.GetString(), c.background) << c.types;
  }
  // Neither a loop, nor a parent that does not exist, nor one of the wrong kind is reported as an
  // error.
  EXPECT_TRUE(Errors().empty());
}

TEST_F(WindowTypeTest, AChildsParentIsASiblingAndResolvingReachesEveryChild)
{
  // Two windows are called "frame", one at the top level and one beside "inner", with different
  // backgrounds to show which is taken. "rows" stands before its parent "base", so the parent can
  // be looked up only after reading.
  Read("guitypes = {\n"
       "\twindowType = { name = \"frame\" background = \"top level\" }\n"
       "\twindowType = {\n"
       "\t\tname = \"outer\"\n"
       "\t\twindowType = { name = \"frame\" background = \"sibling\" verticalBorder = \"v\" }\n"
       "\t\twindowType = { name = \"inner\" parent = \"frame\"\n"
       "\t\t\tlistBoxType = { name = \"rows\" parent = \"base\" orientation = \"CENTER\" }\n"
       "\t\t\tlistBoxType = { name = \"base\" size = { x = 5 y = 5 } orientation = \"LOWER_LEFT\" step = 9\n"
       "\t\t\t\tborderSize = { x = 2 y = 0 } }\n"
       "\t\t}\n"
       "\t}\n"
       "}\n");
  // One call on the manager has to reach "rows", which lies two windows deep.
  m_Gui.ResolveAllTypes();
  const auto* outer = Type<CWindowType>("outer");
  ASSERT_NE(outer, nullptr);
  const auto* inner = dynamic_cast<const CWindowType*>(outer->FindChildType("inner"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetKeys().background.GetString(), "sibling");
  // Only the sibling sets this border, which confirms where "inner" took its values from.
  EXPECT_EQ(inner->GetKeys().verticalBorder.GetString(), "v");
  const auto* rows = dynamic_cast<const CListBoxType*>(inner->FindChildType("rows"));
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->GetKeys().size, CPoint<int32_t>(5, 5));
  // Neither the orientation nor the step is ever inherited; a border with a zero number is unset and taken.
  EXPECT_EQ(rows->GetOrientation(), ORIENTATION_CENTER);
  // The parent's step is 9; the 1 is what a list box has when its script gives none.
  EXPECT_EQ(rows->GetKeys().step, 1);
  EXPECT_EQ(rows->GetKeys().borderSize, CPoint<int32_t>(2, 0));
}

TEST(WindowTypeScreen, AFullScreenWindowTakesTheBackBufferSize)
{
  // Declared first, so it is in place before the graphics object is built and is destroyed after
  // it.
  RecordingBackEnd backEnd;
  CGraphicsSettings settings(1280, 1024);
  // The display itself is not full screen here: the window's key alone makes it take the 1280 ×
  // 1024 of the settings in place of its own 200 × 100.
  settings.SetFullScreen(false);
  CGraphics graphics(nullptr, &settings);
  CGui gui(&graphics);
  gui.ReadFile(
      *MakeReader("guitypes = { windowType = { name = \"full\" fullScreen = yes size = { x = 200 y = 100 } } }"));
  gui.ResolveAllTypes();
  const auto* window = dynamic_cast<const CWindowType*>(gui.GetType("full"));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetSize(), CPoint<int32_t>(1280, 1024));
  // The resolved type points back to the graphics object and the manager, so both have to outlive
  // its use.
  EXPECT_EQ(window->GetGraphics(), &graphics);
  EXPECT_EQ(window->GetGui(), &gui);
}
