// The monthly major rating: every country's economy, military and diplomacy values scaled against the world's
// average and maximum into three parts of 0 to 10, the major powers by the sum, the nuclear powers by their
// forces, and every country's month in its rating history.
#include "state/majorrating.h"

#include "config/defines.h"
#include "core/date.h"
#include "core/log.h"
#include "country/country.h"
#include "country/manpowerrating.h"
#include "log/logcategories.h"
#include "nuclear/nuclearforces.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/gamestate.h"
#include "state/logswitches.h"
#include "types/countrytaglist.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <vector>

namespace
{
constexpr const char* SPACE_TECHNOLOGY_FOLDER = "space_tech1_folder";

int64_t NuclearStrength(const CCountry& country)
{
  const CNuclearForces& forces = country.GetNuclearForces();
  // Widened before the first addition, so the three counts are summed in 64 bits.
  return static_cast<int64_t>(forces.GetICBMs()) + forces.GetSLBMs() + forces.GetNukes();
}

// Walks from the tail towards the head and stops at the first entry whose key is not smaller: into
// keys 9, 5, 5, 2 a new 5 goes behind the second 5. The list must already be in decreasing order
// of the same key, and the tags must have a country, as the pointers are dereferenced untested.
template <typename Key> void InsertRanked(CList<CCountryTag>& list, const CCountryTag& tag, Key key)
{
  const int64_t value = key(*tag.GetCountry());
  for (auto* node = list.GetTail(); node != nullptr; node = node->previous)
    if (key(*node->value.GetCountry()) >= value)
    {
      list.InsertAfter(tag, node);
      return;
    }
  // Reached when the list is empty or the new key is above all keys present.
  list.AddHead(tag);
}

// Thousandths of 0 .. 1: below the average against twice the average, above it against twice the maximum.
int64_t RatingShare(int64_t value, int64_t average, int64_t maximum)
{
  if (value == average)
    return 500;
  if (value < average)
  {
    // With an average of 4000, a value of 1000 gives 1000 * 1000 / 8000 = 125. When the average is
    // 0 only a negative value gets here, and -1 replaces the division by zero.
    const int64_t twice = average * 2000 / 1000;
    return twice == 0 ? -1 : value * 1000 / twice;
  }
  // With a maximum of 10000, a value of 6000 gives 300 + 500 = 800 and the maximum itself gives
  // 1000. A maximum of 0 cannot divide and yields 499, just under the middle.
  const int64_t twice = maximum * 2000 / 1000;
  return twice == 0 ? 499 : value * 1000 / twice + 500;
}

class CRatingValues : public CPersistent
{
public:
  explicit CRatingValues(const SRatingRecord& record) : m_Record(record) {}
  void WriteMembers(ScriptWriter& writer) const override
  {
    for (const int32_t value : m_Record.values)
      writer.WriteElement(value);
  }

private:
  // Held by reference: the object is a temporary within one write call and must not outlive the
  // record.
  const SRatingRecord& m_Record;
};

void ReadTagList(ScriptReader& reader, CList<CCountryTag>& list)
{
  // The block replaces the list. Entries are appended in the order read and not sorted again, so a
  // saved ranking keeps its order.
  list.RemoveAll();
  ReadListElements(reader, [&list](ScriptReader& in, int32_t)
  {
    CString text;
    if (!in.ReadString(text))
      return;
    const CCountryTag tag = CCountryDataBase::GetInstance()->GetCountryByTag(text.GetBuffer());
    if (tag.IsValid() && tag.GetCountry() != nullptr && !list.Contains(tag))
      list.Append(tag);
    else
      in.ReportMalformed();
  });
}

// One country's records, "month key = { four numbers }" in key order.
class CHistoryValues : public CPersistent
{
public:
  explicit CHistoryValues(const CRatingHistories::History& history) : m_History(history) {}
  void WriteMembers(ScriptWriter& writer) const override
  {
    for (const auto& [key, record] : m_History)
      writer.WriteNamedObject(CString(key), CRatingValues(record));
  }

private:
  const CRatingHistories::History& m_History;
};

// The "major_ranking" block: the two lists and the histories.
class CMajorRankingWriter : public CPersistent
{
public:
  CMajorRankingWriter(const CList<CCountryTag>& major, const CList<CCountryTag>& nuclear,
                      const CRatingHistories& histories)
    : m_Major(major), m_Nuclear(nuclear), m_Histories(histories)
  {
  }
  void WriteMembers(ScriptWriter& writer) const override
  {
    // An empty list writes no key. On reading, a list whose key is absent keeps what it held,
    // since ReadTagList clears it only when called.
    if (!m_Major.IsEmpty())
      WriteCountryTagList(writer, KEYWORD_MAJOR, m_Major);
    if (!m_Nuclear.IsEmpty())
      WriteCountryTagList(writer, KEYWORD_NUCLEAR, m_Nuclear);
    if (!m_Histories.IsEmpty())
    {
      writer.WriteKey(KEYWORD_RATING_HISTORY);
      writer.BeginBlock();
      m_Histories.Write(writer);
      writer.EndBlock();
    }
  }

private:
  const CList<CCountryTag>& m_Major;
  const CList<CCountryTag>& m_Nuclear;
  const CRatingHistories& m_Histories;
};

class CMajorRankingReader : public CPersistent
{
public:
  CMajorRankingReader(CList<CCountryTag>& major, CList<CCountryTag>& nuclear, CRatingHistories& histories)
    : m_Major(major), m_Nuclear(nuclear), m_Histories(histories)
  {
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    switch (key)
    {
    case KEYWORD_MAJOR: ReadTagList(reader, m_Major); return;
    case KEYWORD_NUCLEAR: ReadTagList(reader, m_Nuclear); return;
    case KEYWORD_RATING_HISTORY:
      ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken& name)
      {
        const CCountryTag tag = CCountryTag::Find(name.GetText());
        // The country's index becomes the key of the histories, so the tag must resolve to an
        // existing country before anything is stored.
        if (!tag.IsValid() || tag.GetCountry() == nullptr || !in.HasUnreadBlock())
        {
          in.ReportMalformed();
          return;
        }
        m_Histories.ReadHistory(in, tag.GetIndex());
      });
      return;
    default: CPersistent::ReadMember(reader, key);
    }
  }

