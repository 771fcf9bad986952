/*
 * Checks which countries keep the diplomatic actions sent to them, how their pending list is
 * searched, replaced and cleared, and which actions a country can offer another. The tests share a
 * small world of three countries, AAA, BBB and CCC, held in singletons that are built before and
 * destroyed after every test. Ownership is followed by counting deletions, since a country takes
 * over the actions it is given. The offers are turned into short texts and compared with a table
 * in the expected order.
 */
#include "country/country.h"

#include "ai/aistrategy.h"
#include "config/rule.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/war.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "support/aiobject.h"
#include "support/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Tells how many of its kind were deleted.
class CCountedAction : public CPlaceholderDiplomaticAction
{
public:
  // Shared by all instances, so it is set back to 0 before a test, or a case within one, starts
  // counting.
  static inline int s_Deleted = 0;
  explicit CCountedAction(int32_t keyword, const CCountryTag& actor = NULL_COUNTRY_TAG)
      : CPlaceholderDiplomaticAction(keyword)
  {
    SetActor(actor);
  }
  ~CCountedAction() override { ++s_Deleted; }
};

// Three countries in the game state; the local player holds none until a test gives it one.
class PendingActionsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CCountryDataBase& table = *CCountryDataBase::GetInstance();
    table.Clear();
    for (const char* letters : {"AAA", "BBB", "CCC"})
      m_Tags.push_back(table.AddCountry(letters)->GetCountryTag());
    State().SetCountries(table);
    State().SetCurrentDate(CTorDate::FromText("1939.9.1.5"));
    CCountedAction::s_Deleted = 0;
  }

  void TearDown() override
  {
    // The availability is global and would otherwise carry over into the next test.
    SetDiplomaticActionAvailability({});
    // The game state goes first, as it was set up from the countries in the database.
    CCurrentGameState::DestroyInstance();
    CCountryDataBase::DestroyInstance();
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  // Counts from 1, so Tag(1) is AAA. Index 0 would reach outside the vector, and the null tag has
  // to be chosen by the caller.
  const CCountryTag& Tag(int32_t index) const { return m_Tags[static_cast<size_t>(index - 1)]; }
  CCountry& Country(int32_t index) const { return *Tag(index).GetCountry(); }

  std::vector<CCountryTag> m_Tags;
};

TEST_F(PendingActionsTest, OnlyACountryWithAnAIOrTheLocalPlayersKeepsPendingActions)
{
  struct SCase
  {
    const char* name;
    bool ai;
    int32_t localCountry;
    bool kept;
  };
  const SCase cases[] = {
      {"neither", false, 2, false},
      {"no local player at all", false, 0, false},
      {"an AI object", true, 2, true},
      {"the local player's", false, 1, true},
  };
  for (const SCase& c : cases)
  {
    // The same country serves all the cases, so a case must leave its list empty and its AI object
    // gone.
    CCountry& country = Country(1);
    CTorAI* ai = c.ai ? GiveAIObject(country.GetCountryTag()) : nullptr;
    State().SetLocalCountry(c.localCountry == 0 ? NULL_COUNTRY_TAG : Tag(c.localCountry));
    CCountedAction::s_Deleted = 0;
    auto action = std::make_unique<CCountedAction>(KEYWORD_NAP, Tag(2));
    // An empty date differs from the current one, so the checks below can tell the date of making
    // from the stamp of arrival.
    action->SetDate(CTorDate());
    // Dangles if the action is dropped, so it is followed just in the branch where the action was
    // kept.
    const CDiplomaticAction* sent = action.get();
    country.AddPendingAction(std::move(action));
    ASSERT_EQ(country.GetPendingActions().GetSize(), c.kept ? 1 : 0) << c.name;
    EXPECT_EQ(CCountedAction::s_Deleted, c.kept ? 0 : 1) << c.name << ": a dropped action is deleted";
    if (c.kept)
    {
      EXPECT_EQ(country.GetPendingActions().GetHeadData(), sent);
      EXPECT_EQ(sent->GetLastCommandDate(), State().GetCurrentDate()) << c.name << ": its arrival stamped";
      EXPECT_EQ(sent->GetDate(), CTorDate()) << c.name << ": the date it was made kept";
    }
    country.ClearPendingActions();
    if (ai != nullptr)
      DeleteAIObject(ai);
  }
  // The null country is nobody's, even while no player has a country.
  State().SetLocalCountry(NULL_COUNTRY_TAG);
  // Country 0 has the null tag, which equals the local player's tag here; matching the two tags
  // alone would wrongly keep the action.
  CCountryDataBase::GetInstance()->GetCountry(0)->AddPendingAction(std::make_unique<CCountedAction>(KEYWORD_NAP));
  EXPECT_TRUE(CCountryDataBase::GetInstance()->GetCountry(0)->GetPendingActions().IsEmpty());
}

