/*
 * Checks the table that maps script keywords to token ids and back: fixed keywords at set ids, and
 * names registered at run time that take the ids after them. The table is shared by the whole
 * process and is built on demand under a named lock from the system object. Registering a dynamic
 * token builds it, but FindKeyword on a released table just answers -1, so tests that search for
 * keywords build or register first. Ids therefore depend on the order of calls, and the fixture
 * releases the table around each test to start the numbering afresh.
 */
#include "script/keywords.h"

#include "core/criticalsection.h"
#include "core/log.h"
#include "support/recordinglog.h"
#include "system/systeminterface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Every test starts from a table that no test has added dynamic tokens to.
class KeywordTable : public ::testing::Test
{
protected:
  // Releases the table without building it again, so a test begins with nothing to search and the
  // next free id at TOKEN_FIRST_DYNAMIC.
  void SetUp() override { ReleaseKeywordTable(); }
  void TearDown() override { ReleaseKeywordTable(); }

  // The table's own lines (the lock under the null system may log a warning of its own).
  std::vector<SLoggedLine> TableLines() const
  {
    std::vector<SLoggedLine> lines;
    for (const SLoggedLine& line : m_Log.Lines())
      if (line.file == "lexer")
        lines.push_back(line);
    return lines;
  }

  RecordingLog m_Log;
};

// A system whose named locks are real, counting what the table build asks of it.
class LockingSystem : public CNullSystem
{
public:
  // A real named lock that reports to its owner. The destructor counts as well, so the owner has
  // to outlive each lock it has made.
  class CountingMutex : public ProcessNamedMutex
  {
  public:
    CountingMutex(LockingSystem* owner, const std::string& name) : ProcessNamedMutex(name), m_Owner(owner) {}
    ~CountingMutex() override { ++m_Owner->destroyed; }
    void Lock() override
    {
      ++m_Owner->locks;
      ProcessNamedMutex::Lock();
    }
    void Unlock() override
    {
      ++m_Owner->unlocks;
      ProcessNamedMutex::Unlock();
    }

  private:
    LockingSystem* m_Owner;
  };

  // The counters are atomic but names is a plain vector, so one thread at a time may create locks
  // through this system.
  std::atomic<int> created{0}, locks{0}, unlocks{0}, destroyed{0};
  std::vector<std::string> names;

  // The caller owns the returned lock and has to delete it; the destroyed counter shows whether it
  // did.
  NamedMutex* CreateNamedMutex(const CString& name) override
  {
    ++created;
    names.push_back(name.GetString());
    return new CountingMutex(this, name.GetString());
  }
};
} // namespace

TEST_F(KeywordTable, HoldsEveryStaticKeywordAtItsId)
{
  // Position 0 holds id 11 and position i from 1 on holds id 20 + i, so the last position, 2144,
  // has id 2164. A keyword put in the middle would shift the id of each one after it.
  ASSERT_EQ(GetKeywordTokenCount(), 2145);
  EXPECT_EQ(GetKeywordToken(0)->GetType(), 11);
  EXPECT_STREQ(GetKeywordToken(0)->GetText(), "id");
  for (int i = 1; i < GetKeywordTokenCount(); ++i)
    ASSERT_EQ(GetKeywordToken(i)->GetType(), 20 + i) << "ids 21 to 2164 without gaps";
  EXPECT_STREQ(GetKeywordToken(2088)->GetText(), "args");
  EXPECT_STREQ(GetKeywordToken(2094)->GetText(), "money_balance_window") << "the keys the game adds come last";
  EXPECT_STREQ(GetKeywordToken(2095)->GetText(), "drift_ideology");
  EXPECT_STREQ(GetKeywordToken(2096)->GetText(), "pending_leaders");
  EXPECT_STREQ(GetKeywordToken(2100)->GetText(), "reveal");
  // Positions just outside the table, -1 here and 2145 below, give null instead of a token.
  EXPECT_EQ(GetKeywordToken(-1), nullptr);
  EXPECT_STREQ(GetKeywordToken(2108)->GetText(), "candidate_events");
  EXPECT_STREQ(GetKeywordToken(2112)->GetText(), "available_budget");
  EXPECT_STREQ(GetKeywordToken(2113)->GetText(), "allies_called");
  EXPECT_STREQ(GetKeywordToken(2114)->GetText(), "war_value");
  EXPECT_STREQ(GetKeywordToken(2115)->GetText(), "surrendered");
  EXPECT_STREQ(GetKeywordToken(2116)->GetText(), "pending_event_picks");
  EXPECT_STREQ(GetKeywordToken(2117)->GetText(), "theatres_dirty");
  EXPECT_STREQ(GetKeywordToken(2118)->GetText(), "prepare_war_command");
  EXPECT_STREQ(GetKeywordToken(2119)->GetText(), "cooldowns");
  EXPECT_STREQ(GetKeywordToken(2120)->GetText(), "zone_directions");
  EXPECT_STREQ(GetKeywordToken(2121)->GetText(), "unit_order");
  EXPECT_STREQ(GetKeywordToken(2122)->GetText(), "ai_first_pass");
  EXPECT_STREQ(GetKeywordToken(2123)->GetText(), "ai_setup_pending");
  EXPECT_STREQ(GetKeywordToken(2124)->GetText(), "handover");
  EXPECT_STREQ(GetKeywordToken(2125)->GetText(), "convoyed_in");
  EXPECT_STREQ(GetKeywordToken(2134)->GetText(), "debt_income");
  EXPECT_STREQ(GetKeywordToken(2135)->GetText(), "total_population");
  EXPECT_STREQ(GetKeywordToken(2136)->GetText(), "rating_history");
  EXPECT_STREQ(GetKeywordToken(2138)->GetText(), "major_ranking");
  EXPECT_STREQ(GetKeywordToken(2139)->GetText(), "last_combat");
  EXPECT_STREQ(GetKeywordToken(2141)->GetText(), "support_fit");
  EXPECT_STREQ(GetKeywordToken(2142)->GetText(), "ai_units");
  EXPECT_STREQ(GetKeywordToken(2143)->GetText(), "console_command");
  EXPECT_STREQ(GetKeywordToken(2144)->GetText(), "template_unit");
  EXPECT_EQ(GetKeywordToken(2145), nullptr);
  EXPECT_EQ(TOKEN_FIRST_DYNAMIC, TOKEN_LAST_KEYWORD + 1);

  const struct
  {
    int32_t id;
    const char* text;
  } samples[] = {{21, "idtype"},        {25, "name"},        {206, "3dButtonType"}, {210, "3dposition"},
                 {428, "none"},         {429, "long_float"}, {447, "retreat"},      {448, "store_user_id"},
                 {449, "replace_path"}, {517, "yes"},        {518, "no"},           {2108, "args"}};
  for (const auto& s : samples)
  {
    // Turns an id back into its position: 206 is at 186 and 2108 at 2088, while id 11 is the
    // exception at 0.
    EXPECT_STREQ(GetKeywordToken(s.id == 11 ? 0 : s.id - 20)->GetText(), s.text);
    EXPECT_EQ(GetTokenName(s.id), s.text);
  }
  // The constants that code uses must match the ids the table gives by position: "3dposition" is
  // at 190, and 190 + 20 = 210.
  EXPECT_EQ(KEYWORD_NAME, 25);
  EXPECT_EQ(KEYWORD_3DPOSITION, 210);
  EXPECT_EQ(KEYWORD_STORE_USER_ID, 448);
}

