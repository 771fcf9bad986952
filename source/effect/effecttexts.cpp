/*
 * Builds the coloured pieces of tooltip text, closing each with the white code so that the colour
 * does not run on into what follows.
 */
#include "effect/effecttexts.h"

#include "text/localisedtext.h"

#include <string>

CString Highlighted(const CString& text) { return CString("\xA7Y") + text + "\xA7W"; }

CString HighlightedTag(const CCountryTag& tag) { return Highlighted(CString(tag.GetTag())); }

CString LocalisedHighlightedTag(const CCountryTag& tag) { return LocalisedHighlighted(CString(tag.GetTag())); }

CString LocalisedHighlighted(const CString& text)
{
  // The colour codes are part of the look-up key, so they are added before GetText.
  return GetText(TEXT_TAG, Highlighted(text)).ToString(GetDisplayGrammar());
}

CString ColouredWholeAmount(CFixedPoint amount)
{
  const int32_t raw = amount.GetRaw();
  // 1500 gives 2 and -1500 gives -2. The colour follows the raw amount, not the rounded one, so
  // 400 shows a green 0. Negating in 64 bits keeps the lowest value from overflowing.
  const int64_t whole = raw >= 0 ? (int64_t{raw} + 500) / 1000 : -((-int64_t{raw} + 500) / 1000);
  CString text(raw > 0 ? "\xA7G" : raw < 0 ? "\xA7R" : "\xA7Y");
  text += CString(std::to_string(whole).c_str());
  text += "\xA7W";
  return text;
}

CString& AppendLocalised(CString& out, const char* key, std::initializer_list<std::pair<const char*, CString>> arguments)
{
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  for (const auto& [name, value] : arguments)
    text.SetArgument(CString(name), value);
  out += text.ToString(GetDisplayGrammar());
  return out;
}
