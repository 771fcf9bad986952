/*
 * Checks diplomatic proposals from their making to their saving: the factory that turns a keyword
 * into an action, a country's own proposals, availability levels, cloning, the command that
 * carries an action, and reading blocks with faulty members. The factory hands out either a new
 * object for the caller to own or one shared null action that nobody may delete, and the helpers
 * keep these two apart. A fixture with two countries and a fixed date serves all but the last
 * test. The availability hook is global, so it is taken out again after each test.
 */
#include "diplomacy/diplomaticaction.h"

#include "country/country.h"
#include "diplomacy/diplomaticactioncommand.h"
#include "diplomacy/diplomaticactions.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
// The three dates differ, so a check can tell whether an action holds the day it was made, the day
// it was last sent or the current day.
const CTorDate TODAY = CTorDate::FromText("1939.9.1.5");
const CTorDate MADE = CTorDate::FromText("1938.8.2.3");
const CTorDate SENT = CTorDate::FromText("1939.1.4.6");

// A null tag comes out as "---", which is what the checks for an absent country compare with.
std::string Letters(const CCountryTag& tag) { return tag.GetTag(); }

// Sets up its own small world of AAA and BBB, without the defines and data files that the other
// diplomacy tests load.
class DiplomaticActionTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CCountryDataBase& table = *CCountryDataBase::GetInstance();
    // The table is a process-wide instance, so it is emptied first. The state receives it only
    // once both countries are in.
    table.Clear();
    for (const char* letters : {"AAA", "BBB"})
      m_Tags.push_back(table.AddCountry(letters)->GetCountryTag());
    State().SetCountries(table);
    State().SetCurrentDate(TODAY);
  }

  void TearDown() override
  {
    // The hook outlives the action and the test that set it. Left in place, it would make
    // placeholders valid in tests that expect level 0.
    SetDiplomaticActionAvailability({});
    CCurrentGameState::DestroyInstance();
    CCountryDataBase::DestroyInstance();
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

  // The factory returns a raw pointer that is either a new object or the shared null action.
  // Wrapping the shared one in a unique_ptr would delete it, so it becomes nullptr here.
  static std::unique_ptr<CDiplomaticAction> Create(int32_t keyword)
  {
    CDiplomaticAction* action = DiplomaticActionFactory(keyword);
    return CNullDiplomaticAction::IsShared(action) ? nullptr : std::unique_ptr<CDiplomaticAction>(action);
  }

  // The action as a country's list holds it: its block under its kind keyword.
  static std::string Saved(const CDiplomaticAction& action, bool binary)
  {
    MemoryWriter out(binary);
    out.Writer().WriteMember(action.GetKindKeyword(), action);
    return out.Bytes();
  }

  // Reads the block of a saved action into a new action of the key's kind.
  static std::unique_ptr<CDiplomaticAction> Read(const std::string& bytes, bool binary = false)
  {
    auto reader = MakeReader(bytes, binary, "save.eug");
    // Moves on to the key first: its token picks the kind to create, and only then can the block
    // be read into the object. A key of no kind gives nullptr and its block is left unread.
    reader->NextToken();
    std::unique_ptr<CDiplomaticAction> action = Create(reader->GetKeyToken().GetType());
    if (action != nullptr)
      reader->ReadObject(*action);
    return action;
  }

  // A proposal of AAA to BBB, made and sent on fixed dates.
  std::unique_ptr<CDiplomaticAction> Dated(int32_t keyword) const
  {
    // Create gives nullptr for a keyword of no kind, and the result is used straight away, so only
    // kind keywords may be passed.
    std::unique_ptr<CDiplomaticAction> action = Create(keyword);
    action->SetActor(m_Tags[0]);
    action->SetRecipient(m_Tags[1]);
    action->SetDate(MADE);
    action->SetLastCommandDate(SENT);
    return action;
  }

  // In the order of adding: index 0 is AAA, the actor in these tests, and index 1 is BBB, the
  // recipient.
  std::vector<CCountryTag> m_Tags;
};

