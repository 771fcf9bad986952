#include "map/alliedarea.h"

#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/supplieredits.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace
{
// Rebuilt whole by their owners; ClearAll empties them with every game's areas.
CList<CAlliedArea*> g_AlliedAreas;
CList<CSupplierArea*> g_SupplierAreas;
// By country index; each entry stays where it was made. Looked up for every area a rebuild groups.
std::vector<std::unique_ptr<CCountryAreaGroups>> g_CountryGroups;
// Games on several threads share it: any one's edit moves every thread's memos on, which only costs them answers.
std::atomic<uint64_t> g_SupplierEdits{0};
void NoteSupplierEdit() { g_SupplierEdits.fetch_add(1, std::memory_order_relaxed); }

// Emptied groupings wait here for the next rebuild, which makes thousands of them; never destroyed, as the program
// may end with some waiting.
template <typename Group> std::vector<Group*>& Spares()
{
  static auto* const spares = new std::vector<Group*>;
  return *spares;
}

// The log switches, asked once for a whole rebuild (nothing within one changes them) instead of once for each group;
// unknown outside a rebuild.
std::optional<bool> g_LogAlliedBuild;
std::optional<bool> g_LogSupply;

bool IsLogging(const std::optional<bool>& known, uint32_t category)
{
  return known.has_value() ? *known : IsLogCategoryEnabled(category);
}

// Holds the switch's answer for as long as it lives.
class CLogSwitchKept
{
public:
  CLogSwitchKept(std::optional<bool>& kept, uint32_t category) : m_Kept(kept) { m_Kept = IsLogCategoryEnabled(category); }
  ~CLogSwitchKept() { m_Kept.reset(); }
  CLogSwitchKept(const CLogSwitchKept&) = delete;
  CLogSwitchKept& operator=(const CLogSwitchKept&) = delete;

private:
  std::optional<bool>& m_Kept;
};

// The pass over the supplier groups that runs, 0 outside one; every pass has a number of its own.
uint64_t g_SupplyPass = 0;
uint64_t g_SupplyPasses = 0;

// Numbers a pass for as long as it lives. Within a pass the groups, their provinces and the countries' capitals
// stay as they are; only the provinces' supplier ids change.
class CSupplyPass
{
public:
  CSupplyPass() { g_SupplyPass = ++g_SupplyPasses; }
  ~CSupplyPass() { g_SupplyPass = 0; }
  CSupplyPass(const CSupplyPass&) = delete;
  CSupplyPass& operator=(const CSupplyPass&) = delete;
};

// A country's capital and capital area, asked once a pass for the owner of one group after another.
struct SCapitalAsked
{
  uint64_t pass = 0;
  const CCountry* country = nullptr;
  const CProvince* capital = nullptr;
  const COwnerArea* area = nullptr;
};
SCapitalAsked g_CapitalAsked;

const SCapitalAsked& CapitalOf(const CCountry& country)
{
  if (g_SupplyPass == 0 || g_CapitalAsked.pass != g_SupplyPass || g_CapitalAsked.country != &country)
    g_CapitalAsked = {g_SupplyPass, &country, country.GetCapitalLocation(), country.GetCapitalArea()};
  return g_CapitalAsked;
}

// Whether every grouping of its kind is cleared and none was made since: clearing again would change nothing, and
// the rebuild after every change of areas clears them twice.
bool g_AlliedCleared = false;
bool g_SuppliersCleared = false;

// The country's entry of the table above, made when missing.
CCountryAreaGroups& GroupsOf(const CCountry& country)
{
  const int32_t index = country.GetCountryTag().GetIndex();
  if (index >= 0 && static_cast<size_t>(index) < g_CountryGroups.size())
    return *g_CountryGroups[static_cast<size_t>(index)];
  return CCountryAreaGroups::For(country);
}

template <typename Group> Group* TakeSpare()
{
  std::vector<Group*>& spares = Spares<Group>();
  if (spares.empty())
    return new Group;
  Group* group = spares.back();
  spares.pop_back();
  return group;
}

// The country at the area's owner index; an empty area counts as owned by entry 0 of the table.
CCountry* OwnerOf(const COwnerArea* area)
{
  const CCountryDataBase* countries = CCountryDataBase::GetInstance();
  const int32_t index = area->GetOwnerTag().GetIndex();
  return index >= 0 && index < countries->GetCountryCount() ? countries->GetCountry(index) : nullptr;
}

template <typename Visit> void ForEachCountry(Visit&& visit)
{
  const CCountryDataBase* countries = CCountryDataBase::GetInstance();
  for (int32_t index = 0; index < countries->GetCountryCount(); ++index)
    if (CCountry* country = countries->GetCountry(index))
      visit(*country);
}

CString FirstProvinceName(const COwnerArea* area)
{
  const CProvince* first = area->GetFirstProvince();
  return first != nullptr ? first->GetName() : CString();
}

// Depth-first from the seed over the neighbour records, in the order a recursive walk takes them: joins is asked
// for each neighbour of a taken area when the walk reaches it, left is told when a taken area's walk ends.
template <typename Joins, typename Left> void WalkAreas(COwnerArea* seed, Joins&& joins, Left&& left)
{
  struct SFrame
  {
    COwnerArea* area;
    CList<COwnerArea::SNeighbour*>::Node* next;
  };
  // The stack's block stays on the thread for the next walk: a rebuild walks from thousands of seeds. A walk from
  // inside a callback finds none and takes its own.
  thread_local std::vector<SFrame> t_Spare;
  std::vector<SFrame> stack = std::move(t_Spare);
  stack.clear();
  stack.push_back({seed, seed->GetNeighbours().GetHead()});
  while (!stack.empty())
  {
    SFrame& top = stack.back();
    if (top.next == nullptr)
    {
      COwnerArea* done = top.area;
      stack.pop_back();
      left(done);
      continue;
    }
    COwnerArea* from = top.area;
    COwnerArea* neighbour = top.next->value->area;
    top.next = top.next->next;
    if (joins(from, neighbour))
      stack.push_back({neighbour, neighbour->GetNeighbours().GetHead()});
  }
  t_Spare = std::move(stack);
}

// Whether the group may have a common supplier province: several areas, or one with a port or the capital.
bool QualifiesForSupplier(const CList<COwnerArea*>& areas)
{
  return areas.GetSize() > 1 || (areas.GetSize() == 1 && areas.GetHeadData()->HasSupplySource());
}
} // namespace

