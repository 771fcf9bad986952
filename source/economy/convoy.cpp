#include "economy/convoy.h"

#include "audio/sound.h"
#include "config/defines.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "country/country.h"
#include "economy/convoyroutestamps.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/convoyshipcount.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "messages/messagehandler.h"
#include "province/hostileunits.h"
#include "province/province.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "unit/unit.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <utility>
#include <vector>

namespace
{
// The goods flags under the goods' own keys, in goods order.
constexpr int32_t GOODS_FLAG_KEYS[GOODS_COUNT] = {KEYWORD_SUPPLIES, KEYWORD_FUEL,     KEYWORD_MONEY,
                                                   KEYWORD_CRUDE_OIL, KEYWORD_METAL,   KEYWORD_ENERGY,
                                                   KEYWORD_RARE_MATERIALS, KEYWORD_SATELLITES, KEYWORD_URANIUM,
                                                   KEYWORD_SPIES,    KEYWORD_INCOMES};

const char* const CONVOY_SOURCE = "convoys";

// Whole days since the epoch, as the date's hour count gives them.
int32_t WholeDays(const CTorDate& date) { return (date.GetHours() - CTorDate::EPOCH_HOURS) / 24; }

CFixedPoint EconomyDefine(EEconomyDefine key)
{
  const CDefines* defines = GetDefines();
  return defines != nullptr ? defines->GetEconomy(key) : CFixedPoint();
}

CString ProvinceName(const CProvince* province) { return province != nullptr ? province->GetName() : CString(); }
} // namespace

CString CConvoy::GetRouteName() const
{
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  return ProvinceName(state->GetProvince(m_Start)) + " - " + ProvinceName(state->GetProvince(m_End));
}

void CConvoy::SetTransports(int32_t transports)
{
  CConvoyShipCount::GetInstance()->Add(m_Transports - transports);
  m_Transports = transports;
}

void CConvoy::SetSupplyCargo()
{
  m_Goods.fill(false);
  m_Goods[GOODS_SUPPLIES] = true;
  m_Goods[GOODS_FUEL] = true;
}

bool CConvoy::IsSupplyConvoy() const
{
  return !m_Dissolving && !m_InTrade && (CarriesSupplies() || CarriesFuel());
}

int32_t CConvoy::CalcDesiredTransports() const
{
  CFixedPoint weight = EconomyDefine(DEFINE_ECONOMY_CONVOY_PATH_LENGTH_MULT) * static_cast<int>(m_Path.size());
  const CProvince* end = CCurrentGameState::GetInstance()->GetProvince(m_End);
  const CFixedPoint port = end != nullptr ? end->GetNavalBaseLevel() / 10 : CFixedPoint();
  if (m_InTrade)
    weight = weight * EconomyDefine(DEFINE_ECONOMY_CONVOY_TRADE_WEIGHT_MULT);
  return (port * weight + 1).GetTruncated();
}

void CConvoy::UpdateDesiredEscorts()
{
  m_DesiredEscorts = 0;
  const CCountry* owner = m_Owner.GetCountry();
  if (owner == nullptr || !owner->IsAtWar())
    return;
  int32_t escorts = m_Transports / 2 + 1;
  if (m_Transports < CalcDesiredTransports())
    escorts += 3;
  if (m_Transports > 10)
    escorts += 4;
  const int32_t days = WholeDays(CCurrentGameState::GetInstance()->GetCurrentDate()) - WholeDays(m_LastAttack);
  escorts += days < 3 ? 5 : days < 7 ? 3 : days < 15 ? 1 : 0;
  m_DesiredEscorts = escorts;
}

CFixedPoint CConvoy::GetEfficiency() const
{
  const int32_t desired = CalcDesiredTransports();
  return desired == 0 ? CFixedPoint::One() : CFixedPoint(m_Transports) / desired;
}

