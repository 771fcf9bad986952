// The web form client against a server of the test's own on the loopback: the query string it asks for, the
// answer it reads (cut to the room given), the encodings, and the errors it throws.
#include "net/webform.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using openutils::WebForm;
using openutils::WebFormException;

// A TCP socket of the loopback bound to a port nobody holds; listening unless refused.
int OpenSocket(uint16_t& port, bool listening)
{
  const int handle = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  if (listening)
    listen(handle, 1);
  return handle;
}

// Answers one request with the body and keeps its request line.
class OneAnswerServer
{
public:
  explicit OneAnswerServer(std::string body) : m_Body(std::move(body))
  {
    m_Socket = OpenSocket(m_Port, true);
    m_Thread = std::thread([this] { Serve(); });
  }
  ~OneAnswerServer()
  {
    m_Thread.join();
    close(m_Socket);
  }
  std::string Host() const { return "http://127.0.0.1:" + std::to_string(m_Port); }
  // Known once the client has its answer.
  const std::string& GetRequestLine() const { return m_RequestLine; }

private:
  void Serve()
  {
    const int client = accept(m_Socket, nullptr, nullptr);
    if (client < 0)
      return;
    std::string request;
    char chunk[512];
    while (request.find("\r\n\r\n") == std::string::npos)
    {
      const ssize_t count = recv(client, chunk, sizeof chunk, 0);
      if (count <= 0)
        break;
      request.append(chunk, static_cast<size_t>(count));
    }
    m_RequestLine = request.substr(0, request.find("\r\n"));
    const std::string answer =
        "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(m_Body.size()) + "\r\nConnection: close\r\n\r\n" + m_Body;
    send(client, answer.data(), answer.size(), 0);
    close(client);
  }

  std::string m_Body;
  uint16_t m_Port = 0;
  int m_Socket = -1;
  std::string m_RequestLine;
  std::thread m_Thread;
};

std::string ThrownBy(const std::function<void()>& call)
{
  try
  {
    call();
  }
  catch (const WebFormException& error)
  {
    return error.GetMessage();
  }
  return "(nothing thrown)";
}
} // namespace

TEST(WebFormTest, TheFormGoesAsTheQueryStringAndTheAnswerComesBackAsText)
{
  OneAnswerServer server("Article text");
  WebForm form;
  form.SetHost(server.Host());
  form.SetScriptFile("/article.php");
  form.PutVariable("a", "1");
  form.PutVariable("b c", "x&y");
  EXPECT_EQ(form.GetVariable("B C"), "x&y") << "names compare without case";
  form.SendRequest();
  std::vector<char> buffer(101, 'X');
  EXPECT_EQ(form.GetResponse(buffer.data(), 100), 12u);
  EXPECT_STREQ(buffer.data(), "Article text");
  EXPECT_EQ(server.GetRequestLine(), "GET /article.php?a=1&b+c=x%26y HTTP/1.1");
}

TEST(WebFormTest, AnAnswerLongerThanTheRoomIsCutAndNoRoomReadsNothing)
{
  for (const uint32_t size : {5u, 0u})
  {
    OneAnswerServer server("0123456789");
    WebForm form;
    form.SetHost(server.Host());
    form.SetScriptFile("/page");
    EXPECT_EQ(form.GetUrl(), server.Host() + "/page?") << "the question mark without variables";
    form.SendRequest();
    std::vector<char> buffer(size + 1, 'X');
    EXPECT_EQ(form.GetResponse(buffer.data(), size), size);
    EXPECT_EQ(std::string(buffer.data()), std::string("0123456789").substr(0, size));
  }
}

TEST(WebFormTest, ErrorsAreThrownWithTheirMessages)
{
  WebForm form;
  form.PutVariable("name", "1");
  EXPECT_EQ(ThrownBy([&] { form.PutVariable("Name", "2"); }), "Duplicate variable name - Name");
  EXPECT_EQ(ThrownBy([&] { form.GetVariable("other"); }), "Variable not found - other");
  char buffer[8];
  EXPECT_EQ(ThrownBy([&] { form.GetResponse(buffer, 7); }), "No request made to server !");
  uint16_t port = 0;
  const int refusing = OpenSocket(port, false);
  form.SetHost("http://127.0.0.1:" + std::to_string(port));
  form.SetScriptFile("/page");
  EXPECT_EQ(ThrownBy([&] { form.SendRequest(); }), "Error:- InternetOpenUrl()") << "a refused connection";
  close(refusing);
  EXPECT_EQ(ThrownBy([&] { form.GetResponse(buffer, 7); }), "No request made to server !");
}

TEST(WebFormTest, TextsAreEncodedAndDecodedByteByByte)
{
  struct SCase
  {
    std::string text;
    std::string encoded;
  };
  for (const SCase& c : {SCase{"Az09", "Az09"}, SCase{"b c", "b+c"}, SCase{"x&y", "x%26y"}, SCase{"\n", "%0a"},
                         SCase{"\xE9", "%e9"}, SCase{"a-b.c", "a%2db%2ec"}})
  {
    EXPECT_EQ(WebForm::UrlEncode(c.text), c.encoded) << c.encoded;
    EXPECT_EQ(WebForm::UrlDecode(c.encoded), c.text) << c.encoded;
  }
  EXPECT_EQ(WebForm::UrlDecode("%41%62+c"), "Ab c");
  EXPECT_EQ(WebForm::UrlDecode("%4"), "%4") << "a % with one character after it stays";
  EXPECT_EQ(WebForm::UrlDecode("100%"), "100%");
  EXPECT_EQ(WebForm::HexToInt("fF"), 255);
  EXPECT_EQ(WebForm::HexToInt("1g"), 16) << "a character that is no digit counts 0";
}
