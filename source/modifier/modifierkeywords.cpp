#include "modifier/modifierkeywords.h"

#include <map>
#include <string>
#include <vector>

// Stands in for the engine's keyword table until the data language's reader arrives: every name gets
// one id, compared without regard to ASCII case, in order of first use.
namespace
{
struct SKeywords
{
  std::map<std::string, int32_t> ids;
  std::vector<CString> names;
};

SKeywords& Keywords()
{
  static SKeywords keywords;
  return keywords;
}

std::string Folded(const char* text)
{
  std::string folded(text);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

constexpr int32_t FIRST_ID = 11;
} // namespace

int32_t FindModifierKeyword(const char* text) { return RegisterModifierKeyword(text); }

int32_t RegisterModifierKeyword(const CString& name)
{
  SKeywords& keywords = Keywords();
  const auto [it, inserted] =
      keywords.ids.emplace(Folded(name), FIRST_ID + static_cast<int32_t>(keywords.names.size()));
  if (inserted)
    keywords.names.push_back(name);
  return it->second;
}

CString GetModifierKeywordName(int32_t id)
{
  const SKeywords& keywords = Keywords();
  if (id < FIRST_ID || id - FIRST_ID >= static_cast<int32_t>(keywords.names.size()))
    return CString();
  return keywords.names[static_cast<size_t>(id - FIRST_ID)];
}
