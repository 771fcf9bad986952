#include "commands/chatmessage.h"

#include "gui/textbuffer.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

#include <utility>

// --- Chat buffer ---

// A scripted id's type, which no data file uses: run-time ids are forgotten between games, this one is not.
const CID CChatBuffer::FIXED_ID(KEYWORD_CHATBUFFER, 1);

CChatBuffer::CChatBuffer() { EnsureRegistered(); }

CChatBuffer::CChatBuffer(std::unique_ptr<CTextBuffer> target, const CID& id) : m_Target(std::move(target))
{
  RegisterId(id);
  if (m_Target != nullptr)
    m_Target->SetMaxCharacters(TARGET_CAPACITY);
}

CChatBuffer::~CChatBuffer() = default;

void CChatBuffer::EnsureRegistered()
{
  if (!IdRegistry::IsInitialized() || IdRegistry::Find(FIXED_ID) == this)
    return;
  // Another object under the id (a buffer of a game state that was replaced) gives way to this one.
  RegisterId(FIXED_ID);
}

void CChatBuffer::AddLine(const CString& text)
{
  if (!m_AtStart && m_Target != nullptr)
    m_Target->InsertText("\n");
  m_AtStart = false;
  if (m_Target != nullptr)
    m_Target->InsertText(text);
}

void CChatBuffer::AddItem(const CChatMessage& item)
{
  m_Items.push_back(item.Clone());
  CChatMessage* copy = m_Items.back().get();
  Notify([copy](CChatMessageObserver* observer) { observer->OnChatMessage(copy); });
}

void CChatBuffer::AddTargetObserver(CTextBufferObserver* observer)
{
  if (m_Target != nullptr)
    m_Target->AddObserver(observer);
}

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

// --- Write to chat buffer ---

CChatBuffer::CWriteToChatBuffer::CWriteToChatBuffer() : CCommand(KEYWORD_WRITETOCHATBUFFER, false, 0, 0) {}

CChatBuffer::CWriteToChatBuffer::CWriteToChatBuffer(const CChatBuffer* buffer, const CString& text,
                                                     const CString& user)
    : CCommand(KEYWORD_WRITETOCHATBUFFER, false, 0, 0), m_Buffer(buffer), m_Text(text), m_User(user)
{
}

int32_t CChatBuffer::CWriteToChatBuffer::GetType() const { return KEYWORD_WRITETOCHATBUFFER; }

bool CChatBuffer::CWriteToChatBuffer::IsValid() const
{
  return m_Text.GetLength() <= CChatMessage::MAX_TEXT_LENGTH && FindBuffer(m_Buffer) != nullptr;
}

void CChatBuffer::CWriteToChatBuffer::Execute()
{
  if (CChatBuffer* buffer = FindBuffer(m_Buffer))
    buffer->AddLine(m_User + "> " + m_Text);
}

void CChatBuffer::CWriteToChatBuffer::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  m_Buffer.Write(writer, KEYWORD_CHATBUFFER);
  writer.WriteMember(KEYWORD_CHATTEXT, m_Text);
  writer.WriteMember(KEYWORD_USER, m_User);
}

void CChatBuffer::CWriteToChatBuffer::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_CHATBUFFER:
    m_Buffer.Read(reader);
    break;
  case KEYWORD_CHATTEXT:
  {
    CString text;
    if (!reader.ReadString(text))
      break;
    if (text.GetLength() > CChatMessage::MAX_TEXT_LENGTH)
      reader.ReportMalformed();
    else
      m_Text = text;
    break;
  }
  case KEYWORD_USER:
    reader.ReadString(m_User);
    break;
  default:
    CCommand::ReadMember(reader, key);
    break;
  }
}

// --- Chat message command ---

CChatMessageCommand::CChatMessageCommand() : CCommand(KEYWORD_CHATMESSAGE, false, 0, 0) {}

CChatMessageCommand::CChatMessageCommand(std::unique_ptr<CChatMessage> item, const CChatBuffer* buffer,
                                         const CString& sourceName)
    : CCommand(KEYWORD_CHATMESSAGE, false, 0, 0), m_Buffer(buffer), m_Item(std::move(item))
{
  SetSourceName(sourceName);
}

CChatMessageCommand::CChatMessageCommand(const CChatMessageCommand& other)
    : CCommand(other), m_Buffer(other.m_Buffer), m_Item(other.m_Item != nullptr ? other.m_Item->Clone() : nullptr)
{
}

int32_t CChatMessageCommand::GetType() const { return KEYWORD_CHATMESSAGE; }

bool CChatMessageCommand::IsValid() const
{
  // A message without a sender is the game's own: only the host speaks for it.
  return m_Item != nullptr && m_Item->text.GetLength() <= CChatMessage::MAX_TEXT_LENGTH &&
         FindBuffer(m_Buffer) != nullptr &&
         (m_Item->GetSender().IsEmpty() ? IsSentByHost(*this) : IsSentInOwnPlayersName(*this, m_Item->GetSender()));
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
    writer.WriteMember(m_Item->GetType(), *m_Item);
}

void CChatMessageCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_CHATBUFFER)
  {
    m_Buffer.Read(reader);
    return;
  }
  std::unique_ptr<CChatMessage> item;
  if (key >= KEYWORD_STANDARDCHATMESSAGE && key <= KEYWORD_COUNTRYCHAT)
    item = CreateChatMessage(key - KEYWORD_STANDARDCHATMESSAGE);
  if (item != nullptr)
  {
    // A second item replaces the first, which is freed.
    reader.ReadObject(*item);
    m_Item = std::move(item);
    return;
  }
  // The other keys, item keywords of no kind among them, are the base's: an unknown one refuses the command.
  CCommand::ReadMember(reader, key);
}
