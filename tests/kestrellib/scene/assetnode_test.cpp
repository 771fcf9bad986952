/*
 * Checks the asset tree, nodes with named properties and child nodes, by building trees in memory,
 * writing them and reading them back. Files come in two forms, text beginning with @@t@ and binary
 * beginning with @@b@, and both must give the same tree. Hand-made bytes go through Read, which
 * stores them under one fixed file name, so a test can count the log lines that name that file.
 * Broken input is expected to leave the part already read and one log line.
 */
#include "scene/assetnode.h"

#include "support/recordinglog.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
class AssetNodeTest : public TempFoldersTest
{
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(MountDataAndWrite("assetnode")); }
  void TearDown() override { Unmount(); }

  // Each call overwrites the same file, and the tree is built from it by the constructor that
  // takes a path.
  CAssetNode Read(const std::string& bytes)
  {
    Put("gfx/test.asset", bytes);
    return CAssetNode(CString("gfx/test.asset"));
  }

  // The same tree written in one form and read back.
  CAssetNode RoundTrip(const CAssetNode& tree, bool binary)
  {
    // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function returning
    // void.
    EXPECT_TRUE(tree.WriteFile("models/written/tree.asset", binary));
    return CAssetNode(CString("models/written/tree.asset"));
  }

  // The lines logged that name the test file.
  static size_t LinesNamingTheFile(const RecordingLog& log)
  {
    size_t count = 0;
    for (const SLoggedLine& line : log.Lines())
      count += line.text.find("gfx/test.asset") != std::string::npos ? 1 : 0;
    return count;
  }

  // The four bytes as they lie in memory: on a little-endian machine 1 gives 01 00 00 00.
  static std::string Word(int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
  static std::string FloatWord(float value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

  // A binary property record of integers.
  static std::string IntRecord(const std::string& name, const std::vector<int32_t>& values)
  {
    // The layout is "!", one byte for the length of the name, the name without a terminator, the
    // kind letter, the count and then the values. IntRecord("top", {1}) is thus 1 + 1 + 3 + 1 + 4
    // + 4 = 14 bytes.
    std::string record = "!" + std::string(1, static_cast<char>(name.size())) + name + "i" +
                         Word(static_cast<int32_t>(values.size()));
    for (int32_t value : values)
      record += Word(value);
    return record;
  }

  // Three levels holding every kind of property.
  static CAssetNode EveryKind()
  {
    // A default node already holds the version property, so the root has it besides what is added
    // here.
    CAssetNode root;
    const float floats[3] = {1.5f, -2.0f, 1e-3f};
    const int32_t ints[3] = {7, -8, 2147483647};
    const char* strings[3] = {"gfx/a.dds", "", "two words"};
    root.AddFloats("loddist", 3, floats);
    CAssetNode* object = root.AddChild("object");
    object->AddInts("lod", 1, ints);
    // Counts of none, one and several are all present, because a single value has a kind of its
    // own. With a count of 0 the values may be null.
    object->AddFloats("one", 1, floats);
    object->AddFloats("none", 0, nullptr);
    CAssetNode* mesh = object->AddChild("mesh");
    mesh->AddInts("tri", 3, ints);
    mesh->AddInts("nothing", 0, nullptr);
    mesh->AddStrings("shader", 1, strings);
    mesh->AddStrings("names", 3, strings);
    mesh->AddStrings("empty", 0, nullptr);
    CAssetNode* material = mesh->AddChild("material");
    material->AddStrings("diff", 1, strings);
    // A second "mesh" beside the first: equal names must stay separate nodes, in order.
    object->AddChild("mesh")->AddFloats("p", 2, floats);
    root.AddChild("locator");
    return root;
  }
};
} // namespace

