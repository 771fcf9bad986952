/*
 * Reads and writes disc files through C standard streams, one class working on the stream directly
 * and the other taking characters from a block it refills. A constructor either ends with an open
 * stream or throws, so later calls use the stream unchecked. Opening also settles the binary and
 * wide flags, and the wide one decides how text is decoded and encoded. Reads, writes, seeks and
 * checksums share the stream's one position, so their order matters.
 */
#include "files/discfile.h"

#include "core/byteblob.h"
#include "core/codepage.h"
#include "core/exception.h"
#include "files/files_local.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
[[noreturn]] void ThrowDisc(int line, const std::string& message) { throw CFileException(line, "discfile", message); }
} // namespace

DiscFile::DiscFile(const CString& path, int32_t type, bool write, const CString& mode)
    : FileStream(type, write, path), m_Path(path)
{
  Open(path, type, write, mode);
}

DiscFile::DiscFile(const CString& path, bool write) : DiscFile(path, TYPE_TEXT, write) {}

DiscFile::~DiscFile()
{
  if (m_Stream != nullptr)
    std::fclose(m_Stream);
}

void DiscFile::Open(const CString& path, int32_t type, bool write, const CString& mode)
{
  m_Write = write;
  m_Binary = type == TYPE_BINARY;
  m_Wide = type == TYPE_WIDE;
  const std::string systemPath = ToSystemPath(path);
  if (write)
  {
    MakeDirectories(path);
    // Line ends are translated by WriteString, never by the stream.
    const std::string how = "wb" + mode.GetStdString();
    m_Stream = std::fopen(systemPath.c_str(), how.c_str());
    if (m_Stream != nullptr && m_Wide)
    {
      const uint8_t mark[2] = {0xFE, 0xFF};
      if (std::fwrite(mark, 1, 2, m_Stream) != 2)
        ThrowDisc(__LINE__, "Could not open file: " + path.GetString());
    }
  }
  else
  {
    const std::string how = "rb" + mode.GetStdString();
    m_Stream = std::fopen(systemPath.c_str(), how.c_str());
    if (m_Stream != nullptr && m_Wide)
    {
      uint8_t mark[2] = {0, 0};
      const bool marked = std::fread(mark, 1, 2, m_Stream) == 2 &&
                          ((mark[0] == 0xFE && mark[1] == 0xFF) || (mark[0] == 0xFF && mark[1] == 0xFE));
      // Without a mark the two bytes are text, so the stream goes back to the start; rewind also
      // clears the end-of-file flag that a file of fewer than two bytes has set.
      if (!marked)
      {
        m_Wide = false;
        std::rewind(m_Stream);
      }
    }
  }
  if (m_Stream == nullptr)
    ThrowDisc(__LINE__, "Could not open file: " + path.GetString());
}

void DiscFile::MakeDirectories(const CString& path)
{
  const std::string text = ToSystemPath(path);
  // For logs/a/b.txt this creates logs, then logs/a; the part after the last slash is the file
  // name and is left alone. A folder that could not be made shows up when fopen fails.
  for (size_t slash = text.find('/'); slash != std::string::npos; slash = text.find('/', slash + 1))
  {
    if (slash == 0 || text[slash - 1] == '/')
      continue;
    std::error_code error;
    std::filesystem::create_directory(text.substr(0, slash), error);
  }
}

uint8_t DiscFile::NextChar()
{
  if (StepLine())
    return m_Current;
  // The end gives 0xFF, the same value as a real byte 0xFF, so a caller needs IsGood to tell them
  // apart.
  const int c = std::fgetc(m_Stream);
  m_Current = c == EOF ? 0xFF : static_cast<uint8_t>(c);
  return m_Current;
}

bool DiscFile::ReadAll(CByteBlob& blob)
{
  // The length is that of the whole file, so a non-empty file must be read from position 0: from
  // position 10 of a 100-byte file 90 bytes come, and it throws.
  const int32_t length = GetLength();
  blob.Resize(static_cast<uint32_t>(length > 0 ? length : 0));
  if (length > 0 && std::fread(blob.GetData(), 1, static_cast<size_t>(length), m_Stream) != static_cast<size_t>(length))
    ThrowDisc(__LINE__, "Could not read the whole file: " + m_Path.GetString());
  return true;
}

bool DiscFile::Read(void* buffer, int32_t count)
{
  // fread returns 0 for an item of size zero, which would look like the end.
  if (count == 0)
    return true;
  if (count < 0)
    return false;
  // One item of count bytes is all or nothing: a shorter rest gives false, though the position has
  // moved.
  if (std::fread(buffer, static_cast<size_t>(count), 1, m_Stream) == 1)
    return true;
  if (std::ferror(m_Stream))
    ThrowDisc(__LINE__, "Error reading datafile");
  return false;
}

bool DiscFile::ReadText(CByteBlob& blob)
{
  std::string bytes;
  char block[4096];
  size_t got;
  while ((got = std::fread(block, 1, sizeof(block), m_Stream)) > 0)
    bytes.append(block, got);
  if (std::ferror(m_Stream))
    ThrowDisc(__LINE__, "Error reading datafile");

  std::string text;
  if (m_Wide)
  {
    // Units are taken low byte first, so 41 00 is 0x0041; an odd last byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    {
      const uint32_t unit = static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8);
      // Our own writer stores the bytes 0x80 to 0xFF as 0xFF80 to 0xFFFF.
      text += unit >= 0xFF80 ? static_cast<char>(unit & 0xFF) : CodePointToCp1252(unit);
    }
  }
  else
  {
    text = std::move(bytes);
  }

  // Lines joined by line feeds: the CR of a CR LF goes, and so does a final line end.
  std::string joined;
  joined.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
  {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      continue;
    joined += text[i];
  }
  if (!joined.empty() && joined.back() == '\n')
    joined.pop_back();
  blob.SetText(CString(std::move(joined)));
  return true;
}

