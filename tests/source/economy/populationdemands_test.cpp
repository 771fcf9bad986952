/*
 * Loads texts of population demands through a reader and checks both the values kept and the
 * problems reported. Each test starts with two consumer goods, textiles and furniture, and ends by
 * destroying the shared demands and goods, so nothing carries over to the next. Amounts are
 * compared as raw thousandths, 0.25 being raw 250.
 */
#include "economy/populationdemands.h"

#include "log/logcategories.h"
#include "support/goods.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
CFixedPoint Raw(int32_t raw) { return CFixedPoint::FromRaw(raw); }

class PopulationDemandsTest : public ::testing::Test
{
protected:
  void SetUp() override { LoadGoods("consumer_goods = { textiles = { } furniture = { } }\n"); }
  void TearDown() override
  {
    CPopulationDemands::DestroyInstance();
    CEconomyGoodsTemplateDataBase::DestroyInstance();
  }
  static CPopulationDemands& Demands() { return *CPopulationDemands::GetInstance(); }
  static void Load(const std::string& text) { Demands().Load(MakeReader(text, false, "population_demands.txt")); }
};

TEST_F(PopulationDemandsTest, ReadsTheDemandsAndTheScaleAndReportsWhatItCannotUse)
{
  EXPECT_EQ(Demands().GetAmount(), 1000) << "before any load";
  RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
  Load("amount = 0\n"
       "textiles = 0.25\n"
       "cofee = { 3 }\n"
       "dvi_scale = { 0 1 }\n"
       "dvi_scale = { 0 2 0.5 }\n"
       "furniture = 0.1\n");
  std::string text;
  for (const std::string& line : log.TrimmedTexts())
    text += line + "\n";
  EXPECT_NE(text.find("line: 1"), std::string::npos) << text;
  EXPECT_NE(text.find("cofee"), std::string::npos) << text;
  EXPECT_NE(text.find("line: 5"), std::string::npos) << "the second list: " << text;
  EXPECT_NE(text.find("population_demands.txt"), std::string::npos) << text;
  EXPECT_EQ(Demands().GetAmount(), 1000) << "0 would divide by nothing";
  EXPECT_EQ(Demands().GetGoodsDemand(1), Raw(250));
  EXPECT_EQ(Demands().GetGoodsDemand(2), Raw(100)) << "read on after the reports";
  EXPECT_EQ(Demands().GetGoodsDemand(0), CFixedPoint());
  EXPECT_EQ(Demands().GetGoodsDemand(99), CFixedPoint());
  // A scale is read by position counted from 0, so { 0 2 0.5 } gives 2.000 at 1, 0.500 at 2 and 0
  // at 3.
  EXPECT_EQ(Demands().GetDVIScale(1), CFixedPoint(2)) << "the second list in force";
  EXPECT_EQ(Demands().GetDVIScale(2), Raw(500));
  EXPECT_EQ(Demands().GetDVIScale(3), CFixedPoint()) << "beyond the list";

  Load("textiles = 0.5\n");
  EXPECT_EQ(Demands().GetGoodsDemand(1), Raw(500));
  EXPECT_EQ(Demands().GetGoodsDemand(2), CFixedPoint()) << "a new load starts afresh";
  EXPECT_EQ(Demands().GetDVIScale(1), CFixedPoint());
}

TEST_F(PopulationDemandsTest, TheAmountsDigitsCountItsTens)
{
  // The digits are the divisions by ten possible before the amount falls below 1: 1000 allows
  // three, 50 allows one and leaves 5, and 5 allows none.
  for (const auto& [amount, digits] : {std::pair{1000, 3}, std::pair{50, 1}, std::pair{5, 0}, std::pair{10, 1}})
  {
    Load("amount = " + std::to_string(amount) + "\n");
    EXPECT_EQ(Demands().GetAmountDigits(), digits) << amount;
  }
}
} // namespace
