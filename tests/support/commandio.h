// Test helper: commands written and read in their text form and as the bytes of a message.
#pragma once

#include "core/byteblob.h"
#include "net/command.h"
#include "support/scriptio.h"

#include <memory>
#include <string>

inline std::string AsString(const CByteBlob& blob) { return std::string(blob.GetData(), blob.GetData() + blob.GetSize()); }

// The type keyword, "=" and the command's block, as text.
inline std::string TextOf(const CCommand& command)
{
  MemoryWriter text(false);
  WriteCommand(text.Writer(), command);
  return text.Bytes();
}

inline std::unique_ptr<CCommand> FromText(const std::string& text)
{
  auto reader = MakeReader(text);
  return ReadCommand(*reader);
}

// As a message of the session "test session" carries them.
inline std::unique_ptr<CCommand> FromBytes(const CByteBlob& bytes)
{
  CommandMessage message;
  message.bytes = bytes;
  message.sourceName = "test session";
  return ReadCommandFromMessage(message);
}

inline std::unique_ptr<CCommand> FromBytes(const std::string& bytes)
{
  return FromBytes(CByteBlob(bytes.data(), static_cast<uint32_t>(bytes.size())));
}
