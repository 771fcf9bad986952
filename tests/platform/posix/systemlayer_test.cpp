/*
 * Drives SystemLayer against the real kernel and file system. The fixture gives a test its own
 * empty folder and a layer on the monotonic counter. Files are mostly set up and looked at through
 * std::filesystem and streams, not through the layer, so its answers are held against a second
 * source. Tests of threads and locks use a std::thread as the other side and join it before
 * reading what it saw. The processor speed test swaps in a counter that steps by itself, so its
 * wait needs no real second.
 */
#include "core/criticalsection.h"
#include "posix/monotoniccounter.h"
#include "posix/systemlayer.h"
#include "system/clock.h"
#include "system/keyboard.h"
#include "system/highperformanceclock.h"
#include "system/mouse.h"
#include "system/systeminformation.h"
#include "system/thread.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace
{
std::vector<std::string> Names(const CList<CString>& list)
{
  std::vector<std::string> names;
  for (const CString& name : list)
    names.push_back(name.GetStdString());
  return names;
}

class SystemLayerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The process id and the test name keep runs side by side, and the tests of one run, out of
    // each other's files.
    m_Root = fs::temp_directory_path() /
             ("kestrel_systemlayer_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an ended process with the same id goes first: the listing tests compare
    // whole listings and need an empty start.
    fs::remove_all(m_Root);
    fs::create_directories(m_Root);
  }
  void TearDown() override { fs::remove_all(m_Root); }

  // The path of a name under the test folder, as the engine passes it.
  CString At(const std::string& name) const { return CString((m_Root / name).string()); }

  void Write(const std::string& name, const std::string& text) const
  {
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the layer looks at it.
    std::ofstream(m_Root / name, std::ios::binary) << text;
  }

  // A file that cannot be opened reads as empty, so compare with text that is not empty where the
  // file has to exist.
  std::string Read(const std::string& name) const
  {
    std::ifstream in(m_Root / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Sets the write time back instead of sleeping between writes, so the order by time does not
  // hang on the clock's resolution.
  void Age(const std::string& name, int secondsAgo) const
  {
    fs::last_write_time(m_Root / name, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
  }

  fs::path m_Root;
  SystemLayer m_System{GetMonotonicCounter(), nullptr, nullptr};
};
} // namespace

TEST_F(SystemLayerTest, FileExistsForFilesAndFolders)
{
  Write("a.txt", "x");
  EXPECT_TRUE(m_System.FileExists(At("a.txt")));
  EXPECT_TRUE(m_System.FileExists(CString(m_Root.string())));
  EXPECT_FALSE(m_System.FileExists(At("missing")));
  EXPECT_TRUE(m_System.FileExists(At("a.txt").GetCharPtr()));
}

TEST_F(SystemLayerTest, RenameNeverReplacesAnExistingFile)
{
  Write("old.vak", "old");
  Write("new.vak", "new");
  // The POSIX rename call replaces an existing target without complaint, so passing it straight
  // through would fail here; both files must keep their text.
  EXPECT_NE(m_System.Rename(At("new.vak"), At("old.vak")), 0);
  EXPECT_EQ(Read("old.vak"), "old");
  EXPECT_EQ(Read("new.vak"), "new");

  EXPECT_EQ(m_System.Rename(At("new.vak"), At("newer.vak")), 0);
  EXPECT_FALSE(fs::exists(m_Root / "new.vak"));
  EXPECT_EQ(Read("newer.vak"), "new");
  EXPECT_NE(m_System.Rename(At("gone.vak"), At("x.vak")), 0);
}

TEST_F(SystemLayerTest, CopyReplacesTheTargetAndLeavesItOnFailure)
{
  // The source is much longer than the target, so a copy cut short would show in the comparison.
  Write("source", std::string(200000, 's'));
  Write("target", "target");
  EXPECT_TRUE(m_System.CopyFile(At("source"), At("target")));
  EXPECT_EQ(Read("target"), std::string(200000, 's'));

  EXPECT_FALSE(m_System.CopyFile(At("missing"), At("target")));
  EXPECT_FALSE(m_System.CopyFile(At(""), At("target"))); // a folder is no file to copy
  EXPECT_EQ(Read("target"), std::string(200000, 's'));
  // The two entries are source and target: neither failed copy may leave a partial or temporary
  // file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_Root), fs::directory_iterator()), 2); // no leftovers
}

TEST_F(SystemLayerTest, DeleteAndClearAttributes)
{
  Write("file", "x");
  chmod((m_Root / "file").c_str(), 0444);
  EXPECT_TRUE(m_System.ClearAttributes(At("file")));
  struct stat status{};
  stat((m_Root / "file").c_str(), &status);
  // The owner's write bit is read instead of trying a write, since root may write whatever the
  // mode says.
  EXPECT_NE(status.st_mode & S_IWUSR, 0u);
  EXPECT_FALSE(m_System.ClearAttributes(At("missing")));

  EXPECT_TRUE(m_System.DeleteFile(At("file")));
  EXPECT_FALSE(m_System.DeleteFile(At("file")));
  fs::create_directory(m_Root / "folder");
  EXPECT_FALSE(m_System.DeleteFile(At("folder"))); // only files
}

TEST_F(SystemLayerTest, MakeDirectoriesCreatesTheFoldersBeforeTheLastSlash)
{
  // What follows the last slash counts as a file name and is not made. A path that ends in a
  // slash, as e1//e2/ below, has all its parts made, and the doubled slash counts as one.
  m_System.MakeDirectories(At("d1/d2/name"));
  EXPECT_TRUE(fs::is_directory(m_Root / "d1"));
  EXPECT_TRUE(fs::is_directory(m_Root / "d1/d2"));
  EXPECT_FALSE(fs::exists(m_Root / "d1/d2/name"));

  m_System.MakeDirectories(At("e1//e2/"));
  EXPECT_TRUE(fs::is_directory(m_Root / "e1/e2"));
  m_System.MakeDirectories(At("d1/d2/again")); // existing folders are no error
  EXPECT_TRUE(fs::is_directory(m_Root / "d1/d2"));
}

TEST_F(SystemLayerTest, ListingsAreSortedAndLeaveOutTheDotEntries)
{
  for (const char* folder : {"b", "A", "c"})
    fs::create_directory(m_Root / folder);
  for (const char* file : {"Zeta.txt", "alpha.txt", "Beta.TXT", "beta.txt"})
    Write(file, "x");
  EXPECT_EQ(Names(m_System.ListDirectories(At(""))), (std::vector<std::string>{"A", "b", "c"}));
  // The order ignores case: by bytes, Beta.TXT and Zeta.txt would both come before alpha.txt. The
  // two betas are equal that way, and the one with the capital comes first.
  EXPECT_EQ(Names(m_System.ListFiles(At(""), "", false)),
            (std::vector<std::string>{"alpha.txt", "Beta.TXT", "beta.txt", "Zeta.txt"}));
  // The suffix, unlike the order, is matched with its case, so Beta.TXT drops out.
  EXPECT_EQ(Names(m_System.ListFiles(At(""), ".txt", false)),
            (std::vector<std::string>{"alpha.txt", "beta.txt", "Zeta.txt"}));
  EXPECT_TRUE(m_System.ListDirectories(At("missing")).IsEmpty());
  EXPECT_TRUE(m_System.ListFiles(At("missing"), "", true).IsEmpty());
}

TEST_F(SystemLayerTest, SavesOldestFirstAndSuffixMatching)
{
  Write("autosave.vak", "");
  Write("oldautosave.vak", "");
  Write("olderautosave.vak", "");
  // A name that is nothing but the suffix still matches, and its leading dot does not hide it;
  // "vak" without the dot does not match.
  Write(".vak", "");
  Write("vak", "");
  Write("notes.txt", "");
  Age("olderautosave.vak", 300);
  Age("oldautosave.vak", 200);
  Age("autosave.vak", 100);
  Age(".vak", 400);
  // By age this is 400, 300, 200 and 100 seconds, the reverse of the order in which the first
  // three were written.
  EXPECT_EQ(Names(m_System.ListFiles(At(""), ".vak", true)),
            (std::vector<std::string>{".vak", "olderautosave.vak", "oldautosave.vak", "autosave.vak"}));
  // Equal times go by name, whichever was written first.
  Write("b.vak", "");
  Write("a.vak", "");
  Age("b.vak", 50);
  // The time is copied from b.vak, because a second Age call would read the clock again and give a
  // slightly different time.
  fs::last_write_time(m_Root / "a.vak", fs::last_write_time(m_Root / "b.vak"));
  EXPECT_EQ(Names(m_System.ListFiles(At(""), ".vak", true)),
            (std::vector<std::string>{".vak", "olderautosave.vak", "oldautosave.vak", "autosave.vak", "a.vak", "b.vak"}));
}

TEST_F(SystemLayerTest, ListFilesExceptLeavesOutTheNamesGiven)
{
  Write("a.vak", "");
  Write("b.vak", "");
  Write("c.txt", "");
  CList<CString> except;
  except.Append("a.vak");
  // A name to leave out that is not in the folder is no error.
  except.Append("missing.vak");
  EXPECT_EQ(Names(m_System.ListFilesExcept(At(""), except, ".vak")), std::vector<std::string>{"b.vak"});
}

TEST_F(SystemLayerTest, FileNamesCrossTheEdgeAsUtf8)
{
  Write("caf\xC3\xA9.txt", "x"); // UTF-8 on disk
  // Inside the engine a name is Windows-1252, one byte per character: the two bytes C3 A9 on disk
  // become E9.
  EXPECT_EQ(Names(m_System.ListFiles(At(""), "", false)), std::vector<std::string>{"caf\xE9.txt"});
  EXPECT_TRUE(m_System.FileExists(At("caf\xE9.txt")));
  // Byte 80 tells Windows-1252 from Latin-1: it is the euro sign, E2 82 AC in UTF-8, where Latin-1
  // would give C2 80.
  EXPECT_TRUE(m_System.CopyFile(At("caf\xE9.txt"), At("\x80.txt")));
  EXPECT_TRUE(fs::exists(m_Root / "\xE2\x82\xAC.txt"));
}

TEST_F(SystemLayerTest, ThreadValuesAreKeptPerThread)
{
  EXPECT_EQ(m_System.GetThreadValue("key"), "");
  m_System.SetThreadValue("key", "one");
  m_System.SetThreadValue("key", "two");
  m_System.SetThreadValue("other", "three");
  std::string seen;
  std::thread worker([&] {
    // The main thread has set this key already, so an empty answer shows the worker has values of
    // its own; what it sets next must not reach the main thread either.
    seen = m_System.GetThreadValue("key").GetStdString();
    m_System.SetThreadValue("key", "worker");
  });
  worker.join();
  EXPECT_EQ(seen, "");
  EXPECT_EQ(m_System.GetThreadValue("key"), "two");
  EXPECT_EQ(m_System.GetThreadValue("other"), "three");
}

TEST_F(SystemLayerTest, NamedLocksShareOneSectionAndTheSystemLockExists)
{
  EXPECT_TRUE(HasNamedMutex("KESTREL_SYSTEM_MUTEX"));
  NamedMutex* first = m_System.CreateNamedMutex("lexer");
  NamedMutex* second = m_System.CreateNamedMutex("lexer");
  first->Lock();
  // Starts as true so that only a refused TryLock can turn it. Another thread has to try, since a
  // lock its owner may enter again would tell nothing.
  bool taken = true;
  std::thread other([&] { taken = second->TryLock(); });
  other.join();
  EXPECT_FALSE(taken);
  first->Unlock();
  delete first;
  delete second;
  // With both objects deleted the name is gone too.
  EXPECT_FALSE(HasNamedMutex("lexer"));
}

TEST_F(SystemLayerTest, FactoriesAndProgramPath)
{
  CClock* clock = m_System.CreateClock();
  clock->Start();
  EXPECT_GE(clock->GetTime(), 0.0);
  EXPECT_TRUE(clock->IsRunning());
  delete clock;

  CKeyboard* keyboard = m_System.CreateKeyboard();
  EXPECT_NE(dynamic_cast<CWindowsKeyboard*>(keyboard), nullptr);
  delete keyboard;
  SetMouseMode(1); // the raw-input mouse is not built: the window mouse serves
  CMouse* mouse = m_System.CreateMouse(nullptr, true);
  EXPECT_NE(dynamic_cast<CWindowsMouse*>(mouse), nullptr);
  // The mode is set by a free function and not on the layer, so it is put to 0 before other tests
  // run.
  SetMouseMode(0);
  delete mouse;
  CThread* thread = m_System.CreateThreadObject();
  EXPECT_FALSE(thread->IsRunning());
  delete thread;

  const std::string path = m_System.GetExecutablePath().GetStdString();
  // The expected name is that of this test program: renaming the program means changing it here.
  EXPECT_EQ(path.substr(path.find_last_of('/') + 1), "test_platform_posix");
}

TEST_F(SystemLayerTest, SystemInformationComesFromTheKernel)
{
  SSystemInformation information;
  // Stops the test on failure, as the fields below mean something only after a successful call.
  ASSERT_TRUE(m_System.GetSystemInformation(information));
  EXPECT_GT(information.totalMemory, 16u << 20);
  EXPECT_GE(information.processorCount, 1u);
  EXPECT_TRUE(information.hasOperatingSystem);
  EXPECT_EQ(information.operatingSystem, CString("Linux"));
  EXPECT_FALSE(information.operatingSystemRelease.IsEmpty());
#if defined(__x86_64__)
  EXPECT_EQ(information.architecture, SSystemInformation::ARCHITECTURE_X64);
#endif
}

namespace
{
// Each reading is a quarter of a second after the one before.
class SteppingCounter : public PerformanceCounter
{
public:
  bool QueryFrequency(int64_t* frequency) override
  {
    *frequency = 1000;
    return true;
  }
  // Steps before it answers: the first reading is 250, the sixth 1500.
  bool QueryCounter(int64_t* count) override
  {
    *count = m_Now += 250;
    ++m_Readings;
    return true;
  }
  int m_Readings = 0;

private:
  int64_t m_Now = 0;
};
} // namespace

TEST(SystemLayerCpuSpeed, WaitsOneSecondOfTheCounter)
{
  SteppingCounter counter;
  SystemLayer system(&counter, nullptr, nullptr);
  const uint32_t speed = system.MeasureCpuSpeed();
#if defined(__x86_64__) || defined(__i386__)
  // At 1000 counts a second the start is 250; the fifth reading, 1250, is exactly one second later
  // and not yet past it, the sixth, 1500, is.
  EXPECT_EQ(counter.m_Readings, 6); // the start, then until the counter is past one second
  EXPECT_LT(speed, 100000u);
#else
  EXPECT_EQ(speed, 0u);
#endif
}

TEST_F(SystemLayerTest, AffinityAndMemoryOfTheProcess)
{
  SystemLayer layer(GetMonotonicCounter(), nullptr, nullptr);
  const uint32_t mask = layer.GetProcessAffinityMask();
  ASSERT_NE(mask, 0u);
  EXPECT_GT(layer.GetMemoryInUse(), 0u);
  // Pinning a thread of its own to one processor of the set leaves this thread as it is.
  const uint32_t lowest = mask & (~mask + 1);
  bool pinned = false;
  uint32_t seen = 0;
  std::thread worker([&] {
    // The mask's lowest set bit alone, which the process surely may use: 12 (1100) gives 4 (0100).
    pinned = layer.SetThreadAffinityMask(lowest);
    cpu_set_t set;
    CPU_ZERO(&set);
    // Asks the threads library, not the layer, which processors the worker has now; 32 are looked
    // at, as many as the mask has bits.
    pthread_getaffinity_np(pthread_self(), sizeof(set), &set);
    for (int processor = 0; processor < 32; ++processor)
      if (CPU_ISSET(processor, &set))
        seen |= 1u << processor;
  });
  worker.join();
  EXPECT_TRUE(pinned);
  EXPECT_EQ(seen, lowest);
  EXPECT_EQ(layer.GetProcessAffinityMask(), mask);
  // An empty set leaves a thread nowhere to run and is refused.
  EXPECT_FALSE(layer.SetThreadAffinityMask(0));
}
