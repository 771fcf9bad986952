#include "economy/economybuilding.h"

#include "ai/scriptcalls.h"
#include "config/defines.h"
#include "country/country.h"
#include "economy/economybuildings.h"
#include "economy/goodspool.h"
#include "economy/worldmarket.h"
#include "lua/luainterface.h"
#include "province/province.h"
#include "script/elementlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "state/logswitches.h"
#include "log/logcategories.h"
#include "core/log.h"
#include "nuclear/nuclearforces.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/model.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace
{
// A factory script's result in whole units: what fits thousandths times the largest template cost.
constexpr int32_t LARGEST_SCRIPT_RESULT = 2147483;

CEconomyBuildingTemplate* OrNullTemplate(CEconomyBuildingTemplate* buildingTemplate)
{
  return buildingTemplate != nullptr ? buildingTemplate : CEconomyBuildingTemplateDataBase::GetNullTemplate();
}

// The script's whole units, or false after a printed failure; a result beyond the range is one.
bool AskFactoryScript(bool (*ask)(int32_t, int32_t&), const char* function, int32_t units, int32_t& result)
{
  int32_t value = 0;
  if (!ask(units, value))
    return false;
  if (value < -LARGEST_SCRIPT_RESULT || value > LARGEST_SCRIPT_RESULT)
  {
    LuaInterface::PrintError(CString(function) + ": the result is not a number within " +
                             CString(LARGEST_SCRIPT_RESULT));
    return false;
  }
  result = value;
  return true;
}
} // namespace

CEconomyBuilding::CEconomyBuilding(CEconomyBuildingTemplate* buildingTemplate)
    : m_TemplateIndex(OrNullTemplate(buildingTemplate)->GetIndex()), m_Template(OrNullTemplate(buildingTemplate))
{
  ResetGoodsStocks();
}

CEconomyBuilding::~CEconomyBuilding() = default;

void CEconomyBuilding::ResetGoodsStocks()
{
  const CFixedPoint max = m_Template->GetMaxLevel();
  m_MaxLevel = max == CFixedPoint() ? CFixedPoint(1) : max;
  const size_t inputs = m_Template->GetInputGoods().GetGoods().size();
  m_InputStocks.assign(inputs, CFixedPoint());
  m_InputRatios.assign(inputs, CFixedPoint(1));
}

void CEconomyBuilding::SetCapacity(CFixedPoint level)
{
  m_Current = std::min(level, m_MaxLevel);
  if (m_Current == CFixedPoint())
    return;
  const int32_t units = m_Current.GetRaw() / 1000;
  int32_t capacity = 0;
  if (!AskFactoryScript(GetScriptCalls().getFactoryCapacity, "GetFactoryCapacity", units, capacity))
    return;
  m_Capacity = CFixedPoint(capacity);
  int32_t price = 0;
  if (!AskFactoryScript(GetScriptCalls().getFactoryPrice, "GetFactoryPrice", units, price))
    return;
  // A dear template's price stands at the end of the range rather than wrapping.
  m_Price = CFixedPoint::FromSaturatedRaw(int64_t{price} * 1000 * m_Template->GetCost().GetRaw() / 1000);
}

// ---- The day ----

