// CGameSetup: the game setup room, the front end's view in which a game is chosen (a scenario bookmark or a saved
// game), the player picks a nation on the map and play begins. Its rows: CBookmarkEntry (one bookmark) and
// CSavegameItem (one save of the save folder). Choices that every machine must share leave it as commands.
#pragma once

#include "app/reloadregistry.h"
#include "commands/lobbyinterface.h"
#include "core/date.h"
#include "core/string.h"
#include "frontend/frontendview.h"
#include "frontend/gamesetup/gameoptions.h"
#include "frontend/gamesetup/lobbylaunch.h"
#include "frontend/gamesetup/nationpanel.h"
#include "frontend/gamesetup/savetransfer.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "net/session.h"
#include "state/player.h"
#include "types/countrytag.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CBookmark;
class CByteBlob;
class CChatMessage;
class CChatBuffer;
class CCheckBox;
class CEditBox;
class CHumanItem;
class CFixedWindow;
class CGameSetup;
class CGui;
class CGuiListbox;
class CSession;
class CTooltipSpriteButton;

// One bookmark of the program-wide list: its picture, name and date; a click chooses it on every machine.
class CBookmarkEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "bookmark_entry";

  // The bookmark stays the list's.
  CBookmarkEntry(CGui* gui, CBookmark* bookmark, CGameSetup* room);
  ~CBookmarkEntry() override;

  // Posts "selectbookmark" with a copy of the bookmark.
  void OnClick();
  CButton* GetButton() const;
  const CBookmark* GetBookmark() const { return m_Bookmark; }

private:
  CBookmark* m_Bookmark;
  CGameSetup* m_Room;
  CButtonObserverGlue<CBookmarkEntry> m_Observer;
};

// One save of the save folder: its title, the date and the player's country read from its first two members.
class CSavegameItem : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "savegameentry";

  // Reads the save's head; a file that cannot be read keeps the title and what was read before.
  CSavegameItem(CGui* gui, const CString& fileName, CGameSetup* room);
  ~CSavegameItem() override;

  // Chosen again with a country: that country is picked and the camera goes to its capital; else its box is
  // checked (the room hears of it).
  void Select();
  void SetSelected(bool selected) override;
  bool IsChosen() const { return m_Chosen; }
  const CString& GetFileName() const { return m_FileName; }
  const CString& GetTitle() const { return m_Title; }
  const CCountryTag& GetCountry() const { return m_Country; }
  const CTorDate& GetDate() const { return m_Date; }
  CCheckBox* GetCheckBox() const;

private:
  void ReadHead(const CString& path);

  CString m_FileName;
  CString m_Title;
  CCountryTag m_Country;
  CTorDate m_Date;
  CGameSetup* m_Room;
  CButtonObserverGlue<CSavegameItem> m_Observer;
  bool m_Chosen = false;
  bool m_Hooked = false;
};

class CGameSetup : public CFrontEndView, public CLobbyInterface, public CReloadDispatcher, public CSessionInfoObserver
{
public:
  // Chat rows the log keeps, as many as the chat buffer's lines.
  static constexpr int32_t CHAT_ROWS = 100;

  static constexpr const char* OPTIONS_FILE = "interface/options.gui";
  static constexpr const char* SAVE_FOLDER = "save games";
  static constexpr const char* SAVE_EXTENSION = ".vak";
  static constexpr const char* SCOPE = "gamesetup";

  // The front end's lobby window (not owned; the front end destroys it).
  CGameSetup(CFrontEnd* frontEnd, CFixedWindow* lobbyWindow);
  // Unhooks, releases the shields and drops the reload registration.
  ~CGameSetup() override;

  void Activate() override;
  void Show() override;
  void Hide() override;
  // The world-year label, then the play button's state and a start that was asked for.
  void Update() override;
  // A province with an owner picks that owner as this machine's nation ("set_controller").
  void OnProvinceClicked(CProvince* province) override;
  SToolTipText GetToolTip(CGuiObject* element) override;
  void SelectBookmark(CBookmark* bookmark) override;
  // The start name, or "SAVED_GAMES" when none is chosen.
  CString GetStartName() const override;
  void ClearBookmark() override;
  // Before every entry: the lists rebuilt, the choice cleared and, in single player and as host, the world
  // reset to the start date with the first bookmark chosen.
  void Reset() override;

  // "interface/options.gui" was read again: the lobby window is built anew.
  bool OnFileChanged() override;

  void OnGameLaunched() override;
  // An entry at the end of the player list; the host's entries of other players kick and ban.
  void OnPlayerAdded(const CPlayer& player) override;
  // The first entry of the player's machine goes.
  void OnPlayerRemoved(const CPlayer& player) override;
  void OnCountryControllerSet(const CPlayer& player) override;
  // "resetgame" on every machine: the game reset to its start (the players too when clear), the save forgotten
  // (the host sends none to a later joiner), the world back at the first bookmark.
  void OnGameReset(bool clear) override;
  void RefreshOptionTexts() override;

  // The room hears the session, its player joins on every machine, and ids made here are this machine's.
  void JoinAsPlayer();
  void OnKickClicked(CButton* button);
  void OnBanClicked(CButton* button);
  // The host alone: the machine is cut off and its player leaves on every machine, with a chat line.
  void KickPlayer(const CPlayer& player);
  void BanPlayer(const CPlayer& player);
  // The edit box's line, cut to a chat buffer line, goes to every machine; a blank line stays where it is.
  void OnChatReturn();
  // The message's display text wrapped into rows at the end of "chatlog", which keeps the last CHAT_ROWS.
  void OnChatMessage(CChatMessage* message);
  void OnSessionInfo(int32_t code) override;
  bool IsConnected() const { return m_Connected; }
  CGuiListbox* GetPlayerList() const;
  CGuiListbox* GetChatLog() const;

