// MemoryFile: a file over a byte blob in memory. Writes always append at the end of the blob; reading and
// writing share one position counter.
#pragma once

#include "core/byteblob.h"
#include "files/filestream.h"

class MemoryFile final : public FileStream
{
public:
  // A borrowed blob must outlive the file; an owned one is deleted with it. The wide form writes the
  // byte-order mark FE FF first, and when reading skips a mark it finds (without one it reads 8-bit text).
  MemoryFile(CByteBlob* blob, bool write, int32_t type, bool ownsBlob);
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile() override;

  uint8_t NextChar() override;
  bool ReadAll(CByteBlob& blob) override;
  bool Read(void* buffer, int32_t count) override;
  void WriteString(const CString& text) override;
  void WriteLong(int32_t value) override;
  void WriteByte(uint8_t value) override;
  void WriteData(const void* buffer, int32_t count) override;
  // Inline: the binary lexer asks before every record.
  bool IsGood() override
  {
    return m_Blob != nullptr && m_Position >= 0 && static_cast<uint32_t>(m_Position) < m_Blob->GetSize();
  }
  bool Rewind() override;
  int32_t GetLength() override;

  CByteBlob* GetBlob() const { return m_Blob; }
  int32_t GetPosition() const { return m_Position; }
  // The next count bytes, which the position then passes, as Read would copy them; null, the position
  // unchanged, where Read would fail.
  const uint8_t* Take(int32_t count)
  {
    if (m_Blob == nullptr || count < 0 || m_Position < 0 ||
        static_cast<int64_t>(m_Blob->GetSize()) - m_Position < count)
      return nullptr;
    const uint8_t* bytes = m_Blob->GetData() + m_Position;
    m_Position += count;
    return bytes;
  }
  // The bytes from the position to the end and their count; null and 0 where none are left to read.
  const uint8_t* GetRest(int32_t& count) const
  {
    if (m_Blob == nullptr || m_Position < 0 || static_cast<uint32_t>(m_Position) >= m_Blob->GetSize())
    {
      count = 0;
      return nullptr;
    }
    count = static_cast<int32_t>(m_Blob->GetSize() - static_cast<uint32_t>(m_Position));
    return m_Blob->GetData() + m_Position;
  }
  // Passes count bytes of those GetRest answered, as Take of them would.
  void Pass(int32_t count) { m_Position += count; }
  void SetName(const CString& name) { m_Name = name; }

private:
  void Append(const void* data, int32_t count);

  CByteBlob* m_Blob;
  int32_t m_Position = 0;
  bool m_OwnsBlob;
};
