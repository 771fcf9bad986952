// Drives the steps of CDirectorySettings::LoadMod with the keys a .mod file would hold, as its reader
// hands them over.
#pragma once

#include "config/directorysettings.h"

#include <utility>
#include <vector>

struct DirectorySettingsTestAccess
{
  static bool LoadMod(CDirectorySettings& settings, const CString& name,
                      const std::vector<std::pair<const char*, const char*>>& keys, bool readerError = false)
  {
    if (settings.BeginLoadMod(name).IsEmpty())
      return false;
    for (const auto& [key, value] : keys)
      settings.ReadModKey(key, value);
    if (!readerError)
      settings.AfterRead();
    return settings.EndLoadMod(!readerError);
  }
};
