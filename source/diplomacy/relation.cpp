#include "diplomacy/relation.h"

#include "country/country.h"

void CCasusBelli::Apply()
{
  CCountry* first = GetFirst().GetCountry();
  if (first == nullptr || GetSecond().GetCountry() == nullptr)
    return;
  first->GetRelation(GetSecond()).AddCasusBelli(this);
}

void CInfluence::Apply()
{
  if (CCountry* influenced = GetSecond().GetCountry())
    influenced->GetRelation(GetFirst()).SetInfluence(this);
}

void CInfluence::End()
{
  CCountry* influenced = GetSecond().GetCountry();
  if (influenced != nullptr && influenced->GetRelation(GetFirst()).GetInfluence() == this)
    influenced->GetRelation(GetFirst()).SetInfluence(nullptr);
}

void CAlign::Apply()
{
  if (CCountry* aligned = GetFirst().GetCountry())
    aligned->GetRelation(GetSecond()).SetAlign(this);
}

void CAlign::End()
{
  CCountry* aligned = GetFirst().GetCountry();
  if (aligned != nullptr && aligned->GetRelation(GetSecond()).GetAlign() == this)
    aligned->GetRelation(GetSecond()).SetAlign(nullptr);
}
