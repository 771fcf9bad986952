/*
 * Turns window messages and a polled system cursor into mouse state and observer calls.
 * HandleMessage takes buttons and wheel as they arrive, while Update, called regularly, finds
 * movement by comparing the cursor with the position tracked last. Tracked positions are screen
 * coordinates clamped to the limits; GetPosition instead asks for the cursor afresh and scales it
 * from client area to picture. The limits thus serve both as clamp bounds and as the picture's
 * size.
 */
#include "system/mouse.h"

#include "core/log.h"
#include "system/clock.h"
#include "system/systeminterface.h"

#include <atomic>

namespace
{
std::atomic<int32_t> s_MouseMode{0};

enum class EButton
{
  LEFT,
  RIGHT,
  MIDDLE,
};

SMouseButtonRecord RecordOf(EButton button, int32_t x, int32_t y)
{
  SMouseButtonRecord record;
  switch (button)
  {
  case EButton::LEFT:
    record.leftX = x;
    record.leftY = y;
    break;
  case EButton::RIGHT:
    record.rightX = x;
    record.rightY = y;
    break;
  case EButton::MIDDLE:
    record.middleX = x;
    record.middleY = y;
    break;
  }
  return record;
}

// Both ends are included: with a limit of 800, 800 stays, 801 becomes 800 and -5 becomes 0.
int32_t Limit(int32_t value, int32_t limit) { return value < 0 ? 0 : (value > limit ? limit : value); }

// A client pixel in picture pixels, rounded down, so that a point left of or above the window stays outside it.
int32_t Scale(int32_t value, int32_t picture, int32_t client)
{
  // The product is formed in 64 bits because two large 32-bit factors could overflow. The caller
  // must rule out a zero client size before the division.
  const int64_t product = int64_t{value} * picture;
  int64_t scaled = product / client;
  // Integer division truncates toward zero, so negative remainders need one step more: -1 with
  // picture 800 and client 1600 gives -800 / 1600 = 0, corrected to -1. Without it the point would
  // land on pixel 0, inside the picture.
  if (product % client != 0 && product < 0)
    --scaled;
  return static_cast<int32_t>(scaled);
}
} // namespace

int32_t GetMouseMode() { return s_MouseMode; }
void SetMouseMode(int32_t mode) { s_MouseMode = mode; }

// GetSystem installs a null system when none is set, so the calls have an object to work on even
// before the platform's is installed. The clocks belong to this object, and the destructor deletes
// them.
CMouse::CMouse()
    : m_LeftClock(GetSystem()->CreateClock()), m_RightClock(GetSystem()->CreateClock()),
      m_MiddleClock(GetSystem()->CreateClock())
{
}

CMouse::~CMouse()
{
  delete m_LeftClock;
  delete m_RightClock;
  delete m_MiddleClock;
}

void CMouse::NotifyButtonDown(const SMouseButtonRecord& r)
{
  // Button-down observers sit in the list CMouse inherits; the other kinds each have a member
  // list.
  Notify([&](CMouseButtonDownObserver* o) { o->OnButtonDown(r); });
}

void CMouse::NotifyButtonUp(const SMouseButtonRecord& r)
{
  m_ButtonUpObservers.Notify([&](CMouseButtonUpObserver* o) { o->OnButtonUp(r); });
}

void CMouse::NotifyDoubleClick(const SMouseButtonRecord& r)
{
  m_DoubleClickObservers.Notify([&](CMouseDoubleClickObserver* o) { o->OnDoubleClick(r); });
}

void CMouse::NotifyMove(int32_t x, int32_t y)
{
  m_MoveObservers.Notify([&](CMouseMoveObserver* o) { o->OnMove(x, y); });
}

void CMouse::NotifyWheel(int32_t wheel)
{
  m_WheelObservers.Notify([&](CMouseWheelObserver* o) { o->OnWheel(wheel); });
}

CWindowsMouse::CWindowsMouse(void* window, bool fullScreen, CursorInterface* cursors)
    : m_Cursors(cursors), m_Window(window), m_FullScreen(fullScreen)
{
}

void CWindowsMouse::SetCursor(int32_t index)
{
  if (index < 0 || index >= CURSOR_SLOTS)
    return;
  // The index starts at 0 before any cursor has been applied, so skipping a repeated 0 would
  // swallow the first request for that slot.
  if (index == m_CursorIndex && m_CursorIndex != 0)
    return;
  m_CursorIndex = index;
  m_Cursors->SetCursor(m_Slots[index]);
}

void CWindowsMouse::LoadCursors(const CList<CString>& names)
{
  for (CursorHandle& slot : m_Slots)
    slot = nullptr;
  auto* entry = names.GetHead();
  // The loop counts slots, not names. Three names fill slots 0 to 2 and the arrow fills 3 to 15;
  // names after the sixteenth are ignored. An empty name still uses up its place, so later names
  // keep their slots.
  for (int32_t i = 0; i < CURSOR_SLOTS; ++i)
  {
    const CString* name = entry != nullptr ? &entry->value : nullptr;
    if (entry != nullptr)
      entry = entry->next;
    if (name == nullptr || name->IsEmpty())
    {
      m_Slots[i] = m_Cursors->LoadArrowCursor();
      continue;
    }
    m_Slots[i] = m_Cursors->LoadCursorFromFile(*name);
    if (m_Slots[i] == nullptr)
    {
      m_Slots[i] = m_Cursors->LoadArrowCursor();
      KLOG_AT("directinput", __LINE__, LOG_KERNEL_RELEASE) << "Error loading cursor: " << *name << "\n";
    }
  }
}

