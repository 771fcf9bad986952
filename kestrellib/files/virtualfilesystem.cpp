/*
 * Finds, reads and writes files through PhysicsFS, over a search path of mounted folders and one
 * write folder. Look-ups and opens pass their path through ResolvePath, which corrects ASCII case
 * with the help of cached folder listings; calls that change folders drop that cache. VirtualFile
 * and VirtualFileHandle keep a library handle with the generation it was opened in, and Shutdown
 * raises the generation, which turns older handles dead. Init or StartUp has to come first: until
 * then look-ups find nothing and opens fail.
 */
#include "files/virtualfilesystem.h"

#include "core/byteblob.h"
#include "core/codepage.h"
#include "core/exception.h"
#include "core/log.h"
#include "files/files_local.h"
#include "files/safename.h"
#include "system/systeminterface.h"

#include <physfs.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
// The mounted folders in search order, copied from the library by RefreshSearchPath. Callers get
// it by reference, so a later refresh changes what they hold.
CArray<CString> s_SearchPath;
// Counts library restarts: a file opened before Shutdown must not close a handle the library already freed.
uint32_t s_Generation = 1;

void DefaultErrorBox(const char* text, const char* caption) { std::cerr << caption << ": " << text << std::endl; }
// Not null at any time, as SetErrorBox puts the default back for a null; CreateFolderOrExit calls
// it unchecked.
VirtualFileSystem::ErrorBox s_ErrorBox = DefaultErrorBox;

// The caller passes its own __LINE__, so the exception carries the place of the failed check and
// not of this helper.
[[noreturn]] void ThrowVfs(int line, const std::string& message)
{
  throw CFileException(line, "virtualfilesystem", message);
}

// Reading the code also clears it in the library. A read that merely stops at the end of the file
// leaves no error, so "no error" is reported as past the end of the file.
std::string LastError()
{
  const PHYSFS_ErrorCode code = PHYSFS_getLastErrorCode();
  const char* text = PHYSFS_getErrorByCode(code == PHYSFS_ERR_OK ? PHYSFS_ERR_PAST_EOF : code);
  return text != nullptr ? text : "";
}

// Before the library starts (or after it stopped) nothing may reach it: it has no allocator then.
bool IsStarted() { return PHYSFS_isInit() != 0; }


bool IsFolder(const std::string& path)
{
  PHYSFS_Stat stat;
  return PHYSFS_stat(path.c_str(), &stat) != 0 && stat.filetype == PHYSFS_FILETYPE_DIRECTORY;
}

// The cast matters where char is signed: there a byte such as 0xE4 is negative and would not
// compare as 0x80 or more.
bool HasHighByte(const char* name)
{
  for (const char* c = name; *c != '\0'; ++c)
    if (static_cast<unsigned char>(*c) >= 0x80)
      return true;
  return false;
}

