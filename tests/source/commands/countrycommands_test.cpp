/*
 * Tests the commands that change a country's law, idea or policy, from their written form to their
 * effect on the country. A fixture fills the global databases and the game state with a small
 * world, and the tests build commands from its groups and choices. The commands are written and
 * read back, checked for validity against sender, country and group, and then executed to see the
 * stored choice, the log lines, the queue prices, the refunded manpower and the message. The last
 * test needs no world and compares the Lua member tables with a fixture file. Because the
 * databases are global, what SetUp fills must be taken down before the next test.
 */
#include "commands/countrycommands.h"

#include "commands/commandprototypes.h"
#include "country/country.h"
#include "economy/construction.h"
#include "log/logcategories.h"
#include "messages/messagehandler.h"
#include "net/session.h"
#include "source/state/statefixtures.h"
#include "support/commandio.h"
#include "support/golden.h"
#include "support/logsettings.h"
#include "support/politicsgroups.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/unittypes.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
CFixedPoint Fixed(int32_t raw) { return CFixedPoint::FromRaw(raw); }

// The sample world's countries; two law groups of two laws, an idea group and a policy group; "Host" on
// machine 1 playing WMA, "Bo" on machine 2 playing LKL; the three kinds registered; two unit types.
class CountryCommandsTest : public StateTest
{
protected:
  // The groups and unit types are loaded before the countries, and the countries before the
  // players, because Tag looks a player's letters up in the country database. The prototypes are
  // registered last and are the first thing TearDown clears.
  void SetUp() override
  {
    StateTest::SetUp();
    IdRegistry::SetIdBase(0, CSession::FIRST_MACHINE_ID);
    AddPoliticsGroups({{POLITICS_LAWS, "press_law", {"free_press", "censored_press"}},
                       {POLITICS_LAWS, "army_law", {"volunteers", "conscripts"}},
                       {POLITICS_IDEAS, "culture", {"warrior", "scholar"}},
                       {POLITICS_POLICIES, "freedom", {"open", "closed"}}});
    LoadUnitTypes({"small = { type = land max_strength = 1 build_cost_manpower = 3 unit_money_cost = 2 "
                   "build_time = 10 }",
                   "broad = { type = land max_strength = 5 build_cost_manpower = 1 }",
                   "wide = { type = land max_strength = 3 build_cost_manpower = 1.5 }",
                   "hollow = { type = land max_strength = 0 build_cost_manpower = 1 }"});
    ReadSampleCountries();
    State().SetCountries(*CCountryDataBase::GetInstance());
    // Entries 0 to 13 exist but hold no province, so nothing in these tests may rely on a province
    // object.
    State().SetProvinces(std::vector<CProvince*>(14, nullptr));
    for (const auto& [name, machine, country] : {std::tuple{"Host", 1, "WMA"}, std::tuple{"Bo", 2, "LKL"}})
    {
      CPlayer player(name, machine);
      player.SetCountry(Tag(country));
      State().AddPlayer(player);
    }
    RegisterCommandPrototypes();
  }
  void TearDown() override
  {
    ClearCommandPrototypes();
    // The units are destroyed while the state and the sub-unit database still stand, since their
    // sub-units were given definitions from that database.
    m_Units.clear();
    StateTest::TearDown();
    DestroySubUnitDataBase();
    DestroyPoliticsDatabases();
    IdRegistry::Shutdown();
  }

