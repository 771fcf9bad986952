// Benchmark helper for drawn text: the sample data with its fonts and a 1024 × 768 graphics object, on the
// OpenGL back end (each frame drawn and waited for) or on the recording back end in counting mode (each frame
// the 2D pass alone, which shows what the text costs without a renderer).
#pragma once

#include "../tests/support/recordingbackend.h"
#include "../tests/support/sampleinterface.h"
#include "benchgl.h"
#include "gfx/graphicssettings.h"
#include "scene/bitmapfont.h"

#include <benchmark/benchmark.h>

#include <memory>

class CTextBenchScreen
{
public:
  CTextBenchScreen(benchmark::State& state, bool recorded) : m_Recorded(recorded), m_Settings(1024, 768)
  {
    OpenSampleData();
    if (recorded)
      m_BackEnd = std::make_unique<RecordingBackEnd>();
    else if (!UseOpenGLBackEnd(state))
      return;
    m_Settings.SetFullScreen(!recorded);
    m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
    ScriptReader fonts(new TextLexer("interface/fonts.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(fonts);
  }
  ~CTextBenchScreen()
  {
    m_Graphics.reset();
    m_BackEnd.reset();
    SetDirect3DFactory({});
    VirtualFileSystem::Shutdown();
    ColorCodeTable::Reset();
  }
  CTextBenchScreen(const CTextBenchScreen&) = delete;
  CTextBenchScreen& operator=(const CTextBenchScreen&) = delete;

  // False, with the benchmark skipped, where no EGL display can be had.
  bool IsReady() const { return m_Graphics != nullptr; }
  CGraphics& GetGraphics() { return *m_Graphics; }
  // From now on the recording back end only counts its calls.
  void StartCounting()
  {
    if (m_BackEnd != nullptr)
      m_BackEnd->record->SetCounting(true);
  }
  void Frame()
  {
    if (m_Recorded)
      m_Graphics->RenderScene(true);
    else
      Draw2dFrameAndWait(*m_Graphics);
  }

private:
  bool m_Recorded;
  std::unique_ptr<RecordingBackEnd> m_BackEnd;
  CGraphicsSettings m_Settings;
  std::unique_ptr<CGraphics> m_Graphics;
};
