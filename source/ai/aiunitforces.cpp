// The theatre agent's force needs: one wish count per sub-unit type (brigades, ships and wings) from the divisions
// its areas need, the terrain of its front, the enemy fleets and convoys near it, its strategic targets and
// invasion objectives, stored as its plan's minimum forces by command together with the plan's powers.
#include "ai/aiunit.h"
#include "ai/aiunitkept.h"

#include "ai/ai.h"
#include "ai/aistrategy.h"
#include "ai/aiunitland_local.h"
#include "ai/unittypekeys.h"
#include "commands/plancommands.h"
#include "country/country.h"
#include "economy/convoy.h"
#include "map/areaborder.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/terrain.h"
#include "map/theatre.h"
#include "province/province.h"
#include "technology/technologystatus.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include "core/prefetch.h"
#include "core/scratchlease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace
{
using ai::AreaOf;
using ai::ProvinceById;
using ai::SameCountry;
using ai::Value;

// Rounds halves to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int32_t Nearest(float value) { return static_cast<int32_t>(std::nearbyint(value)); }

// The wish counts by sub-unit type, with the types the country may build.
class CForceWishes
{
public:
  // One zeroed count per type index. Without a type database the list stays empty, and later
  // writes fall through At without effect.
  explicit CForceWishes(const CCountry& country) : m_Country(country)
  {
    if (const CSubUnitDataBase* types = GetSubUnitDataBase())
      m_Counts.assign(static_cast<size_t>(types->GetCount()), 0);
  }
  static const CSubUnitDefinition* Type(const char* key) { return ai::FindSubUnitType(key); }
  bool IsAvailable(const CSubUnitDefinition* type) const
  {
    return type != nullptr && m_Country.GetTechnologyStatus().IsUnitAvailable(*type);
  }
  // Type, each key found once for the wishes: they ask the same names several times. The keys wait in a small open
  // table by their address, where a walk of those asked before cost a hundred instructions a question.
  const CSubUnitDefinition* TypeOf(const char* key) const
  {
    // The mask works only because the number of slots is a power of two. The shift drops low
    // address bits, which differ little between keys, and a collision moves on to the next slot.
    const size_t mask = m_Types.size() - 1;
    size_t at = static_cast<size_t>(reinterpret_cast<uintptr_t>(key) >> 3) & mask;
    for (size_t probes = 0; probes < m_Types.size(); ++probes, at = (at + 1) & mask)
    {
      std::pair<const char*, const CSubUnitDefinition*>& slot = m_Types[at];
      if (slot.first == key)
        return slot.second;
      if (slot.first == nullptr)
      {
        // A null answer is stored as well, so a name the database lacks is not searched for again.
        slot = {key, Type(key)};
        return slot.second;
      }
    }
    // Every slot holds another key: the answer is still right, only not kept.
    return Type(key);
  }
  bool IsAvailable(const char* key) const { return IsAvailable(TypeOf(key)); }
  // The first available of the keys, else the last one untested; null where the table lacks it.
  static const CSubUnitDefinition* Chain(const CForceWishes& wishes, std::initializer_list<const char*> keys)
  {
    const char* last = nullptr;
    for (const char* key : keys)
    {
      if (const CSubUnitDefinition* type = wishes.TypeOf(key); wishes.IsAvailable(type))
        return type;
      last = key;
    }
    // The type returned here may be one the country cannot build, so callers that must not wish
    // for such a type test IsAvailable themselves. For example, a country with neither
    // missile_cruiser nor cruiser still gets the cruiser type.
    return last != nullptr ? wishes.TypeOf(last) : nullptr;
  }
  // The first available of the keys; null when none is.
  const CSubUnitDefinition* FirstAvailable(std::initializer_list<const char*> keys) const
  {
    for (const char* key : keys)
      if (const CSubUnitDefinition* type = TypeOf(key); IsAvailable(type))
        return type;
    return nullptr;
  }
  // The one bounds check for the counts: a null type or an index outside the list gives null,
  // which Get reads as 0 and Add and Set ignore.
  int32_t* At(const CSubUnitDefinition* type)
  {
    if (type == nullptr || type->GetIndex() < 0 || static_cast<size_t>(type->GetIndex()) >= m_Counts.size())
      return nullptr;
    return &m_Counts[static_cast<size_t>(type->GetIndex())];
  }
  int32_t Get(const CSubUnitDefinition* type)
  {
    const int32_t* count = At(type);
    return count != nullptr ? *count : 0;
  }
  int32_t Get(const char* key) { return Get(TypeOf(key)); }
  void Add(const CSubUnitDefinition* type, int32_t count)
  {
    if (int32_t* at = At(type))
      *at += count;
  }
  void Add(const char* key, int32_t count) { Add(TypeOf(key), count); }
  void Set(const CSubUnitDefinition* type, int32_t count)
  {
    if (int32_t* at = At(type))
      *at = count;
  }
  void Set(const char* key, int32_t count) { Set(TypeOf(key), count); }
  // Sets a floor: a count already higher is left alone.
  void Raise(const CSubUnitDefinition* type, int32_t count) { Set(type, std::max(Get(type), count)); }
  const std::vector<int32_t>& GetCounts() const { return m_Counts; }

private:
  // Held by reference, so the country must outlive the wishes.
  const CCountry& m_Country;
  std::vector<int32_t> m_Counts;
  // By the key's own characters: a name written out twice is looked up twice. A power of two of slots, well above
  // the few dozen keys the wishes name.
  mutable std::array<std::pair<const char*, const CSubUnitDefinition*>, 128> m_Types{};
};

// Some province of the area has a land neighbour in the other.
bool Borders(const COwnerArea& area, const COwnerArea* other)
{
  if (other == nullptr)
    return false;
  for (const CProvince* province : area.GetProvinces())
    if (ai::AnyLandNeighbour(province, [other](const CProvince* next) { return next->GetOwnerArea() == other; }))
      return true;
  return false;
}

bool Is(const CSubUnitDefinition& type, const char* key) { return type.GetKey() == key; }

// The index of the country's best "carrier" model for the ship; -1 when it has none.
int32_t BestCarrierModel(const CCountry* country, const CSubUnit& ship)
{
  // The ship's own technology levels pick the model from the given country's carrier list. The
  // model's place in that list is what the caller compares between two countries.
  const CSubUnitDefinition* carrier = CForceWishes::Type("carrier");
  const CHistoricalModelList* models =
      country != nullptr && carrier != nullptr ? country->GetUnitTypeModels(carrier->GetIndex()) : nullptr;
  const CHistoricalModel* best = models != nullptr ? models->FindBestModel(ship.GetTechnologyLevels()) : nullptr;
  for (int32_t index = 0; best != nullptr && index < models->GetCount(); ++index)
    if (models->GetModel(index) == best)
      return index;
  return -1;
}
} // namespace