CFixedPoint CConvoy::GetEscortStrength() const
{
  CFixedPoint strength = CFixedPoint(5) * m_Escorts;
  if (!m_Path.empty())
    strength = strength / static_cast<int>(m_Path.size());
  const CCountry* owner = m_Owner.GetCountry();
  const CFixedPoint efficiency =
    owner != nullptr ? owner->GetTechnologyStatus().GetValue(KEYWORD_ESCORT_EFFICIENCY) : CFixedPoint();
  return strength * (CFixedPoint::One() + efficiency);
}

bool CConvoy::IsRouteValid() const { return HoldsRouteEnds() && !IsRouteBlocked(); }

bool CConvoy::HoldsRouteEnds() const
{
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  const CProvince* start = state->GetProvince(m_Start);
  const CProvince* end = state->GetProvince(m_End);
  if (start == nullptr || end == nullptr || start->GetController().GetIndex() == 0 ||
      end->GetController().GetIndex() == 0)
    return false;
  if ((m_InTrade || (!CarriesSupplies() && !CarriesFuel())) && start->GetOwnerArea() == end->GetOwnerArea())
    return false;
  const CCountry* owner = m_Owner.GetCountry();
  if (owner == nullptr)
    return false;
  if (m_InTrade)
  {
    if (owner->IsEnemy(end->GetController()) || owner->IsEnemy(start->GetController()))
      return false;
  }
  else
  {
    auto ownedOrVassal = [this](const CCountryTag& controller)
    {
      if (controller.GetIndex() == m_Owner.GetIndex())
        return true;
      const CCountry* country = controller.GetCountry();
      return country != nullptr && country->GetOverlord().GetIndex() == m_Owner.GetIndex() &&
             country->GetOverlord().IsValid();
    };
    if (!ownedOrVassal(end->GetController()) || !ownedOrVassal(start->GetController()))
      return false;
  }
  return true;
}

namespace
{
// What the route tests learnt of each province for one owner, each answer marked with the scope it holds for.
// A province's answers are found by the id its path names it by, so an answer known already is read without
// reading the province; a mark and its answers share one entry.
struct SRouteTestMemo
{
  enum : uint8_t
  {
    ENTER_KNOWN = 1,
    ENTER = 2,
    STRAIT_KNOWN = 4,
    STRAIT_CLOSED = 8,
    HOSTILE_KNOWN = 16,
    HOSTILE = 32,
    // Set with HOSTILE_KNOWN: the province held units when it was weighed.
    UNITS = 64
  };
  struct SEntry
  {
    uint32_t scope = 0;
    uint8_t bits = 0;
  };
  // Whether the owner may enter a sea zone that these countries (by index) hold, straits aside.
  struct SHolders
  {
    int32_t owner = 0;
    int32_t controller = 0;
    bool enter = false;
  };
  int32_t owner = 0;
  bool active = false;
  uint32_t scope = 0;
  std::vector<SEntry> entries;
  std::vector<SHolders> holders;
  // The summed production of each start area met in the scope: the owner's convoys mostly leave from one area, and
  // the daily pass summed its provinces again for each. No production changes within the owner's convoy pass.
  std::vector<std::pair<const COwnerArea*, CGoodsPool>> production;

  // Whether the province's units were weighed in this scope: its answers are read without reading it.
  bool IsKnown(int32_t id) const
  {
    const size_t index = static_cast<size_t>(id);
    return index < entries.size() && entries[index].scope == scope && (entries[index].bits & HOSTILE_KNOWN) != 0;
  }

