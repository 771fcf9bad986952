/*
 * Turns the pause state passed in on each update into the text of a box: OnPauseBegun restarts the
 * count, and Update lowers it, rewrites the text only when it would differ or the box was hidden,
 * and brings the box forward.
 */
#include "screens/chat/pausenotice.h"

#include "gui/textbox.h"
#include "text/localisedtext.h"

void CPauseNotice::OnPauseBegun(const CString& player, double now)
{
  m_Player = player;
  m_Start = now;
  m_Countdown = SECONDS;
  m_Stale = true;
}

void CPauseNotice::Update(bool paused, bool multiplayer, double now)
{
  if (!paused)
  {
    if (m_Text != nullptr)
      m_Text->Hide();
    return;
  }
  if (!multiplayer || m_Text == nullptr)
    return;
  bool changed = false;
  const auto elapsed = static_cast<int64_t>(now - m_Start);
  // After a 3-second stall at 30, the test 3 > 0 gives 29, and the next two updates give 28 and
  // 27.
  if (elapsed > SECONDS - m_Countdown && m_Countdown > 0)
  {
    --m_Countdown;
    changed = true;
  }
  if (!m_Player.IsEmpty() && (!m_Text->IsVisible() || changed || m_Stale))
  {
    m_Stale = false;
    LocalisedText name = GetText(TEXT_TAG, CString("CORE_MP_PAUSED_NAME"));
    name.SetArgument(CString("PLAYER"), m_Player);
    LocalisedText time = GetText(TEXT_TAG, CString("CORE_MP_PAUSED"));
    time.SetArgument(CString("TIME"), m_Countdown);
    m_Text->SetText(name.ToString(GetDisplayGrammar()) + "\n" + time.ToString(GetDisplayGrammar()));
  }
  m_Text->Show();
  m_Text->RaiseSprite();
}
