// CTechGoalEntry: one research goal of the player's country, a row of the technology screen's "current_goals" list:
// its name and categories, the money a day its chain still needs and needs in all at its priority, and the
// priority, which a click cycles by command; the cancel buttons ask before the goal is dropped.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"

#include <cstdint>

class CCountry;
class CGuiObject;
class CInGameIdler;
class CTechnology;
class CTechnologyView;

class CTechGoalEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "current_goal_entry";
  static constexpr int32_t MAX_PRIORITY = 4;

  CTechGoalEntry(CInGameIdler* controller, const CTechnology& goal, CTechnologyView* screen, int32_t priority);
  ~CTechGoalEntry() override;

  // The sums, the priority's frame and the cancel button and background of its colour, from the player's country.
  void Update();
  // The chain's prerequisites: those short, then those that may be researched now.
  SToolTipText GetToolTip(const CGuiObject* element) const;
  // The next priority (0 after 4), posted as the goal's command.
  void CyclePriority();
  // The abort dialog, told how many researches were started for the goal.
  void ConfirmCancel();

  const CTechnology& GetGoal() const { return m_Goal; }
  int32_t GetPriority() const { return m_Priority; }

private:
  const CCountry* GetCountry() const;

  CButtonObserverGlue<CTechGoalEntry> m_CancelObserver{this, &CTechGoalEntry::ConfirmCancel};
  CButtonObserverGlue<CTechGoalEntry> m_PriorityObserver{this, &CTechGoalEntry::CyclePriority};
  const CTechnology& m_Goal;
  CInGameIdler* m_Controller;
  CTechnologyView* m_Screen;
  int32_t m_Priority;
  CButtonBindings m_Bindings;
};
