/*
 * Checks the command that carries the choice of an event's option: that it reads back unchanged,
 * that it is valid once for a waiting firing, which message it raises and what it runs. The tests
 * read events from script with Event, fire them where a pick has to wait in the game state, then
 * build the command with Pick or by hand and ask IsValid or call Execute. What ran shows in m_Ran
 * and in the message handler, both cleared between runs. The last test takes the list of waiting
 * picks itself through writing, reading and the monthly pass.
 */
#include "events/eventcommands.h"

#include "commands/commandprototypes.h"
#include "country/country.h"
#include "events/event.h"
#include "events/eventmanager.h"
#include "map/provincetemplate.h"
#include "messages/messagehandler.h"
#include "net/session.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "support/commandio.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/golden.h"
#include "support/recordingeffect.h"
#include "support/recordingevent.h"
#include "support/recordinglog.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"
#include "source/events/commandworld.h"
#include "script/membervisitor.h"
#include "log/logcategories.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The command tests' world, its ids numbered from this machine's base; "prestige" records what runs,
// "add_prestige" each draw.
class SelectEventOptionTest : public CommandWorldTest
{
protected:
  void SetUp() override
  {
    // These are the five message types that ChooseMessageType is expected to name further down.
    ASSERT_NO_FATAL_FAILURE(MakeWorld({"EVENTHAPPENUS", "EVENTHAPPENOTHER", "EVENTHAPPENOTHEROPTION",
                                       "MAJOREVENTHAPPENOTHER", "MAJOREVENTHAPPENOTHEROPTION"}));
  }
  void TearDown() override { DestroyWorld(); }
  void BeforeProvinces() override
  {
    // Noted before SetIdBase touches the registry, so that AfterCountriesGo shuts it down only if
    // it was not already up when the test began.
    m_HadRegistry = IdRegistry::IsInitialized();
    IdRegistry::SetIdBase(0, CSession::FIRST_MACHINE_ID);
  }
  void BeforeCountriesGo() override
  {
    // The fixture owns the events made by Event, so it has to drop them itself; destroying the
    // manager does not do it.
    m_Events.clear();
    CEventManager::DestroyInstance();
  }
  void AfterCountriesGo() override
  {
    if (!m_HadRegistry)
      IdRegistry::Shutdown();
  }
  // The reference stays good when more events are added, as the vector moves only the pointers. It
  // ends when BeforeCountriesGo clears m_Events.
  CEvent& Event(const std::string& text)
  {
    m_Events.push_back(ReadRecordingEvent(text, &m_Ran));
    return *m_Events.back();
  }
  // The event fired for the scope, so that its pick waits, and the pick sent by the machine.
  static CSelectEventOptionCommand Pick(const CEvent& event, const CEventScope& scope, int32_t option, int32_t machine)
  {
    // Nothing is fired here: a test calls Fire first when the pick has to be waiting, and leaves
    // it out to try an event that was not fired.
    CSelectEventOptionCommand command(&event, scope, option);
    command.SetSenderMachineId(machine);
    return command;
  }
  static void Fire(const CEvent& event, const CEventScope& scope)
  {
    CEventManager::GetInstance()->FireEvent(event, scope);
  }

  bool m_HadRegistry = false;
  std::vector<std::unique_ptr<CEvent>> m_Events;
  // Events read by Event are given this vector's address, so tests empty it with clear() and leave
  // the object in place.
  std::vector<std::string> m_Ran;
};

