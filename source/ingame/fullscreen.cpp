/*
 * Flips the stored mode first and then resets the device from the settings, so the reset already
 * reads the new mode.
 */
#include "ingame/fullscreen.h"

#include "gfx/graphicssettings.h"
#include "scene/graphics.h"

void ToggleFullScreen(CGraphics* graphics)
{
  if (graphics == nullptr || graphics->GetGraphicsSettings() == nullptr)
    return;
  CGraphicsSettings& settings = *graphics->GetGraphicsSettings();
  settings.SetFullScreen(!settings.IsFullScreen());
  CPoint<int32_t> size;
  graphics->GetScreenSize(size);
  graphics->ResetDevice(size, settings.GetRefreshRate(), settings.IsFullScreen());
}
