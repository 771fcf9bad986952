// A country annexed on the sample world: BBB holds the east (Dunmere 9, Eastgate 6, Greywall 8) and Frosthold 7.
#include "country/country.h"

#include "core/random.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/war.h"
#include "economy/worldmarket.h"
#include "events/activemission.h"
#include "ingame/ingameidler.h"
#include "ingame/selectcountrydialog.h"
#include "map/areas.h"
#include "messages/messagehandler.h"
#include "politics/faction.h"
#include "province/province.h"
#include "source/map/sampleworld.h"
#include "support/givenmission.h"
#include "support/relations.h"
#include "support/wars.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Gives the tests six countries on the sample world, with BBB holding four provinces and AAA doing
// the annexing. Units and singletons that a test leaves behind are removed in TearDown.
class AnnexationTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    // A fatal failure in the base's SetUp only returns from that function; the macro makes this
    // one stop too, before it uses a world that is not there.
    ASSERT_NO_FATAL_FAILURE(SampleWorldTest::SetUp());
    // The countries come first, since the state takes them from the database below and Tag finds
    // only what has been added.
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE", "REB"})
      AddCountry(letters);
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    state.SetCountries(*CCountryDataBase::GetInstance());
    state.SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
    Give(Tag("BBB"), {9, 6, 8, 7});
    CMessageHandler::Get().AddMessageType(CString("ANNEX"));
    // Starts from an empty list, so the single message counted later is the annexation's own.
    CMessageHandler::Get().ClearHandledMessages();
    // A fixed seed makes the draws repeatable. The test on war allies relies on this to know the
    // first draw in advance.
    SetRandomSeed(1);
    SeedRandom();
  }
  void TearDown() override
  {
    // The idler and the factions are locals of the test bodies and have ended by now, so the state
    // and the countries let go of them first. REB is not in the list below; the test that puts it
    // in a faction takes it out itself.
    CCurrentGameState::GetInstance()->SetLocalCountry(CCountryTag());
    CCurrentGameState::GetInstance()->SetInGameIdler(nullptr);
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE"})
    {
      Country(letters).SetFaction(nullptr);
      // Takes the head anew each time instead of walking the list, because deleting a unit also
      // removes it from the list.
      while (!Country(letters).GetUnits().IsEmpty())
        CCurrentGameState::GetInstance()->DeleteUnit(Country(letters).GetUnits().GetHeadData(), false, 0);
    }
    // Dropped so that its message type and messages do not reach the next test.
    CMessageHandler::DestroyInstance();
    // An annexation clears the annexed country's market rows, which makes the market of this world's goods.
    CWorldMarket::DestroyInstance();
    CMissionTable::Release();
    // The base goes last, since the steps above still look up countries in its world.
    SampleWorldTest::TearDown();
  }

  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  // The letters have to name a country added in SetUp, as the result is dereferenced without a
  // check.
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  // The unit is filed with its owner before it is placed. The test keeps only a borrowed pointer:
  // the unit ends in Annex or in TearDown, which deletes what the countries still list.
  CUnit* AddUnit(const char* owner, CUnit::EKind kind, int32_t province)
  {
    auto* unit = new CUnit(kind, Tag(owner));
    Country(owner).AddUnit(unit);
    unit->MoveTo(&Province(province));
    return unit;
  }
  // Owner first, then controller: AAA/CCC is a province of AAA occupied by CCC.
  std::string Holder(int32_t id)
  {
    return std::string(Province(id).GetOwner().GetTag()) + "/" + Province(id).GetController().GetTag();
  }
};

