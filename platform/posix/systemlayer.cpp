/*
 * Gives the engine its operating-system services on Linux: files and folders, threads and named
 * locks, clocks and input devices, per-thread values and facts about the machine. Paths come in as
 * Windows-1252 and are turned into UTF-8 for the system calls; names read back go the other way.
 * The folder listings share ReadFolder, which fixes their order. The constructor sets up the mutex
 * registry before it makes the system lock that guards the per-thread values, and the destructor
 * deletes that lock before the registry.
 */
#include "posix/systemlayer.h"

#include "core/criticalsection.h"
#include "core/log.h"
#include "core/codepage.h"
#include "posix/thread.h"
#include "system/highperformanceclock.h"
#include "system/keyboard.h"
#include "system/keyevent.h"
#include "system/mouse.h"
#include "system/systeminformation.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/types.h>
#include <sys/utsname.h>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// The values one thread has set, found by the thread's id. SetThreadValue makes the entry on first
// use, and it stays until the layer is destroyed.
struct SystemLayer::SThreadValues
{
  std::thread::id thread;
  CList<std::pair<CString, CString>> pairs;
};

namespace
{
std::string OsPath(const CString& path) { return Cp1252ToUtf8(path.GetStdString()); }

struct SEntry
{
  CString name;
  bool folder;
  int64_t modified; // nanoseconds since the epoch
};

// Every entry but "." and "..", in listing order. False when the folder cannot be read.
bool ReadFolder(const CString& folder, std::vector<SEntry>& entries)
{
  const std::string osFolder = OsPath(folder);
  DIR* dir = opendir(osFolder.c_str());
  if (dir == nullptr)
    return false;
  while (const dirent* entry = readdir(dir))
  {
    const std::string name = entry->d_name;
    if (name == "." || name == "..")
      continue;
    struct stat status{};
    // stat follows links, so a link to a folder is listed as a folder.
    if (stat((osFolder + "/" + name).c_str(), &status) != 0)
      continue; // a dangling link or an entry gone since
    entries.push_back({CString(Utf8ToCp1252(name)), S_ISDIR(status.st_mode),
                       static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec});
  }
  closedir(dir);
  // The order of a listing decides load order and so ids: it must not depend on the file system.
  std::sort(entries.begin(), entries.end(), [](const SEntry& a, const SEntry& b) {
    const std::string& x = a.name.GetStdString();
    const std::string& y = b.name.GetStdString();
    if (LessAsciiCaseFolded(x, y))
      return true;
    if (LessAsciiCaseFolded(y, x))
      return false;
    // Names that differ only in case are ordered by their bytes, "Map" before "map", so the result
    // does not hang on the order readdir gave.
    return x < y;
  });
  return true;
}

bool EndsWith(const CString& name, const CString& suffix)
{
  const std::string& n = name.GetStdString();
  const std::string& s = suffix.GetStdString();
  // The size test must come first, as the subtraction would wrap for a name shorter than the
  // suffix. The match is case-sensitive.
  return n.size() >= s.size() && n.compare(n.size() - s.size(), s.size(), s) == 0;
}

bool WriteAll(int fd, const char* data, size_t size)
{
  // write may take only part of the data, so the loop goes on from where it stopped until nothing
  // is left.
  while (size > 0)
  {
    const ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}
} // namespace

// The three interfaces are kept as plain pointers and not deleted by the destructor: they must
// outlive the layer's use of them.
SystemLayer::SystemLayer(PerformanceCounter* counter, KeyStateInterface* keyState, CursorInterface* cursors)
    : m_Counter(counter), m_KeyState(keyState), m_Cursors(cursors)
{
  // Key events' held-key tests read the same state as the keyboard this layer makes.
  SetKeyEventKeyState(keyState);
  CreateNamedMutexRegistry();
  m_SystemLock = CreateNamedMutex("KESTREL_SYSTEM_MUTEX");
}

SystemLayer::~SystemLayer()
{
  // Another key state may have been set since; only this layer's own is taken out.
  if (GetKeyEventKeyState() == m_KeyState)
    SetKeyEventKeyState(nullptr);
  delete m_SystemLock;
  DestroyNamedMutexRegistry();
  for (SThreadValues* values : m_ThreadValues)
    delete values;
  m_ThreadValues.RemoveAll();
}

CClock* SystemLayer::CreateClock() { return new CHighPerformanceClock(m_Counter); }

CKeyboard* SystemLayer::CreateKeyboard() { return new CWindowsKeyboard(m_KeyState); }

CMouse* SystemLayer::CreateMouse(void* window, bool fullScreen)
{
  if (GetMouseMode() == 1)
    KLOG(LOG_KERNEL_RELEASE) << "Raw mouse input is not available; using the window's mouse." << std::endl;
  return new CWindowsMouse(window, fullScreen, m_Cursors);
}

bool SystemLayer::DeleteFile(const CString& path) { return unlink(OsPath(path).c_str()) == 0; }

bool SystemLayer::FileExists(const CString& path) { return FileExists(path.GetCharPtr()); }

bool SystemLayer::FileExists(const char* path)
{
  struct stat status{};
  return stat(Cp1252ToUtf8(path).c_str(), &status) == 0;
}

int32_t SystemLayer::Rename(const CString& from, const CString& to)
{
  const std::string source = OsPath(from);
  const std::string target = OsPath(to);
  // The flag makes the test for an existing target and the rename one step, so no file created in
  // between is overwritten.
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  // These two errors mean that the flag is not supported. Anything else, such as EEXIST for a
  // target that exists, is a real failure.
  if (errno != EINVAL && errno != ENOSYS)
    return -1;
  // A file system without the no-replace rename: test first.
  struct stat status{};
  // lstat does not follow links, so a dangling link at the target also counts as existing.
  if (lstat(target.c_str(), &status) == 0)
    return -1;
  return rename(source.c_str(), target.c_str()) == 0 ? 0 : -1;
}

bool SystemLayer::CopyFile(const CString& existing, const CString& target)
{
  const std::string source = OsPath(existing);
  const std::string destination = OsPath(target);
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0)
    return false;
  struct stat status{};
  // Opening a folder for reading succeeds, so folders and other special files are turned away
  // here.
  if (fstat(in, &status) != 0 || !S_ISREG(status.st_mode))
  {
    close(in);
    return false;
  }
  // Copy beside the target, then put it in place in one step.
  std::string temporary = destination + ".copyXXXXXX";
  // mkstemp writes the real name over the Xs, so temporary names the new file from here on. It
  // lies in the target's folder, which keeps the later rename within one file system.
  const int out = mkstemp(temporary.data());
  if (out < 0)
  {
    close(in);
    return false;
  }
  bool good = true;
  char buffer[64 * 1024];
  for (;;)
  {
    const ssize_t got = read(in, buffer, sizeof(buffer));
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      good = false;
    if (got <= 0 || !WriteAll(out, buffer, static_cast<size_t>(got)))
    {
      // Only a read of 0 bytes, the end of the file, is a good end: a failed write arrives with
      // got above 0, a failed read with -1.
      good = good && got == 0;
      break;
    }
  }
  // mkstemp makes the file readable and writable by its owner alone, so the source's permissions
  // are copied over.
  good = fchmod(out, status.st_mode & 07777) == 0 && good;
  // close stands left of the && so that it runs after an earlier failure too; an error it reports
  // also spoils the copy.
  good = close(out) == 0 && good;
  close(in);
  if (good && rename(temporary.c_str(), destination.c_str()) == 0)
    return true;
  unlink(temporary.c_str());
  return false;
}

