// The asynchronous key state from SDL's keyboard and mouse state (held now; SDL keeps no "pressed since the
// last query" bit).
#include "sdl/sdlinput.h"
#include "sdl/virtualkeys.h"
#include "system/keyboard.h"

#include <SDL.h>

#include <cstring>
#include <vector>

namespace
{
class SdlKeyState : public KeyStateInterface
{
public:
  bool GetAsyncKeyState(int32_t virtualKey) override
  {
    if (virtualKey == VK_LBUTTON || virtualKey == VK_RBUTTON || virtualKey == VK_MBUTTON)
    {
      const uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
      const uint32_t mask = virtualKey == VK_LBUTTON   ? SDL_BUTTON_LMASK
                            : virtualKey == VK_RBUTTON ? SDL_BUTTON_RMASK
                                                       : SDL_BUTTON_MMASK;
      return (buttons & mask) != 0;
    }
    if (virtualKey < 0 || virtualKey >= 256)
      return false;
    Refresh();
    return m_Held[virtualKey];
  }

private:
  // The keyboard asks for all 256 codes each frame: translate SDL's array only when it changed.
  void Refresh()
  {
    int count = 0;
    const uint8_t* state = SDL_GetKeyboardState(&count);
    if (state == nullptr || count <= 0)
      return;
    if (m_Copy.size() == static_cast<size_t>(count) && std::memcmp(m_Copy.data(), state, m_Copy.size()) == 0)
      return;
    m_Copy.assign(state, state + count);
    for (int32_t key = 0; key < 256; ++key)
      m_Held[key] = IsVirtualKeyHeld(key, state, count);
  }

  std::vector<uint8_t> m_Copy;
  bool m_Held[256] = {};
};
} // namespace

KeyStateInterface* GetSdlKeyState()
{
  static SdlKeyState keyState;
  return &keyState;
}
