/*
 * Writes crash reports and stack walks to log files through a platform object, and keeps a hash
 * table of allocation records beside them. SetCrashLogHooks supplies the platform and the write
 * folder and so comes before InstallCrashLog or InitCrashLog, which register the filter. On a
 * fault the filter writes a header and the frames to the report path made earlier, the logs are
 * copied into a new crash folder, and the process ends. The format, the names and the load flags
 * are shared state that the writers read as they go.
 */
#include "core/crashlog.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <new>

namespace
{
constexpr size_t REPORT_PATH_LENGTH = 259;
constexpr size_t TITLE_LENGTH = 255;
constexpr long ROTATION_SIZE = 0x100000;

SCrashLogHooks s_Hooks;
std::string s_ExceptionLogName;
char s_Title[TITLE_LENGTH + 1] = "Untitled Quillon Game";
int32_t s_Format = CRASH_LOG_PLAIN;
std::string s_LeakLogName;
bool s_FilterInstalled = false;
bool s_WalkerLoaded = false;
// Cleared by the first walk, even when the walker could not be loaded, so that later walks do not
// try to load it again; SetCrashLogHooks sets it anew.
bool s_FirstWalk = true;
// WriteCallStack turns this off for the length of its own walk.
bool s_CrashFolderOn = true;
std::atomic<uint32_t> s_WalkCount{0};
// Recursive: a fault inside a walk reaches the filter on the walking thread.
std::recursive_mutex s_WalkLock;
// Made when the hooks or the names change, so that the filter only reads it.
char s_ReportPath[REPORT_PATH_LENGTH + 1] = {};
// The module list as the installation found it.
std::vector<SCrashModule> s_Modules;

// The folder and the name are joined without a separator, so a log name needs its own leading
// slash, as the default has. A path of more than 259 bytes is cut to fit the fixed buffer.
void MakeReportPath()
{
  const std::string path =
      s_Hooks.writeFolder + (s_ExceptionLogName.empty() ? std::string("/logs/exceptions.log") : s_ExceptionLogName);
  const size_t length = std::min(path.size(), REPORT_PATH_LENGTH);
  std::memcpy(s_ReportPath, path.data(), length);
  s_ReportPath[length] = '\0';
}

// For an executable "/g/app" this gives "/g/app.mem.log", or "/g/app.mem.xml-leaks" in XML;
// without a known path a fixed name is used.
void MakeLeakLogName()
{
  const std::string executable = s_Hooks.platform != nullptr ? s_Hooks.platform->GetExecutablePath() : std::string();
  const bool xml = s_Format == CRASH_LOG_XML;
  if (executable.empty())
    s_LeakLogName = xml ? "/mem-leaks.xml-leaks" : "/mem-leaks.log";
  else
    s_LeakLogName = executable + (xml ? ".mem.xml-leaks" : ".mem.log");
}

// Only success is remembered, so a later call after a failure asks the platform again.
bool LoadSymbolHelper()
{
  if (s_WalkerLoaded)
    return true;
  if (s_Hooks.platform == nullptr || !s_Hooks.platform->LoadStackWalker())
    return false;
  s_WalkerLoaded = true;
  return true;
}

void InstallFilter()
{
  if (s_Hooks.platform == nullptr || s_FilterInstalled)
    return;
  // Listed before the filter goes in, so that a walk started by the filter finds the list filled.
  // If the platform refuses the filter, the flag stays false and a later call can try again.
  s_Modules = s_Hooks.platform->ListModules();
  s_FilterInstalled = s_Hooks.platform->InstallFilter(&CrashLogExceptionFilter);
}

// Prints one frame in the current format. Plain gives one line, and nothing at all for an address
// without a source line; detailed gives the index, then symbol, line and module on lines of their
// own; XML gathers everything into one element.
void WriteFrame(FILE* out, CrashLogPlatform& platform, uintptr_t address, int32_t k)
{
  const int32_t format = s_Format;
  if (format == CRASH_LOG_DETAILED)
    std::fprintf(out, "\n%3d", k);
  if (address == 0)
  {
    if (format == CRASH_LOG_PLAIN)
      std::fputs("(-nosymbols- PC == 0)\n", out);
    else if (format == CRASH_LOG_DETAILED)
      std::fputs("   (-nosymbols- PC == 0)\n", out);
    else
      std::fputs("<STACKENTRY decl=\"(-nosymbols- PC == 0)\"/>\n", out);
    return;
  }
  SCrashSymbol symbol;
  const bool found = platform.LookUpSymbol(address, symbol);
  if (found && format == CRASH_LOG_DETAILED)
  {
    if (!symbol.name.empty())
      std::fprintf(out, "     %s %+" PRId64 " bytes\n", symbol.name.c_str(), symbol.displacement);
    else
    {
      std::fprintf(out, "     Sig:  %s %+" PRId64 " bytes\n", symbol.declaration.c_str(), symbol.displacement);
      symbol.name = symbol.declaration;
    }
    std::fprintf(out, "    Decl: %s\n", symbol.declaration.c_str());
  }
  else if (!found && format == CRASH_LOG_DETAILED)
    std::fputs("\n", out); // an address of no symbol, which the walk passes over quietly
  // Tells whether the XML element has been started. Either the line or the module can start it,
  // and the closing part at the end is written only then, so an address with neither leaves no
  // trace in the XML.
  bool open = false;
  auto openElement = [&]()
  {
    // The element is left unclosed for the attributes that follow. The symbol name is escaped
    // because C++ names often hold angle brackets and ampersands.
    std::fprintf(out, "<STACKENTRY decl=\"%s\" decl_offset=\"%+" PRId64 "\" ", XmlEscape(symbol.name).c_str(),
                 symbol.displacement);
    open = true;
  };
  SCrashLine line;
  // A frame without a line is passed over quietly, as an address of no line table.
  if (platform.HasLineLookUp() && platform.LookUpLine(address, line))
  {
    if (format == CRASH_LOG_PLAIN)
      std::fprintf(out, "%s(%lu) %+" PRId64 " bytes (%s)\n", line.file.c_str(), line.line, line.displacement,
                   symbol.name.c_str());
    else if (format == CRASH_LOG_DETAILED)
      std::fprintf(out, "    Line: %s(%lu) %+" PRId64 " bytes\n", line.file.c_str(), line.line, line.displacement);
    else
    {
      openElement();
      std::fprintf(out, "srcfile=\"%s\" line=\"%lu\" line_offset=\"%+" PRId64 "\" ", XmlEscape(line.file).c_str(),
                   line.line, line.displacement);
    }
  }
  if (format != CRASH_LOG_PLAIN)
  {
    SCrashModule module;
    if (!platform.LookUpModule(address, module))
    {
      if (format == CRASH_LOG_DETAILED)
        std::fputs("SymGetModuleInfo): GetLastError = 0\n", out);
    }
    else if (format == CRASH_LOG_XML)
    {
      // No line was found, so the element starts here, with an empty srcfile to give it the same
      // attribute as the others.
      if (!open)
      {
        openElement();
        std::fputs("srcfile=\"\" ", out);
      }
      std::fprintf(out, "module=\"%s\" base=\"%08" PRIxPTR "\" ", module.name.c_str(), module.base);
    }
    else
      std::fprintf(out, "    Mod:  %s, base: %08" PRIxPTR "h\n", module.name.c_str(), module.base);
  }
  if (open)
    std::fputs("/>\n", out);
}

// In XML the element stays open for the stack entries, and WriteExceptionLog closes it after the
// walk. Only XML gets its date here; for the other formats WriteStackWalk writes it.
void WriteExceptionHeader(FILE* out, const SCrashRecord& record)
{
  const char* name = GetExceptionCodeName(record.code);
  const char* detail = GetAccessViolationText(record);
  // Addresses keep all their digits: a 64-bit address is not cut to its low half.
  const auto address = static_cast<unsigned long long>(record.address);
  if (s_Format == CRASH_LOG_XML)
  {
    std::fprintf(out, "<EXCEPTION code=\"%8.8X\" addr=\"%8.8llX\" ", record.code, address);
    WriteDateTime(out, true);
    std::fprintf(out, "code_desc=\"%s\" more_desc=\"%s\">\n", name, detail);
  }
  else
  {
    std::fprintf(out, "######## EXCEPTION: 0x%8.8X at address: 0x%8.8llX", record.code, address);
    std::fprintf(out, ": %s %s\n", name, detail);
  }
}

// Appends, or starts anew after moving a file of 1 MiB or more to path + ".old"; null when it cannot be opened.
FILE* OpenReportFile(const std::string& path)
{
  FILE* file = std::fopen(path.c_str(), "ab");
  // The seek comes first because the position right after opening for append is not the same on
  // all systems. A file of exactly 1,048,576 bytes is already moved.
  if (file != nullptr && std::fseek(file, 0, SEEK_END) == 0 && std::ftell(file) >= ROTATION_SIZE)
  {
    std::fclose(file);
    const std::string old = path + ".old";
    // Some systems refuse to rename onto an existing file, so the previous ".old" goes first; one
    // older generation is kept.
    std::remove(old.c_str());
    std::rename(path.c_str(), old.c_str());
    file = std::fopen(path.c_str(), "wb");
  }
  return file;
}

// The fixed-size table of first records; later records of a bucket hang from them.
struct SAllocBucket
{
  bool used = false;
  SAllocRecord record;
};
// Null until the first insert and again after ClearAllocRecords; the functions below test for
// that. An unused bucket never has a chain, because removing a first record moves its successor
// into the table. No lock guards the table or the counts, so calls from several threads must not
// overlap.
SAllocBucket* s_AllocBuckets = nullptr;
SAllocRecordCounts s_AllocCounts;
} // namespace

