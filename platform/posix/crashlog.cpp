#include "posix/crashlog.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace
{
constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// The filter runs on this stack, and the debugging library's first line look-up of a module sorts its line
// table there: over 150 KiB for a test program, more for the game.
constexpr size_t SPARE_STACK_SIZE = 4 * 1024 * 1024;
constexpr int MAX_FRAMES = 128;
// A fault this close to the stack pointer is the stack running into its guard.
constexpr uintptr_t STACK_OVERFLOW_REACH = 65536;

// Mapped with an unreadable page below it: a filter that outgrows it faults, rather than writing over the
// program's data beneath it.
char* s_SpareStack = nullptr;
stack_t s_PreviousStack;
struct sigaction s_PreviousActions[std::size(FATAL_SIGNALS)];
void (*s_Filter)(const SCrashRecord&) = nullptr;
bool s_Installed = false;
// The process's modules as the debugging library reads them: every symbol, and the source lines where the
// build carries them. Made before any fault, as it allocates.
Dwfl* s_Dwfl = nullptr;
char* s_DebugInfoPath = nullptr;
const Dwfl_Callbacks DWFL_CALLBACKS = {dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr,
                                       &s_DebugInfoPath};
// The instruction the latest walk started at: its own line, where every other frame's address is the one
// after its call.
uintptr_t s_ExactAddress = 0;

Dwfl_Module* FindModule(uintptr_t address)
{
  return s_Dwfl != nullptr ? dwfl_addrmodule(s_Dwfl, static_cast<Dwarf_Addr>(address)) : nullptr;
}

std::string Demangled(const char* name)
{
  int status = 0;
  char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string text = status == 0 && demangled != nullptr ? demangled : name;
  std::free(demangled);
  return text;
}

void ReadContext(const ucontext_t* context, SCrashContext& out, uintptr_t& errorBits)
{
#if defined(__x86_64__)
  out.instruction = static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
  out.frame = static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RBP]);
  out.stack = static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RSP]);
  errorBits = static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_ERR]);
#elif defined(__aarch64__)
  out.instruction = static_cast<uintptr_t>(context->uc_mcontext.pc);
  out.frame = static_cast<uintptr_t>(context->uc_mcontext.regs[29]);
  out.stack = static_cast<uintptr_t>(context->uc_mcontext.sp);
  errorBits = 0;
#else
  errorBits = 0;
#endif
}

void OnFatalSignal(int signal, siginfo_t* info, void* raw)
{
  SCrashRecord record;
  uintptr_t errorBits = 0;
  ReadContext(static_cast<const ucontext_t*>(raw), record.context, errorBits);
  const auto faultAddress = reinterpret_cast<uintptr_t>(info->si_addr);
  const uintptr_t stack = record.context.stack;
  const bool overflow = signal == SIGSEGV && stack != 0 && faultAddress + STACK_OVERFLOW_REACH >= stack &&
                        faultAddress <= stack + STACK_OVERFLOW_REACH;
  record.code = GetSignalExceptionCode(signal, info->si_code, overflow);
  record.address = record.context.instruction;
  if (record.code == CRASH_ACCESS_VIOLATION)
  {
    record.accessAddress = faultAddress;
#if defined(__x86_64__)
    // The page fault's error code: bit 1 set for a write.
    record.access = (errorBits & 2) != 0 ? 1 : 0;
#endif
  }
  s_Filter(record);
}

// One symbol look-up of the dynamic linker: the name, its start and the module's.
bool LookUp(uintptr_t address, Dl_info& info)
{
  return dladdr(reinterpret_cast<void*>(address), &info) != 0;
}

