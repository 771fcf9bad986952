// CEventWindow: the dialog of an event fired for the local player's country, holding the event and its own
// copy of the scope while it is open. It shows the event's title and description keys and offers the options
// whose trigger holds; the pick, or option 0 once four months passed unanswered, goes to every machine as a
// command.
#pragma once

#include "core/date.h"
#include "events/eventscope.h"
#include "ingame/tordialog.h"

#include <cstdint>
#include <vector>

class CEvent;

class CEventWindow : public CTorDialog
{
public:
  static constexpr int32_t MONTHS_OPEN = 4;
  static constexpr const char* COUNTRY_TEMPLATE = "EventWindow";
  static constexpr const char* PROVINCE_TEMPLATE = "Event_Province_Window";

  // Tells the controller that a window of the event is open.
  CEventWindow(CInGameIdler* idler, const CEvent& event, const CEventScope& scope);
  // Tells the controller that it is gone.
  ~CEventWindow() override;

  // Past the expiry date option 0 is posted and the window closes.
  bool Update() override;
  // The player's click on the option's button: posted once, for an option that is offered.
  void SelectOption(int32_t index);
  // Whether the option's trigger held on the window's scope when it opened.
  bool IsOptionShown(int32_t index) const;
  bool IsWaitingForPick() const { return m_Open; }
  const CTorDate& GetExpiryDate() const { return m_Expiry; }

  const CEvent& GetEvent() const { return m_Event; }
  // The window's own copy, its own root.
  const CEventScope& GetScope() const { return m_Scope; }
  using CTorDialog::Close;

private:
  void PostPick(int32_t index) const;

  const CEvent& m_Event;
  CEventScope m_Scope;
  bool m_Open = true;
  CTorDate m_Expiry;
  std::vector<bool> m_Shown;
};