namespace
{
bool IsMarketGoods(const CEconomyGoodsTemplate* goods)
{
  return goods != nullptr && goods->GetPoolGoods() == CEconomyGoodsTemplate::NO_POOL_GOODS;
}

CCountry* ControllerOf(int32_t provinceId)
{
  const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(provinceId);
  if (province == nullptr || !province->GetController().IsValid())
    return nullptr;
  return province->GetController().GetCountry();
}

CFixedPoint SoldOf(const std::vector<CFixedPoint>& sold, int32_t goods)
{
  return goods >= 0 && static_cast<size_t>(goods) < sold.size() ? sold[static_cast<size_t>(goods)] : CFixedPoint();
}

// What the day's work uses of an input, without the input factor.
CFixedPoint DailyNeed(const CEconomyBuilding& building, const CEconomyGood& input)
{
  return building.GetCapacity() * building.GetWorkforceRatio() * input.GetAmount() * building.GetProductivity();
}

CFixedPoint DailyOutput(const CEconomyBuilding& building, const CEconomyGood& output)
{
  return building.GetCapacity() * building.GetWorkforceRatio() * output.GetAmount() * building.GetEfficiency() *
         building.GetProductivity() * building.GetInputFactor();
}

// Each market input with a need today, in list order: its place in the list, its goods index and the need. Pool
// goods inputs are never bought.
template <typename Visit> void ForEachNeededMarketInput(const CEconomyBuilding& building, Visit&& visit)
{
  const std::vector<std::unique_ptr<CEconomyGood>>& inputs = building.GetTemplate()->GetInputGoods().GetGoods();
  for (size_t i = 0; i < inputs.size(); ++i)
  {
    const CEconomyGoodsTemplate* goods = inputs[i]->GetTemplate();
    const CFixedPoint need = IsMarketGoods(goods) ? DailyNeed(building, *inputs[i]) : CFixedPoint();
    if (need != CFixedPoint())
      visit(i, goods->GetIndex(), need);
  }
}

// a x 1000 / b, truncated, in 64 bits; 0 when b is below 1.
CFixedPoint ShareOf(CFixedPoint a, CFixedPoint b)
{
  if (b < CFixedPoint(1))
    return CFixedPoint();
  return CFixedPoint::FromSaturatedRaw(int64_t{a.GetRaw()} * 1000 / b.GetRaw());
}
} // namespace

int32_t CEconomyBuilding::AssignWorkforce(int32_t offered)
{
  if (m_Suspend)
    m_Workforce = 0;
  else
  {
    const int64_t balance = int64_t{m_Balance.GetRaw()} * 32768 / 1000;
    // An arithmetic shift: toward minus infinity.
    m_Workforce = static_cast<int32_t>((int64_t{offered} * 32768 * balance) >> 30);
  }
  return m_Workforce;
}

void CEconomyBuilding::UpdateWorkforceRatio()
{
  const int64_t need = int64_t{m_Capacity.GetRaw() / 1000} * m_Template->GetWorkforce();
  // Without need the ratio is 0 rather than a division by zero.
  if (m_Workforce == 0 || need == 0)
  {
    m_WorkforceRatio = CFixedPoint();
    return;
  }
  const int64_t ratio = (int64_t{m_Workforce} << 30) / (need << 15);
  m_WorkforceRatio = CFixedPoint::FromSaturatedRaw((ratio * 32768000) >> 30);
}

void CEconomyBuilding::BuyInputs(int32_t country)
{
  const std::vector<std::unique_ptr<CEconomyGood>>& inputs = m_Template->GetInputGoods().GetGoods();
  CCountry* buyer = CCountryDataBase::GetInstance()->GetCountry(country);
  if (inputs.empty() || buyer == nullptr)
    return;
  CWorldMarket& market = *CWorldMarket::GetInstance();
  ForEachNeededMarketInput(*this, [&](size_t i, int32_t goods, CFixedPoint need)
  {
    const CFixedPoint missing = need - std::min(m_InputStocks[i], need);
    m_InputStocks[i] += market.BuyFromOwnOffer(goods, missing, *buyer, true);
  });
}

void CEconomyBuilding::Produce(const std::vector<CCountry*>& sellers, std::vector<int32_t>& positions)
{
  CTradeCursor::WithPositions(sellers, positions, [this](CTradeCursor& cursor) { Produce(cursor); });
}

