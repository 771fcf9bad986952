#include "commands/chatmessage.h"

#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

#include <utility>

// --- Country chat record ---

CCountryChatRecord::CCountryChatRecord() { SetKeyword(KEYWORD_COUNTRYCHAT); }

CCountryChatRecord::CCountryChatRecord(int32_t countryIndex, const CString& countryTag, const CString& text,
                                       const CString& user, std::vector<CString> recipients, int32_t allUsers)
    : text(text), allUsers(allUsers), user(user), recipients(std::move(recipients)), countryIndex(countryIndex),
      countryTag(countryTag)
{
  SetKeyword(KEYWORD_COUNTRYCHAT);
}

void CCountryChatRecord::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_MESSAGE, text);
  writer.WriteMember(KEYWORD_ALLUSERLIST, allUsers);
  writer.WriteMember(KEYWORD_USER, user);
  writer.WriteKey(KEYWORD_USERSLIST);
  writer.BeginBlock();
  for (const CString& recipient : recipients)
  {
    writer.WriteIndent();
    writer.Write(recipient);
  }
  writer.EndBlock();
  writer.WriteMember(KEYWORD_IDENTITY, countryIndex);
  writer.WriteMember(KEYWORD_NAME, countryTag);
}

void CCountryChatRecord::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_MESSAGE:
    reader.ReadString(text);
    break;
  case KEYWORD_ALLUSERLIST:
    reader.ReadInt(allUsers);
    break;
  case KEYWORD_USER:
    reader.ReadString(user);
    break;
  case KEYWORD_USERSLIST:
    recipients.clear();
    ReadBlockMembers(reader,
                     [this](ScriptReader& in, const ScriptToken&)
                     {
                       CString name;
                       if (!in.GetEqualsToken().IsType(TOKEN_NONE))
                         in.SkipValue();
                       else if (in.ReadString(name))
                         recipients.push_back(name);
                     });
    break;
  case KEYWORD_IDENTITY:
    reader.ReadInt(countryIndex);
    break;
  case KEYWORD_NAME:
    reader.ReadString(countryTag);
    break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}

// --- Chat buffer ---

// A scripted id's type, which no data file uses: run-time ids are forgotten between games, this one is not.
const CID CChatBuffer::FIXED_ID(KEYWORD_CHATBUFFER, 1);

CChatBuffer::CChatBuffer() { EnsureRegistered(); }

void CChatBuffer::EnsureRegistered()
{
  if (!IdRegistry::IsInitialized() || IdRegistry::Find(FIXED_ID) == this)
    return;
  // Another object under the id (a buffer of a game state that was replaced) gives way to this one.
  RegisterId(FIXED_ID);
}

// --- Chat message command ---

CChatMessageCommand::CChatMessageCommand() : CCommand(KEYWORD_CHATMESSAGE, false, 0, 0) {}

CChatMessageCommand::CChatMessageCommand(std::unique_ptr<CCountryChatRecord> item, const CChatBuffer* buffer,
                                         const CString& sourceName)
    : CCommand(KEYWORD_CHATMESSAGE, false, 0, 0), m_Buffer(buffer), m_Item(std::move(item))
{
  SetSourceName(sourceName);
}

CChatMessageCommand::CChatMessageCommand(const CChatMessageCommand& other)
    : CCommand(other), m_Buffer(other.m_Buffer),
      m_Item(other.m_Item != nullptr ? std::make_unique<CCountryChatRecord>(*other.m_Item) : nullptr)
{
}

int32_t CChatMessageCommand::GetType() const { return KEYWORD_CHATMESSAGE; }

namespace
{
CChatBuffer* FindBuffer(const TObjectRef<CChatBuffer>& reference)
{
  // The game state enters its buffer when first asked for it.
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    state->GetChatBuffer();
  return reference.Resolve();
}
} // namespace

bool CChatMessageCommand::IsValid() const
{
  return m_Item != nullptr && FindBuffer(m_Buffer) != nullptr && IsSentInOwnPlayersName(*this, m_Item->user);
}

void CChatMessageCommand::Execute()
{
  CChatBuffer* buffer = FindBuffer(m_Buffer);
  if (buffer != nullptr && m_Item != nullptr)
    buffer->AddItem(*m_Item);
}

void CChatMessageCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  m_Buffer.Write(writer, KEYWORD_CHATBUFFER);
  if (m_Item != nullptr)
    writer.WriteMember(KEYWORD_COUNTRYCHAT, *m_Item);
}

void CChatMessageCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_CHATBUFFER:
    m_Buffer.Read(reader);
    break;
  case KEYWORD_COUNTRYCHAT:
  {
    // A second item replaces the first.
    auto item = std::make_unique<CCountryChatRecord>();
    reader.ReadObject(*item);
    m_Item = std::move(item);
    break;
  }
  default:
    // The other item keywords make no item yet: as any key the command does not know, they refuse it.
    CCommand::ReadMember(reader, key);
    break;
  }
}
