/*
 * Takes the diplomacy register through saving, resetting, loading and daily expiry. Relations are
 * put into the register and applied to the countries' statuses, and the tests then compare saved
 * bytes, a text picture of the effects and the messages sent. Expiry is driven by calling
 * CheckExpiry on one country's status towards another, and which of the two statuses is asked
 * matters. The message handler and the text database are shared, so the tests that fill them also
 * empty them.
 */
#include "diplomacy/diplomacy.h"

#include "diplomacy/traderoute.h"
#include "log/logcategories.h"
#include "messages/messagehandler.h"
#include "source/diplomacy/relationworld.h"
#include "support/recordinglog.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
class RegisterSaveTest : public RelationTest
{
protected:
  // The four message types are registered by name here because the expiry tests identify a message
  // by the name of its type.
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(RelationTest::SetUp());
    for (const char* name : {"DIPLOEXPIRE", "MILALLWEBAN", "MILALLBAN", "MILALLBANOTHER"})
      CMessageHandler::Get().AddMessageType(CString(name));
  }

  // The handler goes after the base fixture, which takes the registered types and any handled
  // messages with it before the next test.
  void TearDown() override
  {
    RelationTest::TearDown();
    CMessageHandler::DestroyInstance();
  }

  // Gives the raw bytes of the whole register in either format, so two states can be compared
  // exactly. An empty register gives an empty string.
  static std::string Saved(bool binary)
  {
    MemoryWriter out(binary);
    Register().WriteMembers(out.Writer());
    return out.Bytes();
  }

  // What a load starts from: no relation, the statuses cleared and the flags the relations set dropped; the
  // countries keep their own blocks' state (the timed modifiers).
  static void ClearAsALoadDoes()
  {
    Register().Reset();
    for (const char* from : {"AAA", "BBB", "CCC"})
    {
      CCountry& country = *Tag(from).GetCountry();
      // The inner loop also visits a country's status towards itself, nine statuses in all.
      for (const char* to : {"AAA", "BBB", "CCC"})
      {
        CDiplomacyStatus& status = country.GetRelation(Tag(to));
        status.Clear(Today());
        // The two pledge flags are dropped explicitly beside the Clear, so that a pledge seen
        // after loading can only come from the loaded relation.
        status.SetDefending(false);
        status.SetDefended(false);
      }
      country.SetInfluenced(false);
    }
    // This is a loop of its own so that overlords are worked out once the statuses among all three
    // countries are cleared, not while some still hold the old bond.
    for (const char* letters : {"AAA", "BBB", "CCC"})
      Tag(letters).GetCountry()->UpdateOverlord();
  }

  // The statuses, overlords, subject and influence flags, pact balance and timed modifiers, as text.
  static std::vector<std::string> Effects()
  {
    // The result has one line for each country, one for each of its alignment modifiers and one
    // for each ordered pair. Comparing two such lists shows which effect was lost or doubled.
    std::vector<std::string> effects;
    for (const char* from : {"AAA", "BBB", "CCC"})
    {
      const CCountry& country = *Tag(from).GetCountry();
      effects.push_back(std::string(from) + " overlord " + country.GetOverlord().GetTag() + " puppet " +
                        std::to_string(country.IsPuppet()) + " influenced " + std::to_string(country.IsInfluenced()));
      for (const std::string& modifier : AlignTowards(from))
        effects.push_back(std::string(from) + " " + modifier);
      for (const char* to : {"AAA", "BBB", "CCC"})
      {
        const CDiplomacyStatus& status = Status(from, to);
        std::string line = std::string(from) + "->" + to + " " + Agreements(status) + "routes " +
                           std::to_string(status.GetTradeRoutes().GetSize());
        // The raw number is used so that the comparison is exact; a pair without a pact has no
        // balance to print.
        if (status.GetNap() != nullptr)
          line += " balance " + std::to_string(status.GetNap()->GetBalance().GetRaw());
        effects.push_back(line);
      }
    }
    return effects;
  }

  static void SetPlayer(const char* letters) { State().SetController(Tag(letters), 1); }

  static std::vector<std::string> MessageTypes()
  {
    std::vector<std::string> types;
    for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
      types.push_back(message.GetType()->GetName().GetCharPtr());
    return types;
  }
};

