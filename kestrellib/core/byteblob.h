// CByteBlob: a growable byte buffer (no terminating zero) with a wide-text companion and a text member, the
// buffer under memory files and network packets and the carrier of binary data in the data language, where
// it travels as Base64 text.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <iterator>
#include <type_traits>
#include <vector>

class CByteBlob
{
public:
  CByteBlob() = default;
  CByteBlob(const void* data, uint32_t count);
  // Empty, with room for capacity bytes.
  explicit CByteBlob(uint32_t capacity) { Reserve(capacity); }
  // Empty, then AppendBase64Text: bad text throws std::runtime_error.
  explicit CByteBlob(const CString& base64) { AppendBase64Text(base64); }
  // A copy takes the bytes only; assignment takes all three members (the memory file's copy).
  CByteBlob(const CByteBlob& other) : m_Bytes(other.m_Bytes) {}
  CByteBlob(CByteBlob&&) noexcept = default;
  CByteBlob& operator=(const CByteBlob&) = default;
  CByteBlob& operator=(CByteBlob&&) noexcept = default;

  uint8_t* GetData() { return m_Bytes.data(); }
  const uint8_t* GetData() const { return m_Bytes.data(); }
  uint32_t GetSize() const { return static_cast<uint32_t>(m_Bytes.size()); }
  bool IsEmpty() const { return m_Bytes.empty(); }
  std::vector<uint8_t>& GetBytes() { return m_Bytes; }
  const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }

  // Never shrinks.
  void Reserve(uint32_t count) { m_Bytes.reserve(count); }
  // New bytes are zero.
  void Resize(uint32_t count) { m_Bytes.resize(count); }
  void Clear() { m_Bytes.clear(); }
  // Appending keeps the bytes already present as they are.
  void Append(const void* data, uint32_t count);
  void Append(uint8_t byte) { m_Bytes.push_back(byte); }
  void Append(const CByteBlob& other) { Append(other.GetData(), other.GetSize()); }
  // The bytes of a range (another blob's or an array's content).
  template <std::input_iterator Iterator>
    requires std::is_convertible_v<std::iter_value_t<Iterator>, uint8_t>
  void Append(Iterator begin, Iterator end)
  {
    for (; begin != end; ++begin)
      m_Bytes.push_back(static_cast<uint8_t>(*begin));
  }
  // The characters and one zero byte.
  void AppendString(const CString& text);
  // Exactly four bytes: the first four characters of "%d", padded with zero bytes.
  void AppendDecimal(int32_t value);
  void PushBack(uint8_t byte) { m_Bytes.push_back(byte); }
  // Nothing when empty.
  void PopBack()
  {
    if (!m_Bytes.empty())
      m_Bytes.pop_back();
  }
  // 0 outside the blob.
  uint8_t GetAt(uint32_t index) const { return index < m_Bytes.size() ? m_Bytes[index] : 0; }
  // The bytes from offset from up to, not including, min(to, size); empty when from lies beyond that.
  CByteBlob Slice(uint32_t from, uint32_t to) const;

  // Appends the whole content of an open engine file (GetLength and Read, as FileStream has them): false,
  // and the blob as it was, when the file gives fewer bytes. A template, so this leaf needs no file layer.
  template <typename File> bool AppendFile(File& file);

  const std::vector<uint16_t>& GetWideChars() const { return m_WideChars; }
  void PushBackWide(uint16_t unit) { m_WideChars.push_back(unit); }

  const CString& GetText() const { return m_Text; }
  void SetText(const CString& text) { m_Text = text; }

  // (n + 2) / 3 * 4 characters of the standard alphabet with "=" padding.
  CString ToBase64Text() const;
  // Bad input throws std::runtime_error and leaves the blob as it was. Append adds the decoded bytes;
  // From replaces the bytes by them.
  void AppendBase64Text(const CString& text);
  void FromBase64Text(const CString& text);

private:
  std::vector<uint8_t> m_Bytes;
  std::vector<uint16_t> m_WideChars;
  CString m_Text;
};

template <typename File> bool CByteBlob::AppendFile(File& file)
{
  const auto length = file.GetLength();
  if (length <= 0)
    return length == 0;
  const size_t before = m_Bytes.size();
  m_Bytes.resize(before + static_cast<size_t>(length));
  bool read = false;
  try
  {
    read = file.Read(m_Bytes.data() + before, length);
  }
  catch (...)
  {
    m_Bytes.resize(before);
    throw;
  }
  if (!read)
    m_Bytes.resize(before);
  return read;
}
