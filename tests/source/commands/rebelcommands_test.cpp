// The occupation policy, mobilisation, form-of-government and rebel-acceptance commands in a headless game of the
// sample world, this machine playing LKL and another WMA; and the occupation policies' file.
#include "commands/occupationcommands.h"
#include "commands/policycommands.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "messages/messagehandler.h"
#include "politics/governmentdatabase.h"
#include "politics/occupationpolicy.h"
#include "politics/rebelfaction.h"
#include "politics/rebeltype.h"
#include "politics/revoltmanager.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "support/commandio.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }

// The list keeps the order in which the messages were handled, and a message without a type still
// adds an empty text. Comparing the whole vector therefore checks the number of messages and their
// order as well as their types.
std::vector<std::string> HandledTypes()
{
  std::vector<std::string> types;
  for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
    types.push_back(message.GetType() != nullptr ? message.GetType()->GetName().GetCharPtr() : "");
  return types;
}

// A demobilisation is refused at war and the tests compare the complete list of handled messages,
// so each test has to start without wars and with an empty list.
class RebelCommandsTest : public TwoPlayersTest
{
protected:
  void SetUp() override
  {
    // The base class goes first because the wars and messages handled below belong to the game it
    // sets up. The messages are cleared last, after the wars have ended, so that nothing from the
    // set-up reaches a test's list.
    TwoPlayersTest::SetUp();
    EndEveryWar();
    CMessageHandler::Get().ClearHandledMessages();
  }
};

TEST_F(RebelCommandsTest, MobilisingTwiceOrAtWarIsRefusedAndDemobilisingReturnsTheExcessManpowerInThreeTruncations)
{
  CCountry& lakeland = Country("LKL");
  CUnit* army = MakeUnit(lakeland, CUnit::KIND_DIVISION, {"infantry_brigade", "infantry_brigade"}, FirstOwnedLand(lakeland));
  // Both commands are built once and asked again after each change. Their validity depends on the
  // country's state at the moment of asking, not on its state when they were made.
  const CToggleMobilizationCommand mobilize(Tag("LKL"), true);
  const CToggleMobilizationCommand demobilize(Tag("LKL"), false);
  EXPECT_FALSE(Valid(demobilize)) << "not mobilised";
  EXPECT_FALSE(Valid(CToggleMobilizationCommand(CCountryTag(), true))) << "the null tag";
  EXPECT_FALSE(Valid(CToggleMobilizationCommand(Tag("WMA"), true))) << "another machine's country";
  ASSERT_TRUE(Valid(mobilize));
  const CFixedPoint poolBefore = lakeland.GetManpower();
  Run(mobilize);
  EXPECT_TRUE(lakeland.IsMobilized());
  EXPECT_EQ(lakeland.GetManpower(), poolBefore) << "mobilising returns nothing";
  EXPECT_FALSE(Valid(mobilize)) << "mobilised twice";
  // The country is still mobilised here, so the war is the only thing that changes between this
  // refusal and the acceptance after EndEveryWar.
  StartWar(Tag("LKL"), Tag("DUN"));
  EXPECT_FALSE(Valid(demobilize)) << "at war";
  EndEveryWar();
  ASSERT_TRUE(Valid(demobilize));

  // The first regiment 0.4 above its maximum, the second at it.
  CSubUnit& over = *army->GetSubUnits()[0];
  CSubUnit& at = *army->GetSubUnits()[1];
  const CFixedPoint maximum = over.GetMaxManpowerStrength();
  // The excess strength comes in through the file reader, and the ASSERT below confirms that the
  // read kept it. Without an excess the refund would be zero and the manpower check would show
  // nothing.
  over.ReadFile(*MakeReader("manpower_strength = " + std::string(LuaToString(maximum + CFixedPoint::FromRaw(400)))));
  at.SetManpowerStrength(maximum);
  ASSERT_EQ(over.GetManpowerStrength(), maximum + CFixedPoint::FromRaw(400));
  // The excess is divided by the maximum of the regiment's definition, while the excess itself is
  // measured from the regiment's own maximum. The two are fetched separately for that reason.
  const int64_t typeMaximum = over.GetDefinition().GetMaxManpowerStrength().GetRaw();
  const int64_t cost = over.GetDefinition().GetBuildCostManpower().GetRaw();
  const int64_t factor = GetDefine(DEFINE_COUNTRY_DEMOBILIZATION_FACTOR).GetRaw();
  ASSERT_GT(typeMaximum, 0);
  // Each division drops its remainder before the next step, and the order matters. With a type
  // maximum of 3.000, a cost of 3.000 and a factor of 0.500, 400 * 1000 / 3000 gives 133, then 133
  // * 3000 / 1000 gives 399, and 399 * 500 / 1000 gives 199. One division at the end would give
  // 200.
  const int64_t refund = (400 * 1000 / typeMaximum) * cost / 1000 * factor / 1000;
  const CFixedPoint pool = lakeland.GetManpower();
  // Mobilising and the war came before this point, so the list is emptied to leave only what the
  // demobilisation itself reports.
  CMessageHandler::Get().ClearHandledMessages();
  Run(demobilize);
  EXPECT_FALSE(lakeland.IsMobilized());
  EXPECT_EQ(over.GetManpowerStrength(), maximum);
  EXPECT_EQ(at.GetManpowerStrength(), maximum);
  // The pool grows by the refund of one regiment exactly, which also shows that the regiment at
  // its maximum gives nothing back.
  EXPECT_EQ(lakeland.GetManpower().GetRaw(), pool.GetRaw() + refund);
  EXPECT_EQ(HandledTypes(), std::vector<std::string>{"WE_DEMOBILIZE"}) << "this machine's country";

  CMessageHandler::Get().ClearHandledMessages();
  // The command is sent as machine 7, which plays WMA. The message type is therefore the one about
  // another country, where LKL's own change gave WE_DEMOBILIZE.
  Run(CToggleMobilizationCommand(Tag("WMA"), true), 7);
  EXPECT_EQ(HandledTypes(), std::vector<std::string>{"OTHER_MOBILIZE"});
  const CMessage& message = CMessageHandler::Get().GetHandledMessages().front();
  // Calling back() on an empty list is undefined, so the test stops here if the message has no
  // variables.
  ASSERT_FALSE(message.GetTextVariables().empty());
  EXPECT_EQ(message.GetTextVariables().back().key, CString("COUNTRY"));
  EXPECT_EQ(message.GetTextVariables().back().value, Tag("WMA").GetName());
}