TEST_F(AssetNodeTest, TheEmptyAssetHoldsItsVersionAndPropertiesKeepTheirKinds)
{
  const CAssetNode asset;
  EXPECT_STREQ(asset.GetName(), "");
  ASSERT_EQ(asset.GetProperties().size(), 1u);
  const CAssetProperty& version = asset.GetProperties()[0];
  EXPECT_STREQ(version.GetName(), "zorasset");
  EXPECT_EQ(version.GetKind(), ASSET_INTS);
  // The version is two integers, 1 and 0, hence the kind ASSET_INTS and not ASSET_INT.
  EXPECT_EQ(std::vector<int32_t>(version.GetInts(), version.GetInts() + 2), (std::vector<int32_t>{1, 0}));
  // A getter of another kind answers null instead of reading the values as something they are not.
  EXPECT_EQ(version.GetFloats(), nullptr);
  EXPECT_EQ(version.GetStrings(), nullptr);

  CAssetNode root;
  const float one = 4.5f;
  const char* words[2] = {"a", "bc"};
  const CAssetProperty* single = root.AddFloats("a_seventeen_chars", 1, &one);
  // Property names keep 15 characters, so the last two of these 17 are cut off.
  EXPECT_STREQ(single->GetName(), "a_seventeen_cha");
  EXPECT_EQ(single->GetKind(), ASSET_FLOAT);
  EXPECT_EQ(*single->GetFloats(), 4.5f);
  EXPECT_EQ(single->GetInts(), nullptr);
  const CAssetProperty* strings = root.AddStrings("s", 2, words);
  EXPECT_EQ(strings->GetKind(), ASSET_STRINGS);
  EXPECT_STREQ(strings->GetStrings()[1], "bc");
  // Node names have a longer limit: 63 of these 70 characters remain.
  const std::string longName(70, 'n');
  EXPECT_EQ(std::string(root.AddChild(longName.c_str())->GetName()), longName.substr(0, 63));
}

TEST_F(AssetNodeTest, FindersAnswerTheFirstOfANameOrAllOfThemInOrder)
{
  CAssetNode root;
  const int32_t one = 1;
  const int32_t two = 2;
  root.AddInts("n", 1, &one);
  // Names are compared with their case, so this "N" is not among the two matches for "n".
  root.AddInts("N", 1, &two);
  root.AddInts("n", 1, &two);
  root.AddChild("mesh")->AddInts("which", 1, &one);
  root.AddChild("skin");
  root.AddChild("mesh")->AddInts("which", 1, &two);
  EXPECT_EQ(*root.FindProperty("n")->GetInts(), 1);
  EXPECT_EQ(root.FindProperty("x"), nullptr);
  const CAssetProperty* properties[3] = {};
  EXPECT_EQ(root.FindProperties("n", properties, 3), 2);
  EXPECT_EQ(*properties[1]->GetInts(), 2);
  // The last argument is the room in the array: two properties match but only one is returned, and
  // a room of zero or less gives 0.
  EXPECT_EQ(root.FindProperties("n", properties, 1), 1);
  EXPECT_EQ(root.FindProperties("n", properties, 0), 0);
  EXPECT_EQ(root.FindProperties("n", properties, -2), 0);
  const CAssetNode* meshes[3] = {};
  EXPECT_EQ(root.FindChildren("mesh", meshes, 3), 2);
  EXPECT_EQ(*meshes[1]->FindProperty("which")->GetInts(), 2);
  EXPECT_EQ(root.FindChild("mesh"), meshes[0]);
  EXPECT_EQ(root.FindChild("Mesh"), nullptr);
}

