// The espionage commands on the sample world: their written forms, who may send them for which missions, what
// each changes, and the satellite action's scope; and the missions' modifiers on the sample world's static ones.
#include "commands/espionagecommands.h"

#include "country/country.h"
#include "espionage/spycard.h"
#include "espionage/spypresence.h"
#include "espionage/spyswitches.h"
#include "map/map.h"
#include "map/region.h"
#include "modifier/modifier.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "support/commandio.h"
#include "support/commandroundtrip.h"
#include "support/sentcommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// LKL (this machine) holds the sample world's cards 1 and 2 and WMA (played on machine 7) none: the cards the new
// game's set-up dealt them are taken back first.
class EspionageCommandsTest : public TwoPlayersTest
{
protected:
  // Rebuilds a known deck on each side, so the tests can name cards by fixed ids: 1 and 2 are held
  // by LKL, and 5 is held by nobody.
  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    // Removing from the back keeps the index in range: it is size - 1, and the loop ends before an
    // empty deck could turn it into -1.
    for (const char* letters : {"LKL", "WMA"})
      while (!Country(letters).GetSpyCards().empty())
        Country(letters).RemoveSpyCard(static_cast<int32_t>(Country(letters).GetSpyCards().size()) - 1);
    // The skill is the id plus 2, so card 1 has 3 and card 2 has 4, the same numbers the action
    // test sends along with these cards.
    for (const int32_t id : {1, 2})
    {
      auto card = std::make_unique<CSpyCard>(id);
      card->SetSkill(id + 2);
      Country("LKL").AddSpyCard(std::move(card));
    }
  }

  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  // Gives the live presence, not a copy, so setting a level or mission through it changes the game
  // state. It is dereferenced unchecked: the owner must have a presence for the target, and owner
  // and target may be the same country.
  static CSpyPresence& Presence(const char* owner, const char* target)
  {
    return *Country(owner).GetSpyPresence(Tag(target));
  }
  static CTorDate Today() { return CCurrentGameState::GetInstance()->GetCurrentDate(); }
  // Needs at least one region on the map, as front() of an empty list is undefined.
  static CString FirstRegion() { return GetMap()->GetRegionList().front()->GetKey(); }
};
} // namespace

TEST_F(EspionageCommandsTest, EachKindRoundTripsAndWritesItsMembersInOrder)
{
  ExpectRoundTrip(CChangeSpyPriority(Tag("LKL"), Tag("WMA"), 7));
  ExpectRoundTrip(CChangeSpyMission(Tag("LKL"), Tag("WMA"), 2));
  // After the mission come the card, its skill, the action's key and the province: here card 1
  // with skill 3 on "sabotage_industry" in province 2.
  ExpectRoundTrip(CChangeSpyMission(Tag("LKL"), Tag("WMA"), 14, 1, 3, CString("sabotage_industry"), 2));
  ExpectRoundTrip(CChangeSatelliteMission(Tag("LKL"), Tag("WMA"), CString("satellite_survey"), FirstRegion()));
  ExpectRoundTrip(CChangeSatelliteMission(Tag("LKL"), Tag("WMA"), CString("satellite_survey"), CString()));
  // A command with nothing filled in must survive the trip as well.
  ExpectRoundTrip(CChangeSpyMission());

  // The short form leaves out the card's part, yet those members are still written with 0 or an
  // empty key, unlike the satellite command's region, which is dropped when empty.
  const std::string plain = TextOf(CChangeSpyMission(Tag("LKL"), Tag("WMA"), 2));
  for (const char* member : {"id=2", "actor=\"LKL\"", "target=\"WMA\"", "key=\"\"", "spy_card=0", "province=0", "skill=0"})
    EXPECT_NE(plain.find(member), std::string::npos) << member << " in " << plain;
  // These order checks rely on the loop above: a missing second member would give npos, the
  // largest value, and pass as coming later.
  EXPECT_LT(plain.find("id="), plain.find("actor=")) << plain;
  EXPECT_LT(plain.find("province="), plain.find("skill=")) << plain;
  EXPECT_EQ(TextOf(CChangeSatelliteMission(Tag("LKL"), Tag("WMA"), CString("x"), CString())).find("region"),
            std::string::npos)
      << "no region, none written";

  // A region the map does not have is malformed: the command does not read.
  std::string text = TextOf(CChangeSatelliteMission(Tag("LKL"), Tag("WMA"), CString("x"), FirstRegion()));
  // Each FirstRegion() returns a temporary that lives to the end of the statement, so the buffer
  // stays valid while it is searched for. Only the region's text changes, so a failed read is due
  // to the region alone.
  text.replace(text.find(FirstRegion().GetBuffer()), FirstRegion().GetLength(), "nowhere_at_all");
  EXPECT_EQ(FromText(text), nullptr) << text;
}

