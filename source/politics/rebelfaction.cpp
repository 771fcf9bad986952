/*
 * Sets up a faction's starting state; a null type means no independence.
 */
#include "politics/rebelfaction.h"

#include "politics/rebeltype.h"

CRebelFaction::CRebelFaction(const CCountryTag& country, int32_t homeProvince, CRebelType* type, const CString& name)
    : m_Type(type), m_Country(country), m_HomeProvince(homeProvince), m_Name(name),
      m_IndependenceType(type != nullptr && type->HasIndependence())
{
  // An invalid country leaves the target list empty.
  if (country.IsValid())
    m_Targets.Append(country);
}
