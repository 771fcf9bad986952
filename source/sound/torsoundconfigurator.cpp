/*
 * Reads a sound definition's file name and turns it into a path, leaving other keys to the base
 * class.
 */
#include "sound/torsoundconfigurator.h"

#include "config/directorysettings.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

void CTorSoundConfigurator::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_FILE)
  {
    CSoundConfigurator::ReadMember(reader, key);
    return;
  }
  CString file;
  if (!reader.ReadString(file))
  {
    // After a failed read the name is stored unresolved.
    m_Definition.file = file;
    return;
  }
  // Before the settings exist (tools, tests) the game's own folders hold the files.
  static const CDirectorySettings gameFolders;
  // The settings are looked up at each read, so they take over from the fallback once they exist.
  const CDirectorySettings* settings = GetDirectorySettings();
  m_Definition.file = (settings != nullptr ? settings : &gameFolders)->ResolvePath(DATA_SOUND, file);
}

std::unique_ptr<CSoundConfigurator> CTorSoundConfigurator::Create(const CString& name)
{
  return std::make_unique<CTorSoundConfigurator>(name);
}
