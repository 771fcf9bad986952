/*
 * Loads the description of one mod and from then on turns a data kind and a file name into the
 * path to open. LoadMod clears the old state and has ReadModFile run the script reader, which
 * calls back ReadMember for the keys; ReadModKey records a state per kind, and AfterRead builds
 * the mod folders from those states. EndLoadMod then keeps the result or resets it, so a load is
 * all or nothing. The path and listing methods only read this state. The free functions work on
 * one shared instance and have fallback answers for when it does not exist.
 */
#include "config/directorysettings.h"

#include "core/exception.h"
#include "core/log.h"
#include "files/discfile.h"
#include "files/safename.h"
#include "files/virtualfilesystem.h"
#include "lua/luainterface.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace
{
// Indexed by EDataKind, so the order must follow the enum: entry 12, "script", is DATA_SCRIPT. A
// kind added without a folder here would leave a null pointer for the constructor to copy. The
// names must stay in lower case, because ReadModKey lowers the mod file's value before it
// compares.
const char* const BASE_FOLDERS[DATA_KIND_COUNT] = {
    "common",    "events",   "gfx",   "history",      "interface", "localisation", "map",         "sound",
    "decisions", "missions", "units", "technologies", "script",    "cgm",          "battleplans",
};

std::unique_ptr<CDirectorySettings> s_DirectorySettings;

bool IsKind(int32_t kind) { return kind >= 0 && kind < DATA_KIND_COUNT; }

bool EqualAsciiCaseFolded(const CString& a, const char* b)
{
  // Built from the ordering alone: two texts are equal when neither sorts before the other.
  return !LessAsciiCaseFolded(a.GetStdString(), b) && !LessAsciiCaseFolded(b, a.GetStdString());
}

// No slash is added for an empty name, since EnumerateKind cuts exactly one slash after the joined
// folder.
CString Joined(const CString& folder, const CString& name) { return name.IsEmpty() ? folder : folder + "/" + name; }

// For the log: control characters of a refused name would break the log line.
CString Printable(const CString& text)
{
  CString printable = text;
  // The cast matters where char is signed: bytes from 0x80 up would be negative, count as below
  // 0x20 and turn accented letters into question marks.
  for (int i = 0; i < printable.GetLength(); ++i)
    if (static_cast<unsigned char>(printable[i]) < 0x20 || printable[i] == 0x7F)
      printable[i] = '?';
  return printable;
}

// Both branches append paths that start with folder + "/", which EnumerateKind relies on to cut
// the folder off again.
void ListFolder(const CString& folder, bool recursive, CArray<CString>& paths, const char* suffix, const char* pattern)
{
  if (recursive)
  {
    ListFilesRecursive(folder, paths, suffix, pattern);
    return;
  }
  CArray<CString> names;
  VirtualFileSystem::EnumerateFiles(folder, names, suffix, pattern);
  for (const CString& name : names)
    paths.push_back(folder + "/" + name);
}
} // namespace

bool HasCommonExtension()
{
  const CDirectorySettings* settings = GetDirectorySettings();
  return settings != nullptr && settings->GetModState(DATA_COMMON) != MOD_NONE;
}

CString GetCommonModDirectory()
{
  const CDirectorySettings* settings = GetDirectorySettings();
  return settings != nullptr ? settings->GetModFolder(DATA_COMMON) : CString();
}

CString GetModDirectory()
{
  const CDirectorySettings* settings = GetDirectorySettings();
  return settings != nullptr ? settings->GetModFolder(DATA_SCRIPT) : CString();
}

bool HasUserExtension()
{
  const CDirectorySettings* settings = GetDirectorySettings();
  return settings != nullptr && settings->GetModState(DATA_SCRIPT) == MOD_EXTEND;
}

CDirectorySettings::CDirectorySettings()
{
  for (int32_t kind = 0; kind < DATA_KIND_COUNT; ++kind)
    m_BaseFolder[kind] = BASE_FOLDERS[kind];
}

void CDirectorySettings::Reset()
{
  m_ModName = CString();
  m_ModDisplayName = CString();
  m_Error = false;
  for (int32_t kind = 0; kind < DATA_KIND_COUNT; ++kind)
  {
    m_ModState[kind] = MOD_NONE;
    m_ModFolder[kind] = m_BaseFolder[kind];
  }
}

bool CDirectorySettings::LoadMod(const CString& name)
{
  // An empty path means the load was refused; BeginLoadMod has already reset everything by then,
  // so there is nothing to undo.
  const CString path = BeginLoadMod(name);
  if (path.IsEmpty())
    return false;
  return EndLoadMod(ReadModFile(path));
}

CString CDirectorySettings::BeginLoadMod(const CString& name)
{
  // Done before the name is checked, so that even a refused name ends the mod that was active
  // before.
  Reset();
  // The name comes from the command line and becomes part of a path.
  if (!IsSafeFileName(name))
  {
    KLOG(LOG_KESTREL_ERROR) << "Mod name \"" << Printable(name) << "\" refused: it must be a plain folder name."
                            << std::endl;
    return CString();
  }
  KLOG(LOG_KERNEL_RELEASE) << "Loading mod " << name << std::endl;

  CString path = "mod/" + name + ".mod";
  if (!VirtualFileSystem::Exists(path))
  {
    KLOG(LOG_KESTREL_ERROR) << "Modfile " << path << " couldn't be opened." << std::endl;
    return CString();
  }
  // Must be set before the file is read: AfterRead puts this name into the mod folders.
  m_ModName = name;
  return path;
}

