/*
 * Carries out the orders that clear, raise, expand, suspend, demolish or cancel buildings in
 * provinces. Each Execute runs its own IsValid again and does nothing when that fails, so the
 * countries, templates and provinces it then uses without a test have just been looked up.
 * Construction orders bring a reserved id, register a new item under it and put the item in the
 * country's construction list. For an economy building the province also gets the building itself,
 * marked as in progress; cancelling relies on that mark and on the template to find what to take
 * away with the item.
 */
#include "commands/buildingcommands.h"

#include "ai/scriptcalls.h"
#include "core/log.h"
#include "country/constructionbudget.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "log/logcategories.h"
#include "nuclear/nuclearforces.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"

#include <vector>

bool CRemoveAllBuildingsCommand::IsValid() const
{
  return m_Province > 0 && IsProvinceMember(m_Province, PROVINCE_ONLY) && IsSentByHost(*this);
}

void CRemoveAllBuildingsCommand::Execute()
{
  if (!IsValid())
    return;
  CProvince* province = CCurrentGameState::GetInstance()->GetProvince(m_Province);
  // The pointers are collected first, so the walk over the province's own list is over before the
  // first Clear runs. Empty slots are skipped.
  std::vector<CProvinceBuilding*> records;
  for (const std::unique_ptr<CProvinceBuilding>& record : province->GetBuildings())
    if (record != nullptr)
      records.push_back(record.get());
  for (CProvinceBuilding* record : records)
    record->Clear();
}

// Reserves three ids for each level ordered, so an amount of 4 takes 12. A null building is stored
// as index 0.
CConstructBuildingCommand::CConstructBuildingCommand(const CCountryTag& country, const CBuilding* building,
                                                     int32_t province, int32_t amount)
    : m_Country(country), m_Building(building != nullptr ? building->GetIndex() : 0),
      m_Id(IdRegistry::ReserveIds(3 * amount)), m_Amount(amount), m_Province(province)
{
}

// The table's null building is turned into nullptr, so callers have a single case to test.
const CBuilding* CConstructBuildingCommand::GetBuilding() const
{
  const CBuildingDataBase* types = CBuildingDataBase::GetInstance();
  const CBuilding* building = types->GetBuildingFromIndex(m_Building);
  return building != types->GetNullBuilding() ? building : nullptr;
}

void CConstructBuildingCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  TFieldCommand::ReadMember(reader, key);
  // The reserved span depends on both the id and the amount, which arrive one at a time, so it is
  // worked out again after either. The product is taken in 64 bits because the amount read may be
  // large.
  if (key == KEYWORD_ID || key == KEYWORD_AMOUNT)
    NumberPastReservation(m_Id, 3 * int64_t{m_Amount});
}

bool CConstructBuildingCommand::IsValid() const
{
  const CCountry* country = m_Country.GetCountry();
  const CBuilding* building = GetBuilding();
  // A negative amount would shrink a queued item, and a taken id would register a second object under it.
  if (country == nullptr || building == nullptr || m_Amount < 1 || m_Id.IsNull() || IdRegistry::Find(m_Id) != nullptr ||
      m_Province < 0 || !IsProvinceMember(m_Province, PROVINCE_OR_ZERO) || !IsSentForCountry(*this, m_Country))
    return false;
  // Province 0 stands for an order without a place, so there is no province to ask the country
  // about.
  return m_Province == 0 ||
         country->IsBuildingAllowed(building, CCurrentGameState::GetInstance()->GetProvince(m_Province));
}

// An order for a building that already has an item queued in the same province enlarges the last
// such item, and the command's id then stays unregistered. Otherwise a new item is made.
void CConstructBuildingCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry* country = m_Country.GetCountry();
  const CBuilding* building = GetBuilding();
  CProvince* province = m_Province != 0 ? CCurrentGameState::GetInstance()->GetProvince(m_Province) : nullptr;
  if (province != nullptr && !country->GetConstructions().IsEmpty())
  {
    const CProvinceBuilding* record = province->GetBuilding(building);
    // The standing maximum is held in thousandths, so 3000 counts as 3 levels. Each matching
    // queued item adds its size, which makes the limit below cover what stands and what is on
    // order together.
    int32_t level = record != nullptr ? record->GetMax().GetRaw() / 1000 : 0;
    CConstruction* last = nullptr;
    for (CConstruction* item : country->GetConstructions())
      if (item->IsBuilding() && item->GetProvince() == province && item->GetBuilding() == building)
      {
        level += item->GetSize();
        last = item;
      }
    if (last != nullptr)
    {
      const int32_t most = building->GetMaxLevel();
      // With 4 levels standing, 3 queued and a maximum of 10, an order for 5 would reach 12, so
      // only 10 - 7 = 3 are added.
      const int32_t added = level + m_Amount <= most ? m_Amount : most - level;
      // Levels already at or past the maximum leave the item as it is.
      if (added > 0)
        last->SetSize(last->GetSize() + added);
      last->SetProvince(province);
      country->UpdateProductionNeed();
      return;
    }
  }
  auto* item = new CBuildingConstruction();
  item->RegisterId(m_Id);
  item->SetCountry(m_Country);
  item->SetBuilding(building);
  item->SetSize(m_Amount);
  country->AddConstruction(item);
  // The cost is worked out once the country, building and size are set; the province follows, and
  // only if one was given.
  item->CalcCost();
  if (province != nullptr)
    item->SetProvince(province);
  country->UpdateProductionNeed();
}

