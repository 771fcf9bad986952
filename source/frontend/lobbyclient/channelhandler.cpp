/*
 * Runs the lobby's chat: requests go out as session commands, and the replies come back through
 * the handler callbacks, which rebuild the lists and add chat lines. The channel handler owns the
 * chat handler and creates it even without a GUI, so it uses it without a null test. A join
 * changes nothing by itself; the user list that answers it opens the chat for sending and sets the
 * current channel. Lists are shown only while the lobby is the current view and the handler's own
 * visible flag is set. Observers are removed and rows deleted before the windows go.
 */
#include "frontend/lobbyclient/channelhandler.h"

#include "frontend/frontend.h"
#include "frontend/guiobjects.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/chatmessage.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/textbox.h"
#include "gui/textbuffer.h"
#include "lobby/channelcommands.h"
#include "lobby/listrequest.h"
#include "lobby/metaserverchannel.h"
#include "net/session.h"
#include "graphics/torgraphics.h"
#include "text/localisedtext.h"

namespace
{
const char* const ROW_TEXT = "button_text";
const char* const CHAT_TEXT = "ChatMemberText";
const CString WHITE_PREFIX("\xA7" "W");
const CString YELLOW_PREFIX("\xA7" "Y");


void SetBoxText(CFixedWindow* window, const char* name, const CString& text)
{
  if (window != nullptr)
    if (CTextBox* box = window->GetTextBox(name))
      box->SetText(text);
}

// Takes ownership of the row back from the list, so the row object itself dies at the end of the
// inner block, after its window has been taken down.
void DeleteRow(CGuiListbox* list, CStandardlistboxItem* row)
{
  if (std::unique_ptr<CStandardlistboxItem> gone = list->RemoveItem(row, true))
  {
    gone->Hide();
    gone->DestroyWindow();
  }
}

bool LobbyIsCurrent(const CFrontEnd* frontEnd)
{
  return frontEnd != nullptr && frontEnd->GetCurrentView() == CFrontEnd::VIEW_LOBBY_CLIENT;
}

// Without an argument name the text is used as it stands; otherwise the value replaces that one
// placeholder.
CString Localised(const char* key, const char* argument = nullptr, const CString& value = CString())
{
  LocalisedText text = GetText(TEXT_TAG, key);
  if (argument != nullptr)
    text.SetArgument(argument, value);
  return text.ToString(GetDisplayGrammar());
}

// An empty string is blank too, since nothing is found in it.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\n") == std::string::npos; }
} // namespace

CChannelSelectionOption::CChannelSelectionOption(CGui* gui, const CMetaserverChannel* channel)
    : CStandardlistboxItem(gui, 0, TEMPLATE), m_Name(channel != nullptr ? channel->GetName() : CString("TestChannel")),
      m_BoxObserver(this, nullptr, &CChannelSelectionOption::OnChecked, nullptr, nullptr, nullptr, nullptr)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  if (auto* box = dynamic_cast<CCheckBox*>(window->GetCheckBox("ChannelSelectionButton")))
  {
    box->SetText(m_Name);
    box->AddObserver(&m_BoxObserver);
  }
  // Without a channel the two controls differ: the check box reads "TestChannel" and this text box
  // "...".
  SetBoxText(window, ROW_TEXT, channel != nullptr ? m_Name : CString("..."));
}

CChannelSelectionOption::~CChannelSelectionOption()
{
  CFixedWindow* window = GetWindow();
  // At the application's end the GUI may have destroyed the window already; looking up the box
  // through it would then use a dead pointer.
  if (!IsLiveGuiObject(window))
    return;
  if (auto* box = dynamic_cast<CCheckBox*>(window->GetCheckBox("ChannelSelectionButton")))
    box->RemoveObserver(&m_BoxObserver);
}

// The selection itself is kept by the base class; the box is only its visible mark and has to
// follow when another row is chosen.
void CChannelSelectionOption::SetSelected(bool selected)
{
  if (!selected && GetWindow() != nullptr)
    if (auto* box = dynamic_cast<CCheckBox*>(GetWindow()->GetCheckBox("ChannelSelectionButton")))
      box->ClearSilently();
  CStandardlistboxItem::SetSelected(selected);
}

void CChannelSelectionOption::OnChecked()
{
  // A row that is already selected is not selected a second time.
  if (!IsSelected())
    Select();
}

