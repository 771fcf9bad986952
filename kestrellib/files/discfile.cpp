#include "files/discfile.h"

#include "core/exception.h"

#include <string>

DiscFile::DiscFile(const CString& path, EMode mode, int32_t type) : FileStream(type, mode != READ, path)
{
  const char* modes[] = {"rb", "wb", "ab"};
  m_File = std::fopen(path.GetCharPtr(), modes[mode]);
  if (m_File == nullptr)
    throw CFileException(__LINE__, "discfile", "Could not open file: " + path.GetString());
}

DiscFile::~DiscFile()
{
  if (m_File != nullptr)
    std::fclose(m_File);
}

uint8_t DiscFile::NextChar()
{
  if (m_Current == '\n')
    ++m_Line;
  if (m_PushedBack)
  {
    m_PushedBack = false;
    return m_Current;
  }
  const int c = std::fgetc(m_File);
  if (c == EOF)
  {
    m_AtEnd = true;
    m_Current = 0xFF;
  }
  else
  {
    m_Current = static_cast<uint8_t>(c);
  }
  return m_Current;
}

bool DiscFile::ReadAll(CByteBlob&) { return false; }

bool DiscFile::Read(void* buffer, int32_t count)
{
  if (count > 0 && std::fread(buffer, 1, static_cast<size_t>(count), m_File) != static_cast<size_t>(count))
    throw CFileException(__LINE__, "discfile", "Could not read file: " + m_Name.GetString());
  return true;
}

void DiscFile::WriteString(const CString& text)
{
  std::string out;
  for (char c : text.GetStdString())
  {
    if (c == '\n' && !m_Binary)
      out += '\r';
    out += c;
  }
  WriteData(out.data(), static_cast<int32_t>(out.size()));
}

void DiscFile::WriteLong(int32_t value)
{
  const uint32_t v = static_cast<uint32_t>(value);
  const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                            static_cast<uint8_t>(v >> 24)};
  WriteData(bytes, 4);
}

void DiscFile::WriteByte(uint8_t value) { WriteData(&value, 1); }

void DiscFile::WriteData(const void* buffer, int32_t count)
{
  if (count > 0 && std::fwrite(buffer, 1, static_cast<size_t>(count), m_File) != static_cast<size_t>(count))
    throw CFileException(__LINE__, "discfile", "Could not write file: " + m_Name.GetString());
}

bool DiscFile::Flush() { return std::fflush(m_File) == 0; }

int32_t DiscFile::GetLength()
{
  const long position = std::ftell(m_File);
  std::fseek(m_File, 0, SEEK_END);
  const long length = std::ftell(m_File);
  std::fseek(m_File, position, SEEK_SET);
  return static_cast<int32_t>(length);
}
