// The country's theatres: their rebuild from the owner areas and borders, their upkeep between rebuilds, their
// headquarters and priorities. Theatres are game state: all of this runs alike on every machine, from game state only;
// the theatre AIs are told where the country has an AI object.
//
// The theatre operations keep the map's names: a province detached from a theatre is CTheatre::RemoveProvince, one
// dropped while keeping its id is ForgetProvince, the fronts afresh are RebuildFront, a theatre's main area is
// GetLargestArea, its enemies GetFrontEnemies, touching fronts SharesFrontWith, absorbing another TakeOver.
#include "ai/aistrategy.h"

#include "ai/ai.h"
#include "ai/aiunit.h"
#include "commands/hqcommands.h"
#include "core/prefetch.h"
#include "country/country.h"
#include "map/adjacencyrecord.h"
#include "map/adjacencywalk.h"
#include "map/areaborder.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "net/session.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "types/idtypes.h"
#include "unit/unit.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace
{
// The squared distance beyond every front, and the cost no merge reaches.
constexpr int64_t SHARE_OUT_BOUND = 1000000000;
constexpr CFixedPoint MERGE_COST_BOUND = CFixedPoint::FromRaw(1410065408);
constexpr CFixedPoint NEAREST_BOUND = CFixedPoint::FromRaw(1215752192);
// A border makes a theatre of its own from this many enemy provinces, or this share of the own.
constexpr int32_t DANGEROUS_ENEMY_COUNT = 8;
constexpr CFixedPoint DANGEROUS_RATIO = CFixedPoint::FromRaw(250);
// Below this a theatre merges whatever its enemies; a whole headquarters weight per this many provinces.
constexpr int32_t SMALL_THEATRE = 30;
constexpr int32_t MAX_THEATRES = 100000;
constexpr CFixedPoint HALF = CFixedPoint::FromRaw(500);
constexpr CFixedPoint UNSET_PRIORITY = CFixedPoint::FromRaw(1);

CProvince* ProvinceOf(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && id > 0 ? state->GetProvince(id) : nullptr;
}

CTheatre* TheatreOf(const CID& id) { return id.IsNull() ? nullptr : dynamic_cast<CTheatre*>(IdRegistry::Find(id)); }

int32_t ProvinceCount(const CTheatre& theatre) { return theatre.GetAllProvinces().GetSize(); }

// Hostile in the upkeep's sense: at war, or rebels on either side.
bool IsHostileTo(const CCountryTag& self, const CCountryTag& other)
{
  if (other.GetIndex() == self.GetIndex())
    return false;
  if (IsRebelTag(self) || IsRebelTag(other))
    return true;
  const CCountry* country = self.GetCountry();
  return country != nullptr && country->IsAtWarWith(other);
}

// The sub-units of the land units in the provinces whose country is hostile to the viewer.
int32_t CountHostileSubUnits(const CList<CProvince*>& provinces, const CCountryTag& viewer)
{
  int32_t count = 0;
  for (const CProvince* province : provinces)
    for (const CUnit* unit : province->GetUnits())
      if (unit != nullptr && unit->IsArmy() && unit->GetOwner().GetIndex() != viewer.GetIndex() &&
          IsHostileTo(viewer, unit->GetOwner()))
        count += static_cast<int32_t>(unit->GetSubUnits().size());
  return count;
}

// The machine that may act for the country: its player's, else the host's.
int32_t MachineOfCountry(const CCountryTag& tag)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state != nullptr)
    for (auto node = state->GetPlayers().GetHead(); node != nullptr; node = node->next)
      if (!node->removed && node->value.GetMachineId() != -1 && node->value.GetCountry().GetIndex() == tag.GetIndex())
        return node->value.GetMachineId();
  return CSession::FIRST_MACHINE_ID;
}

