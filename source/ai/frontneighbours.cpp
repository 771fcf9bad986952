/*
 * Caches the passable neighbours of the front records' provinces as one flat id list with a row
 * per province, and beside it the holders a caller found among them. Refresh rebuilds only when
 * the address of the record list, the map or its graph serial differs, so a change inside the same
 * list goes unseen until Forget is called.
 */
#include "ai/frontneighbours.h"

#include "ai/aiunit.h"
#include "map/map.h"
#include "map/neighbourtable.h"
#include "province/province.h"

#include <cassert>

bool CFrontNeighbours::Refresh(const std::vector<std::unique_ptr<CFrontRecord>>& records, const CMap& map)
{
  if (m_Records == &records && m_Map == &map && m_Serial == map.GetGraphSerial())
  {
#ifndef NDEBUG
    // A change of the records the agent did not tell fails every test that reaches it.
    size_t row = 0;
    for (const std::unique_ptr<CFrontRecord>& record : records)
      if (record->province != nullptr && record->province->GetTemplate() != nullptr)
        assert(!m_Usable || (row < m_Rows.size() && m_Rows[row++].province == record->province));
    assert(!m_Usable || row == m_Rows.size());
#endif
    return m_Usable;
  }
  m_Records = &records;
  m_Map = &map;
  m_Serial = map.GetGraphSerial();
  m_Usable = true;
  // Kept holders describe the old rows, so they go with them even if the controller serial has not
  // moved.
  m_HoldersKept = false;
  m_Rows.clear();
  m_Ids.clear();
  const CNeighbourTable& table = CNeighbourTable::Of(map);
  for (const std::unique_ptr<CFrontRecord>& record : records)
  {
    const CProvince* province = record->province;
    if (province == nullptr || province->GetTemplate() == nullptr)
      continue;
    if (map.GetProvince(province->GetId()) != province)
    {
      // The rows made so far stay behind incomplete, and later calls repeat this false until the
      // next rebuild.
      m_Usable = false;
      break;
    }
    const CNeighbourTable::SRow row = table.Get(province->GetId());
    // With 5 ids already stored and 3 passable neighbours added, the row runs from first 5 to end
    // 8.
    SRow kept{province, static_cast<uint32_t>(m_Ids.size()), 0};
    for (size_t at = 0; at < row.count; ++at)
      if (row.passable[at] != 0 && row.ids[at] > 0)
        m_Ids.push_back(row.ids[at]);
    kept.end = static_cast<uint32_t>(m_Ids.size());
    m_Rows.push_back(kept);
  }
  return m_Usable;
}

void CFrontNeighbours::KeepHolders(const std::vector<int32_t>& holders, uint64_t serial)
{
  m_Holders = holders;
  m_HoldersSerial = serial;
  m_HoldersKept = true;
}

const std::vector<int32_t>* CFrontNeighbours::GetHolders(uint64_t serial) const
{
  return m_HoldersKept && m_HoldersSerial == serial ? &m_Holders : nullptr;
}
