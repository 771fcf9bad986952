/*
 * Holds the kinds of economy buildings read from script and answers what they cost, how long they
 * take to build and what they earn, for C++ callers and for Lua. Loading gives each script block
 * the next free index, lets the template read its own members, and files it under its folded block
 * name for lookup. Index 0 is a shared null template that the database lists but does not own; the
 * others live in m_Owned, while m_Templates keeps plain pointers to them. Loading or clearing
 * therefore ends the life of every template handed out before, except the null one.
 */
#include "economy/economybuildings.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/goodspool.h"
#include "economy/worldmarket.h"
#include "modifier/flexiblemodifier.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

namespace
{
CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// Takes the member's value token; a value other than the yes keyword counts as no.
bool IsYes(const ScriptReader& reader) { return reader.GetValueToken().GetType() == KEYWORD_YES; }

// Storing and searching must both fold through here, or a key written in another case would not be
// found.
CString FoldedKey(const CString& key)
{
  CString folded = key;
  folded.ToLower();
  return folded;
}
} // namespace

// An empty key skips the text lookup, so the null template has an empty name.
CEconomyBuildingTemplate::CEconomyBuildingTemplate(const CString& key, int32_t index)
    : m_Type(DEFAULT_KEYWORD), m_Index(index), m_Key(key), m_Name(key.IsEmpty() ? CString() : Localised(key))
{
}

CEconomyBuildingTemplate::~CEconomyBuildingTemplate() = default;

CString CEconomyBuildingTemplate::GetDescription() const { return Localised(m_Key + "_desc"); }

// Handles one member of the block at a time, so members may come in any order; keys not listed
// here go to the base class.
void CEconomyBuildingTemplate::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TYPE: m_Type = reader.GetValueToken().GetType(); return;
  case KEYWORD_WORKFORCE: reader.ReadInt(m_Workforce); return;
  case KEYWORD_TIME: reader.ReadInt(m_Time); return;
  case KEYWORD_AMMO_STORE: reader.ReadInt(m_AmmoStore); return;
  case KEYWORD_COST: reader.ReadFixedPoint(m_Cost); return;
  case KEYWORD_MAX_LEVEL: reader.ReadFixedPoint(m_MaxLevel); return;
  case KEYWORD_UPKEEP: reader.ReadFixedPoint(m_Upkeep); return;
  case KEYWORD_COLOR: reader.ReadString(m_Color); return;
  case KEYWORD_SLOTDATA: reader.ReadString(m_SlotData); return;
  case KEYWORD_NAME:
    // The name text follows the new key only when a string was read. The database still finds the
    // template by its block name, because Load files it under that.
    if (reader.ReadString(m_Key))
    {
      m_Name = Localised(m_Key);
      // A modifier block read before the name took the old key and has to be renamed; one read
      // after it is created with the new key.
      if (m_Modifier != nullptr)
        m_Modifier->SetKey(m_Key);
    }
    return;
  // The display flags are only ever set.
  case KEYWORD_VISIBILITY: m_Visibility = m_Visibility || IsYes(reader); return;
  case KEYWORD_ONMAP: m_OnMap = m_OnMap || IsYes(reader); return;
  // Unlike the two flags above, a later "no" takes an earlier "yes" back.
  case KEYWORD_ON_OCCUPY_DESTROY: m_DestroyedOnOccupation = IsYes(reader); return;
  case KEYWORD_INITIAL_COST: reader.ReadObject(m_InitialCost); return;
  case KEYWORD_INPUT_GOODS: m_InputGoods.ReadGoodsList(reader, KEYWORD_INPUT_GOODS); return;
  case KEYWORD_OUTPUT_GOODS: m_OutputGoods.ReadGoodsList(reader, KEYWORD_OUTPUT_GOODS); return;
  case KEYWORD_MODIFIER:
    // A second modifier block reads into the same object instead of replacing it.
    if (m_Modifier == nullptr)
      m_Modifier = std::make_unique<CStaticModifier>(m_Key);
    reader.ReadObject(*m_Modifier);
    return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