private:
  CList<CCountryTag>& m_Major;
  CList<CCountryTag>& m_Nuclear;
  CRatingHistories& m_Histories;
};

// The countries' manpower ratings are ranked once, when the first is asked for.
int32_t ManpowerRatingAt(std::vector<int32_t>& ratings, const CGameState& state, const std::vector<CCountry*>& countries,
                         size_t index)
{
  // An empty vector means "not ranked yet". The index counts within the same countries vector the
  // ratings were made from, so later calls must pass that vector unchanged.
  if (ratings.empty())
    ratings = CalcManpowerRatings(state, countries);
  return ratings[index];
}
} // namespace

int32_t CRatingHistories::GetMonthKey(const CTorDate& date)
{
  // The date's month counts from 0: year 1951 with month 2 gives 195103. Keys therefore sort by
  // time within the map.
  return date.GetYear() * 100 + date.GetMonthOfYear() + 1;
}

const CRatingHistories::History& CRatingHistories::GetHistory(int32_t countryIndex) const
{
  // One shared empty history serves unknown countries, so this lookup adds no entry, unlike the
  // non-const overload.
  static const History none;
  const auto found = m_Histories.find(countryIndex);
  return found != m_Histories.end() ? found->second : none;
}

bool CRatingHistories::IsEmpty() const
{
  // Asks the histories rather than the map, because the non-const GetHistory leaves an empty
  // history behind for a country merely looked up.
  return std::all_of(m_Histories.begin(), m_Histories.end(), [](const auto& entry) { return entry.second.empty(); });
}

void CRatingHistories::Write(ScriptWriter& writer) const
{
  const CCountryDataBase* countries = CCountryDataBase::GetInstance();
  for (const auto& [index, history] : m_Histories)
  {
    const CCountry* country = countries->GetCountry(index);
    if (history.empty() || country == nullptr)
      continue;
    writer.WriteNamedObject(CString(country->GetCountryTag().GetTag()), CHistoryValues(history));
  }
}