void DiscFile::WriteString(const CString& text)
{
  const std::string bytes = m_Wide ? ToWideUnits(text) : TranslateLineEnds(text);
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_Stream) != bytes.size())
    ThrowDisc(__LINE__, "Error while writing string: " + text.GetString());
}

void DiscFile::WriteLong(int32_t value)
{
  uint8_t bytes[4];
  StoreLittleEndian(bytes, value);
  if (std::fwrite(bytes, 4, 1, m_Stream) != 1)
    ThrowDisc(__LINE__, "Error while writing long");
}

void DiscFile::WriteByte(uint8_t value)
{
  if (std::fwrite(&value, 1, 1, m_Stream) != 1)
    ThrowDisc(__LINE__, "Error while writing byte");
}

void DiscFile::WriteData(const void* buffer, int32_t count)
{
  // A zero-size fwrite returns 0 and would be taken for an error.
  if (count == 0)
    return;
  if (count < 0 || std::fwrite(buffer, static_cast<size_t>(count), 1, m_Stream) != 1)
    ThrowDisc(__LINE__, "Error while writing data");
}

// The end flag is set by a read that tries to pass the last byte, not by reading that byte, so
// this can still be true right after it.
bool DiscFile::IsGood() { return !std::feof(m_Stream) && !std::ferror(m_Stream); }

bool DiscFile::Seek(int32_t position) { return std::fseek(m_Stream, position, SEEK_SET) == 0; }

void DiscFile::SeekToEnd() { std::fseek(m_Stream, 0, SEEK_END); }

bool DiscFile::Rewind() { return std::fseek(m_Stream, 0, SEEK_SET) == 0; }

bool DiscFile::Flush() { return std::fflush(m_Stream) == 0; }

int32_t DiscFile::GetLength()
{
  // Measured by going to the end and back, which keeps the caller's position; a successful seek
  // also clears the end-of-file flag.
  const long position = std::ftell(m_Stream);
  if (position < 0 || std::fseek(m_Stream, 0, SEEK_END) != 0)
    return 0;
  const long length = std::ftell(m_Stream);
  std::fseek(m_Stream, position, SEEK_SET);
  return length > 0 ? static_cast<int32_t>(length) : 0;
}

uint32_t DiscFile::Checksum(int32_t count)
{
  if (count == -1)
    count = GetLength();
  CFileChecksum sums;
  uint8_t block[1024];
  int32_t total = 0;
  // A count of 2500 goes in blocks of 1024, 1024 and 452; a file that ends sooner gives the sum of
  // what was read.
  while (total < count && !std::feof(m_Stream))
  {
    const int32_t want = count - total < 1024 ? count - total : 1024;
    const size_t got = std::fread(block, 1, static_cast<size_t>(want), m_Stream);
    if (got == 0)
      break;
    sums.Add(block, got);
    total += static_cast<int32_t>(got);
  }
  return sums.GetValue();
}

BufferedDiscFile::BufferedDiscFile(const CString& path, int32_t type, const CString& mode)
    : FileStream(type, false, path), m_Path(path)
{
  Open(path, mode);
}

BufferedDiscFile::BufferedDiscFile(const CString& path) : BufferedDiscFile(path, TYPE_TEXT, CString()) {}

BufferedDiscFile::~BufferedDiscFile()
{
  if (m_Stream != nullptr)
    std::fclose(m_Stream);
}

void BufferedDiscFile::Open(const CString& path, const CString& mode)
{
  // Whatever the type: a character source, neither binary nor wide.
  m_Write = false;
  m_Binary = false;
  m_Wide = false;
  const std::string how = "rb" + mode.GetStdString();
  m_Stream = std::fopen(ToSystemPath(path).c_str(), how.c_str());
  if (m_Stream == nullptr)
    ThrowDisc(__LINE__, "Could not open file: " + path.GetString());
  m_Buffer = std::make_unique<uint8_t[]>(BLOCK_SIZE);
  m_Filled = 0;
  // An empty buffer with the position at its end makes the first NextChar fill it.
  m_Position = BLOCK_SIZE;
}

uint8_t BufferedDiscFile::NextChar()
{
  if (StepLine())
    return m_Current;
  // A block shorter than BLOCK_SIZE leaves the position below it, so the end is never refilled.
  if (m_Position == BLOCK_SIZE)
  {
    // After a file of exactly 20480 bytes this reads 0 bytes and the position stays at 0, so later
    // calls give 0xFF without reading again.
    m_Filled = static_cast<int32_t>(std::fread(m_Buffer.get(), 1, BLOCK_SIZE, m_Stream));
    m_Position = 0;
  }
  if (m_Position < m_Filled)
    m_Current = m_Buffer[m_Position++];
  else
    m_Current = 0xFF;
  return m_Current;
}

bool BufferedDiscFile::IsGood()
{
  // Bytes still in the buffer count first, because the stream may have hit its end while filling
  // it: a 100-byte file stays good until its last byte is delivered.
  if (m_Filled > 0 && m_Position < m_Filled)
    return true;
  return !std::feof(m_Stream) && !std::ferror(m_Stream);
}