TEST_F(EspionageCommandsTest, OnlyTheActorsMachineMaySendAndOnlyForAMissionThePairMayHave)
{
  const struct
  {
    const char* what;
    const char* actor;
    const char* target;
    int32_t mission;
    int32_t card;
    // 0 stands for this machine, whose real id is known only at run time; 7 is the machine that
    // plays WMA.
    int32_t sender;
    bool valid;
  } cases[] = {
      {"a mission abroad", "LKL", "WMA", SPYMISSION_MILITARY, 0, 0, true},
      {"from another machine", "LKL", "WMA", SPYMISSION_MILITARY, 0, 7, false},
      {"the other machine for its own country", "WMA", "LKL", SPYMISSION_MILITARY, 0, 7, true},
      {"no actor", "---", "WMA", SPYMISSION_MILITARY, 0, 0, false},
      {"no target", "LKL", "---", SPYMISSION_MILITARY, 0, 0, false},
      {"a home mission abroad", "LKL", "WMA", SPYMISSION_LOWER_NEUTRALITY, 0, 0, false},
      {"a home mission at home", "LKL", "LKL", SPYMISSION_LOWER_NEUTRALITY, 0, 0, true},
      {"no mission at home", "LKL", "LKL", SPYMISSION_NONE, 0, 0, false},
      {"a mission beyond the table", "LKL", "WMA", SPYMISSION_MAX, 0, 0, false},
      {"a negative mission", "LKL", "WMA", -1, 0, 0, false},
      {"an action of a held card", "LKL", "WMA", SPYMISSION_SPY_ACTION, 1, 0, true},
      {"an action of a card not held", "LKL", "WMA", SPYMISSION_SPY_ACTION, 5, 0, false},
      {"an action of another country's card", "WMA", "LKL", SPYMISSION_SPY_ACTION, 1, 7, false},
  };
  for (const auto& c : cases)
  {
    const int32_t sender = c.sender == 0 ? m_Machine : c.sender;
    // Skill, key and province are the same in every row, so a row's result depends on its
    // countries, mission, card and sender. The held card's row is expected to be valid even with
    // key "x" and province 0.
    EXPECT_EQ(IsValidFrom(CChangeSpyMission(Tag(c.actor), Tag(c.target), c.mission, c.card, 3, CString("x"), 0), sender),
              c.valid)
        << c.what;
    // A priority carries neither mission nor card, so it is checked just on the rows that vary
    // countries and sender: the first five.
    if (c.mission == SPYMISSION_MILITARY)
      EXPECT_EQ(IsValidFrom(CChangeSpyPriority(Tag(c.actor), Tag(c.target), 2), sender), c.valid) << c.what;
  }
  // The key "x" does not make the command invalid; an unknown key shows its effect only when the
  // command runs.
  EXPECT_TRUE(Valid(CChangeSatelliteMission(Tag("LKL"), Tag("WMA"), CString("x"), CString())));
  EXPECT_FALSE(Valid(CChangeSatelliteMission(Tag("LKL"), Tag("WMA"), CString("x"), CString()), 7));
  EXPECT_FALSE(Valid(CChangeSatelliteMission(Tag("---"), Tag("WMA"), CString("x"), CString())));
}

TEST_F(EspionageCommandsTest, APriorityIsStoredAsSentAndAStandingMissionAddsNoEntry)
{
  Run(CChangeSpyPriority(Tag("LKL"), Tag("WMA"), 7));
  EXPECT_EQ(Presence("LKL", "WMA").GetPriority(), 7) << "no bound";

  Run(CChangeSpyMission(Tag("LKL"), Tag("WMA"), SPYMISSION_DISRUPT_RESEARCH));
  EXPECT_EQ(Presence("LKL", "WMA").GetMission(), SPYMISSION_DISRUPT_RESEARCH);
  // Running a command does not move the clock, so the date read now is still the one on which the
  // mission was set.
  EXPECT_EQ(Presence("LKL", "WMA").GetLastMissionChangeDate(), Today());
  EXPECT_EQ(Presence("LKL", "WMA").GetCardCount(), 0);
}

