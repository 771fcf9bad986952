// The texts a country builds of its diplomatic situation for the screens' tooltips, and the minister entries of
// its message variables.
#include "country/country.h"

#include "politics/politicsdatabase.h"
#include "text/localisedtext.h"

#include <memory>

TextVariableList& CCountry::GetMinisterTextVariables()
{
  for (const std::unique_ptr<CPoliticsGroup>& position :
       CPoliticsDataBase::GetInstance()->GetGroups(CPoliticsDataBase::POSITIONS))
  {
    const int32_t index = position->GetIndex();
    if (index < 1)
      continue;
    LocalisedText entry = GetText(TEXT_TAG, CString("MINISTER_MESSAGE_ENTRY"));
    entry.SetArgument(CString("TITLE"), GetText(TEXT_TAG, position->GetKey()));
    // Only the two heads are named in messages.
    const bool named = position->GetKey() == "head_of_state" || position->GetKey() == "head_of_government";
    entry.SetArgument(CString("NAME"), named ? GetMinister(index).GetName() : CString());
    m_TextVariables.push_back({position->GetKey(), entry.ToString(GetDisplayGrammar())});
  }
  return m_TextVariables;
}
