// The crash log: call stacks written as text, and a filter that, once installed, writes a report of a fatal
// fault with its call stack to "logs/exceptions.log" in the write folder, copies the log files into a dated
// crash folder and ends the process. The walking, the symbols, the module list and the filter itself belong
// to the platform (CrashLogPlatform, set by the platform layer); the reports' texts are written here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

enum ECrashLogFormat : int32_t
{
  CRASH_LOG_PLAIN = 0,
  CRASH_LOG_DETAILED = 1,
  CRASH_LOG_XML = 2,
};

// The fault codes the reports name; the platform maps its own faults to them.
enum : uint32_t
{
  CRASH_DBG_CONTROL_C = 0x40010005,
  CRASH_DATATYPE_MISALIGNMENT = 0x80000002,
  CRASH_BREAKPOINT = 0x80000003,
  CRASH_SINGLE_STEP = 0x80000004,
  CRASH_ACCESS_VIOLATION = 0xC0000005,
  CRASH_IN_PAGE_ERROR = 0xC0000006,
  CRASH_ILLEGAL_INSTRUCTION = 0xC000001D,
  CRASH_NONCONTINUABLE_EXCEPTION = 0xC0000025,
  CRASH_INVALID_DISPOSITION = 0xC0000026,
  CRASH_ARRAY_BOUNDS_EXCEEDED = 0xC000008C,
  CRASH_FLT_DENORMAL_OPERAND = 0xC000008D,
  CRASH_FLT_DIVIDE_BY_ZERO = 0xC000008E,
  CRASH_FLT_INEXACT_RESULT = 0xC000008F,
  CRASH_FLT_INVALID_OPERATION = 0xC0000090,
  CRASH_FLT_OVERFLOW = 0xC0000091,
  CRASH_FLT_STACK_CHECK = 0xC0000092,
  CRASH_FLT_UNDERFLOW = 0xC0000093,
  CRASH_INT_DIVIDE_BY_ZERO = 0xC0000094,
  CRASH_INT_OVERFLOW = 0xC0000095,
  CRASH_PRIV_INSTRUCTION = 0xC0000096,
  CRASH_STACK_OVERFLOW = 0xC00000FD,
};

// Where a walk starts: the faulting (or calling) instruction and its frame.
struct SCrashContext
{
  uintptr_t instruction = 0;
  uintptr_t frame = 0;
  uintptr_t stack = 0;
};

// One fault as the platform saw it.
struct SCrashRecord
{
  uint32_t code = 0;
  // The faulting instruction.
  uintptr_t address = 0;
  // For an access violation: 0 a read, 1 a write, -1 when the platform cannot tell.
  int32_t access = -1;
  uintptr_t accessAddress = 0;
  SCrashContext context;
};

struct SCrashModule
{
  std::string imagePath;
  std::string name;
  uintptr_t base = 0;
  uint64_t size = 0;
};

struct SCrashSymbol
{
  // Demangled: the name alone, and the whole declaration.
  std::string name;
  std::string declaration;
  int64_t displacement = 0;
};

struct SCrashLine
{
  std::string file;
  unsigned long line = 0;
  int64_t displacement = 0;
};

// The platform's stack walker, symbols and fault filter. Every operation but the filter's installation may run
// inside the filter.
class CrashLogPlatform
{
public:
  virtual ~CrashLogPlatform() = default;
  // Makes the walker ready (the first call of a process may allocate); false when there is none.
  virtual bool LoadStackWalker() = 0;
  // The return addresses of the calling thread's stack, the context's instruction first when it is on it
  // (the frames of the walk itself left out).
  virtual std::vector<uintptr_t> WalkStack(const SCrashContext* context) = 0;
  virtual bool LookUpSymbol(uintptr_t address, SCrashSymbol& symbol) = 0;
  // False when the platform reads no line tables.
  virtual bool HasLineLookUp() const = 0;
  virtual bool LookUpLine(uintptr_t address, SCrashLine& line) = 0;
  virtual bool LookUpModule(uintptr_t address, SCrashModule& module) = 0;
  // The process's modules now (made at installation, when nothing need be allocated later).
  virtual std::vector<SCrashModule> ListModules() = 0;
  virtual std::string GetExecutablePath() = 0;
  // Copies up to size bytes; the count that could be read.
  virtual size_t ReadMemory(uintptr_t address, void* buffer, size_t size) = 0;
  // Calls the filter on a fatal fault, on a spare stack; the previous handling is kept for RemoveFilter.
  virtual bool InstallFilter(void (*filter)(const SCrashRecord& record)) = 0;
  virtual void RemoveFilter() = 0;
  [[noreturn]] virtual void FatalExit(int status) = 0;
};

