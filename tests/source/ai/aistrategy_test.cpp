/*
 * Feeds goals to a country's AI strategy and checks the lists it keeps, what it writes and reads
 * back, whom it counts as hostile or as a potential enemy, and when it holds itself ready for war.
 * One fixture builds a world of small countries for the lists and the saved form; another builds
 * the great powers for the hostility rules, and a third adds borders and unit types to that one
 * for the readiness tests. Many tests run a table of cases, each on a new strategy or a restored
 * world. Countries, provinces and defines are shared by the whole process, so each fixture builds
 * them before a test and takes them down after it.
 */
#include "ai/aistrategy.h"

#include "config/defines.h"
#include "country/country.h"
#include "events/decision.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "nuclear/nuclearforces.h"
#include "orders/order.h"
#include "orders/patrolorders.h"
#include "politics/faction.h"
#include "map/theatre.h"
#include "province/province.h"
#include "script/id.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/unittypes.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The values are the countries' places in the country table, counted from 1, so they must follow
// the order in which SetUp enters the tags. The B countries come after REB, which makes Tag(B01 +
// n) the country n places after B01: B01 + 1 is B02 and B01 + 15 is B16.
enum : int32_t
{
  WMA = 1,
  LKL = 2,
  EGT = 3,
  DUN = 4,
  REB = 5,
  B01 = 6,
};
constexpr int32_t OTHERS = 16; // B01 to B16
// Ids run from 0 to 80. Province 0 gets no owner, 80 is the last valid id and 81 the first beyond
// the end, which the tests of malformed entries rely on.
constexpr int32_t PROVINCES = 81;

// The sample world's four countries with its ownership (Westmarch 1-2, Lakeland 3-5, Eastgate 6-8, Dunmere 9),
// Dunmere also owning 10 to 12 (12 held by Eastgate), and sixteen more countries; B01 owns 13 to 80.
class AIStrategyTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    std::vector<std::string> others;
    // Numbers below 10 are padded to keep the tags three characters long: 1 gives B01 and 16 gives
    // B16.
    for (int32_t n = 1; n <= OTHERS; ++n)
      others.push_back("B" + std::string(n < 10 ? "0" : "") + std::to_string(n));
    CCountryDataBase& table = MakeCountryTable({"WMA", "LKL", "EGT", "DUN", "REB"});
    for (const std::string& tag : others)
      table.AddCountry(tag.c_str());
    CCurrentGameState::GetInstance()->SetCountries(table);
    IdRegistry::SetIdBase(0, 0);
    // Its theatres number from 1, as a new game's do, whatever a game before in this process drew.
    ResetIdCounters();
    for (int32_t id = 0; id < PROVINCES; ++id)
    {
      // The fixture owns both objects, and the province gets a plain pointer to its template, so
      // the template has to be made first and outlive it.
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    HandProvincesToGameState(m_Provinces);
    CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
    for (int32_t id = 1; id < PROVINCES; ++id)
    {
      const int32_t owner = id <= 2 ? WMA : id <= 5 ? LKL : id <= 8 ? EGT : id <= 12 ? DUN : B01;
      Province(id).SetOwner(Tag(owner));
      // Province 12 is the one place where owner and controller differ, which lets the defence
      // cases tell a test of control from a test of ownership.
      Province(id).SetController(Tag(id == 12 ? EGT : owner));
    }
  }

  void TearDown() override
  {
    // The countries and the game state go while the provinces they refer to still exist, and the
    // provinces go before the templates they were given.
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    m_Templates.clear();
    CDecisionTable::Get().Clear();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    IdRegistry::Shutdown();
    VirtualFileSystem::Shutdown();
  }

  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  static CCountryTag Tag(int32_t index) { return Country(index).GetCountryTag(); }
  CProvince& Province(int32_t id) { return *m_Provinces[static_cast<size_t>(id)]; }

  // "TAG=value" for each entry, in list order.
  static std::string Listed(const CCountryValueList& list)
  {
    // The space is put before each entry but the first, so an empty list gives an empty string and
    // the expected texts need no trailing space.
    std::string text;
    for (const std::unique_ptr<CCountryValue>& entry : list.GetEntries())
      text += (text.empty() ? "" : " ") + std::string(entry->GetCountryTag().GetTag()) + "=" +
              std::to_string(entry->GetValue());
    return text;
  }
  // Serves the conquest and the defence list alike, with the province id in the place of the tag:
  // a value of 20 for province 6 prints as "6=20".
  template <typename T> static std::string ListedProvinces(const std::vector<std::unique_ptr<T>>& list)
  {
    std::string text;
    for (const std::unique_ptr<T>& entry : list)
      text += (text.empty() ? "" : " ") + std::to_string(entry->GetProvinceId()) + "=" + std::to_string(entry->GetValue());
    return text;
  }

  static std::string Written(const CAIStrategy& strategy, bool binary)
  {
    MemoryWriter out(binary);
    strategy.WriteMembers(out.Writer());
    return out.Bytes();
  }

  // A new theatre of Dunmere, entered under a new theatre id, with a front.
  static std::unique_ptr<CTheatre> MakeTheatre(std::vector<int32_t> provinces, bool hot)
  {
    auto theatre = std::make_unique<CTheatre>(Tag(DUN));
    theatre->RegisterId(NewTheatreId());
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    for (const int32_t id : provinces)
      theatre->AddProvince(state.GetProvince(id));
    // The first province becomes the key province and the last one carries the front: {9, 10} has
    // its key at 9 and its front at 10, while in {11} one province is both.
    theatre->AddKeyProvince(state.GetProvince(provinces.front()));
    auto front = std::make_unique<CAreaBorder>();
    front->GetProvinces() = {provinces.back()};
    front->SetLocalEnemy(Tag(EGT));
    front->SetFront(hot);
    theatre->AddFront(std::move(front), false);
    theatre->SetUnitId(CID(4713, 27));
    theatre->SetHot(hot);
    return theatre;
  }

  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

