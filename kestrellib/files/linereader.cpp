/*
 * Splits a table held whole in memory into fields, and writes one back through a file. The reading
 * calls go through ReadChar and share one position; ReadField, SkipLines and SkipFields also set
 * m_LineEnded, from which SkipRestOfLine knows whether a record is still open. ReadTextFileLines
 * stands apart and cuts a whole file into lines.
 */
#include "files/linereader.h"

#include "core/byteblob.h"
#include "core/exception.h"
#include "files/filestream.h"
#include "files/virtualfilesystem.h"

#include <memory>
#include <string>

CLineReader::CLineReader(FileStream* file)
{
  // Owning the file from the first statement on deletes it even when ReadAll throws.
  std::unique_ptr<FileStream> owned(file);
  CByteBlob blob;
  owned->ReadAll(blob);
  m_Bytes = std::move(blob.GetBytes());
}

bool CLineReader::ReadChar(char& out)
{
  if (IsAtEnd())
    return false;
  out = static_cast<char>(m_Bytes[m_Position++]);
  return true;
}

bool CLineReader::ReadField(CString& out)
{
  out = CString();
  std::string& text = out.GetStdString();
  char c = 0;
  while (ReadChar(c))
  {
    if (c == ';' || c == '\n')
    {
      m_LineEnded = c == '\n';
      // A CR is dropped only before a line feed: "12;ab\r\n" gives "12" with the line still open,
      // then "ab" with the line ended.
      if (c == '\n' && !text.empty() && text.back() == '\r')
        text.pop_back();
      return true;
    }
    text.push_back(c);
  }
  // The end of the file ends the record too, so SkipRestOfLine then has nothing to pass.
  m_LineEnded = true;
  return false;
}

bool CLineReader::ReadInt(int32_t& out)
{
  CString field;
  const bool more = ReadField(field);
  out = field.ToInt();
  return more;
}

bool CLineReader::SkipLines(int32_t count)
{
  char c = 0;
  for (int32_t ends = 0; ends < count;)
  {
    if (!ReadChar(c))
      return false;
    ends += c == '\n';
  }
  m_LineEnded = true;
  return true;
}

bool CLineReader::SkipFields(int32_t count)
{
  char c = 0;
  for (int32_t ends = 0; ends < count;)
  {
    if (!ReadChar(c))
    {
      m_LineEnded = true;
      return false;
    }
    if (c == ';' || c == '\n')
    {
      ++ends;
      m_LineEnded = c == '\n';
    }
  }
  return true;
}

CLineWriter::CLineWriter(FileStream* file) : m_File(file) {}

CLineWriter::~CLineWriter() = default;

bool CLineWriter::WriteField(const CString& text)
{
  if (m_File == nullptr)
    return false;
  try
  {
    m_File->WriteString(text);
  }
  catch (const CFileException&)
  {
    return false;
  }
  return true;
}

bool CLineWriter::WriteInt(int32_t value) { return WriteField(CString(std::to_string(value).c_str())); }

bool CLineWriter::WriteSeparator() { return WriteField(";"); }

bool CLineWriter::WriteLineEnd() { return WriteField("\n"); }

std::vector<std::string> ReadTextFileLines(const CString& path)
{
  std::vector<std::string> lines;
  if (!VirtualFileSystem::Exists(path))
    return lines;
  CByteBlob bytes;
  try
  {
    VirtualFile file(path, FileStream::TYPE_BINARY, false);
    file.ReadAll(bytes);
  }
  catch (const CException&)
  {
    return lines;
  }
  const std::string text(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
  size_t start = 0;
  // A final line feed adds no empty line: for "a\n" start becomes 2, the size, and the loop stops.
  while (start < text.size())
  {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}