TEST_F(DiplomaticActionTest, EveryKindKeywordMakesAFreshProposalAndOtherKeywordsTheSharedNullAction)
{
  // One row per factory keyword. The kind keyword is the one the action is saved under, and it can
  // differ from the keyword that made it; the value is what a fresh action starts with.
  struct SCase
  {
    int32_t keyword;
    int32_t kindKeyword;
    bool value;
    bool limitedDefensive;
  };
  // Three keywords lead to the one war kind. The plain war starts with yes, the limited war with
  // no, and the limited defensive war with yes plus its own flag, so the value alone does not tell
  // the first from the third.
  std::vector<SCase> cases = {
      {KEYWORD_DECLAREWAR, KEYWORD_DECLAREWAR, true, false},
      {KEYWORD_LIMITED_WAR, KEYWORD_DECLAREWAR, false, false},
      {KEYWORD_LIMITED_DEFENSIVE_WAR, KEYWORD_DECLAREWAR, true, true},
  };
  for (const int32_t keyword :
       {KEYWORD_RECOGNITION, KEYWORD_ALLIANCEACTION, KEYWORD_GUARANTEEACTION, KEYWORD_INFLUENCE, KEYWORD_MILACCESS,
        KEYWORD_OFFERMILACCESS, KEYWORD_CALLACTION, KEYWORD_NAP, KEYWORD_EMBARGO_ACTION, KEYWORD_FACTION_ACTION,
        KEYWORD_LICENCE_TECHNOLOGY, KEYWORD_DEBTACTION_ACTION, KEYWORD_NEGOTIATIONS, KEYWORD_INFLUENCE_LEADERS,
        KEYWORD_SEND_EXPEDITION, KEYWORD_PEACE_ACTION, KEYWORD_SHARE_TECHNOLOGY})
    cases.push_back({keyword, keyword, true, false});
  ASSERT_EQ(cases.size(), 20u) << "eighteen kinds, two of them twice more under the war's other keywords";

  for (const SCase& c : cases)
  {
    const std::string name = GetTokenName(c.keyword).GetString();
    const std::unique_ptr<CDiplomaticAction> action = Create(c.keyword);
    ASSERT_NE(action, nullptr) << name;
    EXPECT_EQ(action->GetKindKeyword(), c.kindKeyword) << name;
    EXPECT_EQ(action->GetValue(), c.value) << name;
    EXPECT_EQ(action->GetType(), CDiplomaticAction::PROPOSE) << name;
    EXPECT_TRUE(action->GetActor().IsNull() && action->GetRecipient().IsNull()) << name;
    EXPECT_EQ(action->GetDate(), TODAY) << name;
    EXPECT_EQ(action->GetLastCommandDate(), TODAY) << name;
    EXPECT_FALSE(action->IsValid()) << name << ": a placeholder is level 0 without the hook";
    const auto* war = dynamic_cast<const CDeclareWarAction*>(action.get());
    // Checked in both directions: the war keywords must give the war class, and the other keywords
    // must not.
    EXPECT_EQ(war != nullptr, c.kindKeyword == KEYWORD_DECLAREWAR) << name;
    if (war != nullptr)
      EXPECT_EQ(war->IsLimitedDefensive(), c.limitedDefensive) << name;
  }

  // Held as a raw pointer on purpose: the object is shared, so the test must not own it.
  CDiplomaticAction* null = DiplomaticActionFactory(KEYWORD_COUNTRY);
  EXPECT_EQ(null, &CNullDiplomaticAction::GetShared());
  EXPECT_EQ(DiplomaticActionFactory(0), null) << "one object for every keyword of no kind";
  EXPECT_EQ(null->GetKindKeyword(), 0);
  EXPECT_FALSE(null->IsValid());
  EXPECT_FALSE(null->IsSelectable());
  EXPECT_FALSE(null->RequiresAnswer());
  EXPECT_EQ(null->GetAIAcceptance(), 0);
  EXPECT_EQ(null->GetTitle(), CString());
  EXPECT_EQ(null->GetDescription(), CString());
  EXPECT_EQ(null->GetShortName(), CString());
  EXPECT_EQ(Letters(null->GetActor()), "---");
  const std::unique_ptr<CDiplomaticAction> copy = null->Clone();
  EXPECT_NE(copy.get(), null) << "a clone is the holder's own, to delete";
  EXPECT_FALSE(CNullDiplomaticAction::IsShared(copy.get()));
  EXPECT_EQ(copy->GetKindKeyword(), 0);
  EXPECT_EQ(copy->GetDate(), TODAY);
}