TEST_F(RegisterSaveTest, EveryKindSurvivesSaveResetAndLoadByteForByteWithItsEffects)
{
  // CCC aligns towards BBB below, and an alignment pulls towards its target's faction, so BBB
  // needs one first.
  Tag("BBB").GetCountry()->SetFaction(Allies());
  // This differs from the fixture's current date, so a load that filled in today instead of the
  // saved date would change the bytes.
  const CTorDate start = CTorDate::FromText("1938.1.2.3");
  Make<CAlliance>(Tag("AAA"), Tag("BBB"), start);
  Make<CGuarantee>(Tag("AAA"), Tag("BBB"), start, true);
  Make<CRecognise>(Tag("BBB"), Tag("AAA"), start);
  // Computing the balance now gives the save a real figure to carry; a pact starts with a negative
  // one.
  Make<CNap>(Tag("AAA"), Tag("BBB"), start)->ComputeBalance();
  Make<CVassal>(Tag("AAA"), Tag("CCC"), start);
  Make<CCasusBelli>(Tag("CCC"), Tag("BBB"), start);
  Make<CEmbargo>(Tag("BBB"), Tag("CCC"), start);
  Make<CDefend>(Tag("CCC"), Tag("AAA"), start);
  Make<CInfluence>(Tag("AAA"), Tag("CCC"), start);
  Make<CAlign>(Tag("CCC"), Tag("BBB"), start);
  CTradeRoute* route = Make<CTradeRoute>(Tag("BBB"), Tag("AAA"), start);
  // One good is entered under each partner's tag, so the saved route has to keep apart who each
  // amount belongs to.
  route->SetTrade(GOODS_FUEL, CFixedPoint(5), Tag("BBB"), false);
  route->SetTrade(GOODS_MONEY, CFixedPoint(10), Tag("AAA"), false);
  // Cancelled and revoked, as the game does, but still listed.
  CCasusBelli* cancelled = Make<CCasusBelli>(Tag("AAA"), Tag("CCC"), start);
  cancelled->SetCancelled(true);
  cancelled->Revoke();

  // Taken after the cancelled claim is revoked, so the picture holds the effects of the relations
  // that are to survive.
  const std::vector<std::string> effects = Effects();
  // The binary round starts from what the text round loaded, so an error left by the first load
  // would show in the second as well.
  for (const bool binary : {false, true})
  {
    const std::string saved = Saved(binary);
    ClearAsALoadDoes();
    // Without this check a reset that did nothing would let the comparisons below pass.
    ASSERT_NE(Effects(), effects) << "the reset leaves something to restore";
    RecordingLog log({LOG_ERROR});
    Register().ReadFile(*MakeReader(saved, binary));
    EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{}) << binary;
    EXPECT_EQ(Saved(binary), saved) << binary;
    EXPECT_EQ(Effects(), effects) << binary;
    // Twelve relations were made: ten kinds, the trade route and the cancelled claim. The save
    // leaves the last one out, so eleven come back.
    EXPECT_EQ(Register().GetRelations().GetSize(), 11) << "the cancelled claim is gone";
  }
  const std::string text = Saved(false);
  EXPECT_NE(text.find("defend"), std::string::npos);
  EXPECT_EQ(text.find("cancel"), std::string::npos);
}

TEST_F(RegisterSaveTest, ARelationReadFromASaveTakesNoSecondModifierNorANewBalance)
{
  Tag("BBB").GetCountry()->SetFaction(Allies());
  // The flag is raised just for the read, so the missing modifier below holds even while it is
  // set.
  State().SetActiveFlag(true);
  // The saved balance agrees with the saved powers, 1 / 2 = 0.500.
  Register().ReadFile(*MakeReader("nap = { balance = 0.500 our_power = 1 their_power = 2 first = \"AAA\" "
                                  "second = \"BBB\" start_date = \"1938.1.1.0\" }\n"
                                  "align = { first = \"CCC\" second = \"BBB\" start_date = \"1938.1.1.0\" }\n"));
  State().SetActiveFlag(false);
  ASSERT_NE(Status("AAA", "BBB").GetNap(), nullptr);
  // Fixed point numbers count in thousandths, so 0.500 is raw 500. A balance computed afresh would
  // have replaced it.
  EXPECT_EQ(Status("AAA", "BBB").GetNap()->GetBalance(), CFixedPoint::FromRaw(500));
  // The alignment was read last, so it is the tail of the register, and the status must point to
  // that same object.
  EXPECT_EQ(Status("CCC", "BBB").GetAlign(), Register().GetRelations().GetTailData());
  // The alignment is in force but adds no modifier, since a country's own block restores its timed
  // modifiers and a second one would double the pull.
  EXPECT_EQ(AlignTowards("CCC"), std::vector<std::string>{});
}

