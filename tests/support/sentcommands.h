// Test helper: a command as a session meets it, read back from its message bytes and sent by a machine, then
// tested and (for Run) executed.
#pragma once

#include "net/command.h"
#include "support/commandio.h"

#include <cstdint>
#include <memory>

inline std::unique_ptr<CCommand> ReceivedFrom(const CCommand& command, int32_t sender)
{
  std::unique_ptr<CCommand> read = FromBytes(WriteCommandBytes(command));
  if (read != nullptr)
    read->SetSenderMachineId(sender);
  return read;
}

// False too for a command whose message does not read.
inline bool IsValidFrom(const CCommand& command, int32_t sender)
{
  const std::unique_ptr<CCommand> read = ReceivedFrom(command, sender);
  return read != nullptr && read->IsValid();
}

// Executed only when valid, as the session does; false for a command whose message does not read.
inline bool RunFrom(const CCommand& command, int32_t sender)
{
  const std::unique_ptr<CCommand> read = ReceivedFrom(command, sender);
  if (read == nullptr)
    return false;
  if (read->IsValid())
    read->Execute();
  return true;
}
