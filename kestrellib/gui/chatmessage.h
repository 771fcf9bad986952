// The chat messages that travel between players and that chat windows show: a system message, a standard
// one with its sender, a personal one to every user or to a list, and a country chat that names the sender's
// country. Each writes and reads itself as its keyword and block, makes a copy of itself and gives the line a
// chat window shows, with the fonts' colour escapes.
#pragma once

#include "core/string.h"
#include "script/persistent.h"
#include "script/scriptwriter.h"

#include <cstdint>
#include <memory>
#include <vector>

class CChatMessage : public CPersistent
{
public:
  // The longest text a token carries in both forms. A longer one would arrive empty, so it is never posted, and
  // a peer's longer one (the binary form has two bytes more) is refused when read.
  static constexpr int32_t MAX_TEXT_LENGTH = ScriptWriter::MAX_QUOTED_TEXT;

  CChatMessage() = default;
  explicit CChatMessage(const CString& text) : text(text) {}

  // The kind's keyword.
  virtual int32_t GetType() const = 0;
  virtual std::unique_ptr<CChatMessage> Clone() const = 0;
  virtual CString GetDisplayText() const { return text; }
  // The player the message names as its sender; empty for a message of the game itself.
  virtual const CString& GetSender() const;

  // "message".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  CString text;
};

// A message of the game itself; it is read back as a standard message without a user.
class CSystemChatMessage : public CChatMessage
{
public:
  explicit CSystemChatMessage(const CString& text = CString()) : CChatMessage(text) {}

  int32_t GetType() const override;
  std::unique_ptr<CChatMessage> Clone() const override { return std::make_unique<CSystemChatMessage>(*this); }
};

class CStandardChatMessage : public CChatMessage
{
public:
  CStandardChatMessage() = default;
  CStandardChatMessage(const CString& text, const CString& user) : CChatMessage(text), user(user) {}

  int32_t GetType() const override;
  std::unique_ptr<CChatMessage> Clone() const override { return std::make_unique<CStandardChatMessage>(*this); }
  // The user in yellow, then ": " and the text; the text alone without a user.
  CString GetDisplayText() const override;
  const CString& GetSender() const override { return user; }

  // "message", then "user" when there is one.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  CString user;
};

// To every user, or to the listed ones.
class CPersonalChatMessage : public CChatMessage
{
public:
  CPersonalChatMessage() = default;
  CPersonalChatMessage(const CString& text, bool toAll, const CString& user, std::vector<CString> recipients)
      : CChatMessage(text), toAll(toAll), user(user), recipients(std::move(recipients))
  {
  }

  int32_t GetType() const override;
  std::unique_ptr<CChatMessage> Clone() const override { return std::make_unique<CPersonalChatMessage>(*this); }
  // "user> text" to a list, "user*> text" to everybody, the text alone without a user.
  CString GetDisplayText() const override;
  const CString& GetSender() const override { return user; }
  const CString& GetUser() const { return user; }
  const std::vector<CString>& GetRecipients() const { return recipients; }

  // "message", "alluserlist" (yes or no), "user" when there is one, then "userslist" once per recipient.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  bool toAll = false;
  CString user;
  std::vector<CString> recipients;
};

// A personal message that names the sender's country by its index and its name.
class CCountryChatMessage : public CPersonalChatMessage
{
public:
  CCountryChatMessage() = default;
  CCountryChatMessage(int32_t identity, const CString& name, const CString& text, const CString& user,
                      std::vector<CString> recipients, bool toAll)
      : CPersonalChatMessage(text, toAll, user, std::move(recipients)), identity(identity), name(name)
  {
  }

  int32_t GetType() const override;
  std::unique_ptr<CChatMessage> Clone() const override { return std::make_unique<CCountryChatMessage>(*this); }
  // "user (name)*: text" to a list, "user (name): text" to everybody; without a name as a personal message.
  CString GetDisplayText() const override;
  int32_t GetIdentity() const { return identity; }

  // The personal message's members, then "identity" and "name" (also when empty).
  void WriteMembers(ScriptWriter& writer) const override;
  // An "identity" that is not a number is reported malformed and leaves the identity as it was.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  int32_t identity = -1;
  CString name;
};

// A new empty message for a chat keyword, given as its id minus that of "standardchatmessage": that one and
// "systemmessage" give a standard message, "personalmessage" a personal one, "countrychat" a country chat;
// any other none.
std::unique_ptr<CChatMessage> CreateChatMessage(int32_t index);