// A save holds no theatre of a country that controls no province, so the running game lets them go at the
// country's next theatre step, as a loaded game already has; their headquarters units stay.
void DropTheatresWithoutTerritory(CAIStrategy& strategy, CCountry& country)
{
  CList<CTheatre*>& list = strategy.GetTheatres();
  if (country.GetNumberOfControlledProvinces() > 0 || list.IsEmpty())
    return;
  std::vector<CTheatre*> gone;
  for (auto node = list.GetHead(); node != nullptr; node = node->next)
    if (!node->removed)
      gone.push_back(node->value);
  list.RemoveAll();
  for (CTheatre* theatre : gone)
  {
    if (CTorAI* ai = country.GetAI())
      ai->UpdateTheatreAI(theatre, true);
    delete theatre;
  }
}

void Erase(std::vector<CTheatre*>& theatres, const CTheatre* theatre)
{
  theatres.erase(std::find(theatres.begin(), theatres.end(), theatre));
}
} // namespace

// --- The rebuild ---

CFixedPoint CAIStrategy::GetTheatreOverlap(const CTheatre* x, const CTheatre* y)
{
  if (x == nullptr || y == nullptr || ProvinceCount(*x) < 1 || ProvinceCount(*y) < 1)
    return CFixedPoint();
  std::vector<int32_t> held;
  held.reserve(static_cast<size_t>(ProvinceCount(*y)));
  for (const CProvince* province : y->GetAllProvinces())
    held.push_back(province->GetId());
  std::sort(held.begin(), held.end());
  int32_t shared = 0;
  for (const CProvince* province : x->GetAllProvinces())
    if (std::binary_search(held.begin(), held.end(), province->GetId()))
      ++shared;
  return CFixedPoint::FromRaw(CFixedPoint::DivideRaw(shared, ProvinceCount(*y)));
}

