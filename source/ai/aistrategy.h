// The country AI as far as the map model uses it: the strategy's theatres and the AI object that forgets
// an owner area when the area is destroyed. The rest of the AI is not built yet.
#pragma once

#include "core/list.h"

class COwnerArea;
class CTheatre;

class CAIStrategy
{
public:
  // Walks of the list lock it, so that a removal during the walk only flags the entry.
  CList<CTheatre*>& GetTheatres() { return m_Theatres; }
  const CList<CTheatre*>& GetTheatres() const { return m_Theatres; }

private:
  CList<CTheatre*> m_Theatres;
};

class CTorAI
{
public:
  virtual ~CTorAI() = default;
  // Drops every reference to a destroyed owner area.
  virtual void ForgetArea(COwnerArea* area) {}
};