TEST_F(PendingActionsTest, PeaceFromACountryIsFoundByKeywordAndActor)
{
  State().SetLocalCountry(Tag(1));
  Country(1).AddPendingAction(std::make_unique<CCountedAction>(KEYWORD_ALLIANCEACTION, Tag(3)));
  // The two actions differ in both keyword and actor, so a search that looked at one of them alone
  // would fail a check below.
  Country(1).AddPendingAction(std::make_unique<CCountedAction>(KEYWORD_PEACE_ACTION, Tag(2)));
  EXPECT_TRUE(Country(1).HasPendingPeaceFrom(Tag(2).GetIndex()));
  EXPECT_FALSE(Country(1).HasPendingPeaceFrom(Tag(3).GetIndex())) << "an alliance is no peace";
  EXPECT_FALSE(Country(1).HasPendingPeaceFrom(Tag(1).GetIndex()));
  Country(1).ClearPendingActions();
  EXPECT_FALSE(Country(1).HasPendingPeaceFrom(Tag(2).GetIndex()));
  // Clearing deletes the actions as well as emptying the list.
  EXPECT_EQ(CCountedAction::s_Deleted, 2);
}

TEST_F(PendingActionsTest, KeptActionsReplaceTheListInTheirOrderAndTheRestAreDeleted)
{
  State().SetLocalCountry(Tag(1));
  CCountry& country = Country(1);
  std::vector<CDiplomaticAction*> sent;
  for (const int32_t keyword : {KEYWORD_NAP, KEYWORD_MILACCESS, KEYWORD_EMBARGO_ACTION})
  {
    auto action = std::make_unique<CCountedAction>(keyword);
    // Plain pointers for comparing later; the country owns the actions from the next line on.
    sent.push_back(action.get());
    country.AddPendingAction(std::move(action));
  }
  auto handedInOwned = std::make_unique<CCountedAction>(KEYWORD_RECOGNITION);
  // Mixes the cases: a new order, an action that was not pending before, one given twice, and
  // sent[1] left out.
  CList<CDiplomaticAction*> keep;
  keep.Append(sent[2]);
  keep.Append(handedInOwned.get());
  keep.Append(sent[0]);
  keep.Append(sent[2]);
  country.KeepPendingActions(keep);
  // Taken over by the list.
  CDiplomaticAction* handedIn = handedInOwned.release();
  EXPECT_EQ(Values(country.GetPendingActions()), (std::vector<CDiplomaticAction*>{sent[2], handedIn, sent[0]}))
      << "each once, in the given order";
  // Just sent[1] goes; naming sent[2] twice neither adds it twice nor deletes it.
  EXPECT_EQ(CCountedAction::s_Deleted, 1) << "the action not kept";

  country.KeepPendingActions(CList<CDiplomaticAction*>());
  EXPECT_TRUE(country.GetPendingActions().IsEmpty()) << "an empty list clears";
  // The one deleted before and the three just cleared.
  EXPECT_EQ(CCountedAction::s_Deleted, 4);
}

// What an offered action is: keyword, value and its own settings.
std::string Describe(const CDiplomaticAction& action)
{
  // Builds the same form as the table's rows, such as "nap 1", with the value written as 0 or 1.
  std::string text = GetTokenName(action.GetKindKeyword()).GetString() + " " + std::to_string(action.GetValue());
  if (const auto* war = dynamic_cast<const CDeclareWarAction*>(&action))
  {
    if (war->IsLimitedDefensive())
      text += " limited-defensive";
    for (const CCountryTag& tag : war->GetLimitedDefended())
      text += std::string(" defends against ") + tag.GetTag();
  }
  // The claim and the type are added just for a retrieve or resend, so a plain expedition reads
  // "send_expedition 1".
  if (const auto* expedition = dynamic_cast<const CSendExpeditionaryForceAction*>(&action);
      expedition != nullptr && expedition->GetType() == CDiplomaticAction::RETRIEVE_OR_RESEND)
    text += " claim " + std::to_string(expedition->GetClaimType()) + " type " + std::to_string(expedition->GetType());
  return text;
}

// The table's rows a built kind answers for itself: offered as its own level says, whatever the availability.
std::vector<std::string> Offered(const std::vector<std::string>& table, const CCountry& actor,
                                 const CCountryTag& recipient, const std::function<bool(const std::string&)>& keep)
{
  std::vector<std::string> rows;
  for (const std::string& row : table)
  {
    // The row is taken apart at its first space: "declarewar 1 limited-defensive" gives the kind
    // "declarewar" and, from the single character after the space, the value true.
    const std::string kind = row.substr(0, row.find(' '));
    const bool value = row.substr(kind.size() + 1, 1) == "1";
    std::unique_ptr<CDiplomaticAction> action =
        CreateDiplomaticAction(actor, FindKeyword(kind.c_str()), recipient, value);
    // Null comes first, so the cast and the later IsAllowed call have an object to work on.
    // Placeholders and declarations of war are left to the caller's keep.
    const bool built = action != nullptr && dynamic_cast<CPlaceholderDiplomaticAction*>(action.get()) == nullptr &&
                       kind != "declarewar";
    // The rows are visited in table order and never sorted, so the result also fixes the order of
    // the offers.
    if (built ? action->IsAllowed(nullptr) > 0 : keep(row))
      rows.push_back(row);
  }
  return rows;
}