// Gives nullptr for the null template, as GetBuilding does for buildings.
CEconomyBuildingTemplate* FindEconomyBuildingTemplate(int32_t index)
{
  CEconomyBuildingTemplate* found = CEconomyBuildingTemplateDataBase::GetInstance()->GetTemplate(index);
  return found != CEconomyBuildingTemplateDataBase::GetNullTemplate() ? found : nullptr;
}

// The check shared by the orders for a country's economy buildings. The province is tested before
// it is dereferenced, and it is its controller that must match the ordering country.
bool IsSentForOwnEconomyBuilding(const CCommand& command, const CCountryTag& country, int32_t buildingTemplate,
                                 int32_t province)
{
  if (country.GetCountry() == nullptr || FindEconomyBuildingTemplate(buildingTemplate) == nullptr ||
      !IsProvinceMember(province, PROVINCE_ONLY) || !IsSentForCountry(command, country))
    return false;
  return CCurrentGameState::GetInstance()->GetProvince(province)->GetController() == country;
}

CConstructEconomyBuildingCommand::CConstructEconomyBuildingCommand(const CCountryTag& country,
                                                                   const CEconomyBuildingTemplate* buildingTemplate,
                                                                   int32_t province, int32_t amount, bool pool)
    : m_Country(country), m_Template(buildingTemplate != nullptr ? buildingTemplate->GetIndex() : 0),
      m_Id(IdRegistry::ReserveIds(3 * amount)), m_Amount(amount), m_Province(province), m_Pool(pool)
{
}

// Renews the reservation after either key, for the same reason as in CConstructBuildingCommand.
void CConstructEconomyBuildingCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  TFieldCommand::ReadMember(reader, key);
  if (key == KEYWORD_ID || key == KEYWORD_AMOUNT)
    NumberPastReservation(m_Id, 3 * int64_t{m_Amount});
}

bool CConstructEconomyBuildingCommand::IsValid() const
{
  // A taken id would register a second object under it; a free building is the game's to give.
  return m_Amount >= 1 && !m_Id.IsNull() && IdRegistry::Find(m_Id) == nullptr && (!m_Finish || IsSentByHost(*this)) &&
         IsSentForOwnEconomyBuilding(*this, m_Country, m_Template, m_Province);
}

namespace
{
// The script's price of the standing building's next level, 1 without a building or when the script fails.
int32_t NextLevelPriceFactor(const CProvinceEconomy& economy)
{
  const CEconomyBuilding* standing = economy.GetEconomyBuilding();
  if (standing == nullptr)
    return 1;
  int32_t factor = 1;
  // The level is cut to a whole number before one is added: a raw 2500 asks for the price of level
  // 3. After a failed call the factor is 1, whatever the script left in it.
  if (!GetScriptCalls().getFactoryPrice(standing->GetCurrent().GetRaw() / 1000 + 1, factor))
    return 1;
  return factor;
}
} // namespace

