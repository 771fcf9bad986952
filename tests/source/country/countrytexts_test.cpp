/*
 * Checks the texts a country builds for display: the national unity tooltip, the surrender title,
 * the exile and occupation text, and the variables put into other texts. The fixture loads a small
 * text database and one government, builds two countries and five provinces, and marks AAA as the
 * player's country, which decides between the "we" and "they" wording. Tests set unity, warfare
 * effects or province lists directly and compare the finished strings, colour codes included.
 * TearDown takes the parts away in an order that leaves no country with a government or province
 * that is already gone.
 */
#include "country/country.h"

#include "core/byteblob.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/golden.h"
#include "support/politicsgroups.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The values are table indexes and follow the order in which the tags are passed to
// MakeCountryTable.
enum : int32_t
{
  AAA = 1,
  BBB = 2,
};

// One entry per line, key and text each closed by a semicolon. Names between dollar signs are
// replaced by values, and the trailing spaces of the three effect names end up in the expected
// strings.
const std::string TEXTS = "NATIONAL_UNITY_IRO;National unity;\n"
                          "NATIONAL_UNITY_CURRENT_CHANGE;Change today:;\n"
                          "STRANNUAL_CHANGE;Change this year:;\n"
                          "STW_CONV;Convoy raids ;\n"
                          "STW_ALLIES;Allies ;\n"
                          "STW_BOMB;Bombing ;\n"
                          "MODIFIER_NATIONAL_UNITY;National unity;\n"
                          "war;At war;\n"
                          "SURRENDER_TITLE;Surrender at $VAL$%;\n"
                          "WE_ARE_GOV_EXILE;We govern from exile;\n"
                          "IS_IN_EXILE;governs from exile;\n"
                          "SURRENDER_DETAILS;We are $OCCUPATION$% occupied at unity $UNITY$;\n"
                          "SURRENDER_DETAILS_THEY;They are $OCCUPATION$% occupied at unity $UNITY$;\n"
                          "republic_ruler;President;\n";

// AAA and BBB, AAA played on this machine, both republics; provinces 1 to 4 without owners yet.
class CountryTextsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CreateTextDatabase(CByteBlob(TEXTS.data(), static_cast<uint32_t>(TEXTS.size())), 1);
    SetDisplayGrammar(STextGrammar{1, 0, 0, 0});
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    LoadGovernments("republic = { }\n");
    // Both countries are given this government, so the politics databases have to stay until the
    // countries have been reset.
    const CGovernment* republic = &FindGovernment("republic");
    MakeCountryTable({"AAA", "BBB"});
    for (int32_t id = 0; id <= 4; ++id)
    {
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    HandProvincesToGameState(m_Provinces);
    State().SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
    State().SetController(Country(AAA).GetCountryTag(), 1);
    for (const int32_t index : {AAA, BBB})
      Country(index).SetGovernment(*republic);
  }

  void TearDown() override
  {
    // Countries and game state are cleared before the provinces, and the provinces before the
    // templates they were built with.
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    m_Templates.clear();
    CCountryDataBase::DestroyInstance();
    DestroyPoliticsDatabases();
    CModifierDefinition::DestroyAll();
    // Replaces the test's texts with an empty database, so that they do not reach the tests that
    // run afterwards.
    CreateTextDatabase(CByteBlob(), 1);
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  CProvince& Province(int32_t id) { return *m_Provinces[static_cast<size_t>(id)]; }
  // Through one event of each kind, weighed by 1 at a rating of 100.
  static void SetImpacts(CCountry& country, int32_t convoy, int32_t allies, int32_t bombing)
  {
    CStrategicWarfare& warfare = country.GetStrategicWarfare();
    // Drops the events of an earlier call, so the three amounts given are the whole effect and not
    // an addition to the last case.
    warfare.Clear();
    country.SetEconomyRating(CFixedPoint(100));
    warfare.AddConvoy(CFixedPoint::FromRaw(convoy), CTorDate());
    warfare.AddAllies(CFixedPoint::FromRaw(allies), CTorDate());
    warfare.AddBombing(CFixedPoint::FromRaw(bombing), CTorDate());
  }
  static std::string Tooltip(int32_t index) { return Country(index).GetNationalUnityTooltip().GetBuffer(); }

  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};
} // namespace