// Only A to Z change. The bytes of a multi-byte UTF-8 character are all 0x80 or more, so they stay
// whole, and accented letters match only in their exact case.
std::string FoldAsciiCase(std::string_view name)
{
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

// The names of the folders that case-insensitive look-ups listed, by their case-folded form (each the first in
// byte order of the names equal but for case): a look-up that misses, as the daily one of a portrait a country
// lacks, lists its folder once instead of every time. A change of the search path, and any write, rename or
// delete through this file system, drops them all.
std::mutex s_ListingLock;
// The outer key is the resolved folder, the empty string standing for the root of the search path.
// Touch it only with s_ListingLock held.
std::unordered_map<std::string, std::unordered_map<std::string, std::string>> s_Listings;

// Takes s_ListingLock itself, and the mutex is not recursive, so it must not be called by code
// that holds the lock.
void DropListings()
{
  std::lock_guard<std::mutex> lock(s_ListingLock);
  s_Listings.clear();
}

// The name in the folder (a resolved path) equal to part but for ASCII case; empty for none.
std::string FindCaseFolded(const std::string& folder, const std::string& part)
{
  // Held for the listing and the search together: a DropListings from another thread in between
  // would leave the iterator pointing into a cleared map.
  std::lock_guard<std::mutex> lock(s_ListingLock);
  // The entry is made before the folder is listed, so a folder that cannot be listed is remembered
  // as empty and not asked for again until the next drop.
  const auto [listing, listed] = s_Listings.try_emplace(folder);
  if (listed)
    if (char** names = PHYSFS_enumerateFiles(folder.c_str()))
    {
      for (char** name = names; *name != nullptr; ++name)
      {
        // "Data" and "DATA" share the key "data". "DATA" is kept, since 'A' is the smaller byte,
        // in whatever order the library lists the two.
        std::string& first = listing->second[FoldAsciiCase(*name)];
        if (first.empty() || std::strcmp(*name, first.c_str()) < 0)
          first = *name;
      }
      PHYSFS_freeList(names);
    }
  const auto found = listing->second.find(FoldAsciiCase(part));
  return found != listing->second.end() ? found->second : std::string();
}

// The path as the library finds it: "/" separators, UTF-8, and for every component missing in the exact
// case the first name of the folder that matches it without regard to ASCII case. Components past the
// first one that matches nothing stay as given (a file about to be written).
std::string ResolvePath(const CString& path)
{
  const std::string text = ToSystemPath(path);
  // A path that exists as written needs no search, which keeps the usual case to a single query.
  if (text.empty() || !IsStarted() || PHYSFS_exists(text.c_str()) != 0)
    return text;

  // With a folder "GFX/flags" mounted, "gfx/Flags/new.tga" grows part by part: "gfx" becomes
  // "GFX", "Flags" becomes "flags", and "new.tga", which matches nothing, is added as given.
  std::string resolved;
  bool searching = true;
  size_t start = 0;
  // After the last part start is the size plus 1, which ends the loop. A trailing slash leaves
  // start equal to the size and gives one more, empty part.
  while (start <= text.size())
  {
    size_t end = text.find('/', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string part = text.substr(start, end - start);
    start = end + 1;
    // Empty parts vanish, so "/a//b" is rebuilt as "a/b".
    if (part.empty())
      continue;
    const std::string candidate = resolved.empty() ? part : resolved + "/" + part;
    if (!searching || part == "." || part == ".." || PHYSFS_exists(candidate.c_str()) != 0)
    {
      resolved = candidate;
      continue;
    }
    const std::string match = FindCaseFolded(resolved, part);
    if (match.empty())
    {
      // Nothing can be listed below a folder that does not exist, so the remaining parts are
      // joined without a search.
      searching = false;
      resolved = candidate;
    }
    else
    {
      resolved = resolved.empty() ? match : resolved + "/" + match;
    }
  }
  return resolved;
}

// Every write goes through here first: what it adds to a folder must be found by the next look-up.
void MakeFolders(const std::string& resolved)
{
  DropListings();
  // Makes the parents from the top down: for "a/b/c.txt" first "a", then "a/b". The part after the
  // last slash counts as the file name and is not made. Results are not checked, since a folder
  // that is already there is no obstacle.
  for (size_t slash = resolved.find('/'); slash != std::string::npos; slash = resolved.find('/', slash + 1))
    PHYSFS_mkdir(resolved.substr(0, slash).c_str());
}

// The library reads only from mounted folders, so the write folder is mounted as well; otherwise
// files just written could not be opened for reading. The answer tells about the write folder
// alone, not about the mount.
bool MountAndSetWriteFolder(const std::string& utf8Folder, bool prepend)
{
  PHYSFS_mount(utf8Folder.c_str(), nullptr, prepend ? 0 : 1);
  return PHYSFS_setWriteDir(utf8Folder.c_str()) != 0;
}

// Follows a change of the mounts: listings taken before it lack the names a new folder brings, so
// the cache goes together with the old copy of the path.
void RefreshSearchPath()
{
  DropListings();
  s_SearchPath.clear();
  if (char** entries = PHYSFS_getSearchPath())
  {
    for (char** entry = entries; *entry != nullptr; ++entry)
      s_SearchPath.push_back(Utf8ToCp1252(*entry));
    PHYSFS_freeList(entries);
  }
}

CString Slashed(const CString& text)
{
  CString result = text;
  result.ReplaceAll("\\", "/");
  return result;
}

// LessAsciiCaseFolded orders names equal but for case by their bytes: every machine lists alike.
void SortNames(CArray<CString>& names)
{
  std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) {
    return LessAsciiCaseFolded(a.GetStdString(), b.GetStdString());
  });
}