void CAIStrategy::PartitionArea(COwnerArea& area, std::vector<CTheatre*>& theatres)
{
  std::vector<CProvince*> rest;
  for (CProvince* province : area.GetProvinces())
    rest.push_back(province);
  std::vector<CTheatre*> local;
  std::vector<std::unique_ptr<CAreaBorder>> borders;
  area.BuildFronts(borders, m_Tag);
  const auto newTheatre = [this, &local]()
  {
    auto* theatre = new CTheatre(m_Tag);
    theatre->RegisterId(NewTheatreId());
    local.push_back(theatre);
    return theatre;
  };

  // A theatre for each border facing a potential enemy in strength, measured by whole owner areas.
  for (auto border = borders.begin(); border != borders.end();)
  {
    const CCountryTag enemyTag = (*border)->GetLocalEnemy();
    if (IsRebelTag(enemyTag) || !IsPotentialEnemy(enemyTag))
    {
      ++border;
      continue;
    }
    std::vector<const COwnerArea*> ownAreas;
    std::vector<const COwnerArea*> enemyAreas;
    int32_t own = 0;
    int32_t enemy = 0;
    for (const int32_t id : (*border)->GetProvinces())
    {
      const CProvince* province = ProvinceOf(id);
      const COwnerArea* ownArea = province != nullptr ? province->GetOwnerArea() : nullptr;
      if (ownArea == nullptr || !ownArea->IsValid())
        continue;
      if (std::find(ownAreas.begin(), ownAreas.end(), ownArea) == ownAreas.end())
      {
        ownAreas.push_back(ownArea);
        own += ownArea->GetProvinceCount();
      }
      ForEachPassableNeighbour(province,
                               [&](const CProvince* neighbour)
                               {
                                 const COwnerArea* enemyArea = neighbour->GetOwnerArea();
                                 if (enemyArea == nullptr || !enemyArea->IsValid() ||
                                     neighbour->GetController().GetIndex() != enemyTag.GetIndex() ||
                                     std::find(enemyAreas.begin(), enemyAreas.end(), enemyArea) != enemyAreas.end())
                                   return;
                                 enemyAreas.push_back(enemyArea);
                                 enemy += enemyArea->GetProvinceCount();
                               });
    }
    const CFixedPoint ratio = CFixedPoint::FromRaw(CFixedPoint::DivideRaw(enemy, own));
    if (enemy < DANGEROUS_ENEMY_COUNT && ratio < DANGEROUS_RATIO)
    {
      ++border;
      continue;
    }
    CTheatre* theatre = newTheatre();
    const bool front = (*border)->IsFront();
    theatre->AddFront(std::move(*border), true);
    border = borders.erase(border);
    theatre->SetHot(front);
    const std::vector<int32_t>& taken = theatre->GetFronts().back()->GetProvinces();
    std::erase_if(rest, [&taken](const CProvince* province)
                  { return std::find(taken.begin(), taken.end(), province->GetId()) != taken.end(); });
  }

  if (static_cast<int32_t>(rest.size()) == area.GetProvinceCount())
  {
    CTheatre* theatre = newTheatre();
    for (CProvince* province : area.GetProvinces())
      theatre->AddProvince(province);
    rest.clear();
  }
  else
  {
    // Within the rebuild a province is in a new theatre exactly when it carries that theatre's id, which spares a walk
    // over the theatre's list for each neighbour.
    const auto adjacent = [](const CTheatre* theatre, const CProvince* province)
    {
      bool found = false;
      ForEachPassableNeighbour(province, [&](const CProvince* neighbour)
                               { found = found || neighbour->GetTheatreId() == theatre->GetId(); });
      return found;
    };
    // The provinces that measure nearness: those of the fronts facing a war or a potential enemy, and the key
    // provinces. The share-out adds no front, so they are gathered once.
    std::vector<std::vector<const CProvince*>> anchors;
    for (const CTheatre* theatre : local)
    {
      std::vector<const CProvince*>& list = anchors.emplace_back();
      for (const std::unique_ptr<CAreaBorder>& front : theatre->GetFronts())
        if (front->IsFront() || IsPotentialEnemy(front->GetLocalEnemy()))
          for (const int32_t id : front->GetProvinces())
            if (const CProvince* province = ProvinceOf(id))
              list.push_back(province);
      for (const CProvince* province : theatre->GetKeyProvinces())
        list.push_back(province);
    }
    const auto sharePass = [&rest](auto&& choose)
    {
      bool placed = true;
      while (!rest.empty() && placed)
      {
        placed = false;
        for (auto at = rest.begin(); at != rest.end();)
          if (CTheatre* theatre = choose(*at))
          {
            theatre->AddProvince(*at);
            at = rest.erase(at);
            placed = true;
          }
          else
            ++at;
      }
    };
    sharePass(
        [&](const CProvince* province) -> CTheatre*
        {
          int64_t bound = SHARE_OUT_BOUND;
          CTheatre* best = nullptr;
          for (size_t k = 0; k < local.size(); ++k)
            for (const CProvince* anchor : anchors[k])
            {
              const int64_t distance = province->GetDistanceSquaredTo(anchor);
              if (distance < bound)
              {
                bound = distance;
                best = local[k];
              }
            }
          return best != nullptr && adjacent(best, province) ? best : nullptr;
        });
    sharePass(
        [&](const CProvince* province) -> CTheatre*
        {
          for (CTheatre* theatre : local)
            if (adjacent(theatre, province))
              return theatre;
          return nullptr;
        });
    // What is left keeps the theatre id it had.
  }

  // The borders that made no theatre are split by the theatre each province now carries, each piece a front of that
  // theatre.
  for (std::unique_ptr<CAreaBorder>& border : borders)
  {
    std::vector<int32_t>& ids = border->GetProvinces();
    CProvince* first = ids.empty() ? nullptr : ProvinceOf(ids.front());
    if (first == nullptr)
      continue;
    const CID firstTheatre = first->GetTheatreId();
    std::map<uint32_t, std::unique_ptr<CAreaBorder>> pieces;
    std::vector<int32_t> kept{ids.front()};
    const auto detach = [](CProvince* province)
    {
      if (CTheatre* theatre = TheatreOf(province->GetTheatreId()))
        theatre->RemoveProvince(province);
    };
    for (size_t k = 1; k < ids.size(); ++k)
    {
      CProvince* province = ProvinceOf(ids[k]);
      if (province == nullptr)
        continue;
      const CID theatre = province->GetTheatreId();
      if (theatre != firstTheatre)
      {
        std::unique_ptr<CAreaBorder>& piece = pieces[theatre.GetNumber()];
        if (piece == nullptr)
        {
          piece = std::make_unique<CAreaBorder>();
          piece->SetLocalEnemy(border->GetLocalEnemy());
          // A piece faces the same country as the whole border, at war or not.
          piece->SetFront(border->IsFront());
        }
        piece->GetProvinces().push_back(ids[k]);
      }
      else
        kept.push_back(ids[k]);
      detach(province);
    }
    ids = std::move(kept);
    pieces[firstTheatre.GetNumber()] = std::move(border);
    detach(first);
    for (auto& [number, piece] : pieces)
    {
      CTheatre* theatre = TheatreOf(CID(THEATRE_ID_TYPE, number));
      // Only the country's own: a province taken from another country may still carry one of its theatres.
      if (theatre != nullptr && theatre->GetCountry().GetIndex() == m_Tag.GetIndex())
        theatre->AddFront(std::move(piece), true);
    }
  }
  theatres.insert(theatres.end(), local.begin(), local.end());
}

