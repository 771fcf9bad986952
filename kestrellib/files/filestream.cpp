/*
 * Turns text into the bytes a file writes and sums bytes for the checksum; both carry state from
 * call to call.
 */
#include "files/filestream.h"

std::string FileStream::TranslateLineEnds(const CString& text)
{
  const std::string& in = text.GetStdString();
  if (m_Binary)
    return in;
  std::string out;
  out.reserve(in.size() * 2);
  char previous = m_LastWritten;
  for (const char c : in)
  {
    if (c == '\n' && previous != '\r')
      out += '\r';
    out += c;
    previous = c;
  }
  if (!out.empty())
    m_LastWritten = out.back();
  return out;
}

// Bytes 1 and 2 give sums 3 and 4. One subtraction suffices because neither sum exceeds 131,070.
void CFileChecksum::Add(const uint8_t* data, size_t count)
{
  for (size_t i = 0; i < count; ++i)
  {
    m_S1 += data[i];
    if (m_S1 > 65535)
      m_S1 -= 65535;
    m_S2 += m_S1;
    if (m_S2 > 65535)
      m_S2 -= 65535;
  }
}