void CEconomyBuilding::Produce(CTradeCursor& sellers)
{
  const std::vector<std::unique_ptr<CEconomyGood>>& inputs = m_Template->GetInputGoods().GetGoods();
  const std::vector<std::unique_ptr<CEconomyGood>>& outputs = m_Template->GetOutputGoods().GetGoods();
  m_MarketOutputs.clear();
  if (inputs.empty() && outputs.empty())
    return;
  CCountry* controller = ControllerOf(m_Province);
  const int32_t row = controller != nullptr ? controller->GetCountryTag().GetIndex() : 0;
  if (row == 0 || m_Capacity == CFixedPoint())
    return;
  CWorldMarket& market = *CWorldMarket::GetInstance();
  const CFixedPoint one(1);
  CFixedPoint factor = one;
  ForEachNeededMarketInput(*this, [&](size_t i, int32_t goods, CFixedPoint need)
  {
    const CFixedPoint missing = need - m_InputStocks[i] >= one ? need - m_InputStocks[i] : CFixedPoint();
    if (missing > CFixedPoint())
      m_InputStocks[i] += market.Buy(sellers, goods, missing, *controller, true);
    m_InputRatios[i] = need < one ? one : ShareOf(m_InputStocks[i], need);
    factor = std::min(factor, m_InputRatios[i]);
  });
  m_InputFactor = factor;

  CGoodsPool& pool = controller->GetPool();
  CGoodsPool& expense = controller->GetPool(POOL_PRODUCTION_EXPENSE);
  const CCountryGDP& gdp = controller->GetGDP();
  for (const std::unique_ptr<CEconomyGood>& output : outputs)
  {
    const CEconomyGoodsTemplate* goods = output->GetTemplate();
    if (goods == nullptr)
      continue;
    const CFixedPoint made = DailyOutput(*this, *output);
    if (IsMarketGoods(goods))
    {
      market.AddSupply(goods->GetIndex(), made, row);
      // The rebels' goods never reach the market.
      if (!controller->IsRebels())
        m_MarketOutputs.emplace_back(goods->GetIndex(), made);
      continue;
    }
    const int32_t poolGoods = goods->GetPoolGoods();
    const CFixedPoint cost = made * goods->GetCost();
    if (pool.Get(GOODS_MONEY) < cost)
    {
      m_Suspend = true;
      continue;
    }
    if ((poolGoods == GOODS_SATELLITES && !gdp.IsSatellitePurchaseOn()) ||
        (poolGoods == GOODS_URANIUM && !gdp.IsNuclearPurchaseOn()))
      continue;
    pool.Set(poolGoods, pool.Get(poolGoods) + made);
    pool.Set(GOODS_MONEY, pool.Get(GOODS_MONEY) - cost);
    expense.Set(poolGoods, expense.Get(poolGoods) + cost);
    expense.Set(GOODS_MONEY, expense.Get(GOODS_MONEY) + cost);
  }
}

CFixedPoint CEconomyBuilding::GetMarketOutput(int32_t goodsIndex) const
{
  CFixedPoint amount;
  for (const auto& [goods, made] : m_MarketOutputs)
    if (goods == goodsIndex)
      amount += made;
  return amount;
}

void CEconomyBuilding::CalcIncomeAndLoss(const std::vector<CFixedPoint>& sold)
{
  m_Income = CFixedPoint();
  m_Loss = CFixedPoint();
  if (m_Workforce == 0 || m_InputFactor == CFixedPoint())
    return;
  const CCountry* controller = ControllerOf(m_Province);
  const int32_t row = controller != nullptr ? controller->GetCountryTag().GetIndex() : 0;
  const CWorldMarket& market = *CWorldMarket::GetInstance();
  const std::vector<std::unique_ptr<CEconomyGood>>& inputs = m_Template->GetInputGoods().GetGoods();
  for (size_t i = 0; i < inputs.size(); ++i)
  {
    const CEconomyGoodsTemplate* goods = inputs[i]->GetTemplate();
    const CFixedPoint used = DailyNeed(*this, *inputs[i]) * m_InputFactor;
    m_Loss += used * market.GetPrice(goods != nullptr ? goods->GetIndex() : 0);
    m_InputStocks[i] -= used;
    // Pool goods are never bought into the stock: it does not go below nothing.
    if (!IsMarketGoods(goods))
      m_InputStocks[i] = std::max(m_InputStocks[i], CFixedPoint());
  }
  for (const std::unique_ptr<CEconomyGood>& output : m_Template->GetOutputGoods().GetGoods())
  {
    const CEconomyGoodsTemplate* goods = output->GetTemplate();
    if (goods == nullptr)
      continue;
    const CFixedPoint made = DailyOutput(*this, *output);
    const CFixedPoint share = ShareOf(made, market.GetSupplyCountry(row, goods->GetIndex()));
    m_Income += (share * SoldOf(sold, goods->GetIndex())) * market.GetPrice(goods->GetIndex());
  }
}

