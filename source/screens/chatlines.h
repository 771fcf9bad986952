// The rows a chat line takes in a chat log: its display text wrapped as a row template's "messagelogtext" box would
// wrap it (that box's font, its width less 10, at most 2000 characters).
#pragma once

#include "core/string.h"

#include <vector>

class CFont;
class CGraphics;
class CGui;

// Split at its line breaks alone when the template has no such box.
std::vector<CString> WrapChatLines(CGui* gui, CGraphics* graphics, const CString& rowTemplate, const CString& text);
// The text broken into the lines that fit the width less 10 pixels in the font, at most 2000 characters; empty
// without a font.
std::vector<CString> WrapTextLines(CFont* font, int32_t width, const CString& text);
// The same at the whole width: the lines a text box of that font and maximum width shows the text in.
std::vector<CString> WrapToWidth(CFont* font, int32_t width, const CString& text);