TEST_F(SelectEventOptionTest, ACommandReadsBackEqualFromTextBytesAndItsClone)
{
  const CEvent& event = Event("id = 1001 title = T desc = D option = { name = A } option = { name = B }");
  // The scope also gets a source country, a source province and a seed of its own, so that a
  // member lost on the way shows up in the text compared below.
  CEventScope scope = Scope("AAA", 1, 77);
  scope.fromCountry = Tag("BBB");
  scope.fromProvince = 2;
  const CSelectEventOptionCommand command(&event, scope, 1);
  const std::string text = TextOf(command);
  // The three ways a command is copied, script text, bytes and Clone, must all give the same text
  // again and point at the same event.
  for (const std::unique_ptr<CCommand>& read : {FromText(text), FromBytes(WriteCommandBytes(command)),
                                                command.Clone(CString("copy"))})
  {
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(TextOf(*read), text);
    const auto* pick = dynamic_cast<const CSelectEventOptionCommand*>(read.get());
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->GetOption(), 1);
    EXPECT_EQ(pick->GetEventRef().Resolve(), &event);
    EXPECT_EQ(pick->GetScope().seed, 77);
    EXPECT_EQ(pick->GetScope().fromCountry, Tag("BBB"));
    EXPECT_FALSE(read->IsControlCommand());
  }
  ExpectGolden("events/selecteventoption.txt", text);

  const std::string bytes = AsString(WriteCommandBytes(command));
  // Bytes cut short at the start, after 3, in the middle or one before the end must give no
  // command at all, not one that is partly filled.
  for (const size_t length : {size_t{0}, size_t{3}, bytes.size() / 2, bytes.size() - 1})
    EXPECT_EQ(FromBytes(bytes.substr(0, length)), nullptr) << "cut at " << length;

  const CSelectEventOptionCommand unknown(nullptr, scope, 0);
  EXPECT_FALSE(unknown.IsValid()) << "no event";
  std::string other = text;
  // The new id has four digits like the old one, so the rest of the text stays as it was. Reading
  // still succeeds, since an unknown id is a matter for IsValid and not for the reader.
  other.replace(other.find("1001"), 4, "1999");
  const std::unique_ptr<CCommand> missing = FromText(other);
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->IsValid()) << "an id no event has";
}

