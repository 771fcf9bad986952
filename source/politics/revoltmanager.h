// CRevoltManager: the revolts of the countries' provinces. Its daily step per country comes with the politics
// of revolts; until then it does nothing. Its state is the visited list of the current revolt chain, which
// belongs to one game: the game state's reset empties it.
#pragma once

#include <cstdint>
#include <vector>

class CCountry;

class CRevoltManager
{
public:
  static CRevoltManager* GetInstance()
  {
    static CRevoltManager manager;
    return &manager;
  }

  void DailyUpdate(CCountry& country) {}

  // The province ids the current revolt chain has handled.
  std::vector<int32_t>& GetVisited() { return m_Visited; }
  const std::vector<int32_t>& GetVisited() const { return m_Visited; }
  void Reset() { m_Visited.clear(); }

private:
  std::vector<int32_t> m_Visited;
};
