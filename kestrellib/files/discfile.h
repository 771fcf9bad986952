// DiscFile: a file on the real disc, by a path relative to the current folder.
#pragma once

#include "files/filestream.h"

#include <cstdio>

class DiscFile : public FileStream
{
public:
  enum EMode
  {
    READ,
    WRITE,
    APPEND,
  };

  DiscFile(const CString& path, EMode mode, int32_t type = TYPE_BINARY);
  DiscFile(const DiscFile&) = delete;
  DiscFile& operator=(const DiscFile&) = delete;
  ~DiscFile() override;

  uint8_t NextChar() override;
  bool ReadAll(CByteBlob& blob) override;
  bool Read(void* buffer, int32_t count) override;
  bool ReadText(CByteBlob& blob) override { return true; }
  void WriteString(const CString& text) override;
  void WriteLong(int32_t value) override;
  void WriteByte(uint8_t value) override;
  void WriteData(const void* buffer, int32_t count) override;
  bool IsGood() override { return !m_AtEnd; }
  bool Flush() override;
  int32_t GetLength() override;
  std::FILE* GetHandle() override { return m_File; }

private:
  std::FILE* m_File;
  bool m_AtEnd = false;
};
