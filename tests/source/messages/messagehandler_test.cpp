/*
 * Exercises the message system from reading its types to answering a logged message. Texts are
 * read into the one CMessageHandler instance, messages are built on its types, and HandleMessage
 * then queues them, logs them, shows a map text or pauses the game. Much of this goes through two
 * shared singletons, the handler and CCurrentGameState, so the fixtures build and tear them down
 * around each test and their order matters. Later fixtures add countries with provinces, then an
 * in-game controller with a recorder for map texts. The last group writes the types to disk and
 * reads them back.
 */
#include "messages/messagehandler.h"

#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "net/session.h"
#include "politics/ideologydata.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/recordinglog.h"
#include "script/version.h"
#include "support/golden.h"
#include "support/scriptio.h"
#include "support/scopedtexts.h"
#include "support/testfolders.h"
#include "unit/leader.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The handler is a singleton, so types and queued messages would leak into the next test. After
// DestroyInstance the next Get starts with an empty type list.
class MessageHandlerTest : public testing::Test
{
protected:
  void TearDown() override { CMessageHandler::DestroyInstance(); }
};

// Reads in binary mode so that line endings reach the reader unchanged. A file that cannot be
// opened gives an empty string and no failure here; the caller's expectations are what fail then.
std::string Fixture(const char* name)
{
  std::ifstream file(std::filesystem::path(KESTREL_FIXTURES_DIR) / "messages" / name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Keeps the handler's order, so a comparison checks the place of each type as well as its
// presence.
std::vector<std::string> Names(const std::vector<CMessageType*>& types)
{
  std::vector<std::string> names;
  for (const CMessageType* type : types)
    names.push_back(type->GetName().GetString());
  return names;
}

// The settings as one text: log, onmap, popup, idle, option, pausepopup as 0 or 1, then the category.
std::string Settings(const CMessageType& type)
{
  // to_string turns each flag into one digit, so a failed comparison shows the whole state at
  // once: "100001 cat_events" is a type with log and pausepopup on and the other four off.
  return std::to_string(type.IsLogged()) + std::to_string(type.IsOnMap()) + std::to_string(type.IsPopup()) +
         std::to_string(type.IsIdle()) + std::to_string(type.IsOption()) + std::to_string(type.IsPausePopup()) +
         " " + GetMessageCategoryName(type.GetCategory()).GetString();
}

TEST_F(MessageHandlerTest, TheCustomFileOverridesTheDataFileAndAppendsItsOwnTypes)
{
  RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
  CMessageHandler& handler = CMessageHandler::Get();
  // DECLWAR is named twice. It keeps the place of its first entry, so three names are listed, but
  // its settings come from the second: popup falls back to 0, while log, which neither entry
  // names, is 1 by default.
  handler.ReadMessageTypes(MakeReader("ATTACKTHEM = { log = no popup = no }\n"
                                      "DECLWAR = { popup = yes categories = \"cat_diplomacy\" unknown = { a = b } }\n"
                                      "BUILDING_DONE = { onmap = yes categories = \"cat_province\" }\n"
                                      "DECLWAR = { pausepopup = yes categories = \"cat_events\" }\n"));
  // Taken before the custom file is read, so that the later comparison shows the type was changed
  // in place and not replaced by a new object.
  CMessageType* attack = handler.FindMessageType("ATTACKTHEM");
  EXPECT_EQ(Names(handler.GetMessageTypes()), (std::vector<std::string>{"ATTACKTHEM", "DECLWAR", "BUILDING_DONE"}));
  // A name read again takes the later entry's settings whole: what it leaves out is the default again.
  EXPECT_EQ(Settings(*handler.FindMessageType("DECLWAR")), "100001 cat_events");

  handler.ReadMessageTypes(MakeReader(Fixture("messagetypes_custom.txt")));
  EXPECT_EQ(handler.FindMessageType("ATTACKTHEM"), attack) << "the raisers' pointers stay good";
  EXPECT_EQ(Names(handler.GetMessageTypes()),
            (std::vector<std::string>{"ATTACKTHEM", "DECLWAR", "BUILDING_DONE", "PLAYER_ONLY"}));
  // The digits follow Settings: "101001" for ATTACKTHEM is log, popup and pausepopup, although the
  // data text had turned the first two off. PLAYER_ONLY, unknown until the custom file, stands
  // last in the list.
  const struct
  {
    const char* name;
    const char* settings;
  } expected[] = {
      {"ATTACKTHEM", "101001 cat_combat"},
      // A category name in another case is no category name.
      {"DECLWAR", "100110 cat_other"},
      {"BUILDING_DONE", "110000 cat_province"},
      {"PLAYER_ONLY", "010000 cat_units"},
  };
  for (const auto& type : expected)
    EXPECT_EQ(Settings(*handler.FindMessageType(type.name)), type.settings) << type.name;
  // The unknown member was passed over and reported by the reader; nothing stopped the file.
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR), std::vector<std::string>{});
  // The lookup heeds case: "cat_Combat" falls to the catch-all category, while "cat_combat" is the
  // category with index 0.
  EXPECT_EQ(FindMessageCategory("cat_Combat"), MESSAGE_CATEGORY_OTHER);
  EXPECT_EQ(FindMessageCategory("cat_combat"), 0);
}

