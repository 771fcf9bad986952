// The minister and party commands on the sample world: their written forms, what a read refuses, who may send
// them, what they change of the country and the message its player gets; the outlawing kept by a save.
#include "commands/politicscommands.h"

#include "config/defines.h"
#include "country/country.h"
#include "messages/messagehandler.h"
#include "politics/ideology.h"
#include "politics/ideologydata.h"
#include "politics/minister.h"
#include "source/commands/twoplayerstest.h"
#include "support/commandio.h"
#include "support/commandroundtrip.h"
#include "support/sentcommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// LKL, played on this machine, with two ministers; WMA on machine 7 with one of its own.
class PoliticsCommandsTest : public TwoPlayersTest
{
protected:
  void SetUp() override
  {
    // The sample world's head of government, its position 2.
    TwoPlayersTest::SetUp();
    m_Position = CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(CString("head_of_government"));
    ASSERT_NE(m_Position, nullptr);
    // The order fixes the indexes the tests use: 0 and 1 are LKL's ministers, 2 is WMA's, and 3,
    // added below, is the one who may hold no position.
    for (const auto& [number, country] : {std::pair{9101u, "LKL"}, std::pair{9102u, "LKL"}, std::pair{9201u, "WMA"}})
    {
      auto minister = std::make_unique<CMinister>(number);
      minister->SetName(CString(("Minister " + std::to_string(number)).c_str()));
      // This makes the minister eligible for the position, with a null personality; the message
      // test relies on that for its empty PERSONALITY_DESC.
      minister->SetPersonality(m_Position->GetIndex(), nullptr);
      // The country gets a bare pointer while m_Ministers owns the object, so the ministers must
      // live as long as the game does.
      CCountryTag::Find(country).GetCountry()->AddPossibleMinister(minister.get());
      m_Ministers.push_back(std::move(minister));
    }
    // One who may hold no position.
    m_Ministers.push_back(std::make_unique<CMinister>(9103u));
    // He belongs to LKL like the first two and differs only in having no position set, so a
    // refusal can come from nothing else.
    Lkl().GetCountry()->AddPossibleMinister(m_Ministers.back().get());
  }
  void TearDown() override
  {
    // The game goes before the ministers, because its countries still point to them.
    m_Game.reset();
    m_Ministers.clear();
    TwoPlayersTest::TearDown();
  }

  static CCountryTag Lkl() { return CCountryTag::Find("LKL"); }
  static CCountry& Country() { return *Lkl().GetCountry(); }
  static const CIdeology* Party(const char* key) { return CIdeologyDataBase::GetInstance()->GetIdeology(key); }
  // Replaces the first match only. A missing pattern is reported as a failure; otherwise the
  // unchanged, valid text would be tested as if it had been altered.
  static std::string Replaced(std::string text, const std::string& from, const std::string& to)
  {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << text;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  }

  const CGovernmentPosition* m_Position = nullptr;
  std::vector<std::unique_ptr<CMinister>> m_Ministers;
};
} // namespace

TEST_F(PoliticsCommandsTest, EachKindRoundTripsAndAnIndexOutsideItsDatabaseReadsAsNone)
{
  const CChangeMinisterCommand appoint(Lkl(), m_Ministers[0].get(), m_Position);
  const COutlawPartyCommand outlaw(Lkl(), Party("social_democrat"));
  const CRecallPartyCommand recall(Lkl(), Party("neutral"));
  for (const CCommand* command : std::initializer_list<const CCommand*>{&appoint, &outlaw, &recall})
    ExpectRoundTrip(*command);
  // A command without country, minister or position must survive the round trip too.
  ExpectRoundTrip(CChangeMinisterCommand());
  ExpectRoundTrip(COutlawPartyCommand());
  const std::string text = TextOf(appoint);
  EXPECT_NE(text.find("position=2"), std::string::npos) << text;
  EXPECT_NE(text.find("country=\"LKL\""), std::string::npos) << text;
  // Built from the database's own index, so the test does not depend on where the ideology stands
  // in it.
  const std::string party = "id=" + std::to_string(Party("social_democrat")->GetIndex());
  EXPECT_NE(TextOf(outlaw).find(party), std::string::npos) << TextOf(outlaw);

  // Each row is the text of a valid command with one index moved above or below its database's
  // range.
  const struct
  {
    const char* what;
    std::unique_ptr<CCommand> read;
  } refused[] = {
      {"position 99", FromText(Replaced(text, "position=2", "position=99"))},
      {"position -1", FromText(Replaced(text, "position=2", "position=-1"))},
      {"ideology 99", FromText(Replaced(TextOf(outlaw), party, "id=99"))},
      {"ideology -3", FromText(Replaced(TextOf(recall), "id=" + std::to_string(Party("neutral")->GetIndex()), "id=-3"))},
  };
  for (const auto& r : refused)
  {
    // The read itself succeeds and gives a command; the bad index has become "none", and it is
    // validity that refuses it.
    ASSERT_NE(r.read, nullptr) << r.what;
    // Sent by LKL's own machine, so a wrong sender cannot be the reason for the refusal.
    r.read->SetSenderMachineId(m_Machine);
    EXPECT_FALSE(r.read->IsValid()) << r.what;
  }
}