// Its land goes to the annexer, or to the country occupying it; what it occupies goes back; its units, faction,
// treaties, threats, spies, mission and cards are gone, and the message names the two.
TEST_F(AnnexationTest, TheAnnexedCountryIsLeftAnEmptyShell)
{
  // Sets up the different fates of land. Province 6 is occupied by a country and goes to it, while
  // 8 is held by the rebels and still goes to the annexer. Province 1 is the reverse case, DDD's
  // land occupied by BBB, and returns to DDD.
  Province(6).SetController(Tag("CCC"));
  Province(8).SetController(Tag("REB"));
  Give(Tag("DDD"), {1});
  Province(1).SetController(Tag("BBB"));
  CFaction faction{CString("axis")};
  for (const char* letters : {"BBB", "DDD"})
  {
    // Membership is kept on both sides, in the faction's list and in the country's pointer, and
    // the annexation has to undo both.
    faction.AddMember(Tag(letters));
    Country(letters).SetFaction(&faction);
  }
  // BBB stands first in the alliance and second in the guarantee and the pact, so treaties have to
  // end whichever side it is on.
  MakeRelation<CAlliance>(Tag("BBB"), Tag("DDD"));
  MakeRelation<CGuarantee>(Tag("EEE"), Tag("BBB"));
  MakeRelation<CNap>(Tag("CCC"), Tag("BBB"));
  CWar* war = StartWar(Tag("AAA"), Tag("BBB"));
  Country("AAA").GetRelation(Tag("BBB")).SetThreat(CFixedPoint(40));
  Country("BBB").GetRelation(Tag("EEE")).SetThreat(CFixedPoint(30));
  Country("AAA").GetSpyPresence(Tag("BBB"))->SetLevel(CFixedPoint(5));
  GiveMission(Country("BBB"), "take_land", Tag("AAA"), CTorDate::FromText("1938.1.1"));
  // The card itself stays with the country; only its mission and target are expected to go.
  auto card = std::make_unique<CSpyCard>(1);
  card->SetOnMission(true);
  card->SetTarget(Tag("AAA"));
  Country("BBB").AddSpyCard(std::move(card));
  AddUnit("BBB", CUnit::KIND_ARMY, 9);
  CUnit* borrowed = AddUnit("EEE", CUnit::KIND_ARMY, 7);
  // Lending files the unit in BBB's list beside its own army. Annex has to tell the two apart,
  // deleting the one and giving the other back to EEE.
  borrowed->Lend(Tag("BBB"), CTorDate::FromText("1940.1.1"));
  ASSERT_TRUE(Country("BBB").GetUnits().Contains(borrowed));

  Country("AAA").Annex(Tag("BBB"), false);

  const std::map<int32_t, std::string> expected = {
      {9, "AAA/AAA"}, {6, "CCC/CCC"}, {8, "AAA/AAA"}, {7, "AAA/AAA"}, {1, "DDD/DDD"}};
  for (const auto& [id, holder] : expected)
    EXPECT_EQ(Holder(id), holder) << "province " << id;
  const CCountry& annexed = Country("BBB");
  EXPECT_TRUE(annexed.GetOwnedProvinces().IsEmpty());
  EXPECT_TRUE(annexed.GetControlledProvinces().IsEmpty());
  EXPECT_TRUE(annexed.GetUnits().IsEmpty()) << "its own army deleted, the borrowed one returned";
  EXPECT_TRUE(Country("EEE").GetUnits().Contains(borrowed));
  EXPECT_TRUE(borrowed->GetExpeditionaryOwner().IsNull());
  EXPECT_FALSE(annexed.HasFaction());
  EXPECT_FALSE(faction.GetMembers().Contains(Tag("BBB")));
  EXPECT_FALSE(war->IsDefender(Tag("BBB")));
  EXPECT_EQ(Country("AAA").GetRelation(Tag("BBB")).GetWar(), nullptr);
  EXPECT_EQ(Country("DDD").GetRelation(Tag("BBB")).GetAlliance(), nullptr);
  EXPECT_EQ(annexed.GetRelation(Tag("DDD")).GetAlliance(), nullptr);
  EXPECT_EQ(Country("EEE").GetRelation(Tag("BBB")).GetGuarantee(), nullptr);
  EXPECT_EQ(annexed.GetRelation(Tag("CCC")).GetNap(), nullptr) << "no pact is left to link in again on a load";
  // Walks the whole list of relations, since a leftover could name BBB in either place.
  for (const CRelation* relation : CCurrentGameState::GetInstance()->GetDiplomacy().GetRelations())
    EXPECT_FALSE(relation->GetFirst() == Tag("BBB") || relation->GetSecond() == Tag("BBB"));
  EXPECT_EQ(Country("AAA").GetRelation(Tag("BBB")).GetThreat(), CFixedPoint());
  EXPECT_EQ(annexed.GetRelation(Tag("EEE")).GetThreat(), CFixedPoint()) << "and from it";
  EXPECT_EQ(Country("AAA").GetSpyPresence(Tag("BBB"))->GetLevel(), CFixedPoint());
  EXPECT_EQ(Country("BBB").GetActiveMission().GetKey(), CString(CActiveMission::NULL_MISSION));
  EXPECT_TRUE(annexed.GetSpyCards().front()->GetTarget().IsNull());
  EXPECT_FALSE(annexed.GetSpyCards().front()->IsOnMission());

  const auto& messages = CMessageHandler::Get().GetHandledMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().GetType()->GetName(), CString("ANNEX"));
  EXPECT_EQ(messages.front().GetFirstCountry(), Tag("AAA"));
  // The annexed country is not passed as the message's second country; the text variable RECIPIENT
  // alone names it.
  EXPECT_TRUE(messages.front().GetSecondCountry().IsNull());
  // Collected by key, so the order of the variables does not matter and a missing one reads as an
  // empty string.
  std::map<std::string, std::string> variables;
  for (const STextVariable& variable : messages.front().GetTextVariables())
    variables[variable.key.GetCharPtr()] = variable.value.GetCharPtr();
  EXPECT_EQ(variables["ACTOR"], "AAA");
  EXPECT_EQ(variables["RECIPIENT"], "BBB");
}