// A static inside a function is built at its first use, so the root can be set even while other
// globals are still being initialised.
CString& UserFolderRoot()
{
  static CString root;
  return root;
}

// The generation is needed besides IsStarted: after Shutdown and a new Init the library runs
// again, but a handle opened in generation 1 no longer belongs to it, and s_Generation is 2 by
// then.
bool IsLive(PHYSFS_File* handle, uint32_t generation)
{
  return handle != nullptr && generation == s_Generation && IsStarted();
}
} // namespace

void SetUserFolderRoot(const CString& root) { UserFolderRoot() = root; }

// Joins the base, the root set by SetUserFolderRoot and subFolder, and creates what is missing.
// With HOME "/h", no XDG_DATA_HOME, root "R" and subFolder "mods" the result is
// "/h/.local/share/R/mods". On failure utf8Path keeps its old value.
bool UserDocumentsFolder(const char* subFolder, std::string& utf8Path)
{
  std::filesystem::path base;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid and ignored.
  if (dataHome != nullptr && dataHome[0] == '/')
  {
    base = dataHome;
  }
  else
  {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0')
      return false;
    base = std::filesystem::path(home) / ".local" / "share";
  }
  std::filesystem::path folder = base;
  if (!UserFolderRoot().IsEmpty())
    folder /= ToSystemPath(UserFolderRoot());
  if (subFolder != nullptr && subFolder[0] != '\0')
    folder /= subFolder;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error))
  {
    std::filesystem::create_directories(folder, error);
    // The error of create_directories must be tested first, because is_directory overwrites the
    // same variable.
    if (error || !std::filesystem::is_directory(folder, error))
      return false;
  }
  utf8Path = folder.string();
  return true;
}

// An empty string stands for a folder that could not be found or made.
CString UserDocumentsFolder(const char* subFolder)
{
  std::string path;
  return UserDocumentsFolder(subFolder, path) ? Utf8ToCp1252(path) : CString();
}

// A null subFolder only starts the library and leaves the search path and the write folder to
// later calls, as StartUp does.
bool VirtualFileSystem::Init(const char* programPath, const char* subFolder)
{
  const bool started = PHYSFS_init(programPath) != 0;
  std::string folder;
  if (started && subFolder != nullptr && UserDocumentsFolder(subFolder, folder))
    return MountAndSetWriteFolder(folder, false);
  return started;
}

bool VirtualFileSystem::StartUp(const char* programPath, const char* userFolder)
{
  if (!Init(programPath, nullptr))
    return false;
  // Each step mounts in front of the one before, so the search order ends up as user folder,
  // current folder, program folder. A file in the user folder therefore hides one of the same name
  // in the other two; swapping the steps would change which file wins.
  SetSearchPath(nullptr, 0, nullptr, true, true);
  const CString current(".");
  SetSearchPath(&current, 1, nullptr, false, true);
  std::string folder;
  if (!UserDocumentsFolder(userFolder, folder))
    return false;
  const bool ok = MountAndSetWriteFolder(folder, true);
  // MountAndSetWriteFolder does not update s_SearchPath itself, so without this the user folder
  // would be missing from GetSearchPath.
  RefreshSearchPath();
  return ok;
}