TEST_F(KeywordTable, EveryKeywordIsFoundInAnyCase)
{
  // FindKeyword does not build the table itself; without this call each search below would give
  // -1.
  BuildKeywordTable();
  EXPECT_TRUE(IsKeywordTableBuilt());
  for (int i = 0; i < GetKeywordTokenCount(); ++i)
  {
    const ScriptToken* token = GetKeywordToken(i);
    CString upper = token->GetString();
    upper.ToUpper();
    ASSERT_EQ(FindKeyword(token->GetText()), token->GetType()) << token->GetText();
    ASSERT_EQ(FindKeyword(upper), token->GetType()) << upper;
  }
  for (const char* text : {"NONE", "None", "none"})
    EXPECT_EQ(FindKeyword(text), 428) << text;
  // The beginning of a keyword is not a match: "non" must not find "none".
  EXPECT_EQ(FindKeyword("non"), -1);
  EXPECT_EQ(FindKeyword("nonexistent_word"), -1);
  EXPECT_EQ(FindKeyword(""), -1);
}

TEST_F(KeywordTable, NamesOfTokenIds)
{
  // Ids that stand for a sign or a blank give that character. Gaps between them, a dynamic id not
  // yet handed out, and numbers outside the table such as -1 and 65535 give an empty name, not an
  // error.
  const struct
  {
    int32_t id;
    const char* name;
  } cases[] = {{0, ""},    {1, "="},   {2, "\""}, {3, "{"},   {4, "}"},  {5, "("},
               {6, ")"},   {7, ""},    {8, ","},  {9, "#"},   {10, ""},  {11, "id"},
               {12, ""},   {13, ""},   {14, ""},  {15, ""},   {16, "\n"}, {17, "\t"},
               {18, " "},  {19, ""},   {20, ""},  {-1, ""},   {TOKEN_FIRST_DYNAMIC, ""}, {65535, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(GetTokenName(c.id), c.name) << c.id;
  EXPECT_EQ(GetNextFreeTokenId(), TOKEN_FIRST_DYNAMIC);
}

TEST_F(KeywordTable, DynamicTokensFollowTheStaticOnes)
{
  // The first registration builds the table, so the new names are numbered after the static
  // keywords even though no test code has built it.
  EXPECT_EQ(GetDynamicToken("first_idea", false), TOKEN_FIRST_DYNAMIC);
  EXPECT_EQ(GetDynamicToken("second_idea", false), TOKEN_FIRST_DYNAMIC + 1);
  EXPECT_EQ(GetDynamicToken("third_idea", false), TOKEN_FIRST_DYNAMIC + 2);
  EXPECT_TRUE(TableLines().empty());
  EXPECT_EQ(GetTokenName(TOKEN_FIRST_DYNAMIC + 2), "third_idea");
  EXPECT_EQ(GetTokenName(TOKEN_FIRST_DYNAMIC), "first_idea");
  EXPECT_EQ(GetNextFreeTokenId(), TOKEN_FIRST_DYNAMIC + 3);
  // Dynamic names are found in any case too, but GetTokenName gives them back as they were
  // registered.
  EXPECT_EQ(FindKeyword("FIRST_IDEA"), TOKEN_FIRST_DYNAMIC);
  EXPECT_EQ(GetTokenName(TOKEN_FIRST_DYNAMIC + 3), "");

  // The table of names grows with each registration.
  EXPECT_EQ(GetDynamicToken("fourth_idea", true), TOKEN_FIRST_DYNAMIC + 3);
  EXPECT_EQ(GetTokenName(TOKEN_FIRST_DYNAMIC + 3), "fourth_idea");
  EXPECT_TRUE(TableLines().empty());
}

TEST_F(KeywordTable, RegisteringAKnownNameGivesItsIdAndLogsUnlessAsked)
{
  const int32_t id = GetDynamicToken("goods_grain", false);
  // The second argument asks for silence about a known name; it does not change the id returned.
  EXPECT_EQ(GetDynamicToken("Goods_Grain", true), id);
  EXPECT_TRUE(TableLines().empty());

  EXPECT_EQ(GetDynamicToken("goods_grain", false), id);
  const std::vector<SLoggedLine> lines = TableLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].category, LOG_KESTREL_ERROR);
  EXPECT_EQ(lines[0].line, 531);
  EXPECT_EQ(lines[0].text, "Error on dynamic token: goods_grain, Check if not already used elsewhere.\n");

  // A definition named like a static keyword gets the keyword's id.
  EXPECT_EQ(GetDynamicToken("Name", false), 25);
  EXPECT_EQ(TableLines().size(), 2u);
  // Neither the repeated name nor the one that matched a keyword used up an id.
  EXPECT_EQ(GetNextFreeTokenId(), id + 1);
}

