// Test helper: what every game command kind keeps whatever its members: its text read back from the text and
// from its message's bytes, and its clone, each write that text again, and those read write the same bytes;
// it is no control command; and the
// prototype table knows its kind, so a session can make it from its type keyword.
#pragma once

#include "commands/commandprototypes.h"
#include "net/command.h"
#include "support/commandio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline void ExpectRoundTrip(const CCommand& command)
{
  const std::string text = TextOf(command);
  const CByteBlob bytes = WriteCommandBytes(command);
  const struct
  {
    const char* form;
    std::unique_ptr<CCommand> read;
  } reads[] = {{"text", FromText(text)}, {"bytes", FromBytes(bytes)}, {"clone", command.Clone("")}};
  for (const auto& r : reads)
  {
    ASSERT_NE(r.read, nullptr) << r.form << ": " << text.substr(0, 400);
    EXPECT_EQ(TextOf(*r.read), text) << r.form;
    EXPECT_EQ(AsString(WriteCommandBytes(*r.read)), AsString(bytes)) << r.form << ": " << text.substr(0, 400);
    EXPECT_EQ(r.read->GetType(), command.GetType()) << r.form << ": " << text.substr(0, 400);
    EXPECT_FALSE(r.read->IsControlCommand()) << r.form << ": " << text.substr(0, 400);
  }
  EXPECT_NE(GetCommandPrototypeTable().Find(command.GetType()), nullptr) << text.substr(0, 400);
}
