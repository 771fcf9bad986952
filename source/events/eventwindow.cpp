/*
 * Shows a fired event as a dialog and turns the player's click, or the passing of the expiry date,
 * into one posted command. The constructor decides which options are offered and builds the
 * buttons; Update then enables them, watches for a pick made elsewhere and checks the date.
 * Options, m_Shown and m_Buttons share one index, so their sizes must stay equal. Once m_Open
 * falls it is never raised again, and no pick is posted after that.
 */
#include "events/eventwindow.h"

#include "audio/sound.h"
#include "events/event.h"
#include "events/eventcommands.h"
#include "events/eventmanager.h"
#include "events/eventtext.h"
#include "files/virtualfilesystem.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/packedposition.h"
#include "gui/picturesprite.h"
#include "gui/textbox.h"
#include "gui/textbutton.h"
#include "gui/tooltipspritebutton.h"
#include "gui/windowtype.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"
#include "scene/spritetype.h"
#include "state/currentgamestate.h"
#include "system/clock.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
const CString NO_OWNER("---");

CTorDate Today()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

// Drawn after the other sprites under its node.
void RaiseIcon(const CIcon* icon)
{
  C2dObject* sprite = icon != nullptr ? icon->GetSprite() : nullptr;
  if (sprite != nullptr && sprite->GetParent() != nullptr)
    sprite->AttachTo(sprite->GetParent());
}

// The layout's named point; the origin without it.
CPoint<int32_t> LayoutPoint(CGui& gui, const char* name)
{
  // The cast gives null both for an unknown name and for a type that is no position, so either
  // yields the origin.
  const auto* position = dynamic_cast<const CPositionType*>(gui.GetType(CString(name)));
  return position != nullptr ? position->GetPosition() : CPoint<int32_t>();
}
} // namespace

CEventWindow::CEventWindow(CInGameIdler* idler, const CEvent& event, const CEventScope& scope)
    : CTorDialog(idler, scope.province >= 1 ? PROVINCE_TEMPLATE : COUNTRY_TEMPLATE), m_Event(&event), m_EventId(event.GetId().GetNumber()),
      m_Scope(scope), m_Expiry(Today()),
      m_ClickObserver(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CEventWindow::OnOptionClicked)
{
  // The copied scope may still point at the caller's root, which can be gone while the window is
  // open. This has to come before the options and texts read the root.
  m_Scope.MakeOwnRoot();
  // The expiry starts as the opening date: a window opened on 1 March expires on 1 July, and
  // Update acts only on a later date.
  m_Expiry.AddMonths(MONTHS_OPEN);
  m_Opened = Now();
  // Tested once, here: an option does not appear or vanish while the window is open, even if its
  // trigger changes.
  for (int32_t index = 0; index < event.GetOptionCount(); ++index)
    m_Shown.push_back(event.GetOption(index)->IsAvailable(m_Scope));
  // Sized before BuildWindow, which writes buttons by index; entries it does not reach stay null.
  m_Buttons.assign(m_Shown.size(), nullptr);
  BuildWindow();
  if (CSound* sound = GetSoundDevice())
    sound->PlayByName(OPEN_SOUND);
  if (idler != nullptr)
    idler->AddOpenEventWindow(m_Event);
}

CEventWindow::~CEventWindow()
{
  // The option buttons' observer is this window's member.
  DetachAll();
  // Must be the pointer last registered, which is why Repoint changes the registration together
  // with m_Event.
  if (GetIdler() != nullptr)
    GetIdler()->RemoveOpenEventWindow(m_Event);
}

// Title and description are handed to the dialog first; without a window the rest is skipped and
// all entries of m_Buttons stay null.
void CEventWindow::BuildWindow()
{
  const bool province = m_Scope.province >= 1;
  SetTitle(FormatEventText(m_Scope, m_Event->GetTitle(), NO_OWNER));
  CString description = FormatEventText(m_Scope, m_Event->GetDescription(), NO_OWNER);
  // What the immediate block did, as its tooltip says it.
  const CString immediate = m_Event->GetImmediate().Describe(m_Scope, 0);
  // A result of one character or none counts as no effect, so no blank lines are added.
  if (immediate.GetLength() > 1)
  {
    description += "\n\n\xA7W";
    description += immediate;
  }
  SetDescription(description);
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  if (!m_Event->GetSubtitle().IsEmpty())
    if (CInstantTextBox* subtitle = GetInstantTextBox(CString("Subtitle")))
      subtitle->SetText(FormatEventText(m_Scope, m_Event->GetSubtitle(), NO_OWNER));
  // An event with three options takes "GFX_bg_event_3"; the count includes options that are not
  // shown.
  if (!province)
    if (CTooltipSpriteButton* background = window->GetBackground())
      background->SetSpriteType(CString((BACKGROUND_PREFIX + std::to_string(m_Event->GetOptionCount())).c_str()));
  // Comes before the raising of the icon, since it may replace the sprite that is to be raised.
  ShowPicture(province ? "GFX_prov_event_no_image" : "GFX_event_no_image");
  // Over the background, whose new sprite is drawn after them.
  RaiseIcon(GetIcon(CString("event_images")));
  for (const char* name : {"Title", "Subtitle", "Description"})
    if (CInstantTextBox* box = GetInstantTextBox(CString(name)))
      box->BringToFront();
  RaiseIcon(GetIcon(CString("bg_event_clip_stamp")));
  AddOptionButtons(province);
}

