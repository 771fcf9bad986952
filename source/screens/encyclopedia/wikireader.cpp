/*
 * Fetches an article and reduces it to plain text in two steps. Read sends the request, StripHtml
 * edits the HTML in C++, and a Lua function does the rest. m_Text first holds the raw answer and
 * then the result, which is what the returned reference shows.
 */
#include "screens/encyclopedia/wikireader.h"

#include "core/log.h"
#include "lua/luainterface.h"
#include "net/webform.h"
#include "screens/encyclopedia/encyclopedia.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
// Every block from the opening text through the closing tag and the two characters after it (a line end); an
// opening tag without its closing one goes alone, so that the loop ends.
void RemoveBlocks(std::string& text, const std::string& opening, const std::string& closing)
{
  for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening))
  {
    const size_t end = text.find(closing, at);
    if (end == std::string::npos)
    {
      const size_t tagEnd = text.find('>', at);
      text.erase(at, tagEnd == std::string::npos ? std::string::npos : tagEnd + 1 - at);
      continue;
    }
    // Taking "<style" as the opening, "a<style>x</style>\r\nb" becomes "ab". A count that runs
    // past the end of the string is cut by erase.
    text.erase(at, end + closing.size() + 2 - at);
  }
}

void ReplaceAll(std::string& text, const std::string& found, const std::string& replacement)
{
  // The search starts over after each replacement, so a replacement must not contain the text it
  // stands for, or the loop would never end.
  for (size_t at = text.find(found); at != std::string::npos; at = text.find(found))
    text.replace(at, found.size(), replacement);
}
} // namespace

CString StripHtml(const CString& input)
{
  std::string text = input.GetStdString();
  RemoveBlocks(text, "<script", "</script>");
  RemoveBlocks(text, "<style", "</style>");
  std::string paragraphs;
  for (size_t start = 0;;)
  {
    const size_t open = text.find("<p>", start);
    const size_t close = text.find("</p>", start);
    if (open == std::string::npos || close == std::string::npos)
      break;
    // "<p>Hi</p>" has open 0 and close 5 and adds "Hi</p>", closing tag included. A "</p>" that
    // comes before the next "<p>" adds no text, only the blank line, and the search goes on behind
    // it.
    if (close + 4 > open + 3)
      paragraphs += text.substr(open + 3, close + 4 - (open + 3));
    paragraphs += "\n\n";
    start = close + 1;
  }
  const std::pair<const char*, const char*> replacements[] = {
      {"<b>", "\xA7Y"}, {"</b>", "\xA7W"},           {"&#160", " "},   {"<a href", "\xA7G<a lnk"},
      {"</a>", "\xA7W</l>"}, {"\xE2\x80\xA2", "*"}, {"\xC3\x97", "X"},
  };
  for (const auto& [found, replacement] : replacements)
    ReplaceAll(paragraphs, found, replacement);
  return CString(paragraphs);
}

CString CWikiReader::ConvertToText(const CString& text)
{
  const CString stripped = StripHtml(text);
  LuaInterface* lua = GetLuaAIState();
  CString converted;
  if (lua == nullptr || !lua->CallStringFunction(CString("HTML_ToText"), stripped, converted))
    return CString("LUA error");
  return converted;
}

const CString& CWikiReader::Read()
{
  openutils::WebForm form;
  form.SetHost(GetEncyclopediaAddress().GetStdString());
  form.SetScriptFile(m_PageKey.GetStdString());
  form.SendRequest();
  std::vector<char> buffer(BUFFER_BYTES + 1);
  // The string is built from the count of bytes read, not up to a terminating zero.
  const uint32_t read = form.GetResponse(buffer.data(), BUFFER_BYTES);
  m_Text = CString(std::string(buffer.data(), read));
  KLOG(LOG_RANDOM) << "wikiread wikireader html: " << m_Text << std::endl;
  m_Text = ConvertToText(m_Text);
  KLOG(LOG_RANDOM) << "wikiread wikireader dehtml: " << m_Text << std::endl;
  return m_Text;
}