CUserSelectionOption::CUserSelectionOption(CGui* gui, const CString& name)
    : CStandardlistboxItem(gui, 0, TEMPLATE), m_Name(name), m_ButtonObserver(this, &CUserSelectionOption::OnClicked)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  if (CButton* button = window->GetButton("ChannelUserSelectionButton"))
  {
    button->SetText(name);
    button->AddObserver(&m_ButtonObserver);
  }
  SetBoxText(window, ROW_TEXT, name);
}

CUserSelectionOption::~CUserSelectionOption()
{
  CFixedWindow* window = GetWindow();
  if (!IsLiveGuiObject(window))
    return;
  // The observer is a member of this row, so the button must forget it before the row is gone.
  if (CButton* button = window->GetButton("ChannelUserSelectionButton"))
    button->RemoveObserver(&m_ButtonObserver);
}

void CUserSelectionOption::OnClicked()
{
  if (!IsSelected())
    Select();
}

// Without a GUI or a window the object still works as an empty shell: window and list stay null,
// and the other methods test for that. The send button and the entry's text buffer both lead to
// OnSend.
CChatMessagehandler::CChatMessagehandler(CSession* session, CGui* gui, CFrontEnd* frontEnd, const CLobbyAccount& user)
    : m_FrontEnd(frontEnd), m_EditObserver(this, nullptr, nullptr, &CChatMessagehandler::OnSend),
      m_SendObserver(this, &CChatMessagehandler::OnSend), m_Session(session), m_User(user), m_Gui(gui)
{
  if (m_Gui == nullptr)
    return;
  m_Window = m_Gui->CreateWindow(WINDOW);
  if (m_Window == nullptr)
    return;
  m_Window->Hide();
  if (CButton* send = m_Window->GetButton("ChatSendButton"))
    send->AddObserver(&m_SendObserver);
  if (CEditBox* entry = m_Window->GetEditBox("ChatWindowEditBox"))
    entry->GetBuffer().AddObserver(&m_EditObserver);
  m_List = m_Window->GetListbox("MetaChat");
}

CChatMessagehandler::~CChatMessagehandler()
{
  if (IsLiveGuiObject(m_Window))
  {
    // The rows go while their list still exists; the window is dismissed last.
    if (IsLiveGuiObject(m_List))
      m_List->DeleteAllItems();
    if (CButton* send = m_Window->GetButton("ChatSendButton"))
      send->RemoveObserver(&m_SendObserver);
    if (CEditBox* entry = m_Window->GetEditBox("ChatWindowEditBox"))
      entry->GetBuffer().RemoveObserver(&m_EditObserver);
  }
  Dismiss(m_Window);
}

void CChatMessagehandler::Show()
{
  // The flag is set even without a window, because the rule for showing the list reads it.
  m_Visible = true;
  if (m_Window == nullptr)
    return;
  m_Window->Show();
  if (CEditBox* entry = m_Window->GetEditBox("ChatWindowEditBox"); entry != nullptr && m_Gui != nullptr)
    m_Gui->SetFocus(entry);
}

void CChatMessagehandler::Hide()
{
  m_Visible = false;
  if (m_Window != nullptr)
    m_Window->Hide();
}

void CChatMessagehandler::AppendRow(const CString& text)
{
  if (m_List == nullptr)
    return;
  auto row = std::make_unique<CStandardlistboxItem>(m_Gui, 0, ROW_TEMPLATE);
  SetBoxText(row->GetWindow(), CHAT_TEXT, text);
  m_List->AddItem(std::move(row), true);
}

void CChatMessagehandler::Trim()
{
  // Rows are taken from the front until the limit holds: with 503 rows, three go and 500 stay. The
  // limit counts rows, not messages, so a wrapped message uses up several.
  while (m_List != nullptr && m_List->GetItemCount() > MAX_ROWS)
    DeleteRow(m_List, m_List->GetItem(0));
}

void CChatMessagehandler::ShowListByLobbyRule()
{
  if (m_List == nullptr)
    return;
  // Both conditions are needed: a line may arrive while another view is open, and the list must
  // not appear over it.
  if (LobbyIsCurrent(m_FrontEnd) && m_Visible)
    m_List->Show();
  else
    m_List->Hide();
}

void CChatMessagehandler::AddLine(const CString& text)
{
  AppendRow(text);
  Trim();
  ShowListByLobbyRule();
}

