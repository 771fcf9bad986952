// CTheatre: a theatre of operations of a country's AI, so far the owner areas it is made of and its
// provinces, the first of them its headquarters.
#pragma once

#include "core/list.h"

#include <cstdint>
#include <vector>

class COwnerArea;

class CTheatre
{
public:
  CList<COwnerArea*>& GetAreas() { return m_Areas; }
  const CList<COwnerArea*>& GetAreas() const { return m_Areas; }
  // Province ids; the first is where the theatre's headquarters stands.
  std::vector<int32_t>& GetProvinces() { return m_Provinces; }
  const std::vector<int32_t>& GetProvinces() const { return m_Provinces; }

private:
  CList<COwnerArea*> m_Areas;
  std::vector<int32_t> m_Provinces;
};
