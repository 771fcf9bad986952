#include "province/nuclearimpact.h"

#include "config/defines.h"
#include "core/log.h"
#include "core/numberformat.h"
#include "core/prefetch.h"
#include "core/random.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "map/terrain.h"
#include "province/province.h"
#include "province/unitbaseprovince.h"
#include "script/keywords.h"
#include "state/logswitches.h"
#include "unit/nucleardamage.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
const char* const SOURCE = "province.cpp";
const CFixedPoint TENTH = CFixedPoint::FromRaw(100);
const CFixedPoint DAMAGE_BASE = CFixedPoint::FromRaw(670);
const CFixedPoint NO_CAP = CFixedPoint::FromRaw(9999000);

// The strike's draws: the synchronised generator for a real strike, else the draws a copy of it at its position
// would give, so that an assessment, which the server's AI alone makes, sees a real strike's numbers and moves
// nothing shared.
class CStrikeRandom
{
public:
  explicit CStrikeRandom(bool assessOnly) : m_Local(assessOnly) {}

  CFixedPoint Next()
  {
    if (!m_Local)
      return NextRandomFrom(SRandomLocation{SOURCE, __LINE__});
    return DrawFromPosition(m_Drawn++);
  }

private:
  // The draw of that number from the generator's position. Restoring walks the generator over every draw of
  // the game, and a copy of its state is large: the draws from the position are kept and shared by every
  // assessment made before the game draws again, each reading them from the first.
  static CFixedPoint DrawFromPosition(size_t number)
  {
    static int32_t s_Seed = 0;
    static int32_t s_Count = -1;
    static CSimpleRandom s_AtPosition;
    static std::vector<CFixedPoint> s_Draws;
    const int32_t seed = GetRandomSeed();
    const int32_t count = GetRandomCount();
    if (seed != s_Seed || count != s_Count)
    {
      s_AtPosition.Restore(seed, static_cast<uint32_t>(std::max(count, 0)));
      s_Draws.clear();
      s_Seed = seed;
      s_Count = count;
    }
    while (s_Draws.size() <= number)
      s_Draws.push_back(s_AtPosition.GetFixedPoint());
    return s_Draws[number];
  }

  bool m_Local;
  size_t m_Drawn = 0;
};

bool IsDebugOn() { return IsLogCategoryEnabled(LOG_VAK_DEBUG); }

// (0.670 + r / 3): the share of a capacity a draw puts on it.
CFixedPoint DamageShare(CFixedPoint draw) { return DAMAGE_BASE + draw / 3; }

// One whole unit per 1.000 of the measure's fall.
int32_t Lost(CFixedPoint before, CFixedPoint after) { return (before - after).GetRaw() / 1000; }

// The dissent the strike raises at the controller's home: twice for its cored acting capital, by the province's
// share of its people.
CFixedPoint DissentHit(const CProvince& province, const CCountry& controller)
{
  CFixedPoint hit = GetDefine(DEFINE_COUNTRY_NUKE_DISSENT_IMPACT);
  if (province.HasCore(controller.GetCountryTag()) && controller.GetActingCapitalLocation() == &province)
    hit = hit * CFixedPoint(2);
  const int64_t p = province.GetPopulation().GetTotalPopulation();
  const int64_t q = controller.GetTotalPopulation();
  if (p > 0 && q > 0)
    hit = hit * CFixedPoint::FromRaw(static_cast<int32_t>(std::min<int64_t>(p * 1000 / q, 1000)));
  return hit;
}

void StrikeBuildings(CProvince& province, SNuclearImpact& report, CFixedPoint strength, bool assessOnly)
{
  const CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
  int32_t counted = 0;
  for (int32_t index = 0; buildings != nullptr && index < buildings->GetBuildingCount(); ++index)
  {
    CProvinceBuilding* record = province.GetBuilding(buildings->GetBuildingFromIndex(index));
    if (record == nullptr || record->GetCurrent() <= CFixedPoint())
      continue;
    ++counted;
    // An assessment judges the level the strike would leave, as the strike itself does.
    const CFixedPoint left = std::max(record->GetCurrent() - strength / 20, CFixedPoint());
    if (!assessOnly)
      record->SetLevels(record->GetMax(), left);
    if (strength / 100 > left)
      ++report.buildingsDestroyed;
    else if (strength > CFixedPoint())
      ++report.buildingsDamaged;
  }
  report.generalDamage += counted > 0 ? CFixedPoint(report.buildingsDestroyed / counted) : CFixedPoint::One();
  // A naval base left below a whole level holds no fleet, as a loaded game would have it: the fleets based here
  // are left without, to find the nearest base as a fleet read without one does.
  if (!assessOnly && province.GetNavalBaseLevel() < CFixedPoint::One())
  {
    const CList<CUnit*> based = province.GetNavalBase().GetUnits();
    for (CUnit* unit : based)
      if (unit != nullptr && unit->IsNavy())
        unit->SetBase(nullptr);
  }
}