TEST_F(RegisterSaveTest, AnUnknownKeyIsLoggedAndABadPairIsDroppedWhileTheRestIsRead)
{
  RecordingLog log({LOG_ERROR});
  // Good and bad entries alternate. The unknown treaty holds a nested block that has to be skipped
  // whole for the pact after it to be read, and the embargo at the end shows that reading went on
  // to the last line.
  Register().ReadFile(*MakeReader("alliance = { first = \"AAA\" second = \"BBB\" }\n"
                                  "treaty = { first = \"AAA\" second = \"CCC\" nested = { 1 2 } }\n"
                                  "nap = { first = \"AAA\" second = \"AAA\" }\n"
                                  "guarantee = { first = \"ZZZ\" second = \"BBB\" }\n"
                                  "history = { 1936.1.1 = { alliance = { first = \"AAA\" second = \"CCC\" } } }\n"
                                  "embargo = { first = \"BBB\" second = \"CCC\" }\n",
                                  false, "save.txt"));
  EXPECT_EQ(log.TrimmedTexts(),
            (std::vector<std::string>{"Unknown tag in diplomacy field in savegame <treaty>",
                                      "Malformed relation in diplomacy field in savegame <nap> file: save.txt line: 3",
                                      "Malformed relation in diplomacy field in savegame <guarantee> file: save.txt line: 4"}));
  EXPECT_EQ(Register().GetRelations().GetSize(), 2);
  EXPECT_TRUE(Status("AAA", "BBB").HasAlliance());
  EXPECT_TRUE(Status("CCC", "BBB").HasEmbargo());
  EXPECT_FALSE(Status("AAA", "CCC").HasAlliance()) << "a history's alliance is not in force";
  EXPECT_FALSE(Status("AAA", "AAA").HasNap());
}

TEST_F(RegisterSaveTest, AResetDuringAWalkFreesOnlyTheRelationsTheRegisterStillOwns)
{
  CCasusBelli* handedBack = Make<CCasusBelli>(Tag("AAA"), Tag("BBB"), Today());
  Make<CCasusBelli>(Tag("AAA"), Tag("CCC"), Today());
  Make<CTradeRoute>(Tag("BBB"), Tag("CCC"), Today());
  // While the list is locked a removed node is flagged but stays linked, which is what lets a walk
  // go on past it.
  Register().GetRelations().Lock();
  std::unique_ptr<CRelation> taken = Register().RemoveRelation(handedBack);
  ASSERT_EQ(taken.get(), handedBack);
  EXPECT_EQ(Register().RemoveRelation(handedBack), nullptr) << "a flagged node has handed its relation back";
  // The test owns this relation now, so it is taken out of the statuses before the pointer frees
  // it.
  taken->Revoke();
  // The flagged node is still linked here. Freeing its relation again would be a double delete,
  // because the unique pointer above holds it.
  Register().Reset();
  EXPECT_TRUE(Register().GetRelations().IsEmpty());
  // The lock is released after the reset, so the reset really ran in the middle of a walk.
  Register().GetRelations().Unlock();
  EXPECT_EQ(Saved(false), "");
}

// --- Daily expiry ---

