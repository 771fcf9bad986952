/*
 * Checks how FormatEventText fills the variables of an event text from a scope, the scope's root,
 * the game state and a given owner tag. The fixture loads a few short texts and builds provinces
 * that differ in owner, controller, region and continent. The tests compare whole formatted
 * strings, so a variable set in the wrong case shows as clearly as one that is missing.
 */
#include "events/eventtext.h"

#include "country/country.h"
#include "map/continent.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/scopedtexts.h"
#include "unit/subunit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Each variable between bars; a variable the text does not get shows as a missing key. A country without a
// government has the null government, whose ruler title's key the test's texts lack.
const char* const ALL =
    "ALL;T=$THISCOUNTRY$|F=$FROMCOUNTRY$ $FROMCOUNTRY_ADJ$|C=$COUNTRY$ $COUNTRYNAME$ $MONARCHTITLE$ $COUNTRY_ADJ$ "
    "$CAPITAL$|L=$LAND_WINNER_LOSSES$ $LAND_LOSER_LOSSES$ $AIR_WINNER_LOSSES$ $AIR_LOSER_LOSSES$ "
    "$NAVAL_WINNER_LOSSES$ $NAVAL_LOSER_LOSSES$|P=$PRIDE_SUNK$ $PRIDE_SINKER$|Y=$YEAR$|"
    "V=$PROVINCENAME$ $REGIONNAME$ $CONTINENTNAME$ $OWNERNAME$;\n";

// AAA holds Ashford (1, its capital, in the Ash Vale and on Westland) and Burrow (2, controlled by BBB, in
// no region); province 3, Coldwater, has no owner.
class EventTextTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    // Besides the full text there are two short ones: Y for the year, two losses and the prides,
    // and THIS for the root's country beside the scope's own.
    m_Texts = std::make_unique<ScopedTexts>(
        std::string(ALL) + "ash_vale;Ash Vale;\nwestland;Westland;\n"
                           "Y;$YEAR$ $LAND_WINNER_LOSSES$ $NAVAL_LOSER_LOSSES$ $PRIDE_SUNK$/$PRIDE_SINKER$;\n"
                           "THIS;$THISCOUNTRY$ $COUNTRY$;\n");
    m_Region = std::make_unique<CRegion>(CString("ash_vale"));
    m_Continent = std::make_unique<CContinent>(CString("westland"));
    MakeCountryTable({"AAA", "BBB", "CCC"});
    m_Aaa = CCountryTag::Find("AAA");
    m_Bbb = CCountryTag::Find("BBB");
    m_Ccc = CCountryTag::Find("CCC");
    // The index is the province id; id 0 only fills the slot, since a scope uses 0 for no
    // province.
    const char* const names[] = {"", "Ashford", "Burrow", "Coldwater"};
    for (int32_t id = 0; id < 4; ++id)
    {
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Templates.back()->SetName(CString(names[id]));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    m_Provinces[1]->SetOwner(m_Aaa);
    m_Provinces[1]->SetController(m_Aaa);
    m_Provinces[2]->SetOwner(m_Aaa);
    m_Provinces[2]->SetController(m_Bbb);
    // Only Ashford gets a region, so Burrow shows what a missing region prints: an empty text,
    // leaving two spaces in "Burrow  Westland".
    m_Provinces[1]->AddRegion(m_Region.get());
    m_Provinces[1]->SetContinent(m_Continent.get());
    m_Provinces[2]->SetContinent(m_Continent.get());
    HandProvincesToGameState(m_Provinces);
    // Only AAA gets a capital; for BBB the CAPITAL variable is set but empty, unlike a variable
    // that is not set at all.
    m_Aaa.GetCountry()->SetCapitalId(1);
    State().SetCurrentDate(CTorDate::FromText("1936.1.1.0"));
  }
  void TearDown() override
  {
    // Has to come before the game state is destroyed, because State() dereferences the instance.
    State().SetLastPrideSinking(nullptr, nullptr);
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    m_Templates.clear();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
    m_Texts.reset();
  }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  // The returned scope is its own root, so its country also serves as THISCOUNTRY.
  CEventScope Scope(const CCountryTag& country, int32_t province, const CCountryTag& from = CCountryTag()) const
  {
    CEventScope scope(5);
    scope.country = country;
    scope.province = province;
    scope.fromCountry = from;
    return scope;
  }
  // The owner "---" means that no tag is given, and the province's owner is used instead.
  static std::string Format(const CEventScope& scope, const char* owner = "---")
  {
    // The formatted text is a temporary; building the std::string in the return statement copies
    // it before it is gone.
    return FormatEventText(scope, CString("ALL"), CString(owner)).GetCharPtr();
  }

  std::unique_ptr<ScopedTexts> m_Texts;
  std::unique_ptr<CRegion> m_Region;
  std::unique_ptr<CContinent> m_Continent;
  CCountryTag m_Aaa;
  CCountryTag m_Bbb;
  CCountryTag m_Ccc;
  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