// Each case pairs an action on a new strategy of Dunmere with a function that turns one of its
// lists into text, so caps, order and removals are all compared as plain strings.
TEST_F(AIStrategyTest, GoalsMergeIntoSortedListsWithinTheirCaps)
{
  using Act = std::function<void(CAIStrategy&)>;
  using Show = std::function<std::string(const CAIStrategy&)>;
  const Show antagonize = [](const CAIStrategy& s) { return Listed(s.GetAntagonizeList()); };
  const Show threats = [](const CAIStrategy& s) { return Listed(s.GetThreats()); };
  const Show befriend = [](const CAIStrategy& s) { return Listed(s.GetBefriendList()); };
  const Show conquer = [](const CAIStrategy& s) { return ListedProvinces(s.GetConquerProvinces()); };
  const Show defend = [](const CAIStrategy& s) { return ListedProvinces(s.GetDefendProvinces()); };
  // The three sizes stand in the order befriend, protect, conquer, so "7 6 40" reads as seven
  // friends, six protected countries and forty provinces.
  const Show sizes = [](const CAIStrategy& s)
  {
    return std::to_string(s.GetBefriendList().GetSize()) + " " + std::to_string(s.GetProtectList().GetSize()) + " " +
           std::to_string(s.GetConquerProvinces().size());
  };
  // Each of the others with a value of 100 + its number, then 61 provinces to conquer.
  const Act fill = [](CAIStrategy& s)
  {
    // Sixteen countries and 61 provinces are more than the largest caps expected below, 14, 12 and
    // 60, so the size read afterwards is the cap itself and not the number offered.
    for (int32_t n = 0; n < OTHERS; ++n)
    {
      s.AddBefriend(Tag(B01 + n), 100 + n);
      s.AddProtect(Tag(B01 + n), 100 + n);
    }
    // Provinces 13 to 73 all belong to B01, so none is refused as Dunmere's own. The values rise
    // with each offer, so a capped list has to let earlier entries go and ends up with 73 and 72
    // at its head.
    for (int32_t id = 13; id < 13 + 61; ++id)
      s.AddConquerProvince(id, id);
  };
  // B01 to B07 antagonized at 10 to 16, then EGT by each delta.
  const auto sevenAntagonizedThen = [](std::vector<int32_t> deltas) -> Act
  {
    // The deltas are captured by value, because the function returned runs after this call has
    // ended and its parameter is gone.
    return [deltas](CAIStrategy& s)
    {
      for (int32_t n = 0; n < 7; ++n)
        s.AddAntagonize(Tag(B01 + n), 10 + n);
      // Offered at 11, Eastgate beats B01's 10 and pushes it out, but stands behind B02, which
      // reached 11 earlier. Offered at 9 it is left out, and a second 9 starts from nothing: were
      // the first one remembered, 18 would put it at the head.
      for (const int32_t delta : deltas)
        s.AddAntagonize(Tag(EGT), delta);
    };
  };
  struct SCase
  {
    const char* what;
    int32_t personality;
    Act act;
    Show show;
    std::string expected;
  };
  const SCase cases[] = {
      {"a negative delta for an absent country stores nothing", 0, [](CAIStrategy& s) { s.AddThreat(Tag(EGT), -5); },
       threats, ""},
      {"a delta to 0 removes the country", 0,
       [](CAIStrategy& s)
       {
         // Eastgate goes 30 - 30 = 0 and leaves the list, so Westmarch's 10 is all there is to
         // print.
         s.AddThreat(Tag(EGT), 30);
         s.AddThreat(Tag(WMA), 10);
         s.AddThreat(Tag(EGT), -30);
       },
       threats, "WMA=10"},
      {"a change moves the entry to its new place", 0,
       [](CAIStrategy& s)
       {
         // Westmarch goes from 10 to 10 + 25 = 35 and has to pass Eastgate's 30, so a change of
         // value must also move the entry.
         s.AddThreat(Tag(EGT), 30);
         s.AddThreat(Tag(WMA), 10);
         s.AddThreat(Tag(WMA), 25);
       },
       threats, "WMA=35 EGT=30"},
      {"the own country is ignored", 0, [](CAIStrategy& s) { s.AddThreat(Tag(DUN), 50); }, threats, ""},
      {"threats have no cap", 0,
       [](CAIStrategy& s)
       {
         // Sixteen entries of the same low value all stay, where the befriend list would stop at
         // seven.
         for (int32_t n = 0; n < OTHERS; ++n)
           s.AddThreat(Tag(B01 + n), 1);
       },
       [](const CAIStrategy& s) { return std::to_string(s.GetThreats().GetSize()); }, "16"},
      {"equal values keep their order of arrival", 0,
       [](CAIStrategy& s)
       {
         // Eastgate arrives second and goes to the front with 40. The three countries at 20 line
         // up behind it in the order in which they came.
         s.AddAntagonize(Tag(LKL), 20);
         s.AddAntagonize(Tag(EGT), 40);
         s.AddAntagonize(Tag(WMA), 20);
         s.AddAntagonize(Tag(B01), 20);
       },
       antagonize, "EGT=40 LKL=20 WMA=20 B01=20"},
      {"an eighth antagonize above the lowest drops the lowest", 0, sevenAntagonizedThen({11}), antagonize,
       "B07=16 B06=15 B05=14 B04=13 B03=12 B02=11 EGT=11"},
      {"an eighth antagonize below all is left out", 0, sevenAntagonizedThen({9}), antagonize,
       "B07=16 B06=15 B05=14 B04=13 B03=12 B02=11 B01=10"},
      {"a country capped off is forgotten", 0, sevenAntagonizedThen({9, 9}), antagonize,
       "B07=16 B06=15 B05=14 B04=13 B03=12 B02=11 B01=10"},
      {"a listed country of a full list gains by a delta below the lowest value", 0,
       [&](CAIStrategy& s)
       {
         // The list is full and the delta of 5 lies below its lowest value of 10, but the cap
         // judges the sum: B01 rises to 15 and stands behind B06, which had 15 before it.
         sevenAntagonizedThen({})(s);
         s.AddAntagonize(Tag(B01), 5);
       },
       antagonize, "B07=16 B06=15 B01=15 B05=14 B04=13 B03=12 B02=11"},
      {"a diplomat's fourteen friends are cut to seven by the first offer once it is none, one left out too",
       AI_DIPLOMAT,
       [](CAIStrategy& s)
       {
         for (int32_t n = 0; n < 14; ++n)
           s.AddBefriend(Tag(B01 + n), 100 + n);
         // The fourteen friends at 100 to 113 fit the diplomat's cap. Once the cap is seven, the
         // offer of 1 leaves the seven highest, 107 to 113, and Eastgate is not among them.
         s.SetPersonality(AI_BALANCED);
         s.AddBefriend(Tag(EGT), 1);
       },
       befriend, "B14=113 B13=112 B12=111 B11=110 B10=109 B09=108 B08=107"},
      {"military access keeps ten: a newcomer at the lowest value stays out, one above it replaces it", 0,
       [](CAIStrategy& s)
       {
         // B01 to B10 fill the list at 110 to 119, which makes B01 the lowest.
         for (int32_t n = 0; n < 10; ++n)
           s.AddMilitaryAccess(Tag(B01 + n), 110 + n);
         // B11 merely equals the lowest value, 110, and so does not get in.
         s.AddMilitaryAccess(Tag(B01 + 10), 110);
         // B12 at 111 is above B01's 110 and takes its place. The lowest value is now 111, shared
         // by B02 and B12.
         s.AddMilitaryAccess(Tag(B01 + 11), 111);
         // B03 stands at 112 and rises to 132, ahead of B10's 119, in a list that is full.
         s.AddMilitaryAccess(Tag(B01 + 2), 20);
         // B11 tries again with 111, which now equals the lowest value, so it stays out once more.
         s.AddMilitaryAccess(Tag(B01 + 10), 111);
       },
       [](const CAIStrategy& s) { return Listed(s.GetMilitaryAccessList()); },
       "B03=132 B10=119 B09=118 B08=117 B07=116 B06=115 B05=114 B04=113 B02=111 B12=111"},
      {"befriend, protect and conquer caps", 0, fill, sizes, "7 6 40"},
      {"a diplomat befriends and protects twice as many", AI_DIPLOMAT, fill, sizes, "14 12 40"},
      {"a militarist conquers 60", AI_MILITARIST, fill, sizes, "7 6 60"},
      {"conquest keeps the highest", 0, fill,
       [](const CAIStrategy& s) { return ListedProvinces(s.GetConquerProvinces()).substr(0, 11); }, "73=73 72=72"},
      {"a conquest of an own province is ignored", 0,
       [](CAIStrategy& s)
       {
         // Dunmere owns province 10, so this goal is dropped; Eastgate's province 6 is accepted.
         s.AddConquerProvince(10, 50);
         s.AddConquerProvince(6, 20);
         // Province 0 is refused as well, although nobody owns it.
         s.AddConquerProvince(0, 20);
       },
       conquer, "6=20"},
      {"a defence of a province another controls is ignored", 0,
       [](CAIStrategy& s)
       {
         s.AddDefendProvince(9, 50);
         // Dunmere owns 12, but Eastgate holds it, so there is nothing to defend; 3 is Lakeland's
         // altogether.
         s.AddDefendProvince(12, 60);
         s.AddDefendProvince(3, 70);
         // 50 - 49 leaves 1, and an entry stays as long as its value is above 0.
         s.AddDefendProvince(9, -49);
       },
       defend, "9=1"},
      {"a province value of 0 leaves the list", 0,
       [](CAIStrategy& s)
       {
         s.AddConquerProvince(6, 20);
         s.AddConquerProvince(6, -20);
         // A negative delta for a province that is not listed stores nothing, just as with the
         // countries.
         s.AddConquerProvince(7, -5);
       },
       conquer, ""},
      {"building wishes match key and province exactly", 0,
       [](CAIStrategy& s)
       {
         // The key is compared with regard to case, so "industry" collects 10 + 15 = 25 for
         // province 9, "Industry" keeps its 20 beside it, and the wish for province 10 goes 5 - 5
         // = 0 and disappears.
         s.AddBuilding(CString("industry"), 9, 10);
         s.AddBuilding(CString("Industry"), 9, 20);
         s.AddBuilding(CString("industry"), 10, 5);
         s.AddBuilding(CString("industry"), 9, 15);
         s.AddBuilding(CString("industry"), 10, -5);
       },
       [](const CAIStrategy& s)
       {
         std::string text;
         for (const std::unique_ptr<CStringIntInt>& wish : s.GetBuildingWishes())
           text += std::string(wish->GetKey().GetCharPtr()) + "@" + std::to_string(wish->GetProvinceId()) + "=" +
                   std::to_string(wish->GetValue()) + " ";
         return text;
       },
       "industry@9=25 Industry@9=20 "},
  };
  for (const SCase& c : cases)
  {
    CAIStrategy strategy(Tag(DUN));
    // The personality has to be set before the goals are added, since it decides the caps that
    // apply as they come in.
    strategy.SetPersonality(c.personality);
    c.act(strategy);
    EXPECT_EQ(c.show(strategy), c.expected) << c.what;
  }

  // The look-ups follow the lists.
  CAIStrategy strategy(Tag(DUN));
  strategy.AddThreat(Tag(EGT), 30);
  strategy.AddAntagonize(Tag(EGT), 20);
  strategy.AddBefriend(Tag(WMA), 15);
  strategy.AddProtect(Tag(LKL), 12);
  strategy.AddMilitaryAccess(Tag(WMA), 110);
  strategy.AddConquerProvince(6, 40);
  EXPECT_EQ(strategy.GetThreat(Tag(EGT)), 30);
  EXPECT_EQ(strategy.GetAntagonism(Tag(EGT)), 20);
  EXPECT_EQ(strategy.GetFriendliness(Tag(WMA)), 15);
  EXPECT_EQ(strategy.GetProtectionism(Tag(LKL)), 12);
  EXPECT_EQ(strategy.GetAccessScore(Tag(WMA)), 110);
  EXPECT_EQ(strategy.GetConquerValue(6), 40);
  // Province 6 is wanted for conquest, not for defence. A look-up that finds no entry gives 0, and
  // the two province lists do not answer for each other.
  EXPECT_EQ(strategy.GetDefendValue(6), 0);
  EXPECT_EQ(strategy.GetThreat(Tag(WMA)), 0);
  strategy.AddThreat(Tag(EGT), -30);
  EXPECT_EQ(strategy.GetThreat(Tag(EGT)), 0) << "gone from the look-up with the list";
}