void CAIStrategy::MergeTheatres(std::vector<CTheatre*>& theatres, int32_t cap) const
{
  while (!theatres.empty())
  {
    CTheatre* smallest = theatres.front();
    for (CTheatre* theatre : theatres)
      if (ProvinceCount(*theatre) < ProvinceCount(*smallest))
        smallest = theatre;
    const int32_t size = ProvinceCount(*smallest);
    CList<CCountryTag> enemies;
    smallest->GetFrontEnemies(enemies);
    const COwnerArea* mainArea = smallest->GetLargestArea();
    const auto sameEnemies = [&enemies](const CTheatre& other)
    {
      CList<CCountryTag> theirs;
      other.GetFrontEnemies(theirs);
      if (theirs.GetSize() != enemies.GetSize())
        return false;
      for (const CCountryTag& tag : enemies)
        if (!theirs.Contains(tag))
          return false;
      return true;
    };
    CTheatre* winner = nullptr;
    CFixedPoint bound = MERGE_COST_BOUND;
    for (CTheatre* other : theatres)
    {
      if (other == smallest)
        continue;
      const bool candidate = size < SMALL_THEATRE || static_cast<int32_t>(theatres.size()) > cap ||
                             (other->GetLargestArea() == mainArea && !enemies.IsEmpty() &&
                              (sameEnemies(*other) || smallest->SharesFrontWith(*other, true)));
      if (!candidate)
        continue;
      const CFixedPoint cost(smallest->GetDistanceTo(*other) + ProvinceCount(*other) + size);
      if (cost < bound)
      {
        bound = cost;
        winner = other;
      }
    }
    if (winner == nullptr)
      return;
    std::vector<CAreaBorder*> fronts;
    for (const std::unique_ptr<CAreaBorder>& front : smallest->GetFronts())
      fronts.push_back(front.get());
    for (CAreaBorder* front : fronts)
    {
      std::unique_ptr<CAreaBorder> moved = smallest->RemoveFront(front);
      const bool hot = moved->IsFront();
      winner->AddFront(std::move(moved), false);
      if (hot)
        winner->SetHot(true);
    }
    winner->AddProvinces(smallest->GetProvinces());
    winner->RebuildProvinces();
    Erase(theatres, smallest);
    delete smallest;
  }
}