TEST_F(RebelCommandsTest, AnOccupationPolicyIsHeldTowardTheTargetAndAnUnknownKeyReadKeepsTheCommandsPolicy)
{
  const COccupationPolicyDataBase& policies = *COccupationPolicyDataBase::GetInstance();
  const COccupationPolicy* military = policies.FindPolicy(CString("military_government"));
  ASSERT_NE(military, nullptr);
  const CChangeOccupationPolicyCommand command(Tag("LKL"), Tag("WMA"), military);
  EXPECT_FALSE(Valid(CChangeOccupationPolicyCommand(CCountryTag(), Tag("WMA"), military)));
  EXPECT_FALSE(Valid(CChangeOccupationPolicyCommand(Tag("WMA"), Tag("LKL"), military))) << "another's country";
  ASSERT_TRUE(Valid(command));
  Run(command);
  // The policy is compared by address: the relation holds the database's own object. It is the
  // relation of LKL toward WMA, the direction given by the order of the command's two tags.
  EXPECT_EQ(Country("LKL").GetRelation(Tag("WMA")).GetOccupationPolicy(), military);
  EXPECT_TRUE(CMessageHandler::Get().GetHandledMessages().empty());

  const std::string text = TextOf(command);
  EXPECT_NE(text.find("military_government"), std::string::npos) << text;
  // The command starts with a real policy so that an unknown key has something to keep. The second
  // read, with a known key, shows that the reader does replace the policy when it finds one.
  CChangeOccupationPolicyCommand read(Tag("LKL"), Tag("WMA"), military);
  read.ReadFile(*MakeReader("occupation_policy = \"no_such_policy\""));
  EXPECT_EQ(read.GetPolicy(), military);
  read.ReadFile(*MakeReader("occupation_policy = \"no_occupation\""));
  EXPECT_EQ(read.GetPolicy(), CNullOccupationPolicy::GetInstance());
}

TEST_F(RebelCommandsTest, AChangeOfGovernmentIsRecordedAndTellsEachMachineWhoseCountryItWas)
{
  const CGovernment* junta = CGovernmentDatabase::GetInstance()->GetGovernment(CString("military_junta"));
  ASSERT_NE(junta, nullptr);
  EXPECT_FALSE(Valid(CChangeFoG(Tag("LKL"), nullptr))) << "no government";
  EXPECT_FALSE(Valid(CChangeFoG(CCountryTag(), junta)));
  // The entries are counted before the change because the history need not be empty at the start.
  // Only the growth by one belongs to the command.
  const size_t entries = Country("LKL").GetHistory().GetEntries().size();
  Run(CChangeFoG(Tag("LKL"), junta));
  EXPECT_EQ(&Country("LKL").GetGovernment(), junta);
  EXPECT_EQ(Country("LKL").GetHistory().GetEntries().size(), entries + 1);
  Run(CChangeFoG(Tag("WMA"), junta), 7);
  EXPECT_EQ(HandledTypes(), (std::vector<std::string>{"NEWFOGWE", "NEWFOGOTHER"}));
  // The front message is NEWFOGWE, from LKL's change, which ran first.
  const auto& variables = CMessageHandler::Get().GetHandledMessages().front().GetTextVariables();
  int32_t countries = 0;
  for (const STextVariable& variable : variables)
    countries += variable.key == CString("COUNTRY") ? 1 : 0;
  EXPECT_EQ(countries, 2) << "the country's own list and the command's";
}