// --- Allied areas ---

CAlliedArea::~CAlliedArea()
{
  for (COwnerArea* area : m_Areas)
  {
    if (CCountry* owner = OwnerOf(area))
      CCountryAreaGroups::For(*owner).RemoveAlliedArea(this);
    area->SetAlliedArea(nullptr);
  }
  m_Areas.RemoveAll();
}

const CList<CAlliedArea*>& CAlliedArea::GetAll() { return g_AlliedAreas; }

void CAlliedArea::Join(COwnerArea* area)
{
  g_AlliedCleared = false;
  area->SetAlliedArea(this);
  if (CCountry* owner = OwnerOf(area))
    GroupsOf(*owner).AddAlliedArea(this);
  m_Areas.Append(area);
}

void CAlliedArea::Build(COwnerArea* seed)
{
  Join(seed);
  const CCountryTag leader = m_Areas.GetHeadData()->GetOwnerTag();
  const bool log = IsLogging(g_LogAlliedBuild, LOG_AI);
  WalkAreas(
      seed,
      [this, &leader, log](COwnerArea* from, COwnerArea* neighbour)
      {
        if (neighbour->GetAlliedArea() != nullptr)
          return false;
        const CCountry* owner = OwnerOf(neighbour);
        if (log)
          KLOG(LOG_AI) << "BuildAlliedArea " << leader.GetTag() << " " << FirstProvinceName(from) << " "
                       << (owner != nullptr ? owner->GetCountryTag().GetTag() : "---") << std::endl;
        if (owner == nullptr || !owner->IsAlliedOrCobelligerent(leader))
          return false;
        Join(neighbour);
        return true;
      },
      [this, seed, log](COwnerArea* done)
      {
        if (log && done != seed)
          if (const CCountry* owner = OwnerOf(done))
            KLOG(LOG_AI) << "  " << owner->GetCountryTag().GetTag() << " " << FirstProvinceName(done) << std::endl;
      });
}