  // Every player of the game state has chosen a country that owns a province at the date; no transfer runs.
  bool CanStart() const;
  void OnPlay();
  void OnBack();
  void OnShieldClicked();
  void OnNewGameTab();
  void OnSavedGameTab();
  // Exactly one save stays chosen: the one whose box is given; then it is read.
  void OnSaveGameChecked(CCheckBox* box);
  // The chosen save read whole with the busy cursor: alone, for the next update to load; as host, sent to every
  // other player's machine first. Nothing without a choice or while a read save waits, nor on a client.
  void LoadChosenSave();
  // A client: the host announced a save of the name (empty: refused); play waits until it is loaded.
  void SetReceivedSave(const CString& name);
  CSaveTransfer& GetSaveTransfer() { return m_SaveTransfer; }
  // A notice of this machine alone, straight into the chat log.
  void ShowNotice(const CString& text);
  // A save read and not yet loaded: play waits.
  bool IsTransferring() const { return m_Transferring; }
  bool IsSaveLoaded() const { return m_SaveLoaded; }
  void PrepareLaunch();
  // The game session replaced by the idle one, unless it is the idle one.
  void ResetSession();
  // The history run to the start date, the map redrawn and the first bookmark chosen.
  void ResetWorld();

  // "save games", or the mod's.
  static CString GetSaveFolder();

  CFixedWindow* GetLobbyWindow() const { return m_LobbyWindow; }
  const std::vector<CTooltipSpriteButton*>& GetShields() const { return m_Shields; }
  const CString& GetChosenSaveFile() const { return m_ChosenSave; }
  const CPlayer& GetLocalPlayer() const { return m_LocalPlayer; }
  const CTorDate& GetChosenDate() const { return m_ChosenDate; }
  CGuiListbox* GetBookmarkList() const;
  CGuiListbox* GetSaveList() const;
  CSession* GetSession() const;
  CGameOptions& GetOptions() { return m_Options; }
  const CLobbyLaunch& GetLobbyLaunch() const { return m_LobbyLaunch; }
  const CNationPanel& GetNationPanel() const { return m_NationPanel; }
  // This machine's player's nation, from the game state.
  void RefreshNationPanel();
  void OnShortcutShieldClicked(CButton* shield);

private:
  void Hook();
  void Unhook();
  void ReleaseShields();
  // The world-year label and the doomsday clock; the nation panel is refreshed at the next update.
  void RefreshWorldYear();
  // The first player of the local machine that fails a check, and the text it gives; empty when all pass.
  CString FirstFailure() const;
  CButton* Button(const char* name) const;
  CFixedWindow* Window(const char* name) const;
  // The clock's whole seconds, as a seed.
  static int32_t ClockSeed();
  // The game's rules that the host's own settings give, posted for every machine.
  static void PostGameRules(CSession& session);
  // The update's load of the read save: the game state from it, the map refreshed, its row chosen again. A save
  // that does not load takes the room back to the start date with no save chosen.
  void LoadReadSave();
  void AbandonChosenSave();
  // What follows a load: the countries refreshed, the map redrawn for the loaded game, the options shown.
  void RefreshAfterLoad();
  // The transfer step of the update.
  void UpdateTransfer();
  void SetCursor(int32_t index) const;
  // Posts the player's removal and the chat line of the key with NAME; the machine is cut off first.
  void RemovePlayer(const CPlayer& player, const char* key);
  // The first entry of the player list that matches, or null.
  CHumanItem* FindEntry(const std::function<bool(const CHumanItem&)>& match) const;
  void RefreshPlayerCount();
  void ShowRemovedDialog();
  void LeaveLobbyGame();
  CEditBox* GetChatEdit() const;

  CFixedWindow* m_LobbyWindow;
  CGameOptions m_Options{this};
  CNationPanel m_NationPanel{this};
  CSaveTransfer m_SaveTransfer{this};
  CLobbyLaunch m_LobbyLaunch{this};
  bool m_NationPanelDirty = true;
  CPlayer m_LocalPlayer;
  CTorDate m_StartDate;
  CTorDate m_EndDate;
  CTorDate m_ChosenDate;
  CString m_StartName;
  CString m_ChosenSave;
  std::unique_ptr<CByteBlob> m_RawSave;
  bool m_Transferring = false;
  bool m_SaveLoaded = true;
  CSession* m_LobbySession = nullptr;
  std::vector<CTooltipSpriteButton*> m_Shields;
  std::vector<CCountryTag> m_BookmarkCountries;
  CButtonObserverGlue<CGameSetup> m_BackObserver;
  CButtonObserverGlue<CGameSetup> m_PlayObserver;
  CButtonObserverGlue<CGameSetup> m_SavedTabObserver;
  CButtonObserverGlue<CGameSetup> m_NewTabObserver;
  CButtonObserverGlue<CGameSetup> m_PlayerShieldObserver;
  CButtonObserverGlue<CGameSetup> m_ShortcutShieldObserver;
  CCheckBoxObserverGlue<CGameSetup> m_SaveCheckObserver;
  CButtonObserverGlue<CGameSetup> m_KickObserver;
  CButtonObserverGlue<CGameSetup> m_BanObserver;
  CTextBufferObserverGlue<CGameSetup> m_ChatReturnObserver;
  CChatMessageObserverGlue<CGameSetup> m_ChatObserver;
  CSession* m_ObservedSession = nullptr;
  CChatBuffer* m_ObservedChat = nullptr;
  bool m_Connected = false;
};
