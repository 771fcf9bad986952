// Log categories and log lines. A line is opened on a category with its source position, filled with
// stream output and handed to the current log writer as one message when it is closed:
//   KLOG(LOG_KERNEL_RELEASE) << "Loaded " << count << " files" << std::endl;
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

enum : uint32_t
{
  LOG_KERNEL_DEBUG = 0,
  LOG_KERNEL_COARSE = 1,
  LOG_KERNEL_FINE = 2,
  LOG_KERNEL_RELEASE = 3,
  LOG_METASERVER = 4,
  LOG_RANDOM = 5,
  LOG_RANDOM_TRACE = 6,
  LOG_SYSTEM_DEBUG = 257,
  LOG_SYSTEM_COARSE = 258,
  LOG_CLOCK_DEBUG = 260,
  LOG_CLOCK_COARSE = 261,
  LOG_CLOCK_FINE = 262,
  LOG_SYSTEM_INTERFACE = 263,
  LOG_MESSAGING_DEBUG = 769,
  LOG_APPLICATION_DEBUG = 770,
  LOG_KESTREL_ERROR = 4096,
  LOG_TEXT_WARNINGS = 61453,
};

class LogCategory
{
public:
  // Registers itself in the category table; categories are never removed.
  LogCategory(uint32_t id, const char* name);
  LogCategory(const LogCategory&) = delete;
  LogCategory& operator=(const LogCategory&) = delete;

  uint32_t GetId() const { return m_Id; }
  const std::string& GetName() const { return m_Name; }

private:
  uint32_t m_Id;
  std::string m_Name;
};

void RegisterLogCategory(const LogCategory* category);
// The most recently registered category with the id, or null.
const LogCategory* FindLogCategory(uint32_t id);

class LogWriter
{
public:
  virtual ~LogWriter() = default;
  virtual void Write(uint32_t category, const std::string& file, int line, const std::string& text) = 0;
};

class NullLogWriter : public LogWriter
{
public:
  void Write(uint32_t, const std::string&, int, const std::string&) override {}
};

// Takes ownership; the previous writer is deleted unless it is the same object.
void SetLogWriter(LogWriter* writer);
// The current writer; a NullLogWriter is installed when there is none.
LogWriter* GetLogWriter();

class LogStream
{
public:
  LogStream(std::string_view file, int line, uint32_t category);
  // Takes over writer, file, line and category, not the text collected so far.
  LogStream(const LogStream& other);
  LogStream& operator=(const LogStream&) = delete;
  // Emits the line; nothing the writer throws escapes.
  ~LogStream();

  std::ostream& Stream() { return m_Stream; }
  void Emit();

private:
  std::ostringstream m_Stream;
  LogWriter* m_Writer;
  std::string m_File;
  int m_Line;
  uint32_t m_Category;
  bool m_Emitted = false;
};

// The bare name of a source file: no folders, no extension ("kestrellib/core/log.cpp" gives "log").
constexpr std::string_view SourceName(std::string_view path)
{
  const size_t slash = path.find_last_of('/');
  if (slash != std::string_view::npos)
    path.remove_prefix(slash + 1);
  const size_t dot = path.find_last_of('.');
  if (dot != std::string_view::npos)
    path = path.substr(0, dot);
  return path;
}

#define KLOG_AT(file, line, category) LogStream((file), (line), (category)).Stream()
#define KLOG(category) KLOG_AT(SourceName(__FILE__), __LINE__, (category))

// Routes each category to its bound target; unbound categories go to the default target.
class LogRouter : public LogWriter
{
public:
  LogRouter();
  // Frees the binding entries, not the targets.
  ~LogRouter() override;

  void Write(uint32_t category, const std::string& file, int line, const std::string& text) override;

  // Takes ownership; a different previous default target is deleted.
  void SetDefaultTarget(LogWriter* target);
  LogWriter* GetDefaultTarget() const { return m_DefaultTarget.get(); }
  // Replaces the target of an existing binding (the old target is neither deleted nor kept).
  void BindCategory(uint32_t category, LogWriter* target);
  LogWriter* FindBinding(uint32_t category) const;

private:
  struct SBinding;
  std::unique_ptr<SBinding*[]> m_Buckets;
  std::unique_ptr<LogWriter> m_DefaultTarget;
};

// The file name after its last "/", as log lines show a position.
std::string ShortLogFileName(const std::string& file);

// Lines go to standard error, which stands in for the debugger output:
// "<category name>[file:line]: text" plus a newline.
class DebuggerLogTarget : public LogWriter
{
public:
  void Write(uint32_t category, const std::string& file, int line, const std::string& text) override;
  static std::string Format(uint32_t category, const std::string& file, int line, const std::string& text);
};