void CAlliedArea::Forget(CAlliedArea* allied, COwnerArea* area)
{
  if (allied == nullptr)
    return;
  allied->m_Areas.Remove(area);
  area->SetAlliedArea(nullptr);
  if (!allied->m_Areas.IsEmpty())
    return;
  ForEachCountry([allied](CCountry& country) { CCountryAreaGroups::For(country).RemoveAlliedArea(allied); });
  g_AlliedAreas.Remove(allied);
  delete allied;
}

void CAlliedArea::ClearAll()
{
  if (g_AlliedCleared)
    return;
  ForEachCountry(
      [](CCountry& country)
      {
        for (COwnerArea* area : country.GetOwnerAreas())
          area->SetAlliedArea(nullptr);
      });
  // Every entry, also of countries the table no longer holds.
  for (const std::unique_ptr<CCountryAreaGroups>& groups : g_CountryGroups)
    groups->ClearAlliedAreas();
  // Every allied area is in the global list; their areas already let go of them.
  for (CAlliedArea* allied : g_AlliedAreas)
  {
    allied->m_Areas.RemoveAll();
    Spares<CAlliedArea>().push_back(allied);
  }
  g_AlliedAreas.RemoveAll();
  g_AlliedCleared = true;
}

void COwnerArea::RebuildAlliedAreas()
{
  const CLogSwitchKept log(g_LogAlliedBuild, LOG_AI);
  CAlliedArea::ClearAll();
  ForEachCountry(
      [](CCountry& country)
      {
        for (COwnerArea* area : country.GetOwnerAreas())
        {
          if (area->GetAlliedArea() != nullptr)
            continue;
          auto* allied = TakeSpare<CAlliedArea>();
          allied->Build(area);
          g_AlliedAreas.Append(allied);
        }
      });
}

// --- Supplier areas ---

CSupplierArea::~CSupplierArea()
{
  for (COwnerArea* area : m_Areas)
  {
    if (CCountry* owner = OwnerOf(area))
      CCountryAreaGroups::For(*owner).RemoveSupplierArea(this);
    area->SetSupplierArea(nullptr);
  }
  m_Areas.RemoveAll();
  NoteSupplierEdit();
}

uint64_t GetSupplierAreaEdits() { return g_SupplierEdits.load(std::memory_order_relaxed); }

const CList<CSupplierArea*>& CSupplierArea::GetAll() { return g_SupplierAreas; }

void CSupplierArea::AddArea(COwnerArea* seed)
{
  g_SuppliersCleared = false;
  auto join = [this](COwnerArea* area)
  {
    area->SetSupplierArea(this);
    if (CCountry* owner = OwnerOf(area))
      GroupsOf(*owner).AddSupplierArea(this);
    m_Areas.Append(area);
    NoteSupplierEdit();
  };
  join(seed);
  const CCountryTag leader = m_Areas.GetHeadData()->GetOwnerTag();
  WalkAreas(
      seed,
      [&join, &leader](COwnerArea*, COwnerArea* neighbour)
      {
        if (neighbour->GetSupplierArea() != nullptr)
          return false;
        const CCountry* owner = OwnerOf(neighbour);
        if (owner == nullptr)
          return false;
        // The same country, its overlord, a subject or a fellow subject; else a co-belligerent's landlocked
        // area that does not hold its capital.
        const bool joins = owner->IsSameRealm(leader) ||
                           (neighbour->IsLandlocked() && owner->GetCapitalArea() != neighbour &&
                            owner->IsAlliedOrCobelligerent(leader));
        if (joins)
          join(neighbour);
        return joins;
      },
      [](COwnerArea*) {});
}