TEST_F(MessageHandlerTest, AFaultyEntryEndsTheFileAndKeepsWhatWasRead)
{
  // SECOND fails once inside its block, where "maybe" is neither yes nor no, and once because 3 is
  // no block at all. In both cases SECOND itself is not listed and THIRD is not reached. The empty
  // text is no fault and gives an empty list.
  const struct
  {
    const char* text;
    std::vector<std::string> kept;
  } cases[] = {
      {"FIRST = { popup = yes }\nSECOND = { log = maybe }\nTHIRD = { }\n", {"FIRST"}},
      {"FIRST = { popup = yes }\nSECOND = 3\nTHIRD = { }\n", {"FIRST"}},
      {"", {}},
  };
  for (const auto& c : cases)
  {
    // A new recorder for each case, so the lines of an earlier case are not counted again.
    RecordingLog log({LOG_ERROR});
    CMessageHandler& handler = CMessageHandler::Get();
    handler.ReadMessageTypes(MakeReader(c.text));
    EXPECT_EQ(Names(handler.GetMessageTypes()), c.kept) << c.text;
    // The one case that keeps nothing is the empty text, which must log nothing; both faulty texts
    // must give exactly one line.
    const std::vector<std::string> lines =
        c.kept.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Failed to read message types"};
    EXPECT_EQ(log.TrimmedTexts(), lines) << c.text;
    if (!c.kept.empty())
      EXPECT_TRUE(handler.FindMessageType("FIRST")->IsPopup());
    // TearDown runs after the whole loop, so without this the next case would start with FIRST
    // already known and the empty text would seem to keep it.
    CMessageHandler::DestroyInstance();
  }
}

TEST_F(MessageHandlerTest, AnUnknownNameIsLoggedEachTimeAndGivesTheNullType)
{
  RecordingLog log({LOG_ERROR});
  CMessageHandler& handler = CMessageHandler::Get();
  CMessageType& known = handler.AddMessageType("TRIGMOD");

  EXPECT_EQ(handler.FindMessageType("TRIGMOD"), &known);
  // Differs from the known name by case alone, which is enough to miss it. The lookup is repeated
  // because every miss must log its own line, two in all.
  EXPECT_EQ(handler.FindMessageType("trigmod"), &CMessageHandler::GetNullMessageType());
  EXPECT_EQ(handler.FindMessageType("trigmod"), &CMessageHandler::GetNullMessageType());
  EXPECT_EQ(CMessageHandler::GetNullMessageType().GetName(), CString("NULL_MESSAGE"));
  // The null type has a class of its own, so code that holds a plain CMessageType pointer can
  // still tell it apart.
  EXPECT_NE(dynamic_cast<CNullMessageType*>(&CMessageHandler::GetNullMessageType()), nullptr);
  EXPECT_TRUE(handler.GetMessageTypes() == std::vector<CMessageType*>{&known}) << "the null type is never listed";
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"Failed to find message type: trigmod",
                                                            "Failed to find message type: trigmod"}));
  // Adding a known name again keeps the type the raisers already hold.
  EXPECT_EQ(&handler.AddMessageType("TRIGMOD"), &known);
}

TEST_F(MessageHandlerTest, MessagesAreKeptInOrderOnlyWhileTheHandlerIsOn)
{
  CMessageHandler& handler = CMessageHandler::Get();
  const CMessageType* type = &handler.AddMessageType("TRIGMOD");
  // The index 3 is what the queued message is checked for below; a default-made tag is the null
  // country.
  const CCountryTag first("GER", 3);

  handler.HandleMessage(CMessage(type, {{"NAME", "one"}}, first, nullptr, CCountryTag()));
  handler.Disable();
  handler.HandleMessage(CMessage(type, {{"NAME", "dropped"}}, first, nullptr, CCountryTag()));
  handler.Enable();
  // With the same variable name given twice the first one is found: NAME gives "two", not
  // "shadowed". The country goes in as the second one here, so the first must read as null.
  handler.HandleMessage(CMessage(type, {{"NAME", "two"}, {"NAME", "shadowed"}}, CCountryTag(), nullptr, first));

  const CMessageHandler::MessageQueue& handled = handler.GetHandledMessages();
  ASSERT_EQ(handled.size(), 2u);
  EXPECT_EQ(*handled[0].FindTextVariable("NAME"), CString("one"));
  EXPECT_EQ(handled[0].GetFirstCountry().GetIndex(), 3);
  EXPECT_EQ(*handled[1].FindTextVariable("NAME"), CString("two"));
  // A variable the message does not carry gives a null pointer, so callers must check before they
  // dereference.
  EXPECT_EQ(handled[1].FindTextVariable("OTHER"), nullptr);
  EXPECT_TRUE(handled[1].GetFirstCountry().IsNull());
  EXPECT_EQ(handled[1].GetType(), type);
}

TEST_F(MessageHandlerTest, AFullQueueDropsItsOldestMessage)
{
  CMessageHandler& handler = CMessageHandler::Get();
  const CMessageType* type = &handler.AddMessageType("TRIGMOD");
  const int32_t extra = 3;
  // The loop number goes into both the text and the id, so each message can be recognised. It runs
  // from 0 to MAX_HANDLED_MESSAGES + 2; with 0, 1 and 2 pushed out, the front is 3 and the back
  // MAX_HANDLED_MESSAGES + 2.
  for (int32_t i = 0; i < static_cast<int32_t>(CMessageHandler::MAX_HANDLED_MESSAGES) + extra; ++i)
    handler.HandleMessage(CMessage(type, {{"NAME", CString(i)}}, CCountryTag(), nullptr, CCountryTag(), CString(),
                                   CID(1, static_cast<uint32_t>(i))));

  const CMessageHandler::MessageQueue& handled = handler.GetHandledMessages();
  // Asserted, not expected: front and back below would be invalid on an empty queue.
  ASSERT_EQ(handled.size(), CMessageHandler::MAX_HANDLED_MESSAGES);
  EXPECT_EQ(*handled.front().FindTextVariable("NAME"), CString(extra)) << "the three oldest went";
  EXPECT_EQ(handled.front().GetId(), CID(1, extra));
  EXPECT_EQ(handled.back().GetId().GetNumber(), CMessageHandler::MAX_HANDLED_MESSAGES + extra - 1);
}

