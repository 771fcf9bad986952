#include "ai/unittypekeys.h"

#include "core/string.h"
#include "unit/subunitdatabase.h"
#include "unit/subunittypesserial.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ai
{
const CSubUnitDefinition* FindSubUnitType(const char* key)
{
  // By the key's address, while the table names the same types as when they were found; the text is compared
  // too, for a key that is no literal.
  struct SEntry
  {
    const char* key;
    std::string text;
    const CSubUnitDefinition* type;
  };
  struct SKept
  {
    uint64_t serial = 0;
    std::vector<SEntry> entries;
  };
  thread_local SKept kept;
  const uint64_t serial = GetSubUnitTypesSerial();
  if (kept.serial != serial)
  {
    kept.entries.clear();
    kept.serial = serial;
  }
  auto at = std::lower_bound(kept.entries.begin(), kept.entries.end(), key, [](const SEntry& entry, const char* sought)
                             { return std::less<const char*>()(entry.key, sought); });
  if (at != kept.entries.end() && at->key == key && at->text == key)
    return at->type;
  const CSubUnitDataBase* table = GetSubUnitDataBase();
  const CSubUnitDefinition* type = table != nullptr ? table->GetSubUnit(CString(key)) : nullptr;
  if (at == kept.entries.end() || at->key != key)
    at = kept.entries.insert(at, {key, std::string(), nullptr});
  at->text = key;
  at->type = type;
  return type;
}
} // namespace ai
