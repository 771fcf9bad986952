/*
 * Tests CPeaceOffer against a running war: which countries win and lose, what the terms are worth,
 * when a capital may be ceded, and how the terms are saved and worded. The fixture builds the
 * countries, the war and the land, and the tests then fill offers on the stack through their
 * setters. Several tests change the world between two queries on one offer, so they also show that
 * the answers follow the current state of the provinces and of the player.
 */
#include "diplomacy/peaceoffer.h"

#include "country/country.h"
#include "diplomacy/war.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "province/surroundings.h"
#include "source/map/sampleworld.h"
#include "state/currentgamestate.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/wars.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A war of AAA and CCC against BBB and DDD on the sample world; EEE stands aside. AAA holds Westmark (1) and
// Highmoor (2), BBB Amberton (3), Fenwick (4) and Millford (5).
class PeaceOfferTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    // The countries are added before the war and the land, since both steps look them up by tag.
    ASSERT_NO_FATAL_FAILURE(SampleWorldTest::SetUp());
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE"})
      AddCountry(letters);
    CWar* war = StartWar(Tag("AAA"), Tag("BBB"));
    war->AddAttacker(Tag("CCC"));
    war->AddDefender(Tag("DDD"));
    Own("AAA", {1, 2});
    Own("BBB", {3, 4, 5});
  }

  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  void Own(const char* letters, std::initializer_list<int32_t> ids)
  {
    // The province's side is set first, then the country's own list is topped up. The check keeps
    // an id that is already listed from being entered twice.
    Give(Tag(letters), ids);
    for (const int32_t id : ids)
      if (!Tag(letters).GetCountry()->GetOwnedProvinces().Contains(id))
        Tag(letters).GetCountry()->GetOwnedProvinceList().Append(id);
  }
  static std::string Letters(const CList<CCountryTag>& tags)
  {
    // Tags keep their list order with one space between them, so a comparison also checks the
    // order; an empty list gives an empty text.
    std::string text;
    for (const CCountryTag& tag : tags)
      text += std::string(text.empty() ? "" : " ") + tag.GetTag();
    return text;
  }
};

TEST_F(PeaceOfferTest, TheWinnersAreTheDemandersSideAndAnOffersRecipientsEachWholeWhenItsLeaderSpeaks)
{
  struct SCase
  {
    const char* name;
    bool demand;
    const char* actor;
    const char* recipient;
    const char* winners;
    const char* losers;
  };
  // The first two rows use the same pair, and flipping the demand swaps the lists. CCC does not
  // lead its side, so its demand leaves AAA out of the winners, and DDD addressed alone does not
  // bring in BBB.
  const SCase cases[] = {
      {"the attackers' leader demands", true, "AAA", "BBB", "AAA CCC", "BBB DDD"},
      {"the attackers' leader offers", false, "AAA", "BBB", "BBB DDD", "AAA CCC"},
      {"a second attacker demands of the leader", true, "CCC", "BBB", "CCC", "BBB DDD"},
      {"the leader demands of a second defender", true, "AAA", "DDD", "AAA CCC", "DDD"},
      {"no war between them", true, "AAA", "EEE", "", ""},
  };
  for (const SCase& c : cases)
  {
    CPeaceOffer offer;
    offer.SetDemand(c.demand);
    offer.SetSides(Tag(c.actor), Tag(c.recipient));
    EXPECT_EQ(Letters(offer.GetWinners()), c.winners) << c.name;
    EXPECT_EQ(Letters(offer.GetLosers()), c.losers) << c.name;
  }
}

TEST_F(PeaceOfferTest, TheTermsAreWorthTheirWarValueAndATreasuryMakesThemWorthOneAtLeast)
{
  CPeaceOffer offer;
  offer.SetDemand(true);
  offer.SetSides(Tag("AAA"), Tag("BBB"));
  EXPECT_EQ(offer.GetTermsValue(), 0);
  offer.SetTreasury(100);
  EXPECT_EQ(offer.GetTermsValue(), 4);
  offer.SetTreasury(10);
  // At the rate that makes 100 worth 4, a sum of 10 would come to 0.4, so the 1 comes from the
  // minimum.
  EXPECT_EQ(offer.GetTermsValue(), 1) << "a small sum is still worth something";
  // The money is taken out again so that the values below come from the province and the core
  // alone.
  offer.SetTreasury(0);

  // A province its owner holds counts four times its war value, one occupied twice; a core half of it.
  const int32_t fenwick = CalcWarValue(Province(4));
  offer.AddProvince(4);
  offer.AddProvince(4);
  EXPECT_EQ(offer.GetTermsValue(), 4 * fenwick) << "a province held twice is held once";
  // The offer itself stays as it was; a new controller alone halves the value from four times to
  // twice.
  Province(4).SetController(Tag("AAA"));
  EXPECT_EQ(offer.GetTermsValue(), 2 * fenwick);
  offer.RemoveProvince(4);
  offer.AddCore(5);
  EXPECT_EQ(offer.GetTermsValue(), CalcWarValue(Province(5)) / 2);
  EXPECT_TRUE(offer.ContainsCore(5));
  EXPECT_FALSE(offer.ContainsProvince(4));

  // An offer is never better, nor a demand without terms.
  CPeaceOffer empty;
  empty.SetDemand(true);
  empty.UpdateBetter(Tag("AAA"), Tag("BBB"));
  EXPECT_FALSE(empty.IsBetter());
}

