// CTorGraphics: the game's graphics object. Its bitmap fonts are the game's own; the game's other object
// types, its loading screens and the batched drawing of unit counters and weather billboards come with the
// map objects; until then every other keyword of a description file goes to the engine's factory.
#pragma once

#include "scene/graphics.h"

#include <functional>

class CTorGraphics : public CGraphics
{
public:
  // The engine's construction first: the device on the window with the settings (neither is owned).
  CTorGraphics(HWND window, CGraphicsSettings* settings);

  CPersistent* CreateElement(ScriptReader& reader, int32_t key) override;
  void OnObjectsDrawn() override {}
};

// The application's graphics object: made on the main window with the graphics settings (an earlier one is
// deleted first) and kept until DestroyTorGraphics. Null in a run without graphics (no device layer
// installed).
CTorGraphics* CreateTorGraphics(HWND window, CGraphicsSettings& settings);
// What CreateTorGraphics makes the object with, in place of the constructor (tests supply their own types);
// an empty maker restores the constructor.
using TorGraphicsMaker = std::function<CTorGraphics*(HWND window, CGraphicsSettings& settings)>;
void SetTorGraphicsMaker(TorGraphicsMaker maker);
CTorGraphics* GetTorGraphics();
// Shuts the graphics object down and deletes it; nothing when there is none.
void DestroyTorGraphics();
