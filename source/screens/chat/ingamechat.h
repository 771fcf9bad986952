// CInGameChat: the chat of a network game on the in-game screen. A player's chat-target flag says whether the
// local player's messages go to that player; the group choices set the flags; a sent line travels as a chat
// message command through the session, so it reaches every machine, the sender's included, in the same order.
// Each machine shows the messages meant for its player: their lines go to the chat list (when the screen has
// one) and their text to the message system as "CHATMESSAGE".
#pragma once

#include "core/string.h"
#include "gui/observers.h"

#include <cstdint>
#include <vector>

class CChatBuffer;
class CChatMessage;
class CCountryTag;
class CGui;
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
};

class CInGameChat
{
public:
  static constexpr const char* LINE_TEMPLATE = "chat_entry";
  static constexpr const char* MORE_LINES_TEMPLATE = "chat_entry_other";

  // Hears the buffer from now on; neither is owned. The list may be null (a screen without one).
  CInGameChat(CInGameIdler& controller, CChatBuffer& buffer, CGuiListbox* list = nullptr);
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

  // An arrived message: shown when it goes to all, comes from the local player or names the local player.
  void OnChatMessage(CChatMessage* message);
  // The texts of the messages shown on this machine, oldest first.
  const std::vector<CString>& GetShownMessages() const { return m_Shown; }

private:
  void SelectTargets(bool (*recipient)(const CPlayer& player, const CCountryTag& local));
  void AddLines(const CChatMessage& message);

  CInGameIdler& m_Controller;
  CChatBuffer& m_Buffer;
  CGuiListbox* m_List;
  std::vector<CString> m_Shown;
  CChatMessageObserverGlue<CInGameChat> m_Glue{this, &CInGameChat::OnChatMessage};
};
