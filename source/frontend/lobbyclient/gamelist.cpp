/*
 * Shows the games a player can join and passes his choice on to the lobby. A refresh empties the
 * list and posts a request; OnGameList then fills it with one row for each joinable game.
 * Selecting a row comes back through the list's observer and updates the info window. The join
 * button hands the selected row's game to the lobby interface, which does the actual joining.
 */
#include "frontend/lobbyclient/gamelist.h"

#include "frontend/guiobjects.h"
#include "frontend/lobbyclient/metaserverinterface.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/textbox.h"
#include "lobby/listrequest.h"
#include "net/session.h"
#include "text/localisedtext.h"

#include <memory>

namespace
{
const char* const ROW_BOX = "ChannelSelectionButton";
const char* const ROW_TEXT = "button_text";
} // namespace

CGameSelectionOption::CGameSelectionOption(CGui* gui, const CMetaserverGame& game)
    : CStandardlistboxItem(gui, 0, TEMPLATE), m_Game(game),
      m_BoxObserver(this, nullptr, &CGameSelectionOption::OnChecked, nullptr, nullptr, nullptr, nullptr)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  // A game without a name still needs something to click on, so it appears as "...".
  const CString name = game.GetName().IsEmpty() ? CString("...") : game.GetName();
  if (auto* box = dynamic_cast<CCheckBox*>(window->GetCheckBox(ROW_BOX)))
  {
    box->SetText(name);
    box->AddObserver(&m_BoxObserver);
  }
  if (CTextBox* text = window->GetTextBox(ROW_TEXT))
    text->SetText(name);
}

CGameSelectionOption::~CGameSelectionOption()
{
  CFixedWindow* window = GetWindow();
  // The GUI may have taken the window first, in which case there is no box left to detach from.
  if (!IsLiveGuiObject(window))
    return;
  if (auto* box = dynamic_cast<CCheckBox*>(window->GetCheckBox(ROW_BOX)))
    box->RemoveObserver(&m_BoxObserver);
}

void CGameSelectionOption::SetSelected(bool selected)
{
  CStandardlistboxItem::SetSelected(selected);
  // Only deselection touches the box. Clearing it keeps one box checked at a time when the choice
  // moves to another row.
  if (selected || GetWindow() == nullptr)
    return;
  if (auto* box = dynamic_cast<CCheckBox*>(GetWindow()->GetCheckBox(ROW_BOX)))
    box->ClearSilently();
}

void CGameSelectionOption::OnChecked()
{
  // Keeps a check on an already selected row from selecting it again.
  if (!IsSelected())
    Select();
}

CGameList::CGameList(CMetaserverInterface* lobby, CSession* session, CGui* gui, const CString& user,
                     const SPasswordDigest& password, bool offline)
    : m_Lobby(lobby), m_Session(session), m_Gui(gui), m_User(user), m_Password(password), m_Offline(offline),
      m_Glues{{{this, &CGameList::OnRefreshButton}, {this, &CGameList::OnJoinButton}}}
{
  if (m_Gui == nullptr)
    return;
  m_ListWindow = m_Gui->CreateWindow(LIST_WINDOW);
  if (m_ListWindow != nullptr)
  {
    // The destructor relies on the same order: glue 0 for refresh, glue 1 for join.
    if (CButton* refresh = m_ListWindow->GetButton("RefreshButton"))
      refresh->AddObserver(&m_Glues[0]);
    if (CButton* join = m_ListWindow->GetButton("JoinButton"))
      join->AddObserver(&m_Glues[1]);
    m_List = m_ListWindow->GetListbox("ChannelListing");
    m_ListWindow->Hide();
  }
  if (m_List != nullptr)
  {
    // The object observes the list itself, which is how OnSelectionChanged is reached.
    m_List->AddObserver(this);
    m_List->SetSingleChoice(true);
    m_List->Hide();
  }
  m_InfoWindow = m_Gui->CreateWindow(INFO_WINDOW);
  if (m_InfoWindow != nullptr)
    m_InfoWindow->Hide();
  // Fills the info text with an empty creator and date, so the window has its proper wording
  // before a game is selected.
  SetInfo(CString(), CString());
}

