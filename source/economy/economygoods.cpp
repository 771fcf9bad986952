/*
 * Loads the goods script into one process-wide database of templates and groups, and reads lists
 * of goods with amounts against it. Load empties the database, then takes a top-level block either
 * as the conversion table or as a group, whose members become templates numbered from 1 in file
 * order. The conversion block can tie only templates already read, so it has to follow their
 * groups. Goods hold bare pointers to templates that the database owns, valid until the next Load
 * or DestroyInstance.
 */
#include "economy/economygoods.h"

#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "text/localisedtext.h"

namespace
{
CEconomyGoodsTemplateDataBase* g_Database = nullptr;

// The stockpile goods of a "pool_resource" or "conversion" keyword; -1 for any other.
int32_t PoolGoodsOf(int32_t keyword)
{
  // The numbers are EGoods indexes written out (fuel 1, satellites 7); the two must stay in step.
  switch (keyword)
  {
  case KEYWORD_SUPPLIES: return 0;
  case KEYWORD_FUEL: return 1;
  case KEYWORD_SATELLITES: return 7;
  case KEYWORD_URANIUM: return 8;
  case KEYWORD_SPIES: return 9;
  default: return -1;
  }
}

// "factory_" and "fuel" give "factory_fuel_modifier".
CString ModifierKey(const char* prefix, const CString& key) { return CString(prefix) + key + "_modifier"; }
} // namespace

CEconomyGoodsTemplate::CEconomyGoodsTemplate(const CString& key, int32_t index)
    : m_Index(index), m_Key(key),
      m_LocalisedName(GetText(TEXT_TAG, CString("resource_") + key).ToString(GetDisplayGrammar())),
      m_FactoryModifierKey(ModifierKey("factory_", key)), m_ProvinceModifierKey(ModifierKey("province_", key)),
      m_CountryModifierKey(ModifierKey("country_", key)), m_Usage(KEYWORD_INPUT_GOODS)
{
  // Goods keys may be keywords already ("supplies"): that is no fault here.
  GetDynamicToken(key, true);
}

CEconomyGoodsTemplate::CEconomyGoodsTemplate()
    : m_Index(0), m_Key("null"), m_FactoryModifierKey(ModifierKey("factory_", m_Key)),
      m_ProvinceModifierKey(ModifierKey("province_", m_Key)), m_CountryModifierKey(ModifierKey("country_", m_Key)),
      m_Usage(KEYWORD_INPUT_GOODS)
{
}

void CEconomyGoodsTemplate::SetGroup(const CEconomyGoodsGroup* group)
{
  m_Group = group;
  m_MilitarySupplies = group != nullptr && group->GetKey() == "military_supplies";
}

void CEconomyGoodsTemplate::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_COLOR:
  {
    std::vector<int32_t> parts;
    ReadIntegerList(reader, parts);
    // Exactly three parts are used: missing ones count as 0 and extra ones are dropped. For 255
    // 128 the colour is 255 + 128 × 256 + 0 = 33023.
    parts.resize(3, 0);
    m_Color = parts[0] + parts[1] * 256 + parts[2] * 65536;
    return;
  }
  case KEYWORD_PRIORITY: reader.ReadInt(m_Priority); return;
  case KEYWORD_COST: reader.ReadFixedPoint(m_Cost); return;
  case KEYWORD_BASE_PRODUCTION: reader.ReadFixedPoint(m_BaseProduction); return;
  case KEYWORD_INFRA_PRODUCTION: reader.ReadFixedPoint(m_InfraProduction); return;
  case KEYWORD_BASE_POP: reader.ReadFixedPoint(m_BasePop); return;
  case KEYWORD_INFRA_POP: reader.ReadFixedPoint(m_InfraPop); return;
  case KEYWORD_POOL_RESOURCE:
  {
    const int32_t goods = PoolGoodsOf(reader.GetValueToken().GetType());
    m_PoolGoods = goods >= 0 ? goods : NO_POOL_GOODS;
    return;
  }
  case KEYWORD_LOCAL_ECONOMY: m_LocalEconomy = reader.GetValueToken().GetType() == KEYWORD_YES; return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

CNullEconomyGoodsTemplate* CNullEconomyGoodsTemplate::GetInstance()
{
  // Lives to the end of the program, so it is not among the templates that Clear frees.
  static CNullEconomyGoodsTemplate instance;
  return &instance;
}

CEconomyGoodsGroup::CEconomyGoodsGroup(const CString& key)
    : m_Key(key), m_ProvinceModifierKey(ModifierKey("province_", key)),
      m_FactoryModifierKey(ModifierKey("factory_", key)), m_CountryModifierKey(ModifierKey("country_", key))
{
}

void CEconomyGoodsGroup::AddMember(int32_t index)
{
  if (!m_Members.Contains(index))
    m_Members.Append(index);
}

CEconomyGoodsTemplateDataBase* CEconomyGoodsTemplateDataBase::GetInstance()
{
  if (g_Database == nullptr)
    g_Database = new CEconomyGoodsTemplateDataBase;
  return g_Database;
}