TEST_F(RegisterSaveTest, AnExpiredGuaranteeEndsOnceFromTheGuaranteedCountrysStatus)
{
  // A guarantee lasts twenty years, so one from 1910 ran out long before the fixture's date.
  Make<CGuarantee>(Tag("AAA"), Tag("BBB"), CTorDate::FromText("1910.1.1.0"));
  Status("AAA", "BBB").CheckExpiry();
  EXPECT_NE(Status("AAA", "BBB").GetGuarantee(), nullptr) << "the guarantor's status leaves it";
  // Both statuses point to one relation. Letting just the guaranteed side end it means a daily
  // pass over both countries ends it once.
  Status("BBB", "AAA").CheckExpiry();
  EXPECT_EQ(Status("AAA", "BBB").GetGuarantee(), nullptr);
  EXPECT_EQ(Status("BBB", "AAA").GetGuarantee(), nullptr);
  EXPECT_TRUE(Register().GetRelations().IsEmpty());
}

TEST_F(RegisterSaveTest, ExpiredClaimsLeaveTheListAndTheRegisterAndTheOthersStay)
{
  const CTorDate old = CTorDate::FromText("1936.1.1.0");
  // The fresh claim is put between two expired ones, so the walk has to remove a node on either
  // side of it and go on correctly. Claims last one year, and those from 1936 are past it.
  Make<CCasusBelli>(Tag("AAA"), Tag("BBB"), old);
  CCasusBelli* fresh = Make<CCasusBelli>(Tag("AAA"), Tag("BBB"), Today());
  Make<CCasusBelli>(Tag("AAA"), Tag("BBB"), old);
  CCasusBelli* elsewhere = Make<CCasusBelli>(Tag("AAA"), Tag("CCC"), old);
  Status("AAA", "BBB").CheckExpiry();
  ASSERT_EQ(Status("AAA", "BBB").GetCasusBelliList().GetSize(), 1);
  EXPECT_EQ(Status("AAA", "BBB").GetCasusBelliList().GetHeadData(), fresh);
  // Four claims were made and two removed; the one against CCC is as old but belongs to another
  // status.
  ASSERT_EQ(Register().GetRelations().GetSize(), 2);
  EXPECT_EQ(Register().GetRelations().GetHeadData(), fresh);
  EXPECT_EQ(Register().GetRelations().GetTailData(), elsewhere) << "another status' claim waits for its own pass";
}

TEST_F(RegisterSaveTest, ExpiredInfluenceRecognitionAndPactEndAndTheirStatusesClear)
{
  Tag("CCC").GetCountry()->SetFaction(Allies()); // an influenced country that chose a side
  // This starts today, so it is the target's choice of a side, not the date, that ends it.
  Make<CInfluence>(Tag("AAA"), Tag("CCC"), Today());
  // Its end date is today, and a relation is still in force on its very end date, so it outlives
  // the first check.
  CRecognise* recognition = Make<CRecognise>(Tag("AAA"), Tag("BBB"), Today());
  Make<CNap>(Tag("AAA"), Tag("BBB"), CTorDate::FromText("1900.1.1.0"));
  Status("CCC", "AAA").CheckExpiry();
  EXPECT_FALSE(Status("CCC", "AAA").IsBeingInfluenced());
  EXPECT_FALSE(Tag("CCC").GetCountry()->IsInfluenced());
  EXPECT_EQ(AlignTowards("CCC"), std::vector<std::string>{});

  Status("AAA", "BBB").CheckExpiry();
  EXPECT_FALSE(Status("AAA", "BBB").HasNap());
  EXPECT_EQ(Status("AAA", "BBB").GetRecognition(), recognition) << "a recognition withheld until today stands";
  // One hour past the end date is enough for the recognition to run out.
  State().SetCurrentDate(CTorDate::FromHours(Today().GetHours() + 1));
  Status("BBB", "AAA").CheckExpiry();
  EXPECT_EQ(Status("AAA", "BBB").GetRecognition(), nullptr);
  EXPECT_TRUE(Register().GetRelations().IsEmpty());
  EXPECT_TRUE(MessageTypes().empty());
}