  // The province's bits for this scope, cleared when they were left by an earlier one.
  uint8_t& Bits(int32_t id)
  {
    const size_t index = static_cast<size_t>(id);
    if (index >= entries.size())
      entries.resize(index + 1);
    SEntry& entry = entries[index];
    if (entry.scope != scope)
    {
      entry.scope = scope;
      entry.bits = 0;
    }
    return entry.bits;
  }
};

SRouteTestMemo& RouteTestMemo()
{
  static SRouteTestMemo memo;
  return memo;
}

// The memo for the convoy's owner, or none outside a scope for it.
SRouteTestMemo* RouteTestMemoFor(const CCountryTag& owner)
{
  SRouteTestMemo& memo = RouteTestMemo();
  return memo.active && memo.owner == owner.GetIndex() && owner.IsValid() ? &memo : nullptr;
}

// The answers for the province the path names by id (at least 0).
bool IsClosedStraitFor(SRouteTestMemo* memo, const CCountryTag& owner, const CProvince& province, int32_t id)
{
  if (memo == nullptr)
    return province.IsClosedStrait(owner);
  uint8_t& bits = memo->Bits(id);
  if ((bits & SRouteTestMemo::STRAIT_KNOWN) == 0)
    bits |= SRouteTestMemo::STRAIT_KNOWN | (province.IsClosedStrait(owner) ? SRouteTestMemo::STRAIT_CLOSED : 0);
  return (bits & SRouteTestMemo::STRAIT_CLOSED) != 0;
}

// For a sea zone of the path: its strait, then its holders, whose answer most zones share (held by no one).
bool CanEnterSea(SRouteTestMemo* memo, const CCountry& owner, const CProvince& province, int32_t id)
{
  if (memo == nullptr)
    return owner.CanEnterProvince(province);
  uint8_t& bits = memo->Bits(id);
  if ((bits & SRouteTestMemo::ENTER_KNOWN) == 0)
  {
    bool enter = !IsClosedStraitFor(memo, owner.GetCountryTag(), province, id);
    if (enter)
    {
      const CCountryTag& holder = province.GetOwner();
      const CCountryTag& controller = province.GetController();
      const auto known = std::find_if(memo->holders.begin(), memo->holders.end(),
                                      [&](const SRouteTestMemo::SHolders& entry)
                                      { return entry.owner == holder.GetIndex() && entry.controller == controller.GetIndex(); });
      if (known != memo->holders.end())
        enter = known->enter;
      else
      {
        enter = owner.CanEnterSeaHeldBy(holder, controller);
        memo->holders.push_back({holder.GetIndex(), controller.GetIndex(), enter});
      }
    }
    // The strait's answer was kept in the same bits: they are read again.
    memo->Bits(id) |= SRouteTestMemo::ENTER_KNOWN | (enter ? SRouteTestMemo::ENTER : 0);
  }
  return (memo->Bits(id) & SRouteTestMemo::ENTER) != 0;
}

bool HasHostileUnit(SRouteTestMemo* memo, const CProvince& province, int32_t id)
{
  if (memo == nullptr)
    return HasUnitHostileTo(province);
  uint8_t& bits = memo->Bits(id);
  if ((bits & SRouteTestMemo::HOSTILE_KNOWN) == 0)
    bits |= SRouteTestMemo::HOSTILE_KNOWN | (province.GetUnits().IsEmpty() ? 0 : SRouteTestMemo::UNITS) |
            (MayHoldUnitHostileTo(province) && HasUnitHostileTo(province) ? SRouteTestMemo::HOSTILE : 0);
  return (bits & SRouteTestMemo::HOSTILE) != 0;
}

// Whether the province held units when the scope weighed it last (or now, outside one).
bool HeldUnits(const SRouteTestMemo* memo, const CProvince& province, int32_t id)
{
  if (memo == nullptr)
    return !province.GetUnits().IsEmpty();
  return (memo->entries[static_cast<size_t>(id)].bits & SRouteTestMemo::UNITS) != 0;
}
} // namespace

