// CWikipediaDialog: an encyclopedia article inside the game, one list row per wrapped line of its text; any of its
// buttons closes it.
#pragma once

#include "core/string.h"
#include "ingame/tordialog.h"

#include <cstdint>
#include <vector>

class CFont;

class CInGameIdler;

class CWikipediaDialog : public CTorDialog
{
public:
  static constexpr const char* WINDOW = "WikiDialog";
  static constexpr const char* ROW = "wiki_entry";
  static constexpr const char* FONT = "Arial12";
  static constexpr int32_t TEXT_WIDTH = 570;
  static constexpr int32_t TEXT_HEIGHT = 360;

  // The caller registers it with the controller, which then owns it.
  CWikipediaDialog(CInGameIdler* idler, const CString& title, const CString& text);

  // The text broken where a line in the font would pass the width, and at "\n"; without a font every character
  // counts 16 pixels.
  static std::vector<CString> WrapLines(const CString& text, CFont* font);
};

// The article of the page key read (or the text of "WIKIERROR" when the transfer fails) and shown in a new
// dialog registered with the controller; nothing for an empty key.
void ShowEncyclopediaArticle(CInGameIdler* idler, const CString& pageKey, const CString& title);
