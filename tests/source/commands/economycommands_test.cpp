// The economy commands on the sample world: their written forms and the conversions of their creators, who may
// send them, what each changes of the country, and the finance switches, stock targets and best economic priority
// kept through a save.
#include "commands/economycommands.h"

#include "commands/economyautomationcommands.h"

#include "country/country.h"
#include "economy/countrygdp.h"
#include "economy/distributionsetting.h"
#include "economy/goodspool.h"
#include "log/logcategories.h"
#include "source/commands/twoplayerstest.h"
#include "state/currentgamestate.h"
#include "support/commandio.h"
#include "support/commandroundtrip.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// LKL, played on this machine ("Ann"); WMA on machine 7.
class EconomyCommandsTest : public TwoPlayersTest
{
protected:
  static CCountryTag Lkl() { return CCountryTag::Find("LKL"); }
  // Resolves the tag on every call, so no test has to keep a country pointer across Start or
  // LoadBody.
  static CCountry& Country() { return *Lkl().GetCountry(); }
  // Takes the command by value, stamps the sender on it and returns it, so that a temporary can go
  // straight into Run or IsValid. The default -1 becomes this machine's id, while 7 stays 7.
  template <class Kind> Kind Sent(Kind command, int32_t sender = -1) const
  {
    command.SetSenderMachineId(sender >= 0 ? sender : m_Machine);
    return command;
  }
  // Checks validity first and executes the command directly on the running game. The result tells
  // whether it was accepted; a refused command is not executed.
  static bool Run(CCommand&& command)
  {
    if (!command.IsValid())
      return false;
    command.Execute();
    return true;
  }
  // Turns the shares into plain integers, so that comparisons are exact and a failure prints
  // readable numbers.
  static std::vector<int64_t> Raws(const std::vector<CFixedPoint64>& values)
  {
    std::vector<int64_t> raws;
    for (const CFixedPoint64 value : values)
      raws.push_back(value.GetRaw());
    return raws;
  }
  static std::vector<CFixedPoint64> Shares(const std::vector<int64_t>& raws)
  {
    std::vector<CFixedPoint64> shares;
    for (const int64_t raw : raws)
      shares.push_back(CFixedPoint64::FromRaw(raw));
    return shares;
  }
};
} // namespace

TEST_F(EconomyCommandsTest, EachKindWritesItsMembersAfterTheBaseAndReadsBackTheSame)
{
  // 70000000000 does not fit into 32 bits, so this value shows that shares keep their full width
  // when written and read.
  const CChangeInvestmentCommand investment(Lkl(), Shares({100, 8192, 0, 70000000000}));
  // An empty list is a case of its own: the command is written without a data member and must
  // still read back equal.
  const CChangeInvestmentCommand none(Lkl(), std::vector<CFixedPoint64>{});
  const CChangeStockCommand stock(Lkl(), 12.3456f, 0.9995f);
  const CChangeFinanceCommand finance(Lkl(), true, false, true);
  const CChangeResourceCommand resource(Lkl(), 7, CFixedPoint(3));
  const CSubsidizeCommand subsidy(Lkl(), true, 4);
  for (const CCommand* command :
       std::vector<const CCommand*>{&investment, &none, &stock, &finance, &resource, &subsidy})
    ExpectRoundTrip(*command);
  // The shares as raw whole numbers, none without a list.
  EXPECT_NE(TextOf(investment).find("data=\n{\n\t100\n\t8192\n\t0\n\t70000000000\n}"), std::string::npos)
      << TextOf(investment);
  EXPECT_EQ(TextOf(none).find("data"), std::string::npos);
  const std::unique_ptr<CCommand> read = FromBytes(WriteCommandBytes(investment));
  EXPECT_EQ(Raws(static_cast<const CChangeInvestmentCommand&>(*read).GetShares()),
            (std::vector<int64_t>{100, 8192, 0, 70000000000}));
}

TEST_F(EconomyCommandsTest, TheCreatorsConvertSharesAndStockValuesAsTheScreenAndTheScriptsGiveThem)
{
  // A share of 1 is 32768 raw, rounded to the nearest: 0.25 gives 8192, and 0.1 gives 3276.8 and
  // so 3277. Negative shares become 0. The arguments are not in the order of the settings: the
  // second one, 0.1, ends up last.
  const CChangeInvestmentCommand scripts(Lkl(), 0.25f, 0.1f, 0.0f, 0.2f, 0.15f, 0.3f, -1.0f);
  EXPECT_EQ(Raws(scripts.GetShares()), (std::vector<int64_t>{0, 8192, 4915, 6554, 0, 9830, 3277}));
  // Raw shares are taken in the order given, but a negative one is raised to 0 here too.
  const CChangeInvestmentCommand screen(Lkl(), Shares({-5, 100}));
  EXPECT_EQ(Raws(screen.GetShares()), (std::vector<int64_t>{0, 100}));
  const CChangeStockCommand stock(Lkl(), 12.3456f, 0.9995f);
  // Stock values are in thousandths, rounded and not cut off: 12.3456 becomes 12346 and 0.9995
  // becomes 1000.
  EXPECT_EQ(stock.GetSupplies().GetRaw(), 12346);
  EXPECT_EQ(stock.GetFuel().GetRaw(), 1000);
}