namespace
{
// Remembers for a terrain whether its key is one of the two that are counted, so that the key is
// read and compared once.
struct STerrainKind
{
  const CTerrain* terrain;
  bool mountain;
  bool plains;
};

// Every theatre agent weighs its needs daily: the lists keep their blocks on the thread.
struct SForceNeedsLists
{
  void Reset()
  {
    kinds.clear();
    fronts.clear();
    areas.clear();
  }
  std::vector<STerrainKind> kinds;
  std::vector<const CProvince*> fronts;
  // Areas of invasion objectives already counted, so that two objectives in one area ask for ships
  // once.
  std::vector<const COwnerArea*> areas;
};
} // namespace

// Builds the counts in steps that read one another: escorts depend on the transports and capital
// ships wished for, helicopter carriers on marines, fighters on bombers and threat. Some steps
// add, others set or raise, so moving one changes the result. Nothing is posted until the end, and
// only when the counts differ from the plan's.
void CAIUnit::RecalcForceNeeds()
{
  Step("CAIUnit::RecalcForceNeeds");
  const CAIAgent* root = this;
  // Whether there is a theatre is asked of the topmost agent, not of this one.
  while (root->GetParent() != nullptr)
    root = root->GetParent();
  const CTheatre* theatre = GetTheatre();
  const CUnit* unit = GetUnit();
  const CCountry* country = GetCountry();
  if (!root->HasTheatre() || theatre == nullptr || unit == nullptr || country == nullptr)
    return;
  const CAIStrategy& strategy = country->GetAIStrategy();
  const CCountryTag& tag = country->GetCountryTag();
  CForceWishes wishes(*country);

  // The base.
  const float navalShare = Value(strategy.GetNavalPercentage());
  // A naval share under 0.2 raises the land need: 0.1 gives 1.25 and 0 gives 1.5, while 0.2 or
  // more leaves it at 1.
  const float naval = navalShare < 0.2f ? (0.2f - navalShare) * 2.5f + 1.0f : 1.0f;
  const float armourBias = Value(strategy.GetArmourBias());
  int32_t theirPower = 0;
  // Also fills theirPower, which goes into the plan with the last command.
  const int32_t needed = CalcNeededTheatreDivs(theirPower);
  // With 8 divisions needed and a naval share of 0.1, this is 8 * 1.25 * 3 = 30, plus the extra
  // divisions wanted.
  const int32_t target = m_ExtraDivisionsWanted + Nearest(static_cast<float>(needed) * naval * 3.0f);
  int64_t ourPower = 0;
  int32_t subs = 0;
  for (const CArmy* army : m_Armies)
  {
    ourPower += ai::CombatStrengthOf(*army);
    subs += army->GetSubUnitCount();
  }

  // The terrain.
  int32_t mountains = 0;
  int32_t plains = 0;
  int32_t total = 0;
  // Made once, not twice for every province counted.
  const CString mountainKey("mountain");
  const CString plainsKey("plains");
  // A front meets few terrains, and a key is a copy each time it is read: each terrain's is read once.
  const TScratchLease<SForceNeedsLists> lists;
  std::vector<STerrainKind>& kinds = lists->kinds;
  const auto count = [&](const CProvince* province)
  {
    const CTerrain* terrain =
        province != nullptr && province->GetTemplate() != nullptr ? province->GetTemplate()->GetTerrain() : nullptr;
    // A province without a terrain adds to neither kind, yet the caller still counts it in the
    // total, which lowers both shares.
    if (terrain == nullptr)
      return;
    auto kind = std::find_if(kinds.begin(), kinds.end(), [terrain](const STerrainKind& known) { return known.terrain == terrain; });
    if (kind == kinds.end())
    {
      const CString key = terrain->GetKey();
      kind = kinds.insert(kinds.end(), {terrain, key == mountainKey, key == plainsKey});
    }
    mountains += kind->mountain ? 1 : 0;
    plains += kind->plains ? 1 : 0;
  };
  // Each province's template lies apart: all are asked for before the first is read. The terrain is among a
  // template's first members.
  std::vector<const CProvince*>& fronts = lists->fronts;
  fronts.reserve(static_cast<size_t>(m_OpsProvinces.GetSize() + m_EnemyBorderProvinces.GetSize()));
  const auto gather = [&fronts](const CProvince* province)
  {
    if (const CProvinceTemplate* at = province != nullptr ? province->GetTemplate() : nullptr)
      PrefetchLinesForRead(at, reinterpret_cast<const char*>(at) + 31);
    fronts.push_back(province);
  };
  for (const CProvince* province : m_Kept->OpsArea(m_OpsProvinces))
    gather(province);
  for (const CProvince* province : m_Kept->EnemyBorder(m_EnemyBorderProvinces))
    gather(province);
  for (const CProvince* province : fronts)
  {
    count(province);
    ++total;
  }
  // With neither operation nor enemy border provinces, the theatre's fronts stand in for them.
  if (total < 1)
    for (const std::unique_ptr<CAreaBorder>& border : theatre->GetFronts())
      for (const int32_t id : border->GetProvinces())
      {
        count(ProvinceById(id));
        ++total;
      }
  // No ground to judge by: leaving here avoids a division by zero below and keeps the plan's
  // present forces.
  if (total < 1)
    return;

  // Land brigades.
  const int32_t mountainWanted =
      Nearest(static_cast<float>(target) * (static_cast<float>(mountains) / static_cast<float>(total)) * 0.5f);
  // Take a target of 40 and 50 provinces. With 25 of them plains and an armour bias of 0.4, this
  // gives 40 * 0.5 * 0.4 = 8; with 10 of them mountains, the line above gives 40 * 0.2 * 0.5 = 4.
  const int32_t armourWanted =
      Nearest(static_cast<float>(target) * (static_cast<float>(plains) / static_cast<float>(total)) * armourBias);
  int32_t armour = armourWanted;
  // Tanks burn fuel, so a country at war that spends more than it earns wishes for half as many.
  if (Value(country->GetDailyIncome(GOODS_FUEL)) - Value(country->GetDailyExpense(GOODS_FUEL)) < 0.0f &&
      country->IsAtWar())
    armour = armourWanted / 2;
  // Armour is taken off twice because as many mechanised brigades are wished for beside it: 40 - 4
  // - 2 * 8 = 20 infantry. The floor keeps a high armour bias from making this negative.
  const int32_t line = std::max(0, target - mountainWanted - 2 * armour);
  const CSubUnitDefinition* mountainType = CForceWishes::Chain(wishes, {"bergsjaeger_brigade", "infantry_brigade"});
  const CSubUnitDefinition* armourType = CForceWishes::Chain(wishes, {"armor_brigade", "armored_engineer_brigade"});
  const CSubUnitDefinition* mechanisedType = CForceWishes::Chain(
      wishes, {"heavy_mechanized_brigade", "light_mechanized_brigade", "motorized_brigade", "infantry_brigade"});
  const CSubUnitDefinition* capitalType =
      CForceWishes::Chain(wishes, {"nuclear_battlecruiser", "missile_cruiser", "battleship"});
  const CSubUnitDefinition* cruiserType = CForceWishes::Chain(wishes, {"missile_cruiser", "cruiser"});
  const CSubUnitDefinition* submarineType =
      CForceWishes::Chain(wishes, {"nuclear_submarine", "attack_submarine", "submarine"});
  const CSubUnitDefinition* tacticalType = CForceWishes::Chain(wishes, {"bomber_strike", "cas"});
  // These must add, not set: the mountain and mechanised chains can both end at infantry_brigade,
  // and their shares then pile up on the same count.
  wishes.Add(mountainType, mountainWanted);
  wishes.Add(armourType, armour);
  wishes.Add(mechanisedType, armour);
  wishes.Add("infantry_brigade", line);

  // Marines, for the invasions of a major power's home theatre.
  const CProvince* capital = country->GetActingCapitalLocation();
  const bool homeTheatre = capital != nullptr && capital->GetTheatreId() == theatre->GetId();
  const CUnitPlan& plan = unit->GetPlan();
  if (country->IsMajor() && homeTheatre)
  {
    int32_t marines = 0;
    for (const CObjective& objective : plan.GetObjectives())
    {
      const CProvince* province = ProvinceById(objective.GetProvince());
      if (province == nullptr || SameCountry(province->GetController(), tag) || !country->IsEnemy(province->GetController()))
        continue;
      const COwnerArea* area = province->GetOwnerArea();
      // An area touching the capital's can be reached by land, so it asks for no marines.
      if (area == nullptr || Borders(*area, AreaOf(capital)))
        continue;
      // Grows with the size of the area: 5 provinces give 1, 6 give 2 and 11 give 3.
      marines += 1 + (area->GetProvinceCount() > 5 ? 1 : 0) + (area->GetProvinceCount() > 10 ? 1 : 0);
    }
    // The economy rating caps the number: a rating of 240 allows 4.
    marines = std::min(marines, static_cast<int32_t>(Value(country->GetEconomyRating()) / 50.0f));
    const auto areas = static_cast<int32_t>(theatre->GetAreas().GetSize());
    // A number under the area count less one is lifted to the area count: with 8 areas, 3 becomes
    // 8 while 7 stays 7.
    if (wishes.IsAvailable("marine_brigade"))
      wishes.Set("marine_brigade", marines < areas - 1 ? areas : marines);
  }

  // Strategic and tactical bombers, submarines.
  if (wishes.IsAvailable("bomber_strategic"))
  {
    // The targets' economic value buys one bomber per 300, or per 600 while there are operation
    // provinces: 1500 gives 5, or 2.5, which rounds to 2.
    float value = 0.0f;
    for (const int32_t id : m_Targets.strategicTargets)
      if (const CProvince* province = ProvinceById(id))
        value += static_cast<float>(province->GetEconomicValue());
    value /= 300.0f;
    if (!m_OpsProvinces.IsEmpty())
      value /= 2.0f;
    if (value > 0.0f)
      wishes.Add("bomber_strategic", Nearest(value));
  }
  int32_t tactical = 0;
  if (wishes.IsAvailable(tacticalType))
  {
    // Whole division by 40 of the wished and the present brigades together: 40 and 60 give 2. The
    // number is kept for the multi_role wish further down.
    tactical = (target + subs) / 40;
    wishes.Add(tacticalType, tactical);
  }
  if (wishes.IsAvailable(submarineType))
    wishes.Add(submarineType, m_Targets.convoyLoad);

  // Transport ships for the invasions and the waiting armies.
  int32_t invasion = 0;
  std::vector<const COwnerArea*>& counted = lists->areas;
  for (const CObjective& objective : plan.GetObjectives())
  {
    const CProvince* province = ProvinceById(objective.GetProvince());
    const COwnerArea* area = AreaOf(province);
    if (province == nullptr || SameCountry(province->GetController(), tag) ||
        !country->IsEnemy(province->GetController()) || area == nullptr ||
        std::find(counted.begin(), counted.end(), area) != counted.end())
      continue;
    counted.push_back(area);
    // An objective that names its own invasion size is taken at its word. Otherwise the area's
    // division need counts, unless the area already lies on the enemy border and can be entered by
    // land.
    if (objective.GetInvasion() >= 1)
      invasion += objective.GetInvasion();
    else
    {
      bool bordering = false;
      for (const CProvince* border : m_Kept->EnemyBorder(m_EnemyBorderProvinces))
        bordering = bordering || border->GetOwnerArea() == area;
      if (!bordering)
        invasion += strategy.CalcAreaDivisions(area);
    }
  }
  const CSubUnitDefinition* infantry = CForceWishes::Type("infantry_brigade");
  const CSubUnitDefinition* transport = CForceWishes::Type("transport_ship");
  // The larger of two needs: the planned invasions or the armies already waiting for transport.
  // Infantry of weight 10 and an invasion of 5 make 10 * 5 * 4 = 200.
  const float weight = std::max(
      (infantry != nullptr ? Value(infantry->GetTransportWeight()) : 0.0f) * static_cast<float>(invasion) * 4.0f,
      static_cast<float>(m_TransportWeightNeeded));
  // A transport that carries nothing counts as no ships.
  const float capability = transport != nullptr ? Value(transport->GetTransportCapability()) : 0.0f;
  // Rounded up so that the last load has a ship too: 200 over a capability of 30 gives 7.
  int32_t ships = capability > 0.0f ? static_cast<int32_t>(std::ceil(weight / capability)) : 0;
  int32_t areasWithPorts = 0;
  for (const COwnerArea* area : theatre->GetAreas())
    areasWithPorts += area != nullptr && !area->GetPorts().IsEmpty() ? 1 : 0;
  // At least one ship fewer than there are areas with ports, even when no invasion is planned.
  ships = std::max(ships, areasWithPorts - 1);
  wishes.Add(transport, m_TransportsWanted + ships);

  // The naval threat.
  m_EnemyFleetLocations.RemoveAll();
  float threat = 0.0f;
  for (const CID& id : m_Targets.enemyFleets)
  {
    // Targets are kept as ids, not pointers, so a fleet that is gone is simply passed over.
    const auto* fleet = dynamic_cast<const CUnit*>(IdRegistry::Find(id));
    if (fleet == nullptr)
      continue;
    for (const std::unique_ptr<CSubUnit>& ship : fleet->GetSubUnits())
    {
      const CSubUnitDefinition& type = ship->GetDefinition();
      // Compared with the cruiser type chosen for this country, so an enemy cruiser of another
      // type falls to the branches below.
      if (&type == cruiserType)
      {
        wishes.Add(cruiserType, 1);
        threat += 0.07f;
      }
      else if (type.GetCarrierSize() > CFixedPoint())
      {
        // A higher index counts as a more advanced model: one step behind is still close, two are
        // not.
        const int32_t theirs = BestCarrierModel(ship->GetOwnerTag().GetCountry(), *ship);
        const int32_t ours = BestCarrierModel(country, *ship);
        // Without a carrier model on either side the ship counts as far ahead.
        const bool close = theirs >= 0 && ours >= 0 && theirs - ours < 2;
        // Falls back step by step: a supercarrier against a supercarrier of close model, a carrier
        // with more than ten ports, then a heavy ship or submarine that can be built, and last the
        // capital type. Carriers met here add nothing to the threat.
        if (Is(type, "supercarrier") && wishes.IsAvailable("supercarrier") && close)
          wishes.Add("supercarrier", 1);
        else if (wishes.IsAvailable("carrier") && country->GetNumOfPorts() > 10)
          wishes.Add("carrier", 1);
        else if (const CSubUnitDefinition* answer = wishes.FirstAvailable(
                     {"nuclear_battlecruiser", "nuclear_guided_submarine", "guided_submarine", "nuclear_submarine"}))
          wishes.Add(answer, 1);
        else
          wishes.Add(capitalType, 1);
      }
      else if (type.IsCapital())
      {
        wishes.Add(capitalType, 1);
        threat += 0.15f;
      }
      else
      {
        // A transport needs no destroyer against it, though it still adds to the threat below.
        if (!Is(type, "transport_ship") && wishes.IsAvailable(&type))
          wishes.Add("missile_destroyer", 1);
        if (&type != submarineType)
          threat += 0.02f;
      }
    }
    if (fleet->GetLocation() != nullptr)
      m_EnemyFleetLocations.Append(fleet->GetLocation());
  }
  // Ships of units already assigned come off the wishes, so a count may fall below zero here; the
  // steps that raise or set a count afterwards lift it again.
  for (const CID& id : m_AssignedUnitIds)
    if (const auto* assigned = dynamic_cast<const CUnit*>(IdRegistry::Find(id)))
      for (const std::unique_ptr<CSubUnit>& ship : assigned->GetSubUnits())
        wishes.Add(&ship->GetDefinition(), -1);
  // Set, not added, so it stands for the threat alone: 10 capital ships and 20 cruisers make 1.5 +
  // 1.4 = 2.9, which asks for 3.
  if (wishes.IsAvailable("bomber_maritime"))
    wishes.Set("bomber_maritime", Nearest(threat));

  // Convoy escorts.
  if (homeTheatre)
  {
    int32_t transports = 0;
    for (const std::unique_ptr<CConvoy>& convoy : country->GetConvoyList())
      transports += convoy->GetDesiredTransports();
    // Convoys set floors rather than add: 400 transports ask for at least 20 destroyers, 8
    // cruisers, 4 capital ships and, where a carrier can be built, 2 carriers.
    wishes.Raise(CForceWishes::Type("destroyer"), transports / 20);
    wishes.Raise(cruiserType, transports / 50);
    wishes.Raise(capitalType, transports / 100);
    if (const CSubUnitDefinition* carrier = wishes.FirstAvailable({"supercarrier", "carrier", "helicopter_carrier"}))
      wishes.Raise(carrier, transports / 200);
  }

  // Air cover.
  if (wishes.IsAvailable("multi_role"))
    wishes.Add("multi_role", Nearest(0.5f * static_cast<float>(tactical) + 0.5f * threat));
  if (wishes.IsAvailable("fighter"))
    wishes.Add("fighter", (target + subs) / 40);
  // One for every ten fighters and multi_role planes, once there are more than ten: 25 give 2.
  if (const int32_t fighters = wishes.Get("fighter") + wishes.Get("multi_role");
      wishes.IsAvailable("awacs_air_plane") && fighters > 10)
    wishes.Set("awacs_air_plane", fighters / 10);

  // Carriers for a country of many ports.
  if (country->GetNumOfPorts() > 10)
  {
    std::vector<int32_t> tree;
    unit->CountSubUnitsByTypeInTree(tree, false);
    // Carriers wished for so far and those already in the unit's tree count together, so only the
    // gap is added.
    int32_t have = wishes.Get("carrier") + wishes.Get("supercarrier");
    for (const char* key : {"carrier", "supercarrier"})
      if (const CSubUnitDefinition* type = CForceWishes::Type(key);
          type != nullptr && static_cast<size_t>(type->GetIndex()) < tree.size())
        have += tree[static_cast<size_t>(type->GetIndex())];
    const COwnerArea* capitalArea = AreaOf(capital);
    int32_t others = 0;
    for (const COwnerArea* area : country->GetOwnerAreas())
      others += area != capitalArea ? 1 : 0;
    // Whole divisions throughout: 25 other areas and 9 naval bases give (2 + 1) * 2 = 6, and fewer
    // than four bases give none.
    const int32_t want = (others / 10 + 1) * (theatre->GetNavalBases().GetSize() / 4);
    if (want > have)
      if (const CSubUnitDefinition* carrier = wishes.FirstAvailable({"supercarrier", "carrier"}))
        wishes.Add(carrier, want - have);
  }

  // Helicopter carriers, escorts.
  if (const int32_t marines = wishes.Get("marine_brigade"); marines >= 16 && wishes.IsAvailable("helicopter_carrier"))
    wishes.Add("helicopter_carrier", marines / 4);
  // One escort for every three transports and one for each capital ship: 12 and 5 give 9.
  const int32_t escorts = wishes.Get(transport) / 3 + wishes.Get(capitalType);
  if (wishes.Get("missile_frigate") + wishes.Get("missile_destroyer") + wishes.Get("destroyer") < escorts)
  {
    if (wishes.IsAvailable("missile_destroyer") && wishes.IsAvailable("missile_frigate"))
    {
      // A shortfall replaces the two counts instead of topping them up, a third to destroyers and
      // two thirds to frigates: 9 escorts become 3 and 6.
      wishes.Set("missile_destroyer", escorts / 3);
      wishes.Set("missile_frigate", 2 * escorts / 3);
    }
    else if (const CSubUnitDefinition* escort = wishes.FirstAvailable({"missile_destroyer", "missile_frigate"}))
      wishes.Set(escort, escorts);
    else
      wishes.Set("destroyer", escorts);
  }

  // Equal counts end the run here, so the plan's powers are not posted either and keep their last
  // values.
  if (plan.GetForces() == wishes.GetCounts())
    return;
  Post(std::make_unique<CSetPlanForcesCommand>(unit, wishes.GetCounts()));
  // The KEEP values leave the plan's stances as they are; this command is here for the two powers,
  // handed over as raw fixed-point numbers.
  Post(std::make_unique<CSetPlanAttributesCommand>(
      unit, true, CSetPlanAttributesCommand::KEEP_STANCE, CSetPlanAttributesCommand::KEEP_AIR_OR_NAVAL_STANCE,
      CSetPlanAttributesCommand::KEEP_AIR_OR_NAVAL_STANCE, CFixedPoint::FromRaw(static_cast<int32_t>(ourPower)),
      CFixedPoint::FromRaw(theirPower)));
}
