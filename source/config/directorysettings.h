// The data folders by kind and the active mod. Every loader builds its data paths here: a mod's folders
// are never mounted, so a mod wins over the game's files only through ResolvePath and the listings.
#pragma once

#include "core/array.h"
#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>

enum EDataKind : int32_t
{
  DATA_COMMON = 0,
  DATA_EVENTS = 1,
  DATA_GFX = 2,
  DATA_HISTORY = 3,
  DATA_INTERFACE = 4,
  DATA_LOCALISATION = 5,
  DATA_MAP = 6,
  DATA_SOUND = 7,
  DATA_DECISIONS = 8,
  DATA_MISSIONS = 9,
  DATA_UNITS = 10,
  DATA_TECHNOLOGIES = 11,
  DATA_SCRIPT = 12,
  DATA_CGM = 13,
  DATA_BATTLEPLANS = 14,
  DATA_KIND_COUNT = 15,
};

enum EModState : int32_t
{
  MOD_NONE = 0,
  // Only the mod's folder is used.
  MOD_REPLACE = 1,
  // The mod's folder is used besides the game's and wins for files present in both.
  MOD_EXTEND = 2,
};

class CDirectorySettings : public CPersistent
{
public:
  CDirectorySettings();

  // Reads mod/<name>.mod and activates the mod. The name must be a plain folder name. On any failure
  // (refused name, missing or unreadable file, unknown data kind, a reader error such as a key other than
  // "name", "replace" and "extend") nothing of the mod stays active: every kind uses the game's folder and
  // the names are empty.
  bool LoadMod(const CString& name);

  // The kind's folder (the mod's when the kind has a mod state) + "/" + fileName; no existence check.
  CString GetPath(int32_t kind, const CString& fileName) const;
  // The path to open: the mod's when the kind is replaced, or extended and the mod holds the file.
  CString ResolvePath(int32_t kind, const CString& fileName) const;
  // Appends the paths of the files of one folder of the kind (subFolder empty: the kind's folder): the
  // game's files the mod lacks (names compared exactly), then the mod's files, each in listing order.
  // suffix and pattern go to VirtualFileSystem::EnumerateFiles unchanged.
  void EnumerateFiles(int32_t kind, const CString& subFolder, CArray<CString>& paths, const char* suffix = nullptr,
                      const char* pattern = nullptr) const;
  // The same over the folder and all its sub-folders; files are matched by their path below the folder.
  void EnumerateFilesRecursive(int32_t kind, const CString& subFolder, CArray<CString>& paths,
                               const char* suffix = nullptr, const char* pattern = nullptr) const;

  const CString& GetModName() const { return m_ModName; }
  CString GetModDisplayName() const { return m_ModDisplayName; }
  // Out-of-range kinds give the empty text and state 0.
  const CString& GetBaseFolder(int32_t kind) const;
  const CString& GetModFolder(int32_t kind) const;
  int32_t GetModState(int32_t kind) const;

  // One key of the .mod file: "name", "replace" or "extend" = a string; any other key is read as unexpected.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // After a read of the .mod file without reader errors: the mod folders of the kinds with a state.
  void AfterRead() override;

private:
  friend struct DirectorySettingsTestAccess;

  void Reset();
  // The steps of LoadMod around the reading: the first answers the .mod file's path (empty when the mod
  // cannot be loaded), the last keeps the load or undoes it.
  CString BeginLoadMod(const CString& name);
  bool EndLoadMod(bool readWithoutErrors);
  // The value of "name", "replace" or "extend"; other keys change nothing. A data kind that is not
  // recognised is logged and sets the error flag; reading goes on.
  void ReadModKey(const CString& key, const CString& value);
  // Reads the .mod file from the disc folder that holds it; false when it could not be opened or the reader
  // recorded an error.
  bool ReadModFile(const CString& path);
  void EnumerateKind(int32_t kind, const CString& subFolder, bool recursive, CArray<CString>& paths, const char* suffix,
                     const char* pattern) const;

  CString m_ModName;
  CString m_ModDisplayName;
  bool m_Error = false;
  int32_t m_ModState[DATA_KIND_COUNT] = {};
  CString m_BaseFolder[DATA_KIND_COUNT];
  CString m_ModFolder[DATA_KIND_COUNT];
};

// Appends folder + "/" + name for each matching file of the folder, then descends into each sub-folder in
// listing order.
void ListFilesRecursive(const CString& folder, CArray<CString>& paths, const char* suffix = nullptr,
                        const char* pattern = nullptr);

// The singleton: created once at start-up (no mod, every kind the game's own), deleted at the end.
CDirectorySettings* CreateDirectorySettings();
CDirectorySettings* GetDirectorySettings();
void DestroyDirectorySettings();

// "autoexec.lua" of the script folder, the mod's when it has one: what a new AI Lua state runs.
CString GetAutoexecScriptPath();

// What the scripts ask of the mod (the static functions of their class "CAI"). Without the singleton they
// answer false and "". A user extension is a mod that extends the script folder; a common extension one that
// extends or replaces the common folder.
bool HasUserExtension();
bool HasCommonExtension();
// The script and the common folder the mod's files are read from.
CString GetModDirectory();
CString GetCommonModDirectory();