// Provides a small world for messages that look up countries and provinces: three countries and
// provinces 0 to 3. Countries 1 and 2 have the province of their own number as acting capital,
// country 3 has none, and the expected values in the tests rest on that.
class MessageValueTest : public testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    MakeCountryTable({"AAA", "BBB", "CCC"});
    // Each id equals its position in the vector, which lets Province index it directly.
    for (int32_t id = 0; id < 4; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id));
    HandProvincesToGameState(m_Provinces);
    // Must follow the country table, which Tag reads, and the handing over of the provinces the
    // capitals refer to.
    Tag(1).GetCountry()->SetActingCapitalId(1);
    Tag(2).GetCountry()->SetActingCapitalId(2);
    m_Type = &CMessageHandler::Get().AddMessageType("ELECTIONRESULTS");
  }
  void TearDown() override
  {
    // The provinces are owned by this fixture but were handed to the game state, so the game state
    // is destroyed before they are freed.
    CMessageHandler::DestroyInstance();
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    VirtualFileSystem::Shutdown();
  }
  // Index 0 or an unknown index gives the null tag, so a table of cases can write 0 for "no
  // country". Works only between the making of the country table and its teardown.
  static CCountryTag Tag(int32_t index)
  {
    const CCountry* country = CCountryDataBase::GetInstance()->GetCountry(index);
    return index != 0 && country != nullptr ? country->GetCountryTag() : CCountryTag();
  }
  // No range check: the id must be 0 to 3.
  CProvince* Province(int32_t id) const { return m_Provinces[static_cast<size_t>(id)].get(); }

  std::vector<std::unique_ptr<CProvince>> m_Provinces;
  const CMessageType* m_Type = nullptr;
};

TEST_F(MessageValueTest, AMessageWithoutAProvinceTakesTheActingCapitalOfTheCountryItNamesFirst)
{
  // A 0 means none in every column. {0, 1, 2, 1} takes the capital of country 1, {0, 0, 2, 2}
  // falls through to the second country, and {0, 0, 0, 0} leaves the message without a province.
  const struct
  {
    int32_t province;
    int32_t first;
    int32_t second;
    int32_t expected;
  } cases[] = {
      {3, 1, 2, 3}, // a province given stays, whatever the countries
      {0, 1, 2, 1}, {0, 0, 2, 2}, {0, 0, 0, 0},
      // The first country decides when it is set, even without a capital.
      {0, 3, 2, 0},
  };
  for (const auto& c : cases)
  {
    // Province(0) is a real object, so a 0 from the table has to be turned into a null pointer
    // here.
    const CMessage message(m_Type, {}, Tag(c.first), c.province != 0 ? Province(c.province) : nullptr,
                           Tag(c.second));
    EXPECT_EQ(message.GetProvince(), c.expected != 0 ? Province(c.expected) : nullptr)
        << c.province << " " << c.first << " " << c.second;
  }
}

TEST_F(MessageValueTest, ACopyStartsUnansweredAndSharesTheResultWithItsOriginal)
{
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::Epoch());
  // Made with new because the message takes it over; it is not deleted here. The raw pointer is
  // kept to compare identities later.
  auto* result = new CIdeologyData;
  result->SetValue(0, CFixedPoint(7));
  auto original = std::make_unique<CMessage>(m_Type, TextVariableList{{"A", "b"}}, Tag(1), nullptr, Tag(2),
                                             CString("open_diplomacy"), CID(4, 5), result);
  const CString date = original->GetDateText();
  EXPECT_EQ(date, CTorDate::Epoch().ToLongText());
  original->SetAnswer(1);
  // Thirty hours is more than a day, so a copy that took the current date again would show another
  // date text than the original.
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromHours(CTorDate::EPOCH_HOURS + 30));

  // Both ways of copying are checked against the same rules, as Clone goes through a virtual call
  // and the constructor does not.
  const CMessage copy(*original);
  std::unique_ptr<CMessage> clone(original->Clone());
  EXPECT_EQ(original->GetAnswer(), 1);
  for (const CMessage* made : std::vector<const CMessage*>{&copy, clone.get()})
  {
    // The original was answered with 1 above, so a 0 shows that the answer is left out of the copy
    // on purpose and is not just unset.
    EXPECT_EQ(made->GetAnswer(), 0);
    EXPECT_EQ(made->GetDateText(), date) << "the date is not taken again";
    // No province was given, so this is the acting capital of country 1.
    EXPECT_EQ(made->GetProvince(), Province(1));
    EXPECT_EQ(made->GetText(), CString("open_diplomacy"));
    EXPECT_EQ(made->GetId(), CID(4, 5));
    EXPECT_EQ(made->GetResult().get(), result);
    EXPECT_EQ(made->GetTextVariables().size(), 1u);
  }
  // The result lives while any holder does; the sanitizers watch its end.
  original.reset();
  clone.reset();
  EXPECT_EQ(copy.GetResult()->GetValue(0), CFixedPoint(7));
  // Three messages shared the result and two are gone. The count of 1 also means that nothing else
  // kept a share.
  EXPECT_EQ(copy.GetResult().use_count(), 1);
}
} // namespace

