// CWingOption: a row of an air battle's or a bombing raid's "planes" list: an air wing (named by id) with its
// strength and organisation, or a target of the raid in the battle's province: a building type, the
// production of a good or its stock, each with a bar of what is left.
#pragma once

#include "gui/listbox.h"
#include "ingame/tooltiptext.h"
#include "script/id.h"
#include "script/idlookup.h"

#include <cstdint>

class CBuilding;
class CGui;
class CGuiObject;
class CProvince;
class CSubUnit;

class CWingOption : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "wing_option";
  static constexpr const char* NAME = "wing_option";
  // The good index of no production or stock target.
  static constexpr int32_t NO_GOOD = 11;

  // A wing when the id is one; else a building type's target, else the production good's, else the stock's.
  CWingOption(const CID& wing, CProvince* province, const CBuilding* building, int32_t productionGood,
              int32_t stockGood, CGui* gui);

  void Refresh() override;
  // A wing's strength, organisation or battle modifiers; a target's value left, stock or production.
  SToolTipText& GetTooltip(SToolTipText& out, const CGuiObject* element) const;
  CSubUnit* Resolve() const { return m_Lookup.Find(m_WingId); }
  const CID& GetWingId() const { return m_WingId; }
  const CBuilding* GetBuilding() const { return m_Building; }
  int32_t GetProductionGood() const { return m_ProductionGood; }
  int32_t GetStockGood() const { return m_StockGood; }
  CProvince* GetProvince() const { return m_Province; }
  bool IsTarget() const { return m_WingId.IsNull(); }

private:
  TIdLookup<CSubUnit> m_Lookup;
  CID m_WingId;
  // A database type: it lives as long as the game's definitions; the province's record is looked up by it.
  const CBuilding* m_Building;
  int32_t m_ProductionGood;
  int32_t m_StockGood;
  CProvince* m_Province;
};