TEST_F(DiplomaticActionTest, ACountryMakesItsOwnProposalWithTheValueAndNothingForAKeywordOfNoKind)
{
  const CCountry& actor = *m_Tags[0].GetCountry();
  const std::unique_ptr<CDiplomaticAction> war = CreateDiplomaticAction(actor, KEYWORD_LIMITED_WAR, m_Tags[1], true);
  ASSERT_NE(war, nullptr);
  EXPECT_EQ(war->GetKindKeyword(), KEYWORD_DECLAREWAR);
  EXPECT_EQ(Letters(war->GetActor()), "AAA");
  EXPECT_EQ(Letters(war->GetRecipient()), "BBB");
  EXPECT_TRUE(war->GetValue()) << "the caller's value wins over the keyword's";
  EXPECT_EQ(war->GetDate(), TODAY);
  // Military access starts with yes when it comes from the factory, so the no found here is the
  // caller's. Together with the war above, the override is seen in both directions.
  const std::unique_ptr<CDiplomaticAction> access = CreateDiplomaticAction(actor, KEYWORD_MILACCESS, m_Tags[1], false);
  ASSERT_NE(access, nullptr);
  EXPECT_FALSE(access->GetValue());

  // No owner may end up holding the shared null action: the sanitizer build would catch its deletion.
  for (const int32_t keyword : {0, static_cast<int32_t>(KEYWORD_COUNTRY)})
    EXPECT_EQ(CreateDiplomaticAction(actor, keyword, m_Tags[1], true), nullptr) << keyword;
  // Asks the shared action once more after the refused calls, to show that it is still alive and
  // unchanged.
  EXPECT_EQ(CNullDiplomaticAction::GetShared().GetKindKeyword(), 0);
}

TEST_F(DiplomaticActionTest, TheLevelsMakeValidAndSelectable)
{
  // A kind not built yet, which takes its level from the hook.
  const auto action = std::make_unique<CPlaceholderDiplomaticAction>(KEYWORD_NEGOTIATIONS);
  for (const int32_t level : {0, 1, 2, 3})
  {
    // Level 0 is neither valid nor selectable, 1 is valid only, and 2 and 3 are both. The same
    // action is asked on each pass, so the level is taken from the hook at every query and not
    // remembered.
    SetDiplomaticActionAvailability([level](const CDiplomaticAction&) { return level; });
    EXPECT_EQ(action->IsValid(), level > 0) << level;
    EXPECT_EQ(action->IsSelectable(), level > 1) << level;
  }
}

TEST_F(DiplomaticActionTest, AClonesLastCommandDateIsItsDateAndACommandStampsTheSource)
{
  // The members are moved away from their starting values, here the answer, the value and the
  // third country, so that a clone which dropped one would be saved differently.
  std::unique_ptr<CDiplomaticAction> call = Dated(KEYWORD_CALLACTION);
  call->SetType(CDiplomaticAction::ACCEPT);
  call->SetValue(false);
  static_cast<CCallAllyAction&>(*call).SetVersus(m_Tags[0]);
  std::unique_ptr<CDiplomaticAction> war = Dated(KEYWORD_LIMITED_DEFENSIVE_WAR);
  std::unique_ptr<CDiplomaticAction> expedition = Dated(KEYWORD_SEND_EXPEDITION);
  static_cast<CSendExpeditionaryForceAction&>(*expedition).SetClaimType(CSendExpeditionaryForceAction::TAKE);
  static_cast<CSendExpeditionaryForceAction&>(*expedition).SetUnit(CID(9, 4242));
  std::unique_ptr<CDiplomaticAction> peace = Dated(KEYWORD_PEACE_ACTION);
  for (const CDiplomaticAction* source : {call.get(), war.get(), expedition.get(), peace.get()})
  {
    const std::unique_ptr<CDiplomaticAction> clone = source->Clone();
    // The sources are reached through base pointers, so this shows that Clone builds the derived
    // class and not some common base.
    EXPECT_EQ(typeid(*clone), typeid(*source));
    // The source was made on 1938.8.2.3 and last sent on 1939.1.4.6; the clone reports the first
    // date for both. Code that needs the sending date in a copy has to set it after cloning.
    EXPECT_EQ(clone->GetLastCommandDate(), MADE);
    // Everything else, kind members included, as the source has it.
    clone->SetLastCommandDate(SENT);
    for (const bool binary : {false, true})
      EXPECT_EQ(Saved(*clone, binary), Saved(*source, binary)) << GetTokenName(source->GetKindKeyword()).GetString();
  }

  // Making the command also changes the source: its last command date becomes today. A plain clone
  // would carry the day it was made, so finding today in the carried copy shows that the stamp
  // reaches it too.
  const std::unique_ptr<CCommand> command = call->CreateCommand();
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->GetType(), KEYWORD_DIPLOMATICACTIONCOMMAND);
  EXPECT_EQ(static_cast<const CDiplomaticActionCommand&>(*command).GetAction().GetLastCommandDate(), TODAY)
    << "the carried copy is stamped as the source";
  EXPECT_EQ(call->GetLastCommandDate(), TODAY);
  // The day the proposal was made is left alone by sending it.
  EXPECT_EQ(call->GetDate(), MADE);
}

