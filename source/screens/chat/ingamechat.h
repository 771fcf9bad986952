// CInGameChat: the chat of a network game on the in-game screen. A player's chat-target flag says whether the
// local player's messages go to that player; the chat window lists the players with their shields (checked: no
// messages to that player), and the group choices set the flags; a line confirmed in the window's edit line
// travels as a chat message command through the session, so it reaches every machine, the sender's included, in
// the same order. Each machine shows the messages meant for its player: their lines go to the chat list (when the
// screen has one), where old lines leave it, and their text to the message system as "CHATMESSAGE".
#pragma once

#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"

#include <cstdint>
#include <vector>

class CButton;
class CChatBuffer;
class CChatMessage;
class CEditBox;
class CCheckBox;
class CCountryTag;
class CFixedWindow;
class CGui;
class CGuiObject;
class CGuiListbox;
class CInGameIdler;
class CPlayer;

struct SChatPlayerEntry
{
  // "player_" + the player's machine id.
  CString childName;
  // What the player's line of the chat window shows.
  CString name;
  bool target = true;
  // The entry's window in the open chat window; null while the chat is closed.
  CFixedWindow* window = nullptr;
  int32_t machineId = 0;
};

class CInGameChat
{
public:
  static constexpr const char* LINE_TEMPLATE = "chat_entry";
  static constexpr const char* MORE_LINES_TEMPLATE = "chat_entry_other";
  static constexpr const char* LONG_ENTRY = "player_entry";
  static constexpr const char* SHORT_ENTRY = "short_player_entry";
  // More players than this take the short entries.
  static constexpr int32_t LONG_ENTRIES = 4;
  static constexpr const char* SCOPE = "chatplayer";
  // The oldest line of the chat list leaves it after this many seconds.
  static constexpr double LINE_SECONDS = 10.0;

  // Hears the buffer from now on unless bound later; neither is owned. The list may be null (a screen without one).
  CInGameChat(CInGameIdler& controller, CChatBuffer& buffer, CGuiListbox* list = nullptr, bool bindNow = true);
  ~CInGameChat();
  CInGameChat(const CInGameChat&) = delete;
  CInGameChat& operator=(const CInGameChat&) = delete;

  // The text trimmed of blanks is empty: nothing is sent (false). Else a message from the local player to the
  // players whose flag is set (to all when every flag is), posted to the session.
  bool SendChatMessage(const CString& text);
  // Recipients: own country, allies and faction members; own country and countries at war with it; everybody;
  // nobody.
  void SelectChatTargetAllies();
  void SelectChatTargetEnemies();
  void SelectChatTargetAll();
  void SelectChatTargetNone();
  // The player's flag turned over; nothing for a machine no player has.
  void ToggleChatTarget(int32_t machineId);
  // The list the lines go to from now on (the screen made a new one).
  void SetList(CGuiListbox* list) { m_List = list; }
  // The game state's players in order, with their flags.
  std::vector<SChatPlayerEntry> GetEntries() const;

  // --- The chat window ---
  // The menu bar's "chat_window" (null: none, the bar went); its edit line is bound at Bind.
  void SetWindow(CFixedWindow* window);
  // Once the game may be played: the buffer heard and the edit line's confirm sent; nothing when bound.
  void Bind();
  bool IsBound() const { return m_Bound; }
  // In a network game only: the message log hidden, an entry for every player (the short ones for five or more),
  // shields and strike-outs from the flags, the edit line taking the keys, the window shown.
  void OpenChat(CFixedWindow* messageLog);
  // The edit line leaves the keys (its text kept), the window hidden.
  void CloseChat();
  bool IsOpen() const;
  const std::vector<SChatPlayerEntry>& GetWindowEntries() const { return m_Entries; }
  // A shield clicked: every flag and strike-out follows its shield.
  void OnChatShieldChanged();
  // An entry's name clicked: its shield and flag turned over.
  void OnNameClicked(CButton* button);
  // The edit line's text sent, when it is not blank; then the line emptied.
  void OnConfirm();
  // The player's name and country over the shield; empty for another object.
  SToolTipText GetChatPlayerTooltip(const CGuiObject* object) const;
  // Every frame: the oldest line leaves the list when the list holds more than the buffer's line limit or no line
  // left it for LINE_SECONDS.
  void TrimChatList(double now);

  // An arrived message: shown when it goes to all, comes from the local player or names the local player.
  void OnChatMessage(CChatMessage* message);
  // The texts of the messages shown on this machine, oldest first.
  const std::vector<CString>& GetShownMessages() const { return m_Shown; }

private:
  void SelectTargets(bool (*recipient)(const CPlayer& player, const CCountryTag& local));
  void AddLines(const CChatMessage& message);
  // The entries' shields and strike-outs from the players' flags.
  void ShowTargets();
  void RemoveEntries();
  CCheckBox* GetShield(const SChatPlayerEntry& entry) const;
  CEditBox* GetEditLine() const;

  CInGameIdler& m_Controller;
  CChatBuffer& m_Buffer;
  CGuiListbox* m_List;
  std::vector<CString> m_Shown;
  CChatMessageObserverGlue<CInGameChat> m_Glue{this, &CInGameChat::OnChatMessage};
  CFixedWindow* m_Window = nullptr;
  std::vector<SChatPlayerEntry> m_Entries;
  bool m_Bound = false;
  // The controller timer's reading when a line last arrived or left the list.
  double m_LastRemoval = 0.0;
  double m_Now = 0.0;
  CTextBufferObserverGlue<CInGameChat> m_EditObserver{this, nullptr, nullptr, &CInGameChat::OnConfirm};
  CCheckBoxObserverGlue<CInGameChat> m_ShieldObserver{this,    nullptr, &CInGameChat::OnChatShieldChanged,
                                                      &CInGameChat::OnChatShieldChanged, nullptr, nullptr, nullptr};
  CButtonObserverGlue<CInGameChat> m_NameObserver{this,    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  &CInGameChat::OnNameClicked};
};
