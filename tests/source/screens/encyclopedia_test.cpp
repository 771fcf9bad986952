// The encyclopedia: an article's HTML reduced by the program's edits and the scripts' conversion, read from a web
// server of the test's own on the loopback, and shown in the article dialog a row per wrapped line; a failed
// transfer shows the error text, an empty page key nothing; the browser hand-off only logs without an opener.
#include "screens/encyclopedia/encyclopedia.h"
#include "screens/encyclopedia/wikipediadialog.h"
#include "screens/encyclopedia/wikireader.h"

#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "log/logcategories.h"
#include "lua/luainterface.h"
#include "net/webform.h"
#include "screens/ingamescreen.h"
#include "source/screens/screenfixture.h"
#include "support/golden.h"
#include "support/loopbackserver.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The AI's Lua state of this thread with the script given, closed again at the end.
class AIScript
{
public:
  // The script runs in the state that GetLuaAIState hands out for this thread, which the reader's
  // conversion calls into, so constructing the object is enough to define HTML_ToText. The
  // destructor releases that state; otherwise a function defined for one case would still answer
  // in the next.
  explicit AIScript(const char* script) { GetLuaAIState()->RunString(CString(script)); }
  ~AIScript() { ReleaseLuaAIState(); }
};

// Joins the rows' texts with a line break after each, so two rows give two breaks. A window
// without the listbox gives an empty string, and a row without the text box adds nothing.
std::string Rows(const CWikipediaDialog& dialog)
{
  std::string text;
  const CGuiListbox* list = dialog.GetWindow()->GetListbox("wikilistbox");
  for (int32_t row = 0; list != nullptr && row < list->GetItemCount(); ++row)
    if (const CInstantTextBox* box = list->GetItem(row)->GetWindow()->GetInstantTextBox("wikitext"))
      text += box->GetText().GetStdString() + "\n";
  return text;
}

class EncyclopediaTest : public InGameScreenTest
{
protected:
  // The address, the opener and the Lua state outlive a test, so they are put back before the base
  // tears down; otherwise the next test would start with this one's address and script.
  void TearDown() override
  {
    SetEncyclopediaAddress(CString());
    SetAddressOpener(nullptr);
    ReleaseLuaAIState();
    InGameScreenTest::TearDown();
  }
  // The newest updateable is the last of the list. The result is null when the list is empty or
  // its last entry is no article dialog, so callers assert on it first. The screen keeps the
  // ownership.
  CWikipediaDialog* LastDialog(CInGameScreen& screen) const
  {
    return screen.GetUpdateables().empty() ? nullptr
                                           : dynamic_cast<CWikipediaDialog*>(screen.GetUpdateables().back().get());
  }
};
} // namespace

