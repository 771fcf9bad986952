#include "core/byteblob.h"

#include "core/codecs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr uint32_t SHORT_APPEND = 16;

// The decoded bytes of Base64 text; throws without touching any blob.
std::vector<uint8_t> DecodeBase64(const CString& text)
{
  const uint32_t length = static_cast<uint32_t>(text.GetLength());
  std::vector<uint8_t> bytes(Base64DecodedSize(length));
  // The codec refuses null buffers even for no bytes.
  uint8_t none = 0;
  const uint32_t real = Base64Decode(bytes.empty() ? &none : bytes.data(), text.GetCharPtr(), length);
  bytes.resize(real);
  return bytes;
}
} // namespace

CByteBlob::CByteBlob(const void* data, uint32_t count) { Append(data, count); }

void CByteBlob::Append(const void* data, uint32_t count)
{
  if (count == 0)
    return;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Writers append a token of a few bytes at a time: one growth and one copy cost less than the library's
  // ranged insert (above all in the sanitizer builds) or a check of the room for every byte.
  if (count <= SHORT_APPEND)
  {
    const size_t size = m_Bytes.size();
    m_Bytes.resize(size + count);
    std::memcpy(m_Bytes.data() + size, bytes, count);
    return;
  }
  m_Bytes.insert(m_Bytes.end(), bytes, bytes + count);
}

void CByteBlob::AppendString(const CString& text)
{
  Append(text.GetCharPtr(), static_cast<uint32_t>(text.GetLength()));
  m_Bytes.push_back(0);
}

void CByteBlob::AppendDecimal(int32_t value)
{
  char text[16] = {};
  std::snprintf(text, sizeof text, "%d", value);
  // Past the text's end the buffer holds zeros: the padding.
  Append(text, 4);
}

CByteBlob CByteBlob::Slice(uint32_t from, uint32_t to) const
{
  const uint32_t end = std::min(to, GetSize());
  CByteBlob slice;
  if (from < end)
    slice.Append(m_Bytes.data() + from, end - from);
  return slice;
}

CString CByteBlob::ToBase64Text() const
{
  if (m_Bytes.empty())
    return CString();
  std::string text(Base64EncodedSize(GetSize()), '\0');
  Base64Encode(text.data(), m_Bytes.data(), GetSize());
  return CString(std::move(text));
}

void CByteBlob::AppendBase64Text(const CString& text)
{
  const std::vector<uint8_t> bytes = DecodeBase64(text);
  m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
}

void CByteBlob::FromBase64Text(const CString& text) { m_Bytes = DecodeBase64(text); }
