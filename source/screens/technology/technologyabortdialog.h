// CTechnologyAbortDialog: asks whether the player stops researching a technology; agreeing posts the stop command,
// which every machine refuses when the research has ended meanwhile. CGoalAbortDialog: asks whether the player drops
// a research goal; agreeing stops each research started for it and drops the goal, all by command.
#pragma once

#include "ingame/tordialog.h"

class CInGameIdler;
class CTechnology;
class CTechnologyView;

class CTechnologyAbortDialog : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "DefaultDiplomacyDialog";

  // Centred, shown and in front; the window type's chance display stays hidden and the window does not move.
  CTechnologyAbortDialog(const CTechnology& technology, CInGameIdler* controller);
  ~CTechnologyAbortDialog() override;

  void OnAgree() override;
  const CTechnology& GetTechnology() const { return m_Technology; }

private:
  const CTechnology& m_Technology;
  CInGameIdler* m_Owner;
};

class CGoalAbortDialog : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "DefaultDiplomacyDialog";

  // Count: the researches started for the goal, which the text names.
  CGoalAbortDialog(const CTechnology& goal, CInGameIdler* controller, CTechnologyView* screen, int32_t count);
  ~CGoalAbortDialog() override;

  // A stop for each research noted under the goal, in the order noted, then the goal's drop; the screen's lists
  // rebuilt.
  void OnAgree() override;
  const CTechnology& GetGoal() const { return m_Goal; }

private:
  const CTechnology& m_Goal;
  CInGameIdler* m_Owner;
  CTechnologyView* m_Screen;
};
