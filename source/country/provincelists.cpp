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

bool CCountry::RemoveFromInfrastructureLists(int32_t id)
{
  bool removed = false;
  for (CList<int32_t>& list : m_InfrastructureLists)
    removed = list.Remove(id) || removed;
  return removed;
}

void CCountry::AppendToInfrastructureList(int32_t id)
{
  if (!m_InfrastructureLists[1].Contains(id))
    m_InfrastructureLists[1].Append(id);
}