TEST_F(RegisterSaveTest, AnExpiredAllianceTellsThePlayerByTheirRole)
{
  // The player is in turn the country whose status is checked, its partner and a bystander, and
  // each role gets a message type of its own.
  for (const auto& [player, type] : {std::pair{"AAA", "MILALLWEBAN"}, {"BBB", "MILALLBAN"}, {"CCC", "MILALLBANOTHER"}})
  {
    SetPlayer(player);
    // The round before left BBB in the Axis, AAA's faction. Without this the new alliance would
    // already end at the first check.
    Tag("BBB").GetCountry()->SetFaction(nullptr);
    CAlliance* alliance = Make<CAlliance>(Tag("BBB"), Tag("AAA"), Today());
    Status("AAA", "BBB").CheckExpiry();
    ASSERT_EQ(Status("AAA", "BBB").GetAlliance(), alliance) << "outside one faction it stands";
    Tag("BBB").GetCountry()->SetFaction(Axis());
    // Emptied just before the check that counts, so exactly one message is expected after it.
    CMessageHandler::Get().ClearHandledMessages();
    Status("AAA", "BBB").CheckExpiry();
    EXPECT_FALSE(Status("AAA", "BBB").HasAlliance() || Status("BBB", "AAA").HasAlliance());
    EXPECT_TRUE(Register().GetRelations().IsEmpty());
    ASSERT_EQ(MessageTypes(), std::vector<std::string>{type}) << player;
    const CMessage& message = CMessageHandler::Get().GetHandledMessages()[0];
    // The alliance was signed as BBB with AAA, yet AAA comes first in the message: the order
    // follows the status that was checked, not the order of signing.
    EXPECT_EQ(message.GetFirstCountry(), Tag("AAA")) << "the party that is not the status' target";
    EXPECT_EQ(*message.FindTextVariable("ACTOR"), Tag("AAA").GetName());
    EXPECT_EQ(*message.FindTextVariable("RECIPIENT"), Tag("BBB").GetName());
    EXPECT_NE(message.FindTextVariable("MESSENGER"), nullptr);
  }
}

TEST_F(RegisterSaveTest, AnExpiredAlignmentTellsOnlyThePlayerWhoAligned)
{
  ASSERT_NO_FATAL_FAILURE(LoadDefinesWith({{"DAYS_OF_ALIGN_RELATION_CHANGE", "10"}}));
  // The shipped diplomacy texts are loaded because the message's ACTION is put together from them.
  std::ifstream in(std::string(KESTREL_DATA_DIR) + "/localisation/diplomacy.csv", std::ios::binary);
  const std::string texts((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CreateTextDatabase(CByteBlob(texts.data(), static_cast<uint32_t>(texts.size())), 1);
  // Eleven days back at 24 hours a day, one day more than the limit of ten set above.
  const CTorDate old = CTorDate::FromHours(Today().GetHours() - 11 * 24);
  SetPlayer("CCC");
  for (const char* aligning : {"BBB", "CCC"})
  {
    CMessageHandler::Get().ClearHandledMessages();
    CAlign* align = Make<CAlign>(Tag(aligning), Tag("AAA"), old);
    ASSERT_EQ(Status(aligning, "AAA").GetAlign(), align);
    // The expiry removes the relation from the register, so align is not used after this call.
    Status(aligning, "AAA").CheckExpiry();
    EXPECT_FALSE(Status(aligning, "AAA").HasAlign()) << aligning;
    EXPECT_TRUE(Register().GetRelations().IsEmpty()) << aligning;
    EXPECT_EQ(AlignTowards(aligning), std::vector<std::string>{}) << aligning;
  }
  ASSERT_EQ(MessageTypes(), std::vector<std::string>{"DIPLOEXPIRE"}) << "a computer country's alignment sends none";
  const CMessage& message = CMessageHandler::Get().GetHandledMessages()[0];
  EXPECT_EQ(message.GetFirstCountry(), Tag("CCC"));
  EXPECT_EQ(message.GetSecondCountry(), Tag("AAA"));
  EXPECT_EQ(message.GetText(), CString("open_diplomacy"));
  EXPECT_EQ(*message.FindTextVariable("ACTOR"), Tag("CCC").GetName());
  EXPECT_EQ(*message.FindTextVariable("RECIPIENT"), Tag("AAA").GetName());
  ASSERT_NE(message.FindTextVariable("ACTION"), nullptr);
  // The faction appears under its key, as only the diplomacy texts were loaded.
  EXPECT_EQ(*message.FindTextVariable("ACTION"), CString("Our alignment towards the axis_faction has run out."));
  // The loaded texts are replaced with an empty database, so later tests do not see them.
  CreateTextDatabase(CByteBlob(), 1);
}
} // namespace
