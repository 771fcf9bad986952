// The country AI as far as the map model and the game state use it: the strategy's theatres, and the AI
// object of a country, which forgets an owner area when the area is destroyed and takes its turn when the
// game state runs the AIs. The rest of the AI is not built yet.
#pragma once

#include "core/list.h"
#include "country/countrytag.h"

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
  CTorAI() = default;
  // The AI of the country of the tag.
  explicit CTorAI(const CCountryTag& tag) : m_Tag(tag) {}
  CTorAI(const CTorAI&) = delete;
  CTorAI& operator=(const CTorAI&) = delete;
  virtual ~CTorAI() = default;

  const CCountryTag& GetCountryTag() const { return m_Tag; }
  // One pass of the country's AI; the game state runs it at most once a game hour.
  virtual void Tick() {}
  // Drops every reference to a destroyed owner area.
  virtual void ForgetArea(COwnerArea* area) {}

private:
  CCountryTag m_Tag;
};
