// The element types' readers of their own keys: a table from keyword to the field of the type's key record.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "gui/guitype.h"
#include "script/scriptreader.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <strings.h>
#include <variant>

template <typename Keys> struct SKeyField
{
  int32_t keyword;
  std::variant<CString Keys::*, CPoint<int32_t> Keys::*, int32_t Keys::*, float Keys::*, bool Keys::*> field;
};

namespace guikeys
{
inline void Read(ScriptReader& reader, CString& value) { reader.ReadString(value); }
inline void Read(ScriptReader& reader, CPoint<int32_t>& value) { reader.ReadIntPoint(value); }
inline void Read(ScriptReader& reader, int32_t& value) { reader.ReadInt(value); }
inline void Read(ScriptReader& reader, float& value) { reader.ReadFloat(value); }
inline void Read(ScriptReader& reader, bool& value) { reader.ReadBool(value); }
} // namespace guikeys

// Reads the member into its field when the table has the key; false when it has not.
template <typename Keys, size_t N>
bool ReadKeyField(ScriptReader& reader, int32_t key, Keys& keys, const SKeyField<Keys> (&table)[N])
{
  for (const SKeyField<Keys>& entry : table)
    if (entry.keyword == key)
    {
      std::visit([&reader, &keys](auto field) { guikeys::Read(reader, keys.*field); }, entry.field);
      return true;
    }
  return false;
}

// The text of a key in the current language; an empty key, or one the texts lack, stays as it is.
inline CString LocaliseKey(const CString& key)
{
  if (key.IsEmpty() || !GetTextDatabase()->HasKey(key))
    return key;
  return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar());
}

// Three floats in braces; a malformed value leaves them as they were.
inline void ReadPosition3d(ScriptReader& reader, float (&out)[3])
{
  float read[3] = {out[0], out[1], out[2]};
  if (reader.ReadVector3(read))
    std::copy(std::begin(read), std::end(read), std::begin(out));
}

// An orientation word, kept as its number.
inline void ReadOrientationNumber(ScriptReader& reader, int32_t& orientation)
{
  CString word;
  if (reader.ReadString(word))
    orientation = GetOrientationNumber(word);
}

// "left", "right" or "centre" (and "center" where allowed), written bare or quoted; any other word leaves the
// format.
inline void ReadTextFormat(ScriptReader& reader, int32_t& format, bool allowCenter = false)
{
  constexpr const char* WORDS[] = {"left", "right", "centre"};
  const char* value = reader.GetValueToken().GetText();
  for (int32_t i = 0; i < 3; ++i)
    if (strcasecmp(value, WORDS[i]) == 0)
      format = i;
  if (allowCenter && strcasecmp(value, "center") == 0)
    format = TEXT_FORMAT_CENTRE;
}