CursorHandle CWindowsMouse::GetCursorSlot(int32_t index) const
{
  return index >= 0 && index < CURSOR_SLOTS ? m_Slots[index] : nullptr;
}

bool CWindowsMouse::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam)
{
  const int32_t x = LowWord(static_cast<uint64_t>(lParam));
  const int32_t y = HighWord(static_cast<uint64_t>(lParam));
  switch (message)
  {
  case WM_LBUTTONDOWN:
    // The flag changes before the observers run, so one that asks IsLeftDown inside its callback
    // gets the new state.
    m_Left = true;
    NotifyButtonDown(RecordOf(EButton::LEFT, x, y));
    break;
  case WM_LBUTTONUP:
    m_Left = false;
    NotifyButtonUp(RecordOf(EButton::LEFT, x, y));
    break;
  case WM_LBUTTONDBLCLK:
    NotifyDoubleClick(RecordOf(EButton::LEFT, x, y));
    break;
  case WM_RBUTTONDOWN:
    m_Right = true;
    NotifyButtonDown(RecordOf(EButton::RIGHT, x, y));
    break;
  case WM_RBUTTONUP:
    m_Right = false;
    NotifyButtonUp(RecordOf(EButton::RIGHT, x, y));
    break;
  case WM_RBUTTONDBLCLK:
    NotifyDoubleClick(RecordOf(EButton::RIGHT, x, y));
    break;
  case WM_MBUTTONDOWN:
    m_Middle = true;
    NotifyButtonDown(RecordOf(EButton::MIDDLE, x, y));
    break;
  case WM_MBUTTONUP:
    m_Middle = false;
    NotifyButtonUp(RecordOf(EButton::MIDDLE, x, y));
    break;
  case WM_MBUTTONDBLCLK:
    NotifyDoubleClick(RecordOf(EButton::MIDDLE, x, y));
    break;
  case WM_MOUSEWHEEL:
  {
    // One notch is 120; read as hundreds, truncated toward zero.
    const int32_t notches = static_cast<int16_t>(HighWord(wParam)) / 100;
    const int32_t previous = m_Wheel;
    m_Wheel = notches;
    NotifyWheel(previous);
    m_WheelTotal += notches;
    m_WheelEvent = true;
    break;
  }
  default:
    return false;
  }
  // Reached only by handled messages, as the default case has already returned. The next Update
  // clears the flag, and movement alone does not set it.
  m_Changed = true;
  return true;
}

bool CWindowsMouse::Update()
{
  m_Changed = false;
  const CPoint<int32_t> cursor = m_Cursors->GetCursorPos();
  // The delta is taken from the clamped position. With an x limit of 800 and the cursor resting at
  // 900, each update tracks 800, finds a delta of 100 and reports a move again.
  m_Delta = CPoint<int32_t>(cursor.x - m_Position.x, cursor.y - m_Position.y);
  const bool moved = !(cursor == m_Position);
  if (moved)
    NotifyMove(cursor.x, cursor.y);
  // Changed only after the move observers have run: during OnMove the tracked position is still
  // the old one, while GetDelta is already new.
  m_Position.x += m_Delta.x;
  m_Position.y += m_Delta.y;
  Clamp();
  // A wheel value stays readable until the update after the one that follows its message.
  if (m_WheelEvent)
    m_WheelEvent = false;
  else
    m_Wheel = 0;
  return moved;
}

void CWindowsMouse::SetSpeed(int32_t speed)
{
  if (speed >= 1 && speed <= 4)
    m_Speed = speed;
}

void CWindowsMouse::SetPosition(CPoint<int32_t> position)
{
  m_Position = position;
  Clamp();
}

bool CWindowsMouse::IsInsideWindow()
{
  if (m_FullScreen)
    return true;
  const CPoint<int32_t> position = GetClientPosition();
  const CPoint<int32_t> size = m_Cursors->GetWindowSize(m_Window);
  return position.x >= 0 && position.x <= size.x && position.y >= 0 && position.y <= size.y;
}

CPoint<int32_t> CWindowsMouse::GetClientPosition()
{
  return m_Cursors->ScreenToClient(m_Window, m_Cursors->GetCursorPos());
}

CPoint<int32_t> CWindowsMouse::GetPosition() { return ClientToPicture(GetClientPosition()); }

CPoint<int32_t> CWindowsMouse::ClientToPicture(CPoint<int32_t> client)
{
  const CPoint<int32_t> size = m_Cursors->GetClientSize(m_Window);
  // An unknown or empty size leaves the point unscaled and keeps zero out of the divisions below.
  // Otherwise, with a client width of 800 and a limit of 1600, x 400 becomes 800.
  if (size.x <= 0 || size.y <= 0 || m_Limit.x <= 0 || m_Limit.y <= 0 || size == m_Limit)
    return client;
  return {Scale(client.x, m_Limit.x, size.x), Scale(client.y, m_Limit.y, size.y)};
}

void CWindowsMouse::Clamp()
{
  m_Position.x = Limit(m_Position.x, m_Limit.x);
  m_Position.y = Limit(m_Position.y, m_Limit.y);
}
