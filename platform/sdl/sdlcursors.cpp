// Cursors from our own cursor-file decoder as SDL colour cursors; the arrow is SDL's system cursor. SDL has
// no animated cursors: the current animated cursor steps to its next frame when the mouse is polled, which
// the screen controllers do once a frame.
#include "core/codepage.h"
#include "sdl/sdlinput.h"
#include "system/cursorfile.h"
#include "system/mouse.h"

#include <SDL.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace
{
struct SSdlCursor
{
  std::vector<SDL_Cursor*> frames;
  std::vector<SCursorStep> steps;
};

SDL_Cursor* MakeFrame(const SCursorImage& image)
{
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(image.pixels.data()), image.width, image.height, 32, image.width * 4,
      SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr)
    return nullptr;
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, image.hotspotX, image.hotspotY);
  SDL_FreeSurface(surface);
  return cursor;
}

bool ReadWholeFile(const CString& path, std::vector<uint8_t>& bytes)
{
  std::ifstream in(Cp1252ToUtf8(path.GetStdString()), std::ios::binary | std::ios::ate);
  if (!in)
    return false;
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > CURSOR_MAX_FILE_BYTES)
    return false;
  bytes.resize(static_cast<size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

class SdlCursors : public CursorInterface
{
public:
  CPoint<int32_t> GetCursorPos() override
  {
    Animate();
    int x = 0;
    int y = 0;
    // The global state is a cache that pointer moves can leave behind; over a window of the program, that
    // window's own state follows every move the window was told of.
    if (SDL_Window* focus = SDL_GetMouseFocus())
    {
      int left = 0;
      int top = 0;
      SDL_GetWindowPosition(focus, &left, &top);
      SDL_GetMouseState(&x, &y);
      return {left + x, top + y};
    }
    SDL_GetGlobalMouseState(&x, &y);
    return {x, y};
  }

  CPoint<int32_t> ScreenToClient(void* window, CPoint<int32_t> screen) override
  {
    if (window == nullptr)
      return screen;
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(static_cast<SDL_Window*>(window), &x, &y);
    return {screen.x - x, screen.y - y};
  }

  CPoint<int32_t> GetWindowSize(void* window) override
  {
    if (window == nullptr)
      return {};
    SDL_Window* w = static_cast<SDL_Window*>(window);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(w, &width, &height);
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) == 0)
    {
      width += left + right;
      height += top + bottom;
    }
    return {width, height};
  }

  CPoint<int32_t> GetClientSize(void* window) override
  {
    int width = 0;
    int height = 0;
    if (window != nullptr)
      SDL_GetWindowSize(static_cast<SDL_Window*>(window), &width, &height);
    return {width, height};
  }

  CursorHandle LoadCursorFromFile(const CString& path) override
  {
    std::vector<uint8_t> bytes;
    SCursorFile file;
    if (!ReadWholeFile(path, bytes) || !DecodeCursorFile(bytes.data(), bytes.size(), file))
      return nullptr;
    auto cursor = std::make_unique<SSdlCursor>();
    for (const SCursorImage& image : file.frames)
    {
      SDL_Cursor* frame = MakeFrame(image);
      if (frame == nullptr)
      {
        for (SDL_Cursor* made : cursor->frames)
          SDL_FreeCursor(made);
        return nullptr;
      }
      cursor->frames.push_back(frame);
    }
    cursor->steps = file.steps;
    m_Cursors.push_back(std::move(cursor));
    return m_Cursors.back().get();
  }

  CursorHandle LoadArrowCursor() override
  {
    if (m_Arrow.frames.empty() || m_Arrow.frames[0] == nullptr)
      m_Arrow.frames.assign(1, SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
    return &m_Arrow;
  }

  // A missing cursor leaves the one on screen.
  void SetCursor(CursorHandle handle) override
  {
    const SSdlCursor* cursor = static_cast<const SSdlCursor*>(handle);
    if (cursor == nullptr || cursor->frames.empty() || cursor->frames[0] == nullptr)
      return;
    m_Current = cursor;
    m_Step = 0;
    m_StepStart = SDL_GetTicks64();
    SDL_SetCursor(cursor->frames[cursor->steps.empty() ? 0 : cursor->steps[0].frame]);
  }

private:
  void Animate()
  {
    if (m_Current == nullptr || m_Current->steps.empty())
      return;
    const uint64_t now = SDL_GetTicks64();
    const SCursorStep* step = &m_Current->steps[m_Step];
    const uint64_t length = (step->jiffies > 0 ? static_cast<uint64_t>(step->jiffies) : 1) * 1000 / 60;
    if (now - m_StepStart < length)
      return;
    m_Step = (m_Step + 1) % m_Current->steps.size();
    m_StepStart = now;
    SDL_SetCursor(m_Current->frames[m_Current->steps[m_Step].frame]);
  }

  // Cursors live for the rest of the process, as their handles do.
  std::vector<std::unique_ptr<SSdlCursor>> m_Cursors;
  SSdlCursor m_Arrow;
  const SSdlCursor* m_Current = nullptr;
  size_t m_Step = 0;
  uint64_t m_StepStart = 0;
};
} // namespace

CursorInterface* GetSdlCursors()
{
  static SdlCursors cursors;
  return &cursors;
}
