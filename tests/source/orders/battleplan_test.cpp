// Battle plans in their one member sequence: what a plan writes, how the sequence reads back (members out of
// place passed over, lists shorter or longer than their records, counts too large), plan files with their
// headers and failures, and plans inside a save game.
#include "orders/battleplan.h"

#include "files/virtualfilesystem.h"
#include "ingame/ingameidler.h"
#include "orders/battleplanmanager.h"
#include "script/valuelists.h"
#include "source/commands/twoplayerstest.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace
{
// The plans here hold records only, never scene objects, so whole record lists can be compared
// after a trip through text or binary. Written and Read are the two halves of that trip and must
// be given the same binary flag. WrittenFile looks instead at what a save left under the write
// folder of m_Root.
class BattlePlanTest : public TwoPlayersTest
{
protected:
  // Two arrows (the second branching off the first, with a label), a border, two icons and two texts.
  static std::unique_ptr<CBattlePlan> DrawnPlan(const char* country = "LKL")
  {
    // The coordinates are whole thousandths, which the written form keeps exactly: 12.5 travels as
    // 12500 and 20.125 as 20125. A value like 1.2345 would come back as 1.235, and the records
    // read could no longer be compared with these.
    auto plan = std::make_unique<CBattlePlan>();
    plan->SetCountry(CCountryTag::Find(country));
    plan->SetName(CString("Operation North"));
    plan->SetShared(true);
    // After the points come the type, the colour, the two numbers written as matrix_transforms,
    // the label and the number written as ignore_smoothing (-1 for the arrow on its own, 1 for the
    // branch). Other tests search this plan's text for exact lines such as color={ 2 0 }. If a
    // value changes here, the search gives npos and the replace throws std::out_of_range.
    plan->GetArrowRecords() = {
        {{{0.0f, 0.0f}, {0.0f, 0.0f}, {12.5f, -3.25f}}, CString("ba_1"), 2, 100.0f, 50.0f, CString(), -1},
        {{{0.0f, 0.0f}, {7.0f, 8.0f}, {20.125f, 9.0f}}, CString("ba_1c"), 0, 100.0f, 50.0f, CString("To the coast"), 1}};
    plan->GetBorderRecords() = {{{{1.0f, 1.0f}, {1.0f, 1.0f}, {-4.5f, 6.0f}}, CString("ba_border"), 3, -2.0f, 0.5f, CString(), -1}};
    // The third value is textOrType: a type name in an icon, the words themselves in a text. The
    // second icon has the type mi_text, the form an emptied free text takes, so the round trips
    // also hold that such a record stays among the icons.
    plan->GetIconRecords() = {{10.0f, 20.0f, CString("mi_tank"), 1, 0.0f, 0.5f, 0.0f, 0.0f},
                              {-1.5f, 2.25f, CString("mi_text"), 0, 0.0f, 0.0f, 3.0f, 4.0f}};
    plan->GetTextRecords() = {{5.0f, 6.0f, CString("Hold here"), 0, 1.5f, -0.25f, 7.0f, 8.0f},
                              {0.0f, 0.0f, CString("Second line"), 0, 0.75f, 0.0f, 0.0f, 0.0f}};
    return plan;
  }

  static std::string Written(const CBattlePlan& plan, bool binary = false)
  {
    // An error in the writer fails the running test but the bytes are still returned, because the
    // fatal ASSERT macros work only in functions that return void.
    MemoryWriter out(binary);
    plan.WriteMembers(out.Writer(), true);
    EXPECT_TRUE(out.Writer().HasNoErrors()) << out.Writer().GetErrorText();
    return out.Bytes();
  }

  // The reader lives only as long as this call; the plan outlives it. A plan that was refused is
  // returned as well, so a caller that expects a failure asks IsValid.
  static std::unique_ptr<CBattlePlan> Read(const std::string& bytes, bool binary = false)
  {
    auto plan = std::make_unique<CBattlePlan>();
    std::unique_ptr<ScriptReader> reader = MakeReader(bytes, binary);
    plan->ReadMembers(*reader);
    return plan;
  }

  // A file of the write folder, as the plan files are written there.
  std::string WrittenFile(const std::string& path) const
  {
    // The file is opened as binary and its carriage returns are dropped, so the result compares
    // with Written's bare newlines whatever line ends the file has. A file that cannot be opened
    // gives an empty string, which then shows up as a difference in the comparison.
    std::ifstream file(m_Root / "write" / path, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>{});
    std::erase(text, '\r');
    return text;
  }
};

TEST_F(BattlePlanTest, APlanWritesItsMembersInTheOneOrderAndAListWithoutValuesNotAtAll)
{
  // With no records only the counts remain: no control_points, type or color line follows a count
  // of 0. The name was never set, so the title is the default "?".
  CBattlePlan empty;
  empty.SetCountry(CCountryTag::Find("LKL"));
  EXPECT_EQ(Written(empty), "title=\"?\"\ncountry=\"LKL\"\narrows_count=0\nicons_count=0\ntexts_count=0\n"
                            "is_battle_plan_shared=no\nborders_count=0\n");

  CBattlePlan arrow;
  arrow.SetCountry(CCountryTag::Find("WMA"));
  arrow.SetName(CString("North"));
  // In the expected text 1.2345 becomes 1235, -0.0014 becomes -1 and the pair 0.5, -2.0 becomes
  // 500 -2000. The members come in another order than the fields of the record: the label and the
  // transforms are written before the type and the colour.
  arrow.GetArrowRecords() = {{{{1.2345f, -0.0014f}, {3.0f, 4.0f}}, CString("ba_1"), 5, 0.5f, -2.0f, CString(), -1}};
  arrow.SetVisible(true);
  EXPECT_EQ(Written(arrow), "title=\"North\"\ncountry=\"WMA\"\narrows_count=1\ncontrol_points={ 1235 -1 3000 4000 }\n"
                            "text=\"\"\nmatrix_transforms={ 500 -2000 }\nignore_smoothing={ -1 }\ntype={ \"ba_1\"\n}\n"
                            "color={ 5 }\nicons_count=0\ntexts_count=0\nis_battle_plan_shared=no\nborders_count=0\n")
      << "no visibility outside save games";
  // Being visible and writing the visibility are separate settings. Only with this one does the
  // line appear, and its place is fixed between the country and the arrow count.
  arrow.SetWriteVisibility(true);
  EXPECT_NE(Written(arrow).find("country=\"WMA\"\nvisibility=yes\narrows_count=1\n"), std::string::npos);
}

TEST_F(BattlePlanTest, CoordinatesTravelAsThousandthsRoundedOnceUpwardsByHalfAThousandth)
{
  struct SCase
  {
    float value;
    int32_t written;
    float read;
  };
  // 1.2345 is 1234.5 thousandths and half a thousandth more makes 1235. For -0.0014 the sum is
  // -1.4 + 0.5 = -0.9, which has to go down to -1; cutting off the fraction would give 0.
  // 1000.0004 is about 1000000.4 thousandths, so its small excess is lost.
  for (const SCase& c : {SCase{1.2345f, 1235, 1.235f}, SCase{-0.0014f, -1, -0.001f}, SCase{0.0f, 0, 0.0f},
                         SCase{-3.25f, -3250, -3.25f}, SCase{1000.0004f, 1000000, 1000.0f}})
  {
    EXPECT_EQ(ToWrittenThousandths(c.value), c.written) << c.value;
    EXPECT_FLOAT_EQ(FromWrittenThousandths(c.written), c.read) << c.value;
  }
}

TEST_F(BattlePlanTest, EveryDrawingReadsBackAsWrittenInBothFormsAndWritesTheSameBytesAgain)
{
  const std::unique_ptr<CBattlePlan> plan = DrawnPlan();
  // Both calls are needed for the visibility to make the trip. A plan written without its
  // visibility reads back as hidden.
  plan->SetVisible(true);
  plan->SetWriteVisibility(true);
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::string bytes = Written(*plan, binary);
    const std::unique_ptr<CBattlePlan> read = Read(bytes, binary);
    EXPECT_TRUE(read->IsValid());
    EXPECT_EQ(read->GetName(), plan->GetName());
    EXPECT_EQ(read->GetCountry(), plan->GetCountry());
    EXPECT_TRUE(read->IsShared());
    EXPECT_TRUE(read->IsVisible());
    EXPECT_TRUE(read->IsChanged());
    EXPECT_TRUE(read->IsCurrent());
    EXPECT_EQ(read->GetArrowRecords(), plan->GetArrowRecords());
    EXPECT_EQ(read->GetBorderRecords(), plan->GetBorderRecords());
    EXPECT_EQ(read->GetIconRecords(), plan->GetIconRecords());
    EXPECT_EQ(read->GetTextRecords(), plan->GetTextRecords());
    // A new plan leaves its visibility out when written, so the copy is told to write it as well.
    // Otherwise its bytes would lack the visibility=yes line that the first writing has.
    read->SetWriteVisibility(true);
    EXPECT_EQ(Written(*read, binary), bytes);
  }
}