void SetCrashLogHooks(const SCrashLogHooks& hooks)
{
  // A new platform's walker is loaded by its first walk.
  s_WalkerLoaded = false;
  s_FirstWalk = true;
  s_Modules.clear();
  // The hooks must be in place before the path is made, since it begins with their write folder.
  s_Hooks = hooks;
  MakeReportPath();
}

void CrashLogExceptionFilter(const SCrashRecord& record)
{
  CrashLogPlatform* platform = s_Hooks.platform;
  // A fault while the program is already on its way out asks for exit code 0 before any report is
  // begun.
  if (s_Hooks.isExiting != nullptr && s_Hooks.isExiting())
    platform->FatalExit(0);
  WriteExceptionLog(s_ReportPath, record);
  platform->FatalExit(1);
  // Ends the process even if FatalExit returns, without running destructors or exit handlers in a
  // program that has just faulted.
  std::_Exit(1);
}

// Null for a name or title keeps the earlier one. Once the filter is installed, a further call can
// still change the names and the report path, but the format stays as it was.
void InstallCrashLog(const char* exceptionLogName, const char* title, int32_t format)
{
  if (exceptionLogName != nullptr)
    s_ExceptionLogName = exceptionLogName;
  if (title != nullptr)
  {
    std::strncpy(s_Title, title, TITLE_LENGTH);
    // strncpy writes no terminating zero when the title has 255 characters or more.
    s_Title[TITLE_LENGTH] = '\0';
  }
  MakeReportPath();
  if (s_FilterInstalled)
    return;
  s_Format = format;
  MakeLeakLogName();
  InstallFilter();
}