// The brackets of a header give its depth. A header that lacks its closing bracket, or has no
// parent open above it as with [[deep]], is dropped, and the properties after it go to the node
// open before, here the root. A bracket too many, as in [[b]]], does no harm.
TEST_F(AssetNodeTest, TheTextFormReadsHeadersAndPropertyLinesAsTheyAreShaped)
{
  // In the property lines the unknown letter q and the line without a blank are dropped. The count
  // decides how many values are taken: "y f 1 0x10 2" keeps one, and 0x10 stops at its x and gives
  // 0; "v i 3 4" is filled up with zeros. The third string has no closing quote, so the count
  // falls from 3 to 2.
  struct SCase
  {
    const char* what;
    const char* text;
    const char* expected;
  };
  // The expected trees in the text form as the writer writes them.
  const SCase cases[] = {
      {"the head alone", "@@t@", "@@t@"},
      {"the binary head alone", "@@b@", "@@t@"},
      {"floats", "@@t@pos f 3 1 2.5 -3", "@@t@pos f 3 1 2.5 -3\n"},
      {"one integer", "@@t@id i 1 7", "@@t@id i 1 7\n"},
      {"no string", "@@t@tags s 0", "@@t@tags s 0\n"},
      {"a header without its bracket", "@@t@[mesh\nid i 1 7\n", "@@t@id i 1 7\n"},
      {"two properties of a name", "@@t@id i 1 7\nid i 1 8\n", "@@t@id i 1 7\nid i 1 8\n"},
      {"a first header two deep", "@@t@[[deep]]\nid i 1 7\n[a]\n[[b]]]\nn i 0\n",
       "@@t@id i 1 7\n[a]\n\t[[b]]\n\t\tn i 0\n"},
      {"indentation, comments and letters", "@@t@\n\t  # a comment\n[a]\n  x q 1 2\n  noblank\n  y f 1 0x10 2\n",
       "@@t@[a]\n\ty f 1 0\n"},
      {"values past the end", "@@t@v i 3 4", "@@t@v i 3 4 0 0\n"},
      {"strings with escapes", "@@t@s s 3 \"a/\"b\" \"c//\" \"d", "@@t@s s 2 \"a/\"b\" \"c//\"\n"},
  };
  for (const SCase& c : cases)
  {
    const CAssetNode tree = Read(c.text);
    // The tree is judged by writing it out again, so the writer takes part in each case. No
    // version line appears, as a tree read from a file has only what the file holds.
    ASSERT_TRUE(tree.WriteFile("expected.asset", false)) << c.what;
    EXPECT_EQ(Written("expected.asset"), c.expected) << c.what;
  }

  const CAssetNode tree = Read("@@t@pos f 3 1 2.5 -3\nid i 1 7\ntags s 0\nid i 1 8\n");
  const CAssetProperty* pos = tree.FindProperty("pos");
  ASSERT_NE(pos, nullptr);
  EXPECT_EQ(pos->GetKind(), ASSET_FLOATS);
  EXPECT_EQ(std::vector<float>(pos->GetFloats(), pos->GetFloats() + 3), (std::vector<float>{1.0f, 2.5f, -3.0f}));
  EXPECT_EQ(tree.FindProperty("id")->GetKind(), ASSET_INT);
  EXPECT_EQ(*tree.FindProperty("id")->GetInts(), 7);
  EXPECT_EQ(tree.FindProperty("tags")->GetKind(), ASSET_STRING);
  // An empty list still exists as a property of the single kind, but its values are null, so
  // callers must look at the count first.
  EXPECT_EQ(tree.FindProperty("tags")->GetStrings(), nullptr);
}

TEST_F(AssetNodeTest, EveryKindReadsBackEqualInBothForms)
{
  const CAssetNode tree = EveryKind();
  EXPECT_TRUE(RoundTrip(tree, true) == tree);
  EXPECT_TRUE(RoundTrip(tree, false) == tree);
  // The text form was written last and to the same path, so this is its head.
  EXPECT_EQ(Written("models/written/tree.asset").substr(0, 4), "@@t@");

  // A value or a name that differs is seen.
  CAssetNode other = EveryKind();
  const float changed = 1.0f;
  // Adding does not replace: other now has two properties named loddist.
  other.AddFloats("loddist", 1, &changed);
  EXPECT_TRUE(other != tree);
  // Both trees hold the same version property and one empty child, so the child's name alone tells
  // them apart.
  CAssetNode renamed;
  renamed.AddChild("other");
  CAssetNode named;
  named.AddChild("object");
  EXPECT_FALSE(renamed == named);
}