TEST_F(PoliticsCommandsTest, AMinisterOfTheCountryWhoMayHoldThePositionIsAppointedAndItsPlayerHearsOfIt)
{
  // Each refused row departs from the first in a single point, so it tests one rule: the sender,
  // the minister's country, his eligibility, or a missing minister, position or country.
  const struct
  {
    const char* what;
    CChangeMinisterCommand command;
    int32_t sender;
    bool valid;
  } cases[] = {
      {"own minister", CChangeMinisterCommand(Lkl(), m_Ministers[0].get(), m_Position), m_Machine, true},
      {"another machine's player", CChangeMinisterCommand(Lkl(), m_Ministers[0].get(), m_Position), 7, false},
      {"another country's minister", CChangeMinisterCommand(Lkl(), m_Ministers[2].get(), m_Position), m_Machine, false},
      {"one who may not hold it", CChangeMinisterCommand(Lkl(), m_Ministers[3].get(), m_Position), m_Machine, false},
      {"no minister", CChangeMinisterCommand(Lkl(), nullptr, m_Position), m_Machine, false},
      {"no position", CChangeMinisterCommand(Lkl(), m_Ministers[0].get(), nullptr), m_Machine, false},
      {"the null country", CChangeMinisterCommand(CCountryTag(), m_Ministers[0].get(), m_Position), m_Machine, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsValidFrom(c.command, c.sender), c.valid) << c.what;

  // Starts the count from nothing, so that the queue checked below holds just the appointments
  // made from here on.
  CMessageHandler::Get().ClearHandledMessages();
  ASSERT_TRUE(RunFrom(CChangeMinisterCommand(Lkl(), m_Ministers[1].get(), m_Position), m_Machine));
  // Compares addresses: the country must hold this very minister, not one that looks the same.
  EXPECT_EQ(&Country().GetMinister(m_Position->GetIndex()), m_Ministers[1].get());
  // The one in office appointed again is valid and heard of again.
  ASSERT_TRUE(IsValidFrom(CChangeMinisterCommand(Lkl(), m_Ministers[1].get(), m_Position), m_Machine));
  ASSERT_TRUE(RunFrom(CChangeMinisterCommand(Lkl(), m_Ministers[1].get(), m_Position), m_Machine));
  // WMA's minister appointed for WMA by its machine: changed here, heard of there only.
  ASSERT_TRUE(RunFrom(CChangeMinisterCommand(CCountryTag::Find("WMA"), m_Ministers[2].get(), m_Position), 7));
  EXPECT_EQ(&CCountryTag::Find("WMA").GetCountry()->GetMinister(m_Position->GetIndex()), m_Ministers[2].get());

  const CMessageHandler::MessageQueue& handled = CMessageHandler::Get().GetHandledMessages();
  // Three appointments ran but only two messages are here: LKL's two, the repeated one included.
  // WMA's changed the country without telling this machine's player.
  ASSERT_EQ(handled.size(), 2u);
  for (const CMessage& message : handled)
  {
    ASSERT_NE(message.GetType(), nullptr);
    EXPECT_EQ(message.GetType()->GetName(), CString("MINISTER_APPOINTED"));
    EXPECT_EQ(message.GetFirstCountry(), Lkl());
    EXPECT_FALSE(message.GetSecondCountry().IsValid());
    std::vector<std::string> variables;
    for (const auto& variable : message.GetTextVariables())
      variables.push_back(std::string(variable.key.GetCharPtr()) + "=" + variable.value.GetCharPtr());
    // Stops the test before the entries are indexed if a variable is missing.
    ASSERT_EQ(variables.size(), 3u);
    EXPECT_EQ(variables[0], "MINISTERNAME=Minister 9102");
    EXPECT_EQ(variables[1], "PERSONALITY_DESC=") << "no personality";
    // Only the nine characters of the key are compared; the position's displayed name is left
    // open.
    EXPECT_EQ(variables[2].substr(0, 9), "POSITION=");
  }
}

TEST_F(PoliticsCommandsTest, OutlawingSetsTheFlagAndTheLockRecallingClearsBothAndASaveKeepsThem)
{
  const CIdeology& democrats = *Party("social_democrat");
  const CIdeology& neutral = *Party("neutral");
  EXPECT_FALSE(IsValidFrom(COutlawPartyCommand(Lkl(), &democrats), 7)) << "another machine's player";
  EXPECT_FALSE(IsValidFrom(COutlawPartyCommand(Lkl(), nullptr), m_Machine));
  // The database's null ideology is an object, not a null pointer, so it is a case of its own
  // beside the line above.
  EXPECT_FALSE(IsValidFrom(COutlawPartyCommand(Lkl(), &CIdeologyDataBase::GetInstance()->GetNullIdeology()), m_Machine));

  // The steps run in order on one country, and each expects the state left by all before it. The
  // lock follows the latest command, not the number of outlawed parties: recalling neutral, which
  // was not outlawed, clears it while the democrats stay outlawed.
  const struct
  {
    const char* what;
    std::unique_ptr<CCommand> command;
    bool democratsOutlawed;
    bool neutralOutlawed;
    bool lock;
  } steps[] = {
      {"outlaw", std::make_unique<COutlawPartyCommand>(Lkl(), &democrats), true, false, true},
      {"outlaw again", std::make_unique<COutlawPartyCommand>(Lkl(), &democrats), true, false, true},
      {"recall one not outlawed", std::make_unique<CRecallPartyCommand>(Lkl(), &neutral), true, false, false},
      {"outlaw the ruling party's rival", std::make_unique<COutlawPartyCommand>(Lkl(), &neutral), true, true, true},
      {"recall", std::make_unique<CRecallPartyCommand>(Lkl(), &democrats), false, true, false},
  };
  for (const auto& s : steps)
  {
    // Outlawing a party twice, or recalling one that is not outlawed, is still valid.
    ASSERT_TRUE(IsValidFrom(*s.command, m_Machine)) << s.what;
    ASSERT_TRUE(RunFrom(*s.command, m_Machine)) << s.what;
    EXPECT_EQ(Country().GetPopularity().IsOutlawed(democrats.GetIndex()), s.democratsOutlawed) << s.what;
    EXPECT_EQ(Country().GetPopularity().IsOutlawed(neutral.GetIndex()), s.neutralOutlawed) << s.what;
    EXPECT_EQ(Country().GetElectionFlag(1), s.lock) << s.what;
  }
  // The last step left only neutral outlawed and the lock off. This puts both parties and the lock
  // on, so the save has every flag to keep.
  ASSERT_TRUE(RunFrom(COutlawPartyCommand(Lkl(), &democrats), m_Machine));
  EXPECT_FALSE(IsValidFrom(COutlawPartyCommand(Lkl(), &Country().GetRulingIdeology()), 7));
  // Only the validity is asked; the ruling party is not outlawed, so the state to be saved stays
  // as it was.
  EXPECT_TRUE(IsValidFrom(COutlawPartyCommand(Lkl(), &Country().GetRulingIdeology()), m_Machine)) << "the ruling party";

  // The second pass saves what the first one loaded, so the binary form is tested on a restored
  // game.
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::string saved = SaveBody(binary);
    ASSERT_TRUE(LoadBody(saved, binary));
    // Country() looks the country up at each call and so finds the loaded one; a reference taken
    // before the load should not be used here.
    EXPECT_TRUE(Country().GetPopularity().IsOutlawed(democrats.GetIndex()));
    EXPECT_TRUE(Country().GetPopularity().IsOutlawed(neutral.GetIndex()));
    // A party never outlawed must stay so; a load that set every flag would pass the two checks
    // above.
    EXPECT_FALSE(Country().GetPopularity().IsOutlawed(Party("fascistic")->GetIndex()));
    EXPECT_TRUE(Country().GetElectionFlag(1));
    // Saving again must give the same body, which also covers members not checked by name.
    EXPECT_EQ(FirstDifference(saved, SaveBody(binary)), "");
  }
}

