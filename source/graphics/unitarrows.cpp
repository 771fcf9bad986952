/*
 * Keeps, for each unit, its route arrows, its supply arrows and its path nodes, and deletes the
 * arrows when they are cleared. Entries are keyed by the unit's id rather than its address, so
 * they can be cleaned up after the unit is gone. The clearing methods pass through Delete, which
 * takes an arrow off the map before freeing it, and entries left empty are then dropped.
 */
#include "graphics/unitarrows.h"

#include "graphics/provincemanager.h"
#include "graphics/unitarrow.h"
#include "scene/graphics.h"
#include "scene/scene.h"
#include "unit/unit.h"

namespace
{
// One shared empty list lets the const getters return a reference without creating an entry.
const std::vector<CUnitArrow*>& NoArrows()
{
  static const std::vector<CUnitArrow*> none;
  return none;
}
} // namespace

CUnitArrows::CKey CUnitArrows::KeyOf(const CUnit& unit) { return {unit.GetId().GetType(), unit.GetId().GetNumber()}; }

void CUnitArrows::AddArrow(const CUnit& unit, CUnitArrow* arrow)
{
  // A maker's null result can be passed straight in and creates no entry.
  if (arrow != nullptr)
    m_Lists[KeyOf(unit)].arrows.push_back(arrow);
}

void CUnitArrows::AddSupplyArrow(const CUnit& unit, CUnitArrow* arrow)
{
  if (arrow != nullptr)
    m_Lists[KeyOf(unit)].supply.push_back(arrow);
}

void CUnitArrows::Delete(std::vector<CUnitArrow*>& arrows)
{
  for (CUnitArrow* arrow : arrows)
  {
    arrow->Hide();
    // Unregistered while the arrow still exists, so that the manager is not left with a pointer to
    // a deleted object.
    if (m_Manager != nullptr)
      m_Manager->UnregisterObject(arrow);
    if (g_Graphics != nullptr)
      g_Graphics->DeleteObject(arrow, nullptr);
    else
    {
      // Out of its layer too, which would otherwise delete it a second time.
      if (CScene* layer = arrow->GetOwner())
        layer->RemoveObject(arrow);
      arrow->Detach();
      delete arrow;
    }
  }
  // The entry may live on for its other lists, so the dead pointers must go.
  arrows.clear();
}

void CUnitArrows::Prune()
{
  // Path nodes alone keep an entry alive. This erases entries, so callers run it after their loops
  // over the lists, not inside them.
  std::erase_if(m_Lists,
                [](const auto& entry)
                {
                  const SLists& lists = entry.second;
                  return lists.arrows.empty() && lists.supply.empty() && lists.pathNodes.empty();
                });
}

void CUnitArrows::ClearArrows(const CUnit& unit)
{
  if (const auto found = m_Lists.find(KeyOf(unit)); found != m_Lists.end())
  {
    Delete(found->second.arrows);
    Prune();
  }
}

void CUnitArrows::ClearSupplyArrows(const CUnit& unit)
{
  if (const auto found = m_Lists.find(KeyOf(unit)); found != m_Lists.end())
  {
    Delete(found->second.supply);
    Prune();
  }
}

// Creates an entry if there is none. The reference should not be kept across a clearing call,
// which may erase the entry.
std::vector<int32_t>& CUnitArrows::GetPathNodes(const CUnit& unit) { return m_Lists[KeyOf(unit)].pathNodes; }

const std::vector<CUnitArrow*>& CUnitArrows::GetArrows(const CUnit& unit) const
{
  const auto found = m_Lists.find(KeyOf(unit));
  return found != m_Lists.end() ? found->second.arrows : NoArrows();
}

const std::vector<CUnitArrow*>& CUnitArrows::GetSupplyArrows(const CUnit& unit) const
{
  const auto found = m_Lists.find(KeyOf(unit));
  return found != m_Lists.end() ? found->second.supply : NoArrows();
}

void CUnitArrows::ClearArrowsWhere(const std::function<bool(const CUnit*)>& test)
{
  for (auto& [key, lists] : m_Lists)
  {
    // The id may name another kind of object by now, or nothing.
    const CUnit* unit = dynamic_cast<const CUnit*>(IdRegistry::Find(CID(key.first, key.second)));
    // The test never receives null: an entry whose unit is gone is cleared without asking. Supply
    // arrows stay in either case.
    if (unit == nullptr || test(unit))
    {
      Delete(lists.arrows);
      lists.pathNodes.clear();
    }
  }
  Prune();
}

void CUnitArrows::ClearSupplyArrowsOfAll()
{
  for (auto& entry : m_Lists)
    Delete(entry.second.supply);
  Prune();
}

void CUnitArrows::ClearAll()
{
  for (auto& entry : m_Lists)
  {
    Delete(entry.second.arrows);
    Delete(entry.second.supply);
  }
  // Drops the path nodes as well, so no pruning is needed.
  m_Lists.clear();
}

// Counts entries, including those that hold only path nodes or were just created by GetPathNodes.
int32_t CUnitArrows::GetUnitCount() const { return static_cast<int32_t>(m_Lists.size()); }