TEST_F(EventTextTest, EachVariableIsSetOnlyInItsCase)
{
  struct SCase
  {
    const char* name;
    CEventScope scope;
    const char* owner;
    std::string expected;
  };
  // This middle part is the same in each case: six losses of 0, two empty prides with the space
  // between them, and the year set in SetUp.
  const std::string noCountry = "|L=0 0 0 0 0 0|P= |Y=1936|";
  // NO_TEXT_FOR_KEY marks a variable that was not set, while one set to an empty text prints
  // nothing. "Coldwater   Null" has three spaces because region and continent are both empty
  // between the separators, and the missing owner prints as Null. In the second case THISCOUNTRY
  // stays unset although AAA owns province 2, so it does not fall back to the province's owner.
  const SCase cases[] = {
      {"a country in its capital", Scope(m_Aaa, 1), "---",
       "T=AAA|F=NO_TEXT_FOR_KEY FROMCOUNTRY NO_TEXT_FOR_KEY FROMCOUNTRY_ADJ|C=AAA AAA nogovernment_ruler AAA Ashford" + noCountry +
           "V=Ashford Ash Vale Westland AAA"},
      {"no country: the controller is the event country, the owner the owner", Scope(CCountryTag(), 2, m_Ccc),
       "---",
       "T=NO_TEXT_FOR_KEY THISCOUNTRY|F=CCC CCC|C=BBB BBB nogovernment_ruler BBB " + noCountry + "V=Burrow  Westland AAA"},
      {"a given owner tag wins over the province's owner", Scope(CCountryTag(), 2), "CCC",
       "T=NO_TEXT_FOR_KEY THISCOUNTRY|F=NO_TEXT_FOR_KEY FROMCOUNTRY NO_TEXT_FOR_KEY FROMCOUNTRY_ADJ|C=BBB BBB nogovernment_ruler BBB " + noCountry +
           "V=Burrow  Westland CCC"},
      {"an unowned province without a country", Scope(CCountryTag(), 3), "---",
       "T=NO_TEXT_FOR_KEY THISCOUNTRY|F=NO_TEXT_FOR_KEY FROMCOUNTRY NO_TEXT_FOR_KEY FROMCOUNTRY_ADJ|C=NO_TEXT_FOR_KEY COUNTRY NO_TEXT_FOR_KEY COUNTRYNAME NO_TEXT_FOR_KEY MONARCHTITLE NO_TEXT_FOR_KEY COUNTRY_ADJ "
       "NO_TEXT_FOR_KEY CAPITAL" +
           noCountry + "V=Coldwater   Null"},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(Format(c.scope, c.owner), c.expected) << c.name;

  // Here the province group is unset as well, which differs from the empty region and continent of
  // Coldwater.
  const std::string bare = "T=NO_TEXT_FOR_KEY THISCOUNTRY|F=BBB BBB|C=NO_TEXT_FOR_KEY COUNTRY NO_TEXT_FOR_KEY COUNTRYNAME NO_TEXT_FOR_KEY MONARCHTITLE NO_TEXT_FOR_KEY COUNTRY_ADJ "
                           "NO_TEXT_FOR_KEY CAPITAL" +
                           noCountry + "V=NO_TEXT_FOR_KEY PROVINCENAME NO_TEXT_FOR_KEY REGIONNAME NO_TEXT_FOR_KEY CONTINENTNAME NO_TEXT_FOR_KEY OWNERNAME";
  // The table holds ids 0 to 3, so 4 is the first id past its end, and 0 counts as no province
  // although it has an entry.
  for (const int32_t outside : {0, 4, 1000000, -1})
    EXPECT_EQ(Format(Scope(CCountryTag(), outside, m_Bbb)), bare)
        << "province " << outside << " is no province: only FROM, the losses, the prides and the year";
}

TEST_F(EventTextTest, TheYearTheBattlesAndTheRootsCountryComeFromTheGameAndTheScopesRoot)
{
  // The first and the last hour of 1936 must print the same year; the next one, 1937.1.1.0, must
  // print 1937.
  for (const char* date : {"1936.1.1.0", "1936.12.31.23"})
  {
    State().SetCurrentDate(CTorDate::FromText(date));
    EXPECT_EQ(std::string(FormatEventText(Scope(m_Aaa, 0), CString("Y"), CString("---")).GetCharPtr()),
              "1936 0 0 /")
        << date;
  }
  State().SetCurrentDate(CTorDate::FromText("1937.1.1.0"));
  // Slots 0 and 5 are the first and last of the six losses: 1200 appears as LAND_WINNER_LOSSES and
  // 7 as NAVAL_LOSER_LOSSES.
  State().SetLastBattleLoss(0, 1200);
  State().SetLastBattleLoss(5, 7);
  // Both regiments are locals passed by address, so they have to stay alive through the format
  // call below.
  CRegiment sunk;
  sunk.SetName(CString("Dauntless"));
  CRegiment sinker;
  sinker.SetName(CString("Swift"));
  State().SetLastPrideSinking(&sunk, &sinker);
  EXPECT_EQ(std::string(FormatEventText(Scope(m_Aaa, 0), CString("Y"), CString("---")).GetCharPtr()),
            "1937 1200 7 Dauntless/Swift");
  // Puts both slots back to 0, the value the other test expects for the losses.
  State().SetLastBattleLoss(0, 0);
  State().SetLastBattleLoss(5, 0);

  // The root is a named object because the switched scope refers to it and reads its country
  // during formatting.
  const CEventScope root = Scope(m_Aaa, 1);
  CEventScope switched(root);
  // Changes only the copy, so the two variables of the THIS text must part: AAA from the root, CCC
  // from the scope itself.
  switched.country = m_Ccc;
  EXPECT_EQ(std::string(FormatEventText(switched, CString("THIS"), CString("---")).GetCharPtr()), "AAA CCC")
      << "THISCOUNTRY is the root's country, COUNTRY the scope's own";
}
} // namespace
