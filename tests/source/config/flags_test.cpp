/*
 * Checks a set of named flags: setting, clearing and finding them by names compared without regard
 * to letter case, and writing and reading the set as a script block. SetFlag and ClearFlag return
 * the entry itself, and the tests compare these pointers to tell a reused entry from a new one. A
 * cleared flag keeps its entry but is left out of the written text, so the tests use Written to
 * see which flags are set and how their names are spelled.
 */
#include "config/flags.h"

#include "script/keywords.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// The lines of the set's block, without indentation or line ends: "name=yes;" each.
std::string Written(const CFlags& flags, bool binary = false) { return WrittenMembers(flags, binary); }

// Reads into the set it is given, in text or binary form. The reader has to outlive the call, so
// it is held in a local.
void Read(CFlags& flags, const std::string& text, bool binary = false)
{
  auto reader = MakeReader(text, binary);
  flags.ReadFile(*reader);
}

TEST(FlagsTest, NamesMatchInAnyLetterCaseAndKeepTheCaseTheyWereFirstGiven)
{
  CFlags flags;
  EXPECT_FALSE(flags.IsFlagSet("war_started"));
  EXPECT_EQ(flags.ClearFlag("war_started"), nullptr) << "clearing makes no entry";
  EXPECT_FALSE(flags.IsFlagSet("war_started"));
  EXPECT_EQ(Written(flags), "");

  CFlag* flag = flags.SetFlag("War_Started");
  ASSERT_NE(flag, nullptr);
  EXPECT_TRUE(flags.IsFlagSet("war_started"));
  EXPECT_TRUE(flags.IsFlagSet("WAR_STARTED"));
  EXPECT_EQ(flags.SetFlag("WAR_STARTED"), flag) << "the same entry";
  EXPECT_EQ(Written(flags), "War_Started=yes;");

  // Clearing returns the same entry and does not remove it, in contrast to the null for a name
  // that was never set.
  EXPECT_EQ(flags.ClearFlag("war_STARTED"), flag);
  EXPECT_FALSE(flags.IsFlagSet("War_Started"));
  EXPECT_EQ(Written(flags), "") << "a cleared entry is not written";
  EXPECT_FALSE(flags.HasSetFlags());
  EXPECT_EQ(flags.SetFlag(""), nullptr) << "an empty name is not stored";

  flags.Clear();
  EXPECT_EQ(flags.ClearFlag("war_started"), nullptr) << "Clear removes the entries";
}

// Enough names to make the set's table grow several times: each is found in any letter case and stays the entry it
// was, and no near name (a prefix, a longer name, one letter changed, an accented letter in the other case) is.
TEST(FlagsTest, EveryNameOfAGrowingSetIsFoundInAnyCaseAndNoNearOne)
{
  CFlags flags;
  std::vector<std::string> names;
  std::vector<CFlag*> entries;
  for (int32_t n = 0; n < 40; ++n)
  {
    // Gives Flag_0_Warz, flag_7z, Flag_14z, flag_21_Warz and so on. Every name ends in z, so a
    // name cut by its last letter, such as flag_7, is never another name of the set.
    names.push_back((n % 2 == 0 ? "Flag_" : "flag_") + std::to_string(n * 7) + (n % 3 == 0 ? "_Warz" : "z"));
    entries.push_back(flags.SetFlag(names.back().c_str()));
    ASSERT_NE(entries.back(), nullptr);
  }
  flags.SetFlag("caf\xC9");
  // Folds a to z by hand, so the result does not depend on the locale and bytes such as \xC9 stay
  // as they are.
  const auto upper = [](std::string text)
  {
    for (char& c : text)
      c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return text;
  };
  for (size_t n = 0; n < names.size(); ++n)
  {
    const std::string& name = names[n];
    EXPECT_TRUE(flags.IsFlagSet(upper(name).c_str())) << name;
    // Setting a name again must return the pointer noted when it was first set, so entries may not
    // move while the table grows.
    EXPECT_EQ(flags.SetFlag(upper(name).c_str()), entries[n]) << name;
    EXPECT_FALSE(flags.IsFlagSet(name.substr(0, name.size() - 1).c_str())) << name;
    EXPECT_FALSE(flags.IsFlagSet((name + "z").c_str())) << name;
    std::string changed = name;
    // Makes "Fkag_0_Warz" of "Flag_0_Warz": the same length and one letter off, which a comparison
    // by length or first letter would miss.
    changed[1] = 'k';
    EXPECT_FALSE(flags.IsFlagSet(changed.c_str())) << name;
  }
  EXPECT_TRUE(flags.IsFlagSet("CAF\xC9"));
  EXPECT_FALSE(flags.IsFlagSet("caf\xE9")) << "only A to Z fold";
  EXPECT_EQ(flags.ClearFlag("FLAG_0_WARZ"), entries[0]);
  EXPECT_FALSE(flags.IsFlagSet("flag_0_warz"));
  EXPECT_TRUE(flags.IsFlagSet("flag_7z"));

  flags.Clear();
  for (const std::string& name : names)
    EXPECT_FALSE(flags.IsFlagSet(name.c_str())) << name;
  flags.SetFlag("flag_7z");
  EXPECT_TRUE(flags.IsFlagSet("FLAG_7Z")) << "a set cleared takes names again";
  EXPECT_FALSE(flags.IsFlagSet("flag_14z"));
}

