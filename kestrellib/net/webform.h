// WebForm: a small synchronous web client that sends a form as the query string of one GET request and reads the
// answer as text. Every failure is thrown as WebFormException.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace openutils
{
class WebFormException : public std::exception
{
public:
  explicit WebFormException(std::string message) : m_Message(std::move(message)) {}
  const char* what() const noexcept override { return m_Message.c_str(); }
  const std::string& GetMessage() const { return m_Message; }

private:
  std::string m_Message;
};

class WebForm
{
public:
  // At most this much of an answer is kept; the rest of a longer one is not read.
  static constexpr size_t MAX_RESPONSE_BYTES = 16u << 20;

  WebForm() = default;
  WebForm(const WebForm&) = delete;
  WebForm& operator=(const WebForm&) = delete;
  ~WebForm();

  // The scheme and server ("http://host:port"), and the path after it.
  void SetHost(const std::string& host) { m_Host = host; }
  void SetScriptFile(const std::string& file) { m_ScriptFile = file; }
  // Names are compared without regard to the case of ASCII letters; a second of one name is refused.
  void PutVariable(const std::string& name, const std::string& value);
  std::string GetVariable(const std::string& name) const;
  // The host, the script file, "?" and the encoded variables joined by "&".
  std::string GetUrl() const;
  // Opens the URL and takes the answer, fetched from the server, never from a cache.
  void SendRequest();
  // Up to size bytes of the answer as text into the buffer, which holds size + 1 bytes: the text and a zero
  // after it (a zero byte inside the answer cuts the text there). The count of bytes read.
  uint32_t GetResponse(char* buffer, uint32_t size);

  // Letters and digits unchanged, a blank as "+", every other byte as "%" and two lowercase hexadecimal digits.
  static std::string UrlEncode(const std::string& text);
  // "+" as a blank, "%" and two characters as the byte they give; a "%" with fewer after it stays as it is.
  static std::string UrlDecode(const std::string& text);
  // Hexadecimal digits of either case; any other character counts 0.
  static int32_t HexToInt(const std::string& text);
  static bool IsSafeChar(char c);

private:
  std::vector<std::string> m_Names;
  std::vector<std::string> m_Values;
  std::string m_Host;
  std::string m_ScriptFile;
  void* m_Session = nullptr;
  bool m_Requested = false;
  std::string m_Answer;
  size_t m_ReadAt = 0;
  uint32_t m_BytesRead = 0;
};
} // namespace openutils
