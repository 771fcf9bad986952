// The scenario bookmarks: their file, their members and their written form.
#include "history/bookmarks.h"

#include "country/country.h"
#include "log/logcategories.h"
#include "source/state/statefixtures.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Gives each test the sample countries, a log that records errors, and a program-wide bookmark
// list that is gone again afterwards.
class BookmarksTest : public StateTest
{
protected:
  // The base sets up the state first, then the countries are read; the scripts below name them by
  // tag and use the same keys for their texts, so WMA gives the text Westmarch.
  void SetUp() override
  {
    StateTest::SetUp();
    ReadSampleCountries();
  }
  void TearDown() override
  {
    // Freed before the base takes the state down, so a bookmark appended by one test is not found
    // by the next.
    DeleteBookmarkList();
    StateTest::TearDown();
  }

  // The file's bookmarks, read as the start-up reads them, from a file named "bookmarks.txt".
  CList<CBookmark> Read(const std::string& text)
  {
    // With one empty bookmark already in it, a list that was not emptied would come out one too
    // long, and the size checks below would fail.
    CList<CBookmark> list;
    // A list already filled is emptied first.
    list.Append(CBookmark());
    auto reader = MakeReader(text, false, "bookmarks.txt");
    ReadBookmarkFile(list, *reader);
    return list;
  }
  static std::vector<std::string> Tags(const CBookmark& bookmark)
  {
    std::vector<std::string> tags;
    for (const CCountryTag& tag : bookmark.GetCountries())
      tags.push_back(tag.GetTag());
    return tags;
  }
  std::vector<std::string> Errors() const { return m_Log.FirstLines(LOG_ERROR); }

  // Constructed with the fixture, before SetUp; a test that loops over cases clears it so that
  // each case sees just its own errors.
  RecordingLog m_Log;
};
} // namespace

