#include "ai/unittypekeys.h"

#include "core/string.h"
#include "unit/subunitdatabase.h"
#include "unit/subunittypesserial.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ai
{
const CSubUnitDefinition* FindSubUnitType(const char* key)
{
  // An open table by the key's address (a power of two of slots, at most half used), while the type table names
  // the same types as when they were found; the text is compared too, for a key that is no literal.
  struct SSlot
  {
    const char* key = nullptr;
    const CSubUnitDefinition* type = nullptr;
    std::string text;
  };
  struct SKept
  {
    uint64_t serial = 0;
    size_t used = 0;
    std::vector<SSlot> slots = std::vector<SSlot>(64);
  };
  thread_local SKept own;
  SKept& kept = own;
  const uint64_t serial = GetSubUnitTypesSerial();
  if (kept.serial != serial)
  {
    for (SSlot& slot : kept.slots)
      slot.key = nullptr;
    kept.used = 0;
    kept.serial = serial;
  }
  const auto home = [&kept](const char* sought)
  { return static_cast<size_t>((reinterpret_cast<uintptr_t>(sought) * 0x9E3779B97F4A7C15ull) >> 40) & (kept.slots.size() - 1); };
  size_t at = home(key);
  for (; kept.slots[at].key != nullptr; at = (at + 1) & (kept.slots.size() - 1))
    if (kept.slots[at].key == key)
    {
      if (std::strcmp(kept.slots[at].text.c_str(), key) == 0)
        return kept.slots[at].type;
      break;
    }
  const CSubUnitDataBase* table = GetSubUnitDataBase();
  const CSubUnitDefinition* type = table != nullptr ? table->GetSubUnit(CString(key)) : nullptr;
  if (kept.slots[at].key == nullptr)
  {
    if (2 * (kept.used + 1) > kept.slots.size())
    {
      // Full enough: the keys are found again as they are asked.
      for (SSlot& slot : kept.slots)
        slot.key = nullptr;
      kept.slots.resize(2 * kept.slots.size());
      kept.used = 0;
      at = home(key);
    }
    ++kept.used;
  }
  kept.slots[at].key = key;
  kept.slots[at].text = key;
  kept.slots[at].type = type;
  return type;
}
} // namespace ai
