// The chat message items that a chat buffer collects and its observers show: a standard (or system) message, a
// personal one with its recipients, and the kinds the game derives from them. Each writes and reads itself as
// its keyword and block and makes a copy of itself.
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

  // The item's keyword.
  virtual int32_t GetType() const = 0;
  virtual std::unique_ptr<CChatMessage> Clone() const = 0;
  // The player the item names as its sender; empty for a message of the game itself.
  virtual const CString& GetSender() const;

  // "message".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  CString text;
};

// A "standardchatmessage"; a "systemmessage" reads as one with no user.
class CStandardChatMessage : public CChatMessage
{
public:
  CStandardChatMessage() = default;
  CStandardChatMessage(const CString& text, const CString& user) : CChatMessage(text), user(user) {}

  int32_t GetType() const override;
  std::unique_ptr<CChatMessage> Clone() const override { return std::make_unique<CStandardChatMessage>(*this); }
  const CString& GetSender() const override { return user; }

  // "message", then "user" when there is one.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  CString user;
};

// A "personalmessage": to every user or to the listed ones.
class CPersonalChatMessage : public CChatMessage
{
public:
  CPersonalChatMessage() = default;
  CPersonalChatMessage(const CString& text, int32_t allUsers, const CString& user, std::vector<CString> recipients)
      : CChatMessage(text), allUsers(allUsers), user(user), recipients(std::move(recipients))
  {
  }

  int32_t GetType() const override;
  std::unique_ptr<CChatMessage> Clone() const override { return std::make_unique<CPersonalChatMessage>(*this); }
  const CString& GetSender() const override { return user; }

  // "message", "alluserlist", "user", then "userslist" as a block of names.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  int32_t allUsers = 0;
  CString user;
  std::vector<CString> recipients;
};
