/*
 * Tests the holder of the current music device, the stepping through a song list that devices
 * share, and CFileList itself. RecordingMusic stands in for real output: it appends each file it
 * is asked to play to a vector, and the tests compare the order. The play state and the current
 * list are reached through static calls on CMusic and do not belong to one device, so a test must
 * leave them reset for the next.
 */
#include "audio/music.h"

#include "core/byteblob.h"
#include "core/exception.h"
#include "files/discfile.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Records what it is asked to play; the list steps are the shared ones of CMusic.
class RecordingMusic : public CNullMusic
{
public:
  // Both pointers stay with the test. The destructor writes through deleted, so a test that passes
  // a flag must replace the device before that flag goes out of scope.
  explicit RecordingMusic(std::vector<std::string>* played, bool* deleted = nullptr)
      : m_Played(played), m_Deleted(deleted)
  {
  }
  ~RecordingMusic() override
  {
    if (m_Deleted != nullptr)
      *m_Deleted = true;
  }
  // Does not touch the play state, so a test that needs a running device has to call SetState.
  bool Play(CString file) override
  {
    m_Played->push_back(file.GetString());
    return true;
  }
  // True tells the caller that the current file has ended. Polling does not reset it.
  bool PollEvents() override { return m_Ended; }
  void PlayNext() override { PlayNextInList(); }
  void PlayFirst() override { PlayFirstInList(); }
  void SetState(int32_t state) { PlayState() = state; }

  bool m_Ended = false;

private:
  std::vector<std::string>* m_Played;
  bool* m_Deleted;
};

// The folder brings its own slash, because joining adds none.
CFileList ThreeSongs()
{
  CFileList list;
  list.SetFolder("music/");
  list.AddFile("a.ogg");
  list.AddFile("b.ogg");
  list.AddFile("c.ogg");
  return list;
}

class MusicTest : public ::testing::Test
{
protected:
  void SetUp() override { ClearMusicDevice(); }
  void TearDown() override
  {
    ClearMusicDevice();
    // With the device cleared, this reaches the null device and empties the shared list through
    // it. Otherwise the songs would carry over into the next test.
    GetMusicDevice()->SetFileList(CFileList());
  }
};
} // namespace

TEST_F(MusicTest, HolderAnswersANullDeviceUntilOneIsInstalled)
{
  CMusic* null = GetMusicDevice();
  ASSERT_NE(dynamic_cast<CNullMusic*>(null), nullptr);
  // Asking again must return the same null device, not a new one.
  EXPECT_EQ(GetMusicDevice(), null);
  EXPECT_EQ(null->GetVolume(), -10000);
  EXPECT_EQ(null->GetBalance(), 0);
  EXPECT_FALSE(null->Play("music/a.ogg"));
  EXPECT_FALSE(null->Start());
  EXPECT_FALSE(null->Stop());
  EXPECT_FALSE(null->TogglePause());
  EXPECT_FALSE(null->SetVolume(-100));
  EXPECT_FALSE(null->SetVolumeFraction(0.5f));
  EXPECT_FALSE(null->SetBalance(100));
  EXPECT_FALSE(null->PollEvents());
  EXPECT_FALSE(null->IsPlaying());
  null->PlayNext();
  null->PlayFirst();
  EXPECT_EQ(CMusic::GetPlayState(), CMusic::STATE_STOPPED);

  std::vector<std::string> played;
  bool deleted = false;
  auto* device = new RecordingMusic(&played, &deleted);
  SetMusicDevice(device);
  // Installing the device that is already installed must not delete it, or the holder would keep a
  // dangling pointer.
  SetMusicDevice(device);
  EXPECT_FALSE(deleted);
  EXPECT_EQ(GetMusicDevice(), device);
  // The holder owns its device, so replacing it deletes the old one.
  SetMusicDevice(new CNullMusic);
  EXPECT_TRUE(deleted);
}

TEST_F(MusicTest, PlayNextWalksTheListRoundAndPlayFirstKeepsThePosition)
{
  std::vector<std::string> played;
  auto* device = new RecordingMusic(&played);
  SetMusicDevice(device);
  device->PlayNext();
  // With an empty list PlayNext asks for nothing, not even an empty name.
  EXPECT_TRUE(played.empty());

  device->SetFileList(ThreeSongs());
  // PlayNext steps first and plays afterwards. From position 0 the four calls play b, c, a, b and
  // end at 1; PlayFirst then plays a without moving the position.
  for (int i = 0; i < 4; ++i)
    device->PlayNext();
  device->PlayFirst();
  EXPECT_EQ(CMusic::GetFileList().GetPosition(), 1);
  // A new list starts at position 0 again, so the next song is its second.
  device->SetFileList(ThreeSongs());
  device->PlayNext();
  const std::vector<std::string> expected = {"music/b.ogg", "music/c.ogg", "music/a.ogg", "music/b.ogg",
                                             "music/a.ogg", "music/b.ogg"};
  EXPECT_EQ(played, expected);
}

