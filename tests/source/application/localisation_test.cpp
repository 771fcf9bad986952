/*
 * Loads localisation tables from a temporary folder, or from the sample data, and checks which
 * text wins for a key. Put writes the files, LoadLocalisation turns them into the shared text
 * database, and Render reads a key back from it. The recording log shows what the load reported.
 * Since the database outlives a test, the fixture replaces it with an empty one at the end.
 */
#include "application/localisation.h"

#include "config/directorysettings.h"
#include "core/byteblob.h"
#include "files/virtualfilesystem.h"
#include "source/config/directorysettingsaccess.h"
#include "support/recordinglog.h"
#include "support/testfolders.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const STextGrammar ENGLISH{1, 0, 0, 0};

// A key without an entry comes back as the key itself, which is how the first test sees that
// "NOTE" was not loaded.
std::string Render(const char* key) { return GetText(TEXT_TAG, key).ToString(ENGLISH).GetString(); }

// A data folder of its own as the only search path.
class LocalisationTest : public TempFoldersTest
{
protected:
  void SetUp() override { MountRoot("localisation_test_"); }

  void TearDown() override
  {
    // An empty blob leaves no rows behind, so texts such as "KEPT" cannot reach the next test.
    CreateTextDatabase(CByteBlob(), 1);
    Unmount();
  }

  // Every key with its English text, in key-table order of the loaded rows.
  static std::vector<std::pair<std::string, std::string>> Texts(const std::vector<const char*>& keys)
  {
    std::vector<std::pair<std::string, std::string>> texts;
    // The pairs follow the order of the keys passed in, so the expected list must be written in
    // that same order.
    for (const char* key : keys)
      texts.emplace_back(key, Render(key));
    return texts;
  }

  RecordingLog m_Log;
};
} // namespace

TEST_F(LocalisationTest, GameRowsBeatModRowsAndModFilesReplaceGameFiles)
{
  // SHARED stands in two files with different names, so both rows are read, the game's wins and
  // the duplicate is logged. NAME stands in names.csv on both sides, so the mod's file takes the
  // place of the game's and its text wins.
  Put("localisation/base.csv", "SHARED;game;\nREPLACED;game file;\n");
  Put("localisation/names.csv", "NAME;game name;\n");
  Put("localisation/notes.txt", "NOTE;not a table;\n");
  Put("mod/m.mod", "");
  Put("mod/m/localisation/extra.csv", "SHARED;mod;\nMOD_ONLY;mod only;\n");
  Put("mod/m/localisation/names.csv", "NAME;mod name;\n");
  CDirectorySettings settings;
  // The mod has to be in the settings before the load, because they are what carries it into
  // LoadLocalisation.
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(settings, "m", {{"extend", "localisation"}}));

  ASSERT_TRUE(LoadLocalisation(settings, 1));
  EXPECT_EQ(Texts({"SHARED", "REPLACED", "NAME", "MOD_ONLY", "NOTE"}),
            (std::vector<std::pair<std::string, std::string>>{{"SHARED", "game"},
                                                              {"REPLACED", "game file"},
                                                              {"NAME", "mod name"},
                                                              {"MOD_ONLY", "mod only"},
                                                              {"NOTE", "NOTE"}}));
  EXPECT_TRUE(m_Log.Contains("Duplicate text-key \"SHARED\".\n"));
  EXPECT_TRUE(m_Log.Contains("Blobing files\n"));
  EXPECT_TRUE(m_Log.Contains("Init Text Database\n"));
  EXPECT_TRUE(m_Log.Contains("Text Database Done\n"));
}

TEST_F(LocalisationTest, TheOrderOfTheFilesDoesNotDependOnHowTheyWereMade)
{
  // Listings are sorted, so the first row of a key is the same on every machine.
  const std::vector<std::pair<std::string, std::string>> files = {{"localisation/b.csv", "KEY;from b;\n"},
                                                                  {"localisation/A.csv", "KEY;from A;\n"},
                                                                  {"localisation/c.csv", "KEY;from c;\n"}};
  std::vector<std::string> results;
  for (int round = 0; round < 2; ++round)
  {
    // Clearing the folder makes the second round create each file anew instead of overwriting it
    // in place.
    fs::remove_all(m_Root / "localisation");
    for (size_t i = 0; i < files.size(); ++i)
    {
      // Round 0 writes b, A, c and round 1 writes c, A, b. A sorts first with or without regard to
      // case, so its row must win both times.
      const auto& [path, bytes] = files[round == 0 ? i : files.size() - 1 - i];
      Put(path, bytes);
    }
    CDirectorySettings settings;
    ASSERT_TRUE(LoadLocalisation(settings, 1));
    results.push_back(Render("KEY"));
  }
  EXPECT_EQ(results, (std::vector<std::string>{"from A", "from A"}));
}

TEST_F(LocalisationTest, NoTableMeansTheProgramCannotGoOn)
{
  // The table file exists but holds no rows, and the load still has to report failure.
  Put("localisation/empty.csv", "");
  // An entry added by hand shows that a failed load leaves the current database in place.
  GetTextDatabase()->FindOrCreateEntry("KEPT")->AddForm(ENGLISH, "kept");
  CDirectorySettings settings;
  EXPECT_FALSE(LoadLocalisation(settings, 1));
  EXPECT_EQ(Render("KEPT"), "kept");
  EXPECT_STREQ(LOCALISATION_MISSING_TEXT, "The working directory doesn't seem to be correct.");
}

TEST_F(LocalisationTest, TheSampleWorldHasTheEngineTexts)
{
  // SetUp has mounted the temporary folder; the file system is restarted here so that the sample
  // data is the only search path.
  VirtualFileSystem::Shutdown();
  ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
  const CString data(KESTREL_DATA_DIR);
  VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
  CDirectorySettings settings;
  ASSERT_TRUE(LoadLocalisation(settings, 1));
  // HasKey is used because Render would return "January" for a missing "January" as well.
  for (const char* key : {"January", "December", "Jan", "Dec", "Monday", "Sunday", "Mon", "Sun", "FLEX_HEADER"})
    EXPECT_TRUE(GetTextDatabase()->HasKey(key)) << key;
  // A key with two rows would leave a "Duplicate text-key" line in the log, so this covers the
  // whole sample data, not just the keys above.
  for (const SLoggedLine& line : m_Log.Lines())
    EXPECT_EQ(line.text.find("Duplicate"), std::string::npos) << line.text;
}