bool CSupplierArea::HasCommonSupplier() const { return QualifiesForSupplier(m_Areas); }

void CSupplierArea::SupplyFrom(int32_t id, const char* caller) const
{
  const bool log = IsLogging(g_LogSupply, LOG_SUPPLY_FUEL);
  if (!log && g_SupplyPass != 0 && m_SuppliedIn == g_SupplyPass && m_SuppliedId == id)
    return;
  m_SuppliedId = id;
  m_SuppliedIn = g_SupplyPass;
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  const CProvince* supplier = id > 0 ? state->GetProvince(id) : nullptr;
  for (const COwnerArea* area : m_Areas)
    for (CProvince* province : area->GetProvinces())
    {
      province->SetSupplierProvince(id);
      if (!log)
        continue;
      CString from;
      if (supplier != nullptr)
        from = CString(supplier->GetController().GetTag()) + " " + supplier->GetName();
      KLOG(LOG_SUPPLY_FUEL) << caller << " " << province->GetId() << " " << province->GetName() << " " << id << from
                            << " " << std::endl;
    }
}

void CSupplierArea::SetCommonSupplierProvince()
{
  m_CommonSupplierProvince = 0;
  if (!HasCommonSupplier())
    return;
  int64_t best = 99999000;
  int32_t chosen = 0;
  // An area's provinces share their controller: its capital is looked up once for each run of them.
  const CCountry* asked = nullptr;
  const CProvince* capital = nullptr;
  for (const COwnerArea* area : m_Areas)
    for (const CProvince* province : area->GetProvinces())
    {
      int64_t score = int64_t{province->GetSupplyDistance()} * 1000;
      const CCountry* controller = province->GetController().IsNull() ? nullptr : province->GetController().GetCountry();
      if (controller != asked)
      {
        asked = controller;
        capital = controller != nullptr ? controller->GetCapitalLocation() : nullptr;
      }
      if (controller != nullptr && capital == province)
      {
        score += 2000;
        if (!controller->IsPuppet())
          score -= 1000000;
        if (controller->IsFactionLeader())
          score -= 10000000;
      }
      if (score < best)
      {
        best = score;
        chosen = province->GetId();
      }
    }
  m_CommonSupplierProvince = chosen;
  if (chosen != 0)
    SupplyFrom(chosen, "SetCommonSupplierProvince");
}

void CSupplierArea::UpdateCommonSupplierProvince()
{
  if (!HasCommonSupplier())
    return;
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  const CProvince* supplier = state->GetProvince(m_CommonSupplierProvince);
  const CCountry* owner = supplier != nullptr && !supplier->GetOwner().IsNull() ? supplier->GetOwner().GetCountry()
                                                                                : nullptr;
  const COwnerArea* area = supplier != nullptr ? supplier->GetOwnerArea() : nullptr;
  const SCapitalAsked* asked = owner != nullptr ? &CapitalOf(*owner) : nullptr;
  const CProvince* capital = asked != nullptr ? asked->capital : nullptr;
  if (owner != nullptr && area != asked->area && capital != nullptr &&
      capital->GetContinent() == supplier->GetContinent() && !area->GetNeighbours().IsEmpty())
  {
    int64_t best = 9999000;
    for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
    {
      const CSupplierArea* other = neighbour->area->GetSupplierArea();
      if (other == nullptr || other->m_CommonSupplierProvince <= 0 ||
          !owner->GetRelation(neighbour->area->GetOwnerTag()).HasMilitaryAccess())
        continue;
      const int64_t distance = int64_t{supplier->GetDistance(other->m_CommonSupplierProvince)} * 1000;
      if (distance < best)
      {
        best = distance;
        m_CommonSupplierProvince = other->m_CommonSupplierProvince;
      }
    }
  }
  if (m_CommonSupplierProvince != 0)
    SupplyFrom(m_CommonSupplierProvince, "UpdateCommonSupplierProvince");
}

