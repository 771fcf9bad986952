/*
 * Keeps two vectors indexed by sub-unit type, the name lists and the counters, which have the same
 * length from construction on. ReadMember fills both from one key, telling them apart by the form
 * of each entry. Write puts out the counters alone, so the lists have to come from the definition
 * file again. TakeFreeName joins the two: it searches a type's list from its counter and moves the
 * counter as it goes.
 */
#include "country/unitnames.h"

#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <algorithm>

namespace
{
// GetNames returns a reference, so its answer for a type out of range must be an object that
// outlives the call.
const std::vector<CString> NO_NAMES;

size_t TypeCount()
{
  // Without a database both vectors stay empty: every lookup then takes its out-of-range answer,
  // and TakeFreeName gives an empty name.
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  return types != nullptr ? static_cast<size_t>(types->GetCount()) : 0;
}
} // namespace

CUnitNames::CUnitNames() : m_Names(TypeCount()), m_Counters(TypeCount(), 0) {}

void CUnitNames::Reset() { std::fill(m_Counters.begin(), m_Counters.end(), 0); }

void CUnitNames::Write(ScriptWriter& writer) const
{
  if (std::all_of(m_Counters.begin(), m_Counters.end(), [](int32_t counter) { return counter == 0; }))
    return;
  writer.WriteKey(KEYWORD_UNIT_NAMES);
  writer.BeginBlock();
  // Zeros are written too, since a number's position is its type: counters 0, 3, 0 must come out
  // as three numbers for the 3 to return to type 1.
  for (const int32_t counter : m_Counters)
    writer.WriteElement(counter);
  writer.EndBlock();
}

bool CUnitNames::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_UNIT_NAMES)
    return false;
  // Counts the bare numbers only; a named entry between them does not shift the counters that
  // follow.
  size_t place = 0;
  ReadBlockMembers(reader, [this, &place](ScriptReader& in, const ScriptToken& entry)
  {
    // A save's bare numbers are the counters by type.
    if (in.GetEqualsToken().IsType(TOKEN_NONE) && !in.HasUnreadBlock())
    {
      if (place >= m_Counters.size())
        in.ReportMalformed();
      else
        in.ReadInt(m_Counters[place], 0, INT32_MAX);
      ++place;
      return;
    }
    const CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnit(entry.GetString());
    if (type == nullptr || static_cast<size_t>(type->GetIndex()) >= m_Names.size() || !in.HasUnreadBlock())
    {
      // The entry's block is skipped whole.
      in.ReportMalformed();
      return;
    }
    // A file read again gives the type its list anew.
    std::vector<CString>& names = m_Names[static_cast<size_t>(type->GetIndex())];
    names.clear();
    ReadListElements(in, [&names](ScriptReader& element, int32_t)
    {
      CString name;
      if (element.ReadString(name))
        names.push_back(name);
    });
  });
  return true;
}

const std::vector<CString>& CUnitNames::GetNames(int32_t type) const
{
  return type >= 0 && static_cast<size_t>(type) < m_Names.size() ? m_Names[static_cast<size_t>(type)] : NO_NAMES;
}

int32_t CUnitNames::GetCounter(int32_t type) const
{
  return type >= 0 && static_cast<size_t>(type) < m_Counters.size() ? m_Counters[static_cast<size_t>(type)] : 0;
}

CString CUnitNames::TakeFreeName(int32_t type, const std::function<bool(const CString&)>& isUsed)
{
  const std::vector<CString>& names = GetNames(type);
  if (names.empty())
    return CString();
  // A list with names proves that the type is in range, and the vectors are equally long, so the
  // index needs no check of its own.
  int32_t& counter = m_Counters[static_cast<size_t>(type)];
  const int32_t count = static_cast<int32_t>(names.size());
  // A saved counter beyond a shorter list starts from its head.
  int32_t position = counter < count ? counter : 0;
  // With five names and a counter of 3 the order is 3, 4, 0, 1, 2. The counter rests on the name
  // returned, not after it, so the next call tests that name first and hands it out again unless
  // isUsed reports it by then.
  for (int32_t tried = 0; tried < count; ++tried, position = (position + 1) % count)
  {
    counter = position;
    if (!isUsed(names[static_cast<size_t>(position)]))
      return names[static_cast<size_t>(position)];
  }
  return CString();
}