// Adds to the mounted folders and removes none. With prepend each mount goes to the front, so the
// last one made is searched first: folders "a", "b" are searched as b, a when prepended and as a,
// b when appended.
const CArray<CString>& VirtualFileSystem::SetSearchPath(const CString* folders, int32_t count, const char* subFolder,
                                                        bool includeProgramFolder, bool prepend)
{
  if (!IsStarted())
    return s_SearchPath;
  const int append = prepend ? 0 : 1;
  if (includeProgramFolder)
    if (const char* base = PHYSFS_getBaseDir())
      PHYSFS_mount(base, nullptr, append);
  for (int32_t i = 0; folders != nullptr && i < count; ++i)
    PHYSFS_mount(ToSystemPath(folders[i]).c_str(), nullptr, append);
  std::string userFolder;
  if (subFolder != nullptr && UserDocumentsFolder(subFolder, userFolder))
    PHYSFS_mount(userFolder.c_str(), nullptr, append);
  RefreshSearchPath();
  return s_SearchPath;
}

const CArray<CString>& VirtualFileSystem::GetSearchPath() { return s_SearchPath; }

// Replaces the write folder, but the former one stays mounted and its files can still be read.
bool VirtualFileSystem::SetWriteFolder(const CString& folder, bool prepend)
{
  if (!IsStarted())
    return false;
  const bool ok = MountAndSetWriteFolder(ToSystemPath(folder), prepend);
  RefreshSearchPath();
  return ok;
}

CString VirtualFileSystem::GetWriteFolder()
{
  const char* folder = IsStarted() ? PHYSFS_getWriteDir() : nullptr;
  return folder != nullptr ? Utf8ToCp1252(folder) : CString();
}

bool VirtualFileSystem::Shutdown()
{
  DropListings();
  s_SearchPath.clear();
  // Raised even when the library was not running. Objects that outlive this call then see their
  // handle as dead and do not close what the library has already freed.
  ++s_Generation;
  return IsStarted() && PHYSFS_deinit() != 0;
}

bool VirtualFileSystem::Exists(const CString& path)
{
  if (path.IsEmpty() || !IsStarted())
    return false;
  // ResolvePath also answers for paths that match nothing, so the resolved path still has to be
  // asked for.
  return PHYSFS_exists(ResolvePath(path).c_str()) != 0;
}

bool VirtualFileSystem::Exists(const char* path) { return path != nullptr && Exists(CString(path)); }

// The library names the mounted folder that holds the file, the first in search order if several
// do. Folder "/h/mods" and "gfx/a.tga" give "/h/mods/gfx/a.tga"; a missing file gives an empty
// string.
CString VirtualFileSystem::GetRealPath(const CString& path)
{
  if (path.IsEmpty() || !IsStarted())
    return CString();
  const std::string resolved = ResolvePath(path);
  const char* realFolder = PHYSFS_exists(resolved.c_str()) != 0 ? PHYSFS_getRealDir(resolved.c_str()) : nullptr;
  if (realFolder == nullptr)
    return CString();
  return Slashed(Utf8ToCp1252(realFolder) + "/" + Utf8ToCp1252(resolved));
}

// The last part of the path is taken for a file name, as in MakeFolders: "a/b" makes "a" only.
void VirtualFileSystem::MakeDirectories(const CString& path)
{
  if (IsStarted())
    MakeFolders(ResolvePath(path));
}

// The library merges the listings of all mounted folders, so a name found in several appears once.
// The names are cleared before anything can fail, so the caller never sees old ones.
void VirtualFileSystem::EnumerateDirectories(const CString& folder, CArray<CString>& names)
{
  names.clear();
  names.reserve(1024);
  if (!IsStarted())
    return;
  const std::string resolved = ResolvePath(folder);
  char** list = PHYSFS_enumerateFiles(resolved.c_str());
  if (list == nullptr)
    return;
  for (char** name = list; *name != nullptr; ++name)
  {
    if (!IsFolder(resolved + "/" + *name))
      continue;
    if (HasHighByte(*name))
    {
      KLOG(LOG_KESTREL_ERROR) << "Invalid directoryname found: " << *name << std::endl;
      continue;
    }
    names.emplace_back(*name);
  }
  PHYSFS_freeList(list);
  SortNames(names);
}

