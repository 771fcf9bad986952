// A list of country tags written as a block of bare tags under one key, as the saves keep them.
#pragma once

#include "core/string.h"
#include "script/scriptwriter.h"
#include "types/countrytag.h"

#include <cstdint>

template <typename Tags> void WriteCountryTagList(ScriptWriter& writer, int32_t key, const Tags& tags)
{
  writer.WriteKey(key);
  writer.BeginBlock();
  for (const CCountryTag& tag : tags)
  {
    writer.WriteIndent();
    writer.Write(CString(tag.GetTag()));
  }
  writer.EndBlock();
}