// Runs in a fixed order: price, payment, item, building, and completion for a free building. The
// price must come first because it depends on the building standing before this order changes the
// province.
void CConstructEconomyBuildingCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *m_Country.GetCountry();
  CEconomyBuildingTemplate* buildingTemplate = FindEconomyBuildingTemplate(m_Template);
  CProvince* province = CCurrentGameState::GetInstance()->GetProvince(m_Province);
  CProvinceEconomy& economy = province->GetProvinceEconomy();
  // Multiplied in 64 bits and saturated: a factor of 2 on a raw cost of 5000 gives 10000, which is
  // 10 in whole units.
  const CFixedPoint money =
      CFixedPoint::FromSaturatedRaw(int64_t{NextLevelPriceFactor(economy)} *
                                    buildingTemplate->GetInitialCost(country, CInvestmentInitialCost::MONEY).GetRaw());
  // A building that is to be finished at once skips both the stock test and the payment.
  if (!m_Finish)
  {
    CGoodsPool& pool = country.GetPool();
    const CInvestmentInitialCost& costs = buildingTemplate->GetInitialCostRecord();
    // The stocks are tested in a pass of their own, so an order refused for a shortage has taken
    // nothing yet. Money is left out of the test when the construction budget pays.
    for (int32_t goods = 0; goods < CInvestmentInitialCost::GOODS_COUNT; ++goods)
      if (!(goods == CInvestmentInitialCost::MONEY && m_Pool) &&
          pool.Get(goods) < buildingTemplate->GetInitialCost(country, goods))
        return;
    for (int32_t goods = 0; goods < CInvestmentInitialCost::GOODS_COUNT; ++goods)
    {
      // Goods without a positive recorded cost are passed over, so a payment can't add to the
      // pool.
      if (costs.GetAmount(goods) <= CFixedPoint())
        continue;
      // Only money carries the level factor, and only money can come from the construction budget
      // instead of the pool.
      if (goods != CInvestmentInitialCost::MONEY)
        pool.Set(goods, pool.Get(goods) - buildingTemplate->GetInitialCost(country, goods));
      else if (m_Pool)
        CConstructionBudget::Add(m_Country.GetIndex(), -money);
      else
        pool.Set(goods, pool.Get(goods) - money);
    }
  }
  auto* item = new CEconomyBuildingConstruction();
  item->RegisterId(m_Id);
  item->SetCountry(m_Country);
  item->SetEconomyBuildingTemplate(buildingTemplate);
  item->SetSize(m_Amount);
  // Orders paid from the construction budget are the computer's own: the production screen lists them apart.
  item->SetAI(m_Pool);
  country.AddConstruction(item);
  item->CalcCost();
  item->SetProvince(province);
  const bool special = buildingTemplate->GetType() == KEYWORD_SPECIAL_BUILDING;
  if (special)
    economy.ConstructSpecialBuilding(buildingTemplate);
  else
    economy.ConstructBuilding(buildingTemplate);
  // The building is fetched back from the slot just used and marked in progress; IsRaisedBy needs
  // this mark to recognise it when the item is cancelled.
  CEconomyBuilding* raised = special ? static_cast<CEconomyBuilding*>(economy.GetSpecialBuilding())
                                     : economy.GetEconomyBuilding();
  if (raised != nullptr)
    raised->SetInProgress(true);
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG(LOG_VAK_DEBUG) << "construction of " << buildingTemplate->GetName() << " in "
                                    << province->GetName() << " started. " << std::endl;
  // Completion waits until the item is listed and its building raised, and the item isn't used
  // after it.
  if (m_Finish)
    item->CompleteOne();
  country.UpdateProductionNeed();
}

bool CExpandEconomyBuildingCommand::IsValid() const
{
  return IsSentForOwnEconomyBuilding(*this, m_Country, m_Template, m_Province);
}

void CExpandEconomyBuildingCommand::Execute()
{
  if (!IsValid())
    return;
  const CEconomyBuildingTemplate* wanted = FindEconomyBuildingTemplate(m_Template);
  CProvinceEconomy& economy = CCurrentGameState::GetInstance()->GetProvince(m_Province)->GetProvinceEconomy();
  // Both slots are looked at, and the template picks the building. Capacity is set from the
  // current level, not added up: while the level stays at 2, a second order sets 3 again.
  for (CEconomyBuilding* building : {static_cast<CEconomyBuilding*>(economy.GetEconomyBuilding()),
                                     static_cast<CEconomyBuilding*>(economy.GetSpecialBuilding())})
    if (building != nullptr && building->GetTemplate() == wanted && building->GetMaxLevel() >= building->GetCurrent())
      building->SetCapacity(building->GetCurrent() + CFixedPoint(1));
}

bool CSuspendEconomyBuildingCommand::IsValid() const
{
  return IsSentForOwnEconomyBuilding(*this, m_Country, m_Template, m_Province);
}

// Works as a toggle, so the same order sent again resumes the building. Without an ordinary
// building in the province nothing happens.
void CSuspendEconomyBuildingCommand::Execute()
{
  if (!IsValid())
    return;
  if (CEconomyBuilding* building =
          CCurrentGameState::GetInstance()->GetProvince(m_Province)->GetProvinceEconomy().GetEconomyBuilding())
    building->SetSuspended(!building->IsSuspended());
}