void StrikeArmy(CUnit& unit, SNuclearImpact& report, CFixedPoint strength, bool assessOnly,
                CStrikeRandom& random, int32_t& unitCount)
{
  const CFixedPoint manpower = unit.GetTotalMaxManpowerStrength() * (DamageShare(random.Next()) * (strength / 10));
  // Assessment leaves the army as it is: the manpower blow too.
  if (!assessOnly)
    DistributeManpowerDamage(unit, manpower, NO_CAP);
  const CFixedPoint equipment = unit.GetTotalMaxEquipmentStrength() * (DamageShare(random.Next()) * (strength / 10));
  if (!assessOnly)
    DistributeEquipmentDamage(unit, equipment);
  if (IsDebugOn())
    KLOG_AT(SOURCE, __LINE__, LOG_VAK_DEBUG) << "nuke impact on army " << FormatFixedPoint(equipment, 2) << "/"
                                             << FormatFixedPoint(unit.GetManpowerStrength(), 2) << std::endl;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
  {
    ++unitCount;
    if (equipment >= subUnit->GetManpowerStrength() - TENTH)
      ++report.divisionsDestroyed;
    else if (equipment > CFixedPoint())
      ++report.divisionsDamaged;
  }
}

void StrikeOtherUnit(CUnit& unit, SNuclearImpact& report, CFixedPoint strength, bool assessOnly,
                     CStrikeRandom& random, int32_t& unitCount)
{
  const CFixedPoint equipmentCapacity = unit.GetTotalMaxEquipmentStrength();
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
  {
    ++unitCount;
    const CFixedPoint manpower = subUnit->GetMaxManpowerStrength() * (DamageShare(random.Next()) * (strength / 10));
    if (!assessOnly)
    {
      subUnit->AddManpowerDamage(manpower);
      subUnit->AddOrganisationDamage(NO_CAP);
    }
    const CFixedPoint equipment = DamageShare(random.Next()) * equipmentCapacity;
    if (!assessOnly)
      subUnit->AddEquipmentDamage(equipment);
    const bool destroyed = equipment > subUnit->GetManpowerStrength() - TENTH;
    if (destroyed || equipment > CFixedPoint())
    {
      if (subUnit->IsShip())
        ++(destroyed ? report.shipsDestroyed : report.shipsDamaged);
      else if (subUnit->IsWing())
        ++(destroyed ? report.wingsDestroyed : report.wingsDamaged);
    }
    if (IsDebugOn())
      KLOG_AT(SOURCE, __LINE__, LOG_VAK_DEBUG)
          << "nuke impact on " << subUnit->GetName() << ": " << FormatFixedPoint(equipment, 2) << "/"
          << FormatFixedPoint(subUnit->GetManpowerStrength(), 2) << "/"
          << FormatFixedPoint(subUnit->GetEquipmentStrength(), 2) << std::endl;
  }
}

void StrikeUnits(CProvince& province, SNuclearImpact& report, CFixedPoint strength, bool assessOnly)
{
  CStrikeRandom random(assessOnly);
  int32_t unitCount = 0;
  for (CUnit* unit : province.GetUnits())
  {
    if (unit == nullptr || (unit->IsAir() && !unit->IsAtBase()))
      continue;
    // An assessment changes no unit, so it measures no losses.
    const CFixedPoint manpowerBefore = assessOnly ? CFixedPoint() : GetManpowerMeasure(*unit);
    const CFixedPoint equipmentBefore = assessOnly ? CFixedPoint() : GetEquipmentMeasure(*unit);
    if (unit->IsArmy())
      StrikeArmy(*unit, report, strength, assessOnly, random, unitCount);
    else
      StrikeOtherUnit(*unit, report, strength, assessOnly, random, unitCount);
    if (assessOnly)
      continue;
    // The damage is pending until it is applied: the losses are measured once it is.
    ApplyPendingLosses(*unit);
    report.manpowerLost += Lost(manpowerBefore, GetManpowerMeasure(*unit));
    report.equipmentLost += Lost(equipmentBefore, GetEquipmentMeasure(*unit));
  }
  const int32_t destroyed = report.divisionsDestroyed + report.wingsDestroyed + report.shipsDestroyed;
  report.generalDamage += unitCount > 0 ? CFixedPoint(destroyed / unitCount) : CFixedPoint::One();
  if (!assessOnly)
    for (CUnit* unit : province.GetUnits())
      if (unit != nullptr)
        unit->RemoveDestroyedSubUnits(false);
}

