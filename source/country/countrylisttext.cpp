/*
 * Builds joined texts by handing the items one after another to a CListTextBuilder made with the
 * size of the whole list. The builder chooses each separator from the item's position, so a caller
 * has to call Add once per element, in list order, even for an element it wants left out. The
 * province list does so with the skip flag; the other lists here add a text for each element.
 */
#include "country/countrylisttext.h"

#include "country/country.h"
#include "diplomacy/relation.h"
#include "politics/faction.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

namespace
{
CString MarkedName(const CString& name, const CCountryTag& tag, const CList<CCountryTag>* markers)
{
  return markers != nullptr && markers->Contains(tag) ? name + "*" : name;
}

CString NameWithLetters(const CCountryTag& tag) { return tag.GetName() + " (@" + tag.GetTag() + ")"; }
} // namespace

void CListTextBuilder::Add(const CString& text, bool skip)
{
  // The position advances before the skip test, so a skipped item still uses up its place. With a
  // count of 3, item 0 is followed by a comma, item 1 by the localised AND and item 2 by nothing.
  const int32_t index = m_Index++;
  if (skip)
    return;
  m_Text += text;
  if (index < m_Count - 2)
    m_Text += ", ";
  else if (index == m_Count - 2)
    m_Text += CString(" ") + ::GetText(TEXT_TAG, CString("AND")).ToString(GetDisplayGrammar()) + " ";
}

CString GetCountryListText(const CList<CCountryTag>& countries)
{
  CListTextBuilder text(countries.GetSize());
  for (const CCountryTag& tag : countries)
    text.Add(NameWithLetters(tag));
  return text.GetText();
}

CString GetTagListText(const CList<CCountryTag>& countries, const CList<CCountryTag>* markers)
{
  CListTextBuilder text(countries.GetSize());
  for (const CCountryTag& tag : countries)
    text.Add(MarkedName(tag.GetName(), tag, markers));
  return text.GetText();
}

CString GetFactionListText(const CList<CCountryTag>& countries, const CList<CCountryTag>* markers)
{
  CListTextBuilder text(countries.GetSize());
  for (const CCountryTag& tag : countries)
  {
    const CCountry* country = tag.GetCountry();
    // A tag without a country object adds an empty name, which keeps the positions in step with
    // the count.
    text.Add(MarkedName(country != nullptr ? country->GetFaction()->GetName() : CString(), tag, markers));
  }
  return text.GetText();
}

CString GetProvinceListText(const CList<int32_t>& provinces)
{
  CListTextBuilder text(provinces.GetSize());
  std::vector<int32_t> seen;
  for (const int32_t id : provinces)
  {
    bool listed = false;
    for (const int32_t earlier : seen)
      listed = listed || earlier == id;
    seen.push_back(id);
    const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(id);
    text.Add(province != nullptr ? province->GetName() : CString(), listed);
  }
  return text.GetText();
}

CString GetRelationExpiryListText(const CCountryTag& country, const CList<const CRelation*>& relations)
{
  CListTextBuilder text(relations.GetSize());
  for (const CRelation* relation : relations)
  {
    // The country may stand at either end of the relation, so the opposite end is picked.
    const CCountryTag& other = relation->GetFirst() == country ? relation->GetSecond() : relation->GetFirst();
    LocalisedText expires = GetText(TEXT_TAG, CString("EXPIRES_ON"));
    expires.SetArgument(CString("DATE"), relation->GetEndDate().ToLongText());
    text.Add(NameWithLetters(other) + " - " + expires.ToString(GetDisplayGrammar()));
  }
  return text.GetText();
}
