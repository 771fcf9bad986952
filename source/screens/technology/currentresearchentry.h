// CCurrentResearchEntry: one technology the player's country researches, a row of the technology screen's
// "current_research" list: for now its name and progress, on a green background while the research runs and a red one
// at speed 0. CResearchCostCompare and CResearchDateCompare: the two orders the screen sorts the list in.
#pragma once

#include "gui/listbox.h"

#include <cstdint>
#include <list>

class CCountry;
class CInGameIdler;
class CTechnology;

class CCurrentResearchEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "current_research_entry";

  CCurrentResearchEntry(CInGameIdler* controller, const CTechnology& technology);

  // The texts and background from the player's country.
  void Update();
  const CTechnology& GetTechnology() const { return m_Technology; }

private:
  CInGameIdler* m_Controller;
  const CTechnology& m_Technology;
};

// f(x) before f(y) ascending, after it descending, for technologies of the country's research; InsertSorted puts a
// technology before the first one the order does not place before it, so equal ones end in reverse insertion order.
class CResearchCompare
{
public:
  enum EKey
  {
    COST,
    DATE
  };
  CResearchCompare(const CCountry& country, EKey key, bool ascending) : m_Country(country), m_Key(key), m_Ascending(ascending) {}
  bool operator()(const CTechnology& x, const CTechnology& y) const;
  void InsertSorted(std::list<const CTechnology*>& list, const CTechnology& technology) const;

private:
  // Money per day at the technology's speed, or the hours of its expected completion.
  int64_t GetKey(const CTechnology& technology) const;

  const CCountry& m_Country;
  EKey m_Key;
  bool m_Ascending;
};
