/*
 * Wraps a text by putting it into a text buffer of the given width and reading the buffer's lines
 * back. WrapChatLines takes font and width from a probe row made of the template, and
 * WrapTextLines narrows the width before it hands on to WrapToWidth.
 */
#include "screens/chatlines.h"

#include "scene/graphics.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "gui/textbuffer.h"

#include <string>

std::vector<CString> WrapChatLines(CGui* gui, CGraphics* graphics, const CString& rowTemplate, const CString& text)
{
  std::vector<CString> lines;
  CStandardlistboxItem probe(gui, 0, rowTemplate);
  const CTextBox* box = probe.GetWindow() != nullptr ? probe.GetWindow()->GetTextBox("messagelogtext") : nullptr;
  if (box != nullptr)
  {
    CFont* font = graphics != nullptr ? graphics->FindFont(box->GetFontName()) : nullptr;
    lines = WrapTextLines(font, box->GetMaxWidth(), text);
  }
  // The box belongs to the probe's window, so its font and width must be read before this.
  probe.DestroyWindow();
  if (lines.empty())
    lines = text.Split('\n');
  return lines;
}

std::vector<CString> WrapTextLines(CFont* font, int32_t width, const CString& text)
{
  return WrapToWidth(font, width - 10, text);
}

std::vector<CString> WrapToWidth(CFont* font, int32_t width, const CString& text)
{
  std::vector<CString> lines;
  CTextBuffer buffer(font);
  buffer.SetMaxLength(width, 2000);
  buffer.InsertText(text);
  for (const CTextBuffer::SLine& line : buffer.GetLines())
  {
    std::string shown = line.text;
    // A line's closing break is dropped, as the rows are separate strings already.
    if (!shown.empty() && shown.back() == '\n')
      shown.pop_back();
    lines.emplace_back(shown.c_str());
  }
  return lines;
}