bool CDirectorySettings::EndLoadMod(bool readWithoutErrors)
{
  // Half a mod is worse than none: its kinds would mix the mod's and the game's files.
  if (!readWithoutErrors || m_Error)
  {
    // Also takes back the folders AfterRead may have built: an unknown data kind sets only
    // m_Error, which is separate from the reader's own error count.
    Reset();
    return false;
  }
  return true;
}

void CDirectorySettings::ReadModKey(const CString& key, const CString& value)
{
  if (EqualAsciiCaseFolded(key, "name"))
  {
    m_ModDisplayName = value;
    return;
  }
  const bool replace = EqualAsciiCaseFolded(key, "replace");
  if (!replace && !EqualAsciiCaseFolded(key, "extend"))
    return;
  CString folder = value;
  folder.ToLower();
  // The position in m_BaseFolder is the kind. For example, replace = "GFX" becomes "gfx", matches
  // at 2 and sets m_ModState[2] to MOD_REPLACE. A later line for the same kind overwrites the
  // earlier one.
  for (int32_t kind = 0; kind < DATA_KIND_COUNT; ++kind)
  {
    if (folder == m_BaseFolder[kind])
    {
      m_ModState[kind] = replace ? MOD_REPLACE : MOD_EXTEND;
      return;
    }
  }
  KLOG(LOG_KESTREL_ERROR) << "Error in modfile. Token \"" << value << "\" is not recognised." << std::endl;
  m_Error = true;
}

void CDirectorySettings::AfterRead()
{
  // Kinds without a state keep the game's folder that Reset gave them. With the mod "foo" and an
  // extended "gfx", the folder becomes "mod/foo/gfx".
  for (int32_t kind = 0; kind < DATA_KIND_COUNT; ++kind)
    if (m_ModState[kind] != MOD_NONE)
      m_ModFolder[kind] = "mod/" + m_ModName + "/" + m_BaseFolder[kind];
}

const CString& CDirectorySettings::GetBaseFolder(int32_t kind) const
{
  // The result is a reference, so an out-of-range kind needs a text that outlives the call; a
  // temporary CString would dangle.
  return IsKind(kind) ? m_BaseFolder[kind] : GetEmptyString();
}

const CString& CDirectorySettings::GetModFolder(int32_t kind) const
{
  return IsKind(kind) ? m_ModFolder[kind] : GetEmptyString();
}

int32_t CDirectorySettings::GetModState(int32_t kind) const { return IsKind(kind) ? m_ModState[kind] : MOD_NONE; }

CString CDirectorySettings::GetPath(int32_t kind, const CString& fileName) const
{
  // An extended kind gives the mod's path even if the mod lacks the file; ResolvePath is the one
  // that falls back to the game's.
  const CString& folder = GetModState(kind) != MOD_NONE ? GetModFolder(kind) : GetBaseFolder(kind);
  return folder + "/" + fileName;
}

CString CDirectorySettings::ResolvePath(int32_t kind, const CString& fileName) const
{
  const int32_t state = GetModState(kind);
  if (state != MOD_NONE)
  {
    CString modPath = GetModFolder(kind) + "/" + fileName;
    // A replaced kind is not checked for existence: a file missing from the mod must not be filled
    // in from the game. For an extended "common" of mod "foo", "a.txt" gives
    // "mod/foo/common/a.txt" if that exists, else "common/a.txt".
    if (state == MOD_REPLACE || VirtualFileSystem::Exists(modPath))
      return modPath;
  }
  return GetBaseFolder(kind) + "/" + fileName;
}

void CDirectorySettings::EnumerateFiles(int32_t kind, const CString& subFolder, CArray<CString>& paths,
                                        const char* suffix, const char* pattern) const
{
  EnumerateKind(kind, subFolder, false, paths, suffix, pattern);
}

void CDirectorySettings::EnumerateFilesRecursive(int32_t kind, const CString& subFolder, CArray<CString>& paths,
                                                 const char* suffix, const char* pattern) const
{
  EnumerateKind(kind, subFolder, true, paths, suffix, pattern);
}

