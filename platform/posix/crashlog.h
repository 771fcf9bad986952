// The crash log's platform on POSIX: glibc's backtrace walks, the dynamic linker names symbols and modules
// (exported symbols only; no line tables are read), procfs lists the modules, and the filter is a handler of
// the fatal signals on a spare stack of 128 KB, so that a stack overflow is reported too.
#pragma once

#include "core/crashlog.h"

#include <csignal>

class PosixCrashLog : public CrashLogPlatform
{
public:
  bool LoadStackWalker() override;
  std::vector<uintptr_t> WalkStack(const SCrashContext* context) override;
  bool LookUpSymbol(uintptr_t address, SCrashSymbol& symbol) override;
  bool HasLineLookUp() const override { return false; }
  bool LookUpLine(uintptr_t address, SCrashLine& line) override { return false; }
  bool LookUpModule(uintptr_t address, SCrashModule& module) override;
  std::vector<SCrashModule> ListModules() override;
  std::string GetExecutablePath() override;
  size_t ReadMemory(uintptr_t address, void* buffer, size_t size) override;
  bool InstallFilter(void (*filter)(const SCrashRecord& record)) override;
  void RemoveFilter() override;
  [[noreturn]] void FatalExit(int status) override;
};

// The one instance the program installs.
PosixCrashLog* GetPosixCrashLog();

// The fault code of a signal and its si_code; stackOverflow when the fault lies at the stack pointer.
uint32_t GetSignalExceptionCode(int signal, int code, bool stackOverflow);
// The name before the parameter list of a demangled declaration ("CFoo::Bar" of "CFoo::Bar(int) const").
std::string GetNameOnly(const std::string& declaration);