namespace
{
// Receives callbacks and notes which message object each was called with, in order of the calls.
class CAnswerer
{
public:
  bool OnAnswer(CMessage* message)
  {
    answered.push_back(message);
    return true;
  }
  // Not owned, and possibly outlived by this list; the tests compare the addresses while the
  // messages still exist.
  std::vector<CMessage*> answered;
};

// The map texts the handler asked the map for, by province id.
struct SShownMapText
{
  int32_t province;
  std::string text;
};
// Lives outside the fixture because the free function below has no fixture to write to. It
// outlasts a test, so SetUp has to clear it.
std::vector<SShownMapText> s_MapTexts;
CMessageHandler::EMapTextResult RecordMapText(int32_t provinceId, const CString& text)
{
  s_MapTexts.push_back({provinceId, text.GetString()});
  // Reports success, so the handler has no missing text type to log.
  return CMessageHandler::MAP_TEXT_SHOWN;
}

// Adds what HandleMessage needs to show effects: an in-game controller, and a map text maker that
// records in place of a map.
class HandleMessageTest : public MessageValueTest
{
protected:
  void SetUp() override
  {
    // First, because the game state must exist before the controller can be set in it.
    MessageValueTest::SetUp();
    CCurrentGameState::GetInstance()->SetInGameIdler(&m_Idler);
    s_MapTexts.clear();
    CMessageHandler::SetMapTextMaker(RecordMapText);
  }
  void TearDown() override
  {
    // Both hooks are taken out before the base class destroys the game state, and before m_Idler
    // ends with the fixture.
    CMessageHandler::SetMapTextMaker(nullptr);
    CCurrentGameState::GetInstance()->SetInGameIdler(nullptr);
    MessageValueTest::TearDown();
  }
  // Makes a type from a settings text, as a file would: the first call with "log = yes" reads "T1
  // = { log = yes }". The name is new each time, so the type is appended and back() is the one
  // just read; a repeated name would keep its old place.
  CMessageType* Type(const std::string& settings)
  {
    CMessageHandler& handler = CMessageHandler::Get();
    handler.ReadMessageTypes(MakeReader("T" + std::to_string(++m_Types) + " = { " + settings + " }"));
    return handler.GetMessageTypes().back();
  }

  CInGameIdler m_Idler;
  CAnswerer m_Answerer;
  // Starts at 0 for every test, so the first type of a test is T1. The map text test relies on
  // that name.
  int32_t m_Types = 0;
};
} // namespace

TEST_F(HandleMessageTest, EachSettingDecidesItsOwnOutcome)
{
  // The columns are the settings, whether the game is paused beforehand, whether a callback is
  // handed in, and then the expected outcomes. The last row does not mention log, yet expects an
  // entry, since log is on by default. A popup alone leaves none of the effects checked here.
  const struct
  {
    const char* settings;
    bool paused;
    bool callback;
    bool paused_after;
    size_t mapTexts;
    const char* logged;
  } cases[] = {
      {"log = yes", false, false, false, 0, "copy"},
      {"log = yes", false, true, false, 0, "function"},
      {"log = no onmap = yes", false, false, false, 1, "none"},
      {"log = no popup = yes", false, false, false, 0, "none"},
      {"log = no pausepopup = yes", false, false, true, 0, "none"},
      // An already paused game stays paused and is not toggled back.
      {"log = no pausepopup = yes", true, false, true, 0, "none"},
      {"popup = yes pausepopup = yes onmap = yes", false, true, true, 1, "function"},
  };
  for (const auto& c : cases)
  {
    // A controller of its own for each case, so a pause or log entry from the row before cannot
    // show up in the next.
    CInGameIdler idler;
    CCurrentGameState::GetInstance()->SetInGameIdler(&idler);
    if (c.paused)
      idler.TogglePause(false, "Ann");
    CMessageHandler& handler = CMessageHandler::Get();
    handler.ClearHandledMessages();
    s_MapTexts.clear();
    const CMessage message(Type(c.settings), {{"A", "b"}}, Tag(1), nullptr, Tag(2), CString("open_diplomacy"),
                           CID(3, 4));
    // The callback decides the kind of the log entry: with a null one the log gets a plain copy,
    // otherwise a CFunctionMessage bound to m_Answerer.
    handler.HandleMessage(message, &m_Answerer, c.callback ? &CAnswerer::OnAnswer : nullptr);

    EXPECT_EQ(idler.IsPaused(), c.paused_after) << c.settings;
    // Asserted because the province of the first entry is read next.
    ASSERT_EQ(s_MapTexts.size(), c.mapTexts) << c.settings;
    if (c.mapTexts != 0)
      EXPECT_EQ(s_MapTexts[0].province, 1) << "the first country's acting capital";
    const char* logged = "none";
    if (!idler.GetMessageLog().empty())
    {
      const CMessage* entry = idler.GetMessageLog().back().get();
      // The cast gives null for a plain copy, which is how the two kinds of entry are told apart.
      const auto* function = dynamic_cast<const CFunctionMessage<CAnswerer>*>(entry);
      logged = function != nullptr ? "function" : "copy";
      EXPECT_EQ(entry->GetId(), CID(3, 4)) << c.settings;
      // The callback's message carries neither the free text nor the result.
      EXPECT_EQ(entry->GetText().IsEmpty(), function != nullptr) << c.settings;
    }
    EXPECT_STREQ(logged, c.logged) << c.settings;
  }
  // The last case's controller has ended with the loop, so the game state is pointed at the
  // fixture's again.
  CCurrentGameState::GetInstance()->SetInGameIdler(&m_Idler);
}

