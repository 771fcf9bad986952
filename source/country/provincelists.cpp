// The country's side of its provinces' control changes: silo provinces, the infrastructure lists, the
// area-changed flag and the knowledge refresh.
#include "country/country.h"
#include "politics/faction.h"

void CCountry::AddSiloProvince(int32_t id)
{
  // Once only: a province changing hands back and forth must not pile up entries.
  if (!m_SiloProvinces.Contains(id))
    m_SiloProvinces.Append(id);
}

void CCountry::RemoveFromInfrastructureLists(int32_t id)
{
  for (CList<int32_t>& list : m_InfrastructureLists)
    list.Remove(id);
}

void CCountry::AppendToInfrastructureList(int32_t id)
{
  if (!m_InfrastructureLists[1].Contains(id))
    m_InfrastructureLists[1].Append(id);
}