// What the crash log needs from the layers above core; the program sets them before installing.
struct SCrashLogHooks
{
  CrashLogPlatform* platform = nullptr;
  // The virtual file system's write folder: reports and crash folders go there.
  std::string writeFolder;
  // True while the application ends: a fault then ends the process with 0 and writes nothing.
  bool (*isExiting)() = nullptr;
};
void SetCrashLogHooks(const SCrashLogHooks& hooks);

// The filter over a fault: the report, the crash folder, then the end of the process (status 1; 0 without a
// report while exiting).
[[noreturn]] void CrashLogExceptionFilter(const SCrashRecord& record);

// Stores the report name (when given) and title; unless installed, stores the format and installs the filter.
void InstallCrashLog(const char* exceptionLogName, const char* title, int32_t format);
// 0 done, 1 no stack walker, 2 the walker was already loaded.
int32_t InitCrashLog(bool installFilter, int32_t format);
// Lets the walker go and restores the platform's previous fault handling.
int32_t ShutdownCrashLog();

// Appends one report to the path (rotated to path + ".old" from 1 MiB; standard output when it cannot be
// opened); 1.
int32_t WriteExceptionLog(const std::string& path, const SCrashRecord& record);
// The walk of the calling thread from the context (null: from the caller) into the file (null: standard output).
void WriteStackWalk(FILE* file, const SCrashContext* context);
// The calling thread's stack, without the crash folder.
void WriteCallStack(const SCrashContext* context, FILE* file);
// Only the calling thread can be walked here: another is refused with one line.
void WriteThreadStack(FILE* file, std::thread::id thread, const SCrashContext* context);
void WriteStackToFile(const std::string& path, std::thread::id thread, const SCrashContext* context);
void WriteDateTime(FILE* file, bool xml);

const char* GetExceptionCodeName(uint32_t code);
// " read attempt to address 0x… " or " write attempt …" for an access violation whose kind is known; else "".
const char* GetAccessViolationText(const SCrashRecord& record);
std::string XmlEscape(const std::string& text);

// The report path, title, format and leak-log name the installers left.
std::string GetCrashLogReportPath();
const char* GetCrashLogTitle();
int32_t GetCrashLogFormat();
const std::string& GetCrashLogLeakLogName();
// The crash folder's name under the write folder for a local time: "/logs/Crash …" without ":" or line breaks.
std::string MakeCrashFolderName(const struct tm& time, const char* title, const char* buildDate,
                                const char* buildTime);
// Makes the crash folder of the time and copies logs/*.log into it; nothing is copied when it already exists.
void MakeCrashFolder(const struct tm& time);

// Leak tracking records: 1,023 buckets keyed by number. Nothing records allocations today.
struct SAllocRecord
{
  uint32_t number = 0;
  uint32_t value = 0;
  SAllocRecord* next = nullptr;
  uintptr_t instruction = 0;
  uintptr_t frame = 0;
  uint8_t code[4] = {};
  uint8_t stack[1280] = {};
  uint32_t stackSize = 0;
};
struct SAllocRecordCounts
{
  uint32_t made = 0;
  uint32_t present = 0;
  uint32_t presentMax = 0;
  uint32_t chained = 0;
  uint32_t chainedMax = 0;
  uint32_t removed = 0;
};
constexpr uint32_t ALLOC_RECORD_BUCKETS = 1023;
void AllocRecordInsert(uint32_t number, uint32_t value, const SCrashContext& context);
bool AllocRecordRemove(uint32_t number);
const SAllocRecord* FindAllocRecord(uint32_t number);
const SAllocRecordCounts& GetAllocRecordCounts();
void ClearAllocRecords();