void CAIStrategy::RebuildTheatres(bool force)
{
  // This machine's tally of calls, neither saved nor summed: every caller runs in the lock-step update, so two
  // machines agree on it at the same game hour (not when each stops: a client may have run another hour by then).
  ++m_TheatreRebuilds;
  CCountry* country = GetCountry();
  if (country == nullptr || IsRebelTag(m_Tag) || m_Tag.GetIndex() == 0)
    return;
  DropTheatresWithoutTerritory(*this, *country);
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const bool computer = state.IsAIControlled(m_Tag);
  if (state.IsGameStarted() && !m_Theatres.IsEmpty() && !(force && computer))
  {
    UpdateTheatres(true);
    return;
  }

  std::vector<CTheatre*> built;
  // A copy: nothing here changes the areas, but the list is the country's.
  const CList<COwnerArea*> areas = country->GetOwnerAreas();
  for (COwnerArea* area : areas)
    if (area != nullptr && area->IsValid() && area->GetProvinceCount() > 0)
      PartitionArea(*area, built);
  for (CTheatre* theatre : built)
    theatre->RebuildProvinces();

  const int32_t before = m_Theatres.GetSize();
  MergeTheatres(built, !computer && country->IsAtWar() && before >= 1 ? before : MAX_THEATRES);

  // A new theatre holding half of an old one's provinces becomes that one, keeping its id and headquarters; the first
  // such in the new list wins.
  std::vector<CTheatre*> old;
  for (auto node = m_Theatres.GetHead(); node != nullptr; node = node->next)
    if (!node->removed)
      old.push_back(node->value);
  m_Theatres.RemoveAll();
  CTorAI* ai = country->GetAI();
  std::vector<CTheatre*> changed;
  for (CTheatre* theatre : built)
  {
    CTheatre* heir = nullptr;
    CFixedPoint best;
    for (CTheatre* candidate : old)
    {
      const CFixedPoint share = GetTheatreOverlap(theatre, candidate);
      if (share > best)
      {
        best = share;
        heir = candidate;
      }
      if (share >= HALF)
        break;
    }
    if (best < HALF)
    {
      m_Theatres.Append(theatre);
      theatre->SetCountry(m_Tag);
      if (ai != nullptr)
      {
        changed.push_back(theatre);
        if (computer)
          ai->SetSetupPending(true);
      }
      continue;
    }
    heir->TakeOver(*theatre);
    Erase(old, heir);
    m_Theatres.Append(heir);
    heir->SetCountry(m_Tag);
    delete theatre;
    if (ai != nullptr)
      changed.push_back(heir);
  }
  for (CTheatre* gone : old)
  {
    if (ai != nullptr)
    {
      ai->UpdateTheatreAI(gone, true);
      if (computer)
        ai->SetSetupPending(true);
    }
    if (gone->GetUnit() != nullptr)
      state.QueueUnitDeletion(gone->GetUnitId());
    delete gone;
  }
  if (ai != nullptr)
    for (CTheatre* theatre : changed)
      ai->UpdateTheatreAI(theatre, false);
  RefreshTheatrePriorities(true);
  NotifyAlliesOfFronts();
  m_TheatresDirty = false;
}

// --- Upkeep ---

void CAIStrategy::UpdateTheatres(bool reassign)
{
  CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  DropTheatresWithoutTerritory(*this, *country);
  const int32_t index = m_Tag.GetIndex();
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (reassign)
  {
    const CList<int32_t> controlled = country->GetControlledProvinces();
    for (const int32_t id : controlled)
    {
      CProvince* province = ProvinceOf(id);
      if (province == nullptr)
        continue;
      const CTheatre* theatre = TheatreOf(province->GetTheatreId());
      if (theatre == nullptr || theatre->GetCountry().GetIndex() != index)
        AssignProvinceToTheatre(province);
    }
    for (CTheatre* theatre : m_Theatres)
    {
      const CList<CProvince*> provinces = theatre->GetAllProvinces();
      for (CProvince* province : provinces)
        if (province->GetController().GetIndex() != index)
          theatre->ForgetProvince(province);
    }
  }
  CTorAI* ai = country->GetAI();
  std::vector<CTheatre*> live;
  for (CTheatre* theatre : m_Theatres)
  {
    theatre->SetCountry(m_Tag);
    theatre->RebuildProvinces();
    theatre->RebuildFront();
    if (ai == nullptr)
      continue;
    if (ProvinceCount(*theatre) != 0)
      live.push_back(theatre);
    else
    {
      // An emptied theatre stays in the list; only its theatre AI goes.
      ai->UpdateTheatreAI(theatre, true);
      if (state->IsAIControlled(m_Tag))
        ai->SetSetupPending(true);
    }
  }
  for (CTheatre* theatre : live)
    ai->UpdateTheatreAI(theatre, false);
  RefreshTheatrePriorities(true);
  NotifyAlliesOfFronts();
  m_TheatresDirty = false;
}