CConvoy::CRouteTestScope::CRouteTestScope(const CCountryTag& owner)
{
  // The scope's pass tests the owner's routes one after another, and each test waited for its path before it
  // could read a stamp: the paths are asked for together here, so that those waits overlap.
  if (const CCountry* country = owner.GetCountry())
    for (const std::unique_ptr<CConvoy>& convoy : country->GetConvoyList())
      if (const std::vector<int32_t>& path = convoy->m_Path; !path.empty())
        PrefetchLinesForRead(path.data(), path.data() + std::min<size_t>(path.size(), 32) - 1);
  SRouteTestMemo& memo = RouteTestMemo();
  memo.owner = owner.GetIndex();
  memo.active = true;
  memo.holders.clear();
  memo.production.clear();
  if (++memo.scope == 0)
  {
    // After the stamps wrap, none left from long ago may pass for this scope's.
    std::fill(memo.entries.begin(), memo.entries.end(), SRouteTestMemo::SEntry());
    memo.scope = 1;
  }
}

CConvoy::CRouteTestScope::~CRouteTestScope() { RouteTestMemo().active = false; }

void CConvoy::UpdateAreaProduction()
{
  m_AreaProduction.Clear();
  CProvince* start = CCurrentGameState::GetInstance()->GetProvince(m_Start);
  if (start == nullptr)
    return;
  const COwnerArea* area = start->GetOwnerArea();
  SRouteTestMemo* memo = RouteTestMemoFor(m_Owner);
  if (memo != nullptr)
    for (const auto& [summed, production] : memo->production)
      if (summed == area)
      {
        m_AreaProduction = production;
        return;
      }
  for (CProvince* province : area->GetProvinces())
    for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
      m_AreaProduction.Set(goods, m_AreaProduction.Get(goods) + province->GetCurrentProducing().Get(goods));
  if (memo != nullptr)
    memo->production.emplace_back(area, m_AreaProduction);
}

namespace
{
enum : uint8_t
{
  STEP_SEA = 1,
  STEP_JOINS = 2,
  STEP_SAME = 4
};
} // namespace

const CConvoy::SRouteSteps& CConvoy::GetRouteSteps() const
{
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  SRouteSteps& cached = m_RouteSteps;
  if (cached.state == state && cached.start == m_Start && cached.pathChanges == m_PathChanges &&
      cached.steps.size() == m_Path.size())
    return cached;
  cached.state = state;
  cached.start = m_Start;
  cached.pathChanges = m_PathChanges;
  cached.open = false;
  cached.steps.assign(m_Path.size(), 0);
  const CProvince* start = state->GetProvince(m_Start);
  const CProvince* startSea =
    start != nullptr && start->GetTemplate() != nullptr ? state->GetProvince(start->GetTemplate()->GetLinkedProvinceId())
                                                        : nullptr;
  cached.startSea = startSea != nullptr ? startSea->GetId() : 0;
  cached.seaStart = startSea != nullptr && startSea->GetTemplate() != nullptr && !startSea->GetTemplate()->IsLand();
  const CProvince* joined = cached.seaStart ? startSea : nullptr;
  for (size_t index = 0; index < m_Path.size(); ++index)
  {
    const CProvince* province = state->GetProvince(m_Path[index]);
    const CProvinceTemplate* provinceTemplate = province != nullptr ? province->GetTemplate() : nullptr;
    if (provinceTemplate == nullptr || provinceTemplate->IsLand())
      continue;
    uint8_t step = STEP_SEA;
    if (joined != nullptr)
      for (const CAdjacency& adjacency : provinceTemplate->GetAdjacencies())
        if (adjacency.neighbour == joined->GetId())
        {
          if (adjacency.kind != ADJACENCY_IMPASSABLE)
            step |= STEP_JOINS;
          break;
        }
    if (province == joined)
      step |= STEP_SAME;
    cached.steps[index] = step;
    joined = province;
  }
  return cached;
}

