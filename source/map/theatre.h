// CTheatre: a theatre of operations of a country's AI, so far the owner areas it is made of.
#pragma once

#include "core/list.h"

class COwnerArea;

class CTheatre
{
public:
  CList<COwnerArea*>& GetAreas() { return m_Areas; }
  const CList<COwnerArea*>& GetAreas() const { return m_Areas; }

private:
  CList<COwnerArea*> m_Areas;
};
