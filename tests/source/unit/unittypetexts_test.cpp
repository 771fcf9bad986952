/*
 * Checks the texts built from unit type definitions: stat lines, tooltips, formatted values,
 * shortened names and weapon categories. The fixture loads the sample data and defines, each test
 * then loads its own unit types and reads them back from the shared sub-unit database by key or
 * index. Three tests compare against literals worked out by hand, while the last runs the real
 * sample files through the same functions and compares one long text with a golden file.
 */
#include "unit/unittypetexts.h"

#include "core/byteblob.h"
#include "scene/font.h"
#include "support/countryworld.h"
#include "support/golden.h"
#include "support/scopedtexts.h"
#include "support/unittypes.h"
#include "text/textdatabase.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
class UnitTypeTextTest : public ::testing::Test
{
protected:
  // A fatal failure here skips the test body, but GoogleTest still runs TearDown.
  void SetUp() override { ASSERT_TRUE(SearchSampleDataAndLoadDefines()); }
  void TearDown() override
  {
    // The text database is global, and the golden test fills it directly rather than through
    // ScopedTexts, so an empty one is put in its place for the next test.
    CreateTextDatabase(CByteBlob(), 1);
    DestroySubUnitDataBase();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }
  // The key must name a type already loaded, as the lookup result is dereferenced unchecked. The
  // reference is into the database that TearDown destroys.
  static const CSubUnitDefinition& Type(const char* key) { return *GetSubUnitDataBase()->GetSubUnit(key); }
};

// Ten pixels a character.
class EvenFont : public CFont
{
public:
  int32_t GetTextWidth(const char*, int32_t length) const override { return length * 10; }
};

TEST_F(UnitTypeTextTest, StatLinesAreColouredByWhatIsGoodForTheUnitAndValuesOfZeroAreLeftOut)
{
  ScopedTexts texts{"DEFAULT_MORALE;Morale;\nSOFTNESS;Softness;\nBUILD_TIME;Build time;\nDAYS;days;\n"
                    "SOFT_ATTACK;Soft attack;\n"};
  LoadUnitTypes({"plain = { }\n"
                 "drilled = { default_morale = 0.3 softness = 0.8 build_time = 120 soft_attack = 2.5 }\n"});
  EXPECT_EQ(BuildToolTip(Type("plain"), CString(), true), CString()) << "every stat 0, neutral adjusters";
  // The lines come in the tooltip's own order, not the script's: build time precedes softness.
  // Morale 0.3 is shown as 30.0 percent. A stat without a unit word keeps both spaces before the
  // line break. The \xA7 escapes end at G, R, W or Y because none is a hex digit; a letter from A
  // to F would be absorbed into the escape.
  EXPECT_EQ(BuildToolTip(Type("drilled"), CString("- "), true),
            CString("- Morale \xA7G+30.0\xA7W % \n"
                    "- Build time \xA7R+120\xA7W days \n"
                    "- Softness \xA7R+0.80\xA7W  \n"
                    "- Soft attack \xA7G+2.50\xA7W  \n"));
  EXPECT_EQ(AppendStatLine(CString(), false, "SOFT_ATTACK", CFixedPoint::FromRaw(-500), true, 2, CString(), false),
            CString("Soft attack \xA7R-0.50\xA7W  \n"));
  EXPECT_EQ(AppendStatLine(CString(), true, "SOFT_ATTACK", CFixedPoint(1), false, 0, CString(), true),
            CString("Soft attack \xA7Y+1\xA7W  \n"))
      << "neutral";
}

TEST_F(UnitTypeTextTest, StatValuesShowTwoDecimalsOnlyBelowTwoAndAwayFromAWholeNumber)
{
  struct SCase
  {
    // Thousandths: 1095 is 1.095 and rounds to 1.10, while 1050 and 90 lie close enough to a whole
    // number to lose their decimals.
    int32_t raw;
    const char* text;
  } cases[] = {{2500, "3"}, {2000, "2"}, {90, "0"}, {-500, "-0.50"}, {1095, "1.10"}, {1050, "1"}, {1500, "1.50"}};
  for (const SCase& c : cases)
    EXPECT_EQ(FormatStatValue(CFixedPoint::FromRaw(c.raw)), CString(c.text)) << c.raw;
}

TEST_F(UnitTypeTextTest, ANameIsCutUntilItFitsAndMarkedOnlyWhenCut)
{
  ScopedTexts texts{"scout;Scout Car;\n"};
  LoadUnitTypes({"scout = { weapon_category = ASW }\nplain = { weapon_category = none }\n"});
  const EvenFont font;
  EXPECT_EQ(GetNameFittingWidth(Type("scout"), font, 100), CString("Scout Car")) << "90 pixels fit";
  // Four characters remain, 40 pixels; a fifth would make exactly 50. The two dots are added on
  // top, so the result measures 60.
  EXPECT_EQ(GetNameFittingWidth(Type("scout"), font, 50), CString("Scou.."));
  EXPECT_EQ(GetNameFittingWidth(Type("scout"), font, 0), CString(".."));
  // The table has no entry for this key, so the key itself comes back.
  EXPECT_EQ(GetWeaponCategoryName(Type("scout")), CString("CATEGORY_ASW"));
  EXPECT_EQ(GetWeaponCategoryName(Type("plain")), CString());
}

TEST_F(UnitTypeTextTest, TheSampleUnitTypesTextsMatchTheGoldenFile)
{
  // Every text of the sample world, as the game loads them.
  std::vector<std::filesystem::path> tables;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(KESTREL_DATA_DIR) + "/localisation"))
    if (entry.path().extension() == ".csv")
      tables.push_back(entry.path());
  // Directory iteration order is unspecified, so sorting keeps the joined table the same on each
  // machine.
  std::sort(tables.begin(), tables.end());
  std::string table;
  for (const std::filesystem::path& path : tables)
    table += ReadWholeFile(path);
  CreateTextDatabase(CByteBlob(table.data(), static_cast<uint32_t>(table.size())), 1);
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(KESTREL_DATA_DIR) + "/units"))
    if (entry.path().extension() == ".txt")
      paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> files;
  for (const std::filesystem::path& path : paths)
    files.push_back(ReadWholeFile(path));
  CSubUnitDataBase& types = LoadUnitTypes(files);
  // Stops before the golden comparison if too few types were loaded.
  ASSERT_GT(types.GetCount(), 5);
  std::string text;
  for (int32_t index = 0; index < types.GetCount(); ++index)
  {
    const CSubUnitDefinition& type = *types.GetSubUnitByIndex(index);
    if (!type.IsValid())
      continue;
    // Starting from a std::string makes each + a string concatenation, since two char pointers
    // cannot be added.
    text += std::string("== ") + type.GetKey().GetCharPtr() + ": " + type.GetName().GetCharPtr() + " / " +
            GetShortName(type).GetCharPtr() + " / " + GetSpeedText(type).GetCharPtr() + " / " +
            GetWeaponCategoryName(type).GetCharPtr() + "\n" + GetTypeDescription(type).GetCharPtr() + "\n" +
            BuildToolTip(type, CString(), true).GetCharPtr();
  }
  ExpectGolden("unit/sampletypes_tooltips.txt", text);
}
} // namespace