TEST_F(AssetNodeTest, StringsReadBackWholeWhateverTheyHold)
{
  // In the text form "/" is the escape character, so a quote, a slash at the end and the two side
  // by side could each end a string at the wrong place. The last string holds lines that look like
  // a header and a property.
  const char* strings[] = {"say \"hi\"", "ends in /", "two\nlines", "/\"", "//\n\"/", "x\n[b]\nid i 1 7"};
  CAssetNode tree;
  tree.AddStrings("texts", 6, strings);
  // The same text with a line break once more as a single string, which is a kind of its own.
  tree.AddStrings("one", 1, &strings[2]);
  // This child is found only if the reader goes on at the right place after the strings.
  tree.AddChild("after");
  for (bool binary : {false, true})
  {
    const CAssetNode back = RoundTrip(tree, binary);
    EXPECT_TRUE(back == tree) << binary;
    EXPECT_EQ(back.FindChild("b"), nullptr) << "a string's line is not read again";
    EXPECT_EQ(back.FindProperty("id"), nullptr);
  }
}

// In a binary file the number of "[" gives the depth, and a zero byte ends the name in place of
// brackets. "[[[[lost" is four deep while only two levels are open, so it is dropped and its
// record "still" lands in b.
TEST_F(AssetNodeTest, TheBinaryFormPlacesNodesAsTheTextFormDoes)
{
  // Built by length, because a literal "\0" would convert to an empty string.
  const std::string zero(1, '\0');
  // The "!" before "[c" reads as a record whose name is 91 bytes long and whose letter, a byte of the
  // padding's values, is none: the reader passes over the "!" alone.
  const std::string bytes = "@@b@" + IntRecord("top", {1}) + "[a" + zero + "[[b" + zero + IntRecord("deep", {2, 3}) +
                            "[[[[lost" + zero + IntRecord("still", {}) + "!" + "[c" + zero +
                            IntRecord("padding", std::vector<int32_t>(30, 0));
  // Of the supposed 91-byte name, 16 bytes are "c", its zero and the start of the padding record.
  // The letter therefore falls 75 bytes into the values, which is why padding needs its 30
  // integers, 120 bytes of zeros.
  RecordingLog log;
  const CAssetNode tree = Read(bytes);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(*tree.FindProperty("top")->GetInts(), 1);
  const CAssetNode* b = tree.FindChild("a")->FindChild("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->FindProperty("deep")->GetInts()[1], 3);
  EXPECT_NE(b->FindProperty("still"), nullptr) << "a header without its parent is dropped";
  ASSERT_NE(tree.FindChild("c"), nullptr);
  EXPECT_NE(tree.FindChild("c")->FindProperty("padding"), nullptr);
}

TEST_F(AssetNodeTest, ABrokenFileGivesTheTreeReadSoFarAndOneLineNamingIt)
{
  // A whole record comes first, so that there is something the reader must keep.
  const std::string head = "@@b@" + IntRecord("good", {1});
  const std::string cut = IntRecord("cut", {1, 2, 3});
  struct SCase
  {
    const char* what;
    std::string bytes;
  };
  // The string records carry a count and then a length that includes the terminator. A length of
  // 100 has only four bytes behind it, and a length of 3 over "abc" leaves no room for the zero.
  // The huge text counts must be refused before they are used as a size, and the twenty-digit one
  // does not even fit an integer.
  const SCase cases[] = {
      {"a binary record cut short", head + cut.substr(0, cut.size() - 2)},
      {"a binary record cut in its name", head + "!\x05" + "go"},
      {"a byte that begins no record", head + "x" + IntRecord("after", {2})},
      {"a binary node name without its end", head + "[unended"},
      {"a binary string longer than the file",
       head + "!\x01s" + "s" + Word(1) + Word(100) + "abc" + std::string(1, '\0')},
      {"a binary string without its terminator", head + "!\x01s" + "s" + Word(1) + Word(3) + "abc"},
      {"a negative binary count", head + "!\x01n" + "i" + Word(-4) + IntRecord("after", {2})},
      {"a negative text count", "@@t@good i 1 1\nbad f -4 1 2\n"},
      {"a text count past the file", "@@t@good i 1 1\nbad i 2000000000 1 2\n"},
      {"a text count past the integers", "@@t@good i 1 1\nbad s 99999999999999999999 \"a\"\n"},
  };
  for (const SCase& c : cases)
  {
    RecordingLog log;
    const CAssetNode tree = Read(c.bytes);
    EXPECT_EQ(LinesNamingTheFile(log), 1u) << c.what;
    EXPECT_EQ(log.Lines().size(), 1u) << c.what;
    ASSERT_NE(tree.FindProperty("good"), nullptr) << c.what;
    // Only "good" is left: in the binary cases the reader stops at the break, so the "after"
    // records are not read although they are whole.
    EXPECT_EQ(tree.GetProperties().size(), 1u) << c.what;
    EXPECT_TRUE(tree.GetChildren().empty()) << c.what;
  }

  // The text reader goes on after the line it drops.
  RecordingLog log;
  EXPECT_NE(Read("@@t@bad f -4 1 2\ngood i 1 1\n").FindProperty("good"), nullptr);

  const CAssetNode missing(CString("gfx/missing.asset"));
  EXPECT_TRUE(missing.GetProperties().empty());
  // One line for the dropped text line above and one for the missing file, whose tree is empty and
  // lacks even the version.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_NE(log.Lines()[1].text.find("gfx/missing.asset"), std::string::npos) << log.Lines()[1].text;
}

TEST_F(AssetNodeTest, ALongLineOfFloatsReadsWhole)
{
  // About 589,000 characters in a single line, far more than a line buffer of ordinary fixed size
  // would hold.
  std::string text = "@@t@p f 100000";
  for (int i = 0; i < 100000; ++i)
    text += " " + std::to_string(i % 1000) + ".5";
  const CAssetNode tree = Read(text + "\nafter i 1 3\n");
  const CAssetProperty* p = tree.FindProperty("p");
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->GetCount(), 100000);
  // Values ending in .5 are exact in a float, so they can be compared without a tolerance; 99999 %
  // 1000 gives the 999.5 below.
  EXPECT_EQ(p->GetFloats()[0], 0.5f);
  EXPECT_EQ(p->GetFloats()[99999], 999.5f);
  // Shows that the line after the long one is read from its beginning.
  EXPECT_EQ(*tree.FindProperty("after")->GetInts(), 3);

  // The same in the binary form, through a file the writer made.
  EXPECT_TRUE(RoundTrip(tree, true) == tree);
}