TEST_F(BattlePlanTest, TheSequenceTakesAMemberOnlyAtItsPlaceAndListsFillTheirRecordsAsFarAsBothReach)
{
  const std::unique_ptr<CBattlePlan> plan = DrawnPlan();
  const std::string whole = Written(*plan);
  // The piece has to occur in the text exactly, newline included: erase throws std::out_of_range
  // when find returns npos. Only the first occurrence is taken out.
  const auto without = [&whole](const std::string& piece)
  {
    std::string text = whole;
    text.erase(text.find(piece), piece.size());
    return text;
  };
  struct SCase
  {
    const char* what;
    std::string text;
    std::function<void(const CBattlePlan&)> expect;
  };
  // Each case pairs a text with its own check, and the plan is read anew for each. Cases that
  // alter the drawn plan's text build it in a lambda called on the spot, so whole itself stays
  // unchanged for the ones after it.
  const SCase cases[] = {
      {"a first member that is no title: the next one is tried as the country", "name=\"x\"\n" + without("title=\"Operation North\"\n"),
       [](const CBattlePlan& read)
       {
         // The unknown member uses up the title's place and the name stays at its default. The
         // country follows at its own place, so it and the two arrows after it are read as usual.
         EXPECT_EQ(read.GetName(), "?");
         EXPECT_EQ(read.GetCountry(), CCountryTag::Find("LKL"));
         EXPECT_EQ(read.GetArrowRecords().size(), 2u);
       }},
      {"the country before the title: neither is read", "country=\"WMA\"\ntitle=\"Swapped\"\narrows_count=0\n",
       [](const CBattlePlan& read)
       {
         // The country stands where the title is due and is passed over; the title then stands
         // where the country is due and is passed over too. Nothing goes back for a member whose
         // place is gone.
         EXPECT_EQ(read.GetName(), "?");
         EXPECT_TRUE(read.GetCountry().IsNull());
       }},
      {"fewer types than arrows", [&] {
         std::string text = whole;
         const std::string types = "type={ \"ba_1\"\n\"ba_1c\"\n}\n";
         text.replace(text.find(types), types.size(), "type={ \"ba_1\"\n}\n");
         return text;
       }(),
       [](const CBattlePlan& read)
       {
         // The number of records comes from arrows_count, not from the lists, so there are two
         // arrows although one type is given. The second keeps an empty type, and the short list
         // does not shift what comes after it.
         ASSERT_EQ(read.GetArrowRecords().size(), 2u);
         EXPECT_EQ(read.GetArrowRecords()[0].type, "ba_1");
         EXPECT_EQ(read.GetArrowRecords()[1].type, "");
         EXPECT_EQ(read.GetArrowRecords()[1].colour, 0) << "the next list still fills its records";
       }},
      {"an odd coordinate count and more values than records", [&] {
         // Two colours are wanted and four are given, so the two 9s have no record to go to. The
         // points get seven numbers: three pairs and a lone 77, which has no second coordinate and
         // makes no point.
         std::string text = whole;
         const std::string colours = "color={ 2 0 }\n";
         text.replace(text.find(colours), colours.size(), "color={ 2 0 9 9 }\n");
         const std::string points = "control_points={ 0 0 0 0 12500 -3250 }\n";
         text.replace(text.find(points), points.size(), "control_points={ 0 0 0 0 12500 -3250 77 }\n");
         return text;
       }(),
       [&plan](const CBattlePlan& read)
       {
         EXPECT_EQ(read.GetArrowRecords(), plan->GetArrowRecords());
         EXPECT_EQ(read.GetBorderRecords(), plan->GetBorderRecords()) << "the extras are dropped";
       }},
      {"no visibility in a file", whole, [](const CBattlePlan& read) { EXPECT_FALSE(read.IsVisible()); }},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    c.expect(*Read(c.text));
  }
}

