// The passable neighbours of an agent's front records, as ids of the map's neighbour table, for the hourly front
// coverage: it then reads the map's controller table alone, not the records, their provinces and templates. Made
// again when the agent's lists change (the agent says so) or the map's graph does. Machine-local, never saved: a
// loaded game makes it at its first pass.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CMap;
class CProvince;
struct CFrontRecord;

class CFrontNeighbours
{
public:
  struct SRow
  {
    const CProvince* province = nullptr;
    // The row's neighbours are ids[first] to ids[end - 1].
    uint32_t first = 0;
    uint32_t end = 0;
  };

  CFrontNeighbours() = default;
  // A copy names another agent's lists: it starts empty.
  CFrontNeighbours(const CFrontNeighbours&) {}
  CFrontNeighbours& operator=(const CFrontNeighbours&)
  {
    Forget();
    return *this;
  }

  // The records were changed, made again or read from a save.
  void Forget()
  {
    m_Records = nullptr;
    m_HoldersKept = false;
  }
  // The rows for the records, in their order, without provinces that have no template. False when the map's
  // tables do not stand for some record's province: the caller reads the provinces then.
  bool Refresh(const std::vector<std::unique_ptr<CFrontRecord>>& records, const CMap& map);
  const std::vector<SRow>& GetRows() const { return m_Rows; }
  const std::vector<int32_t>& GetIds() const { return m_Ids; }
  // The distinct holders (controller indices but the null one) of every row's neighbours as a walk that read
  // them all met them, with the serial (GetAreaSearchSerial, which every change of a controller moves) of then.
  // Until the rows are made again or the serial moves, the neighbours have no other holders.
  void KeepHolders(const std::vector<int32_t>& holders, uint64_t serial);
  // The holders kept under the serial; null when none are.
  const std::vector<int32_t>* GetHolders(uint64_t serial) const;

private:
  const std::vector<std::unique_ptr<CFrontRecord>>* m_Records = nullptr;
  const CMap* m_Map = nullptr;
  uint64_t m_Serial = 0;
  bool m_Usable = false;
  std::vector<SRow> m_Rows;
  std::vector<int32_t> m_Ids;
  bool m_HoldersKept = false;
  uint64_t m_HoldersSerial = 0;
  std::vector<int32_t> m_Holders;
};
