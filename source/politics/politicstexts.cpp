/*
 * Looks up display texts by key, with a country's own version first, and finds a choice's group.
 */
#include "politics/politicstexts.h"

#include "text/localisedtext.h"

CString GetPoliticsText(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

CString GetPoliticsText(const char* key) { return GetPoliticsText(CString(key)); }

CString GetChoiceName(const CPoliticsChoice& choice, const CCountryTag& country)
{
  const CString ownKey = choice.GetKey() + "_" + country.GetTag();
  const CString own = GetPoliticsText(ownKey);
  // Getting ownKey itself back counts as no text: key "a" with tag "B" tries "a_B", then "a".
  return own != ownKey ? own : GetPoliticsText(choice.GetKey());
}

const CPoliticsGroup* FindChoiceGroup(const CPoliticsChoice& choice)
{
  const CPoliticsGroup* group = choice.GetChoiceGroup();
  // The group must list the choice in turn, else the result is null.
  return group != nullptr && group->IsValid() && group->HasChoice(&choice) ? group : nullptr;
}