bool SystemLayer::ClearAttributes(const CString& path)
{
  const std::string osPath = OsPath(path);
  struct stat status{};
  if (stat(osPath.c_str(), &status) != 0)
    return false;
  // Adds the owner's read and write bits and keeps the rest: 0444 becomes 0644.
  return chmod(osPath.c_str(), (status.st_mode & 07777) | S_IRUSR | S_IWUSR) == 0;
}

void SystemLayer::MakeDirectories(const CString& path)
{
  const std::string& text = path.GetStdString();
  // Makes the folders in front of each slash: "a/b/c.txt" makes "a" and "a/b". The part after the
  // last slash is not made, so a path that names a folder must end in one. Starting at 1 skips the
  // root's slash.
  for (size_t i = 1; i < text.size(); ++i)
    if (text[i] == '/' && text[i - 1] != '/')
      mkdir(Cp1252ToUtf8(text.substr(0, i)).c_str(), 0777); // an existing folder is no error here
}

CThread* SystemLayer::CreateThreadObject() { return new CWindowsThread; }

NamedMutex* SystemLayer::CreateNamedMutex(const CString& name) { return new ProcessNamedMutex(name.GetStdString()); }

CList<CString> SystemLayer::ListDirectories(const CString& folder)
{
  CList<CString> list;
  std::vector<SEntry> entries;
  if (ReadFolder(folder, entries))
    for (const SEntry& entry : entries)
      if (entry.folder)
        list.Append(entry.name);
  return list;
}

