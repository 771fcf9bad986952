// The country AI's care of its finished units: those in the deployment queue whose equipment lags furthest
// behind the country's current models are scrapped by command, and the others placed on the map by command,
// single sub-units into the units that fit them best, whole units at the best-fortified place of the capital's
// area.
#include "ai/ai.h"

#include "commands/deploymentcommands.h"
#include "commands/structurecommands.h"
#include "map/areas.h"
#include "map/theatre.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "unit/subunitdatabase.h"
#include "unit/unitbase.h"
#include "core/fixedpoint.h"
#include "core/log.h"
#include "country/country.h"
#include "country/countryvalues.h"
#include "country/modelnames.h"
#include "log/logcategories.h"
#include "unit/deployment.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// A finished unit of the queue proper (not the pool); null for any other entry.
const CUnit* QueuedUnit(const CDeployment& entry)
{
  // The type test comes first because the cast below is a static one, which is valid only for an
  // entry that really is a unit deployment.
  if (!entry.IsUnitDeployment() || entry.IsInPool())
    return nullptr;
  const CUnit* unit = static_cast<const CUnitDeployment&>(entry).GetUnit();
  // A unit without sub-units counts as none, so callers may take the first sub-unit and divide by
  // their number without a test of their own.
  return unit != nullptr && !unit->GetSubUnits().empty() ? unit : nullptr;
}

// The model nearest to the sub-unit among the country's models of its type; null for none.
const CHistoricalModel* NearestModel(const CCountry& country, const CSubUnit& subUnit, const CHistoricalModelList*& list)
{
  // The list is handed back even when no model is found, so that the caller can read the current
  // model from it; it is null when the country has none for the type.
  list = country.GetUnitTypeModels(subUnit.GetDefinition().GetIndex());
  return list != nullptr ? list->FindBestModel(subUnit.GetTechnologyLevels()) : nullptr;
}

// How many models the unit's sub-units lag behind the current ones, on average (whole models).
int32_t AverageLag(const CCountry& country, const CUnit& unit)
{
  // The unit must have at least one sub-unit, since their number is the divisor below. A sub-unit
  // without a nearest or current model adds nothing to the sum but still counts in that divisor.
  int32_t sum = 0;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
  {
    const CHistoricalModelList* list = nullptr;
    const CHistoricalModel* nearest = NearestModel(country, *subUnit, list);
    const CHistoricalModel* current = list != nullptr ? list->GetCurrentModel() : nullptr;
    if (nearest != nullptr && current != nullptr)
      sum += current->GetIndex() - nearest->GetIndex();
  }
  // Integer division drops the fraction: lags of 3, 0 and 2 give 5 / 3 = 1, and lags of 1 and 0
  // give 0, which the scrapping never picks.
  return sum / static_cast<int32_t>(unit.GetSubUnits().size());
}
} // namespace

