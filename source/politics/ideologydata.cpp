/*
 * Keeps numbers per ideology, placed by the database's index: values, popularity factors, changes
 * by column and bans, with one drift target beside them. The vectors grow when a place is first
 * written and the getters give zero past the end, so a short vector means the same as one padded
 * with zeros. Values are saved by place, so reading them back needs the same ideologies in the
 * same order. Changes and popularity factors are neither saved nor compared.
 */
#include "politics/ideologydata.h"

#include "politics/ideology.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"
#include "text/localisedtext.h"

#include <algorithm>

CFixedPoint CIdeologyData::GetValue(int32_t ideology) const
{
  return ideology >= 0 && static_cast<size_t>(ideology) < m_Values.size() ? m_Values[static_cast<size_t>(ideology)]
                                                                          : CFixedPoint();
}

CFixedPoint CIdeologyData::CalculateTotalSum() const
{
  // Raw values are added in 64 bits and narrowed once at the end, so the sum does not wrap midway.
  // Starting at 1 leaves out the null ideology.
  int64_t sum = 0;
  for (size_t index = 1; index < m_Values.size(); ++index)
    sum += m_Values[index].GetRaw();
  return CFixedPoint::FromSaturatedRaw(sum);
}

CFixedPoint CIdeologyData::GetPopularityFactor(int32_t ideology) const
{
  return ideology >= 0 && static_cast<size_t>(ideology) < m_PopularityFactors.size()
             ? m_PopularityFactors[static_cast<size_t>(ideology)]
             : CFixedPoint();
}

void CIdeologyData::SetPopularityFactor(int32_t ideology, CFixedPoint factor)
{
  if (ideology < 0)
    return;
  if (static_cast<size_t>(ideology) >= m_PopularityFactors.size())
    m_PopularityFactors.resize(static_cast<size_t>(ideology) + 1);
  m_PopularityFactors[static_cast<size_t>(ideology)] = factor;
}

CString CIdeologyData::GetPopularityFactorsText(int32_t ideology) const
{
  struct SLine
  {
    const char* label;
    CFixedPoint number;
    const char* positive;
  };
  const SLine lines[] = {{"POL_PARTY_POP_FACTORS", GetPopularityFactor(ideology), "\xA7G+"},
                         {"POL_EVENTS", GetChange(ideology, CHANGE_EVENTS), "\xA7G"},
                         {"POL_SPIES", GetChange(ideology, CHANGE_SPIES), "\xA7G"},
                         {"POL_NORMAL", GetChange(ideology, CHANGE_NORMALISATION), "\xA7G"}};
  CString text;
  for (const SLine& line : lines)
    if (line.number != CFixedPoint())
      text += GetText(TEXT_TAG, CString(line.label)).ToString(GetDisplayGrammar()) +
              (line.number > CFixedPoint() ? line.positive : "\xA7R") + CString(line.number) + "\xA7W\n";
  return text;
}

void CIdeologyData::SetValue(int32_t ideology, CFixedPoint value)
{
  if (ideology < 0)
    return;
  if (static_cast<size_t>(ideology) >= m_Values.size())
    m_Values.resize(static_cast<size_t>(ideology) + 1);
  m_Values[static_cast<size_t>(ideology)] = value;
}

void CIdeologyData::SetValue(int32_t ideology, CFixedPoint value, int32_t column)
{
  // Negative values are ignored here, while the setter without a column stores them.
  if (ideology < 0 || value < CFixedPoint())
    return;
  // The change is booked before the value is overwritten, because it needs the old one: from a
  // value of 20 and a booked change of 2, a new value of 25 gives 2 + 25 - 20 = 7. With the two
  // calls swapped the change would stay at 2.
  SetChange(ideology, GetChange(ideology, column) + value - GetValue(ideology), column);
  SetValue(ideology, value);
}

CFixedPoint CIdeologyData::GetChange(int32_t ideology, int32_t column) const
{
  if (column < 0 || column >= STATISTICS_COLUMNS)
    return CFixedPoint();
  const std::vector<CFixedPoint>& changes = m_Changes[static_cast<size_t>(column)];
  return ideology >= 0 && static_cast<size_t>(ideology) < changes.size() ? changes[static_cast<size_t>(ideology)]
                                                                         : CFixedPoint();
}

void CIdeologyData::SetChange(int32_t ideology, CFixedPoint change, int32_t column)
{
  if (ideology < 0 || column < 0 || column >= STATISTICS_COLUMNS)
    return;
  std::vector<CFixedPoint>& changes = m_Changes[static_cast<size_t>(column)];
  if (static_cast<size_t>(ideology) >= changes.size())
    changes.resize(static_cast<size_t>(ideology) + 1);
  changes[static_cast<size_t>(ideology)] = change;
}

// Brings the sum of the values towards TOTAL by adding the same amount to each positive entry, or
// taking it away when the sum is too high; large and small entries get equal shares, not
// proportional ones.
void CIdeologyData::Normalize()
{
  // The null ideology and the entries at 0 or below take nothing, so a later normalisation shares only what
  // it can.
  const int32_t count = CIdeologyDataBase::GetInstance()->GetIdeologyCount();
  int64_t sum = 0;
  int32_t positive = 0;
  for (int32_t index = 1; index < count; ++index)
  {
    sum += GetValue(index).GetRaw();
    if (GetValue(index) > CFixedPoint())
      ++positive;
  }
  const int64_t deficit = int64_t{TOTAL.GetRaw()} - sum;
  if (deficit == 0 || count < 2 || positive == 0)
    return;
  // Works on raw units and truncates towards zero, so a remainder smaller than the number of
  // sharers stays: a raw deficit of 10 over three entries gives 3 each and leaves 1.
  const CFixedPoint share = CFixedPoint::FromSaturatedRaw(deficit * 1000 / (int64_t{positive} * 1000));
  for (int32_t index = 1; index < count; ++index)
    if (GetValue(index) > CFixedPoint())
    {
      SetChange(index, GetChange(index, CHANGE_NORMALISATION) + share, CHANGE_NORMALISATION);
      SetValue(index, GetValue(index) + share);
    }
}

