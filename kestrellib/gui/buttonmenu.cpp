/*
 * Runs pop-out button menus from one shared setup record, which holds the type names, the manager
 * and the root menu. AddButton fills a menu, OpenAt starts it from nothing, and Update moves its
 * progress between 0 and 1 and places the buttons through GetOffset. Closing takes two stages: a
 * release only sets a request, a click may withdraw it, and the next Update turns what is left
 * into closing. The window belongs to the manager and can go first, so LiveWindow is asked before
 * it is touched.
 */
#include "gui/buttonmenu.h"

#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/packedposition.h"
#include "gui/textbutton.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace
{
struct SButtonMenuSetup
{
  CString buttonType = "ButtonMenuButton";
  CString windowType = "ButtonMenuWindow";
  CGui* gui = nullptr;
  bool setUp = false;
  std::unique_ptr<CButtonMenu> root;
};

SButtonMenuSetup& Setup()
{
  static SButtonMenuSetup setup;
  return setup;
}

int32_t Truncated(double value) { return static_cast<int32_t>(value); }

// A sine or cosine of a whole fraction of a turn lands a hair short of the exact value (cos(2 pi / 3) at
// -0.4999999999999998): a millionth of a pixel outwards lets whole values stay whole before the truncation.
int32_t TruncatedCircle(double value) { return Truncated(value + (value < 0.0 ? -1e-6 : 1e-6)); }
} // namespace

// A second call for the same manager keeps the present root menu and its window; new type names
// count only for windows and buttons made later.
void SetupButtonMenus(const CString& buttonType, const CString& windowType, CGui* gui)
{
  SButtonMenuSetup& setup = Setup();
  // A menu made for another manager has its window there.
  if (setup.gui != gui)
    setup.root.reset();
  setup.buttonType = buttonType;
  setup.windowType = windowType;
  setup.gui = gui;
  setup.setUp = true;
}

bool AreButtonMenusSetUp() { return Setup().setUp; }

void OnButtonMenuRelease()
{
  // Without this test a release before the set-up would make a root menu that has no window.
  if (AreButtonMenusSetUp())
    GetButtonMenu()->RequestClose();
}

CButtonMenu* GetButtonMenu()
{
  SButtonMenuSetup& setup = Setup();
  if (setup.root == nullptr)
    setup.root = std::make_unique<CButtonMenu>();
  return setup.root.get();
}

void DestroyButtonMenu() { Setup().root.reset(); }

void ShutdownButtonMenus(const CGui* gui)
{
  SButtonMenuSetup& setup = Setup();
  // Null shuts down whatever is set up; a manager other than the one set up changes nothing.
  if (gui != nullptr && setup.gui != gui)
    return;
  setup.root.reset();
  setup = SButtonMenuSetup();
}

CButtonMenu::CButtonMenu() : m_Gui(Setup().gui)
{
  if (m_Gui != nullptr && Setup().setUp)
    m_Window = m_Gui->CreateWindow(Setup().windowType);
}

CButtonMenu::~CButtonMenu()
{
  // With the window gone the button pointers may be dead too, so neither list is touched.
  CFixedWindow* window = LiveWindow();
  if (window == nullptr)
    return;
  // Buttons set aside by Clear are still observed, so both lists are detached before the window
  // goes.
  for (const SEntry& entry : m_Entries)
    entry.button->RemoveObserver(this);
  for (CTextButton* button : m_Pool)
    button->RemoveObserver(this);
  window->KillWindow();
}

CFixedWindow* CButtonMenu::LiveWindow() const
{
  // The order matters: m_Window may point to a deleted object, so the manager is asked about the
  // pointer before IsPendingDeletion reads through it.
  if (m_Window == nullptr || m_Gui == nullptr || !m_Gui->IsKnownObject(m_Window) || m_Window->IsPendingDeletion())
    return nullptr;
  return m_Window;
}

