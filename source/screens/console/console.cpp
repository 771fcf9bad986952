/*
 * Runs the console window: an edit box for commands, a list of output lines and a history kept in
 * a file. HandleLine takes an entered line, records it, splits it into tokens and runs it. Output
 * comes back through AddLine, either directly or by the callback registered with CConsoleCommand.
 * HandleKey opens and closes the window and walks the history. The window objects belong to the
 * GUI, so Destroy asks the GUI about them before use, and ForgetGui drops them untouched.
 */
#include "screens/console/console.h"

#include "commands/consolecommand.h"
#include "core/byteblob.h"
#include "core/exception.h"
#include "files/linereader.h"
#include "files/virtualfilesystem.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/inputevent.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "screens/console/consolecommands.h"
#include "system/windowmessages.h"

#include <string>

CConsoleMemberOption::CConsoleMemberOption(CGui* gui, const CString& text)
    : CStandardlistboxItem(gui, 0, WINDOW), m_Text(text)
{
  if (CFixedWindow* window = GetWindow())
  {
    if (CInstantTextBox* box = window->GetInstantTextBox(TEXT))
      box->SetText(text);
    // The row starts hidden, so a line added while the console is closed does not appear by
    // itself.
    Hide();
  }
}

namespace
{
// The console that shows the output of the game's console commands this machine sent; one at a time.
CConsole* g_OutputConsole = nullptr;
} // namespace

CConsole::CConsole(CTorGraphics* graphics, CGui* gui, CTorIdler& owner)
    : m_Graphics(graphics), m_Gui(gui), m_Owner(owner),
      m_EditGlue(this, &CConsole::OnReserved, &CConsole::OnTextChanged, &CConsole::HandleLine)
{
  m_Window = m_Gui != nullptr ? m_Gui->CreateWindow(WINDOW) : nullptr;
  if (m_Window != nullptr)
  {
    m_Window->Hide();
    m_List = m_Window->GetListbox(LIST);
    m_Edit = m_Window->GetEditBox(EDIT);
  }
  if (m_Edit != nullptr)
  {
    m_Edit->GetBuffer().AddObserver(&m_EditGlue);
    // Both characters can toggle the console in HandleKey, so they are kept out of the typed text.
    m_Edit->AddExcludedCharacter(SECTION_SIGN);
    m_Edit->AddExcludedCharacter(GRAVE_ACCENT);
    m_Edit->Hide();
  }
  LoadHistory();
  // The console made last receives the output.
  g_OutputConsole = this;
  // The callback captures nothing and reads the global pointer at each call. It can therefore stay
  // registered after the console is gone: Destroy clears the pointer and later lines are dropped.
  CConsoleCommand::SetOutput(
      [](int32_t sender, const CString& line)
      {
        if (g_OutputConsole != nullptr && sender == g_OutputConsole->GetOwner().GetLocalMachineId())
          g_OutputConsole->AddLine(line);
      });
}

CConsole::~CConsole() { Destroy(); }

bool CConsole::IsKnown(const void* object) const
{
  // Without a GUI no object is known, so after ForgetGui the teardown skips every window call.
  return object != nullptr && m_Gui != nullptr && m_Gui->IsKnownObject(static_cast<const CGuiObject*>(object));
}

bool CConsole::OpenTestWindow(const CString& type)
{
  // One test window at a time: the old one goes first, even if the new type cannot be created.
  CloseTestWindow();
  m_TestWindow = m_Gui != nullptr ? m_Gui->CreateWindow(type) : nullptr;
  if (m_TestWindow != nullptr)
    m_TestWindow->Show();
  return m_TestWindow != nullptr;
}

void CConsole::CloseTestWindow()
{
  if (IsKnown(m_TestWindow))
  {
    m_TestWindow->Hide();
    m_TestWindow->Destroy();
  }
  // Cleared even when the GUI no longer knew the window, so no stale pointer remains.
  m_TestWindow = nullptr;
}

