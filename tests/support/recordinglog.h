// Test helper: installs a log writer that keeps every line, and puts the null writer back afterwards.
#pragma once

#include "core/log.h"

#include <string>
#include <vector>

struct SLoggedLine
{
  uint32_t category;
  std::string file;
  int line;
  std::string text;
};

class RecordingLog
{
public:
  RecordingLog() { SetLogWriter(new Writer(&m_Lines)); }
  ~RecordingLog() { SetLogWriter(new NullLogWriter); }
  RecordingLog(const RecordingLog&) = delete;
  RecordingLog& operator=(const RecordingLog&) = delete;

  const std::vector<SLoggedLine>& Lines() const { return m_Lines; }
  void Clear() { m_Lines.clear(); }
  bool Contains(const std::string& text) const
  {
    for (const SLoggedLine& line : m_Lines)
      if (line.text == text)
        return true;
    return false;
  }

private:
  class Writer : public LogWriter
  {
  public:
    explicit Writer(std::vector<SLoggedLine>* lines) : m_Lines(lines) {}
    void Write(uint32_t category, const std::string& file, int line, const std::string& text) override
    {
      m_Lines->push_back({category, file, line, text});
    }

  private:
    std::vector<SLoggedLine>* m_Lines;
  };

  std::vector<SLoggedLine> m_Lines;
};