TEST_F(EspionageCommandsTest, ACardSentOnAnActionIsEnteredOnceInTheProvinceAndGoesOnItsMission)
{
  const int32_t province = FirstOwnedLand(Country("WMA"));
  // 0 means no land was found; the checks on the province below would then have nothing to look
  // at.
  ASSERT_NE(province, 0);
  Run(CChangeSpyMission(Tag("LKL"), Tag("WMA"), SPYMISSION_SPY_ACTION, 1, 3, CString("sabotage_industry"), province));
  // The second card joins the same presence and province, which shows that entries add up while
  // the country is listed once.
  Run(CChangeSpyMission(Tag("LKL"), Tag("WMA"), SPYMISSION_SPY_ACTION, 2, 4, CString("rally_the_nation"), province));
  const CSpyPresence& presence = Presence("LKL", "WMA");
  EXPECT_EQ(presence.GetMission(), SPYMISSION_SPY_ACTION);
  // The five lists run in parallel: index 0 is card 1, "sabotage_industry", skill 3, and index 1
  // is card 2, "rally_the_nation", skill 4, both in the same province from today. A change to one
  // list must keep the others in step.
  EXPECT_EQ(presence.GetCards(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(presence.GetCardActions(), (std::vector<CString>{CString("sabotage_industry"), CString("rally_the_nation")}));
  EXPECT_EQ(presence.GetCardProvinces(), (std::vector<int32_t>{province, province}));
  EXPECT_EQ(presence.GetCardSkills(), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(presence.GetCardStartDates(), (std::vector<CTorDate>{Today(), Today()}));
  const CList<CCountryTag>& spying = CCurrentGameState::GetInstance()->GetProvince(province)->GetCountryTagList();
  // Two cards of LKL are in the province, but its tag is entered a single time.
  ASSERT_EQ(spying.GetSize(), 1);
  EXPECT_EQ(spying.GetHeadData(), Tag("LKL"));

  const CSpyCard& card = *Country("LKL").FindSpyCard(1);
  EXPECT_TRUE(card.IsOnMission());
  EXPECT_EQ(card.GetTarget(), Tag("WMA"));
  EXPECT_EQ(card.GetAction(), CString("sabotage_industry"));
  EXPECT_TRUE(card.IsMissionChanged());
}

TEST_F(EspionageCommandsTest, ASatelliteActionRunsOnTheTargetFromTheActorAndAnUnknownKeyDoesNothing)
{
  // The unknown key has to go first, while the flag is still clear; after the survey has set it,
  // this check could tell nothing.
  Run(CChangeSatelliteMission(Tag("LKL"), Tag("WMA"), CString("no_such_action"), FirstRegion()));
  EXPECT_FALSE(Country("WMA").GetFlags().IsFlagSet(CString("surveyed_from_orbit")));
  // An empty region is accepted here, and the action still reaches the target.
  Run(CChangeSatelliteMission(Tag("LKL"), Tag("WMA"), CString("satellite_survey"), CString()));
  EXPECT_TRUE(Country("WMA").GetFlags().IsFlagSet(CString("surveyed_from_orbit")));
  EXPECT_FALSE(Country("LKL").GetFlags().IsFlagSet(CString("surveyed_from_orbit")));
}

TEST_F(EspionageCommandsTest, AMissionsModifierActsOnItsTargetScaledByTheLevel)
{
  // Raw values are thousandths, so 1000 is one whole and -50 is -0.05.
  const auto slot = [](const CModifier& set, ModifierType key) { return set.GetValueFlexible(key).GetRaw(); };
  // Nobody's spies stand above level 0 yet: nothing is added.
  CModifier empty;
  ApplySpyMissionModifiers(Tag("WMA"), empty);
  EXPECT_TRUE(empty.GetContributors().IsEmpty());

  // "disrupt_research" is -0.05 research efficiency: two and a half times at level 2.500.
  Presence("LKL", "WMA").SetMission(SPYMISSION_DISRUPT_RESEARCH);
  Presence("LKL", "WMA").SetLevel(CFixedPoint::FromRaw(2500));
  // Level 0 adds nothing, whatever the mission.
  Presence("EGT", "WMA").SetMission(SPYMISSION_LOWER_NATIONAL_UNITY);
  CModifier target;
  ApplySpyMissionModifiers(Tag("WMA"), target);
  // -50 thousandths times 2.5 gives -125.
  EXPECT_EQ(slot(target, MODIFIER_RESEARCH_EFFICIENCY), -125);
  EXPECT_EQ(slot(target, MODIFIER_NATIONAL_UNITY), 0);
  // Only LKL's mission contributes; EGT's stands at level 0 and leaves no entry, not even one of
  // value zero.
  EXPECT_EQ(target.GetContributors().GetSize(), 1);

  // A country's own presence on a home mission acts on the country itself, once.
  Presence("LKL", "LKL").SetMission(SPYMISSION_RAISE_NATIONAL_UNITY);
  Presence("LKL", "LKL").SetLevel(CFixedPoint(1));
  CModifier home;
  ApplySpyMissionModifiers(Tag("LKL"), home);
  // At level 1 the modifier keeps its plain value. Were the presence counted both as the owner's
  // and as the target's, this would read 2000.
  EXPECT_EQ(slot(home, MODIFIER_NATIONAL_UNITY), 1000);

  // Put together again, the set holds the new copies only.
  ApplySpyMissionModifiers(Tag("WMA"), target);
  // The same set is filled a second time without being cleared here, so the function itself must
  // drop its earlier copy; otherwise there would be two.
  EXPECT_EQ(target.GetContributors().GetSize(), 1);
}
