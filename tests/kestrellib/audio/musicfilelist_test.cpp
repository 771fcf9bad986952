// The music file list: read from its keys, stepped through its tracks and back to the first, and its track
// paths joined exactly as the folder and names stand.
#include "audio/musicfilelist.h"

#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MusicFileListTest, TracksStepInListOrderAndWrapAfterTheLast)
{
  CMusicFileList list;
  list.ReadFile(*MakeReader(R"(dir = "music/old" dir = "music" file = "a.ogg" file = "b.ogg" file = "c.ogg")"));
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetTrackPath(0), CString("musica.ogg")) << "no separator is added";
  EXPECT_EQ(list.GetTrackPath(2), CString("musicc.ogg"));
  for (int32_t index : {-1, 3})
    EXPECT_TRUE(list.GetTrackPath(index).IsEmpty()) << index;

  std::vector<int32_t> steps;
  for (int i = 0; i < 4; ++i)
    steps.push_back(list.NextIndex());
  EXPECT_EQ(steps, (std::vector<int32_t>{1, 2, 0, 1}));
  list.SetLastIndex();
  EXPECT_EQ(list.GetIndex(), 2);
  EXPECT_EQ(list.NextIndex(), 0);

  list.NextIndex();
  const CMusicFileList copy(list);
  EXPECT_EQ(copy.GetIndex(), 0) << "a copy starts at the first track";
  EXPECT_EQ(copy.GetTrackPath(1), CString("musicb.ogg"));
  CMusicFileList replaced;
  replaced.NextIndex();
  replaced = list;
  EXPECT_EQ(replaced.GetIndex(), 0);
  EXPECT_EQ(replaced.GetCount(), 3);
}

TEST(MusicFileListTest, AnEmptyListStaysAtItsStart)
{
  CMusicFileList list;
  EXPECT_EQ(list.NextIndex(), 0);
  list.SetLastIndex();
  EXPECT_EQ(list.GetIndex(), -1);
  EXPECT_EQ(list.NextIndex(), 0);
  EXPECT_TRUE(list.GetTrackPath(0).IsEmpty());
}
