// Test helper: a graphics object without device holding the sample interface's sprite types, and a GUI
// manager on it whose first update (which passes the objects over) has run.
#pragma once

#include "gfx/graphicssettings.h"
#include "gui/gui.h"
#include "sampleinterface.h"

#include <gtest/gtest.h>

#include <memory>

class SampleGui
{
public:
  void Start()
  {
    ASSERT_TRUE(OpenSampleData());
    m_Settings.SetFullScreen(false);
    graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
    LoadSampleInterface(*graphics);
    gui = std::make_unique<CGui>(graphics.get());
    CList<CInputEvent> none;
    gui->Update(nullptr, nullptr, none);
  }
  // Start, with the sample's window types read and resolved.
  void StartWithSampleWindows()
  {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(gui->ReadLayoutFile("interface/sample.gui"));
    gui->ResolveAllTypes();
  }
  void Stop()
  {
    gui.reset();
    graphics.reset();
    VirtualFileSystem::Shutdown();
  }

  std::unique_ptr<CGraphics> graphics;
  std::unique_ptr<CGui> gui;

private:
  CGraphicsSettings m_Settings{1024, 768};
};
