// A built factory of a province economy (CEconomyBuilding) and a special building such as a missile silo
// (CSpecialBuilding): their state, save form and level, whose capacity and price the factory scripts give.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "ingame/tooltiptext.h"
#include "map/selectable.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCountry;
class CTradeCursor;
class CEconomyBuildingTemplate;
class CHistoricalModel;
class CProvince;
class CSubUnit;

class CEconomyBuilding : public CSelectable, public CPersistent
{
public:
  // A null template stands for the null template.
  explicit CEconomyBuilding(CEconomyBuildingTemplate* buildingTemplate);
  ~CEconomyBuilding() override;

  // Never null.
  CEconomyBuildingTemplate* GetTemplate() const { return m_Template; }
  int32_t GetTemplateIndex() const { return m_TemplateIndex; }
  CFixedPoint GetMaxLevel() const { return m_MaxLevel; }
  // The level last set.
  CFixedPoint GetCurrent() const { return m_Current; }
  void SetCurrent(CFixedPoint level) { m_Current = level; }
  CFixedPoint GetBalance() const { return m_Balance; }
  void SetBalance(CFixedPoint balance) { m_Balance = balance; }
  CFixedPoint GetIncome() const { return m_Income; }
  void SetIncome(CFixedPoint income) { m_Income = income; }
  CFixedPoint GetLoss() const { return m_Loss; }
  void SetLoss(CFixedPoint loss) { m_Loss = loss; }
  // One entry per input goods of the template.
  const std::vector<CFixedPoint>& GetInputStocks() const { return m_InputStocks; }
  const std::vector<CFixedPoint>& GetInputRatios() const { return m_InputRatios; }
  // Outside the inputs: nothing.
  void SetInputStock(size_t input, CFixedPoint stock)
  {
    if (input < m_InputStocks.size())
      m_InputStocks[input] = stock;
  }
  int32_t GetProvince() const { return m_Province; }
  void SetProvince(int32_t id) { m_Province = id; }
  int32_t GetWorkforce() const { return m_Workforce; }
  void SetWorkforce(int32_t workforce) { m_Workforce = workforce; }
  CFixedPoint GetEfficiency() const { return m_Efficiency; }
  void SetEfficiency(CFixedPoint efficiency) { m_Efficiency = efficiency; }
  CFixedPoint GetCapacity() const { return m_Capacity; }
  CFixedPoint GetPrice() const { return m_Price; }
  // The capacity the workers fill: capacity x workforce ratio.
  CFixedPoint GetWorkingCapacity() const { return m_Capacity * m_WorkforceRatio; }
  CFixedPoint GetWorkforceRatio() const { return m_WorkforceRatio; }
  void SetWorkforceRatio(CFixedPoint ratio) { m_WorkforceRatio = ratio; }
  CFixedPoint GetProductivity() const { return m_Productivity; }
  void SetProductivity(CFixedPoint productivity) { m_Productivity = productivity; }
  CFixedPoint GetInputFactor() const { return m_InputFactor; }
  void SetInputFactor(CFixedPoint factor) { m_InputFactor = factor; }
  // Under construction.
  bool IsInProgress() const { return m_Progress; }
  void SetInProgress(bool progress) { m_Progress = progress; }
  // A suspended building gets no workers.
  bool IsSuspended() const { return m_Suspend; }
  void SetSuspended(bool suspend) { m_Suspend = suspend; }

  // The max level from the template (1.000 for its 0), no stocks and ratios of 1.000, one per input goods.
  void ResetGoodsStocks();
  // Stores the level, cut to the max level, and for a level above 0 asks the AI Lua state's
  // "GetFactoryCapacity" and "GetFactoryPrice" for the capacity and the price of its whole units. A script
  // error is printed and ends the step: what was stored before it stays.
  void SetCapacity(CFixedPoint level);

  // --- The day (every product below is of thousandths, truncated at each step) ---
  // The workers offered times the balance, in 15 fraction bits; 0 while suspended. Answers the workforce.
  int32_t AssignWorkforce(int32_t offered);
  // Workforce against what the whole units of capacity need; 0 without workers or need.
  void UpdateWorkforceRatio();
  // Tops up the market inputs' stocks from the country's own unsold stock (country: its index).
  void BuyInputs(int32_t country);
  // The day's purchases from the sellers, the input factor and the outputs: market goods to the market, pool
  // goods into the controller's pool for their cost in money, which the controller's production-expense pool
  // books (too little money suspends the building).
  void Produce(CTradeCursor& sellers);
  // The same along the sellers from the places of the table (one per goods index).
  void Produce(const std::vector<CCountry*>& sellers, std::vector<int32_t>& positions);
  // What the last Produce put on the market of the goods; 0 for goods it did not supply.
  CFixedPoint GetMarketOutput(int32_t goodsIndex) const;
  // sold: what the controller sold of each goods today, by goods index.
  void CalcIncomeAndLoss(const std::vector<CFixedPoint>& sold);
  // One step of PRICE_TWEAKER_WORKFORCE toward what sells, within 0.010 and 1.000; 0 while suspended.
  void AdjustBalance(const std::vector<CFixedPoint>& sold);
  void DailyAccounting(const std::vector<CFixedPoint>& sold);
  CFixedPoint GetProfit() const { return m_Income - m_Loss; }