// A list finds each country by its tag's index, the indexes its table holds and those beyond alike, while
// entries come, are taken and are capped away.
TEST(CountryValueListTest, EachCountryIsFoundByItsIndexUntilItLeavesTheList)
{
  // The indexes lie close together, far apart and on both sides of 65536. All the tags share the
  // letters AAA, so the index alone can tell the entries apart.
  const std::vector<int32_t> indexes = {0, 1, 300, 65535, 65536, 200000};
  CCountryValueList list;
  // The values rise by tens in the order of the indexes: index 0 gets 10, 300 gets 30 and 200000
  // gets 60.
  for (size_t at = 0; at < indexes.size(); ++at)
    list.Insert(std::make_unique<CCountryValue>(CCountryTag("AAA", indexes[at]), 10 * static_cast<int32_t>(at + 1)));
  const auto values = [&list, &indexes]
  {
    std::string text;
    // The plus marks an entry that Find returns, which shows that a 0 means no entry. Neighbours
    // such as 299, 65534 and 65537 and the negative index are asked as well, since none of them
    // may answer for an entry beside it.
    for (const int32_t index : {0, 1, 2, 299, 300, 65534, 65535, 65536, 65537, 200000, -1})
      text += std::to_string(list.GetValue(CCountryTag("AAA", index))) + (list.Find(CCountryTag("AAA", index)) ? "+ " : " ");
    return text;
  };
  EXPECT_EQ(values(), "10+ 20+ 0 0 30+ 0 40+ 50+ 0 60+ 0 ");
  // Take hands over the entry itself, and the temporary destroys it at the end of the statement.
  // One entry is taken from each side of 65536.
  EXPECT_NE(list.Take(list.Find(CCountryTag("AAA", 65536))), nullptr);
  EXPECT_NE(list.Take(list.Find(CCountryTag("AAA", 1))), nullptr);
  EXPECT_EQ(values(), "10+ 0 0 0 30+ 0 40+ 0 0 60+ 0 ");
  // The entries now hold 10, 35, 40 and 60. A cap of two keeps 60 and 40, so the raised 35 still
  // goes along with the 10.
  list.Find(CCountryTag("AAA", 300))->SetValue(35);
  list.Cap(2);
  EXPECT_EQ(values(), "0 0 0 0 0 0 40+ 0 0 60+ 0 ") << "the lowest values go";
  // An index that was capped away can be entered again and starts from its new value, with nothing
  // left of the 35.
  list.Insert(std::make_unique<CCountryValue>(CCountryTag("AAA", 300), 5));
  EXPECT_EQ(values(), "0 0 0 0 5+ 0 40+ 0 0 60+ 0 ");
  list.Clear();
  EXPECT_EQ(values(), "0 0 0 0 0 0 0 0 0 0 0 ");
}

TEST_F(AIStrategyTest, WantedSubUnitsAreKeptByTypeIndexAndClearedWithTheGoals)
{
  CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnitByIndex(0);
  ASSERT_NE(type, nullptr) << "the null type";
  CAIStrategy strategy(Tag(DUN));
  strategy.AddSubUnit(type, 3);
  strategy.AddSubUnit(type, 2);
  // A missing type is ignored when it is added, and asking for one gives 0, so callers may pass on
  // a null pointer.
  strategy.AddSubUnit(nullptr, 9);
  // Two requests for the same type add up, 3 + 2 = 5.
  EXPECT_EQ(strategy.GetWantedSubUnits(type), 5);
  EXPECT_EQ(strategy.GetWantedSubUnits(nullptr), 0);
  strategy.SetMaxSubUnits(12);
  strategy.SetForceMix(CFixedPoint::FromRaw(700), CFixedPoint::FromRaw(50), CFixedPoint::FromRaw(250),
                       CFixedPoint::FromRaw(250));
  strategy.AddWarTarget(std::make_unique<CCountryWarTargetValue>(Tag(EGT), 1.5f, false, nullptr));
  // The flag is lowered first, so that the plain clear can be seen to leave it alone and the full
  // clear to raise it again.
  strategy.SetTheatresDirty(false);
  strategy.Clear(false);
  EXPECT_EQ(strategy.GetWantedSubUnits(type), 0);
  EXPECT_EQ(strategy.GetMaxSubUnits(), 0);
  EXPECT_EQ(strategy.GetLandPercentage(), CFixedPoint());
  EXPECT_EQ(strategy.GetWarTargets().size(), 1u) << "a plain clear keeps the wars being prepared";
  EXPECT_FALSE(strategy.IsTheatresDirty());
  strategy.Clear(true);
  EXPECT_TRUE(strategy.GetWarTargets().empty());
  EXPECT_TRUE(strategy.IsTheatresDirty());
}