TEST_F(BattlePlanTest, ACountTooLargeToHoldRefusesThePlanWithOneErrorLine)
{
  // The log is in place before the read, since the error line is written during it. The count of
  // 2000000000 still fits a signed 32-bit integer, so it is the size that is refused and not the
  // reading of the number.
  RecordingLog log;
  const std::unique_ptr<CBattlePlan> read =
      Read("title=\"Huge\"\ncountry=\"LKL\"\narrows_count=2000000000\ncontrol_points={ 1 2 }\n");
  EXPECT_FALSE(read->IsValid());
  EXPECT_TRUE(read->GetArrowRecords().empty());
  EXPECT_EQ(CountLines(log, "Failed to read battle plan! "), 1);
}

TEST_F(BattlePlanTest, APlanFileKeepsTheWholePlanAndItsHeaderMakesAFileEntry)
{
  const std::unique_ptr<CBattlePlan> plan = DrawnPlan();
  plan->SetVisible(true);
  plan->SaveToFile(CString("battleplans/LKL/north.pln"), true);
  const std::string file = WrittenFile("battleplans/LKL/north.pln");
  EXPECT_EQ(file, Written(*plan)) << "text form (lines ended by the file's own ends), no visibility";

  // LoadHeader takes the title and the country and leaves the drawings out. The entry remembers
  // its path and is not current, which tells it apart from a plan in play.
  CBattlePlan entry;
  entry.LoadHeader(CString("battleplans/LKL/north.pln"));
  EXPECT_TRUE(entry.IsValid());
  EXPECT_FALSE(entry.IsCurrent());
  EXPECT_EQ(entry.GetFilePath(), "battleplans/LKL/north.pln");
  EXPECT_EQ(entry.GetName(), "Operation North");
  EXPECT_EQ(entry.GetCountry(), CCountryTag::Find("LKL"));
  EXPECT_TRUE(entry.GetArrowRecords().empty()) << "the header alone";

  // LoadFromFile brings in the drawings and gives the opposite marks: the plan is current and
  // keeps no path, so it is not taken for a list entry.
  CBattlePlan loaded;
  loaded.LoadFromFile(CString("battleplans/LKL/north.pln"));
  EXPECT_TRUE(loaded.IsCurrent());
  EXPECT_TRUE(loaded.GetFilePath().IsEmpty());
  EXPECT_EQ(loaded.GetArrowRecords(), plan->GetArrowRecords());
  EXPECT_EQ(loaded.GetTextRecords(), plan->GetTextRecords());
}

