/*
 * Links the engine's assertion handling to the graphics settings and the process-wide exiting
 * flag.
 */
#include "app/asserthooks.h"

#include "app/exiting.h"
#include "core/assert.h"
#include "scene/graphics.h"
#include "gfx/graphicssettings.h"

namespace
{
bool IsGraphicsFullScreen()
{
  // Null graphics or settings count as not full screen.
  return g_Graphics != nullptr && g_Graphics->GetGraphicsSettings() != nullptr &&
         g_Graphics->GetGraphicsSettings()->IsFullScreen();
}

void MarkExiting() { SetExiting(true); }
} // namespace

void InstallAssertHooks()
{
  SAssertHooks hooks;
  hooks.isFullScreen = IsGraphicsFullScreen;
  hooks.onAbort = MarkExiting;
  SetAssertHooks(hooks);
}