TEST_F(AIStrategyTest, TheSampleScriptsStrategyMergesIntoTheLiveOneAsItsGoldenLists)
{
  // The file is opened in binary mode, so the reader gets its bytes without any translation of
  // line ends.
  std::ifstream file(std::string(KESTREL_DATA_DIR) + "/common/countries/dunmere.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Country(DUN).ReadFile(*MakeReader(text));
  const CAIStrategy& hard = Country(DUN).GetHardStrategy();
  ASSERT_FALSE(hard.GetThreats().IsEmpty()) << "the sample's Dunmere has a strategy of the scripts";
  CAIStrategy live(Tag(DUN));
  // The scripts' strategy is merged into a new one, so the golden file holds what the merge itself
  // yields and nothing the country gathered elsewhere.
  live.MergeStrategy(hard);
  EXPECT_EQ(live.GetPersonality(), AI_UNDEFINED) << "the personality is not merged";
  ExpectGolden("ai/merged_strategy.txt", Written(live, false));
}

TEST_F(AIStrategyTest, AFilledStrategyReadsBackAsItWasWrittenInTextAndBinary)
{
  // The decision is entered once for both passes, because the check at the end compares addresses:
  // the strategy read back must point at this same object.
  const CDecision& decision = CDecisionTable::Get().Add(CString("sample_war_decision"));
  for (const bool binary : {false, true})
  {
    CAIStrategy& strategy = Country(DUN).GetAIStrategy();
    // The second pass meets the strategy as the first one left it, theatres included, and this
    // reset makes both start alike.
    strategy.Reset();
    strategy.SetInitialized(true);
    strategy.SetConsolidate(true);
    strategy.SetPersonality(AI_DIPLOMAT);
    strategy.SetMaxSubUnits(14);
    strategy.SetForceMix(CFixedPoint::FromRaw(850), CFixedPoint::FromRaw(50), CFixedPoint::FromRaw(100),
                         CFixedPoint::FromRaw(250));
    strategy.AddConquerProvince(6, 120);
    strategy.AddConquerProvince(7, 80);
    strategy.AddDefendProvince(9, 200);
    strategy.AddBuilding(CString("industry"), 9, 30);
    strategy.AddThreat(Tag(EGT), 150);
    strategy.AddAntagonize(Tag(EGT), 90);
    // Westmarch and Lakeland share the value 60, so the order of equal entries has to survive
    // writing and reading as well.
    strategy.AddBefriend(Tag(WMA), 60);
    strategy.AddBefriend(Tag(LKL), 60);
    strategy.AddProtect(Tag(LKL), 40);
    strategy.AddRival(Tag(EGT), 25);
    strategy.AddVassal(Tag(B01), 15);
    strategy.AddMilitaryAccess(Tag(WMA), 110);
    strategy.AddWarTarget(std::make_unique<CCountryWarTargetValue>(Tag(EGT), 2.5f, true, &decision));
    strategy.AddWarTarget(std::make_unique<CCountryWarTargetValue>(Tag(B01), 0.75f, false, nullptr));
    // The strategy's list takes the theatre over, hence the release.
    strategy.GetTheatres().Append(MakeTheatre({9, 10}, true).release());
    strategy.GetTheatres().Append(MakeTheatre({11}, false).release());
    strategy.SetLastRecalculation(CTorDate::FromText("1938.5.30.0"));
    strategy.SetTheatresDirty(false);
    const std::string first = Written(strategy, binary);
    if (!binary)
      ExpectGolden("ai/strategy.txt", first);

    // The theatres leave the registry with the strategy's reset, so that the read ones can enter it.
    strategy.Reset();
    strategy.ReadFile(*MakeReader(first, binary));
    // The strategy is written a second time and the two outputs compared, which covers every
    // member that is written without naming it. What this comparison cannot show, such as
    // registration and look-ups, is checked one by one below.
    EXPECT_EQ(Written(strategy, binary), first) << binary;
    ASSERT_EQ(strategy.GetTheatres().GetSize(), 2);
    // The head of the list is the theatre appended first, which covers 9 and 10; so province 10
    // must name its id.
    const CTheatre* theatre = strategy.GetTheatres().GetHeadData();
    EXPECT_EQ(IdRegistry::Find(theatre->GetId()), theatre) << "a theatre read is registered";
    EXPECT_EQ(Province(10).GetTheatreId(), theatre->GetId());
    EXPECT_EQ(strategy.GetWarTargets().front()->GetDecision(), &decision);
    EXPECT_EQ(strategy.GetFriendliness(Tag(LKL)), 60) << "read into the look-up too";
  }
}

TEST_F(AIStrategyTest, TheatresAreWrittenAndReadOnlyWhileTheCountryControlsAProvince)
{
  // B02 owns and controls nothing in this world, as B01 has all the provinces from 13 on.
  CAIStrategy& strategy = Country(B01 + 1).GetAIStrategy();
  strategy.GetTheatres().Append(new CTheatre(Tag(B01 + 1)));
  EXPECT_EQ(WrittenMembers(strategy).find("area_theatre"), std::string::npos);
  // The flag behind the block shows that skipping it ends at its closing brace and that reading
  // goes on from there.
  strategy.ReadFile(*MakeReader("area_theatre = { provinces = { 13 } country = \"B02\" } static = yes"));
  EXPECT_EQ(strategy.GetTheatres().GetSize(), 1) << "the block is skipped";
  EXPECT_TRUE(strategy.IsStatic()) << "and what follows it read";

  // An entry in the country's list of controlled provinces is enough; the province itself still
  // has B01 as its controller.
  Country(B01 + 1).GetControlledProvinceList().Append(13);
  EXPECT_NE(WrittenMembers(strategy).find("area_theatre"), std::string::npos);
  strategy.ReadFile(*MakeReader("area_theatre = { provinces = { 13 } country = \"B02\" }"));
  // Reading adds to the theatres already there: the one appended by hand and the one now read make
  // two.
  EXPECT_EQ(strategy.GetTheatres().GetSize(), 2);
}

TEST_F(AIStrategyTest, PersonalityAndTheRebuildFlagComeBackAsTheyWere)
{
  struct SCase
  {
    const char* text;
    int32_t personality;
    bool dirty;
    // An empty text here means that neither of the two keys may be written.
    const char* written;
  };
  // An unknown personality is read as balanced and written as such. The rebuild flag is raised by
  // default, so "yes" leaves no trace in the output and only "no" is written.
  const SCase cases[] = {
      {"", 0, true, ""},
      {"personality = military", AI_MILITARIST, true, "personality=military"},
      {"personality = capital", AI_INDUSTRIALIST, true, "personality=capital"},
      {"personality = diplomacy", AI_DIPLOMAT, true, "personality=diplomacy"},
      {"personality = balanced", AI_BALANCED, true, "personality=balanced"},
      {"personality = nonsense", AI_BALANCED, true, "personality=balanced"},
      {"theatres_dirty = no", 0, false, "theatres_dirty=no"},
      {"theatres_dirty = yes", 0, true, ""},
  };
  for (const SCase& c : cases)
  {
    CAIStrategy strategy(Tag(DUN));
    strategy.ReadFile(*MakeReader(c.text));
    EXPECT_EQ(strategy.GetPersonality(), c.personality) << c.text;
    EXPECT_EQ(strategy.IsTheatresDirty(), c.dirty) << c.text;
    const std::string written = WrittenMembers(strategy);
    // Both keys are looked for at once, so a case that expects one of them fails if nothing is
    // written, and a case that expects none fails if either one appears.
    EXPECT_EQ(written.find("personality") != std::string::npos || written.find("theatres_dirty") != std::string::npos,
              *c.written != '\0')
        << c.text;
    if (*c.written != '\0')
      EXPECT_NE(written.find(c.written), std::string::npos) << c.text << ": " << written;
  }
}

TEST_F(AIStrategyTest, EntriesNamingNothingAreReportedAndLeftOut)
{
  CDecisionTable::Get().Add(CString("known"));
  // Each case reads a bad entry followed by a good one. The list must hold the good one alone,
  // which shows that the bad one was dropped without stopping the reader.
  struct SCase
  {
    const char* entry;
    const char* good;
    std::function<std::string(const CAIStrategy&)> show;
    std::string expected;
  };
  const auto threats = [](const CAIStrategy& s) { return Listed(s.GetThreats()); };
  const auto conquer = [](const CAIStrategy& s) { return ListedProvinces(s.GetConquerProvinces()); };
  const auto wars = [](const CAIStrategy& s)
  {
    std::string text;
    for (const std::unique_ptr<CCountryWarTargetValue>& target : s.GetWarTargets())
      text += target->GetCountryTag().GetTag();
    return text;
  };
  const SCase cases[] = {
      {"threat = { id = \"XYZ\" value = 5 }", "threat = { id = \"EGT\" value = 7 }", threats, "EGT=7"},
      {"conquer_prov = { id = 0 value = 5 }", "conquer_prov = { id = 6 value = 7 }", conquer, "6=7"},
      {"conquer_prov = { id = -1 value = 5 }", "conquer_prov = { id = 6 value = 7 }", conquer, "6=7"},
      {"conquer_prov = { id = 81 value = 5 }", "conquer_prov = { id = 80 value = 7 }", conquer, "80=7"},
      {"building_prov = { key = \"industry\" id = 81 value = 5 }", "war_with = { id = \"EGT\" value = 1.0 }",
       [](const CAIStrategy& s) { return std::to_string(s.GetBuildingWishes().size()); }, "0"},
      {"war_with = { id = \"EGT\" value = 1.0 decision = \"unknown\" }",
       "war_with = { id = \"WMA\" value = 1.0 decision = \"known\" }", wars, "WMA"},
      {"war_with = { id = \"XYZ\" value = 1.0 }", "war_with = { id = \"LKL\" value = 1.0 }", wars, "LKL"},
  };
  for (const SCase& c : cases)
  {
    // A new log for each case keeps a report made for an earlier entry from counting for this one.
    RecordingLog log;
    CAIStrategy strategy(Tag(DUN));
    strategy.ReadFile(*MakeReader(std::string(c.entry) + "\n" + c.good, false, "strategy.txt"));
    EXPECT_EQ(c.show(strategy), c.expected) << c.entry;
    bool reported = false;
    for (const std::string& text : log.Texts())
      reported = reported || (text.find("Malformed") != std::string::npos && text.find("line: 1") != std::string::npos);
    EXPECT_TRUE(reported) << c.entry;
  }
}

TEST_F(AIStrategyTest, WarsArePreparedOnceAgainstOthersAndCountOnlyWhileTheyCanBeFought)
{
  CAIStrategy& strategy = Country(DUN).GetAIStrategy();
  // Eastgate is made the one neighbour by hand. The rebuild flag depends on it, since a war
  // prepared against a country across the border changes the fronts while one against Westmarch
  // does not.
  Country(DUN).SetNeighbour(Tag(EGT), true);
  const CDecision& decision = CDecisionTable::Get().Add(CString("sample_war_decision"));
  strategy.SetTheatresDirty(false);
  // -1 stands for a country that is no war target, which keeps it apart from any score a target
  // was given in this test.
  EXPECT_EQ(strategy.GetWarScoreWith(Tag(WMA)), -1.0f);

  strategy.PrepareWar(Tag(WMA), 2.0f);
  EXPECT_FALSE(strategy.IsTheatresDirty()) << "not a neighbour";
  strategy.PrepareWarDecision(Tag(EGT), 1.5f, &decision, true);
  EXPECT_TRUE(strategy.IsTheatresDirty()) << "a neighbour's front is drawn";
  strategy.SetTheatresDirty(false);
  // A second preparation replaces the score, 1.5 by 3.0, and leaves the rest of the entry and the
  // list's length as they were.
  strategy.PrepareWar(Tag(EGT), 3.0f);
  EXPECT_FALSE(strategy.IsTheatresDirty()) << "already a target";
  ASSERT_EQ(strategy.GetWarTargets().size(), 2u);
  const CCountryWarTargetValue* target = strategy.GetWarTarget(Tag(EGT));
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetValue(), 3.0f);
  EXPECT_EQ(target->GetDecision(), &decision) << "the first preparation's decision and limit stay";
  EXPECT_TRUE(target->IsLimited());
  EXPECT_TRUE(strategy.IsPreparingWarWith(Tag(EGT)));

  // Refused: no country, a country without provinces, an own subject, a member of the own faction.
  CFaction faction{CString("axis")};
  Country(DUN).SetFaction(&faction);
  Country(LKL).SetFaction(&faction);
  Country(B01 + 1).SetOverlord(Tag(DUN));
  // B02 gets a province so that it is refused as Dunmere's subject and not for lack of land, which
  // is the reason that B03, at B01 + 2, stands for.
  Province(80).SetOwner(Tag(B01 + 1));
  for (const CCountryTag& refused : {CCountryTag(), Tag(B01 + 2), Tag(B01 + 1), Tag(LKL)})
    strategy.PrepareWar(refused, 1.0f);
  EXPECT_EQ(strategy.GetWarTargets().size(), 2u);

  // Listed, but not to be fought: at war already, or the target went into exile or joined the faction.
  StartWar(Tag(DUN), Tag(EGT));
  EXPECT_FALSE(strategy.IsPreparingWarWith(Tag(EGT)));
  EXPECT_NE(strategy.GetWarTarget(Tag(EGT)), nullptr);
  EndEveryWar();
  Country(EGT).SetGovernmentInExile(true);
  EXPECT_FALSE(strategy.IsPreparingWarWith(Tag(EGT)));
  Country(EGT).SetGovernmentInExile(false);
  EXPECT_TRUE(strategy.IsPreparingWar());
  // Both targets stay listed and merely stop counting while they share Dunmere's faction. When
  // Dunmere leaves it, the same entries count again without being prepared anew.
  Country(WMA).SetFaction(&faction);
  Country(EGT).SetFaction(&faction);
  EXPECT_FALSE(strategy.IsPreparingWar()) << "both targets joined the faction";
  Country(DUN).SetFaction(nullptr);
  EXPECT_TRUE(strategy.IsPreparingWar());

  // Taking back a preparation raises the rebuild flag under the same condition as making one: not
  // for Westmarch, but for the neighbour Eastgate.
  strategy.CancelPrepareWar(Tag(WMA));
  EXPECT_FALSE(strategy.IsTheatresDirty()) << "not a neighbour";
  strategy.CancelPrepareWar(Tag(EGT));
  EXPECT_TRUE(strategy.IsTheatresDirty());
  EXPECT_TRUE(strategy.GetWarTargets().empty());
  // The faction is a local of this test and the countries live until TearDown, so their pointers
  // to it are taken back before it goes.
  for (const int32_t index : {LKL, WMA, EGT})
    Country(index).SetFaction(nullptr);
}


