// What the code that every machine runs alike reads: the days' steps, the commands and the save writers of the
// world's model may not look at this machine's own settings (the player's settings.txt and the system settings),
// which differ from machine to machine, nor may a country's steps ask its AI object, which one machine alone
// has. Checked over the sources, since a read that changes nothing on one machine shows only beside another.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The folders of the world's model under source/. The AI, the screens, the front end and the application
// are one machine's own.
const char* const MODEL_FOLDERS[] = {"combat",  "commands", "country",  "diplomacy",  "economy", "effect",
                                     "espionage", "events", "history",  "map",        "modifier", "nuclear",
                                     "orders",  "politics", "province", "state",      "technology", "trigger",
                                     "types",   "unit"};

// Every line of the model's files that holds one of the texts, as "folder/file: line" in path order.
std::vector<std::string> ModelLinesWith(const std::vector<std::string>& texts, const char* onlyFolder = nullptr)
{
  std::vector<std::string> found;
  const fs::path source = fs::path(KESTREL_SOURCE_DIR) / "source";
  for (const char* folder : MODEL_FOLDERS)
  {
    if (onlyFolder != nullptr && std::string(folder) != onlyFolder)
      continue;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(source / folder))
      if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h")
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
    {
      std::ifstream in(file);
      for (std::string line; std::getline(in, line);)
      {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 2, "//") == 0)
          continue;
        if (std::any_of(texts.begin(), texts.end(), [&line](const std::string& text) { return line.find(text) != std::string::npos; }))
          found.push_back(std::string(folder) + "/" + file.filename().string() + ": " + line.substr(start));
      }
    }
  }
  return found;
}
} // namespace

// The log switches gate lines alone; the mod's name chooses the files every machine of a game reads alike (the
// data checksum compares them); the assertion switch chooses whether a box shows. Nothing else of the model reads
// a setting: not the statistics' compression, not the debug log's shortcut past quiet units.
TEST(SynchronisedCodeTest, TheModelReadsNoSettingOfThisMachineButItsLogSwitchesModAndAssertionBox)
{
  EXPECT_EQ(ModelLinesWith({"config/settings.h", "GetSettings(", "GetCurrentSettings("}),
            (std::vector<std::string>{
                "state/gamestate.cpp: #include \"config/settings.h\"",
                "state/gamestate.cpp: const CString& mod = GetCurrentSettings().GetModName();",
                "state/logswitches.cpp: #include \"config/settings.h\"",
                "state/logswitches.cpp: const CSystemSettings& settings = GetCurrentSettings();",
                "technology/technology.cpp: #include \"config/settings.h\"",
                "technology/technology.cpp: if (!GetCurrentSettings().IsImportantAssert())",
            }));
}

// A country's AI object lives on the machine that runs it: what it would choose reaches the game as its command.
TEST(SynchronisedCodeTest, NoCountryStepAsksTheCountrysAIObject)
{
  EXPECT_EQ(ModelLinesWith({"m_AI->", "GetAI()->"}, "country"), std::vector<std::string>{});
}