// Answers 0 when the walker was loaded now, 1 when it could not be loaded and 2 when it was loaded
// before; in the last case the format is left unchanged.
int32_t InitCrashLog(bool installFilter, int32_t format)
{
  MakeLeakLogName();
  MakeReportPath();
  if (installFilter)
    InstallFilter();
  if (s_WalkerLoaded)
    return 2;
  s_Format = format;
  return LoadSymbolHelper() ? 0 : 1;
}

// Once a walk has taken place, WriteStackWalk does not load the walker again after a shutdown;
// that takes InitCrashLog or new hooks.
int32_t ShutdownCrashLog()
{
  if (s_WalkerLoaded)
  {
    // Waits for a walk in progress on another thread before the flag is cleared.
    std::lock_guard<std::recursive_mutex> lock(s_WalkLock);
    s_WalkerLoaded = false;
    s_LeakLogName.clear();
  }
  if (s_FilterInstalled)
  {
    if (s_Hooks.platform != nullptr)
      s_Hooks.platform->RemoveFilter();
    s_FilterInstalled = false;
  }
  return 0;
}

// When the file cannot be opened the report goes to stdout, which is flushed and left open. The
// answer is 1 in both cases.
int32_t WriteExceptionLog(const std::string& path, const SCrashRecord& record)
{
  FILE* file = OpenReportFile(path);
  FILE* out = file != nullptr ? file : stdout;
  WriteExceptionHeader(out, record);
  WriteStackWalk(out, &record.context);
  if (s_Format == CRASH_LOG_XML)
    std::fputs("</EXCEPTION>\n", out);
  if (file != nullptr)
    std::fclose(file);
  else
    std::fflush(stdout);
  return 1;
}