// Suffix and pattern are compared in exact case, unlike look-ups: ".txt" does not pick "A.TXT". A
// null for either lets every name through.
void VirtualFileSystem::EnumerateFiles(const CString& folder, CArray<CString>& names, const char* suffix,
                                       const char* pattern)
{
  names.clear();
  names.reserve(1024);
  if (!IsStarted())
    return;

  const std::string resolved = ResolvePath(folder);
  char** list = PHYSFS_enumerateFiles(resolved.c_str());
  if (list == nullptr)
    return;
  const size_t suffixLength = suffix != nullptr ? std::strlen(suffix) : 0;
  for (char** entry = list; *entry != nullptr; ++entry)
  {
    const char* name = *entry;
    const size_t length = std::strlen(name);
    // The length test comes first, as a name shorter than the suffix would put the pointer before
    // its start. For "a.txt" and ".txt" the comparison begins at 5 - 4 = 1.
    if (suffix != nullptr && (length < suffixLength || std::strcmp(name + length - suffixLength, suffix) != 0))
      continue;
    if (pattern != nullptr && std::strstr(name, pattern) == nullptr)
      continue;
    if (HasHighByte(name))
    {
      KLOG(LOG_KESTREL_ERROR) << "Invalid filename found: " << name << std::endl;
      continue;
    }
    // Asked last because it queries the library, while the tests above only look at the name.
    if (IsFolder(resolved + "/" + name))
      continue;
    names.emplace_back(name);
  }
  PHYSFS_freeList(list);
  SortNames(names);
}

bool VirtualFileSystem::Rename(const CString& path, const CString& newName)
{
  // One plain name: a path, "..", or a drive in it could move the file out of its folder.
  if (!IsStarted() || !IsSafeFileName(newName))
    return false;
  const std::string resolved = ResolvePath(path);
  const char* realFolder = resolved.empty() ? nullptr : PHYSFS_getRealDir(resolved.c_str());
  if (realFolder == nullptr)
    return false;
  const CString full = Slashed(Utf8ToCp1252(realFolder) + "/" + Utf8ToCp1252(resolved));
  const std::string& text = full.GetStdString();
  // Everything up to the last slash is kept: "/h/mods/a.sav" renamed to "b.sav" becomes
  // "/h/mods/b.sav".
  const CString target = CString(text.substr(0, text.rfind('/') + 1).c_str()) + newName;
  // Comes after ResolvePath, which may itself fill the cache with the old name.
  DropListings();
  return GetSystem()->Rename(full, target) == 0;
}

// The library deletes only inside the write folder, while ResolvePath looks along the whole search
// path, so a file found only in another mounted folder stays and the answer is false.
bool VirtualFileSystem::Delete(const CString& path)
{
  if (path.IsEmpty() || !IsStarted())
    return false;
  const std::string resolved = ResolvePath(path);
  // Dropped after resolving, since the look-up may have listed the folder anew with the name that
  // is about to go.
  DropListings();
  return PHYSFS_delete(resolved.c_str()) != 0;
}

// -1 stands for a missing file, and is also what the library reports for a time it does not know.
int64_t VirtualFileSystem::GetLastModTime(const CString& path)
{
  PHYSFS_Stat stat;
  if (path.IsEmpty() || !IsStarted() || PHYSFS_stat(ResolvePath(path).c_str(), &stat) == 0)
    return -1;
  return stat.modtime;
}

CString VirtualFileSystem::ReadFolderFromFile(const CString& path)
{
  if (path.IsEmpty() || !Exists(path))
    return CString();
  std::string text;
  try
  {
    VirtualFile file(path, FileStream::TYPE_BINARY, false);
    // The size counts a closing zero, so at most 511 bytes are read and the zero-filled block
    // always ends as a C string: 20 bytes give 21 and read 20, 600 bytes give 512 and read 511.
    const int32_t size = std::min<int32_t>(file.GetLength() + 1, 512);
    char block[512] = {};
    if (size > 1)
      file.Read(block, size - 1);
    text = block;
  }
  catch (const CFileException&)
  {
    return CString();
  }
  // Readers take LF and CR LF alike, so a CR is trimmed too.
  const char* blanks = "\n\r\t ";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos)
    return CString();
  // For "\t/data\r\n" first is 1 and the last kept character is at 5, so 5 - 1 + 1 = 5 characters
  // remain: "/data".
  text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
  return CreateFolderOrExit(text.c_str());
}