TEST_F(HandleMessageTest, NothingHappensWhileTheHandlerIsOffOrNoGameRuns)
{
  CMessageHandler& handler = CMessageHandler::Get();
  // Log, map text and pause are all switched on, so each effect that is missing below is due to
  // the handler or the controller and not to the type.
  CMessageType* type = Type("log = yes onmap = yes pausepopup = yes");
  const CMessage message(type, {}, Tag(1), nullptr, Tag(2));
  handler.Disable();
  // Dropped entirely: together with the next call this must leave one queued message, not two.
  handler.HandleMessage(message);
  handler.Enable();
  CCurrentGameState::GetInstance()->SetInGameIdler(nullptr);
  handler.HandleMessage(message);
  CCurrentGameState::GetInstance()->SetInGameIdler(&m_Idler);
  EXPECT_TRUE(m_Idler.GetMessageLog().empty());
  EXPECT_TRUE(s_MapTexts.empty());
  EXPECT_FALSE(m_Idler.IsPaused());
  EXPECT_EQ(handler.GetHandledMessages().size(), 1u) << "kept for the tests without a controller";

  // A multiplayer game is never paused by a message.
  CSession session("ClientSession", "NoAdress", SESSION_KIND_CLIENT, 666, 32, 0, 0, CVersion());
  // Given a session, unlike the fixture's controller. The same message still reaches its log; the
  // pause alone is held back.
  CInGameIdler multiplayer(&session);
  CCurrentGameState::GetInstance()->SetInGameIdler(&multiplayer);
  handler.HandleMessage(message);
  EXPECT_FALSE(multiplayer.IsPaused());
  EXPECT_EQ(multiplayer.GetMessageLog().size(), 1u);
  // Has to come before the local controller and its session go out of scope.
  CCurrentGameState::GetInstance()->SetInGameIdler(&m_Idler);
}

TEST_F(HandleMessageTest, TheLogKeepsItsLatestEntriesAndAFunctionMessagesCopyCallsTheSameCallback)
{
  // Set before the messages are made, because a message takes its date text when it is
  // constructed.
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::Epoch());
  CMessageType* type = Type("log = yes");
  // The ids run from 0 to MAX_MESSAGE_LOG_ENTRIES + 1, two more than fit. Ids 0 and 1 are pushed
  // out, which leaves id 2 at the front.
  for (size_t i = 0; i < CInGameIdler::MAX_MESSAGE_LOG_ENTRIES + 2; ++i)
    CMessageHandler::Get().HandleMessage(CMessage(type, {}, Tag(0), nullptr, Tag(0), CString(),
                                                  CID(1, static_cast<uint32_t>(i))),
                                         &m_Answerer, &CAnswerer::OnAnswer);
  ASSERT_EQ(m_Idler.GetMessageLog().size(), CInGameIdler::MAX_MESSAGE_LOG_ENTRIES);
  EXPECT_EQ(m_Idler.GetMessageLog().front()->GetId(), CID(1, 2));

  CMessage* entry = m_Idler.GetMessageLog().back().get();
  // Gives the entry an answer that its copy must not take over.
  entry->SetAnswer(1);
  // The log copies its entries when it rebuilds its lines: a copy made later keeps the entry's date.
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromHours(CTorDate::EPOCH_HOURS + 30));
  std::unique_ptr<CMessage> copy(entry->Clone());
  EXPECT_EQ(copy->GetDateText(), CTorDate::Epoch().ToLongText());
  EXPECT_EQ(copy->GetAnswer(), 0);
  EXPECT_EQ(copy->GetId(), entry->GetId());
  EXPECT_EQ(copy->GetResult(), nullptr);
  // The copy is called first, and the recorded order shows that each callback receives the very
  // message it was called on, not the entry the copy came from.
  copy->CallCallback();
  entry->CallCallback();
  EXPECT_EQ(m_Answerer.answered, (std::vector<CMessage*>{copy.get(), entry}));
}

