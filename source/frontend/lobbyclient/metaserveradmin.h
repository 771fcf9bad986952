// CMetaserverAdmin: the lobby's administration panel for its staff: an account found by name with its type,
// logged-in state and status, the ban or unban of that account, the registered users asked for, and the chat view
// switched to the channel's users.
#pragma once

#include "core/string.h"
#include "gui/observers.h"
#include "lobby/metaservercommand.h"
#include "lobby/userlists.h"

#include <array>

class CChannelHandler;
class CFixedWindow;
class CGui;
class CGuiListbox;
class CSession;

class CMetaserverAdmin : public TAdminHandlerInterface
{
public:
  static constexpr const char* ACTION_WINDOW = "AdminActionwindow";
  static constexpr const char* INFO_WINDOW = "AdminInfowindow";

  // Nothing is owned; the windows start hidden and no account is shown.
  CMetaserverAdmin(CSession* session, CGui* gui, CChannelHandler* channels, const CString& user,
                   const SPasswordDigest& password);
  ~CMetaserverAdmin() override;

  void Show();
  void Hide();
  // The panel's list is shown, the chat view's user list hidden, and the registered users asked for.
  void OnListRegisteredUsers();
  // The chat view's user list instead of the panel's.
  void OnListChannelUsers();
  // The name as typed is looked up; nothing for an empty box.
  void OnFindUser();
  // The account shown is banned, or its ban lifted when it is banned; nothing before an account was found.
  void OnBanButton();
  // The list of registered users is not shown: the panel's list stays empty.
  void OnUserList(const CLobbyUserList&) override {}
  void OnFoundUser(const CMetaserverUserInfo& user) override;

  const CMetaserverUserInfo& GetShownUser() const { return m_Shown; }
  CFixedWindow* GetActionWindow() const { return m_ActionWindow; }
  CFixedWindow* GetInfoWindow() const { return m_InfoWindow; }
  CGuiListbox* GetUserList() const { return m_UserList; }

private:
  // The account's name and the texts of its type, logged-in state and status under their labels, and the ban
  // button's text.
  void RefreshUserInfo();

  CSession* m_Session;
  CGui* m_Gui;
  CChannelHandler* m_Channels;
  CString m_User;
  SPasswordDigest m_Password;
  CFixedWindow* m_ActionWindow = nullptr;
  CFixedWindow* m_InfoWindow = nullptr;
  CGuiListbox* m_UserList = nullptr;
  CMetaserverUserInfo m_Shown;
  std::array<CButtonObserverGlue<CMetaserverAdmin>, 4> m_Glues;
};