bool CConvoy::IsRouteBlocked() const
{
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  // Read in place: the walk asks for every zone of every path.
  const std::vector<CProvince*>& provinces = state->GetProvinces();
  const auto provinceOf = [&provinces](int32_t id) -> const CProvince*
  { return id >= 0 && static_cast<size_t>(id) < provinces.size() ? provinces[static_cast<size_t>(id)] : nullptr; };
  const CProvince* start = provinceOf(m_Start);
  const CProvince* end = provinceOf(m_End);
  const CCountry* owner = m_Owner.GetCountry();
  if ((start != nullptr && start->IsBlockaded()) || (end != nullptr && end->IsBlockaded()))
    return true;
  GetRouteSteps();
  SRouteSteps& steps = m_RouteSteps;
  SRouteTestMemo* memo = owner != nullptr ? RouteTestMemoFor(m_Owner) : nullptr;

  // The steps kept with the last open answer, while a partial test below reads them.
  thread_local std::vector<uint32_t> keptSteps;
  // The whole test, or with `partial` only the zones whose holders were stamped since the route was found open: a
  // zone whose units alone changed weighs its units, and each other zone answers as it did then but for the units
  // of its kept step. An open answer is kept with the steps whose zones held units that may be hostile when it is
  // asked to.
  const auto walk = [&](bool keep, bool partial)
  {
    // A sea zone one passable step from one known to join the start's sea joins it too: the path's zones
    // follow each other from the start's sea, so the whole search runs only where that chain breaks.
    const CProvince* startSea = steps.startSea != 0 ? provinceOf(steps.startSea) : nullptr;
    const CProvince* joined = steps.seaStart ? startSea : nullptr;
    int32_t joinedId = steps.startSea;
    size_t kept = 0;
    // A zone the memo does not know yet is read: those a few steps on are asked for first, so that those misses
    // overlap; a zone it knows is left where it lies.
    constexpr size_t AHEAD = 4;
    for (size_t index = 0; index < m_Path.size(); ++index)
    {
      if (!partial && index + AHEAD < m_Path.size())
      {
        const int32_t next = m_Path[index + AHEAD];
        if (memo == nullptr || !memo->IsKnown(next))
          if (const CProvince* province = provinceOf(next))
            PrefetchForRead(province);
      }
      const int32_t id = m_Path[index];
      const CProvince* province = provinceOf(id);
      if (province == nullptr)
        continue;
      const uint8_t step = steps.steps[index];
      if (partial && !CConvoyRouteStamps::StampedAfter(id, steps.openAt))
      {
        if ((step & STEP_SEA) != 0)
        {
          joined = province;
          joinedId = id;
        }
        while (kept < keptSteps.size() && keptSteps[kept] < index)
          ++kept;
        if (kept < keptSteps.size() && keptSteps[kept] == index)
        {
          if (HasHostileUnit(memo, *province, id))
            return true;
          if (keep)
            steps.unitSteps.push_back(static_cast<uint32_t>(index));
        }
        continue;
      }
      // A zone whose units alone changed keeps its entry, strait and connection answers.
      const bool unitsOnly = partial && !CConvoyRouteStamps::HoldersStampedAfter(id, steps.openAt);
      if ((step & STEP_SEA) != 0)
      {
        if (!unitsOnly)
        {
          if (owner == nullptr || !CanEnterSea(memo, *owner, *province, id))
            return true;
          const bool connected = (step & STEP_JOINS) != 0 && !IsClosedStraitFor(memo, m_Owner, *joined, joinedId);
          if (!connected && (step & STEP_SAME) == 0 && !province->IsSeaConnected(m_Owner, startSea))
            return true;
        }
        joined = province;
        joinedId = id;
      }
      if (HasHostileUnit(memo, *province, id))
        return true;
      // Where no country with units here is the controller's enemy, none of the units' fighting, retreats or
      // strengths can make one hostile: until the zone is stamped or the world's count moves, it needs no
      // weighing again.
      if (keep && HeldUnits(memo, *province, id) && MayHoldUnitHostileTo(*province))
        steps.unitSteps.push_back(static_cast<uint32_t>(index));
    }
    return false;
  };

  // Found open before in this world: what a zone answered holds until the zone is stamped, but for the units of
  // the zones that held some whose countries are the controllers' enemies.
  const bool keptOpen = steps.open && owner != nullptr && steps.openOwner == m_Owner.GetIndex() &&
                        steps.openWorld == CConvoyRouteStamps::GetWorld();
  if (keptOpen && CConvoyRouteStamps::NoneStampedAfter(m_Path, steps.openAt))
  {
    bool blocked = false;
    for (const uint32_t index : steps.unitSteps)
    {
      const int32_t id = m_Path[index];
      if (const CProvince* province = provinceOf(id); province != nullptr && HasHostileUnit(memo, *province, id))
      {
        blocked = true;
        break;
      }
    }
    // A debug build tests the whole route too: a change that no stamp follows would show here.
    assert(walk(false, false) == blocked);
    return blocked;
  }
  // Some zones were stamped: those are weighed whole, the rest as above.
  keptSteps.clear();
  if (keptOpen)
    keptSteps.swap(steps.unitSteps);
  steps.open = false;
  steps.unitSteps.clear();
  const bool blocked = walk(owner != nullptr, keptOpen);
  assert(!keptOpen || walk(false, false) == blocked);
  if (blocked)
  {
    steps.unitSteps.clear();
    return true;
  }
  if (owner != nullptr)
  {
    steps.open = true;
    steps.openOwner = m_Owner.GetIndex();
    steps.openAt = CConvoyRouteStamps::GetClock();
    steps.openWorld = CConvoyRouteStamps::GetWorld();
  }
  return false;
}

