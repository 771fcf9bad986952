/*
 * Opens one file target for each row of a table, binds the row's category to it and then makes the
 * router holding them the log writer. Rows and targets are matched by position, so both loops must
 * walk the table in the same order. Installing comes last: a file that throws on opening leaves
 * the earlier writer in place.
 */
#include "application/logfiles.h"

#include "core/log.h"
#include "files/filelogtarget.h"
#include "files/virtualfilesystem.h"
#include "log/logcategories.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
struct SLogFile
{
  uint32_t category;
  const char* name;
  // Per instance: a second instance adds its suffix.
  bool perInstance;
};

// In the order the files are bound.
constexpr SLogFile LOG_FILES[] = {
    {LOG_KERNEL_RELEASE, "system", false},
    {LOG_GAME, "game", false},
    {LOG_SETUP, "setup", false},
    {LOG_SUPPLY_FUEL, "supplies_fuel", false},
    {LOG_SPIES_HISTORY, "spies_history", false},
    {LOG_INCOME, "income", false},
    {LOG_NAVAL_COMBAT, "navalcombat", false},
    {LOG_WORKFORCE, "workforce", false},
    {LOG_DISSENT, "dissent", false},
    {LOG_TECHNOLOGY, "technology", false},
    {LOG_TIMING, "time", false},
    {LOG_REVOLT_RANDOM, "revolts_random", true},
    {LOG_ERROR, "error", false},
    {LOG_RANDOM_TRACE, "random_trace", true},
    {LOG_KESTREL_ERROR, "system_error", false},
    {LOG_RANDOM, "random", false},
    {LOG_MESSAGING_DEBUG, "message", false},
    {LOG_AI, "ai", false},
    {LOG_TEXT_WARNINGS, "text", false},
    {LOG_APPLICATION_DEBUG, "debug", false},
    {LOG_MEMORY, "memory", false},
    {LOG_VAK_DEBUG, "vakdebug", true},
    {LOG_COMBAT, "combat", true},
};

// The router owns its file targets, so they live exactly as long as the log writer.
class CLogFileRouter : public LogRouter
{
public:
  // The plain pointer stays good while the vector grows, since only the owning pointers move.
  LogWriter* Keep(std::unique_ptr<LogWriter> target)
  {
    m_Targets.push_back(std::move(target));
    return m_Targets.back().get();
  }

private:
  std::vector<std::unique_ptr<LogWriter>> m_Targets;
};
} // namespace

void OpenLogFiles(bool secondInstance)
{
  const CString suffix = secondInstance ? SECOND_INSTANCE_LOG_SUFFIX : "";
  auto router = std::make_unique<CLogFileRouter>();
  std::vector<LogWriter*> targets;
  for (const SLogFile& file : LOG_FILES)
  {
    // For a second instance "combat" gives "logs/combat_client.log", while "game" still gives
    // "logs/game.log".
    const CString path = CString("logs/") + file.name + (file.perInstance ? suffix : CString()) + ".log";
    targets.push_back(router->Keep(
        std::make_unique<FileLogTarget>(new VirtualFile(path, FileStream::TYPE_TEXT, true))));
  }
  router->SetDefaultTarget(new DebuggerLogTarget);
  for (size_t i = 0; i < std::size(LOG_FILES); ++i)
    router->BindCategory(LOG_FILES[i].category, targets[i]);
  // Ownership is let go only when all is bound; an exception before this destroys the router with
  // its targets. The line below already goes through the new writer.
  SetLogWriter(router.release());
  KLOG(LOG_MEMORY) << "Not compiled with _DEBUG. Memory usage info will be limited." << std::endl;
}
