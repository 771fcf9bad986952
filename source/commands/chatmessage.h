// The game's chat buffer and the command that adds a chat message item to it on every machine. Of the item
// kinds only the country chat is read and written so far; any other item keyword refuses the command.
#pragma once

#include "commands/commandshape.h"
#include "core/string.h"
#include "net/command.h"
#include "script/id.h"

#include <cstdint>
#include <memory>
#include <vector>

// One message of the on-screen chat: its text, whether it went to every user, its sender's name and any
// further recipients; a country chat names the sender's country by index and letters as well.
class CCountryChatRecord : public CPersistent
{
public:
  CCountryChatRecord();
  CCountryChatRecord(int32_t countryIndex, const CString& countryTag, const CString& text, const CString& user,
                     std::vector<CString> recipients, int32_t allUsers);

  // "message", "alluserlist", "user", "userslist", "identity", "name".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  bool operator==(const CCountryChatRecord& other) const
  {
    return text == other.text && allUsers == other.allUsers && user == other.user && recipients == other.recipients &&
           countryIndex == other.countryIndex && countryTag == other.countryTag;
  }

  CString text;
  int32_t allUsers = 0;
  CString user;
  std::vector<CString> recipients;
  int32_t countryIndex = 0;
  CString countryTag;
};

// The chat items of the running game, under a fixed id so that a command names it alike on every machine.
class CChatBuffer : public CReferenceObject
{
public:
  static const CID FIXED_ID;

  // Entered under the fixed id once the id registry has its tables.
  CChatBuffer();

  // Enters the buffer when it is not yet entered (the registry may have been made after it).
  void EnsureRegistered();

  // A copy of the item, oldest first.
  void AddItem(const CCountryChatRecord& item) { m_Items.push_back(item); }
  const std::vector<CCountryChatRecord>& GetItems() const { return m_Items; }
  // A new game starts without the messages of the last.
  void Clear() { m_Items.clear(); }

private:
  std::vector<CCountryChatRecord> m_Items;
};

// Adds its item to the chat buffer it names. Valid while the buffer exists and only from the machine whose
// own player the item names as its sender.
class CChatMessageCommand : public CCommand
{
public:
  CChatMessageCommand();
  // The buffer may be null: the command then names none and is invalid.
  CChatMessageCommand(std::unique_ptr<CCountryChatRecord> item, const CChatBuffer* buffer, const CString& sourceName);
  CChatMessageCommand(const CChatMessageCommand& other);

  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  bool IsValid() const override;
  void Execute() override;

  // The base members, "chatbuffer", then the item under its own keyword.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const TObjectRef<CChatBuffer>& GetBuffer() const { return m_Buffer; }
  // Null until one is read or given.
  const CCountryChatRecord* GetItem() const { return m_Item.get(); }

private:
  TObjectRef<CChatBuffer> m_Buffer;
  std::unique_ptr<CCountryChatRecord> m_Item;
};
