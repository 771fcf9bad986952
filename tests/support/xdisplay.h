// Test helper: an X display driven as a person drives it, through the server's test extension (the pointer moves
// and the buttons and keys go down there, not in a program's own event queue), and what its windows show, read back
// from the server.
#pragma once

#include "support/goldenimage.h"
#include "support/loadbound.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

// Where a window lies on the screen, as the server has it: its client area's origin and size.
struct SWindowPlace
{
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool viewable = false;
};

class CXDisplay
{
public:
  // The display DISPLAY names when the name is empty.
  explicit CXDisplay(const std::string& name = std::string())
      : m_Display(XOpenDisplay(name.empty() ? nullptr : name.c_str()))
  {
    int event = 0, error = 0, major = 0, minor = 0;
    m_HasTest = m_Display != nullptr && XTestQueryExtension(m_Display, &event, &error, &major, &minor);
  }
  ~CXDisplay()
  {
    if (m_Display != nullptr)
      XCloseDisplay(m_Display);
  }
  CXDisplay(const CXDisplay&) = delete;
  CXDisplay& operator=(const CXDisplay&) = delete;

  bool IsUsable() const { return m_Display != nullptr && m_HasTest; }
  Display* Get() const { return m_Display; }
  Window Root() const { return DefaultRootWindow(m_Display); }

  // The pointer goes to a point of the screen.
  void MovePointer(int x, int y)
  {
    XTestFakeMotionEvent(m_Display, -1, x, y, CurrentTime);
    XSync(m_Display, False);
  }
  void PressButton(unsigned button, bool down)
  {
    XTestFakeButtonEvent(m_Display, button, down ? True : False, CurrentTime);
    XSync(m_Display, False);
  }
  // The pointer goes to the point and the button goes down and up there at once: the program reads the three in
  // one go, as from a quick hand or a script.
  void MoveAndClick(int x, int y, unsigned button = 1)
  {
    XTestFakeMotionEvent(m_Display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(m_Display, button, True, CurrentTime);
    XTestFakeButtonEvent(m_Display, button, False, CurrentTime);
    XSync(m_Display, False);
  }
  // Down and up, as a person's click, a tenth of a second apart.
  void Click(unsigned button = 1)
  {
    PressButton(button, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PressButton(button, false);
  }
  // A key held down until it is let go.
  void PressKey(KeySym key, bool down)
  {
    XTestFakeKeyEvent(m_Display, XKeysymToKeycode(m_Display, key), down ? True : False, CurrentTime);
    XSync(m_Display, False);
  }
  void TapKey(KeySym key)
  {
    const KeyCode code = XKeysymToKeycode(m_Display, key);
    XTestFakeKeyEvent(m_Display, code, True, CurrentTime);
    XSync(m_Display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    XTestFakeKeyEvent(m_Display, code, False, CurrentTime);
    XSync(m_Display, False);
  }

  // Backspace the number of times, each a short tap: an edit box takes each from its key's press event, which
  // carries its own modifiers, so no frame need see it held (a tap of TapKey holds a key 50 ms).
  void EraseBackwards(int count)
  {
    const KeyCode code = XKeysymToKeycode(m_Display, XK_BackSpace);
    for (int key = 0; key < count; ++key)
    {
      XTestFakeKeyEvent(m_Display, code, True, CurrentTime);
      XSync(m_Display, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      XTestFakeKeyEvent(m_Display, code, False, CurrentTime);
      XSync(m_Display, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // Each character as its key, with Shift for a capital letter.
  void TypeText(const std::string& text)
  {
    const KeyCode shift = XKeysymToKeycode(m_Display, XK_Shift_L);
    for (const char c : text)
    {
      const bool capital = c >= 'A' && c <= 'Z';
      if (capital)
      {
        XTestFakeKeyEvent(m_Display, shift, True, CurrentTime);
        XSync(m_Display, False);
      }
      TapKey(static_cast<KeySym>(capital ? c - 'A' + 'a' : c));
      if (capital)
      {
        XTestFakeKeyEvent(m_Display, shift, False, CurrentTime);
        XSync(m_Display, False);
      }
    }
  }

  // A window gone answers a place of no size that is not viewable.
  SWindowPlace PlaceOf(Window window) const
  {
    SWindowPlace place;
    const int errors = ErrorCount();
    XWindowAttributes attributes;
    if (XGetWindowAttributes(m_Display, window, &attributes) == 0)
      return place;
    Window child = 0;
    if (XTranslateCoordinates(m_Display, window, Root(), 0, 0, &place.x, &place.y, &child) == 0 ||
        ErrorCount() != errors)
      return SWindowPlace();
    place.width = attributes.width;
    place.height = attributes.height;
    place.viewable = attributes.map_state == IsViewable;
    return place;
  }

  // The first window below the root, depth first, whose class (WM_CLASS) is the one named.
  std::optional<Window> FindWindowOfClass(const std::string& name) const { return Find(Root(), name); }

  // The screen's pixels of a rectangle as A8R8G8B8 values.
  SImage Capture(int x, int y, int width, int height) const
  {
    SImage image;
    XImage* pixels = XGetImage(m_Display, Root(), x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                               AllPlanes, ZPixmap);
    if (pixels == nullptr)
      return image;
    image.width = static_cast<uint32_t>(width);
    image.height = static_cast<uint32_t>(height);
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column)
        image.pixels[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)] =
            0xFF000000u | static_cast<uint32_t>(XGetPixel(pixels, column, row) & 0xFFFFFF);
    XDestroyImage(pixels);
    return image;
  }
  SImage Capture(const SWindowPlace& place) const { return Capture(place.x, place.y, place.width, place.height); }

  // Xlib's own handler ends the process on any error, which a window that goes between its finding and a look at
  // it raises: errors are counted instead, for the looks to answer nothing then. For the whole process, and so for
  // the process's every display.
  static void CountErrors() { XSetErrorHandler(&CountError); }
  // The X errors this process has had since CountErrors.
  static int ErrorCount() { return ErrorCounter(); }

private:
  static int& ErrorCounter()
  {
    static int count = 0;
    return count;
  }
  static int CountError(Display*, XErrorEvent*)
  {
    ++ErrorCounter();
    return 0;
  }

  std::optional<Window> Find(Window window, const std::string& name) const
  {
    XClassHint hint{};
    if (XGetClassHint(m_Display, window, &hint) != 0)
    {
      const bool same = hint.res_class != nullptr && name == hint.res_class;
      XFree(hint.res_name);
      XFree(hint.res_class);
      if (same)
        return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::optional<Window> found;
    if (XQueryTree(m_Display, window, &root, &parent, &children, &count) != 0)
    {
      for (unsigned i = 0; i < count && !found; ++i)
        found = Find(children[i], name);
      if (children != nullptr)
        XFree(children);
    }
    return found;
  }

  Display* m_Display;
  bool m_HasTest = false;
};

// Asks until the condition holds or the time, stretched by the machine's load, is up; true when it held.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound = std::chrono::seconds(20))
{
  const auto end = std::chrono::steady_clock::now() + UnderLoad(bound);
  while (!condition())
  {
    if (std::chrono::steady_clock::now() >= end)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}
