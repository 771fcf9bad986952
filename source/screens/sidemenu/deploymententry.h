// CDeploymentEntry: one row of the deployment queue, a group of like items waiting to be placed (units of one make-up
// or buildings of one type): its name and size, a unit's counter, the click that moves one, five or all of its items
// between the queue and the chosen items, and its tooltip.
#pragma once

#include "core/date.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "script/id.h"

#include <cstdint>
#include <vector>

class CDeployment;
class CInGameIdler;

class CDeploymentEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "deployment_entry";
  static constexpr int32_t SHIFT_STEP = 5;

  CDeploymentEntry(CInGameIdler* controller, const CDeployment& first);
  ~CDeploymentEntry() override;

  // At the end of the group; the rebuild renames a group of two or more.
  void AddItem(const CDeployment& item);
  // A unit group: the first unit's name without what comes up to its first space, and " Group".
  void RenameGroup();
  // The count, and a unit row's button disabled until the first unit is back in the pool.
  void Update();
  // Shift: the last five items change lists; Ctrl: all; else the last one. The next refresh rebuilds.
  void Select();
  SToolTipText BuildTooltip() const;

  // The items still in the game, in the group's order.
  std::vector<CDeployment*> GetItems() const;
  size_t GetItemCount() const { return m_Items.size(); }
  bool TakeSelectionChanged();
  const CTorDate& GetAvailableFrom() const { return m_AvailableFrom; }
  // The group name of a unit: "12. Infantry Division" gives "Infantry Division Group".
  static CString GetGroupName(const CString& unitName);

private:
  CDeployment* First() const;

  CButtonObserverGlue<CDeploymentEntry> m_SelectObserver;
  CInGameIdler* m_Controller;
  // By id: an item placed or gone in between reads as missing.
  std::vector<CID> m_Items;
  bool m_SelectionChanged = false;
  // The null date until an item in the pool sets its arrival.
  CTorDate m_AvailableFrom;
};