void CEconomyBuilding::AdjustBalance(const std::vector<CFixedPoint>& sold)
{
  if (m_Suspend)
  {
    m_Balance = CFixedPoint();
    return;
  }
  const CFixedPoint step = GetDefine(DEFINE_ECONOMY_PRICE_TWEAKER_WORKFORCE);
  const std::vector<std::unique_ptr<CEconomyGood>>& outputs = m_Template->GetOutputGoods().GetGoods();
  if (m_InputFactor < CFixedPoint::FromRaw(900))
    m_Balance -= step;
  else
  {
    for (const std::unique_ptr<CEconomyGood>& output : outputs)
      if (output->GetTemplate() != nullptr && !IsMarketGoods(output->GetTemplate()))
      {
        m_Balance = CFixedPoint(1);
        return;
      }
    // Without outputs nothing tells the building to change.
    if (outputs.empty())
      return;
    const CCountry* controller = ControllerOf(m_Province);
    const int32_t row = controller != nullptr ? controller->GetCountryTag().GetIndex() : 0;
    const CWorldMarket& market = *CWorldMarket::GetInstance();
    const int64_t n = static_cast<int64_t>(outputs.size());
    int64_t unsold = 0;
    for (const std::unique_ptr<CEconomyGood>& output : outputs)
    {
      const int32_t goods = output->GetTemplate() != nullptr ? output->GetTemplate()->GetIndex() : 0;
      if (market.GetStockCountry(row, goods) == CFixedPoint())
      {
        unsold = n * 1000;
        break;
      }
      const CFixedPoint made = DailyOutput(*this, *output);
      const CFixedPoint supply = market.GetSupplyCountry(row, goods);
      const CFixedPoint share =
          supply == CFixedPoint() ? CFixedPoint() : CFixedPoint::FromSaturatedRaw(int64_t{made.GetRaw()} * 1000 / supply.GetRaw());
      if (made < share * SoldOf(sold, goods))
        unsold += 1000;
    }
    const int64_t u = unsold * 1000 / (n * 1000);
    m_Balance = u < 500 ? m_Balance - step : m_Balance + step;
  }
  m_Balance = std::clamp(m_Balance, CFixedPoint::FromRaw(10), CFixedPoint(1));
}

void CEconomyBuilding::DailyAccounting(const std::vector<CFixedPoint>& sold)
{
  CalcIncomeAndLoss(sold);
  AdjustBalance(sold);
}

bool CEconomyBuilding::CanSelect() const
{
  if (m_Province == 0)
    return false;
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  const CProvince* province = state->GetProvince(m_Province);
  return province != nullptr && province->GetController() == state->GetLocalCountry();
}

CString CEconomyBuilding::GetName() const { return m_Template->GetName(); }

SToolTipText CEconomyBuilding::GetToolTipText() const
{
  SToolTipText tooltip;
  tooltip.title = m_Template->GetName();
  tooltip.text = m_Template->GetDescription();
  return tooltip;
}