TEST_F(PoliticsCommandsTest, ASupportedPartyGainsPopularityAndTheCountryDissentWithinTheLimit)
{
  const CIdeology& liberals = *Party("market_liberal");
  const int32_t party = liberals.GetIndex();
  const CSupportPartyCommand support(Lkl(), &liberals);
  ExpectRoundTrip(support);
  ExpectRoundTrip(CSupportPartyCommand());
  const CFixedPoint pct = GetDefine(DEFINE_DIPLOMACY_SUPPORT_PARTY_PCT);
  const CFixedPoint dissent = GetDefine(DEFINE_DIPLOMACY_SUPPORT_PARTY_DISSENT);
  // Cuts the define to a whole number: a raw 2500 would become 2000. The integer division does the
  // cutting, so the order of the two operations matters.
  const int32_t limit = GetDefine(DEFINE_DIPLOMACY_SUPPORT_PARTY_LIMIT).GetRaw() / 1000 * 1000;

  Country().GetPopularity().SetValue(party, CFixedPoint(10));
  // Exactly at the limit, where support is still valid; the limit itself is included.
  Country().SetDissent(CFixedPoint::FromRaw(limit));
  const struct
  {
    const char* what;
    CSupportPartyCommand command;
    int32_t sender;
    bool valid;
  } cases[] = {
      {"own party at the limit", CSupportPartyCommand(Lkl(), &liberals), m_Machine, true},
      {"another machine's player", CSupportPartyCommand(Lkl(), &liberals), 7, false},
      {"no party", CSupportPartyCommand(Lkl(), nullptr), m_Machine, false},
      {"the null party", CSupportPartyCommand(Lkl(), &CIdeologyDataBase::GetInstance()->GetNullIdeology()), m_Machine,
       false},
      {"the null country", CSupportPartyCommand(CCountryTag(), &liberals), m_Machine, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsValidFrom(c.command, c.sender), c.valid) << c.what;

  // One run adds the defined share to the party's 10 and the defined dissent to the limit, which
  // takes the country over it for the next check.
  ASSERT_TRUE(RunFrom(support, m_Machine));
  EXPECT_EQ(Country().GetPopularity().GetValue(party), CFixedPoint(10) + pct);
  EXPECT_EQ(Country().GetDissent().GetRaw(), limit + dissent.GetRaw());
  // Beyond the limit, or for an outlawed party, nothing more: the button's rule, judged where it runs.
  EXPECT_FALSE(IsValidFrom(support, m_Machine)) << "over the limit";
  // Dissent goes back to zero, so that the outlawing is the only reason left for the refusal.
  Country().SetDissent(CFixedPoint());
  Country().GetPopularity().SetOutlawed(&liberals, true);
  EXPECT_FALSE(IsValidFrom(support, m_Machine)) << "outlawed";
  Country().GetPopularity().SetOutlawed(&liberals, false);
  // At the total there is nothing to gain: the command is still valid and runs, but popularity
  // stays and no dissent is charged.
  Country().GetPopularity().SetValue(party, CIdeologyData::TOTAL);
  ASSERT_TRUE(RunFrom(support, m_Machine));
  EXPECT_EQ(Country().GetPopularity().GetValue(party), CIdeologyData::TOTAL) << "already whole";
  EXPECT_EQ(Country().GetDissent(), CFixedPoint());
}