TEST_F(AssetNodeTest, WritingMakesTheFoldersAndTheFormsAreLaidOutByteForByte)
{
  CAssetNode tree;
  const float f = 0.5f;
  const char* s = "x";
  CAssetNode* child = tree.AddChild("c");
  child->AddFloats("v", 1, &f);
  child->AddChild("d")->AddStrings("s", 1, &s);
  // Neither deep nor er exists yet; WriteFile has to create both.
  ASSERT_TRUE(tree.WriteFile("deep/er/text.asset", false));
  EXPECT_EQ(Written("deep/er/text.asset"), "@@t@zorasset i 2 1 0\n[c]\n\tv f 1 0.5\n\t[[d]]\n\t\ts s 1 \"x\"\n");
  ASSERT_TRUE(tree.WriteFile("deep/er/binary.asset", true));
  const std::string zero(1, '\0');
  // Binary nodes have no closing brackets or indentation, and the string "x" is stored with length
  // 2, its terminator included.
  EXPECT_EQ(Written("deep/er/binary.asset"), "@@b@" + IntRecord("zorasset", {1, 0}) + "[c" + zero + "!\x01vf" +
                                                  Word(1) + FloatWord(0.5f) + "[[d" + zero + "!\x01ss" + Word(1) +
                                                  Word(2) + "x" + zero);
}