TEST_F(KeywordTable, LongDynamicNamesAreKeptAsTheirFirst255Characters)
{
  const std::string longName(300, 'q');
  const int32_t id = GetDynamicToken(CString(longName), false);
  // The search has to use the cut name as well: looking for all 300 characters would miss the 255
  // stored and register a second id.
  EXPECT_EQ(GetDynamicToken(CString(longName), false), id) << "the cut name is found again";
  EXPECT_EQ(GetTokenName(id).GetStdString(), longName.substr(0, 255));
}

TEST_F(KeywordTable, ReleaseForgetsDynamicTokens)
{
  EXPECT_EQ(GetDynamicToken("temporary", false), TOKEN_FIRST_DYNAMIC);
  ReleaseKeywordTable();
  EXPECT_FALSE(IsKeywordTableBuilt());
  EXPECT_EQ(FindKeyword("name"), -1) << "nothing to look up until the table is built again";
  BuildKeywordTable();
  EXPECT_EQ(FindKeyword("temporary"), -1);
  EXPECT_EQ(GetTokenName(TOKEN_FIRST_DYNAMIC), "");
  // The number that "temporary" had goes to another name, so an id kept from before a release may
  // now mean something else.
  EXPECT_EQ(GetDynamicToken("other_idea", false), TOKEN_FIRST_DYNAMIC);
}

TEST_F(KeywordTable, BuildTakesTheSystemsNamedLock)
{
  LockingSystem system;
  SetSystem(&system);
  BuildKeywordTable();
  BuildKeywordTable(); // built: no second lock
  // system is local to this test, so the global pointer must let go of it before it is destroyed.
  SetSystem(nullptr);  // the next GetSystem makes a null system again
  EXPECT_EQ(system.created, 1);
  ASSERT_EQ(system.names.size(), 1u);
  EXPECT_EQ(system.names[0], "KESTREL_LEXER_MUTEX");
  EXPECT_EQ(system.locks, 1);
  EXPECT_EQ(system.unlocks, 1);
  EXPECT_EQ(system.destroyed, 1);
  // The finished table no longer needs the lock or the system that made it.
  EXPECT_EQ(FindKeyword("none"), 428);
}

TEST_F(KeywordTable, ThreadsBuildTheTableOnce)
{
  // Under the sanitizers a second build would show as a race or as leaked ids. The system object exists
  // before the threads start, as it does in the program.
  GetSystem();
  // Holds the threads back until all eight exist, so that their calls to BuildKeywordTable overlap
  // as much as possible.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back(
        [&go]
        {
          while (!go)
            std::this_thread::yield();
          BuildKeywordTable();
          EXPECT_EQ(FindKeyword("3dButtonType"), 206);
        });
  go = true;
  for (std::thread& t : threads)
    t.join();
  // Filling the table a second time must not have moved the next free id.
  EXPECT_EQ(GetNextFreeTokenId(), TOKEN_FIRST_DYNAMIC);
}
