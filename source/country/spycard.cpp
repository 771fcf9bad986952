/*
 * Fills and reads the card of a single spy. The definition supplies the skill range, gender and
 * pictures, while the card holds what was drawn for it. Randomise makes these draws in a set
 * order, so adding or moving one changes the results that follow. Name and code name share one
 * text, parted by slashes, and are cut out on each request.
 */
#include "espionage/spycard.h"

#include "core/random.h"
#include "country/country.h"
#include "espionage/spycarddatabase.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int32_t HOURS_PER_YEAR = 8760;
constexpr const char* NO_NAME = "No Name/No Code";

CString Localise(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// Empty parts are kept and a text without the separator comes back as one part, so callers can
// rely on the number of parts.
std::vector<std::string> Split(const CString& text, char separator)
{
  std::vector<std::string> parts;
  std::string part;
  for (const char c : std::string(text.GetBuffer()))
    if (c == separator)
    {
      parts.push_back(part);
      part.clear();
    }
    else
      part += c;
  parts.push_back(part);
  return parts;
}

// The years a picture's number stands for: A of the Part's (r mod 4 - A - 2), with one draw.
void AgeBy(CTorDate& birth, const std::string& number)
{
  // Reading stops at the first character that is no digit, so "30.dds" gives 30. The draw then
  // moves the birth back 29 to 32 years: 3 - 30 - 2 = -29 up to 0 - 30 - 2 = -32.
  const int32_t age = std::atoi(number.c_str());
  const int32_t r = NextRandom(KESTREL_RANDOM_LOCATION);
  birth.SetHours(birth.GetHours() + (r % 4 - age - 2) * HOURS_PER_YEAR);
}
// Through the first day, so that a day beyond the new month's length cannot carry the date into the next month.
void SetMonthAndDay(CTorDate& date, int32_t month, int32_t day)
{
  date.SetDayOfMonth(0);
  date.SetMonth(month);
  date.SetDayOfMonth(day);
}
} // namespace

const CSpyCardData* CSpyCard::GetDefinition() const { return CSpyCardDatabase::AccessInstance().GetCard(m_Definition); }

CString CSpyCard::GetName() const
{
  const std::string text(m_Name.GetBuffer());
  return CString(text.substr(0, text.find('/')).c_str());
}

// The code name lies between the first slash and the second, or the end of the text: "Anna/Falcon"
// gives "Falcon". Without a slash it is empty.
CString CSpyCard::GetCodeName() const
{
  const std::string text(m_Name.GetBuffer());
  const size_t first = text.find('/');
  if (first == std::string::npos)
    return CString();
  const size_t second = text.find('/', first + 1);
  return CString(text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1).c_str());
}

CString CSpyCard::GetSkillName() const
{
  return Localise(CString("SPY_SKILL_CODENAME_") + CString(std::to_string(m_Skill).c_str()));
}

CString CSpyCard::GetCardName() const
{
  const CSpyCardData* definition = GetDefinition();
  return definition != nullptr ? definition->GetCardName() : CString();
}

void CSpyCard::ComeHome()
{
  m_OnMission = false;
  m_Target = NULL_COUNTRY_TAG;
  m_Action = CString();
  m_Exposed = false;
  m_Detected = false;
}

void CSpyCard::Randomise(const CCountryTag& owner)
{
  const CSpyCardData* definition = GetDefinition();
  if (definition == nullptr)
    return;
  const CCountry* country = owner.GetCountry();

  // The name: a super spy keeps its own; else a free numbered entry of the owner's name file.
  if (definition->IsSuperSpy())
    m_Name = definition->GetName();
  else
  {
    const CString prefix = (country != nullptr ? country->GetSpyNameFile() : CString()) + "_" +
                           definition->GetGender() + "_";
    std::vector<int32_t> used;
    if (country != nullptr)
      for (const std::unique_ptr<CSpyCard>& card : country->GetSpyCards())
        used.push_back(card->m_NameIndex);
    std::vector<int32_t> candidates;
    for (int32_t n = 1;; ++n)
    {
      const CString key = prefix + CString(std::to_string(n).c_str());
      // A key that comes back untranslated ends the search, so the entries must be numbered from 1
      // without a gap: with 1, 2 and 4 present, 4 is not found.
      if (Localise(key) == key)
        break;
      if (std::find(used.begin(), used.end(), n) == used.end())
        candidates.push_back(n);
    }
    if (candidates.empty())
      m_Name = CString(NO_NAME);
    else
    {
      const int32_t r = NextRandom(KESTREL_RANDOM_LOCATION);
      m_NameIndex = candidates[static_cast<size_t>(r) % candidates.size()];
      m_Name = Localise(prefix + CString(std::to_string(m_NameIndex).c_str()));
    }
  }

  // A range without width gives its minimum; the draw is still made, so the draws that follow stay in step.
  const int32_t r = NextRandom(KESTREL_RANDOM_LOCATION);
  // The maximum itself is not reached: a range from 2 to 5 gives 2, 3 or 4.
  const int32_t width = definition->GetSkillMax() - definition->GetSkillMin();
  m_Skill = definition->GetSkillMin() + (width > 0 ? r % width : 0);

  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CTorDate birth = state != nullptr ? state->GetCurrentDate() : CTorDate();
  if (!definition->GetImage().IsEmpty())
  {
    const std::vector<std::string> parts = Split(definition->GetImage(), '_');
    if (parts.size() == 2)
      AgeBy(birth, parts[1]);
    m_Picture = definition->GetImage() + ".dds";
  }
  else if (const std::vector<CString> pictures = definition->GetImages(); !pictures.empty())
  {
    const int32_t pick = NextRandom(KESTREL_RANDOM_LOCATION);
    m_Picture = pictures[static_cast<size_t>(pick) % pictures.size()];
    const std::vector<std::string> parts = Split(m_Picture, '_');
    if (parts.size() == 4)
      AgeBy(birth, parts[3]);
  }
  else
  {
    const int32_t age = NextRandom(KESTREL_RANDOM_LOCATION);
    // Without a picture the age is drawn instead, from 20 to 69 years of 365 days.
    birth.SetHours(birth.GetHours() - (age % 50 + 20) * HOURS_PER_YEAR);
    m_Picture = CString();
  }
  const int32_t month = NextRandom(KESTREL_RANDOM_LOCATION);
  const int32_t day = NextRandom(KESTREL_RANDOM_LOCATION);
  SetMonthAndDay(birth, 1 + month % 11, 1 + day % 27);
  m_BirthDate = birth;
}
