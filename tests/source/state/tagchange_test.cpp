// The tag change on the sample world, run by the "change_tag" effect on day 10: what each tag gives afterwards,
// the player who follows the country that changed, the AI objects, a save of the swapped game, and two machines
// that change alike.
#include "ai/ai.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/war.h"
#include "effect/changetageffect.h"
#include "effect/effect.h"
#include "espionage/spycard.h"
#include "events/eventscope.h"
#include "log/logcategories.h"
#include "net/session.h"
#include "politics/minister.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/staticstrategies.h"
#include "unit/leader.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }

std::string Rgb(const CColor& colour)
{
  return std::to_string(colour.GetRed()) + " " + std::to_string(colour.GetGreen()) + " " +
         std::to_string(colour.GetBlue());
}

// The effects of the text, as an event's option reads them.
std::unique_ptr<CEffect> ReadEffects(const std::string& text)
{
  // Reading is kept apart from running, so a test can look at what the reading alone reports.
  auto effects = std::make_unique<CEffect>();
  MakeReader(text)->ReadObject(*effects);
  return effects;
}

// The scope's country runs "change_tag = <to>".
void RunChangeTag(const char* from, const char* to)
{
  CEventScope scope;
  scope.country = Tag(from);
  ReadEffects(std::string("change_tag = ") + to)->Execute(scope, 0);
}

// The most AI objects that name one country, and how many name the country.
int32_t MostAIsOfOneCountry(CGameState& state)
{
  // Counts by tag index, where a tag met for the first time starts at 0: objects for EGT, EGT and
  // LKL give 2. Without any AI object the result is 0, so a result of 1 means that there is one
  // and that none shares its country.
  std::map<int32_t, int32_t> counts;
  int32_t most = 0;
  for (const CTorAI* ai : state.GetAIs())
    most = std::max(most, ++counts[ai->GetCountryTag().GetIndex()]);
  return most;
}

// Copies the pointers out, so a later comparison proves the same objects in the same order and not
// merely an equal count.
std::vector<CTorAI*> AIList(CGameState& state)
{
  std::vector<CTorAI*> ais;
  for (CTorAI* ai : state.GetAIs())
    ais.push_back(ai);
  return ais;
}

int32_t AIsOf(CGameState& state, const char* letters)
{
  int32_t count = 0;
  for (const CTorAI* ai : state.GetAIs())
    count += ai->GetCountryTag() == Tag(letters) ? 1 : 0;
  return count;
}

class TagChangeTest : public HeadlessTest
{
protected:
  // Taken before the change, because afterwards the tags give the other object. The pointers are
  // there to be compared by address; what the change may alter, such as money, provinces and
  // colours, is copied by value.
  struct SBefore
  {
    CCountry* egt = nullptr;
    CCountry* lkl = nullptr;
    std::vector<int32_t> provinces;
    size_t units = 0;
    CFixedPoint money;
    size_t history = 0;
    const CGovernment* government = nullptr;
    int32_t capital = 0;
    std::string egtColour;
    std::string lklColour;
    std::vector<const CLeader*> leaders;
  };

  // The game on day 10, EGT holding a spy card: what the change is checked against.
  SBefore PlayToDayTen()
  {
    CHeadlessGame& game = Start();
    // The history's war goes on: neither side fears the other into a peace.
    MakeStrategiesStatic({Tag("EGT"), Tag("DUN")});
    EXPECT_TRUE(game.AdvanceDays(10));
    CCountry& egt = *Tag("EGT").GetCountry();
    CCountry& lkl = *Tag("LKL").GetCountry();
    // Put in by hand after the ten days, so that the later check for an empty list of spy cards
    // has something to lose.
    egt.AddSpyCard(std::make_unique<CSpyCard>(1));
    SBefore before;
    before.egt = &egt;
    before.lkl = &lkl;
    for (const int32_t id : egt.GetOwnedProvinces())
      before.provinces.push_back(id);
    before.units = static_cast<size_t>(egt.GetUnits().GetSize());
    before.money = egt.GetPool().Get(GOODS_MONEY);
    before.history = egt.GetHistory().GetEntries().size();
    before.government = &egt.GetGovernment();
    before.capital = egt.GetCapitalId();
    before.egtColour = Rgb(egt.GetColor());
    before.lklColour = Rgb(lkl.GetColor());
    for (const CList<CLeader*>* leaders : {&egt.GetActiveLeaders(), &egt.GetPendingLeaders()})
      for (const CLeader* leader : *leaders)
        before.leaders.push_back(leader);
    return before;
  }
};
} // namespace