void CEconomyGoodsTemplateDataBase::DestroyInstance()
{
  delete g_Database;
  g_Database = nullptr;
}

CEconomyGoodsTemplateDataBase::CEconomyGoodsTemplateDataBase() { Clear(); }

void CEconomyGoodsTemplateDataBase::Clear()
{
  // Position 0 holds the null template, which makes a template's index its position. The bare
  // pointers go before the next line frees what they point to.
  m_Templates.assign(1, GetNullTemplate());
  m_Owned.clear();
  m_Groups.clear();
  m_Centrifuges = 0;
  m_Conversion.clear();
}

void CEconomyGoodsTemplateDataBase::Load(std::unique_ptr<ScriptReader> reader)
{
  Clear();
  ReadFileMembers(*reader, [this](ScriptReader& in, const ScriptToken& keyToken)
  {
    if (keyToken.GetType() == KEYWORD_CONVERSION)
      ReadConversion(in);
    else
      ReadGroup(in, keyToken.GetString());
  });
}

void CEconomyGoodsTemplateDataBase::ReadConversion(ScriptReader& reader)
{
  ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken& goodsKey)
  {
    // Read as goods key = stockpile keyword: a goods with the value "fuel" is tied to 1. A later
    // line for the same stockpile goods replaces the earlier one.
    const CEconomyGoodsTemplate* goods = FindTemplate(goodsKey.GetString());
    const int32_t pool = PoolGoodsOf(in.GetValueToken().GetType());
    if (goods == nullptr || pool < 0)
      in.SkipValue();
    else
      m_Conversion[pool] = goods->GetIndex();
  });
}

void CEconomyGoodsTemplateDataBase::ReadGroup(ScriptReader& reader, const CString& key)
{
  auto group = std::make_unique<CEconomyGoodsGroup>(key);
  ReadBlockMembers(reader, [this, &group](ScriptReader& in, const ScriptToken& goodsKey)
  {
    // The count before the template is added is the index it will have: 1 for the first after the
    // null template.
    auto goods = std::make_unique<CEconomyGoodsTemplate>(goodsKey.GetString(), GetTemplateCount());
    group->AddMember(goods->GetIndex());
    in.ReadObject(*goods);
    goods->SetGroup(group.get());
    if (goods->GetKey() == "centrifuges")
      m_Centrifuges = goods->GetIndex();
    // The bare pointer must be taken before the move on the next line leaves goods null.
    m_Templates.push_back(goods.get());
    m_Owned.push_back(std::move(goods));
  });
  // Moving the owner leaves the group itself where it is, so the pointers given to SetGroup stay
  // good.
  m_Groups.push_back(std::move(group));
}

const CEconomyGoodsTemplate* CEconomyGoodsTemplateDataBase::GetTemplate(int32_t index) const
{
  return index >= 0 && index < GetTemplateCount() ? m_Templates[static_cast<size_t>(index)] : GetNullTemplate();
}

const CEconomyGoodsTemplate* CEconomyGoodsTemplateDataBase::FindTemplate(const CString& key) const
{
  for (const CEconomyGoodsTemplate* goods : m_Templates)
    if (goods->GetKey() == key)
      return goods;
  return nullptr;
}

int32_t CEconomyGoodsTemplateDataBase::GetConversionGoods(int32_t poolGoods) const
{
  const auto found = m_Conversion.find(poolGoods);
  return found != m_Conversion.end() ? found->second : 0;
}

void CEconomyGood::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_VALUE, m_Amount);
  // The index is the place in the goods script: reordering the script changes what a saved index
  // names.
  writer.WriteMember(KEYWORD_INDEX, m_Template->GetIndex());
}

void CEconomyGood::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_VALUE)
    reader.ReadFixedPoint(m_Amount);
  else if (key == KEYWORD_INDEX)
  {
    // A value that does not read as a number leaves the template as it was.
    int32_t index = 0;
    if (reader.ReadInt(index))
      m_Template = CEconomyGoodsTemplateDataBase::GetInstance()->GetTemplate(index);
  }
  else
    CPersistent::ReadMember(reader, key);
}

void CEconomyGoodsList::ReadGoodsList(ScriptReader& reader, int32_t usage)
{
  ReadBlockMembers(reader, [this, usage](ScriptReader& in, const ScriptToken& goodsKey)
  {
    // Goods are added to what earlier calls read, and a key given twice makes two entries.
    const CEconomyGoodsTemplate* found = CEconomyGoodsTemplateDataBase::GetInstance()->FindTemplate(goodsKey.GetString());
    CFixedPoint amount;
    if (found == nullptr)
      in.SkipValue();
    else if (in.ReadFixedPoint(amount))
    {
      // The usage is kept on the shared template, not in this list, so the next list that names
      // the goods overwrites it.
      found->SetUsage(usage);
      m_Goods.push_back(std::make_unique<CEconomyGood>(found, amount));
    }
  });
}
