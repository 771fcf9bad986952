/*
 * Keeps a process-wide table of named categories and one current writer, and turns streamed text
 * into messages for that writer. A category enters the table when it is constructed, and the
 * standard error target looks its name up there for each message. A line fetches the writer when
 * it is opened and keeps the bare pointer until Emit, so the writer must not be replaced while a
 * line is open. A router can itself be the writer, passing messages on by category.
 */
#include "core/log.h"

#include <cstdio>
#include <vector>

namespace
{
// Shared by the category table and the router's bindings. Ids can meet in one bucket: 769 % 511 is
// 258, the bucket of id 258 too, so lookups must still compare the whole id.
constexpr uint32_t BUCKETS = 511;

// Process-wide category table; each bucket's newest entry is at the back.
std::vector<const LogCategory*>* CategoryBuckets()
{
  // Built on the first call, so a category constructed during another source file's static
  // initialisation finds the table ready.
  static std::vector<const LogCategory*> buckets[BUCKETS];
  return buckets;
}

std::unique_ptr<LogWriter>& CurrentWriter()
{
  static std::unique_ptr<LogWriter> writer;
  return writer;
}

const LogCategory s_KernelDebug(LOG_KERNEL_DEBUG, "Kernel Debug");
const LogCategory s_KernelCoarse(LOG_KERNEL_COARSE, "Kernel Coarse");
const LogCategory s_KernelFine(LOG_KERNEL_FINE, "Kernel Fine");
const LogCategory s_KernelRelease(LOG_KERNEL_RELEASE, "Kernel Release");
const LogCategory s_Metaserver(LOG_METASERVER, "Metaserver");
const LogCategory s_Random(LOG_RANDOM, "Random");
const LogCategory s_SystemDebug(LOG_SYSTEM_DEBUG, "System Debug");
const LogCategory s_SystemCoarse(LOG_SYSTEM_COARSE, "System Coarse");
const LogCategory s_ClockDebug(LOG_CLOCK_DEBUG, "Clock Debug");
const LogCategory s_ClockCoarse(LOG_CLOCK_COARSE, "Clock Coarse");
const LogCategory s_ClockFine(LOG_CLOCK_FINE, "Clock Fine");
const LogCategory s_SystemInterface(LOG_SYSTEM_INTERFACE, "System Interface");
const LogCategory s_MessagingDebug(LOG_MESSAGING_DEBUG, "Messaging debug");
const LogCategory s_ApplicationDebug(LOG_APPLICATION_DEBUG, "Application debug");
const LogCategory s_KestrelError(LOG_KESTREL_ERROR, "Kestrel Error");
const LogCategory s_TextWarnings(LOG_TEXT_WARNINGS, "Text warnings");
} // namespace

LogCategory::LogCategory(uint32_t id, const char* name) : m_Id(id), m_Name(name) { RegisterLogCategory(this); }

void RegisterLogCategory(const LogCategory* category)
{
  CategoryBuckets()[category->GetId() % BUCKETS].push_back(category);
}

const LogCategory* FindLogCategory(uint32_t id)
{
  const std::vector<const LogCategory*>& chain = CategoryBuckets()[id % BUCKETS];
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if ((*it)->GetId() == id)
      return *it;
  return nullptr;
}

void SetLogWriter(LogWriter* writer)
{
  std::unique_ptr<LogWriter>& current = CurrentWriter();
  // Resetting a unique_ptr to the pointer it already holds would delete the writer and keep the
  // dead pointer.
  if (current.get() == writer)
    return;
  current.reset(writer);
}

LogWriter* GetLogWriter()
{
  std::unique_ptr<LogWriter>& current = CurrentWriter();
  if (!current)
    current = std::make_unique<NullLogWriter>();
  return current.get();
}

LogStream::LogStream(std::string_view file, int line, uint32_t category)
    : m_Writer(GetLogWriter()), m_File(file), m_Line(line), m_Category(category)
{
}

// m_Emitted starts false in the copy, so it writes a line of its own even when the other has been
// emitted.
LogStream::LogStream(const LogStream& other)
    : m_Writer(other.m_Writer), m_File(other.m_File), m_Line(other.m_Line), m_Category(other.m_Category)
{
}

LogStream::~LogStream()
{
  if (m_Emitted)
    return;
  try
  {
    Emit();
  }
  catch (...)
  {
    // A log file that cannot be written loses the line; logging never ends the program.
  }
}

void LogStream::Emit()
{
  // Set before the write, so that if an explicit Emit throws, the destructor does not send the
  // line again.
  m_Emitted = true;
  const std::string text = m_Stream.str();
  m_Writer->Write(m_Category, m_File, m_Line, text);
}

struct LogRouter::SBinding
{
  uint32_t category;
  // Not owned: the target must outlive every message that may be routed to it.
  LogWriter* target;
  SBinding* next;
};

LogRouter::LogRouter() = default;

LogRouter::~LogRouter()
{
  if (!m_Buckets)
    return;
  for (uint32_t i = 0; i < BUCKETS; ++i)
  {
    SBinding* entry = m_Buckets[i];
    while (entry != nullptr)
    {
      SBinding* next = entry->next;
      delete entry;
      entry = next;
    }
  }
}

void LogRouter::Write(uint32_t category, const std::string& file, int line, const std::string& text)
{
  // A category bound to null counts as unbound, since FindBinding answers null for both, and its
  // lines go to the default target.
  LogWriter* target = FindBinding(category);
  if (target == nullptr)
    target = m_DefaultTarget.get();
  if (target != nullptr)
    target->Write(category, file, line, text);
}

void LogRouter::SetDefaultTarget(LogWriter* target)
{
  if (m_DefaultTarget.get() != target)
    m_DefaultTarget.reset(target);
}

void LogRouter::BindCategory(uint32_t category, LogWriter* target)
{
  // make_unique zeroes the array, so each chain starts out empty.
  if (!m_Buckets)
    m_Buckets = std::make_unique<SBinding*[]>(BUCKETS);
  SBinding*& head = m_Buckets[category % BUCKETS];
  for (SBinding* entry = head; entry != nullptr; entry = entry->next)
  {
    if (entry->category == category)
    {
      entry->target = target;
      return;
    }
  }
  head = new SBinding{category, target, head};
}

LogWriter* LogRouter::FindBinding(uint32_t category) const
{
  if (!m_Buckets)
    return nullptr;
  for (SBinding* entry = m_Buckets[category % BUCKETS]; entry != nullptr; entry = entry->next)
    if (entry->category == category)
      return entry->target;
  return nullptr;
}

std::string ShortLogFileName(const std::string& file)
{
  // Only the forward slash separates folders; a name without one comes back whole.
  const size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

std::string DebuggerLogTarget::Format(uint32_t category, const std::string& file, int line, const std::string& text)
{
  const std::string position = ShortLogFileName(file) + ":" + std::to_string(line) + "]: ";
  const LogCategory* registered = FindLogCategory(category);
  if (registered != nullptr)
    return registered->GetName() + "[" + position + text + "\n";
  return "UNKNOWN CATEGORY: " + std::to_string(category) + "  [" + position + text + "\n";
}

void DebuggerLogTarget::Write(uint32_t category, const std::string& file, int line, const std::string& text)
{
  const std::string message = Format(category, file, line, text);
  std::fwrite(message.data(), 1, message.size(), stderr);
}