// Takes a share of the queued units that grows with the defcon level, then picks one unit a round,
// the one with the greatest average lag. It only posts commands, so the queue it walks stays the
// same throughout the run.
void CTorAI::AutoScrapUnits()
{
  Step("CTorAI::AutoScrapUnits");
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  const int32_t defcon = DefconLevelFromValue(country->GetDefcon());
  // Level 4 scraps nothing, and level 0 has the same result through a share of zero; levels 1 to 3
  // do the work.
  if (defcon == 4)
    return;
  const std::vector<std::unique_ptr<CDeployment>>& queue = country->GetDeployments();
  int32_t count = 0;
  for (const std::unique_ptr<CDeployment>& entry : queue)
    count += QueuedUnit(*entry) != nullptr ? 1 : 0;
  // Raw values are thousandths, so level 3 gives 0.030: of 100 queued units, 3 may be scrapped.
  // Units led by a carrier are in this count although the search below passes them by.
  const CFixedPoint share = CFixedPoint::FromRaw(defcon * 10);
  const int32_t scrapped = (share * CFixedPoint(count)).GetRounded();
  // A picked entry stays in the queue until its command runs; without this mark every round would
  // pick the same one.
  std::vector<bool> chosen(queue.size(), false);
  for (int32_t round = 0; round < scrapped; ++round)
  {
    // Starting at 0 with a strict comparison leaves units with no lag alone, and among equal lags
    // the earliest in the queue is taken.
    int32_t best = 0;
    size_t pick = queue.size();
    for (size_t at = 0; at < queue.size(); ++at)
    {
      const CUnit* unit = QueuedUnit(*queue[at]);
      if (unit == nullptr || chosen[at] || unit->GetSubUnits().front()->GetDefinition().GetCarrierSize() > CFixedPoint())
        continue;
      if (const int32_t lag = AverageLag(*country, *unit); lag > best)
      {
        best = lag;
        pick = at;
      }
    }
    // No unit is left that lags by a whole model, so fewer may go than the share allows.
    if (pick == queue.size())
      continue;
    chosen[pick] = true;
    Post(std::make_unique<CRemoveDeploymentCommand>(m_Tag.GetIndex(), queue[pick]->GetId()));
    const CSubUnit& first = *QueuedUnit(*queue[pick])->GetSubUnits().front();
    const CHistoricalModelList* list = nullptr;
    const CHistoricalModel* nearest = NearestModel(*country, first, list);
    // Only the log line uses this index, with 0 standing in when no model matches.
    const int32_t model = nearest != nullptr ? nearest->GetIndex() : 0;
    KLOG(LOG_AI) << "AutoScrapUnits " << m_Tag.GetTag() << " " << model << " " << first.GetDefinition().GetName()
                 << " " << GetModelName(*country, first.GetDefinition(), model) << std::endl;
  }
}

namespace
{
const CFixedPoint WIDE = CFixedPoint::One();

// A width of exactly one counts as wide; a width of zero counts as narrow.
bool IsNarrow(const CSubUnitDefinition& type) { return type.GetCombatWidth() < WIDE; }

// The sub-units sent to a unit in this run, by its id: those narrower than one combat width, and the others.
struct SSent
{
  // PlaceDeployments adds these to the sub-units a unit already holds, because posted commands
  // have not yet changed the unit itself.
  int32_t small = 0;
  int32_t large = 0;
};

// What an army's make-up takes of a single sub-unit type, as a weight on its count (0 for not at all).
float CompositionFactor(int32_t composition, int32_t deploymentClass)
{
  // The factor multiplies the sub-unit count in a score where the lowest wins, so at equal counts
  // an army with factor 0.5 ranks ahead of one with 3.0. Class 0 fits only make-ups 1, 2 and 9.
  switch (composition)
  {
  case 0: return 0.0f;
  case 1:
  case 2:
  case 9: return 1.0f;
  case 3: return deploymentClass == 4 ? 3.0f : deploymentClass == 3 ? 0.5f : 0.0f;
  case 4: return deploymentClass == 3 ? 3.0f : deploymentClass == 4 ? 0.5f : 0.0f;
  default: return composition == deploymentClass ? 1.0f : 0.0f;
  }
}

// How many of the type the unit's plan still wants beyond its own sub-units; nothing without a plan of every type.
int32_t MissingOf(const CUnit& unit, const CSubUnitDefinition& type)
{
  const std::vector<int32_t>& wanted = unit.GetPlan().GetForces();
  const auto index = static_cast<size_t>(type.GetIndex());
  if (index >= wanted.size())
    return 0;
  std::vector<int32_t> held;
  unit.CountSubUnitsByType(held);
  // Negative when the unit holds more than planned: 3 wanted and 5 held give -2. Sub-units sent
  // earlier in the same run are not counted as held.
  return wanted[index] - (index < held.size() ? held[index] : 0);
}

// A carrier of the fleet with no air group on board; null for none.
const CSubUnit* EmptyCarrier(const CUnit& fleet)
{
  for (const std::unique_ptr<CSubUnit>& ship : fleet.GetSubUnits())
    if (const auto* carrier = dynamic_cast<const CShip*>(ship.get());
        carrier != nullptr && ship->GetDefinition().GetCarrierSize() > CFixedPoint() &&
        carrier->GetCarrierBase().GetUnits().IsEmpty())
      return ship.get();
  return nullptr;
}

// An air unit can take another carrier air group: its own are such groups, and its carrier has room.
bool CarrierHasRoom(const CUnit& unit)
{
  // Only the first sub-unit is looked at, and an air unit with none passes.
  if (!unit.GetSubUnits().empty() && !unit.GetSubUnits().front()->GetDefinition().IsCag())
    return false;
  // The carrier test must come before the static cast to a carrier base.
  const CUnitBase* base = unit.GetBase();
  if (base == nullptr || !base->IsCarrier())
    return false;
  const CSubUnit& ship = static_cast<const CUnitBaseCarrier*>(base)->GetShip();
  // The size is in thousandths, hence the factor: a size of 2.000 has room while one unit is based
  // there (2000 > 1000) but not with two (2000 > 2000 fails).
  return ship.GetDefinition().GetCarrierSize().GetRaw() > 1000LL * base->GetUnits().GetSize();
}
} // namespace