void StrikeEconomy(CProvince& province, SNuclearImpact& report, CFixedPoint strength, bool assessOnly)
{
  const CProvinceEconomy& economy = province.GetProvinceEconomy();
  int32_t counted = 0;
  for (CEconomyBuilding* building :
       {economy.GetEconomyBuilding(), static_cast<CEconomyBuilding*>(economy.GetSpecialBuilding())})
  {
    const bool special = building != economy.GetEconomyBuilding();
    if (building == nullptr || building->GetCurrent() <= CFixedPoint())
      continue;
    ++counted;
    // Below a yield of 1 the share 1 - 1/Y would turn negative and raise the building: it takes none.
    const CFixedPoint share = strength < CFixedPoint::One() ? CFixedPoint() : CFixedPoint::One() - CFixedPoint::One() / strength;
    const CFixedPoint loss = share * building->GetMaxLevel();
    const int32_t whole = loss.GetTruncated();
    if (!assessOnly)
      building->SetCurrent(std::max(building->GetCurrent() - loss, CFixedPoint()));
    if (IsDebugOn())
      KLOG_AT(SOURCE, __LINE__, LOG_VAK_DEBUG) << "nuke impact on " << building->GetTemplate()->GetName() << ": "
                                               << whole << "/" << building->GetMaxLevel().ToScriptText() << std::endl;
    if (CFixedPoint(whole) >= building->GetCurrent())
      ++(special ? report.specialBuildingsDestroyed : report.factoriesDestroyed);
    else
      ++(special ? report.specialBuildingsDamaged : report.factoriesDamaged);
  }
  const int32_t destroyed = report.factoriesDestroyed + report.specialBuildingsDestroyed;
  report.generalDamage += counted > 0 ? CFixedPoint(destroyed / counted) : CFixedPoint::One();
}

void StrikePopulation(CProvince& province, SNuclearImpact& report, CFixedPoint strength, bool assessOnly)
{
  CPopulationPyramid& pyramid = province.GetPopulation();
  const int32_t before = pyramid.GetTotalPopulation();
  if (before <= 0)
  {
    report.generalDamage += CFixedPoint::One();
    return;
  }
  // In single precision, as the figures have always been made.
  const float scale = static_cast<float>(GetDefine(DEFINE_COUNTRY_NUKE_IMPACT_SCALE).GetRaw()) / 1000.0f;
  // Truncated at each step in floats, so that a strike far beyond the population still ends at it.
  float dead = std::trunc(scale * static_cast<float>(before) * (static_cast<float>(strength.GetRaw()) / 1000.0f));
  const CProvinceTemplate* provinceTemplate = province.GetTemplate();
  const CTerrain* terrain = provinceTemplate != nullptr ? provinceTemplate->GetTerrain() : nullptr;
  const CString key = terrain != nullptr ? terrain->GetKey() : CString();
  if (key == CString("urban"))
    dead = std::trunc(dead * 1.3f);
  if (key == CString("mountain"))
    dead = std::trunc(dead * 0.6f);
  const int32_t killed = dead >= static_cast<float>(before) ? before : static_cast<int32_t>(dead);
  if (!assessOnly)
    pyramid.SetPopulation(before - killed);
  report.populationKilled = killed;
  report.provincePopulation = before;
  if (IsDebugOn())
    KLOG_AT(SOURCE, __LINE__, LOG_VAK_DEBUG) << "nuke impact on population " << killed << "/" << before << " "
                                             << strength.GetTruncated() << std::endl;
  const int32_t after = pyramid.GetTotalPopulation();
  report.generalDamage += after > 0 ? CFixedPoint(killed / after) : CFixedPoint::One();
}
} // namespace

SNuclearImpact& SNuclearImpact::Add(const SNuclearImpact& other)
{
  buildingsDestroyed += other.buildingsDestroyed;
  buildingsDamaged += other.buildingsDamaged;
  divisionsDestroyed += other.divisionsDestroyed;
  divisionsDamaged += other.divisionsDamaged;
  wingsDestroyed += other.wingsDestroyed;
  wingsDamaged += other.wingsDamaged;
  shipsDestroyed += other.shipsDestroyed;
  shipsDamaged += other.shipsDamaged;
  factoriesDestroyed += other.factoriesDestroyed;
  factoriesDamaged += other.factoriesDamaged;
  specialBuildingsDestroyed += other.specialBuildingsDestroyed;
  specialBuildingsDamaged += other.specialBuildingsDamaged;
  populationKilled += other.populationKilled;
  equipmentLost += other.equipmentLost;
  manpowerLost += other.manpowerLost;
  return *this;
}