void CEconomyBuilding::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_INDEX, m_TemplateIndex);
  writer.WriteMember(KEYWORD_CURRENT, m_Current);
  writer.WriteMember(KEYWORD_PROVINCE, m_Province);
  writer.WriteMember(KEYWORD_PROGRESS, m_Progress);
  writer.WriteMember(KEYWORD_SUSPEND, m_Suspend);
  writer.WriteMember(KEYWORD_BALANCE, m_Balance);
  writer.WriteMember(KEYWORD_INCOME, m_Income);
  writer.WriteMember(KEYWORD_LOSS, m_Loss);
  writer.WriteMember(KEYWORD_EFFICIENCY, m_Efficiency);
  writer.WriteMember(KEYWORD_CAPACITY, m_Capacity);
  writer.WriteMember(KEYWORD_PRICE, m_Price);
  writer.WriteMember(KEYWORD_WORKFORCERATIO, m_WorkforceRatio);
  writer.WriteMember(KEYWORD_PRODUCTIVITY, m_Productivity);
  writer.WriteMember(KEYWORD_WORKFORCE, m_Workforce);
  // A loaded game's factories must buy as the saved game's would: what they hold of their inputs goes with them.
  if (std::any_of(m_InputStocks.begin(), m_InputStocks.end(), [](CFixedPoint stock) { return stock != CFixedPoint(); }))
  {
    writer.WriteKey(KEYWORD_INPUT_STOCKS);
    writer.BeginBlock();
    for (const CFixedPoint stock : m_InputStocks)
      writer.WriteElement(stock);
    writer.EndBlock();
  }
}

void CEconomyBuilding::AfterRead()
{
  ResetGoodsStocks();
  // Stocks of another template's inputs are not taken.
  if (m_ReadStocks.size() == m_InputStocks.size())
    m_InputStocks = m_ReadStocks;
  m_ReadStocks.clear();
}

void CEconomyBuilding::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_INPUT_STOCKS:
  {
    m_ReadStocks.clear();
    CElementListReader list(m_ReadStocks, [](ScriptReader& in, CFixedPoint& stock) { return in.ReadFixedPoint(stock); });
    reader.ReadObject(list);
    break;
  }
  case KEYWORD_INDEX:
  {
    const CEconomyBuildingTemplateDataBase& templates = *CEconomyBuildingTemplateDataBase::GetInstance();
    int32_t index = 0;
    if (!reader.ReadInt(index, 0, templates.GetTemplateCount() - 1))
      index = 0;
    m_TemplateIndex = index;
    m_Template = OrNullTemplate(templates.GetTemplate(index));
    // Also here: the after-read hook does not run after a reader error.
    ResetGoodsStocks();
    return;
  }
  case KEYWORD_CURRENT: reader.ReadFixedPoint(m_Current); return;
  case KEYWORD_PROVINCE: reader.ReadInt(m_Province, 0, INT32_MAX); return;
  case KEYWORD_PROGRESS: reader.ReadBool(m_Progress); return;
  case KEYWORD_SUSPEND: reader.ReadBool(m_Suspend); return;
  case KEYWORD_BALANCE: reader.ReadFixedPoint(m_Balance); return;
  case KEYWORD_INCOME: reader.ReadFixedPoint(m_Income); return;
  case KEYWORD_LOSS: reader.ReadFixedPoint(m_Loss); return;
  case KEYWORD_EFFICIENCY: reader.ReadFixedPoint(m_Efficiency); return;
  case KEYWORD_CAPACITY: reader.ReadFixedPoint(m_Capacity); return;
  case KEYWORD_PRICE: reader.ReadFixedPoint(m_Price); return;
  case KEYWORD_WORKFORCERATIO: reader.ReadFixedPoint(m_WorkforceRatio); return;
  case KEYWORD_PRODUCTIVITY: reader.ReadFixedPoint(m_Productivity); return;
  case KEYWORD_WORKFORCE: reader.ReadInt(m_Workforce, 0, INT32_MAX); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

CSpecialBuilding::CSpecialBuilding(CEconomyBuildingTemplate* buildingTemplate) : CEconomyBuilding(buildingTemplate)
{
  if (const CCurrentGameState* state = CCurrentGameState::GetInstance())
    m_ReloadDate = state->GetCurrentDate();
}

CSpecialBuilding::~CSpecialBuilding() = default;

void CSpecialBuilding::SetSubUnit(std::unique_ptr<CSubUnit> subUnit)
{
  m_SubUnit = std::move(subUnit);
  if (m_SubUnit == nullptr)
    m_Model = nullptr;
}