void CConsole::Destroy()
{
  // Output is cut off before the list goes. The test on this keeps an older console from silencing
  // a newer one. A second call, as from the destructor after an explicit Destroy, finds null
  // pointers and does nothing more to the GUI.
  if (g_OutputConsole == this)
    g_OutputConsole = nullptr;
  CloseTestWindow();
  if (IsKnown(m_Window))
  {
    if (m_List != nullptr)
      m_List->DeleteAllItems();
    // The observer is a member of this console, so it is detached while the edit box still exists.
    if (m_Edit != nullptr)
      m_Edit->GetBuffer().RemoveObserver(&m_EditGlue);
    m_Window->Hide();
    m_Window->Destroy();
  }
  m_Window = nullptr;
  m_List = nullptr;
  m_Edit = nullptr;
  m_History.clear();
  m_HistoryPosition = -1;
  m_LastReloadedFile = CString();
  m_Visible = false;
}

void CConsole::ForgetGui()
{
  m_Gui = nullptr;
  m_Window = nullptr;
  m_TestWindow = nullptr;
  m_List = nullptr;
  m_Edit = nullptr;
}

void CConsole::LoadHistory()
{
  // The file runs from oldest to newest; adding each line at the front leaves the newest at index
  // 0, the order HandleLine keeps too.
  for (const std::string& line : ReadTextFileLines(HISTORY_FILE))
    m_History.emplace_front(line);
}

void CConsole::AppendToHistoryFile(const CString& line) const
{
  try
  {
    VirtualFile file(HISTORY_FILE, FileStream::TYPE_BINARY, true, "+");
    // The line break ends the entry, so LoadHistory reads it back as one line.
    file.WriteString(line + "\n");
  }
  catch (const CException&)
  {
    // A history that cannot be kept is skipped.
  }
}

void CConsole::Show()
{
  if (m_Window != nullptr)
  {
    m_Window->Show();
    m_Window->BringToFront();
  }
  if (m_List != nullptr)
    m_List->Show();
  if (m_Edit != nullptr)
  {
    m_Edit->Show();
    if (m_Gui != nullptr)
      m_Gui->SetFocus(m_Edit);
  }
  m_Visible = true;
  Refresh();
}

void CConsole::Hide()
{
  if (m_Window != nullptr)
    m_Window->Hide();
  if (m_List != nullptr)
    m_List->Hide();
  if (m_Edit != nullptr)
  {
    // Focus is given up only if the edit box holds it, so another control keeps its own.
    if (m_Gui != nullptr && m_Gui->GetFocus() == m_Edit)
      m_Gui->SetFocus(nullptr);
    m_Edit->Hide();
  }
  m_Visible = false;
}

void CConsole::Refresh()
{
  if (m_Edit != nullptr)
    m_Edit->UpdateDisplay();
  if (m_List != nullptr)
  {
    m_List->Relayout();
    m_List->ScrollToEnd();
  }
}

void CConsole::ClearLines()
{
  if (m_List != nullptr)
    m_List->DeleteAllItems();
}

void CConsole::AddLine(const CString& text)
{
  if (m_List == nullptr)
    return;
  m_List->AddItem(std::make_unique<CConsoleMemberOption>(m_Gui, text), false);
  // Each call adds one line and removes at most one: with a limit of 100, the 101st line pushes
  // out item 0. The removed row is owned here, so its window is destroyed before the item itself
  // is freed at the end of the block.
  if (m_List->GetItemCount() > m_LineLimit)
    if (std::unique_ptr<CStandardlistboxItem> oldest = m_List->RemoveItem(m_List->GetItem(0), false))
    {
      oldest->Hide();
      oldest->DestroyWindow();
    }
  // While the console is closed the layout is skipped; Show catches up through Refresh.
  if (m_Visible)
  {
    m_List->Show();
    m_List->Relayout();
    m_List->ScrollToEnd();
  }
}

