// Test and benchmark helper: the interface folder read as the game's start reads it.
#pragma once

#include "files/virtualfilesystem.h"
#include "gui/gui.h"
#include "scene/graphics.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

// Every description file of the interface folder into the graphics object, its types loaded, then every
// layout file into the GUI manager, its types resolved: as the game's start reads them.
inline void LoadGameInterface(CGraphics& graphics, CGui& gui)
{
  CArray<CString> descriptions;
  VirtualFileSystem::EnumerateFiles("interface", descriptions, ".gfx");
  for (const CString& name : descriptions)
  {
    ScriptReader reader(new TextLexer("interface/" + name), ScriptReader::FALLBACK_FILE_NAME, true);
    graphics.ReadFile(reader);
  }
  graphics.LoadAllObjectTypes();
  CArray<CString> layouts;
  VirtualFileSystem::EnumerateFiles("interface", layouts, ".gui");
  for (const CString& name : layouts)
    gui.ReadLayoutFile("interface/" + name);
  gui.ResolveAllTypes();
}
