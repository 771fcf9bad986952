/*
 * Feeds small script texts to the GUI manager and checks which types can be found afterwards and
 * what was logged. Most tests run a table of texts, each against a manager of its own, while the
 * log belongs to the fixture and is cleared before each row. A row pairs the expected report with
 * a type that must still be readable, so both the complaint and the recovery after it are checked.
 * The test on replaced types uses the fixture's manager instead, because it needs types to pile up
 * over several reads.
 */
#include "gui/gui.h"

#include "gui/windowtype.h"
#include "kestrellib/gui/guifixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using GuiTest = GuiFixture;

// Counts hits, not texts, so one text can add several. The search resumes one character after each
// hit, so overlapping hits count too: "aa" occurs twice in "aaa".
size_t Occurrences(const std::vector<std::string>& texts, const std::string& part)
{
  size_t count = 0;
  for (const std::string& text : texts)
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++count;
  return count;
}

// The types found under the names.
std::vector<bool> Found(const CGui& gui, std::initializer_list<const char*> names)
{
  // One flag per name in the order given, so a single comparison checks both the types that must
  // exist and those that must not.
  std::vector<bool> found;
  for (const char* name : names)
    found.push_back(gui.GetType(name) != nullptr);
  return found;
}
} // namespace

TEST_F(GuiTest, AForeignKeyOrTypeKeywordIsUnexpectedAndTheNextBlockStillReads)
{
  const struct
  {
    const char* text;
    size_t unexpected;
    // Rows that leave this out expect the type named hidden not to be made.
    bool hiddenMade = false;
  } cases[] = {
      {"other = { guitypes = { windowType = { name = \"hidden\" } } }\n"
       "guitypes = { windowType = { name = \"w\" } }\n",
       1},
      {"guitypes = {\n\tspriteType = { name = \"hidden\" }\n\twindowType = { name = \"w\" }\n}\n", 1},
      {"guitypes = {\n\tnoSuchType = { windowType = { name = \"hidden\" } }\n\twindowType = { name = \"w\" }\n}\n", 1},
      // The placement types are the manager's own.
      {"guitypes = { 3dButtonType = { name = \"hidden\" } windowType = { name = \"w\" } }", 0, true},
      {"guitypes = { layout = { name = \"hidden\" positionType = { } } windowType = { name = \"w\" } }", 0, true},
      {"guitypes = { OverlappingElementsBoxType = { name = \"hidden\" } windowType = { name = \"w\" } }", 0, true},
      // A 3D GUI area lives only inside a window type.
      {"guitypes = { threeDguiType = { name = \"hidden\" } windowType = { name = \"w\" } }", 1},
      // The game's own keyword is no keyword of the engine's manager.
      {"guitypes = { tordialogtype = { name = \"hidden\" } windowType = { name = \"w\" } }", 1},
  };
  for (const auto& c : cases)
  {
    CGui gui(nullptr);
    m_Log.Clear();
    gui.ReadFile(*MakeReader(c.text, false, "interface/test.gui"));
    const std::vector<std::string> errors = Errors();
    EXPECT_EQ(Occurrences(errors, "Unexpected"), c.unexpected) << c.text;
    // Together with the count above, this shows that nothing but the expected reports was logged.
    // A refused block gives one report however much is nested in it, so it is passed over as a
    // whole.
    EXPECT_EQ(errors.size(), c.unexpected) << c.text;
    // Finding "w" shows that reading went on after the refused entry. The name "x" stands in no
    // text and must stay unknown.
    EXPECT_EQ(Found(gui, {"w", "hidden", "x"}), (std::vector<bool>{true, c.hiddenMade, false})) << c.text;
  }
}

