/*
 * Checks the goods templates: their numbering, groups and defaults, the conversion table, and the
 * goods and goods lists that refer to them. Each test loads its own text into the shared database,
 * and objects read later find their templates there by key or by index. Reading a goods list also
 * writes to the templates it finds, so the database is destroyed after each test.
 */
#include "economy/economygoods.h"

#include "log/logcategories.h"
#include "script/keywords.h"
#include "support/goods.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class EconomyGoodsTest : public ::testing::Test
{
protected:
  void TearDown() override { CEconomyGoodsTemplateDataBase::DestroyInstance(); }

  // The key must name a loaded template, as the search gives nullptr for an unknown one and the
  // result is dereferenced here.
  static const CEconomyGoodsTemplate& Goods(const char* key)
  {
    return *CEconomyGoodsTemplateDataBase::GetInstance()->FindTemplate(CString(key));
  }
};

TEST_F(EconomyGoodsTest, TemplatesAreNumberedInFileOrderAfterTheNullTemplate)
{
  const CEconomyGoodsTemplateDataBase& goods =
      LoadGoods("raw = { coal = { base_production = 2.5 color = { 10 20 30 } } steel = { } }\n"
                "other = { ore = { color = { 10 } pool_resource = money local_economy = yes } oil = { pool_resource = fuel } }\n"
                "military_supplies = { shells = { } }\n"
                "stores = { military_supplies = { } }\n");
  ASSERT_EQ(goods.GetTemplateCount(), 7);
  EXPECT_EQ(goods.GetTemplate(0), CEconomyGoodsTemplateDataBase::GetNullTemplate());
  EXPECT_EQ(goods.FindTemplate("null"), goods.GetTemplate(0));
  EXPECT_EQ(goods.FindTemplate("Coal"), nullptr) << "keys are exact";
  EXPECT_EQ(Goods("coal").GetIndex(), 1);
  EXPECT_EQ(Goods("steel").GetIndex(), 2);
  EXPECT_EQ(goods.GetTemplate(2), &Goods("steel"));
  EXPECT_EQ(goods.GetTemplate(7), goods.GetTemplate(0)) << "outside the templates: the null template";
  ASSERT_EQ(goods.GetGroups().size(), 4U);
  const CEconomyGoodsGroup& raw = *goods.GetGroups()[0];
  EXPECT_EQ(raw.GetMembers().GetSize(), 2);
  // A group's members are template indices, not pointers: 1 is coal.
  EXPECT_EQ(raw.GetMembers().GetHeadData(), 1);
  EXPECT_EQ(raw.GetFactoryModifierKey(), CString("factory_raw_modifier"));
  EXPECT_EQ(Goods("coal").GetGroup(), &raw);
  EXPECT_EQ(Goods("coal").GetCountryModifierKey(), CString("country_coal_modifier"));
  EXPECT_EQ(Goods("coal").GetBaseProduction(), CFixedPoint::FromRaw(2500));
  // The text gives coal neither a priority nor a usage, so this and the next line show the
  // defaults.
  EXPECT_EQ(Goods("coal").GetPriority(), 1);
  EXPECT_EQ(Goods("coal").GetUsage(), KEYWORD_INPUT_GOODS);

  struct SCase
  {
    const char* key;
    int32_t color;
    int32_t pool;
    bool local;
    bool military;
  };
  // The first colour number fills the lowest byte: 10 + 20 × 256 + 30 × 65536 is 1971210. Pool
  // goods 11 is one past the last kind and means none; ore gets it too, although it names money.
  // The military mark follows the group's name: shells has it, while the goods called
  // military_supplies, in the group "stores", does not.
  for (const SCase& c : {SCase{"coal", 1971210, 11, false, false}, SCase{"steel", 0, 11, false, false},
                         SCase{"ore", 10, 11, true, false}, SCase{"oil", 0, 1, false, false},
                         SCase{"shells", 0, 11, false, true}, SCase{"military_supplies", 0, 11, false, false}})
  {
    const CEconomyGoodsTemplate& g = Goods(c.key);
    EXPECT_EQ(g.GetColor(), c.color) << c.key;
    EXPECT_EQ(g.GetPoolGoods(), c.pool) << c.key;
    EXPECT_EQ(g.IsLocalEconomy(), c.local) << c.key;
    EXPECT_EQ(g.IsMilitarySupplies(), c.military) << c.key;
  }
}