  static CCountryTag Tag(const char* letters) { return CCountryDataBase::GetInstance()->GetCountryByTag(letters); }
  static const CPoliticsGroup* Group(EPoliticsKind kind, int32_t index)
  {
    return GetPoliticsGroup(kind, index);
  }
  // The two numbers count differently: groups of a kind start at 1, while the choices inside a
  // group start at 0. Law(2, 1) is therefore "conscripts", the second law of "army_law".
  static const CPoliticsChoice* Choice(EPoliticsKind kind, int32_t group, int32_t index)
  {
    return Group(kind, group)->GetChoices()[static_cast<size_t>(index)];
  }
  static const CPoliticsChoice* Law(int32_t group, int32_t index)
  {
    return Choice(POLITICS_LAWS, group, index);
  }
  static CChangeLawCommand LawCommand(const char* country, const CPoliticsChoice* law, const CPoliticsGroup* group,
                                      int32_t sender)
  {
    CChangeLawCommand command(Tag(country), law, group);
    // The sender decides validity, so the cases pick it on purpose: machine 2 plays LKL and
    // machine 1 plays WMA.
    command.SetSenderMachineId(sender);
    return command;
  }
  // A sub-unit of the first type standing at the strength, then of the second type.
  CSubUnit& SubUnit(const char* country, const char* first, CFixedPoint strength, const char* second)
  {
    // Calls in a row for one country fill the same division; a new one starts when the last
    // division belongs to another country. Sub-units of one division affect each other, because a
    // joining sub-unit makes the unit fit those it already holds.
    if (m_Units.empty() || !(m_Units.back()->GetOwner() == Tag(country)))
    {
      m_Units.push_back(std::make_unique<CUnit>(CUnit::KIND_DIVISION, Tag(country)));
      // The country is given a plain pointer and m_Units keeps the ownership, so the division
      // lives until TearDown.
      Tag(country).GetCountry()->AddUnit(m_Units.back().get());
    }
    auto subUnit = std::make_unique<CRegiment>();
    subUnit->SetDefinition(*GetSubUnitDataBase()->GetSubUnit(CString(first)));
    // The reference is taken before the move, which leaves subUnit null. The object itself stays
    // where it is on the heap.
    CSubUnit& added = *subUnit;
    m_Units.back()->AddSubUnit(std::move(subUnit));
    // The unit fits its sub-units to their types as they join; a type changed afterwards leaves the strength.
    added.SetManpowerStrength(strength);
    // This is how a strength above the maximum comes about: "broad" allows 5, so 1.234 is
    // accepted, and the change to "small", which allows 1, leaves 0.234 too much.
    added.SetDefinition(*GetSubUnitDataBase()->GetSubUnit(CString(second)));
    return added;
  }

  std::vector<std::unique_ptr<CUnit>> m_Units;
};

TEST_F(CountryCommandsTest, EachKindWritesItsGoldenFormsAndReadsBackEqual)
{
  // The second law of the second group is law 4 of the law database, after the null law.
  CChangeLawCommand law(Tag("LKL"), Law(2, 1), Group(POLITICS_LAWS, 2));
  CChangeNIdeaCommand idea(Tag("LKL"), Choice(POLITICS_IDEAS, 1, 1),
                           Group(POLITICS_IDEAS, 1));
  CChangePolicyCommand policy(Tag("WMA"), Choice(POLITICS_POLICIES, 1, 0),
                              Group(POLITICS_POLICIES, 1));
  std::string texts;
  std::string bytes;
  for (const CChangePoliticsCommand* command : std::vector<const CChangePoliticsCommand*>{&law, &idea, &policy})
  {
    const std::string text = TextOf(*command);
    texts += text;
    bytes += AsString(WriteCommandBytes(*command));
    std::vector<std::unique_ptr<CCommand>> reads;
    // Both readers start from what the writers produced, so text and bytes must each carry the
    // full command without help from the other.
    reads.push_back(FromText(text));
    reads.push_back(FromBytes(WriteCommandBytes(*command)));
    for (const std::unique_ptr<CCommand>& read : reads)
    {
      const auto* back = dynamic_cast<const CChangePoliticsCommand*>(read.get());
      ASSERT_NE(back, nullptr) << text;
      EXPECT_EQ(back->GetType(), command->GetType());
      EXPECT_EQ(back->GetCountry(), command->GetCountry());
      // The choices are compared as pointers: the command read back must find the very same
      // database entry, not a copy with equal contents.
      EXPECT_EQ(back->GetChoice(), command->GetChoice());
      EXPECT_EQ(back->GetGroup(), command->GetGroup());
      EXPECT_EQ(TextOf(*back), text);
      EXPECT_FALSE(back->IsControlCommand());
    }
  }
  // The forms are joined in the order law, idea, policy, so reordering the list above changes the
  // golden files too.
  ExpectGolden("commands/politicskinds.txt", texts);
  ExpectGolden("commands/politicskinds.bin", bytes);
}

