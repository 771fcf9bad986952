/*
 * Sums file checksums into a version record's data number and stores or prints that record. The
 * virtual file system walks and the single-file calls log each file before adding it, while the
 * disc pattern walk keeps a private total and writes no log. All of them end in Add, which builds
 * on whatever m_Data already holds, so a fresh total needs the number set to zero first. Sums wrap
 * at 32 bits, so the order in which files are listed changes the log but not the result.
 */
#include "script/version.h"

#include "core/array.h"
#include "core/list.h"
#include "files/virtualfilesystem.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "system/systeminterface.h"

#include <cstdlib>
#include <memory>

namespace
{
bool IsSkippedName(const CString& name) { return name == "." || name == ".." || name == ".svn"; }

std::unique_ptr<ScriptWriter> OpenChecksumLog()
{
  return std::make_unique<ScriptWriter>(new VirtualFile(CHECKSUM_LOG, FileStream::TYPE_TEXT, true, "+"), true);
}

// A line longer than a quoted value may be is cut, so the file still shows in the log.
void WriteChecksumLine(ScriptWriter& writer, const CString& path, int32_t checksum)
{
  const CString line = path + ": " + CString(checksum);
  writer.Write(line.GetLength() > ScriptWriter::MAX_QUOTED_TEXT ? line.Mid(0, ScriptWriter::MAX_QUOTED_TEXT) : line);
}

// Folds only the ASCII letters A to Z, independent of locale; every other byte compares as it is.
char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The file search's wildcards: "*" any run of characters, "?" one; letter case does not matter, and "*.*"
// finds every name, dotted or not.
bool MatchesWildcard(const char* pattern, const char* name)
{
  // Applies only when these three characters are the whole remaining pattern at the start of a
  // call; "a*.*" still needs a dot in the name.
  if (pattern[0] == '*' && pattern[1] == '.' && pattern[2] == '*' && pattern[3] == '\0')
    return true;
  for (; *pattern != '\0'; ++pattern, ++name)
  {
    if (*pattern == '*')
    {
      // Tries the rest of the pattern at each tail of the name, starting with the full tail so
      // that the star can stand for nothing. For "a*c" and "abc" it tries "c" against "bc", which
      // fails, then against "c", which matches.
      for (const char* rest = name;; ++rest)
      {
        if (MatchesWildcard(pattern + 1, rest))
          return true;
        // The empty tail has been tried by now, so a trailing star matches before this gives up.
        if (*rest == '\0')
          return false;
      }
    }
    if (*name == '\0' || (*pattern != '?' && FoldCase(*pattern) != FoldCase(*name)))
      return false;
  }
  // The pattern is used up; a name with characters left over is longer than the pattern allows.
  return *name == '\0';
}
} // namespace

int32_t FileChecksum(const CString& path)
{
  if (path.IsEmpty() || !VirtualFileSystem::Exists(path))
    return 0;
  VirtualFile file(path, FileStream::TYPE_BINARY, false);
  return static_cast<int32_t>(file.Checksum(-1));
}

CVersion::CVersion(const CString& name) : m_Name(name) {}

bool CVersion::operator==(const CVersion& other) const
{
  return m_Executable == other.m_Executable && m_Data == other.m_Data && m_Name == other.m_Name;
}

CString CVersion::ToString() const
{
  // Added as unsigned so that a large sum wraps instead of overflowing a signed integer.
  const int32_t sum = static_cast<int32_t>(static_cast<uint32_t>(m_Data) + static_cast<uint32_t>(m_Executable));
  CString text = m_Name + " (";
  for (int k = 0; k < 4; ++k)
  {
    // Each letter takes the sum shifted by four more bits, modulo 26. A sum of 100 gives 22, 6, 0
    // and 0, hence "WGAA". A negative sum gives a negative remainder, which abs brings back into
    // the range of letters.
    const int32_t remainder = (sum >> (4 * k)) % 26;
    text += static_cast<char>('A' + std::abs(remainder));
  }
  return text + ")";
}

void CVersion::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_EXECUTABLE, m_Executable);
  writer.WriteMember(KEYWORD_DATA, m_Data);
  writer.WriteMember(KEYWORD_NAME, m_Name);
  // An omitted minimum is never passed to ReadMember, so the record being read keeps the value it
  // had.
  if (m_MinValue > CFixedPoint())
    writer.WriteMember(KEYWORD_MINVALUE, m_MinValue);
}