  int32_t GetSelectionKind() const override { return SELECTION_BUILDING; }
  bool IsSelectable() const override { return true; }
  // Only by the player whose country controls the province; never for a building without a province.
  bool CanSelect() const override;
  // The text (the description) of the full tooltip.
  CString GetTooltip() const override { return GetToolTipText().text; }
  void OnSelect(CSelection&) override {}
  void OnDeselect() override {}
  void ReceiveOrder(CProvince*, bool, bool) override {}
  // The template's name.
  CString GetName() const override;
  // The template's name and description.
  SToolTipText GetToolTipText() const;

  void WriteMembers(ScriptWriter& writer) const override;
  // An "index" outside the templates gives the null template, with an error of the reader.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Ratios never come from a save; the stocks read ("input_stocks", one per input, written when any is not 0)
  // replace the template's when they fit its inputs.
  void AfterRead() override;

private:
  CFixedPoint m_Balance = CFixedPoint(1);
  int32_t m_TemplateIndex;
  CFixedPoint m_MaxLevel;
  CFixedPoint m_Current;
  CFixedPoint m_Income;
  CFixedPoint m_Loss;
  std::vector<CFixedPoint> m_InputStocks;
  std::vector<CFixedPoint> m_InputRatios;
  CEconomyBuildingTemplate* m_Template;
  int32_t m_Province = 0;
  int32_t m_Workforce = 0;
  CFixedPoint m_Efficiency = CFixedPoint(1);
  CFixedPoint m_Capacity;
  CFixedPoint m_Price;
  CFixedPoint m_WorkforceRatio;
  CFixedPoint m_Productivity = CFixedPoint(1);
  CFixedPoint m_InputFactor = CFixedPoint(1);
  // Goods index and amount of each market output supplied by the last Produce; not saved.
  std::vector<std::pair<int32_t, CFixedPoint>> m_MarketOutputs;
  // "input_stocks" as read, until AfterRead takes them.
  std::vector<CFixedPoint> m_ReadStocks;
  bool m_Progress = false;
  bool m_Suspend = false;
};

class CSpecialBuilding : public CEconomyBuilding
{
public:
  explicit CSpecialBuilding(CEconomyBuildingTemplate* buildingTemplate);
  ~CSpecialBuilding() override;

  // The country the building is listed for (its province's controller counts it); the null tag for none.
  const CCountryTag& GetCountry() const { return m_Country; }
  void SetCountry(const CCountryTag& tag) { m_Country = tag; }
  // The carried sub-unit that stands for the missiles (owned; null for none), and the missiles in store.
  CSubUnit* GetSubUnit() const { return m_SubUnit.get(); }
  void SetSubUnit(std::unique_ptr<CSubUnit> subUnit);
  int32_t GetAmmo() const { return m_Ammo; }
  void SetAmmo(int32_t ammo) { m_Ammo = ammo; }
  bool HasMissiles() const { return m_SubUnit != nullptr && m_Ammo > 0; }
  // Null until a wing is built.
  const CHistoricalModel* GetModel() const { return m_Model; }
  // The carried wing of the template's slot data type, of the country's model of that number, at the
  // country's research levels. False (nothing changed) when the slot data names no type or the country has
  // no such model. A wing made while the game runs takes the next id of the game's unit counter, the same on
  // every machine; one rebuilt from a save takes none, so that the loaded game's counter stays the running one's.
  bool BuildWing(const CCountry& controller, int32_t modelNumber, bool takeGameId = false);
  // A completed silo's wing: the template's slot data type at the country's research levels, of the nearest of
  // its models, with the template's missiles in both its tables; a nuclear type counts for the country's
  // nuclear forces and silo list. The silo is listed for its province's controller, so that it counts and
  // reloads. False (nothing changed) without such a type.
  bool ArmCompletedSilo(CCountry& country, const CProvince& province);
  // The wing's store and the ammo: the whole units of the amount.
  void StoreMissiles(CFixedPoint amount);
  // After the whole save is read (the controller's research and models come after the province): the wing
  // and missiles of "model" and "ammo_store".
  void FinishRead(const CCountry* controller);
  // The day's reloading: after SILO_RELOADING_TIME days on which the owner holds uranium, one batch of the
  // empty places its whole uranium units cover.
  void ReloadSilo(const CProvince& province);
  int32_t GetReloadDays() const { return m_ReloadDays; }
  // The date of the silo's last launch; the date it was made before any.
  const CTorDate& GetLaunchDate() const { return m_ReloadDate; }
  void SetLaunchDate(const CTorDate& date) { m_ReloadDate = date; }
  // 0 idle, 1 waiting for its last missile to arrive, 2 reloading.
  int32_t GetSiloState() const { return m_ReloadState; }
  void SetSiloState(int32_t state) { m_ReloadState = state; }
  // The step of every game hour.
  void HourlyUpdate() {}

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CCountryTag m_Country;
  const CHistoricalModel* m_Model = nullptr;
  std::unique_ptr<CSubUnit> m_SubUnit;
  int32_t m_Ammo = 0;
  CTorDate m_ReloadDate;
  int32_t m_ReloadDays = 0;
  int32_t m_ReloadState = 0;
  // "model" and "ammo_store" as read, until FinishRead; -1 for none.
  int32_t m_ReadModel = -1;
  int32_t m_ReadAmmo = -1;
};

// The Lua class "CEconomyBuilding": GetTemplate.
const SLuaClass& GetEconomyBuildingLuaClass();
