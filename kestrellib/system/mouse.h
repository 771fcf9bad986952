// CMouse: the mouse device and the program's cursor manager. The window-message form (CWindowsMouse) takes
// button and wheel messages, follows the system cursor and owns the sixteen cursor slots; the null form
// answers nothing until the application's devices start.
#pragma once

#include "core/list.h"
#include "core/observable.h"
#include "core/point.h"
#include "core/string.h"
#include "system/windowmessages.h"

#include <cstdint>

class CClock;

// The position of the button concerned; the other pairs are -1.
struct SMouseButtonRecord
{
  int32_t leftX = -1;
  int32_t leftY = -1;
  int32_t rightX = -1;
  int32_t rightY = -1;
  int32_t middleX = -1;
  int32_t middleY = -1;
  bool operator==(const SMouseButtonRecord&) const = default;
};

class CMouseButtonDownObserver
{
public:
  virtual ~CMouseButtonDownObserver() = default;
  virtual void OnButtonDown(const SMouseButtonRecord& buttons) = 0;
};

class CMouseButtonUpObserver
{
public:
  virtual ~CMouseButtonUpObserver() = default;
  virtual void OnButtonUp(const SMouseButtonRecord& buttons) = 0;
};

class CMouseDoubleClickObserver
{
public:
  virtual ~CMouseDoubleClickObserver() = default;
  virtual void OnDoubleClick(const SMouseButtonRecord& buttons) = 0;
};

class CMouseMoveObserver
{
public:
  virtual ~CMouseMoveObserver() = default;
  virtual void OnMove(int32_t x, int32_t y) = 0;
};

class CMouseWheelObserver
{
public:
  virtual ~CMouseWheelObserver() = default;
  virtual void OnWheel(int32_t wheel) = 0;
};

class CMouse : public CObservable<CMouseButtonDownObserver>
{
public:
  // Makes the three button clocks through the system object.
  CMouse();
  CMouse(const CMouse&) = delete;
  CMouse& operator=(const CMouse&) = delete;
  ~CMouse() override;

  void AddButtonUpObserver(CMouseButtonUpObserver* o) { m_ButtonUpObservers.AddObserver(o); }
  bool RemoveButtonUpObserver(CMouseButtonUpObserver* o) { return m_ButtonUpObservers.RemoveObserver(o); }
  void AddDoubleClickObserver(CMouseDoubleClickObserver* o) { m_DoubleClickObservers.AddObserver(o); }
  bool RemoveDoubleClickObserver(CMouseDoubleClickObserver* o) { return m_DoubleClickObservers.RemoveObserver(o); }
  void AddMoveObserver(CMouseMoveObserver* o) { m_MoveObservers.AddObserver(o); }
  bool RemoveMoveObserver(CMouseMoveObserver* o) { return m_MoveObservers.RemoveObserver(o); }
  void AddWheelObserver(CMouseWheelObserver* o) { m_WheelObservers.AddObserver(o); }
  bool RemoveWheelObserver(CMouseWheelObserver* o) { return m_WheelObservers.RemoveObserver(o); }

  virtual void SetCursor(int32_t index) = 0;
  virtual int32_t GetCursorIndex() { return m_CursorIndex; }
  // Fills the cursor slots from the files named, in order.
  virtual void LoadCursors(const CList<CString>& names) = 0;
  virtual bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam) = 0;
  // True when the mouse moved.
  virtual bool Update() = 0;
  virtual void SetSpeed(int32_t speed) = 0;
  virtual void SetWheelMultiplier(int32_t multiplier) = 0;
  virtual bool IsRightDown() = 0;
  virtual bool IsLeftDown() = 0;
  virtual bool IsMiddleDown() = 0;
  virtual void SetPosition(CPoint<int32_t> position) = 0;
  virtual void SetLimits(CPoint<int32_t> limits) = 0;
  virtual void ClearChanged() = 0;
  virtual bool IsInsideWindow() = 0;
  virtual CPoint<int32_t> GetDelta() = 0;
  virtual CPoint<int32_t> GetPosition() = 0;
  // A point of the window's client area, as a button message gives it, in the pixels GetPosition counts.
  virtual CPoint<int32_t> ClientToPicture(CPoint<int32_t> client) { return client; }
  virtual int32_t GetWheelTotal() = 0;
  virtual int32_t GetWheel() = 0;
  virtual bool HasChanged() = 0;
  virtual void Clamp() = 0;

  double GetDoubleClickTime() const { return m_DoubleClickTime; }

protected:
  void NotifyButtonDown(const SMouseButtonRecord& r);
  void NotifyButtonUp(const SMouseButtonRecord& r);
  void NotifyDoubleClick(const SMouseButtonRecord& r);
  void NotifyMove(int32_t x, int32_t y);
  void NotifyWheel(int32_t wheel);

  CObservable<CMouseButtonUpObserver> m_ButtonUpObservers;
  CObservable<CMouseDoubleClickObserver> m_DoubleClickObservers;
  CObservable<CMouseMoveObserver> m_MoveObservers;
  CObservable<CMouseWheelObserver> m_WheelObservers;
  int32_t m_CursorIndex = 0;
  CClock* m_LeftClock;
  CClock* m_RightClock;
  CClock* m_MiddleClock;
  double m_DoubleClickTime = 0.2;
};

