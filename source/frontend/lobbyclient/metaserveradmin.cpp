/*
 * Turns button presses in two windows into commands posted on the lobby session, and shows the
 * account that comes back. A lookup sent by OnFindUser is answered through OnFoundUser, which
 * stores the account in m_Shown. RefreshUserInfo draws from m_Shown alone and OnBanButton takes
 * its target from it, so a ban concerns the account on display. The session, the channel handler
 * and the windows may be null; the step that needs them is then skipped.
 */
#include "frontend/lobbyclient/metaserveradmin.h"

#include "frontend/guiobjects.h"
#include "frontend/lobbyclient/channelhandler.h"
#include "gui/button.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "lobby/banuser.h"
#include "lobby/listrequest.h"
#include "net/session.h"
#include "text/localisedtext.h"

#include <memory>

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The panel's buttons, by window, in the order of its glues.
struct SButton
{
  bool info;
  const char* name;
};
// A row's index is also its index in m_Glues: row 3, the ban button, goes with OnBanButton, the
// fourth glue. Reordering one list without the other connects buttons to the wrong methods.
constexpr SButton BUTTONS[] = {{false, "ListRegisteredUsersButton"},
                               {false, "ListChannelUsersButton"},
                               {false, "FindUserButton"},
                               {true, "BanUserButton"}};

// Null stands for type 1, whose text RefreshUserInfo writes as it is, without a lookup. Type 2
// gives "Administrator" and any other number, 0 included, "Normal".
const char* TypeText(int32_t type)
{
  if (type == 1)
    return nullptr;
  return type == 2 ? "Administrator" : "Normal";
}
} // namespace

CMetaserverAdmin::CMetaserverAdmin(CSession* session, CGui* gui, CChannelHandler* channels, const CString& user,
                                   const SPasswordDigest& password)
    : m_Session(session), m_Gui(gui), m_Channels(channels), m_User(user), m_Password(password),
      m_Glues{{{this, &CMetaserverAdmin::OnListRegisteredUsers},
               {this, &CMetaserverAdmin::OnListChannelUsers},
               {this, &CMetaserverAdmin::OnFindUser},
               {this, &CMetaserverAdmin::OnBanButton}}}
{
  if (m_Gui == nullptr)
    return;
  m_ActionWindow = m_Gui->CreateWindow(ACTION_WINDOW);
  m_InfoWindow = m_Gui->CreateWindow(INFO_WINDOW);
  for (size_t i = 0; i < std::size(BUTTONS); ++i)
    if (CFixedWindow* window = BUTTONS[i].info ? m_InfoWindow : m_ActionWindow)
      if (CButton* button = window->GetButton(BUTTONS[i].name))
        button->AddObserver(&m_Glues[i]);
  if (m_ActionWindow != nullptr)
  {
    m_UserList = m_ActionWindow->GetListbox("ChannelUserListing");
    m_ActionWindow->Hide();
  }
  if (m_UserList != nullptr)
  {
    m_UserList->SetSingleChoice(true);
    m_UserList->Hide();
  }
  if (m_InfoWindow != nullptr)
    m_InfoWindow->Hide();
  // Fills the labels from the default account, before any lookup was made.
  RefreshUserInfo();
}

CMetaserverAdmin::~CMetaserverAdmin()
{
  // The glues are members of this object, so the buttons have to let go of them before they are
  // destroyed. The GUI may have taken a window down earlier, hence the test before its buttons are
  // asked for.
  for (size_t i = 0; i < std::size(BUTTONS); ++i)
    if (CFixedWindow* window = BUTTONS[i].info ? m_InfoWindow : m_ActionWindow; IsLiveGuiObject(window))
      if (CButton* button = window->GetButton(BUTTONS[i].name))
        button->RemoveObserver(&m_Glues[i]);
  Dismiss(m_InfoWindow);
  Dismiss(m_ActionWindow);
}

void CMetaserverAdmin::Show()
{
  if (m_ActionWindow != nullptr)
    m_ActionWindow->Show();
  if (m_InfoWindow != nullptr)
    m_InfoWindow->Show();
  if (m_UserList != nullptr)
    m_UserList->Show();
}

void CMetaserverAdmin::Hide()
{
  if (m_ActionWindow != nullptr)
    m_ActionWindow->Hide();
  if (m_InfoWindow != nullptr)
    m_InfoWindow->Hide();
  if (m_UserList != nullptr)
    m_UserList->Hide();
}

void CMetaserverAdmin::OnListRegisteredUsers()
{
  if (m_UserList != nullptr)
    m_UserList->Show();
  // Only one of the two user lists is meant to show: this hides the chat view's,
  // OnListChannelUsers hides the panel's.
  if (m_Channels != nullptr)
    m_Channels->HideUserList();
  if (m_Session != nullptr)
    m_Session->PostCommand(std::make_unique<CRequestUserList>(CRequestUserList::KIND_USERS, m_User, m_Password));
}

void CMetaserverAdmin::OnListChannelUsers()
{
  if (m_UserList != nullptr)
    m_UserList->Hide();
  if (m_Channels != nullptr)
    m_Channels->ShowUserListOnly();
}

void CMetaserverAdmin::OnFindUser()
{
  CEditBox* box = m_ActionWindow != nullptr ? m_ActionWindow->GetEditBox("AdminFindUserEditBox") : nullptr;
  if (box == nullptr || box->GetText().IsEmpty() || m_Session == nullptr)
    return;
  // The answer comes later; until then m_Shown keeps the earlier account, and the ban button still
  // applies to that one.
  m_Session->PostCommand(std::make_unique<CFindUser>(box->GetText(), CFindUser::KIND_ACCOUNT, m_User, m_Password));
}

void CMetaserverAdmin::OnBanButton()
{
  // The flag sent is the state wanted: status 1 (banned) sends false and lifts the ban, any other
  // status sends true.
  if (m_Shown.name.IsEmpty() || m_Session == nullptr)
    return;
  // The server trusts only the account logged in over this connection, not the name the request carries.
  m_Session->PostCommand(std::make_unique<CBanUser>(m_Shown.name, m_Shown.status != 1, m_User, CString()));
}

void CMetaserverAdmin::OnFoundUser(const CMetaserverUserInfo& user)
{
  m_Shown = user;
  RefreshUserInfo();
}

void CMetaserverAdmin::RefreshUserInfo()
{
  if (m_InfoWindow == nullptr)
    return;
  const char* type = TypeText(m_Shown.type);
  const CString text = Localised("Name: ") + m_Shown.name + "\n" + Localised("Type: ") +
                       (type != nullptr ? Localised(type) : CString("Quillon")) + "\n" + Localised("Logged in: ") +
                       Localised(m_Shown.loggedIn ? "Yes" : "No") + "\n" + Localised("Status: ") +
                       Localised(m_Shown.status == 1 ? "Banned" : "Normal");
  if (CTextBox* box = m_InfoWindow->GetTextBox("UserInfoBox"))
    box->SetText(text);
  // The caption names what a press will do, by the same test on status as in OnBanButton; change
  // the two together.
  if (CButton* ban = m_InfoWindow->GetButton("BanUserButton"))
    ban->SetText(Localised(m_Shown.status == 1 ? "Unban" : "Ban"));
}