// With hand over, the annexed country's war allies that fight the annexer occupy its provinces next to their
// areas, the nearer one where two border it; a unit standing in an ally's land goes to it on an even draw.
TEST_F(AnnexationTest, WarAlliesFightingTheAnnexerOccupyTheProvincesNextToTheirAreas)
{
  // Leaves BBB only the eastern provinces 9, 6 and 8, with one ally's land on either side of them.
  Give(Tag("CCC"), {7});
  Give(Tag("DDD"), {1, 2, 3, 4, 5});
  // BBB is the defender, so the defenders added next are its allies and fight the annexer.
  CWar* war = StartWar(Tag("AAA"), Tag("BBB"));
  war->AddDefender(Tag("CCC"));
  war->AddDefender(Tag("DDD"));
  // Areas follow from who holds the land, so they are built after the provinces are given out and
  // before their neighbours are read. The country's knowledge is likewise refreshed after the war
  // has all its members.
  COwnerArea::BuildAllAreas();
  Country("BBB").RefreshKnowledge();
  ASSERT_TRUE(Country("BBB").GetWarAllies().Contains(Tag("CCC")));
  ASSERT_TRUE(Country("BBB").GetWarAllies().Contains(Tag("DDD")));
  const COwnerArea* frosthold = Province(7).GetOwnerArea();
  const COwnerArea* west = Province(3).GetOwnerArea();
  // The west is found first among the east's neighbours, but Frosthold lies nearer Greywall and Dunmere.
  ASSERT_EQ(Province(9).GetOwnerArea()->GetNeighbours().GetHeadData()->area, west);
  // Makes sure the case tells the two rules apart: taking the first neighbour would give DDD,
  // taking the nearest gives CCC.
  for (const int32_t id : {8, 9})
    ASSERT_LT(frosthold->GetDistanceTo(&Province(id)), west->GetDistanceTo(&Province(id))) << id;

  // The first draw of seed 1 decides the unit in the west's ally land; the one in its own land has no taker.
  const bool even = NextRandom(RandomLocation("test", __LINE__)) % 2 == 0;
  // Looking at the draw used it up, so the generator is seeded again and Annex starts from the
  // same number.
  SetRandomSeed(1);
  SeedRandom();
  // This unit stands on DDD's land and may pass to DDD. The next one stands in 6, on BBB's own
  // land, and is deleted whatever the draw.
  CUnit* inAllyLand = AddUnit("BBB", CUnit::KIND_ARMY, 3);
  AddUnit("BBB", CUnit::KIND_ARMY, 6);

  const int32_t held = Country("DDD").GetUnits().GetSize();
  Country("AAA").Annex(Tag("BBB"), true);
  // The annexer becomes the owner while the ally only occupies.
  EXPECT_EQ(Holder(8), "AAA/CCC");
  EXPECT_EQ(Holder(9), "AAA/CCC") << "the nearer area's owner, not the first found";
  EXPECT_TRUE(Country("BBB").GetUnits().IsEmpty());
  // Counted, not looked for: a deleted unit's address may already be another's.
  EXPECT_EQ(Country("DDD").GetUnits().GetSize(), held + (even ? 1 : 0));
  // After an odd draw the unit is deleted, so its pointer may be used in this branch only.
  if (even)
  {
    EXPECT_TRUE(Country("DDD").GetUnits().Contains(inAllyLand));
    EXPECT_EQ(inAllyLand->GetOwner(), Tag("DDD"));
  }
}