void CVersion::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME:
    reader.ReadString(m_Name);
    break;
  case KEYWORD_MINVALUE:
    reader.ReadFixedPoint(m_MinValue);
    break;
  case KEYWORD_EXECUTABLE:
    reader.ReadInt(m_Executable);
    break;
  case KEYWORD_DATA:
    reader.ReadInt(m_Data);
    break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}

void CVersion::Add(int32_t checksum)
{
  // Unsigned addition wraps: 2147483647 plus 1 is stored as -2147483648.
  m_Data = static_cast<int32_t>(static_cast<uint32_t>(m_Data) + static_cast<uint32_t>(checksum));
}

void CVersion::ChecksumDataTree(const CString& folder, const char* extension, bool recurse)
{
  CArray<CString> names;
  VirtualFileSystem::EnumerateFiles(folder, names, extension);
  {
    // The inner block closes this log before the recursion below, where each call opens the same
    // file for itself. The folder's own lines therefore come before those of its sub-folders.
    std::unique_ptr<ScriptWriter> log = OpenChecksumLog();
    for (const CString& name : names)
    {
      if (IsSkippedName(name))
        continue;
      const CString path = folder + "/" + name;
      const int32_t checksum = FileChecksum(path);
      WriteChecksumLine(*log, path, checksum);
      Add(checksum);
    }
  }
  if (!recurse)
    return;
  CArray<CString> folders;
  VirtualFileSystem::EnumerateDirectories(folder, folders);
  for (const CString& name : folders)
    if (!IsSkippedName(name))
      ChecksumDataTree(folder + "/" + name, extension, recurse);
}

void CVersion::ChecksumFolder(CString folder, bool recurse) { ChecksumDataTree(folder, nullptr, recurse); }

// A missing file leaves the data number unchanged here but still gets its log line.
CVersion& CVersion::AddFileChecksum(const CString& path) { return AddFileChecksum(path, 0); }

CVersion& CVersion::AddFileChecksum(const CString& path, int32_t missing)
{
  std::unique_ptr<ScriptWriter> log = OpenChecksumLog();
  // An empty path counts as missing too. If opening an existing file throws, Add is not reached
  // and the data number stays as it was.
  const int32_t checksum = path.IsEmpty() || !VirtualFileSystem::Exists(path) ? missing : FileChecksum(path);
  WriteChecksumLine(*log, path, checksum);
  log.reset();
  Add(checksum);
  return *this;
}

void CVersion::ChecksumDiscPattern(const CString& pattern, bool recurse)
{
  const int slash = pattern.ReverseFind('/');
  const CString prefix = slash >= 0 ? pattern.Mid(0, slash + 1) : CString();
  const CString wildcard = pattern.Mid(slash + 1, pattern.GetLength());
  const CString folder = slash > 0 ? pattern.Mid(0, slash) : CString(slash == 0 ? "/" : ".");
  SystemInterface* system = GetSystem();
  uint32_t total = 0;
  for (const CString& name : system->ListFiles(folder, CString(), false))
    if (MatchesWildcard(wildcard, name))
      total += static_cast<uint32_t>(FileChecksum(prefix + name));
  // A folder holds no bytes of its own: without recurse it adds nothing.
  for (const CString& name : recurse ? system->ListDirectories(folder) : CList<CString>())
  {
    // Sub-folder names must match the wildcard of this level as well, not just the files.
    if (!MatchesWildcard(wildcard, name))
      continue;
    // The lowered copy serves only the skip test, which is case-sensitive; the path below keeps
    // the name's own spelling.
    CString lower = name;
    lower.ToLower();
    if (IsSkippedName(lower))
      continue;
    CString inner = pattern;
    const int all = inner.Find("*.*");
    if (all >= 0)
      inner.replace(static_cast<size_t>(all), 3, "");
    ChecksumDiscPattern(inner + name + "/*.*", true);
  }
  // The recursive calls have already added their own totals; this adds only the files of this
  // level.
  Add(static_cast<int32_t>(total));
}
