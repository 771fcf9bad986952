#include "diplomacy/relation.h"

#include "country/country.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

namespace
{
CTorDate Today()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

void ReadTag(ScriptReader& reader, CCountryTag& tag)
{
  CString text;
  if (reader.ReadString(text))
    tag = CCountryDataBase::GetInstance()->GetCountryByTag(text.GetCharPtr());
}
} // namespace

CRelation::CRelation() : m_StartDate(Today()), m_EndDate(m_StartDate) {}

void CRelation::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_FIRST, CString(m_First.GetTag()));
  writer.WriteMember(KEYWORD_SECOND, CString(m_Second.GetTag()));
  if (m_Cancelled)
    writer.WriteMember(KEYWORD_CANCEL, true);
  else
    writer.WriteMember(KEYWORD_START_DATE, m_StartDate);
}

void CRelation::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_FIRST:
  {
    CCountryTag tag;
    ReadTag(reader, tag);
    SetFirst(tag);
    return;
  }
  case KEYWORD_SECOND:
  {
    CCountryTag tag;
    ReadTag(reader, tag);
    SetSecond(tag);
    return;
  }
  case KEYWORD_START_DATE: reader.ReadDate(m_StartDate); return;
  case KEYWORD_END_DATE: reader.ReadDate(m_EndDate); return;
  case KEYWORD_CANCEL: reader.ReadBool(m_Cancelled); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

bool CCasusBelli::IsExpired() const
{
  return CTorDate::FromHours(GetStartDate().GetHours() + CDiplomacyStatus::CASUS_BELLI_HOURS) < Today();
}

int32_t CCasusBelli::GetRelationType() const { return KEYWORD_CASUS_BELLI; }

void CCasusBelli::Apply()
{
  CCountry* first = GetFirst().GetCountry();
  if (first == nullptr || GetSecond().GetCountry() == nullptr)
    return;
  first->GetRelation(GetSecond()).AddCasusBelli(this);
}

void CCasusBelli::Revoke()
{
  if (CCountry* first = GetFirst().GetCountry())
    first->GetRelation(GetSecond()).RemoveCasusBelli(this);
}

int32_t CInfluence::GetRelationType() const { return KEYWORD_INFLUENCE; }

void CInfluence::Apply()
{
  if (CCountry* influenced = GetSecond().GetCountry())
    influenced->GetRelation(GetFirst()).SetInfluence(this);
}

void CInfluence::Revoke()
{
  CCountry* influenced = GetSecond().GetCountry();
  if (influenced != nullptr && influenced->GetRelation(GetFirst()).GetInfluence() == this)
    influenced->GetRelation(GetFirst()).SetInfluence(nullptr);
}

int32_t CAlign::GetRelationType() const { return KEYWORD_ALIGN; }

void CAlign::Apply()
{
  if (CCountry* aligned = GetFirst().GetCountry())
    aligned->GetRelation(GetSecond()).SetAlign(this);
}

void CAlign::Revoke()
{
  CCountry* aligned = GetFirst().GetCountry();
  if (aligned != nullptr && aligned->GetRelation(GetSecond()).GetAlign() == this)
    aligned->GetRelation(GetSecond()).SetAlign(nullptr);
}
