// CByteBlob: a growable byte buffer (no terminating zero) with a text member, the buffer under memory
// files and the carrier of binary data in the data language, where it travels as Base64 text.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <vector>

class CByteBlob
{
public:
  CByteBlob() = default;
  CByteBlob(const void* data, uint32_t count);

  uint8_t* GetData() { return m_Bytes.data(); }
  const uint8_t* GetData() const { return m_Bytes.data(); }
  uint32_t GetSize() const { return static_cast<uint32_t>(m_Bytes.size()); }
  bool IsEmpty() const { return m_Bytes.empty(); }
  std::vector<uint8_t>& GetBytes() { return m_Bytes; }
  const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }

  // New bytes are zero.
  void Resize(uint32_t count) { m_Bytes.resize(count); }
  void Clear() { m_Bytes.clear(); }
  // Appending keeps the bytes already present as they are.
  void Append(const void* data, uint32_t count);
  void Append(uint8_t byte) { m_Bytes.push_back(byte); }
  void Append(const CByteBlob& other) { Append(other.GetData(), other.GetSize()); }
  // 0 outside the blob.
  uint8_t GetAt(uint32_t index) const { return index < m_Bytes.size() ? m_Bytes[index] : 0; }

  const CString& GetText() const { return m_Text; }
  void SetText(const CString& text) { m_Text = text; }

  // (n + 2) / 3 * 4 characters of the standard alphabet with "=" padding.
  CString ToBase64Text() const;
  // Replaces the bytes by the decoded text. Bad input throws std::runtime_error and leaves the blob as it was.
  void FromBase64Text(const CString& text);

private:
  std::vector<uint8_t> m_Bytes;
  CString m_Text;
};