void CConvoy::OnAttacked(int32_t transports, int32_t escorts, const CCountryTag& attacker, CProvince* province)
{
  transports = std::clamp(transports, 0, m_Transports);
  escorts = std::clamp(escorts, 0, m_Escorts);
  m_Escorts -= escorts;
  m_Transports -= transports;
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (CCountry* raider = attacker.GetCountry())
    raider->AddThreat(CFixedPoint(transports + escorts) * EconomyDefine(DEFINE_ECONOMY_THREAT_FROM_CONVOYS_MODIFIER),
                      CFixedPoint::One(), province != nullptr ? province->GetId() : 0);
  m_LastAttack = state->GetCurrentDate();
  // Only what this machine's player hears depends on whose machine it is.
  const bool owner = IsLocalPlayersCountry(m_Owner);
  if (!owner && !IsLocalPlayersCountry(attacker))
    return;
  CString title;
  for (CCountry* country : state->GetCountries())
    if (country != nullptr && IsLocalPlayersCountry(country->GetCountryTag()))
      for (const STextVariable& variable : country->GetTextVariables())
        if (variable.key == "TITLE")
          title = variable.value;
  const TextVariableList variables = {
    {CString("PROV"), ProvinceName(province)},  {CString("TRANSPORTS"), CString(transports)},
    {CString("ESCORTS"), CString(escorts)},     {CString("CONVOY"), GetRouteName()},
    {CString("EVIL"), CString(attacker.GetTag())}, {CString("TITLE"), title}};
  const CString sound(owner ? "convoys_1" : "convoys_2");
  if (CSound* device = GetSoundDevice(); device != nullptr && !device->IsPlayingByName(sound))
    device->PlayDefaultByName(sound);
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(owner ? "CONVOY_ATTACK_ON_US" : "WE_ATTACK_CONVOY")),
                                 variables, m_Owner, province, attacker));
}