TEST_F(AnnexationTest, WithoutAWarAllyFightingTheAnnexerEveryUnitIsDeleted)
{
  Give(Tag("DDD"), {1, 2, 3, 4, 5});
  // DDD is a war ally of BBB, but against EEE. Nobody is at war with AAA, so the hand over asked
  // for below finds no taker, even for the army standing on DDD's land.
  StartWar(Tag("EEE"), Tag("BBB"))->AddDefender(Tag("DDD"));
  Country("BBB").RefreshKnowledge();
  ASSERT_TRUE(Country("BBB").GetWarAllies().Contains(Tag("DDD")));
  AddUnit("BBB", CUnit::KIND_ARMY, 3);
  AddUnit("BBB", CUnit::KIND_NAVY, 11);

  Country("AAA").Annex(Tag("BBB"), true);
  EXPECT_TRUE(Province(11).GetUnits().IsEmpty()) << "the fleet at sea too";
  EXPECT_TRUE(Country("BBB").GetUnits().IsEmpty());
  EXPECT_TRUE(Country("DDD").GetUnits().IsEmpty());
  EXPECT_EQ(Holder(9), "AAA/AAA") << "an ally at war with another country takes nothing";
}

// The local player's country annexed waits for the pick of a member of its faction that no player controls.
TEST_F(AnnexationTest, TheLocalPlayerOfTheAnnexedCountryIsOfferedItsFactionsOtherMembers)
{
  // The dialog is put among this idler's updateables, so the state has to know the idler before
  // Annex runs.
  CInGameIdler idler;
  CCurrentGameState::GetInstance()->SetInGameIdler(&idler);
  CCurrentGameState::GetInstance()->SetLocalCountry(Tag("BBB"));
  CFaction faction{CString("axis")};
  // REB and EEE are members on purpose: both have to be left out of the offer, one as the rebels
  // and the other because another player controls it.
  for (const char* letters : {"BBB", "CCC", "REB", "DDD", "EEE"})
  {
    faction.AddMember(Tag(letters));
    Country(letters).SetFaction(&faction);
  }
  // Another machine's player plays EEE.
  CCurrentGameState::GetInstance()->SetController(Tag("EEE"), 2);
  Country("AAA").Annex(Tag("BBB"), false);
  EXPECT_TRUE(Country("BBB").IsSelectCountryPending());
  // The idler owns the dialog; it is found by its type and only borrowed here.
  CSelectCountryPlayDialogDialogue* dialog = nullptr;
  for (const std::unique_ptr<CUpdateable>& updateable : idler.GetUpdateables())
    if (auto* found = dynamic_cast<CSelectCountryPlayDialogDialogue*>(updateable.get()))
      dialog = found;
  ASSERT_NE(dialog, nullptr);
  std::vector<std::string> offered;
  for (const CCountryTag& tag : dialog->GetOffered())
    offered.push_back(tag.GetTag());
  EXPECT_EQ(offered, (std::vector<std::string>{"CCC", "DDD"}))
      << "not the lost country, the rebels nor a country another player plays";
  // A pick that was not offered is ignored and leaves both the choice and the text empty.
  dialog->Pick(Tag("EEE"));
  EXPECT_TRUE(dialog->GetPicked().IsNull()) << "only an offered country";
  EXPECT_TRUE(dialog->GetInfo().IsEmpty());
  dialog->Pick(Tag("DDD"));
  // Kept as a copy, so the later picks can be compared with it.
  const CString picked = dialog->GetInfo();
  EXPECT_NE(picked.GetString().find(std::string("\xA7Y") + Tag("DDD").GetName().GetCharPtr() + "\xA7W"),
            std::string::npos)
      << picked.GetCharPtr();
  // Going to CCC and back to DDD shows that the line is built anew for each pick and not added to
  // the one before.
  dialog->Pick(Tag("CCC"));
  EXPECT_NE(dialog->GetInfo(), picked) << "another pick replaces the line";
  dialog->Pick(Tag("DDD"));
  EXPECT_EQ(dialog->GetInfo(), picked) << "the same pick shows the same line";
  // Agreeing closes the dialog but leaves the selection pending, whereas declining in the second
  // dialog ends it, even though a country is picked there.
  dialog->OnAgree();
  EXPECT_TRUE(Country("BBB").IsSelectCountryPending()) << "the lost country goes on elsewhere";
  EXPECT_FALSE(dialog->IsOpen());

  // The scores after a pick: the lost country does not go on.
  CSelectCountryPlayDialogDialogue scores(&idler, &faction);
  scores.Pick(Tag("CCC"));
  scores.OnDecline();
  EXPECT_FALSE(Country("BBB").IsSelectCountryPending());
  EXPECT_FALSE(scores.IsOpen());
  // The faction ends with this function, and TearDown does not clear REB's pointer, so it is done
  // here.
  Country("REB").SetFaction(nullptr);
  Country("EEE").SetFaction(nullptr);
  // Undoes the other player's control of EEE, so the state carries none of it on.
  CCurrentGameState::GetInstance()->SetController(Tag("EEE"), 0);
}
} // namespace