void CRatingHistories::ReadHistory(ScriptReader& reader, int32_t countryIndex)
{
  // Creates the country's entry if needed; clearing it makes a repeated block replace the earlier
  // one instead of merging with it.
  History& history = GetHistory(countryIndex);
  history.clear();
  ReadBlockMembers(reader, [&history](ScriptReader& in, const ScriptToken& name)
  {
    if (in.GetEqualsToken().IsType(TOKEN_NONE) || !in.HasUnreadBlock())
    {
      in.ReportMalformed();
      return;
    }
    // The name token is the reader's own and changes while the values are read.
    const std::string text = name.GetText();
    // Gathered in a vector first so that the count can be checked: a value that is no number is
    // left out, and four values with one bad one fail as three.
    std::vector<int32_t> values;
    ReadListElements(in, [&values](ScriptReader& list, int32_t)
    {
      int32_t value = 0;
      if (list.ReadInt(value))
        values.push_back(value);
    });
    int32_t key = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, key);
    // The last two digits must be a month: 195113 gives 13 and is refused. Text behind the number,
    // as in "195103x", leaves stop short of the end and is refused too.
    const int32_t month = key % 100;
    SRatingRecord record;
    if (error != std::errc() || stop != end || key <= 0 || month < 1 || month > 12 ||
        values.size() != record.values.size())
    {
      KLOG(LOG_ERROR) << "Bad rating history entry ==>'" << text << "'<==  in " << in.GetFileName() << " # "
                      << in.GetLine() << std::endl;
      return;
    }
    std::copy(values.begin(), values.end(), record.values.begin());
    // A month that occurs twice keeps its last record.
    history[key] = record;
  });
}

void InsertByMajorRating(CList<CCountryTag>& list, const CCountryTag& tag)
{
  InsertRanked(list, tag, [](const CCountry& country) { return static_cast<int64_t>(country.GetMajorRating().GetRaw()); });
}

void InsertByNuclearStrength(CList<CCountryTag>& list, const CCountryTag& tag)
{
  InsertRanked(list, tag, NuclearStrength);
}