TEST(StripHtmlTest, TheEditsKeepTheParagraphsAndTurnTheMarkUpIntoColourCodes)
{
  // The closing paragraph tag stays in the text and two line breaks follow it, while the opening
  // tag goes. The literal with the times sign is split because a hexadecimal escape takes in the
  // hex digits after it: the 3 would become part of the escape.
  const struct
  {
    const char* what;
    std::string html;
    std::string text;
  } cases[] = {
      {"a paragraph with a bold word", "<p>Hello <b>World</b></p>", "Hello \xA7YWorld\xA7W</p>\n\n"},
      {"a script block and the line end after it", "<script>x()</script>\r\n<p>a</p>", "a</p>\n\n"},
      {"a style block", "<style>p{}</style>  <p>a</p>", "a</p>\n\n"},
      {"a script never closed goes alone", "<script src=x><p>a</p>", "a</p>\n\n"},
      {"a script never closed nor ended", "<p>a</p><script", "a</p>\n\n"},
      {"the entity without its semicolon", "<p>a&#160;b</p>", "a ;b</p>\n\n"},
      {"a link", "<p><a href=\"/wiki/X\">X</a></p>", "\xA7G<a lnk=\"/wiki/X\">X\xA7W</l></p>\n\n"},
      {"the bullet and the times sign", "<p>\xE2\x80\xA2 2\xC3\x97" "3</p>", "* 2X3</p>\n\n"},
      {"outside the paragraphs nothing stays", "<h1>T</h1><p>a</p>x<p>b</p>y", "a</p>\n\nb</p>\n\n"},
      {"no paragraph, no text", "<div>only</div>", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StripHtml(CString(c.html)).GetStdString(), c.text) << c.what;
}

TEST(WikiReaderTest, TheScriptsConversionGivesTheTextAndItsFailuresTheLuaError)
{
  // The first case shows the order of the work: the HTML goes through StripHtml before the script
  // sees it, so the brackets enclose the stripped text. The number 5 counts as a failure although
  // Lua can turn numbers into strings.
  const struct
  {
    const char* script;
    const char* text;
  } cases[] = {
      {"function HTML_ToText(text) return '[' .. text .. ']' end", "[a</p>\n\n]"},
      {"function HTML_ToText(text) error('broken') end", "LUA error"},
      {"function HTML_ToText(text) return 5 end", "LUA error"},
      {"HTML_ToText = nil", "LUA error"},
  };
  for (const auto& c : cases)
  {
    const AIScript script(c.script);
    EXPECT_EQ(CWikiReader::ConvertToText(CString("<p>a</p>")).GetStdString(), c.text) << c.script;
  }
}

TEST(WikiReaderTest, AnArticleIsAskedAtTheAddressAndItsPageKeyAndAFailedTransferThrows)
{
  // gsub returns the new text and the number of replacements; the outer parentheses keep the first
  // value only. The pattern removes the closing paragraph tag that StripHtml leaves, but not the
  // two line breaks behind it.
  const AIScript script("function HTML_ToText(text) return (string.gsub(text, '<[^>]*>', '')) end");
  OneAnswerServer server("<html><p>Frigates <b>escort</b>.</p></html>");
  SetEncyclopediaAddress(CString(server.Host()));
  CWikiReader reader(CString("/wiki/Frigate"));
  EXPECT_EQ(reader.Read().GetStdString(), "Frigates \xA7Y" "escort\xA7W.\n\n");
  EXPECT_EQ(reader.GetText().GetStdString(), "Frigates \xA7Y" "escort\xA7W.\n\n") << "kept in the reader";
  EXPECT_EQ(server.GetRequestLine(), "GET /wiki/Frigate? HTTP/1.1");

  uint16_t port = 0;
  // OpenSocket fills in port, so the address can only be built after it. The descriptor stays open
  // until the read has thrown and is closed by hand, as no object owns it.
  const int refusing = OpenSocket(port, false);
  SetEncyclopediaAddress(CString(("http://127.0.0.1:" + std::to_string(port)).c_str()));
  EXPECT_THROW(CWikiReader(CString("/wiki/Frigate")).Read(), openutils::WebFormException);
  close(refusing);
  SetEncyclopediaAddress(CString());
}

TEST_F(EncyclopediaTest, AnArticleOpensInTheDialogARowPerLineAndAFailedTransferShowsTheErrorText)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  const size_t before = screen.GetUpdateables().size();
  ShowEncyclopediaArticle(&screen, CString(), CString("Nobody"));
  EXPECT_EQ(screen.GetUpdateables().size(), before) << "an empty page key opens nothing";

  GetLuaAIState()->RunString(CString("function HTML_ToText(text) return (string.gsub(text, '<[^>]*>', '')) end"));
  std::string article = "<html><body><script>track()</script>\r\n"
                        "<p>The <b>frigate</b> escorts convoys.</p><p>It is fast &#160;and cheap.</p></body></html>";
  {
    // The server lives just as long as the transfer. ShowEncyclopediaArticle has the text when it
    // returns, so the dialog can be read after the server is gone.
    OneAnswerServer server(article);
    SetEncyclopediaAddress(CString(server.Host()));
    ShowEncyclopediaArticle(&screen, CString("/wiki/Frigate"), CString("Frigate"));
  }
  CWikipediaDialog* dialog = LastDialog(screen);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->GetWindow(), nullptr);
  EXPECT_EQ(dialog->GetWindow()->GetInstantTextBox("Title")->GetText(), "Frigate");
  ExpectGolden("screens/wiki_article.txt", Rows(*dialog));

  // A long text wraps at the box's width: as many rows as wrapped lines.
  std::string lines;
  for (int32_t line = 0; line < 200; ++line)
    lines += "Line " + std::to_string(line) + "\n";
  screen.AddUpdateable(std::make_unique<CWikipediaDialog>(&screen, CString("Long"), CString(lines)));
  dialog = LastDialog(screen);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetWindow()->GetListbox("wikilistbox")->GetItemCount(), 201) << "the empty line after the last too";
  std::string words;
  for (int32_t word = 0; word < 60; ++word)
    words += "convoy ";
  screen.AddUpdateable(std::make_unique<CWikipediaDialog>(&screen, CString("Wide"), CString(words)));
  dialog = LastDialog(screen);
  ASSERT_NE(dialog, nullptr);
  const std::string wrapped = Rows(*dialog);
  EXPECT_GT(std::count(wrapped.begin(), wrapped.end(), '\n'), 1) << "one line wider than the box wraps: " << wrapped;

  uint16_t port = 0;
  const int refusing = OpenSocket(port, false);
  SetEncyclopediaAddress(CString(("http://127.0.0.1:" + std::to_string(port)).c_str()));
  {
    RecordingLog log({LOG_KESTREL_ERROR});
    ShowEncyclopediaArticle(&screen, CString("/wiki/Frigate"), CString("Frigate"));
    EXPECT_EQ(log.TrimmedTexts().size(), 1u) << "one error line";
  }
  close(refusing);
  dialog = LastDialog(screen);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Rows(*dialog), "The encyclopedia could not be\nreached.\n") << "the text of WIKIERROR, wrapped";
}