TEST_F(CountryTextsTest, NationalUnityTooltipShowsValueChangeAndTheYearBySource)
{
  CCountry& country = Country(AAA);
  // Today's change: (0.750 + 0.500) / 30, over the square root of 20 whole points above 50.
  country.SetNationalUnity(CFixedPoint::FromRaw(70500));
  // An effect of 1.000 less 0.250 makes the 0.750 above, and the static modifier below adds the
  // 0.500. That is 1.250 / 30, about 0.042, and divided by the root of 20, about 4.47, it leaves
  // roughly 0.009.
  SetImpacts(country, 1000, -250, 0);
  CStaticModifier war(CString("war"));
  war.AddValue({CFixedPoint::FromRaw(500), CModifierDefinition::Get(MODIFIER_NATIONAL_UNITY)});
  country.GetGlobalModifier().Add(war);

  // The whole text is compared with a stored file, so a change in wording, order or colour means
  // updating that file.
  ExpectGolden("country/national_unity_tooltip.txt", Tooltip(AAA));
}

TEST_F(CountryTextsTest, TheDaysChangeIsYellowAtZeroGreenAboveAndRedBelow)
{
  // At 50.000 nothing damps the change: a month's convoy effect of 30 × the change.
  struct SCase
  {
    // Raw thousandths. 30 / 30 gives a change of 0.001, which is shown as 0.00 but still green, so
    // the colour comes from the exact value and not from the rounded text. 2000 / 30 gives 0.066,
    // shown as 0.07.
    int32_t monthly;
    std::string shown;
  } cases[] = {
      {0, "\xA7Y" "0.00\xA7!"},
      {30, "\xA7G" "0.00\xA7!"},
      {2000, "\xA7G" "0.07\xA7!"},
      {-2000, "\xA7R-0.07\xA7!"},
  };
  Country(AAA).SetNationalUnity(CFixedPoint(50));
  for (const SCase& c : cases)
  {
    SetImpacts(Country(AAA), c.monthly, 0, 0);
    const std::string tooltip = Tooltip(AAA);
    // Only the part before the blank line is compared; the yearly effects after it differ from
    // case to case.
    EXPECT_EQ(tooltip.substr(0, tooltip.find("\n\n")),
              "National unity: \xA7Y" "50.000% \xA7W\nChange today: " + c.shown) << c.monthly;
  }
}

TEST_F(CountryTextsTest, TheYearOfEachNonZeroMonthlyEffectIsTwelveTimesItWithoutOverflow)
{
  struct SCase
  {
    // Raw thousandths per month: -1 is -0.001, and twelve times that is shown as -0.012%. An
    // effect of zero gets no line, and the lines keep the order convoy, allies, bombing.
    int32_t convoy, allies, bombing;
    std::string annual;
  } cases[] = {
      {1000, 0, 0, "Convoy raids \xA7G+12.000%\n"},
      {0, -1, 0, "Allies \xA7R-0.012%\n"},
      {0, 0, 250, "Bombing \xA7G+3.000%\n"},
      {-1, 0, 2, "Convoy raids \xA7R-0.012%\nBombing \xA7G+0.024%\n"},
      // The largest effects are the cap's.
      {2000, -2000, 0, "Convoy raids \xA7G+24.000%\nAllies \xA7R-24.000%\n"},
  };
  for (const SCase& c : cases)
  {
    SetImpacts(Country(AAA), c.convoy, c.allies, c.bombing);
    const std::string tooltip = Tooltip(AAA);
    const std::string heading = "Change this year:\n";
    const size_t at = tooltip.find(heading);
    // Stops the test here when the heading is missing, since the position is used in the
    // arithmetic below.
    ASSERT_NE(at, std::string::npos) << c.annual;
    // Compares through to the end of the tooltip, so an extra line after the expected ones fails
    // too.
    EXPECT_EQ(tooltip.substr(at + heading.size()), c.annual);
  }
}

TEST_F(CountryTextsTest, WithoutEffectsOrNationalUnitySourcesThereIsNoAnnualHeading)
{
  // Another source of the global modifier adds nothing to national unity.
  CStaticModifier war(CString("war"));
  // The same source and amount as in the full tooltip test, but for another modifier, so only the
  // kind of modifier can keep it out of the text.
  war.AddValue({CFixedPoint::FromRaw(500), CModifierDefinition::Get(MODIFIER_IC)});
  Country(AAA).GetGlobalModifier().Add(war);
  Country(AAA).SetNationalUnity(CFixedPoint::FromRaw(50000));

  // The blank line after the day's change stays even when nothing follows it.
  EXPECT_EQ(Tooltip(AAA), "National unity: \xA7Y" "50.000% \xA7W\nChange today: \xA7Y" "0.00\xA7!\n\n");
}

TEST_F(CountryTextsTest, SurrenderTitleShowsTheLevelInPercent)
{
  // A government in exile has surrendered nothing; a country controlling nothing everything.
  Country(AAA).SetGovernmentInExile(true);
  // AAA controls no provinces either, so without the exile it would show 100.00% as BBB does.
  EXPECT_EQ(Country(AAA).GetSurrenderTitle(), "Surrender at 0.00%");
  Country(BBB).GetControlledProvinceList().RemoveAll();
  EXPECT_EQ(Country(BBB).GetSurrenderTitle(), "Surrender at 100.00%");
}

