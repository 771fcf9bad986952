#include "state/provinceknowledge.h"

#include "config/defines.h"
#include "core/assert.h"
#include "core/prefetch.h"
#include "country/country.h"
#include "diplomacy/relation.h"
#include "diplomacy/relationflags.h"
#include "espionage/spypresence.h"
#include "ingame/ingameidler.h"
#include "map/map.h"
#include "map/neighbourtable.h"
#include "map/provincetemplate.h"
#include "messages/messagehandler.h"
#include "messages/messagevalue.h"
#include "modifier/modifierdefinition.h"
#include "orders/order.h"
#include "politics/rebelfaction.h"
#include "province/province.h"
#include "province/supplyvalues.h"
#include "province/surroundings.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "technology/technologystatus.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/shipweapons.h"
#include "unit/spottingreport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

// --- The record ---

int32_t CProvinceKnowledge::GetLevel(int32_t province, int32_t country) const
{
  if (province < 0 || country < 0 || country >= m_Stride)
    return 0;
  const size_t at = static_cast<size_t>(province) * static_cast<size_t>(m_Stride) + static_cast<size_t>(country);
  return at < m_Levels.size() ? m_Levels[at] : 0;
}

void CProvinceKnowledge::Grow(int32_t province, int32_t country)
{
  const int32_t provinces = m_Stride > 0 ? static_cast<int32_t>(m_Levels.size()) / m_Stride : 0;
  if (country < m_Stride && province < provinces)
    return;
  const int32_t stride = std::max(m_Stride, country + 1);
  const int32_t rows = std::max(provinces, province + 1);
  if (stride == m_Stride)
  {
    m_Levels.resize(static_cast<size_t>(rows) * static_cast<size_t>(stride), 0);
    return;
  }
  // Widened in place, the last row first: the block a reset kept serves the next game's table, which a load
  // grows country by country.
  const size_t oldStride = static_cast<size_t>(m_Stride);
  const size_t newStride = static_cast<size_t>(stride);
  m_Levels.resize(static_cast<size_t>(rows) * newStride, 0);
  uint8_t* const levels = m_Levels.data();
  for (size_t row = static_cast<size_t>(provinces); row-- > 0;)
  {
    std::memmove(levels + row * newStride, levels + row * oldStride, oldStride);
    std::fill(levels + row * newStride + oldStride, levels + (row + 1) * newStride, uint8_t{0});
  }
  m_Stride = stride;
}

void CProvinceKnowledge::SetLevel(int32_t province, int32_t country, int32_t level)
{
  if (province < 0 || country < 0)
    return;
  level = std::clamp(level, 0, MAX_LEVEL);
  // The passes set thousands of levels inside the table, which needs no growing there.
  if (country < m_Stride)
    if (const size_t at = static_cast<size_t>(province) * static_cast<size_t>(m_Stride) + static_cast<size_t>(country);
        at < m_Levels.size())
    {
      m_Levels[at] = static_cast<uint8_t>(level);
      return;
    }
  if (level == 0 && GetLevel(province, country) == 0)
    return;
  Grow(province, country);
  m_Levels[static_cast<size_t>(province) * static_cast<size_t>(m_Stride) + static_cast<size_t>(country)] =
      static_cast<uint8_t>(level);
}

void CProvinceKnowledge::RaiseLevel(int32_t province, int32_t country, int32_t level)
{
  const int32_t raised = std::min(level, MAX_LEVEL);
  // Inside the table a raise is one compare and perhaps a store: a level above the one there is at least 1.
  if (province >= 0 && country >= 0 && country < m_Stride)
    if (const size_t at = static_cast<size_t>(province) * static_cast<size_t>(m_Stride) + static_cast<size_t>(country);
        at < m_Levels.size())
    {
      if (raised > m_Levels[at])
        m_Levels[at] = static_cast<uint8_t>(raised);
      return;
    }
  if (raised > GetLevel(province, country))
    SetLevel(province, country, level);
}

void CProvinceKnowledge::RaiseLevels(int32_t province, const std::vector<uint8_t>& levels)
{
  if (province < 0 || levels.empty())
    return;
  // The day's pass raises every row of a table made at its full size.
  if (levels.size() > static_cast<size_t>(m_Stride) ||
      (static_cast<size_t>(province) + 1) * static_cast<size_t>(m_Stride) > m_Levels.size())
    Grow(province, static_cast<int32_t>(levels.size()) - 1);
  // Bytes may alias anything: the row, the source and the count held in locals let the loop run on whole
  // vectors instead of reloading the vector's size after every byte written.
  uint8_t* const row = m_Levels.data() + static_cast<size_t>(province) * static_cast<size_t>(m_Stride);
  const uint8_t* const from = levels.data();
  const size_t count = levels.size();
  constexpr uint8_t highest = static_cast<uint8_t>(MAX_LEVEL);
  for (size_t country = 0; country < count; ++country)
    row[country] = std::max(row[country], std::min(from[country], highest));
}

void CProvinceKnowledge::ClearLevels() { std::fill(m_Levels.begin(), m_Levels.end(), uint8_t{0}); }

int32_t CProvinceKnowledge::GetViewLevel(int32_t province) const
{
  return province >= 0 && static_cast<size_t>(province) < m_Views.size() ? m_Views[static_cast<size_t>(province)] : 0;
}

void CProvinceKnowledge::RaiseViewLevel(int32_t province, int32_t level)
{
  if (province < 0)
    return;
  level = std::clamp(level, 0, MAX_LEVEL);
  if (level <= GetViewLevel(province))
    return;
  if (static_cast<size_t>(province) >= m_Views.size())
    m_Views.resize(static_cast<size_t>(province) + 1, 0);
  m_Views[static_cast<size_t>(province)] = static_cast<uint8_t>(level);
  FlagRedraw(province);
}

void CProvinceKnowledge::FlagRedraw(int32_t province)
{
  if (province < 0)
    return;
  if (static_cast<size_t>(province) >= m_Redraw.size())
    m_Redraw.resize(static_cast<size_t>(province) + 1, false);
  m_Redraw[static_cast<size_t>(province)] = true;
}

std::vector<int32_t> CProvinceKnowledge::TakeRedraws()
{
  std::vector<int32_t> ids;
  for (size_t id = 0; id < m_Redraw.size(); ++id)
    if (m_Redraw[id])
      ids.push_back(static_cast<int32_t>(id));
  m_Redraw.assign(m_Redraw.size(), false);
  return ids;
}

void CProvinceKnowledge::ClearRedraws() { m_Redraw.assign(m_Redraw.size(), false); }

void CProvinceKnowledge::ClearViews(int32_t provinces)
{
  m_Views.assign(static_cast<size_t>(std::max(provinces, 0)), 0);
  m_Redraw.assign(static_cast<size_t>(std::max(provinces, 0)), true);
}

namespace
{
// Province ids below this are kept by id; a larger one (no map has it) in the map.
constexpr int32_t DENSE_SURVEILLANCE = 1 << 20;

bool IsDenseSurveillance(int32_t province) { return province >= 0 && province < DENSE_SURVEILLANCE; }
} // namespace