CString VirtualFileSystem::CreateFolderOrExit(const char* utf8Folder)
{
  std::error_code error;
  DropListings();
  // Creates one level only, and a folder that is already there is no error. A missing parent gives
  // the error tested below, which ends the program.
  std::filesystem::create_directory(utf8Folder, error);
  if (error == std::errc::no_such_file_or_directory)
  {
    const CString folder = Utf8ToCp1252(utf8Folder);
    const std::string text = "Could not create or read directory: " + folder.GetString();
    KLOG(LOG_KESTREL_ERROR) << text << std::endl;
    s_ErrorBox(text.c_str(), "Could not create or read directory");
    // The program cannot go on without its folder: a failure, not a normal end.
    std::exit(1);
  }
  std::error_code ignored;
  const std::filesystem::path full = std::filesystem::absolute(utf8Folder, ignored);
  return Utf8ToCp1252(full.string());
}

void VirtualFileSystem::SetErrorBox(ErrorBox box) { s_ErrorBox = box != nullptr ? box : DefaultErrorBox; }

VirtualFile::VirtualFile(const CString& path, int32_t type, bool write, const CString& mode)
    : FileStream(type, write, path), m_Generation(s_Generation)
{
  const std::string resolved = ResolvePath(path);
  // A path containing ".log" still throws when it cannot be opened, but no log entry is made for
  // it.
  const bool logged = path.Find(".log") < 0;
  if (write)
  {
    if (IsStarted())
    {
      MakeFolders(resolved);
      // A "+" in the mode keeps the contents and writes at the end; without it an existing file is
      // emptied.
      m_Handle = mode.Find('+') >= 0 ? PHYSFS_openAppend(resolved.c_str()) : PHYSFS_openWrite(resolved.c_str());
    }
    if (m_Handle == nullptr)
    {
      const std::string error = IsStarted() ? LastError() : PHYSFS_getErrorByCode(PHYSFS_ERR_NOT_INITIALIZED);
      const std::string message = "Could not open file: " + path.GetString() + ", error: " + error;
      if (logged)
        KLOG(LOG_KESTREL_ERROR) << message << std::endl;
      ThrowVfs(__LINE__, message);
    }
  }
  else
  {
    m_Handle = resolved.empty() || !IsStarted() ? nullptr : PHYSFS_openRead(resolved.c_str());
    if (m_Handle == nullptr)
    {
      const std::string message = "Could not open file: " + path.GetString();
      if (logged)
        KLOG(LOG_KESTREL_ERROR) << message << std::endl;
      ThrowVfs(__LINE__, message);
    }
  }
}

VirtualFile::~VirtualFile()
{
  if (PHYSFS_File* handle = GetOpenHandle())
    PHYSFS_close(handle);
}

// The other methods take the handle from here, so after a Shutdown they fail or answer 0 and do
// not reach into a library that has stopped.
PHYSFS_File* VirtualFile::GetOpenHandle() const { return IsLive(m_Handle, m_Generation) ? m_Handle : nullptr; }

uint8_t VirtualFile::NextChar()
{
  if (StepLine())
    return m_Current;
  uint8_t byte = 0;
  PHYSFS_File* handle = GetOpenHandle();
  if (handle != nullptr && PHYSFS_readBytes(handle, &byte, 1) == 1)
  {
    m_Current = byte;
  }
  else
  {
    // Set only by a read that gets nothing: the last byte is still returned normally, and the call
    // after it marks the end. 0xFF alone cannot tell, since a file may contain that byte.
    m_AtEnd = true;
    m_Current = 0xFF;
  }
  return m_Current;
}