// The first matching test decides, so their order matters: a narrow type of softness 0.4 is class
// 3, not 1, and a named brigade keeps its own class whatever its softness or speed.
int32_t GetDeploymentClass(const CSubUnitDefinition& type)
{
  if (type.GetRadioStrength() > CFixedPoint::One())
    return 0;
  if (const CSubUnitDataBase* database = GetSubUnitDataBase())
  {
    const std::pair<ENamedSubUnit, int32_t> special[] = {{NAMED_POLICE_BRIGADE, 5},
                                                         {NAMED_MILITIA_BRIGADE, 5},
                                                         {NAMED_BERGSJAEGER_BRIGADE, 6},
                                                         {NAMED_MARINE_BRIGADE, 7}};
    // Types are compared by address, so the argument has to be the database's own definition and
    // not a copy.
    for (const auto& [name, deploymentClass] : special)
      if (database->GetNamedSubUnit(name) == &type)
        return deploymentClass;
  }
  if (type.GetSoftness() < CFixedPoint::FromRaw(500))
    return 3;
  if (IsNarrow(type))
    return 1;
  return type.GetMaximumSpeed() >= CFixedPoint(6) ? 4 : 2;
}

// Walks the entries in order and posts at most one deployment for each, by one of three routes: a
// single sub-unit joins an existing unit, a larger carrier air group goes to a fleet with an empty
// carrier, and any other unit goes to a province of the capital's area. Returns how many were
// posted. The budget matters only when pool is false.
int32_t CTorAI::PlaceDeployments(bool pool, CFixedPoint budget)
{
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return 0;
  std::map<std::pair<uint32_t, uint32_t>, SSent> sent;
  bool airGroupPlaced = false;
  int32_t deployed = 0;
  CFixedPoint used;
  for (const std::unique_ptr<CDeployment>& entry : country->GetDeployments())
  {
    if (entry->GetTypeToken() != KEYWORD_UNIT_DEPLOYMENT || entry->IsInPool() != pool)
      continue;
    const CUnit* unit = static_cast<const CUnitDeployment&>(*entry).GetUnit();
    if (unit == nullptr || unit->GetSubUnits().empty())
      continue;
    // The first sub-unit's type stands for the whole entry when the route is chosen.
    const CSubUnitDefinition& type = unit->GetSubUnits().front()->GetDefinition();
    bool placed = false;
    if (unit->GetSubUnits().size() == 1)
    {
      // CarrierHasRoom sees the base as it is before any posted command runs, so a second single
      // air group could be sent to room already taken.
      if (airGroupPlaced && type.IsCag())
        continue;
      const int32_t deploymentClass = GetDeploymentClass(type);
      const CUnit* winner = nullptr;
      // The lowest score wins, so the search starts from a very high one.
      float best = 100000.0f;
      for (const CUnit* target : country->GetUnits())
      {
        // The location is needed below, both for the deployment check and for the command.
        if (target == nullptr || target->GetExpeditionaryOwner().IsValid() || target->GetLocation() == nullptr)
          continue;
        float factor = 1.0f;
        if (type.IsAir())
        {
          if (!target->IsAir() || (type.IsCag() && !CarrierHasRoom(*target)))
            continue;
        }
        else if (type.IsNaval())
        {
          if (!target->IsNavy())
            continue;
          if (target->GetTransportCapacity() > 0 && type.GetTransportCapability() < CFixedPoint::One())
            continue;
          // A submarine joins only a fleet made up wholly of submarines; a fleet with no ships
          // also passes this test.
          if (type.IsSub() && !std::all_of(target->GetSubUnits().begin(), target->GetSubUnits().end(),
                                           [](const std::unique_ptr<CSubUnit>& ship)
                                           { return ship->GetDefinition().IsSub(); }))
            continue;
        }
        else
        {
          if (!target->IsArmy())
            continue;
          factor = CompositionFactor(target->GetCompositionType(), deploymentClass);
          if (factor == 0.0f)
            continue;
        }
        // A unit not yet sent anything gets a fresh entry of zeros here.
        const SSent& already = sent[{target->GetId().GetType(), target->GetId().GetNumber()}];
        int32_t small = already.small;
        int32_t large = already.large;
        for (const std::unique_ptr<CSubUnit>& held : target->GetSubUnits())
          ++(IsNarrow(held->GetDefinition()) ? small : large);
        const int32_t total = small + large;
        // An army ends with at most four sub-units, one of them narrow. With 2 wide and 1 narrow
        // it still takes a wide one; with 3 wide it takes only a type of zero width.
        if (target->IsArmy() &&
            (total > 3 || (small > 0 && IsNarrow(type)) || (large > 2 && type.GetCombatWidth() > CFixedPoint())))
          continue;
        // Other air units stop at three sub-units; carrier air groups are limited by their
        // carrier's room instead.
        if (target->IsAir() && !type.IsCag() && total > 2)
          continue;
        // Each sub-unit present weighs ten times one missing from the plan: at factor 1, a unit of
        // 2 that lacks 3 scores 20 - 3 = 17 and loses to a unit of 1 that lacks none, at 10.
        const float score = static_cast<float>(total) * 10.0f * factor - static_cast<float>(MissingOf(*target, type));
        if (score < best && entry->CanDeployIn(target->GetLocation()))
        {
          best = score;
          winner = target;
        }
      }
      if (winner != nullptr)
      {
        Post(std::make_unique<CDeployUnitCommand>(m_Tag, entry->GetId(), winner->GetId(),
                                                  winner->GetLocation()->GetId()));
        airGroupPlaced = airGroupPlaced || type.IsCag();
        // Recorded at once, so that the next entry's limits and scores take this sub-unit into
        // account.
        SSent& counts = sent[{winner->GetId().GetType(), winner->GetId().GetNumber()}];
        ++(IsNarrow(type) ? counts.small : counts.large);
        placed = true;
      }
    }
    else if (type.IsCag())
    {
      for (const CUnit* fleet : country->GetUnits())
      {
        if (fleet == nullptr || !fleet->IsNavy() || fleet->GetLocation() == nullptr)
          continue;
        if (EmptyCarrier(*fleet) != nullptr)
        {
          // The group is sent to the fleet's location with a default id in place of a receiving
          // unit.
          Post(std::make_unique<CDeployUnitCommand>(m_Tag, entry->GetId(), CID(), fleet->GetLocation()->GetId()));
          airGroupPlaced = true;
          placed = true;
          break;
        }
        if (airGroupPlaced)
          break;
      }
    }
    else
    {
      const CProvince* capital = country->GetActingCapitalLocation();
      const COwnerArea* area = capital != nullptr ? capital->GetOwnerArea() : nullptr;
      if (area != nullptr && area->IsValid())
      {
        const CProvince* winner = nullptr;
        // Below zero, so that a province with no forts and no capital can still be chosen.
        float best = -1.0f;
        for (const CProvince* province : area->GetProvinces())
        {
          // Fort levels 2 and 1 give 6, while the capital's bonus of 10 equals five levels. Equal
          // values keep the province listed first.
          float value = 2.0f * static_cast<float>(province->GetFortLevel() + province->GetCoastalFortLevel());
          if (province->GetId() == country->GetCapitalId())
            value += 10.0f;
          if (value > best && entry->CanDeployIn(province))
          {
            best = value;
            winner = province;
          }
        }
        if (winner != nullptr && entry->CanDeployIn(winner))
        {
          Post(std::make_unique<CDeployUnitCommand>(m_Tag, entry->GetId(), CID(), winner->GetId()));
          placed = true;
          const CCurrentGameState* state = CCurrentGameState::GetExisting();
          // Only the country of the local player has the new unit attached to the theatre's
          // headquarters; the attach is posted after the deployment.
          if (state != nullptr && state->GetLocalCountry().GetIndex() == m_Tag.GetIndex())
            if (const CTheatre* theatre = FindTheatre(static_cast<int32_t>(winner->GetTheatreId().GetNumber())))
              if (const CUnit* headquarters = theatre->GetUnit())
                Post(std::make_unique<CAttachUnitCommand>(unit, headquarters));
        }
      }
    }
    if (placed)
    {
      ++deployed;
      if (!pool)
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
          used = used + subUnit->GetDefinition().GetMaxManpowerStrength();
    }
    // Tested after the placement, so the last unit may overshoot: with a budget of 10, a first
    // unit of 12 is still placed and then the run ends.
    if (!pool && used > budget)
      break;
  }
  return deployed;
}

