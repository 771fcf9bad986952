/*
 * Turns grammar tags into the fields of a selector and back through three name tables, and scores
 * how well one selector fits another. A name's position in its table is the field's value, so the
 * tables must keep the order of the enums.
 */
#include "text/textgrammar.h"

#include <iterator>

namespace
{
const char* const NUMBER_NAMES[] = {"SINGULAR", "PLURAL"};
const char* const CASE_NAMES[] = {"SUBJECT", "DIRECT_OBJECT", "INDIRECT_OBJECT"};
const char* const GENDER_NAMES[] = {"MASCULINE", "FEMININE", "NEUTER"};

template <size_t N> CString NameOf(const char* const (&names)[N], int32_t value)
{
  return value >= 0 && static_cast<size_t>(value) < N ? CString(names[value]) : CString();
}

// Leaves the field untouched when no name matches, which lets ParseTag try one table after
// another.
template <size_t N> bool Match(const char* const (&names)[N], const CString& name, int32_t* field)
{
  for (size_t i = 0; i < N; ++i)
  {
    if (name == names[i])
    {
      *field = static_cast<int32_t>(i);
      return true;
    }
  }
  return false;
}
} // namespace

void STextGrammar::ParseTag(const CString& name)
{
  if (!Match(NUMBER_NAMES, name, &number) && !Match(CASE_NAMES, name, &grammaticalCase))
    Match(GENDER_NAMES, name, &gender);
}

STextGrammar STextGrammar::FromTags(const CString& text)
{
  STextGrammar grammar;
  for (const CString& tag : text.Split('|'))
    grammar.ParseTag(tag);
  return grammar;
}

CString STextGrammar::ToText() const
{
  CString text;
  const auto add = [&text](const CString& name)
  {
    if (!text.IsEmpty())
      text += "|";
    text += name;
  };
  // Zero fields are left out because FromTags starts from zero; an all-zero grammar gives the
  // empty text.
  if (number != 0)
    add(GetNumberName(number));
  if (gender != 0)
    add(GetGenderName(gender));
  if (grammaticalCase != 0)
    add(GetCaseName(grammaticalCase));
  return text;
}

int32_t STextGrammar::Score(const STextGrammar& requested, const STextGrammar& candidate)
{
  int32_t score = 0;
  // With the other fields equal, an exact language beats language 0 on one side by one point, 1000
  // against 999. Number outweighs case and gender together, 100 against 12.
  if (requested.language == 0 || candidate.language == 0)
    score += 999;
  if (requested.language == candidate.language)
    score += 1000;
  if (requested.number == candidate.number)
    score += 100;
  if (requested.grammaticalCase == candidate.grammaticalCase)
    score += 10;
  if (requested.gender == candidate.gender)
    score += 2;
  return score;
}

CString GetNumberName(int32_t number) { return NameOf(NUMBER_NAMES, number); }
CString GetCaseName(int32_t grammaticalCase) { return NameOf(CASE_NAMES, grammaticalCase); }
CString GetGenderName(int32_t gender) { return NameOf(GENDER_NAMES, gender); }