// The modifier's name is built from the current key, so a "name" member also changes which country
// modifier applies. In thousandths, a cost of 200.000 with a modifier of -0.100 gives 200000 * 900
// / 1000 = 180000, which is 180.000. The product is formed in 64 bits because it can pass the
// 32-bit range before the division.
CFixedPoint CEconomyBuildingTemplate::GetInitialCost(const CCountry& country, int32_t goods) const
{
  const int64_t modifier = country.GetGlobalModifier().GetValue(m_Key + "_initial_cost").GetRaw();
  return CFixedPoint::FromRaw(
      static_cast<int32_t>(int64_t{m_InitialCost.GetAmount(goods).GetRaw()} * (1000 + modifier) / 1000));
}

// The two modifiers are added together before they scale the time, and negative values shorten it.
// With 30 days and a sum of -0.050, 30000 * 950 / 1000 = 28500 thousandths, and the last division
// drops the half day to give 28.
int32_t CEconomyBuildingTemplate::GetBuildTime(const CCountry& country) const
{
  const CModifier& modifier = country.GetGlobalModifier();
  const int64_t speed = modifier.GetValue("country_buildingspeed_modifier").GetRaw();
  const int64_t time = modifier.GetValue("country_economy_building_time").GetRaw();
  const int64_t days = int64_t{m_Time} * 1000;
  return static_cast<int32_t>(days * (1000 + speed + time) / 1000 / 1000);
}

// Goods without a template and goods tied to a stockpile good add nothing to either side. With
// 2.000 of output at price 5.000, 3.000 of input at price 2.000 and an import factor of 1.500, the
// result is 10.000 - 9.000 = 1.000.
CFixedPoint CEconomyBuildingTemplate::EstimateProfit() const
{
  const CFixedPoint importFactor = GetDefine(DEFINE_ECONOMY_IMPORT_PRICE_FACTOR);
  const CWorldMarket& market = *CWorldMarket::GetInstance();
  auto value = [&market](const CEconomyGoodsList& list, bool imported, CFixedPoint factor)
  {
    CFixedPoint sum;
    for (const std::unique_ptr<CEconomyGood>& good : list.GetGoods())
    {
      const CEconomyGoodsTemplate* goods = good->GetTemplate();
      if (goods == nullptr || goods->GetPoolGoods() != CEconomyGoodsTemplate::NO_POOL_GOODS)
        continue;
      const CFixedPoint worth = good->GetAmount() * market.GetPrice(goods->GetIndex());
      sum += imported ? worth * factor : worth;
    }
    return sum;
  };
  return value(m_OutputGoods, false, importFactor) - value(m_InputGoods, true, importFactor);
}

// The cost is charged per build day, so modifiers that shorten the time also lower the total. At
// 0.500 a day for 85 days and an initial 180.000, the country needs 222.500. A NaN amount fails
// the comparison and counts as too little.
bool CEconomyBuildingTemplate::CanAffordConstruction(const CCountry& country, float money) const
{
  const CFixedPoint total = m_Cost * CFixedPoint(GetBuildTime(country)) +
                            GetInitialCost(country, CInvestmentInitialCost::MONEY);
  return money >= static_cast<float>(total.GetRaw()) / 1000.0f;
}

// ---- The database ----

namespace
{
CEconomyBuildingTemplateDataBase* g_Database = nullptr;
} // namespace

// Clearing puts the null template in place, so index 0 exists even before a load.
CEconomyBuildingTemplateDataBase::CEconomyBuildingTemplateDataBase() { Clear(); }

CEconomyBuildingTemplateDataBase* CEconomyBuildingTemplateDataBase::GetInstance()
{
  if (g_Database == nullptr)
  {
    g_Database = new CEconomyBuildingTemplateDataBase;
    // Flexible modifier texts name production templates by their display names.
    SetFlexibleModifierNameLookup(EFlexibleNameKind::ECONOMY_BUILDING, [](const CString& key) -> const CString*
    {
      // The database is asked for anew at each call instead of being captured, so the lookup does
      // not hold on to a destroyed instance. The returned name belongs to the template and lasts
      // only until the next Clear or Load.
      const CEconomyBuildingTemplate* buildingTemplate = GetInstance()->FindTemplate(key);
      return buildingTemplate != nullptr ? &buildingTemplate->GetName() : nullptr;
    });
  }
  return g_Database;
}

// Frees the owned templates too. Resetting the pointer lets the next GetInstance build a fresh
// database.
void CEconomyBuildingTemplateDataBase::DestroyInstance()
{
  delete g_Database;
  g_Database = nullptr;
}

