#include "events/eventwindow.h"

#include "events/event.h"
#include "ingame/ingameidler.h"

CEventWindow::CEventWindow(CInGameIdler* idler, const CEvent& event, const CEventScope& scope)
    : CTorDialog(idler, scope.province >= 1 ? "Event_Province_Window" : "EventWindow"), m_Event(event),
      m_Scope(scope)
{
  m_Scope.MakeOwnRoot();
  SetTitle(event.GetTitle());
  SetDescription(event.GetDescription());
  if (idler != nullptr)
    idler->AddOpenEventWindow(&m_Event);
}

CEventWindow::~CEventWindow()
{
  if (GetIdler() != nullptr)
    GetIdler()->RemoveOpenEventWindow(&m_Event);
}