TEST_F(DiplomaticActionTest, ABlockReadsBackInBothFormsWithItsMembersInAnyOrder)
{
  std::unique_ptr<CDiplomaticAction> nap = Dated(KEYWORD_NAP);
  nap->SetType(CDiplomaticAction::DECLINE);
  nap->SetValue(false);
  ExpectGolden("diplomacy/placeholder_action.txt", Saved(*nap, false));
  for (const bool binary : {false, true})
  {
    const std::string saved = Saved(*nap, binary);
    const std::unique_ptr<CDiplomaticAction> read = Read(saved, binary);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Saved(*read, binary), saved) << binary;
  }
  // The same members in another order, written as a player's file might have them. The equal
  // output also shows that type 1 is DECLINE, the type given to the first action.
  const std::unique_ptr<CDiplomaticAction> shuffled =
      Read("nap = { last_command_date = \"1939.1.4.6\" value = no recipient = \"BBB\" date = \"1938.8.2.3\" "
           "type = 1 actor = \"AAA\" }");
  ASSERT_NE(shuffled, nullptr);
  EXPECT_EQ(Saved(*shuffled, false), Saved(*nap, false));

  // A limited war is a declaration whose value tells it apart.
  std::unique_ptr<CDiplomaticAction> limited = Dated(KEYWORD_LIMITED_WAR);
  const std::string saved = Saved(*limited, false);
  // A match at position 0 means the block starts with this key: the limited war is saved under the
  // kind's keyword, not the one that made it.
  EXPECT_EQ(saved.rfind("declarewar", 0), 0u) << saved;
  EXPECT_NE(saved.find("value=no"), std::string::npos) << saved;
  const std::unique_ptr<CDiplomaticAction> war = Read(saved);
  ASSERT_NE(dynamic_cast<CDeclareWarAction*>(war.get()), nullptr);
  // The declarewar key creates an action whose value starts as yes, so the no can only have come
  // from the block.
  EXPECT_FALSE(war->GetValue());
}

TEST_F(DiplomaticActionTest, BadMembersAreReportedAndLeaveTheRestRead)
{
  struct SCase
  {
    const char* block;
    int32_t type;
    const char* actor;
    const char* report;
  };
  // Types 0 to 3 are accepted; 4 and -1 are reported and leave the starting type 0. An unknown tag
  // is reported and reads as no country, while "---" is the written form of no country and passes
  // silently. In the last row the type inside the unknown block must not leak out, so it stays 0.
  const SCase cases[] = {
      {"type = 4 actor = \"AAA\"", 0, "AAA", "Malformed"},
      {"type = -1 actor = \"AAA\"", 0, "AAA", "Malformed"},
      {"type = 3 actor = \"AAA\"", 3, "AAA", nullptr},
      {"type = 2 actor = \"QQQ\"", 2, "---", "Malformed token: QQQ"},
      {"type = 2 actor = \"---\"", 2, "---", nullptr},
      {"bogus = { type = 2 } actor = \"BBB\"", 0, "BBB", "Unexpected token: bogus"},
  };
  for (const SCase& c : cases)
  {
    // A new recorder for each row, so that a report from one row cannot satisfy the next.
    RecordingLog log({LOG_KESTREL_ERROR});
    const std::unique_ptr<CDiplomaticAction> action =
        Read(std::string("send_expedition = {\n") + c.block + "\nvalue = no }");
    ASSERT_NE(action, nullptr) << c.block;
    EXPECT_EQ(static_cast<int32_t>(action->GetType()), c.type) << c.block;
    EXPECT_EQ(Letters(action->GetActor()), c.actor) << c.block;
    EXPECT_FALSE(action->GetValue()) << c.block << ": read on after the error";
    std::string reports;
    for (const std::string& report : log.TrimmedTexts())
      reports += report + "\n";
    // A row without an expected report demands complete silence, so a needless error fails as
    // well.
    if (c.report == nullptr)
      EXPECT_EQ(reports, "") << c.block;
    else
    {
      EXPECT_NE(reports.find(c.report), std::string::npos) << c.block << ": " << reports;
      EXPECT_NE(reports.find("line: 2"), std::string::npos) << c.block << ": " << reports;
    }
  }
}

TEST(DiplomaticActionLuaClassTest, TheQueriesAndTheStepsAreListed)
{
  const SLuaClass& luaClass = GetDiplomaticActionLuaClass();
  EXPECT_STREQ(luaClass.name, "CDiplomaticAction");
  std::vector<std::string> names;
  for (size_t i = 0; i < luaClass.memberCount; ++i)
    names.emplace_back(luaClass.members[i].name);
  // Comparing whole vectors fixes the order and the number of the entries as well as their names,
  // so adding a member to the class means extending this list.
  EXPECT_EQ(names, (std::vector<std::string>{"GetType", "GetValue", "SetValue", "IsValid", "IsSelectable",
                                             "GetAIAcceptance", "PROPOSE", "DECLINE", "ACCEPT"}));
}
} // namespace