void CChatMessagehandler::SetChannelTitle(const CString& name) { SetBoxText(m_Window, "MetaChatWindowTextBox", name); }

// Sends the entry's text or, before a channel's user list has arrived, answers with a local line.
// That holds for commands too, and in either case the entry is emptied afterwards. Blank input
// returns early and stays in the entry.
void CChatMessagehandler::OnSend()
{
  CEditBox* entry = m_Window != nullptr ? m_Window->GetEditBox("ChatWindowEditBox") : nullptr;
  if (entry == nullptr)
    return;
  std::string typed = entry->GetText().GetStdString();
  if (IsBlank(typed))
    return;
  // The cut comes before the colour prefix is added, so a full line of 2000 characters goes out
  // with the two prefix characters on top. Only a slash in the very first place makes a command:
  // "/x" is sent unchanged, while " /x" is sent as a white line.
  if (typed.size() > static_cast<size_t>(MAX_CHARACTERS))
    typed.resize(static_cast<size_t>(MAX_CHARACTERS));
  // A command to the server goes as typed; a line is shown in white.
  const CString text = typed[0] == '/' ? CString(typed.c_str()) : WHITE_PREFIX + CString(typed.c_str());
  if (m_InChannel && m_Session != nullptr)
    m_Session->PostCommand(std::make_unique<CChannelMessage>(text, m_User.GetId(), m_User.GetName(),
                                                             SPasswordDigest{m_User.GetPasswordDigest()}));
  else
    AddLine(Localised("You are not in a channel."));
  entry->Clear(CString());
  entry->UpdateDisplay();
}

// Lays the text out in a scratch buffer with the row's font and width, then adds one list row for
// each resulting line. A notice keeps its own colours; a user's text starts in yellow.
void CChatMessagehandler::OnChatMessage(const CChatMessage& message, bool notice)
{
  if (m_List == nullptr)
    return;
  std::string text = message.GetDisplayText().GetStdString();
  // The limit the sender's entry has is not the server's: a longer text is cut before it is laid out.
  if (text.size() > static_cast<size_t>(MAX_CHARACTERS))
    text.resize(static_cast<size_t>(MAX_CHARACTERS));
  const CString shown = notice ? CString(text.c_str()) : YELLOW_PREFIX + CString(text.c_str());
  std::vector<CString> lines;
  {
    // A throwaway row supplies the real font and width of the chat text box, so the wrapping
    // follows the template instead of fixed numbers.
    CStandardlistboxItem probe(m_Gui, 0, ROW_TEMPLATE);
    const CTextBox* box = probe.GetWindow() != nullptr ? probe.GetWindow()->GetTextBox(CHAT_TEXT) : nullptr;
    CTorGraphics* graphics = m_FrontEnd != nullptr ? m_FrontEnd->GetGraphics() : nullptr;
    if (box != nullptr)
    {
      CTextBuffer buffer(graphics != nullptr ? graphics->FindFont(box->GetFontName()) : nullptr);
      // Wrapping is set ten units narrower than the box, so a box 300 wide breaks its lines at
      // 290.
      buffer.SetMaxLength(box->GetMaxWidth() - 10, MAX_CHARACTERS);
      buffer.SetMaxCharacters(MAX_CHARACTERS);
      buffer.InsertText(shown);
      lines = buffer.GetText().Split('\n');
    }
    // The probe never joins a list, so its window has to be taken down here.
    probe.DestroyWindow();
  }
  // Without a text box to measure, the text is split at its own line breaks only.
  if (lines.empty())
    lines = shown.Split('\n');
  // Each row is a text of its own, so a continuation gets its own colour prefix: a user's message
  // wrapped into three lines makes one row starting in yellow and two starting in white.
  for (size_t i = 0; i < lines.size(); ++i)
    AppendRow(i == 0 ? lines[i] : WHITE_PREFIX + lines[i]);
  Trim();
  // Unlike the rule used for local lines, this only ever shows the list and never hides it.
  if (LobbyIsCurrent(m_FrontEnd) && m_Visible)
    m_List->Show();
}

