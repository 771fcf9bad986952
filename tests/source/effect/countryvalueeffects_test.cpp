/*
 * Runs short effect scripts against a small world and checks what they change and how they
 * describe themselves. A script is read into an effect block and then either executed or formatted
 * for a scope, which names a country and, if not 0, a province. The scope decides who is affected:
 * a country's own figures and pool, or the province's goods. Ideologies, modifiers and defines
 * have to be loaded before the countries are used, because party effects need a ruling ideology
 * and national unity is weighed by a modifier.
 */
#include "effect/countryvalueeffects.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/goodspool.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "politics/ideology.h"
#include "politics/ideologydata.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/ideologies.h"
#include "support/recordingeffect.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// AAA and BBB, provinces 0 and 1, the ideologies "socialist" (1) and "liberal" (2); AAA is ruled by the
// socialists; the game's day is 1938.6.1.
class CountryValueEffectTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // If this fails, the rest of the setup and the test body are skipped, but TearDown still runs
    // and has to cope with a world that was only partly built.
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CModifierDefinition::CreateAll();
    LoadIdeologies("left = { socialist = { } }\nright = { liberal = { } }\n");
    MakeCountryTable({"AAA", "BBB"});
    // The ids match the positions in the vector, which Province() relies on when it uses the id as
    // an index. Province 0 exists as well, though a scope with 0 acts on the country.
    for (int32_t id = 0; id <= 1; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    // The fixture stays the owner of the provinces and the game state only gets to know them.
    HandProvincesToGameState(m_Provinces);
    CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1938.6.1.0"));
    // The plain popularity and organisation effects name no party and work on the ruling one, so
    // they need this to be set.
    Country("AAA").SetRulingIdeology(*Ideology("socialist"));
  }
  void TearDown() override
  {
    // The game state goes before the provinces it was handed, and the countries are reset while
    // the ideologies and modifiers they use still exist.
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    CIdeologyDataBase::DestroyInstance();
    CModifierDefinition::DestroyAll();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  static CCountry& Country(const char* tag) { return *CCountryTag::Find(tag).GetCountry(); }
  CProvince& Province(int32_t id) { return *m_Provinces[static_cast<size_t>(id)]; }
  static const CIdeology* Ideology(const char* key) { return CIdeologyDataBase::GetInstance()->GetIdeology(CString(key)); }
  static CEventScope Scope(const char* country, int32_t province = 0)
  {
    CEventScope scope;
    scope.country = CCountryTag::Find(country);
    scope.SetProvince(province);
    return scope;
  }
  // The script is read anew on each call, so a block can't carry anything over from one run to the
  // next.
  static void Run(const std::string& script, CEventScope scope) { ReadEffectBlock(script)->Execute(scope, 0); }
  static std::string Describe(const std::string& script, CEventScope scope)
  {
    CString out;
    ReadEffectBlock(script)->FormatDescription(out, scope, 0, CString(), 0);
    return out.GetCharPtr();
  }
  // Clearing first makes the new weight replace the old one instead of adding to it. A weight of
  // 0.5 turns a change of 10 into 15, and one of -1 leaves nothing of any change.
  static void SetNationalUnityWeight(CCountry& country, CFixedPoint weight)
  {
    CStaticModifier source(CString("test_source"));
    source.AddValue({weight, CModifierDefinition::Get(MODIFIER_NATIONAL_UNITY_EFFECT)});
    country.GetGlobalModifier().Clear();
    country.GetGlobalModifier().Add(source);
  }

  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

// Parses the text as fixed-point, so that expected values such as 86.25 are exact. Text that can't
// be parsed fails the test, but the run goes on with a default value.
CFixedPoint Fp(const char* text)
{
  CFixedPoint value;
  EXPECT_TRUE(CFixedPoint::ParseText(text, &value)) << text;
  return value;
}

// The numbers are kept as text and parsed when the case runs; before is set on the country, after
// is what the script must leave.
struct SValueCase
{
  std::string script;
  const char* before;
  const char* after;
};

// One number of a country: read and written as the effects see it.
struct SCountryNumber
{
  // Only used in the message of a failed check, as are the names given to the pool goods.
  const char* name;
  std::function<CFixedPoint(const CCountry&)> get;
  std::function<void(CCountry&, CFixedPoint)> set;
  std::vector<SValueCase> cases;
};

TEST_F(CountryValueEffectTest, EachValueEffectAddsItsAmountWithinItsOwnBounds)
{
  // The goods index is captured by value, since the two functions live on in the table long after
  // this call has returned. The cases are left empty for the caller to fill in.
  auto pool = [](int32_t goods) -> SCountryNumber
  {
    return {"pool", [goods](const CCountry& c) { return c.GetPool().Get(goods); },
            [goods](CCountry& c, CFixedPoint v) { c.GetPool().Set(goods, v); }, {}};
  };
  // The bounds differ from number to number. Dissent stays within 0 and 100, and national unity
  // stops at 1 rather than 0, while prestige may go negative. Unity's amounts are weighed by 1.5:
  // 10 gives 50 + 15 = 65, and 60 would give 140 but stops at 100. A word in place of an amount,
  // as in "manpower = this", adds nothing.
  std::vector<SCountryNumber> numbers = {
      {"manpower", [](const CCountry& c) { return c.GetManpower(); }, [](CCountry& c, CFixedPoint v) { c.SetManpower(v); },
       {{"manpower = -1000000", "5000", "0"}, {"manpower = 25.5", "5", "30.5"}, {"manpower = this", "5", "5"}}},
      {"war exhaustion", [](const CCountry& c) { return c.GetWarExhaustion(); },
       [](CCountry& c, CFixedPoint v) { c.SetWarExhaustion(v); },
       {{"war_exhaustion = -10", "3", "0"}, {"war_exhaustion = 2.25", "3", "5.25"}}},
      {"prestige", [](const CCountry& c) { return c.GetPrestige(); }, [](CCountry& c, CFixedPoint v) { c.SetPrestige(v); },
       {{"prestige_change = -50", "20", "-30"}}},
      {"dissent", [](const CCountry& c) { return c.GetDissent(); }, [](CCountry& c, CFixedPoint v) { c.SetDissent(v); },
       {{"dissent = 200", "30", "100"}, {"dissent = -200", "30", "0"}, {"dissent = 0.5", "30", "30.5"}}},
      {"neutrality", [](const CCountry& c) { return c.GetNeutrality(); },
       [](CCountry& c, CFixedPoint v) { c.SetNeutrality(v); },
       {{"neutrality = 15", "90", "100"}, {"neutrality = -20", "50", "30"}}},
      {"officers", [](const CCountry& c) { return c.GetOfficers(); }, [](CCountry& c, CFixedPoint v) { c.SetOfficers(v); },
       {{"officer_pool = -5", "3", "0"}, {"officer_pool = 100", "3", "103"}}},
      {"national unity", [](const CCountry& c) { return c.GetNationalUnity(); },
       [](CCountry& c, CFixedPoint v) { c.SetNationalUnity(v); },
       {{"national_unity = 10", "50", "65"}, {"national_unity = 60", "50", "100"}, {"national_unity = -80", "50", "1"}}},
  };
  SCountryNumber money = pool(GOODS_MONEY);
  money.name = "money";
  // Unlike manpower or officers, money has no floor at 0, so a country can be left in debt.
  money.cases = {{"money = -10000", "2000", "-8000"}};
  numbers.push_back(money);
  for (const auto& [goods, keyword] : std::vector<std::pair<int32_t, const char*>>{{GOODS_SUPPLIES, "supplies"},
                                                                                    {GOODS_FUEL, "fuel"},
                                                                                    {GOODS_CRUDE_OIL, "crude_oil"},
                                                                                    {GOODS_METAL, "metal"},
                                                                                    {GOODS_ENERGY, "energy"},
                                                                                    {GOODS_RARE_MATERIALS, "rare_materials"}})
  {
    SCountryNumber stock = pool(goods);
    stock.name = keyword;
    stock.cases = {{std::string(keyword) + " = 7", "1", "8"}};
    numbers.push_back(stock);
  }

  CCountry& aaa = Country("AAA");
  CCountry& bbb = Country("BBB");
  // Only AAA gets a weight. It applies to national unity and leaves the other numbers in the table
  // as their plain sums.
  SetNationalUnityWeight(aaa, Fp("0.5"));
  for (const SCountryNumber& number : numbers)
    for (const SValueCase& c : number.cases)
    {
      number.set(aaa, Fp(c.before));
      // BBB starts from the same value as AAA, so an effect that reached every country would show
      // there at once.
      number.set(bbb, Fp(c.before));
      Run(c.script, Scope("AAA"));
      EXPECT_EQ(number.get(aaa), Fp(c.after)) << number.name << ": " << c.script;
      EXPECT_EQ(number.get(bbb), Fp(c.before)) << number.name << ": only the scope's country changes";
    }
}

TEST_F(CountryValueEffectTest, TheNullCountrysStocksStayAndAProvinceScopeChangesTheProvincesGoods)
{
  // Index 0 is the country that the tag "---" leads to. Its manpower is read beforehand and
  // compared with itself, so the check doesn't depend on what it starts with.
  CCountry& null = *CCountryDataBase::GetInstance()->GetCountry(0);
  const CFixedPoint manpower = null.GetManpower();
  Run("manpower = 50 money = 10 prestige_change = 3", Scope("---"));
  EXPECT_EQ(null.GetManpower(), manpower);
  EXPECT_EQ(null.GetPool().Get(GOODS_MONEY), CFixedPoint());
  EXPECT_EQ(null.GetPrestige(), CFixedPoint());

  // A province's scope: its stockpile takes the money and supplies, its most production the other goods.
  Country("AAA").GetPool().Set(GOODS_MONEY, CFixedPoint(2));
  // The country's pool already holds 2 money, so both a payment to the wrong place and an
  // overwritten pool would be noticed below.
  Run("money = 10 metal = 4 supplies = 3 crude_oil = -2", Scope("AAA", 1));
  EXPECT_EQ(Country("AAA").GetPool().Get(GOODS_MONEY), CFixedPoint(2));
  EXPECT_EQ(Country("AAA").GetPool().Get(GOODS_METAL), CFixedPoint());
  EXPECT_EQ(Province(1).GetPool().Get(GOODS_MONEY), CFixedPoint(10));
  EXPECT_EQ(Province(1).GetPool().Get(GOODS_SUPPLIES), CFixedPoint(3));
  EXPECT_EQ(Province(1).GetMaxProducing().Get(GOODS_METAL), CFixedPoint(4));
  // The most production may go below 0 here, as no floor is applied to the amount.
  EXPECT_EQ(Province(1).GetMaxProducing().Get(GOODS_CRUDE_OIL), CFixedPoint(-2));
  EXPECT_EQ(Province(1).GetPool().Get(GOODS_METAL), CFixedPoint());
}

TEST_F(CountryValueEffectTest, NeutralityLeavesItsNewValueInTheCountrysHistory)
{
  CCountry& aaa = Country("AAA");
  aaa.SetNeutrality(CFixedPoint(40));
  // Counted after the starting value is set, so that only entries made by the effects themselves
  // make a difference.
  const size_t before = aaa.GetHistory().GetEntries().size();
  Run("neutrality = 0", Scope("AAA"));
  EXPECT_EQ(aaa.GetHistory().GetEntries().size(), before) << "an amount of 0 is nothing";
  Run("neutrality = -15", Scope("AAA"));
  EXPECT_EQ(aaa.GetNeutrality(), CFixedPoint(25));
  EXPECT_EQ(aaa.GetHistory().GetEntries().size(), before + 1);
}

// Each table starts with the socialists at 80 and the liberals at 20; after the change it is normalised to 100
// again as a loaded game reads it, what is missing or beyond shared among the parties above 0.
TEST_F(CountryValueEffectTest, PartyValuesMoveTheRulingPartyWithinItsBoundsAndAnIdeologyBlockByItsSum)
{
  CCountry& aaa = Country("AAA");
  // Values are stored by the ideology's index, which is looked up by key here so that the test
  // doesn't rest on the order of loading.
  const int32_t socialist = Ideology("socialist")->GetIndex();
  const int32_t liberal = Ideology("liberal")->GetIndex();
  struct SCase
  {
    const char* script;
    // Chooses the table that is checked, popularity or organisation. The last two cases run one
    // script twice to look at both.
    bool popularity;
    const char* socialists;
    const char* liberals;
    // What was booked for the socialists as a change by events: the amount after the bounds but
    // before the sharing out. A gain of 30 from 80 stops at 100 and books 20, and a loss of 90
    // books -80. What the socialists gain or lose through a block for the liberals is not booked.
    const char* booked;
  };
  // Raising the socialists by 30 gives 100 and 20, which is 20 too many, so each party gives up 10
  // and they end at 90 and 10. With -90 they drop to 0 and the liberals, the only party above 0,
  // take the whole missing 80. The liberals' -2.5 leaves 97.5 in all, and both parties get 1.25
  // back. Taking 50 from the liberals' 20 leaves the table at 80 and 20.
  for (const SCase& c : std::vector<SCase>{
           {"popularity = 30", true, "90", "10", "20"},
           {"popularity = -90", true, "0", "100", "-80"},
           {"organisation = 12.5", false, "86.25", "13.75", "12.5"},
           {"organisation = 0", false, "80", "20", "0"},
           {"liberal = { popularity = -50 }", true, "80", "20", "0"},
           {"liberal = { organisation = 5 popularity = -2.5 }", false, "77.5", "22.5", "0"},
           {"liberal = { organisation = 5 popularity = -2.5 }", true, "81.25", "18.75", "0"},
       })
  {
    for (CIdeologyData* data : {&aaa.GetPopularity(), &aaa.GetOrganization()})
    {
      // Both tables are emptied for each case, which also drops the changes booked by the case
      // before; otherwise the -80 of the second would be added to the 20 of the first.
      data->Clear();
      data->SetValue(socialist, CFixedPoint(80));
      data->SetValue(liberal, CFixedPoint(20));
    }
    Run(c.script, Scope("AAA"));
    const CIdeologyData& data = c.popularity ? aaa.GetPopularity() : aaa.GetOrganization();
    EXPECT_EQ(data.GetValue(socialist), Fp(c.socialists)) << c.script;
    EXPECT_EQ(data.GetValue(liberal), Fp(c.liberals)) << c.script;
    EXPECT_EQ(data.GetChange(socialist, CIdeologyData::CHANGE_EVENTS), Fp(c.booked)) << c.script;
  }
}

TEST_F(CountryValueEffectTest, EachEffectDescribesItselfInOneLine)
{
  // Each text shows which key an effect picks and how it rounds: manpower to one decimal, so 2.25
  // reads 2.3, and prestige to whole numbers, so 2.5 reads 3 and -2.5 reads -3. The country's
  // metal has no text here on purpose of the last case, where the key itself comes out.
  const ScopedTexts texts("ADD_MANPOWER_EFFECT;Manpower: +$VALUE$;\n"
                          "REMOVE_MANPOWER_EFFECT;Manpower: -$VALUE$;\n"
                          "PRESTIGE_EFFECT;Prestige $VAL$;\n"
                          "WAREXHAUSTION_EFFECT;War exhaustion $DIRECTION$ $VALUE$;\n"
                          "GAIN;gain;\nLOSE;lose;\n"
                          "ADD_DISSENT_EFFECT;Dissent +$VALUE$;\n"
                          "REMOVE_NEUTRALITY_EFFECT;$COUNTRY$ neutrality $VALUE$;\nREMOVE_DISSENT_EFFECT;Dissent -$VALUE$;\n"
                          "ADD_UNITY_EFFECT;Unity +$VALUE$;\nREMOVE_UNITY_EFFECT;Unity down $VALUE$;\n"
                          "REMOVE_RULING_PARTY_POP_EFFECT;$NAME$ popularity -$VALUE$;\n"
                          "ADD_ORGANISATION_POPULARITY_EFFECT;$IDEOLOGY$: organisation $ORGANISATION$, popularity "
                          "$POPULARITY$;\n"
                          "REMOVE_MONEY_EFFECT;Money $VALUE$;\nADD_PROVINCE_METAL_EFFECT;$PROVINCE$ metal +$VALUE$;\n"
                          "socialist;Socialists;\nliberal;Liberals;\n");
  // A block's statements are its children, three blanks in.
  for (const auto& [script, line] : std::vector<std::pair<std::string, std::string>>{
           {"manpower = 2.25", "Manpower: +\xA7G" "2.3\xA7W"},
           {"manpower = -3", "Manpower: -\xA7R" "3.0\xA7W"},
           {"prestige_change = 2.5", "Prestige 3"},
           {"prestige_change = -2.5", "Prestige -3"},
           {"war_exhaustion = -1", "War exhaustion lose \xA7R" "1.00\xA7W"},
           // A loss of dissent shows its size, one of neutrality its sign.
           {"dissent = 4", "Dissent +4"},
           {"dissent = -3", "Dissent -3"},
           {"neutrality = -5", "AAA neutrality -5"},
           {"national_unity = 3", "Unity +3"},
           {"popularity = -1.5", "Socialists popularity -1.5"},
           // Nothing gained is a loss of nothing.
           {"popularity = 0", "Socialists popularity -0"},
           {"liberal = { organisation = 2 popularity = -1 }", "Liberals: organisation 2, popularity \xA7R-1\xA7W"},
           {"money = -10", "Money -10"},
           {"money = 0", "Money 0"},
           {"metal = 2.7", "ADD_METAL_EFFECT"},
       })
    EXPECT_EQ(Describe(script, Scope("AAA")), "   " + line) << script;
  // The unity a change gives as the country's modifier weighs it.
  SetNationalUnityWeight(Country("AAA"), Fp("0.2"));
  // The weight of 0.2 makes 5 into 6, so the line shows what the country will really gain and not
  // the number in the script.
  EXPECT_EQ(Describe("national_unity = 5", Scope("AAA")), "   Unity +6");
  SetNationalUnityWeight(Country("AAA"), Fp("-1"));
  // A weight of -1 leaves 0 of the 5. As with popularity, a change of 0 takes the text for a loss,
  // although the script asks for a gain.
  EXPECT_EQ(Describe("national_unity = 5", Scope("AAA")), "   Unity down 0");
  // With a province in the scope the effect picks a different text key, and the province's name is
  // filled in. The name is asked from the province itself, so the check holds whatever it is
  // called.
  EXPECT_EQ(Describe("metal = 4", Scope("AAA", 1)), "   " + std::string(Province(1).GetName().GetCharPtr()) + " metal +4");
}
} // namespace