// Needs the icon, the frame sprite, a picture name and an existing file; if one is missing, the
// layout's icon stays as it is and m_PictureFile stays empty.
void CEventWindow::ShowPicture(const char* frameSprite)
{
  CIcon* picture = GetIcon(CString("event_images"));
  CGraphics* graphics = g_Graphics;
  auto* frame = graphics != nullptr ? dynamic_cast<CSpriteType*>(graphics->FindSpriteType(frameSprite)) : nullptr;
  if (picture == nullptr || frame == nullptr || m_Event->GetPicture().IsEmpty())
    return;
  const CString file = CString(PICTURE_FOLDER) + m_Event->GetPicture() + ".tga";
  if (!VirtualFileSystem::Exists(file))
    return;
  CPoint<int32_t> screen;
  graphics->GetScreenSize(screen);
  picture->ReplaceSprite(new CPictureSprite(PackPosition(screen.x, screen.y), file, frame, graphics));
  m_PictureFile = file;
}

void CEventWindow::AddOptionButtons(bool province)
{
  // Not tested for null: BuildWindow has already returned when there is no window.
  CFixedWindow* window = GetWindow();
  CGui* gui = window->GetGui();
  CWindowType* type = window->GetType();
  const char* buttonType = province ? "EventPOptionButton" : "EventOptionButton";
  // The layout's own button is the template of the options' buttons.
  if (CButton* own = window->GetButton(CString(buttonType)))
    own->Hide();
  if (gui == nullptr || type == nullptr)
    return;
  CPoint<int32_t> at = LayoutPoint(*gui, province ? "event_province_option_start" : "event_option_start");
  const CPoint<int32_t> offset = LayoutPoint(*gui, province ? "event_province_option_offset" : "event_option_offset");
  // The position advances only after a button is placed, so options not shown leave no gap. With
  // start (10, 20), offset (0, 30) and options 0 and 2 shown, the buttons sit at y 20 and 50 but
  // keep the indices 0 and 2.
  for (size_t index = 0; index < m_Shown.size(); ++index)
  {
    if (!m_Shown[index])
      continue;
    CTextButton* button = type->CreateButtonChild(CString(buttonType), window, window->GetRootObject());
    if (button == nullptr)
      return;
    const CEventOption* option = m_Event->GetOption(static_cast<int32_t>(index));
    button->SetText(FormatEventText(m_Scope, option->GetName(), NO_OWNER));
    button->SetPosition(PackPosition(at.x, at.y));
    // The window files the button under its prefix and index, such as "event_option2"; the
    // button's own name, set next, is the key that GetTooltip reads back.
    window->AddObject(CString((OPTION_PREFIX + std::to_string(index)).c_str()), button);
    // The tooltip names the firing the option's effects are described for.
    button->SetName(CString((std::to_string(m_Event->GetId().GetNumber()) + "_" + std::to_string(index) + "_" +
                             std::to_string(m_Scope.seed) + "_" + std::to_string(m_Scope.province) + "_" +
                             m_Scope.fromCountry.GetTag())
                                .c_str()));
    // Matches m_Enabled, which is still false; Update enables all the buttons together.
    button->DisableState();
    button->Show();
    Attach(button, &m_ClickObserver);
    m_Buttons[index] = button;
    at.x += offset.x;
    at.y += offset.y;
  }
}

CButton* CEventWindow::GetOptionButton(int32_t index) const
{
  return index >= 0 && static_cast<size_t>(index) < m_Buttons.size() ? m_Buttons[static_cast<size_t>(index)]
                                                                      : nullptr;
}

// While there is no clock both the opening time and the present read 0.0, so the waiting time does
// not pass and the buttons stay disabled.
double CEventWindow::Now() const
{
  CClock* clock = GetController() != nullptr ? GetController()->GetTimer() : nullptr;
  return clock != nullptr ? clock->GetTime() : 0.0;
}

// A firing is identified by event id, event country and seed together, so another firing of the
// same event does not count. Without a game state the pick counts as pending, which keeps the
// window open.
bool CEventWindow::IsPickPending() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state == nullptr || state->GetPendingEventPicks().Find(m_Event->GetId().GetNumber(),
                                                                CEventManager::GetEventCountry(m_Scope),
                                                                m_Scope.seed) >= 0;
}