CChannelHandler::CChannelHandler(CSession* session, CGui* gui, CFrontEnd* frontEnd, const CLobbyAccount& user,
                                 bool offline)
    : m_Session(session), m_Gui(gui), m_User(user),
      m_Glues{{{this, &CChannelHandler::RequestChannelList}, {this, &CChannelHandler::OnJoinButton}}},
      m_Offline(offline), m_FrontEnd(frontEnd)
{
  if (m_Gui != nullptr)
    m_Window = m_Gui->CreateWindow(WINDOW);
  if (m_Window != nullptr)
  {
    m_Window->Hide();
    // Glue 0 belongs to the refresh button and glue 1 to the join button; the destructor removes
    // them by the same indices.
    if (CButton* refresh = m_Window->GetButton("RefreshButton"))
      refresh->AddObserver(&m_Glues[0]);
    if (CButton* join = m_Window->GetButton("JoinButton"))
      join->AddObserver(&m_Glues[1]);
    m_ChannelList = m_Window->GetListbox("ChannelListing");
    m_UserList = m_Window->GetListbox("ChannelUserListing");
  }
  if (m_ChannelList != nullptr)
  {
    // One selected row at most, which is why the join button can simply take the first.
    m_ChannelList->SetSingleChoice(true);
    m_ChannelList->Hide();
  }
  m_Chat = std::make_unique<CChatMessagehandler>(session, gui, frontEnd, user);
  m_Chat->Hide();
}

CChannelHandler::~CChannelHandler()
{
  // The chat goes first and dismisses its own window, while this handler is still whole.
  m_Chat.reset();
  if (IsLiveGuiObject(m_Window))
  {
    if (IsLiveGuiObject(m_ChannelList))
      m_ChannelList->DeleteAllItems();
    if (IsLiveGuiObject(m_UserList))
      m_UserList->DeleteAllItems();
    if (CButton* refresh = m_Window->GetButton("RefreshButton"))
      refresh->RemoveObserver(&m_Glues[0]);
    if (CButton* join = m_Window->GetButton("JoinButton"))
      join->RemoveObserver(&m_Glues[1]);
  }
  Dismiss(m_Window);
}

bool CChannelHandler::Shown() const { return LobbyIsCurrent(m_FrontEnd) && m_Visible; }

void CChannelHandler::ShowByLobbyRule(CGuiListbox* list)
{
  if (list == nullptr)
    return;
  if (Shown())
    list->Show();
  else
    list->Hide();
}

// Only posts the request, with this handler's id in the reference. The current channel stays as it
// was until OnChannelUsers reports the new one.
void CChannelHandler::PostJoin(const CString& channel)
{
  if (m_Session == nullptr)
    return;
  m_Session->PostCommand(std::make_unique<CJoinChannel>(channel, m_User.GetId(), CHandlerReference{0, GetId(), {}},
                                                        m_User.GetName(), SPasswordDigest{m_User.GetPasswordDigest()}));
}

void CChannelHandler::Show()
{
  // Outside the lobby view nothing changes, not even the visible flag.
  if (!LobbyIsCurrent(m_FrontEnd))
    return;
  m_Visible = true;
  SetBoxText(m_Chat->GetWindow(), "ChatListTextBox", Localised("Channel Users"));
  if (m_ChannelList != nullptr)
    m_ChannelList->Show();
  m_Chat->Show();
  if (m_Window != nullptr)
    m_Window->Show();
  if (m_UserList != nullptr)
    m_UserList->Show();
  // Offline there is no server to fill the lists, so test users stand in and no join is sent; the
  // request below then only empties the channel list.
  if (m_Offline)
  {
    if (m_UserList != nullptr)
    {
      for (int32_t i = 0; i < OFFLINE_USERS; ++i)
        m_UserList->AddItem(std::make_unique<CUserSelectionOption>(m_Gui, CString("TestUser")), true);
      m_UserList->Show();
    }
    RequestChannelList();
    return;
  }
  // Back in the lobby the player is back in the default channel, whichever was joined before.
  PostJoin(DEFAULT_CHANNEL);
  RequestChannelList();
}

// Hides the view without leaving the channel: no command is posted, and the current channel's name
// is kept. With the flag cleared, a channel list that arrives later is filled but stays hidden.
void CChannelHandler::Hide()
{
  if (m_ChannelList != nullptr)
    m_ChannelList->Hide();
  m_Visible = false;
  m_Chat->Hide();
  HideUserList();
  if (m_Window != nullptr)
    m_Window->Hide();
}

// The visible flag, the chat and the user list are left alone, so this is not the same as Hide.
void CChannelHandler::HideChannelList()
{
  if (m_ChannelList != nullptr)
    m_ChannelList->Hide();
  if (m_Window != nullptr)
    m_Window->Hide();
}