// Writes the walk to file, or to stdout for null. The walker is loaded on demand, but only for the
// first walk; if that fails, this and later walks leave a one-line notice instead of frames.
void WriteStackWalk(FILE* file, const SCrashContext* context)
{
  FILE* out = file != nullptr ? file : stdout;
  if (!s_WalkerLoaded && s_FirstWalk)
    LoadSymbolHelper();
  if (!s_WalkerLoaded)
  {
    s_FirstWalk = false;
    std::fputs("StackWalk not initialized.\n", out);
    return;
  }
  CrashLogPlatform& platform = *s_Hooks.platform;
  {
    // Held from the date to the flush, so that the frame lists of two threads do not mix.
    std::lock_guard<std::recursive_mutex> lock(s_WalkLock);
    s_WalkCount.fetch_add(1);
    if (s_Format != CRASH_LOG_XML)
    {
      WriteDateTime(out, false);
      std::fputs("\n", out);
    }
    // The modules' symbols are the platform's to find; the list is taken once, when no filter took it.
    if (s_FirstWalk && s_Modules.empty())
      s_Modules = platform.ListModules();
    s_FirstWalk = false;
    const std::vector<uintptr_t> frames = platform.WalkStack(context);
    for (size_t k = 0; k < frames.size(); ++k)
      WriteFrame(out, platform, frames[k], static_cast<int32_t>(k));
    std::fputs("\n\n", out);
    // MakeCrashFolder below copies the logs from disc, so text still in the buffer would be absent
    // from the copy.
    std::fflush(out);
  }
  if (s_CrashFolderOn)
  {
    const std::time_t now = std::time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    MakeCrashFolder(local);
  }
}

// Must not be inlined: the two builtins describe the current frame, and inside an inlined body
// they would give the caller's own frame and return address, one level too far out.
[[gnu::noinline]] void WriteCallStack(const SCrashContext* context, FILE* file)
{
  SCrashContext caller;
  if (context == nullptr)
  {
    caller.instruction = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    caller.frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    context = &caller;
  }
  const bool crashFolder = s_CrashFolderOn;
  // A walk made on request is not a crash and makes no crash folder. The earlier value is put back
  // afterwards, not simply true.
  s_CrashFolderOn = false;
  WriteStackWalk(file, context);
  s_CrashFolderOn = crashFolder;
}