void NuclearImpact(CProvince& province, SNuclearImpact& report, CFixedPoint strength, bool assessOnly)
{
  if (strength < CFixedPoint())
  {
    KLOG(LOG_ERROR) << "A nuclear strike of strength " << strength.ToScriptText() << " on " << province.GetName()
                    << " is refused: the strength is negative." << std::endl;
    return;
  }
  if (CCountry* controller = province.GetController().GetCountry();
      controller != nullptr && province.GetController().GetIndex() != 0)
  {
    // An assessment only tells the hit: the country judged is not hurt by being judged.
    report.dissent = DissentHit(province, *controller);
    if (!assessOnly)
      controller->SetDissent(controller->GetDissent() + report.dissent);
  }
  if (IsDebugOn())
    KLOG_AT(SOURCE, __LINE__, LOG_VAK_DEBUG) << "nuclear attack on " << province.GetName() << " with "
                                             << FormatFixedPoint(strength, 2) << std::endl;
  StrikeBuildings(province, report, strength, assessOnly);
  StrikeUnits(province, report, strength, assessOnly);
  StrikeEconomy(province, report, strength, assessOnly);
  StrikePopulation(province, report, strength, assessOnly);
  // The modifiers follow the struck levels at once: a loaded game works them out from the saved levels.
  if (!assessOnly)
    province.UpdateModifiers();
  report.generalDamage = report.generalDamage / 4;
}

void AskForNuclearTarget(const CProvince& province)
{
  PrefetchForRead(&province);
  PrefetchForRead(province.GetControllerTag());
  PrefetchForRead(&province.GetUnits());
  PrefetchForRead(&province.GetBuildings());
  PrefetchForRead(&province.GetCores());
}

void AskForNuclearTargetParts(const CProvince& province)
{
  PrefetchForRead(province.GetBuildings().data());
  PrefetchForRead(province.GetUnits().GetHead());
  PrefetchForRead(province.GetCores().GetHead());
  PrefetchForRead(&province.GetProvinceEconomy());
  PrefetchForRead(&province.GetPopulation());
  if (const CCountry* controller = province.GetController().GetCountry())
    PrefetchForRead(controller);
}

void AskForNuclearTargetRecords(const CProvince& province)
{
  for (const std::unique_ptr<CProvinceBuilding>& record : province.GetBuildings())
    if (record != nullptr)
      PrefetchForRead(record.get());
  const CList<CUnit*>::Node* node = province.GetUnits().GetHead();
  if (node != nullptr && !node->removed && node->value != nullptr)
  {
    // The unit's kind lies some lines into it, its list of sub-units further on.
    const char* unit = reinterpret_cast<const char*>(node->value);
    for (size_t line = 0; line < 5; ++line)
      PrefetchForRead(unit + 64 * line);
    PrefetchForRead(&node->value->GetSubUnits());
    PrefetchForRead(node->next);
  }
  const CProvinceEconomy& economy = province.GetProvinceEconomy();
  PrefetchForRead(economy.GetEconomyBuilding());
  PrefetchForRead(economy.GetSpecialBuilding());
}

int32_t GetNuclearTargetValue(const CProvince& province)
{
  CFixedPoint value;
  const CProvinceTemplate* provinceTemplate = province.GetTemplate();
  if (provinceTemplate != nullptr && provinceTemplate->IsLand())
  {
    if (const CBuildingDataBase* buildings = CBuildingDataBase::GetInstance())
      for (const char* key : {"air_base", "naval_base", "anti_air"})
      {
        const CBuilding* type = buildings->GetBuilding(CString(key));
        const CProvinceBuilding* record = type != nullptr ? province.GetBuilding(type) : nullptr;
        if (record != nullptr && record->GetCurrent() > CFixedPoint())
          value += record->GetCurrent() * 10;
      }
    const CSpecialBuilding* special = province.GetProvinceEconomy().GetSpecialBuilding();
    if (special != nullptr && special->GetTemplate()->GetType() == KEYWORD_SPECIAL_BUILDING)
    {
      value += special->GetTemplate()->GetCost() / 1000;
      if (special->GetSubUnit() != nullptr && special->GetSubUnit()->GetDefinition().IsNuclear())
        value = value * 2;
    }
    const CCountry* owner = province.GetOwner().GetCountry();
    if (owner != nullptr && owner->GetSiloProvinces().Contains(province.GetId()))
      value = value * 2;
  }
  const CFixedPoint half = CFixedPoint::FromRaw(1500);
  for (const CUnit* unit : province.GetUnits())
  {
    if (unit == nullptr)
      continue;
    value += unit->SumStrengthRatios();
    if (unit->IsAir() && unit->CarriesNuclearWeapons())
      value = value * half;
    if (unit->IsNavy())
      value = value * half;
  }
  return value.GetTruncated();
}