CList<CString> SystemLayer::ListFiles(const CString& folder, const CString& suffix, bool oldestFirst)
{
  CList<CString> list;
  std::vector<SEntry> entries;
  // A folder that cannot be read gives an empty list, just like one without matches.
  if (!ReadFolder(folder, entries))
    return list;
  // Points into entries, which must not change from here on.
  std::vector<const SEntry*> matching;
  for (const SEntry& entry : entries)
    if (!entry.folder && EndsWith(entry.name, suffix))
      matching.push_back(&entry);
  if (oldestFirst)
  {
    // The whole time, oldest first; equal times keep the listing's order, by name, so the save menu lists the
    // same folder the same way on every start.
    std::stable_sort(matching.begin(), matching.end(),
                     [](const SEntry* a, const SEntry* b) { return a->modified < b->modified; });
  }
  for (const SEntry* entry : matching)
    list.Append(entry->name);
  return list;
}

CList<CString> SystemLayer::ListFilesExcept(const CString& folder, const CList<CString>& except, const CString& suffix)
{
  CList<CString> list;
  std::vector<SEntry> entries;
  if (ReadFolder(folder, entries))
    for (const SEntry& entry : entries)
      if (!entry.folder && EndsWith(entry.name, suffix) && !except.Contains(entry.name))
        list.Append(entry.name);
  return list;
}

