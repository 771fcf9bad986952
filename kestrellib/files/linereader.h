// CLineReader: reads a text table whose fields are separated by ";" and whose records end with a line end
// (LF or CR LF), field by field.
#pragma once

#include "core/string.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FileStream;

class CLineReader
{
public:
  // Reads the whole file at once and deletes it. A file that cannot be read throws its CFileException.
  explicit CLineReader(FileStream* file);
  // A table held in memory.
  explicit CLineReader(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}

  // One character; false at the end of the file. Every byte value is a character, 0xFF too.
  bool ReadChar(char& out);
  // The characters up to the next ";" or line end, which ends the field and is consumed; a CR before the
  // line end is not part of it. False at the end of the file, with what was read so far.
  bool ReadField(CString& out);
  // The field as a decimal integer: blanks, one sign and the leading digits; 0 without digits. False at
  // the end of the file (the value is still given).
  bool ReadInt(int32_t& out);
  // Reads n line ends; false when the file ends first.
  bool SkipLines(int32_t count);
  // Reads until n field ends (";" or a line end) have passed; false when the file ends first.
  bool SkipFields(int32_t count);
  // Passes the rest of the current record: nothing when the last field ended its line.
  bool SkipRestOfLine() { return m_LineEnded || SkipLines(1); }
  // The last field read ended its line (or the file), or nothing was read yet.
  bool HasLineEnded() const { return m_LineEnded; }
  bool IsAtEnd() const { return m_Position >= m_Bytes.size(); }

private:
  std::vector<uint8_t> m_Bytes;
  size_t m_Position = 0;
  // The last field ended with a line end (or nothing was read yet).
  bool m_LineEnded = true;
};

// CLineWriter: writes such a table. Each write is false when the file reports an error (the file's exception is
// taken here); the file goes with the writer.
class CLineWriter
{
public:
  explicit CLineWriter(FileStream* file);
  ~CLineWriter();
  CLineWriter(const CLineWriter&) = delete;
  CLineWriter& operator=(const CLineWriter&) = delete;

  // The text unchanged.
  bool WriteField(const CString& text);
  // In decimal.
  bool WriteInt(int32_t value);
  // ";".
  bool WriteSeparator();
  // "\n" (a text file writes it as CR LF).
  bool WriteLineEnd();

private:
  std::unique_ptr<FileStream> m_File;
};

// The lines of a file of the virtual file system, each without its line end (LF or CR LF; a last line without one
// counts too); none when the file is missing or cannot be read.
std::vector<std::string> ReadTextFileLines(const CString& path);
