// The chat buffers of the game and its screens, and the two commands that write into them on every machine:
// a chat line (a control command, replayed to machines that join later) and a chat message item.
#pragma once

#include "commands/commandshape.h"
#include "core/observable.h"
#include "core/string.h"
#include "gui/chatmessage.h"
#include "gui/observers.h"
#include "net/command.h"
#include "script/id.h"

#include <cstdint>
#include <memory>
#include <vector>

class CTextBuffer;

// A personal message that names the sender's country by index and letters as well.
class CCountryChatRecord : public CPersonalChatMessage
{
public:
  CCountryChatRecord() = default;
  CCountryChatRecord(int32_t countryIndex, const CString& countryTag, const CString& text, const CString& user,
                     std::vector<CString> recipients, int32_t allUsers);

  int32_t GetType() const override;
  std::unique_ptr<CChatMessage> Clone() const override { return std::make_unique<CCountryChatRecord>(*this); }

  // The personal message's members, then "identity" and "name".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  bool operator==(const CCountryChatRecord& other) const
  {
    return text == other.text && allUsers == other.allUsers && user == other.user && recipients == other.recipients &&
           countryIndex == other.countryIndex && countryTag == other.countryTag;
  }

  int32_t countryIndex = 0;
  CString countryTag;
};

// Makes the empty item of a chat keyword: "standardchatmessage" and "systemmessage" a standard message,
// "personalmessage" a personal one, "countrychat" a country chat; any other keyword none.
class CChatItemFactory
{
public:
  static std::unique_ptr<CChatMessage> Create(int32_t keyword);
};

// The lines and items of one chat window. The game's own buffer has a fixed id, so that a command names it
// alike on every machine; the screens' buffers take the ids they are given.
class CChatBuffer : public CReferenceObject, public CObservable<CChatMessageObserver>
{
public:
  static const CID FIXED_ID;
  static constexpr int32_t TARGET_CAPACITY = 250;
  static constexpr uint16_t DEFAULT_VISIBLE_LINES = 5;

  // Writes one line, "user> text", into the buffer it names.
  class CWriteToChatBuffer : public CCommand
  {
  public:
    CWriteToChatBuffer();
    // A null buffer names none: the command is then invalid.
    CWriteToChatBuffer(const CChatBuffer* buffer, const CString& text, const CString& user);
    CWriteToChatBuffer(const CWriteToChatBuffer& other) = default;

    int32_t GetType() const override;
    bool IsControlCommand() const override { return true; }
    std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
    bool IsValid() const override;
    void Execute() override;

    // The base members, "chatbuffer", "chattext", "user".
    void WriteMembers(ScriptWriter& writer) const override;
    // A chat text longer than CChatMessage::MAX_TEXT_LENGTH is reported malformed, so the command is refused.
    void ReadMember(ScriptReader& reader, int32_t key) override;

    const TObjectRef<CChatBuffer>& GetBuffer() const { return m_Buffer; }
    const CString& GetText() const { return m_Text; }
    const CString& GetUser() const { return m_User; }

  private:
    TObjectRef<CChatBuffer> m_Buffer;
    CString m_Text;
    CString m_User;
  };

  // The game's buffer: no target, entered under the fixed id once the id registry has its tables.
  CChatBuffer();
  // A screen's buffer, owning its target (which may be null); the null id takes a new run-time id.
  CChatBuffer(std::unique_ptr<CTextBuffer> target, const CID& id);
  ~CChatBuffer() override;

  // Enters the game's buffer when it is not yet entered (the registry may have been made after it).
  void EnsureRegistered();

  // The text appended to the target, after a line break unless it is the first line.
  void AddLine(const CString& text);
  // A copy of the item is kept and handed to every observer.
  void AddItem(const CChatMessage& item);
  const std::vector<std::unique_ptr<CChatMessage>>& GetItems() const { return m_Items; }
  // A new game starts without the messages of the last.
  void Clear() { m_Items.clear(); }

  uint16_t GetVisibleLines() const { return m_VisibleLines; }
  void SetVisibleLines(uint16_t lines) { m_VisibleLines = lines; }
  // Registered with the target's own observers; nothing without a target.
  void AddTargetObserver(CTextBufferObserver* observer);
  CTextBuffer* GetTarget() const { return m_Target.get(); }

private:
  std::unique_ptr<CTextBuffer> m_Target;
  uint16_t m_VisibleLines = DEFAULT_VISIBLE_LINES;
  bool m_AtStart = true;
  std::vector<std::unique_ptr<CChatMessage>> m_Items;
};

// Adds its item to the chat buffer it names. Valid while the buffer exists and only from the machine whose
// own player the item names as its sender.
class CChatMessageCommand : public CCommand
{
public:
  CChatMessageCommand();
  // The buffer may be null: the command then names none and is invalid.
  CChatMessageCommand(std::unique_ptr<CChatMessage> item, const CChatBuffer* buffer, const CString& sourceName);
  CChatMessageCommand(const CChatMessageCommand& other);

  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  bool IsValid() const override;
  void Execute() override;

  // The base members, "chatbuffer", then the item under its own keyword.
  void WriteMembers(ScriptWriter& writer) const override;
  // An item keyword makes its item, which replaces any read before; a keyword of no kind is refused as any key
  // the command does not know.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const TObjectRef<CChatBuffer>& GetBuffer() const { return m_Buffer; }
  // Null until one is read or given.
  const CChatMessage* GetItem() const { return m_Item.get(); }

private:
  TObjectRef<CChatBuffer> m_Buffer;
  std::unique_ptr<CChatMessage> m_Item;
};