TEST_F(PendingActionsTest, OfferedActionsFollowTheTableAndLeaveOutTheUnavailable)
{
  const std::vector<std::string> table = {
      "recognition 0",
      "declarewar 1",
      "declarewar 0",
      "declarewar 1 limited-defensive defends against CCC",
      "negotiations 0",
      // The call to arms has its own test, which no war here passes.
      "send_expedition 1",
      "send_expedition 0 claim 1 type 3",
      "send_expedition 0 claim 0 type 3",
      "share_technology 1",
      "share_technology 0",
      // So has the peace, which needs a war between the two.
      "allianceaction 0",
      "allianceaction 1",
      "nap 0",
      "nap 1",
      "guaranteeaction 1",
      "milaccess 0",
      "milaccess 1",
      "offermilaccess 0",
      "offermilaccess 1",
      "influence_leaders 1",
      "influence_leaders 0",
      "embargo_action 1",
      "embargo_action 0",
  };
  // The declarations answer for themselves: AAA may wage a limited war, and BBB defends itself against CCC.
  CRule rules;
  // The country is given the address of this local object, so the rules are taken away again at
  // the end of the test.
  rules.SetValue(RULE_LIMITED_WAR, true);
  Country(1).SetRules(&rules);
  auto* war = new CWar(CString("war"));
  State().GetActiveWars().Append(war);
  // CCC attacks BBB, which is what makes a limited defensive war on the side of BBB against CCC
  // possible.
  war->AddAttacker(Tag(3));
  war->AddDefender(Tag(2));
  // Brings the two countries' own at-war state in line with the war just put together by hand.
  for (const int32_t index : {2, 3})
    Country(index).UpdateAtWar();
  // Without an availability nothing else is offered.
  std::vector<std::unique_ptr<CDiplomaticAction>> offered;
  Country(1).GetDiplomaticActions(Tag(2), offered);
  std::vector<std::string> described;
  for (const std::unique_ptr<CDiplomaticAction>& action : offered)
    described.push_back(Describe(*action));
  // Rows 1 to 3, the declarations of war. The range goes by position, so a row added above them
  // would shift it.
  const std::vector<std::string> wars(table.begin() + 1, table.begin() + 4);
  const auto isWar = [&wars](const std::string& row) { return std::find(wars.begin(), wars.end(), row) != wars.end(); };
  EXPECT_EQ(described, Offered(table, Country(1), Tag(2), isWar));
  // The vector is used again, so it is emptied before the next offers are collected.
  offered.clear();

  // Now every placeholder is available and keep accepts every row, while the built kinds still
  // decide by their own level.
  SetDiplomaticActionAvailability([](const CDiplomaticAction&) { return 1; });
  Country(1).GetDiplomaticActions(Tag(2), offered);
  described.clear();
  for (const std::unique_ptr<CDiplomaticAction>& action : offered)
  {
    described.push_back(Describe(*action));
    EXPECT_EQ(action->GetActor(), Tag(1));
    EXPECT_EQ(action->GetRecipient(), Tag(2));
    EXPECT_EQ(action->GetDate(), State().GetCurrentDate());
  }
  EXPECT_EQ(described, Offered(table, Country(1), Tag(2), [](const std::string&) { return true; }));

  // Availability 0 or less leaves the action out; the rest keep the table's order.
  SetDiplomaticActionAvailability([](const CDiplomaticAction& action)
                                  { return action.GetValue() ? 5 : action.GetKindKeyword() == KEYWORD_NAP ? -1 : 0; });
  // The availability just set gives 5 for a value of 1, -1 for "nap 0" and 0 for other kinds with
  // value 0, so both zero and a negative number are tried.
  offered.clear();
  Country(1).GetDiplomaticActions(Tag(3), offered);
  described.clear();
  for (const std::unique_ptr<CDiplomaticAction>& action : offered)
    described.push_back(Describe(*action));
  // CCC is the aggressor: no limited defensive war against it, but a limited war.
  const std::vector<std::string> ones = {
      "declarewar 1",         "declarewar 0",
      "send_expedition 1",    "share_technology 1",
      "allianceaction 1",
      "nap 1",                "guaranteeaction 1",
      "milaccess 1",          "offermilaccess 1",
      "influence_leaders 1",  "embargo_action 1",
  };
  // "declarewar 0" stays in although its value is 0, because declarations do not go by the
  // availability.
  EXPECT_EQ(described, Offered(table, Country(1), Tag(3), [&ones](const std::string& row)
                                { return std::find(ones.begin(), ones.end(), row) != ones.end(); }));
  // The rules are destroyed when the test returns, and the country outlives them until TearDown.
  Country(1).SetRules(nullptr);
}

} // namespace