TEST(WikipediaDialogTest, LinesWrapAtTheWidthAndAtTheirBreaks)
{
  std::string words;
  // Five words with the blanks between them are 34 characters, 544 of the 554 pixels left; one
  // more blank would make 560, so the line breaks there. The same happens after the tenth word,
  // which leaves nothing before the written line break and so gives the empty third line.
  for (int32_t word = 0; word < 10; ++word)
    words += "convoy ";
  const std::vector<CString> lines = CWikipediaDialog::WrapLines(CString(words + "\nend"), nullptr);
  std::vector<std::string> texts;
  for (const CString& line : lines)
    texts.push_back(line.GetStdString());
  // 16 pixels a character: 570 pixels (less one "O" of room) take five words; the line's break follows the last.
  EXPECT_EQ(texts, (std::vector<std::string>{"convoy convoy convoy convoy convoy", "convoy convoy convoy convoy convoy",
                                             "", "end"}))
      << "the blank at a break goes with it";
}

TEST(EncyclopediaPageTest, ThePageGoesToTheOpenerAtTheAddressAndAnEmptyKeyNowhere)
{
  std::vector<std::string> opened;
  SetEncyclopediaAddress(CString("http://encyclopedia.test"));
  SetAddressOpener([&opened](const CString& address) { opened.push_back(address.GetStdString()); });
  OpenEncyclopediaPage(CString("/wiki/Frigate"), CString("Frigate"));
  OpenEncyclopediaPage(CString(), CString("Nothing"));
  EXPECT_EQ(opened, std::vector<std::string>{"http://encyclopedia.test/wiki/Frigate"});
  // The opener holds a reference to the local vector and must not stay set past this test.
  // Clearing it here also makes the next call take the path that only writes the log line.
  SetAddressOpener(nullptr);
  RecordingLog log({LOG_KERNEL_RELEASE});
  OpenEncyclopediaPage(CString("/wiki/Frigate"), CString("Frigate"));
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{"Opening the encyclopedia page http://encyclopedia.test/wiki/Frigate"});
  SetEncyclopediaAddress(CString());
}