void CTorAI::AutoDeployUnits()
{
  Step("CTorAI::AutoDeployUnits");
  // Handles the entries in the pool; the zero budget is never read for them.
  const int32_t deployed = PlaceDeployments(true, CFixedPoint());
  KLOG(LOG_KERNEL_DEBUG) << "AutoDeployUnits " << m_Tag.GetTag() << "  units: " << deployed << std::endl;
}

// Handles the queue entries outside the pool, spending up to a share of the free manpower that
// rises with the defcon level.
void CTorAI::AutoDeployStrategicPool()
{
  Step("CTorAI::AutoDeployStrategicPool");
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  static constexpr int32_t PERCENT_BY_DEFCON[] = {5, 8, 12, 25, 80};
  const int32_t defcon = DefconLevelFromValue(country->GetDefcon());
  // A level outside the table gives 0 percent instead of reading past its end.
  const int32_t percent = defcon >= 0 && defcon < 5 ? PERCENT_BY_DEFCON[defcon] : 0;
  const CFixedPoint available = country->GetManpower() - country->GetReinfManpowerNeeded();
  // Percent times ten is the share in thousandths: 25 gives 0.250, so 40 available make a budget
  // of 10.
  const CFixedPoint budget = CFixedPoint::FromRaw(percent * 10) * available;
  const int32_t deployed = PlaceDeployments(false, budget);
  KLOG(LOG_KERNEL_DEBUG) << "AutoDeployStrategicPool " << m_Tag.GetTag() << " " << percent << " units: " << deployed
               << std::endl;
  const int64_t raw = available.GetRaw();
  // The remainder is padded to three digits and printed without its sign, so 2005 reads 2.005 and
  // -2500 reads -2.500.
  KLOG(LOG_KERNEL_DEBUG) << "AutoDeployStrategicPool avail MP " << raw / 1000 << "." << std::setw(3) << std::setfill('0')
               << std::llabs(raw % 1000) << std::endl;
}
