// The engine's assertion statement. A failed assertion is reported (debugger output, log, dialog); each
// site has its own ignore flag, so a silenced site costs one test of a flag from then on.
#pragma once

#include <string>

// Reports one failed assertion and answers the new value of the site's ignore flag; sets *debugBreak when
// the developer asked to break into the debugger.
bool AssertFailed(const char* expression, const char* file, int line, bool* debugBreak, bool* ignoreFlag);
bool AssertFailed(const std::string& expression, const char* file, int line, bool* debugBreak, bool* ignoreFlag);

// The developers' switch over every assertion of this machine: while it is off a failure is neither reported
// nor silences its site. On at the start.
bool AreAssertsOn();
void SetAssertsOn(bool on);

// Raises the debugger trap at the site.
void AssertDebugBreak();

// Makes every site that fell silent report its next failure again, as at the start of the program: a test
// that watches a site fall silent starts from a speaking one, whichever tests ran before it in the process.
void ResetAssertSites();

// The developer's answer to the assertion dialog.
enum class EAssertAnswer
{
  DEBUG,         // break into the debugger
  IGNORE,        // go on; the site reports its next failure again
  ALWAYS_IGNORE, // the site never reports again during this run
  ABORT,         // end the program at once
  NONE,          // the box was closed otherwise: go on
};

// The modal box that asks the developer. The platform installs one; tests install a scripted one.
class AssertDialog
{
public:
  virtual ~AssertDialog() = default;
  // False when nothing can be shown (no display): the failure is then only logged and the site falls silent.
  virtual bool IsAvailable() = 0;
  virtual EAssertAnswer Ask(const std::string& caption, const std::string& text) = 0;
};

// Not owned; null (the start) means no dialog can be shown.
void SetAssertDialog(AssertDialog* dialog);
AssertDialog* GetAssertDialog();

// What a failed assertion needs to know from the layers above core; the application frame sets them
// (InstallAssertHooks in app/asserthooks.h). A null member answers "no" and does nothing.
struct SAssertHooks
{
  // True while the display is full screen: a box would hide behind it, so the failure is only logged.
  bool (*isFullScreen)() = nullptr;
  // Called when "Abort" is about to end the process.
  void (*onAbort)() = nullptr;
};
void SetAssertHooks(const SAssertHooks& hooks);
const SAssertHooks& GetAssertHooks();

// "Abort" ends the process with this code: a failed program must not report success.
constexpr int ASSERT_ABORT_EXIT_CODE = 3;

#define KESTREL_ASSERT(condition)                                                                                  \
  do                                                                                                               \
  {                                                                                                                \
    static bool kestrelAssertIgnore = false;                                                                       \
    if (!kestrelAssertIgnore && !(condition))                                                                      \
    {                                                                                                              \
      bool kestrelAssertBreak = false;                                                                             \
      kestrelAssertIgnore = AssertFailed(#condition, __FILE__, __LINE__, &kestrelAssertBreak, &kestrelAssertIgnore); \
      if (kestrelAssertBreak)                                                                                      \
        AssertDebugBreak();                                                                                        \
    }                                                                                                              \
  } while (false)
