// The virtual file system: relative paths ("/" separated; "\" is taken as "/") looked up along a search
// path of real folders, every write going to one write folder. Look-ups fall back to a case-insensitive
// match of each path component; listings are sorted. Engine paths are Windows-1252 text; real folder
// paths handed to the system are UTF-8.
#pragma once

#include "core/array.h"
#include "core/string.h"
#include "files/filestream.h"

#include <cstdint>
#include <string>

struct PHYSFS_File;

// The folder of the per-user data folder ($XDG_DATA_HOME, or ~/.local/share) that holds the program's
// per-user folders; the program names it at its start. Empty (the start) puts them in the data folder itself.
void SetUserFolderRoot(const CString& root);
// The per-user folder: the per-user data folder + the root + the sub-folder, created with its missing
// parents when absent. False when there is no home to build it in or it cannot be created.
bool UserDocumentsFolder(const char* subFolder, std::string& utf8Path);
// The same as engine text; empty on failure.
CString UserDocumentsFolder(const char* subFolder);

class VirtualFileSystem
{
public:
  // Starts the library (programPath may be null); with a sub-folder, makes the per-user folder the write
  // folder. False when the library did not start or the write folder could not be set.
  static bool Init(const char* programPath, const char* subFolder);
  // The program's configuration: its per-user folder (userFolder under the root) is the write folder and is
  // searched first, then the current folder, then the program folder. Nothing is written outside the
  // per-user folder.
  static bool StartUp(const char* programPath, const char* userFolder);
  // Each mount goes to the front when prepend is set (the last one mounted is then searched first): the
  // program folder when asked, the folders in order, then the per-user folder of the sub-folder if given.
  static const CArray<CString>& SetSearchPath(const CString* folders, int32_t count, const char* subFolder,
                                              bool includeProgramFolder, bool prepend);
  static const CArray<CString>& GetSearchPath();
  // Mounts the folder and makes it the write folder; answers whether the latter succeeded.
  static bool SetWriteFolder(const CString& folder, bool prepend);
  static CString GetWriteFolder();
  // Forgets the search path and stops the library. Files still open are left alone.
  static bool Shutdown();

  static bool Exists(const CString& path);
  static bool Exists(const char* path);
  // The real path of the file a read of path opens (the first search-path folder holding it), for readers
  // that take disc files; empty when no folder holds it.
  static CString GetRealPath(const CString& path);
  // Creates in the write folder every folder the path names before a "/".
  static void MakeDirectories(const CString& path);
  // Names (not paths) of the sub-folders; names with a byte above 0x7F are logged and left out.
  static void EnumerateDirectories(const CString& folder, CArray<CString>& names);
  // Names of the files whose name ends in suffix (exact bytes) and holds pattern (case-sensitive); either
  // may be null. Names with a byte above 0x7F are logged and left out.
  static void EnumerateFiles(const CString& folder, CArray<CString>& names, const char* suffix = nullptr,
                             const char* pattern = nullptr);
  // Renames the file within the real folder holding it: newName replaces the last part of the full path.
  // A newName that is no safe file name (IsSafeFileName: no separator, no "..") is refused. Answers whether
  // the system renamed it.
  static bool Rename(const CString& path, const CString& newName);
  // Deletes the file from the write folder.
  static bool Delete(const CString& path);
  // Seconds since the epoch; -1 when unknown.
  static int64_t GetLastModTime(const CString& path);
  // Reads a folder path (UTF-8) from a small file, creates the folder and answers its full path; empty when
  // the file is missing, unreadable or empty.
  static CString ReadFolderFromFile(const CString& path);
  // Creates the folder and answers its full path; ends the program when its parent does not exist.
  static CString CreateFolderOrExit(const char* utf8Folder);

  // The message box of fatal errors; the platform installs its own (the default writes to standard error).
  using ErrorBox = void (*)(const char* text, const char* caption);
  static void SetErrorBox(ErrorBox box);
};

class VirtualFile : public FileStream
{
public:
  // Writing: creates the missing folders, then opens in the write folder, appending when mode holds "+",
  // else creating or emptying the file. Reading: from the first search-path folder holding the path.
  // Failure throws CFileException "Could not open file: " + path (and logs it, except for ".log" paths).
  // The wide type behaves as the text type.
  VirtualFile(const CString& path, int32_t type, bool write, const CString& mode = CString());
  VirtualFile(const VirtualFile&) = delete;
  VirtualFile& operator=(const VirtualFile&) = delete;
  ~VirtualFile() override;

  uint8_t NextChar() override;
  // Reads GetLength bytes from the current position; a short read throws CFileException.
  bool ReadAll(CByteBlob& blob) override;
  // Exactly count bytes, or CFileException.
  bool Read(void* buffer, int32_t count) override;
  void WriteString(const CString& text) override;
  void WriteLong(int32_t value) override;
  void WriteByte(uint8_t value) override;
  void WriteData(const void* buffer, int32_t count) override;
  bool IsGood() override { return !m_AtEnd; }
  bool Seek(int32_t position) override;
  void SeekToEnd() override;
  bool Rewind() override;
  bool Flush() override;
  int32_t GetLength() override;
  // Rewinds first, so the result does not depend on the position.
  uint32_t Checksum(int32_t count) override;

  // 0 turns the library's buffering off.
  void SetBufferSize(uint32_t size);

private:
  void Write(const void* data, size_t count, const char* error);
  PHYSFS_File* GetOpenHandle() const;

  PHYSFS_File* m_Handle = nullptr;
  bool m_AtEnd = false;
  uint32_t m_Generation;
};

// A thin handle on one file of the virtual file system, for readers and writers of asset files.
class VirtualFileHandle
{
public:
  enum EMode
  {
    MODE_READ = 0,
    MODE_WRITE = 1,
    MODE_APPEND = 2,
  };
  enum EOrigin
  {
    ORIGIN_START = 0,
    ORIGIN_CURRENT = 1,
    ORIGIN_END = 2,
  };

  VirtualFileHandle() = default;
  VirtualFileHandle(const VirtualFileHandle&) = delete;
  VirtualFileHandle& operator=(const VirtualFileHandle&) = delete;
  ~VirtualFileHandle() { Close(); }

  // Writing modes create the missing folders first; other modes leave the handle closed.
  bool Open(int32_t mode, const CString& path);
  void Close();
  bool IsOpen() const { return m_Handle != nullptr; }
  // The number of whole objects read.
  int64_t Read(void* buffer, uint32_t objectSize, uint32_t count);
  // 1 when the block was written, else 0.
  int32_t Write(const void* buffer, uint32_t size);
  void SeekOrigin(int32_t origin);
  int64_t Tell();

private:
  PHYSFS_File* m_Handle = nullptr;
  uint32_t m_Generation = 0;
};
