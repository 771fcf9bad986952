#include "events/eventwindow.h"

#include "events/event.h"
#include "events/eventcommands.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "state/currentgamestate.h"

#include <memory>

namespace
{
CTorDate Today()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}
} // namespace

CEventWindow::CEventWindow(CInGameIdler* idler, const CEvent& event, const CEventScope& scope)
    : CTorDialog(idler, scope.province >= 1 ? PROVINCE_TEMPLATE : COUNTRY_TEMPLATE), m_Event(event),
      m_Scope(scope), m_Expiry(Today())
{
  m_Scope.MakeOwnRoot();
  m_Expiry.AddMonths(MONTHS_OPEN);
  SetTitle(event.GetTitle());
  SetDescription(event.GetDescription());
  for (int32_t index = 0; index < event.GetOptionCount(); ++index)
    m_Shown.push_back(event.GetOption(index)->IsAvailable(m_Scope));
  if (idler != nullptr)
    idler->AddOpenEventWindow(&m_Event);
}

CEventWindow::~CEventWindow()
{
  if (GetIdler() != nullptr)
    GetIdler()->RemoveOpenEventWindow(&m_Event);
}

bool CEventWindow::Update()
{
  if (m_Open && Today() > m_Expiry)
  {
    PostPick(0);
    m_Open = false;
  }
  return m_Open && IsOpen();
}

void CEventWindow::SelectOption(int32_t index)
{
  if (!m_Open || !IsOptionShown(index))
    return;
  PostPick(index);
  m_Open = false;
}

bool CEventWindow::IsOptionShown(int32_t index) const
{
  return index >= 0 && static_cast<size_t>(index) < m_Shown.size() && m_Shown[static_cast<size_t>(index)];
}

void CEventWindow::PostPick(int32_t index) const
{
  CSession* session = GetIdler() != nullptr ? GetIdler()->GetSession() : nullptr;
  if (session != nullptr)
    session->PostCommand(std::make_unique<CSelectEventOptionCommand>(&m_Event, m_Scope, index));
}
