// The vassal and liberation commands on the sample world: their written forms, who may send them, which provinces
// a released country gets, what the overlord's relations and the government in exile become; a save after them.
#include "commands/vassalcommands.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "messages/messagehandler.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "support/commandio.h"
#include "support/commandroundtrip.h"
#include "support/sentcommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// LKL, played on this machine, loses its provinces to WMA, played on machine 7; LKL's cores are 3, 4, 5, WMA's
// capital 1 and Highmoor 2.
class VassalCommandsTest : public TwoPlayersTest
{
protected:
  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  static CProvince& Province(int32_t id) { return *CCurrentGameState::GetInstance()->GetProvince(id); }
  // Runs through a copy of LKL's province list, because each Conquer takes a province out of the
  // list the country itself holds. The closing assertion ends only this helper; a test that calls
  // it goes on regardless.
  static void TakeLakeland()
  {
    const CTorDate today = CCurrentGameState::GetInstance()->GetCurrentDate();
    const CList<int32_t> owned = Country("LKL").GetOwnedProvinces();
    for (const int32_t id : owned)
      Province(id).Conquer(Tag("WMA"), today, false, true, false);
    ASSERT_EQ(Country("LKL").GetNumberOfOwnedProvinces(), 0);
  }
  // Sorted, so a comparison with an expected list does not depend on the order in which provinces
  // changed hands.
  static std::vector<int32_t> Owned(const char* letters)
  {
    std::vector<int32_t> ids;
    for (const int32_t id : Country(letters).GetOwnedProvinces())
      ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};
} // namespace

TEST_F(VassalCommandsTest, EachKindRoundTripsAndIsValidOnlyForTwoCountriesFromTheMachineOfTheOneThatActs)
{
  ExpectRoundTrip(CCreateVassalCommand(Tag("LKL"), Tag("WMA")));
  ExpectRoundTrip(CLiberateCountryCommand(Tag("LKL"), Tag("WMA")));
  // A command that names no countries has to survive writing and reading as well.
  ExpectRoundTrip(CCreateVassalCommand());
  const std::string text = TextOf(CLiberateCountryCommand(Tag("LKL"), Tag("WMA")));
  EXPECT_NE(text.find("from=\"LKL\""), std::string::npos) << text;
  EXPECT_LT(text.find("from="), text.find("to=\"WMA\"")) << text;

  // Has to come before TakeLakeland: the sender and both countries are right here, so the
  // provinces LKL still owns are what refuses the command.
  EXPECT_FALSE(IsValidFrom(CCreateVassalCommand(Tag("LKL"), Tag("WMA")), 7)) << "LKL still owns provinces";
  TakeLakeland();
  // Exile is what liberation asks for on top of a release, so with it set both commands can share
  // the table below.
  Country("LKL").SetGovernmentInExile(true);
  const struct
  {
    const char* what;
    const char* from;
    const char* to;
    // 0 stands for this machine, m_Machine, which plays LKL; 7 is WMA's.
    int32_t sender;
    bool valid;
  } cases[] = {
      {"the overlord's machine", "LKL", "WMA", 7, true},
      {"the released country's machine", "LKL", "WMA", 0, false},
      {"a country its own vassal", "WMA", "WMA", 7, false},
      {"no released country", "---", "WMA", 7, false},
      {"no overlord", "LKL", "---", 0, false},
      {"released with provinces", "EGT", "WMA", 7, false},
  };
  for (const auto& c : cases)
  {
    const int32_t sender = c.sender == 0 ? m_Machine : c.sender;
    EXPECT_EQ(IsValidFrom(CCreateVassalCommand(Tag(c.from), Tag(c.to)), sender), c.valid) << c.what;
    // LKL is the one country put into exile above, so liberation is expected to be valid only in a
    // row that is valid for a release and names LKL.
    const bool exiled = std::string(c.from) == "LKL";
    EXPECT_EQ(IsValidFrom(CLiberateCountryCommand(Tag(c.from), Tag(c.to)), sender), c.valid && exiled) << c.what;
  }
  Country("LKL").SetGovernmentInExile(false);
  EXPECT_FALSE(IsValidFrom(CLiberateCountryCommand(Tag("LKL"), Tag("WMA")), 7)) << "not in exile";
}

