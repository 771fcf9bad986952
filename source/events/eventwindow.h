// CEventWindow: the dialog of an event fired for the local player's country, holding the event and its own
// copy of the scope while it is open. It shows the event's title and description keys only, until the
// window with the options and their command is built.
#pragma once

#include "events/eventscope.h"
#include "ingame/tordialog.h"

class CEvent;

class CEventWindow : public CTorDialog
{
public:
  // Tells the controller that a window of the event is open.
  CEventWindow(CInGameIdler* idler, const CEvent& event, const CEventScope& scope);
  // Tells the controller that it is gone.
  ~CEventWindow() override;

  const CEvent& GetEvent() const { return m_Event; }
  // The window's own copy, its own root.
  const CEventScope& GetScope() const { return m_Scope; }
  using CTorDialog::Close;

private:
  const CEvent& m_Event;
  CEventScope m_Scope;
};