TEST_F(EconomyGoodsTest, TheLastConversionLineOfAStockpileGoodsWins)
{
  const CEconomyGoodsTemplateDataBase& goods =
      LoadGoods("raw = { coal = { } steel = { } centrifuges = { } }\n"
                "conversion = { coal = supplies coal = fuel steel = supplies nothing = spies steel = money }\n");
  // Supplies is given to coal and then to steel, so steel's index 2 replaces 1. Money takes no
  // conversion even though a line names it, and 0, the null template's index, stands for none.
  EXPECT_EQ(goods.GetConversionGoods(0), 2) << "supplies: steel";
  EXPECT_EQ(goods.GetConversionGoods(1), 1) << "fuel: coal";
  EXPECT_EQ(goods.GetConversionGoods(2), 0) << "money: none";
  EXPECT_EQ(goods.GetConversionGoods(9), 0) << "spies: no such goods";
  EXPECT_EQ(goods.GetTemplateIndexForGood(0), 2);
  EXPECT_EQ(goods.GetCentrifugesIndex(), 3);
}

TEST_F(EconomyGoodsTest, AStrayBlockInAGoodsIsReportedOnceAndTheRestReads)
{
  // The log must be listening before the load. The block stands where a number belongs; the
  // priority after it and the next goods must still be read.
  RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
  LoadGoods("raw = { coal = { cost = { 1 2 } priority = 2 } steel = { priority = 4 } }\n");
  EXPECT_EQ(log.TrimmedTexts().size(), 1U);
  EXPECT_EQ(Goods("coal").GetPriority(), 2);
  EXPECT_EQ(Goods("steel").GetPriority(), 4);
}

TEST_F(EconomyGoodsTest, AGoodReadsItsTemplateByIndexAndWritesValueThenIndex)
{
  LoadGoods("raw = { coal = { } steel = { } }\n");
  struct SCase
  {
    const char* text;
    int32_t index;
  };
  // The good starts with coal, index 1, so a result of 2 or 0 shows that the template was
  // replaced. An index outside the database falls back to the null template, while the amount is
  // kept.
  for (const SCase& c : {SCase{"value = 1.5 index = 2", 2}, SCase{"value = 1.5 index = 99", 0},
                         SCase{"value = 1.5 index = -1", 0}})
  {
    CEconomyGood good(&Goods("coal"), CFixedPoint());
    std::unique_ptr<ScriptReader> reader = MakeReader(std::string("good = { ") + c.text + " }");
    reader->NextToken();
    reader->ReadObject(good);
    EXPECT_EQ(good.GetTemplate()->GetIndex(), c.index) << c.text;
    EXPECT_EQ(good.GetAmount(), CFixedPoint::FromRaw(1500)) << c.text;
  }
  EXPECT_EQ(WrittenMembers(CEconomyGood(&Goods("steel"), CFixedPoint::FromRaw(1500))), "value=1.500;index=2;");
}

TEST_F(EconomyGoodsTest, AGoodsListKeepsTheGoodsItFindsAndMarksTheirUsage)
{
  LoadGoods("raw = { coal = { } steel = { } }\n");
  CEconomyGoodsList list;
  std::unique_ptr<ScriptReader> reader = MakeReader("output_goods = { coal = 3 nothing = 4 }");
  reader->NextToken();
  list.ReadGoodsList(*reader, KEYWORD_OUTPUT_GOODS);
  ASSERT_EQ(list.GetGoods().size(), 1U);
  EXPECT_EQ(list.GetGoods()[0]->GetTemplate(), &Goods("coal"));
  EXPECT_EQ(list.GetGoods()[0]->GetAmount(), CFixedPoint(3));
  // The usage is stored in the shared template, not in the list's own entry. Steel is not in the
  // list and keeps the default.
  EXPECT_EQ(Goods("coal").GetUsage(), KEYWORD_OUTPUT_GOODS);
  EXPECT_EQ(Goods("steel").GetUsage(), KEYWORD_INPUT_GOODS);
}
} // namespace