// Unlike WriteCallStack, this leaves the crash folder switched on and passes a null context
// straight to the platform's walk.
void WriteThreadStack(FILE* file, std::thread::id thread, const SCrashContext* context)
{
  // A thread can only walk its own stack here.
  if (thread != std::this_thread::get_id())
  {
    std::fputs("WriteThreadStack(): only the calling thread can be walked.\n", file != nullptr ? file : stdout);
    return;
  }
  WriteStackWalk(file, context);
}

void WriteStackToFile(const std::string& path, std::thread::id thread, const SCrashContext* context)
{
  FILE* file = OpenReportFile(path);
  // A file that could not be opened is null here, which sends the output to stdout; only an opened
  // file is closed.
  WriteThreadStack(file, thread, context);
  if (file != nullptr)
    std::fclose(file);
}

void WriteDateTime(FILE* file, bool xml)
{
  if (file == nullptr)
    return;
  const std::time_t now = std::time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  // Both formats give eight characters, which fit with their terminating zero.
  char date[16];
  char time[16];
  std::strftime(date, sizeof(date), "%m/%d/%y", &local);
  std::strftime(time, sizeof(time), "%H:%M:%S", &local);
  if (xml)
    std::fprintf(file, "date=\"%s\" time=\"%s\" ", date, time);
  else
    std::fprintf(file, "%s %s", date, time);
}

// The answers are string literals, so they can be kept and nothing is allocated while a fault is
// handled. Codes not listed share the default text.
const char* GetExceptionCodeName(uint32_t code)
{
  switch (code)
  {
  case CRASH_DBG_CONTROL_C: return "DBG CONTROL C ";
  case CRASH_DATATYPE_MISALIGNMENT: return "DATATYPE MISALIGNMENT";
  case CRASH_BREAKPOINT: return "BREAKPOINT";
  case CRASH_SINGLE_STEP: return "SINGLE STEP";
  case CRASH_ACCESS_VIOLATION: return "ACCESS VIOLATION";
  case CRASH_IN_PAGE_ERROR: return "IN PAGE ERROR";
  case CRASH_ILLEGAL_INSTRUCTION: return "ILLEGAL INSTRUCTION";
  case CRASH_NONCONTINUABLE_EXCEPTION: return "NONCONTINUABLE EXCEPTION";
  case CRASH_INVALID_DISPOSITION: return "INVALID DISPOSITION";
  case CRASH_ARRAY_BOUNDS_EXCEEDED: return "ARRAY BOUNDS EXCEEDED";
  case CRASH_FLT_DENORMAL_OPERAND: return "FLT DENORMAL OPERAND";
  case CRASH_FLT_DIVIDE_BY_ZERO: return "FLT DIVIDE BY ZERO";
  case CRASH_FLT_INEXACT_RESULT: return "FLT INEXACT RESULT";
  case CRASH_FLT_INVALID_OPERATION: return "FLT INVALID OPERATION";
  case CRASH_FLT_OVERFLOW: return "FLT OVERFLOW";
  case CRASH_FLT_STACK_CHECK: return "FLT STACK CHECK";
  case CRASH_FLT_UNDERFLOW: return "FLT UNDERFLOW";
  case CRASH_INT_DIVIDE_BY_ZERO: return "INT DIVIDE BY ZERO";
  case CRASH_INT_OVERFLOW: return "INT OVERFLOW";
  case CRASH_PRIV_INSTRUCTION: return "PRIV INSTRUCTION";
  case CRASH_STACK_OVERFLOW: return "STACK OVERFLOW";
  default: return "<unkown exception>";
  }
}