TEST_F(EconomyCommandsTest, SharesGoToTheirSettingsUpToTheSeventhAndTheStockCommandLogsAndSetsTheTargets)
{
  // Eight shares are given, one more than there are settings. The command is still valid, and the
  // surplus 8000 goes nowhere.
  ASSERT_TRUE(Run(Sent(CChangeInvestmentCommand(Lkl(), Shares({1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000})))));
  for (int32_t index = 0; index < CDistributionSetting::KIND_COUNT; ++index)
  {
    const CDistributionSetting& slider = Country().GetSlider(static_cast<CDistributionSetting::EKind>(index));
    // A different value for each setting, 1000 for index 0 and 7000 for index 6, so that a swapped
    // pair would show.
    const int64_t wanted = 1000 * (index + 1);
    // Only a maximum above zero limits the share. It is kept in thousandths and must be converted
    // before comparing: a maximum of 0.125 becomes 4096, so a wanted 4000 would stay and 5000
    // would be cut to 4096.
    const CFixedPoint most = slider.GetMaximum();
    EXPECT_EQ(slider.GetPercentage().GetRaw(),
              most > CFixedPoint() && CFixedPoint64::FromRaw(wanted) > CFixedPoint64::FromFixedPoint(most)
                  ? CFixedPoint64::FromFixedPoint(most).GetRaw()
                  : wanted)
        << index;
  }
  RecordingLog log({LOG_SUPPLY_FUEL});
  {
    // The category is on just inside this block. The second stock command runs after it, so it
    // sets its targets without adding a line to the log.
    const ScopedLogSettings on("logistics_log = yes");
    ASSERT_TRUE(Run(Sent(CChangeStockCommand(Lkl(), 12.3456f, 0.9995f))));
  }
  EXPECT_EQ(log.TrimmedTexts(LOG_SUPPLY_FUEL),
            std::vector<std::string>{"CChangeStockCommand for LKL fuel: 1 supplies: 12.346"});
  EXPECT_EQ(Country().GetStockTarget(GOODS_SUPPLIES).GetRaw(), 12346);
  EXPECT_EQ(Country().GetStockTarget(GOODS_FUEL).GetRaw(), 1000);
  ASSERT_TRUE(Run(Sent(CChangeStockCommand(Lkl(), 0.0f, 2.5f))));
  EXPECT_EQ(log.Lines().size(), 1u) << "the category is off";
  EXPECT_EQ(Country().GetStockTarget(GOODS_SUPPLIES), CFixedPoint());
}

TEST_F(EconomyCommandsTest, TheFinanceSwitchesTheResourceAssignmentAndTheSubsidy)
{
  CCountryGDP& gdp = Country().GetGDP();
  // The starting values matter: the command flips the first two switches and repeats the third,
  // which shows that each argument reaches its own switch.
  ASSERT_FALSE(gdp.IsExtraIncomeOn());
  ASSERT_TRUE(gdp.IsNuclearPurchaseOn());
  ASSERT_TRUE(gdp.IsSatellitePurchaseOn());
  ASSERT_TRUE(Run(Sent(CChangeFinanceCommand(Lkl(), true, false, true))));
  EXPECT_TRUE(gdp.IsExtraIncomeOn());
  EXPECT_FALSE(gdp.IsNuclearPurchaseOn());
  EXPECT_TRUE(gdp.IsSatellitePurchaseOn());

  // Starts from 9, so that an assignment, which gives 3, can be told from an addition, which would
  // give 12, and from a subtraction, which would give 6.
  Country().GetPool().Set(7, CFixedPoint(9));
  ASSERT_TRUE(Run(Sent(CChangeResourceCommand(Lkl(), 7, CFixedPoint::FromRaw(3000)))));
  EXPECT_EQ(Country().GetPool().Get(7), CFixedPoint(3)) << "an assignment";

  // The subsidy command is accepted, yet the saved game is the same before and after it.
  const std::string before = SaveBody(false);
  ASSERT_TRUE(Run(Sent(CSubsidizeCommand(Lkl(), true, 4))));
  EXPECT_EQ(FirstDifference(before, SaveBody(false)), "");

  // Refused: another machine's player, no country, a category outside the stockpile.
  EXPECT_FALSE(Sent(CChangeFinanceCommand(Lkl(), false, true, true), 7).IsValid());
  EXPECT_FALSE(Sent(CChangeStockCommand(Lkl(), 1.0f, 1.0f), 7).IsValid());
  EXPECT_FALSE(Sent(CChangeInvestmentCommand(Lkl(), Shares({1})), 7).IsValid());
  EXPECT_FALSE(Sent(CChangeResourceCommand(CCountryTag(), 7, CFixedPoint())).IsValid());
  // -1 and 11 lie just outside the range on either side; the check after the loop shows that 10 is
  // still inside.
  for (const int32_t category : {-1, 11, 1000})
    EXPECT_FALSE(Sent(CChangeResourceCommand(Lkl(), category, CFixedPoint())).IsValid()) << category;
  EXPECT_TRUE(Sent(CChangeResourceCommand(Lkl(), 10, CFixedPoint())).IsValid());
}

