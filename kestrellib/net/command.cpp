#include "net/command.h"

#include "core/exception.h"
#include "core/log.h"
#include "files/memoryfile.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <exception>
#include <string>

CCommand::CCommand(int32_t type, bool targetAsynchronous, uint32_t targetAddress, uint16_t targetPort)
    : m_TargetAddress(targetAddress), m_TargetPort(targetPort), m_Type(type), m_RegisteredType(type),
      m_TargetAsynchronous(targetAsynchronous)
{
}

CCommand::CCommand(const CCommand& other)
    : CPersistent(), m_TargetAddress(other.m_TargetAddress), m_TargetPort(other.m_TargetPort), m_Type(other.m_Type),
      m_RegisteredType(other.m_Type), m_TickStamp(other.m_TickStamp), m_TargetAsynchronous(other.m_TargetAsynchronous),
      m_Identity(other.m_Identity), m_SenderMachineId(other.m_SenderMachineId)
{
}

void CCommand::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_TICKSTAMP, static_cast<int32_t>(m_TickStamp));
  writer.WriteMember(KEYWORD_ISTARGETASYNCHRONOUS, m_TargetAsynchronous);
  writer.WriteMember(KEYWORD_IDENTITY, m_Identity);
  writer.WriteMember(KEYWORD_CLIENT, m_SenderMachineId);
}

void CCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (m_SourceName.IsEmpty())
    m_SourceName = reader.GetFileName();
  switch (key)
  {
  case KEYWORD_TICKSTAMP:
    // The low 16 bits of "%u"; 0 when nothing parses.
    reader.ReadUShort(m_TickStamp);
    break;
  case KEYWORD_ISTARGETASYNCHRONOUS:
    reader.ReadBool(m_TargetAsynchronous);
    break;
  case KEYWORD_IDENTITY:
    reader.ReadUInt(m_Identity);
    break;
  case KEYWORD_CLIENT:
    reader.ReadInt(m_SenderMachineId);
    break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}

// --- Prototype table ---

void CCommandPrototypeTable::Register(std::unique_ptr<CCommand> prototype)
{
  if (prototype == nullptr)
    return;
  std::unique_ptr<SNode>& head = m_Buckets[BucketOf(prototype->GetRegisteredType())];
  auto node = std::make_unique<SNode>();
  node->prototype = std::move(prototype);
  node->next = std::move(head);
  head = std::move(node);
  ++m_Count;
}

const CCommand* CCommandPrototypeTable::Find(int32_t type) const
{
  for (const SNode* node = m_Buckets[BucketOf(type)].get(); node != nullptr; node = node->next.get())
    if (node->prototype->GetRegisteredType() == type)
      return node->prototype.get();
  return nullptr;
}

void CCommandPrototypeTable::DeleteAll()
{
  for (std::unique_ptr<SNode>& head : m_Buckets)
  {
    // One node at a time: a long bucket does not recurse through its chain.
    while (head != nullptr)
      head = std::move(head->next);
  }
  m_Count = 0;
}

CCommandPrototypeTable& GetCommandPrototypeTable()
{
  static CCommandPrototypeTable table;
  return table;
}

std::unique_ptr<CCommand> CCommandFactory::CreateCommand(ScriptReader& reader, int32_t type)
{
  const CCommand* prototype = GetCommandPrototypeTable().Find(type);
  if (prototype == nullptr)
  {
    KLOG(LOG_KESTREL_ERROR) << "Couldn't find command " << type << std::endl;
    return nullptr;
  }
  return prototype->Clone(reader.GetFileName());
}

CPersistent* CCommandFactory::CreateElement(ScriptReader& reader, int32_t key)
{
  return CreateCommand(reader, key).release();
}

// --- Wire form ---

namespace
{
constexpr uint32_t COMMAND_BYTES_ROOM = 256;
} // namespace

void WriteCommand(ScriptWriter& writer, const CCommand& command)
{
  writer.WriteKey(command.GetType());
  command.Write(writer);
}

CByteBlob WriteCommandBytes(const CCommand& command)
{
  // Most commands fit: the writer appends a few bytes at a time, and growing from nothing took eight
  // allocations a command.
  CByteBlob bytes(COMMAND_BYTES_ROOM);
  {
    MemoryFile file(&bytes, true, FileStream::TYPE_BINARY, false);
    ScriptWriter writer(&file, false);
    WriteCommand(writer, command);
  }
  return bytes;
}

std::unique_ptr<CCommand> ReadCommand(ScriptReader& reader)
{
  const int32_t errorsBefore = reader.GetTotalErrorCount();
  const int32_t unreportedBefore = reader.GetErrorCount();
  if (reader.AtBlockEnd())
    return nullptr;
  reader.NextToken();
  std::unique_ptr<CCommand> command = CCommandFactory().CreateCommand(reader, reader.GetKeyToken().GetType());
  if (command == nullptr)
    return nullptr;
  reader.ReadObject(*command);
  if (reader.GetTotalErrorCount() != errorsBefore)
  {
    // The block reported its own errors; a value that was no block is still to be told.
    reader.ReportErrors(unreportedBefore);
    return nullptr;
  }
  // A block cut short ends its reading quietly at the end of the input; only a closing brace finishes it. Input
  // that held what no writer produces ended the lexer early, whatever it read last.
  if (reader.IsBad() || !reader.GetLexer()->GetToken().IsType(TOKEN_CLOSE_BLOCK))
  {
    KLOG(LOG_KESTREL_ERROR) << "Command " << command->GetType() << " ends before its closing brace in "
                            << reader.GetFileName() << std::endl;
    return nullptr;
  }
  return command;
}

bool ReadCommandList(ScriptReader& reader, CommandList& commands)
{
  if (!reader.NextToken() || !reader.GetKeyToken().IsType(KEYWORD_COMMANDLIST) || !reader.HasUnreadBlock())
    return false;
  CommandList read;
  while (!reader.AtBlockEnd())
  {
    // The commands after one that does not read cannot be told from its remains.
    std::unique_ptr<CCommand> command = ReadCommand(reader);
    if (command == nullptr)
      return false;
    read.push_back(std::move(command));
  }
  if (reader.PeekType() != TOKEN_CLOSE_BLOCK)
  {
    KLOG(LOG_KESTREL_ERROR) << "Command list ends before its closing brace in " << reader.GetFileName() << std::endl;
    return false;
  }
  reader.Advance();
  for (std::unique_ptr<CCommand>& command : read)
    commands.push_back(std::move(command));
  return true;
}

std::unique_ptr<CCommand> ReadCommandFromMessage(const CommandMessage& message)
{
  std::string failure = "no command";
  try
  {
    // A memory file takes a blob it may write to; the message is the caller's, so it reads a copy.
    CByteBlob bytes(message.bytes);
    MemoryFile file(&bytes, false, FileStream::TYPE_BINARY, false);
    BinaryLexer lexer(&file, false);
    ScriptReader reader(&lexer, message.sourceName, false);
    std::unique_ptr<CCommand> command = ReadCommand(reader);
    if (command != nullptr)
    {
      command->SetTargetAddress(message.senderAddress);
      command->SetTargetPort(message.senderPort);
      return command;
    }
  }
  catch (const CException& exception)
  {
    failure = exception.GetText();
  }
  catch (const std::exception& exception)
  {
    failure = exception.what();
  }
  KLOG(LOG_KESTREL_ERROR) << "Dropped a command message of " << message.bytes.GetSize() << " bytes from address 0x"
                          << std::hex << message.senderAddress << std::dec << " port " << message.senderPort << ": "
                          << failure << std::endl;
  return nullptr;
}
