#include "core/assert.h"

#include "core/criticalsection.h"
#include "core/debugger.h"
#include "core/log.h"

#include <csignal>
#include <cstdlib>
#include <vector>

namespace
{
AssertDialog* s_Dialog = nullptr;
SAssertHooks s_Hooks;

// Serialises the dialog: a second failing thread waits until the first box is closed.
CriticalSection& AssertLock()
{
  static CriticalSection* lock = new CriticalSection; // outlives every static that might still assert
  return *lock;
}

bool IsFullScreen() { return s_Hooks.isFullScreen != nullptr && s_Hooks.isFullScreen(); }

// The ignore flags of the sites that fell silent; every flag is a static of its site, so it lives as long as
// the process.
std::vector<bool*>& SilencedSites()
{
  static std::vector<bool*>* sites = new std::vector<bool*>;
  return *sites;
}

bool Silence(bool* ignoreFlag)
{
  CriticalSectionLock lock(AssertLock());
  SilencedSites().push_back(ignoreFlag);
  return true;
}
} // namespace

namespace
{
bool s_AssertsOn = true;
} // namespace

bool AreAssertsOn() { return s_AssertsOn; }
void SetAssertsOn(bool on) { s_AssertsOn = on; }

void SetAssertDialog(AssertDialog* dialog) { s_Dialog = dialog; }
AssertDialog* GetAssertDialog() { return s_Dialog; }
void SetAssertHooks(const SAssertHooks& hooks) { s_Hooks = hooks; }
const SAssertHooks& GetAssertHooks() { return s_Hooks; }

bool AssertFailed(const char* expression, const char* file, int line, bool* debugBreak, bool* ignoreFlag)
{
  *debugBreak = false;
  if (!s_AssertsOn)
    return *ignoreFlag;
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
    return Silence(ignoreFlag);

  CriticalSectionLock lock(AssertLock());
  if (*ignoreFlag)
    return true;

  switch (dialog->Ask("Assertion failed.", text))
  {
  case EAssertAnswer::DEBUG:
    *debugBreak = true;
    return false;
  case EAssertAnswer::ALWAYS_IGNORE:
    return Silence(ignoreFlag);
  case EAssertAnswer::ABORT:
    if (s_Hooks.onAbort != nullptr)
      s_Hooks.onAbort();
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

void ResetAssertSites()
{
  CriticalSectionLock lock(AssertLock());
  for (bool* flag : SilencedSites())
    *flag = false;
  SilencedSites().clear();
}