TEST_F(BattlePlanTest, AHeaderWithoutATitleOrAKnownCountryGivesNoEntry)
{
  struct SCase
  {
    const char* what;
    const char* text;
  };
  // The header needs a title that is not empty, then a country that exists, in this order. Each
  // case breaks one of these conditions.
  for (const SCase& c : {SCase{"empty file", ""}, SCase{"no title", "country=\"LKL\"\narrows_count=0\n"},
                         SCase{"an empty title", "title=\"\"\ncountry=\"LKL\"\n"},
                         SCase{"the country first", "country=\"LKL\"\ntitle=\"North\"\n"},
                         SCase{"the null tag", "title=\"North\"\ncountry=\"---\"\n"},
                         SCase{"a tag of no country", "title=\"North\"\ncountry=\"QQQ\"\n"}})
  {
    SCOPED_TRACE(c.what);
    Put("battleplans/LKL/bad.pln", c.text);
    // A new log for each case, so that a line logged for one text cannot be counted against
    // another. Files like these are passed over silently, unlike a missing file, which is logged.
    RecordingLog log;
    CBattlePlan entry;
    entry.LoadHeader(CString("battleplans/LKL/bad.pln"));
    EXPECT_FALSE(entry.IsValid());
    EXPECT_TRUE(log.FirstLines().empty()) << "nothing logged";
  }
}