TEST_F(HandleMessageTest, TheProvinceCallbacksCentreOnTheMessagesProvinceAndSelectItAlone)
{
  // Copies the selection's own list type into a vector so that content and order can be compared
  // in one expectation.
  const auto selected = [this]
  {
    std::vector<CSelectable*> objects;
    for (CSelectable* object : m_Idler.GetSelection().GetList())
      objects.push_back(object);
    return objects;
  };
  CMessageHandler& handler = CMessageHandler::Get();
  CMessageType* type = Type("log = yes");
  // Countries 1 and 2 have their capitals in 1 and 2, country 3 none.
  const struct
  {
    // As before, 0 means none. {0, 3, 2, 0} shows that a first country without a capital is not
    // passed over for the second.
    int32_t province;
    int32_t first;
    int32_t second;
    int32_t expected;
  } cases[] = {{3, 1, 2, 3}, {0, 1, 0, 1}, {0, 0, 2, 2}, {0, 0, 0, 0}, {0, 3, 2, 0}};
  for (const auto& c : cases)
  {
    CMessage message(type, {}, Tag(c.first), c.province != 0 ? Province(c.province) : nullptr, Tag(c.second));
    CProvince* expected = c.expected != 0 ? Province(c.expected) : nullptr;
    // Cleared before each callback; otherwise a province left from the call before could pass for
    // the result.
    m_Idler.CenterOnProvince(nullptr);
    EXPECT_TRUE(handler.GotoProvince(&message));
    EXPECT_EQ(m_Idler.GetCenteredProvince(), expected) << c.province << " " << c.first << " " << c.second;

    m_Idler.CenterOnProvince(nullptr);
    // Selected beforehand so that both outcomes show: replaced by the message's province, or left
    // as it was when there is none.
    m_Idler.GetSelection().Add(*Province(0));
    EXPECT_TRUE(handler.SelectProvince(&message));
    EXPECT_EQ(m_Idler.GetCenteredProvince(), expected);
    // Holds a null pointer when no province is expected, but is not used then.
    const std::vector<CSelectable*> alone{expected};
    EXPECT_EQ(selected(), expected != nullptr ? alone : std::vector<CSelectable*>{Province(0)})
        << "without a province nothing changes";
    m_Idler.ClearSelection();
  }

  // A selected province is only centred on: the rest of the selection stays.
  m_Idler.GetSelection().Add(*Province(1));
  m_Idler.GetSelection().Add(*Province(2));
  // Names a province and no country. It is used again below, both without a controller and as the
  // logged message.
  CMessage second(type, {}, Tag(0), Province(2), Tag(0));
  EXPECT_TRUE(handler.SelectProvince(&second));
  EXPECT_EQ(selected(), (std::vector<CSelectable*>{Province(1), Province(2)}));
  EXPECT_EQ(m_Idler.GetCenteredProvince(), Province(2));
  m_Idler.ClearSelection();

  // The capital is looked for when the callback runs: one given since the message was made counts.
  CMessage late(type, {}, Tag(3), nullptr, Tag(0));
  // Shows that nothing was stored at construction, so the province found afterwards must come from
  // a new lookup.
  ASSERT_EQ(late.GetProvince(), nullptr);
  Tag(3).GetCountry()->SetActingCapitalId(3);
  EXPECT_TRUE(handler.GotoProvince(&late));
  EXPECT_EQ(m_Idler.GetCenteredProvince(), Province(3));

  // Without an in-game controller neither does anything.
  m_Idler.CenterOnProvince(nullptr);
  CCurrentGameState::GetInstance()->SetInGameIdler(nullptr);
  // Both still return true: the return value does not tell whether anything was centred or
  // selected.
  EXPECT_TRUE(handler.GotoProvince(&second));
  EXPECT_TRUE(handler.SelectProvince(&second));
  CCurrentGameState::GetInstance()->SetInGameIdler(&m_Idler);
  EXPECT_EQ(m_Idler.GetCenteredProvince(), nullptr);
  EXPECT_TRUE(selected().empty());

  // Handed in with the handler as callback object: a click on the log's entry selects and centres.
  handler.HandleMessage(second, &handler, &CMessageHandler::SelectProvince);
  ASSERT_FALSE(m_Idler.GetMessageLog().empty());
  // Selection and centre were both empty just before, so what is checked next comes from this
  // call.
  m_Idler.GetMessageLog().back()->CallCallback();
  EXPECT_EQ(selected(), std::vector<CSelectable*>{Province(2)});
  EXPECT_EQ(m_Idler.GetCenteredProvince(), Province(2));
}

// The text is the type's "_MAP" text with the message's variables; the map decides the rest, and a map without
// the text type is reported once.
TEST_F(HandleMessageTest, AnOnMapMessageShowsItsMapTextAtItsProvince)
{
  // Each line is a key and its text. The variables' values are keys as well: A holds "X", which is
  // looked up and gives "Lyon", and B holds "Y", which gives "the bridge", so the map shows "Lyon
  // took the bridge".
  const ScopedTexts texts("T1_MAP;$A$ took $B$;\nX;Lyon;\nY;the bridge;\n");
  CMessageHandler& handler = CMessageHandler::Get();
  CMessageType* type = Type("log = no onmap = yes");
  // The text's key is built from the type's name, so under another name T1_MAP would not be found.
  ASSERT_EQ(type->GetName(), "T1");
  handler.HandleMessage(CMessage(type, {{"A", "X"}, {"B", "Y"}}, Tag(1), Province(3), Tag(2)));
  handler.HandleMessage(CMessage(type, {{"A", "X"}, {"B", "Y"}}, Tag(2), nullptr, Tag(0)));
  ASSERT_EQ(s_MapTexts.size(), 2u);
  EXPECT_EQ(s_MapTexts[0].province, 3);
  EXPECT_EQ(s_MapTexts[0].text, "Lyon took the bridge");
  EXPECT_EQ(s_MapTexts[1].province, 2) << "the first country's acting capital";

  // Province 0 asks the map nothing.
  s_MapTexts.clear();
  // Covers province 0 and a null province; neither may reach the recorder.
  handler.ShowMapText(Province(0), "x");
  handler.ShowMapText(nullptr, "x");
  EXPECT_TRUE(s_MapTexts.empty());

  RecordingLog log({LOG_ERROR});
  CMessageHandler::SetMapTextMaker(
      [](int32_t, const CString&) { return CMessageHandler::MAP_TEXT_NO_MAP_OBJECT; });
  handler.ShowMapText(Province(1), "x");
  EXPECT_TRUE(log.Lines().empty()) << "a province without a map object is no fault";
  // Two calls with this answer must give one line. The recorder has logged nothing up to here, so
  // the final list holds that line alone.
  CMessageHandler::SetMapTextMaker([](int32_t, const CString&) { return CMessageHandler::MAP_TEXT_NO_TEXT_TYPE; });
  handler.ShowMapText(Province(1), "x");
  handler.ShowMapText(Province(2), "x");
  // With no maker set, the call below must neither fail nor add to the log.
  CMessageHandler::SetMapTextMaker(nullptr);
  handler.ShowMapText(Province(2), "x");
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"Messages: no graphics object type \"MessageMapText\"; no "
                                                            "message is shown on the map."}));
}