TEST_F(CountryTextsTest, ExileTextIsWordedForThePlayersCountryOrAnother)
{
  // 45.250 is shown as 45.3: the text has one decimal and rounds the half up.
  Country(AAA).SetNationalUnity(CFixedPoint::FromRaw(45250));
  Country(BBB).SetNationalUnity(CFixedPoint::FromRaw(80000));
  // Neither country holds a province, which counts as fully occupied.
  EXPECT_EQ(Country(AAA).GetExileText(), "We are 100.0% occupied at unity 45.3");
  EXPECT_EQ(Country(BBB).GetExileText(), "They are 100.0% occupied at unity 80.0");

  Country(AAA).SetGovernmentInExile(true);
  Country(BBB).SetGovernmentInExile(true);
  EXPECT_EQ(Country(AAA).GetExileText(), "We govern from exile");
  // Another country's text is its name followed by the phrase; BBB has no entry in the text
  // database and appears by its tag.
  EXPECT_EQ(Country(BBB).GetExileText(), "BBB governs from exile");
}

TEST_F(CountryTextsTest, OccupationIsTheShareOfOwnedPointsOthersControl)
{
  struct SCase
  {
    std::vector<int32_t> owned;
    std::vector<int32_t> controlled;
    int32_t occupation;
    std::string text;
  } cases[] = {
      {{}, {}, 1000, "100.0"},
      // Points 0 owned, yet a province held.
      {{}, {3}, 0, "0.0"},
      {{1, 2}, {1, 2}, 0, "0.0"},
      // 3 of 10 points held.
      {{1, 2}, {1}, 700, "70.0"},
      {{1, 2}, {2}, 300, "30.0"},
      {{1, 2}, {}, 1000, "100.0"},
      // Holding more than it owns occupies nothing, never less.
      {{1}, {1, 2, 4}, 0, "0.0"},
      // Only the points count, not the number of provinces.
      {{2, 4}, {4}, 875, "87.5"},
  };
  // Indexed by province id; the first entry only fills position 0, as the loop starts at 1.
  // Provinces 2 and 4 together have 8 points, so holding just province 4 leaves 7 of 8 occupied,
  // or 0.875, although half of the provinces are held.
  const int32_t points[] = {0, 3, 7, 5, 1};
  for (int32_t id = 1; id <= 4; ++id)
    Province(id).SetPoints(points[id]);
  for (const SCase& c : cases)
  {
    CCountry& country = Country(BBB);
    // Every case works on the same country, so both lists are emptied before the case's own
    // provinces are added.
    country.GetOwnedProvinceList().RemoveAll();
    country.GetControlledProvinceList().RemoveAll();
    for (const int32_t id : c.owned)
      country.GetOwnedProvinceList().Append(id);
    for (const int32_t id : c.controlled)
      country.GetControlledProvinceList().Append(id);
    // The lists were changed directly, so the country is refreshed before its occupation is read.
    country.RefreshKnowledge();
    // The raw share is checked besides the text, because the text shows only one decimal of the
    // percentage.
    EXPECT_EQ(country.GetOccupation().GetRaw(), c.occupation) << c.text;
    EXPECT_EQ(country.GetExileText(), "They are " + c.text + "% occupied at unity 0.0");
  }
}

TEST_F(CountryTextsTest, TextVariablesAreRebuiltWithTheRulerTitleTwice)
{
  // The order is part of the check. Both titles come from the text whose key is the government's
  // name followed by "_ruler".
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"COUNTRY", "AAA"}, {"MONARCHTITLE", "President"}, {"TITLE", "President"}};
  for (int round = 0; round < 2; ++round)
  {
    // Taken by reference, so the entry appended at the end of the round goes into the country's
    // own list and the second round shows whether it was rebuilt.
    TextVariableList& variables = Country(AAA).GetTextVariables();
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const STextVariable& variable : variables)
      pairs.emplace_back(variable.key.GetBuffer(), variable.value.GetBuffer());
    EXPECT_EQ(pairs, expected);
    // What a caller appends is gone at the next call.
    variables.push_back({CString("EXTRA"), CString("1")});
  }
  // A country without a government titles its ruler by the key that has no text.
  EXPECT_EQ(Country(BBB).GetTextVariables().size(), 3u);
  Country(BBB).SetGovernment(*CNullGovernment::GetInstance());
  const TextVariableList& none = Country(BBB).GetTextVariables();
  // Positions 1 and 2 are the two titles. They only have to agree here, whatever is shown for a
  // ruler without a government.
  EXPECT_EQ(none[1].value, none[2].value);
}
