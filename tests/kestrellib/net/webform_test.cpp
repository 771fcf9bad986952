// The web form client against a server of the test's own on the loopback: the query string it asks for, the
// answer it reads (cut to the room given), the encodings, and the errors it throws.
#include "net/webform.h"

#include "support/loopbackserver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{
using openutils::WebForm;
using openutils::WebFormException;

// Turns the outcome of a call into text, so that one comparison checks both that it threw and what
// it said. A call that returns gives "(nothing thrown)", which equals none of the expected
// messages; an exception of another type is not caught here and fails the test.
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
  // The array is one byte larger than the room of 100 and filled with X, so the text below
  // compares equal only if a terminator was written after its 12 characters.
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
    // The room does not count the terminator: with size 5 the array must end up as "01234" and a
    // zero in the sixth byte, with size 0 its single byte must become the zero. Without it the
    // string built below would run past the end.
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
  // The failed request leaves no answer to read, so the form refuses just as it did before the
  // first request.
  EXPECT_EQ(ThrownBy([&] { form.GetResponse(buffer, 7); }), "No request made to server !");
}

TEST(WebFormTest, TextsAreEncodedAndDecodedByteByByte)
{
  struct SCase
  {
    std::string text;
    std::string encoded;
  };
  // An escape has two lower-case digits, so the line break is %0a and not %a.
  for (const SCase& c : {SCase{"Az09", "Az09"}, SCase{"b c", "b+c"}, SCase{"x&y", "x%26y"}, SCase{"\n", "%0a"},
                         SCase{"\xE9", "%e9"}, SCase{"a-b.c", "a%2db%2ec"}})
  {
    EXPECT_EQ(WebForm::UrlEncode(c.text), c.encoded) << c.encoded;
    EXPECT_EQ(WebForm::UrlDecode(c.encoded), c.text) << c.encoded;
  }
  EXPECT_EQ(WebForm::UrlDecode("%41%62+c"), "Ab c");
  EXPECT_EQ(WebForm::UrlDecode("%4"), "%4") << "a % with one character after it stays";
  EXPECT_EQ(WebForm::UrlDecode("100%"), "100%");
  // 15 * 16 + 15 = 255.
  EXPECT_EQ(WebForm::HexToInt("fF"), 255);
  EXPECT_EQ(WebForm::HexToInt("1g"), 16) << "a character that is no digit counts 0";
}
