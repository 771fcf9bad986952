#include "effect/effecttexts.h"

#include "text/localisedtext.h"

CString Highlighted(const CString& text) { return CString("\xA7Y") + text + "\xA7W"; }

CString HighlightedTag(const CCountryTag& tag) { return Highlighted(CString(tag.GetTag())); }

CString LocalisedHighlightedTag(const CCountryTag& tag) { return LocalisedHighlighted(CString(tag.GetTag())); }

CString LocalisedHighlighted(const CString& text)
{
  return GetText(TEXT_TAG, Highlighted(text)).ToString(GetDisplayGrammar());
}

CString& AppendLocalised(CString& out, const char* key, std::initializer_list<std::pair<const char*, CString>> arguments)
{
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  for (const auto& [name, value] : arguments)
    text.SetArgument(CString(name), value);
  out += text.ToString(GetDisplayGrammar());
  return out;
}