bool CSpecialBuilding::BuildWing(const CCountry& controller, int32_t modelNumber, bool takeGameId)
{
  const CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnit(GetTemplate()->GetSlotData());
  if (type == nullptr)
    return false;
  const CHistoricalModelList* models = controller.GetUnitTypeModels(type->GetIndex());
  const CHistoricalModel* model = models != nullptr ? models->GetModel(modelNumber) : nullptr;
  if (model == nullptr)
    return false;
  auto wing = std::make_unique<CWing>();
  wing->SetDefinition(*type);
  model->ApplyToSubUnit(*wing);
  // The wing's entries follow the type's technologies in order, one each.
  for (CSubUnit::STechnologyEntry& entry : wing->GetTechnologyEntries())
    if (entry.technology != nullptr)
      entry.level = controller.GetTechnologyStatus().GetLevel(entry.technology->GetIndex());
  wing->UpdateDefinition(false);
  if (takeGameId)
    wing->RegisterId(NewUnitId());
  m_SubUnit = std::move(wing);
  m_Model = model;
  return true;
}

bool CSpecialBuilding::ArmCompletedSilo(CCountry& country, const CProvince& province)
{
  const CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnit(GetTemplate()->GetSlotData());
  if (type == nullptr)
    return false;
  auto wing = std::make_unique<CWing>();
  wing->SetDefinition(*type);
  for (CSubUnit::STechnologyEntry& entry : wing->GetTechnologyEntries())
    if (entry.technology != nullptr)
      entry.level = country.GetTechnologyStatus().GetLevel(entry.technology->GetIndex());
  wing->UpdateDefinition(false);
  const CHistoricalModelList* models = country.GetUnitTypeModels(type->GetIndex());
  const CHistoricalModel* model = models != nullptr ? models->FindBestModel(wing->GetTechnologyLevels()) : nullptr;
  if (model != nullptr)
    model->ApplyToSubUnit(*wing);
  const int32_t missiles = GetTemplate()->GetAmmoStore();
  const CFixedPoint store = CFixedPoint::FromSaturatedRaw(int64_t{missiles} * 1000);
  wing->SetAmmunitionCapacity(type->GetAmmoStore(), store);
  wing->SetCurrentAmmunition(type->GetAmmoStore(), store);
  m_Ammo = missiles;
  m_Model = model;
  m_SubUnit = std::move(wing);
  m_Country = province.GetController();
  if (type->IsNuclear())
  {
    CNuclearForces& forces = country.GetNuclearForces();
    forces.AddNuclearPower(CFixedPoint::FromSaturatedRaw(int64_t{type->GetNuclearAttack().GetRaw()} * 1000 / 100000 +
                                                     int64_t{type->GetRange().GetRaw()} * 1000 / 1000000));
    forces.AddICBMs(missiles);
    country.AddSiloProvince(province.GetId());
    forces.AddSilos(1);
    CCurrentGameState::GetInstance()->UpdateAll(province.GetId(), "", __LINE__);
  }
  return true;
}

void CSpecialBuilding::StoreMissiles(CFixedPoint amount)
{
  if (m_SubUnit == nullptr)
    return;
  const int32_t units = amount.GetRaw() / 1000;
  const int32_t store = m_SubUnit->GetDefinition().GetAmmoStore();
  m_SubUnit->SetCurrentAmmunition(store, CFixedPoint::FromSaturatedRaw(int64_t{units} * 1000));
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG(LOG_VAK_DEBUG) << "silo added: " << store << "/" << units << std::endl;
  m_Ammo = units;
}

void CSpecialBuilding::FinishRead(const CCountry* controller)
{
  const int32_t model = m_ReadModel;
  const int32_t ammo = m_ReadAmmo;
  m_ReadModel = -1;
  m_ReadAmmo = -1;
  if (model < 0 || controller == nullptr || !BuildWing(*controller, model))
    return;
  if (ammo >= 0)
    StoreMissiles(CFixedPoint::FromSaturatedRaw(int64_t{ammo} * 1000));
}