TEST_F(MusicTest, PlayNextWhenDoneWaitsForTheEndOrAStop)
{
  std::vector<std::string> played;
  auto* device = new RecordingMusic(&played);
  SetMusicDevice(device);
  device->SetFileList(ThreeSongs());
  // Stopped: plays.
  device->PlayNextWhenDone();
  EXPECT_EQ(played.size(), 1u);
  // Running: only once the file has ended.
  device->SetState(CMusic::STATE_RUNNING);
  device->PlayNextWhenDone();
  EXPECT_EQ(played.size(), 1u);
  // Both conditions count: a running device moves on only when PollEvents answers true, and the
  // step goes from b to c.
  device->m_Ended = true;
  device->PlayNextWhenDone();
  EXPECT_EQ(played, (std::vector<std::string>{"music/b.ogg", "music/c.ogg"}));
  // A new device starts stopped.
  SetMusicDevice(new CNullMusic);
  EXPECT_EQ(CMusic::GetPlayState(), CMusic::STATE_STOPPED);
}

TEST(FileListTest, NamesJoinFolderAndFileAsTheyAre)
{
  CFileList list = ThreeSongs();
  EXPECT_FALSE(list.IsEmpty());
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetFileName(0), CString("music/a.ogg"));
  EXPECT_EQ(list.GetFileName(3), CString());
  EXPECT_EQ(list.GetFileName(-1), CString());
  // The names are joined when asked for, so changing the folder also changes files added earlier.
  list.SetFolder("music");
  EXPECT_EQ(list.GetFileName(2), CString("musicc.ogg"));
  EXPECT_TRUE(CFileList().IsEmpty());
}

TEST(FileListTest, ReadsAFolderAndItsFilesInOrder)
{
  RecordingLog log;
  CFileList list;
  // The first file stands before the folder and still gets it. The second b.ogg is kept, as
  // duplicates are allowed.
  list.ReadFile(*MakeReader("file = \"b.ogg\"\ndir = \"music/\"\nfile = \"a.ogg\"\n"
                            "volume = { 1 }\nfile = \"b.ogg\"\n"));
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetFileName(0), CString("music/b.ogg"));
  EXPECT_EQ(list.GetFileName(1), CString("music/a.ogg"));
  EXPECT_EQ(list.GetFileName(2), CString("music/b.ogg"));
  // The unknown member is skipped whole and reported once.
  const std::vector<std::string> reports = log.Texts(LOG_KESTREL_ERROR);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Unexpected token: volume, near line: 4"), std::string::npos) << reports[0];

  // A list inside a block ends at its own brace.
  CFileList inner;
  auto reader = MakeReader("list = { dir = \"m/\" file = \"x.ogg\" } file = \"outside.ogg\"");
  // Moves onto the name "list", so that ReadObject takes up the block that follows it.
  reader->NextToken();
  reader->ReadObject(inner);
  EXPECT_EQ(inner.GetCount(), 1);
  EXPECT_EQ(inner.GetFileName(0), CString("m/x.ogg"));
}

TEST(FileListTest, PositionsWrapAndCopiesStartAtZero)
{
  CFileList list = ThreeSongs();
  EXPECT_EQ(list.GetPosition(), 0);
  EXPECT_EQ(list.NextPosition(), 1);
  EXPECT_EQ(list.NextPosition(), 2);
  EXPECT_EQ(list.NextPosition(), 0);
  // Moves the source to position 1, so that the 0 in both copies proves a reset and not a copied
  // value.
  list.NextPosition();
  const CFileList copy(list);
  EXPECT_EQ(copy.GetPosition(), 0);
  EXPECT_EQ(copy.GetCount(), 3);
  EXPECT_EQ(copy.GetFolder(), CString("music/"));
  CFileList assigned;
  assigned = list;
  EXPECT_EQ(assigned.GetPosition(), 0);
  EXPECT_EQ(assigned.GetFileName(1), CString("music/b.ogg"));
}

TEST(FileListTest, GetFileOpensFromDiscOrThrowsOutsideTheList)
{
  // The process id keeps test runs at the same time out of each other's folder.
  const fs::path folder = fs::path(testing::TempDir()) / ("filelist_test_" + std::to_string(getpid()));
  fs::create_directories(folder);
  {
    // The inner block closes the stream, so the four bytes are on disc before the length is read.
    std::ofstream out(folder / "song.wav", std::ios::binary);
    out << "RIFF";
  }
  CFileList list;
  list.SetFolder(CString(folder.string() + "/"));
  list.AddFile("song.wav");
  std::unique_ptr<DiscFile> file = list.GetFile(0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetLength(), 4);
  // Closes the file before its folder is removed.
  file.reset();
  // Written out by hand because the message is checked too; EXPECT_THROW looks at the type alone.
  try
  {
    list.GetFile(1);
    FAIL() << "no exception";
  }
  catch (const CFileException& e)
  {
    EXPECT_EQ(e.GetDescription(), "Failed to read musicfile 1");
  }
  EXPECT_THROW(list.GetFile(-1), CFileException);
  fs::remove_all(folder);
}