void CSupplierArea::Forget(CSupplierArea* supplier, COwnerArea* area)
{
  if (supplier == nullptr)
    return;
  supplier->m_Areas.Remove(area);
  NoteSupplierEdit();
  area->SetSupplierArea(nullptr);
  if (!supplier->m_Areas.IsEmpty())
    return;
  ForEachCountry([supplier](CCountry& country) { CCountryAreaGroups::For(country).RemoveSupplierArea(supplier); });
  g_SupplierAreas.Remove(supplier);
  delete supplier;
}

void CSupplierArea::ClearAll()
{
  if (g_SuppliersCleared)
    return;
  ForEachCountry(
      [](CCountry& country)
      {
        for (COwnerArea* area : country.GetOwnerAreas())
          area->SetSupplierArea(nullptr);
      });
  // Every entry, also of countries the table no longer holds.
  for (const std::unique_ptr<CCountryAreaGroups>& groups : g_CountryGroups)
    groups->ClearSupplierAreas();
  for (CSupplierArea* supplier : g_SupplierAreas)
  {
    supplier->m_Areas.RemoveAll();
    NoteSupplierEdit();
    supplier->m_CommonSupplierProvince = 0;
    Spares<CSupplierArea>().push_back(supplier);
  }
  g_SupplierAreas.RemoveAll();
  g_SuppliersCleared = true;
}

void CSupplierArea::ChooseCommonSupplierProvinces()
{
  const CSupplyPass pass;
  for (CSupplierArea* supplier : g_SupplierAreas)
  {
    supplier->SetCommonSupplierProvince();
    supplier->UpdateCommonSupplierProvince();
  }
}

void CSupplierArea::RebuildAfterLoad()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  std::vector<int32_t> saved(static_cast<size_t>(std::max(state->GetProvinceCount(), 0)), 0);
  for (size_t id = 0; id < saved.size(); ++id)
    if (const CProvince* province = state->GetProvince(static_cast<int32_t>(id)))
      saved[id] = province->GetSupplierProvince();
  COwnerArea::RebuildAlliedAreas();
  COwnerArea::RebuildSupplierAreas();
  for (size_t id = 0; id < saved.size(); ++id)
    if (CProvince* province = state->GetProvince(static_cast<int32_t>(id)))
      province->SetSupplierProvince(saved[id]);
  // The provinces' daily supplier search takes a group's common supplier as it is: each group keeps the one the
  // saved game had chosen, which every province of a group with one was supplied from, not one a rebuild picks by
  // the distances of the moment.
  for (CSupplierArea* group : GetAll())
  {
    const CProvince* first = group->m_Areas.IsEmpty() ? nullptr : group->m_Areas.GetHeadData()->GetFirstProvince();
    if (group->HasCommonSupplier() && first != nullptr && first->GetSupplierProvince() != 0)
      group->m_CommonSupplierProvince = first->GetSupplierProvince();
  }
}

