// FileLogTarget: the log target that writes a log file (logs/*.log), for the log router of core/log.h.
#pragma once

#include "core/log.h"

#include <memory>
#include <string>

class FileStream;

// Writes "[file:line]: text" to its file and flushes at once, so a crash loses no logged line.
class FileLogTarget : public LogWriter
{
public:
  // Takes ownership of an open file.
  explicit FileLogTarget(FileStream* file);
  ~FileLogTarget() override;

  void Write(uint32_t category, const std::string& file, int line, const std::string& text) override;
  static std::string Format(const std::string& file, int line, const std::string& text);

private:
  std::unique_ptr<FileStream> m_File;
};

// The same, except that a "CALL_STACK" line writes the calling thread's stack through the crash log. A file of
// the virtual file system has no standard-library stream to give it, so the stack goes to standard output.
class OpeningFileLogTarget : public FileLogTarget
{
public:
  using FileLogTarget::FileLogTarget;
  void Write(uint32_t category, const std::string& file, int line, const std::string& text) override;
};
