#include "politics/minister.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "politics/governmentposition.h"
#include "politics/ideology.h"
#include "politics/ministertype.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <climits>
#include <cstdio>

CMinister::CMinister(uint32_t number) : CReferenceObject(CID(ID_TYPE, number))
{
  // A file's minister without these keys is half loyal and never dies of age; the null minister keeps none.
  m_Loyalty = 500;
  m_DeathDate.SetYear(9999);
}

const CMinisterType* CMinister::GetPersonality(int32_t position) const
{
  const auto found = m_Personalities.find(position);
  // A missing position and a stored null both give the null type, so callers get a usable pointer
  // in either case.
  return found != m_Personalities.end() && found->second != nullptr ? found->second : CNullMinisterType::GetInstance();
}

// Tests for the entry alone: a position set to a null type still counts as one the minister can
// take.
bool CMinister::CanTakePosition(int32_t position) const { return m_Personalities.count(position) > 0; }

// The same object is returned by each call, and its name is set anew each time, so a name
// reference kept from an earlier call may change.
const CMinister& CMinister::GetNull()
{
  static CMinister none;
  // Named by the texts in force when asked: a game's start may load them after the first call.
  none.SetName(GetText(TEXT_TAG, CString("NO_Minister")).ToString(GetDisplayGrammar()));
  return none;
}

CMinister* CMinister::Find(uint32_t number)
{
  // The cast gives null both when nothing is registered under the id and when the object found is
  // not a minister.
  return dynamic_cast<CMinister*>(IdRegistry::Find(CID(ID_TYPE, number)));
}

void CMinister::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(KEYWORD_NAME, GetName()); }

void CMinister::ReadMember(ScriptReader& reader, int32_t key)
{
  // The first argument ends with an opening quote that the message closes after the text, as in
  // "unknown Ideology 'abc' in file".
  const auto report = [&reader](const char* what, const CString& text)
  {
    KLOG(LOG_ERROR) << what << text << "' in file " << reader.GetFileName() << " line: " << reader.GetLine()
                    << std::endl;
  };
  switch (key)
  {
  case KEYWORD_NAME: ReadName(reader); return;
  case KEYWORD_START_DATE: reader.ReadDate(m_StartDate); return;
  case KEYWORD_DEATH_DATE: reader.ReadDate(m_DeathDate); return;
  case KEYWORD_IDEOLOGY:
  {
    CString text;
    if (!reader.ReadString(text))
      return;
    if (const CIdeology* ideology = CIdeologyDataBase::GetInstance()->GetIdeology(text))
      m_Ideology = ideology;
    else
      report("unknown Ideology '", text);
    return;
  }
  case KEYWORD_LOYALTY:
  {
    // Kept in thousandths: the country compares loyalties.
    CFixedPoint loyalty;
    // A file value of 0.750 is stored as 750, on the same scale as the constructor's 500. A number
    // that can't be read leaves the earlier loyalty.
    if (reader.ReadFixedPoint(loyalty))
      m_Loyalty = loyalty.GetRaw();
    return;
  }
  case KEYWORD_BASE: reader.ReadPlainInt(m_Base, INT32_MIN, INT32_MAX); return;
  case KEYWORD_PICTURE:
  {
    CString picture;
    if (reader.ReadString(picture))
      SetBasePictureName(picture);
    return;
  }
  case KEYWORD_WIKIPAGE: reader.ReadString(m_WikiPage); return;
  // Any value other than yes, a misspelt one included, gives false.
  case KEYWORD_MORAL_LEADER: m_MoralLeader = reader.GetValueToken().IsType(KEYWORD_YES); return;
  default: break;
  }
  // The key is no fixed one, so it is looked up as a position, and its value as a minister type.
  // If either is unknown, the error is logged and no personality is added.
  const CString positionKey = reader.GetKeyToken().GetString();
  const CGovernmentPosition* position = CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(positionKey);
  CString typeKey;
  reader.ReadString(typeKey);
  if (position == nullptr)
  {
    report("unknown government position '", positionKey);
    return;
  }
  const CMinisterType* type = CMinisterTypeDataBase::GetInstance()->GetMinisterType(typeKey);
  if (type == nullptr)
  {
    report("unknown Ministertype '", typeKey);
    return;
  }
  // A position named twice keeps its first personality.
  m_Personalities.emplace(position->GetIndex(), type);
}

CString DatedPortraitSuffix(const CTorDate& date)
{
  char text[32];
  // Month and day count from 0, hence the + 1: March is 2 and the 5th is 4, giving "0305".
  std::snprintf(text, sizeof text, "_%d%02d%02d", date.GetYear(), date.GetMonthOfYear() + 1, date.GetDayOfMonth() + 1);
  return CString(text);
}