// The great powers of the hostility rules and their neighbours, each owning the province of its index, and the
// rebels; two factions to join.
class HostilityTest : public ::testing::Test
{
protected:
  // An index serves as a place in the country table and as the id of the country's own province,
  // so the order must match the tags in SetUp: GER is 2 and owns province 2. COUNT comes to 14,
  // which leaves 14 to 19 as the free provinces.
  enum : int32_t
  {
    SOV = 1,
    GER,
    FRA,
    BEL,
    LUX,
    HOL,
    DEN,
    ENG,
    ITA,
    JAP,
    CHC,
    CHI,
    REB_,
    COUNT,
    // Provinces beyond the countries' own, owned by nobody until a test hands them out.
    PROVINCES = COUNT + 6,
  };

  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    MakeCountryTable({"SOV", "GER", "FRA", "BEL", "LUX", "HOL", "DEN", "ENG", "ITA", "JAP", "CHC", "CHI", "REB"});
    for (int32_t id = 0; id < PROVINCES; ++id)
    {
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    HandProvincesToGameState(m_Provinces);
    CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
    Restore();
  }

  void TearDown() override
  {
    // The country's list holds a plain pointer to each unit, so the unit is taken out of it before
    // the fixture destroys it.
    for (const std::unique_ptr<CUnit>& unit : m_Units)
      unit->GetOwner().GetCountry()->RemoveUnit(unit.get());
    m_Units.clear();
    COwnerArea::ClearAllAreas();
    // Breaks the countries' ties to the fixture's two factions and ends the wars while the
    // countries are still there.
    Restore();
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    m_Templates.clear();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  // No wars, factions, subjects, preparations or alignment; each country owning and holding its province.
  void Restore()
  {
    // Whatever a case may change has to be undone here, since Check relies on this function to
    // part one case from the next. A new kind of setup needs its counterpart in this list.
    EndEveryWar();
    for (int32_t index = 1; index < COUNT; ++index)
    {
      CCountry& country = Country(index);
      country.SetFaction(nullptr);
      country.SetOverlord(CCountryTag());
      country.SetPuppet(false);
      // The alignment goes back to the origin, so a case that moves one country can read its
      // distance to the others straight from the coordinates.
      country.SetAlignmentCord({});
      for (int32_t other = 1; other < COUNT; ++other)
        country.GetRelation(Tag(other)).SetMilitaryAccess(false);
      // The full clear is needed, because a plain one would keep the wars being prepared and make
      // their targets hostile in later cases.
      country.GetAIStrategy().Clear(true);
      Province(index).SetOwner(Tag(index));
      Province(index).SetController(Tag(index));
    }
  }

  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  static CCountryTag Tag(int32_t index) { return Country(index).GetCountryTag(); }
  CProvince& Province(int32_t id) { return *m_Provinces[static_cast<size_t>(id)]; }
  static CAIStrategy& Strategy(int32_t index) { return Country(index).GetAIStrategy(); }
  void Join(CFaction& faction, std::initializer_list<int32_t> members)
  {
    for (const int32_t index : members)
      Country(index).SetFaction(&faction);
  }
  static void MakeSubject(int32_t subject, int32_t overlord)
  {
    // A subject has both its overlord and the puppet mark set, and Restore undoes the two
    // separately.
    Country(subject).SetOverlord(Tag(overlord));
    Country(subject).SetPuppet(true);
  }
  static void Align(int32_t index, int32_t x, int32_t y)
  {
    // The raw numbers are thousandths, so 180000 means 180.000. With the other country at the
    // origin, (180000, 0) lies exactly 180.000 away and counts as too far, while 179.999 does not.
    Country(index).SetAlignmentCord({CFixedPoint::FromRaw(x), CFixedPoint::FromRaw(y)});
  }

  struct SCase
  {
    const char* what;
    std::function<void()> setup;
    int32_t self;
    int32_t other;
    bool expected;
  };
  // The member function is passed in, so one loop serves both the hostility and the potential
  // enemy tables. The question is put to the strategy of self about other, and the answer need not
  // be the same the other way round.
  void Check(const std::vector<SCase>& cases, bool (CAIStrategy::*test)(const CCountryTag&) const)
  {
    for (const SCase& c : cases)
    {
      // The world is restored before the setup and not after the check, so a case starts clean
      // whatever came before it.
      Restore();
      c.setup();
      EXPECT_EQ((Strategy(c.self).*test)(Tag(c.other)), c.expected) << c.what;
    }
  }

  // A unit of the country in the province, in the country's list.
  template <typename Unit> Unit& AddUnit(int32_t country, int32_t province)
  {
    // The fixture keeps the unit and the country gets a plain pointer. The reference returned
    // stays valid, since moving the unique_ptr into the vector does not move the unit itself.
    auto unit = std::make_unique<Unit>(Tag(country));
    Unit& added = *unit;
    Country(country).AddUnit(unit.get());
    // Province 0 means no place at all: the fleets and air units of the nuclear tests need none.
    if (province > 0)
      unit->MoveTo(&Province(province));
    m_Units.push_back(std::move(unit));
    return added;
  }
  static void Link(int32_t a, int32_t b, int32_t kind = ADJACENCY_PLAIN)
  {
    // An adjacency is stored with one end, so it is entered twice, each time naming the province
    // at the other end.
    CProvinceTemplate* first = CCurrentGameState::GetInstance()->GetProvince(a)->GetTemplate();
    CProvinceTemplate* second = CCurrentGameState::GetInstance()->GetProvince(b)->GetTemplate();
    first->AddAdjacency({kind, b, 0, 0, 0});
    second->AddAdjacency({kind, a, 0, 0, 0});
  }

  std::vector<std::unique_ptr<CUnit>> m_Units;
  CFaction m_Axis{CString("axis")};
  CFaction m_Allies{CString("allies")};
  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

TEST_F(HostilityTest, HostilityComesFromWarRebelsTheRuleOfJapanAWarOnTheFactionOrAPreparation)
{
  const auto none = [] {};
  Check({
            {"at war", [] { StartWar(Tag(FRA), Tag(ITA)); }, FRA, ITA, true},
            {"at peace", none, FRA, ITA, false},
            {"against the rebels", none, FRA, REB_, true},
            {"as the rebels", none, REB_, FRA, true},
            {"a friend in the faction is never hostile, even while its faction fights the country",
             [this]
             {
               // Italy is in the same faction and at war with France, yet that must not spill over
               // to England, which shares the faction with both.
               Join(m_Allies, {FRA, ENG, ITA});
               StartWar(Tag(FRA), Tag(ITA));
             },
             FRA, ENG, false},
            {"Japan at war with China counts its rival government", [] { StartWar(Tag(JAP), Tag(CHI)); }, JAP, CHC,
             true},
            {"but not when that is Japan's own subject",
             []
             {
               // The war that would make CHC hostile goes on, but being Japan's subject comes
               // before that rule.
               StartWar(Tag(JAP), Tag(CHI));
               MakeSubject(CHC, JAP);
             },
             JAP, CHC, false},
            {"nor while Japan is at peace with China", none, JAP, CHC, false},
            {"a member of a faction the country fights",
             [this]
             {
               // France is at war with Germany alone; Italy is hostile through the faction it
               // shares with Germany.
               Join(m_Axis, {GER, ITA});
               StartWar(Tag(FRA), Tag(GER));
             },
             FRA, ITA, true},
            {"a war being prepared", [] { Strategy(FRA).PrepareWar(Tag(DEN), 1.0f); }, FRA, DEN, true},
        },
        &CAIStrategy::IsHostile);
}

TEST_F(HostilityTest, PotentialEnemiesFollowFactionsTheGreatPowersRulesOverlordsAndAlignment)
{
  // The cases are asked first for Germany in a faction, then for France in one and last for
  // Holland and Denmark in none. Neighbouring cases often differ by a single condition, which
  // shows which rule turned the answer.
  Check({
            {"Germany in a faction: a member of another", [this]
             {
               Join(m_Axis, {GER});
               Join(m_Allies, {HOL});
             },
             GER, HOL, true},
            {"a country of its list in no faction", [this] { Join(m_Axis, {GER}); }, GER, HOL, true},
            {"one of its own faction", [this] { Join(m_Axis, {GER, DEN}); }, GER, DEN, false},
            {"none outside its list", [this] { Join(m_Axis, {GER}); }, GER, ENG, false},
            {"France fears for Belgium while Germany holds land",
             [this] { Join(m_Allies, {FRA}); }, FRA, BEL, true},
            {"but not once Germany holds none",
             [this]
             {
               // Germany owns just the province of its index in this world, so handing that one
               // over leaves it without land.
               Join(m_Allies, {FRA});
               Province(GER).SetOwner(Tag(SOV));
             },
             FRA, BEL, false},
            {"nor for Luxembourg then",
             [this]
             {
               Join(m_Allies, {FRA});
               Province(GER).SetOwner(Tag(SOV));
             },
             FRA, LUX, false},
            {"nor while Germany fights Belgium itself",
             [this]
             {
               // Belgium is then already at war with Germany, and France's reason to fear for it
               // no longer holds.
               Join(m_Allies, {FRA});
               StartWar(Tag(GER), Tag(BEL));
             },
             FRA, BEL, false},
            {"a subject counts as its top overlord, outside the list",
             [this]
             {
               // Denmark leads to England and England to Italy, so the question about Denmark is
               // answered as if it were about Italy. Stopping at the first overlord would judge
               // England instead.
               Join(m_Axis, {GER});
               MakeSubject(DEN, ENG);
               MakeSubject(ENG, ITA);
             },
             GER, DEN, false},
            {"and as its top overlord in the list",
             [this]
             {
               // The reverse of the case before: Italy leads through England to Holland, and
               // Holland is a country Germany counts.
               Join(m_Axis, {GER});
               MakeSubject(ITA, ENG);
               MakeSubject(ENG, HOL);
             },
             GER, ITA, true},
            {"an own subject's subject is never one",
             [this]
             {
               // The chain from Denmark ends at Germany itself, the country that asks, so Holland
               // in the middle does not count although it would on its own.
               Join(m_Axis, {GER});
               MakeSubject(DEN, HOL);
               MakeSubject(HOL, GER);
             },
             GER, DEN, false},
            {"a cycle of overlords ends",
             []
             {
               // The two are each other's overlord, so there is no top to reach. The search has to
               // stop all the same, and the answer is no.
               MakeSubject(DEN, ENG);
               MakeSubject(ENG, DEN);
             },
             HOL, DEN, false},
            {"outside every faction Italy is one", [] {}, HOL, ITA, true},
            {"nor one it gives military access",
             [] { Country(HOL).GetRelation(Tag(ITA)).SetMilitaryAccess(true); }, HOL, ITA, false},
            {"but not while the country fights a faction's member",
             [this]
             {
               // Holland is in no faction and would count Italy, but its war with a member of the
               // Axis sets that rule aside.
               Join(m_Axis, {GER});
               StartWar(Tag(HOL), Tag(GER));
             },
             HOL, ITA, false},
            {"which stays one as the enemy it is",
             [this]
             {
               // Here the question is about Germany itself: hostility is enough to count, even
               // where the wider rule is set aside.
               Join(m_Axis, {GER});
               StartWar(Tag(HOL), Tag(GER));
             },
             HOL, GER, true},
            {"as does a country it prepares war against",
             [this]
             {
               Join(m_Axis, {GER});
               StartWar(Tag(HOL), Tag(GER));
               // The preparation makes Denmark hostile, so it counts despite the war with a
               // faction's member.
               Strategy(HOL).PrepareWar(Tag(DEN), 1.0f);
             },
             HOL, DEN, true},
            {"180.000 apart in alignment", [] { Align(DEN, 180000, 0); }, HOL, DEN, true},
            {"179.999 apart", [] { Align(DEN, 179999, 0); }, HOL, DEN, false},
            // 127.279 twice: squares of 16199.943 each, 32399.886 together, whose root rounds up to 180.000.
            {"on the diagonal, the root rounded", [] { Align(DEN, 127279, 127279); }, HOL, DEN, true},
            // 110.192 and 142.329: 32399.821105 exactly, but 32399.820 from the truncated squares.
            {"each square truncated before the sum", [] { Align(DEN, 110192, 142329); }, HOL, DEN, false},
            {"never the country itself", [] { Align(DEN, 180000, 0); }, DEN, DEN, false},
        },
        &CAIStrategy::IsPotentialEnemy);
}

} // namespace

namespace
{
// France's provinces 3, 14, 15 and 16 in a row along Germany's 2, 17, 18 and 19: 3 faces 2, 14 and 15 both face
// 17, 16 faces 18 (and an impassable line to 19). Italy borders nobody. A "rifle" sub-unit adds 100 to the side
// that guards, a "heavy" one 160 to the enemy's side; "bomber" is an air type, "ballistic_missile_submarine" a
// ship that carries "slbm" missiles in its store 1.
class ReadinessTest : public HostilityTest
{
protected:
  void SetUp() override
  {
    // The base fixture comes first, as it makes the countries and provinces that are handed out
    // and linked below.
    HostilityTest::SetUp();
    LoadUnitTypes({"rifle = { type = land max_strength = 1 softness = 1 default_organisation = 30 }",
                   "heavy = { type = land max_strength = 160 softness = 1 default_organisation = 30 }",
                   "bomber = { type = air max_strength = 1 default_organisation = 30 }",
                   "ballistic_missile_submarine = { type = naval max_strength = 1 }",
                   "slbm = { type = naval nuclear = yes ammo_store = 1 }"});
    // These are the six provinces that nobody owns in the base fixture. Owner and controller are
    // set alike, so no province here is occupied.
    for (const auto& [id, owner] : {std::pair{14, FRA}, {15, FRA}, {16, FRA}, {17, GER}, {18, GER}, {19, GER}})
    {
      Province(id).SetOwner(Tag(owner));
      Province(id).SetController(Tag(owner));
    }
    for (const auto& [a, b] : {std::pair{3, 14}, {14, 15}, {15, 16}, {2, 17}, {17, 18}, {18, 19}, {3, 2}, {14, 17},
                               {15, 17}, {16, 18}})
      Link(a, b);
    Link(16, 19, ADJACENCY_IMPASSABLE);
    // The areas come last, once owners and links are in place, because the test reads the common
    // border from them.
    COwnerArea::BuildAllAreas();
  }

