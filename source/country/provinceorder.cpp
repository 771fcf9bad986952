/*
 * Carries the two province orders through a save. The writer emits a list only when its ids do not
 * ascend, and the reader hands each saved list to Reorder, which rearranges what the country
 * already holds. The country's lists must therefore be filled before ReadProvinceOrder runs.
 */
#include "country/provinceorder.h"

#include "core/listvalues.h"
#include "country/country.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/persistent.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <algorithm>
#include <vector>

namespace
{
// With 3, 5, 8 held and 8, 3, 9, 8 saved, the first loop takes 8 and 3, dropping the unheld 9 and
// the second 8; the next adds 5, giving 8, 3, 5. An id held twice comes out once.
void Reorder(CProvinceIdList& list, const std::vector<int32_t>& order)
{
  const std::vector<int32_t> held = ListValues(list);
  std::vector<int32_t> ordered;
  for (const int32_t id : order)
    if (std::find(held.begin(), held.end(), id) != held.end() &&
        std::find(ordered.begin(), ordered.end(), id) == ordered.end())
      ordered.push_back(id);
  for (const int32_t id : held)
    if (std::find(ordered.begin(), ordered.end(), id) == ordered.end())
      ordered.push_back(id);
  list.Assign(ordered);
}

class CProvinceOrderReader : public CPersistent
{
public:
  explicit CProvinceOrderReader(CCountry& country) : m_Country(country) {}
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (key != KEYWORD_OWNER && key != KEYWORD_CONTROLLER)
      return CPersistent::ReadMember(reader, key);
    std::vector<int32_t> order;
    ReadIntegerList(reader, order);
    Reorder(key == KEYWORD_OWNER ? m_Country.GetOwnedProvinceList() : m_Country.GetControlledProvinceList(), order);
  }

private:
  CCountry& m_Country;
};
} // namespace

void WriteProvinceOrder(ScriptWriter& writer, const CCountry& country)
{
  const std::vector<int32_t> owned = ListValues(country.GetOwnedProvinces());
  const std::vector<int32_t> controlled = ListValues(country.GetControlledProvinces());
  // Empty and single-entry lists count as sorted, so they are not written.
  const bool ownedInOrder = std::is_sorted(owned.begin(), owned.end());
  const bool controlledInOrder = std::is_sorted(controlled.begin(), controlled.end());
  // Leaving before the key is written avoids an empty block.
  if (ownedInOrder && controlledInOrder)
    return;
  writer.WriteKey(KEYWORD_PROVINCES);
  writer.BeginBlock();
  if (!ownedInOrder)
    WriteIntegerList(writer, KEYWORD_OWNER, owned);
  if (!controlledInOrder)
    WriteIntegerList(writer, KEYWORD_CONTROLLER, controlled);
  writer.EndBlock();
}

void ReadProvinceOrder(ScriptReader& reader, CCountry& country)
{
  CProvinceOrderReader order(country);
  reader.ReadObject(order);
}