bool CDemolishEconomyBuildingCommand::IsValid() const
{
  return IsSentForOwnEconomyBuilding(*this, m_Country, m_Template, m_Province);
}

void CDemolishEconomyBuildingCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *m_Country.GetCountry();
  CProvinceEconomy& economy = CCurrentGameState::GetInstance()->GetProvince(m_Province)->GetProvinceEconomy();
  // The template's type decides which slot is emptied; an ordinary building needs no further
  // bookkeeping here.
  if (FindEconomyBuildingTemplate(m_Template)->GetType() != KEYWORD_SPECIAL_BUILDING)
  {
    economy.SetEconomyBuilding(nullptr);
    return;
  }
  const CSpecialBuilding* special = economy.GetSpecialBuilding();
  if (special == nullptr)
    return;
  // Only a special building with a nuclear unit has added to the country's nuclear forces, so
  // others skip to the removal.
  if (const CSubUnit* wing = special->GetSubUnit(); wing != nullptr && wing->GetDefinition().IsNuclear())
  {
    // What arming the silo gave the country, taken back.
    const CSubUnitDefinition& type = wing->GetDefinition();
    CNuclearForces& forces = country.GetNuclearForces();
    // In raw thousandths this is a hundredth of the attack plus a thousandth of the range, each
    // cut to a whole number: raw values of 5000 and 8000 give 50 + 8 = 58, or 0.058. The 64-bit
    // products keep the multiplication from overflowing.
    forces.AddNuclearPower(-CFixedPoint::FromSaturatedRaw(int64_t{type.GetNuclearAttack().GetRaw()} * 1000 / 100000 +
                                                      int64_t{type.GetRange().GetRaw()} * 1000 / 1000000));
    forces.AddICBMs(-special->GetAmmo());
    // The silo count drops only if the province was on the list, which keeps the count in step
    // with it.
    if (country.GetSiloProvinces().Contains(m_Province))
    {
      country.RemoveSiloProvince(m_Province);
      forces.AddSilos(-1);
    }
  }
  // Comes last, since the steps above still read the building, its unit and its ammunition.
  economy.SetSpecialBuilding(nullptr);
}

namespace
{
// An id that is null, unknown or held by another kind of object gives nullptr. So does an item
// outside this country's own construction list, which keeps one country from cancelling another's
// work.
CEconomyBuildingConstruction* FindEconomyItem(const CID& id, const CCountryTag& country)
{
  auto* item = id.IsNull() ? nullptr : dynamic_cast<CEconomyBuildingConstruction*>(IdRegistry::Find(id));
  const CCountry* owner = country.GetCountry();
  return item != nullptr && owner != nullptr && owner->GetConstructions().Contains(item) ? item : nullptr;
}

// The building is the one the item raises: under construction and of its template.
bool IsRaisedBy(const CEconomyBuilding* building, const CEconomyBuildingConstruction& item)
{
  return building != nullptr && building->IsInProgress() && building->GetTemplate() == item.GetEconomyBuildingTemplate();
}
} // namespace

bool CCancelSpecBuildingConstructionCommand::IsValid() const
{
  return FindEconomyItem(m_Item, m_Country) != nullptr && IsSentForCountry(*this, m_Country);
}

// Takes away the item and, if it is still in progress, the building it was raising. An item
// without a province has no building to remove.
void CCancelSpecBuildingConstructionCommand::Execute()
{
  if (!IsValid())
    return;
  CEconomyBuildingConstruction* item = FindEconomyItem(m_Item, m_Country);
  CProvince* province = item->GetProvince();
  CProvinceEconomy* economy = province != nullptr ? &province->GetProvinceEconomy() : nullptr;
  // Both answers are settled before the item is deleted, because IsRaisedBy reads its template.
  // The special slot is tried first, and at most one slot is emptied.
  const bool special = economy != nullptr && IsRaisedBy(economy->GetSpecialBuilding(), *item);
  const bool ordinary = economy != nullptr && !special && IsRaisedBy(economy->GetEconomyBuilding(), *item);
  // The item leaves the country's list before it is deleted, so the list never holds a dangling
  // pointer.
  m_Country.GetCountry()->RemoveConstruction(item);
  delete item;
  if (special)
    economy->SetSpecialBuilding(nullptr);
  else if (ordinary)
    economy->SetEconomyBuilding(nullptr);
}
