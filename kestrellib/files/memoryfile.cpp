/*
 * Reads and writes a byte blob through the FileStream interface. The constructor settles the form,
 * since a wide reader that finds no mark falls back to 8-bit text; after that reads advance
 * m_Position and the write methods meet in Append. Without a blob reads find nothing and writes
 * throw.
 */
#include "files/memoryfile.h"

#include "core/byteblob.h"
#include "core/exception.h"
#include "files/files_local.h"

#include <climits>
#include <cstring>

MemoryFile::MemoryFile(CByteBlob* blob, bool write, int32_t type, bool ownsBlob)
    : FileStream(type, write, CString()), m_Blob(blob), m_OwnsBlob(ownsBlob)
{
  if (type != TYPE_WIDE)
    return;
  if (m_Blob == nullptr)
    throw CFileException(__LINE__, "memoryfile", "Could not open file Memfile");
  if (write)
  {
    const uint8_t mark[2] = {0xFE, 0xFF};
    m_Blob->Append(mark, 2);
    m_Position = 2;
    return;
  }
  // Both byte orders count as a mark: the bytes FE FF give 0xFFFE here, FF FE give 0xFEFF.
  const uint32_t mark = m_Blob->GetAt(0) | (m_Blob->GetAt(1) << 8);
  if (m_Blob->GetSize() >= 2 && (mark == 0xFFFE || mark == 0xFEFF))
  {
    m_Position = 2;
  }
  else
  {
    m_Wide = false;
    m_Position = 0;
  }
}

MemoryFile::~MemoryFile()
{
  if (m_OwnsBlob)
    delete m_Blob;
}

uint8_t MemoryFile::NextChar()
{
  if (StepLine())
    return m_Current;
  if (m_Blob != nullptr && m_Position >= 0 && static_cast<uint32_t>(m_Position) < m_Blob->GetSize())
    m_Current = m_Blob->GetData()[m_Position];
  else
    m_Current = 0xFF;
  // The position moves on past the end too; the cap keeps the signed counter from overflowing.
  if (m_Position < INT32_MAX)
    ++m_Position;
  return m_Current;
}

bool MemoryFile::ReadAll(CByteBlob& blob)
{
  if (m_Blob == nullptr)
    return false;
  // The caller may pass this file's own blob, which holds the contents already.
  if (&blob != m_Blob)
    blob = *m_Blob;
  m_Position += static_cast<int32_t>(m_Blob->GetSize());
  return true;
}

bool MemoryFile::Read(void* buffer, int32_t count)
{
  const uint8_t* bytes = Take(count);
  if (bytes == nullptr)
    return false;
  if (count > 0)
    std::memcpy(buffer, bytes, static_cast<size_t>(count));
  return true;
}

void MemoryFile::Append(const void* data, int32_t count)
{
  if (m_Blob == nullptr)
    throw CFileException(__LINE__, "memoryfile", "Memfile has no blob to write to");
  // The blob is checked first, so even an empty write throws without one.
  if (count <= 0)
    return;
  m_Blob->Append(data, static_cast<uint32_t>(count));
  m_Position += count;
}

void MemoryFile::WriteString(const CString& text)
{
  if (!m_Wide)
  {
    // The text form is appended as it is too: line feeds stay single here.
    Append(text.GetCharPtr(), text.GetLength());
    return;
  }
  const std::string units = ToWideUnits(text);
  Append(units.data(), static_cast<int32_t>(units.size()));
}

void MemoryFile::WriteLong(int32_t value)
{
  uint8_t bytes[4];
  StoreLittleEndian(bytes, value);
  Append(bytes, 4);
}

void MemoryFile::WriteByte(uint8_t value) { Append(&value, 1); }

void MemoryFile::WriteData(const void* buffer, int32_t count) { Append(buffer, count); }

bool MemoryFile::Rewind()
{
  m_Position = 0;
  return true;
}

int32_t MemoryFile::GetLength() { return m_Blob != nullptr ? static_cast<int32_t>(m_Blob->GetSize()) : 0; }
