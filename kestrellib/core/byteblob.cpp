#include "core/byteblob.h"

#include "core/codecs.h"

CByteBlob::CByteBlob(const void* data, uint32_t count) { Append(data, count); }

void CByteBlob::Append(const void* data, uint32_t count)
{
  if (count == 0)
    return;
  const auto* bytes = static_cast<const uint8_t*>(data);
  m_Bytes.insert(m_Bytes.end(), bytes, bytes + count);
}

CString CByteBlob::ToBase64Text() const
{
  std::string text(Base64EncodedSize(GetSize()), '\0');
  // The codec refuses null buffers even for no bytes.
  static const uint8_t none = 0;
  Base64Encode(text.data(), m_Bytes.empty() ? &none : m_Bytes.data(), GetSize());
  return CString(std::move(text));
}

void CByteBlob::FromBase64Text(const CString& text)
{
  const uint32_t length = static_cast<uint32_t>(text.GetLength());
  std::vector<uint8_t> bytes(Base64DecodedSize(length));
  uint8_t none = 0;
  const uint32_t real = Base64Decode(bytes.empty() ? &none : bytes.data(), text.GetCharPtr(), length);
  bytes.resize(real);
  m_Bytes = std::move(bytes);
}
