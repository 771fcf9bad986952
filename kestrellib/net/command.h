// CCommand: the base of every change that must happen alike on all machines of a session. A command travels
// as its type keyword, "=" and its block of members, in the binary token form on the network. Each kind
// registers one prototype in the command prototype table at program start; a command read from a message
// is a clone of the prototype of its type.
#pragma once

#include "core/byteblob.h"
#include "core/string.h"
#include "script/persistent.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class ScriptReader;
class ScriptWriter;

class CCommand : public CPersistent
{
public:
  // Commands carry no tick until the transport stamps them.
  static constexpr uint16_t NO_TICKSTAMP = 0xFFFF;

  CCommand(int32_t type, bool targetAsynchronous, uint32_t targetAddress, uint16_t targetPort);
  // What Clone relies on: type, stamp, target, identity and sender; the source name is left empty.
  CCommand(const CCommand& other);
  CCommand& operator=(const CCommand&) = delete;
  ~CCommand() override = default;

  // "tickstamp", "istargetasynchronous", "identity", "client"; kinds write theirs after these.
  void WriteMembers(ScriptWriter& writer) const override;
  // Kinds read their own keys first and hand the rest here; keys unknown here are skipped as "Unexpected".
  void ReadMember(ScriptReader& reader, int32_t key) override;

  virtual void Execute() {}
  // The kind's type keyword, a constant per class.
  virtual int32_t GetType() const = 0;
  virtual uint32_t GetTargetAddress() const { return m_TargetAddress; }
  virtual uint16_t GetTargetPort() const { return m_TargetPort; }
  virtual void SetTargetPort(uint16_t port) { m_TargetPort = port; }
  virtual void SetTargetAddress(uint32_t address) { m_TargetAddress = address; }
  // Commands that steer the session rather than the game; they are replayed to machines that join later.
  virtual bool IsControlCommand() const = 0;
  // A new command of the same kind with every member copied; sourceName is the cloning session's name.
  virtual std::unique_ptr<CCommand> Clone(const CString& sourceName) const = 0;
  // Whether the command may run now; asked on every machine right before Execute.
  virtual bool IsValid() const = 0;
  // Whether a client may send the kind target-asynchronously. Such a command runs on the host alone, so a
  // kind that changes what every machine shares never may.
  virtual bool CanTravelAsynchronously() const { return false; }

  // The key of the prototype table.
  int32_t GetRegisteredType() const { return m_RegisteredType; }
  uint16_t GetTickStamp() const { return m_TickStamp; }
  void SetTickStamp(uint16_t stamp) { m_TickStamp = stamp; }
  bool IsTargetAsynchronous() const { return m_TargetAsynchronous; }
  void SetTargetAsynchronous(bool asynchronous) { m_TargetAsynchronous = asynchronous; }
  uint32_t GetIdentity() const { return m_Identity; }
  void SetIdentity(uint32_t identity) { m_Identity = identity; }
  // The machine that sent the command (0 = none). The host sets it from the connection the command came
  // by, whatever the sender claimed; kinds check it in IsValid.
  int32_t GetSenderMachineId() const { return m_SenderMachineId; }
  void SetSenderMachineId(int32_t machineId) { m_SenderMachineId = machineId; }
  // The session through which the command entered this machine.
  const CString& GetSourceName() const { return m_SourceName; }
  void SetSourceName(const CString& name) { m_SourceName = name; }

protected:
  // The common Clone: a copy of the kind that keeps the cloning session's name.
  template <typename Kind> static std::unique_ptr<CCommand> CloneAs(const Kind& command, const CString& sourceName)
  {
    auto copy = std::make_unique<Kind>(command);
    copy->SetSourceName(sourceName);
    return copy;
  }

private:
  CString m_SourceName;
  uint32_t m_TargetAddress;
  uint16_t m_TargetPort;
  int32_t m_Type;
  int32_t m_RegisteredType;
  uint16_t m_TickStamp = NO_TICKSTAMP;
  bool m_TargetAsynchronous;
  uint32_t m_Identity = 0;
  int32_t m_SenderMachineId = 0;
};

// Owned commands in the order they run.
using CommandList = std::vector<std::unique_ptr<CCommand>>;

// One prototype per command kind, found by its registered type. The table owns its prototypes.
class CCommandPrototypeTable
{
public:
  static constexpr uint32_t BUCKET_COUNT = 511;

  CCommandPrototypeTable() = default;
  CCommandPrototypeTable(const CCommandPrototypeTable&) = delete;
  CCommandPrototypeTable& operator=(const CCommandPrototypeTable&) = delete;
  ~CCommandPrototypeTable() { DeleteAll(); }

  // At the front of its bucket: a later prototype of the same type hides an earlier one.
  void Register(std::unique_ptr<CCommand> prototype);
  // Null when no prototype has the type.
  const CCommand* Find(int32_t type) const;
  // Deletes every prototype.
  void DeleteAll();
  // Empties the table; since the table owns its prototypes, they go with their nodes.
  void Clear() { DeleteAll(); }
  int32_t GetCount() const { return m_Count; }

private:
  struct SNode
  {
    std::unique_ptr<CCommand> prototype;
    std::unique_ptr<SNode> next;
  };

  static uint32_t BucketOf(int32_t type) { return static_cast<uint32_t>(type) % BUCKET_COUNT; }

  std::array<std::unique_ptr<SNode>, BUCKET_COUNT> m_Buckets;
  int32_t m_Count = 0;
};

// The process's table, made on first use, so it exists before any registration.
CCommandPrototypeTable& GetCommandPrototypeTable();

// Makes the command of a type keyword: a clone of its prototype carrying the reader's source name.
class CCommandFactory : public CFactory
{
public:
  // An unknown type logs "Couldn't find command " and its number and makes nothing; its value is left to
  // the caller.
  std::unique_ptr<CCommand> CreateCommand(ScriptReader& reader, int32_t type);
  CPersistent* CreateElement(ScriptReader& reader, int32_t key) override;
};

// A command as it arrived: its sender and its bytes in the binary token form.
struct CommandMessage
{
  uint32_t senderAddress = 0;
  uint16_t senderPort = 0;
  CByteBlob bytes;
  // The receiving session's name.
  CString sourceName;
};

// The type keyword, "=" and the command's block.
void WriteCommand(ScriptWriter& writer, const CCommand& command);
// The same in the binary token form, as a message carries it.
CByteBlob WriteCommandBytes(const CCommand& command);

// Reads one command (its type keyword and block) from the reader's next member. Null, with nothing left
// allocated, when the type is unknown, when the reader records any error meanwhile (a block reports and
// clears its own errors, so the total count tells), or when the input ends before the command's closing
// brace.
std::unique_ptr<CCommand> ReadCommand(ScriptReader& reader);
// The commands of a "commandlist" member: its key, "=" and a block of commands, each its type keyword and
// block. All or nothing: an unknown kind, a command that does not read or a block cut short gives false and
// leaves the list as it was.
bool ReadCommandList(ScriptReader& reader, CommandList& commands);
// ReadCommand over the message's bytes; the command's target is the sender. Hostile bytes give null, never
// an exception.
std::unique_ptr<CCommand> ReadCommandFromMessage(const CommandMessage& message);