void CChannelHandler::ShowUserListOnly()
{
  if (m_UserList != nullptr)
    m_UserList->Show();
  if (m_ChannelList != nullptr)
    m_ChannelList->Hide();
}

void CChannelHandler::HideUserList()
{
  if (m_UserList != nullptr)
    m_UserList->Hide();
}

void CChannelHandler::RequestChannelList()
{
  // The old rows go at once, offline as well; new ones come with OnChannelList.
  if (m_ChannelList != nullptr)
    m_ChannelList->DeleteAllItems();
  if (m_Offline || m_Session == nullptr)
    return;
  m_Session->PostCommand(std::make_unique<CRequestUserList>(CRequestUserList::KIND_CHANNELS, m_User.GetName(),
                                                            SPasswordDigest{m_User.GetPasswordDigest()}));
}

void CChannelHandler::OnJoinButton()
{
  if (m_ChannelList == nullptr || m_Offline)
    return;
  const CList<CStandardlistboxItem*>& selected = m_ChannelList->GetSelectedOptions();
  if (selected.GetSize() == 0)
    return;
  if (const auto* row = dynamic_cast<const CChannelSelectionOption*>(*selected.begin()))
    PostJoin(row->GetChannelName());
}

// Replaces the whole list, so an earlier selection is lost. Null entries are skipped.
void CChannelHandler::OnChannelList(const std::vector<std::shared_ptr<CMetaserverChannel>>& channels)
{
  if (m_ChannelList == nullptr)
    return;
  m_ChannelList->DeleteAllItems();
  for (const std::shared_ptr<CMetaserverChannel>& channel : channels)
    if (channel != nullptr)
      m_ChannelList->AddItem(std::make_unique<CChannelSelectionOption>(m_Gui, channel.get()), false);
  // The rows were added without a layout, which is done once here for all of them.
  m_ChannelList->Relayout();
  ShowByLobbyRule(m_ChannelList);
}

void CChannelHandler::OnChannelUsers(const std::vector<CString>& users, const CString& channel)
{
  // Set before the early return: even a user list that comes while the view is hidden, or an empty
  // one, proves the join, and typed lines may go out from then on.
  m_Chat->SetInChannel();
  if (users.empty() || !Shown())
    return;
  m_Chat->Show();
  if (m_UserList != nullptr)
    m_UserList->Show();
  // Only a change of channel is announced. If "A" is current and a list for "A" arrives, just the
  // rows are rebuilt; a list for "B" also adds the joined line and a new title. A list dropped
  // above leaves the name unchanged, so the next one shown still announces the channel.
  if (channel != m_CurrentChannel)
  {
    m_CurrentChannel = channel;
    m_Chat->AddLine(Localised("JOINED_CHANNEL", "CHAN", channel));
    m_Chat->SetChannelTitle(channel);
  }
  if (m_UserList == nullptr)
    return;
  m_UserList->DeleteAllItems();
  for (const CString& user : users)
    m_UserList->AddItem(std::make_unique<CUserSelectionOption>(m_Gui, user), true);
  ShowByLobbyRule(m_UserList);
}

// Applies a single arrival or departure without asking for the whole list again. The player's own
// name is skipped, as his joining is announced by OnChannelUsers.
void CChannelHandler::OnChatUsersChange(const CString& user, const CString&, bool joined)
{
  if (user == m_User.GetName() || m_UserList == nullptr)
    return;
  if (joined)
  {
    m_UserList->AddItem(std::make_unique<CUserSelectionOption>(m_Gui, user), true);
    m_Chat->AddLine(Localised("USER_JOINED_CHANNEL", "NAME", user));
    if (Shown())
      m_UserList->Show();
    return;
  }
  for (int32_t i = 0; i < m_UserList->GetItemCount(); ++i)
    if (const auto* row = dynamic_cast<const CUserSelectionOption*>(m_UserList->GetItem(i));
        row != nullptr && row->GetUserName() == user)
    {
      DeleteRow(m_UserList, m_UserList->GetItem(i));
      m_Chat->AddLine(Localised("USER_LEFT_CHANNEL", "NAME", user));
      // The loop must end here, since the removal has shifted the rows behind this index. The
      // leaving line is added only when a row was found.
      return;
    }
}