class CNullMouse : public CMouse
{
public:
  void SetCursor(int32_t) override {}
  void LoadCursors(const CList<CString>&) override {}
  bool HandleMessage(uint32_t, WPARAM, LPARAM) override { return false; }
  bool Update() override { return false; }
  void SetSpeed(int32_t) override {}
  void SetWheelMultiplier(int32_t) override {}
  bool IsRightDown() override { return false; }
  bool IsLeftDown() override { return false; }
  bool IsMiddleDown() override { return false; }
  void SetPosition(CPoint<int32_t>) override {}
  void SetLimits(CPoint<int32_t>) override {}
  void ClearChanged() override {}
  bool IsInsideWindow() override { return true; }
  CPoint<int32_t> GetDelta() override { return {}; }
  CPoint<int32_t> GetPosition() override { return {}; }
  int32_t GetWheelTotal() override { return 0; }
  int32_t GetWheel() override { return 0; }
  bool HasChanged() override { return false; }
  void Clamp() override {}
};

// A cursor image the platform made; it lives for the rest of the process.
using CursorHandle = const void*;

// What the window-message mouse asks of the windowing system. The platform gives the real one; tests a fake.
class CursorInterface
{
public:
  virtual ~CursorInterface() = default;
  // The system cursor in screen coordinates.
  virtual CPoint<int32_t> GetCursorPos() = 0;
  virtual CPoint<int32_t> ScreenToClient(void* window, CPoint<int32_t> screen) = 0;
  // Width and height of the window's outer rectangle.
  virtual CPoint<int32_t> GetWindowSize(void* window) = 0;
  // Width and height of the window's client area, in the pixels ScreenToClient counts; zero when unknown.
  virtual CPoint<int32_t> GetClientSize(void* window) { return {}; }
  // A static or animated cursor file on the real disc; null when it cannot be loaded.
  virtual CursorHandle LoadCursorFromFile(const CString& path) = 0;
  virtual CursorHandle LoadArrowCursor() = 0;
  virtual void SetCursor(CursorHandle cursor) = 0;
};

class CWindowsMouse : public CMouse
{
public:
  static constexpr int32_t CURSOR_SLOTS = 16;

  // window: the application window (opaque, handed to the cursor interface); neither is owned.
  CWindowsMouse(void* window, bool fullScreen, CursorInterface* cursors);

  // A slot other than 0 is applied only when it changes; slot 0 every time. Indexes outside the slots
  // are ignored.
  void SetCursor(int32_t index) override;
  void LoadCursors(const CList<CString>& names) override;
  bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam) override;
  bool Update() override;
  // Keeps speeds 1 to 4; this form does not use it.
  void SetSpeed(int32_t speed) override;
  void SetWheelMultiplier(int32_t multiplier) override { m_WheelMultiplier = multiplier; }
  bool IsRightDown() override { return m_Right; }
  bool IsLeftDown() override { return m_Left; }
  bool IsMiddleDown() override { return m_Middle; }
  // The system cursor does not move.
  void SetPosition(CPoint<int32_t> position) override;
  void SetLimits(CPoint<int32_t> limits) override { m_Limit = limits; }
  void ClearChanged() override { m_Changed = false; }
  bool IsInsideWindow() override;
  CPoint<int32_t> GetDelta() override { return m_Delta; }
  // The system cursor now, relative to the client area, not clamped. The picture is stretched over the client
  // area: where the two differ in size, the position is in the picture's pixels, the limits.
  CPoint<int32_t> GetPosition() override;
  CPoint<int32_t> ClientToPicture(CPoint<int32_t> client) override;
  int32_t GetWheelTotal() override { return m_WheelMultiplier * m_WheelTotal; }
  int32_t GetWheel() override { return m_WheelMultiplier * m_Wheel; }
  bool HasChanged() override { return m_Changed; }
  void Clamp() override;

  int32_t GetSpeed() const { return m_Speed; }
  // The position Update last saw, in screen coordinates and within the limits.
  CPoint<int32_t> GetTrackedPosition() const { return m_Position; }
  CursorHandle GetCursorSlot(int32_t index) const;

private:
  // The system cursor in the client area's own pixels.
  CPoint<int32_t> GetClientPosition();

  CursorInterface* m_Cursors;
  CPoint<int32_t> m_Position;
  CPoint<int32_t> m_Delta;
  int32_t m_Wheel = 0;
  int32_t m_WheelTotal = 0;
  bool m_Left = false;
  bool m_Right = false;
  bool m_Middle = false;
  int32_t m_Speed = 5;
  int32_t m_WheelMultiplier = 1;
  CPoint<int32_t> m_Limit;
  bool m_WheelEvent = false;
  bool m_Changed = false;
  void* m_Window;
  bool m_FullScreen;
  CursorHandle m_Slots[CURSOR_SLOTS] = {};
};

// Which mouse the system layer makes: 1 asks for the raw-input form, anything else the window-message form.
int32_t GetMouseMode();
void SetMouseMode(int32_t mode);
