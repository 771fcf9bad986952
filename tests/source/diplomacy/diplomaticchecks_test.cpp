/*
 * Tests the single conditions a diplomatic action is judged by, called directly on an action
 * without any command. A check returns true when it fails, and then lowers the level to 1 and
 * writes a reason if it was given a string; when it passes it leaves both alone. The large test
 * runs a table of cases, each on a freshly built world that its own step then changes. The fixture
 * loads fixed limits and the game's texts, because the reasons are compared word for word.
 */
#include "diplomacy/diplomaticaction.h"

#include "diplomacy/diplomaticactions.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "script/keywords.h"
#include "source/diplomacy/diplomacyworld.h"
#include "support/golden.h"
#include "support/wars.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::string ReadData(const char* path) { return ReadWholeFile(std::string(KESTREL_DATA_DIR) + "/" + path); }

// A cost of 10 influence and a neutrality limit of 50.5; the game's diplomacy and calendar texts.
class DiplomaticChecksTest : public DiplomacyWorldTest
{
protected:
  void SetUp() override
  {
    // A fatal failure inside a called function ends that function alone; the macro makes it end
    // SetUp too, so no test runs on a half-built world.
    ASSERT_NO_FATAL_FAILURE(DiplomacyWorldTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(LoadDefinesWith({{"NAP_INFLUENCE_COST", "10"}, {"ALLIANCE_NEUTRALITY_LIMIT", "50.5"}}));
    const std::string texts = ReadData("localisation/diplomacy.csv") + ReadData("localisation/calendar.csv");
    // Both files go into one blob because the reasons need them together: the diplomat's arrival
    // is a diplomacy text with a month name from the calendar.
    CreateTextDatabase(CByteBlob(texts.data(), static_cast<uint32_t>(texts.size())), 1);
    for (const char* letters : {"AAA", "BBB"})
    {
      Tag(letters).GetCountry()->SetDiploInfluence(CFixedPoint(10));
      // Raw values count thousandths, so 50500 is 50.5, exactly the limit set above.
      Tag(letters).GetCountry()->SetNeutrality(CFixedPoint::FromRaw(50500));
    }
  }

  void TearDown() override
  {
    // Puts an empty database in place of the loaded texts, so they do not reach later tests.
    CreateTextDatabase(CByteBlob(), 1);
    DiplomacyWorldTest::TearDown();
  }

  static std::unique_ptr<CDiplomaticAction> Action(const char* actor, const char* recipient,
                                                    CDiplomaticAction::EType type = CDiplomaticAction::PROPOSE)
  {
    // The checks belong to the base class, so a placeholder kind is enough to carry actor,
    // recipient and type.
    auto action = std::make_unique<CPlaceholderDiplomaticAction>(KEYWORD_NAP);
    action->SetActor(Tag(actor));
    action->SetRecipient(Tag(recipient));
    action->SetType(type);
    return action;
  }

  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
};

using Check = std::function<bool(const CDiplomaticAction&, int32_t*, CString*)>;

// The wrappers give checks of different signatures one shape for the table; those that compare
// against a define have it bound here.
const Check NOT_SELF = [](const CDiplomaticAction& a, int32_t* l, CString* r) { return a.CheckNotSelf(l, r); };
const Check RECOGNISED = [](const CDiplomaticAction& a, int32_t* l, CString* r) { return a.CheckRecognised(l, r); };
const Check NOT_AT_WAR = [](const CDiplomaticAction& a, int32_t* l, CString* r) { return a.CheckNotAtWar(l, r); };
const Check NOT_ENROUTE = [](const CDiplomaticAction& a, int32_t* l, CString* r)
{ return a.CheckDiplomatNotEnroute(l, r); };
const Check INFLUENCE = [](const CDiplomaticAction& a, int32_t* l, CString* r)
{ return a.CheckInfluence(l, r, DEFINE_DIPLOMACY_NAP_INFLUENCE_COST); };
const Check NOT_SUBJECT = [](const CDiplomaticAction& a, int32_t* l, CString* r) { return a.CheckNotSubject(l, r); };
const Check ACTOR_NEUTRALITY = [](const CDiplomaticAction& a, int32_t* l, CString* r)
{ return a.CheckActorNeutrality(l, r, DEFINE_DIPLOMACY_ALLIANCE_NEUTRALITY_LIMIT); };
const Check RECIPIENT_NEUTRALITY = [](const CDiplomaticAction& a, int32_t* l, CString* r)
{ return a.CheckRecipientNeutrality(l, r, DEFINE_DIPLOMACY_ALLIANCE_NEUTRALITY_LIMIT); };

TEST_F(DiplomaticChecksTest, EachCheckFailsOnItsOwnConditionWithItsReason)
{
  // Declared outside the loop because a country's relation is given its address and must not
  // outlast it.
  CWar war(CString("The War"));
  struct SCase
  {
    const char* name;
    const char* actor;
    const char* recipient;
    // Matters to the influence and diplomat checks: accepting or declining passes with no
    // influence or with a diplomat under way, while a proposal is held to both.
    CDiplomaticAction::EType type;
    // Runs after the world is rebuilt, so it may overwrite the standard values.
    std::function<void()> make;
    Check check;
    // Null: the check passes.
    const char* reason;
  };
  // Being exactly at a limit passes: influence of 10 against a cost of 10, neutrality of 50.5
  // against 50.5. One thousandth is enough to fail, as with raw 9999, which is 9.999. The reason
  // rounds to two decimals, so 50.505 reads 50.51, but 50.501 reads 50.50 although it is above the
  // limit. The rebels count as at war from either side without any war being set up.
  const std::vector<SCase> cases = {
      {"self", "AAA", "AAA", CDiplomaticAction::PROPOSE, [] {}, NOT_SELF, "A country cannot address itself."},
      {"another", "AAA", "BBB", CDiplomaticAction::PROPOSE, [] {}, NOT_SELF, nullptr},
      {"withheld recognition", "BBB", "AAA", CDiplomaticAction::PROPOSE,
       [] { Make<CRecognise>(Tag("AAA"), Tag("BBB"), Today()); }, RECOGNISED,
       "The two governments do not recognise each other."},
      {"recognised", "AAA", "BBB", CDiplomaticAction::PROPOSE, [] {}, RECOGNISED, nullptr},
      {"a war", "AAA", "BBB", CDiplomaticAction::ACCEPT, [&] { Country("AAA").GetRelation(Tag("BBB")).SetWar(&war); },
       NOT_AT_WAR, "Not while we are at war with them."},
      {"a war with a third country", "AAA", "BBB", CDiplomaticAction::PROPOSE, [] { StartWar(Tag("AAA"), Tag("CCC")); },
       NOT_AT_WAR, nullptr},
      {"self at war", "AAA", "AAA", CDiplomaticAction::PROPOSE, [] {}, NOT_AT_WAR, nullptr},
      {"the rebels addressed", "AAA", "REB", CDiplomaticAction::PROPOSE, [] {}, NOT_AT_WAR,
       "Not while we are at war with them."},
      {"the rebels acting", "REB", "AAA", CDiplomaticAction::PROPOSE, [] {}, NOT_AT_WAR,
       "Not while we are at war with them."},
      {"influence equal to the cost", "AAA", "BBB", CDiplomaticAction::PROPOSE, [] {}, INFLUENCE, nullptr},
      {"a thousandth short", "AAA", "BBB", CDiplomaticAction::PROPOSE,
       [&] { Country("AAA").SetDiploInfluence(CFixedPoint::FromRaw(9999)); }, INFLUENCE,
       "We need at least 10.00 diplomatic influence."},
      {"a thousandth short, retrieving", "AAA", "BBB", static_cast<CDiplomaticAction::EType>(3),
       [&] { Country("AAA").SetDiploInfluence(CFixedPoint::FromRaw(9999)); }, INFLUENCE,
       "We need at least 10.00 diplomatic influence."},
      {"no influence, accepting", "AAA", "BBB", CDiplomaticAction::ACCEPT, [&] { Country("AAA").SetDiploInfluence(CFixedPoint()); },
       INFLUENCE, nullptr},
      {"no influence, declining", "AAA", "BBB", CDiplomaticAction::DECLINE,
       [&] { Country("AAA").SetDiploInfluence(CFixedPoint()); }, INFLUENCE, nullptr},
      {"a diplomat en route, accepting", "AAA", "BBB", CDiplomaticAction::ACCEPT,
       [&] { Country("AAA").SetDiplomatEnroute(Tag("BBB").GetIndex(), Today()); }, NOT_ENROUTE, nullptr},
      {"a diplomat en route, declining", "AAA", "BBB", CDiplomaticAction::DECLINE,
       [&] { Country("AAA").SetDiplomatEnroute(Tag("BBB").GetIndex(), Today()); }, NOT_ENROUTE, nullptr},
      {"no diplomat", "AAA", "BBB", CDiplomaticAction::PROPOSE, [] {}, NOT_ENROUTE, nullptr},
      {"a subject", "AAA", "BBB", CDiplomaticAction::PROPOSE, [&] { Country("AAA").SetPuppet(true); }, NOT_SUBJECT,
       "A subject nation cannot do this."},
      {"free", "AAA", "BBB", CDiplomaticAction::PROPOSE, [] {}, NOT_SUBJECT, nullptr},
      {"our neutrality at the limit", "AAA", "BBB", CDiplomaticAction::PROPOSE, [] {}, ACTOR_NEUTRALITY, nullptr},
      {"our neutrality above", "AAA", "BBB", CDiplomaticAction::PROPOSE,
       [&] { Country("AAA").SetNeutrality(CFixedPoint::FromRaw(50505)); }, ACTOR_NEUTRALITY,
       "Our neutrality of 50.51 is above the limit of 50.5."},
      {"their neutrality at the limit", "AAA", "BBB", CDiplomaticAction::PROPOSE, [] {}, RECIPIENT_NEUTRALITY,
       nullptr},
      {"their neutrality above", "AAA", "BBB", CDiplomaticAction::PROPOSE,
       [&] { Country("BBB").SetNeutrality(CFixedPoint::FromRaw(50501)); }, RECIPIENT_NEUTRALITY,
       "Their neutrality of 50.50 is above the limit of 50.5."},
  };
  for (const SCase& c : cases)
  {
    // Drops the wars, diplomats and recognitions of the previous case. It also drops what SetUp
    // gave the countries, so influence and neutrality are set again below.
    ResetEveryCountryAndDestroyGameState();
    MakeCountryTable({"AAA", "BBB", "CCC", "REB"});
    State().SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
    for (const char* letters : {"AAA", "BBB"})
    {
      Tag(letters).GetCountry()->SetDiploInfluence(CFixedPoint(10));
      Tag(letters).GetCountry()->SetNeutrality(CFixedPoint::FromRaw(50500));
    }
    // Must follow the standard values, or they would overwrite the change the case depends on.
    c.make();
    const std::unique_ptr<CDiplomaticAction> owned = Action(c.actor, c.recipient, c.type);
    const CDiplomaticAction& action = *owned;
    // Starts above 1, so that a drop can be told from a level left alone.
    int32_t level = 3;
    // A text no check writes, which shows that a passing check does not touch the reason.
    CString reason("given");
    const bool failed = c.check(action, &level, &reason);
    EXPECT_EQ(failed, c.reason != nullptr) << c.name;
    EXPECT_EQ(level, c.reason != nullptr ? 1 : 3) << c.name;
    EXPECT_EQ(std::string(reason.GetString()), c.reason != nullptr ? c.reason : "given") << c.name;
    // Without a reason to write the level still drops.
    level = 2;
    // Starting from 2 this time proves that a passing check keeps the level it was given and does
    // not raise it to 3. A null reason must be accepted, and the outcome must equal that of the
    // first call.
    EXPECT_EQ(c.check(action, &level, nullptr), failed) << c.name;
    EXPECT_EQ(level, failed ? 1 : 2) << c.name;
  }
}

TEST_F(DiplomaticChecksTest, AWaitingDiplomatNamesTheHourOfItsArrival)
{
  State().SetCurrentDate(CTorDate::FromText("1936.1.1.0"));
  // The date stored here is the arrival, not the departure: seven days after the current date, and
  // the very hour named in the reason.
  Status("AAA", "BBB").SetLastSendDiplomatDate(CTorDate::FromText("1936.1.8.0"));
  int32_t level = 3;
  CString reason;
  // The action is a plain proposal; as an answer it would pass in spite of the travelling
  // diplomat.
  EXPECT_TRUE(Action("AAA", "BBB")->CheckDiplomatNotEnroute(&level, &reason));
  EXPECT_EQ(level, 1);
  EXPECT_EQ(reason, CString("Our diplomat is still travelling and arrives at 0:00, 8 January, 1936."));
}
} // namespace