TEST_F(BattlePlanTest, AMissingFileIsLoggedAndAFileWithABadLineIsReadAroundIt)
{
  {
    RecordingLog log;
    CBattlePlan entry;
    entry.LoadHeader(CString("battleplans/LKL/none.pln"));
    EXPECT_FALSE(entry.IsValid());
    EXPECT_EQ(CountLines(log, "Failed to read battle plan header! File exception: "), 1);
    CBattlePlan whole;
    whole.LoadFromFile(CString("battleplans/LKL/none.pln"));
    EXPECT_EQ(CountLines(log, "Failed to read battle plan! File exception: "), 1);
  }
  // A line at its place whose value does not read: its good values and every other member still do.
  std::string text = Written(*DrawnPlan());
  const std::string colours = "color={ 2 0 }\n";
  text.replace(text.find(colours), colours.size(), "color={ 2 zz }\n");
  Put("battleplans/LKL/broken.pln", text);
  RecordingLog log;
  CBattlePlan plan;
  plan.LoadFromFile(CString("battleplans/LKL/broken.pln"));
  bool reported = false;
  // One line must hold all three pieces. Finding them spread over several lines would not show
  // that the bad value was reported together with its file and line.
  for (const std::string& line : log.Texts())
    reported = reported || (line.find("zz") != std::string::npos && line.find("broken.pln") != std::string::npos &&
                            line.find("line: ") != std::string::npos);
  EXPECT_TRUE(reported) << "the reader names the file and its line";
  ASSERT_EQ(plan.GetArrowRecords().size(), 2u);
  // The 2 before the unreadable zz is kept: a bad value does not throw away those of its list that
  // were read already.
  EXPECT_EQ(plan.GetArrowRecords()[0].colour, 2);
  EXPECT_EQ(plan.GetArrowRecords()[1].type, "ba_1c");
  EXPECT_EQ(plan.GetIconRecords(), DrawnPlan()->GetIconRecords()) << "the rest is read";
  EXPECT_EQ(plan.GetBorderRecords(), DrawnPlan()->GetBorderRecords());
}

TEST_F(BattlePlanTest, EveryCountrysPlansAreSavedLoadedAndSavedAgainAlikeInBothForms)
{
  // AddPlan receives plans released from their unique_ptr or made with new, so the test does not
  // delete them. The list of LKL then holds the drawn plan at 0 and the empty, visible one at 1,
  // and that of WMA one plan.
  CBattlePlanManager& manager = GetBattlePlanManager(m_Game->GetIdler());
  manager.AddPlan(DrawnPlan("LKL").release());
  manager.AddPlan(DrawnPlan("WMA").release());
  CBattlePlan* empty = new CBattlePlan;
  empty->SetCountry(CCountryTag::Find("LKL"));
  empty->SetVisible(true);
  manager.AddPlan(empty);
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::string saved = SaveBody(binary);
    ASSERT_TRUE(LoadBody(saved, binary));
    EXPECT_EQ(m_Game->GetGameState().GetBattlePlans().GetSize(), 3);
    EXPECT_EQ(FirstDifference(saved, SaveBody(binary)), "") << "before the controller takes them over";
    // Loading puts the plans into the game state, and this call hands them to the manager. The
    // binary pass starts from the plans adopted in the text pass and expects the same sizes, so
    // adopting has to replace the lists and not add to them.
    manager.AdoptLoadedPlans(m_Game->GetGameState());
    EXPECT_EQ(manager.GetCountryPlans(CCountryTag::Find("LKL")).size(), 2u);
    ASSERT_EQ(manager.GetCountryPlans(CCountryTag::Find("WMA")).size(), 1u);
    EXPECT_EQ(manager.GetCountryPlans(CCountryTag::Find("WMA"))[0]->GetArrowRecords(), DrawnPlan()->GetArrowRecords());
    EXPECT_TRUE(manager.GetCountryPlans(CCountryTag::Find("LKL"))[1]->IsVisible()) << "saves keep the visibility";
    EXPECT_EQ(FirstDifference(saved, SaveBody(binary)), "") << "from the controller's lists";
  }
}
} // namespace

