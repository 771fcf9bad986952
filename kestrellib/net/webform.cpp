/*
 * Builds a GET URL from a host, a path and named values, fetches it with libcurl in a blocking
 * call and hands the answer out in pieces. PutVariable fills two parallel lists, GetUrl encodes
 * them and SendRequest stores the body through Collect. GetResponse then reads on from a shared
 * read position, so it needs a finished SendRequest first. The curl session is made on the first
 * request and reused until the destructor releases it.
 */
#include "net/webform.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace openutils
{
namespace
{
char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const std::string& a, const std::string& b)
{
  // The sizes are compared first because std::equal walks b by the length of a and would run past
  // a shorter b.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

size_t Collect(char* data, size_t size, size_t count, void* user)
{
  auto& answer = *static_cast<std::string*>(user);
  const size_t bytes = size * count;
  // The inner minimum keeps the unsigned subtraction from wrapping. With 100 bytes of room and a
  // block of 300, 100 are stored and 0 is returned, which libcurl reports as CURLE_WRITE_ERROR.
  const size_t room = WebForm::MAX_RESPONSE_BYTES - std::min(answer.size(), WebForm::MAX_RESPONSE_BYTES);
  answer.append(data, std::min(bytes, room));
  // A shorter count stops the transfer: the rest of an overlong answer is not read.
  return bytes <= room ? bytes : 0;
}
} // namespace

WebForm::~WebForm()
{
  if (m_Session != nullptr)
    curl_easy_cleanup(static_cast<CURL*>(m_Session));
}

void WebForm::PutVariable(const std::string& name, const std::string& value)
{
  // The check comes before either list grows, so a refused name leaves both unchanged and one
  // index still pairs a name with its value.
  for (const std::string& known : m_Names)
    if (SameName(known, name))
      throw WebFormException("Duplicate variable name - " + name);
  m_Names.push_back(name);
  m_Values.push_back(value);
}

std::string WebForm::GetVariable(const std::string& name) const
{
  for (size_t i = 0; i < m_Names.size(); ++i)
    if (SameName(m_Names[i], name))
      return m_Values[i];
  throw WebFormException("Variable not found - " + name);
}

std::string WebForm::GetUrl() const
{
  std::string url = m_Host + m_ScriptFile + "?";
  for (size_t i = 0; i < m_Names.size(); ++i)
  {
    url += UrlEncode(m_Names[i]) + "=" + UrlEncode(m_Values[i]);
    if (i + 1 < m_Names.size())
      url += "&";
  }
  return url;
}

void WebForm::SendRequest()
{
  if (m_Session == nullptr)
    m_Session = curl_easy_init();
  CURL* session = static_cast<CURL*>(m_Session);
  if (session == nullptr)
    throw WebFormException("Error:- InternetOpen()");
  const std::string url = GetUrl();
  m_Answer.clear();
  m_ReadAt = 0;
  curl_easy_setopt(session, CURLOPT_URL, url.c_str());
  curl_easy_setopt(session, CURLOPT_USERAGENT, "WebForm 1");
  curl_easy_setopt(session, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(session, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(session, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(session, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(session, CURLOPT_WRITEDATA, &m_Answer);
  curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
  headers = curl_slist_append(headers, "Pragma: no-cache");
  curl_easy_setopt(session, CURLOPT_HTTPHEADER, headers);
  const CURLcode result = curl_easy_perform(session);
  // The session outlives this call, so it must let go of the header list before the list is freed.
  curl_easy_setopt(session, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(headers);
  // An answer cut at MAX_RESPONSE_BYTES ends in a write error, so the kept part counts as success.
  // An HTTP error status does not throw either: its page becomes the answer.
  if (result != CURLE_OK && result != CURLE_WRITE_ERROR)
    throw WebFormException("Error:- InternetOpenUrl()");
  m_Requested = true;
}

uint32_t WebForm::GetResponse(char* buffer, uint32_t size)
{
  if (!m_Requested)
    throw WebFormException("No request made to server !");
  uint32_t room = size;
  uint32_t total = 0;
  std::string text;
  // Successive calls continue where the last one stopped: a 10-byte answer read with size 4 gives
  // 4, 4, 2 and then 0.
  while (room > 0)
  {
    // One read of what the answer still holds, at most the room left.
    const auto count = static_cast<uint32_t>(std::min<size_t>(room, m_Answer.size() - m_ReadAt));
    m_BytesRead = count;
    if (count > room)
      throw WebFormException("Buffer overflow !");
    if (count == 0)
      break;
    std::memcpy(buffer, m_Answer.data() + m_ReadAt, count);
    m_ReadAt += count;
    buffer[count] = '\0';
    // Building the string from the C text drops what follows a zero byte, yet total still counts
    // it: the bytes ab, 0, cd leave ab in the buffer and return 5.
    text += std::string(buffer);
    total += count;
    room -= count;
    if (total >= size)
      break;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return total;
}

bool WebForm::IsSafeChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string WebForm::UrlEncode(const std::string& text)
{
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string encoded;
  for (const char c : text)
  {
    if (IsSafeChar(c))
      encoded += c;
    else if (c == ' ')
      encoded += '+';
    else
    {
      // Through unsigned char, since a negative char would give an index outside DIGITS; byte 0xE9
      // becomes %e9.
      const auto byte = static_cast<unsigned char>(c);
      encoded += '%';
      encoded += DIGITS[byte >> 4];
      encoded += DIGITS[byte & 0xF];
    }
  }
  return encoded;
}

int32_t WebForm::HexToInt(const std::string& text)
{
  int32_t value = 0;
  for (const char c : text)
  {
    int32_t digit = 0;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    value = value * 16 + digit;
  }
  return value;
}

std::string WebForm::UrlDecode(const std::string& text)
{
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i)
  {
    if (text[i] == '+')
      decoded += ' ';
    else if (text[i] == '%' && i + 2 < text.size())
    {
      decoded += static_cast<char>(HexToInt(text.substr(i + 1, 2)));
      // Together with the loop's own step this passes the percent sign and both digits.
      i += 2;
    }
    else
      decoded += text[i];
  }
  return decoded;
}
} // namespace openutils