std::string BaseName(const std::string& path)
{
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

uint32_t GetSignalExceptionCode(int signal, int code, bool stackOverflow)
{
  switch (signal)
  {
  case SIGSEGV: return stackOverflow ? CRASH_STACK_OVERFLOW : CRASH_ACCESS_VIOLATION;
  case SIGBUS: return code == BUS_ADRALN ? CRASH_DATATYPE_MISALIGNMENT : CRASH_IN_PAGE_ERROR;
  case SIGILL: return code == ILL_PRVOPC || code == ILL_PRVREG ? CRASH_PRIV_INSTRUCTION : CRASH_ILLEGAL_INSTRUCTION;
  case SIGTRAP: return code == TRAP_TRACE ? CRASH_SINGLE_STEP : CRASH_BREAKPOINT;
  case SIGFPE:
    switch (code)
    {
    case FPE_INTDIV: return CRASH_INT_DIVIDE_BY_ZERO;
    case FPE_INTOVF: return CRASH_INT_OVERFLOW;
    case FPE_FLTDIV: return CRASH_FLT_DIVIDE_BY_ZERO;
    case FPE_FLTOVF: return CRASH_FLT_OVERFLOW;
    case FPE_FLTUND: return CRASH_FLT_UNDERFLOW;
    case FPE_FLTRES: return CRASH_FLT_INEXACT_RESULT;
    case FPE_FLTSUB: return CRASH_ARRAY_BOUNDS_EXCEEDED;
    default: return CRASH_FLT_INVALID_OPERATION;
    }
  // An abort has no code of its own: the reports name it unknown, with the signal in the code.
  default: return 0xE0000000u | static_cast<uint32_t>(signal);
  }
}

std::string GetNameOnly(const std::string& declaration)
{
  int depth = 0;
  for (size_t i = 0; i < declaration.size(); ++i)
  {
    const char c = declaration[i];
    if (c == '<')
      ++depth;
    else if (c == '>')
      --depth;
    else if (c == '(' && depth == 0)
    {
      if (declaration.compare(i, 21, "(anonymous namespace)") == 0)
      {
        i += 20;
        continue;
      }
      return declaration.substr(0, i);
    }
  }
  return declaration;
}

bool PosixCrashLog::LoadStackWalker()
{
  // The first walk of a process loads the unwinder, which allocates: never let that happen in the filter.
  void* frames[2];
  if (backtrace(frames, 2) <= 0)
    return false;
  if (s_Dwfl == nullptr)
  {
    s_Dwfl = dwfl_begin(&DWFL_CALLBACKS);
    if (s_Dwfl != nullptr && (dwfl_linux_proc_report(s_Dwfl, getpid()) != 0 ||
                              dwfl_report_end(s_Dwfl, nullptr, nullptr) != 0))
    {
      dwfl_end(s_Dwfl);
      s_Dwfl = nullptr;
    }
  }
  return true;
}

bool PosixCrashLog::HasLineLookUp() const { return s_Dwfl != nullptr; }

bool PosixCrashLog::LookUpLine(uintptr_t address, SCrashLine& line)
{
  const uintptr_t at = address == s_ExactAddress ? address : address - 1;
  Dwfl_Module* module = FindModule(at);
  Dwfl_Line* found = module != nullptr ? dwfl_module_getsrc(module, static_cast<Dwarf_Addr>(at)) : nullptr;
  Dwarf_Addr start = 0;
  int number = 0;
  const char* file = found != nullptr ? dwfl_lineinfo(found, &start, &number, nullptr, nullptr, nullptr) : nullptr;
  if (file == nullptr)
    return false;
  line.file = file;
  line.line = static_cast<unsigned long>(number);
  line.displacement = static_cast<int64_t>(address - start);
  return true;
}

std::vector<uintptr_t> PosixCrashLog::WalkStack(const SCrashContext* context)
{
  void* frames[MAX_FRAMES];
  const int count = backtrace(frames, MAX_FRAMES);
  int first = std::min(count, 1); // this function
  s_ExactAddress = context != nullptr ? context->instruction : 0;
  if (context != nullptr && context->instruction != 0)
  {
    for (int i = 0; i < count; ++i)
    {
      if (reinterpret_cast<uintptr_t>(frames[i]) == context->instruction)
      {
        first = i;
        break;
      }
    }
  }
  std::vector<uintptr_t> walk;
  for (int i = first; i < count; ++i)
    walk.push_back(reinterpret_cast<uintptr_t>(frames[i]));
  return walk;
}

bool PosixCrashLog::LookUpSymbol(uintptr_t address, SCrashSymbol& symbol)
{
  // The symbol tables first (functions of every linkage), the dynamic linker's exports without them.
  if (Dwfl_Module* module = FindModule(address))
  {
    GElf_Off offset = 0;
    GElf_Sym found;
    if (const char* name = dwfl_module_addrinfo(module, static_cast<Dwarf_Addr>(address), &offset, &found, nullptr,
                                                nullptr, nullptr))
    {
      symbol.declaration = Demangled(name);
      symbol.name = GetNameOnly(symbol.declaration);
      symbol.displacement = static_cast<int64_t>(offset);
      return true;
    }
  }
  Dl_info info;
  if (!LookUp(address, info) || info.dli_sname == nullptr)
    return false;
  symbol.declaration = Demangled(info.dli_sname);
  symbol.name = GetNameOnly(symbol.declaration);
  symbol.displacement = static_cast<int64_t>(address - reinterpret_cast<uintptr_t>(info.dli_saddr));
  return true;
}

bool PosixCrashLog::LookUpModule(uintptr_t address, SCrashModule& module)
{
  Dl_info info;
  if (!LookUp(address, info) || info.dli_fname == nullptr)
    return false;
  module.imagePath = info.dli_fname;
  module.base = reinterpret_cast<uintptr_t>(info.dli_fbase);
  module.name = BaseName(module.imagePath);
  module.size = 0;
  return true;
}

std::vector<SCrashModule> PosixCrashLog::ListModules()
{
  // Each mapped file is one module: from its lowest mapping to the end of its highest.
  std::vector<SCrashModule> modules;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
  {
    std::istringstream fields(line);
    std::string range, permissions, offset, device, inode, path;
    fields >> range >> permissions >> offset >> device >> inode;
    std::getline(fields >> std::ws, path);
    if (path.empty() || path[0] != '/')
      continue;
    const size_t dash = range.find('-');
    if (dash == std::string::npos)
      continue;
    const uintptr_t start = std::strtoull(range.substr(0, dash).c_str(), nullptr, 16);
    const uintptr_t end = std::strtoull(range.substr(dash + 1).c_str(), nullptr, 16);
    auto it = std::find_if(modules.begin(), modules.end(),
                           [&](const SCrashModule& module) { return module.imagePath == path; });
    if (it == modules.end())
      modules.push_back({path, BaseName(path), start, end - start});
    else
    {
      const uintptr_t last = std::max<uintptr_t>(it->base + it->size, end);
      it->base = std::min(it->base, start);
      it->size = last - it->base;
    }
  }
  return modules;
}

std::string PosixCrashLog::GetExecutablePath()
{
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

size_t PosixCrashLog::ReadMemory(uintptr_t address, void* buffer, size_t size)
{
  // The kernel stops at the first page that cannot be read and tells how far it came.
  iovec local{buffer, size};
  iovec remote{reinterpret_cast<void*>(address), size};
  const ssize_t read = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
  return read > 0 ? static_cast<size_t>(read) : 0;
}

bool PosixCrashLog::InstallFilter(void (*filter)(const SCrashRecord& record))
{
  if (s_Installed)
    return true;
  LoadStackWalker();
  if (s_SpareStack == nullptr)
  {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* mapped = mmap(nullptr, page + SPARE_STACK_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
      return false;
    if (mprotect(mapped, page, PROT_NONE) != 0)
    {
      munmap(mapped, page + SPARE_STACK_SIZE);
      return false;
    }
    s_SpareStack = static_cast<char*>(mapped) + page;
  }
  stack_t spare{};
  spare.ss_sp = s_SpareStack;
  spare.ss_size = SPARE_STACK_SIZE;
  if (sigaltstack(&spare, &s_PreviousStack) != 0)
    return false;
  s_Filter = filter;
  struct sigaction action{};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(FATAL_SIGNALS); ++i)
    sigaction(FATAL_SIGNALS[i], &action, &s_PreviousActions[i]);
  s_Installed = true;
  return true;
}

void PosixCrashLog::RemoveFilter()
{
  if (!s_Installed)
    return;
  for (size_t i = 0; i < std::size(FATAL_SIGNALS); ++i)
    sigaction(FATAL_SIGNALS[i], &s_PreviousActions[i], nullptr);
  sigaltstack(&s_PreviousStack, nullptr);
  s_Filter = nullptr;
  s_Installed = false;
}

void PosixCrashLog::FatalExit(int status) { _exit(status); }

PosixCrashLog* GetPosixCrashLog()
{
  static PosixCrashLog crashLog;
  return &crashLog;
}