TEST_F(TagChangeTest, TheChangedCountryGoesOnUnderTheNewTagAndTheOldTagKeepsItsIdentity)
{
  const SBefore before = PlayToDayTen();
  // The war is found while EGT is still part of it and kept by address, so the checks after the
  // change look at the same war rather than search by a tag.
  const CWar* eastern = nullptr;
  for (const CWar* war : State().GetActiveWars())
    if (war->IsPartOfWar(Tag("EGT")))
      eastern = war;
  ASSERT_NE(eastern, nullptr) << "the sample world's history has EGT at war with DUN";
  const std::vector<CTorAI*> ais = AIList(State());
  const std::vector<int32_t> controllers = State().GetControllers();

  RunChangeTag("EGT", "LKL");

  // Both tags are looked up again: lkl now is the object that before.egt points to, and egt the
  // one of before.lkl. From here on lkl means the country that changed.
  CCountry* lkl = Tag("LKL").GetCountry();
  CCountry* egt = Tag("EGT").GetCountry();
  ASSERT_EQ(lkl, before.egt) << "the new tag gives the country that changed";
  ASSERT_EQ(egt, before.lkl);
  EXPECT_EQ(lkl->GetCountryTag(), Tag("LKL"));
  EXPECT_EQ(egt->GetCountryTag(), Tag("EGT"));
  std::vector<int32_t> provinces;
  for (const int32_t id : lkl->GetOwnedProvinces())
  {
    provinces.push_back(id);
    EXPECT_EQ(State().GetProvince(id)->GetOwner(), Tag("LKL")) << id;
  }
  EXPECT_EQ(provinces, before.provinces);
  EXPECT_EQ(static_cast<size_t>(lkl->GetUnits().GetSize()), before.units);
  for (const CUnit* unit : lkl->GetUnits())
    EXPECT_EQ(unit->GetOwner(), Tag("LKL"));
  EXPECT_EQ(lkl->GetPool().Get(GOODS_MONEY), before.money);
  // The leaders serve the country under its new tag; the game's end takes them out of its lists by that tag.
  ASSERT_FALSE(before.leaders.empty()) << "the sample world gives EGT leaders";
  for (const CLeader* leader : before.leaders)
    EXPECT_EQ(leader->GetCountryTag(), Tag("LKL")) << leader->GetId().GetNumber();

  // These belong to the tag and not to the object: EGT's history, government and capital are now
  // found in the object that used to be LKL. The government is compared by address, so it has to
  // be handed over, not copied.
  EXPECT_EQ(egt->GetHistory().GetEntries().size(), before.history) << "the old tag's history";
  EXPECT_EQ(&egt->GetGovernment(), before.government);
  EXPECT_EQ(egt->GetCapitalId(), before.capital);
  EXPECT_EQ(Rgb(egt->GetColor()), before.egtColour) << "each tag keeps its colour";
  EXPECT_EQ(Rgb(lkl->GetColor()), before.lklColour);
  // If the two colours were alike, the checks above would pass even with the colours swapped.
  EXPECT_NE(before.egtColour, before.lklColour);

  EXPECT_TRUE(eastern->IsPartOfWar(Tag("LKL")));
  EXPECT_FALSE(eastern->IsPartOfWar(Tag("EGT")));
  EXPECT_NE(Tag("DUN").GetCountry()->GetRelation(Tag("LKL")).GetWar(), nullptr) << "DUN's war moved to the new tag";
  // Runs over the state's whole country list, so that no one-sided remnant of a war, pact or
  // guarantee can stay towards the old tag.
  for (CCountry* country : State().GetCountries())
  {
    const CDiplomacyStatus& status = country->GetRelation(Tag("EGT"));
    EXPECT_EQ(status.GetValue(), CFixedPoint()) << country->GetCountryTag().GetTag();
    EXPECT_FALSE(status.HasWar() || status.HasAlliance() || status.HasDependency() || status.HasNap() ||
                 status.GetGuarantee() != nullptr || status.IsFightingWarTogether() || status.HasMilitaryAccess())
        << country->GetCountryTag().GetTag() << ": every status towards the old tag is empty";
  }
  // lkl is the object that got the card in PlayToDayTen, so the change has to have emptied its
  // list.
  EXPECT_TRUE(lkl->GetSpyCards().empty());

  // Nobody played EGT: the AI objects and the controllers are as they were.
  EXPECT_EQ(AIList(State()), ais);
  EXPECT_EQ(State().GetControllers(), controllers);

  // The swapped game saves as kept, and reads back to the same bytes in both forms.
  const std::string text = SaveBody(false);
  ExpectGolden("state/tagchange_swapped.txt", text);
  for (const bool binary : {false, true})
  {
    // Each form is saved, loaded and saved again; the second pass starts from what the first one
    // loaded. The loops below still use lkl and egt from before the load, so loading has to fill
    // the same country objects.
    const std::string saved = SaveBody(binary);
    ASSERT_TRUE(LoadBody(saved, binary));
    EXPECT_EQ(FirstDifference(saved, SaveBody(binary)), "") << (binary ? "binary" : "text");
    // Read back, the leaders the changed country lists are its own again (their history names the old tag).
    for (const CList<CLeader*>* leaders : {&lkl->GetActiveLeaders(), &lkl->GetPendingLeaders()})
      for (const CLeader* leader : *leaders)
        EXPECT_EQ(leader->GetCountryTag(), Tag("LKL")) << leader->GetId().GetNumber() << (binary ? " binary" : " text");
    for (const CList<CLeader*>* leaders : {&egt->GetActiveLeaders(), &egt->GetPendingLeaders()})
      for (const CLeader* leader : *leaders)
        EXPECT_EQ(leader->GetCountryTag(), Tag("EGT")) << leader->GetId().GetNumber() << (binary ? " binary" : " text");
  }
}

