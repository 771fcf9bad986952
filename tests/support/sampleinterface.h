// Test and benchmark helper: the data folder as the search path, and the sample interface's types read into
// a graphics object.
#pragma once

#include "files/virtualfilesystem.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

// The keyword table and the sample world's folder; false when the file system does not start.
inline bool OpenSampleData()
{
  BuildKeywordTable();
  if (!VirtualFileSystem::Init(nullptr, nullptr))
    return false;
  const CString data(KESTREL_DATA_DIR);
  VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
  return true;
}

inline void LoadSampleInterface(CGraphics& graphics)
{
  ScriptReader reader(new TextLexer("interface/sample.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
  graphics.ReadFile(reader);
  graphics.LoadAllObjectTypes();
}
