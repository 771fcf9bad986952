// The pieces of text that the effects' tooltip lines share: a tag's letters or a name between the highlight
// codes, as they are or as a localisation key, and a key's text with its arguments in the display language.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "types/countrytag.h"

#include <initializer_list>
#include <utility>

// "§Y" + the text + "§W".
CString Highlighted(const CString& text);
// The highlighted letters of the tag, as they are.
CString HighlightedTag(const CCountryTag& tag);
// The localised text of the highlighted letters (a table may give the marked tag a text of its own).
CString LocalisedHighlightedTag(const CCountryTag& tag);
// The localised text of the highlighted text.
CString LocalisedHighlighted(const CString& text);
// The amount in whole units, halves away from zero, green above 0, red below and yellow at 0.
CString ColouredWholeAmount(CFixedPoint amount);
// The key's text with the arguments, appended to the line.
CString& AppendLocalised(CString& out, const char* key, std::initializer_list<std::pair<const char*, CString>> arguments);