// The switches and targets a player set come back with the country; a country whose settings are a new game's
// writes none of them.
TEST_F(EconomyCommandsTest, FinanceSwitchesAndStockTargetsSurviveASaveAndItsLoadByteForByte)
{
  // Saved before any command, to show that settings at their starting values leave no trace in the
  // text.
  const std::string untouched = SaveBody(false);
  for (const char* member : {"extra_income=yes", "nukes=no", "satellites=no"})
    EXPECT_EQ(untouched.find(member), std::string::npos) << member;
  // All three switches are moved away from their starting values, because a switch left as it was
  // would not be written and its loading would go untested.
  ASSERT_TRUE(Run(Sent(CChangeFinanceCommand(Lkl(), true, false, false))));
  ASSERT_TRUE(Run(Sent(CChangeStockCommand(Lkl(), 40.0f, 12.5f))));
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  for (const char* member : {"extra_income=yes", "nukes=no", "satellites=no", "supplies=40.000", "fuel=12.500"})
    EXPECT_NE(text.find(member), std::string::npos) << member;
  // Starts a new game, so that the values checked below must come from the load. The players are
  // recorded again for that game.
  Start();
  m_Game->RecordPlayers({{"Ann", m_Machine, "LKL"}, {"Bo", 7, "WMA"}});
  for (const bool fromBinary : {false, true})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    // Both forms are compared after each load, so a game read from text must also give the same
    // binary, and the other way round.
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "");
    EXPECT_TRUE(SaveBody(true) == binary);
    const CCountryGDP& gdp = Country().GetGDP();
    EXPECT_TRUE(gdp.IsExtraIncomeOn());
    EXPECT_FALSE(gdp.IsNuclearPurchaseOn());
    EXPECT_FALSE(gdp.IsSatellitePurchaseOn());
    EXPECT_EQ(Country().GetStockTarget(GOODS_SUPPLIES), CFixedPoint(40));
    EXPECT_EQ(Country().GetStockTarget(GOODS_FUEL), CFixedPoint::FromRaw(12500));
  }
}

// The computer's best economic priority reaches the country's sliders on every machine: only for a country the
// sender may act for, only a level the sliders know, and it stays through a save and its load.
TEST_F(EconomyCommandsTest, TheBestEconomicPriorityIsSetForACountryItsSenderActsForAndIsSaved)
{
  const CCountryTag egt = CCountryTag::Find("EGT");
  struct Case
  {
    const char* country;
    // EGT is played by neither Ann nor Bo: the host may act for it, machine 7 may not.
    int32_t sender; // -1 this machine, the host
    int32_t priority;
    bool valid;
  };
  const Case cases[] = {
      {"LKL", -1, 3, true},  {"LKL", -1, 0, true},  {"LKL", -1, 4, true},  {"LKL", -1, 5, false},
      {"LKL", -1, -1, false}, {"LKL", 7, 2, false},  {"EGT", -1, 2, true},  {"EGT", 7, 2, false},
      {"WMA", 7, 1, true},
  };
  for (const Case& c : cases)
  {
    CCountry& country = *CCountryTag::Find(c.country).GetCountry();
    // Reset before each case, so that a refused command is seen to leave 0. For the accepted
    // priority 0, the result of Run is what tells it from a refusal.
    country.SetSliderRequest(0);
    EXPECT_EQ(Run(Sent(CSetEconomyPriorityCommand(country.GetCountryTag(), c.priority), c.sender)), c.valid)
        << c.country << " " << c.sender << " " << c.priority;
    EXPECT_EQ(country.GetSliderRequest(), c.valid ? c.priority : 0) << c.country << " " << c.priority;
  }
  ExpectRoundTrip(CSetEconomyPriorityCommand(egt, 4));
  // The table leaves requests behind, and the save below must hold none for its check to mean
  // anything.
  for (const char* letters : {"LKL", "EGT", "WMA"})
    CCountryTag::Find(letters).GetCountry()->SetSliderRequest(0);

  const std::string untouched = SaveBody(false);
  EXPECT_EQ(untouched.find("economy_slider_priority"), std::string::npos) << "not written at 0";
  ASSERT_TRUE(Run(Sent(CSetEconomyPriorityCommand(egt, 3))));
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  EXPECT_NE(text.find("economy_slider_priority=3"), std::string::npos);
  Start();
  m_Game->RecordPlayers({{"Ann", m_Machine, "LKL"}, {"Bo", 7, "WMA"}});
  for (const bool fromBinary : {false, true})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    // The tag is looked up again after each load, so this reads the loaded country and not the one
    // that was changed before saving.
    EXPECT_EQ(egt.GetCountry()->GetSliderRequest(), 3);
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "");
    EXPECT_TRUE(SaveBody(true) == binary);
  }
}