// Reads the full length from the current position, so the file has to stand at its start: in a
// 10-byte file at position 3 only 7 bytes arrive and it throws. An empty file gives an empty blob.
bool VirtualFile::ReadAll(CByteBlob& blob)
{
  const int32_t length = GetLength();
  blob.Resize(static_cast<uint32_t>(length));
  if (length > 0 && PHYSFS_readBytes(GetOpenHandle(), blob.GetData(), static_cast<PHYSFS_uint64>(length)) != length)
    ThrowVfs(__LINE__, "Could not read the whole file: " + m_Name.GetString());
  return true;
}

// Delivers all bytes or throws, so a true answer means a full buffer. A count of 0 succeeds
// without looking at the handle.
bool VirtualFile::Read(void* buffer, int32_t count)
{
  if (count == 0)
    return true;
  PHYSFS_File* handle = GetOpenHandle();
  if (count < 0 || handle == nullptr)
    ThrowVfs(__LINE__, "Could not read file: " + m_Name.GetString());
  PHYSFS_getLastErrorCode(); // forget an older error
  if (PHYSFS_readBytes(handle, buffer, static_cast<PHYSFS_uint64>(count)) != count)
    ThrowVfs(__LINE__, LastError());
  return true;
}

void VirtualFile::Write(const void* data, size_t count, const char* error)
{
  if (count == 0)
    return;
  PHYSFS_File* handle = GetOpenHandle();
  // The library returns a smaller count, or -1, on failure, so a partial write throws as well.
  if (handle == nullptr || PHYSFS_writeBytes(handle, data, count) != static_cast<PHYSFS_sint64>(count))
    ThrowVfs(__LINE__, error);
}

void VirtualFile::WriteString(const CString& text)
{
  const std::string bytes = TranslateLineEnds(text);
  Write(bytes.data(), bytes.size(), "Error while writing string");
}

void VirtualFile::WriteLong(int32_t value)
{
  uint8_t bytes[4];
  StoreLittleEndian(bytes, value);
  Write(bytes, 4, "Error while writing long");
}

void VirtualFile::WriteByte(uint8_t value) { Write(&value, 1, "Error while writing byte"); }

void VirtualFile::WriteData(const void* buffer, int32_t count)
{
  if (count < 0)
    ThrowVfs(__LINE__, "Error while writing data");
  Write(buffer, static_cast<size_t>(count), "Error while writing data");
}

bool VirtualFile::Seek(int32_t position)
{
  PHYSFS_File* handle = GetOpenHandle();
  // A negative position is refused before the cast, which would turn -1 into a huge unsigned
  // offset.
  return handle != nullptr && position >= 0 && PHYSFS_seek(handle, static_cast<PHYSFS_uint64>(position)) != 0;
}

void VirtualFile::SeekToEnd()
{
  if (PHYSFS_File* handle = GetOpenHandle())
    PHYSFS_seek(handle, static_cast<PHYSFS_uint64>(GetLength()));
}

bool VirtualFile::Rewind()
{
  PHYSFS_File* handle = GetOpenHandle();
  if (handle == nullptr)
    return false;
  // Without this the end noticed by an earlier NextChar would still be reported after going back.
  m_AtEnd = false;
  return PHYSFS_seek(handle, 0) != 0;
}

bool VirtualFile::Flush()
{
  PHYSFS_File* handle = GetOpenHandle();
  return handle != nullptr && PHYSFS_flush(handle) != 0;
}

int32_t VirtualFile::GetLength()
{
  PHYSFS_File* handle = GetOpenHandle();
  if (handle == nullptr)
    return 0;
  const PHYSFS_sint64 length = PHYSFS_fileLength(handle);
  // The library answers -1 for a length it cannot determine, which becomes 0 here.
  return length > 0 ? static_cast<int32_t>(length) : 0;
}