CProvinceKnowledge::SSurveillance CProvinceKnowledge::GetSurveillance(int32_t province) const
{
  if (IsDenseSurveillance(province))
  {
    const size_t at = static_cast<size_t>(province);
    return at < m_HasSurveillance.size() && m_HasSurveillance[at] != 0 ? m_Surveillance[at] : SSurveillance{};
  }
  const auto it = m_OtherSurveillance.find(province);
  return it != m_OtherSurveillance.end() ? it->second : SSurveillance{};
}

CProvinceKnowledge::SSurveillance& CProvinceKnowledge::Surveillance(int32_t province)
{
  if (!IsDenseSurveillance(province))
    return m_OtherSurveillance[province];
  const size_t at = static_cast<size_t>(province);
  if (at >= m_HasSurveillance.size())
  {
    m_HasSurveillance.resize(at + 1, 0);
    m_Surveillance.resize(at + 1);
  }
  if (m_HasSurveillance[at] == 0)
  {
    m_HasSurveillance[at] = 1;
    m_Surveillance[at] = SSurveillance{};
  }
  return m_Surveillance[at];
}

const CProvinceKnowledge::SReveal* CProvinceKnowledge::FindReveal(int32_t province, int32_t country) const
{
  const auto it = m_Reveals.find({province, country});
  return it != m_Reveals.end() ? &it->second : nullptr;
}

std::vector<std::pair<int32_t, CProvinceKnowledge::SReveal>> CProvinceKnowledge::RevealsOf(int32_t province) const
{
  std::vector<std::pair<int32_t, SReveal>> reveals;
  for (auto it = m_Reveals.lower_bound({province, INT32_MIN}); it != m_Reveals.end() && it->first.first == province; ++it)
    reveals.emplace_back(it->first.second, it->second);
  return reveals;
}

void CProvinceKnowledge::RemoveRevealsOf(int32_t province, int32_t keptCountry)
{
  for (auto it = m_Reveals.lower_bound({province, INT32_MIN}); it != m_Reveals.end() && it->first.first == province;)
    it = it->first.second == keptCountry ? std::next(it) : m_Reveals.erase(it);
}

void CProvinceKnowledge::SetReveal(int32_t province, int32_t country, const SReveal& reveal)
{
  m_Reveals[{province, country}] = reveal;
}

void CProvinceKnowledge::Reset()
{
  m_Levels.clear();
  m_Stride = 0;
  m_Views.clear();
  m_Redraw.clear();
  m_Surveillance.clear();
  m_HasSurveillance.clear();
  m_OtherSurveillance.clear();
  m_Reveals.clear();
  m_ReadLevels.clear();
  m_HasReadLevels = false;
  m_ReadSurveillance.clear();
}

namespace
{
constexpr uint64_t HASH_OFFSET = 14695981039346656037ull;
constexpr uint64_t HASH_PRIME = 1099511628211ull;

void Hash(uint64_t& value, int64_t number)
{
  for (int32_t byte = 0; byte < 8; ++byte)
  {
    value ^= static_cast<uint64_t>(number >> (8 * byte)) & 0xffu;
    value *= HASH_PRIME;
  }
}
} // namespace

uint64_t CProvinceKnowledge::GetDigest() const
{
  uint64_t value = HASH_OFFSET;
  // The levels by province and country, entries of 0 left out, so that the table's size does not count.
  const int32_t provinces = m_Stride > 0 ? static_cast<int32_t>(m_Levels.size()) / m_Stride : 0;
  for (int32_t province = 0; province < provinces; ++province)
    for (int32_t country = 0; country < m_Stride; ++country)
      if (const int32_t level = GetLevel(province, country); level != 0)
      {
        Hash(value, province);
        Hash(value, country);
        Hash(value, level);
      }
  // In id order, as one map of every entry would give them.
  const auto hashSurveillance = [&value](int32_t province, const SSurveillance& surveillance)
  {
    Hash(value, province);
    Hash(value, surveillance.sourceUnit);
    Hash(value, surveillance.start.GetHours());
    Hash(value, surveillance.hours);
  };
  for (const auto& [province, surveillance] : m_OtherSurveillance)
    if (province < 0)
      hashSurveillance(province, surveillance);
  for (size_t province = 0; province < m_HasSurveillance.size(); ++province)
    if (m_HasSurveillance[province] != 0)
      hashSurveillance(static_cast<int32_t>(province), m_Surveillance[province]);
  for (const auto& [province, surveillance] : m_OtherSurveillance)
    if (province >= 0)
      hashSurveillance(province, surveillance);
  for (const auto& [key, reveal] : m_Reveals)
  {
    Hash(value, key.first);
    Hash(value, key.second);
    Hash(value, reveal.level);
    Hash(value, reveal.start.GetHours());
    Hash(value, reveal.hours);
  }
  return value;
}

namespace
{
std::map<const CGameState*, std::unique_ptr<CProvinceKnowledge>>& Records()
{
  static std::map<const CGameState*, std::unique_ptr<CProvinceKnowledge>> records;
  return records;
}
} // namespace

namespace
{
// The last record asked for: every intel level read asks, and there is one game state.
const CGameState* g_LastState = nullptr;
CProvinceKnowledge* g_LastRecord = nullptr;
} // namespace

CProvinceKnowledge& GetProvinceKnowledge(const CGameState& state)
{
  if (&state == g_LastState)
    return *g_LastRecord;
  std::unique_ptr<CProvinceKnowledge>& record = Records()[&state];
  if (record == nullptr)
    record = std::make_unique<CProvinceKnowledge>();
  g_LastState = &state;
  g_LastRecord = record.get();
  return *record;
}

void ForgetProvinceKnowledge(const CGameState& state)
{
  if (&state == g_LastState)
  {
    g_LastState = nullptr;
    g_LastRecord = nullptr;
  }
  Records().erase(&state);
}

bool IsSameSide(const CCountryTag& first, const CCountryTag& second)
{
  if (first.GetIndex() == second.GetIndex())
    return true;
  const CCountry* country = first.IsValid() ? first.GetCountry() : nullptr;
  if (country == nullptr)
    return false;
  if (country->HasFaction())
  {
    const CCountry* other = second.IsValid() ? second.GetCountry() : nullptr;
    if (other != nullptr && other->GetFaction() == country->GetFaction())
      return true;
  }
  return country->GetRelation(second).HasAlliance();
}

int32_t GetDefaultSurveillanceHours() { return GetDefine(DEFINE_MILITARY_SURV_INTEL_HOURS).GetRaw() / 1000; }

bool IsRevealInForce(const CProvinceKnowledge::SReveal& reveal, const CTorDate& date)
{
  if (reveal.level <= 0)
    return false;
  const int32_t hours = reveal.hours >= 1 ? reveal.hours : GetDefaultSurveillanceHours();
  return int64_t{reveal.start.GetHours()} + hours >= date.GetHours();
}

namespace
{
const CProvinceKnowledge::SReveal* FindRevealOf(const CProvince& province, const CCountryTag& tag)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? GetProvinceKnowledge(*state).FindReveal(province.GetId(), tag.GetIndex()) : nullptr;
}
} // namespace

int32_t GetRevealLevel(const CProvince& province, const CCountryTag& tag)
{
  const CProvinceKnowledge::SReveal* reveal = FindRevealOf(province, tag);
  return reveal != nullptr ? reveal->level : 0;
}

