// CCurrentResearchEntry: one technology the player's country researches, a row of the technology screen's
// "current_research" list: its name and categories, the expected completion, the money a day, the progress and the
// speed step, on a green background while the research runs and a red one at speed 0. The background selects the
// technology, the speed indicator posts the next step, the cancel buttons ask before the research stops.
// CResearchCompare: the two orders the screen sorts the list in.
#pragma once

#include "core/date.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"

#include <cstdint>
#include <list>

class CCountry;
class CGuiObject;
class CInGameIdler;
class CTechnology;
class CTechnologyView;

class CCurrentResearchEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "current_research_entry";
  static constexpr int32_t MAX_SPEED = 4;

  // The goal parent is the goal of the first start noted for this technology, fixed here.
  CCurrentResearchEntry(CInGameIdler* controller, const CTechnology& technology, CTechnologyView* screen = nullptr);
  ~CCurrentResearchEntry() override;

  // The texts, frames and colours from the player's country; a technology that left the research keeps the row's
  // last values until the screen rebuilds the list.
  void Update();
  // The cancel buttons say what they do; every other element explains the research time and cost and the speed.
  SToolTipText GetToolTip(const CGuiObject* element) const;
  // The tree of the technology's folder, then its details.
  void SelectTechnology();
  // The next speed step (0 after 4), posted as the research investment command; the row follows once it has run.
  void CycleSpeed();
  // The abort dialog for the technology.
  void ConfirmCancel();

  const CTechnology& GetTechnology() const { return m_Technology; }
  const CTechnology* GetGoalParent() const { return m_GoalParent; }
  // The step the row last read from the research set.
  int32_t GetSpeed() const { return m_Speed; }

private:
  const CCountry* GetCountry() const;

  CButtonObserverGlue<CCurrentResearchEntry> m_SelectObserver{this, &CCurrentResearchEntry::SelectTechnology};
  CButtonObserverGlue<CCurrentResearchEntry> m_CancelObserver{this, &CCurrentResearchEntry::ConfirmCancel};
  CButtonObserverGlue<CCurrentResearchEntry> m_SpeedObserver{this, &CCurrentResearchEntry::CycleSpeed};
  const CTechnology& m_Technology;
  CInGameIdler* m_Controller;
  CTechnologyView* m_Screen;
  const CTechnology* m_GoalParent = nullptr;
  int32_t m_Speed = 0;
  CButtonBindings m_Bindings;
};

// The date a research completes as the row shows it: year, month name and day; "-" for today.
CString ResearchCompletionText(const CTorDate& completion, const CTorDate& today);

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