TEST_F(CountryCommandsTest, OnlyARealChoiceOfItsGroupSentForTheCountryIsValid)
{
  const CPoliticsGroup* press = Group(POLITICS_LAWS, 1);
  struct SCase
  {
    const char* what;
    std::function<std::unique_ptr<CCommand>()> make;
    bool valid;
  };
  // The inner lambda captures by value because it is called later, in the loop over the cases,
  // when the parameters of the outer call are gone. The command is cloned, so the validity check
  // also covers what Clone carries over, the sender included.
  const auto law = [&](const char* country, const CPoliticsChoice* choice, const CPoliticsGroup* group, int32_t sender)
  { return [=] { return LawCommand(country, choice, group, sender).Clone(""); }; };
  const SCase cases[] = {
      {"the client's law for its country", law("LKL", Law(1, 1), press, 2), true},
      {"no country", law("---", Law(1, 1), press, 1), false},
      {"no law", law("LKL", nullptr, press, 2), false},
      {"the null law", law("LKL", &GetNullPoliticsChoice(POLITICS_LAWS), press, 2), false},
      {"no group", law("LKL", Law(1, 1), nullptr, 2), false},
      {"a law of another group", law("LKL", Law(2, 0), press, 2), false},
      {"the host for a client's country", law("LKL", Law(1, 1), press, 1), false},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(c.make()->IsValid(), c.valid) << c.what;

  // A number equal to the count is no law, and the command is not read at all.
  const std::string bytes = "change_law = { law = 5 position = 1 country = \"LKL\" }";
  RecordingLog log({LOG_KESTREL_ERROR});
  // Two groups of two laws and the null law make five entries, numbered 0 to 4, so 5 is the first
  // number past the end.
  CChangeLawCommand read;
  auto reader = MakeReader(bytes);
  reader->NextToken();
  reader->ReadObject(read);
  EXPECT_EQ(read.GetChoice(), nullptr);
  EXPECT_GT(reader->GetTotalErrorCount(), 0);

  // A group index outside the table leaves a command that the validity check refuses.
  CChangeLawCommand outside;
  auto groupReader = MakeReader("change_law = { law = 1 position = 7 country = \"LKL\" }");
  groupReader->NextToken();
  groupReader->ReadObject(outside);
  // LKL's own machine is the sender and law 1 exists, which leaves the null group as the reason
  // for the refusal.
  outside.SetSenderMachineId(2);
  EXPECT_EQ(outside.GetGroup(), nullptr);
  EXPECT_NE(outside.GetChoice(), nullptr);
  EXPECT_FALSE(outside.IsValid());
}

TEST_F(CountryCommandsTest, ExecutingStoresTheChoiceLogsItsLinesAndFitsTheQueueAndTheForces)
{
  CCountry& lkl = *Tag("LKL").GetCountry();
  const CPoliticsGroup* army = Group(POLITICS_LAWS, 2);
  // The queue: a plain item and an upgrade of one experienced brigade, both at a stale price.
  CBrigadeConstructionDefinition brigade(Tag("LKL"), CCountryTag());
  // One definition object serves both items. The plain item receives it before the experience is
  // set and the upgrade afterwards, so moving SetExperience up would make both items upgrades.
  brigade.SetType(GetSubUnitDataBase()->GetSubUnit(CString("small")));
  auto* plain = new CMilitaryConstruction();
  plain->AddBrigade(brigade);
  brigade.SetExperience(Fixed(100));
  auto* upgrade = new CMilitaryConstruction();
  upgrade->AddBrigade(brigade);
  for (CMilitaryConstruction* item : {plain, upgrade})
  {
    lkl.AddConstruction(item);
    // 9 differs from the 2 that "small" costs, which makes a re-priced item tell itself apart from
    // an untouched one.
    item->SetCost(CFixedPoint(9));
  }
  // The last to join: a unit fits the sub-units it holds to their types as another joins.
  CSubUnit& exact = SubUnit("LKL", "small", CFixedPoint::One(), "small");
  CSubUnit& over = SubUnit("LKL", "broad", Fixed(1234), "small");
  over.SetOrganisation(CFixedPoint(500));
  lkl.SetManpower(CFixedPoint(10));

  std::vector<std::string> lines;
  {
    const ScopedLogSettings settings("debug_log = yes");
    RecordingLog log({LOG_VAK_DEBUG});
    // Creating the command logs a "create" line, and so does cloning it. That accounts for the
    // first two expected lines; the two runs of the clone give the other two.
    CChangeLawCommand command = LawCommand("LKL", Law(2, 1), army, 2);
    std::unique_ptr<CCommand> clone = command.Clone("");
    // The second run finds the law already in force and must still do its full work, so its line
    // appears again.
    for (int32_t twice = 0; twice < 2; ++twice)
      clone->Execute();
    CChangeNIdeaCommand(Tag("LKL"), Choice(POLITICS_IDEAS, 1, 1),
                        Group(POLITICS_IDEAS, 1))
        .Execute();
    // Other debug lines may be recorded as well, so the comparison keeps those that begin with
    // "changing".
    for (const std::string& line : log.Texts())
      if (line.starts_with("changing"))
        lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"changing law create LKL conscripts\n",
                                                   "changing law create LKL conscripts\n",
                                                   "changing law LKL conscripts\n", "changing law LKL conscripts\n"}))
      << "created, cloned, run twice: the law in force runs in full; an idea logs nothing";
  EXPECT_EQ(&lkl.GetLaw(*army), Law(2, 1));
  EXPECT_EQ(lkl.GetNIdea(*Group(POLITICS_IDEAS, 1)).GetKey(), CString("scholar"));

  EXPECT_EQ(plain->GetCost(), CFixedPoint(2)) << "re-priced";
  EXPECT_EQ(upgrade->GetCost(), CFixedPoint(9)) << "the upgrade keeps its price";
  EXPECT_EQ(over.GetManpowerStrength(), CFixedPoint::One());
  // The excess is 1.234 - 1.000 = 0.234, a share of 0.234 of the maximum 1.000, and times 3.000 it
  // gives 0.702 on top of the 10.000 set above. The later runs find the strength at its maximum
  // and add nothing.
  EXPECT_EQ(lkl.GetManpower(), Fixed(10702)) << "0.234 of 1.000 at 3.000 a point";
  EXPECT_EQ(exact.GetManpowerStrength(), CFixedPoint::One());
  EXPECT_LE(over.GetOrganisation(), over.GetMaxOrganisation()) << "organisation lowered to its maximum";
  EXPECT_EQ(over.GetOrganisation(), over.GetMaxOrganisation());
}