// The text lies in one static buffer that the next call overwrites, so use it before calling
// again. Other codes, and access values other than 0 and 1, give an empty string. Addresses are
// padded to eight digits, 0x10 as 0x00000010, and a full 16-digit one still fits.
const char* GetAccessViolationText(const SCrashRecord& record)
{
  static char text[64];
  text[0] = '\0';
  if (record.code == CRASH_ACCESS_VIOLATION && (record.access == 0 || record.access == 1))
    std::snprintf(text, sizeof(text), record.access == 0 ? " read attempt to address 0x%8.8llX "
                                                         : " write attempt to address 0x%8.8llX ",
                  static_cast<unsigned long long>(record.accessAddress));
  return text;
}

// One pass over the input, so the ampersands it adds are not escaped a second time.
std::string XmlEscape(const std::string& text)
{
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text)
  {
    switch (c)
    {
    case '"': escaped += "&quot;"; break;
    case '&': escaped += "&amp;"; break;
    case '\'': escaped += "&apos;"; break;
    case '<': escaped += "&lt;"; break;
    case '>': escaped += "&gt;"; break;
    default: escaped += c;
    }
  }
  return escaped;
}

std::string GetCrashLogReportPath() { return s_ReportPath; }
const char* GetCrashLogTitle() { return s_Title; }
int32_t GetCrashLogFormat() { return s_Format; }
// The reference sees later changes: ShutdownCrashLog empties the name if the walker was loaded.
const std::string& GetCrashLogLeakLogName() { return s_LeakLogName; }

std::string MakeCrashFolderName(const struct tm& time, const char* title, const char* buildDate,
                                const char* buildTime)
{
  char name[1024];
  // tm counts years from 1900 and months from 0, so tm_year 100 and tm_mon 0 print as "2000_01". A
  // long title is cut by the buffer size.
  std::snprintf(name, sizeof(name), "/logs/Crash %d_%02d_%02d %02d_%02d_%02d %s(%s_%s)", time.tm_year + 1900,
                time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec, title, buildDate, buildTime);
  std::string result = name;
  // The build time holds colons, which some file systems refuse in names: "10:20:30" becomes
  // "10_20_30".
  for (char& c : result)
  {
    if (c == ':')
      c = '_';
    else if (c == '\n' || c == '\r')
      c = ' ';
  }
  return result;
}

void MakeCrashFolder(const struct tm& time)
{
  // Everything the program writes lives in the write folder: the logs are there, not in the working folder.
  namespace fs = std::filesystem;
  const fs::path folder = s_Hooks.writeFolder + MakeCrashFolderName(time, s_Title, __DATE__, __TIME__);
  std::error_code error;
  // Only the last level is created, so the logs folder must exist already. An existing folder also
  // ends the call: the name counts whole seconds, so a second crash within the same second copies
  // nothing.
  if (!fs::create_directory(folder, error) || error)
    return;
  std::vector<fs::path> logs;
  for (fs::directory_iterator it(s_Hooks.writeFolder + "/logs", error), end; !error && it != end; it.increment(error))
  {
    // Subfolders, and with them earlier crash folders, are passed over, as are rotated files,
    // whose extension is ".old".
    if (it->is_regular_file(error) && it->path().extension() == ".log")
      logs.push_back(it->path());
  }
  std::sort(logs.begin(), logs.end());
  // Errors land in the error code instead of being thrown, so one log that cannot be copied does
  // not stop the rest.
  for (const fs::path& log : logs)
    fs::copy_file(log, folder / log.filename(), fs::copy_options::skip_existing, error);
}