const CIdeology& CIdeologyData::GetLeadingIdeology() const
{
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  const CIdeology* leading = &ideologies.GetNullIdeology();
  // The first ideology not outlawed is taken whatever its value, as the null one still leads;
  // after that only a strictly greater value replaces it, so a tie goes to the lower index: 30,
  // 45, 45 gives index 2. With all of them outlawed the null ideology is returned.
  for (int32_t index = 1; index < ideologies.GetIdeologyCount(); ++index)
    if (!IsOutlawed(index) && (!leading->IsValid() || GetValue(index) > GetValue(leading->GetIndex())))
      leading = ideologies.GetIdeologyByIndex(index);
  return *leading;
}

void CIdeologyData::SetOutlawed(const CIdeology* party, bool outlawed)
{
  if (party == nullptr || party->GetIndex() < 0)
    return;
  const size_t index = static_cast<size_t>(party->GetIndex());
  if (index >= m_Outlawed.size())
  {
    if (!outlawed)
      return;
    m_Outlawed.resize(index + 1);
  }
  m_Outlawed[index] = outlawed;
}

void CIdeologyData::WriteMembers(ScriptWriter& writer) const
{
  const int32_t count = CIdeologyDataBase::GetInstance()->GetIdeologyCount();
  if (count > 0)
  {
    // One number per database entry, the null ideology's at place 0 included, since the reader
    // assigns them by place alone.
    std::vector<CFixedPoint> values(static_cast<size_t>(count));
    for (int32_t index = 0; index < count; ++index)
      values[static_cast<size_t>(index)] = GetValue(index);
    writer.WriteFixedPointList(KEYWORD_DATA, values.data(), values.size());
  }
  if (m_DriftTarget > 0)
    writer.WriteMember(KEYWORD_TARGET, m_DriftTarget);
  std::vector<int32_t> outlawed;
  for (size_t index = 0; index < m_Outlawed.size(); ++index)
    if (m_Outlawed[index])
      outlawed.push_back(static_cast<int32_t>(index));
  if (!outlawed.empty())
    WriteIntegerList(writer, KEYWORD_BANNED, outlawed);
}

void CIdeologyData::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_DATA)
  {
    // Into the database's entries in order; numbers beyond them are dropped, entries without one keep theirs.
    const int32_t count = CIdeologyDataBase::GetInstance()->GetIdeologyCount();
    ReadListElements(reader, [this, count](ScriptReader& in, int32_t place)
    {
      CFixedPoint value;
      if (in.ReadFixedPoint(value) && place < count)
        SetValue(place, value);
    });
    return;
  }
  if (key == KEYWORD_TARGET)
  {
    int32_t target = 0;
    // The upper bound is the last index, and max keeps it from falling to -1 with an empty
    // database. When ReadInt answers false the former target stays.
    if (reader.ReadInt(target, 0, std::max(0, CIdeologyDataBase::GetInstance()->GetIdeologyCount() - 1)))
      m_DriftTarget = target;
    return;
  }
  if (key == KEYWORD_BANNED)
  {
    const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
    std::vector<int32_t> outlawed;
    ReadIntegerList(reader, outlawed);
    // The list replaces the former bans instead of adding to them. Index 0 is refused below, so a
    // script cannot outlaw the null ideology this way.
    m_Outlawed.clear();
    for (const int32_t index : outlawed)
      if (index >= 1 && index < ideologies.GetIdeologyCount())
        SetOutlawed(ideologies.GetIdeologyByIndex(index), true);
      else
        reader.ReportMalformed();
    return;
  }
  // Any other member may be a single ideology's key with its value. The null ideology's key is
  // treated like an unknown one, so place 0 is not set by name.
  const CIdeology* ideology = CIdeologyDataBase::GetInstance()->GetIdeology(CString(reader.GetKeyToken().GetText()));
  CFixedPoint value;
  if (ideology == nullptr || !ideology->IsValid())
    CPersistent::ReadMember(reader, key);
  else if (reader.ReadFixedPoint(value))
    SetValue(ideology->GetIndex(), value);
}

bool CIdeologyData::operator==(const CIdeologyData& other) const
{
  // Compared up to the longer vector through the getter, so a missing entry equals a stored zero:
  // {5} and {5, 0} are the same.
  const size_t count = std::max(m_Values.size(), other.m_Values.size());
  for (size_t index = 0; index < count; ++index)
    if (GetValue(static_cast<int32_t>(index)) != other.GetValue(static_cast<int32_t>(index)))
      return false;
  for (size_t index = 0; index < std::max(m_Outlawed.size(), other.m_Outlawed.size()); ++index)
    if (IsOutlawed(static_cast<int32_t>(index)) != other.IsOutlawed(static_cast<int32_t>(index)))
      return false;
  return m_DriftTarget == other.m_DriftTarget;
}