// Works in passes whose order matters: the raw values of all rated countries come first, as the
// averages and maxima need them; then the ratings are set; only then are the lists built, because
// the ranked insertion reads the ratings back from the countries.
void CGameState::UpdateMajorRating()
{
  const int32_t month = CRatingHistories::GetMonthKey(m_Date);
  const CString spaceFolder(SPACE_TECHNOLOGY_FOLDER);
  std::array<int64_t, 3> sums{};
  std::array<int64_t, 3> maxima{};
  int64_t owners = 0;
  std::vector<std::array<int64_t, 3>> values;
  values.reserve(m_Countries.size());
  // The null country is no power: it is neither rated nor ranked (and a save has no block of its own for it).
  std::vector<CCountry*> countries;
  for (CCountry* country : m_Countries)
    if (country->GetCountryTag().GetIndex() != 0)
      countries.push_back(country);
  // A month's first rating keeps the military value; a later one the same month stores the manpower ratings,
  // all ranked at the first that needs one (nothing in the pass changes a province's manpower).
  std::vector<int32_t> manpower;
  for (size_t index = 0; index < countries.size(); ++index)
  {
    CCountry* country = countries[index];
    const std::array<int64_t, 3> own = {country->CalcEconomyRatingValue().GetRaw(),
                                        country->CalcMilitaryRatingValue().GetRaw(),
                                        country->CalcDiplomacyRatingValue().GetRaw()};
    // Stays parallel to the countries vector; the scaling pass reads both by the same index.
    values.push_back(own);
    const int32_t technologies = country->GetNumOfTechnologiesDoneByFolder(spaceFolder);
    CRatingHistories::History& history = m_RatingHistories.GetHistory(country->GetCountryTag().GetIndex());
    const auto [entry, added] = history.try_emplace(month);
    // A military value of 12.5 is stored as 12500 when the month's record is new; a later call in
    // that month replaces it with, say, a manpower rating of 8 as 8000.
    entry->second.values = {static_cast<int32_t>(own[0]),
                            added ? static_cast<int32_t>(own[1]) : ManpowerRatingAt(manpower, *this, countries, index) * 1000,
                            static_cast<int32_t>(own[2]), technologies};
    // Countries without provinces stay out of the averages and maxima, yet are still rated against
    // them below.
    if (country->GetNumberOfOwnedProvinces() > 0)
    {
      for (size_t kind = 0; kind < own.size(); ++kind)
      {
        sums[kind] += own[kind];
        maxima[kind] = std::max(maxima[kind], own[kind]);
      }
      ++owners;
    }
  }
  // Stays at 0 when no country owns a province, which avoids dividing by zero.
  std::array<int64_t, 3> averages{};
  if (owners > 0)
    for (size_t kind = 0; kind < averages.size(); ++kind)
      averages[kind] = sums[kind] * 1000 / (owners * 1000);
  for (size_t index = 0; index < countries.size(); ++index)
  {
    // A share of 800 thousandths becomes 8000 raw, which is 8.000 on the scale of ten.
    std::array<CFixedPoint, 3> parts;
    for (size_t kind = 0; kind < parts.size(); ++kind)
      parts[kind] = CFixedPoint::FromSaturatedRaw(
          RatingShare(values[index][kind], averages[kind], maxima[kind]) * 10000 / 1000);
    countries[index]->SetMajorRating(parts[0], parts[1], parts[2]);
  }

  m_MajorList.RemoveAll();
  m_NuclearList.RemoveAll();
  for (const CCountry* country : countries)
  {
    InsertByMajorRating(m_MajorList, country->GetCountryTag());
    if (NuclearStrength(*country) > 0)
      InsertByNuclearStrength(m_NuclearList, country->GetCountryTag());
  }
  const bool debug = IsLogCategoryEnabled(LOG_VAK_DEBUG);
  if (debug)
    KLOG(LOG_VAK_DEBUG) << "Updatemajorrating nuclear " << m_NuclearList.GetSize() << std::endl;
  // The define is in thousandths, so 8000 means 8 majors; below 1000 no country becomes one, as
  // positions start at 1.
  const int32_t majors = GetDefine(DEFINE_DIPLOMACY_MAJOR_NATIONS).GetRaw() / 1000;
  int32_t position = 1;
  for (const CCountryTag& tag : m_MajorList)
  {
    CCountry& country = *tag.GetCountry();
    country.SetMajor(position <= majors);
    if (position <= majors && debug)
      KLOG(LOG_VAK_DEBUG) << "Updatemajorrating major " << country.GetName() << std::endl;
    country.SetMajorRank(position);
    ++position;
  }
  // Cut only after the loop above, so that countries beyond the limit also get their rank and lose
  // the major flag. The floor of 0 matters: a negative limit would never be reached, and the loop
  // would go on removing from an empty list.
  for (CList<CCountryTag>* list : {&m_MajorList, &m_NuclearList})
    while (list->GetSize() > std::max(majors, 0))
      list->RemoveTail();
}

CFixedPoint CGameState::GetTotalMajorRating() const
{
  // Adds up the countries' rounded ratings, not just those of the major list, in 64 bits and
  // saturates only at the end.
  int64_t total = 0;
  for (const CCountry* country : m_Countries)
    if (country->GetCountryTag().GetIndex() != 0)
      total += country->GetMajorRatingRounded().GetRaw();
  return CFixedPoint::FromSaturatedRaw(total);
}

void CGameState::WriteMajorRanking(ScriptWriter& writer) const
{
  // Tests the same three conditions as the writer's members, so no empty block is written.
  if (!m_MajorList.IsEmpty() || !m_NuclearList.IsEmpty() || !m_RatingHistories.IsEmpty())
    writer.WriteMember(KEYWORD_MAJOR_RANKING, CMajorRankingWriter(m_MajorList, m_NuclearList, m_RatingHistories));
}

void CGameState::ReadMajorRanking(ScriptReader& reader)
{
  // The reader fills the game state's own lists and histories directly; whatever the block does
  // not mention stays as it was.
  CMajorRankingReader block(m_MajorList, m_NuclearList, m_RatingHistories);
  reader.ReadObject(block);
}
