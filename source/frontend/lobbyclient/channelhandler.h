// The lobby's chat view. CChannelHandler: the window of the server's chat channels and the current channel's users,
// which joins channels. CChatMessagehandler: the chat window, where the channel's lines appear and the player types.
// CChannelSelectionOption and CUserSelectionOption: their rows.
#pragma once

#include "core/string.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "lobby/chatreplies.h"
#include "lobby/metaservercommand.h"
#include "lobby/metaserveruser.h"

#include <array>
#include <memory>
#include <vector>

class CFrontEnd;
class CGui;
class CMetaserverChannel;
class CSession;

class CChannelSelectionOption : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "ChannelSelectionItem";

  // Without a channel the row shows "TestChannel".
  CChannelSelectionOption(CGui* gui, const CMetaserverChannel* channel);
  ~CChannelSelectionOption() override;
  // Deselected, the box is unchecked too.
  void SetSelected(bool selected) override;
  const CString& GetChannelName() const { return m_Name; }

private:
  void OnChecked();

  CString m_Name;
  CCheckBoxObserverGlue<CChannelSelectionOption> m_BoxObserver;
};

class CUserSelectionOption : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "ChannelUserSelectionItem";

  CUserSelectionOption(CGui* gui, const CString& name);
  ~CUserSelectionOption() override;
  const CString& GetUserName() const { return m_Name; }

private:
  void OnClicked();

  CString m_Name;
  CButtonObserverGlue<CUserSelectionOption> m_ButtonObserver;
};

class CChatMessagehandler : public CMessageHandlerInterface
{
public:
  static constexpr const char* WINDOW = "MetaserverChatWindow";
  static constexpr const char* ROW_TEMPLATE = "chat_message";
  static constexpr int32_t MAX_ROWS = 500;
  static constexpr int32_t MAX_CHARACTERS = 2000;

  // The session is not owned; the window starts hidden.
  CChatMessagehandler(CSession* session, CGui* gui, CFrontEnd* frontEnd, const CLobbyAccount& user);
  ~CChatMessagehandler() override;

  void Show();
  void Hide();
  void AddLine(const CString& text);
  void SetChannelTitle(const CString& name);
  // The typed line to the channel; before the first channel is joined it is answered here.
  void OnSend();
  // Another user's text is cut to the limit, wrapped to the row's width and shown only as text.
  void OnChatMessage(const CChatMessage& message, bool notice) override;

  void SetInChannel() { m_InChannel = true; }
  bool IsVisible() const { return m_Visible; }
  CFixedWindow* GetWindow() const { return m_Window; }
  CGuiListbox* GetList() const { return m_List; }

private:
  void AppendRow(const CString& text);
  void Trim();
  void ShowListByLobbyRule();

  bool m_Visible = false;
  CFrontEnd* m_FrontEnd;
  CFixedWindow* m_Window = nullptr;
  CGuiListbox* m_List = nullptr;
  CTextBufferObserverGlue<CChatMessagehandler> m_EditObserver;
  CButtonObserverGlue<CChatMessagehandler> m_SendObserver;
  CSession* m_Session;
  CLobbyAccount m_User;
  CGui* m_Gui;
  bool m_InChannel = false;
};

class CChannelHandler : public TChannelHandlerInterface
{
public:
  static constexpr const char* WINDOW = "ChannelListActionWindow";
  static constexpr const char* DEFAULT_CHANNEL = "GENERAL";
  static constexpr int32_t OFFLINE_USERS = 15;

  // The user's name, password digest and number go with every request.
  CChannelHandler(CSession* session, CGui* gui, CFrontEnd* frontEnd, const CLobbyAccount& user, bool offline);
  ~CChannelHandler() override;

  // Only while the lobby is the current view; online it joins the default channel again.
  void Show();
  void Hide();
  void HideChannelList();
  void ShowUserListOnly();
  void HideUserList();
  // Empties the channel list and asks the server for it.
  void RequestChannelList();
  // Joins the selected channel; the server's user list then makes it current.
  void OnJoinButton();

  void OnChannelList(const std::vector<std::shared_ptr<CMetaserverChannel>>& channels) override;
  void OnChannelUsers(const std::vector<CString>& users, const CString& channel) override;
  void OnChatUsersChange(const CString& user, const CString& channel, bool joined) override;

  CFixedWindow* GetWindow() const { return m_Window; }
  CGuiListbox* GetChannelList() const { return m_ChannelList; }
  CGuiListbox* GetUserList() const { return m_UserList; }
  CChatMessagehandler* GetChat() const { return m_Chat.get(); }
  const CString& GetCurrentChannel() const { return m_CurrentChannel; }

private:
  bool Shown() const;
  void ShowByLobbyRule(CGuiListbox* list);
  void PostJoin(const CString& channel);

  CGuiListbox* m_ChannelList = nullptr;
  CGuiListbox* m_UserList = nullptr;
  CSession* m_Session;
  CGui* m_Gui;
  CLobbyAccount m_User;
  CFixedWindow* m_Window = nullptr;
  std::unique_ptr<CChatMessagehandler> m_Chat;
  std::array<CButtonObserverGlue<CChannelHandler>, 2> m_Glues;
  CString m_CurrentChannel;
  bool m_Offline;
  CFrontEnd* m_FrontEnd;
  bool m_Visible = false;
};