TEST_F(SelectEventOptionTest, OnlyTheControllersPickOfAWaitingEventWithARealOptionIsValidAndOnlyOnce)
{
  const CEvent& two = Event("id = 1001 title = T desc = D option = { name = A } option = { name = B }");
  const CEventScope ours = Scope("BBB");
  const CEventScope theirs = Scope("AAA");
  // Asked before any Fire: the option and the sender are right, so the missing firing alone makes
  // it invalid.
  EXPECT_FALSE(Pick(two, ours, 0, 2).IsValid()) << "an event that was not fired";
  Fire(two, ours);
  Fire(two, theirs);
  struct SCase
  {
    const char* name;
    CSelectEventOptionCommand command;
    bool valid;
  };
  // Machine 2 plays BBB and machine 1 is the host, which answers for the computer country AAA.
  // With two options the valid indices are 0 and 1, so -1 and 2 lie just outside. The last case
  // has the right event, country and sender but seed 42, which shows that a pick is matched to its
  // firing by the seed as well.
  const SCase cases[] = {
      {"the player's pick", Pick(two, ours, 1, 2), true},
      {"the host's pick for the computer country", Pick(two, theirs, 0, 1), true},
      {"option -1", Pick(two, ours, -1, 2), false},
      {"an option past the last", Pick(two, ours, 2, 2), false},
      {"the host for the player's country", Pick(two, ours, 0, 1), false},
      {"the player for the computer country", Pick(two, theirs, 0, 2), false},
      {"another seed than the firing's", Pick(two, Scope("BBB", 0, 42), 0, 2), false},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(c.command.IsValid(), c.valid) << c.name;

  // Running the command uses up BBB's firing, so an equal command built afterwards is invalid.
  // AAA's firing of the same event is a separate entry and stays.
  CSelectEventOptionCommand real = Pick(two, ours, 1, 2);
  real.Execute();
  EXPECT_FALSE(Pick(two, ours, 1, 2).IsValid()) << "the pick is taken";
  EXPECT_TRUE(Pick(two, theirs, 0, 1).IsValid()) << "the other firing still waits";
}

TEST_F(SelectEventOptionTest, TheMessageTellsOfTheEventBeforeItsOptionRuns)
{
  const ScopedTexts texts("T;Harvest for $COUNTRY$;\nD;In $PROVINCENAME$;\nA;Feast;\n");
  const CEvent& one = Event("id = 1 title = T desc = D option = { name = A prestige = 1 }");
  const CEvent& two = Event("id = 2 title = T desc = D option = { name = A } option = { name = A }");
  const CEvent& majorOne = Event("id = 3 title = T desc = D major = yes option = { name = A }");
  const CEvent& majorTwo = Event("id = 4 title = T desc = D major = yes option = { name = A } option = { }");
  struct SCase
  {
    const CEvent* event;
    const char* country;
    const char* type;
  };
  // BBB stands for the player's own country, which gets the plain "us" type even for a major
  // event. For others a major event adds the MAJOR prefix, and more than one option adds the
  // OPTION suffix: event 2 has two options and gives EVENTHAPPENOTHEROPTION, event 1 has one and
  // gives EVENTHAPPENOTHER.
  for (const SCase& c : {SCase{&one, "BBB", "EVENTHAPPENUS"}, SCase{&majorTwo, "BBB", "EVENTHAPPENUS"},
                         SCase{&one, "AAA", "EVENTHAPPENOTHER"}, SCase{&two, "AAA", "EVENTHAPPENOTHEROPTION"},
                         SCase{&majorOne, "AAA", "MAJOREVENTHAPPENOTHER"},
                         SCase{&majorTwo, "AAA", "MAJOREVENTHAPPENOTHEROPTION"}})
    EXPECT_STREQ(CSelectEventOptionCommand::ChooseMessageType(*c.event, Tag(c.country), Tag("BBB")), c.type)
        << c.event->GetId().GetNumber() << " " << c.country;

  struct SCountry
  {
    CEventScope scope;
    const char* country;
  };
  // A scope with a country names that country. With the tag "---" the name comes from the
  // province: 1 gives AAA, 2 gives Greymoor and 0 gives "(none)".
  for (const SCountry& c : {SCountry{Scope("BBB", 1), "BBB"}, SCountry{Scope("---", 1), "AAA"},
                            SCountry{Scope("---", 2), "Greymoor"}, SCountry{Scope("---", 0), "(none)"}})
  {
    CMessageHandler::Get().ClearHandledMessages();
    CSelectEventOptionCommand command(&one, c.scope, 0);
    command.Execute();
    ASSERT_EQ(CMessageHandler::Get().GetHandledMessages().size(), 1u) << c.country;
    EXPECT_EQ(Variable(CMessageHandler::Get().GetHandledMessages().front(), "COUNTRY"), c.country);
  }

  // The effect looks at the handled messages when it runs.
  CMessageHandler::Get().ClearHandledMessages();
  // A count the handler cannot have here, so an effect that never ran is told apart from one that
  // saw no message.
  size_t seenByEffect = 99;
  // While this row stands, reading "prestige" makes a CLook, which notes how many messages are
  // handled at the moment it runs.
  const ScopedEffectRow look(KEYWORD_PRESTIGE, EEffectForm::VALUE,
                             [&seenByEffect](const ScriptReader&) -> std::unique_ptr<CEffect>
                             {
                               struct CLook : public CValueEffect
                               {
                                 size_t* seen;
                                 explicit CLook(size_t* out) : seen(out) {}
                                 void Execute(CEventScope&, int32_t) const override
                                 {
                                   *seen = CMessageHandler::Get().GetHandledMessages().size();
                                 }
                               };
                               return std::make_unique<CLook>(&seenByEffect);
                             });
  m_Events.push_back(std::make_unique<CEvent>());
  // Read directly and while the row above is in force, so this event's option holds the looking
  // effect.
  MakeReader("id = 5 title = T desc = D option = { name = A prestige = 1 }")->ReadObject(*m_Events.back());
  const CEvent& looking = *m_Events.back();
  CSelectEventOptionCommand(&looking, Scope("AAA", 1), 0).Execute();
  EXPECT_EQ(seenByEffect, 1u) << "the message went first";
  const CMessage& message = CMessageHandler::Get().GetHandledMessages().front();
  EXPECT_EQ(message.GetType()->GetName(), CString("EVENTHAPPENOTHER"));
  EXPECT_EQ(Variable(message, "EVENT"), "Harvest for AAA");
  EXPECT_EQ(Variable(message, "EVENTDESC"), "In Ashford");
  EXPECT_EQ(Variable(message, "OPTION"), "Feast");
  EXPECT_EQ(Variable(message, "EVENTID"), "5");
  EXPECT_EQ(message.GetFirstCountry(), Tag("AAA"));

  CMessageHandler::Get().ClearHandledMessages();
  m_Ran.clear();
  // Execute does not refuse the bad index itself: the message still goes out, only with nothing to
  // name as its option.
  CSelectEventOptionCommand(&one, Scope("AAA", 1), 3).Execute();
  EXPECT_EQ(Variable(CMessageHandler::Get().GetHandledMessages().front(), "OPTION"), "")
      << "an index naming no option: an empty OPTION and nothing run";
  EXPECT_TRUE(m_Ran.empty());
}

TEST_F(SelectEventOptionTest, ACommandReadFromItsBytesRunsTheBranchItsTooltipShowed)
{
  // Four branches of equal weight, so the seed alone decides which one runs.
  const CEvent& event = Event("id = 7 title = T desc = D option = { name = A random_list = { 1 = { prestige = 1 } "
                              "1 = { prestige = 2 } 1 = { prestige = 3 } 1 = { prestige = 4 } } }");
  for (const int32_t seed : {1, 2, 3, 97, 1000})
  {
    const CEventScope scope = Scope("AAA", 1, seed);
    const std::string tooltip = event.DescribeOption(scope, 0).GetCharPtr();
    // The seed travels in the bytes. If it were lost, the command would draw for itself and could
    // run another branch than the tooltip promised; five seeds make a chance match unlikely.
    const std::unique_ptr<CCommand> read = FromBytes(WriteCommandBytes(CSelectEventOptionCommand(&event, scope, 0)));
    ASSERT_NE(read, nullptr);
    m_Ran.clear();
    read->Execute();
    ASSERT_EQ(m_Ran.size(), 1u) << seed;
    // An entry reads like "ran 3 AAA", so the character at index 4 is the amount, which also names
    // the branch.
    const std::string amount = m_Ran.front().substr(4, 1);
    EXPECT_NE(tooltip.find("ran 0: " + amount), std::string::npos) << seed << ": " << tooltip << " ran " << m_Ran.front();
  }
}

TEST_F(SelectEventOptionTest, AWaitingPickIsSavedAndStaleOnesGoWithTheMonthlyPass)
{
  const CEvent& event = Event("id = 1001 title = T desc = D option = { name = A }");
  Fire(event, Scope("BBB", 0, 5));
  CPendingEventPicks& picks = State().GetPendingEventPicks();
  ASSERT_EQ(picks.GetPicks().size(), 1u);
  // Three entries are added to the one just fired: one of an old date, one with an id no event has
  // and one without a country.
  picks.Add({1001, Tag("AAA"), 6, CTorDate::FromText("1935.9.1.0")});
  picks.Add({4242, Tag("AAA"), 6, CTorDate::FromText("1936.1.1.0")});
  picks.Add({1001, CCountryTag(), 6, CTorDate::FromText("1936.1.1.0")});
  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    picks.Write(out.Writer(), KEYWORD_PENDING_EVENT_PICKS);
    const std::string bytes = out.Bytes();
    RecordingLog log({LOG_ERROR});
    CPendingEventPicks read;
    ReadFileMembers(*MakeReader(bytes, binary), [&read](ScriptReader& in, const ScriptToken&) { read.ReadEntry(in); });
    EXPECT_EQ(read.GetPicks().size(), 2u) << binary << ": the unknown event and the null country are dropped";
    EXPECT_EQ(log.TrimmedTexts().size(), 2u) << binary;
    MemoryWriter again(binary);
    read.Write(again.Writer(), KEYWORD_PENDING_EVENT_PICKS);
    CPendingEventPicks kept;
    // Entries 0 and 1 are the fired one and the old one. Age does not matter to reading, so both
    // must survive, and writing them again must give the same bytes as a list built from just
    // these two.
    kept.Add(picks.GetPicks()[0]);
    kept.Add(picks.GetPicks()[1]);
    MemoryWriter expected(binary);
    kept.Write(expected.Writer(), KEYWORD_PENDING_EVENT_PICKS);
    EXPECT_EQ(again.Bytes(), expected.Bytes()) << binary;
  }
  // The pass removes by age: the entry of 1935.9.1 goes, while the two that reading would drop
  // stay in this list, which leaves three of four.
  CEventManager::GetInstance()->MonthlyUpdate();
  ASSERT_EQ(picks.GetPicks().size(), 3u) << "five months after 1935.9.1 lie before 1936.3.1";
  EXPECT_EQ(picks.GetPicks()[0].seed, 5);
}
} // namespace