CTextButton* CButtonMenu::AddButton(Action action, intptr_t userValue, const CString& text, bool closeOnLeftClick,
                                    const CString& spriteType, int32_t frame, int32_t id, bool closeOnRightClick)
{
  CFixedWindow* window = LiveWindow();
  if (window == nullptr)
    return nullptr;
  CTextButton* button = nullptr;
  if (!m_Pool.empty())
  {
    // The last button set aside comes back first: after Clear on A, B, C the next entry gets C. It
    // is still observed, so no observer is added.
    button = m_Pool.back();
    m_Pool.pop_back();
  }
  else
  {
    // The pool is empty here, so the entries are all the buttons this menu has made and the next
    // number is unused: with three entries the new one ends in 4.
    button = window->AddButton(Setup().buttonType, CString("ButtonMenuButton" + std::to_string(GetEntryCount() + 1)));
    if (button == nullptr)
      return nullptr;
    button->AddObserver(this);
  }
  button->SetState(BUTTON_STATE_UP);
  button->Hide();
  button->SetName("ButtonMenuButton");
  if (!spriteType.IsEmpty())
    button->SetSpriteType(spriteType);
  button->SetFrame(frame);
  m_Entries.push_back(SEntry{button, text, closeOnLeftClick, closeOnRightClick, std::move(action), userValue, id});
  return button;
}

void CButtonMenu::Clear()
{
  for (const SEntry& entry : m_Entries)
  {
    entry.button->Hide();
    m_Pool.push_back(entry.button);
  }
  m_Entries.clear();
}

void CButtonMenu::OpenAt(CPoint<int32_t> position)
{
  if (m_SubMenu != nullptr)
    m_SubMenu->CloseMenu();
  if (CFixedWindow* window = LiveWindow())
    window->SetPosition(PackPosition(position.x, position.y));
  m_Closing = false;
  // Drops a request still waiting from the release that led to this opening; otherwise the next
  // Update would close the menu again.
  m_CloseRequest = false;
  m_Progress = 0.0f;
}

CButtonMenu* CButtonMenu::GetSubMenu()
{
  if (m_SubMenu == nullptr)
    m_SubMenu = std::make_unique<CButtonMenu>();
  return m_SubMenu.get();
}

CString CButtonMenu::GetEntryText(const CButton* button) const
{
  for (const SEntry& entry : m_Entries)
    if (entry.button == button)
      return entry.text;
  return m_SubMenu != nullptr ? m_SubMenu->GetEntryText(button) : CString();
}

void CButtonMenu::OnEntryClicked(CButton* button, bool right)
{
  for (const SEntry& entry : m_Entries)
  {
    if (entry.button != button)
      continue;
    // Set before the action runs, so that the action can ask which button was clicked.
    m_LastClicked = button;
    // A copy: the action may clear or refill the menu.
    const Action action = entry.action;
    const bool close = right ? entry.closeOnRightClick : entry.closeOnLeftClick;
    const intptr_t userValue = entry.userValue;
    if (action)
      action(userValue);
    // A closing button makes no request of its own; it just leaves the one from the release
    // standing for Update.
    if (!close)
      m_CloseRequest = false;
    return;
  }
}

CPoint<int32_t> CButtonMenu::GetOffset(int32_t index) const { return GetOffset(index, m_Progress); }

