#include "politics/ideologydata.h"

#include "politics/ideology.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"

#include <algorithm>

CFixedPoint CIdeologyData::GetValue(int32_t ideology) const
{
  return ideology >= 0 && static_cast<size_t>(ideology) < m_Values.size() ? m_Values[static_cast<size_t>(ideology)]
                                                                          : CFixedPoint();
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
  if (ideology < 0 || value < CFixedPoint())
    return;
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

void CIdeologyData::Normalise(const CIdeology* ruling)
{
  int64_t total = 0;
  for (const CFixedPoint value : m_Values)
    total += value.GetRaw();
  if (total == TOTAL.GetRaw())
    return;
  if (total <= 0)
  {
    if (ruling != nullptr && ruling->IsValid())
    {
      m_Values.clear();
      SetValue(ruling->GetIndex(), TOTAL);
    }
    return;
  }
  int64_t sum = 0;
  size_t largest = 0;
  for (size_t index = 0; index < m_Values.size(); ++index)
  {
    m_Values[index] = CFixedPoint::FromRaw(static_cast<int32_t>(int64_t{m_Values[index].GetRaw()} * TOTAL.GetRaw() / total));
    sum += m_Values[index].GetRaw();
    if (m_Values[index] > m_Values[largest])
      largest = index;
  }
  // What the truncation lost goes to the ruling ideology while it has a share (else the largest value), so
  // that the total is exact and a second normalisation changes nothing. A party at 0 gets nothing: it
  // would count as alive again the next month.
  const bool rulingHasShare = ruling != nullptr && ruling->IsValid() && GetValue(ruling->GetIndex()) > CFixedPoint();
  const size_t rest = rulingHasShare ? static_cast<size_t>(ruling->GetIndex()) : largest;
  SetValue(static_cast<int32_t>(rest), GetValue(static_cast<int32_t>(rest)) + CFixedPoint::FromRaw(static_cast<int32_t>(TOTAL.GetRaw() - sum)));
}

const CIdeology& CIdeologyData::GetLeadingIdeology() const
{
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  const CIdeology* leading = &ideologies.GetNullIdeology();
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
  const CIdeologyDataBase* ideologies = CIdeologyDataBase::GetInstance();
  for (int32_t index = 1; index < ideologies->GetIdeologyCount(); ++index)
    writer.WriteNamedFixedPoint(ideologies->GetIdeologyByIndex(index)->GetKey(), GetValue(index));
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
  if (key == KEYWORD_TARGET)
  {
    int32_t target = 0;
    if (reader.ReadInt(target, 0, std::max(0, CIdeologyDataBase::GetInstance()->GetIdeologyCount() - 1)))
      m_DriftTarget = target;
    return;
  }
  if (key == KEYWORD_BANNED)
  {
    const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
    std::vector<int32_t> outlawed;
    ReadIntegerList(reader, outlawed);
    m_Outlawed.clear();
    for (const int32_t index : outlawed)
      if (index >= 1 && index < ideologies.GetIdeologyCount())
        SetOutlawed(ideologies.GetIdeologyByIndex(index), true);
      else
        reader.ReportMalformed();
    return;
  }
  const CIdeology* ideology = CIdeologyDataBase::GetInstance()->GetIdeology(CString(reader.GetKeyToken().GetText()));
  CFixedPoint value;
  if (ideology == nullptr || !ideology->IsValid())
    CPersistent::ReadMember(reader, key);
  else if (reader.ReadFixedPoint(value))
    SetValue(ideology->GetIndex(), value);
}

bool CIdeologyData::operator==(const CIdeologyData& other) const
{
  const size_t count = std::max(m_Values.size(), other.m_Values.size());
  for (size_t index = 0; index < count; ++index)
    if (GetValue(static_cast<int32_t>(index)) != other.GetValue(static_cast<int32_t>(index)))
      return false;
  for (size_t index = 0; index < std::max(m_Outlawed.size(), other.m_Outlawed.size()); ++index)
    if (IsOutlawed(static_cast<int32_t>(index)) != other.IsOutlawed(static_cast<int32_t>(index)))
      return false;
  return m_DriftTarget == other.m_DriftTarget;
}