void CAIStrategy::AssignProvinceToTheatre(CProvince* province)
{
  const COwnerArea* area = province != nullptr ? province->GetOwnerArea() : nullptr;
  if (area == nullptr || !area->IsValid())
    return;
  const int32_t index = m_Tag.GetIndex();
  if (area->GetProvinceCount() == 1)
    for (CUnit* unit : province->GetUnits())
    {
      if (unit == nullptr || !unit->IsArmy() || unit->GetOwner().GetIndex() != index || unit->IsRetreating())
        continue;
      CUnit* root = unit->GetRootUnit();
      if (root == nullptr || root->GetUnitKind() != CUnit::KIND_THEATRE)
        continue;
      if (CTheatre* theatre = FindTheatreOfUnit(root))
      {
        theatre->AddProvince(province);
        return;
      }
    }

  // The neighbours' theatres counted in the theatre list's order, so that a tie goes alike on every machine.
  std::vector<std::pair<CTheatre*, int32_t>> counts;
  for (CTheatre* theatre : m_Theatres)
    counts.emplace_back(theatre, 0);
  bool counted = false;
  ForEachPassableNeighbour(province,
                           [&](const CProvince* neighbour)
                           {
                             if (neighbour->GetController().GetIndex() != index)
                               return;
                             CTheatre* theatre = TheatreOf(neighbour->GetTheatreId());
                             if (theatre == nullptr || theatre->GetCountry().GetIndex() != index)
                               return;
                             auto entry = std::find_if(counts.begin(), counts.end(),
                                                       [theatre](const auto& held) { return held.first == theatre; });
                             if (entry == counts.end())
                               entry = counts.insert(counts.end(), {theatre, 0});
                             ++entry->second;
                             counted = true;
                           });
  if (counted)
  {
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    most->first->AddProvince(province);
    return;
  }

  CTheatre* nearest = nullptr;
  CFixedPoint bound = NEAREST_BOUND;
  for (CTheatre* theatre : m_Theatres)
    for (const CProvince* other : theatre->GetAllProvinces())
    {
      const CFixedPoint distance(province->GetDistanceTo(other));
      if (distance < bound)
      {
        bound = distance;
        nearest = theatre;
      }
    }
  if (nearest != nullptr)
    nearest->AddProvince(province);
}

CTheatre* CAIStrategy::FindTheatreOfUnit(CUnit* unit) const
{
  CUnit* root = unit != nullptr ? unit->GetRootUnit() : nullptr;
  if (root == nullptr)
    return nullptr;
  // A walk may have flagged an entry for removal: such a theatre is gone.
  for (auto node = m_Theatres.GetHead(); node != nullptr; node = node->next)
    if (!node->removed && node->value->GetUnitId() == root->GetId())
      return node->value;
  return nullptr;
}

void CAIStrategy::NotifyAlliesOfFronts() const
{
  const CCountry* country = GetCountry();
  if (country == nullptr || country->GetNumberOfControlledProvinces() < 1)
    return;
  for (const CCountryTag& tag : country->GetWarAllies())
  {
    const CCountry* ally = tag.GetIndex() != m_Tag.GetIndex() ? tag.GetCountry() : nullptr;
    if (ally != nullptr && ally->HasAI() && ally->GetNumberOfControlledProvinces() >= 1)
      ally->GetAI()->UpdateAlliedFronts(m_Tag);
  }
}

