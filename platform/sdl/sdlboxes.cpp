/*
 * Decides from the environment and SDL's video state whether a box could be seen and answered.
 */
#include "sdl/sdlboxes.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace
{
bool IsSet(const char* name)
{
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}
} // namespace

bool CanShowBoxes()
{
  // A box nobody answers would hold the program for ever.
  if (IsSet(UNATTENDED_VARIABLE))
    return false;
  // A running video driver outranks the environment: under "dummy" the answer is false even with
  // DISPLAY set.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
  {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
  }
  return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}
