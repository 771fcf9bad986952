#pragma once
// The GUI benchmarks' scene: the sample world's interface types loaded into a graphics object on the recording
// back end. The file system lives as long as the scene, so the benchmark's objects may read from it.
#include "../tests/support/recordingbackend.h"
#include "../tests/support/sampleinterface.h"
#include "gfx/graphicssettings.h"

struct SSampleGuiScene
{
  struct SFiles
  {
    SFiles() { OpenSampleData(); }
    ~SFiles() { VirtualFileSystem::Shutdown(); }
  };

  static CGraphicsSettings WindowedSettings()
  {
    CGraphicsSettings settings(1024, 768);
    settings.SetFullScreen(false);
    return settings;
  }

  SSampleGuiScene() { LoadSampleInterface(graphics); }

  SFiles files;
  RecordingBackEnd backEnd;
  CGraphicsSettings settings = WindowedSettings();
  CGraphics graphics{nullptr, &settings};
};