// The pending check precedes the expiry check, so a firing already decided elsewhere is not posted
// again for being overdue. m_Open is tested first each time because Repoint may have set m_Event
// to null, and both IsPickPending and PostPick use it.
bool CEventWindow::Update()
{
  if (!m_Enabled && Now() - m_Opened >= SECONDS_DISABLED)
  {
    m_Enabled = true;
    for (CButton* button : m_Buttons)
      if (button != nullptr)
        button->EnableState();
  }
  // Another machine's pick of this firing has run: nothing is left to choose, and nothing is posted.
  if (m_Open && !IsPickPending())
    m_Open = false;
  if (m_Open && Today() > m_Expiry)
  {
    // Goes straight to PostPick, past the check in SelectOption, so option 0 is posted even when
    // it has no button.
    PostPick(0);
    m_Open = false;
  }
  return m_Open && IsOpen();
}

void CEventWindow::OnOptionClicked(CButton* button)
{
  if (!m_Enabled)
    return;
  // Buttons are matched by address, since their names hold tooltip keys; the position found is the
  // option's index.
  for (size_t index = 0; index < m_Buttons.size(); ++index)
    if (button != nullptr && m_Buttons[index] == button)
      return SelectOption(static_cast<int32_t>(index));
}

// Clearing m_Open after the post makes a second click do nothing. m_Enabled is not tested here, so
// the waiting time binds clicks on buttons but not direct callers.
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

void CEventWindow::GetTooltip(SToolTipText& result, CGuiObject* object)
{
  // Cleared first, so an object that is no option button gets an empty tooltip.
  result = SToolTipText();
  for (const CButton* button : m_Buttons)
    if (button != nullptr && button == object)
    {
      result.text = DescribeOptionKey(button->GetName());
      return;
    }
}

// Splits at each "_": "1042_1_77_0_ABC" gives event 1042, option 1, seed 77, no province and FROM
// "ABC". The order of the parts must match the name AddOptionButtons gives the button.
CString CEventWindow::DescribeOptionKey(const CString& key)
{
  std::vector<std::string> parts;
  std::string text = key.GetCharPtr();
  for (size_t start = 0;;)
  {
    const size_t end = text.find('_', start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  if (parts.size() != 5)
    return CString();
  // Accepts a part only if it is a whole number within 32 bits: an empty part and "12a" fail.
  // errno is cleared first because strtoll sets it on overflow but does not reset it on success.
  const auto number = [](const std::string& part, int64_t& out)
  {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(part.c_str(), &end, 10);
    return !part.empty() && end != nullptr && *end == '\0' && errno == 0 && out >= INT32_MIN && out <= INT32_MAX;
  };
  int64_t id = 0;
  int64_t index = 0;
  int64_t seed = 0;
  int64_t province = 0;
  if (!number(parts[0], id) || !number(parts[1], index) || !number(parts[2], seed) || !number(parts[3], province) ||
      id < 0)
    return CString();
  const CEvent* event = CEvent::Find(static_cast<uint32_t>(id));
  if (event == nullptr || event->GetOption(static_cast<int32_t>(index)) == nullptr)
    return CString();
  CEventScope scope(static_cast<int32_t>(seed));
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state != nullptr)
    scope.country = state->GetLocalPlayer().GetCountry();
  scope.fromCountry = CCountryTag::Find(parts[4].c_str());
  if (province != 0)
    scope.SetProvince(static_cast<int32_t>(province));
  // The description must draw from the seed's start, or a random target it names could differ from
  // the one the execution picks.
  scope.ResetRandom();
  return event->DescribeOption(scope, static_cast<int32_t>(index));
}

void CEventWindow::RepointAll(CInGameIdler& idler)
{
  // The null test passes over windows that have already given up their event.
  for (const std::unique_ptr<CUpdateable>& updateable : idler.GetUpdateables())
    if (auto* window = dynamic_cast<CEventWindow*>(updateable.get()); window != nullptr && window->m_Event != nullptr)
      window->Repoint();
}

void CEventWindow::Repoint()
{
  // The old event is gone: its address is only compared.
  CInGameIdler* idler = GetIdler();
  if (idler != nullptr)
    idler->RemoveOpenEventWindow(m_Event);
  // Looked up by the stored id, because the old event can no longer be asked for it.
  m_Event = CEvent::Find(m_EventId);
  // The buttons stand for the options by index.
  if (m_Event != nullptr && static_cast<size_t>(m_Event->GetOptionCount()) == m_Shown.size())
  {
    // With an equal count the indices still fit, so m_Shown and the buttons are kept and no text
    // is rebuilt. A change from three options to two closes the window instead.
    if (idler != nullptr)
      idler->AddOpenEventWindow(m_Event);
    return;
  }
  // m_Open falls together with the pointer, which keeps Update from using a null event.
  m_Event = nullptr;
  m_Open = false;
  Close();
}

// Without a session nothing is posted, yet the callers still clear m_Open and the window ends.
void CEventWindow::PostPick(int32_t index) const
{
  CSession* session = GetIdler() != nullptr ? GetIdler()->GetSession() : nullptr;
  if (session != nullptr)
    session->PostCommand(std::make_unique<CSelectEventOptionCommand>(m_Event, m_Scope, index));
}