// Each layout finds the point for the button's centre, then takes off half the button size to get
// its top left corner. The size of the first button stands for all of them.
CPoint<int32_t> CButtonMenu::GetOffset(int32_t index, float t) const
{
  int32_t w = 0;
  int32_t h = 0;
  if (!m_Entries.empty())
  {
    const uint32_t size = m_Entries.front().button->GetSpriteSize();
    w = PackedX(size);
    h = PackedY(size);
  }
  const int32_t hw = w / 2;
  const int32_t hh = h / 2;
  const float s = m_Spacing;
  const int32_t n = GetEntryCount();
  const int32_t i = index;
  const bool odd = (i % 2) != 0;
  switch (m_Layout)
  {
  case LAYOUT_ROW_RIGHT:
    // With w 40, spacing 4 and t 1, index 0 gives 40 - 20 = 20 and index 1 gives 84 - 20 = 64.
    return {Truncated(((s + w) * i + w) * t) - hw, -hh};
  case LAYOUT_COLUMN_DOWN:
    return {-hw, Truncated(((s + h) * i + h) * t) - hh};
  case LAYOUT_CIRCLE:
  case LAYOUT_HALF_CIRCLE_BELOW:
  {
    // A lone button sits on the centre; the half circle would otherwise divide by n - 1 = 0.
    if (n == 1)
      return {-hw, -hh};
    const float r = s * t;
    if (m_Layout == LAYOUT_CIRCLE)
    {
      // Index 0 is at the top and the rest follow clockwise: of four buttons, index 1 is at the
      // right.
      const double a = static_cast<double>(i) * 2.0 * std::numbers::pi / static_cast<double>(n);
      return {TruncatedCircle(r * std::sin(a)) - hw, TruncatedCircle(-r * std::cos(a)) - hh};
    }
    // Both ends are used, hence n - 1: three buttons stand at the left, straight below and at the
    // right.
    const double a = static_cast<double>(i) * std::numbers::pi / static_cast<double>(n - 1);
    return {TruncatedCircle(-r * std::cos(a)) - hw, TruncatedCircle(r * std::sin(a)) - hh};
  }
  case LAYOUT_TWO_ROWS_RIGHT:
  case LAYOUT_TWO_ROWS_LEFT:
  {
    // Odd indices are shifted by half a button against even ones: with w 40 and t 1, indices 0 to
    // 3 give 40, 60, 80, 100. The spacing is added after the scaling by t, so here it applies in
    // full from the first step.
    const int32_t distance =
        odd ? Truncated(static_cast<float>(w * (i + 1) / 2 + hw) * t) : Truncated(static_cast<float>(w * (i / 2 + 1)) * t);
    const int32_t y = odd ? -hh : h - hh - 5;
    if (m_Layout == LAYOUT_TWO_ROWS_RIGHT)
      return {Truncated(distance + s) - hw, y};
    return {-Truncated(distance + s) - hw, y};
  }
  case LAYOUT_TWO_COLUMNS_DOWN:
  {
    // The two rows turned on their side: with h 20, no spacing and t 1, indices 0 to 2 give y 10,
    // 20, 30.
    if (odd)
      return {-hw, Truncated(Truncated(static_cast<float>(h * (i + 1) / 2 + hh) * t) + s) - hh};
    return {w - hw - 5, Truncated(Truncated(static_cast<float>(h * (i / 2 + 1)) * t) + s) - hh};
  }
  default:
    return {-hw, -hh};
  }
}

void CButtonMenu::Update(float seconds)
{
  if (m_CloseRequest)
  {
    if (m_SubMenu != nullptr)
      m_SubMenu->RequestClose();
    m_Closing = true;
    m_CloseRequest = false;
  }
  // Before the return below, so that the sub-menu can finish closing while this menu is at rest.
  if (m_SubMenu != nullptr)
    m_SubMenu->Update(seconds);
  if (m_Closing && m_Progress <= 0.0f)
    return;
  // Fastest halfway: with seconds at 0.05 the step is 0.1 at progress 0 or 1 and 0.35 at 0.5. It
  // never reaches zero within that range, so both ends are reached.
  const float step = (0.7f - std::fabs(m_Progress - 0.5f)) * (seconds * 10.0f);
  if (m_Progress < 1.0f && !m_Closing)
    m_Progress = std::min(m_Progress + step, 1.0f);
  else if (m_Progress > 0.0f && m_Closing)
    m_Progress = std::max(m_Progress - step, 0.0f);
  else
    return;
  CFixedWindow* window = LiveWindow();
  // Tests the fully open place one past the last entry. If that would cross the left edge, the
  // layout changes for good, not just for this opening.
  if (m_Layout == LAYOUT_TWO_ROWS_LEFT && window != nullptr &&
      PackedX(window->GetPosition()) + GetOffset(GetEntryCount(), 1.0f).x < 0)
    m_Layout = LAYOUT_TWO_COLUMNS_DOWN;
  if (m_Progress <= 0.0f)
  {
    for (const SEntry& entry : m_Entries)
      entry.button->Hide();
    return;
  }
  // Shown first: a sprite's size is known only while its texture is held, which a hidden sprite gives back.
  for (const SEntry& entry : m_Entries)
    entry.button->Show();
  for (int32_t i = 0; i < GetEntryCount(); ++i)
  {
    const CPoint<int32_t> offset = GetOffset(i);
    m_Entries[static_cast<size_t>(i)].button->SetPosition(PackPosition(offset.x, offset.y));
  }
}