CTorDate GetRevealDate(const CProvince& province, const CCountryTag& tag)
{
  const CProvinceKnowledge::SReveal* reveal = FindRevealOf(province, tag);
  if (reveal != nullptr)
    return reveal->start;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

int32_t GetRevealDuration(const CProvince& province, const CCountryTag& tag)
{
  const CProvinceKnowledge::SReveal* reveal = FindRevealOf(province, tag);
  return reveal != nullptr ? reveal->hours : 0;
}

// --- The steps ---

void ExpireProvinceKnowledge(CGameState& state)
{
  const CProvinceKnowledge& knowledge = GetProvinceKnowledge(state);
  const CTorDate now = state.GetCurrentDate();
  const int32_t defaultHours = GetDefaultSurveillanceHours();
  CList<CProvince*>& list = state.GetSurveillanceList();
  CList<int32_t>& updates = state.GetKnowledgeUpdateList();
  std::vector<CProvince*> ended;
  for (CProvince* province : list)
  {
    const CProvinceKnowledge::SSurveillance surveillance = knowledge.GetSurveillance(province->GetId());
    const int32_t hours = surveillance.hours > 0 ? surveillance.hours : defaultHours;
    if (int64_t{surveillance.start.GetHours()} + hours < now.GetHours())
      ended.push_back(province);
  }
  for (CProvince* province : ended)
  {
    if (!updates.Contains(province->GetId()))
      updates.Append(province->GetId());
    list.Remove(province);
  }
}

namespace
{
bool IsLandProvince(const CProvince& province)
{
  return province.GetTemplate() != nullptr && province.GetTemplate()->IsLand();
}

CFixedPoint TechnologyValue(const CCountry* country, int32_t keyword)
{
  return country != nullptr ? country->GetTechnologyStatus().GetValue(keyword) : CFixedPoint();
}

bool IsAwacs(const CSubUnit& subUnit)
{
  const CSubUnitDefinition* named = GetSubUnitDataBase()->GetNamedSubUnit(NAMED_AWACS_AIR_PLANE);
  return named != nullptr && named->IsValid() && subUnit.GetDefinition().GetKey() == named->GetKey();
}

// The largest "air_radar_range" of the unit's early-warning planes, as stored (thousandths).
int32_t AwacsRange(const CUnit& unit)
{
  int32_t range = 0;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    if (IsAwacs(*subUnit))
      range = std::max(range, subUnit->GetDefinition().GetAirRadarRange().GetRaw());
  return range;
}

bool IsPatrolling(const CUnit& unit)
{
  const COrder* order = unit.GetOrder();
  return order != nullptr && order->GetType() == KEYWORD_PATROL;
}

// One pass of the level rules over a province, for the full recompute and the hour's update alike.
class CKnowledgePass
{
public:
  CKnowledgePass(CGameState& state, bool hourly)
      : m_State(state), m_Knowledge(GetProvinceKnowledge(state)), m_Hourly(hourly), m_Now(state.GetCurrentDate()),
        m_Local(state.GetLocalCountry())
  {
    const int32_t countries = state.GetCountryCount();
    m_OnLocalSide.assign(static_cast<size_t>(std::max(countries, 0)), false);
    m_Sharers.assign(static_cast<size_t>(std::max(countries, 0)), std::vector<int32_t>{-1});
    m_Spies.resize(static_cast<size_t>(std::max(countries, 1)));
    for (int32_t index = 1; index < countries; ++index)
    {
      const CCountry* country = state.GetCountry(index);
      if (country == nullptr)
        continue;
      const CCountryTag& tag = country->GetCountryTag();
      m_OnLocalSide[static_cast<size_t>(index)] = m_Local.IsValid() && IsSameSide(tag, m_Local);
    }
  }

  void Visit(CProvince& province)
  {
    const int32_t id = province.GetId();
    const CCountryTag& controllerTag = province.GetController();
    const int32_t controller = controllerTag.GetIndex();
    const bool land = IsMapProvince(id, &province) ? m_Neighbours->IsLand(id) : IsLandProvince(province);
    VisitSpies(province, controller);

    // The controller, those who share its knowledge and, for the rebels, the countries they fight for.
    m_Knowledge.SetLevel(id, controller, CProvinceKnowledge::MAX_LEVEL);
    if (!m_State.GetSurveillanceList().Contains(&province))
      View(id, controller, CProvinceKnowledge::MAX_LEVEL);
    const std::vector<int32_t>& sharers = SharersOf(controllerTag);
    for (int32_t sharer : sharers)
      m_Knowledge.SetLevel(id, sharer, CProvinceKnowledge::MAX_LEVEL);
    if (IsRebelTag(controllerTag))
      for (const CRebelFaction* faction : m_State.GetRebelFactions())
        if (faction->HasProvince(id) && faction->GetCountry().GetIndex() != 0)
        {
          m_Knowledge.RaiseLevel(id, faction->GetCountry().GetIndex(), CProvinceKnowledge::MAX_LEVEL);
          View(id, faction->GetCountry().GetIndex(), CProvinceKnowledge::MAX_LEVEL);
        }

    // What the controller sees across its borders; whether its own armies would read more than that.
    bool ownArmiesReadMore = false;
    const int32_t decryption = CodeOf(m_Decryption, controller, KEYWORD_DECRYPTION);
    ForEachNeighbour(province, [&](int32_t neighbour)
    {
      if (!IsLandId(neighbour))
        return;
      Raise(neighbour, controller, 3);
      for (int32_t sharer : sharers)
        Raise(neighbour, sharer, 3);
      ownArmiesReadMore =
          ownArmiesReadMore || decryption > CodeOf(m_Encryption, ControllerOf(neighbour), KEYWORD_ENCRYPTION);
    });

    // The units, unless they are all the controller's and add nothing to its borders' 3 (most provinces).
    m_ArmiesSeen.clear();
    if (!province.HoldsUnitsOfOnly(controller) || ownArmiesReadMore)
      for (CUnit* unit : province.GetUnits())
        VisitUnit(province, *unit, controller, land);
    VisitRadar(province, controllerTag);
  }

private:
  // The countries that share the controller's knowledge: its side, in index order.
  const std::vector<int32_t>& SharersOf(const CCountryTag& tag)
  {
    static const std::vector<int32_t> none;
    const int32_t index = tag.GetIndex();
    if (index <= 0 || static_cast<size_t>(index) >= m_Sharers.size())
      return none;
    std::vector<int32_t>& sharers = m_Sharers[static_cast<size_t>(index)];
    if (sharers.empty() || sharers.front() != -1)
      return sharers;
    sharers.clear();
    // The test is IsSameSide's, with the controller's own country and faction found once; its alliances are read
    // off its row of relation flags rather than from a relation record a country.
    const CCountry* own = tag.IsValid() ? tag.GetCountry() : nullptr;
    if (own == nullptr)
      return sharers;
    const CFaction* faction = own->HasFaction() ? own->GetFaction() : nullptr;
    const CRelationFlags& flags = own->GetRelationFlags();
    const std::vector<CCountry*>& countries = m_State.GetCountries();
    const int32_t count = m_State.GetCountryCount();
    for (int32_t other = 1; other < count; ++other)
    {
      const CCountry* country = countries[static_cast<size_t>(other)];
      if (other == index || country == nullptr)
        continue;
      const CCountryTag& second = country->GetCountryTag();
#ifndef NDEBUG
      KESTREL_ASSERT(flags.HasAlliance(second.GetIndex()) == own->GetRelation(second).HasAlliance());
#endif
      if (second.GetIndex() == index || flags.HasAlliance(second.GetIndex()) ||
          (faction != nullptr && second.IsValid() && second.GetCountry() != nullptr &&
           second.GetCountry()->GetFaction() == faction))
        sharers.push_back(other);
    }
    return sharers;
  }

  bool IsOnLocalSide(int32_t country) const
  {
    if (country == m_Local.GetIndex() && m_Local.IsValid())
      return true;
    return country > 0 && static_cast<size_t>(country) < m_OnLocalSide.size() && m_OnLocalSide[static_cast<size_t>(country)];
  }

  void View(int32_t province, int32_t country, int32_t level)
  {
    if (IsOnLocalSide(country))
      m_Knowledge.RaiseViewLevel(province, level);
  }

  void Raise(int32_t province, int32_t country, int32_t level)
  {
    m_Knowledge.RaiseLevel(province, country, level);
    View(province, country, level);
  }

  void Survey(CProvince& province, const CUnit& unit)
  {
    CProvinceKnowledge::SSurveillance& surveillance = m_Knowledge.Surveillance(province.GetId());
    surveillance.sourceUnit = unit.GetId().GetNumber();
    surveillance.start = m_Now;
    surveillance.hours = 0;
  }

  void AddToSurveillanceList(CProvince& province)
  {
    CList<CProvince*>& list = m_State.GetSurveillanceList();
    if (!list.Contains(&province))
      list.Append(&province);
  }

  // What the spies and the timed reveals give each country but the controller; for every country alike, so
  // that every machine keeps the same levels.
  // Every other country's spies level on the controller's land (value / 1000 / 3 + 1), 0 for the controller
  // itself and for a country that does not exist; with the highest of them on the player's side.
  struct SSpies
  {
    std::vector<uint8_t> levels;
    int32_t localView = 0;
  };
  const SSpies& SpiesOf(int32_t controller)
  {
    const size_t slot = controller >= 0 && static_cast<size_t>(controller) < m_Spies.size() ? static_cast<size_t>(controller) : 0;
    SSpies& spies = m_Spies[slot];
    if (!spies.levels.empty())
      return spies;
    const int32_t countries = m_State.GetCountryCount();
    spies.levels.assign(static_cast<size_t>(std::max(countries, 1)), 0);
    const CCountry* held = m_State.GetCountry(controller);
    for (int32_t index = 1; index < countries; ++index)
    {
      // Every country's presence in the held one lies in a table of its own: asked for a few countries on.
      if (held != nullptr && index + 24 < countries)
        if (const CCountry* ahead = m_State.GetCountry(index + 24))
          PrefetchForRead(ahead->GetSpyPresence(held->GetCountryTag()));
      const CCountry* country = m_State.GetCountry(index);
      if (index == controller || country == nullptr)
        continue;
      const CSpyPresence* presence = held != nullptr ? country->GetSpyPresence(held->GetCountryTag()) : nullptr;
      const int32_t value = presence != nullptr ? presence->GetLevel().GetRaw() : 0;
      const int32_t level = std::clamp(value / 1000 / 3 + 1, 0, CProvinceKnowledge::MAX_LEVEL);
      spies.levels[static_cast<size_t>(index)] = static_cast<uint8_t>(level);
      if (IsOnLocalSide(index))
        spies.localView = std::max(spies.localView, level);
    }
    return spies;
  }

public:
  // SpiesOf for every country as controller at once, for a pass over the whole map: each country's presence
  // table is then read in its order, once, where the controllers one by one read one entry of every table.
  void FillAllSpies()
  {
    const int32_t countries = m_State.GetCountryCount();
    const auto levelOf = [](const CSpyPresence* presence)
    {
      const int32_t value = presence != nullptr ? presence->GetLevel().GetRaw() : 0;
      return std::clamp(value / 1000 / 3 + 1, 0, CProvinceKnowledge::MAX_LEVEL);
    };
    // Spies at level 0, or none, give every country one level: each controller's row starts from it for every
    // country there is, and only the countries whose spies in the controller may stand above level 0 (the
    // controller's index of relations lists them) are read, instead of an entry of every country's table.
    const int32_t unspied = levelOf(nullptr);
    std::vector<uint8_t> start(static_cast<size_t>(std::max(countries, 1)), 0);
    std::vector<int32_t> local;
    for (int32_t index = 1; index < countries; ++index)
      if (m_State.GetCountry(index) != nullptr)
      {
        start[static_cast<size_t>(index)] = static_cast<uint8_t>(unspied);
        if (IsOnLocalSide(index))
          local.push_back(index);
      }
    for (int32_t controller = 1; controller < countries; ++controller)
    {
      SSpies& spies = m_Spies[static_cast<size_t>(controller)];
      spies.levels = start;
      spies.levels[static_cast<size_t>(controller)] = 0;
      spies.localView = local.size() > 1 || (local.size() == 1 && local.front() != controller) ? unspied : 0;
      CCountry* held = m_State.GetCountry(controller);
      if (held == nullptr)
        continue;
      const int32_t target = held->GetCountryTag().GetIndex();
      const std::vector<int32_t>& spying = held->GetRelationIndex().GetSpying();
#ifndef NDEBUG
      for (int32_t index = 1; index < countries; ++index)
        if (const CCountry* country = m_State.GetCountry(index))
          KESTREL_ASSERT(levelOf(country->GetSpyPresence(held->GetCountryTag())) == unspied ||
                         std::binary_search(spying.begin(), spying.end(), index));
#endif
      for (const int32_t index : spying)
      {
        const CCountry* country = index > 0 && index < countries && index != controller ? m_State.GetCountry(index) : nullptr;
        if (country == nullptr)
          continue;
        const std::vector<CSpyPresence>& presences = country->GetSpyPresenceList();
        const int32_t level = levelOf(target >= 0 && static_cast<size_t>(target) < presences.size()
                                          ? &presences[static_cast<size_t>(target)]
                                          : nullptr);
        spies.levels[static_cast<size_t>(index)] = static_cast<uint8_t>(level);
        if (IsOnLocalSide(index))
          spies.localView = std::max(spies.localView, level);
      }
    }
  }

  // What the spies and the timed reveals give each country but the controller; for every country alike, so
  // that every machine keeps the same levels.
  void VisitSpies(CProvince& province, int32_t controller)
  {
    const int32_t id = province.GetId();
    const SSpies& spies = SpiesOf(controller);
    const CProvinceKnowledge::SSurveillance before = m_Knowledge.GetSurveillance(id);
    const bool stale = before.start.GetHours() / 24 != m_Now.GetHours() / 24 && before.sourceUnit == 0;
    // The day's recompute starts from cleared levels: a set would take back what lower provinces' neighbours,
    // units and radar gave this one, so that the levels would follow the provinces' order.
    if (m_Hourly && (before.sourceUnit != 0 || stale))
    {
      for (size_t index = 1; index < spies.levels.size(); ++index)
        if (static_cast<int32_t>(index) != controller && m_State.GetCountry(static_cast<int32_t>(index)) != nullptr)
          m_Knowledge.SetLevel(id, static_cast<int32_t>(index), spies.levels[index]);
    }
    else
      m_Knowledge.RaiseLevels(id, spies.levels);
    if (stale)
    {
      m_Knowledge.RemoveRevealsOf(id, controller);
      m_Knowledge.RaiseViewLevel(id, spies.localView);
    }
    CProvinceKnowledge::SSurveillance& surveillance = m_Knowledge.Surveillance(id);
    surveillance = {0, m_Now, 0};
    for (const auto& [index, reveal] : m_Knowledge.RevealsOf(id))
    {
      if (index == controller || index <= 0 || !IsRevealInForce(reveal, m_Now))
        continue;
      const int32_t level = m_Hourly ? CProvinceKnowledge::MAX_LEVEL : reveal.level;
      m_Knowledge.RaiseLevel(id, index, level);
      View(id, index, level);
      surveillance.start = reveal.start;
      surveillance.hours = reveal.hours;
      AddToSurveillanceList(province);
    }
  }

private:


  void SendReconReport(const CUnit& unit)
  {
    // A world set up before the game starts reports nothing.
    const CCurrentGameState* current = CCurrentGameState::GetExisting();
    if (current != nullptr && !current->IsGameStarted())
      return;
    ReportSpottedUnits(unit);
  }

  // The early-warning planes' sight over every province within their range.
  void SurveyRange(CProvince& province, const CUnit& unit, int32_t country, int32_t range)
  {
    for (CProvince* within : GetProvincesWithinDistance(province, range))
    {
      m_Knowledge.SetLevel(within->GetId(), country, 9);
      Survey(*within, unit);
      AddToSurveillanceList(*within);
      if (!m_Hourly)
        m_State.UpdateAll(within->GetId(), __FILE__, __LINE__);
      View(within->GetId(), country, 9);
    }
  }

  void VisitUnit(CProvince& province, const CUnit& unit, int32_t controller, bool land)
  {
    const int32_t id = province.GetId();
    const int32_t country = unit.GetOwner().GetIndex();
    // The controller's own units only read the neighbours, and most units stand in their own land: their
    // sub-units are read only for a foreign unit.
    if (country == controller)
    {
      if (unit.IsArmy())
        VisitArmyNeighboursOnce(province, country);
      return;
    }
    const int32_t intel = unit.GetMaxIntelLevel();
    const bool awacs = unit.HasAwacs();
    if (land)
    {
      int32_t level = 0;
      if (unit.IsArmy())
        level = 5;
      else if (intel < 1 || unit.IsAtBase())
      {
        if (unit.IsAir() && !unit.IsAtBase())
        {
          CFixedPoint detection;
          for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
            detection = std::max(detection, subUnit->GetDefinition().GetSurfaceDetection());
          level = detection.GetTruncated();
        }
        else
          level = unit.IsNavy() ? 2 : 4;
      }
      else
      {
        level = intel;
        Survey(province, unit);
        if (!m_Hourly || !awacs)
          SendReconReport(unit);
      }
      if (level > 0)
        m_Knowledge.RaiseLevel(id, country, level);
      else
        m_Knowledge.SetLevel(id, country, 0);
      View(id, country, level);
      if (awacs && !unit.IsAtBase())
        SurveyRange(province, unit, country, AwacsRange(unit));
    }
    if (!land)
      VisitUnitAtSea(province, unit, country, intel, awacs);
    if (unit.IsArmy())
      VisitArmyNeighboursOnce(province, country);
  }

  void VisitUnitAtSea(CProvince& province, const CUnit& unit, int32_t country, int32_t intel, bool awacs)
  {
    const int32_t id = province.GetId();
    if (province.IsCombatHere())
    {
      m_Knowledge.SetLevel(id, country, CProvinceKnowledge::MAX_LEVEL);
      View(id, country, CProvinceKnowledge::MAX_LEVEL);
      return;
    }
    const bool patrolling = IsPatrolling(unit);
    if (!awacs && patrolling)
    {
      m_Knowledge.SetLevel(id, country, CProvinceKnowledge::MAX_LEVEL);
      View(id, country, CProvinceKnowledge::MAX_LEVEL);
      return;
    }
    if (awacs && patrolling)
    {
      m_Knowledge.SetLevel(id, country, 9);
      Survey(province, unit);
      AddToSurveillanceList(province);
      View(id, country, 9);
      SurveyRange(province, unit, country, AwacsRange(unit));
      return;
    }
    if (intel < 1 && unit.IsNavy())
    {
      bool carrier = false;
      for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
        carrier = carrier || subUnit->GetDefinition().GetCarrierSize() > CFixedPoint();
      if (!carrier)
        return;
      const CProvinceTemplate* provinceTemplate = province.GetTemplate();
      for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
      {
        if (FindEarlyWarningComponent(*subUnit) == nullptr || provinceTemplate == nullptr)
          continue;
        for (const CAdjacency& adjacency : provinceTemplate->GetAdjacencies())
        {
          m_Knowledge.SetLevel(adjacency.neighbour, country, 2);
          View(adjacency.neighbour, country, 2);
        }
      }
      return;
    }
    if (intel < 1)
    {
      m_Knowledge.RaiseLevel(id, country, 2);
      View(id, country, CProvinceKnowledge::MAX_LEVEL);
      return;
    }
    Survey(province, unit);
    AddToSurveillanceList(province);
    m_Knowledge.SetLevel(id, country, 8);
    SendReconReport(unit);
    View(id, country, 8);
  }

  // The rule is the same for every army of a country in a province (it only raises): once a country.
  void VisitArmyNeighboursOnce(const CProvince& province, int32_t country)
  {
    if (std::find(m_ArmiesSeen.begin(), m_ArmiesSeen.end(), country) != m_ArmiesSeen.end())
      return;
    m_ArmiesSeen.push_back(country);
    VisitArmyNeighbours(province, country);
  }

  // A province that is the map's own (the game's case, not every test's): the map's flat tables of land,
  // neighbours and controllers answer for it, without a read of the province and its template.
  bool IsMapProvince(int32_t id, const CProvince* province) const
  {
    return m_AllMapProvinces || (m_Map != nullptr && province != nullptr && m_Map->GetProvince(id) == province);
  }

  // Every province of the game state is the map's own, each at its id, and the map's controller array covers
  // them: worked out once for the day's pass over all of them, whose neighbours then need no test each.
  bool AreAllMapProvinces() const
  {
    const std::vector<CProvince*>& provinces = m_State.GetProvinces();
    if (m_Map == nullptr || provinces.size() != static_cast<size_t>(std::max(m_Map->GetProvinceCount(), 0)) ||
        m_Map->GetControllerIndices().size() != provinces.size())
      return false;
    for (size_t id = 0; id < provinces.size(); ++id)
      if (provinces[id] != m_Map->GetProvince(static_cast<int32_t>(id)))
        return false;
    return true;
  }

  // Each neighbour's id in the order of the province's template.
  template <typename Visit> void ForEachNeighbour(const CProvince& province, Visit&& visit)
  {
    if (IsMapProvince(province.GetId(), &province))
    {
      const CNeighbourTable::SRow row = m_Neighbours->Get(province.GetId());
      for (size_t i = 0; i < row.count; ++i)
        visit(row.ids[i]);
      return;
    }
    if (const CProvinceTemplate* provinceTemplate = province.GetTemplate())
      for (const CAdjacency& adjacency : provinceTemplate->GetAdjacencies())
        visit(adjacency.neighbour);
  }

  // Whether the province of the id is land, and its controller's index; read once a pass.
  bool IsLandId(int32_t id)
  {
    if (id < 0)
      return false;
    if (m_AllMapProvinces)
    {
#ifndef NDEBUG
      const CProvince* province = m_State.GetProvince(id);
      KESTREL_ASSERT(m_Neighbours->IsLand(id) == (province != nullptr && IsLandProvince(*province)));
#endif
      return m_Neighbours->IsLand(id);
    }
    if (const CProvince* province = m_State.GetProvince(id); IsMapProvince(id, province))
    {
#ifndef NDEBUG
      KESTREL_ASSERT(m_Neighbours->IsLand(id) == IsLandProvince(*province));
#endif
      return m_Neighbours->IsLand(id);
    }
    if (static_cast<size_t>(id) >= m_Land.size())
      m_Land.resize(static_cast<size_t>(id) + 1, -1);
    int8_t& land = m_Land[static_cast<size_t>(id)];
    if (land < 0)
    {
      const CProvince* province = m_State.GetProvince(id);
      land = province != nullptr && IsLandProvince(*province) ? 1 : 0;
    }
    return land == 1;
  }
  int32_t ControllerOf(int32_t id)
  {
    if (id < 0)
      return 0;
    if (m_AllMapProvinces)
    {
      const std::vector<int32_t>& controllers = m_Map->GetControllerIndices();
      const int32_t controller = static_cast<size_t>(id) < controllers.size() ? controllers[static_cast<size_t>(id)] : 0;
#ifndef NDEBUG
      const CProvince* province = m_State.GetProvince(id);
      KESTREL_ASSERT(controller == (province != nullptr ? province->GetController().GetIndex() : 0));
#endif
      return controller;
    }
    if (const CProvince* province = m_State.GetProvince(id);
        IsMapProvince(id, province) && static_cast<size_t>(id) < m_Map->GetControllerIndices().size())
    {
      const int32_t controller = m_Map->GetControllerIndices()[static_cast<size_t>(id)];
#ifndef NDEBUG
      KESTREL_ASSERT(controller == province->GetController().GetIndex());
#endif
      return controller;
    }
    if (static_cast<size_t>(id) >= m_Controllers.size())
      m_Controllers.resize(static_cast<size_t>(id) + 1, -1);
    int32_t& controller = m_Controllers[static_cast<size_t>(id)];
    if (controller < 0)
    {
      const CProvince* province = m_State.GetProvince(id);
      controller = province != nullptr ? province->GetController().GetIndex() : 0;
    }
    return controller;
  }

  // A country's "decryption" or "encryption" value in thousandths, read once a pass.
  int32_t CodeOf(std::vector<int32_t>& values, int32_t country, int32_t keyword)
  {
    if (country < 0)
      return 0;
    if (static_cast<size_t>(country) >= values.size())
      values.resize(static_cast<size_t>(country) + 1, INT32_MIN);
    int32_t& value = values[static_cast<size_t>(country)];
    if (value == INT32_MIN)
      value = TechnologyValue(m_State.GetCountry(country), keyword).GetRaw();
    return value;
  }

  // An army reads its neighbours as far as its country's decryption outdoes their controllers' encryption.
  void VisitArmyNeighbours(const CProvince& province, int32_t country)
  {
    const int32_t decryption = CodeOf(m_Decryption, country, KEYWORD_DECRYPTION);
    ForEachNeighbour(province, [&](int32_t neighbour)
    {
      if (!IsLandId(neighbour))
        return;
      const int32_t lead = decryption - CodeOf(m_Encryption, ControllerOf(neighbour), KEYWORD_ENCRYPTION);
      int32_t level = 3;
      if (lead < 0)
        level = 2;
      else if (lead > 0 && (m_Hourly || lead <= 1000))
        level = 4;
      else if (lead > 1000)
        level = lead / 1000 + 3;
      Raise(neighbour, country, level);
    });
  }

  // The province's radar: two rings around it for its controller, the inner one sharper.
  void VisitRadar(const CProvince& province, const CCountryTag& controllerTag)
  {
    const int32_t radar = province.GetProvinceModifier().GetValueFlexible(MODIFIER_RADAR_LEVEL).GetRaw();
    if (radar <= 0)
      return;
    const int32_t controller = controllerTag.GetIndex();
    const CCountry* country = m_State.GetCountry(controller);
    const int32_t lead =
        TechnologyValue(country, KEYWORD_DECRYPTION).GetRaw() - TechnologyValue(country, KEYWORD_ENCRYPTION).GetRaw();
    int32_t bonus = 0;
    if (lead < 0)
      bonus = -1;
    else if (lead > 0 && lead <= 1000)
      bonus = 1;
    else if (lead > 1000)
      bonus = lead / 1000;
    const int64_t weight = int64_t{radar} * 1000 / 3000;
    const int32_t outerLevel = static_cast<int32_t>(weight / 1000) + bonus + 3;
    const int32_t innerLevel = static_cast<int32_t>(weight / 1000) + bonus + 6;
    const float radio = static_cast<float>(GetRadioFactor(province).GetRaw()) / 1000.0f;
    const float rangeDefine = static_cast<float>(GetDefine(DEFINE_MILITARY_RADAR_RANGE).GetRaw()) / 1000.0f;
    const float level = static_cast<float>(radar) / 1000.0f;
    const float reach = radio * rangeDefine * level;
    const int32_t outer = static_cast<int32_t>(std::floor((reach * 350.0f + 0.0005f) * 1000.0f));
    const int32_t inner = static_cast<int32_t>(std::floor((reach * 250.0f + 0.0005f) * 1000.0f));
    const bool local = IsOnLocalSide(controller);
    const auto ring = [&](int32_t distance, int32_t ringLevel)
    {
      for (const CProvince* within : GetProvincesWithinDistance(province, distance))
      {
        m_Knowledge.RaiseLevel(within->GetId(), controller, ringLevel);
        if (local)
          m_Knowledge.RaiseViewLevel(within->GetId(), ringLevel);
      }
    };
    ring(outer, outerLevel);
    ring(inner, innerLevel);
  }

  CGameState& m_State;
  CProvinceKnowledge& m_Knowledge;
  bool m_Hourly;
  CTorDate m_Now;
  CCountryTag m_Local;
  std::vector<bool> m_OnLocalSide;
  // By controller index; {-1} until first asked.
  std::vector<std::vector<int32_t>> m_Sharers;
  // By controller index; empty until first asked.
  std::vector<SSpies> m_Spies;
  // Null without a map; the map's table of neighbours and land otherwise.
  const CMap* m_Map = GetMap();
  const CNeighbourTable* m_Neighbours = m_Map != nullptr ? &CNeighbourTable::Of(*m_Map) : nullptr;
  // The hour's passes visit a few provinces: each is tested on its own there.
  const bool m_AllMapProvinces = !m_Hourly && AreAllMapProvinces();
  // By province id, without the map's tables: -1 until first asked.
  std::vector<int8_t> m_Land;
  std::vector<int32_t> m_Controllers;
  // The countries whose armies in the province visited read their neighbours already.
  std::vector<int32_t> m_ArmiesSeen;
  // By country index; INT32_MIN until first asked.
  std::vector<int32_t> m_Decryption;
  std::vector<int32_t> m_Encryption;
};
} // namespace

namespace
{
// The screen's request kind that redraws provinces: their fog in every map mode, the intelligence mode's colours.
constexpr uint32_t PROVINCE_REDRAW = 0x002u;

// Every map mode draws the views, so the running screen's map follows each change of them.
bool IsMapShown(const CGameState& state) { return GetMap() != nullptr && state.GetInGameIdler() != nullptr; }
} // namespace

void RecomputeProvinceKnowledge(CGameState& state)
{
  CProvinceKnowledge& knowledge = GetProvinceKnowledge(state);
  knowledge.ClearLevels();
  knowledge.ClearViews(static_cast<int32_t>(state.GetProvinces().size()));
  const CCurrentGameState* current = CCurrentGameState::GetExisting();
  if (current != nullptr && !current->IsFogOfWar())
    return;
  // The table at its full size at once rather than widened for each country the pass reaches first.
  knowledge.Reserve(static_cast<int32_t>(state.GetProvinces().size()), state.GetCountryCount());
  CKnowledgePass pass(state, false);
  pass.FillAllSpies();
  // Each visit reads the province's first two lines (controller, units) and, for a province that is not the
  // map's own, its template and the template's adjacencies: asked for in stages ahead. The map's provinces
  // are read through its flat tables.
  const std::vector<CProvince*>& provinces = state.GetProvinces();
  const CMap* map = GetMap();
  const auto templateOf = [&provinces, map](size_t at) -> const CProvinceTemplate*
  {
    if (at >= provinces.size() || provinces[at] == nullptr ||
        (map != nullptr && map->GetProvince(static_cast<int32_t>(at)) == provinces[at]))
      return nullptr;
    return provinces[at]->GetTemplate();
  };
  for (size_t at = 0; at < provinces.size(); ++at)
  {
    if (at + 16 < provinces.size() && provinces[at + 16] != nullptr)
    {
      PrefetchForRead(provinces[at + 16]);
      PrefetchForRead(reinterpret_cast<const char*>(provinces[at + 16]) + 64);
    }
    if (const CProvinceTemplate* ahead = templateOf(at + 8))
      PrefetchForRead(&ahead->GetAdjacencies());
    if (const CProvinceTemplate* ahead = templateOf(at + 4); ahead != nullptr && !ahead->GetAdjacencies().empty())
    {
      PrefetchForRead(ahead->GetAdjacencies().data());
      PrefetchForRead(reinterpret_cast<const char*>(ahead->GetAdjacencies().data()) + 64);
    }
    if (CProvince* province = provinces[at]; province != nullptr && province->GetId() != 0)
      pass.Visit(*province);
  }
  // The map shows the day's levels: the whole map is redrawn (the intelligence mode recoloured), which redraws
  // every flagged province.
  if (IsMapShown(state))
    state.GetInGameIdler()->RequestUpdate(PROVINCE_REDRAW, -1);
  knowledge.ClearRedraws();
}

void UpdateProvinceKnowledge(CGameState& state, const CList<int32_t>& ids)
{
  if (!ids.IsEmpty() && ids.GetHeadData() == -1)
  {
    RecomputeProvinceKnowledge(state);
    return;
  }
  const CCurrentGameState* current = CCurrentGameState::GetExisting();
  if (ids.IsEmpty() || (current != nullptr && !current->IsFogOfWar()))
    return;
  CKnowledgePass pass(state, true);
  for (int32_t id : ids)
  {
    if (id < 0)
      break;
    if (CProvince* province = state.GetProvince(id); province != nullptr && id != 0)
      pass.Visit(*province);
  }
  // Only the provinces whose view rose are redrawn.
  if (IsMapShown(state))
    for (const int32_t id : GetProvinceKnowledge(state).TakeRedraws())
      state.GetInGameIdler()->RequestUpdate(PROVINCE_REDRAW, id);
}

void RebuildProvinceKnowledgeAfterLoad(CGameState& state)
{
  CProvinceKnowledge& knowledge = GetProvinceKnowledge(state);
  std::vector<std::pair<CProvince*, CProvinceKnowledge::SSurveillance>> saved;
  for (CProvince* province : state.GetSurveillanceList())
    saved.emplace_back(province, knowledge.GetSurveillance(province->GetId()));
  // The others as the day's recompute of the saved game left them: surveyed today.
  for (const CProvince* province : state.GetProvinces())
    if (province != nullptr && !state.GetSurveillanceList().Contains(const_cast<CProvince*>(province)))
      knowledge.Surveillance(province->GetId()) = {0, state.GetCurrentDate(), 0};
  RecomputeProvinceKnowledge(state);
  knowledge.RestoreReadLevels();
  state.GetSurveillanceList().RemoveAll();
  for (const auto& [province, surveillance] : saved)
  {
    knowledge.Surveillance(province->GetId()) = surveillance;
    state.GetSurveillanceList().Append(province);
  }
}

// --- Saving ---

namespace
{
// A level's digit in the saved levels, by level.
constexpr char LEVEL_DIGITS[] = "0123456789a";
static_assert(sizeof(LEVEL_DIGITS) == CProvinceKnowledge::MAX_LEVEL + 2);
// The digits of one saved text; a country's levels take as many as its provinces need.
constexpr size_t LEVEL_PIECE = 250;

void WriteSurveillance(ScriptWriter& writer, int32_t key, int32_t province,
                       const CProvinceKnowledge::SSurveillance& surveillance)
{
  writer.WriteKey(key);
  writer.BeginBlock();
  writer.WriteMember(KEYWORD_PROVINCE, province);
  writer.WriteMember(KEYWORD_UNIT, surveillance.sourceUnit);
  writer.WriteMember(KEYWORD_DATE, surveillance.start);
  writer.WriteMember(KEYWORD_DURATION, surveillance.hours);
  writer.EndBlock();
}
} // namespace

void CProvinceKnowledge::Write(ScriptWriter& writer, const CGameState& state) const
{
  const CList<CProvince*>& list = const_cast<CGameState&>(state).GetSurveillanceList();
  // Written whenever there are countries: a save of no levels must load as none, not as a recompute's.
  if (list.IsEmpty() && m_Reveals.empty() && state.GetCountryCount() == 0)
    return;
  writer.WriteKey(KEYWORD_REVEAL);
  writer.BeginBlock();
  // The surveillance list in its order, each with its province's surveillance.
  for (const CProvince* province : list)
    WriteSurveillance(writer, KEYWORD_PROVINCE, province->GetId(), GetSurveillance(province->GetId()));
  for (const auto& [key, reveal] : m_Reveals)
  {
    const CCountry* country = state.GetCountry(key.second);
    if (country == nullptr)
      continue;
    writer.WriteKey(KEYWORD_COUNTRY);
    writer.BeginBlock();
    writer.WriteMember(KEYWORD_PROVINCE, key.first);
    writer.WriteMember(KEYWORD_COUNTRY, CString(country->GetCountryTag().GetTag()));
    writer.WriteMember(KEYWORD_LEVEL, reveal.level);
    writer.WriteMember(KEYWORD_DATE, reveal.start);
    writer.WriteMember(KEYWORD_DURATION, reveal.hours);
    writer.EndBlock();
  }
  // The other provinces' surveillance the day's pass or the hours since gave them unlike a fresh day's (a unit's
  // sight, a length, an older start): the hour's pass reads it, a load would make it afresh.
  const int32_t today = state.GetCurrentDate().GetHours() / 24;
  for (const CProvince* province : state.GetProvinces())
  {
    if (province == nullptr || province->GetId() == 0 || list.Contains(const_cast<CProvince*>(province)))
      continue;
    const SSurveillance surveillance = GetSurveillance(province->GetId());
    if (surveillance.sourceUnit == 0 && surveillance.hours == 0 && surveillance.start.GetHours() / 24 == today)
      continue;
    WriteSurveillance(writer, KEYWORD_AIR_SURV, province->GetId(), surveillance);
  }
  // Each country's levels as one digit a province id, trailing zeros left out; countries knowing nothing too,
  // so that a load of the block never takes a recomputed level.
  const int32_t provinces = m_Stride > 0 ? static_cast<int32_t>(m_Levels.size()) / m_Stride : 0;
  for (int32_t index = 0; index < state.GetCountryCount(); ++index)
  {
    const CCountry* country = state.GetCountry(index);
    if (country == nullptr)
      continue;
    std::string digits;
    for (int32_t province = 0; province < provinces; ++province)
      digits.push_back(LEVEL_DIGITS[GetLevel(province, index)]);
    digits.erase(digits.find_last_not_of('0') + 1);
    writer.WriteKey(KEYWORD_INTEL_LEVEL);
    writer.BeginBlock();
    writer.WriteMember(KEYWORD_COUNTRY, CString(country->GetCountryTag().GetTag()));
    // In pieces: a saved text holds at most 253 characters.
    for (size_t at = 0; at < digits.size(); at += LEVEL_PIECE)
      writer.WriteMember(KEYWORD_DATA, CString(digits.substr(at, LEVEL_PIECE).c_str()));
    writer.EndBlock();
  }
  writer.EndBlock();
}

bool CProvinceKnowledge::RestoreReadLevels()
{
  for (const auto& [province, surveillance] : m_ReadSurveillance)
    Surveillance(province) = surveillance;
  if (!m_HasReadLevels)
    return false;
  ClearLevels();
  // Grown once to the last province and country read with a level, the table that growing at each such
  // entry leaves: a large world's table would otherwise move every row at each country it widens for.
  int32_t lastProvince = -1;
  int32_t lastCountry = -1;
  for (const auto& [country, digits] : m_ReadLevels)
    if (const size_t last = digits.find_last_of(LEVEL_DIGITS + 1); country >= 0 && last != std::string::npos)
    {
      lastProvince = std::max(lastProvince, static_cast<int32_t>(last));
      lastCountry = std::max(lastCountry, country);
    }
  if (lastCountry >= 0)
    Grow(lastProvince, lastCountry);
  for (const auto& [country, digits] : m_ReadLevels)
    for (size_t province = 0; province < digits.size(); ++province)
      SetLevel(static_cast<int32_t>(province), country,
               static_cast<int32_t>(std::string_view(LEVEL_DIGITS).find(digits[province])));
  return true;
}

void CProvinceKnowledge::Read(ScriptReader& reader, CGameState& state)
{
  const int32_t lastProvince = std::max(state.GetProvinceCount() - 1, 0);
  m_ReadLevels.clear();
  m_HasReadLevels = false;
  m_ReadSurveillance.clear();
  ReadBlockMembers(reader, [this, &state, lastProvince](ScriptReader& in, const ScriptToken& key)
  {
    if (key.IsType(KEYWORD_INTEL_LEVEL))
    {
      ReadLevelsOf(in, state);
      return;
    }
    const bool isCountry = key.IsType(KEYWORD_COUNTRY);
    const bool isOther = key.IsType(KEYWORD_AIR_SURV);
    if (!isCountry && !isOther && !key.IsType(KEYWORD_PROVINCE))
    {
      in.SkipValue();
      return;
    }
    const int32_t line = in.GetLine();
    int32_t id = 0;
    CString tag;
    SSurveillance surveillance;
    surveillance.start = state.GetCurrentDate();
    SReveal reveal;
    reveal.start = state.GetCurrentDate();
    ReadBlockMembers(in, [&](ScriptReader& member, const ScriptToken& inner)
    {
      switch (inner.GetType())
      {
      case KEYWORD_PROVINCE: member.ReadInt(id, 0, lastProvince); break;
      case KEYWORD_UNIT: member.ReadUInt(surveillance.sourceUnit); break;
      case KEYWORD_COUNTRY: member.ReadString(tag); break;
      case KEYWORD_LEVEL: member.ReadInt(reveal.level, 0, MAX_LEVEL); break;
      case KEYWORD_DATE: member.ReadDate(isCountry ? reveal.start : surveillance.start); break;
      case KEYWORD_DURATION: member.ReadInt(isCountry ? reveal.hours : surveillance.hours, 0, INT32_MAX); break;
      default: member.SkipValue(); break;
      }
    });
    CProvince* province = id > 0 ? state.GetProvince(id) : nullptr;
    if (province == nullptr)
    {
      KLOG(LOG_ERROR) << "Knowledge of an unknown province skipped in " << in.GetFileName() << " # " << line << std::endl;
      return;
    }
    if (isOther)
    {
      m_ReadSurveillance[id] = surveillance;
      return;
    }
    if (!isCountry)
    {
      Surveillance(id) = surveillance;
      if (!state.GetSurveillanceList().Contains(province))
        state.GetSurveillanceList().Append(province);
      return;
    }
    const CCountryTag country = CCountryTag::Find(tag.GetCharPtr());
    if (!country.IsValid() || state.GetCountry(country.GetIndex()) == nullptr)
    {
      KLOG(LOG_ERROR) << "A reveal of the unknown country '" << tag.GetCharPtr() << "' skipped in " << in.GetFileName() << " # "
                      << line << std::endl;
      return;
    }
    m_Reveals[{id, country.GetIndex()}] = reveal;
  });
  // At once too, for a load that rebuilds nothing: its next save writes what this one read.
  RestoreReadLevels();
}

void CProvinceKnowledge::ReadLevelsOf(ScriptReader& reader, const CGameState& state)
{
  const int32_t line = reader.GetLine();
  CString tag;
  std::string text;
  ReadBlockMembers(reader, [&](ScriptReader& member, const ScriptToken& inner)
  {
    CString piece;
    switch (inner.GetType())
    {
    case KEYWORD_COUNTRY: member.ReadString(tag); break;
    case KEYWORD_DATA:
      member.ReadString(piece);
      text += piece.GetCharPtr();
      break;
    default: member.SkipValue(); break;
    }
  });
  const CCountryTag country = CCountryTag::Find(tag.GetCharPtr());
  const bool fits = static_cast<int32_t>(text.size()) <= state.GetProvinceCount() &&
                    text.find_first_not_of(LEVEL_DIGITS) == std::string::npos;
  // The null tag's entry (index 0) has levels too: the day's pass gives them like any country's.
  const bool named = country.IsValid() || std::string_view(tag.GetCharPtr()) == NULL_COUNTRY_TAG.GetTag();
  if (!named || state.GetCountry(country.GetIndex()) == nullptr || !fits)
  {
    KLOG(LOG_ERROR) << "The intelligence levels of '" << tag.GetCharPtr() << "' skipped in " << reader.GetFileName()
                    << " # " << line << std::endl;
    return;
  }
  m_ReadLevels[country.GetIndex()] = std::move(text);
  m_HasReadLevels = true;
}