void COwnerArea::RebuildSupplierAreas()
{
  const CLogSwitchKept kept(g_LogSupply, LOG_SUPPLY_FUEL);
  CSupplierArea::ClearAll();
  const CSupplyPass pass;
  const bool log = *g_LogSupply;
  ForEachCountry(
      [log](CCountry& country)
      {
        if (log)
          KLOG(LOG_SUPPLY_FUEL) << "buildsupplierarea " << country.GetCountryTag().GetTag()
                                << country.GetOwnerAreas().GetSize() << std::endl;
        for (COwnerArea* area : country.GetOwnerAreas())
        {
          if (!area->IsValid() || area->GetSupplierArea() != nullptr)
            continue;
          auto* supplier = TakeSpare<CSupplierArea>();
          supplier->AddArea(area);
          supplier->SetCommonSupplierProvince();
          if (log)
            KLOG(LOG_SUPPLY_FUEL) << "  " << supplier->GetCommonSupplierProvince() << " "
                                  << (area == country.GetCapitalArea() ? "home" : "") << std::endl;
          g_SupplierAreas.Append(supplier);
        }
        for (COwnerArea* area : country.GetOwnerAreas())
          if (area->IsValid() && area->GetSupplierArea() != nullptr)
            area->GetSupplierArea()->UpdateCommonSupplierProvince();
      });
}

// --- Lists of areas ---

int32_t COwnerArea::GetTotalProvinceCount(const CList<COwnerArea*>& areas)
{
  int32_t total = 0;
  for (const COwnerArea* area : areas)
    if (area->IsValid())
      total += area->GetProvinceCount();
  return total;
}

bool COwnerArea::IsInList(const CList<COwnerArea*>& areas, const COwnerArea* area)
{
  for (const COwnerArea* listed : areas)
    if (listed == area)
      return true;
  return false;
}

void COwnerArea::GetAllProvinces(const CList<COwnerArea*>& areas, CList<CProvince*>& out)
{
  out.RemoveAll();
  for (const COwnerArea* area : areas)
    for (CProvince* province : area->GetProvinces())
      out.Append(province);
}

bool COwnerArea::BordersEnemyInList(const CList<COwnerArea*>& areas)
{
  for (const COwnerArea* area : areas)
    if (area->IsValid() && area->BordersEnemy())
      return true;
  return false;
}

CCountryTag COwnerArea::GetLeaderTag(const CList<COwnerArea*>& areas, const CCountryTag& asker)
{
  CCountryTag leader = asker;
  int32_t best = 0;
  const CCountry* askerCountry = asker.IsNull() ? nullptr : asker.GetCountry();
  for (const COwnerArea* area : areas)
  {
    if (!area->IsValid() || area->GetProvinceCount() == 0)
      continue;
    const CCountryTag owner = area->GetOwnerTag();
    if (owner.GetIndex() != asker.GetIndex() &&
        ((askerCountry != nullptr && askerCountry->IsAtWarWith(owner)) || IsRebelTag(owner) || IsRebelTag(asker)))
      continue;
    const CCountry* ownerCountry = owner.GetCountry();
    int32_t score = area->GetProvinceCount();
    if (ownerCountry != nullptr && ownerCountry->GetCapitalArea() == area)
      score += 50;
    if (area->BordersEnemy())
      score += 100;
    if (score > best || (score == best && owner.GetIndex() > leader.GetIndex()))
    {
      leader = owner;
      best = score;
    }
  }
  return leader;
}

// --- A country's lists ---

CCountryAreaGroups& CCountryAreaGroups::For(const CCountry& country)
{
  const auto index = static_cast<size_t>(std::max(country.GetCountryTag().GetIndex(), 0));
  while (index >= g_CountryGroups.size())
    g_CountryGroups.push_back(std::make_unique<CCountryAreaGroups>());
  return *g_CountryGroups[index];
}

// A grouping takes a country's areas one after another, so the last entry is tried first.
void CCountryAreaGroups::AddAlliedArea(CAlliedArea* area)
{
  if ((m_Allied.IsEmpty() || m_Allied.GetTailData() != area) && !m_Allied.Contains(area))
    m_Allied.Append(area);
}

void CCountryAreaGroups::AddSupplierArea(CSupplierArea* area)
{
  if ((m_Supplier.IsEmpty() || m_Supplier.GetTailData() != area) && !m_Supplier.Contains(area))
    m_Supplier.Append(area);
}