std::vector<CString> CConsole::GetLines() const
{
  std::vector<CString> lines;
  for (int32_t i = 0; m_List != nullptr && i < m_List->GetItemCount(); ++i)
    if (const auto* line = dynamic_cast<const CConsoleMemberOption*>(m_List->GetItem(i)))
      lines.push_back(line->GetText());
  return lines;
}

void CConsole::ShowHistoryEntry()
{
  if (m_Edit == nullptr)
    return;
  // Position -1 means no entry is chosen and empties the box. The two callers keep the position
  // between -1 and the last index, so the lookup stays in range.
  m_Edit->Clear(m_HistoryPosition >= 0 ? m_History[static_cast<size_t>(m_HistoryPosition)] : CString());
  m_Edit->GetBuffer().MoveToLastLine();
  m_Edit->GetBuffer().MoveToLineEnd();
  m_Edit->UpdateDisplay();
}

void CConsole::ShowOlderHistoryEntry()
{
  // The size is made signed before subtracting. With an empty history this compares -1 with -1 and
  // returns, where an unsigned size would wrap round to a huge number.
  if (m_HistoryPosition >= static_cast<int32_t>(m_History.size()) - 1)
    return;
  ++m_HistoryPosition;
  ShowHistoryEntry();
}

void CConsole::ShowNewerHistoryEntry()
{
  if (m_HistoryPosition < 0)
    return;
  // From the newest entry, index 0, this steps to -1 and so back to an empty box.
  --m_HistoryPosition;
  ShowHistoryEntry();
}

std::vector<CString> CConsole::Tokenise(const CString& line) { return CConsoleCommand::Tokenise(line); }

void CConsole::HandleLine()
{
  if (m_Edit == nullptr)
    return;
  // The text as typed: the box's display text breaks a line longer than the box at every wrap point.
  const CString line = CString(m_Edit->GetBuffer().GetRawText()).Trim();
  // The box is cleared only after its text has been copied into line.
  m_Edit->Clear(CString());
  m_Edit->UpdateDisplay();
  // The line is recorded before it runs, so unknown and refused commands can be recalled as well.
  // With the position back at -1, the next step to an older entry brings up this line.
  m_History.push_front(line);
  if (static_cast<int32_t>(m_History.size()) > HISTORY_LIMIT)
    m_History.pop_back();
  m_HistoryPosition = -1;
  AppendToHistoryFile(line);

  const std::vector<CString> tokens = Tokenise(line);
  // Commands handled here run in multiplayer too; the others must pass the check below first.
  if (RunConsoleCommandBeforeMultiplayerRule(*this, tokens))
    return;
  // An owner that is not a CInGameIdler counts as no multiplayer game.
  const auto* game = dynamic_cast<const CInGameIdler*>(&m_Owner);
  if (game != nullptr && game->IsMultiplayer())
  {
    AddLine("No cheats in MP");
    return;
  }
  if (!RunConsoleCommand(*this, tokens))
    AddLine("Unknown command '" + tokens.front() + "'.");
}

// Returns true when the event was used up here, so the caller can stop passing it on.
bool CConsole::HandleKey(const CInputEvent& event, bool historyKeys, bool graveToo)
{
  if (event.isKey != 1)
    return false;
  // The message decides how the key value is read: 0x26 is VK_UP in WM_KEYDOWN but the character &
  // in WM_CHAR.
  const bool character = event.message == static_cast<int32_t>(WM_CHAR);
  if (historyKeys && m_Visible && !character && event.message == static_cast<int32_t>(WM_KEYDOWN))
  {
    if (event.key == VK_UP)
    {
      ShowOlderHistoryEntry();
      return true;
    }
    if (event.key == VK_DOWN)
    {
      ShowNewerHistoryEntry();
      return true;
    }
  }
  const char code = static_cast<char>(event.key & 0xFF);
  // The section sign toggles the console in every case, the grave accent only if the caller allows
  // it.
  if (character && (code == SECTION_SIGN || (graveToo && code == GRAVE_ACCENT)))
  {
    if (m_Visible)
      Hide();
    else
      Show();
    return true;
  }
  return false;
}
