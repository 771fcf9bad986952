/*
 * Turns each log message into one formatted string and hands it to the owned file stream, treating
 * the text CALL_STACK as a request rather than a message.
 */
#include "files/filelogtarget.h"

#include "files/filestream.h"

#include "core/crashlog.h"

FileLogTarget::FileLogTarget(FileStream* file) : m_File(file) {}
// Defined here because deleting the file needs the complete FileStream, which the header only
// declares.
FileLogTarget::~FileLogTarget() = default;

std::string FileLogTarget::Format(const std::string& file, int line, const std::string& text)
{
  return "[" + ShortLogFileName(file) + ":" + std::to_string(line) + "]: " + text;
}

void FileLogTarget::Write(uint32_t, const std::string& file, int line, const std::string& text)
{
  // A file cannot produce a call stack.
  if (text == "CALL_STACK")
    return;
  m_File->WriteString(CString(Format(file, line, text)));
  m_File->Flush();
}

void OpeningFileLogTarget::Write(uint32_t category, const std::string& file, int line, const std::string& text)
{
  if (text == "CALL_STACK")
    WriteCallStack(nullptr, nullptr);
  else
    FileLogTarget::Write(category, file, line, text);
}
