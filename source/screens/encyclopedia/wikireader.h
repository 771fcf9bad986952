// CWikiReader: one article of the online encyclopedia, fetched over HTTP and reduced to the text the article dialog
// shows: the HTML edits of StripHtml, then the scripts' "HTML_ToText". The site's address is a setting of this
// machine (encyclopedia.h).
#pragma once

#include "core/string.h"

#include <cstdint>

// Script and style blocks out (an opening tag without its closing one alone), only the paragraphs kept, each
// followed by a blank line, then bold, links, the no-break space and two UTF-8 signs turned into the game's colour
// codes and plain characters.
CString StripHtml(const CString& text);

class CWikiReader
{
public:
  // The most of an answer that is read; the rest of a longer one is cut.
  static constexpr uint32_t BUFFER_BYTES = 522240;

  explicit CWikiReader(const CString& pageKey) : m_PageKey(pageKey) {}

  // The article at the encyclopedia's address followed by the page key, reduced. A failed transfer throws the web
  // client's openutils::WebFormException.
  const CString& Read();
  const CString& GetText() const { return m_Text; }
  // StripHtml, then "HTML_ToText" of the AI's Lua state; "LUA error" when the script fails or answers no text.
  static CString ConvertToText(const CString& text);

private:
  CString m_PageKey;
  CString m_Text;
};
