#pragma once
// The GUI benchmarks' scene: the sample world's interface types loaded into a graphics object on the recording
// back end. The file system lives as long as the scene, so the benchmark's objects may read from it.
#include "../tests/support/recordingbackend.h"
#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

struct SSampleGuiScene
{
  struct SFiles
  {
    SFiles()
    {
      BuildKeywordTable();
      VirtualFileSystem::Init(nullptr, nullptr);
      const CString data(KESTREL_DATA_DIR);
      VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
    }
    ~SFiles() { VirtualFileSystem::Shutdown(); }
  };

  static CGraphicsSettings WindowedSettings()
  {
    CGraphicsSettings settings(1024, 768);
    settings.SetFullScreen(false);
    return settings;
  }

  SSampleGuiScene()
  {
    ScriptReader reader(new TextLexer("interface/sample.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    graphics.ReadFile(reader);
    graphics.LoadAllObjectTypes();
  }

  SFiles files;
  RecordingBackEnd backEnd;
  CGraphicsSettings settings = WindowedSettings();
  CGraphics graphics{nullptr, &settings};
};