CEconomyBuildingTemplate* CEconomyBuildingTemplateDataBase::GetNullTemplate()
{
  // One object serves every database instance, so its address stays the same across reloads.
  static CNullEconomyBuildingTemplate null;
  return &null;
}

void CEconomyBuildingTemplateDataBase::Clear()
{
  // The plain pointers are dropped before their owners, so the list does not point at freed
  // templates.
  m_Templates.assign(1, GetNullTemplate());
  m_Owned.clear();
  m_Indices.clear();
}

void CEconomyBuildingTemplateDataBase::Load(std::unique_ptr<ScriptReader> reader)
{
  Clear();
  ReadFileMembers(*reader, [this](ScriptReader& in, const ScriptToken& name)
  {
    const CString key = name.GetString();
    // The count before the insertion is the position the template will take: the first block gets
    // 1, after the null template.
    const int32_t index = GetTemplateCount();
    auto made = std::make_unique<CEconomyBuildingTemplate>(key, index);
    in.ReadObject(*made);
    // The plain pointer must be taken before the move below empties the unique pointer.
    m_Templates.push_back(made.get());
    m_Owned.push_back(std::move(made));
    // Two blocks of one key both keep their place in the list, say 1 and 2, but the lookup then
    // answers with 2.
    m_Indices[FoldedKey(key)] = index;
  });
}

CEconomyBuildingTemplate* CEconomyBuildingTemplateDataBase::GetTemplate(int32_t index) const
{
  return index >= 0 && index < GetTemplateCount() ? m_Templates[static_cast<size_t>(index)] : nullptr;
}

// An unknown key gives a null pointer and not the null template, so callers have to test the
// result.
CEconomyBuildingTemplate* CEconomyBuildingTemplateDataBase::FindTemplate(const CString& key) const
{
  const auto found = m_Indices.find(FoldedKey(key));
  return found != m_Indices.end() ? GetTemplate(found->second) : nullptr;
}

bool CanAffordEconomyBuilding(const CEconomyBuildingTemplate& buildingTemplate, const CCountry& country, double money)
{
  // NaN would pass through the clamp unchanged, and converting it to an integer is undefined.
  if (std::isnan(money))
    return false;
  // Amounts beyond the fixed-point range stand at its ends.
  const double thousandths = std::clamp(std::floor(money * 1000.0 + 0.5), double{INT32_MIN}, double{INT32_MAX});
  // An amount of 12.3456 arrives here as 12346 thousandths, that is 12.346. The cast is in range
  // because a double holds both 32-bit limits exactly.
  return buildingTemplate.GetInitialCostRecord().CanAffordMoney(country.GetPool().Get(GOODS_MONEY),
                                                                CFixedPoint::FromRaw(static_cast<int32_t>(thousandths)));
}

namespace
{
// Each row gives the Lua name, its arguments and the C++ function behind it. CanAfford leads to
// the free function above, not to CanAffordConstruction.
const SLuaMember DATABASE_LUA_MEMBERS[] = {
    {"GetBuilding", "(key)", "CEconomyBuildingTemplateDataBase::FindTemplate"},
    {"CanAfford", "(template, tag, money)", "CanAffordEconomyBuilding"},
};
const SLuaMember TEMPLATE_LUA_MEMBERS[] = {
    {"GetName", "(self)", "CEconomyBuildingTemplate::GetName"},
    {"GetIndex", "(self)", "CEconomyBuildingTemplate::GetIndex"},
    {"GetInitialMoneyCost", "(self)", "CEconomyBuildingTemplate::GetInitialMoneyCost"},
    {"GetTag", "(self)", "CEconomyBuildingTemplate::GetTag"},
};
} // namespace

const SLuaClass& GetEconomyBuildingDataBaseLuaClass()
{
  // The descriptor points into the static table and is itself static, so the returned reference
  // stays valid; the row count follows the table.
  static const SLuaClass luaClass = {"CEconomyBuildingDataBase", DATABASE_LUA_MEMBERS, std::size(DATABASE_LUA_MEMBERS)};
  return luaClass;
}

const SLuaClass& GetEconomyBuildingTemplateLuaClass()
{
  static const SLuaClass luaClass = {"CEconomyBuildingTemplate", TEMPLATE_LUA_MEMBERS, std::size(TEMPLATE_LUA_MEMBERS)};
  return luaClass;
}