namespace
{
TEST_F(BattlePlanTest, APlanIsSavedUnderItsTypedNameWithTheExtensionOnlyWhereItLacksIt)
{
  struct SCase
  {
    const char* typed;
    const char* file;
  };
  // The extension counts only in lower case and only with a name before it, so plan.PLN and .pln
  // both get another. Blanks around the name are trimmed and dots inside it stay. Refused are
  // names with nothing left after trimming, with a slash or backslash, or with a byte outside
  // ASCII.
  for (const SCase& c : {SCase{"plan", "plan.pln"}, SCase{"plan.pln", "plan.pln"}, SCase{"plan.PLN", "plan.PLN.pln"},
                         SCase{".pln", ".pln.pln"}, SCase{"  north  ", "north.pln"}, SCase{"Operation.North", "Operation.North.pln"},
                         SCase{"", nullptr}, SCase{"   ", nullptr}, SCase{"a/b", nullptr}, SCase{"../up", nullptr},
                         SCase{"a\\b", nullptr}, SCase{"caf\xe9", nullptr}})
  {
    CString name;
    EXPECT_EQ(CBattlePlanManager::MakeSavedFileName(CString(c.typed), name), c.file != nullptr) << c.typed;
    if (c.file != nullptr)
      EXPECT_EQ(name, c.file) << c.typed;
  }
}

TEST_F(BattlePlanTest, SavedPlansAreListedByTheirHeadersImportedAsThePlayersOwnAndDeleted)
{
  CBattlePlanManager& manager = GetBattlePlanManager(m_Game->GetIdler());
  EXPECT_EQ(manager.GetSavedFolder(), "battleplans/LKL");
  EXPECT_EQ(manager.GetHistoricalFolder(), "battleplans/historical/LKL");
  const std::unique_ptr<CBattlePlan> plan = DrawnPlan("LKL");
  CString path;
  EXPECT_EQ(manager.SavePlanUnder(*plan, CString("plan.PLN"), path), CBattlePlanManager::SAVED);
  EXPECT_EQ(path, "battleplans/LKL/plan.PLN.pln");
  // This typed name already has its extension and so leads to the file just saved from plan.PLN.
  // The path is passed to this call and the next one too, and the deletion below finds its entry
  // by it, so it must still name that file afterwards.
  EXPECT_EQ(manager.SavePlanUnder(*plan, CString("plan.PLN.pln"), path), CBattlePlanManager::EXISTS);
  EXPECT_EQ(manager.SavePlanUnder(*plan, CString("x/plan"), path), CBattlePlanManager::REFUSED);
  Put("battleplans/LKL/broken.pln", "country=\"LKL\"\n");
  // A plan of another country in the player's folder is listed too: an entry's country comes from
  // its header, not from the folder.
  Put("battleplans/LKL/wma.pln", Written(*DrawnPlan("WMA")));
  manager.LoadSavedPlans();
  ASSERT_EQ(manager.GetSavedPlans().size(), 2u) << "the file without a title is left out";
  const CBattlePlan* wmaEntry = nullptr;
  for (const CBattlePlan* entry : manager.GetSavedPlans())
    if (entry->GetCountry() == CCountryTag::Find("WMA"))
      wmaEntry = entry;
  ASSERT_NE(wmaEntry, nullptr);

  // The entry holds a header only, yet the imported plan has all the arrows, so importing has to
  // read the file itself. The plan changes country to the player's on the way in.
  const CBattlePlan* imported = manager.ImportPlan(*wmaEntry);
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(imported->GetCountry(), CCountryTag::Find("LKL")) << "WMA's list is WMA's commands' alone";
  EXPECT_TRUE(imported->IsVisible());
  EXPECT_TRUE(imported->IsChanged()) << "for the send pass";
  EXPECT_EQ(imported->GetArrowRecords(), plan->GetArrowRecords());
  EXPECT_EQ(manager.GetCountryPlans(CCountryTag::Find("LKL")), std::vector<CBattlePlan*>{const_cast<CBattlePlan*>(imported)});
  EXPECT_TRUE(manager.GetCountryPlans(CCountryTag::Find("WMA")).empty());

  for (const CBattlePlan* entry : manager.GetSavedPlans())
    if (entry->GetFilePath() == path)
    {
      // Deleting also takes the entry out of the list this loop runs over, so the loop must end at
      // once; its iterators are no longer good.
      manager.DeleteSavedPlanFile(*entry);
      break;
    }
  ASSERT_EQ(manager.GetSavedPlans().size(), 1u);
  EXPECT_EQ(manager.GetSavedPlans()[0]->GetCountry(), CCountryTag::Find("WMA"));
  EXPECT_FALSE(VirtualFileSystem::Exists(path));
}
} // namespace
