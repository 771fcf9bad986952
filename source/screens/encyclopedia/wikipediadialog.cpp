/*
 * Shows an article inside the game. ShowEncyclopediaArticle reads the text in the calling thread
 * and hands the idler a new dialog. The dialog's constructor finds a font, lets WrapLines break
 * the text by that font's measures and adds one list row for each line.
 */
#include "screens/encyclopedia/wikipediadialog.h"

#include "core/log.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/listbox.h"
#include "gui/textbuffer.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "net/webform.h"
#include "scene/font.h"
#include "scene/graphics.h"
#include "screens/encyclopedia/wikireader.h"
#include "text/localisedtext.h"

#include <memory>

namespace
{
class CWikiEntry : public CStandardlistboxItem
{
public:
  CWikiEntry(CGui* gui, const CString& line) : CStandardlistboxItem(gui, 0, CString(CWikipediaDialog::ROW))
  {
    // A row without its window or its "wikitext" box stays in the list without text.
    if (CInstantTextBox* text = GetWindow() != nullptr ? GetWindow()->GetInstantTextBox("wikitext") : nullptr)
      text->SetText(line);
  }
};
} // namespace

std::vector<CString> CWikipediaDialog::WrapLines(const CString& text, CFont* font)
{
  // The modes and the measures are set before the text goes in. The buffer's text comes back with
  // its line breaks as "\n", which Split turns into the rows.
  CTextBuffer buffer(font);
  buffer.SetMultiLine(true);
  // Every line is taken, however long the text.
  buffer.SetUnclipped(true);
  buffer.SetUnlimited(true);
  buffer.SetMaxLength(TEXT_WIDTH, TEXT_HEIGHT);
  buffer.Clear(text);
  return buffer.GetText().Split('\n');
}

CWikipediaDialog::CWikipediaDialog(CInGameIdler* idler, const CString& title, const CString& text)
    : CTorDialog(idler, CString(WINDOW))
{
  SetTitle(title);
  CFixedWindow* window = GetWindow();
  CGuiListbox* list = window != nullptr ? window->GetListbox("wikilistbox") : nullptr;
  if (list == nullptr)
    return;
  list->DeleteAllItems();
  CGraphics* graphics = window->GetGui() != nullptr ? window->GetGui()->GetGraphics() : nullptr;
  CFont* font = graphics != nullptr ? graphics->FindFont(CString(FONT)) : nullptr;
  // A layout without that font: the rows' own measures the lines.
  if (font == nullptr && graphics != nullptr)
  {
    // This row never enters the list: it is made only to read the font name of its text box, and
    // its window is destroyed by hand.
    CWikiEntry probe(window->GetGui(), CString());
    if (const CInstantTextBox* box = probe.GetWindow() != nullptr ? probe.GetWindow()->GetInstantTextBox("wikitext") : nullptr)
      font = graphics->FindFont(box->GetFontName());
    probe.DestroyWindow();
  }
  // A font that measures nothing would never wrap: the fixed measures stand in.
  if (font != nullptr && font->GetTextWidth("O", 1) <= 0)
    font = nullptr;
  for (const CString& line : WrapLines(text, font))
    list->AddItem(std::make_unique<CWikiEntry>(window->GetGui(), line), true);
  window->BringToFront();
}

void ShowEncyclopediaArticle(CInGameIdler* idler, const CString& pageKey, const CString& title)
{
  if (idler == nullptr || pageKey.IsEmpty())
    return;
  CWikiReader reader(pageKey);
  CString text;
  try
  {
    // Only a failed transfer is caught. The error text then takes the article's place, so a dialog
    // opens in both cases.
    text = reader.Read();
  }
  catch (const openutils::WebFormException& error)
  {
    KLOG(LOG_KESTREL_ERROR) << "The encyclopedia page " << pageKey << " could not be read: " << error.GetMessage()
                            << std::endl;
    text = GetText(TEXT_TAG, CString("WIKIERROR")).ToString(GetDisplayGrammar());
  }
  idler->AddUpdateable(std::make_unique<CWikipediaDialog>(idler, title, text));
}