void CConvoy::RecalculatePath()
{
  CConvoyLists::NoteChange();
  ++m_PathChanges;
  m_SearchPath = false;
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  for (const int32_t id : m_Path)
  {
    CProvince* province = state->GetProvince(id);
    if (province == nullptr)
      continue;
    if (COwnerArea* area = province->GetOwnerArea(); area->IsValid())
    {
      area->RemoveConvoy(this);
      area->RemoveIncomingConvoy(this);
    }
    province->RemoveConvoy(this);
  }
  m_Path.clear();
  const bool log = IsLogCategoryEnabled(LOG_VAK_DEBUG);
  CProvince* start = state->GetProvince(m_Start);
  CProvince* end = state->GetProvince(m_End);
  if (log)
    KLOG_AT(CONVOY_SOURCE, __LINE__, LOG_VAK_DEBUG)
      << "***recalculation " << ProvinceName(start) << "-" << ProvinceName(end) << std::endl;
  CList<int32_t> route;
  if (!CPathFind().FindConvoyPath(start, end, route))
  {
    if (log)
      KLOG_AT(CONVOY_SOURCE, __LINE__, LOG_VAK_DEBUG) << " convoy path failed for " << m_Owner.GetTag() << " between "
                                                      << ProvinceName(start) << " and " << ProvinceName(end)
                                                      << std::endl;
    return;
  }
  m_Path.push_back(m_Start);
  for (const int32_t id : route)
  {
    m_Path.push_back(id);
    if (CProvince* province = state->GetProvince(id))
      province->AddConvoy(this);
  }
  if (log)
    KLOG_AT(CONVOY_SOURCE, __LINE__, LOG_VAK_DEBUG) << "***recalculation ok" << std::endl;
}

void CConvoy::ReleaseRoute()
{
  if (const CCurrentGameState* state = LeaveProvinces())
    for (const CCountry* country : state->GetCountries())
      if (country != nullptr)
        for (COwnerArea* area : country->GetOwnerAreas())
        {
          area->RemoveConvoy(this);
          area->RemoveIncomingConvoy(this);
        }
}

void CConvoy::ReleaseRoutes(const std::vector<std::unique_ptr<CConvoy>>& convoys)
{
  const CCurrentGameState* state = nullptr;
  for (const std::unique_ptr<CConvoy>& convoy : convoys)
    state = convoy->LeaveProvinces();
  if (state == nullptr)
    return;
  std::vector<const CConvoy*> leaving;
  leaving.reserve(convoys.size());
  for (const std::unique_ptr<CConvoy>& convoy : convoys)
    leaving.push_back(convoy.get());
  std::sort(leaving.begin(), leaving.end());
  // An area's lists are short: the list's convoys are looked for in them, and only those found removed.
  const auto isLeaving = [&leaving](const CConvoy* convoy)
  { return std::binary_search(leaving.begin(), leaving.end(), convoy); };
  std::vector<CConvoy*> found;
  for (const CCountry* country : state->GetCountries())
    if (country != nullptr)
      for (COwnerArea* area : country->GetOwnerAreas())
      {
        found.clear();
        std::copy_if(area->GetConvoys().begin(), area->GetConvoys().end(), std::back_inserter(found), isLeaving);
        for (CConvoy* convoy : found)
          area->RemoveConvoy(convoy);
        found.clear();
        std::copy_if(area->GetIncomingConvoys().begin(), area->GetIncomingConvoys().end(), std::back_inserter(found),
                     isLeaving);
        for (CConvoy* convoy : found)
          area->RemoveIncomingConvoy(convoy);
      }
}

const CCurrentGameState* CConvoy::LeaveProvinces()
{
  CConvoyLists::NoteChange();
  ++m_PathChanges;
  // Without a game state no province or area is left to name the convoy.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
  {
    m_Path.clear();
    return nullptr;
  }
  for (const int32_t id : m_Path)
    if (CProvince* province = state->GetProvince(id))
      province->RemoveConvoy(this);
  m_Path.clear();
  for (const int32_t id : {m_Start, m_End})
    if (CProvince* province = state->GetProvince(id))
      province->RemoveConvoy(this);
  // The areas of the ports may have changed since the convoy entered them: the caller walks every area.
  return state;
}

