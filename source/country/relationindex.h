// CRelationIndex: the countries that hold a relation toward this one which the day's walks look for, so that
// those walks visit a few countries instead of reading a line of every country's table: the countries this one
// influences, those whose spies work here and those toward which this one signed a non-aggression pact first; and
// the countries where this one's own spies act in their day.
#pragma once

#include <cstdint>
#include <vector>

class CRelationIndex
{
public:
  // Lists the country of the index; called when the relation starts. A relation that ends leaves its entry
  // until a walk finds it gone, so a list holds every country whose relation holds and perhaps some more, in
  // index order.
  void AddInfluenced(int32_t index) { Add(m_Influenced, index); }
  void AddSpying(int32_t index) { Add(m_Spying, index); }
  void AddPact(int32_t index) { Add(m_Pacts, index); }
  void AddActing(int32_t index) { Add(m_Acting, index); }
  // The countries whose status toward this one may hold this one's influence.
  const std::vector<int32_t>& GetInfluenced() const { return m_Influenced; }
  // The countries whose spies in this one may stand above level 0.
  const std::vector<int32_t>& GetSpying() const { return m_Spying; }
  // The countries toward which this one may hold a non-aggression pact that it signed first.
  const std::vector<int32_t>& GetPacts() const { return m_Pacts; }
  // The places in this country's table of spies whose presence may act in its day (CSpyPresence::ActsDaily).
  const std::vector<int32_t>& GetActing() const { return m_Acting; }
  // Keeps the entries for which holds(index) is true.
  template <typename Holds> void KeepInfluenced(Holds holds) { std::erase_if(m_Influenced, [&](int32_t i) { return !holds(i); }); }
  template <typename Holds> void KeepSpying(Holds holds) { std::erase_if(m_Spying, [&](int32_t i) { return !holds(i); }); }
  template <typename Holds> void KeepPacts(Holds holds) { std::erase_if(m_Pacts, [&](int32_t i) { return !holds(i); }); }
  template <typename Holds> void KeepActing(Holds holds) { std::erase_if(m_Acting, [&](int32_t i) { return !holds(i); }); }

private:
  static void Add(std::vector<int32_t>& list, int32_t index);

  std::vector<int32_t> m_Influenced;
  std::vector<int32_t> m_Spying;
  std::vector<int32_t> m_Pacts;
  std::vector<int32_t> m_Acting;
};