CGameList::~CGameList()
{
  if (IsLiveGuiObject(m_List))
  {
    // Observing stops before the rows are deleted, so that clearing the list cannot call back into
    // an object being destroyed.
    m_List->RemoveObserver(this);
    ClearList();
  }
  Dismiss(m_InfoWindow);
  if (IsLiveGuiObject(m_ListWindow))
  {
    if (CButton* refresh = m_ListWindow->GetButton("RefreshButton"))
      refresh->RemoveObserver(&m_Glues[0]);
    if (CButton* join = m_ListWindow->GetButton("JoinButton"))
      join->RemoveObserver(&m_Glues[1]);
  }
  Dismiss(m_ListWindow);
}

void CGameList::Show()
{
  if (m_ListWindow != nullptr)
    m_ListWindow->Show();
  if (m_List != nullptr)
    m_List->Show();
  if (m_InfoWindow != nullptr)
    m_InfoWindow->Show();
}

void CGameList::Hide()
{
  if (m_InfoWindow != nullptr)
    m_InfoWindow->Hide();
  if (m_ListWindow != nullptr)
    m_ListWindow->Hide();
  if (m_List != nullptr)
    m_List->Hide();
}

void CGameList::ClearList()
{
  if (m_List != nullptr)
    m_List->DeleteAllItems();
}

// Rebuilds the list from the server's answer. Only games with one of the two statuses tested below
// get a row: of three games, one new, one a saved lobby and one with another status, two are
// listed. Null entries are skipped, and the layout is done once at the end.
void CGameList::OnGameList(const CLobbyGameList& games)
{
  if (m_List == nullptr)
    return;
  ClearList();
  for (const CMetaserverGame* game : games)
    if (game != nullptr &&
        (game->GetStatus() == CMetaserverGame::STATUS_NEW || game->GetStatus() == CMetaserverGame::STATUS_PUBL_SAVED_LOBBY))
      m_List->AddItem(std::make_unique<CGameSelectionOption>(m_Gui, *game), false);
  m_List->Relayout();
}

// Null when nothing is selected. The result belongs to the selected row, so it must be used before
// ClearList deletes the rows, and not be kept.
const CMetaserverGame* CGameList::SelectedGame()
{
  if (m_List == nullptr)
    return nullptr;
  const CList<CStandardlistboxItem*>& selected = m_List->GetSelectedOptions();
  if (selected.GetSize() == 0)
    return nullptr;
  const auto* row = dynamic_cast<const CGameSelectionOption*>(*selected.begin());
  return row != nullptr ? &row->GetGame() : nullptr;
}

void CGameList::SetInfo(const CString& creator, const CString& date)
{
  CTextBox* box = m_InfoWindow != nullptr ? m_InfoWindow->GetTextBox("GameInfoBox") : nullptr;
  if (box == nullptr)
    return;
  LocalisedText text = GetText(TEXT_TAG, "METASERVER_GAME_INFO");
  text.SetArgument("CREATOR", creator);
  text.SetArgument("DATE", date);
  box->SetText(text.ToString(GetDisplayGrammar()));
}

void CGameList::OnSelectionChanged()
{
  // When the selection becomes empty, the info box keeps the text of the last game chosen.
  if (const CMetaserverGame* game = SelectedGame())
    SetInfo(game->GetCreator(), FormatLobbyDateTime(game->GetDateTime()));
}

void CGameList::OnRefreshButton()
{
  // The list is emptied even offline, where no request follows.
  ClearList();
  if (m_Offline || m_Session == nullptr)
    return;
  m_Session->PostCommand(std::make_unique<CRequestUserList>(CRequestUserList::KIND_GAMES, m_User, m_Password));
}

void CGameList::OnJoinButton()
{
  if (m_Lobby == nullptr)
    return;
  if (m_Offline)
  {
    // Offline the lobby is called with null in place of a game, whatever is selected, so
    // OnJoinGame has to accept null.
    m_Lobby->OnJoinGame(nullptr);
    return;
  }
  // Online, a click without a selection does nothing.
  if (const CMetaserverGame* game = SelectedGame())
    m_Lobby->OnJoinGame(game);
}
