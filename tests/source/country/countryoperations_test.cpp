#include "country/countryoperations.h"

#include "core/byteblob.h"
#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "support/scriptio.h"
#include "support/testfolders.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// A data folder with a country's definition file, read through a countries.txt held in memory; a write folder.
class CountryColorFileTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(MountDataAndWrite("countrycolor_"));
    CCountryDataBase::GetInstance()->Clear();
  }
  void TearDown() override
  {
    CCountryDataBase::DestroyInstance();
    CreateTextDatabase(CByteBlob(), 1);
    Unmount();
  }

  std::string InDataFolder(const std::string& path) const
  {
    std::ifstream in(m_Root / "data" / path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(CountryColorFileTest, TheColourGoesIntoTheWriteFoldersCopyOnTheColorLineAlone)
{
  const std::string definition = "graphical_culture = Generic\r\n"
                                 "  color={ 10 20 30 }\r\n"
                                 "# the color of the flag stays\n"
                                 "color_name = \"color\"\r\n";
  Put("common/a.txt", definition);
  auto reader = MakeReader("AAA = \"a.txt\"\nBBB = { }\n", false, "countries.txt");
  CCountryDataBase::GetInstance()->ReadCountries(*reader);
  const CCountry& country = *CCountryDataBase::GetInstance()->GetCountryByTag("AAA").GetCountry();
  ASSERT_TRUE(country.HasColor());

  ASSERT_TRUE(SaveColorToFile(country));
  EXPECT_EQ(InDataFolder("common/a.txt"), definition) << "the data folder is never written";
  EXPECT_EQ(Written("common/a.txt"), "graphical_culture = Generic\r\n"
                                     "color = { 10 20 30 }\r\n"
                                     "# the color of the flag stays\r\n"
                                     "color_name = \"color\"\r\n");
  EXPECT_FALSE(SaveColorToFile(*CCountryDataBase::GetInstance()->GetCountryByTag("BBB").GetCountry()))
      << "a country without a definition file";
}
} // namespace