TEST_F(RebelCommandsTest, AnAcceptanceOfAFactionThatIsGoneIsRefusedAndOtherwiseDatesTheCountrysAcceptance)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CRebelFaction* faction = state.CreateRebelFaction(state.GetProvince(FirstOwnedLand(Country("LKL"))),
                                                    CRebelTypeDataBase::GetInstance()->GetRebelType(CString("separatists")),
                                                    1, CString());
  ASSERT_NE(faction, nullptr);
  EXPECT_EQ(HandledTypes(), std::vector<std::string>{"REVOLT"}) << "rebels rising in this machine's country";
  // Raising the faction has already given a REVOLT message. It is cleared so that the comparison
  // after the two acceptances sees only theirs.
  CMessageHandler::Get().ClearHandledMessages();
  CEventScope scope;
  scope.country = Tag("LKL");
  // The scope names the faction by its id, not by a pointer. That lets the command be asked safely
  // after the faction is deleted at the end of this test.
  scope.rebelFaction = faction->GetId();
  const CExecuteRebelAcceptanceCommand accept(scope);
  ASSERT_TRUE(Valid(accept));
  Run(accept);
  // An acceptance does not use up the command or the faction: the second run gives a second
  // message, and the date stays the current one.
  Run(accept);
  EXPECT_EQ(Country("LKL").GetLastRebelAcceptance(), state.GetCurrentDate());
  EXPECT_EQ(HandledTypes(), (std::vector<std::string>{"REBELACCEPTANCEUS", "REBELACCEPTANCEUS"}));

  CEventScope none;
  none.country = Tag("LKL");
  none.rebelFaction = CID(REBEL_FACTION_ID_TYPE, 999);
  EXPECT_FALSE(Valid(CExecuteRebelAcceptanceCommand(none))) << "no such faction";
  // The existing faction is put back so that the null country is the only reason left for the
  // refusal.
  none.rebelFaction = faction->GetId();
  none.country = CCountryTag();
  EXPECT_FALSE(Valid(CExecuteRebelAcceptanceCommand(none))) << "the null country";

  // The faction ends between the post and the execution.
  state.GetRebelFactions().Remove(faction);
  // The faction is taken out of the state's list before it is freed, otherwise the lookup by id
  // could reach a deleted object. The command was built earlier and is only now asked again.
  delete faction;
  EXPECT_FALSE(Valid(accept)) << "the faction is gone";
}

TEST_F(RebelCommandsTest, TheOccupationPoliciesFileGivesTheNullPolicyFirstAndReportsAFileWithoutCivilWar)
{
  COccupationPolicyDataBase& policies = *COccupationPolicyDataBase::GetInstance();
  RecordingLog log({LOG_ERROR});
  // The load replaces what the database held. The count of 3 below is the null policy at index 0
  // plus a and b in file order, so nothing of the earlier policies remains.
  policies.Load(*MakeReader("a = { }\nb = { allow = { tag = WMA } }\n", false, "occupation_policies.txt"));
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR).size(), 1u) << "no civil_war";
  EXPECT_FALSE(policies.IsComplete());
  ASSERT_EQ(policies.GetCount(), 3);
  EXPECT_EQ(policies.GetPolicyByIndex(0)->GetKey(), CString("no_occupation"));
  EXPECT_EQ(policies.GetPolicyByIndex(1)->GetKey(), CString("a"));
  EXPECT_EQ(policies.GetPolicyByIndex(2)->GetKey(), CString("b"));
  // An index equal to the count is already out of range and gives null, as does an unknown key.
  EXPECT_EQ(policies.GetPolicyByIndex(3), nullptr);
  EXPECT_EQ(policies.FindPolicy(CString("c")), nullptr);
  EXPECT_EQ(policies.FindPolicy(CString("no_occupation")), CNullOccupationPolicy::GetInstance());
  EXPECT_EQ(CNullOccupationPolicy::GetInstance()->GetSlotCount(), policies.GetPolicyByIndex(1)->GetSlotCount());
  // The scope's country is LKL, so b's condition tag = WMA fails, while a has no condition that
  // could fail.
  CEventScope lakeland;
  lakeland.country = Tag("LKL");
  EXPECT_TRUE(policies.GetPolicyByIndex(1)->IsTriggered(lakeland)) << "no allow block";
  EXPECT_FALSE(policies.GetPolicyByIndex(2)->IsTriggered(lakeland));
  // The province code gives no default while the file lacks civil_war.
  CProvince& province = *CCurrentGameState::GetInstance()->GetProvince(FirstOwnedLand(Country("WMA")));
  // LKL takes control of a province of WMA, the point at which a default policy toward the owner
  // could be set. The relation still gives a policy object, so the check asks IsValid and does not
  // compare with null.
  province.ChangeController(Tag("LKL"), CCurrentGameState::GetInstance()->GetCurrentDate(), true, true, false);
  EXPECT_FALSE(Country("LKL").GetRelation(Tag("WMA")).GetOccupationPolicy()->IsValid());
}
} // namespace