TEST_F(TagChangeTest, TheLocalPlayerFollowsOnlyWithTheFlagAndNoCountryHoldsTwoAIObjects)
{
  for (const bool follow : {true, false})
  {
    SCOPED_TRACE(follow ? "following" : "not following");
    PlayToDayTen();
    CHeadlessGame& game = *m_Game;
    // The entry carries this session's own machine id, which makes Ann the local player on EGT.
    game.RecordPlayers({{"Ann", game.GetSession().GetMachineId(), "EGT"}});
    // The player's country had its computer AI object before the player came.
    RecordingLog log({LOG_VAK_DEBUG});
    // Called directly rather than through the effect, because the test needs to choose the last
    // argument, the flag to follow.
    State().ChangeTags(Tag("EGT"), Tag("LKL"), follow);
    EXPECT_EQ(CountLines(log, "ChangeTags "), follow ? 1 : 0);
    if (follow)
    {
      EXPECT_TRUE(log.Contains("ChangeTags EGT LKL\n"));
    }
    EXPECT_EQ(State().GetLocalCountry(), Tag("LKL")) << "the local country is the changed one's at once";
    EXPECT_EQ(MostAIsOfOneCountry(State()), 1);
    EXPECT_EQ(AIsOf(State(), "EGT"), 1) << "the country left at the old tag has its computer AI object";
    EXPECT_EQ(Tag("EGT").GetCountry()->GetAI()->GetCountryTag(), Tag("EGT"));

    // The tag change itself is immediate, but the player's move is a command that takes effect
    // only as the game's hours run. A controller of 0 stands for no player: without the flag the
    // player's number stays at EGT and LKL has 0.
    ASSERT_TRUE(game.AdvanceHours(2));
    EXPECT_EQ(State().GetController(Tag("LKL")), follow ? 1 : 0) << "the posted command gave the player the new tag";
    EXPECT_EQ(State().GetController(Tag("EGT")), follow ? 0 : 1);
    EXPECT_EQ(MostAIsOfOneCountry(State()), 1);
  }
}