int32_t CAIStrategy::CalcAreaDivisions(const COwnerArea* area) const
{
  if (area == nullptr)
    return 0;
  const int32_t inside = CountHostileSubUnits(area->GetProvinces(), m_Tag);
  const int32_t wanted = inside > 0 ? std::max(1, inside / 3) : inside;
  const CCountryTag owner = area->GetOwnerTag();
  const CCountry* holder = owner.GetCountry();
  const int32_t least = holder != nullptr && holder->GetCapitalArea() == area && wanted >= 5 ? 5 : 1;
  int32_t around = 0;
  for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
  {
    const CCountryTag other = neighbour->area->GetOwnerTag();
    if (other.GetIndex() != owner.GetIndex() && IsHostileTo(owner, other))
      around += CountHostileSubUnits(neighbour->area->GetProvinces(), owner);
  }
  int32_t divisions = wanted - around / 3 / 2;
  if (area->GetProvinceCount() < 4 && area->GetPorts().GetSize() == 1)
    divisions = 2 * wanted;
  return divisions < least ? least : std::min(divisions, 10);
}

// --- Headquarters and priorities ---

CUnit* CAIStrategy::FindOrCreateHeadquarters(CTheatre& theatre)
{
  if (CUnit* headquarters = theatre.GetUnit())
    return headquarters;
  CCountry* country = GetCountry();
  for (CUnit* unit : country->GetUnits())
  {
    if (unit == nullptr || !unit->IsArmy() || unit->GetUnitKind() != CUnit::KIND_THEATRE ||
        unit->GetLocation() == nullptr || unit->GetLocation()->GetTheatreId() != theatre.GetId())
      continue;
    const CID& top = unit->GetRootUnit()->GetId();
    bool taken = false;
    for (const CTheatre* other : m_Theatres)
      taken = taken || (other != &theatre && other->GetUnitId() == top);
    if (taken)
      continue;
    theatre.SetUnitId(unit->GetId());
    if (CTorAI* ai = country->GetAI())
    {
      const auto number = static_cast<int32_t>(theatre.GetId().GetNumber());
      for (CAIUnit* unitAI : ai->GetUnitAIs())
        if (unitAI->GetUnit() == unit && unitAI->GetTheatreId() != number)
        {
          unitAI->SetTheatre(number);
          unitAI->SetTheatreChanged(true);
        }
    }
    return unit;
  }
  // Made here on every machine alike, under ids from the saved counter: a posted command would arrive a lock-step later
  // and need saved state against ordering it twice.
  if (CProvince* province = theatre.FindHQProvince())
  {
    CCreateNewHQCommand command(m_Tag, province->GetId(), CUnit::KIND_THEATRE, CID(UNIT_ID_TYPE, GetUnitIdCounter()));
    command.SetSenderMachineId(MachineOfCountry(m_Tag));
    // The unit and its regiment take the counter's next two ids; a command that cannot run takes none, so that
    // data without a headquarters brigade does not spend two ids an hour.
    if (command.IsValid())
    {
      NewUnitId();
      NewUnitId();
      command.Execute();
    }
  }
  return nullptr;
}

