// The lists that name convoys (those of the provinces along their routes and those of the owner areas at their
// ends): the count of their changes, and what their last rebuild was made from.
#pragma once

#include <cstdint>
#include <vector>

class CConvoy;

class CConvoyLists
{
public:
  // Every change to a list, a route, a port or a province's area, and every convoy or area that goes (another
  // could be made where it was and pass for it).
  static void NoteChange() { ++s_Changes; }

  // The convoys of the countries with provinces in the rebuild's order, collected afresh before each.
  std::vector<CConvoy*>& StartInputs()
  {
    m_Inputs.clear();
    return m_Inputs;
  }
  // Whether the convoys just collected are the last rebuild's and nothing changed since: the lists then hold
  // what a rebuild would make of them.
  bool AreListsCurrent() const { return m_Made && m_Changes == s_Changes && m_Inputs == m_LastInputs; }
  void NoteRebuilt()
  {
    m_Inputs.swap(m_LastInputs);
    m_Changes = s_Changes;
    m_Made = true;
  }
  // The next rebuild runs in full: the provinces were replaced, or the game ended.
  void Forget() { m_Made = false; }

private:
  // The game runs on the main thread. A count that only grows serves every game state in the process: each
  // compares it with the value its own rebuild left.
  static inline uint64_t s_Changes = 0;
  uint64_t m_Changes = 0;
  bool m_Made = false;
  std::vector<CConvoy*> m_Inputs;
  std::vector<CConvoy*> m_LastInputs;
};