CString SystemLayer::GetExecutablePath()
{
  std::string buffer(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink cuts a long path without an error, so a full buffer is taken as a cut path and gives
  // an empty result.
  if (length <= 0 || static_cast<size_t>(length) >= buffer.size())
    return {};
  buffer.resize(static_cast<size_t>(length));
  return CString(Utf8ToCp1252(buffer));
}

CString SystemLayer::GetThreadValue(const CString& key)
{
  m_SystemLock->Lock();
  CString value;
  // A thread sees only the values it set itself; a key it has not set gives an empty string.
  const std::thread::id self = std::this_thread::get_id();
  for (SThreadValues* values : m_ThreadValues)
  {
    if (values->thread != self)
      continue;
    for (const auto& pair : values->pairs)
    {
      if (pair.first == key)
      {
        value = pair.second;
        break;
      }
    }
    break;
  }
  m_SystemLock->Unlock();
  return value;
}

void SystemLayer::SetThreadValue(const CString& key, const CString& value)
{
  m_SystemLock->Lock();
  const std::thread::id self = std::this_thread::get_id();
  SThreadValues* mine = nullptr;
  for (SThreadValues* values : m_ThreadValues)
    if (values->thread == self)
      mine = values;
  if (mine == nullptr)
  {
    mine = new SThreadValues{self, {}};
    m_ThreadValues.Append(mine);
  }
  std::pair<CString, CString>* pair = nullptr;
  for (auto& candidate : mine->pairs)
    if (candidate.first == key)
      pair = &candidate;
  // A new key is first added with an empty value, so that new and known keys are both written by
  // the same assignment.
  if (pair == nullptr)
    pair = &mine->pairs.Append({key, CString()})->value;
  pair->second = value;
  m_SystemLock->Unlock();
}

bool SystemLayer::GetSystemInformation(SSystemInformation& information)
{
  struct sysinfo memory{};
  // totalram counts units of mem_unit bytes; widening it before the product avoids an overflow
  // where long has 32 bits.
  if (sysinfo(&memory) == 0)
    information.totalMemory = static_cast<uint64_t>(memory.totalram) * memory.mem_unit;
  const long processors = sysconf(_SC_NPROCESSORS_ONLN);
  information.processorCount = processors > 0 ? static_cast<uint32_t>(processors) : 0;
  struct utsname system{};
  // Memory and processors are filled in by now, so the result is still true; hasOperatingSystem is
  // not set on this path.
  if (uname(&system) != 0)
    return true;
  const std::string machine = system.machine;
  // The second test takes "i386" to "i686". A machine that fits none of the three leaves the
  // architecture as the caller had it.
  if (machine == "x86_64")
    information.architecture = SSystemInformation::ARCHITECTURE_X64;
  else if (machine.size() == 4 && machine[0] == 'i' && machine.compare(2, 2, "86") == 0)
    information.architecture = SSystemInformation::ARCHITECTURE_X86;
  else if (machine == "ia64")
    information.architecture = SSystemInformation::ARCHITECTURE_ITANIUM;
  information.hasOperatingSystem = true;
  information.operatingSystem = CString(Utf8ToCp1252(system.sysname));
  information.operatingSystemRelease = CString(Utf8ToCp1252(system.release));
  // The version begins "#<build number>".
  const char* version = system.version;
  if (*version == '#')
    ++version;
  // strtoul stops at the first character that is no digit: "#45 SMP" gives 45, and a version
  // without a number gives 0.
  information.build = static_cast<uint32_t>(std::strtoul(version, nullptr, 10));
  return true;
}

uint32_t SystemLayer::MeasureCpuSpeed()
{
#if defined(__x86_64__) || defined(__i386__)
  int64_t frequency = 0;
  int64_t now = 0;
  if (!m_Counter->QueryFrequency(&frequency) || frequency <= 0 || !m_Counter->QueryCounter(&now))
    return 0;
  // The frequency is the counter's ticks in a second, so the loop below keeps the calling thread
  // busy for about one second.
  const int64_t end = now + frequency;
  const uint64_t start = __rdtsc();
  while (now <= end)
  {
    if (!m_Counter->QueryCounter(&now))
      return 0;
  }
  // Time stamp ticks in that second over a million give MHz: 3000000000 ticks give 3000.
  return static_cast<uint32_t>((__rdtsc() - start) / 1000000u);
#else
  return 0;
#endif
}

uint32_t SystemLayer::GetProcessAffinityMask()
{
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) != 0)
    return 0;
  uint32_t mask = 0;
  // Bit n stands for processor n, so processors 0, 1 and 3 give 11. Processors from 32 up have no
  // bit and are left out.
  for (int processor = 0; processor < 32; ++processor)
    if (CPU_ISSET(processor, &set))
      mask |= 1u << processor;
  return mask;
}

bool SystemLayer::SetThreadAffinityMask(uint32_t mask)
{
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int processor = 0; processor < 32; ++processor)
    if ((mask & (1u << processor)) != 0)
      CPU_SET(processor, &set);
  // An empty mask is refused before the system is asked. The call binds the calling thread only.
  return mask != 0 && pthread_setaffinity_np(pthread_self(), sizeof(set), &set) == 0;
}

uint64_t SystemLayer::GetMemoryInUse()
{
  // The second number of statm: the pages resident in memory.
  FILE* statm = fopen("/proc/self/statm", "r");
  if (statm == nullptr)
    return 0;
  unsigned long long size = 0;
  unsigned long long resident = 0;
  const bool read = fscanf(statm, "%llu %llu", &size, &resident) == 2;
  fclose(statm);
  const long page = sysconf(_SC_PAGESIZE);
  // statm counts pages, so 1000 resident pages of 4096 bytes give 4096000; a failed read gives 0.
  return read && page > 0 ? static_cast<uint64_t>(resident) * static_cast<uint64_t>(page) : 0;
}