TEST_F(TagChangeTest, AChangeToATagOfNoCountryIsReportedWhereReadAndDoesNothing)
{
  Start();
  // Recording starts after the game has, so the single expected entry can only come from reading
  // the effect.
  RecordingLog log({LOG_ERROR});
  const std::unique_ptr<CEffect> effects = ReadEffects("change_tag = XYZ");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("XYZ"), std::string::npos) << log.Lines()[0].text;
  EXPECT_NE(log.Lines()[0].text.find(" line: 1"), std::string::npos) << log.Lines()[0].text;
  CCountry* egt = Tag("EGT").GetCountry();
  // The whole save text stands in for the state: if running the effect changed anything that is
  // saved, the two texts would differ.
  const std::string before = SaveBody(false);
  CEventScope scope;
  scope.country = Tag("EGT");
  effects->Execute(scope, 0);
  EXPECT_EQ(Tag("EGT").GetCountry(), egt);
  EXPECT_EQ(FirstDifference(before, SaveBody(false)), "");

  log.Clear();
  ReadEffects("change_tag = LKL");
  EXPECT_TRUE(log.Lines().empty()) << "a tag of the table reads silently";
}

namespace
{
class TagChangeTwoMachineTest : public TwoMachineTest
{
};
} // namespace

// The client's player plays LKL; on day 10 both machines change LKL to DUN. The client posts the controller
// command and follows; both machines then see the client's player on DUN, and their days agree.
TEST_F(TagChangeTwoMachineTest, BothMachinesChangeAlikeAndThePlayerFollowsOnBoth)
{
  constexpr int32_t DAYS = 12;
  const auto script = [](bool host) -> MachineScript
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      RecordingLog log({LOG_VAK_DEBUG});
      PlayRecordedDays(game, report, DAYS, [&game](int32_t day)
      {
        // Each machine runs the effect itself on the same day, so the swap rests on equal
        // computation and only the player's move needs a command.
        if (day == 10)
          RunChangeTag("LKL", "DUN");
      });
      CGameState& state = game.GetGameState();
      report.notes["lines"] = std::to_string(CountLines(log, "ChangeTags "));
      report.notes["DUN controller"] = std::to_string(state.GetController(Tag("DUN")));
      report.notes["LKL controller"] = std::to_string(state.GetController(Tag("LKL")));
      report.notes["local"] = state.GetLocalCountry().GetTag();
      report.notes["most AIs"] = std::to_string(MostAIsOfOneCountry(state));
      report.notes["LKL AIs"] = std::to_string(AIsOf(state, "LKL"));
      // Set first, so that a game without a player on DUN gives a note that fails the comparison
      // instead of no note at all.
      report.notes["DUN player"] = "none";
      for (const CPlayer& player : state.GetPlayers())
        if (player.GetCountry() == Tag("DUN"))
          report.notes["DUN player"] = player.GetName().GetCharPtr();
      report.notes["money"] = CString(Tag("DUN").GetCountry()->GetPool().Get(GOODS_MONEY), 3).GetCharPtr();
    };
  };
  const SRun run = RunTwoMachines(script(true), script(false));
  // The notes mean something only if both machines ran, so the test stops here otherwise.
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(Note(run.client, "lines"), "1");
  EXPECT_EQ(Note(run.host, "lines"), "0") << "the host's player is not on the changed country";
  EXPECT_EQ(Note(run.client, "local"), "DUN");
  EXPECT_EQ(Note(run.host, "local"), "WMA");
  EXPECT_EQ(Note(run.client, "DUN controller"), "1");
  EXPECT_EQ(Note(run.client, "LKL controller"), "0");
  EXPECT_EQ(Note(run.host, "LKL controller"), "0");
  // The host is asked only for a number other than 0, which means that a player has the country;
  // the client's own view is pinned to 1 above.
  EXPECT_NE(Note(run.host, "DUN controller"), "0");
  EXPECT_EQ(Note(run.host, "LKL AIs"), "1") << "the host steers the country left at the old tag";
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    EXPECT_EQ(Note(*report, "DUN player"), "Client");
    EXPECT_EQ(Note(*report, "most AIs"), "1");
  }
  // On both machines DUN now gives the country that was LKL, so equal money means that it moved
  // with the same holdings.
  EXPECT_EQ(Note(run.host, "money"), Note(run.client, "money"));
}