void CConvoy::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_ID, m_Id);
  writer.WriteMember(KEYWORD_STATUS, m_State);
  writer.WriteMember(KEYWORD_START, m_Start);
  writer.WriteMember(KEYWORD_END, m_End);
  writer.WriteMember(KEYWORD_ESCORTS, m_Escorts);
  writer.WriteMember(KEYWORD_CONVOYS, m_Transports);
  // The route as it was found: a search after a load could find another one.
  WriteIntegerList(writer, KEYWORD_PATH, m_Path);
  writer.WriteMember(KEYWORD_LAST_ATTACK, m_LastAttack);
  if (m_CreationDate.GetYear() >= 2)
    writer.WriteMember(KEYWORD_START_DATE, m_CreationDate);
  writer.WriteMember(KEYWORD_DAILY, m_Daily);
  writer.WriteMember(KEYWORD_TRADE, m_InTrade);
  std::vector<int32_t> cargo;
  for (const bool carries : m_Goods)
    cargo.push_back(carries ? 1 : 0);
  WriteIntegerList(writer, KEYWORD_SHIP, cargo);
  if (m_Automatic)
    writer.WriteMember(KEYWORD_AUTOMATIC, true);
  if (m_Dissolving)
    writer.WriteMember(KEYWORD_DISSOLVING, true);
}

void CConvoy::ReadMember(ScriptReader& reader, int32_t key)
{
  // Older saves name each carried good by its own key.
  for (size_t goods = 0; goods < m_Goods.size(); ++goods)
    if (key == GOODS_FLAG_KEYS[goods])
    {
      reader.ReadBool(m_Goods[goods]);
      return;
    }
  switch (key)
  {
  case KEYWORD_ID: reader.ReadInt(m_Id); return;
  case KEYWORD_STATUS: reader.ReadInt(m_State); return;
  case KEYWORD_START:
    CConvoyLists::NoteChange();
    reader.ReadInt(m_Start, 0, INT32_MAX);
    return;
  case KEYWORD_END:
    CConvoyLists::NoteChange();
    reader.ReadInt(m_End, 0, INT32_MAX);
    return;
  case KEYWORD_CONVOYS: reader.ReadInt(m_Transports, 0, INT32_MAX); return;
  case KEYWORD_ESCORTS: reader.ReadInt(m_Escorts, 0, INT32_MAX); return;
  case KEYWORD_START_DATE: reader.ReadDate(m_CreationDate); return;
  case KEYWORD_LAST_ATTACK: reader.ReadDate(m_LastAttack); return;
  case KEYWORD_DAILY: reader.ReadObject(m_Daily); return;
  case KEYWORD_TRADE: reader.ReadBool(m_InTrade); return;
  case KEYWORD_SHIP:
  {
    std::vector<int32_t> cargo;
    ReadIntegerList(reader, cargo);
    for (size_t goods = 0; goods < m_Goods.size(); ++goods)
      m_Goods[goods] = goods < cargo.size() && cargo[goods] != 0;
    return;
  }
  case KEYWORD_PATH:
  {
    // The provinces and areas take the convoy in again once the whole game is read.
    std::vector<int32_t> ids;
    ReadIntegerList(reader, ids);
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    const int32_t last = state != nullptr ? state->GetProvinceCount() - 1 : 0;
    CConvoyLists::NoteChange();
    ++m_PathChanges;
    m_Path.clear();
    m_SearchPath = false;
    const auto outside = std::find_if(ids.begin(), ids.end(), [last](int32_t id) { return id < 1 || id > last; });
    // One bad id spoils the route: it is reported once and searched again when the save is read.
    if (outside != ids.end())
    {
      reader.CheckRange(*outside, 1, last);
      m_SearchPath = true;
      return;
    }
    m_Path = std::move(ids);
    return;
  }
  case KEYWORD_AUTOMATIC: reader.ReadBool(m_Automatic); return;
  case KEYWORD_DISSOLVING: reader.ReadBool(m_Dissolving); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}