CFixedPoint CAIStrategy::WeighTheatre(const CTheatre& theatre, const CUnit* headquarters) const
{
  const CCountry* country = GetCountry();
  CFixedPoint weight;
  bool hot = false;
  // Most fronts face a country another front faced already, often one that is no potential enemy: that answer
  // is kept too. The fronts lie apart in memory: those a few places on are asked for first. Every theatre is
  // weighed daily: the lists keep their blocks on the thread.
  thread_local std::vector<int32_t> t_Seen;
  thread_local std::vector<int32_t> t_Passed;
  std::vector<int32_t>& seen = t_Seen;
  std::vector<int32_t>& passed = t_Passed;
  seen.clear();
  passed.clear();
  constexpr size_t AHEAD = 4;
  const std::vector<std::unique_ptr<CAreaBorder>>& fronts = theatre.GetFronts();
  for (size_t index = 0; index < fronts.size(); ++index)
  {
    if (index + AHEAD < fronts.size())
      PrefetchForRead(&fronts[index + AHEAD]->GetLocalEnemy());
    const CCountryTag& enemy = fronts[index]->GetLocalEnemy();
    if (std::find(seen.begin(), seen.end(), enemy.GetIndex()) != seen.end() ||
        std::find(passed.begin(), passed.end(), enemy.GetIndex()) != passed.end())
      continue;
    if (!IsPotentialEnemy(enemy))
    {
      passed.push_back(enemy.GetIndex());
      continue;
    }
    seen.push_back(enemy.GetIndex());
    if (const CCountry* other = enemy.GetCountry())
      weight += other->GetMajorRating();
    hot = hot || (enemy.GetIndex() != m_Tag.GetIndex() && country->IsAtWarWith(enemy)) || IsRebelTag(enemy) ||
          IsRebelTag(m_Tag);
  }
  const COwnerArea* capital = country->GetCapitalArea();
  const bool holdsCapital =
      capital != nullptr && capital->IsValid() && theatre.GetAreas().Contains(const_cast<COwnerArea*>(capital));
  if (holdsCapital)
    weight += 10;
  if (ProvinceCount(theatre) > 0)
    weight += ProvinceCount(theatre) / SMALL_THEATRE;
  if (headquarters != nullptr)
  {
    // The forces its plan asks for beyond those it has.
    int32_t requested = 0;
    for (const int32_t deficit : headquarters->GetForceTables().deficit)
      requested += deficit;
    if (requested > 0)
      weight += requested;
  }
  if (hot)
    weight = weight * CFixedPoint::FromRaw(holdsCapital ? 2000 : 1500);
  return weight;
}

void CAIStrategy::UpdateTheatrePriorities(bool full)
{
  ++m_PriorityUpdates;
  if (full)
    ++m_FullPriorityUpdates;
  RefreshTheatrePriorities(full);
}

void CAIStrategy::RefreshTheatrePriorities(bool full)
{
  CCountry* country = GetCountry();
  if (country == nullptr || IsRebelTag(m_Tag))
    return;
  DropTheatresWithoutTerritory(*this, *country);
  // Each theatre keeps the weight it was last given: between full updates only the new ones (below 0.001) are
  // weighed again, and all are normalised over every weight, so a new theatre gets its share at once. An hour that
  // weighs none leaves the shares as the last call made them over the same theatres.
  CFixedPoint total;
  int32_t count = 0;
  bool weighed = full;
  for (auto node = m_Theatres.GetHead(); node != nullptr; node = node->next)
  {
    if (node->removed)
      continue;
    CTheatre* theatre = node->value;
    const CUnit* headquarters = FindOrCreateHeadquarters(*theatre);
    if (full || theatre->GetPriority() < UNSET_PRIORITY)
    {
      theatre->SetWeight(WeighTheatre(*theatre, headquarters));
      weighed = true;
    }
    total += theatre->GetWeight();
    ++count;
  }
  if (weighed)
    for (auto node = m_Theatres.GetHead(); node != nullptr; node = node->next)
      if (!node->removed)
        node->value->SetPriority(total > CFixedPoint() ? node->value->GetWeight() / total : CFixedPoint(1) / count);
  if (!full)
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  if (state.IsGameStarted() && !state.IsAIControlled(m_Tag))
  {
    // A player's headquarters that no theatre holds gets a theatre of its own.
    const CList<CUnit*> units = country->GetUnits();
    for (CUnit* unit : units)
      if (unit != nullptr && unit->GetUnitKind() == CUnit::KIND_THEATRE && FindTheatreOfUnit(unit) == nullptr)
      {
        auto* theatre = new CTheatre(m_Tag);
        theatre->RegisterId(NewTheatreId());
        theatre->SetUnitId(unit->GetId());
        m_Theatres.Append(theatre);
      }
  }
  else if (CTorAI* ai = country->GetAI())
    ai->DisbandOrphanedHeadquarters();
}