TEST_F(PeaceOfferTest, ACapitalIsCededOnlyWhenItsOwnerKeepsAnotherWayToStand)
{
  // Amberton (3) borders Fenwick (4)? The sample map's adjacency decides; a province of BBB next to another of
  // BBB's is kept.
  bool bordersOwn = false;
  // One neighbour owned by BBB is enough to set the flag. The expectation is worked out from the
  // map, so it holds whichever way the sample map is laid out.
  for (const CAdjacency& adjacency : Province(3).GetTemplate()->GetAdjacencies())
    bordersOwn = bordersOwn || Province(adjacency.neighbour).GetOwner() == Tag("BBB");
  EXPECT_EQ(CPeaceOffer::IsCapitalCedable(Province(3)), !bordersOwn && !Province(3).HasPort());

  // A country of one province cedes it only as a subject.
  Own("EEE", {7});
  EXPECT_FALSE(CPeaceOffer::IsCapitalCedable(Province(7)));
  // The puppet flag is the one thing that changes between the two checks, so it alone turns the
  // answer.
  Tag("EEE").GetCountry()->SetPuppet(true);
  EXPECT_TRUE(CPeaceOffer::IsCapitalCedable(Province(7)));
}

TEST_F(PeaceOfferTest, TheTermsAreSavedInOrderAndReadBackWithoutUnknownProvincesOrCountries)
{
  CPeaceOffer offer;
  offer.SetDemand(true);
  offer.SetVassal(true);
  offer.SetTreasury(30);
  offer.AddProvince(4);
  offer.AddCore(5);
  offer.AddReleaseVassal(Tag("DDD"));
  offer.AddReleaseCountry(Tag("EEE"));
  const std::string written = WrittenMembers(offer);
  // The flags come first, written even when they are no, and a list entry repeats its key for each
  // item.
  EXPECT_EQ(written, "demand=yes;annex=no;better=no;vassal=yes;treasury=30;province=4;core=5;releasevassal=\"DDD\";"
                     "country=\"EEE\";");
  CPeaceOffer read;
  {
    RecordingLog log({LOG_KESTREL_ERROR});
    // The keys annex and better are missing here and come back as no, which the comparison with
    // the first text shows.
    read.ReadFile(*MakeReader("demand = yes vassal = yes treasury = 30 province = 4 province = 99999 core = 5 "
                              "releasevassal = \"DDD\" country = \"EEE\" country = \"ZZZ\" bogus = { 1 }\n"));
  }
  EXPECT_EQ(WrittenMembers(read), written) << "the unknown province and tag are left out";
  EXPECT_TRUE(read.ContainsReleaseVassal(Tag("DDD").GetIndex()));
  EXPECT_TRUE(read.ContainsReleaseCountry(Tag("EEE").GetIndex()));
  CPeaceOffer copy;
  copy.Assign(read);
  EXPECT_EQ(WrittenMembers(copy), written);
}

TEST_F(PeaceOfferTest, TheTermsTextNamesAWhitePeaceOrTheAnnexationByThePlayersPart)
{
  CPeaceOffer offer;
  offer.SetDemand(true);
  // Expected texts go through the same lookup as the offer's, so the test does not depend on the
  // wording.
  const auto text = [](const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); };
  EXPECT_EQ(offer.GetTermsText(Tag("AAA"), Tag("BBB")), text("WHITE_PEACE"));
  offer.SetAnnex(true);
  const std::pair<const char*, const char*> cases[] = {{"AAA", "WEANNEX"}, {"BBB", "ANNEX"}, {"EEE", "OTHERANNEX"}};
  for (const auto& [local, key] : cases)
  {
    CCurrentGameState::GetInstance()->SetLocalCountry(Tag(local));
    EXPECT_EQ(offer.GetTermsText(Tag("AAA"), Tag("BBB")), text(key)) << local;
  }
  // The local country is shared game state, so it is set back to the null tag before the cash
  // terms are read.
  CCurrentGameState::GetInstance()->SetLocalCountry(CCountryTag());
  offer.SetAnnex(false);
  offer.SetTreasury(50);
  const CString cash = offer.GetTermsText(Tag("AAA"), Tag("BBB"));
  EXPECT_NE(cash.Find("50"), -1) << cash.GetCharPtr();
}
} // namespace