  void TearDown() override
  {
    // The base fixture destroys the units first; their sub-units refer to definitions in the
    // database that goes in the next line.
    HostilityTest::TearDown();
    DestroySubUnitDataBase();
  }

  CUnit& Division(int32_t country, int32_t province, const char* type, int32_t subUnits)
  {
    CUnit& unit = AddUnit<CArmy>(country, province);
    for (int32_t n = 0; n < subUnits; ++n)
    {
      auto subUnit = std::make_unique<CRegiment>();
      // The definition has to be set before the maxima are read below, since they depend on the
      // type.
      subUnit->SetDefinition(*GetSubUnitDataBase()->GetSubUnit(CString(type)));
      // The reference is taken before the pointer moves into the unit and stays good afterwards,
      // since the sub-unit itself does not move.
      CSubUnit& added = *subUnit;
      unit.AddSubUnit(std::move(subUnit));
      // Strength and organisation are filled up to make the division ready; a shortfall would keep
      // it from guarding its province.
      added.SetManpowerStrength(added.GetMaxManpowerStrength());
      added.SetEquipmentStrength(added.GetMaxEquipmentStrength());
      added.SetOrganisation(added.GetMaxOrganisation());
    }
    return unit;
  }
};

TEST_F(ReadinessTest, ReadyUnitsAlongTheBorderMustMatchTheEnemysNextToItWithFewProvincesUnguarded)
{
  ASSERT_EQ(Country(FRA).GetOwnerAreas().GetSize(), 1);
  const CList<COwnerArea*>& areas = Country(FRA).GetOwnerAreas();
  ASSERT_EQ(areas.GetHeadData()->GetLandBorders().size(), 1u);
  // The border lists France's side alone and in the order of the row; province 14 is in it once.
  EXPECT_EQ(areas.GetHeadData()->GetLandBorders().front()->GetProvinces(), (std::vector<int32_t>{3, 14, 15, 16}));
  const CAIStrategy& france = Strategy(FRA);
  // Without a common border there is nothing to guard, and the answer is yes even with no unit in
  // the world.
  EXPECT_TRUE(france.IsStrongerAtBorderWith(Tag(ITA))) << "no common border";
  EXPECT_FALSE(france.IsStrongerAtBorderWith(Tag(GER))) << "every province in contact unguarded";

  // Three divisions give 3 * 100 = 300 in 3, 14 and 15. Province 16 is left empty, one of four,
  // which is still allowed.
  Division(FRA, 3, "rifle", 1);
  Division(FRA, 14, "rifle", 1);
  CUnit& third = Division(FRA, 15, "rifle", 1);
  // 160 in 17, counted once though it faces two provinces, against 300; one province of four unguarded.
  Division(GER, 17, "heavy", 1);
  EXPECT_TRUE(france.IsStrongerAtBorderWith(Tag(GER)));
  // 320 against 300.
  CUnit& more = Division(GER, 2, "heavy", 1);
  EXPECT_FALSE(france.IsStrongerAtBorderWith(Tag(GER)));
  // Province 19 touches France by the impassable line from 16 and nothing else, so the enemy's
  // side falls back to 160.
  more.MoveTo(&Province(19));
  EXPECT_TRUE(france.IsStrongerAtBorderWith(Tag(GER))) << "19 lies across an impassable line only";

  // A unit that must still wait after an attack guards nothing: two of four unguarded.
  third.SetAttackDelay(CFixedPoint(5));
  EXPECT_FALSE(france.IsStrongerAtBorderWith(Tag(GER)));
  // The delay is taken back, so organisation is the one thing that can keep the division from
  // guarding in the last check.
  third.SetAttackDelay(CFixedPoint());
  for (const std::unique_ptr<CSubUnit>& subUnit : third.GetSubUnits())
    subUnit->SetOrganisation(subUnit->GetMaxOrganisation() * CFixedPoint::FromRaw(980));
  EXPECT_FALSE(france.IsStrongerAtBorderWith(Tag(GER))) << "nor a unit short of organisation";
}

TEST_F(ReadinessTest, MissileSubmarinesCountWhilePatrollingAgainstTheTargetWithMissilesAboard)
{
  const CAIStrategy& france = Strategy(FRA);
  Country(FRA).GetNuclearForces().AddSLBMs(2);
  CNavy& fleet = AddUnit<CNavy>(FRA, 0);
  auto ship = std::make_unique<CShip>();
  ship->SetDefinition(*GetSubUnitDataBase()->GetSubUnit(CString("ballistic_missile_submarine")));
  // The boat gets its missiles as a component; the type "slbm" names store 1, the same store that
  // the ammunition is set in below.
  ship->AddSlotComponent(*GetSubUnitDataBase()->GetSubUnit(CString("slbm")), nullptr, 1);
  CSubUnit& boat = *ship;
  fleet.AddSubUnit(std::move(ship));
  auto patrol = std::make_unique<CPatrolOrder>(&fleet, nullptr);
  // The fleet takes the order over, and the reference lets each case change the country patrolled
  // without giving a new order.
  CPatrolOrder& order = *patrol;
  fleet.SetOrder(std::move(patrol));
  struct SCase
  {
    const char* what;
    int32_t patrolled;
    int32_t missiles;
    bool ready;
  };
  // Half of the two missiles: one armed boat.
  for (const SCase& c : {SCase{"against the target, armed", GER, 2, true}, SCase{"against another", ITA, 2, false},
                         SCase{"against nobody", -1, 2, false}, SCase{"without missiles aboard", GER, 0, false}})
  {
    // -1 stands for a patrol against nobody; otherwise the order holds the index of the country's
    // tag.
    order.SetPatrolCountry(c.patrolled < 0 ? -1 : Tag(c.patrolled).GetIndex());
    boat.SetCurrentAmmunition(1, CFixedPoint(c.missiles));
    // The need is the same for all four cases, 50 percent of two missiles, so the patrol's target
    // and the ammunition aboard decide alone.
    EXPECT_EQ(france.AreWeReadyForNuclearWarWith(Tag(GER), 0, 50, 0), c.ready) << c.what;
  }
}

TEST_F(ReadinessTest, NuclearReadinessNeedsItsShareOfMissilesAndBombsAfterAUnitOfTheirKind)
{
  const CAIStrategy& france = Strategy(FRA);
  EXPECT_TRUE(france.AreWeReadyForNuclearWarWith(Tag(GER), 0, 0, 0)) << "nothing asked";
  // Without missiles the need is 0, yet the answer is no: the need is met only once a unit of the
  // right kind has been looked at, and there is none.
  EXPECT_FALSE(france.AreWeReadyForNuclearWarWith(Tag(GER), 0, 50, 0)) << "no fleet to pass the need of 0";
  // A fleet without any ship is enough to meet a need of 0.
  AddUnit<CNavy>(FRA, 0);
  EXPECT_TRUE(france.AreWeReadyForNuclearWarWith(Tag(GER), 0, 50, 0));
  // Half of four missiles makes a need of two, and the empty fleet brings none.
  Country(FRA).GetNuclearForces().AddSLBMs(4);
  EXPECT_FALSE(france.AreWeReadyForNuclearWarWith(Tag(GER), 0, 50, 0)) << "two missiles patrol nowhere";

  // Bombs: 3 of 4 at 75 percent, carried by two air units.
  Country(FRA).GetNuclearForces().AddSLBMs(-4);
  // The four missiles are taken off again by a negative count, so the bombs are the only stock
  // left.
  Country(FRA).GetNuclearForces().AddNukes(4);
  EXPECT_FALSE(france.AreWeReadyForNuclearWarWith(Tag(GER), 0, 75, 1)) << "no air unit";
  // The units add up over the passes: the first brings two bombs, short of the three needed, and
  // the second brings one more and reaches them.
  for (const int32_t wings : {2, 1})
  {
    CAir& air = AddUnit<CAir>(FRA, 0);
    for (int32_t n = 0; n < wings; ++n)
    {
      auto wing = std::make_unique<CWing>();
      wing->SetDefinition(*GetSubUnitDataBase()->GetSubUnit(CString("bomber")));
      wing->SetNuclear(true);
      wing->SetNukes(1);
      air.AddSubUnit(std::move(wing));
    }
    // This wing is nuclear but carries no bomb and must not count. If it did, the first pass would
    // come to 2 + 1 = 3 and give the answer one unit too early.
    auto unarmed = std::make_unique<CWing>();
    unarmed->SetDefinition(*GetSubUnitDataBase()->GetSubUnit(CString("bomber")));
    unarmed->SetNuclear(true);
    air.AddSubUnit(std::move(unarmed));
    EXPECT_EQ(france.AreWeReadyForNuclearWarWith(Tag(GER), 0, 75, 1), wings == 1) << wings;
  }
}
} // namespace
