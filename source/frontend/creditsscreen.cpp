/*
 * Scrolls the lines of a text file upwards through a fixed set of text boxes. Activate reads the
 * lines, stacks the boxes below the visible range and makes the window; Update moves the boxes by
 * elapsed time and swaps one that has left the top for a new one with the next line. Both draw
 * their boxes from MakeNextBox, which moves m_NextLine on.
 */
#include "frontend/creditsscreen.h"

#include "files/linereader.h"
#include "frontend/frontend.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "system/clock.h"
#include "system/systeminterface.h"

#include <cmath>

namespace
{
constexpr char BOLD_MARK = '\xA7';
// Split in two because a hex escape takes in every hex digit that follows, and C is one.
constexpr const char* BOLD_CODE = "\xA7"
                                  "C";
constexpr const char* PLAIN_CODE = "\xA7"
                                   "W";

} // namespace

CCreditsScreen::SEntry CCreditsScreen::MakeEntry(const std::string& line)
{
  // The empty test must come first, as front() on an empty string is undefined.
  if (!line.empty() && line.front() == BOLD_MARK)
    return {CString(BOLD_CODE + line.substr(1) + PLAIN_CODE), true};
  return {CString(PLAIN_CODE + line), false};
}

CCreditsScreen::CCreditsScreen(CFrontEnd* frontEnd, CGui* gui, CGraphics* graphics)
    : CFrontEndView(frontEnd), m_Gui(gui), m_Graphics(graphics), m_BackObserver(this, &CCreditsScreen::OnBack)
{
}

CCreditsScreen::~CCreditsScreen()
{
  // Takes the observer off the button while the window still stands; ReleaseScreen then destroys
  // the window.
  Hide();
  ReleaseScreen();
}

void CCreditsScreen::ReleaseBox(CTextBox*& box) const
{
  // The GUI is asked before any call goes through the pointer, as it may no longer have the box.
  if (box != nullptr && m_Gui != nullptr && m_Gui->IsKnownObject(box))
  {
    box->Hide();
    box->Destroy();
  }
  box = nullptr;
}

void CCreditsScreen::ReleaseScreen()
{
  for (CTextBox*& box : m_Boxes)
    ReleaseBox(box);
  if (m_Window != nullptr && m_Gui != nullptr && m_Gui->IsKnownObject(m_Window))
  {
    m_Window->Hide();
    m_Window->Destroy();
  }
  m_Window = nullptr;
}

CTextBox* CCreditsScreen::MakeNextBox()
{
  if (m_Gui == nullptr)
    return nullptr;
  const bool hasLine = m_NextLine < static_cast<int32_t>(m_Entries.size());
  const SEntry* entry = hasLine ? &m_Entries[static_cast<size_t>(m_NextLine)] : nullptr;
  // Bold or plain is settled by the template at creation, which is why a box is replaced and not
  // just given a new text.
  CTextBox* box = m_Gui->CreateTextBox(entry != nullptr && entry->bold ? BOLD_TEXT : TEXT);
  // Shown once it has scrolled above the bottom limit.
  if (box != nullptr)
  {
    box->SetText(entry != nullptr ? entry->text : CString());
    box->Hide();
  }
  if (hasLine)
    ++m_NextLine;
  return box;
}

void CCreditsScreen::PlaceBox(int32_t index) const
{
  CTextBox* box = m_Boxes[static_cast<size_t>(index)];
  const SPosition& at = m_Positions[static_cast<size_t>(index)];
  if (box != nullptr)
    box->SetPosition(PackPosition(static_cast<int32_t>(std::lround(at.x)), static_cast<int32_t>(std::lround(at.y))));
}

void CCreditsScreen::Activate()
{
  m_Timer.reset(GetSystem()->CreateClock());
  m_Timer->Start();
  m_LastTime = m_Timer->GetTime();
  // The boxes and window of an earlier visit go first: each visit makes its own.
  Hide();
  ReleaseScreen();
  for (const std::string& line : ReadTextFileLines(CREDITS_FILE))
    m_Entries.push_back(MakeEntry(line));
  if (!m_Entries.empty())
    for (int32_t index = 0; index < BOX_COUNT; ++index)
    {
      // Box 0 starts at 220 + 40 = 260 and box 34 at 940, so they rise into view in the order of
      // the lines.
      m_Positions[static_cast<size_t>(index)] = {0.0f, static_cast<float>(BOTTOM_LIMIT + 40 + LINE_SPACING * index)};
      m_Boxes[static_cast<size_t>(index)] = MakeNextBox();
      PlaceBox(index);
    }
  if (m_Gui == nullptr)
    return;
  m_Window = m_Gui->CreateWindow(WINDOW);
  if (m_Window == nullptr)
    return;
  if (CButton* back = m_Window->GetButton("back_button"))
    back->AddObserver(&m_BackObserver);
  m_Window->Show();
}

void CCreditsScreen::Hide()
{
  if (m_Window == nullptr)
    return;
  if (CButton* back = m_Window->GetButton("back_button"))
    back->RemoveObserver(&m_BackObserver);
}

void CCreditsScreen::Update()
{
  if (m_Entries.empty() || m_Timer == nullptr)
    return;
  const double now = m_Timer->GetTime();
  const float elapsed = static_cast<float>(now - m_LastTime);
  m_LastTime = now;
  const int32_t cycle = BOX_COUNT * LINE_SPACING;
  for (int32_t index = 0; index < BOX_COUNT; ++index)
  {
    CTextBox*& box = m_Boxes[static_cast<size_t>(index)];
    float& y = m_Positions[static_cast<size_t>(index)].y;
    y -= elapsed * SPEED;
    // Placed before it can be shown: a box made in the last Update is still hidden and gets its
    // position here.
    PlaceBox(index);
    if (box != nullptr)
    {
      if (y < static_cast<float>(TOP_LIMIT))
        box->Hide();
      else if (y < static_cast<float>(BOTTOM_LIMIT))
        box->Show();
    }
    if (y < static_cast<float>(TOP_LIMIT) && m_NextLine < static_cast<int32_t>(m_Entries.size()))
    {
      // Adding the cycle of 35 * 20 = 700 keeps the fraction: a box at -86.5 goes to 613.5, and
      // the spacing stays even.
      y += static_cast<float>(cycle);
      ReleaseBox(box);
      box = MakeNextBox();
    }
    else if (y < static_cast<float>(PARKED))
      y = static_cast<float>(PARKED);
  }
  if (m_Window != nullptr)
    m_Window->Update(GetFrontEnd() != nullptr ? GetFrontEnd()->GetMouse() : nullptr);
}

void CCreditsScreen::OnBack()
{
  if (m_Window != nullptr)
    m_Window->Hide();
  // Hide takes off the observer alone, so the boxes are hidden here; the next Activate or the
  // destructor destroys them.
  for (CTextBox* box : m_Boxes)
    if (box != nullptr)
      box->Hide();
  if (GetFrontEnd() != nullptr)
    GetFrontEnd()->SetView(CFrontEnd::VIEW_MAIN_MENU);
}
