// Test helper: installs a log writer that keeps every line, and puts the null writer back afterwards.
#pragma once

#include "core/log.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

struct SLoggedLine
{
  uint32_t category;
  std::string file;
  int line;
  std::string text;
};

// Keeps the lines it is given, of the categories named or of every category when none is; also serves as one
// target of a LogRouter.
class RecordingLogWriter : public LogWriter
{
public:
  explicit RecordingLogWriter(std::vector<SLoggedLine>* lines, std::initializer_list<uint32_t> categories = {})
      : m_Lines(lines), m_Categories(categories)
  {
  }
  void Write(uint32_t category, const std::string& file, int line, const std::string& text) override
  {
    if (m_Categories.empty() || std::find(m_Categories.begin(), m_Categories.end(), category) != m_Categories.end())
      m_Lines->push_back({category, file, line, text});
  }

private:
  std::vector<SLoggedLine>* m_Lines;
  std::vector<uint32_t> m_Categories;
};

class RecordingLog
{
public:
  // Keeps the lines of the categories named, or every line when none is.
  explicit RecordingLog(std::initializer_list<uint32_t> categories = {})
  {
    SetLogWriter(new RecordingLogWriter(&m_Lines, categories));
  }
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

  // The texts as they were logged, of every line or of one category's.
  std::vector<std::string> Texts() const { return Collect(std::nullopt, AsLogged); }
  std::vector<std::string> Texts(uint32_t category) const { return Collect(category, AsLogged); }

  // The texts with the line ends at their ends cut off.
  std::vector<std::string> TrimmedTexts() const { return Collect(std::nullopt, Trimmed); }
  std::vector<std::string> TrimmedTexts(uint32_t category) const { return Collect(category, Trimmed); }

  // The texts up to their first line end.
  std::vector<std::string> FirstLines() const { return Collect(std::nullopt, FirstLine); }
  std::vector<std::string> FirstLines(uint32_t category) const { return Collect(category, FirstLine); }

  // The lines with the line ends at the ends of their texts cut off.
  std::vector<SLoggedLine> TrimmedLines() const
  {
    std::vector<SLoggedLine> lines = m_Lines;
    for (SLoggedLine& line : lines)
      line.text = Trimmed(line.text);
    return lines;
  }

private:
  static std::string AsLogged(const std::string& text) { return text; }
  static std::string Trimmed(const std::string& text) { return text.substr(0, text.find_last_not_of('\n') + 1); }
  static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

  std::vector<std::string> Collect(std::optional<uint32_t> category, std::string (*cut)(const std::string&)) const
  {
    std::vector<std::string> texts;
    for (const SLoggedLine& line : m_Lines)
      if (!category || line.category == *category)
        texts.push_back(cut(line.text));
    return texts;
  }

  std::vector<SLoggedLine> m_Lines;
};
