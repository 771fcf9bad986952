// The member value formats the lobby's commands share: strings, numbers, digits, yes/no, handler references
// and lists of strings or objects, each written under its key and read from the reader's current member.
#pragma once

#include "core/string.h"
#include "script/id.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <cstdint>
#include <memory>
#include <vector>

// The longest token a list element or a result cell is written as.
inline constexpr int32_t LOBBY_STRING_LIMIT = 255;
// The value cut so that its token fits: 255 characters in the token form, 253 between the text form's quotes.
CString CutToToken(const CString& value, bool binary);
// What a list element holding a line break is read as.
inline constexpr const char* UNREADABLE_STRING = "Unreadable String";

// A handler object on the client, named so that a reply finds the window that asked. On the wire only the
// id travels; the number is 0 and the origin the reader's source after a read.
struct CHandlerReference
{
  int32_t number = 0;
  CID handlerId;
  CString origin;
};

void WriteLobbyString(ScriptWriter& writer, int32_t key, const CString& value);
// A failure is the reader's "Unreadable String" and leaves the value as it was.
bool ReadLobbyString(ScriptReader& reader, CString& out);
void WriteLobbyNumber(ScriptWriter& writer, int32_t key, int32_t value);
// "%i"; a malformed value is reported and reads 0.
bool ReadLobbyNumber(ScriptReader& reader, int32_t& out);
// "%d" of 0 to 9.
void WriteLobbyDigit(ScriptWriter& writer, int32_t key, uint8_t value);
// The first character minus "0"; one that is no digit is reported and reads 0.
bool ReadLobbyDigit(ScriptReader& reader, uint8_t& out);
void WriteLobbyYesNo(ScriptWriter& writer, int32_t key, bool value);
// "yes" or "no" in any case; anything else is reported and reads no.
bool ReadLobbyYesNo(ScriptReader& reader, bool& out);
void WriteHandlerReference(ScriptWriter& writer, int32_t key, const CHandlerReference& value);
bool ReadHandlerReference(ScriptReader& reader, CHandlerReference& out);

// "{", each string cut to its token (CutToToken), "}"; an empty list writes nothing, not even its key.
void WriteLobbyStringList(ScriptWriter& writer, int32_t key, const std::vector<CString>& values);
// String tokens up to the closing brace or the end of the input, appended; an element holding a line break is
// reported and kept as "Unreadable String".
bool ReadLobbyStringList(ScriptReader& reader, std::vector<CString>& out);

// "{", each element under the element key with its own block, "}"; nothing at all for an empty list.
template <typename Element>
void WriteLobbyObjectList(ScriptWriter& writer, int32_t key, int32_t elementKey,
                          const std::vector<std::unique_ptr<Element>>& elements)
{
  if (elements.empty())
    return;
  writer.WriteKey(key);
  writer.BeginBlock();
  for (const std::unique_ptr<Element>& element : elements)
    writer.WriteMember(elementKey, static_cast<const CPersistent&>(*element));
  writer.EndBlock();
}

// Up to the closing brace or the end of the input: each element key makes a new element, which reads its own
// block; other keys are skipped as "Unexpected". The list owns what it read.
template <typename Element>
void ReadLobbyObjectList(ScriptReader& reader, int32_t elementKey, std::vector<std::unique_ptr<Element>>& out)
{
  struct SList : CPersistent
  {
    SList(int32_t key, std::vector<std::unique_ptr<Element>>& elements) : key(key), elements(elements) {}
    void ReadMember(ScriptReader& inner, int32_t member) override
    {
      if (member != key)
      {
        CPersistent::ReadMember(inner, member);
        return;
      }
      auto element = std::make_unique<Element>();
      inner.ReadObject(*element);
      elements.push_back(std::move(element));
    }
    int32_t key;
    std::vector<std::unique_ptr<Element>>& elements;
  } list(elementKey, out);
  reader.ReadObject(list);
}