// Moves the position: it starts at byte 0 whatever was read before, and stays behind the last byte
// summed. A count beyond the end sums just what the file has.
uint32_t VirtualFile::Checksum(int32_t count)
{
  PHYSFS_File* handle = GetOpenHandle();
  if (handle == nullptr)
    return 0;
  if (count == -1)
    count = GetLength();
  Rewind();
  constexpr int32_t BLOCK = 262144;
  std::vector<uint8_t> block(static_cast<size_t>(std::clamp(count, 0, BLOCK)));
  CFileChecksum sums;
  int32_t total = 0;
  while (PHYSFS_eof(handle) == 0 && total < count)
  {
    // 300,000 bytes are read as 262,144 and then 37,856. The block is never smaller than want, as
    // it was sized by the same limit.
    const int32_t want = std::min(count - total, BLOCK);
    const PHYSFS_sint64 got = PHYSFS_readBytes(handle, block.data(), static_cast<PHYSFS_uint64>(want));
    if (got <= 0)
      break;
    sums.Add(block.data(), static_cast<size_t>(got));
    total += static_cast<int32_t>(got);
  }
  return sums.GetValue();
}

void VirtualFile::SetBufferSize(uint32_t size)
{
  if (PHYSFS_File* handle = GetOpenHandle())
    PHYSFS_setBuffer(handle, size);
}

// Closes what was open before, even if the new open then fails. An unknown mode leaves the handle
// null and answers false.
bool VirtualFileHandle::Open(int32_t mode, const CString& path)
{
  Close();
  const std::string resolved = ResolvePath(path);
  if (resolved.empty() || !IsStarted())
    return false;
  switch (mode)
  {
  case MODE_READ:
    m_Handle = PHYSFS_openRead(resolved.c_str());
    break;
  case MODE_WRITE:
    MakeFolders(resolved);
    m_Handle = PHYSFS_openWrite(resolved.c_str());
    break;
  case MODE_APPEND:
    MakeFolders(resolved);
    m_Handle = PHYSFS_openAppend(resolved.c_str());
    break;
  default:
    break;
  }
  m_Generation = s_Generation;
  return m_Handle != nullptr;
}

void VirtualFileHandle::Close()
{
  if (IsLive(m_Handle, m_Generation))
    PHYSFS_close(m_Handle);
  // Cleared even when the handle was dead, so a second Close does nothing.
  m_Handle = nullptr;
}

// Counts whole objects as fread does: 10 bytes read with an objectSize of 4 answer 2. The zero
// test above the division is needed for it, and the product is formed in 64 bits so that two large
// 32-bit values do not overflow.
int64_t VirtualFileHandle::Read(void* buffer, uint32_t objectSize, uint32_t count)
{
  if (!IsLive(m_Handle, m_Generation) || objectSize == 0)
    return 0;
  const PHYSFS_sint64 got =
      PHYSFS_readBytes(m_Handle, buffer, static_cast<PHYSFS_uint64>(objectSize) * static_cast<PHYSFS_uint64>(count));
  return got > 0 ? got / objectSize : 0;
}

// Answers 1 for a complete write and 0 otherwise, not a number of bytes.
int32_t VirtualFileHandle::Write(const void* buffer, uint32_t size)
{
  if (!IsLive(m_Handle, m_Generation))
    return 0;
  return PHYSFS_writeBytes(m_Handle, buffer, size) == static_cast<PHYSFS_sint64>(size) ? 1 : 0;
}

// An origin other than start or end leaves the position alone. An unknown length of -1 is raised
// to 0, as the cast to unsigned would make it a huge offset.
void VirtualFileHandle::SeekOrigin(int32_t origin)
{
  if (!IsLive(m_Handle, m_Generation))
    return;
  if (origin == ORIGIN_START)
    PHYSFS_seek(m_Handle, 0);
  else if (origin == ORIGIN_END)
    PHYSFS_seek(m_Handle, static_cast<PHYSFS_uint64>(std::max<PHYSFS_sint64>(PHYSFS_fileLength(m_Handle), 0)));
}

// -1 marks a closed or dead handle, since 0 is a valid position.
int64_t VirtualFileHandle::Tell() { return IsLive(m_Handle, m_Generation) ? PHYSFS_tell(m_Handle) : -1; }