TEST(FlagsTest, WrittenInTheOrderOfTheFoldedNames)
{
  CFlags flags;
  for (const char* name : {"b", "ab", "a", "a2", "B2", "Ab1", "c", "a1"})
    flags.SetFlag(name);
  // Sorted as a, a1, a2, ab, ab1, b, b2, c, but written in the case given. By raw bytes Ab1 and B2
  // would come first, as capitals sort before small letters.
  EXPECT_EQ(Written(flags), "a=yes;a1=yes;a2=yes;ab=yes;Ab1=yes;b=yes;B2=yes;c=yes;");
}

TEST(FlagsTest, ReadingSetsExactlyTheFlagsGivenYes)
{
  RecordingLog log({LOG_KESTREL_ERROR});
  CFlags flags;
  // "third = 1" is not yes, so it makes an entry that is not set. "Second = yes" follows "second =
  // no", sets the flag and gives the entry its spelling, where SetFlag would keep the first one.
  Read(flags, "first = yes\nsecond = no\nthird = 1\nFIRST_b = YES\nSecond = yes\nfirst = no\n}");
  EXPECT_FALSE(flags.IsFlagSet("first")) << "a later line of the same name wins";
  EXPECT_TRUE(flags.IsFlagSet("second"));
  EXPECT_FALSE(flags.IsFlagSet("third"));
  EXPECT_TRUE(flags.IsFlagSet("first_b"));
  EXPECT_EQ(flags.ClearFlag("third")->GetName(), CString("third")) << "an entry that is not set";
  EXPECT_EQ(Written(flags), "FIRST_b=yes;Second=yes;") << "the later line's name";
  EXPECT_TRUE(log.Lines().empty());
}

TEST(FlagsTest, ASetWrittenAndReadBackGivesTheSameBytesInBothForms)
{
  for (const bool binary : {false, true})
  {
    CFlags flags;
    for (const char* name : {"Beta", "alpha", "gamma_ray", "Alpha2"})
      flags.SetFlag(name);
    // A cleared entry goes in too, to show that it does not come back after the round trip.
    flags.ClearFlag("gamma_ray");
    MemoryWriter out(binary);
    out.Writer().WriteMember(KEYWORD_FLAGS, flags);
    CFlags copy;
    auto reader = MakeReader(out.Bytes(), binary);
    // Steps onto the member's key, which WriteMember put before the block; ReadObject then reads
    // the block itself.
    reader->NextToken();
    reader->ReadObject(copy);
    EXPECT_EQ(Written(copy, binary), Written(flags, binary)) << binary;
    EXPECT_TRUE(copy.IsFlagSet("ALPHA2")) << binary;
    EXPECT_FALSE(copy.IsFlagSet("gamma_ray")) << binary;
  }
}
} // namespace
