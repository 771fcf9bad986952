// CGameList: the lobby's list of the games the lobby server offers for joining, with a refresh and a join button,
// and the creator and date of the selected game in a window beside it. CGameSelectionOption: one game's row.
#pragma once

#include "core/string.h"
#include "gui/choice.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "lobby/gamelistreply.h"
#include "lobby/metaservercommand.h"
#include "lobby/metaservergame.h"

#include <array>

class CGui;
class CMetaserverInterface;
class CSession;

class CGameSelectionOption : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "ChannelSelectionItem";

  // Shows the game's name, or "..." for a game without one; keeps a copy of the game.
  CGameSelectionOption(CGui* gui, const CMetaserverGame& game);
  ~CGameSelectionOption() override;
  // Deselected, the box is unchecked too.
  void SetSelected(bool selected) override;

  const CMetaserverGame& GetGame() const { return m_Game; }

private:
  void OnChecked();

  CMetaserverGame m_Game;
  CCheckBoxObserverGlue<CGameSelectionOption> m_BoxObserver;
};

class CGameList : public CGameHandlerInterface, public CChoiceObserver<CStandardlistboxItem>
{
public:
  static constexpr const char* LIST_WINDOW = "GameListActionWindow";
  static constexpr const char* INFO_WINDOW = "GamesInfowindow";

  // Neither the lobby window nor the session is owned; the list is empty and hidden.
  CGameList(CMetaserverInterface* lobby, CSession* session, CGui* gui, const CString& user,
            const SPasswordDigest& password, bool offline);
  ~CGameList() override;

  void Show();
  void Hide();
  // The games whose status lets them be joined, in the server's order, in place of the old rows.
  void OnGameList(const CLobbyGameList& games) override;
  void OnChoiceChanged(TChoice<CStandardlistboxItem>*) override { OnSelectionChanged(); }
  // The selected game's creator and date; with nothing selected the text stays.
  void OnSelectionChanged();
  // Empties the list and asks the server for the games.
  void OnRefreshButton();
  // The selected game to the lobby window, which joins it; nothing without a selection.
  void OnJoinButton();

  CFixedWindow* GetListWindow() const { return m_ListWindow; }
  CFixedWindow* GetInfoWindow() const { return m_InfoWindow; }
  CGuiListbox* GetList() const { return m_List; }

private:
  const CMetaserverGame* SelectedGame();
  void SetInfo(const CString& creator, const CString& date);
  void ClearList();

  CMetaserverInterface* m_Lobby;
  CSession* m_Session;
  CGui* m_Gui;
  CString m_User;
  SPasswordDigest m_Password;
  bool m_Offline;
  CFixedWindow* m_ListWindow = nullptr;
  CFixedWindow* m_InfoWindow = nullptr;
  CGuiListbox* m_List = nullptr;
  std::array<CButtonObserverGlue<CGameList>, 2> m_Glues;
};