// Only a live unit is selected; whatever else an id names, or nothing, leaves the selection and the map alone.
TEST_F(HandleMessageTest, SelectUnitSelectsTheLiveUnitTheIdNamesAloneAndAlwaysClosesThePopup)
{
  IdRegistry::SetIdBase(0, 1);
  CMessageHandler& handler = CMessageHandler::Get();
  CMessageType* type = Type("log = yes");
  CUnit unit(CUnit::KIND_ARMY, Tag(1));
  // The messages below name province 3, so centring on 2 shows that the unit's own place is used
  // and not the message's province.
  unit.MoveTo(Province(2));
  unit.RegisterId(CID(41, 7));
  // A live object with a registered id that is no unit: finding something under the id is not
  // enough.
  CLeader leader;
  leader.RegisterId(CID(42, 7));
  {
    // Ends with this block, so its id was registered once but names nothing by the time it is
    // looked up.
    CUnit gone(CUnit::KIND_ARMY, Tag(1));
    gone.RegisterId(CID(41, 8));
  }
  const auto message = [&](const CID& id) { return CMessage(type, {}, Tag(1), Province(3), Tag(0), CString(), id); };
  // In order: an empty id, the type reserved for "no unit", the leader, and the unit that is gone.
  for (const CID& id : {CID(), CID(CMessageHandler::NO_UNIT_ID_TYPE, 7), CID(42, 7), CID(41, 8)})
  {
    m_Idler.GetSelection().Add(*Province(0));
    m_Idler.CenterOnProvince(nullptr);
    CMessage named = message(id);
    // SelectUnit returns false whether or not it finds a unit, unlike the two province callbacks,
    // which return true.
    EXPECT_FALSE(handler.SelectUnit(&named)) << id.GetType() << " " << id.GetNumber();
    // Asserted so that the head is read from a list known to hold one entry.
    ASSERT_EQ(m_Idler.GetSelection().GetList().GetSize(), 1);
    EXPECT_EQ(m_Idler.GetSelection().GetList().GetHeadData(), Province(0));
    EXPECT_EQ(m_Idler.GetCenteredProvince(), nullptr);
    m_Idler.ClearSelection();
  }

  m_Idler.GetSelection().Add(*Province(0));
  CMessage named = message(CID(41, 7));
  EXPECT_FALSE(handler.SelectUnit(&named));
  ASSERT_EQ(m_Idler.GetSelection().GetList().GetSize(), 1);
  EXPECT_EQ(m_Idler.GetSelection().GetList().GetHeadData(), &unit);
  EXPECT_TRUE(unit.IsSelected());
  // Replacing the selection must also clear the mark on the object that was selected before.
  EXPECT_FALSE(Province(0)->IsSelected());
  EXPECT_EQ(m_Idler.GetCenteredProvince(), Province(2));
  // The unit is local while m_Idler belongs to the fixture and outlives it, so the selection must
  // not keep it. It also starts the next check with the unit unselected.
  m_Idler.ClearSelection();

  // Without an in-game controller nothing happens.
  CCurrentGameState::GetInstance()->SetInGameIdler(nullptr);
  EXPECT_FALSE(handler.SelectUnit(&named));
  CCurrentGameState::GetInstance()->SetInGameIdler(&m_Idler);
  EXPECT_FALSE(unit.IsSelected());
}

// Needs no fixture: ChooseWindowTemplate is static and each type is built on the spot, so the
// shared handler is not touched.
TEST(MessageWindowTest, SpecialNamesWinOverTheLayout)
{
  // LANDBATTLEOVER keeps its window even with layout 3, as the name comes first. ELECTIONRESULTS
  // is no such name: it gets its window with layout 3 and the default one with 0. OTHER gets an
  // empty name for layouts 1 and 2. Names heed case, so "landbattleover" is treated as an ordinary
  // one.
  const struct
  {
    const char* name;
    int32_t layout;
    const char* window;
  } cases[] = {
      {"ATTACKUS", 2, "CombatStartPopup"},       {"NAVALATTACKTHEM", 0, "CombatStartPopup"},
      {"LANDBATTLEOVER", 3, "DefaultPopup_big"}, {"NUCLEARIMPACTUS", 0, "NuclearImpact_big"},
      {"NAVALBATTLEOVER", 2, "NavalCombatEndPopup"}, {"ELECTIONRESULTS", 3, "ElectionResultPopup"},
      {"ELECTIONRESULTS", 0, "DefaultPopup"},    {"OTHER", 2, ""},
      {"OTHER", 1, ""},                          {"landbattleover", 0, "DefaultPopup"},
  };
  for (const auto& c : cases)
  {
    CMessageType type(c.name);
    type.SetLayout(c.layout);
    EXPECT_EQ(CMessageHandler::ChooseWindowTemplate(type), CString(c.window)) << c.name << " " << c.layout;
  }
}

