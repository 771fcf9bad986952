// Lists of countries and other objects as one text for messages and tooltips: the items in list order, ", "
// between them and " AND " (localised) before the last.
#pragma once

#include "core/list.h"
#include "core/string.h"
#include "types/countrytag.h"

#include <cstdint>
#include <vector>

class CRelation;

// Joins the items' texts; every item counts for the separators, also one whose text is left out (skip).
class CListTextBuilder
{
public:
  explicit CListTextBuilder(int32_t count) : m_Count(count) {}
  void Add(const CString& text, bool skip = false);
  const CString& GetText() const { return m_Text; }

private:
  int32_t m_Count;
  int32_t m_Index = 0;
  CString m_Text;
};

// Each country's name followed by " (@" + its letters + ")".
CString GetCountryListText(const CList<CCountryTag>& countries);
// Each country's name; "*" after a country the markers hold.
CString GetTagListText(const CList<CCountryTag>& countries, const CList<CCountryTag>* markers = nullptr);
// The name of each country's faction, marked as above.
CString GetFactionListText(const CList<CCountryTag>& countries, const CList<CCountryTag>* markers = nullptr);
// The provinces' names; a province named before is left out.
CString GetProvinceListText(const CList<int32_t>& provinces);
// The other country of each relation of the country (name, " (@", letters, ") - ") and the localised
// "EXPIRES_ON" with the relation's end date.
CString GetRelationExpiryListText(const CCountryTag& country, const CList<const CRelation*>& relations);

// Objects with a name; one named before is left out.
template <typename T> CString GetNameListText(const CList<T*>& objects)
{
  CListTextBuilder text(objects.GetSize());
  std::vector<const T*> seen;
  for (const T* object : objects)
  {
    bool listed = false;
    for (const T* earlier : seen)
      listed = listed || earlier == object;
    seen.push_back(object);
    text.Add(object->GetName(), listed);
  }
  return text.GetText();
}
template <typename T> CString GetNameVectorText(const std::vector<T*>& objects)
{
  CList<T*> list;
  for (T* object : objects)
    list.Append(object);
  return GetNameListText(list);
}
// Objects with a description.
template <typename T> CString GetDescriptionListText(const CList<T*>& objects)
{
  CListTextBuilder text(objects.GetSize());
  for (const T* object : objects)
    text.Add(object->GetDescription());
  return text.GetText();
}