TEST_F(VassalCommandsTest, AReleasedCountryGetsTheOverlordsHeldCoresButItsCapitalAndBecomesItsAlliedVassal)
{
  TakeLakeland();
  // Highmoor and Westmark, WMA's capital, become cores of LKL; Fenwick is occupied by a third country, Millford
  // held by the rebels.
  for (const int32_t id : {1, 2})
    if (!Province(id).HasCore(Tag("LKL")))
      Province(id).AddCore(Tag("LKL"), false);
  Province(4).SetController(Tag("EGT"));
  Province(5).SetController(Tag("REB"));
  // The sample world's, valid for a new country.
  const CGovernment* government = CGovernmentDatabase::GetInstance()->GetGovernment(CString("fascist_state"));
  ASSERT_NE(government, nullptr);
  ASSERT_TRUE(government->IsValidForNewCountry());
  Country("WMA").SetGovernment(*government);
  // Adds the difference to the present value, so the relation lands on -150 wherever it stood:
  // from 20 it would add -170.
  Country("WMA").AddRelationValue(Tag("LKL"), CFixedPoint(-150) - Country("WMA").GetRelation(Tag("LKL")).GetValue());

  ASSERT_TRUE(IsValidFrom(CCreateVassalCommand(Tag("LKL"), Tag("WMA")), 7));
  ASSERT_TRUE(RunFrom(CCreateVassalCommand(Tag("LKL"), Tag("WMA")), 7));
  // LKL now has cores on 1 to 5. Province 1 is WMA's capital and 4 is controlled by EGT, so both
  // stay behind; rebel control of 5 does not hold it back, which leaves 2, 3 and 5.
  EXPECT_EQ(Owned("LKL"), (std::vector<int32_t>{2, 3, 5}));
  EXPECT_EQ(Province(1).GetOwner(), Tag("WMA")) << "the overlord's capital";
  EXPECT_EQ(Province(4).GetOwner(), Tag("WMA")) << "occupied by a third country";
  const CDiplomacyStatus& status = Country("WMA").GetRelation(Tag("LKL"));
  ASSERT_NE(status.GetDependency(), nullptr);
  // The first country of a dependency is the overlord, the second side being the vassal.
  EXPECT_EQ(status.GetDependency()->GetFirst(), Tag("WMA"));
  EXPECT_EQ(Country("LKL").GetOverlord(), Tag("WMA"));
  ASSERT_NE(status.GetAlliance(), nullptr);
  const CAlliance* alliance = status.GetAlliance();
  // -150 + 500 comes to 350, yet the relation has to read exactly MAX_VALUE, here and from LKL's
  // side.
  EXPECT_EQ(status.GetValue(), CDiplomacyStatus::MAX_VALUE) << "raised by 500 from -150";
  EXPECT_EQ(Country("LKL").GetRelation(Tag("WMA")).GetValue(), CDiplomacyStatus::MAX_VALUE);
  // Compared by address: the vassal takes over the very government object of its overlord.
  EXPECT_EQ(&Country("LKL").GetGovernment(), government);
  EXPECT_EQ(Country("LKL").GetAlignmentCord().x, Country("WMA").GetAlignmentCord().x);

  // A second release after LKL lost its provinces again keeps the alliance there is.
  TakeLakeland();
  ASSERT_TRUE(RunFrom(CCreateVassalCommand(Tag("LKL"), Tag("WMA")), 7));
  // The same pointer, not merely an equal alliance: a second release must not replace the object.
  EXPECT_EQ(Country("WMA").GetRelation(Tag("LKL")).GetAlliance(), alliance);

  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    // Saves, loads and saves again; the second save has to match the first. The binary round
    // starts from the world that the text round loaded.
    const std::string saved = SaveBody(binary);
    ASSERT_TRUE(LoadBody(saved, binary));
    EXPECT_EQ(FirstDifference(saved, SaveBody(binary)), "");
    // Looks the country up afresh, since status and alliance above were taken from the world
    // before the load.
    EXPECT_EQ(Country("LKL").GetOverlord(), Tag("WMA"));
  }
}

TEST_F(VassalCommandsTest, ALiberatedGovernmentInExileGetsBackWhatItsLiberatorsFactionHoldsAndIsRecognised)
{
  const struct
  {
    const char* what;
    bool liberatorAllied;
    bool vassal;
  } cases[] = {
      {"both outside every faction", false, false},
      {"the liberator in a faction of its own", true, true},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    // The players are recorded after each Start, so machine 7 plays WMA when the command is sent
    // from it.
    Start();
    m_Game->RecordPlayers({{"Ann", m_Machine, "LKL"}, {"Bo", 7, "WMA"}});
    // LKL keeps its provinces, occupied by WMA (3, 4) and EGT (5), and governs from exile.
    for (const auto& [id, controller] : {std::pair{3, "WMA"}, std::pair{4, "WMA"}, std::pair{5, "EGT"}})
      Province(id).SetController(Tag(controller));
    Country("LKL").SetGovernmentInExile(true);
    if (c.liberatorAllied)
    {
      // EGT joins along with WMA, so that province 5 is held by the liberator's faction in this
      // case.
      CFaction* allies = CIdeologyDataBase::GetInstance()->GetFactionByKey("allies");
      ASSERT_NE(allies, nullptr);
      Country("WMA").JoinFaction(allies, false, false);
      Country("EGT").JoinFaction(allies, false, false);
    }
    // Drops what was handled during the setup, so the scan below sees only messages that follow
    // the command.
    CMessageHandler::Get().ClearHandledMessages();

    ASSERT_TRUE(RunFrom(CLiberateCountryCommand(Tag("LKL"), Tag("WMA")), 7));
    EXPECT_FALSE(Country("LKL").IsGovernmentInExile());
    // Province 5 comes back in both cases: with EGT in WMA's faction, and also when this test puts
    // neither of them into one.
    for (const int32_t id : {3, 4, 5})
      EXPECT_EQ(Province(id).GetController(), Tag("LKL")) << id;
    // Only the liberator that is in a faction gains a vassal; otherwise LKL comes back independent
    // of it.
    EXPECT_EQ(Country("WMA").GetRelation(Tag("LKL")).GetDependency() != nullptr, c.vassal);
    for (const char* other : {"EGT", "DUN"})
      EXPECT_NE(Country(other).GetRelation(Tag("LKL")).GetRecognition(), nullptr) << other;
    EXPECT_EQ(Country("WMA").GetRelation(Tag("LKL")).GetRecognition(), nullptr) << "not the liberator";

    // Without this flag the loop would pass when no RETURN_EXILE message came at all.
    bool heard = false;
    for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
      if (message.GetType() != nullptr && message.GetType()->GetName() == CString("RETURN_EXILE"))
      {
        heard = true;
        EXPECT_EQ(message.GetFirstCountry(), Tag("LKL"));
      }
    EXPECT_TRUE(heard) << "another country's liberation";
  }
}
