// Test helper: a graphics object without device holding the sample interface's sprite types, and a GUI
// manager on it whose first update (which passes the objects over) has run.
#pragma once

#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "gui/gui.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

#include <gtest/gtest.h>

#include <memory>

class SampleGui
{
public:
  void Start()
  {
    BuildKeywordTable();
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString data(KESTREL_DATA_DIR);
    VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
    m_Settings.SetFullScreen(false);
    graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
    ScriptReader reader(new TextLexer("interface/sample.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    graphics->ReadFile(reader);
    graphics->LoadAllObjectTypes();
    gui = std::make_unique<CGui>(graphics.get());
    CList<CInputEvent> none;
    gui->Update(nullptr, nullptr, none);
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
