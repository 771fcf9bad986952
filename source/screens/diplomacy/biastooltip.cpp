/*
 * Small stateless helpers that turn votes and leanings into tooltip text and into the scope a
 * leaning is evaluated in.
 */
#include "screens/diplomacy/biastooltip.h"

#include "diplomacy/organisation.h"
#include "text/localisedtext.h"

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }
} // namespace

CString VoteCodeToText(int32_t code)
{
  switch (code)
  {
  case CDiplomaticOrganisation::VOTE_NO:
    return Localised("VT_NO");
  case CDiplomaticOrganisation::VOTE_YES:
    return Localised("VT_YES");
  case CDiplomaticOrganisation::VOTE_VETO:
    return Localised("VT_VETO");
  case CDiplomaticOrganisation::VOTE_ABSTAIN:
    return Localised("VT_ABSTAIN");
  default:
    return CString();
  }
}

CString BiasLine(const CCountryTag& country, CFixedPoint points)
{
  // A \xA7 byte and a letter switch the text's colour, and the line ends on W so that what follows
  // is white. A hex escape swallows following hex digits, so a letter from A to F could not be
  // written straight after it.
  return CString("\n") + Localised("BIAS_BIAS_VALUE") + "\xA7Y" + country.GetName() + "\xA7W: \xA7G" + CString(points) +
         "\xA7W";
}

CEventScope BiasScope(const CCountryTag& first, const CCountryTag& second)
{
  CEventScope scope;
  scope.country = first;
  scope.fromCountry = second;
  return scope;
}