namespace
{
// Read in SetUp and again in the round trip; both must start from the same text, or the comparison
// of the two states means nothing.
const char* const DATA_TYPES = "ATTACKTHEM = { log = no popup = yes categories = \"cat_combat\" }\n"
                               "DECLWAR = { onmap = yes idle = yes pausepopup = yes categories = \"cat_diplomacy\" }\n"
                               "BUILDING_DONE = { option = yes categories = \"cat_province\" }\n";

// Each type's name and settings, in order.
std::vector<std::string> Describe(const CMessageHandler& handler)
{
  std::vector<std::string> lines;
  for (const CMessageType* type : handler.GetMessageTypes())
    lines.push_back(type->GetName().GetString() + " " + Settings(*type));
  return lines;
}

class MessageTypesWritingTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    // A failed mount stops SetUp here, and the test body is then not run.
    ASSERT_NO_FATAL_FAILURE(MountDataAndWrite("messagetypes_writing"));
    CMessageHandler& handler = CMessageHandler::Get();
    // The data types come first, so the custom file overrides known names in place and appends its
    // own behind them.
    handler.ReadMessageTypes(MakeReader(DATA_TYPES));
    handler.ReadMessageTypes(MakeReader(Fixture("messagetypes_custom.txt")));
    // A layout other than the standard one, so the round trip can show that it is lost in the
    // file.
    handler.FindMessageType("DECLWAR")->SetLayout(CMessageType::LAYOUT_ELECTION_RESULT);
  }
  void TearDown() override
  {
    CMessageHandler::DestroyInstance();
    Unmount();
  }
};
} // namespace

TEST_F(MessageTypesWritingTest, TheWrittenFileReadAfterTheDataFileGivesBackEveryTypeInItsPlace)
{
  const std::vector<std::string> before = Describe(CMessageHandler::Get());
  CMessageHandler::Get().WriteCustomTypes();
  const std::string written = Written(CMessageHandler::CUSTOM_TYPES_FILE);
  // The round trip alone would accept any text the reader understands; the golden file holds the
  // exact form.
  ExpectGolden("messages/messagetypes_written.txt", written);
  EXPECT_EQ(written.find("NULL_MESSAGE"), std::string::npos);

  // The fresh handler knows nothing but the two texts read next, so whatever matches must have
  // come through the file.
  CMessageHandler::DestroyInstance();
  CMessageHandler& fresh = CMessageHandler::Get();
  fresh.ReadMessageTypes(MakeReader(DATA_TYPES));
  fresh.ReadMessageTypes(MakeReader(written));
  EXPECT_EQ(Describe(fresh), before) << "the type only the custom file named comes back after the others";
  EXPECT_EQ(fresh.FindMessageType("DECLWAR")->GetLayout(), CMessageType::LAYOUT_STANDARD) << "never written";
}

TEST_F(MessageTypesWritingTest, AFolderThatRefusesTheFileGivesOneLineAndKeepsTheSettings)
{
  // A folder in the file's place: the file cannot be opened for writing.
  std::filesystem::create_directories(m_Root / "write" / CMessageHandler::CUSTOM_TYPES_FILE / "kept");
  const std::vector<std::string> before = Describe(CMessageHandler::Get());
  RecordingLog log({LOG_ERROR});
  // The failure has to end in the log: neither an exception nor a changed setting may reach the
  // caller.
  EXPECT_NO_THROW(CMessageHandler::Get().WriteCustomTypes());
  const std::vector<std::string> lines = log.TrimmedTexts(LOG_ERROR);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Could not write the message settings to messagetypes_custom.txt: Could not open file"),
            std::string::npos)
      << lines[0];
  EXPECT_EQ(Describe(CMessageHandler::Get()), before);
  EXPECT_TRUE(std::filesystem::is_directory(m_Root / "write" / CMessageHandler::CUSTOM_TYPES_FILE / "kept"));
}

TEST_F(MessageTypesWritingTest, APlayersFileOverTheSampleWorldsTypesChangesOneAndAddsItsOwnLast)
{
  // Drops the types SetUp has read, so the count below is that of the sample world's file alone.
  CMessageHandler::DestroyInstance();
  CMessageHandler& handler = CMessageHandler::Get();
  handler.ReadMessageTypes(MakeReader(ReadWholeFile(std::filesystem::path(KESTREL_DATA_DIR) / CMessageHandler::TYPES_FILE)));
  const std::vector<std::string> sample = Describe(handler);
  // Tied to the sample data: adding or removing a type there changes this number and the 184
  // below.
  ASSERT_EQ(sample.size(), 183u);
  handler.ReadMessageTypes(MakeReader(Fixture("sample_custom.txt")));
  const std::vector<std::string> both = Describe(handler);
  ASSERT_EQ(both.size(), 184u);
  EXPECT_EQ(both.back(), "MY_OWN_REMINDER 110000 cat_events");
  // Index i names the same type in both lists, because an override keeps its place and the new
  // type goes last. The search at position 0 is a starts-with test, and the space after TRIGMOD
  // keeps longer names with the same beginning from matching.
  for (size_t i = 0; i < sample.size(); ++i)
    if (sample[i].rfind("TRIGMOD ", 0) == 0)
      EXPECT_EQ(both[i], "TRIGMOD 001000 cat_other");
    else
      EXPECT_EQ(both[i], sample[i]);
}
