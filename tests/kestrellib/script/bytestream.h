// A FileStream over bytes in memory for the lexer tests: reads as a memory file does (IsGood is false once
// the last byte was read; reading past the end gives 0xFF) and appends every write.
#pragma once

#include "files/filestream.h"

#include <string>

class ByteStream : public FileStream
{
public:
  explicit ByteStream(std::string bytes = {}, const CString& name = "bytes")
      : FileStream(TYPE_BINARY, false, name), m_Bytes(std::move(bytes))
  {
  }

  uint8_t NextChar() override
  {
    if (m_Current == '\n')
      ++m_Line;
    if (m_PushedBack)
    {
      m_PushedBack = false;
      return m_Current;
    }
    m_Current = m_Position < m_Bytes.size() ? static_cast<uint8_t>(m_Bytes[m_Position]) : 0xFF;
    ++m_Position;
    return m_Current;
  }
  bool ReadAll(CByteBlob&) override { return false; }
  bool Read(void* buffer, int32_t count) override
  {
    if (count < 0 || m_Position > m_Bytes.size() || m_Bytes.size() - m_Position < static_cast<size_t>(count))
      return false;
    m_Bytes.copy(static_cast<char*>(buffer), static_cast<size_t>(count), m_Position);
    m_Position += static_cast<size_t>(count);
    return true;
  }
  bool ReadText(CByteBlob&) override { return true; }
  void WriteString(const CString& text) override { m_Bytes += text.GetStdString(); }
  void WriteLong(int32_t value) override
  {
    for (int i = 0; i < 4; ++i)
      m_Bytes += static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
  }
  void WriteByte(uint8_t value) override { m_Bytes += static_cast<char>(value); }
  void WriteData(const void* buffer, int32_t count) override
  {
    m_Bytes.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
  }
  bool IsGood() override { return m_Position < m_Bytes.size(); }
  int32_t GetLength() override { return static_cast<int32_t>(m_Bytes.size()); }

  const std::string& GetBytes() const { return m_Bytes; }

private:
  std::string m_Bytes;
  size_t m_Position = 0;
};
