// Test helper: the localised texts of a table of "KEY;text;" lines while it lives; none after it.
#pragma once

#include "core/byteblob.h"
#include "text/textdatabase.h"

#include <cstdint>
#include <string>

class ScopedTexts
{
public:
  explicit ScopedTexts(const std::string& table)
  {
    CreateTextDatabase(CByteBlob(table.data(), static_cast<uint32_t>(table.size())), 1);
  }
  ~ScopedTexts() { CreateTextDatabase(CByteBlob(), 1); }
  ScopedTexts(const ScopedTexts&) = delete;
  ScopedTexts& operator=(const ScopedTexts&) = delete;
};
