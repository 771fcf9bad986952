#include "core/assert.h"

#include "app/exiting.h"
#include "core/criticalsection.h"
#include "core/log.h"
#include "gfx/graphics.h"
#include "gfx/graphicssettings.h"
#include "system/debugger.h"

#include <csignal>
#include <cstdlib>

namespace
{
AssertDialog* s_Dialog = nullptr;

// Serialises the dialog: a second failing thread waits until the first box is closed.
CriticalSection& AssertLock()
{
  static CriticalSection* lock = new CriticalSection; // outlives every static that might still assert
  return *lock;
}

bool IsFullScreen()
{
  return g_Graphics != nullptr && g_Graphics->GetGraphicsSettings() != nullptr &&
         g_Graphics->GetGraphicsSettings()->IsFullScreen();
}
} // namespace

void SetAssertDialog(AssertDialog* dialog) { s_Dialog = dialog; }
AssertDialog* GetAssertDialog() { return s_Dialog; }

bool AssertFailed(const char* expression, const char* file, int line, bool* debugBreak, bool* ignoreFlag)
{
  *debugBreak = false;
  const std::string lineText = std::to_string(line);

  OutputDebugText(std::string("\n\n---------------------------------------------\n") + "Assertion failed:\n" +
                  "Assertion:   " + expression + "\n" + "File:        " + file + "(" + lineText + ").\n" +
                  "---------------------------------------------\n\n");

  const std::string text =
      std::string("Assertion:   ") + expression + "\n\n" + "File:             " + file + "(" + lineText + ").";
  KLOG_AT("assert", 104, LOG_KESTREL_ERROR) << text << std::endl;
  if (!IsDebuggerPresent())
    KLOG_AT("assert", 107, LOG_KESTREL_ERROR) << "CALL_STACK";

  // Full screen hides any box behind the device; without a display there is no box at all.
  AssertDialog* dialog = s_Dialog;
  if (IsFullScreen() || dialog == nullptr || !dialog->IsAvailable())
    return true;

  CriticalSectionLock lock(AssertLock());
  if (*ignoreFlag)
    return true;

  switch (dialog->Ask("Assertion failed.", text))
  {
  case EAssertAnswer::DEBUG:
    *debugBreak = true;
    return false;
  case EAssertAnswer::ALWAYS_IGNORE:
    return true;
  case EAssertAnswer::ABORT:
    SetExiting(true);
    std::_Exit(ASSERT_ABORT_EXIT_CODE);
  case EAssertAnswer::IGNORE:
  case EAssertAnswer::NONE:
    break;
  }
  return false;
}

bool AssertFailed(const std::string& expression, const char* file, int line, bool* debugBreak, bool* ignoreFlag)
{
  return AssertFailed(expression.c_str(), file, line, debugBreak, ignoreFlag);
}

void AssertDebugBreak() { std::raise(SIGTRAP); }
