/*
 * Supplies the fallback windowing used while no platform interface is installed, including a
 * one-slot quit queue.
 */
#include "app/windowinterface.h"

#include "core/codepage.h"

#include <iostream>

namespace
{
WindowInterface* s_Windows = nullptr;

CNullWindowInterface& NullWindows()
{
  // Built on first use, so it is ready however early GetWindowInterface is called.
  static CNullWindowInterface windows;
  return windows;
}
} // namespace

bool CNullWindowInterface::PeekMessage(SWindowMessage& message)
{
  if (!m_QuitPosted)
    return false;
  // Cleared on taking, so one post ends one loop only.
  m_QuitPosted = false;
  message = SWindowMessage{nullptr, WM_QUIT, static_cast<WPARAM>(m_ExitCode), 0};
  return true;
}

void CNullWindowInterface::PostQuitMessage(int32_t exitCode)
{
  // A second post before the take replaces the exit code and adds no message.
  m_QuitPosted = true;
  m_ExitCode = exitCode;
}

void CNullWindowInterface::ShowMessageBox(const CString& text, const CString& caption)
{
  std::cerr << Cp1252ToUtf8(caption.GetStdString()) << ": " << Cp1252ToUtf8(text.GetStdString()) << std::endl;
}

WindowInterface* GetWindowInterface() { return s_Windows != nullptr ? s_Windows : &NullWindows(); }

void SetWindowInterface(WindowInterface* windows) { s_Windows = windows; }