TEST_F(CountryCommandsTest, TheRefundCutsTwiceAndAStrengthWithinItsMaximumOrATypeWithoutOneGivesNothing)
{
  struct SCase
  {
    const char* first;
    int32_t strength;
    const char* second;
    int32_t refund;
  };
  // The second case shows both cuts: 3.010 - 3.000 = 0.010, divided by 3.000 is 0.003 after the
  // cut, and times 1.5 is 0.0045, cut to 0.004. Multiplying first would give 0.005. In the last
  // case the maximum is 0, so the refund must be zero instead of a division by zero.
  const SCase cases[] = {
      {"broad", 1234, "small", 702},
      {"broad", 3010, "wide", 4},
      {"small", 1000, "small", 0},
      {"broad", 2000, "hollow", 0},
  };
  // Each refund is taken right after its sub-unit is made. The four share one WMA division, and
  // the next one to join would fit the earlier strengths to their types.
  for (const SCase& c : cases)
    EXPECT_EQ(GetExcessManpowerRefund(SubUnit("WMA", c.first, Fixed(c.strength), c.second)), Fixed(c.refund))
        << c.strength << " as " << c.second;
}
} // namespace

namespace
{
TEST_F(CountryCommandsTest, OnlyThePlayerOfTheCountryHearsOfTheChange)
{
  CMessageHandler::Get().AddMessageType("LAW_APPOINTED");
  const CPoliticsGroup* press = Group(POLITICS_LAWS, 1);
  for (const char* local : {"LKL", "WMA"})
  {
    // Without this the message from the LKL round would still be in the queue when the WMA round
    // expects it empty.
    CMessageHandler::Get().ClearHandledMessages();
    State().SetController(Tag(local), 1);
    // The same command from the same sender runs in both rounds; the country under control is what
    // differs.
    LawCommand("LKL", Law(1, 1), press, 2).Execute();
    const CMessageHandler::MessageQueue& handled = CMessageHandler::Get().GetHandledMessages();
    if (std::string(local) != "LKL")
    {
      EXPECT_TRUE(handled.empty()) << "another machine changes the country alike and shows nothing";
      continue;
    }
    // A failed ASSERT leaves the test here, so front() is not called on an empty queue.
    ASSERT_EQ(handled.size(), 1u);
    const CMessage& message = handled.front();
    ASSERT_NE(message.GetType(), nullptr);
    EXPECT_EQ(message.GetType()->GetName(), CString("LAW_APPOINTED"));
    EXPECT_EQ(message.GetFirstCountry(), Tag("LKL"));
    EXPECT_FALSE(message.GetSecondCountry().IsValid());
    std::vector<std::string> names;
    for (const auto& variable : message.GetTextVariables())
      names.emplace_back(variable.key.GetCharPtr());
    EXPECT_EQ(names, (std::vector<std::string>{"LAWNAME", "DESC", "EFFECT", "POSITION"}));
    EXPECT_EQ(message.GetTextVariables()[0].value, CString("censored_press")) << "a key without a text shows itself";
  }
  // The handler is a global instance, so the added message type and the handled messages would
  // otherwise reach later tests.
  CMessageHandler::DestroyInstance();
}
} // namespace

namespace
{
TEST(CountryCommandsLuaTest, TheLawAndPolicyCommandsOfferTheirConstructors)
{
  std::ifstream in(std::string(KESTREL_FIXTURES_DIR) + "/commands/politics_lua_names.txt");
  std::vector<std::string> expected;
  std::string name;
  std::string member;
  // The fixture holds pairs of class name and member name separated by white space. If it cannot
  // be opened, the expected list stays empty and differs from any table that has members.
  while (in >> name >> member)
    expected.push_back(name + " " + member);
  std::vector<std::string> actual;
  for (const SLuaClass* luaClass : {&GetChangeLawCommandLuaClass(), &GetChangePolicyCommandLuaClass()})
    for (size_t i = 0; i < luaClass->memberCount; ++i)
    {
      // The member's name is the part of its meaning before the first ": ". A meaning without that
      // separator is taken whole, because find then returns npos.
      const std::string meaning = luaClass->members[i].meaning;
      actual.push_back(std::string(luaClass->name) + " " + meaning.substr(0, meaning.find(": ")));
    }
  // The order counts: the law class comes before the policy class, and members follow their order
  // in the table.
  EXPECT_EQ(actual, expected);
}
} // namespace