// The mod's folder is listed first, although its files are appended last, because its relative
// paths decide which of the game's files are left out. The caller's array is only appended to.
void CDirectorySettings::EnumerateKind(int32_t kind, const CString& subFolder, bool recursive, CArray<CString>& paths,
                                       const char* suffix, const char* pattern) const
{
  if (!IsKind(kind))
    return;
  const int32_t state = m_ModState[kind];
  const CString modPath = Joined(m_ModFolder[kind], subFolder);
  const CString gamePath = Joined(m_BaseFolder[kind], subFolder);

  // Files are matched by their path below the listed folder: the name itself when not recursive.
  CArray<CString> modFiles;
  // Stays empty when the kind has no mod state, so that all the game's files pass the test below.
  std::set<std::string> modRelative;
  if (state != MOD_NONE)
  {
    ListFolder(modPath, recursive, modFiles, suffix, pattern);
    // The 1 is for the slash after the folder. With modPath "mod/foo/common/ai" (17 characters),
    // "mod/foo/common/ai/x/a.txt" is cut at 18 and leaves "x/a.txt", which can be compared with
    // the game's path cut the same way.
    for (const CString& path : modFiles)
      modRelative.insert(path.GetStdString().substr(static_cast<size_t>(modPath.GetLength()) + 1));
  }
  // For a replaced kind the game's folder is not even listed.
  if (state != MOD_REPLACE)
  {
    CArray<CString> gameFiles;
    ListFolder(gamePath, recursive, gameFiles, suffix, pattern);
    for (CString& path : gameFiles)
      if (modRelative.count(path.GetStdString().substr(static_cast<size_t>(gamePath.GetLength()) + 1)) == 0)
        paths.push_back(std::move(path));
  }
  for (CString& path : modFiles)
    paths.push_back(std::move(path));
}

void ListFilesRecursive(const CString& folder, CArray<CString>& paths, const char* suffix, const char* pattern)
{
  CArray<CString> names;
  VirtualFileSystem::EnumerateFiles(folder, names, suffix, pattern);
  for (const CString& name : names)
    paths.push_back(folder + "/" + name);
  CArray<CString> folders;
  VirtualFileSystem::EnumerateDirectories(folder, folders);
  // The joined path is passed down, so the paths found below keep the whole way from the first
  // folder. The filters apply to files only; a sub-folder is entered whatever its name.
  for (const CString& name : folders)
    ListFilesRecursive(folder + "/" + name, paths, suffix, pattern);
}

namespace
{
// The scripts' dofile: "script/" and "common/" paths are the mod's first.
CString ResolveLuaScriptPath(const CString& path)
{
  const CDirectorySettings* directories = GetDirectorySettings();
  if (directories == nullptr)
    return path;
  // For "script/ai/x.lua" the prefix is 7 characters long, and "ai/x.lua" is resolved as
  // DATA_SCRIPT. Paths with neither prefix come back unchanged.
  for (const auto& [prefix, kind] : {std::pair<const char*, int32_t>{"script/", DATA_SCRIPT}, {"common/", DATA_COMMON}})
  {
    const int length = static_cast<int>(std::strlen(prefix));
    // Strictly longer, so that a bare "script/" without a file name is not resolved.
    if (path.GetLength() > length && path.Mid(0, length) == prefix)
      return directories->ResolvePath(kind, path.Mid(length, path.GetLength()));
  }
  return path;
}
} // namespace

CDirectorySettings* CreateDirectorySettings()
{
  // The resolver looks the singleton up at each call, so it may be registered before the object
  // exists, and after DestroyDirectorySettings it hands paths back unchanged.
  SetLuaScriptPathResolver(ResolveLuaScriptPath);
  // A second call deletes the previous object, and pointers taken from GetDirectorySettings before
  // it become invalid.
  s_DirectorySettings = std::make_unique<CDirectorySettings>();
  return s_DirectorySettings.get();
}

CDirectorySettings* GetDirectorySettings() { return s_DirectorySettings.get(); }

void DestroyDirectorySettings() { s_DirectorySettings.reset(); }

CString GetAutoexecScriptPath()
{
  const CDirectorySettings* directories = GetDirectorySettings();
  return directories != nullptr ? directories->ResolvePath(DATA_SCRIPT, "autoexec.lua") : CString("script/autoexec.lua");
}

bool CDirectorySettings::ReadModFile(const CString& path)
{
  // The file is where the search path found it, not necessarily under the current folder.
  const CString realPath = VirtualFileSystem::GetRealPath(path);
  try
  {
    ScriptReader reader(new TextLexer(new BufferedDiscFile(realPath), true), path, true);
    ReadFile(reader); // AfterRead when no error was recorded
    // Unknown data kinds are not counted here; EndLoadMod checks m_Error for them.
    return reader.GetTotalErrorCount() == 0;
  }
  catch (const CFileException& exception)
  {
    KLOG(LOG_KESTREL_ERROR) << "Modfile " << path << " couldn't be read. " << exception.GetText() << std::endl;
    // The exception ends here as a failed read, so that EndLoadMod still runs and resets the
    // half-loaded state.
    return false;
  }
}

void CDirectorySettings::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_NAME && key != KEYWORD_REPLACE && key != KEYWORD_EXTEND)
  {
    // Mod files may carry keys for other tools; they are passed over without an error, or one extra key
    // would make the whole mod fail to load.
    reader.SkipBlockTokens();
    return;
  }
  CString value;
  if (reader.HasUnreadBlock())
    reader.ReportMalformed(); // a block where a string belongs; the reading loop passes it
  else if (reader.ReadString(value))
    ReadModKey(reader.GetKeyToken().GetString(), value);
}