TEST_F(BookmarksTest, TheMembersAreReadWithTheirTextsLookedUpAndTheCountriesInFileOrder)
{
  const CList<CBookmark> list = Read("first = {\n"
                                     "  country = dun\n"
                                     "  name = \"WMA\" desc = \"EGT\" icon = \"GFX_first\"\n"
                                     "  date = 1938.3.12\n"
                                     "  country = EGT country = WMA country = EGT\n"
                                     "}\n"
                                     "second = { date = 1936.1.1.0 }\n"
                                     "third = { date = 1936.1.1 }\n");
  ASSERT_EQ(list.GetSize(), 3);
  const CBookmark& first = list.GetHeadData();
  EXPECT_EQ(first.GetNameKey(), "WMA");
  EXPECT_EQ(first.GetName(), "Westmarch");
  EXPECT_EQ(first.GetDescription(), "Eastgate Union");
  EXPECT_EQ(first.GetIcon(), "GFX_first");
  EXPECT_EQ(first.GetDate(), CTorDate::FromText("1938.3.12"));
  // A lower-case tag finds its country; a tag named twice is there twice.
  EXPECT_EQ(Tags(first), (std::vector<std::string>{"DUN", "EGT", "WMA", "EGT"}));
  // Without a name there is no look-up; a fourth part 0 reads as none.
  const CBookmark& second = list.GetHead()->next->value;
  EXPECT_TRUE(second.GetName().IsEmpty());
  EXPECT_TRUE(second.GetIcon().IsEmpty());
  EXPECT_EQ(second.GetDate(), list.GetTailData().GetDate());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(BookmarksTest, FaultsInsideABlockAreLoggedAndTheReadingGoesOn)
{
  // names holds the keys of the bookmarks that survive, in file order; an empty error means that
  // the log is not checked for that case.
  struct SCase
  {
    const char* what;
    std::string text;
    std::vector<std::string> names;
    std::string error;
  };
  const SCase cases[] = {
      {"an unknown country, named before the name",
       "a = { country = XYZ name = \"WMA\" country = LKL }\nb = { name = \"EGT\" }\n", {"WMA", "EGT"},
       "Bad tag XYZ in bookmark  line: 1"},
      {"an unknown member", "a = { name = \"WMA\"\n colour = { 1 2 3 } country = LKL }\nb = { name = \"EGT\" }\n",
       {"WMA", "EGT"}, ""},
      {"a date that names no day", "a = { name = \"WMA\" }\nb = { name = \"DUN\"\n date = 1936.13.45 }\nc = { name = \"EGT\" }\n",
       {"WMA", "EGT"}, "Bad date 1936.13.45 in bookmark Dunmere file: bookmarks.txt line: 3"},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    m_Log.Clear();
    const CList<CBookmark> list = Read(c.text);
    std::vector<std::string> names;
    for (const CBookmark& bookmark : list)
      names.push_back(bookmark.GetNameKey().GetStdString());
    EXPECT_EQ(names, c.names);
    if (!c.error.empty())
    {
      ASSERT_FALSE(Errors().empty());
      EXPECT_EQ(Errors().front(), c.error);
    }
  }
  // The unknown tag leaves the bookmark its other country.
  m_Log.Clear();
  EXPECT_EQ(Tags(Read("a = { country = XYZ country = LKL }").GetHeadData()), std::vector<std::string>{"LKL"});
}

TEST_F(BookmarksTest, ASyntaxErrorEndsTheReadingAndKeepsTheBookmarksBeforeIt)
{
  struct SCase
  {
    const char* what;
    std::string text;
    std::string error;
  };
  // Each text has a good block first, and the loop expects that one alone: blocks after the error,
  // such as c, are not picked up again.
  const SCase cases[] = {
      {"a block that is a word", "a = { name = \"WMA\" }\nb = \"EGT\"\nc = { name = \"LKL\" }\n",
       "Failed to read bookmarkfile. file: bookmarks.txt line: 2"},
      // The reader stands on the token after the word, which it read to find no "=".
      {"a word without its block", "a = { name = \"WMA\" }\n\nb\nc = { name = \"LKL\" }\n",
       "Failed to read bookmarkfile. file: bookmarks.txt line: 4"},
      {"a block cut off", "a = { name = \"WMA\" }\nb = { name = \"EGT\"\n", "Failed to read bookmarkfile. file: bookmarks.txt line: 2"},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    m_Log.Clear();
    const CList<CBookmark> list = Read(c.text);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetHeadData().GetNameKey(), "WMA");
    ASSERT_FALSE(Errors().empty());
    // The closing message is the last one logged; what may have been logged before it is left
    // open.
    EXPECT_EQ(Errors().back(), c.error);
  }
}

TEST_F(BookmarksTest, AWrittenBookmarkReadsBackEqualWithoutItsIcon)
{
  // Held by value, since the list that Read returns is gone at the end of this statement.
  const CBookmark original =
      Read("a = { name = \"WMA\" desc = \"EGT\" icon = \"GFX_a\" date = 1939.9.1.6 country = LKL country = DUN }")
          .GetHeadData();
  MemoryWriter writer(false);
  writer.Writer().WriteMember(KEYWORD_BOOKMARK, original);
  // The block now carries the written keyword in place of 'a'; the reader takes either as the
  // start of a bookmark.
  const CList<CBookmark> list = Read(writer.Bytes());
  ASSERT_EQ(list.GetSize(), 1);
  const CBookmark& back = list.GetHeadData();
  EXPECT_EQ(back.GetNameKey(), original.GetNameKey());
  EXPECT_EQ(back.GetDescriptionKey(), original.GetDescriptionKey());
  EXPECT_EQ(back.GetDate(), original.GetDate());
  EXPECT_EQ(Tags(back), Tags(original));
  EXPECT_TRUE(back.GetIcon().IsEmpty());
}

TEST_F(BookmarksTest, TheProgramWideListIsMadeOnFirstUseAndFreedAtTheEnd)
{
  CList<CBookmark>& list = GetBookmarkList();
  EXPECT_TRUE(list.IsEmpty());
  list.Append(CBookmark());
  EXPECT_EQ(&GetBookmarkList(), &list);
  DeleteBookmarkList();
  // After the deletion the reference list refers to a destroyed object, so the getter is asked
  // again; it makes a fresh, empty list.
  EXPECT_TRUE(GetBookmarkList().IsEmpty());
}