// The first record of a bucket lies in the table itself; numbers that differ by
// ALLOC_RECORD_BUCKETS collide, and later ones are allocated and linked right behind the first.
// Duplicate numbers are not looked for: both records stay, and each removal takes one.
void AllocRecordInsert(uint32_t number, uint32_t value, const SCrashContext& context)
{
  if (s_AllocBuckets == nullptr)
    s_AllocBuckets = new SAllocBucket[ALLOC_RECORD_BUCKETS];
  SAllocBucket& bucket = s_AllocBuckets[number % ALLOC_RECORD_BUCKETS];
  SAllocRecord* record = &bucket.record;
  if (bucket.used)
  {
    record = new SAllocRecord();
    record->next = bucket.record.next;
    bucket.record.next = record;
    // Incremented inside the comparison, so that the maximum counts the new record.
    s_AllocCounts.chainedMax = std::max(s_AllocCounts.chainedMax, ++s_AllocCounts.chained);
  }
  bucket.used = true;
  record->number = number;
  record->value = value;
  record->instruction = context.instruction;
  record->frame = context.frame;
  CrashLogPlatform* platform = s_Hooks.platform;
  if (platform != nullptr && context.instruction != 0)
    platform->ReadMemory(context.instruction, record->code, sizeof(record->code));
  // A read that stops part-way keeps what lay before the end of the region.
  const size_t read =
      platform != nullptr && context.frame != 0 ? platform->ReadMemory(context.frame, record->stack, sizeof(record->stack)) : 0;
  // Stays 0 without a platform or a frame address; stack bytes from this offset on were not read.
  record->stackSize = static_cast<uint32_t>(read);
  ++s_AllocCounts.made;
  s_AllocCounts.presentMax = std::max(s_AllocCounts.presentMax, ++s_AllocCounts.present);
}

// Answers false, with the counts unchanged, when the number is not present.
bool AllocRecordRemove(uint32_t number)
{
  if (s_AllocBuckets == nullptr)
    return false;
  SAllocBucket& bucket = s_AllocBuckets[number % ALLOC_RECORD_BUCKETS];
  if (!bucket.used)
    return false;
  bool found = false;
  if (bucket.record.number == number)
  {
    if (SAllocRecord* next = bucket.record.next)
    {
      // The first record is part of the table and cannot be unlinked, so its successor is copied
      // over it, link included, and then freed. With A, B and C in a chain, removing A leaves B in
      // the table and C behind it.
      bucket.record = *next;
      delete next;
      --s_AllocCounts.chained;
    }
    else
      bucket.used = false;
    found = true;
  }
  else
  {
    // Looks one record ahead, because unlinking needs the predecessor.
    for (SAllocRecord* previous = &bucket.record; previous->next != nullptr; previous = previous->next)
    {
      if (previous->next->number == number)
      {
        SAllocRecord* record = previous->next;
        previous->next = record->next;
        delete record;
        --s_AllocCounts.chained;
        found = true;
        break;
      }
    }
  }
  if (found)
  {
    ++s_AllocCounts.removed;
    --s_AllocCounts.present;
  }
  return found;
}

// The pointer leads into the table or its chains and must not be kept across a removal or a clear:
// even removing another number of the same bucket can free or overwrite this record.
const SAllocRecord* FindAllocRecord(uint32_t number)
{
  if (s_AllocBuckets == nullptr)
    return nullptr;
  const SAllocBucket& bucket = s_AllocBuckets[number % ALLOC_RECORD_BUCKETS];
  if (!bucket.used)
    return nullptr;
  for (const SAllocRecord* record = &bucket.record; record != nullptr; record = record->next)
  {
    if (record->number == number)
      return record;
  }
  return nullptr;
}

const SAllocRecordCounts& GetAllocRecordCounts() { return s_AllocCounts; }

void ClearAllocRecords()
{
  if (s_AllocBuckets != nullptr)
  {
    for (uint32_t i = 0; i < ALLOC_RECORD_BUCKETS; ++i)
    {
      for (SAllocRecord* record = s_AllocBuckets[i].record.next; record != nullptr;)
      {
        // Read before the record is freed; the first records go with the array itself.
        SAllocRecord* next = record->next;
        delete record;
        record = next;
      }
    }
    delete[] s_AllocBuckets;
    s_AllocBuckets = nullptr;
  }
  // The maxima are reset along with the current counts.
  s_AllocCounts = SAllocRecordCounts();
}