void CSpecialBuilding::ReloadSilo(const CProvince& province)
{
  if (m_SubUnit == nullptr)
    return;
  const CTorDate now = CCurrentGameState::GetInstance()->GetCurrentDate();
  const int32_t full = GetTemplate()->GetAmmoStore();
  if (m_ReloadDate < now)
    m_ReloadState = 2;
  else if (m_ReloadDate == now && m_Ammo == full)
    m_ReloadState = 0;
  const int32_t limit = GetDefine(DEFINE_MILITARY_SILO_RELOADING_TIME).GetRaw() / 1000;
  if (province.GetSpecialBuilding() != this || m_ReloadState != 2)
    return;
  CCountry* owner = province.GetOwner().IsValid() ? province.GetOwner().GetCountry() : nullptr;
  if (owner == nullptr)
    return;
  CGoodsPool& pool = owner->GetPool();
  const int32_t uranium = pool.Get(GOODS_URANIUM).GetRaw() / 1000;
  if (m_Ammo < full && m_ReloadDays < limit)
  {
    if (uranium >= 1)
      ++m_ReloadDays;
    return;
  }
  if (m_Ammo >= full || m_ReloadDays < limit)
    return;
  const int32_t batch = std::min(full - m_Ammo, uranium);
  if (batch <= 0)
    return;
  m_ReloadDays = 0;
  m_Ammo += batch;
  pool.Set(GOODS_URANIUM, pool.Get(GOODS_URANIUM) - CFixedPoint::FromSaturatedRaw(int64_t{batch} * 1000));
  owner->GetNuclearForces().AddICBMs(batch);
}

void CSpecialBuilding::WriteMembers(ScriptWriter& writer) const
{
  CEconomyBuilding::WriteMembers(writer);
  const CEconomyBuildingTemplate* buildingTemplate = GetTemplate();
  if (m_Model != nullptr && buildingTemplate->GetType() == KEYWORD_SPECIAL_BUILDING &&
      !buildingTemplate->GetSlotData().IsEmpty())
  {
    writer.WriteMember(KEYWORD_MODEL, m_Model->GetIndex());
    writer.WriteMember(KEYWORD_AMMO_STORE, m_Ammo);
    // Kept so that a loaded game reloads and shows its silos as the running one does.
    writer.WriteMember(KEYWORD_DATE, m_ReloadDate);
    if (m_ReloadDays != 0)
      writer.WriteMember(KEYWORD_DAYS, m_ReloadDays);
    if (m_ReloadState != 0)
      writer.WriteMember(KEYWORD_STATUS, m_ReloadState);
  }
}

void CSpecialBuilding::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_MODEL: reader.ReadInt(m_ReadModel, 0, INT32_MAX); return;
  case KEYWORD_AMMO_STORE:
  {
    // Read as the whole number it is written as: a binary save holds an integer, which no fixed-point reader
    // takes. Without a model before it there is no wing to fill.
    int32_t units = 0;
    if (reader.ReadInt(units, 0, INT32_MAX) && m_ReadModel >= 0)
      m_ReadAmmo = units;
    return;
  }
  case KEYWORD_DATE: reader.ReadDate(m_ReloadDate); return;
  case KEYWORD_DAYS: reader.ReadInt(m_ReloadDays, 0, INT32_MAX); return;
  case KEYWORD_STATUS: reader.ReadInt(m_ReloadState, 0, 2); return;
  default: CEconomyBuilding::ReadMember(reader, key); return;
  }
}

namespace
{
const SLuaMember BUILDING_LUA_MEMBERS[] = {
    {"GetTemplate", "(self)", "CEconomyBuilding::GetTemplate"},
};
} // namespace

const SLuaClass& GetEconomyBuildingLuaClass()
{
  static const SLuaClass luaClass = {"CEconomyBuilding", BUILDING_LUA_MEMBERS, std::size(BUILDING_LUA_MEMBERS)};
  return luaClass;
}