TEST_F(GuiTest, TextBoxTypesAreMadeAtTheTopLevel)
{
  CGui gui(nullptr);
  gui.ReadFile(*MakeReader("guitypes = { textBoxType = { name = \"box\" }\n"
                           "instantTextBoxType = { name = \"line\" } windowType = { name = \"w\" } }",
                           false, "interface/test.gui"));
  EXPECT_EQ(Found(gui, {"w", "box", "line"}), (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(GuiTest, KeysNoReaderKnowsGiveOneLineWithTheFileAndTheLine)
{
  const struct
  {
    const char* text;
    const char* line; // null: no line
    const char* readAfter;
  } cases[] = {
      {"guitypes = {\n\twindowType = {\n\t\tname = \"w\"\n\t\tfoo = 3\n\t}\n}\n",
       "Unknown gui statement 'foo = 3' in interface/test.gui #4", "w"},
      {"guitypes = {\n\twindowType = {\n\t\tname = \"w\"\n\t\tguiButtonType = {\n\t\t\tfoo = 3\n\t\t\tname = \"b\"\n"
       "\t\t}\n\t}\n}\n",
       "Unknown gui statement 'foo = 3' in interface/test.gui #5", "w"},
      {"guitypes = {\n\ticonType = {\n\t\tfoo = 3\n\t\tname = \"i\"\n\t}\n}\n",
       "Unknown gui statement 'foo = 3' in interface/test.gui #3", "i"},
      {"guitypes = {\n\tlistBoxType = {\n\t\tfoo = 3\n\t\tname = \"l\"\n\t}\n}\n",
       "Unknown gui statement 'foo = 3' in interface/test.gui #3", "l"},
      {"guitypes = {\n\tguiButtonType = { foo = \"some text\" name = \"b\" }\n}\n",
       "Unknown gui statement 'foo = some text' in interface/test.gui #2", "b"},
      // A block is named by its brace and passed over whole: its members are not the type's.
      {"guitypes = {\n\twindowType = {\n\t\tbar = { name = \"inner\" x = 1 }\n\t\tname = \"w\"\n\t}\n}\n",
       "Unknown gui statement 'bar = {' in interface/test.gui #3", "w"},
      // A list-box block has no children: a type keyword in it is an unknown key.
      {"guitypes = {\n\tlistBoxType = {\n\t\tname = \"l\"\n\t\ticonType = { name = \"inner\" }\n\t}\n}\n",
       "Unknown gui statement 'iconType = {' in interface/test.gui #4", "l"},
      {"guitypes = { windowType = { dontRender = yes name = \"w\" } }", nullptr, "w"},
      {"guitypes = { iconType = { dontRender = \"\" name = \"i\" } }", nullptr, "i"},
  };
  for (const auto& c : cases)
  {
    CGui gui(nullptr);
    m_Log.Clear();
    gui.ReadFile(*MakeReader(c.text, false, "interface/test.gui"));
    const std::vector<SLoggedLine> lines = m_Log.TrimmedLines();
    if (c.line == nullptr)
      EXPECT_TRUE(lines.empty()) << c.text;
    else
    {
      // Exactly one line, also where the unknown key opens a block: its members bring no reports
      // of their own. The assertion also guards the reads of lines[0] below.
      ASSERT_EQ(lines.size(), 1u) << c.text;
      EXPECT_EQ(lines[0].category, LOG_KESTREL_ERROR);
      EXPECT_EQ(lines[0].file, "guitype");
      // The source tag and line number handed to the log are part of the expectation, so changing
      // them for this message fails here.
      EXPECT_EQ(lines[0].line, 60);
      EXPECT_EQ(lines[0].text, c.line);
    }
    // In several rows the name comes after the unknown key, so this also shows that the rest of
    // the block is still read.
    EXPECT_NE(gui.GetType(c.readAfter), nullptr) << c.text;
    EXPECT_EQ(gui.GetType("inner"), nullptr) << c.text;
  }
}

TEST_F(GuiTest, TheTypeReadLaterWinsAndTheOneItReplacedStaysReadable)
{
  Read("guitypes = { windowType = { name = \"a\" size = { x = 1 y = 1 } } }", "interface/first.gui");
  // Kept across the second read to show that replacing a type does not free it.
  const CGuiType* first = m_Gui.GetType("a");
  ASSERT_NE(first, nullptr);
  // "A" replaces "a": type names are compared without regard to case.
  Read("guitypes = { windowType = { name = \"A\" size = { x = 2 y = 2 } } }", "interface/second.gui");
  const auto* second = Type<CWindowType>("a");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->GetSize(), CPoint<int32_t>(2, 2));
  EXPECT_EQ(second->GetSourceFile().GetString(), "interface/second.gui");
  // A control built from the first type still reads it.
  EXPECT_EQ(first->GetName().GetString(), "a");
  EXPECT_EQ(first->GetSourceFile().GetString(), "interface/first.gui");
  // The replaced type is still owned and counted, though its name now leads to the newer one.
  EXPECT_EQ(m_Gui.GetTypes().GetOwnedCount(), 2u);

  // Within one block the later entry of a name stays, whatever the order the block enters them in.
  Read("guitypes = {\n"
       "\twindowType = { name = \"m\" size = { x = 1 y = 1 } }\n\ticonType = { name = \"b\" }\n"
       "\twindowType = { name = \"c\" }\n\twindowType = { name = \"M\" size = { x = 3 y = 3 } }\n"
       "\ticonType = { name = \"z\" }\n\ticonType = { name = \"d\" }\n\twindowType = { name = \"e\" }\n}\n");
  ASSERT_NE(Type<CWindowType>("m"), nullptr);
  EXPECT_EQ(Type<CWindowType>("m")->GetSize(), CPoint<int32_t>(3, 3));
  EXPECT_EQ(Found(m_Gui, {"b", "c", "z", "d", "e", "A", "x"}),
            (std::vector<bool>{true, true, true, true, true, true, false}));
  // A type without a name is kept, never found.
  Read("guitypes = { iconType = { } }");
  // The count takes in replaced and nameless types: 2 from the first two files, 7 from the block,
  // where both "m" and "M" count, and 1 without a name.
  EXPECT_EQ(m_Gui.GetTypes().GetOwnedCount(), 10u);
}

TEST_F(GuiTest, ADamagedFileKeepsTheTypesReadBeforeTheFaultAndTheNextFileReads)
{
  const struct
  {
    // A std::string because the last text contains zero bytes. Its tail is built with an explicit
    // length of 6; without that it would end at the first zero.
    std::string text;
    const char* reported; // a part of the reader's report
  } cases[] = {
      // An unclosed block.
      {"guitypes = {\n\twindowType = { name = \"a\" }\n\twindowType = {\n\t\tname = \"b\"\n\t\tsize = { x = 1\n",
       "Malformed token: 1, near line: 5"},
      // A file cut off in the middle of a member.
      {"guitypes = {\n\twindowType = { name = \"a\" }\n\twindowType = { name =", "Malformed token: =, near line: 3"},
      // A string where a block belongs.
      {"guitypes = {\n\twindowType = { name = \"a\" }\n\twindowType = \"b\"\n}\n", "Malformed token: b, near line: 3"},
      {"guitypes = \"all\"\nguitypes = {\n\twindowType = { name = \"a\" }\n}\n", "Malformed token: all, near line: 1"},
      // Bytes no writer makes.
      {std::string("guitypes = {\n\twindowType = { name = \"a\" }\n\twindowType = { name = \"b\x01\x02\xff\" }\n") +
           std::string("\0\0\x01\x02\xfe}", 6),
       "Unexpected token: , near line: 4"},
  };
  for (const auto& c : cases)
  {
    CGui gui(nullptr);
    m_Log.Clear();
    gui.ReadFile(*MakeReader(c.text, false, "interface/damaged.gui"));
    const std::vector<std::string> errors = Errors();
    // Only this report and the file name are counted, so other errors may be logged beside them.
    EXPECT_EQ(Occurrences(errors, c.reported), 1u) << c.text;
    EXPECT_EQ(Occurrences(errors, "interface/damaged.gui"), 1u) << c.text;
    // In most rows "a" stands before the fault. In the row with guitypes = "all" it comes after,
    // so a bad value there does not stop the next block from being read.
    EXPECT_NE(gui.GetType("a"), nullptr) << c.text;

    // Read by the same manager, so a fault in one file must leave nothing behind that disturbs the
    // next.
    gui.ReadFile(*MakeReader("guitypes = { iconType = { name = \"next\" } }", false, "interface/next.gui"));
    EXPECT_NE(gui.GetType("next"), nullptr) << c.text;
  }
}
